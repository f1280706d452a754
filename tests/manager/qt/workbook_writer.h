#pragma once
// Workbooks for the tests, written by Debian's Python: .xlsx with openpyxl,
// .xls with xlwt, and .xlsx parts written by hand into a zip container with
// zipfile. Cells are Python expressions ("'Start'", "90", "True"; "None"
// leaves the cell empty).

#include "projectdb/temp_folder.h"
#include "shared/run_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace zelk::test {

// Rows of Python expressions, from row 1 and column A.
using TPySheet = std::vector<std::vector<std::string>>;

// Runs the script; true when it ended well (otherwise its output is a failure).
inline bool RunPython(const TTempFolder& folder, const std::string& script) {
    const std::string file = folder.File("write_workbook.py");
    std::ofstream(file, std::ios::binary) << script;
    const TRunResult result = RunCommand(std::string(ZELK_PYTHON) + " " + ShellQuoted(file));
    EXPECT_EQ(result.Status, 0) << result.Output;
    return result.Status == 0;
}

inline std::string PySheets(const std::vector<TPySheet>& sheets) {
    std::string text = "[";
    for (const TPySheet& sheet : sheets) {
        text += "[";
        for (const auto& row : sheet) {
            text += "[";
            for (const std::string& cell : row)
                text += cell + ",";
            text += "],";
        }
        text += "],";
    }
    return text + "]";
}

// A workbook of the sheets: .xls (xlwt) for a file ending in ".xls",
// .xlsx (openpyxl) for any other.
inline bool WriteWorkbook(const TTempFolder& folder, const std::string& file,
                          const std::vector<TPySheet>& sheets) {
    return RunPython(folder, "path = " + ShellQuoted(file) + "\n"
                             "if path.endswith('.xls'):\n"
                             "    import xlwt\n"
                             "    book = xlwt.Workbook(encoding='utf-8')\n"
                             "    add = lambda i: book.add_sheet('Sheet%d' % i)\n"
                             "    put = lambda page, r, c, value: page.write(r, c, value)\n"
                             "else:\n"
                             "    import openpyxl\n"
                             "    book = openpyxl.Workbook()\n"
                             "    book.remove(book.active)\n"
                             "    add = lambda i: book.create_sheet()\n"
                             "    put = lambda page, r, c, value: page.cell(row=r + 1, "
                             "column=c + 1, value=value)\n"
                             "for i, sheet in enumerate(" + PySheets(sheets) + "):\n"
                             "    page = add(i + 1)\n"
                             "    for r, row in enumerate(sheet):\n"
                             "        for c, value in enumerate(row):\n"
                             "            if value is not None:\n"
                             "                put(page, r, c, value)\n"
                             "book.save(path)\n");
}

// A zip container of the parts (name, bytes), deflated.
inline bool WriteZip(const TTempFolder& folder, const std::string& file,
                     const std::vector<std::pair<std::string, std::string>>& parts) {
    std::string script = "import zipfile\n"
                         "with zipfile.ZipFile(" + ShellQuoted(file) +
                         ", 'w', zipfile.ZIP_DEFLATED) as z:\n";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string local = folder.File("part" + std::to_string(i));
        std::ofstream(local, std::ios::binary) << parts[i].second;
        script += "    z.write(" + ShellQuoted(local) + ", " + ShellQuoted(parts[i].first) + ")\n";
    }
    return RunPython(folder, script);
}

// The sheet of the variable import's first case as Python cells: a valid
// BOOL row, a name with an umlaut and a blank, a remark row and a row
// without a name.
inline TPySheet ImportPySheet() {
    return {{"'Start'", "'Start button'", "'BOOL'", "'FALSE'", "'Input'", "'E0.0'", "'S1'"},
            {"'F\\u00fcllstand Max'", "'Upper level'", "'INT'", "90", "'Local Static'", "None",
             "'L7'"},
            {"'x(1)'", "'remark'", "'BOOL'", "None", "'Input'"},
            {"None", "'no name'", "'BOOL'", "None", "'Input'"}};
}

}  // namespace zelk::test
