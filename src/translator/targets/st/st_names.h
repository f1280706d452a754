#pragma once
// TST1131Names: the naming operations of Structured Text, how variables,
// function results, literals and direct addresses are written
// (st_names.cpp). They need no entry: the program entry of Structured Text
// (st_program_entry.h) is one, and the statement writer and the online
// presentation attachment use them.

#include "shared/domain_enums.h"

#include <string>

namespace zelk {

class TAriNode;
class TExpression;
class TMsr;

class TST1131Names {
public:
    // The Structured Text text of a variable: constants as literals, other
    // variables by name. Raises Exception for a variable without usage.
    static std::string FormatVariablenName(const TMsr& variable);
    // The text of a function result: in mode 2 (outputs outside the call)
    // its output parameters move from the call into ST1131Unit().OutList.
    static std::string FormatVariablenName(const TAriNode& node);
    // The literal text of a literal node ("INT#5", "BYTE#16#FB", "'text'").
    static std::string GetInitVal(const TExpression& node);
    // The direct address of an addressed variable: "%IX20" in Structured
    // Text, "%IX 20" in the vendor variants, "%QW yy" with the address place
    // holder.
    // An address crossing another is reported through onMessages (flWarning).
    static std::string GetAddressString(const TMsr& variable, const std::string& memberName,
                                        const TCompilerMessages& onMessages);
};

}  // namespace zelk
