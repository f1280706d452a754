// The instances of a member in STEP 7: instance data blocks, multi-instances
// among the statics, and the calls of the instances with their parameters.

#include "translator/targets/step7/step7_program_entry.h"

#include "shared/format.h"
#include "shared/interaction/user_interaction.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"
#include "statemachine/instances.h"
#include "statemachine/msr_list.h"
#include "translator/targets/s7_entries.h"

#include <vector>

namespace zelk {

namespace {

// The in/out that hands a function-block instance its place in the stream.
constexpr char kOffSetParameter[] = "OffSet := #OffSetPgm,";

}  // namespace

// A missing key reads as an empty string, so callers test empty() to learn whether the instance
// has, for example, a DBNumber.
std::string TProgramEntry_Step7::InstanceKey(const TInstanceEntry& instance, const char* key) {
    return instance.LanguageDefinitions->ReadString(Section, key, "");
}

// Reads the definitions of the instance's type, where InstanceKey reads those of the single
// instance; SFCNumber and FCSyNumber are asked here, DBNumber there.
std::string TProgramEntry_Step7::TypeKey(const TInstanceEntry& instance, const char* key) {
    return instance.TypeDefinitions->ReadString(Section, key, "");
}

// Writes one data block for each instance that has a DBNumber, in list order. The four steps build
// the block's text in sequence: head, quoted type name, declarations, tail.
void TProgramEntry_Step7::WriteInstanceDBs() {
    if (!Instances) return;
    for (std::int32_t i = 0; i < Instances->Count(); ++i) {
        const TInstanceEntry& instance = *Instances->GetInstanceEntry(i);
        if (instance.MemberType == etCallFunction || InstanceKey(instance, "DBNumber").empty())
            continue;
        WriteImplementationDB(instance.MemberName);
        Implementation->Add(Format("\"%s\"", instance.TypeName));
        WriteVariablesDeclarationDB();
        WriteTailDB();
    }
}

// An instance without a DBNumber has no data block of its own and is declared among the member's
// statics instead.
bool TProgramEntry_Step7::NeedToWriteInstancesVarDeclaration() const {
    if (!Instances) return false;
    for (std::int32_t i = 0; i < Instances->Count(); ++i)
        if (InstanceKey(*Instances->GetInstanceEntry(i), "DBNumber").empty()) return true;
    return false;
}

// Instances must be set before this call, since it is not tested here;
// NeedToWriteInstancesVarDeclaration answers false without it.
void TProgramEntry_Step7::WriteInstancesVarDeclaration() {
    // Searches the lines written so far. The blank and colon after the name keep "Motor" from
    // matching a line that starts with "Motor1 :".
    const auto declared = [this](const std::string& name) {
        for (const std::string& line : *Implementation)
            if (StartsWith(line, name + " :")) return true;
        return false;
    };
    // The outer loop makes two passes, so all structures stand before the function blocks, each
    // kind in list order.
    for (const TMemberType kind : {etInstanceStructure, etInstanceFB})
        for (std::int32_t i = 0; i < Instances->Count(); ++i) {
            const TInstanceEntry& instance = *Instances->GetInstanceEntry(i);
            if (instance.MemberType != kind || !InstanceKey(instance, "DBNumber").empty())
                continue;
            // A function block whose name already has a declaration line is skipped, so the same
            // name is not declared twice by this pass.
            if (kind == etInstanceFB && declared(instance.MemberName)) continue;
            Implementation->Add(Format("%s : \"%s\";", instance.MemberName, instance.TypeName));
        }
}

void TProgramEntry_Step7::WriteInstancesDict(std::int32_t& firstCall) {
    if (!Instances) return;
    for (std::int32_t i = 0; i < Instances->Count(); ++i)
        WriteInstance(*Instances->GetInstanceEntry(i), firstCall);
    if (firstCall != -1) return;
    // Only functions are called: no instance takes part in the offset chain.
    TStringList& out = *Implementation;
    const int at = out.IndexOf(OffSetPgmDeclaration);
    // The declaration goes only when it stands alone between VAR and END_VAR. The bounds tests
    // come first so that both neighbours exist before they are read.
    if (at > 0 && at + 1 < out.Count() && out[at - 1] == "VAR" && out[at + 1] == "END_VAR")
        out.Delete(at);
}

void TProgramEntry_Step7::WriteInstance(TInstanceEntry& instance, std::int32_t& firstCall) {
    // This must precede the early returns, so that a list holding only structures or functions
    // still ends at -1 and WriteInstancesDict can drop the offset declaration.
    if (firstCall == 0) firstCall = -1;
    if (instance.MemberType == etInstanceStructure || instance.MemberType == etTypeStructure)
        return;
    const bool withDB = !InstanceKey(instance, "DBNumber").empty();
    const bool callFunction = !withDB && instance.MemberType == etCallFunction;
    // Functions whose type has an SFCNumber get no call here.
    if (callFunction && !TypeKey(instance, "SFCNumber").empty()) return;
    // The parameter lines first: without any the call has no list.
    const std::vector<std::string> parameters = ParamLines(instance);
    TStringList& out = *Implementation;
    const bool withList = !parameters.empty();
    const std::string& type = instance.TypeName;
    const std::string& name = instance.MemberName;
    if (withDB) {
        // Count() before the Add is the index of the CALL line: with 12 lines present, firstCall
        // becomes 12. Later calls find a value other than -1 and leave it alone.
        if (firstCall == -1) firstCall = out.Count();
        // An instance with its own data block is called by type and block symbol, both quoted.
        out.Add(Format("CALL \"%s\", \"%s\" %s", type, name, withList ? "(" : ";"));
    } else if (callFunction) {
        // A function call leaves firstCall untouched, because functions stay outside the offset
        // chain.
        out.Add(withList ? Format("CALL %s ( //%s", type, instance.Description)
                         : Format("CALL %s; //%s", type, instance.Description));
    } else {
        if (firstCall == -1) firstCall = out.Count();
        // A multi-instance is called by its static name with #, matching the name declared by
        // WriteInstancesVarDeclaration.
        out.Add(withList ? Format("CALL #%s ( //%s", name, instance.Description)
                         : Format("CALL #%s; //%s", name, instance.Description));
    }
    if (!withList) return;
    for (const std::string& line : parameters) out.Add(line);
    out.Add(");");
}

// Adds the bare parameter lines, without the CALL line or the closing bracket that WriteInstance
// puts around them.
void TProgramEntry_Step7::WriteParamDict(TInstanceEntry& instance) {
    for (const std::string& line : ParamLines(instance)) Implementation->Add(line);
}

// Collects the parameters in five groups and joins them as inputs, results, outputs, special,
// in/outs, whatever their order in the instance. Each line is built with a trailing comma, and the
// last one loses it: "A := #x," and "B := #y," end as "A := #x," and "B := #y". An empty result
// tells WriteInstance to write a call without a list.
std::vector<std::string> TProgramEntry_Step7::ParamLines(TInstanceEntry& instance) {
    std::vector<std::string> inputs, results, outputs, special, inOuts;
    // A program hands each function-block instance its place in the stream;
    // system blocks and functions take no part in it.
    const bool chained = WithOnlineStream() && MemberType == etTypeProgram &&
                         instance.MemberType == etInstanceFB &&
                         TypeKey(instance, "SFCNumber").empty() &&
                         TypeKey(instance, "FCSyNumber").empty();
    for (std::int32_t i = 0; i < instance.Count(); ++i) {
        const TFormalParam& formal = *instance.GetFormalParams(i);
        if (formal.StorageType != ioIn && formal.StorageType != ioOut &&
            formal.StorageType != ioInAndOut)
            continue;
        const std::int32_t key = formal.ActualVarKey;
        if (key == TFormalParam::ActualByName)
            RefuseCouplingByName(instance.MemberName, formal.ActualName);
        // An unconnected parameter is reported and left out, and the remaining ones are still
        // written.
        if (key == -1) {
            MessageDlg("No VarKey:  " + instance.Description + "  /  " + formal.Name, mtCustom,
                       mbOKOnly());
            continue;
        }
        // Other keys outside 0 to 10000000 are dropped without a message, so the variable lookup
        // below sees only keys in that range.
        if (key < 0 || key > 10000000) continue;
        const TMsr& actual = *MsrList->GetMsrByVarKey(key);
        // A type mismatch raises an exception; WriteInstance has not yet added its CALL line then,
        // so no half-written call is left behind.
        if (formal.DataType != actual.DataType)
            throw Exception(Format("Mismatch of Data Types: FORMAL \"%s / %s\" | ACTUAL \"%s / %s\"",
                                   formal.Name, formal.GetDataTypeAsString(), actual.Name,
                                   actual.GetDataTypeAsString()));
        const std::string operand = FormatVariablenName(actual);
        const std::string line = Format("%s := %s,", formal.Name, operand);
        switch (formal.StorageType) {
        // The RECORD input of SFC 14 is held back in the special group and so follows the outputs.
        case ioIn:
            (formal.Name == "RECORD" && TypeKey(instance, "SFCNumber") == "14" ? special : inputs)
                .push_back(line);
            break;
        case ioOut:
            // An output named like the type, in any case, is the function's return value: for type
            // "Scale", the output "SCALE" is written as RET_VAL.
            if (UpperCase(formal.Name) == UpperCase(instance.TypeName))
                results.push_back(Format("RET_VAL := %s,", operand));
            else if (formal.Name == "DPSTATUS" && TypeKey(instance, "FCSyNumber") == "2")
                special.push_back(line);
            else
                outputs.push_back(line);
            break;
        default:
            // The offset goes in ahead of the first in/out; the empty() test keeps it to one line.
            if (chained && inOuts.empty()) inOuts.push_back(kOffSetParameter);
            inOuts.push_back(line);
            break;
        }
    }
    // Covers a chained instance with no connected in/outs, which therefore still gets a list
    // holding the offset.
    if (chained && inOuts.empty()) inOuts.push_back(kOffSetParameter);
    std::vector<std::string> lines;
    for (const auto* group : {&inputs, &results, &outputs, &special, &inOuts})
        lines.insert(lines.end(), group->begin(), group->end());
    if (!lines.empty()) lines.back().pop_back();  // the last parameter ends the list
    return lines;
}

}  // namespace zelk
