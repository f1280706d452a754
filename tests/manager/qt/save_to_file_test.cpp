// The first whole user path through the real windows, offscreen over a real
// embedded project database: File "Open...", the registered project's row,
// "Load", the password and OK; the tree shows the project; the resource's
// options set to C with a repository in a folder whose name holds letters
// beyond ASCII, typed as the user sees it; Build; Save to file. The saved files
// compile and link with gcc against the runtime, and the online data file
// opens and starts its resource container with the online variable list.
// A Build of what cannot be translated says why in one message and builds
// nothing.

#include "manager/qt/main_form.h"
#include "manager/qt/main_form_fixture.h"

#include "manager/build_refusals.h"
#include "projectbuild/c_press_resource.h"
#include "shared/qt/typed_text.h"
#include "onlinefile/online_file.h"
#include "translator/targets/c_cpp/c_compile.h"

#include <QAction>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zelk {
namespace {

using test::ClickMember;
using test::RegisterProject;
using test::TFormHolder;
using test::TTempFolder;

class WindowSaveTest : public test::CPressResourceTest {
protected:
    void TearDown() override {
        Window.reset();
        CPressResourceTest::TearDown();
    }
    std::string ResourceColumn(const std::string& column) {
        return Value("SELECT " + column + " FROM RESOURCE WHERE SERIALNO = ?",
                     {std::int64_t{ResourceKey}});
    }

    // File "Open...": the project's row, "Load", the password, OK.
    void LoadProject(TMainForm& form) {
        TPromptScript open({{"AliasForm",
                             [](QWidget& aliases) {
                                 auto* grid = FindChild<QTableView>(aliases, "ListBox");
                                 for (int row = 0; row < grid->model()->rowCount(); ++row)
                                     if (grid->model()->index(row, 0).data().toString() ==
                                         "project")
                                         grid->setCurrentIndex(grid->model()->index(row, 0));
                                 FindChild<QPushButton>(aliases, "OkBtn")->click();
                             }},
                            {"PasswordDlg", [](QWidget& login) {
                                 QTest::keyClicks(FindChild<QLineEdit>(login, "edPassword"), "pw");
                                 FindChild<QPushButton>(login, "OKBtn")->click();
                             }}});
        form.Action("actLoadProject")->trigger();
        EXPECT_TRUE(open.Done());
        ASSERT_TRUE(test::ProcessEventsUntil(
            [&] { return form.Design().ProjectCommands.DataBaseThread() == nullptr; }));
        ASSERT_TRUE(Window->Data().Connected());
    }

    std::unique_ptr<TFormHolder> Window = std::make_unique<TFormHolder>(Folder);
};

TEST_F(WindowSaveTest, OpenChooseCBuildAndSaveAsAUserDoes) {
    MakePressResource();
    Definitions(Res, "[C]\r\nProcessor=Host\r\n");
    // The user chooses the language: the resource starts as another one.
    Data.Session().ExecuteWriter("UPDATE RESOURCE SET LANGUAGE = ? WHERE SERIALNO = ?",
                       {std::string("S7-300"), std::int64_t{ResourceKey}});
    RegisterProject("project", Path);
    TMainForm& form = Window->Open();

    // File "Open...": the project's row, "Load", the password, OK.
    LoadProject(form);

    // The tree shows the project: the resource is there to select.
    ASSERT_TRUE(ClickMember(form, Res));
    TTempFolder temporary;
    const std::filesystem::path repository =
        std::filesystem::path(temporary.Path()) / "Projekte/J\xC3\xB6rg/\xE6\x97\xA5\xE6\x9C\xAC";
    std::filesystem::create_directories(repository);
    const auto repositoryFile = [&](const char* name) { return (repository / name).string(); };
    {
        TPromptScript options({{"OptionsDlg", [&](QWidget& dialog) {
                                    FindChild<QRadioButton>(dialog, "grpOtherStandard1")->click();
                                    auto* shared = FindChild<QLineEdit>(dialog, "SharedDir");
                                    shared->clear();
                                    TypeText(shared, QString::fromUtf8(repository.string().c_str()));
                                    FindChild<QAbstractButton>(dialog, "btnOK")->click();
                                }}});
        form.Action("actOptions")->trigger();
        EXPECT_TRUE(options.Done());
    }
    EXPECT_EQ(ResourceColumn("LANGUAGE"), "C - simple C");

    ASSERT_TRUE(ClickMember(form, Res));
    // Without the live display's questions during the build.
    form.findChild<QAction*>(QStringLiteral("Prevent1"))->trigger();
    Window->Ui.ClearShown();
    form.Action("actBuild")->trigger();
    EXPECT_TRUE(Window->Ui.Shown().empty()) << Window->Ui.LastText();
    const std::string notes = form.CompilerNotesEditor()->toPlainText().toStdString();
    EXPECT_EQ(notes.find("[Error]"), std::string::npos) << notes;
    form.Action("actSaveToFile")->trigger();

    std::vector<std::string> sources;
    for (const char* name : {"Press.c", "Main.c", "Res.c"}) {
        sources.push_back(repositoryFile(name));
        EXPECT_TRUE(std::filesystem::exists(sources.back())) << name;
    }
    for (const char* name : {"Press.h", "Main.h", "Res.h"})
        EXPECT_TRUE(std::filesystem::exists(repositoryFile(name))) << name;
    const fixtures::TRunResult link = fixtures::LinkC(sources, repositoryFile("program"));
    EXPECT_EQ(link.Status, 0) << link.Output
                              << form.CompilerNotesEditor()->toPlainText().toStdString();

    TOnlineFile onl(repositoryFile("Res.onl"), omRead, true);
    EXPECT_EQ(onl.GetResName(), "Res");
    std::int32_t parent = 0, type = 0;
    std::string name;
    TStringList lines;
    onl.ReadInstance(0, cntResource, parent, type, name, lines);
    lines.SetText(onl.ResourceText());
    ASSERT_GE(lines.Count(), 2);
    EXPECT_EQ(lines[0], "P1.a1");
    EXPECT_EQ(lines[1], "Main.a1,False");
}

TEST_F(WindowSaveTest, BuildRefusesAnAddressOfAnotherLanguageInOneMessage) {
    MakePressResource();
    Definitions(Res, "[C]\r\nProcessor=Host\r\n");
    Data.Session().ExecuteWriter("UPDATE RESOURCE SET LANGUAGE = ? WHERE SERIALNO = ?",
                       {std::string("C - simple C"), std::int64_t{ResourceKey}});
    ASSERT_GT(Data.Variables().InsertInVariables("StartBtn", "start button", "%IX0.0", "", "",
                                                 "BOOL", false, ioAddrIn, Res, false, -1, ltVar,
                                                 fcNotSpecified, -1, -1),
              0);
    RegisterProject("project", Path);
    TMainForm& form = Window->Open();
    LoadProject(form);

    ASSERT_TRUE(ClickMember(form, Res));
    form.findChild<QAction*>(QStringLiteral("Prevent1"))->trigger();
    Window->Ui.ClearShown();
    form.Action("actBuild")->trigger();
    ASSERT_EQ(Window->Ui.Shown().size(), 1u) << Window->Ui.LastText();
    EXPECT_EQ(Window->Ui.Shown()[0].Text,
              std::string(BuildRefusedText) +
                  "\n\rMember \"Res\", variable \"StartBtn\", address \"%IX0.0\": No or wrong "
                  "byteaddress (%IX0.0) given for variable \"StartBtn\"; C - simple C takes the "
                  "byte and bit of the process image, \"0.0\" or with its area letter: "
                  "\"I0.0\", \"Q4.0\", \"M2.0\".");
    const std::string notes = form.CompilerNotesEditor()->toPlainText().toStdString();
    EXPECT_EQ(notes.find("Exception Raised"), std::string::npos) << notes;
    EXPECT_EQ(Value("SELECT COUNT(*) FROM MEMBER WHERE IMPLEMENTATION IS NOT NULL", {}), "0");
}

}  // namespace
}  // namespace zelk
