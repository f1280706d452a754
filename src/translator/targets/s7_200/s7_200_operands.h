#pragma once
// TS7_200Operands: how the S7-200 target writes a variable: as the operand
// of a statement, as an address, as a literal and as a comment; the check of
// name lengths the S7-200 symbol table accepts; and the V-memory address of
// a new generated variable. Class operations only: the program entry has
// them as its own (TProgramEntry_S7_200), the statement writer calls them
// without an entry.

#include "shared/domain_enums.h"

#include <string>

namespace zelk {

class TExpression;
class TMsr;

class TS7_200Operands {
public:
    // The operand text of a variable inside a statement. A storage without
    // an operand form raises Exception "Error: Storage Type not specified for
    // Variable <name>".
    static std::string FormatVariablenName(const TMsr& variable);
    // The address of a variable (warn: whether a "V" put in front of a bare
    // number is shown; the answer Yes clears it). Empty after an address
    // whose area does not suit the data type (shown in an error box).
    static std::string GetAddressString(const TMsr& variable, bool& warn);
    // The address of an expression leaf; without an address by its storage.
    static std::string GetAddressString(const TExpression& leaf, bool& warn);
    // S7-200 literals of an initial value (variable) or a value text (leaf).
    static std::string GetInitialValue(const TMsr& variable);
    static std::string GetInitVal(const TExpression& leaf);
    // Comment and measurement text of a variable, behind "<prefix>:".
    static std::string Msr_Var_Comment(const std::string& prefix, const TMsr& variable);
    // Warns about a name longer than the 23 characters S7-200 accepts.
    static void Name_Length(const std::string& name, const std::string& memberName);
};

// The address of a new generated variable in V memory for any data type of
// the V-memory widths (bit, byte, word, double word): the byte, word and
// double-word types share the places of SINT, INT and DINT. Empty for other
// types and when the memory is used up.
std::string NextVariableAddress(TDataType dataType);

}  // namespace zelk
