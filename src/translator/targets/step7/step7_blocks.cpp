// The STEP 7 blocks of a member: which blocks each member type gets, their
// frames (header lines and ends) and their variable sections.

#include "translator/targets/step7/step7_program_entry.h"

#include "shared/clock.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"
#include "shared/tools.h"
#include "statemachine/instances.h"
#include "statemachine/msr_list.h"
#include "translator/language_objects.h"
#include "translator/s7_texts.h"
#include "translator/targets/s7_entries.h"

namespace zelk {

namespace {

// A text on one line: line breaks would end a declaration or a title.
std::string OneLine(std::string text) {
    // Each character is replaced in place, so a CR LF pair becomes two blanks and the length stays
    // the same.
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

// Goes into the title of each block, so translating an unchanged member again still changes its
// title line.
std::string BuildTime() { return DateTimeToStr(NowLocal()); }

bool IsFBType(TMemberType type) { return type == etTypeForeignFB || type == etTypePrapFB; }

// A variable of a type that calls a function (a call-function type).
bool OfCallFunctionType(const TMsr& v) {
    // Either sign is enough: the variable's own member type or the name of its type.
    return v.MemberType == etCallFunction || v.TypeName == strMemberType[etCallFunction];
}

}  // namespace

// A missing key reads as an empty text, which the translation methods below take as "no number
// given".
std::string TProgramEntry_Step7::S7Key(const char* key) const {
    return MsrList->LanguageDefinitions->ReadString(Section, key, "");
}

// Reads NoOnline, so the Translate methods must set it before they write anything: the variable
// sections and the block tails both ask here.
bool TProgramEntry_Step7::WithOnlineStream() const {
    const std::int32_t config = Globals().S7.SoftwareConfig;
    return !NoOnline && config >= 20 && config <= 24;
}

// The shared base has no limit to give. TProgramEntry_S7_300 overrides this; for S7-400 the
// statement writer holds the number.
std::int32_t TProgramEntry_Step7::MaxDB_Nr() const {
    AbstractError("TProgramEntry_Step7.MaxDB_Nr");
}

std::string TProgramEntry_Step7::FormatDeclarationFileName(const std::string& name) const {
    return name + DeclarationFileExt();
}

std::string TProgramEntry_Step7::FormatImplementationFileName(const std::string& name) const {
    return name + ImplementationFileExt();
}

// ---------------------------------------------------------------- translation

void TProgramEntry_Step7::TranslatePrAP(bool noOnline) {
    NoOnline = noOnline;
    // Number and writer are checked before the first line is written, so a refused member leaves
    // no half-finished block behind.
    if (S7Key("FBNumber").empty())
        throw Exception(Format("No FB number given to FB \"%s\"", GetName()));
    if (!LanguageObject)
        throw Exception(Format("internal error: the FB \"%s\" has no statement writer.", GetName()));
    WriteDeclarationDB();
    WriteDeclarationFB();
    WriteInstanceDBs();
    // From here on the lines form one block and must stay in this order: header, variable sections
    // up to BEGIN and NETWORK, statements, tail.
    WriteImplementationFB(GetName());
    WriteVariablesDeclarationFB();
    LanguageObject->WritePrap();
    WriteTailFB();
}

void TProgramEntry_Step7::TranslateTypeProgram(bool noOnline) {
    NoOnline = noOnline;
    // Exactly one of the two numbers must be given; it decides both the header and the tail of the
    // block.
    const bool asFB = !S7Key("FBNumber").empty();
    const bool asFC = !S7Key("FCNumber").empty();
    if (!asFB && !asFC)
        throw Exception(Format("Neither FB nor FC number given to programm \"%s\"", GetName()));
    // Both blocks would open one inside the other.
    if (asFB && asFC)
        throw Exception(Format("Both an FB and an FC number are given to programm \"%s\"; "
                               "delete one of them.",
                               GetName()));
    WriteDeclarationDB();
    WriteDeclarationFB();
    WriteInstanceDBs();
    if (asFB)
        WriteImplementationFB(GetName());
    else
        WriteProgrImplementationAsFC(GetName());
    WriteVariablesDeclarationFB();
    // firstCall is passed to WriteInstancesDict first and then to WriteProgramStream, so the calls
    // have to be written before the stream.
    std::int32_t firstCall = 0;
    WriteInstancesDict(firstCall);
    // Without the stream, the key is deleted so that no FirstByteCount from an earlier translation
    // stays in the definitions.
    if (WithOnlineStream())
        WriteProgramStream(firstCall);
    else
        MsrList->LanguageDefinitions->DeleteKey(LanguageShortCut(Globals().ProjectLanguage),
                                                "FirstByteCount");
    // Must make the same choice as the header above, or a FUNCTION would be closed as a
    // FUNCTION_BLOCK.
    if (asFB)
        WriteTailFB();
    else
        WriteTailProgrAsFC();
}

// Foreign function blocks and functions get a whole block, system blocks only a declaration. Other
// member types write nothing and raise no error.
void TProgramEntry_Step7::TranslateFunction(bool noOnline) {
    NoOnline = noOnline;
    switch (MemberType) {
    case etTypeForeignFB:
        if (S7Key("FBNumber").empty())
            throw Exception(Format("No FB number given to Foreign FB \"%s\"", GetName()));
        WriteDeclarationFB();
        WriteImplementationFB(GetName());
        WriteVariablesDeclarationFB();
        // Here the writer is optional, unlike in TranslatePrAP: without one the block consists of
        // its frame and variables with no statements.
        if (LanguageObject) LanguageObject->WriteFunction();
        WriteTailFB();
        break;
    case etTypeSystemFB:
        // One of the two numbers is enough; the member is refused only when both are missing.
        if (S7Key("FCSyNumber").empty() && S7Key("SFCNumber").empty())
            throw Exception(Format("No number given to FC/SFC \"%s\"", GetName()));
        WriteDeclarationFC();
        break;
    case etFunction:
        if (S7Key("FCNumber").empty())
            throw Exception(Format("No FC number given to FC \"%s\"", GetName()));
        WriteDeclarationFC();
        WriteImplementationFC(GetName());
        WriteVariablesDeclarationFC();
        if (LanguageObject) LanguageObject->WriteFunction();
        WriteTailFC();
        break;
    default: break;
    }
}

// Finds out the kind of derived type from the keys in the language's section. A structure is
// written as a TYPE block; arrays and strings are only collected in the build's DDT_List.
void TProgramEntry_Step7::TranslateStructures() {
    const TMappedIniFile& definitions = *MsrList->LanguageDefinitions;
    TStringList keys;
    definitions.ReadSection(LanguageShortCut(Globals().ProjectLanguage), keys);
    // All keys are searched as one text, so a type name is also found as part of a longer key.
    const std::string text = keys.Text();
    if (text.find(strDataType[dtStruct]) != std::string::npos) {
        // -1 stands for a missing number, so a stored -1 is refused as well.
        if (definitions.ReadInteger(Section, "UDTNumber", -1) == -1)
            throw Exception(Format("No UDT number given to member \"%s\"", GetName()));
        WriteDeclarationUDT();
        TStringList& out = *Implementation;
        out.Add(Format("TYPE  \"%s\"", GetName()));
        out.Add("  STRUCT");
        for (std::int32_t i = 0; i < MsrList->Count(); ++i) {
            const TMsr& v = *MsrList->GetMsr(i);
            const std::string type = Step7TypeText(v, v.TypeName, true);
            out.Add(Format("   %s : %s ;", v.Name, type));
        }
        out.Add("  END_STRUCT");
        out.Add("END_TYPE");
        return;
    }
    TStringList* types = Globals().DDT_List;
    if (!types) return;  // outside a build nothing collects them
    const std::string section = LanguageShortCut(Globals().ProjectLanguage);
    // The kinds are tested independently: a section with both gives two entries, each of the form
    // "name: definition".
    for (const char* kind : {"ARRAY", "STRING"})
        if (text.find(kind) != std::string::npos)
            types->Add(GetName() + ": " + definitions.ReadString(section, kind, ""));
}

// ---------------------------------------------------------------- block frames

void TProgramEntry_Step7::WriteImplementationFB(const std::string& name) {
    // Opens the block only; WriteTailFB must close it after the variable sections and statements.
    Implementation->Add(Format("FUNCTION_BLOCK  \"%s\"", name));
    Implementation->Add(Format("TITLE = %s (%s)", OneLine(MsrList->Description), BuildTime()));
    Implementation->Add(Format("VERSION : %s", Version));
}

// For a program that has an FC number. Such a block returns nothing, hence the fixed VOID.
void TProgramEntry_Step7::WriteProgrImplementationAsFC(const std::string& name) {
    Implementation->Add(Format("FUNCTION  \"%s\" : %s", name, "VOID"));
    Implementation->Add(Format("TITLE =  %s (%s)", OneLine(MsrList->Description), BuildTime()));
    Implementation->Add(Format("VERSION : %s", Version));
}

// The return type is that of the variable with the function's own name, compared without regard to
// case. The first match counts; without one the function is VOID.
void TProgramEntry_Step7::WriteImplementationFC(const std::string& name) {
    std::string result = "VOID";
    for (std::int32_t i = 0; i < MsrList->Count(); ++i) {
        const TMsr& v = *MsrList->GetMsr(i);
        if (UpperCase(v.Name) == UpperCase(name)) {
            result = SectionTypeText(v);
            break;
        }
    }
    Implementation->Add(Format("FUNCTION  \"%s\" :  %s", name, result));
    Implementation->Add(Format("TITLE =  %s (%s)", OneLine(MsrList->Description), BuildTime()));
    Implementation->Add(Format("VERSION : %s", Version));
}

void TProgramEntry_Step7::WriteImplementationDB(const std::string& name) {
    Implementation->Add(Format("DATA_BLOCK  \"%s\"", name));
    // The title repeats the block's name, while the other block headers carry the member's
    // description.
    Implementation->Add(Format("TITLE =  %s (%s)", name, BuildTime()));
    Implementation->Add(Format("VERSION : %s", Version));
}

void TProgramEntry_Step7::WriteTailFB() {
    // The stream and the library rows belong inside the block, so both come before the end line. A
    // program built as FB also ends here, but gets no stream from this line because its member
    // type is not a function block.
    if (IsFBType(MemberType) && WithOnlineStream()) WriteFunctionBlockStream();
    WriteLibraryRows();
    Implementation->Add(_SENDFUNCTIONBLOCK);
}

void TProgramEntry_Step7::WriteTailProgrAsFC() {
    WriteLibraryRows();
    Implementation->Add(_SENDFUNCTION);
}

void TProgramEntry_Step7::WriteTailFC() {
    WriteLibraryRows();
    Implementation->Add(_SENDFUNCTION);
}

// A data block holds no statements, so BEGIN is not followed by a NETWORK line as in the code
// blocks.
void TProgramEntry_Step7::WriteVariablesDeclarationDB() { Implementation->Add(_SBEGIN); }

void TProgramEntry_Step7::WriteTailDB() {
    Implementation->Add("END_DATA_BLOCK");
    Implementation->Add("");
}

// ---------------------------------------------------------------- variable sections

void TProgramEntry_Step7::WriteVariablesDeclarationFB() {
    WriteStructByStorageType(ioIn, "VAR_INPUT");
    WriteStructByStorageType(ioOut, "VAR_OUTPUT");
    WriteStructByStorageType(ioInAndOut, "VAR_IN_OUT");
    WriteStructByStorageType(ioLocalStatic, "VAR");
    WriteStructByStorageType(ioLocalTemp, "VAR_TEMP");
    Implementation->Add(_SBEGIN);
    Implementation->Add(_SNETWORK);
    Implementation->Add("");  // the statement writer's first line
}

// Has no VAR section: a STEP 7 function has no instance data block in which static variables could
// live.
void TProgramEntry_Step7::WriteVariablesDeclarationFC() {
    WriteStructByStorageType(ioIn, "VAR_INPUT");
    WriteStructByStorageType(ioOut, "VAR_OUTPUT");
    WriteStructByStorageType(ioInAndOut, "VAR_IN_OUT");
    WriteStructByStorageType(ioLocalTemp, "VAR_TEMP");
    Implementation->Add(_SBEGIN);
    Implementation->Add(_SNETWORK);
    Implementation->Add("");
}

// Writes one section with its keyword and END_VAR, or nothing if it would be empty. With the
// online stream on, it then adds the automatic variable for this keyword, opening a section for it
// if none was written.
void TProgramEntry_Step7::WriteStructByStorageType(TStorageType storage,
                                                   const std::string& keyword) {
    TStringList& out = *Implementation;
    const bool statics = storage == ioLocalStatic;
    std::int32_t section = -1;  // the keyword line of the section written
    // Statics also need a section when the member has no static variable of its own but instances
    // to declare.
    if (HasStorage(storage) || (statics && NeedToWriteInstancesVarDeclaration())) {
        section = out.Add(keyword);
        WriteAllVariablesByStorageType(storage);
        if (statics && Instances) WriteInstancesVarDeclaration();
        // HasStorage can hold although each variable is skipped later on. If the keyword is still
        // the last line, say index 10 of 11 lines, nothing followed it and it is taken out again.
        if (section == out.Count() - 1) {
            out.Delete(section);
            section = -1;
        } else {
            out.Add("END_VAR");
        }
    }
    if (!WithOnlineStream()) return;
    // The variables of the online presentation's offset chain.
    std::string automatic;
    // Function blocks get one variable in VAR_IN_OUT and one in VAR_TEMP, programs one in VAR.
    // Other members and keywords leave the text empty, which ends the method.
    if (IsFBType(MemberType)) {
        if (keyword == "VAR_IN_OUT") automatic = "OffSet : INT; //aut. inserted";
        if (keyword == "VAR_TEMP") automatic = "RettAR1 : DWORD; //aut. inserted";
    } else if (MemberType == etTypeProgram && keyword == "VAR") {
        automatic = OffSetPgmDeclaration;
    }
    if (automatic.empty()) return;
    // Put directly behind the keyword, so the automatic variable is the first in its section,
    // ahead of the member's own.
    if (section >= 0) {
        out.Insert(section + 1, automatic);
    } else {
        out.Add(keyword);
        out.Add(automatic);
        out.Add("END_VAR");
    }
}

// Goes through the variables of one storage type, checks each and gathers the declaration lines.
// The checks come before the skips, so a variable that gets no line is still checked. The order of
// the branches matters: FirstRun variables first, then those with an initial value, then the rest.
void TProgramEntry_Step7::WriteAllVariablesByStorageType(TStorageType storage) {
    // Every static the code uses is declared: a PRAP block also declares its
    // first class state, which its state machine tests and resets whether
    // or not a FirstRun variable sets the initial state.
    const std::string member = GetName();
    const bool function = MemberType == etFunction;
    // Variables of a derived function-block type are declared in function
    // blocks and functions; programs and resources declare instances.
    const bool declaresDerived = IsFBType(MemberType) || function;
    TStringList lines;
    for (std::int32_t i = 0; i < MsrList->Count(); ++i) {
        const TMsr& v = *MsrList->GetMsr(i);
        if (v.StorageType != storage) continue;
        const std::size_t dot = v.Name.find('.');
        // For a name with a dot only the part behind the first dot is measured: "T1.Start" counts
        // as "Start".
        Name_Length(dot == std::string::npos ? v.Name : v.Name.substr(dot + 1), member);
        CheckTimerCounterUsage(v, storage, member);
        RefuseStringInitialValue(v, member, "STEP 7");
        // Names with a dot get the checks above but no declaration line of their own.
        if (dot != std::string::npos) continue;
        // The range relies on the order of TDataType from dtANY to dtLREAL; TIME and the standard
        // function blocks are admitted separately.
        const bool elementary = (v.DataType >= dtANY && v.DataType <= dtLREAL) ||
                                v.DataType == dtTIME || v.GetIsStandardFB();
        if (!elementary && !(declaresDerived && v.GetIsDerivedFB())) continue;
        // Edge trigger variables get no line, even if they passed the test above.
        if (v.DataType == dtR_Trig || v.DataType == dtF_Trig || v.DataType == dtRF_Trig) continue;

        const std::string type = SectionTypeText(v);
        std::string comment = OneLine(v.Comment);
        if (StartsWith(v.Name, strFirstrun)) {
            // As a parameter, a FirstRun variable starts as TRUE with a fixed comment; its own
            // initial value and comment are not used.
            if (storage == ioIn || storage == ioInAndOut) {
                lines.Add(Format("%s : %s := %s; // %s", v.Name, type, _STRUE,
                                 Comment("Makes Initial State")));
            } else if (storage == ioLocalStatic) {
                // A static FirstRun variable is declared only if no other variable of the member
                // has the same name, whatever its storage type, since a second declaration would
                // clash.
                bool twice = false;
                for (std::int32_t k = 0; k < MsrList->Count() && !twice; ++k) {
                    const TMsr& other = *MsrList->GetMsr(k);
                    twice = other.VarKey != v.VarKey && other.Name == v.Name;
                }
                if (!twice)
                    lines.Add(Format("%s : %s := %s; // %s", v.Name, type, GetInitialValue(v),
                                     comment));
            } else {
                // FirstRun in another storage type is reported and not declared.
                ShowFirstRunUsage(member);
            }
            continue;
        }
        // A variable recognised here gets no line in this section.
        if (FirstRunMisspelt(v, member)) continue;
        if (!v.InitialValue().empty()) {
            // The message does not stop the translation: the line with the initial value is still
            // written.
            if (function)
                MessageDlg("An initial value is not allowed in functions!\n\r Look for the "
                           "variable " +
                               v.Name + "\n\r belonging to the member " + member + ".",
                           mtError, mbOKOnly());
            lines.Add(Format("%s : %s := %s; // %s", v.Name, type, GetInitialValue(v), comment));
            continue;
        }
        // Its type already stands in the header that WriteImplementationFC writes.
        if (function && UpperCase(v.Name) == UpperCase(member)) continue;  // its return value
        // A bare structure or array type name gives no usable declaration, so these variables are
        // passed over.
        if (v.TypeName == strDataType[dtStruct] || v.TypeName == strDataType[dtArray]) continue;
        if (OfCallFunctionType(v)) continue;
        const std::string line = Format("%s : %s; // %s", v.Name, type, comment);
        // Compares the whole line with its comment, and only within this section, so a variable
        // listed twice in the same way is declared once.
        if (lines.IndexOf(line) < 0) lines.Add(line);
    }
    // Only now do the lines reach the block; if one of the checks throws, none of this section's
    // variables has been added.
    Implementation->AddStrings(lines);
}

}  // namespace zelk
