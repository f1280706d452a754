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

}  // namespace zelk
