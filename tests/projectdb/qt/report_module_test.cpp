// The database reports through the Qt report engine, read back from their
// PDF files with pdftotext: the operations that set an operation variable,
// the rows and the project name of each report, the preview window, and the
// member types that have no report.

#include "projectdb/qt/qt_report.h"
#include "projectdb/report_module.h"

#include "projectdb/component_fixture.h"
#include "shared/qt/prompt_script.h"
#include "shared/qt/qt_test_environment.h"
#include "shared/run_command.h"
#include "test_paths.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace zelk {
namespace {

// Builds a small project in the fixture, lets the report module show a report of one of its
// members, exports it to PDF and searches the text that pdftotext reads back. SetUp stores the
// members, variables and one instance binding, and keeps their keys for the tests. Report sets the
// member key, shows the report and exports it, in that order. The preview is reached through the
// engine that the module owns, and messages to the user are read from the fixture's Ui.
int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    // The search goes on one character after each hit, so overlapping hits count too: "aa" is
    // found twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The text of a PDF file as pdftotext reads it.
std::string PdfText(const std::string& file) {
    // The final dash sends the text to standard output, where RunCommand collects it, and the
    // quoting keeps a path with blanks in one piece.
    const test::TRunResult result = test::RunCommand(std::string(ZELK_PDFTOTEXT) +
                                                     " -enc UTF-8 " + test::ShellQuoted(file) +
                                                     " -");
    // A failed run is reported together with its output, but the test goes on with whatever text
    // there is.
    EXPECT_EQ(result.Status, 0) << result.Output;
    return result.Output;
}

// A PRAP type whose net (report_net.mtx) sets executable 5 in operations 3
// and 7 and executable 6 in operation 4; a program with an instance of it.
class ReportTest : public test::VariableComponentTest {
protected:
    void SetUp() override {
        // The base has to run first, since the lines below already use its Data and Member.
        VariableComponentTest::SetUp();
        TStringList script;
        script.LoadFromFile(std::string(ZELK_TEST_DATA_DIR) + "/projectdb/report_net.mtx");
        ASSERT_TRUE(Data.MemberTexts().SetStructurefile(Member, script));
        Sensor = Variable(Member, "Sensor", "level reached", ltPVar, 1, ioIn);
        // The list index ties an operation variable to the executable of that number in the net:
        // Valve with 5 is set in operations 3 and 7, Lamp with 6 in operation 4, and Horn with 9
        // in none.
        Valve = Variable(Member, "Valve", "opens the valve", ltOVar, 5, ioOut);
        Variable(Member, "Horn", "never set", ltOVar, 9, ioOut);
        // The order is fixed by the keys: the formula takes the key of Sensor as its operand, and
        // Lamp takes the key of the formula.
        const std::int32_t formula = Data.Formulas().InsertFormula({Sensor}, "Lamp := Sensor;");
        ASSERT_GT(formula, 0);
        Lamp = Data.Variables().InsertInVariables("Lamp", "shows the level", "", "", "", "BOOL",
                                                  false, ioOut, Member, false, 6, ltOVar,
                                                  fcNotSpecified, formula, -1);
        Counter = Variable(Member, "Counter", "counts bottles", ltVar, -1, ioIn);

        Main = AddMember("Main", etTypeProgram);
        StartButton = Variable(Main, "StartButton", "starts the line", ltVar, -1, ioAddrIn, "I0.1");
        Line1 = AddMember("Line1", etInstanceFB, Main, Member);
        // Binds StartButton of Main to Counter of the type behind Line1. The program report and
        // the instance report each show this binding from their own side.
        ASSERT_GT(Data.Instances().InsertInInstances(Line1, StartButton, Member, Counter, Main), 0);

        Module.SetDataModule(&Data);
        Module.ProjectName = "PlantOne";
        Module.UserName = "OWNER";
    }

    std::int32_t Variable(std::int32_t member, const std::string& name, const std::string& comment,
                          TListType listType, std::int32_t listIndex, TStorageType usage,
                          const std::string& address = "") {
        // The first -1 stands where the insert of Lamp passes its formula key, so variables made
        // here have no formula.
        return Data.Variables().InsertInVariables(name, comment, address, "", "", "BOOL", false,
                                                  usage, member, false, listIndex, listType,
                                                  fcNotSpecified, -1, -1);
    }

    // The cast is unchecked and holds only because Module is built with a TQtReport.
    TQtReport& Engine() { return static_cast<TQtReport&>(Module.SingleReport()); }

    // The report of the member shown, read back from its PDF file.
    std::string Report(std::int32_t member, TMemberType type) {
        Module.MemberKey = member;
        Module.ShowReport(type);
        // Each call writes the same file, so the text is read back before the next report replaces
        // it.
        const std::string file = Folder.File("report.pdf");
        Engine().ExportPdf(file);
        return PdfText(file);
    }

    // As a member of the derived fixture the module is destroyed before the base's Data, to which
    // it holds a pointer.
    TReportModule Module{std::make_unique<TQtReport>()};
    std::int32_t Sensor = 0, Valve = 0, Lamp = 0, Counter = 0, Main = 0, StartButton = 0,
                 Line1 = 0;
};

TEST_F(ReportTest, FunctionBlockReportNamesTheOperationsThatSetAnOperationVariable) {
    // The second run shows that nothing is left over from the first: every count has to be one
    // again, not two.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const std::string text = Report(Member, etTypePrapFB);
        // The brackets keep the counts apart: "used in Operation(s) [" does not occur in the line
        // for Horn, which reads "not used in Operations".
        EXPECT_EQ(Occurrences(text, "used in Operation(s) [3,7]"), 1) << text;
        EXPECT_EQ(Occurrences(text, "used in Operation(s) [4]"), 1);
        EXPECT_EQ(Occurrences(text, "not used in Operations"), 1);
        for (const char* shown : {"opens the valve", "never set", "shows the level",
                                  "Function Block Report: Conveyor", "Project: PlantOne",
                                  "Process Variables", "Sensor", "level reached",
                                  "Formula: Lamp := Sensor;", "Operand 1: Sensor (BOOL, Input)",
                                  "Variables", "counts bottles", "Printed by OWNER",
                                  "Page 1 of 1"})
            EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    }
    EXPECT_EQ(Module.Operations().GetOnlyValuesAsString(), "0,3,4,7");
    ASSERT_NE(Engine().Preview(), nullptr);
}

TEST_F(ReportTest, ATypeWithoutAReadableNetKeepsTheComments) {
    const std::int32_t mixer = AddMember("Mixer");
    Variable(mixer, "Stirrer", "stirs the tank", ltOVar, 5, ioOut);
    // Both an empty script and one without a net are accepted when stored. The report then has to
    // leave out the operations instead of calling Stirrer unused.
    for (const char* script : {"", "[MODUL] x\nno net at all\n"}) {
        TStringList lines;
        lines.SetText(script);
        ASSERT_TRUE(Data.MemberTexts().SetStructurefile(mixer, lines));
        const std::string text = Report(mixer, etTypePrapFB);
        EXPECT_NE(text.find("stirs the tank"), std::string::npos) << text;
        // This shorter text is also part of "not used in Operations", so it rules out both
        // wordings.
        EXPECT_EQ(text.find("used in Operation"), std::string::npos) << text;
        EXPECT_EQ(text.find("not used in Operations"), std::string::npos) << text;
    }
}

TEST_F(ReportTest, ProgramTypeAndInstanceReportsShowTheirRowsAndTheProjectName) {
    const std::string program = Report(Main, etTypeProgram);
    for (const char* shown : {"Program Type Report: Main", "Project: PlantOne", "StartButton",
                              "starts the line", "I0.1", "Bound in:", "Line1 to Counter"})
        EXPECT_NE(program.find(shown), std::string::npos) << shown << "\n" << program;

    const std::string instance = Report(Line1, etInstanceFB);
    for (const char* shown : {"Instance Report: Line1", "Project: PlantOne", "Type: Conveyor",
                              "Counter", "StartButton", "Main"})
        EXPECT_NE(instance.find(shown), std::string::npos) << shown << "\n" << instance;
}

TEST_F(ReportTest, OtherMemberTypesHaveNoReport) {
    for (const TMemberType type : {etFunction, etTypeStructure, etconfiguration}) {
        // Clears the message of the round before, which would otherwise satisfy the check for this
        // type.
        Ui.ClearShown();
        // The member stays the same in each round, so the refusal depends on the type passed to
        // ShowReport alone.
        Module.MemberKey = Member;
        Module.ShowReport(type);
        EXPECT_EQ(Ui.LastText(), "Wrong Member for Data Report!");
        EXPECT_EQ(Engine().Preview(), nullptr);
    }
}

TEST_F(ReportTest, ThePreviewFindsTextAndSavesThePdf) {
    Module.MemberKey = Member;
    Module.ShowReport(etTypePrapFB);
    TReportPreview* preview = Engine().Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_GE(preview->PageCount(), 1);

    // The report has "opens the valve", so the hit depends on a search that ignores case. A hit
    // shows no message.
    QTest::keyClicks(FindChild<QLineEdit>(*preview, "FindText"), "opens the VALVE");
    FindChild<QAction>(*preview, "Find")->trigger();
    EXPECT_TRUE(Ui.Shown().empty());
    FindChild<QLineEdit>(*preview, "FindText")->setText("no such text");
    FindChild<QAction>(*preview, "Find")->trigger();
    EXPECT_EQ(Ui.LastText(), "\"no such text\" not found!");

    const std::string file = Folder.File("saved.pdf");
    {
        // The script is set up before Save is triggered, because the trigger returns only after
        // the file dialog has closed.
        TPromptScript save({{"SaveDialog", [&](QWidget& dialog) {
                                 auto& files = static_cast<QFileDialog&>(dialog);
                                 files.selectFile(QString::fromStdString(file));
                                 // QFileDialog makes accept protected, while it is public in
                                 // QDialog, hence the cast to the base.
                                 static_cast<QDialog&>(dialog).accept();
                             }}});
        FindChild<QAction>(*preview, "Save")->trigger();
        EXPECT_TRUE(save.Done());
    }
    EXPECT_NE(PdfText(file).find("opens the valve"), std::string::npos);

    FindChild<QAction>(*preview, "Exit")->trigger();
    // No event loop runs here, so a deferred deletion has to be delivered by hand. After this line
    // the preview pointer must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Engine().Preview(), nullptr);
}

}  // namespace
}  // namespace zelk
