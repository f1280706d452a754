// Connecting to a project database: the role of the login, the check every
// project operation makes first, the protocols and the login dialog.

#include "projectdb/component_fixture.h"

#include "shared/format.h"
#include "shared/interaction/scripted_user_interaction.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace zelk {
namespace {

namespace fs = std::filesystem;
using test::ComponentTest;
using test::TMessageLine;

// The tests log the component in, or let it fail, and compare the messages it reports with the
// expected ones in their order. Login fills the connection fields and loads the database, and
// CheckIn then tells whether those fields and the file still allow work. Messages gather in Lines,
// so a test clears it just before the step it checks. These two lists are the full output of one
// connect and one disconnect, and longer expectations are joined from them. What was really stored
// is read through the fixture instead of the component.
const std::vector<TMessageLine> ConnectLines = {{flHint, "[Hint] DataBase loading..."},
                                                {flHint, "[Hint] Database connected"},
                                                {flProjectLoaded, "CONNECTED"}};
const std::vector<TMessageLine> DisconnectLines = {{flWarning, "Database connection closed!"},
                                                   {flHint, "[Hint] Database disconnected"},
                                                   {flProjectClosed, "DISCONNECTED"}};

// The user and the role of the component's attachment.
std::string CurrentLogin(TDBZelkData& data) {
    // The query runs in the component's own transaction, so it names the component's login and not
    // the fixture's. RDB$DATABASE has one row, which makes the expression come back once.
    const TFbRow row =
        data.Transaction()
            .Query("SELECT TRIM(CURRENT_USER) || ' ' || TRIM(CURRENT_ROLE) FROM RDB$DATABASE")
            .at(0);
    return row.at(0);
}

TEST_F(ComponentTest, GuestInAnyLetterCaseOnlyReadsAndOtherUsersWrite) {
    struct Case {
        const char* User;
        const char* Role;
    };
    // Each spelling is also used as the NAME of the inserted row, so the spellings must differ for
    // the counts of 0 or 1 per round to hold.
    const Case cases[] = {{"gUeSt", RoleReadOnly},
                          {"guest", RoleReadOnly},
                          {"GUEST", RoleReadOnly},
                          {"OWNER", RoleReadAndWrite},
                          {"oWnEr", RoleReadAndWrite}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.User);
        // Disconnecting comes before the clearing, since a login over an open connection would
        // report the disconnect lines first and Lines would not equal the connect lines.
        Data.Disconnect();
        Lines.clear();
        ASSERT_TRUE(Login(c.User));
        EXPECT_EQ(Lines, ConnectLines);
        EXPECT_TRUE(Data.CheckIn());
        // The login name arrives in upper case whatever was typed: "gUeSt" gives "GUEST" followed
        // by the read-only role.
        EXPECT_EQ(CurrentLogin(Data), UpperCase(c.User) + " " + c.Role);
        const bool readOnly = std::string(c.Role) == RoleReadOnly;
        EXPECT_EQ(Data.DataBaseReadOnly(), readOnly);

        // Unlocked, the component commits the insert at once; otherwise the count below, read from
        // outside, could miss it.
        Data.SetLockMode(lmUnlocked);
        const std::string insert =
            "INSERT INTO CONFIGURATION (SERIALNO, NAME) VALUES "
            "(NEXT VALUE FOR GEN_CONFIGURATIONID, ?)";
        if (readOnly) {
            // The error is caught by hand because its kind matters: any failure would satisfy a
            // plain throw check, but only a missing permission shows that the role refused the
            // write.
            try {
                Data.Session().ExecuteWriter(insert, {std::string(c.User)});
                ADD_FAILURE() << "the insert was not refused";
            } catch (const EFbError& e) {
                EXPECT_TRUE(e.IsPermissionError()) << e.Message();
            }
        } else {
            Data.Session().ExecuteWriter(insert, {std::string(c.User)});
        }
        EXPECT_EQ(Value("SELECT COUNT(*) FROM CONFIGURATION WHERE NAME = ?", {std::string(c.User)}),
                  readOnly ? "0" : "1");
    }
    // Only the writers' rows are stored.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CONFIGURATION"), "2");
}

TEST_F(ComponentTest, CheckInOfAProjectThatIsNotThereDisconnectsAndSaysSo) {
    const std::string missing = Folder.File("missing.fdb");
    const std::vector<TMessageLine> notThere = {
        {flError, "[Error] Databasefile (" + missing + ") not exists or Access denied!"},
        {flHint, "[Hint] Database (" + missing + ") not connected!"}};

    // Never connected: the two lines, and nothing is opened.
    Data.UserName = "OWNER";
    Data.Password = "pw";
    Data.AliasName = "project";
    Data.DatabaseName = missing;
    Data.Protocol = Local;
    // The check itself must not create or open anything, which the missing file afterwards
    // confirms.
    EXPECT_FALSE(Data.CheckIn());
    EXPECT_EQ(Lines, notThere);
    EXPECT_FALSE(Data.Connected());
    EXPECT_FALSE(fs::exists(missing));

    // Loading it fails with Firebird's reason.
    Lines.clear();
    // The values are passed directly here. The first line is the loading hint, so the error is
    // looked for in the second.
    EXPECT_FALSE(Data.LoadStandardDataBase(missing, "OWNER", "pw", "", Local));
    ASSERT_EQ(Lines.size(), 2u);
    EXPECT_EQ(Lines[1].Kind, flError);
    // Only the beginning and the end are compared, because the reason between them is Firebird's
    // own text.
    EXPECT_TRUE(Lines[1].Text.starts_with("Database not available (")) << Lines[1].Text;
    EXPECT_TRUE(Lines[1].Text.ends_with(" with Errorcode 335544344)!")) << Lines[1].Text;
    EXPECT_FALSE(Data.Connected());

    // A file that goes away while it is open: the next check disconnects.
    ASSERT_TRUE(Login("OWNER"));
    // The fixture gives up its own attachment before the file is removed, while the component
    // still counts as connected.
    Db.Detach();
    fs::remove(Path);
    Lines.clear();
    EXPECT_FALSE(Data.CheckIn());
    std::vector<TMessageLine> expected = {
        {flError, "[Error] Databasefile (" + Path + ") not exists or Access denied!"}};
    // Five lines are expected, against two when nothing was connected: the file error, the three
    // disconnect lines and the closing hint.
    expected.insert(expected.end(), DisconnectLines.begin(), DisconnectLines.end());
    expected.push_back({flHint, "[Hint] Database (" + Path + ") not connected!"});
    EXPECT_EQ(Lines, expected);
    EXPECT_FALSE(Data.Connected());
}

TEST_F(ComponentTest, CheckInNeedsAConnectionAndEveryLoginField) {
    struct Case {
        const char* What;
        TProtocol Protocol;
        // A pointer to the member lets a case name the one login field that is emptied after the
        // login.
        std::string TDBZelkData::*Cleared;  // nullptr: all set
        bool Passes;
        bool Disconnects;
    };
    const Case cases[] = {
        {"all set, local", Local, nullptr, true, false},
        {"all set, server", TCP, nullptr, true, false},
        {"all set, SPX", SPX, nullptr, true, false},
        {"no alias", TCP, &TDBZelkData::AliasName, false, false},
        {"no password", Local, &TDBZelkData::Password, false, false},
        {"no user", Local, &TDBZelkData::UserName, false, false},
        {"no database", Local, &TDBZelkData::DatabaseName, false, false},
        {"named pipe", NamedPipe, nullptr, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Logging in again each round fills every field anew, so a field cleared by the round
        // before does not carry over.
        ASSERT_TRUE(Login("OWNER"));
        // The protocol changes after a local login, so the attachment stays as it was and only
        // CheckIn's view of the field is tested. SPX can therefore pass here although loading with
        // it is refused.
        Data.Protocol = c.Protocol;
        if (c.Cleared != nullptr)
            (Data.*c.Cleared).clear();
        Lines.clear();
        EXPECT_EQ(Data.CheckIn(), c.Passes);
        // An empty login field fails the check silently and leaves the connection open; only the
        // named pipe case closes it, with the same five lines as a file that went away.
        EXPECT_EQ(Data.Connected(), !c.Disconnects);
        if (c.Disconnects) {
            std::vector<TMessageLine> expected = {
                {flError, "[Error] Databasefile (" + Path + ") not exists or Access denied!"}};
            expected.insert(expected.end(), DisconnectLines.begin(), DisconnectLines.end());
            expected.push_back({flHint, "[Hint] Database (" + Path + ") not connected!"});
            EXPECT_EQ(Lines, expected);
        } else {
            EXPECT_TRUE(Lines.empty());
        }
    }
}

TEST_F(ComponentTest, OnlyLocalOpensTheFileAndOnlyLocalAndTcpConnect) {
    struct Case {
        TProtocol Protocol;
        const char* Refusal;  // nullptr: Firebird's own refusal
    };
    const Case cases[] = {
        {NamedPipe, "[Error] Database not available (the protocol NamedPipe is not supported)!"},
        {SPX, "[Error] Database not available (the protocol SPX is not supported)!"},
        // A bare file name over TCP is never opened in this process.
        {TCP, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(strProtocol[c.Protocol]);
        Lines.clear();
        // Path is an existing project and the login is a good one, so the refusal can only come
        // from the protocol.
        EXPECT_FALSE(Data.LoadStandardDataBase(Path, "OWNER", "pw", "", c.Protocol));
        EXPECT_FALSE(Data.Connected());
        ASSERT_EQ(Lines.size(), 2u);
        EXPECT_EQ(Lines[0].Text, "[Hint] DataBase loading...");
        EXPECT_EQ(Lines[1].Kind, flError);
        if (c.Refusal != nullptr)
            EXPECT_EQ(Lines[1].Text, c.Refusal);
        else
            EXPECT_TRUE(Lines[1].Text.starts_with("Database not available (")) << Lines[1].Text;
    }
    // The same file opens locally, and a second load starts over.
    EXPECT_TRUE(Login("OWNER"));
    Lines.clear();
    EXPECT_TRUE(Login("OWNER"));
    // The second load closes the open connection first, so six lines are expected: three for the
    // disconnect, then three for the connect.
    std::vector<TMessageLine> expected = DisconnectLines;
    expected.insert(expected.end(), ConnectLines.begin(), ConnectLines.end());
    EXPECT_EQ(Lines, expected);
}

TEST(ProtocolText, OnlyTheExactNamesGiveTheirProtocol) {
    // Anything but an exact name falls back to Local, including another letter case, an inner
    // blank or the trailing blank of "TCP ".
    const std::pair<const char*, TProtocol> cases[] = {
        {"TCP", TCP},      {"SPX", SPX},     {"NamedPipe", NamedPipe}, {"Local", Local},
        {"tcp", Local},    {"", Local},      {"Named Pipe", Local},     {"TCP ", Local},
    };
    for (const auto& [text, protocol] : cases)
        EXPECT_EQ(TDBZelkData::str2Protocol(text), protocol) << text;
}

TEST(LoginDialog, OkGivesUserAndPasswordBackAndCancelLeavesThem) {
    test::TSettingsFolder settings;
    TDBZelkData data;
    data.AliasName = "project";
    std::string user = "OWNER";
    std::string password = "old";
    EXPECT_FALSE(data.CheckUser(user, password));  // no dialog: nobody logs in

    std::vector<std::string> seen;
    bool ok = false;
    // The dialog overwrites both texts even when it returns false, so the checks after a cancel
    // prove that CheckUser hands its changes on only after OK. The captured ok lets the same
    // dialog answer both ways.
    data.LoginDialog = [&](const std::string& caption, std::string& name, std::string& typed) {
        seen = {caption, name, typed};
        name = "ALICE";
        typed = "alice-pw";
        return ok;
    };
    EXPECT_FALSE(data.CheckUser(user, password));
    // The dialog starts with the caller's user name but an empty password, although "old" was
    // passed in.
    EXPECT_EQ(seen, (std::vector<std::string>{"project", "OWNER", ""}));
    EXPECT_EQ(user, "OWNER");
    EXPECT_EQ(password, "old");
    ok = true;
    EXPECT_TRUE(data.CheckUser(user, password));
    EXPECT_EQ(user, "ALICE");
    EXPECT_EQ(password, "alice-pw");
}

}  // namespace
}  // namespace zelk
