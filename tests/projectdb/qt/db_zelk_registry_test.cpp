// The registrations of servers and project databases in the console's tree:
// reading them into the two lists, registering and unregistering with the
// user's answer, the last user, and names that cannot be keys.

#include "projectdb/db_zelk_data.h"
#include "projectdb/message_recorder.h"
#include "projectdb/settings_folder.h"

#include "shared/interaction/scripted_user_interaction.h"

#include <QByteArray>
#include <QDate>
#include <QSettings>
#include <QStringList>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace zelk {
namespace {

// Checks the registrations against the settings tree itself. A test writes the tree with Put, or
// lets the component write it through its Register calls, and then looks at the outcome with
// Stored and Keys or through the server and database lists. The lists are a snapshot, filled when
// a component is built and again by UpDateDataBaseList, so values put into the tree later have to
// be read again. Messages collect in Lines and Kinds, while questions are answered in advance
// through Ui.
constexpr char Servers[] = "IBConsole/Servers/";

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Connected after Data has been built, so messages from its construction are not recorded.
        Data.OnMessages = test::RecordTexts(Lines, &Kinds);
    }

    // The console's tree as the console (or a hand) writes it.
    static QSettings Tree() {
        // Makes a new object for every call, returned without a copy, which QSettings does not
        // allow. A temporary one writes its changes out when it is destroyed at the end of the
        // statement.
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Borland", "InterBase");
    }
    static void Put(const std::string& path, const QVariant& value) {
        Tree().setValue(QString::fromStdString(Servers + path), value);
    }
    // The stored value as text; "<none>" when it is missing.
    static std::string Stored(const std::string& path) {
        // Numbers are compared as text: a stored protocol 0 reads as "0" and so stays apart from a
        // missing value.
        const QVariant value = Tree().value(QString::fromStdString(Servers + path));
        return value.isValid() ? value.toString().toStdString() : "<none>";
    }
    // Gives the direct children alone, values first and subkeys after them. A key that does not
    // exist gives an empty list.
    static QStringList Keys(const std::string& path) {
        QSettings tree = Tree();
        tree.beginGroup(QString::fromStdString(Servers + path));
        return tree.childKeys() + tree.childGroups();
    }
    // Declared before Data and therefore destroyed after it: the component's destructor can still
    // write the last user into this folder.
    test::TSettingsFolder Settings;
    TScriptedUserInteraction Ui;
    std::vector<std::string> Lines;
    std::vector<TProjectMsgFlags> Kinds;
    TDBZelkData Data;
};

TEST_F(RegistryTest, AServerWithoutProtocolIsLeftOutAndTheServersAfterItAreRead) {
    // Value names in any letter case, as the registry matches them.
    Put("alpha/ServerName", "alpha");
    Put("alpha/Protocol", 0);
    Put("alpha/username", "ua");
    Put("alpha/Databases/one/DATABASEFILES", "/data/one.fdb");
    Put("alpha/Databases/one/Username", "OWNER");
    Put("alpha/Databases/one/Role", "READANDWRITE");
    Put("beta/ServerName", "beta");  // no protocol
    // Has to disappear together with its server, as a database takes its protocol from there.
    Put("beta/Databases/lost/DatabaseFiles", "/data/lost.fdb");
    Put("delta/ServerName", "delta");
    Put("delta/Protocol", "tcp");  // no number
    Put("gamma/ServerName", "gamma");
    Put("gamma/Protocol", 1);
    Put("gamma/UserName", "ug");
    Put("gamma/Databases/two/DatabaseFiles", "\\\\gamma\\two.fdb");
    Put("omega/ServerName", "omega");
    Put("omega/Protocol", 7);  // unknown: local
    Put("omega/Databases/three/DatabaseFiles", "/data/three.fdb");

    // A second component, because the fixture's Data read the tree before these values were put
    // into it.
    TDBZelkData data;
    EXPECT_EQ(data.Registry().RegistryWarning(),
              "Registered server \"beta\" has no protocol description, please do not use it, "
              "ask your system administrator!\n"
              "Registered server \"delta\" has no protocol description, please do not use it, "
              "ask your system administrator!");
    const TServerList& servers = data.Registry().ServerList();
    // beta and delta are missing here. The lists for names, users and protocols run parallel to
    // this one, so index 1 is gamma in all of them.
    EXPECT_EQ(servers.Lines(), (std::vector<std::string>{"alpha", "gamma", "omega"}));
    EXPECT_EQ(servers.ServerNames.Lines(), (std::vector<std::string>{"alpha", "gamma", "omega"}));
    EXPECT_EQ(servers.UserNames.Lines(), (std::vector<std::string>{"ua", "ug", ""}));
    // The unknown 7 stays as it was written; it becomes Local in the database entry of omega
    // below.
    EXPECT_EQ(servers.Protocols.Lines(), (std::vector<std::string>{"0", "1", "7"}));

    struct Listed {
        std::string Alias, Server, File, User, Role;
        TProtocol Protocol;
    };
    const Listed expected[] = {
        {"one", "alpha", "/data/one.fdb", "OWNER", "READANDWRITE", TCP},
        {"two", "gamma", "\\\\gamma\\two.fdb", "", "", NamedPipe},
        {"three", "omega", "/data/three.fdb", "", "", Local},
    };
    // Has to hold before the loop, which uses the list's index on the expected array too.
    ASSERT_EQ(data.Registry().DataBaseList().Count(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < data.Registry().DataBaseList().Count(); ++i) {
        const TIBListedDataBases& item = *data.Registry().DataBaseList().GetItem(i);
        EXPECT_EQ(item.Alias, expected[i].Alias);
        EXPECT_EQ(item.Server, expected[i].Server);
        EXPECT_EQ(item.DatabaseFile, expected[i].File);
        EXPECT_EQ(item.UserName, expected[i].User);
        EXPECT_EQ(item.Role, expected[i].Role);
        EXPECT_EQ(item.Protocol, expected[i].Protocol);
    }
    EXPECT_EQ(data.Registry().DataBaseList().GetItem(3), nullptr);

    // Reading again starts from empty lists and drops the warning.
    Put("beta/Protocol", 2);
    // beta now has a protocol and counts, while delta still has none: alpha, beta, gamma and omega
    // make 4 servers, and "lost" joins the three databases.
    data.Registry().UpDateDataBaseList();
    EXPECT_EQ(data.Registry().ServerList().Count(), 4);
    EXPECT_EQ(data.Registry().DataBaseList().Count(), 4);
    // Databases follow the order of their servers, so beta's "lost" comes after alpha's "one" and
    // takes index 1.
    EXPECT_EQ(data.Registry().AliasExists("lost"), 1);
    EXPECT_EQ(data.Registry().DataBaseList().GetItem(1)->Protocol, SPX);
}

TEST_F(RegistryTest, NoTreeReadsAsNoRegistrations) {
    EXPECT_EQ(Data.Registry().ServerList().Count(), 0);
    EXPECT_EQ(Data.Registry().DataBaseList().Count(), 0);
    EXPECT_EQ(Data.Registry().RegistryWarning(), "");
    // Reading alone must not create the settings file.
    EXPECT_FALSE(std::filesystem::exists(Settings.ConsoleFile()));
}

TEST_F(RegistryTest, RegisteredDatabaseFilesCarryNoServer) {
    struct Case {
        TProtocol Protocol;
        const char* Server;
        const char* Alias;
        const char* ConnectString;
        const char* Stored;
    };
    // The server is cut off together with its separator: "srv:" for TCP, "srv@" for SPX, in any
    // letter case. With "SRV/3050:/data/q.fdb" the cut ends after the slash, so the port stays in
    // front of the path. Named pipe paths are stored whole.
    const Case cases[] = {
        {TCP, "srv", "tcp", "srv:/data/p.fdb", "/data/p.fdb"},
        {TCP, "srv", "windows", "srv:C:\\data\\p.gdb", "C:\\data\\p.gdb"},
        {TCP, "srv", "port", "SRV/3050:/data/q.fdb", "3050:/data/q.fdb"},
        {SPX, "srv", "spx", "srv@/data/r.fdb", "/data/r.fdb"},
        {NamedPipe, "srv", "pipe", "\\\\srv\\data\\s.fdb", "\\\\srv\\data\\s.fdb"},
        {Local, "Local_Server", "local", "/data/t.fdb", "/data/t.fdb"},
        // Without the server in front nothing is cut away.
        {TCP, "srv", "bare", "/data/u.fdb", "/data/u.fdb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Alias);
        // The server itself was not registered before; the database is written below its key all
        // the same.
        EXPECT_TRUE(
            Data.Registry().RegisterDatabase(c.Server, c.Alias, "OWNER", "READANDWRITE", c.ConnectString,
                                  c.Protocol));
        const std::string key = std::string(c.Server) + "/Databases/" + c.Alias + "/";
        EXPECT_EQ(Stored(key + "DatabaseFiles"), c.Stored);
        EXPECT_EQ(Stored(key + "Username"), "OWNER");
        EXPECT_EQ(Stored(key + "Role"), "READANDWRITE");
        EXPECT_EQ(Stored(key + "CaseSensitiveRole"), "0");
    }
    // Every case has a file and an alias of its own, so neither the duplicate question nor an
    // error may appear.
    EXPECT_TRUE(Ui.Shown().empty());
    EXPECT_TRUE(Lines.empty());
}

TEST_F(RegistryTest, AFileRegisteredTwiceAsksAndOnlyYesRegistersItAgain) {
    const std::string file = "srv:/data/p.fdb";
    ASSERT_TRUE(Data.Registry().RegisterDatabase("srv", "first", "OWNER", "READANDWRITE", file, TCP));

    // Answers the question that the next call asks about the file already known as "first".
    Ui.Answer(mrYes);
    EXPECT_TRUE(Data.Registry().RegisterDatabase("srv", "second", "OWNER", "READANDWRITE", file, TCP));
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.LastText(),
              "This database is already registered with the following alias: first.\n"
              "Are you sure you want to register this database again?\n"
              "\"NO\" will unregister the database.");
    EXPECT_EQ(Ui.Shown()[0].Kind, mtConfirmation);
    EXPECT_EQ(Ui.Shown()[0].Buttons, mbYesNo());
    EXPECT_EQ(Stored("srv/Databases/second/DatabaseFiles"), "/data/p.fdb");

    Ui.Answer(mrNo);
    EXPECT_FALSE(Data.Registry().RegisterDatabase("srv", "third", "OWNER", "READANDWRITE", file, TCP));
    // The message quotes the connection string as it was passed, with "srv:" in front, and not the
    // shortened path that is stored.
    EXPECT_EQ(Lines.back(), "[Error] Database Alias (third) or Database File (" + file +
                                ") always exists!");
    EXPECT_EQ(Kinds.back(), flError);
    // A declined registration must not leave a partly filled key behind.
    EXPECT_EQ(Keys("srv/Databases/third"), QStringList());

    // An alias that exists, in any letter case, is refused without a question.
    Ui.ClearShown();
    EXPECT_FALSE(
        Data.Registry().RegisterDatabase("SRV", "FIRST", "GUEST", "READONLY", "srv:/data/other.fdb", TCP));
    EXPECT_EQ(Lines.back(), "[Error] Registry Entry always exists!");
    EXPECT_TRUE(Ui.Shown().empty());
    // Still the first user: the refused call with GUEST has overwritten nothing.
    EXPECT_EQ(Stored("srv/Databases/first/Username"), "OWNER");
}

TEST_F(RegistryTest, UnregisteringAsksAndOnlyNoRemovesTheAlias) {
    const std::string file = "srv:/data/p.fdb";
    ASSERT_TRUE(Data.Registry().RegisterDatabase("srv", "project", "OWNER", "READANDWRITE", file, TCP));

    // An unknown alias and a known alias with the wrong file give different errors, and both are
    // refused before any question is asked.
    EXPECT_FALSE(Data.Registry().UnRegisterDataBase("srv", "missing", file, TCP));
    EXPECT_EQ(Lines.back(), "[Error] Registry Entry does not exists!");
    EXPECT_FALSE(Data.Registry().UnRegisterDataBase("srv", "project", "srv:/data/other.fdb", TCP));
    EXPECT_EQ(Lines.back(), "[Error] Database Alias or Database not exists!");
    EXPECT_TRUE(Ui.Shown().empty());

    // Yes keeps the registration. The call then returns false with the same error as for a wrong
    // file, although alias and file do match.
    Ui.Answer(mrYes);
    EXPECT_FALSE(Data.Registry().UnRegisterDataBase("srv", "project", file, TCP));
    EXPECT_EQ(Lines.back(), "[Error] Database Alias or Database not exists!");
    EXPECT_EQ(Stored("srv/Databases/project/DatabaseFiles"), "/data/p.fdb");

    // No is the answer that removes, in line with the question's text. The alias key goes with all
    // its values, which leaves the server without databases.
    Ui.Answer(mrNo);
    EXPECT_TRUE(Data.Registry().UnRegisterDataBase("srv", "project", file, TCP));
    EXPECT_EQ(Keys("srv/Databases"), QStringList());
    // One question for each of the two calls that named an existing alias with its own file.
    EXPECT_EQ(Ui.Shown().size(), 2u);
}

TEST_F(RegistryTest, RegisteredServersKeepTheConsolesNumbering) {
    struct Case {
        const char* Name;
        const char* Key;
        const char* User;
        const char* Description;
        TProtocol Protocol;
        const char* StoredKey;
        const char* StoredName;
        const char* StoredUser;
        const char* StoredDescription;
        const char* StoredProtocol;
    };
    // The first five columns are the arguments, the rest is what must be stored. An empty user
    // becomes SYSDBA and an empty description "keine". Name and key may differ, as for the pipe
    // server, and Local fills in both when they are empty.
    const Case cases[] = {
        {"tcphost", "tcphost", "ALICE", "build server", TCP, "tcphost", "tcphost", "ALICE",
         "build server", "0"},
        {"pipehost", "pipe key", "", "", NamedPipe, "pipe key", "pipehost", "SYSDBA", "keine",
         "1"},
        {"spxhost", "spxhost", "", "", SPX, "spxhost", "spxhost", "SYSDBA", "keine", "2"},
        {"", "", "", "", Local, "Local_Server", "Local_Server", "SYSDBA", "keine", "3"},
    };
    // Counts days from 30 December 1899, the zero day of the stored time stamp; 1 January 1900
    // would be day 2.
    const double today =
        static_cast<double>(QDate::currentDate().toJulianDay() - QDate(1899, 12, 30).toJulianDay());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.StoredKey);
        EXPECT_TRUE(Data.Registry().RegisterServer(c.Name, c.Key, c.User, c.Description, c.Protocol));
        const std::string key = std::string(c.StoredKey) + "/";
        EXPECT_EQ(Stored(key + "ServerName"), c.StoredName);
        EXPECT_EQ(Stored(key + "Username"), c.StoredUser);
        EXPECT_EQ(Stored(key + "Description"), c.StoredDescription);
        EXPECT_EQ(Stored(key + "Protocol"), c.StoredProtocol);
        // The stamp is stored as the 8 raw bytes of a double in little-endian order, not as a text
        // or a date.
        const QByteArray stamp =
            Tree().value(QString::fromStdString(Servers + key + "Last Accessed")).toByteArray();
        ASSERT_EQ(stamp.size(), 8);
        const std::uint64_t bits = qFromLittleEndian<std::uint64_t>(stamp.constData());
        double days = 0;
        // Copies the bits as they are; a cast from the integer would convert its value instead.
        std::memcpy(&days, &bits, sizeof days);
        // The fraction of the day is part of the value, so at noon it is today + 0.5. The lower
        // bound leaves one day of room.
        EXPECT_GE(days, today - 1);  // may have passed midnight
        EXPECT_LT(days, today + 1);
        EXPECT_TRUE(Data.Registry().IsServerRegistered(c.StoredKey));
    }
    // The four registrations leave a single message, and the empty name between its quotes is the
    // one passed in the last case.
    EXPECT_EQ(Lines, std::vector<std::string>{"[Info] '' registered..."});
    EXPECT_TRUE(Data.Registry().IsServerRegistered("TCPHOST"));
    EXPECT_FALSE(Data.Registry().IsServerRegistered("elsewhere"));

    // Read back in the component's numbering.
    Data.Registry().UpDateDataBaseList();
    // Listed by key and not by name, hence "pipe key" and not "pipehost". The order differs from
    // that of registration, so the protocols below are reordered to match.
    EXPECT_EQ(Data.Registry().ServerList().Lines(),
              (std::vector<std::string>{"Local_Server", "pipe key", "spxhost", "tcphost"}));
    EXPECT_EQ(Data.Registry().ServerList().Protocols.Lines(),
              (std::vector<std::string>{"3", "1", "2", "0"}));

    // A value is written under the name it has already.
    Put("tcphost/USERNAME", "OLD");
    // Leaves USERNAME as the one spelling of this value, so the next registration must find it
    // despite the different case.
    Tree().remove(QString(Servers) + "tcphost/Username");
    // The key is spelled differently too, yet the existing "tcphost" has to be reused.
    EXPECT_TRUE(Data.Registry().RegisterServer("tcphost", "TcpHost", "BOB", "", TCP));
    // A second value called Username would show up in this list.
    EXPECT_EQ(Keys("tcphost"), (QStringList{"Description", "Last Accessed", "Protocol",
                                            "ServerName", "USERNAME"}));
    EXPECT_EQ(Stored("tcphost/USERNAME"), "BOB");
}

TEST_F(RegistryTest, AliasLookUps) {
    Put("srv/ServerName", "srv");
    Put("srv/Protocol", 0);
    Put("srv/Databases/Project/DatabaseFiles", "/data/p.fdb");
    Put("other/ServerName", "other");
    Put("other/Protocol", 0);
    Put("other/Databases/Elsewhere/DatabaseFiles", "/data/e.fdb");
    Data.Registry().UpDateDataBaseList();

    // In the list: exactly as written.
    EXPECT_EQ(Data.Registry().AliasExists("Project"), 1);
    // The result is a position in the database list, or -1 when the alias is missing. Server
    // "other" is read before "srv", which puts Elsewhere at 0 and Project at 1.
    EXPECT_EQ(Data.Registry().AliasExists("Elsewhere"), 0);
    EXPECT_EQ(Data.Registry().AliasExists("project"), -1);
    // Below the current server: in any letter case.
    Data.ServerName = "SRV";
    EXPECT_TRUE(Data.Registry().DBAliasExists(Data.ServerName, "project"));
    EXPECT_TRUE(Data.Registry().DBAliasExists(Data.ServerName, "Project"));
    // This alias exists, but under the other server.
    EXPECT_FALSE(Data.Registry().DBAliasExists(Data.ServerName, "Elsewhere"));
    // A name with a path in it is taken as a plain name and does not lead to a neighbouring key.
    EXPECT_FALSE(Data.Registry().DBAliasExists(Data.ServerName, "Project/.."));
}

TEST_F(RegistryTest, TheLastUserIsWrittenOnlyWithServerUserAndAlias) {
    Data.ServerName = "srv";
    Data.UserName = "ALICE";
    Data.Password = "alice-pw";
    Data.Registry().WriteLastUserToRegistry(Data.ServerName, Data.AliasName, Data.UserName);  // no alias
    // With the alias still empty nothing may be written, not even the server's user, so no file
    // appears.
    EXPECT_FALSE(std::filesystem::exists(Settings.ConsoleFile()));

    ASSERT_TRUE(Data.Registry().RegisterServer("srv", "srv", "OWNER", "", TCP));
    ASSERT_TRUE(Data.Registry().RegisterDatabase("srv", "project", "OWNER", "READANDWRITE", "srv:/p.fdb", TCP));
    Data.AliasName = "project";
    Data.Registry().WriteLastUserToRegistry(Data.ServerName, Data.AliasName, Data.UserName);
    // The user is recorded twice, at the server and at the database, replacing the OWNER given on
    // registration.
    EXPECT_EQ(Stored("srv/Username"), "ALICE");
    EXPECT_EQ(Stored("srv/Databases/project/Username"), "ALICE");
    // The other values of the database stay untouched.
    EXPECT_EQ(Stored("srv/Databases/project/DatabaseFiles"), "/p.fdb");

    // And when the component goes.
    auto data = std::make_unique<TDBZelkData>();
    data->ServerName = "srv";
    data->AliasName = "project";
    data->UserName = "BOB";
    // Runs the destructor inside the test, so that its write can be checked; no explicit
    // WriteLastUserToRegistry call is made for BOB.
    data.reset();
    EXPECT_EQ(Stored("srv/Username"), "BOB");
    EXPECT_EQ(Stored("srv/Databases/project/Username"), "BOB");
}

TEST_F(RegistryTest, EmptyNamesAreRefused) {
    EXPECT_FALSE(Data.Registry().RegisterDatabase("srv", "", "OWNER", "R", "srv:/p.fdb", TCP));
    EXPECT_FALSE(Data.Registry().RegisterDatabase("", "alias", "OWNER", "R", "srv:/p.fdb", TCP));
    EXPECT_EQ(Kinds.back(), flError);
    // Empty names are refused for TCP, whereas Local would replace them with Local_Server.
    EXPECT_FALSE(Data.Registry().RegisterServer("", "", "OWNER", "", TCP));
    EXPECT_FALSE(Data.Registry().IsServerRegistered(""));
    std::string alias;
    EXPECT_FALSE(Data.Registry().IsDBRegistered("", "/p.fdb", alias));
    EXPECT_FALSE(Data.Registry().UnRegisterDataBase("srv", "", "srv:/p.fdb", TCP));
    // None of the refused calls may have touched the settings.
    EXPECT_FALSE(std::filesystem::exists(Settings.ConsoleFile()));
    EXPECT_TRUE(Ui.Shown().empty());
}

// A server on a port of its own is named "host/port", as its connection
// strings name it; names with key separators stay one key each, read back
// as they were given.
TEST_F(RegistryTest, ServerKeysWithSeparatorsRoundTrip) {
    // Names chosen to go wrong if used directly as a key: slashes, a backslash with a parent step,
    // a lone separator, and one that already looks like an escaped slash and must not come back
    // decoded.
    const char* servers[] = {"127.0.0.1/30517", "127.0.0.1", "a/b", "..\\srv", "/", "50%2F"};
    for (const char* server : servers) {
        SCOPED_TRACE(server);
        ASSERT_TRUE(Data.Registry().RegisterServer(server, server, "OWNER", "", TCP));
        EXPECT_TRUE(Data.Registry().IsServerRegistered(server));
        const std::string file = std::string(server) + ":/data/p.fdb";
        // Alias and path are the same for all servers. That is no duplicate, since a database is
        // told apart by its server as well.
        ASSERT_TRUE(Data.Registry().RegisterDatabase(server, "team", "OWNER", "READANDWRITE", file, TCP));
        // The text after << is evaluated only on failure, so back() is not called on an empty
        // vector.
        EXPECT_TRUE(Lines.empty()) << Lines.back();
    }
    // One key each, all below the servers' key.
    EXPECT_EQ(Keys("").size(), std::size(servers));
    // No other top-level group may appear, as one would if "..\\srv" or "/" were followed as a
    // path.
    EXPECT_EQ(Tree().childGroups(), QStringList{"IBConsole"});
    EXPECT_FALSE(Data.Registry().IsServerRegistered("127.0.0.1/30518"));
    // Registering "a/b" must not create a server "a" on the way.
    EXPECT_FALSE(Data.Registry().IsServerRegistered("a"));

    Data.Registry().UpDateDataBaseList();
    // The list's order is not part of this check, so copies are sorted before they are compared;
    // the list itself keeps its order.
    std::vector<std::string> keys = Data.Registry().ServerList().Lines();
    std::vector<std::string> names = Data.Registry().ServerList().ServerNames.Lines();
    std::sort(keys.begin(), keys.end());
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected(std::begin(servers), std::end(servers));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(names, expected);
    ASSERT_EQ(Data.Registry().DataBaseList().Count(), static_cast<int>(std::size(servers)));
    for (int i = 0; i < Data.Registry().DataBaseList().Count(); ++i) {
        const TIBListedDataBases& database = *Data.Registry().DataBaseList().GetItem(i);
        EXPECT_EQ(database.Alias, "team");
        EXPECT_EQ(database.DatabaseFile, "/data/p.fdb") << database.Server;
        EXPECT_EQ(database.Protocol, TCP);
    }

    // The same file again under the port's server asks; the last user is
    // recorded under the port's server, not under the host.
    Ui.Answer(mrNo);
    // The name up to the colon, port included, is recognised as the server, and the file is found
    // under its alias "team".
    EXPECT_FALSE(Data.Registry().RegisterDatabase("127.0.0.1/30517", "again", "OWNER", "READANDWRITE",
                                       "127.0.0.1/30517:/data/p.fdb", TCP));
    Data.ServerName = "127.0.0.1/30517";
    EXPECT_TRUE(Data.Registry().DBAliasExists(Data.ServerName, "TEAM"));
    Data.AliasName = "team";
    Data.UserName = "ALICE";
    Data.Registry().WriteLastUserToRegistry(Data.ServerName, Data.AliasName, Data.UserName);
    Data.Registry().UpDateDataBaseList();
    // Looked up only after the list was read again, as both positions are used on the parallel
    // list of users.
    const int port = Data.Registry().ServerList().IndexOf("127.0.0.1/30517");
    const int host = Data.Registry().ServerList().IndexOf("127.0.0.1");
    // An unknown name would give a negative index, so the test stops before it is used.
    ASSERT_GE(port, 0);
    ASSERT_GE(host, 0);
    EXPECT_EQ(Data.Registry().ServerList().UserNames[port], "ALICE");
    EXPECT_EQ(Data.Registry().ServerList().UserNames[host], "OWNER");
}

// Works on a list alone, without any settings.
TEST(ListedDataBases, DeleteTakesTheFirstExactAliasAndPutItemReplaces) {
    TIBListedDataBaseList list;
    list.Add("srv", "a", "/a.fdb", "U", "R", TCP);
    list.Add("srv", "A", "/A.fdb", "U", "R", TCP);
    list.Add("srv", "a", "/a2.fdb", "U", "R", TCP);
    // An unknown alias changes nothing.
    list.Delete("b");
    // Compares with letter case and stops at the first match: of "a", "A", "a" the first goes, and
    // the other two move up to 0 and 1.
    list.Delete("a");
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItem(0)->DatabaseFile, "/A.fdb");
    EXPECT_EQ(list.GetItem(1)->DatabaseFile, "/a2.fdb");
    // The list takes ownership of the new entry, which replaces the one at index 1 without
    // changing the count.
    list.PutItem(1, std::make_unique<TIBListedDataBases>("srv", "c", "/c.fdb", "U", "R", Local));
    EXPECT_EQ(list.GetItem(1)->Alias, "c");
    // Positions outside the list, before the start or at the count, give a null pointer.
    EXPECT_EQ(list.GetItem(-1), nullptr);
    EXPECT_EQ(list.GetItem(2), nullptr);
}

}  // namespace
}  // namespace zelk
