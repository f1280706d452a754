#pragma once
// The workbook files the variable import reads: .xlsx (a zip container of
// XML parts, read with libzip and QXmlStreamReader) and .xls (a compound
// file, read with FreeXL). Which one a file is, its first bytes say, not
// its name. Workbooks come from outside: a part (or an .xls file) larger
// than the limit is refused before it is read, and whatever is wrong with
// a file gives one EWorkbookError with one of the texts below.

#include "manager/workbook_reader.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zelk {

// The largest part of an .xlsx file, unpacked, and the largest .xls file
// read: 64 MiB.
inline constexpr std::uint64_t WorkbookPartLimit = std::uint64_t{64} << 20;

// The texts of EWorkbookError: the file, and for the last two what is
// damaged or too large.
inline constexpr char NoWorkbookText[] = "The file \"%s\" is no Excel workbook!";
inline constexpr char DamagedWorkbookText[] = "The Excel workbook \"%s\" is damaged (%s)!";
inline constexpr char WorkbookTooLargeText[] =
    "The Excel workbook \"%s\" is too large to be read (%s)!";

// Opens the workbook by its first bytes; raises EWorkbookError.
std::unique_ptr<TWorkbookReader> OpenWorkbookFile(const std::string& fileName,
                                                  std::uint64_t partLimit = WorkbookPartLimit);

// The two back ends, for a file known to be of their kind.
std::unique_ptr<TWorkbookReader> OpenXlsxWorkbook(const std::string& fileName,
                                                  std::uint64_t partLimit);
std::unique_ptr<TWorkbookReader> OpenXlsWorkbook(const std::string& fileName,
                                                 std::uint64_t partLimit);

}  // namespace zelk
