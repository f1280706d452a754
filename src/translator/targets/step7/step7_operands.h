#pragma once
// TStep7Operands: how STEP 7 sources and symbol tables write a variable's
// operand, its type and its literals, and the check of a name's length.
// These texts depend on the variable alone; the program entry of the STEP 7
// targets (step7_program_entry.h) is one, and the statement writer and the
// online presentation stream use them through it.

#include "shared/domain_enums.h"

#include <cstddef>
#include <string>

namespace zelk {

class TExpression;
class TMsr;

class TStep7Operands {
public:
    // STEP 7 accepts symbol names up to this many characters.
    static constexpr std::size_t MaxNameLength = 24;

    // The operand text of a variable: a constant's literal (GetInitialValue),
    // "#name" for the block's own variables, "\"name\"" for a symbol with an
    // absolute address (the part after its last "." for a name with one).
    // Raises Exception for a constant or symbol that stands for a pointer
    // ("[" or "P#" in its address) that STEP 7 cannot take as such, and for
    // a variable without storage type.
    static std::string FormatVariablenName(const TMsr& variable);

    // The STEP 7 literal of a variable's initial value: B#16#, W#16#, DW#16#
    // hex words, L# for DINT, the IEC TIME literal; ANY, BOOL, INT and REAL
    // keep their text, as do byte and word values that name a data-block
    // address (".DB"). A value outside its type's range (BYTE 300) or one
    // that is no number raises Exception; so does a type STEP 7 lacks.
    static std::string GetInitialValue(const TMsr& variable);
    // The same for a constant expression (its data type and literal value).
    static std::string GetInitVal(const TExpression& constant);
    // The literal of a value of the given type; name is the variable or
    // literal the value belongs to (for the messages). With dataBlockValues
    // a byte or word value naming a data-block address stays as it is.
    static std::string Step7Literal(TDataType dataType, const std::string& value,
                                    const std::string& name, bool dataBlockValues);

    // Warns (warning box) about a name longer than MaxNameLength characters
    // in the member.
    static void Name_Length(const std::string& name, const std::string& memberName);

    // The STEP 7 text of a variable's type: the unsigned types by their bit
    // strings; BCD, TON and CTUD as WORD, TIMER and COUNTER except in the
    // components of a user type (component); otherwise the given text.
    static std::string Step7TypeText(const TMsr& variable, const std::string& otherwise,
                                     bool component);
    // The type text of a variable in a variable section; a block's type
    // quoted as its symbol.
    static std::string SectionTypeText(const TMsr& variable);
};

}  // namespace zelk
