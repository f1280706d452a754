// The .xls back end: FreeXL reads the compound file with its BIFF records
// and gives every cell of the selected worksheet. Its texts are UTF-8. Its
// dates count every fourth year as a leap year (2100 too): the day number
// is taken back from its date by that count and written as a date anew
// (workbook_reader.h), as the .xlsx reader writes it.

#include "manager/qt/workbook_files.h"

#include "shared/format.h"
#include "shared/qt/latin1_text.h"

#include <freexl.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

namespace zelk {

namespace {

// The days since the year 0 of a date, every fourth year a leap year.
long long DaysOfFourYearCalendar(long long year, int month, int day) {
    // The days before each month in a common year.
    static constexpr int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // (year + 3) / 4 counts the leap years before this one, year 0 among them; the leap day of the
    // year itself counts from March on. So 1900-01-01 gives 693500 + 475 + 0 + 0 + 1 = 693976.
    return 365 * year + (year + 3) / 4 + before[month - 1] +
           (month > 2 && year % 4 == 0 ? 1 : 0) + day;
}

// The serial day and the seconds of FreeXL's "YYYY-MM-DD" or "YYYY-MM-DD
// HH:MM:SS"; none for another text.
std::optional<std::pair<long long, long>> FreeXLDateSerial(const char* text, bool date1904) {
    int year = 0, month = 0, day = 0, hours = 0, minutes = 0, seconds = 0;
    char end = 0;
    // The count tells the form: 3 is a date alone, 6 a date with its time. The final %c catches
    // text after the seconds, which makes the count 7 and is refused, as is a time cut short with
    // 4 or 5.
    const int read = std::sscanf(text, "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day, &hours,
                                 &minutes, &seconds, &end);
    if ((read != 3 && read != 6) || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    // The day whose serial number is 1. In the 1900 system, 1900-03-01 gives 694036 - 693976 + 1 =
    // 61, since 1900 counts as a leap year here. In the 1904 system, 1904-01-01 gives 0.
    const long long first = date1904 ? DaysOfFourYearCalendar(1904, 1, 2)
                                     : DaysOfFourYearCalendar(1900, 1, 1);
    return std::make_pair(DaysOfFourYearCalendar(year, month, day) - first + 1,
                          static_cast<long>(hours) * 3600 + minutes * 60 + seconds);
}

class TXlsWorkbook final : public TWorkbookReader {
public:
    TXlsWorkbook(const std::string& fileName, std::uint64_t partLimit) : FFileName(fileName) {
        // With an error code file_size does not throw its own exception, so a missing file is
        // reported as an EWorkbookError too.
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(fileName, error);
        if (error)
            throw EWorkbookError(Format(NoWorkbookText, fileName));
        // Checked before FreeXL opens the file; a file of exactly the limit is still read.
        if (size > partLimit)
            throw EWorkbookError(Format(WorkbookTooLargeText, fileName, "the file"));
        const int opened = freexl_open(fileName.c_str(), &FHandle);
        if (opened != FREEXL_OK) {
            // What a failed open leaves is released all the same.
            Close();
            // These two codes mean that the file is no workbook at all; any other failure is
            // reported as damage with its code.
            if (opened == FREEXL_INVALID_CFBF_HEADER || opened == FREEXL_BIFF_WORKBOOK_NOT_FOUND)
                throw EWorkbookError(Format(NoWorkbookText, fileName));
            Damaged(opened);
        }
        // The destructor does not run for a refusal from here on.
        unsigned int value = 0;
        // Holds the reason, so that both refusals pass through the one Close below before the
        // exception leaves the constructor.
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
        // The value is still the sheet count from the query above. It is capped at 65535 because
        // CellText passes the sheet's index as an unsigned short.
        FSheetCount = static_cast<int>(std::min(value, 0xFFFFu));
        // When the date mode cannot be read, the 1900 system is assumed.
        FDate1904 = freexl_get_info(FHandle, FREEXL_BIFF_DATEMODE, &value) == FREEXL_OK &&
                    value == FREEXL_BIFF_DATEMODE_1904;
    }
    ~TXlsWorkbook() override { Close(); }
    TXlsWorkbook(const TXlsWorkbook&) = delete;
    TXlsWorkbook& operator=(const TXlsWorkbook&) = delete;

    int SheetCount() const override { return FSheetCount; }

    // Sheet, row and column count from 1, FreeXL's indexes from 0. A closed workbook or a place
    // out of range gives an empty text, while a failure of FreeXL to select the sheet or read the
    // cell throws.
    std::string CellText(int sheet, int row, int column) override {
        if (FHandle == nullptr || sheet < 1 || sheet > FSheetCount || !InWorkbookRange(row, column))
            return {};
        if (sheet != FSelected) {
            // Cleared first, so that after a failed selection the next call selects again and does
            // not read from the wrong sheet.
            FSelected = 0;
            const int selected =
                freexl_select_active_worksheet(FHandle, static_cast<unsigned short>(sheet - 1));
            if (selected != FREEXL_OK)
                Damaged(selected);
            // A sheet without known dimensions is treated as empty: with 0 rows the test below
            // returns before any cell is read.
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
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
            // FreeXL gives dates as text, which is turned into a serial number and written anew by
            // DateCellText.
            if (value.value.text_value != nullptr)
                if (const auto serial = FreeXLDateSerial(value.value.text_value, FDate1904))
                    if (const auto text = DateCellText(
                            serial->first, serial->second,
                            value.type == FREEXL_CELL_DATE ? TDateCellKind::Date
                                                           : TDateCellKind::DateTime,
                            FDate1904))
                        return *text;
            // A date that gives no serial number or no new text keeps the text FreeXL gave.
            [[fallthrough]];
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_TIME:
            return value.value.text_value == nullptr
                       ? std::string()
                       : ToLatin1(QString::fromUtf8(value.value.text_value));
        // Empty cells and any type not named above.
        default:
            return {};
        }
    }

    // May be called repeatedly, as the null handle stops a second release. Afterwards CellText
    // gives empty texts, but SheetCount keeps its number.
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
    bool FDate1904 = false;
    // The sheet FreeXL has selected, counted from 1, with 0 for none. FRows and FColumns are valid
    // for this sheet only.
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
