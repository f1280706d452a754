// The workbook readers over files written by openpyxl, xlwt and by hand:
// the cell texts, the same rows from .xlsx and .xls, only rows 1 .. 1000 and
// columns A .. M read whatever the file claims, and every file that is no
// readable workbook refused with one message.

#include "manager/qt/workbook_files.h"

#include "manager/excel_import.h"
#include "manager/qt/workbook_writer.h"
#include "shared/format.h"
#include "shared/interaction/scripted_user_interaction.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zelk {
namespace {

using test::TPySheet;

class WorkbookFilesTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return Folder.File(name); }

    // Every cell of every sheet read, then the text of the refusal; empty
    // when the file was read through.
    std::string Refusal(const std::string& file, std::uint64_t limit = WorkbookPartLimit) {
        try {
            auto book = OpenWorkbookFile(file, limit);
            for (int sheet = 1; sheet <= book->SheetCount(); ++sheet)
                for (int row = 1; row <= WorkbookMaxRow; ++row)
                    for (int column = 1; column <= WorkbookMaxColumn; ++column)
                        book->CellText(sheet, row, column);
            return {};
        } catch (const EWorkbookError& e) {
            return e.Message();
        }
    }

    test::TTempFolder Folder;
};

TEST_F(WorkbookFilesTest, CellTextsOfBothFormats) {
    const std::vector<TPySheet> sheets = {
        {{"'Motor \\u00e4\\u00df'", "7", "3.5", "0.1", "-2", "1e20", "'\\u20ac'", "None",
          "'last'"}},
        {{"None"}, {"None", "'B2 of two'"}}};
    const struct {
        const char* Cell;
        int Row;
        int Column;
        const char* Text;
    } cells[] = {
        {"text", 1, 1, "Motor \xE4\xDF"}, {"whole", 1, 2, "7"},  {"fraction", 1, 3, "3.5"},
        {"shortest", 1, 4, "0.1"},        {"negative", 1, 5, "-2"}, {"large", 1, 6, "1e+20"},
        {"not Latin-1", 1, 7, "?"},       {"empty", 1, 8, ""},   {"after a gap", 1, 9, "last"},
        {"below", 2, 1, ""},
    };
    const std::string xlsx = Path("cells.xlsx");
    const std::string xls = Path("cells.xls");
    ASSERT_TRUE(test::WriteWorkbook(Folder, xlsx, sheets));
    ASSERT_TRUE(test::WriteWorkbook(Folder, xls, sheets));
    for (const std::string& file : {xlsx, xls}) {
        SCOPED_TRACE(file);
        auto book = OpenWorkbookFile(file);
        ASSERT_EQ(book->SheetCount(), 2);
        for (const auto& c : cells)
            EXPECT_EQ(book->CellText(1, c.Row, c.Column), c.Text) << c.Cell;
        EXPECT_EQ(book->CellText(2, 2, 2), "B2 of two");
        EXPECT_EQ(book->CellText(1, 1, 1), "Motor \xE4\xDF");  // back to sheet 1
        EXPECT_EQ(book->CellText(3, 1, 1), "");
        book->Close();
        EXPECT_EQ(book->CellText(1, 1, 1), "");
    }
}

TEST_F(WorkbookFilesTest, BooleansAreTrueAndFalseInXlsxAndNumbersInXls) {
    // FreeXL hands .xls booleans over as the numbers 1 and 0.
    const std::vector<TPySheet> sheets = {{{"True", "False"}}};
    ASSERT_TRUE(test::WriteWorkbook(Folder, Path("b.xlsx"), sheets));
    ASSERT_TRUE(test::WriteWorkbook(Folder, Path("b.xls"), sheets));
    auto xlsx = OpenWorkbookFile(Path("b.xlsx"));
    auto xls = OpenWorkbookFile(Path("b.xls"));
    EXPECT_EQ(xlsx->CellText(1, 1, 1) + "," + xlsx->CellText(1, 1, 2), "TRUE,FALSE");
    EXPECT_EQ(xls->CellText(1, 1, 1) + "," + xls->CellText(1, 1, 2), "1,0");
}

// A date or time cell reads as one text from both kinds of file, whatever
// the format shows it as in the workbook program.
TEST_F(WorkbookFilesTest, DateAndTimeCellsGiveOneTextFromXlsxAndXls) {
    const struct {
        const char* Value;   // Python
        const char* Format;  // the cell's number format
        const char* Text;
    } cells[] = {
        {"datetime.date(2024, 1, 5)", "yyyy-mm-dd", "2024-01-05"},
        {"datetime.date(2024, 1, 5)", "dd.mm.yyyy", "2024-01-05"},
        {"datetime.time(0, 0, 5)", "hh:mm:ss", "00:00:05"},
        {"datetime.time(13, 30)", "h:mm", "13:30:00"},
        {"datetime.datetime(2024, 1, 5, 13, 30, 7)", "yyyy-mm-dd hh:mm:ss", "2024-01-05 13:30:07"},
        {"45296", "m/d/yy", "2024-01-05"},      // a built-in format
        {"0.25", "h:mm:ss AM/PM", "06:00:00"},  // a built-in format
        // The first days of the 1900 system, with the 29 February it counts.
        {"1", "yyyy-mm-dd", "1900-01-01"},
        {"59", "yyyy-mm-dd", "1900-02-28"},
        {"60", "yyyy-mm-dd", "1900-02-29"},
        {"61", "yyyy-mm-dd", "1900-03-01"},
        {"2958465", "yyyy-mm-dd", "9999-12-31"},
        // Numbers of other formats stay numbers.
        {"7", "0.00", "7"},
        {"0.5", "0%", "0.5"},
    };
    std::string rows = "[";
    for (const auto& c : cells)
        rows += std::string("(") + c.Value + ", '" + c.Format + "'),";
    rows += "]";
    const std::string xlsx = Path("dates.xlsx");
    const std::string xls = Path("dates.xls");
    ASSERT_TRUE(test::RunPython(
        Folder, "import datetime, openpyxl, xlwt\n"
                "rows = " + rows + "\n"
                "book = openpyxl.Workbook()\n"
                "for r, (value, fmt) in enumerate(rows):\n"
                "    cell = book.active.cell(row=r + 1, column=1, value=value)\n"
                "    cell.number_format = fmt\n"
                "book.save(" + test::ShellQuoted(xlsx) + ")\n"
                "book = xlwt.Workbook()\n"
                "sheet = book.add_sheet('Sheet1')\n"
                "for r, (value, fmt) in enumerate(rows):\n"
                "    sheet.write(r, 0, value, xlwt.easyxf(num_format_str=fmt))\n"
                "book.save(" + test::ShellQuoted(xls) + ")\n"));
    for (const std::string& file : {xlsx, xls}) {
        SCOPED_TRACE(file);
        auto book = OpenWorkbookFile(file);
        for (int row = 1; row <= static_cast<int>(std::size(cells)); ++row) {
            const auto& c = cells[row - 1];
            EXPECT_EQ(book->CellText(1, row, 1), c.Text) << c.Value << " as " << c.Format;
        }
    }
}

// The dates of a workbook in the date system that begins in 1904.
TEST_F(WorkbookFilesTest, DatesOfThe1904SystemFromXlsxAndXls) {
    const std::string xlsx = Path("mac.xlsx");
    const std::string xls = Path("mac.xls");
    ASSERT_TRUE(test::RunPython(
        Folder, "import openpyxl, xlwt\n"
                "from openpyxl.utils.datetime import CALENDAR_MAC_1904\n"
                "book = openpyxl.Workbook()\n"
                "book.epoch = CALENDAR_MAC_1904\n"
                "for r, value in enumerate([1, 2, 366, 43830]):\n"
                "    cell = book.active.cell(row=r + 1, column=1, value=value)\n"
                "    cell.number_format = 'yyyy-mm-dd'\n"
                "book.save(" + test::ShellQuoted(xlsx) + ")\n"
                "book = xlwt.Workbook()\n"
                "book.dates_1904 = True\n"
                "sheet = book.add_sheet('Sheet1')\n"
                "for r, value in enumerate([1, 2, 366, 43830]):\n"
                "    sheet.write(r, 0, value, xlwt.easyxf(num_format_str='yyyy-mm-dd'))\n"
                "book.save(" + test::ShellQuoted(xls) + ")\n"));
    for (const std::string& file : {xlsx, xls}) {
        SCOPED_TRACE(file);
        auto book = OpenWorkbookFile(file);
        EXPECT_EQ(book->CellText(1, 1, 1), "1904-01-02");
        EXPECT_EQ(book->CellText(1, 2, 1), "1904-01-03");
        EXPECT_EQ(book->CellText(1, 3, 1), "1905-01-01");
        EXPECT_EQ(book->CellText(1, 4, 1), "2024-01-01");
    }
}

TEST_F(WorkbookFilesTest, TheSameSheetAsXlsxAndXlsGivesTheSameRows) {
    const std::vector<TPySheet> sheets = {{{"'first sheet'"}}, test::ImportPySheet()};
    ASSERT_TRUE(test::WriteWorkbook(Folder, Path("import.xlsx"), sheets));
    ASSERT_TRUE(test::WriteWorkbook(Folder, Path("import.xls"), sheets));
    for (const char* file : {"import.xlsx", "import.xls"}) {
        SCOPED_TRACE(file);
        TScriptedUserInteraction ui;
        TExcelImport import;
        import.OpenWorkbook = [](const std::string& name) { return OpenWorkbookFile(name); };
        import.FileName = Path(file);
        for (std::size_t field = 0; field < ExcelFieldCount; ++field)
            import.Columns[field] = ExcelColumnLetters[field];
        import.actWorkBookOpenExecute();
        import.SheetNr = 2;
        import.LastRow = 4;
        import.actReadExecute();
        import.actCheckImportExecute();
        EXPECT_EQ(import.Memo().Lines(),
                  (std::vector<std::string>{
                      "Start,Start button,BOOL,FALSE,Input,E0.0,S1",
                      "F\xFCllstand Max,Upper level,INT,90,Local Static,,L7", " , , , , , , ",
                      " , , , , , , "}));
        ASSERT_EQ(import.Rows().Count(), 4);
        EXPECT_EQ(import.Rows().Items(1).NormalizedName(), "Fuellstand_Max");
    }
}

// The parts of a small workbook written by hand: one worksheet, shared
// strings with a rich text and its phonetic run, and the sheet given.
std::vector<std::pair<std::string, std::string>> HandWrittenParts(const std::string& sheet) {
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string relations = "http://schemas.openxmlformats.org/package/2006/relationships";
    const std::string type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    return {
        {"_rels/.rels", "<Relationships xmlns=\"" + relations +
                            "\"><Relationship Id=\"rId1\" Type=\"" + type +
                            "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml",
         "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + type.substr(0, type.size() - 1) +
             "\"><sheets><sheet name=\"Vars\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"" + relations + "\"><Relationship Id=\"rId1\" Type=\"" + type +
             "worksheet\" Target=\"worksheets/../worksheets/sheet1.xml\"/><Relationship "
             "Id=\"rId2\" Type=\"" + type +
             "sharedStrings\" Target=\"/xl/sharedStrings.xml\"/></Relationships>"},
        {"xl/sharedStrings.xml",
         "<sst xmlns=\"" + main +
             "\"><si><t>zero</t></si><si><r><t>ri</t></r><r><t>ch</t></r><rPh><t>PHON</t></rPh>"
             "</si><si><t xml:space=\"preserve\"> A&amp;B </t></si></sst>"},
        {"xl/worksheets/sheet1.xml", sheet},
    };
}

TEST_F(WorkbookFilesTest, OnlyRowsUpTo1000AndColumnsUpToMAreRead) {
    // The sheet claims 5000 rows and 26 columns; its second row and two of
    // its cells have no reference of their own.
    const std::string sheet =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<dimension ref=\"A1:Z5000\"/><sheetData>"
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c><c t=\"s\"><v>2</v></c>"
        "<c r=\"M1\" t=\"b\"><v>0</v></c><c r=\"N1\"><v>5</v></c>"
        "<c r=\"Z1\" t=\"inlineStr\"><is><t>far</t></is></c></row>"
        "<row><c t=\"str\"><v>formula text</v></c><c r=\"C2\"><v>2.50</v></c></row>"
        "<row r=\"1000\"><c r=\"A1000\" t=\"s\"><v>0</v></c></row>"
        "<row r=\"5000\"><c r=\"A5000\" t=\"s\"><v>99999</v></c><c r=\"Z5000\"><v>2</v></c>"
        "</row></sheetData></worksheet>";
    const std::string file = Path("hand.xlsx");
    ASSERT_TRUE(test::WriteZip(Folder, file, HandWrittenParts(sheet)));
    auto book = OpenWorkbookFile(file);
    ASSERT_EQ(book->SheetCount(), 1);
    const struct {
        int Row;
        int Column;
        const char* Text;
    } cells[] = {{1, 1, "rich"},         {1, 2, " A&B "}, {1, 13, "FALSE"}, {1, 14, ""},
                 {1, 26, ""},            {2, 1, "formula text"},            {2, 3, "2.5"},
                 {1000, 1, "zero"},      {1000, 13, ""},  {5000, 1, ""},    {5000, 26, ""},
                 {0, 1, ""},             {1, 0, ""}};
    for (const auto& c : cells)
        EXPECT_EQ(book->CellText(1, c.Row, c.Column), c.Text) << c.Row << "/" << c.Column;
    EXPECT_EQ(Refusal(file), "");
}

TEST_F(WorkbookFilesTest, WhatIsNoReadableWorkbookIsRefusedWithOneMessage) {
    const std::string good = Path("good.xlsx");
    ASSERT_TRUE(test::WriteWorkbook(Folder, good, {{{"'a'"}}}));
    std::string bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto write = [this](const std::string& name, const std::string& content) {
        std::ofstream(Path(name), std::ios::binary) << content;
        return Path(name);
    };
    const std::string sheetHead =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    const auto handWritten = [&](const std::string& name, const std::string& sheet) {
        EXPECT_TRUE(test::WriteZip(Folder, Path(name), HandWrittenParts(sheet)));
        return Path(name);
    };
    const auto noWorkbook = [](const std::string& file) { return Format(NoWorkbookText, file); };
    // The beginning of the message, up to what is damaged.
    const auto damaged = [](const std::string& file, const std::string& what) {
        const std::string text = Format(DamagedWorkbookText, file, what);
        return text.substr(0, text.size() - 2);
    };
    // A sheet of 2,000 bytes and more, for a limit of 1,000 bytes.
    const std::string large =
        sheetHead + "<sheetData>" + std::string(2000, ' ') + "</sheetData></worksheet>";

    ASSERT_TRUE(test::WriteZip(Folder, Path("other.zip"), {{"hello.txt", "hello"}}));
    const struct {
        std::string Case;
        std::string File;
        std::uint64_t Limit;
        std::string Message;  // the beginning of the message
    } cases[] = {
        {"text named .xlsx", write("text.xlsx", "Name;Type\n"), WorkbookPartLimit,
         noWorkbook(Path("text.xlsx"))},
        {"empty .xls", write("empty.xls", ""), WorkbookPartLimit, noWorkbook(Path("empty.xls"))},
        {"truncated zip", write("cut.xlsx", bytes.substr(0, bytes.size() / 2)),
         WorkbookPartLimit, damaged(Path("cut.xlsx"), "zip container: ")},
        {"zip of no workbook", Path("other.zip"), WorkbookPartLimit,
         noWorkbook(Path("other.zip"))},
        {"part over the limit", handWritten("large.xlsx", large), 1000,
         Format(WorkbookTooLargeText, Path("large.xlsx"), "xl/worksheets/sheet1.xml")},
        {"malformed sheet",
         handWritten("bad.xlsx", sheetHead + "<sheetData><row><c><v>1</v></row>"),
         WorkbookPartLimit, damaged(Path("bad.xlsx"), "xl/worksheets/sheet1.xml, line 1: ")},
        {"document type declaration",
         handWritten("dtd.xlsx", "<!DOCTYPE worksheet [<!ENTITY a \"aaaaaaaaaa\">]>" +
                                     sheetHead + "<sheetData/></worksheet>"),
         WorkbookPartLimit,
         damaged(Path("dtd.xlsx"), "xl/worksheets/sheet1.xml: a document type declaration")},
        {"compound file of no workbook",
         write("fake.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) +
                               std::string(1000, '\x01')),
         WorkbookPartLimit, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const std::string message = Refusal(c.File, c.Limit);
        ASSERT_FALSE(message.empty());
        EXPECT_EQ(message.substr(0, c.Message.size()), c.Message) << message;
    }
}

}  // namespace
}  // namespace zelk
