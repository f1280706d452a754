/*
 * Writes a unit of the Phoenix variant as two texts: Structured Text in Implementation and an XML
 * pou element in Declaration. The unit methods open the pou and its interface, the language object
 * writes the body, and WriteDeclarationFB or WriteDeclarationFC then sorts the variables of
 * MsrList into groups and closes the interface. For blocks with online presentation,
 * WriteDeclarationFB also writes the attachment and keeps the block's byte range in the language
 * definitions, where a later translation finds it. For the BuR variant only the language class is
 * chosen here.
 */
#include "translator/targets/st/st_vendor_entries.h"

#include "shared/clock.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"
#include "shared/tools.h"
#include "statemachine/msr_list.h"
#include "translator/targets/st/plcopen_xml_text.h"
#include "translator/targets/st/st_stream_declarations.h"
#include "translator/targets/st/st_texts.h"

#include <algorithm>
#include <string>

namespace zelk {

namespace {

constexpr char kPhoenix[] = "ST-Phoenix";
constexpr char kAutomaticallyInserted[] = "automatically inserted";

// Compares plain ASCII ranges, so the answer does not depend on the locale and umlauts are no
// letters here.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// A processor type behind ON: a letter, then letters, digits and the "-"
// and "." of type names such as "ILC390PN2TX-IB"; nothing that could end
// the line or open a comment.
bool IsProcessorName(const std::string& text) {
    // The empty check must come first, as it guards the access to text[0].
    return !text.empty() && IsLetter(text[0]) &&
           std::all_of(text.begin(), text.end(), [](char c) {
               return IsLetter(c) || IsDigitChar(c) || c == '-' || c == '.';
           });
}

// A type text up to "::=", where the declaration of a named type begins.
std::string TypeNameOnly(const std::string& typeName) {
    // Without "::=" find gives npos and the whole text is returned; "TRec::=STRUCT" gives "TRec".
    return typeName.substr(0, typeName.find("::="));
}

// A variable without a type name of its own takes the name of its elementary data type.
std::string TypeNameOf(const TMsr& v) {
    return v.TypeName.empty() ? std::string(strDataType[v.DataType]) : v.TypeName;
}

// The initial value of the interface: a STRING's as its literal.
std::string InitialValueOf(const TMsr& v) {
    // An empty value stays empty, so that VariableElement leaves the initialValue element out
    // instead of declaring an empty string literal.
    if (v.DataType != dtString || v.InitialValue().empty()) return v.InitialValue();
    return IECStringValue(v.InitialValue());
}

// Depends on the order of TDataType: the standard blocks must stay together between dtTON and
// dtF_Trig.
bool IsStandardBlock(const TMsr& v) { return v.DataType >= dtTON && v.DataType <= dtF_Trig; }

bool IsInstanceOrCall(const TMsr& v) {
    return v.MemberType == etInstanceFB || v.MemberType == etCallFunction;
}

// One variable of an interface: name and group, its type element, the
// initial value (the declared text; none when empty) and the cleaned
// comment as documentation.
std::string VariableElement(const std::string& name, const std::string& group,
                            const std::string& typeElement, const std::string& initialValue,
                            const std::string& typeName, const std::string& comment) {
    // The name and group are escaped here, but typeElement is put in as it is and must already be
    // XML. The line break that ends the element is what TVarGroup::WriteTo relies on when it cuts
    // two characters.
    std::string element = "<variable name=\"" + XmlAttribute(name) + "\" group=\"" +
                          XmlAttribute(group) + "\"><type>" + typeElement + "</type>";
    if (!initialValue.empty())
        element += "<initialValue><simpleValue value=\"" +
                   XmlInitialValue(initialValue, typeName) + "\"/></initialValue>";
    element += XmlDocumentation(comment, true);
    element += "</variable>\r\n";
    return element;
}

// A variable group of an interface, written when it received an element.
struct TVarGroup {
    const char* Tag;
    std::string Elements;

    // Adds the element unless the group holds it already.
    void Add(const std::string& element) {
        // The whole element is compared, comment and initial value included, so only an exact
        // repetition is dropped.
        if (Elements.find(element) == std::string::npos) Elements += element;
    }
    void WriteTo(TStringList& lines) const {
        // An empty group writes no tags. The check also keeps the subtraction of 2 below from
        // running under zero.
        if (Elements.empty()) return;
        lines.Add(std::string("<") + Tag + " retain=\"false\">");
        // Each element ends its own line.
        lines.Add(Elements.substr(0, Elements.size() - 2));
        lines.Add(std::string("</") + Tag + ">");
    }
};

// The line must match in full, blanks and comment included. The result is the index of the first
// match, or -1.
int FindLine(const TStringList& lines, const std::string& text) {
    for (int i = 0; i < lines.Count(); ++i)
        if (lines[i] == text) return i;
    return -1;
}

// Whether a variable is left out of an interface: qualified names, and
// elements of an array without an initial value.
bool LeftOut(const TMsr& v) {
    // "a.b" is left out in any case; "a[3]" is left out only while it has no initial value.
    return Contains(v.Name, '.') || (v.InitialValue().empty() && Contains(v.Name, '['));
}

}  // namespace

// ---------------------------------------------------------------- classes

TSprache0Class TProgramEntry_PhoenixContactST::GetPrapTypeSprachClass() const {
    return TSprache0Class::Of<TPhoenixContactST>();
}

TSprache0Class TProgramEntry_BernUndRain_ST::GetPrapTypeSprachClass() const {
    return TSprache0Class::Of<TBernUndRain_ST>();
}

// The extension is appended, not exchanged: "Main.st" becomes "Main.st.xml".
std::string TProgramEntry_PhoenixContactST::FormatDeclarationFileName(
    const std::string& path) const {
    return path + ".xml";
}

std::string TProgramEntry_PhoenixContactST::DateAndTimeFc() { return XmlDateTime(); }

std::string TProgramEntry_PhoenixContactST::PouHead(const std::string& name,
                                                    const char* pouType) {
    // Only the start tag is written, so the pou element stays open. pouType goes in unescaped, as
    // the callers here pass fixed words.
    return "<pou name=\"" + XmlAttribute(name) + "\" pouType=\"" + pouType + "\" lastChange=\"" +
           DateAndTimeFc() + "\">";
}

// ---------------------------------------------------------------- units

void TProgramEntry_PhoenixContactST::Write_BEGIN_FB(const std::string& name) {
    // The interface opened here stays open while the block is written; WriteDeclarationFB adds the
    // variables and closes it.
    Declaration->Add(PouHead(name, "functionBlock"));
    Declaration->Add("<interface>");
    TProgramEntry_ST1131::Write_BEGIN_FB(name);
}

void TProgramEntry_PhoenixContactST::TranslatePrAP(bool noOnline) {
    if (!LanguageObject)
        throw EAccessViolation("The PRAP function block \"" + GetName() + "\" has no writer.");
    // Set before the heading and the variables are written, so the setting already holds for those
    // steps.
    PresentationOff = noOnline;
    Write_BEGIN_FB(GetName());
    WriteVariablesDeclarationFB(noOnline);
    LanguageObject->WritePrap();
    // Follows the body, because it adds the attachment to Implementation and then looks there for
    // the working variables that were kept.
    WriteDeclarationFB(noOnline);
    WriteTailFB();
}

void TProgramEntry_PhoenixContactST::TranslateTypeProgram(bool noOnline) {
    // Only the XML head is added here; the base class does the program's translation.
    Declaration->Add(PouHead(GetName(), "program"));
    Declaration->Add("<interface>");
    TProgramEntry_ST1131::TranslateTypeProgram(noOnline);
}

void TProgramEntry_PhoenixContactST::TranslateFunction(bool noOnline) {
    // A member without a writer is passed over silently, unlike in TranslatePrAP, which raises an
    // exception.
    if (!LanguageObject) return;
    const std::string name = GetName();
    // A foreign block gets its XML head here, since it does not go through Write_BEGIN_FB.
    if (MemberType == etTypeForeignFB) {
        Declaration->Add(PouHead(name, "functionBlock"));
        Declaration->Add("<interface>");
        WriteImplementationFC(name);
        WriteVariablesDeclarationFB(noOnline);
        LanguageObject->WriteFunction();
        WriteDeclarationFB(noOnline);
        Implementation->Add("END_FUNCTION_BLOCK");
    } else if (MemberType == etFunction) {
        // For a function, WriteVariablesDeclarationFC writes the XML head, as the return type has
        // to be found first. WriteDeclarationFC may come behind END_FUNCTION because it writes
        // only to Declaration.
        WriteImplementationFC(name);
        WriteVariablesDeclarationFC();
        LanguageObject->WriteFunction();
        Implementation->Add("END_FUNCTION");
        WriteDeclarationFC();
    }
}

std::string TProgramEntry_PhoenixContactST::ProcessorRefusal(const TMappedIniFile& definitions,
                                                            const std::string& resource) {
    // The key may hold several fields separated by commas, and only the first one is the
    // processor: "ILC390PN2TX-IB,1" gives "ILC390PN2TX-IB". An empty string as result means that
    // the name is accepted; a missing key gives an empty name and is refused.
    const std::string fields = DeleteSpace(definitions.ReadString(kPhoenix, "Processor", ""));
    const std::string processor = fields.substr(0, fields.find(','));
    if (IsProcessorName(processor))
        return std::string();
    return Format("The processor \"%s\" of RESOURCE \"%s\" (key \"Processor\" of section "
                  "\"%s\") is no processor name that can stand behind ON.",
                  processor, resource, kPhoenix);
}

void TProgramEntry_PhoenixContactST::WriteImplementationRes() {
    // Reads the processor in the same way as ProcessorRefusal, so the name checked is the name
    // written. Keep the two in step.
    const std::string fields =
        DeleteSpace(MsrList->LanguageDefinitions->ReadString(kPhoenix, "Processor", ""));
    const std::string processor = fields.substr(0, fields.find(','));
    if (const std::string refusal = ProcessorRefusal(*MsrList->LanguageDefinitions, GetName());
        !refusal.empty())
        throw Exception(refusal);
    // Comes after the check, so a refused processor leaves no RESOURCE line behind. The
    // description passes through IECCommentText because it stands inside a comment.
    Implementation->Add("RESOURCE " + GetName() + " ON " + processor + "  (*" +
                        IECCommentText(Umlaut(MsrList->Description, false)) + "*)");
    Implementation->Add(Format("(* DATE & TIME :  %s *)", DateTimeToStr(NowLocal())));
}

// ---------------------------------------------------------------- function blocks

void TProgramEntry_PhoenixContactST::WriteDeclarationFB(bool noOnline) {
    // Works in a fixed order: settle the first byte, write the attachment, store the last byte,
    // then build the interface. The working variables can be looked up only once the attachment is
    // in Implementation.
    TGlobalSettings& g = Globals();
    const std::string name = GetName();
    PresentationOff = noOnline;

    // The block's byte range in the stream and its attachment.
    if (!noOnline) {
        TMappedIniFile& definitions = *MsrList->LanguageDefinitions;
        const std::string section = LanguageShortCut(g.ProjectLanguage);
        bool fromKey = false;
        // No running count, or finished task data, means that the block is translated on its own.
        // It then starts at the byte its resource stored. Otherwise the current count is stored
        // for that purpose: a block reached at 41 leaves "41", and a later single translation
        // starts at 41 again.
        if (g.ByteCount < 1 || g.TaskDataDone) {
            const std::string first = definitions.ReadString(section, "FirstByteCount", "");
            if (!first.empty()) {
                // A stored text that is no number leaves the current count unchanged, yet it still
                // counts as coming from the key.
                g.ByteCount = StrToIntDef(first, g.ByteCount);
                fromKey = true;
            } else {
                // This is a warning only; the translation goes on with the count as it stands.
                MessageDlg("You are translating the FB member " + name +
                               " as a single one\n\rand the result will become not "
                               "correct.\n\r   Please first translate the RESOUCE that contains "
                               "the FB.",
                           mtWarning, mbOKOnly());
            }
        } else {
            definitions.WriteString(section, "FirstByteCount", IntToStr(g.ByteCount));
        }
        // Must stand between the two steps around it: ByteCount has to hold the first byte before
        // the call, and the value read after it is stored as the last.
        WriteAttachmentOnlPres(*Implementation, *MsrList, EndOffset, -1);
        const std::string last = definitions.ReadString(section, "LastByteCount", "");
        const std::string now = IntToStr(g.ByteCount);
        // The new end is stored whenever it differs. The question appears only if an earlier end
        // was known and the start came from the key: with "60" stored and 64 reached, the block no
        // longer fits the range its resource gave it.
        if (last != now) {
            definitions.WriteString(section, "LastByteCount", now);
            if (!last.empty() && fromKey)
                MessageDlg("Did you change the FB " + name +
                               "? If it is so, then translate\n\rthe RESOUCE that contains the "
                               "FB,\n\rafterwards translate it as a single once more.",
                           mtInformation, mbOKOnly());
        }
        // Written straight to Declaration, so the external array stands in front of the groups
        // collected below.
        Declaration->Add("<externalVars retain=\"false\">");
        Declaration->Add(VariableElement("ONLPRES_ARRAY", "EXTERNAL",
                                         XmlTypeElement("TONLPRES_ARRAY", true), "",
                                         "", "Byte Stream Variable Of Resource"));
        Declaration->Add("</externalVars>");
    }

    // The variables by usage, in list order.
    TVarGroup local{"localVars", {}};
    TVarGroup input{"inputVars", {}};
    TVarGroup output{"outputVars", {}};
    TVarGroup inOut{"inOutVars", {}};
    // A combinational block does without the variable st_Mfz_001, which the loop below skips by
    // its name.
    const bool combinational = HasStateMachine() && IsCombinational();
    for (std::int32_t i = 0; i < MsrList->Count(); ++i) {
        const TMsr& v = *MsrList->GetMsr(i);
        if (LeftOut(v) || (combinational && v.Name == "st_Mfz_001")) continue;
        TVarGroup* group = nullptr;
        const char* groupName = "";
        // For any other storage type, continue moves on to the next variable of the list, so group
        // is set whenever the switch is left.
        switch (v.StorageType) {
        case ioIn: group = &input; groupName = "InputVars"; break;
        case ioOut: group = &output; groupName = "OutputVars"; break;
        case ioInAndOut: group = &inOut; groupName = "InOutVars"; break;
        case ioLocalStatic: group = &local; groupName = "LocalVars"; break;
        default: continue;
        }
        const std::string typeName = TypeNameOf(v);
        // A structure is referred to by name as a derived type, so a definition behind "::=" is
        // cut off. The uncut typeName still goes to VariableElement, which needs it for the
        // initial value.
        const bool structure = v.MemberType == etInstanceStructure;
        std::string type;
        if (structure)
            type = XmlTypeElement(TypeNameOnly(typeName), true);
        else if (IsStandardBlock(v) || IsInstanceOrCall(v))
            type = XmlTypeElement(typeName, true);
        else
            type = XmlTypeElement(TypeNameOnly(typeName));
        const std::string comment =
            structure ? Comment(v.Comment) : Umlaut(Comment(v.Comment), false);
        group->Add(VariableElement(v.Name, groupName, type, InitialValueOf(v), typeName, comment));
    }

    // The attachment's working variables that its declarations kept. The
    // body uses each of them, so they are declared whatever usage the last
    // variable of the list has.
    if (!noOnline) {
        // Declares a variable if its declaration line is found in Implementation, and returns
        // whether it was. The text must be exactly that of st_stream_declarations.h; a changed
        // blank there would make the variable vanish from the interface.
        const auto working = [&](const std::string& line, const std::string& variable,
                                 const std::string& type, bool derived) {
            if (FindLine(*Implementation, line) < 0) return false;
            local.Add(VariableElement(variable, "Local Static", XmlTypeElement(type, derived), "",
                                      type, kAutomaticallyInserted));
            return true;
        };
        working(st_stream::k16BitChange, "OnlPres16BitChange", "WORD", false);
        working(st_stream::k32BitChange, "OnlPres32BitChange", "DWORD", false);
        working(st_stream::kRealChange, "OnlPresRealChange", "REAL", false);
        // The instances are numbered without gaps from 1, and the first missing number ends the
        // search: with REAL_TO_BUF_1 and REAL_TO_BUF_2 present, the loop stops at 3.
        for (int k = 1;; ++k) {
            const std::string instance = Format("REAL_TO_BUF_%d", k);
            if (!working(instance + ":REAL_TO_BUF; (*automatically inserted*)", instance,
                         "REAL_TO_BUF", true))
                break;
        }
        working(st_stream::kRealREQ, "OnlPresRealREQ", "BOOL", false);
        working(st_stream::kRealDONE, "OnlPresRealDONE", "BOOL", false);
        working(st_stream::kRealERROR, "OnlPresRealERROR", "BOOL", false);
        working(st_stream::kRealSTATUS, "OnlPresRealSTATUS", "INT", false);
        working(st_stream::kByteIndex, "ByteIndex", "INT", false);
    }

    // The groups in their order, and the end of the interface.
    for (const TVarGroup* group : {&local, &output, &input, &inOut}) group->WriteTo(*Declaration);
    // Closes the interface that Write_BEGIN_FB or TranslateFunction opened.
    Declaration->Add("</interface>");
}

// ---------------------------------------------------------------- functions

void TProgramEntry_PhoenixContactST::WriteVariablesDeclarationFC() {
    const std::string name = GetName();
    const TMsr* result = nullptr;
    std::int32_t outputs = 0;
    for (std::int32_t i = 0; i < MsrList->Count(); ++i) {
        const TMsr* v = MsrList->GetMsr(i);
        // The first variable named like the function supplies the return type; later ones of that
        // name are ignored.
        if (!result && v->Name == name) result = v;
        if (v->StorageType == ioOut) ++outputs;
    }
    Declaration->Add(PouHead(name, "function"));
    // Without a variable named like the function there is no type to give
    // back; the Structured Text heading has refused such a function already,
    // so the interface then only leaves the optional return type out.
    if (result)
        Declaration->Add("<interface><returnType>" + XmlTypeElement(TypeNameOf(*result)) +
                         "</returnType>");
    else
        Declaration->Add("<interface>");

    // One output is tolerated without a message. The message only informs, and the function is
    // written all the same.
    if (outputs > 1 || HasStorage(ioInAndOut) || HasStorage(ioLocalTemp))
        MessageDlg("The language \"ST PhoenixContact\" does not allow\n\r VAR_OUTPUT and "
                   "VAR_IN_OUT in FUNCTIONs and VAR_TEMP in general.\n\rHINT: If \"DummyFlag\" "
                   "is the single VAR_TEMP then do not wary.",
                   mtInformation, mbOKOnly());
    // Functions are written without online presentation, whatever TranslateFunction was asked for.
    PresentationOff = true;
    // Inputs and static locals are the two usages declared here, the same two that
    // WriteDeclarationFC puts into the interface.
    WriteStructByStorageType(ioIn, "VAR_INPUT");
    WriteStructByStorageType(ioLocalStatic, "VAR");
    Implementation->Add("");
}

void TProgramEntry_PhoenixContactST::WriteDeclarationFC() {
    const std::string name = GetName();
    TVarGroup local{"localVars", {}};
    TVarGroup input{"inputVars", {}};
    // With a state machine no variables are collected, so both groups stay empty and write
    // nothing, but the interface is still closed below.
    if (!HasStateMachine()) {
        for (std::int32_t i = 0; i < MsrList->Count(); ++i) {
            const TMsr& v = *MsrList->GetMsr(i);
            // The variable named like the function is its return type.
            if (LeftOut(v) || v.Name == name) continue;
            // A function's interface holds only its inputs and locals.
            if (v.StorageType != ioIn && v.StorageType != ioLocalStatic) continue;
            const bool in = v.StorageType == ioIn;
            TVarGroup* group = in ? &input : &local;
            const char* groupName = in ? "InputVars" : "LocalVars";
            const std::string typeName = TypeNameOf(v);
            const std::string type = IsInstanceOrCall(v)
                                         ? XmlTypeElement(typeName, true)
                                         : XmlTypeElement(TypeNameOnly(typeName));
            group->Add(VariableElement(v.Name, groupName, type, InitialValueOf(v), typeName,
                                       Umlaut(Comment(v.Comment), false)));
        }
    }
    local.WriteTo(*Declaration);
    input.WriteTo(*Declaration);
    // Ends the interface that WriteVariablesDeclarationFC opened, with or without a return type.
    Declaration->Add("</interface>");
}

}  // namespace zelk
