/*
 * Writes a function-block call as input assignments, the call itself and the output reads, in that
 * order because the block works on its own data. Variable texts come from the entry's AccessText,
 * so statements and declarations name the same storage.
 */
#include "translator/targets/c_cpp/cpp_writer.h"

#include "shared/format.h"
#include "statemachine/msr_list.h"
#include "statemachine/statements.h"
#include "translator/targets/c_cpp/cpp_program_entry.h"

namespace zelk {

TSprache0Class TProgramEntry_Cpp::GetPrapTypeSprachClass() const {
    return TSprache0Class::Of<TCpp>();
}

// Must agree with the entry's DataPrefix(): a C-form function receives Data as a pointer, a class
// holds it as an object.
std::string TCpp::DataPrefix() const { return IsFunctionOnly ? "Data->" : "Data."; }

std::string TCpp::FormatVariablenName(const TMsr& variable) const {
    std::string address;
    return TProgramEntry_Cpp::AccessText(variable, *MsrList, DataPrefix(), address);
}

void TCpp::WriteFBInvocation(TFunctionBlock& block) {
    TMsrFunctionBlock& fb = *block.Block;
    WriteBlockInputs(block, true);
    // A class runs itself; a block of C form is its type's function on its data.
    const std::string access = FormatVariablenName(fb);
    Ausgabe(TProgramEntry_Cpp::IsCFormBlock(fb) ? Format("%s(&%s)", fb.TypeName, access)
                                                 : Format("%s.Run()", access),
            "", true, true, 0);
    WriteBlockOutputs(block, 1);
    Ausgabe("", "", true, false, 0);
}

} // namespace zelk
