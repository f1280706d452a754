#pragma once
// What the variable import reads of a workbook: its number of worksheets
// and the text of a cell by worksheet, row and column. The back ends (.xlsx
// and .xls, manager/qt/workbook_files.h) read a file that comes from
// outside: whatever the file claims, only rows 1 to WorkbookMaxRow and
// columns A to M are ever read, and a file they cannot read is refused
// with one EWorkbookError that says why.

#include "shared/exception.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zelk {

// The rows 1 .. 1000 and the columns A .. M (1 .. 13) of every worksheet.
inline constexpr int WorkbookMaxRow = 1000;
inline constexpr int WorkbookMaxColumn = 13;

// A place within the rows and columns that are read.
inline bool InWorkbookRange(int row, int column) {
    return row >= 1 && row <= WorkbookMaxRow && column >= 1 && column <= WorkbookMaxColumn;
}

// A workbook that cannot be read: no workbook at all, damaged, or too large.
class EWorkbookError : public Exception {
public:
    using Exception::Exception;
};

// An open workbook; closed when it goes.
class TWorkbookReader {
public:
    virtual ~TWorkbookReader() = default;
    // The number of worksheets (0 or more).
    virtual int SheetCount() const = 0;
    // The cell of the worksheet (1 .. SheetCount) as text: an empty text for
    // an empty cell, a worksheet that does not exist and a place outside
    // rows 1 .. 1000 and columns 1 .. 13. A worksheet that cannot be read
    // raises EWorkbookError.
    virtual std::string CellText(int sheet, int row, int column) = 0;
    // Releases the file; afterwards every cell is empty.
    virtual void Close() = 0;
};

// Opens the workbook file; raises EWorkbookError when it cannot be read.
using TWorkbookOpener =
    std::function<std::unique_ptr<TWorkbookReader>(const std::string& fileName)>;

// A number as the shortest text that reads back to the same value, whole
// numbers without a fraction ("5", "3.5", "0.1", "1e+20").
std::string NumberCellText(double value);

// Number cells whose format shows a date, a time or both. Both back ends
// give such a cell one text: the .xls reader (FreeXL) writes it, the .xlsx
// reader asks these.
enum class TDateCellKind { None, Date, DateTime, Time };

// The kind of a number format as the .xls reader tells it: the built-in
// formats 14 to 17 are dates, 18 to 21 and 45 to 47 times, 22 a date with a
// time; another format by the letters of its code: y, m, d and h a date with
// a time, y and m or m and d a date, h and m or m and s a time.
TDateCellKind DateKindOfFormat(int numberFormat, const std::string& code);

// The text of a date or time cell of the serial number (days since the
// workbook's date system began, the time of day as the fraction):
// "2024-01-05", "2024-01-05 13:30:00", "00:00:05". The 1900 system counts
// the 29 February 1900 its workbooks have always counted; its first day is
// also that of the serial numbers below 1, as the .xls reader has it. None
// for a number that is no date of the years up to 9999.
std::optional<std::string> DateCellText(double serial, TDateCellKind kind, bool date1904);
// The same of the serial's whole days and the seconds of its time of day
// (0 to 86400).
std::optional<std::string> DateCellText(long long days, long seconds, TDateCellKind kind,
                                        bool date1904);

}  // namespace zelk
