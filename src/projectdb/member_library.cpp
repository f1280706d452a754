/*
 * Names, reads, writes and parses the text files of a member library. The name functions build
 * their paths through LibraryFileName, which refuses names holding a path delimiter, and
 * LibraryNameOfFile takes such a path apart again. VariableTableLines and ParseVariableTable are
 * the two directions of the variable table, SplitFirstLine cuts the header off a graph file, and
 * NextToken drives the operand functions. The functions share no state; unreadable files and
 * malformed tables are raised as EMemberLibrary.
 */
#include "projectdb/member_library.h"

#include "shared/format.h"
#include "shared/mapped_ini_file.h"
#include "shared/whole_file.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zelk {

namespace {

constexpr char VarMarker[] = "_VAR";
constexpr char OpVarMarker[] = "_OPVar";
constexpr char MainSection[] = "[Main]";

bool IsPathDelimiter(char c) { return c == '/' || c == '\\'; }

// Digits count from the first character on, so a plain number in a formula is a token just as a
// variable name is.
bool IsIdentifierChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsDigits(const std::string& text) {
    return !text.empty() &&
           text.find_first_not_of("0123456789") == std::string::npos;
}

// Columns whose values the project database keeps as required text: an
// empty field there is the empty text, not a missing value.
bool TextRequired(std::size_t column) {
    return column == lcVarStorageType || column == lcVarListComment || column == lcVarDataType;
}

}  // namespace

// --- File names ---------------------------------------------------------------------

TLibraryName LibraryNameOfFile(const std::string& fileName) {
    // The name is cut at its first dot and then at the marker, which is matched with its case.
    // "lib/Pump_VAR_12.txt" gives the folder "lib/", the name "Pump" and Marked set;
    // "lib/Pump.mtx" gives the same folder and name, unmarked.
    TLibraryName result;
    const std::size_t slash = fileName.find_last_of("/\\");
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    result.Folder = fileName.substr(0, start);
    std::string name = fileName.substr(start);
    name = name.substr(0, name.find('.'));
    std::size_t marker = name.find(VarMarker);
    if (marker == std::string::npos)
        marker = name.find(OpVarMarker);
    result.Marked = marker != std::string::npos;
    result.Name = result.Marked ? name.substr(0, marker) : name;
    return result;
}

// Only the name is checked; folder and suffix are taken as they come, so a caller that builds a
// suffix from input has to check it first. An empty folder gives a relative file name.
std::string LibraryFileName(const std::string& folder, const std::string& name,
                            const std::string& suffix) {
    if (name.empty())
        throw EMemberLibrary("A library needs a name!");
    if (name.find_first_of("/\\") != std::string::npos || Contains(name, "..") ||
        Contains(name, '\0'))
        throw EMemberLibrary(
            Format("\"%s\" is no library name: it must not hold a path delimiter or \"..\"!",
                   name));
    std::string file = folder;
    if (!file.empty() && !IsPathDelimiter(file.back()))
        file += '/';
    return file + name + suffix;
}

std::string VariableTableFileName(const std::string& folder, const std::string& name) {
    return LibraryFileName(folder, name, "_VAR.txt");
}

std::string FormulaFileName(const std::string& folder, const std::string& name,
                            const std::string& formulaNo) {
    // The number becomes part of the suffix, which LibraryFileName does not check. An empty number
    // is refused too.
    if (!IsDigits(formulaNo))
        throw EMemberLibrary(Format("\"%s\" is no formula number!", formulaNo));
    return LibraryFileName(folder, name, "_VAR_" + formulaNo + ".txt");
}

std::string ScriptFileName(const std::string& folder, const std::string& name) {
    return LibraryFileName(folder, name, ".mtx");
}

std::string GraphFileName(const std::string& folder, const std::string& name) {
    return LibraryFileName(folder, name, ".prap");
}

bool LibraryFileExists(const std::string& fileName) {
    // With the error code overload a path that cannot be examined counts as no file instead of
    // throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(fileName, error);
}

std::string ReadLibraryFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    // For an empty file the insertion sets the fail bit of the string stream, not of the input, so
    // an empty file reads as empty text and is no error.
    std::ostringstream buffer;
    if (in)
        buffer << in.rdbuf();
    if (!in || in.bad())
        throw EMemberLibrary(Format("Cannot read file \"%s\" (%s)!", fileName,
                                    std::strerror(errno)));
    return buffer.str();
}

void WriteLibraryFile(const std::string& fileName, const TStringList& lines) {
    const std::string text = lines.Text();
    if (const TWholeFileFault fault = WriteFileWhole(fileName, text))
        throw EMemberLibrary(Format("Cannot write file \"%s\" (%s)!", fileName,
                                    std::strerror(fault.Error)));
}

// --- Variable table -----------------------------------------------------------------

TStringList VariableTableLines(const std::vector<TLibraryRow>& rows) {
    TStringList lines;
    std::string header;
    for (const char* column : LibraryTableColumns)
        header += (header.empty() ? "" : "~") + std::string(column);
    lines.Add(header);
    for (const TLibraryRow& row : rows) {
        std::string line;
        for (std::size_t column = 0; column < LibraryTableColumns.size(); ++column) {
            // A cell beyond the end of a short row, a null and an empty text are all written as an
            // empty field. ParseVariableTable decides by the column which of null and empty text
            // it becomes again.
            const std::string value =
                column < row.size() && row[column] ? *row[column] : std::string();
            // The table has no escape for these characters: a line break within a value, for one,
            // would be read back as the start of another row.
            if (value.find_first_of("~\r\n") != std::string::npos) {
                const std::string name =
                    row.size() > lcVarName && row[lcVarName] ? *row[lcVarName] : std::string();
                throw EMemberLibrary(Format(
                    "Variable %s cannot be exported: its %s holds \"~\" or a line break!",
                    name, LibraryTableColumns[column]));
            }
            if (column > 0)
                line += LibraryFieldSeparator;
            line += value;
        }
        lines.Add(line);
    }
    return lines;
}

std::vector<TLibraryRow> ParseVariableTable(const std::string& text,
                                            const std::string& fileName) {
    TStringList lines;
    lines.SetText(text);
    std::vector<TLibraryRow> rows;
    for (int index = 1; index < lines.Count(); ++index) {
        const std::string& line = lines[index];
        if (line.empty())
            continue;
        TLibraryRow row;
        std::size_t start = 0;
        // Cuts the line at each separator. At the last field end is npos and substr takes all that
        // is left, so a separator at the very end of the line still gives one more, empty field.
        for (;;) {
            const std::size_t end = line.find(LibraryFieldSeparator, start);
            const std::string field = line.substr(start, end - start);
            // Before the field is added, row.size() is the index of its own column, which is what
            // TextRequired asks for.
            if (!field.empty() || TextRequired(row.size()))
                row.emplace_back(field);
            else
                row.emplace_back(std::nullopt);
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        if (row.size() != LibraryTableColumns.size())
            throw EMemberLibrary(Format("Line %d of %s has %d fields instead of %d!", index + 1,
                                        fileName, static_cast<int>(row.size()),
                                        static_cast<int>(LibraryTableColumns.size())));
        rows.push_back(std::move(row));
    }
    return rows;
}

// --- Script and graph files ------------------------------------------------------------

std::string SplitFirstLine(const std::string& text, std::string& rest) {
    // The string for rest must not be the one passed as text, since it is overwritten before the
    // first line is taken from text. A line may end in CR, LF or both: for "a\r\nb" end is 1, next
    // goes from 2 to 3, and rest becomes "b".
    const std::size_t end = text.find_first_of("\r\n");
    if (end == std::string::npos) {
        rest.clear();
        return text;
    }
    std::size_t next = end + 1;
    if (text[end] == '\r' && next < text.size() && text[next] == '\n')
        ++next;
    rest = text.substr(next);
    return text.substr(0, end);
}

// An empty first line names no type and counts as the earlier format.
bool IsEarlierScriptFormat(const std::string& typeLine) {
    return typeLine.empty() || StartsWith(typeLine, EarlierScriptFormat);
}

std::string GraphHeaderLine(const TStringList& languageDefinitions,
                            const std::string& description) {
    const TMappedIniFile ini(languageDefinitions);
    std::string block;
    // The first of the three keys with a number wins, so FCSyNumber=12 gives "FC12" even if an
    // FBSyNumber is there as well. With none of them the header starts with the separator.
    for (const auto& [kind, key] : {std::pair{"FC", "FCSyNumber"}, std::pair{"SFC", "SFCNumber"},
                                    std::pair{"FB", "FBSyNumber"}}) {
        const std::string number = ini.ReadString("S7", key, "");
        if (!number.empty()) {
            block = kind + number;
            break;
        }
    }
    return block + LibraryHeaderSeparator + description;
}

TGraphFileParts SplitGraphFile(const std::string& text) {
    TGraphFileParts parts;
    std::string rest;
    const std::string first = SplitFirstLine(text, rest);
    // Where the text has a main section, a header is there only if that section starts on the
    // second line; a section on the first line means the graph has none. Without any main section
    // the separator in the first line decides.
    if (Contains(text, MainSection))
        parts.HasHeader = StartsWith(rest, MainSection);
    else
        parts.HasHeader = Contains(first, LibraryHeaderSeparator);
    if (parts.HasHeader) {
        parts.Header = first;
        parts.Graph = rest;
    } else {
        parts.Graph = text;
    }
    return parts;
}

// Parts the digits from the other characters and gives the key that GraphHeaderLine reads: "FC12"
// becomes FCSyNumber and 12, "SFC20" becomes SFCNumber and 20. Without digits number is empty and
// key keeps its old value.
bool BlockNumberKey(const std::string& blockText, std::string& key, std::string& number) {
    std::string kind;
    number.clear();
    for (char c : blockText)
        (c >= '0' && c <= '9' ? number : kind) += c;
    if (number.empty())
        return false;
    if (kind == "FC" || kind == "FB")
        kind += "Sy";
    key = kind + "Number";
    return true;
}

// --- Formula operands -----------------------------------------------------------------

bool NextToken(const std::string& text, std::size_t& position, std::string& token) {
    // Leaves position just behind the token, so repeated calls walk through the text: "A := B+10"
    // gives A, B and 10. At the end of the text the token keeps its last value, so only the result
    // tells that there is no more.
    while (position < text.size() && !IsIdentifierChar(text[position]))
        ++position;
    if (position >= text.size())
        return false;
    const std::size_t start = position;
    while (position < text.size() && IsIdentifierChar(text[position]))
        ++position;
    token = text.substr(start, position - start);
    return true;
}

// Counts from 1: operand 2 of "A+B" is "B". An n below 1 or beyond the last token gives an empty
// text.
std::string GetOperand(const std::string& text, int n) {
    std::size_t position = 0;
    std::string token;
    for (int i = 1; NextToken(text, position, token); ++i)
        if (i == n)
            return token;
    return {};
}

std::vector<std::string> Operands(const std::string& text) {
    std::vector<std::string> operands;
    std::size_t position = 0;
    std::string token;
    while (NextToken(text, position, token))
        operands.push_back(token);
    return operands;
}

std::size_t FormulaSlotCount(TFormulaType function, const std::string& text) {
    switch (function) {
    case fcNotSpecified:
        throw EMemberLibrary("Failure in Formula!");
    case fcCreateTimer:
    case fcInitCounter:
    case fcCompare:
        return 2;
    // Arithmetic has one slot for each token of its text, repeated names and numbers included, so
    // "A+A*2" has three.
    case fcArithmetic:
    case fcSingleArithmetic:
        return Operands(text).size();
    default:
        return 1;
    }
}

}  // namespace zelk
