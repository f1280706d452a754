/*
 * Writes a function block call as C: the inputs are assigned into the block's data, then the
 * function is called with the block's address, then the connected outputs are copied from that
 * data. This order matters, since the call reads the inputs and fills the outputs. A counter's CU
 * or CD input is first offered to MergeCounterInput, which extends an assignment already in
 * OutList; a new one is written when none is found.
 */
#include "translator/targets/c_writer.h"

#include "shared/format.h"
#include "shared/string_list.h"
#include "statemachine/msr_list.h"
#include "statemachine/statements.h"
#include "translator/targets/c_program_entry.h"

namespace zelk {

std::string TC::FormatVariablenName(const TMsr& variable) const {
    return TProgramEntry_C::DataAccessText(variable);
}

bool TC::MergeCounterInput(const std::string& access, TAriNode& actual) {
    // Must equal the written marker line exactly. Without a match, i ends past the list, the
    // second loop does not run and the result is false.
    const std::string mark = std::string(fTab) + fTab + Bef(_REM_) + "The post-state-machine list";
    std::int32_t i = 0;
    while (i < OutList->Count() && (*OutList)[i] != mark)
        ++i;
    for (++i; i < OutList->Count(); ++i) {
        const std::string& line = (*OutList)[i];
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.back() != ';') continue;
        // The length takes in " = ", so an access that is merely a prefix of a longer name does
        // not match.
        if (line.compare(start, access.size() + 3, access + " = ") != 0) continue;
        // The final semicolon is dropped before joining: "c.CU = x;" with actual y becomes "c.CU =
        // x || y;".
        const std::string merged =
            line.substr(0, line.size() - 1) + " || " + ExpressionText(actual) + ";";
        OutList->SetStrings(i, merged);
        return true;
    }
    return false;
}

void TC::WriteFBInvocation(TFunctionBlock& block) {
    TMsrFunctionBlock& fb = *block.Block;
    for (std::int32_t i = 0; i < block.Count(); ++i) {
        TAriParam& param = *block.GetParams(i);
        if (param.ParamStorage != ioIn || !param.Expression) continue;
        const std::string access = FormatVariablenName(*fb.GetParamByName(param.Name));
        if (param.Name == "CU" || param.Name == "CD") {
            if (MergeCounterInput(access, *param.Expression)) continue;
            Ausgabe(Format(" %s = ", access), "", false, false, 0);
        } else {
            Ausgabe(Format("%s = ", access), "", false, false, 0);
        }
        WriteAriNode(*param.Expression);
        Ausgabe("", "", true, true, 0);
    }
    // A standard block's function is its type in lower case, a user block's
    // its type name as it is.
    const std::string type = TProgramEntry_C::GetFBTypeString(fb);
    Ausgabe(
        Format("%s(&%s)", fb.GetIsStandardFB() ? LowerCase(type) : type, FormatVariablenName(fb)),
        "", true, true, 1);
    for (std::int32_t i = 0; i < block.Count(); ++i) {
        TAriParam& param = *block.GetParams(i);
        if (param.ParamStorage != ioOut || !param.Expression) continue;
        const auto* actual = dynamic_cast<TAriVariable*>(param.Expression.get());
        // An output connected to something other than a resolved variable has no target to assign
        // and is passed over.
        if (!actual || !actual->Msr) continue;
        // The output is read from the block's data.
        Ausgabe(FormatVariablenName(*actual->Msr), "", false, false, 0);
        Ausgabe(Format(" = %s", FormatVariablenName(*fb.GetParamByName(param.Name))), "", true,
                true, 0);
    }
}

} // namespace zelk
