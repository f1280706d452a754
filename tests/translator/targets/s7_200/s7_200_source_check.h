/*
 * Reads the source once from top to bottom and gathers faults as text instead of stopping at the
 * first. A header line opens a block, and the lines after it are taken as structure, declarations
 * or statements, in that order of tests. Labels, jumps and local names collect per block and are
 * compared when its end line comes, while calls wait until the whole source is read, since a jump
 * or a call may refer to something written further down.
 */
#pragma once
// What S7-200 takes of a written source, checked in the tests: every block
// closed, every jump to a label of its block, no label twice, labels below
// 256 (64 on the CPU 212), only S7-200 instructions, declarations in their
// form, every local operand "#name" declared in its block, a call of a
// subroutine of the source with as many actuals as it declares parameters,
// and no carriage return inside a line.

#include "shared/string_list.h"

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace zelk::fixtures {

// The faults found, one a line; empty when there are none.
inline std::string CheckSource(const TStringList& source, int labelLimit = 256) {
    static const std::set<std::string> instructions = {
        "LD",   "LDN",   "U",     "UN",   "O",    "ON",   "=",    "S",    "R",    "NOT",
        "ULD",  "OLD",   "LPP",   "EU",   "ED",   "JMP",  "LBL",  "CALL", "NOP",  "TON",
        "MOVB", "MOVW",  "MOVD",  "MOVR", "+I",   "-I",   "*I",   "/I",   "+D",   "-D",
        "*D",   "/D",    "+R",    "-R",   "*R",   "/R",   "ITD",  "DTI",  "DTR",  "BTI",
        "ITB",  "ROUND", "TRUNC", "IBCD", "BCDI", "ANDW", "ANDD", "XORW", "INVB", "INVW",
        "INVD", "SQRT",  "LN",    "EXP",  "SIN",  "COS",  "TAN",  "SLB",  "SLW",  "SLD",
        "SRB",  "SRW",   "SRD",   "RLB",  "RLW",  "RLD",  "RRB",  "RRW",  "RRD"};
    // Must match the whole mnemonic, so "LDW>=" passes while "LDW" alone, without a relation, does
    // not.
    static const std::regex comparison("LD[BWDR](=|<>|<|>|<=|>=)");
    static const std::regex declaration("[A-Za-z_][A-Za-z0-9_]* : [A-Z]+; // .*");
    static const std::regex local("#([A-Za-z_][A-Za-z0-9_]*)");
    static const std::regex subroutine("SUBROUTINE_BLOCK .*:SBR([0-9]+)");
    std::ostringstream faults;
    std::string block;
    std::set<std::string> labels, jumps, declared, used;
    // Keyed by the digits as text, not by value, so the number in a CALL must be spelled as in the
    // SBR header.
    std::map<std::string, int> parameters;  // of each subroutine by number
    std::vector<std::pair<std::string, int>> calls;  // number, actuals
    int blockParameters = 0;
    // Needs the header still in block, so the caller clears block only afterwards. An
    // ORGANIZATION_BLOCK header does not match the subroutine pattern and leaves no parameter
    // count. The sets are emptied because label numbers and local names belong to one block and
    // may recur in the next.
    const auto closeBlock = [&] {
        for (const std::string& jump : jumps)
            if (!labels.count(jump)) faults << "jump to missing label " << jump << "\n";
        for (const std::string& name : used)
            if (!declared.count(name)) faults << "local operand not declared: #" << name << "\n";
        std::smatch m;
        if (std::regex_match(block, m, subroutine)) parameters[m[1]] = blockParameters;
        labels.clear();
        jumps.clear();
        declared.clear();
        used.clear();
        blockParameters = 0;
    };
    bool declarations = false;
    bool parameterSection = false;
    for (const std::string& raw : source) {
        if (raw.find('\r') != std::string::npos) faults << "carriage return in: " << raw << "\n";
        // For an empty line or one of tabs alone the search gives npos; the minimum turns that
        // into the line's size, so substr yields an empty string instead of throwing.
        std::string line = raw.substr(std::min(raw.size(), raw.find_first_not_of('\t')));
        if (line.empty() || line == " " || line.compare(0, 2, "//") == 0) continue;
        if (line.compare(0, 17, "SUBROUTINE_BLOCK ") == 0 ||
            line.compare(0, 19, "ORGANIZATION_BLOCK ") == 0) {
            if (!block.empty()) faults << "block not closed: " << block << "\n";
            block = line;
            continue;
        }
        if (line == "END_SUBROUTINE_BLOCK" || line == "END_ORGANIZATION_BLOCK") {
            if (block.empty()) faults << "end without block\n";
            closeBlock();
            block.clear();
            continue;
        }
        if (block.empty()) {
            faults << "outside a block: " << line << "\n";
            continue;
        }
        if (line.compare(0, 6, "TITLE=") == 0 || line == "BEGIN" ||
            line.compare(0, 7, "NETWORK") == 0)
            continue;
        // The prefix takes in plain VAR and every VAR_ section, but only the three named below
        // count as parameters; other locals are declared without raising the number of actuals a
        // CALL needs.
        if (line.compare(0, 3, "VAR") == 0) {
            declarations = true;
            parameterSection =
                line == "VAR_INPUT" || line == "VAR_OUTPUT" || line == "VAR_IN_OUT";
            continue;
        }
        if (line == "END_VAR") {
            declarations = false;
            continue;
        }
        if (declarations) {
            if (!std::regex_match(line, declaration)) faults << "declaration: " << line << "\n";
            // Stored without "#", the same form in which the operands' names are collected below.
            declared.insert(line.substr(0, line.find(' ')));
            if (parameterSection) ++blockParameters;
            continue;
        }
        const std::string code = line.substr(0, line.find("//"));
        const std::string mnemonic = code.substr(0, code.find(' '));
        std::string operand = code.size() > mnemonic.size() ? code.substr(mnemonic.size()) : "";
        operand.erase(0, operand.find_first_not_of(' '));
        // On an empty operand npos + 1 wraps to 0, so the erase stays in range and removes
        // nothing.
        operand.erase(operand.find_last_not_of(" \t") + 1);
        if (!instructions.count(mnemonic) && !std::regex_match(mnemonic, comparison))
            faults << "no S7-200 instruction: " << line << "\n";
        for (auto it = std::sregex_iterator(operand.begin(), operand.end(), local);
             it != std::sregex_iterator(); ++it)
            used.insert((*it)[1]);
        // The commas count the actuals because the subroutine number comes first: "CALL 3,#a,#b"
        // gives number "3" and 2 actuals.
        if (mnemonic == "CALL")
            calls.emplace_back(operand.substr(0, operand.find(',')),
                               static_cast<int>(std::count(operand.begin(), operand.end(), ',')));
        if (mnemonic == "LBL" || mnemonic == "JMP") {
            // The size is tested first, so stoi never sees an empty operand. With the limit 256,
            // "255" passes and "256" is a fault.
            if (operand.size() != 3 || std::stoi(operand) >= labelLimit)
                faults << "label out of range: " << line << "\n";
            if (mnemonic == "JMP")
                jumps.insert(operand);
            else if (!labels.insert(operand).second)
                faults << "label twice: " << line << "\n";
        }
    }
    if (!block.empty()) faults << "block not closed: " << block << "\n";
    // A number with no subroutine in this source is passed over, as there is no declaration to
    // compare with.
    for (const auto& [number, actuals] : calls) {
        const auto called = parameters.find(number);
        if (called != parameters.end() && called->second != actuals)
            faults << "CALL " << number << " with " << actuals << " actuals, SBR" << number
                   << " declares " << called->second << " parameters\n";
    }
    return faults.str();
}

}  // namespace zelk::fixtures
