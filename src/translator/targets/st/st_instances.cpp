// The body of a Structured Text program: the calls of the instances it owns,
// each with its actual parameters, and, with the online presentation, the
// byte offset handed from instance to instance. The program's VAR_EXTERNAL
// section is cut down to the externals the calls use.

#include "translator/targets/st/st_program_entry.h"

#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"
#include "shared/string_list.h"
#include "shared/tools.h"
#include "statemachine/instances.h"
#include "statemachine/msr_list.h"
#include "statemachine/operand.h"
#include "translator/targets/st/st_stream_declarations.h"
#include "translator/targets/st/st_texts.h"
#include "translator/targets/st/st_writer.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace zelk {

namespace {

// Var keys of a formal parameter's actual: -1 for none, a constant given as
// text, and from here on keys of variables the translator generated, which
// take no actual.
constexpr std::int32_t kConstantActual = TFormalParam::ActualByName;
constexpr std::int32_t kFirstGeneratedKey = 10000000;

// Externals every call keeps: the link and the stream of the online
// presentation.
bool IsPresentationExternal(const std::string& name) {
    return name == "ConnValid" || name == "ConnID" || name == "ONLPRES_ARRAY" ||
           name == strOffSetPgm || name == strOffSetResource;
}

// The first line equal to text (exactly), from the position on; -1 if none.
int FindLine(const TStringList& lines, const std::string& text, int from = 0) {
    for (int i = from; i < lines.Count(); ++i)
        if (lines[i] == text) return i;
    return -1;
}

// The formal parameters of the input, output and in-out sections, in order.
std::vector<const TFormalParam*> CallParameters(const TInstanceEntry& instance) {
    std::vector<const TFormalParam*> params;
    for (TStorageType usage : {ioIn, ioOut, ioInAndOut})
        for (std::int32_t i = 0; i < instance.Count(); ++i) {
            const TFormalParam* formal = instance.GetFormalParams(i);
            if (formal->StorageType == usage) params.push_back(formal);
        }
    return params;
}

}  // namespace

void TProgramEntry_ST1131::WriteInstancesDict(std::int32_t& position) {
    position = -1;
    if (!ExternalLines) ExternalLines = std::make_unique<TStringList>();
    if (!CallLines) CallLines = std::make_unique<TStringList>();
    const std::int32_t instances = Instances ? Instances->Count() : 0;
    for (std::int32_t i = 0; i < instances; ++i) WriteInstance(*Instances->GetInstanceEntry(i));
    // The first call's line, looked up once the declarations above it are
    // final: the attachment puts the program's offsets there.
    const auto firstCall = [&] {
        int line = -1;
        for (std::int32_t i = 0; i < instances && line < 0; ++i)
            line = FindLine(*Implementation, Instances->GetInstanceEntry(i)->MemberName + "(");
        return line;
    };
    if (firstCall() < 0) {
        if (const int at = FindLine(*ExternalLines, st_stream::kOnlineArray); at >= 0)
            ExternalLines->Delete(at);
        if (const int at = FindLine(*Implementation, st_stream::kProgramOffset); at >= 0)
            Implementation->Delete(at);
    }

    const int section = FindLine(*Implementation, "VAR_EXTERNAL");
    const int end = section < 0 ? -1 : FindLine(*Implementation, "END_VAR", section + 1);
    if (end >= 0) {
        for (int i = end - 1; i > section; --i) Implementation->Delete(i);
        if (ExternalLines->Empty()) {
            Implementation->Delete(section + 1);  // END_VAR
            Implementation->Delete(section);
        } else {
            for (int i = 0; i < ExternalLines->Count(); ++i)
                Implementation->Insert(section + 1 + i, (*ExternalLines)[i]);
        }
    }
    position = firstCall();
}

void TProgramEntry_ST1131::WriteInstance(const TInstanceEntry& instance) {
    if (instance.MemberType == etTypeStructure || instance.MemberType == etInstanceStructure)
        return;
    const std::int32_t head = Implementation->Add(instance.MemberName + "(");
    CallLines->Clear();
    WriteParamDict(instance, head);
    const std::int32_t last = Implementation->Count() - 1;
    std::string line = (*Implementation)[last];
    if (!line.empty() && line.back() == ',') line.pop_back();
    Implementation->SetStrings(last, line + ");");
    Implementation->AddStrings(*CallLines);
}

void TProgramEntry_ST1131::CollectExternals(const std::string& actualName) {
    const int section = FindLine(*Implementation, "VAR_EXTERNAL");
    if (section < 0) return;
    const std::string owner = actualName.substr(0, actualName.find('.'));
    for (int i = section + 1; i < Implementation->Count(); ++i) {
        const std::string& line = (*Implementation)[i];
        if (line == "END_VAR") break;
        const std::string name = DeleteSpace(line.substr(0, line.find(':')));
        const bool used = (!name.empty() && actualName.find(name) != std::string::npos) ||
                          name == owner || IsPresentationExternal(name);
        if (used && FindLine(*ExternalLines, line) < 0) ExternalLines->Add(line);
    }
}

std::string TProgramEntry_ST1131::ConstantActual(const TMsr& formal,
                                                 const std::string& text) const {
    const TDataType type = formal.DataType;
    if ((type >= dtBOOL && type <= dtLREAL) || type == dtTIME) return IECLiteral(type, text);
    std::string value = Trim(text);
    if (type == dtString) {
        // The text as the engineer typed it, with or without its quotes.
        if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return IECStringLiteral(value);
    }
    // An enumeration value ("Color#Red") and the like: a single word.
    const bool word = !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '#';
    });
    if (!word)
        throw Exception(Format("The constant \"%s\" given to the parameter \"%s\" of the member "
                               "\"%s\" is no literal of the data type %s.",
                               text, formal.Name, GetName(), strDataType[type]));
    return value;
}

void TProgramEntry_ST1131::WriteParamDict(const TInstanceEntry& instance, std::int32_t headLine) {
    const std::string& name = instance.MemberName;
    const bool function = instance.MemberType == etCallFunction;
    const bool online = !PresentationOff && !function;
    const bool phoenix = Globals().ProjectLanguage == Lng_ST_Phoenix;
    const std::int32_t mode = OutputAssignmentMode();
    const std::vector<const TFormalParam*> params = CallParameters(instance);
    const auto realKey = [](std::int32_t key) { return key >= 0 && key <= kFirstGeneratedKey; };

    // The assignments behind the call: the outputs in mode 2, then the
    // in-outs of the Phoenix variant, then the offset handed back. They are
    // set up also when writing the parameters fails.
    std::vector<std::string> outputs;
    std::vector<std::string> after;
    struct TCallEnd {
        TProgramEntry_ST1131& Entry;
        std::vector<std::string>& Outputs;
        std::vector<std::string>& After;
        const std::string& Name;
        bool Online;
        ~TCallEnd() {
            for (const std::string& line : Outputs) Entry.CallLines->Add(line);
            for (const std::string& line : After) Entry.CallLines->Add(line);
            if (Online)
                Entry.CallLines->Add(
                    Format("%s %s %s;", strOffSetPgm, ":=", Name + "." + strOffSet));
        }
    } callEnd{*this, outputs, after, name, online};

    for (const TFormalParam* formal : params)
        if (realKey(formal->ActualVarKey))
            CollectExternals(
                MsrList->GetMsrByVarKey(formal->ActualVarKey, name, formal->Name)->Name);

    // The offset goes in before the parameter that ends the in-out section,
    // or behind the others when there is none.
    const TFormalParam* lastInOut = nullptr;
    for (const TFormalParam* formal : params)
        if (formal->StorageType == ioInAndOut) lastInOut = formal;
    const std::string offset = Format("%s %s %s,", strOffSet, ":=", strOffSetPgm);

    for (const TFormalParam* formal : params) {
        if (online && formal == lastInOut) Implementation->Add(offset);
        const std::string& f = formal->Name;
        const std::int32_t key = formal->ActualVarKey;
        if (key == kConstantActual) {
            Implementation->Add(
                Format("%s %s %s,", f, ":=", ConstantActual(*formal, formal->ActualName)));
            continue;
        }
        if (key < 0) {  // no actual
            MessageDlg("No VarKey:  " + instance.Description + "  /  " + f, mtWarning, mbOKOnly());
            continue;
        }
        if (!realKey(key)) continue;  // generated by the translator
        const TMsr& actual = *MsrList->GetMsrByVarKey(key, name, f);
        const std::string a = FormatVariablenName(actual);
        if (formal->DataType != actual.DataType)
            throw DataTypeMismatch(f, formal->DataType, actual.Name, actual.DataType);
        if (formal->StorageType == ioOut) {
            if (f == name)  // the function's result
                Implementation->SetStrings(headLine, a + " := " + name + "(");
            else if (mode == 1)
                Implementation->Add(Format("%s %s %s,", f, "=>", a));
            else
                outputs.push_back(Format("%s %s %s;", a, ":=", name + "." + f));
            continue;
        }
        if (phoenix && function) {
            Implementation->Add(a + ",");
            continue;
        }
        Implementation->Add(Format("%s %s %s,", f, ":=", a));
        if (phoenix && formal->StorageType == ioInAndOut)
            after.push_back(Format("%s %s %s;", a, ":=", name + "." + f));
    }
    if (online && !lastInOut) Implementation->Add(offset);
}

}  // namespace zelk
