/*
 * Reads variable declarations from a worksheet into FRows, asking the user about doubtful cells on
 * the way. Commands build on each other: actWorkBookOpenExecute fills FWorkbook and FWorksheets,
 * actConnectToWorkSheetExecute picks FWorksheet from them, and reading turns each worksheet row
 * into one TExcelVariables. Each row passes CheckImportRow before it is stored; a Cancel there
 * runs btnCancelClick, which empties FRows and sets ModalResult for the window. FAbort carries
 * that outcome between the row check and the Cancel command.
 */
#include "manager/excel_import.h"

#include "shared/format.h"
#include "shared/tools.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace zelk {

namespace {

// A blank row: no name, or a name with "(" (a remark, a heading).
bool IsBlankName(const std::string& name) {
    // A "(" anywhere counts, so "Motor (left)" is blank too. The constructor and CheckImportRow
    // share this test, so the rows skipped by the check are exactly those stored as blanks.
    return name.empty() || name.find('(') != std::string::npos;
}

// The file in the folder; a folder without a trailing delimiter gets one.
std::string InFolder(const std::string& folder, const std::string& file) {
    // The path operator adds a delimiter only where one is lacking; an absolute file name would
    // replace the folder altogether.
    return (std::filesystem::path(folder) / file).string();
}

}  // namespace

// --- Rows ------------------------------------------------------------------

TExcelVariables::TExcelVariables(const std::string& statement, const std::string& dataType,
                                 const std::string& initialValue, const std::string& usage,
                                 const std::string& address,
                                 const std::string& pointOfAutomation, const std::string& name) {
    if (IsBlankName(name)) {
        // The row still takes its place in the list, so index i stays the worksheet row i places
        // after the first one read.
        Name = DataType = InitialValue = Usage = Address = PointOfAutomation = Statement = " ";
        return;
    }
    Name = name;
    DataType = dataType;
    InitialValue = initialValue;
    Usage = usage;
    Address = address;
    PointOfAutomation = pointOfAutomation;
    Statement = statement;
}

std::string TExcelVariables::RowLine() const {
    // Fields are joined without quoting, so a comma inside a cell looks like a separator. A blank
    // row gives seven blanks with six commas between them.
    return Name + "," + Statement + "," + DataType + "," + InitialValue + "," + Usage + "," +
           Address + "," + PointOfAutomation;
}

std::string TExcelVariables::NormalizedName() const { return Umlaut(Name, true); }

int ExcelColumnNumber(const std::string& letter) {
    // Compares the text, not the pointers, and minds case: "C" gives 3, while "c" or an empty
    // letter falls back to 1.
    const auto at = std::find_if(ExcelColumnLetters.begin(), ExcelColumnLetters.end(),
                                 [&letter](const char* l) { return letter == l; });
    return at == ExcelColumnLetters.end()
               ? 1
               : static_cast<int>(at - ExcelColumnLetters.begin()) + 1;
}

// --- The import's commands ------------------------------------------------------

TExcelImport::TExcelImport() { SetDefaultDirectory(""); }

void TExcelImport::SetDefaultDirectory(const std::string& folder) {
    // The error_code overloads keep a bad path from raising; it simply counts as no folder.
    std::error_code error;
    if (!folder.empty() && std::filesystem::is_directory(folder, error)) {
        FDefaultDirectory = folder;
        return;
    }
    const std::filesystem::path current = std::filesystem::current_path(error);
    FDefaultDirectory = (error ? std::string(".") : current.string()) +
                        static_cast<char>(std::filesystem::path::preferred_separator);
}

void TExcelImport::FormShow() { FileName = InFolder(FDefaultDirectory, DefaultExcelFile); }

void TExcelImport::bntOpenXSLmapeChange(const std::string& chosen, bool accepted) {
    if (!accepted) {
        FileName.clear();
        return;
    }
    FileName = chosen;
    SetDefaultDirectory(chosen);
}

void TExcelImport::TakeExistingWorkbook() {
    // "n_n.xls" with the default folder "/work/" becomes "/work/n_n.xls", and FileName keeps that
    // full path. An empty name turns into the folder itself, which is no regular file and so
    // raises below.
    if (!std::filesystem::path(FileName).has_parent_path())
        FileName = InFolder(FDefaultDirectory, FileName);
    std::error_code error;
    if (FileName.empty() || !std::filesystem::is_regular_file(FileName, error))
        throw Exception(ExcelFileNotFoundText);
}

void TExcelImport::actExcelStartExecute() {
    TakeExistingWorkbook();
    // The hook is tested first because calling an empty std::function would throw
    // std::bad_function_call instead of this text.
    if (!OpenWithDesktop || !OpenWithDesktop(FileName))
        throw Exception(Format(NoSpreadsheetProgramText, FileName));
}

void TExcelImport::actWorkBookOpenExecute() {
    TakeExistingWorkbook();
    // Raised before anything is reset, so a missing file or opener leaves the workbook opened
    // earlier in place.
    if (!OpenWorkbook) throw Exception(ExcelFileNotFoundText);
    // The workbook open before goes first, so that a failed open leaves none.
    FWorkbook.reset();
    FWorksheets = 0;
    FWorksheet = 0;
    {
        // The block ends the cursor object's life before the message box appears, and also when
        // opening throws.
        TBusyCursor busy;
        FWorkbook = OpenWorkbook(FileName);
        // An opener that returns null counts as zero worksheets; the connect step then refuses
        // every sheet number.
        FWorksheets = FWorkbook ? FWorkbook->SheetCount() : 0;
    }
    MessageDlg(Format(FoundWorksheetsText, FWorksheets), mtInformation, mbOKOnly());
}

void TExcelImport::actConnectToWorkSheetExecute() {
    // With three worksheets, 1 to 3 pass and 0 or 4 raise. FWorksheet is left as it was when this
    // throws.
    if (SheetNr > FWorksheets || SheetNr < 1 || !FWorkbook)
        throw Exception(SheetDoesNotExistText);
    FWorksheet = SheetNr;
}

void TExcelImport::actReadExecute() {
    // Cleared before connecting, so a refused sheet number leaves no rows of an earlier read
    // behind.
    FRows.Clear();
    actConnectToWorkSheetExecute();
    actReadWorkSheetExecute();
}

std::string TExcelImport::Cell(int row, int column) const {
    return FWorkbook ? FWorkbook->CellText(FWorksheet, row, column) : std::string();
}

void TExcelImport::actReadWorkSheetExecute() {
    // Connects again because this command can also run without actReadExecute; it then adds to the
    // rows already held.
    actConnectToWorkSheetExecute();
    std::array<int, ExcelFieldCount> column{};
    for (std::size_t field = 0; field < ExcelFieldCount; ++field)
        column[field] = ExcelColumnNumber(Columns[field]);
    const auto cell = [&](int row, TExcelField field) { return Cell(row, column[field]); };
    // The rows asked for, within the rows any worksheet is read in.
    const int first = std::max(FirstRow, 1);
    // FirstRow 0 and LastRow 5 read rows 1 to 5; a LastRow below the first row reads nothing.
    const int last = std::min(LastRow, WorkbookMaxRow);
    for (int row = first; row <= last; ++row) {
        if (!CheckImportRow(cell(row, efName), cell(row, efDataType), cell(row, efUsage),
                            cell(row, efInitialValue))) {
            FRows.Clear();
            return;
        }
        // The cell texts are stored as read, even where the user answered a question with OK.
        FRows.Add(std::make_unique<TExcelVariables>(
            cell(row, efStatement), cell(row, efDataType), cell(row, efInitialValue),
            cell(row, efUsage), cell(row, efAddress), cell(row, efPointOfAutomation),
            cell(row, efName)));
    }
}

void TExcelImport::actCheckImportExecute() {
    FMemo.Clear();
    for (int i = 0; i < FRows.Count(); ++i)
        FMemo.Add(FRows.Items(i).RowLine());
}

void TExcelImport::actCloseConnectionExecute() {
    // Closing leaves FRows alone, so the rows can still be fetched through Rows() afterwards.
    if (FWorkbook)
        FWorkbook->Close();
    FWorkbook.reset();
    FWorksheets = 0;
    FWorksheet = 0;
    ModalResult = mrOk;
}

void TExcelImport::btnCancelClick() {
    if (!FAbort) {
        ModalResult = mrCancel;
        return;
    }
    FRows.Clear();
    if (MessageDlg(NextStepText, mtConfirmation, {mbOK, mbAbort}) == mrOk) {
        // Reset so that a later Cancel closes the window without asking. On the other branch
        // FAbort stays true, and Aborted() reports it until the next row check.
        FAbort = false;
        actConnectToWorkSheetExecute();
        ModalResult = mrNone;
    } else {
        ModalResult = mrCancel;
    }
}

// --- Row check ---------------------------------------------------------------

bool TExcelImport::Cancelled(const std::string& text, std::int32_t helpContext) {
    return MessageDlg(text, mtError, {mbOK, mbCancel, mbHelp}, helpContext) == mrCancel;
}

bool TExcelImport::CheckImportRow(const std::string& name, const std::string& dataType,
                                  const std::string& usage, const std::string& initialValue) {
    FAbort = false;
    if (IsBlankName(name))
        return true;
    std::string fault;
    // A faulty name is only reported; with OK as the sole button it cannot end the import.
    if (!CheckName(name, etNotSpecified, fault))
        MessageDlg(fault, mtError, mbOKOnly());

    const TDataType type = Str2DataType(dataType);
    const TStorageType storage = str2StorageType(usage);
    // From here on, each question is asked only while none was cancelled. OK moves on to the next
    // check, so one row can raise several questions.
    bool cancelled =
        type == dtNotSpecified &&
        Cancelled("The incorrect data type \"" + dataType + "\" has been inserted." +
                      ImportHintText + "\n\r" + "(Perhaps wrong xls-file or worksheet chosen?)" +
                      ImportHintText + "\n\r" + "The Name that belongs to the data type: " + name,
                  DataTypeQuestionHelpContext);
    if (!cancelled) {
        if (!dataType.empty() && !initialValue.empty()) {
            // The literal checks tell the user themselves; the row goes on.
            try {
                // Only these four types have their literal checked; an initial value of any other
                // type passes unexamined.
                if (type == dtSINT || type == dtINT || type == dtDINT)
                    IntegerTest(type, initialValue, name, "");
                else if (type == dtREAL)
                    RealTest(initialValue, name, "");
            } catch (const EConvertError&) {
            }
        } else if (dataType.empty()) {
            cancelled = Cancelled("There is no data type to the NAME \"" + name + "\"!" +
                                      ImportHintText,
                                  DataTypeQuestionHelpContext);
        } else if (initialValue.empty() && storage == ioConstant) {
            // Reached only with a data type present and no initial value, which is accepted for
            // every usage except a constant.
            cancelled = Cancelled("An empty initial value together with as \"Constant\" declared "
                                  "NAME \"" + name + "\" is impossible.",
                                  UsageQuestionHelpContext);
        }
    }
    if (!cancelled && storage == ioNotSpecified)
        cancelled = Cancelled("The incorrect usage \"" + usage +
                                  "\" has to be new inserted. Look for the NAME: \"" + name +
                                  "\"" + ImportHintText,
                              UsageQuestionHelpContext);
    if (!cancelled)
        return true;
    // Must be set before btnCancelClick, which would otherwise close with mrCancel without
    // clearing the rows or offering the next step.
    FAbort = true;
    btnCancelClick();
    return false;
}

}  // namespace zelk
