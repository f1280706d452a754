// The search action's history, kept in zelk.dat between runs, the action
// without a project, and what the search window's logic gives back.

#include "projectdb/db_zelk_data.h"
#include "projectdb/dialogs/variable_search.h"

#include "projectdb/component_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace zelk {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps "\r\n" as it is on disk, so line ends are part of the comparison. A file that
// cannot be opened gives an empty string.
std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> History(const TDBZelkData& data) {
    return data.Search().SearchHistory().Lines();
}

// The window as a user answers it: the value typed and "&Search".
TSearchVariablesDialog Typing(const std::string& value) {
    // The value is captured by copy because the handler outlives the parameter. The search object
    // lives for one call, but it works on the caller's request, so the value typed remains there
    // afterwards.
    return [value](TDBZelkData&, TSearchVariablesRequest& request) {
        TVariableSearch search(request);
        search.SearchClick(value, stName, false);
        return search.ModalResult();
    };
}

class SearchHistoryTest : public test::ProjectComponentTest {
protected:
    std::string HistoryFile() const { return Settings.File("BRELMARK/zelk.dat"); }

    // Another run of the program logged in to the project.
    void LogIn(TDBZelkData& data) {
        data.UserName = "OWNER";
        data.Password = "pw";
        data.DatabaseName = Path;
        data.AliasName = "project";
        data.Protocol = Local;
        // Loads directly and not as queued steps, so the component is ready on return. A failed
        // ASSERT leaves LogIn alone, not the test that called it.
        ASSERT_TRUE(data.LoadStandardDataBase(Path, "OWNER", "pw", "", Local));
    }
};

TEST_F(SearchHistoryTest, ValuesAreKeptSortedOnceEachAndReadBackAfterARestart) {
    EXPECT_EQ(Data.Search().EnvironmentFileName(), HistoryFile());
    {
        // The scope matters: the history is written when the component is destroyed, so the file
        // is compared after the closing brace.
        TDBZelkData run;
        LogIn(run);
        // The second "b" must not add an entry, and "a,b" shows that a comma does not split a
        // value. Three searches leave two values.
        for (const char* value : {"b", "a,b", "b"}) {
            run.SearchVariablesDialog = Typing(value);
            run.Search().SearchVariableExecute(nullptr);
        }
        EXPECT_EQ(History(run), (std::vector<std::string>{"a,b", "b"}));
    }
    EXPECT_EQ(ReadFile(HistoryFile()),
              "[Searching]\r\nValueCount=2\r\nValue0=a,b\r\nValue1=b\r\n\r\n");
    // No login here: the history belongs to the program's settings and is there without a project.
    TDBZelkData restarted;
    EXPECT_EQ(History(restarted), (std::vector<std::string>{"a,b", "b"}));
}

TEST(SearchVariableExecute, WithoutAProjectTheWindowDoesNotOpen) {
    // Declared before the component and so destroyed after it; the folder still exists when the
    // component writes its history.
    test::TSettingsFolder settings;
    TDBZelkData data;
    std::vector<test::TMessageLine> lines;
    data.OnMessages = test::RecordMessagesFrom(&data, lines);
    int shown = 0;
    data.SearchVariablesDialog = [&](TDBZelkData&, TSearchVariablesRequest&) {
        ++shown;
        return mrOk;
    };
    data.Search().SearchVariableExecute(nullptr);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(lines, (std::vector<test::TMessageLine>{{flInfo, "Please first Check-In!"}}));
}

// A first run without the file, files written by hand, and one that cannot
// be written.
TEST(SearchHistoryFile, AFirstRunCreatesTheFileAndStoredValuesBeyondTheCountAreIgnored) {
    test::TSettingsFolder settings;
    const std::string file = settings.File("BRELMARK/zelk.dat");
    {
        TDBZelkData first;
        EXPECT_TRUE(first.Search().SearchHistory().Empty());
        // Read while the component is alive, so the file is already created at construction.
        EXPECT_EQ(ReadFile(file), "[Searching]\r\nValueCount=0\r\n");
    }
    // The count is an upper limit, and reading also ends at a missing value: 2000000000 with one
    // value stored gives just "x". A negative or unreadable count gives an empty history.
    const struct {
        const char* Text;
        std::vector<std::string> History;
    } cases[] = {
        {"[Searching]\nValueCount=1\nValue0=x\nValue1=left over\n", {"x"}},
        {"[Searching]\nValueCount=3\nValue2=c\nValue0=a\nValue1=b\n", {"a", "b", "c"}},
        {"[Searching]\nValueCount=2000000000\nValue0=x\n", {"x"}},
        {"[Searching]\nValueCount=-4\nValue0=x\n", {}},
        {"[Searching]\nValueCount=many\nValue0=x\n", {}},
        {"[Other]\nValue0=x\n", {}},
        {"\xff\xfe garbage without sections", {}},
    };
    for (const auto& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the component reads it. Truncating removes what the previous round wrote when it ended.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.Text;
        const TDBZelkData run;
        EXPECT_EQ(History(run), c.History) << c.Text;
    }
}

TEST(SearchHistoryFile, AHistoryThatCannotBeWrittenIsReportedWhenTheComponentGoes) {
    test::TSettingsFolder settings;
    const std::string file = settings.File("BRELMARK/zelk.dat");
    // Has to outlive the component, whose destruction shows the message.
    TScriptedUserInteraction ui;
    {
        TDBZelkData run;
        // The component created the file at its start, so it must be removed before a folder can
        // take its name.
        fs::remove(file);
        fs::create_directory(file);  // no file can take its place
    }
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].Kind, mtError);
    EXPECT_TRUE(ui.Shown()[0].Text.starts_with("The search history could not be saved!\n"))
        << ui.Shown()[0].Text;
}

TEST(VariableSearch, SearchAndRetryCloseOnlyWithAValue) {
    TSearchVariablesRequest request;
    request.Values.SetSorted(true);
    request.Values.Add("Motor");
    request.SearchType = stMeasurement;
    TVariableSearch search(request);
    EXPECT_EQ(search.FormShow(), 0);

    // An empty value is refused before anything is stored: stName is passed, yet the request keeps
    // stMeasurement and the window stays open.
    EXPECT_FALSE(search.SearchClick("", stName, true));
    EXPECT_FALSE(search.RetryClick("", stName, true));
    EXPECT_EQ(search.ModalResult(), mrNone);
    EXPECT_EQ(request.SearchType, stMeasurement);

    // Leaving the field and the button both get "Pump", yet the list holds it once.
    search.cbSearchVariablesExit("Pump");
    EXPECT_TRUE(search.RetryClick("Pump", stAddress, true));
    EXPECT_EQ(search.ModalResult(), mrRetry);
    EXPECT_EQ(request.Value, "Pump");
    EXPECT_EQ(request.SearchType, stAddress);
    EXPECT_TRUE(request.CaseSensitive);
    EXPECT_EQ(request.Values.Lines(), (std::vector<std::string>{"Motor", "Pump"}));
    // "Pump" sorts after "Motor", which puts it at index 1.
    EXPECT_EQ(search.FormShow(), 1);
}

}  // namespace
}  // namespace zelk
