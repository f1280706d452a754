// The report module without a report engine's windows: the project name it
// shows, the link it needs, and the report variables as string expressions.

#include "projectdb/report_module.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zelk {
namespace {

// An engine that only records what it is asked.
class TRecordingEngine final : public TReportEngine {
public:
    void LoadFromFile(const std::string& name) override { Calls.push_back("load " + name); }
    void ShowReport() override { Calls.push_back("show"); }
    // A reference to the test's list: the module takes ownership of the engine, but the test can
    // still read the calls. The list must outlive the engine.
    std::vector<std::string>& Calls;
    explicit TRecordingEngine(std::vector<std::string>& calls) : Calls(calls) {}
};

TEST(ReportProjectName, IsTheDatabaseFilesBaseNameWithoutItsExtension) {
    // The last extension alone is cut, so plant.2024.gdb gives plant.2024, and a dot in a folder
    // name or at the start of the file name cuts nothing. A slash, a backslash and the colon after
    // a server all end the path.
    const struct {
        const char* DatabaseName;
        const char* ProjectName;
    } cases[] = {
        {"/data/plant.fdb", "plant"},
        {"/data/line.v2/plant.fdb", "plant"},
        {"/data/plant", "plant"},
        {"/data/plant.2024.gdb", "plant.2024"},
        {"server:/data/plant.fdb", "plant"},
        {"server:plant.gdb", "plant"},
        {"C:\\Projects\\plant.gdb", "plant"},
        {"/data/.hidden", ".hidden"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportProjectName(c.DatabaseName), c.ProjectName) << c.DatabaseName;
}

TEST(ReportModule, ActionsNeedTheComponentAndShowNothingWithoutIt) {
    std::vector<std::string> calls;
    TReportModule module(std::make_unique<TRecordingEngine>(calls));
    try {
        module.ShowReport(etTypePrapFB);
        FAIL() << "no exception";
    } catch (const EAccessViolation& e) {
        EXPECT_STREQ(e.what(), "DataModule not initialized!");
    }
    // The report is loaded before the missing component is noticed; no "show" follows.
    EXPECT_EQ(calls, std::vector<std::string>{"load VariablesManuelReport"});
}

TEST(ReportEngine, VariablesAreStringExpressions) {
    std::vector<std::string> calls;
    TRecordingEngine engine(calls);
    for (const char* text : {"PlantOne", "O'Brien's plant", "'quoted'", ""}) {
        engine.SetVariable("ProjectName", QuotedStr(text));
        // The name is looked up without regard to case, and the quotes QuotedStr added are gone
        // again.
        EXPECT_EQ(engine.VariableValue("projectname"), text);
    }
    engine.SetVariable("Plain", "not quoted");
    EXPECT_EQ(engine.VariableValue("Plain"), "not quoted");
    // A variable never set gives nullopt, unlike one set to an empty text, which gives "" in the
    // loop above.
    EXPECT_EQ(engine.VariableValue("Missing"), std::nullopt);
}

}  // namespace
}  // namespace zelk
