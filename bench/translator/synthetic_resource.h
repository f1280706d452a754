#pragma once
// The synthetic resource of the build benchmarks, whether it is fed from
// memory or stored in a project database: the resource R, one program type
// P with its program instance PI, and n function-block types FB<i>, each a
// PRAP net of 100 operations in a ring with 20 formulas, each called through
// an instance FBI<i> by the program type.
//
// The languages it is built in: "Echo" is the tests' echo target (an
// instruction-list writer that echoes the framework's instructions and each
// formula) standing in for the target writers; it measures the driver and
// the framework without any target's own work. Each target language adds
// its line to kLanguages once its writer exists.
//
// S7-200: a subroutine takes 16 parameters at most, so the conditions and
// operations of its nets are input and output addresses; and V memory holds
// the generated bits of 250 such members at most.

#include "shared/domain_enums.h"
#include "shared/format.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zelk::bench {

struct TBuildLanguage {
    const char* Name;
    TLanguage Language;
    // Built through the tests' echo entry instead of the language switch.
    bool Echo;
    // The processor of the resource.
    const char* Processor = "";
    // The conditions and operations on addresses instead of parameters.
    bool AddressedIO = false;
    // The largest resource of the language.
    int MaxMembers = 10000;
};

inline const TBuildLanguage kLanguages[] = {
    {"Echo", Lng_S7_300, true},
    {"S7-300", Lng_S7_300, false},
    {"S7-200", Lng_S7_200, false, "CPU 226 XM", true, 250},
    {"C", Lng_C, false},
    {"C++", Lng_Cpp, false},
    {"Structured Text", Lng_Structured_Text, false},
    {"ST Phoenix", Lng_ST_Phoenix, false},
    {"ST BuR", Lng_ST_BuR, false},
};

inline constexpr int kOperations = 100;
inline constexpr int kConditions = 10;
inline constexpr int kFormulas = 20;
inline constexpr char kSections[] =
    "[S7_2]\r\nNumber=1\r\nSubRoutNumber=1\r\n[S7]\r\nNumber=1\r\n[ST]\r\nNumber=1\r\n"
    "Processor=PLC1\r\n"
    "[ST-Phoenix]\r\nNumber=1\r\nProcessor=PLC1\r\n[ST-BuR]\r\nNumber=1\r\n[Cpp]\r\nNumber=1\r\n[C]\r\nNumber=1\r\n";

// The sections of every language; the S7 section also names the member's
// block (STEP 7 gives each block a number of its own).
inline std::string Sections(const std::string& s7Keys) {
    std::string text = kSections;
    const std::string s7 = "[S7]\r\nNumber=1\r\n";
    return text.replace(text.find(s7), s7.size(), s7 + s7Keys);
}
// Those of the function-block type FB<i>.
inline std::string FBSections(int i) { return Sections(Format("FBNumber=%d\r\n", 10 + i)); }

// A variable of a function-block type.
struct TSyntheticVariable {
    std::string Name;
    std::string Address;
    TStorageType Storage;
    TListType ListType;
    // The process or operation variable's number; -1 for the others.
    std::int32_t Number;
};

// The ring's conditions p1 .. p10 and operation variables Out1 .. Out100
// (numbers 1001 ..), then v1 .. v20 that the formulas set.
inline std::vector<TSyntheticVariable> FBVariables(bool addressedIO) {
    std::vector<TSyntheticVariable> variables;
    for (int n = 1; n <= kConditions; ++n)
        variables.push_back({Format("p%d", n), addressedIO ? Format("E%d.%d", n / 8, n % 8) : "",
                             addressedIO ? ioAddrIn : ioIn, ltPVar, n});
    for (int n = 1; n <= kOperations; ++n)
        variables.push_back({Format("Out%d", n),
                             addressedIO ? Format("A%d.%d", n / 8, n % 8) : "",
                             addressedIO ? ioAddrOut : ioOut, ltOVar, 1000 + n});
    for (int k = 1; k <= kFormulas; ++k)
        variables.push_back({Format("v%d", k), "", ioLocalStatic, ltVar, -1});
    return variables;
}

// A formula: Owner := Expression, naming Operands in this order.
struct TSyntheticFormula {
    std::string Owner;
    std::string Expression;
    std::vector<std::string> Operands;
};

// v<k> := p<a> AND p<b> OR NOT v<k-1>; the first one without v0.
inline std::vector<TSyntheticFormula> FBFormulas() {
    std::vector<TSyntheticFormula> formulas;
    for (int k = 1; k <= kFormulas; ++k) {
        const std::string v = Format("v%d", k);
        const std::string a = Format("p%d", k % kConditions + 1);
        const std::string b = Format("p%d", (k + 3) % kConditions + 1);
        const std::string both = Format("%s AND %s", a, b);
        if (k == 1) {
            formulas.push_back({v, both, {a, b}});
        } else {
            const std::string last = Format("v%d", k - 1);
            formulas.push_back({v, Format("%s OR NOT %s", both, last), {a, b, last}});
        }
    }
    return formulas;
}

}  // namespace zelk::bench
