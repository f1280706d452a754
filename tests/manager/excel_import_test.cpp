// The variable import without its window: the rows, the questions of the
// row check and how Cancel on them ends, and the commands "Work Book",
// "Work Sheet", "Reading" and "Check Import" over a workbook held in memory.

#include "manager/excel_import.h"

#include "manager/memory_workbook.h"
#include "projectdb/temp_folder.h"
#include "shared/interaction/scripted_user_interaction.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zelk {
namespace {

using test::TMemoryBook;

const std::string Hint = ImportHintText;

TEST(ExcelVariablesTest, BlankRowsRowLineAndNormalizedNames) {
    const TExcelVariables row("comment", "BOOL", "TRUE", "Input", "E0.0", "S1", "Start");
    EXPECT_EQ(row.RowLine(), "Start,comment,BOOL,TRUE,Input,E0.0,S1");
    EXPECT_EQ(row.GetDataType(), dtBOOL);
    EXPECT_EQ(row.GetUsage(), ioIn);

    for (const char* name : {"", "x(1)", "(remark"}) {
        SCOPED_TRACE(name);
        const TExcelVariables blank("comment", "BOOL", "1", "Input", "E0.0", "S1", name);
        EXPECT_EQ(blank.RowLine(), " , , , , , , ");
        EXPECT_EQ(blank.NormalizedName(), "");
    }

    const struct {
        const char* Name;
        const char* Normalized;
    } names[] = {
        {"F\xFCllstand Max", "Fuellstand_Max"},
        {" \xC4u\xDF" "ere T\xFCr ", "Aeussere_Tuer"},
        {"Motor-1/2", "Motor12"},
        {"Already_Fine", "Already_Fine"},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.Name);
        EXPECT_EQ(TExcelVariables("", "BOOL", "", "Input", "", "", n.Name).NormalizedName(),
                  n.Normalized);
    }
}

TEST(ExcelVariablesTest, ColumnNumbers) {
    const struct {
        const char* Letter;
        int Column;
    } cases[] = {{"A", 1}, {"B", 2}, {"M", 13}, {"", 1}, {"N", 1}, {"a", 1}, {"AA", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(ExcelColumnNumber(c.Letter), c.Column) << c.Letter;
}

// One box as the check shows it.
struct TBox {
    std::string Text;
    TMsgDlgType Kind;
    TMsgDlgButtons Buttons;
    std::int32_t HelpContext;
};

const TMsgDlgButtons Question{mbOK, mbCancel, mbHelp};

std::string WrongDataType(const std::string& type, const std::string& name) {
    return "The incorrect data type \"" + type + "\" has been inserted." + Hint + "\n\r" +
           "(Perhaps wrong xls-file or worksheet chosen?)" + Hint + "\n\r" +
           "The Name that belongs to the data type: " + name;
}
std::string WrongUsage(const std::string& usage, const std::string& name) {
    return "The incorrect usage \"" + usage + "\" has to be new inserted. Look for the NAME: \"" +
           name + "\"" + Hint;
}

TEST(CheckImportRowTest, QuestionsPerRowAnsweredWithOk) {
    const struct {
        const char* Name;
        const char* DataType;
        const char* Usage;
        const char* Initial;
        std::vector<TBox> Boxes;
    } cases[] = {
        {"Start", "BOOL", "Input", "", {}},
        {"Level", "INT", "Local Static", "90", {}},
        {"", "", "", "", {}},
        {"x(1)", "nonsense", "", "", {}},
        {"Motor", "", "Input", "",
         {{WrongDataType("", "Motor"), mtError, Question, 355},
          {"There is no data type to the NAME \"Motor\"!" + Hint, mtError, Question, 355}}},
        {"Motor", "bool", "Input", "1", {{WrongDataType("bool", "Motor"), mtError, Question, 355}}},
        {"Motor", "BOOL", "Constant", "",
         {{"An empty initial value together with as \"Constant\" declared NAME \"Motor\" is "
           "impossible.",
           mtError, Question, 403}}},
        {"Motor", "BOOL", "NotSpecified", "", {{WrongUsage("NotSpecified", "Motor"), mtError,
                                                Question, 403}}},
        {"Motor", "BOOL", "", "", {{WrongUsage("", "Motor"), mtError, Question, 403}}},
        {"Motor", "", "input", "",
         {{WrongDataType("", "Motor"), mtError, Question, 355},
          {"There is no data type to the NAME \"Motor\"!" + Hint, mtError, Question, 355},
          {WrongUsage("input", "Motor"), mtError, Question, 403}}},
        // The literal checks tell the user themselves and the row goes on,
        // also when the value is no number at all.
        {"Motor", "INT", "Input", "40000",
         {{"The Value 40000\n\rof the variable \"Motor\"\n\rexeeds the INT limits -32768 .. "
           "+32767.",
           mtError, mbOKOnly(), 0}}},
        {"Motor", "SINT", "Input", "abc",
         {{"Variable \"Motor\" raises following exception: 'abc' is not a valid integer value",
           mtError, mbOKOnly(), 0}}},
        {"Motor", "REAL", "Input", "x",
         {{"Variable \"Motor\" is not a valid real type", mtError, mbOKOnly(), 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + "/" + c.DataType + "/" + c.Usage + "/" + c.Initial);
        TScriptedUserInteraction ui;
        TExcelImport import;
        EXPECT_TRUE(import.CheckImportRow(c.Name, c.DataType, c.Usage, c.Initial));
        EXPECT_FALSE(import.Aborted());
        EXPECT_EQ(import.ModalResult, mrNone);
        ASSERT_EQ(ui.Shown().size(), c.Boxes.size());
        for (std::size_t i = 0; i < c.Boxes.size(); ++i) {
            EXPECT_EQ(ui.Shown()[i].Text, c.Boxes[i].Text) << i;
            EXPECT_EQ(ui.Shown()[i].Kind, c.Boxes[i].Kind) << i;
            EXPECT_EQ(ui.Shown()[i].Buttons, c.Boxes[i].Buttons) << i;
            EXPECT_EQ(ui.Shown()[i].HelpContext, c.Boxes[i].HelpContext) << i;
        }
    }
}

TEST(CheckImportRowTest, NameFaultIsShownWithOkOnlyAndTheRowGoesOn) {
    TScriptedUserInteraction ui;
    TExcelImport import;
    EXPECT_TRUE(import.CheckImportRow("F\xFCllstand Max", "INT", "Input", "90"));
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].Text.rfind("The character \" \" of the name \"F\xFCllstand Max\"", 0),
              0u)
        << ui.Shown()[0].Text;
    EXPECT_EQ(ui.Shown()[0].Buttons, mbOKOnly());
}

class ExcelImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        File = Folder.File("book.xlsx");
        std::ofstream(File) << "any";
        Book.Sheets = {test::ImportSheet(), {{"Sheet two"}}};
        Import.OpenWorkbook = test::MemoryOpener(Book);
        Import.FileName = File;
        test::ChooseColumnsAToG(Import);
    }

    // "Work Book", then the rows of the sheet read.
    void OpenAndRead(int sheet, int first, int last) {
        Import.actWorkBookOpenExecute();
        Import.SheetNr = sheet;
        Import.FirstRow = first;
        Import.LastRow = last;
        Import.actReadExecute();
    }
    std::vector<std::string> Memo() {
        Import.actCheckImportExecute();
        return Import.Memo().Lines();
    }

    test::TTempFolder Folder;
    std::string File;
    TMemoryBook Book;
    TScriptedUserInteraction Ui;
    TExcelImport Import;
};

TEST_F(ExcelImportTest, WorkBookCountsTheSheetsAndReadingKeepsEveryRowChecked) {
    OpenAndRead(1, 1, 4);
    ASSERT_FALSE(Ui.Shown().empty());
    EXPECT_EQ(Ui.Shown()[0].Text, "Found 2 Worksheets in Workbook");
    EXPECT_EQ(Ui.Shown()[0].Kind, mtInformation);
    EXPECT_EQ(Import.Worksheets(), 2);
    // Only the name of row 2 is questioned; rows 3 and 4 are blank rows.
    EXPECT_EQ(Ui.Shown().size(), 2u);
    EXPECT_EQ(Memo(), (std::vector<std::string>{
                          "Start,Start button,BOOL,FALSE,Input,E0.0,S1",
                          "F\xFCllstand Max,Upper level,INT,90,Local Static,,L7",
                          " , , , , , , ", " , , , , , , "}));
    EXPECT_EQ(Import.Rows().Items(1).NormalizedName(), "Fuellstand_Max");

    // OK closes the workbook and the window.
    Import.actCloseConnectionExecute();
    EXPECT_EQ(Import.ModalResult, mrOk);
    EXPECT_EQ(Import.Worksheets(), 0);
}

TEST_F(ExcelImportTest, ColumnsAreReadWhereTheyWereChosenAndUnchosenReadsA) {
    Book.Sheets = {{{"BOOL", "Input", "Pump", "note", "", "A4.0", "", "P9"}}};
    Import.Columns = {"C", "D", "A", "E", "B", "F", ""};  // point of autom. unchosen
    OpenAndRead(1, 1, 1);
    EXPECT_EQ(Memo(), (std::vector<std::string>{"Pump,note,BOOL,,Input,A4.0,BOOL"}));
}

TEST_F(ExcelImportTest, NothingIsReadOutsideTheRowsAskedForOrOfAMissingSheet) {
    // First row 5, last row 3: no cell is read.
    OpenAndRead(1, 5, 3);
    EXPECT_TRUE(Book.Reads.empty());
    EXPECT_EQ(Import.Rows().Count(), 0);

    // Sheet 3 of 2, and a sheet before "Work Book": refused before a cell is read.
    Import.SheetNr = 3;
    try {
        Import.actReadExecute();
        ADD_FAILURE() << "sheet 3 was read";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), SheetDoesNotExistText);
    }
    TExcelImport fresh;
    EXPECT_THROW(fresh.actConnectToWorkSheetExecute(), Exception);
    EXPECT_TRUE(Book.Reads.empty());

    // Rows beyond 1000 are not asked for.
    OpenAndRead(1, 999, 5000);
    ASSERT_FALSE(Book.Reads.empty());
    EXPECT_EQ(std::get<1>(Book.Reads.back()), 1000);
}

TEST_F(ExcelImportTest, CancelOnARowQuestionAsksForTheNextStep) {
    // Cancel on the first question: no further question on the row, then
    // the next step: OK keeps the window open, Abort closes it with Cancel.
    for (const TModalResult next : {mrOk, mrAbort}) {
        SCOPED_TRACE(next);
        TScriptedUserInteraction ui;
        TExcelImport import;
        import.OpenWorkbook = test::MemoryOpener(Book);
        import.FileName = File;
        import.actWorkBookOpenExecute();
        import.actConnectToWorkSheetExecute();
        ui.ClearShown();
        ui.Answer(mrCancel);
        ui.Answer(next);
        EXPECT_FALSE(import.CheckImportRow("Motor", "", "", ""));
        ASSERT_EQ(ui.Shown().size(), 2u);
        EXPECT_EQ(ui.Shown()[0].Text, WrongDataType("", "Motor"));
        EXPECT_EQ(ui.Shown()[1].Text, NextStepText);
        EXPECT_EQ(ui.Shown()[1].Kind, mtConfirmation);
        EXPECT_EQ(ui.Shown()[1].Buttons, (TMsgDlgButtons{mbOK, mbAbort}));
        EXPECT_EQ(import.Aborted(), next == mrAbort);
        EXPECT_EQ(import.ModalResult, next == mrOk ? mrNone : mrCancel);
    }
}

TEST_F(ExcelImportTest, CancelOnARowClearsTheRowsAndStopsReading) {
    Book.Sheets = {{{"Start", "", "BOOL", "", "Input"},
                    {"Motor", "", "", "", "Input"},
                    {"Stop", "", "BOOL", "", "Input"}}};
    Ui.Answer(mrOk);      // found worksheets
    Ui.Answer(mrCancel);  // the data type of "Motor"
    Ui.Answer(mrOk);      // choose the columns again
    OpenAndRead(1, 1, 3);
    EXPECT_EQ(Import.Rows().Count(), 0);
    EXPECT_EQ(Import.ModalResult, mrNone);
    // Row 3 was never read.
    for (const auto& read : Book.Reads)
        EXPECT_LT(std::get<1>(read), 3);

    // Cancel pressed now closes the window.
    Import.btnCancelClick();
    EXPECT_EQ(Import.ModalResult, mrCancel);
}

TEST_F(ExcelImportTest, FilesAndFolders) {
    // A missing file; a file name without folder is taken in the default folder.
    Import.SetDefaultDirectory(Folder.Path().string());
    EXPECT_EQ(Import.DefaultDirectory(), Folder.Path().string());
    for (const std::string& name : {std::string("missing.xlsx"), Folder.File("missing.xls"),
                                    std::string()}) {
        Import.FileName = name;
        try {
            Import.actWorkBookOpenExecute();
            ADD_FAILURE() << name << " was opened";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), ExcelFileNotFoundText);
        }
    }
    Import.FileName = "book.xlsx";
    Import.actWorkBookOpenExecute();
    EXPECT_EQ(Import.FileName, File);

    // On show the file edit proposes "n_n.xls" in the default folder.
    Import.FormShow();
    EXPECT_EQ(Import.FileName, Folder.File("n_n.xls"));

    // A file chosen in the open dialog is no folder: the default folder
    // becomes the current one. Cancel there clears the file name.
    Import.bntOpenXSLmapeChange(File, true);
    EXPECT_EQ(Import.FileName, File);
    const std::string current = std::filesystem::current_path().string() + "/";
    EXPECT_EQ(Import.DefaultDirectory(), current);
    Import.bntOpenXSLmapeChange("", false);
    EXPECT_EQ(Import.FileName, "");
    Import.SetDefaultDirectory(Folder.File("no such folder"));
    EXPECT_EQ(Import.DefaultDirectory(), current);
}

}  // namespace
}  // namespace zelk
