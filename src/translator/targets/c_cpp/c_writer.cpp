#include "translator/targets/c_cpp/c_writer.h"

#include "shared/format.h"
#include "statemachine/msr_list.h"
#include "statemachine/statements.h"
#include "translator/targets/c_cpp/c_program_entry.h"

namespace zelk {

TSprache0Class TProgramEntry_C::GetPrapTypeSprachClass() const { return TSprache0Class::Of<TC>(); }

std::string TC::FormatVariablenName(const TMsr& variable) const {
    return TProgramEntry_C::DataAccessText(variable);
}

void TC::WriteFBInvocation(TFunctionBlock& block) {
    TMsrFunctionBlock& fb = *block.Block;
    WriteBlockInputs(block, false);
    // A standard block's function is its type in lower case, a user block's
    // its type name as it is.
    const std::string type = TProgramEntry_C::GetFBTypeString(fb);
    Ausgabe(
        Format("%s(&%s)", fb.GetIsStandardFB() ? LowerCase(type) : type, FormatVariablenName(fb)),
        "", true, true, 1);
    WriteBlockOutputs(block, 0);
}

} // namespace zelk
