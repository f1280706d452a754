#pragma once
// What a STEP 7 source compiler and the symbol table import demand of the
// generated ".awl" and ".sdf" lines, checked the way they read them:
//
// Source: outside blocks only empty lines; every block (FUNCTION_BLOCK,
// FUNCTION, DATA_BLOCK, ORGANIZATION_BLOCK, TYPE) closed by its own end
// before the next begins; declarations "name : type [:= value];" in their
// sections; in the code only STEP 7 instructions, each ended by ";", call
// parameter lists closed; labels of at most four characters, each once a
// block, before an instruction; every jump to a label of its own block;
// every local operand "#name" declared in the block, every component
// "\"DB\".name" declared in that data block; a declaration's type
// elementary or a quoted symbol (unquoted, "FB0" reads as the absolute
// block FB 0 and "Pump" as no type).
//
// Symbol table: four quoted fields a row, symbols of at most 24
// characters, addresses with the blank STEP 7 writes ("FC 50", "E 0.1"),
// comments of at most 80 characters, no symbol and no block twice.
//
// The checks give the violations found, each naming its line.

#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace zelk::fixtures {

// The instructions of the STEP 7 statement list the writers use.
inline bool IsStep7Instruction(const std::string& mnemonic) {
    static const std::set<std::string> instructions{
        "U",    "UN",   "O",    "ON",   "X",    "XN",   "U(",   "O(",   ")",    "=",   "S",
        "R",    "SET",  "CLR",  "NOT",  "FP",   "FN",   "L",    "LC",   "T",    "SPA", "SPB",
        "SPBN", "SPZ",  "LOOP", "NOP",  "BEA",  "TAK",  "+I",   "-I",   "*I",   "/I",  "+D",
        "-D",   "*D",   "/D",   "+R",   "-R",   "*R",   "/R",   "MOD",  "==I",  "<>I", "<I",
        ">I",   "<=I",  ">=I",  "==D",  "<>D",  "<D",   ">D",   "<=D",  ">=D",  "==R", "<>R",
        "<R",   ">R",   "<=R",  ">=R",  "ITD",  "DTR",  "ITB",  "DTB",  "BTI",  "BTD", "RND",
        "NEGI", "NEGD", "NEGR", "INVI", "INVD", "UW",   "OW",   "XOW",  "UD",   "OD",  "XOD",
        "SE",   "ZV",   "ZR",   "TAW",  "TAD",  "TAR1", "LAR1", "SLD",  "SLW",  "SRW", "SRD",
        "RLD",  "RRD",  "CALL"};
    return instructions.count(mnemonic) > 0;
}

inline bool IsJump(const std::string& mnemonic) {
    return mnemonic == "SPA" || mnemonic == "SPB" || mnemonic == "SPBN" || mnemonic == "SPZ" ||
           mnemonic == "LOOP";
}

namespace step7_rules {

inline std::string Trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

inline std::string WithoutComment(const std::string& line) {
    return Trim(line.substr(0, line.find("//")));
}

inline bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

struct TBlock {
    std::string Kind;  // FUNCTION_BLOCK, FUNCTION, DATA_BLOCK, ORGANIZATION_BLOCK, TYPE
    std::string Name;
    std::size_t Line = 0;
    std::set<std::string> Declared;
    std::set<std::string> Labels;
    std::vector<std::pair<std::string, std::size_t>> Jumps;
    std::vector<std::pair<std::string, std::size_t>> Locals;      // "#name" operands
    std::vector<std::pair<std::string, std::size_t>> Components;  // "DB".name
};

}  // namespace step7_rules

// The result of reading a source: the violations, the blocks and the
// quoted symbols it refers to.
struct TStep7Source {
    std::vector<std::string> Violations;
    std::set<std::string> Blocks;   // names of the blocks defined
    std::set<std::string> Symbols;  // every quoted name the source uses
    std::set<std::string> Types;    // the user types of declarations
};

inline TStep7Source CheckStep7Source(const std::vector<std::string>& lines) {
    using namespace step7_rules;
    TStep7Source result;
    auto violation = [&](std::size_t line, const std::string& what) {
        result.Violations.push_back("line " + std::to_string(line + 1) + ": " + what + ": " +
                                    (line < lines.size() ? lines[line] : std::string()));
    };
    static const std::regex blockStart(
        R"re(^(FUNCTION_BLOCK|FUNCTION|DATA_BLOCK|ORGANIZATION_BLOCK|TYPE) +"([^"]+)"( *: *[A-Z_0-9]+)?$)re");
    static const std::regex declaration(
        R"re(^([A-Za-z_][A-Za-z0-9_]*) : ("?[A-Za-z_][A-Za-z0-9_ ]*"?)( := [^;]+)? ?;\s*(//.*)?$)re");
    static const std::regex label(R"re(^([A-Za-z_][A-Za-z0-9_]*):(?!=)\s*(.*)$)re");
    // "#name", but not the "#" of a literal ("P#M10.0", "W#16#FF").
    static const std::regex local(R"re((^|[^A-Za-z0-9_#])#([A-Za-z_][A-Za-z0-9_]*))re");
    static const std::regex quoted(R"re("([^"]+)"(\.([A-Za-z_][A-Za-z0-9_]*))?)re");
    static const std::set<std::string> elementary{
        "BOOL", "BYTE",     "WORD",    "DWORD", "INT",  "DINT",        "REAL",
        "TIME", "S5TIME",   "TIMER",   "COUNTER", "DATE", "TIME_OF_DAY", "DATE_AND_TIME",
        "CHAR", "STRING"};
    const std::map<std::string, std::string> ends{{"FUNCTION_BLOCK", "END_FUNCTION_BLOCK"},
                                                  {"FUNCTION", "END_FUNCTION"},
                                                  {"DATA_BLOCK", "END_DATA_BLOCK"},
                                                  {"ORGANIZATION_BLOCK", "END_ORGANIZATION_BLOCK"},
                                                  {"TYPE", "END_TYPE"}};

    std::vector<TBlock> blocks;
    std::map<std::string, std::set<std::string>> dataBlocks;  // components by block
    TBlock* block = nullptr;
    enum { kHeader, kSection, kStruct, kCode, kCall, kDataEnd } state = kHeader;
    bool lastParameter = false;  // a parameter line without comma: the list must close

    auto useQuoted = [&](const std::string& text, std::size_t n, bool code) {
        for (auto it = std::sregex_iterator(text.begin(), text.end(), quoted);
             it != std::sregex_iterator(); ++it) {
            result.Symbols.insert((*it)[1]);
            if (code && (*it)[2].matched) block->Components.push_back({(*it)[1].str() + "." + (*it)[3].str(), n});
        }
    };
    auto useOperands = [&](const std::string& text, std::size_t n) {
        for (auto it = std::sregex_iterator(text.begin(), text.end(), local);
             it != std::sregex_iterator(); ++it)
            block->Locals.push_back({(*it)[2], n});
        useQuoted(text, n, true);
    };

    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& raw = lines[n];
        const std::string line = Trim(raw);
        if (!block) {
            if (line.empty()) continue;
            std::smatch m;
            if (!std::regex_match(line, m, blockStart)) {
                violation(n, "outside a block");
                continue;
            }
            blocks.push_back({m[1], m[2], n, {}, {}, {}, {}, {}});
            block = &blocks.back();
            result.Blocks.insert(block->Name);
            state = kHeader;
            continue;
        }
        const std::string end = ends.at(block->Kind);
        if (line == end) {
            if (state == kSection || state == kStruct || state == kCall)
                violation(n, "block ends in an open section or call");
            block = nullptr;
            continue;
        }
        std::smatch m;
        if (std::regex_match(line, m, blockStart)) {
            violation(n, "block begins inside " + block->Name);
            continue;
        }
        for (const auto& [kind, other] : ends)
            if (line == other) violation(n, "end of another block");
        switch (state) {
        case kHeader:
            if (line.empty() || StartsWith(line, "TITLE") || StartsWith(line, "VERSION")) break;
            if (line == "VAR_INPUT" || line == "VAR_OUTPUT" || line == "VAR_IN_OUT" ||
                line == "VAR" || line == "VAR_TEMP") {
                state = kSection;
            } else if (line == "STRUCT") {
                state = kStruct;
            } else if (line == "BEGIN") {
                state = block->Kind == "DATA_BLOCK" ? kDataEnd : kCode;
            } else if (block->Kind == "DATA_BLOCK" && line.front() == '"') {
                useQuoted(line, n, false);
            } else {
                violation(n, "not a header line");
            }
            break;
        case kSection:
        case kStruct: {
            if ((state == kSection && line == "END_VAR") ||
                (state == kStruct && (line == "END_STRUCT;" || line == "END_STRUCT"))) {
                state = kHeader;
                break;
            }
            if (line.empty()) break;
            if (!std::regex_match(line, m, declaration)) {
                violation(n, "not a declaration");
                break;
            }
            std::string type = Trim(m[2]);
            if (!block->Declared.insert(m[1]).second) violation(n, "declared twice");
            if (block->Kind == "DATA_BLOCK") dataBlocks[block->Name].insert(m[1]);
            if (!elementary.count(type)) {
                if (type.size() < 2 || type.front() != '"' || type.back() != '"') {
                    violation(n, "type neither elementary nor a quoted symbol");
                    break;
                }
                result.Types.insert(type.substr(1, type.size() - 2));
            }
            break;
        }
        case kDataEnd:
            if (!line.empty()) violation(n, "data block ends after BEGIN");
            break;
        case kCode:
        case kCall: {
            const std::string code = WithoutComment(raw);
            if (code.empty() || code == "NETWORK") break;
            if (state == kCall) {
                useOperands(code, n);
                const bool closes = code.back() == ')' ||
                                    (code.size() > 1 && code.substr(code.size() - 2) == ");");
                if (lastParameter && code != ")" && code != ");")
                    violation(n, "parameter after the last one");
                lastParameter = !closes && code.back() != ',';
                if (closes) state = kCode;
                break;
            }
            std::string instruction = code;
            if (std::regex_match(code, m, label)) {
                if (m[1].length() > 4) violation(n, "label longer than 4 characters");
                if (!block->Labels.insert(m[1]).second) violation(n, "label twice");
                instruction = Trim(m[2]);
                if (instruction.empty()) {
                    violation(n, "label without instruction");
                    break;
                }
            }
            if (StartsWith(instruction, "CALL")) {
                useOperands(instruction, n);
                if (instruction.back() == '(') {
                    state = kCall;
                    lastParameter = false;
                }
                else if (instruction.back() != ';')
                    violation(n, "call neither with list nor ended");
                break;
            }
            if (instruction.back() != ';') {
                violation(n, "instruction not ended by ;");
                break;
            }
            instruction.pop_back();
            const std::string op = Trim(instruction).substr(0, Trim(instruction).find(' '));
            if (!IsStep7Instruction(op)) violation(n, "no STEP 7 instruction");
            if (IsJump(op))
                block->Jumps.push_back(
                    {Trim(instruction.substr(instruction.find_last_of(' ') + 1)), n});
            useOperands(instruction, n);
            break;
        }
        }
    }
    if (block) violation(block->Line, "block not closed");

    for (const TBlock& b : blocks) {
        for (const auto& [target, n] : b.Jumps)
            if (!b.Labels.count(target)) violation(n, "jump to no label of the block");
        for (const auto& [name, n] : b.Locals)
            if (!b.Declared.count(name)) violation(n, "#" + name + " not declared in the block");
    }
    for (const TBlock& b : blocks)
        for (const auto& [component, n] : b.Components) {
            const std::string db = component.substr(0, component.find('.'));
            const std::string name = component.substr(component.find('.') + 1);
            const auto found = dataBlocks.find(db);
            if (found != dataBlocks.end() && !found->second.count(name))
                violation(n, component + " is no component of the data block");
        }
    return result;
}

// The violations of the symbol-table rows.
inline std::vector<std::string> CheckSymbolTable(const std::vector<std::string>& rows) {
    static const std::regex row(R"re(^"([^"]*)","([^"]*)","([^"]*)","([^"]*)"$)re");
    static const std::regex block(R"re(^(FB|FC|SFC|DB|UDT|OB) [0-9]+$)re");
    static const std::regex address(R"re(^(E|A|M)(B|W|D)? [0-9]+(\.[0-7])?$|^(T|Z) [0-9]+$)re");
    std::vector<std::string> violations;
    std::set<std::string> symbols, addresses;
    for (const std::string& text : rows) {
        std::smatch m;
        if (!std::regex_match(text, m, row)) {
            violations.push_back("not four quoted fields: " + text);
            continue;
        }
        if (m[1].length() == 0 || m[1].length() > 24) violations.push_back("symbol: " + text);
        if (!std::regex_match(m[2].str(), block) && !std::regex_match(m[2].str(), address))
            violations.push_back("address: " + text);
        if (m[4].length() > 80) violations.push_back("comment longer than 80: " + text);
        if (!symbols.insert(m[1]).second) violations.push_back("symbol twice: " + text);
        if (std::regex_match(m[2].str(), block) && !addresses.insert(m[2]).second)
            violations.push_back("block twice: " + text);
    }
    return violations;
}

}  // namespace zelk::fixtures
