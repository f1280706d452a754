#pragma once
// A workbook held in memory for the import's tests: its sheets' cells by
// row and column, and every cell read recorded, so that a test sees what
// the import asked for and when.

#include "manager/excel_import.h"
#include "manager/workbook_reader.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace zelk::test {

// One sheet: rows from row 1, each a list of cells from column A.
using TMemorySheet = std::vector<std::vector<std::string>>;

struct TMemoryBook {
    std::vector<TMemorySheet> Sheets;
    // The cells read, as (sheet, row, column).
    std::vector<std::tuple<int, int, int>> Reads;
};

class TMemoryWorkbook final : public TWorkbookReader {
public:
    explicit TMemoryWorkbook(TMemoryBook& book) : FBook(book) {}
    int SheetCount() const override { return static_cast<int>(FBook.Sheets.size()); }
    std::string CellText(int sheet, int row, int column) override {
        FBook.Reads.emplace_back(sheet, row, column);
        if (sheet < 1 || sheet > SheetCount())
            return {};
        const TMemorySheet& rows = FBook.Sheets[static_cast<std::size_t>(sheet - 1)];
        if (row < 1 || row > static_cast<int>(rows.size()))
            return {};
        const auto& cells = rows[static_cast<std::size_t>(row - 1)];
        return column >= 1 && column <= static_cast<int>(cells.size())
                   ? cells[static_cast<std::size_t>(column - 1)]
                   : std::string();
    }
    void Close() override {}

private:
    TMemoryBook& FBook;
};

// An opener that gives the book for any file.
inline TWorkbookOpener MemoryOpener(TMemoryBook& book) {
    return [&book](const std::string&) { return std::make_unique<TMemoryWorkbook>(book); };
}

// The columns A .. G for name, statement, data type, initial value, usage,
// address and point of automation.
inline void ChooseColumnsAToG(TExcelImport& import) {
    for (std::size_t field = 0; field < ExcelFieldCount; ++field)
        import.Columns[field] = ExcelColumnLetters[field];
}

// The sheet of the variable import's first case: a valid BOOL row, a name
// with an umlaut and a blank (Latin-1), a remark row and a row without a
// name; columns A .. G as ChooseColumnsAToG reads them.
inline TMemorySheet ImportSheet() {
    return {{"Start", "Start button", "BOOL", "FALSE", "Input", "E0.0", "S1"},
            {"F\xFCllstand Max", "Upper level", "INT", "90", "Local Static", "", "L7"},
            {"x(1)", "remark", "BOOL", "", "Input", "", ""},
            {"", "no name", "BOOL", "", "Input", "", ""}};
}

}  // namespace zelk::test
