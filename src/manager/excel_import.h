#pragma once
// The variable import from a workbook, without its window: the rows read
// from a worksheet (TExcelVariables, TExcelVariablesList), the check of each
// row with its questions, and the commands of the import window in the
// order the user runs them ("Work Book", "Work Sheet", "Reading", "Check
// Import", OK, Cancel). The window (manager/qt/xls_var_import.h) shows the
// fields and passes the user's actions on; questions and messages go
// through the user interaction.

#include "manager/workbook_reader.h"
#include "shared/domain_enums.h"
#include "shared/interaction/user_interaction.h"
#include "shared/string_list.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zelk {

// One row of the worksheet, all fields texts. A row whose name is empty or
// holds "(" is a blank row: every field is a single blank, and it is never
// imported.
class TExcelVariables {
public:
    TExcelVariables(const std::string& statement, const std::string& dataType,
                    const std::string& initialValue, const std::string& usage,
                    const std::string& address, const std::string& pointOfAutomation,
                    const std::string& name);

    std::string Name;
    std::string DataType;
    std::string InitialValue;
    std::string Usage;
    std::string Address;
    std::string PointOfAutomation;
    std::string Statement;

    // Name, Statement, DataType, InitialValue, Usage, Address and
    // PointOfAutomation joined by ",".
    std::string RowLine() const;
    TDataType GetDataType() const { return Str2DataType(DataType); }
    TStorageType GetUsage() const { return str2StorageType(Usage); }
    const std::string& GetInitialValue() const { return InitialValue; }
    // The name as a variable is called: umlauts spelled out, blanks turned
    // into "_", signs a name cannot hold dropped; empty for a blank row.
    std::string NormalizedName() const;
};

// The rows read, in the order of the worksheet.
class TExcelVariablesList {
public:
    void Add(std::unique_ptr<TExcelVariables> row) { FItems.push_back(std::move(row)); }
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    const TExcelVariables& Items(int index) const {
        return *FItems.at(static_cast<std::size_t>(index));
    }

private:
    std::vector<std::unique_ptr<TExcelVariables>> FItems;
};

// The seven fields of a row, each read from a column of its own.
enum TExcelField : std::uint8_t {
    efName, efStatement, efDataType, efInitialValue, efUsage, efAddress, efPointOfAutomation
};
inline constexpr std::size_t ExcelFieldCount = efPointOfAutomation + 1;

// The column letters a field may be read from, "A" .. "M".
inline constexpr std::array<const char*, WorkbookMaxColumn> ExcelColumnLetters = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M"};

// The column number of a chosen letter: its place in "A" .. "M" plus 1;
// anything else (nothing chosen) gives 1.
int ExcelColumnNumber(const std::string& letter);

// The texts of the import.
inline constexpr char ExcelFileNotFoundText[] = "Excel-File not found!";
inline constexpr char FoundWorksheetsText[] = "Found %d Worksheets in Workbook";
inline constexpr char NoSpreadsheetProgramText[] =
    "No program of this desktop opens \"%s\".";
inline constexpr char SheetDoesNotExistText[] =
    "This Sheet does not exist! Perhaps, click on \"Work Book\" forgotten?";
inline constexpr char ImportHintText[] =
    "\n\rHINT:\n\rClick \"Cancel\" to exit the import procedure\n\rClick \"OK\" to find the "
    "next problem.";
inline constexpr char NextStepText[] =
    "Please choose the next step:\n\r\"OK\" means to choose the columns again,\n\r\"ABORT\" "
    "means to start the import procedure new.";
// The file the file edit proposes in the default folder.
inline constexpr char DefaultExcelFile[] = "n_n.xls";

// Help contexts of the questions on a row.
inline constexpr std::int32_t DataTypeQuestionHelpContext = 355;
inline constexpr std::int32_t UsageQuestionHelpContext = 403;

// What the import window holds and does. Every command raises what stops
// it (Exception with the text to show); the window shows it and stays.
class TExcelImport {
public:
    TExcelImport();

    // Opens a workbook file; by default none is opened ("Excel-File not
    // found!" stays the only answer). The window gives the real back ends.
    TWorkbookOpener OpenWorkbook;
    // Opens a file in the program the desktop has for it; false when none
    // opens it. By default none is opened; the window gives the desktop's.
    std::function<bool(const std::string&)> OpenWithDesktop;

    // The letter chosen for each field ("A" .. "M"; empty: not chosen).
    std::array<std::string, ExcelFieldCount> Columns;
    // "Row - Nbr (first)" and "Row - Nbr (last)", 1 .. 1000.
    int FirstRow = 1;
    int LastRow = 1;
    // The sheet number of EditSheetNr.
    int SheetNr = 1;
    // The workbook file of the file edit.
    std::string FileName;
    // How the window is to close after a command: mrOk, mrCancel, or mrNone
    // to stay open.
    TModalResult ModalResult = mrNone;

    // The default folder: the folder when it exists, otherwise the current
    // folder followed by the path delimiter.
    void SetDefaultDirectory(const std::string& folder);
    const std::string& DefaultDirectory() const { return FDefaultDirectory; }
    // On show: the file edit proposes "n_n.xls" in the default folder.
    void FormShow();

    // "Start Excel": the workbook of the file edit (a name without folder
    // taken in the default folder) opens in the desktop's program for it; a
    // missing file raises "Excel-File not found!", a file no program opens
    // NoSpreadsheetProgramText.
    void actExcelStartExecute();
    // The open dialog ended: with a file (OK) it becomes the file name and
    // goes to SetDefaultDirectory; without one (Cancel) the file name is
    // cleared.
    void bntOpenXSLmapeChange(const std::string& chosen, bool accepted);
    // "Work Book": a file name without folder is taken in the default
    // folder; a missing file raises "Excel-File not found!". Opens the
    // workbook, counts its worksheets and shows "Found %d Worksheets in
    // Workbook".
    void actWorkBookOpenExecute();
    // "Work Sheet": a sheet number outside 1 .. the number of worksheets
    // raises "This Sheet does not exist! ..."; otherwise that worksheet is
    // the one read.
    void actConnectToWorkSheetExecute();
    // "Reading": clears the rows, connects to the worksheet and reads it.
    void actReadExecute();
    // Reads the rows first .. last of the worksheet, checking each; a check
    // ended with Cancel clears the rows and stops reading.
    void actReadWorkSheetExecute();
    // "Check Import": the memo shows one row line per row kept.
    void actCheckImportExecute();
    // OK: the workbook is closed; the window closes with OK.
    void actCloseConnectionExecute();
    // Cancel: after a row check ended with Cancel, the rows are cleared and
    // the user chooses the next step (OK: choose the columns again, the
    // window stays; Abort: the window closes with Cancel). Otherwise the
    // window closes with Cancel.
    void btnCancelClick();

    // Checks the texts of one row, asking about what is wrong; false when
    // the user ended the check with Cancel (after the Cancel command ran).
    bool CheckImportRow(const std::string& name, const std::string& dataType,
                        const std::string& usage, const std::string& initialValue);

    // The number of worksheets of the open workbook; 0 before "Work Book".
    int Worksheets() const { return FWorksheets; }
    const TExcelVariablesList& Rows() const { return FRows; }
    // The lines "Check Import" wrote.
    const TStringList& Memo() const { return FMemo; }
    bool Aborted() const { return FAbort; }

private:
    // Takes a file name without folder in the default folder; raises
    // "Excel-File not found!" when no such file exists.
    void TakeExistingWorkbook();
    // The cell of the connected worksheet at row and column number.
    std::string Cell(int row, int column) const;
    // A question about the row with OK, Cancel and Help; true with Cancel.
    static bool Cancelled(const std::string& text, std::int32_t helpContext);

    std::unique_ptr<TWorkbookReader> FWorkbook;
    int FWorksheets = 0;
    int FWorksheet = 0;
    std::string FDefaultDirectory;
    TExcelVariablesList FRows;
    TStringList FMemo;
    bool FAbort = false;
};

}  // namespace zelk
