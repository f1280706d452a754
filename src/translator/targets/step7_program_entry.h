#pragma once
// TProgramEntry_Step7: the program entry of the STEP 7 targets (S7-300 and
// S7-400). It writes variables in the three forms STEP 7 sources and symbol
// tables need: the operand text inside a statement ("#name", "\"name\"" or a
// literal), the absolute address of a symbol-table row and the STEP 7 literal
// of an initial value or constant. The statement writer (step7_writer.h)
// uses the class operations without an entry object.
//
// The entry's block writers (function blocks, functions, data blocks and
// their declarations) build on these operations.

#include "translator/program_entry.h"

#include <string>

namespace zelk {

class TExpression;
class TMsr;

class TProgramEntry_Step7 : public TProgramEntry {
public:
    using TProgramEntry::TProgramEntry;

    // STEP 7 accepts symbol names up to this many characters.
    static constexpr std::size_t MaxNameLength = 24;

    // The operand text of a variable: a constant's literal (GetInitialValue),
    // "#name" for the block's own variables, "\"name\"" for a symbol with an
    // absolute address (the part after its last "." for a name with one).
    // Raises Exception for a constant or symbol that stands for a pointer
    // ("[" or "P#" in its address) that STEP 7 cannot take as such, and for
    // a variable without storage type.
    static std::string FormatVariablenName(const TMsr& variable);

    // The absolute address of a symbol-table row: the declared address with
    // its area and width ("EB 5", "T 3"), checked against the data type
    // (a mismatch is shown in an error box and gives the empty text) and
    // against the addresses given before in this build (a crossing is
    // reported as flWarning); the place holder of the area when
    // AddressPlaceHolder is set. Empty without address.
    std::string GetAddressString(const TMsr& variable) const;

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
};

}  // namespace zelk
