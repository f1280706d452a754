// The import window through the command, offscreen: a workbook chosen in
// the open dialog, "Work Book", sheet 2, "Reading", "Check Import" and OK
// put the rows into VARIABLES; Escape writes nothing; F1 and Help show the
// help of the control and of the window.

#include "manager/qt/xls_var_import.h"

#include "manager/import_var_list.h"
#include "manager/member_variables.h"
#include "manager/qt/workbook_writer.h"
#include "projectdb/qt/library_file_dialog.h"
#include "shared/qt/prompt_script.h"
#include "shared/qt/qt_test_environment.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

class XLSVarImportTest : public test::MemberVariablesTest {
protected:
    void SetUp() override {
        MemberVariablesTest::SetUp();
        Repository = Folder.Path().string() + "/";
        Run("UPDATE RESOURCE SET LOCALREPOSITORY = ? WHERE SERIALNO = ?", {Repository, Resource});
        Connect();
        Book = Folder.File("variables.xlsx");
        ASSERT_TRUE(
            test::WriteWorkbook(Folder, Book, {{{"'first sheet'"}}, test::ImportPySheet()}));
        Previous = SetLibraryFileDialog([this](QWidget*, const TLibraryFileRequest& request) {
            Requests.push_back(request);
            return QString::fromStdString(Book);
        });
    }
    void TearDown() override { SetLibraryFileDialog(Previous); }

    bool Execute() {
        return actImportVarListExecute(Data, Member, static_cast<std::int32_t>(Resource),
                                       ExecuteXLSVarImport);
    }

    // The file from the open dialog, the columns A to G, "Work Book", sheet
    // 2 with rows 1 to 4, "Reading" and "Check Import".
    void ReadSheetTwo(QWidget& form) {
        FindChild<QWidget>(form, "bntOpenXSLmape")->setFocus();
        QTest::keyClick(FindChild<QWidget>(form, "bntOpenXSLmape"), Qt::Key_Space);
        const char* lists[] = {"cbName",  "cbComment", "cbDataType", "cbInitialValue",
                               "cbUsage", "cbAddress", "cbFieldPoint"};
        for (std::size_t field = 0; field < ExcelFieldCount; ++field)
            FindChild<QComboBox>(form, lists[field])->setCurrentIndex(static_cast<int>(field));
        FindChild<QPushButton>(form, "actWorkBookOpen")->click();
        auto* sheet = FindChild<QSpinBox>(form, "EditSheetNr");
        SheetRange = {sheet->minimum(), sheet->maximum()};
        sheet->setValue(2);
        FindChild<QSpinBox>(form, "EditLastRow")->setValue(4);
        FindChild<QPushButton>(form, "actRead")->click();
        FindChild<QPushButton>(form, "actCheckImport")->click();
        Memo = FindChild<QPlainTextEdit>(form, "Memo")->toPlainText();
    }

    std::string Repository;
    std::string Book;
    TLibraryFileDialog Previous;
    std::vector<TLibraryFileRequest> Requests;
    std::pair<int, int> SheetRange;
    QString Memo;
};

TEST_F(XLSVarImportTest, OkPutsTheRowsReadIntoVariables) {
    QString proposed;
    TPromptScript script({{"XLSVarImport", [&](QWidget& form) {
                               proposed = FindChild<QLineEdit>(form, "EditXSLFile")->text();
                               ReadSheetTwo(form);
                               FindChild<QPushButton>(form, "OK")->click();
                               if (form.isVisible()) {
                                   ADD_FAILURE() << "OK did not end the window";
                                   static_cast<QDialog&>(form).done(QDialog::Rejected);
                               }
                           }}});
    EXPECT_TRUE(Execute());
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(proposed.toStdString(), Repository + "n_n.xls");
    ASSERT_EQ(Requests.size(), 1u);
    EXPECT_EQ(Requests[0].Filter, "Excel - Folder (*.xls *.xlsx)");
    EXPECT_EQ(Requests[0].FileName.toStdString(), Repository);
    ASSERT_FALSE(Ui.Shown().empty());
    EXPECT_EQ(Ui.Shown()[0].Text, "Found 2 Worksheets in Workbook");
    EXPECT_EQ(SheetRange, (std::pair<int, int>{1, 2}));
    EXPECT_EQ(Memo, QString::fromLatin1("Start,Start button,BOOL,FALSE,Input,E0.0,S1\n"
                                        "F\xFCllstand Max,Upper level,INT,90,Local Static,,L7\n"
                                        " , , , , , , \n , , , , , , "));
    EXPECT_EQ(Data.GetLockMode(), lmUnlocked);
    EXPECT_EQ(Variables(),
              (std::vector<std::string>{
                  "Start|BOOL|E0.0|FALSE|S1|Start button|Input|Variable",
                  "Fuellstand_Max|INT||90|L7|Upper level|Local Static|Variable"}));
}

// "Start Excel" hands the chosen workbook to the desktop's program for it;
// without a file it says so. The desktop is stood in for by a handler of
// file addresses (a text browser's setSource, a slot taking the address).
TEST_F(XLSVarImportTest, StartExcelOpensTheWorkbookWithTheDesktop) {
    QTextBrowser desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "setSource");
    TPromptScript script({{"XLSVarImport", [&](QWidget& form) {
                               FindChild<QWidget>(form, "bntOpenXSLmape")->setFocus();
                               QTest::keyClick(FindChild<QWidget>(form, "bntOpenXSLmape"),
                                               Qt::Key_Space);
                               FindChild<QPushButton>(form, "actExcelStart")->click();
                               EXPECT_EQ(desktop.source(),
                                         QUrl::fromLocalFile(QString::fromStdString(Book)));
                               FindChild<QLineEdit>(form, "EditXSLFile")->setText("gone.xlsx");
                               FindChild<QPushButton>(form, "actExcelStart")->click();
                               static_cast<QDialog&>(form).done(QDialog::Rejected);
                           }}});
    EXPECT_FALSE(Execute());
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_TRUE(script.Done());
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.Shown()[0].Text, "Excel-File not found!");
}

TEST_F(XLSVarImportTest, HelpAndEscape) {
    std::vector<std::int32_t> help;
    TPromptScript script({{"XLSVarImport", [&](QWidget& form) {
                               ReadSheetTwo(form);
                               auto* list = FindChild<QComboBox>(form, "cbUsage");
                               form.activateWindow();
                               EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
                               list->setFocus();
                               QTest::keyClick(list, Qt::Key_F1);
                               FindChild<QPushButton>(form, "btnHelp")->click();
                               help = Ui.HelpShown();
                               QTest::keyClick(&form, Qt::Key_Escape);
                               if (form.isVisible()) {
                                   ADD_FAILURE() << "Escape did not end the window";
                                   static_cast<QDialog&>(form).done(QDialog::Rejected);
                               }
                           }}});
    EXPECT_FALSE(Execute());
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(help, (std::vector<std::int32_t>{122, 157}));
    EXPECT_FALSE(Memo.isEmpty());
    EXPECT_TRUE(Variables().empty());
}

}  // namespace
}  // namespace zelk
