// The export window over the component: it shows the proposed file, the
// save dialog chooses another, and OK writes the library of that name in
// that folder; its help follows the focus.

#include "projectdb/qt/export_form.h"
#include "projectdb/qt/library_file_dialog.h"
#include "projectdb/qt/project_db_windows.h"

#include "projectdb/component_fixture.h"
#include "shared/qt/prompt_script.h"
#include "shared/qt/qt_test_environment.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zelk {
namespace {

// Runs the export command against a real project database and acts as the user of the window it
// opens. Each test sets up a prompt script before calling the command, because the command itself
// brings up the form that the script answers. The fixture keeps two folders apart: Repository,
// stored in the resource row and so the one proposed, and Chosen, which the replaced file dialog
// returns. Which folder is filled afterwards shows whose path the export used.
class ExportFormTest : public test::VariableComponentTest {
protected:
    void SetUp() override {
        VariableComponentTest::SetUp();
        // The slash at the end lets file names be appended directly, and the folder the component
        // reports is compared with it included.
        Repository = Folder.File("repo") + "/";
        Chosen = Folder.File("chosen") + "/";
        std::filesystem::create_directory(Repository);
        std::filesystem::create_directory(Chosen);
        Run("UPDATE RESOURCE SET LOCALREPOSITORY = ? WHERE SERIALNO = ?", {Repository, Resource});
        AddVariable(Member, "BeltOn");
        Connect();
        InstallProjectDbWindows(Data);
    }

    std::string Repository;
    std::string Chosen;
};

TEST_F(ExportFormTest, TheChosenFileNamesTheLibrary) {
    std::vector<TLibraryFileRequest> requests;
    // The previous dialog function is kept so it can be put back after the command; the
    // replacement captures locals by reference and must not outlive this test.
    const TLibraryFileDialog previous =
        SetLibraryFileDialog([&](QWidget*, const TLibraryFileRequest& request) {
            requests.push_back(request);
            return QString::fromStdString(Chosen + "Belt.csv");
        });
    QString proposed;
    QString chosen;
    TPromptScript script({{"ExportForm", [&](QWidget& form) {
                               auto* library = FindChild<QLineEdit>(form, "edLibrary");
                               proposed = library->text();
                               // A widget takes the keyboard focus only in an active window, so
                               // the form is activated before F1 is sent to the edit.
                               form.activateWindow();
                               EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
                               library->setFocus();
                               QTest::keyClick(library, Qt::Key_F1);
                               FindChild<QPushButton>(form, "btnHelp")->click();
                               FindChild<QPushButton>(form, "btnBrowse")->click();
                               chosen = library->text();
                               FindChild<QPushButton>(form, "btnOK")->click();
                           }}});
    Data.Library().CurrentMemberID = Member;
    Data.Library().ExportToLibraryExecute(nullptr);
    SetLibraryFileDialog(previous);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(proposed.toStdString(), Repository + "Conveyor_VAR.txt");
    EXPECT_EQ(chosen.toStdString(), Chosen + "Belt.csv");
    // Stops the test here if no dialog was asked for, since the lines below index the first
    // request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].Save);
    EXPECT_EQ(requests[0].Title, "Library Name");
    EXPECT_EQ(requests[0].Filter, "ASCII-Table (*.csv)");
    EXPECT_EQ(requests[0].DefaultSuffix, "csv");
    EXPECT_EQ(requests[0].FileName, proposed);
    // In order of the actions: F1 in the edit gives 181, the Help button gives 125.
    EXPECT_EQ(Ui.HelpShown(), (std::vector<std::int32_t>{181, 125}));
    // "Belt.csv" is split: the folder part goes to ExportFolder, the name without its extension
    // becomes the stem of the files written, as in "Belt_VAR.txt".
    EXPECT_EQ(Data.Library().ExportMemberName, "Belt");
    EXPECT_EQ(Data.Library().ExportFolder, Chosen);
    for (const char* file : {"Belt_VAR.txt", "Belt.mtx", "Belt.prap"})
        EXPECT_TRUE(std::filesystem::exists(Chosen + file)) << file;
    // The proposed folder must stay untouched once another has been chosen.
    EXPECT_TRUE(std::filesystem::is_empty(Repository));
}

TEST_F(ExportFormTest, EscapeCancels) {
    TPromptScript script({{"ExportForm", [](QWidget& form) {
                               QTest::keyClick(&form, Qt::Key_Escape);
                           }}});
    Data.Library().CurrentMemberID = Member;
    Data.Library().ExportToLibraryExecute(nullptr);
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(std::filesystem::is_empty(Repository));
    // The whole list is compared, so a cancelled export leaves this one message and no other.
    EXPECT_EQ(Lines, (std::vector<test::TMessageLine>{{flInfo, "[Info] Cancel..."}}));
}

}  // namespace
}  // namespace zelk
