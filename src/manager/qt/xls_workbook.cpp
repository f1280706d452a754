// The .xls back end: FreeXL reads the compound file with its BIFF records
// and gives every cell of the selected worksheet. Its texts are UTF-8.

#include "manager/qt/workbook_files.h"

#include "shared/format.h"
#include "shared/qt/latin1_text.h"

#include <freexl.h>

#include <filesystem>
#include <system_error>

namespace zelk {

namespace {

class TXlsWorkbook final : public TWorkbookReader {
public:
    TXlsWorkbook(const std::string& fileName, std::uint64_t partLimit) : FFileName(fileName) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(fileName, error);
        if (error)
            throw EWorkbookError(Format(NoWorkbookText, fileName));
        if (size > partLimit)
            throw EWorkbookError(Format(WorkbookTooLargeText, fileName, "the file"));
        const int opened = freexl_open(fileName.c_str(), &FHandle);
        if (opened != FREEXL_OK) {
            // What a failed open leaves is released all the same.
            Close();
            if (opened == FREEXL_INVALID_CFBF_HEADER || opened == FREEXL_BIFF_WORKBOOK_NOT_FOUND)
                throw EWorkbookError(Format(NoWorkbookText, fileName));
            Damaged(opened);
        }
        // The destructor does not run for a refusal from here on.
        unsigned int value = 0;
        const char* refused = nullptr;
        if (freexl_get_info(FHandle, FREEXL_BIFF_PASSWORD, &value) == FREEXL_OK &&
            value != FREEXL_BIFF_PLAIN)
            refused = "the workbook is protected by a password";
        else if (freexl_get_info(FHandle, FREEXL_BIFF_SHEET_COUNT, &value) != FREEXL_OK)
            refused = "no worksheets";
        if (refused != nullptr) {
            Close();
            Damaged(refused);
        }
        FSheetCount = static_cast<int>(std::min(value, 0xFFFFu));
    }
    ~TXlsWorkbook() override { Close(); }
    TXlsWorkbook(const TXlsWorkbook&) = delete;
    TXlsWorkbook& operator=(const TXlsWorkbook&) = delete;

    int SheetCount() const override { return FSheetCount; }

    std::string CellText(int sheet, int row, int column) override {
        if (FHandle == nullptr || sheet < 1 || sheet > FSheetCount || !InWorkbookRange(row, column))
            return {};
        if (sheet != FSelected) {
            FSelected = 0;
            const int selected =
                freexl_select_active_worksheet(FHandle, static_cast<unsigned short>(sheet - 1));
            if (selected != FREEXL_OK)
                Damaged(selected);
            if (freexl_worksheet_dimensions(FHandle, &FRows, &FColumns) != FREEXL_OK)
                FRows = FColumns = 0;
            FSelected = sheet;
        }
        if (static_cast<unsigned int>(row) > FRows || column > FColumns)
            return {};
        FreeXL_CellValue value{};
        const int read = freexl_get_cell_value(FHandle, static_cast<unsigned int>(row - 1),
                                               static_cast<unsigned short>(column - 1), &value);
        if (read != FREEXL_OK)
            Damaged(read);
        switch (value.type) {
        case FREEXL_CELL_INT:
            return std::to_string(value.value.int_value);
        case FREEXL_CELL_DOUBLE:
            return NumberCellText(value.value.double_value);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
            return value.value.text_value == nullptr
                       ? std::string()
                       : ToLatin1(QString::fromUtf8(value.value.text_value));
        default:
            return {};
        }
    }

    void Close() override {
        if (FHandle != nullptr)
            freexl_close(FHandle);
        FHandle = nullptr;
        FSelected = 0;
    }

private:
    [[noreturn]] void Damaged(const std::string& what) const {
        throw EWorkbookError(Format(DamagedWorkbookText, FFileName, what));
    }
    [[noreturn]] void Damaged(int code) const {
        Damaged(Format("FreeXL error %d", code));
    }

    std::string FFileName;
    const void* FHandle = nullptr;
    int FSheetCount = 0;
    int FSelected = 0;
    unsigned int FRows = 0;
    unsigned short FColumns = 0;
};

}  // namespace

std::unique_ptr<TWorkbookReader> OpenXlsWorkbook(const std::string& fileName,
                                                 std::uint64_t partLimit) {
    return std::make_unique<TXlsWorkbook>(fileName, partLimit);
}

}  // namespace zelk
