// The reopen list: its entries, and its values "Alias0" to "Alias9" in the
// user's settings between runs.

#include "manager/reopen_list.h"

#include "projectdb/settings_folder.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace zelk {
namespace {

// Checks the reopen list against the settings values it reads and writes. The fixture reaches
// those values through QSettings directly, so the stored state is not judged by the list's own
// code; the list gets its key with backslashes, the fixture uses slashes for the same place. The
// list tests read, add, write or remove entries and then compare the captions in memory, the
// stored positions or both. Which aliases count as registered is decided by a callback over a set
// in the fixture. The last test stands apart and checks how a database name is put together.
constexpr char Key[] = "SOFTWARE\\BRELMARK\\ZELK";

class ReopenListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Looks into the set at the time of the call, so a change to Registered takes effect at
        // once.
        List.IsRegistered = [this](const std::string& alias) { return Registered.contains(alias); };
    }

    // Writes the values of the positions (an empty text: an empty value).
    void Store(const std::vector<std::pair<int, std::string>>& values) {
        // The settings object lives only inside this method; QSettings writes its pending changes
        // when it is destroyed, so the values are there once Store returns.
        QSettings settings(QStringLiteral("BRELMARK"), QStringLiteral("ZELK"));
        for (const auto& [position, alias] : values)
            settings.setValue(QStringLiteral("SOFTWARE/BRELMARK/ZELK/Alias%1").arg(position),
                              QString::fromStdString(alias));
    }
    // The ten values as stored; "-" for a missing one.
    std::vector<std::string> Stored() const {
        QSettings settings(QStringLiteral("BRELMARK"), QStringLiteral("ZELK"));
        std::vector<std::string> values;
        for (int position = 0; position < 10; ++position) {
            const QString name = QStringLiteral("SOFTWARE/BRELMARK/ZELK/Alias%1").arg(position);
            // Asking contains first keeps a missing value apart from an empty one, which would
            // come back as "".
            values.push_back(settings.contains(name)
                                 ? settings.value(name).toString().toStdString()
                                 : "-");
        }
        return values;
    }
    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (const TMenuSelfItem& item : List.Items()) {
            // Checked here so that each comparison of captions also covers the aliases behind
            // them.
            EXPECT_EQ(item.ReopenAlias, item.Caption);
            captions.push_back(item.Caption);
        }
        return captions;
    }

    test::TSettingsFolder Settings;
    std::set<std::string> Registered{"A0", "A1", "A2", "A3", "A4", "A5",
                                     "A6", "A7", "A8", "A9", "New"};
    TReopenList List;
};

TEST_F(ReopenListTest, TenStoredAliasesAndANewOneKeepTheNewestTenWithTheNewOnTop) {
    std::vector<std::pair<int, std::string>> values;
    for (int i = 0; i < 10; ++i)
        values.emplace_back(i, "A" + std::to_string(i));
    Store(values);
    List.ReadReopenList(Key);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"A0", "A1", "A2", "A3", "A4", "A5", "A6",
                                                    "A7", "A8", "A9"}));

    // The list is already full with ten entries, so the new one in front pushes out the last, A9.
    List.AddReopenItem("New");
    EXPECT_EQ(Captions(), (std::vector<std::string>{"New", "A0", "A1", "A2", "A3", "A4", "A5",
                                                    "A6", "A7", "A8"}));
    List.WriteReopenList(Key);
    EXPECT_EQ(Stored(), (std::vector<std::string>{"New", "A0", "A1", "A2", "A3", "A4", "A5",
                                                  "A6", "A7", "A8"}));

    // Opening a listed project again moves its entry up; nothing is added.
    List.AddReopenItem("A5");
    // A5 goes from index 6 to 0, the six entries before it move down by one, and A6 to A8 keep
    // their places.
    EXPECT_EQ(Captions(), (std::vector<std::string>{"A5", "New", "A0", "A1", "A2", "A3", "A4",
                                                    "A6", "A7", "A8"}));
    // Indexes count from 0. A9 fell out when "New" was added, so it is reported as -1.
    EXPECT_EQ(List.FindReopenItem("A0"), 2);
    EXPECT_EQ(List.FindReopenItem("A9"), -1);
}

TEST_F(ReopenListTest, EmptyAndUnregisteredValuesAreDeletedAndNotShown) {
    // Position 1 is empty and 2 is not registered: reading deletes both values. The second A1 at
    // position 7 is shown only once but stays stored, and the gaps are not closed up.
    Store({{0, "A1"}, {1, ""}, {2, "Gone"}, {3, "A2"}, {7, "A1"}});
    int changes = 0;
    List.OnChange = [&] { ++changes; };
    List.ReadReopenList(Key);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"A1", "A2"}));
    // Only requires that reading reports a change; how often it does so is left open.
    EXPECT_GT(changes, 0);
    EXPECT_EQ(Stored(), (std::vector<std::string>{"A1", "-", "-", "A2", "-", "-", "-", "A1", "-",
                                                  "-"}));

    // The entry of an alias goes from every position that holds it.
    TReopenList::RemoveReopenEntry(Key, "A1");
    EXPECT_EQ(Stored(), (std::vector<std::string>{"-", "-", "-", "A2", "-", "-", "-", "-", "-",
                                                  "-"}));
}

TEST_F(ReopenListTest, WithoutTheKeyTheListStartsEmptyAndWritingCreatesIt) {
    List.ReadReopenList(Key);
    EXPECT_TRUE(List.Items().empty());
    // Removing an alias when nothing is stored must do no harm and leave nothing behind.
    TReopenList::RemoveReopenEntry(Key, "A1");
    List.AddReopenItem("A3");
    List.AddReopenItem("Gone");  // not registered: not written
    List.AddReopenItem("A4");
    List.WriteReopenList(Key);
    // Values are written under the entry's index in the list. "Gone" holds index 1 between A4 and
    // A3, so that position stays missing and A3 lands at 2.
    EXPECT_EQ(Stored(), (std::vector<std::string>{"A4", "-", "A3", "-", "-", "-", "-", "-", "-",
                                                  "-"}));
}

TEST(ReopenDatabaseNameTest, TheRegisteredPathIsTakenWholeByProtocol) {
    struct TCase {
        TProtocol Protocol;
        const char* Path;
        const char* Expected;
    };
    // The local path is taken as it is, with a dot in a folder name or without an extension. TCP
    // and NamedPipe put "host:" in front, and SPX gives back the last argument unchanged.
    for (const TCase& c : {TCase{Local, "/d/p.v2/p.fdb", "/d/p.v2/p.fdb"},
                           TCase{Local, "/d/p", "/d/p"},
                           TCase{TCP, "/d/p.fdb", "host:/d/p.fdb"},
                           TCase{NamedPipe, "/d/p.fdb", "host:/d/p.fdb"},
                           TCase{SPX, "/d/p.fdb", "before"}})
        EXPECT_EQ(ReopenDatabaseName(c.Protocol, "host", c.Path, "before"), c.Expected)
            << c.Path << " " << static_cast<int>(c.Protocol);
}

}  // namespace
}  // namespace zelk
