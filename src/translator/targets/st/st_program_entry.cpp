/*
 * Builds the text of one Structured Text unit in Implementation, line by line from the heading
 * down. A translate operation for a block, function or program writes the heading, lets
 * WriteVariablesDeclarationFB go through the sections, and then hands over to the language
 * object's statements or the instance calls; a structure is written in one go without sections.
 * Each section passes through WriteStructByStorageType, which picks the variables by storage type
 * and sends their lines to AddDeclaration. The steps share PresentationOff, CurrentSection,
 * OwnNames and FDeclared, so their order matters: the VAR section collects the names that
 * VAR_EXTERNAL is checked against. Two variables may be added to the member's list on the way, and
 * a repeated translation recognises them.
 */
#include "translator/targets/st/st_program_entry.h"

#include "shared/clock.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"
#include "shared/tools.h"
#include "statemachine/instances.h"
#include "statemachine/msr_list.h"
#include "statemachine/state_machine.h"
#include "translator/targets/st/st_stream_declarations.h"
#include "translator/targets/st/st_texts.h"
#include "translator/targets/st/st_unit_state.h"
#include "translator/targets/st/st_writer.h"

namespace zelk {

namespace {

// Serves as comment and as measurement of the generated STATE variable; IsGenerated compares the
// measurement, so both uses must keep the same text.
constexpr char kStateComment[] = "Zustandsnummer";

// The types declared by name wherever they stand.
bool IsElementary(TDataType t) {
    // The range test depends on the order of the TDataType values: a type inserted between dtBOOL
    // and dtLREAL becomes elementary without a change here.
    return (t >= dtBOOL && t <= dtLREAL) || t == dtTIME || t == dtString;
}

// Literals stand in the same list as variables and are told apart by the measurement text alone;
// they must not be declared.
bool IsLiteral(const TMsr& v) {
    return v.Measurement == "NumericalLiteral" || v.Measurement == "StringCharLiteral";
}

// The type of a STRING variable with its length, in the form of the
// language: "STRING[20]", for the Phoenix variant "STRING(20)"; "STRING"
// when the type name gives none.
std::string StringTypeText(const std::string& typeName) {
    // Spaces go first, so "STRING [ 20 ]" is found too. For "STRING[20]" open is 0 and close is 9,
    // and the length is the 9 - 0 - 7 = 2 characters from position 7: "20".
    const std::string text = DeleteSpace(typeName);
    const std::size_t open = text.find("STRING[");
    const std::size_t close = text.find(']', open);
    if (open == std::string::npos || close == std::string::npos) return strDataType[dtString];
    const std::string length = text.substr(open + 7, close - open - 7);
    if (Globals().ProjectLanguage == Lng_ST_Phoenix) return "STRING(" + length + ")";
    return "STRING[" + length + "]";
}

// A type text up to "::=", where an array's declaration begins.
std::string TypeNameOnly(const std::string& typeName) {
    // A text without "::=" comes back whole, because find then gives npos and substr takes
    // everything.
    return typeName.substr(0, typeName.find("::="));
}

// The variable an earlier translation of the same list generated.
bool IsGenerated(const TMsr& v, const std::string& name, const std::string& measurement) {
    // Name, measurement and a local key must all agree, so a variable of the engineer that merely
    // has the same name is not taken for a generated one.
    return v.VarKey > TMsrList::FirstLocalVarKey && v.Name == name &&
           v.Measurement == measurement;
}

}  // namespace

TProgramEntry_ST1131::TProgramEntry_ST1131(TMemberType memberType, TMsrList* msrList,
                                           TInstancesDict* instances, const std::string& version,
                                           TCompilerMessages onMessages)
    : TProgramEntry(memberType, msrList, instances, version, std::move(onMessages)) {}

TProgramEntry_ST1131::~TProgramEntry_ST1131() = default;

TSprache0Class TProgramEntry_ST1131::GetPrapTypeSprachClass() const {
    return TSprache0Class::Of<TST1131>();
}

bool TProgramEntry_ST1131::HasStateMachine() const {
    // The writer may be missing, so it is tested before its state machine is; IsCombinational
    // relies on this guard before it dereferences both.
    return LanguageObject && LanguageObject->StateMachine;
}

bool TProgramEntry_ST1131::IsCombinational() const {
    return HasStateMachine() && LanguageObject->StateMachine->GetKombinatorisch();
}

bool TProgramEntry_ST1131::OnlPresCodeYes() const {
    // Read from the definitions at each call and not kept, so a changed key takes effect with the
    // next section. The code may carry further fields behind "_"; a text such as "YES_1" still
    // counts as yes.
    std::string code = MsrList->LanguageDefinitions->ReadString("ST-Phoenix", "OnlPresCode", "");
    std::string first;
    CutFirstDataField("_", code, first);
    return first == "YES";
}

// ---------------------------------------------------------------- files

std::string TProgramEntry_ST1131::FormatDeclarationFileName(const std::string&) const {
    return std::string();
}

std::string TProgramEntry_ST1131::FormatImplementationFileName(const std::string& path) const {
    return path + ".ST";
}

std::string TProgramEntry_ST1131::DeclarationFileExt() const { return std::string(); }

// Goes together with the empty declaration name and extension above: declarations and statements
// share the one ".ST" file.
bool TProgramEntry_ST1131::SeparateFiles() const { return false; }

// ---------------------------------------------------------------- units

void TProgramEntry_ST1131::Write_BEGIN_FB(const std::string& name) {
    Implementation->Add(Format("FUNCTION_BLOCK  %s", name));
    // The time of translation goes into the text, so two translations of an unchanged member
    // differ in this line.
    Implementation->Add(Format("{ DATE & TIME :  %s }", DateTimeToStr(NowLocal())));
    Implementation->Add(Format("{ VERSION : %s }", IECPragmaText(Version)));
}

void TProgramEntry_ST1131::WriteTailFB() { Implementation->Add("END_FUNCTION_BLOCK"); }

void TProgramEntry_ST1131::TranslatePrAP(bool noOnline) {
    // A missing writer is an error here, whereas TranslateFunction takes it as a member with
    // nothing to write and returns.
    if (!LanguageObject)
        throw EAccessViolation("The PRAP function block \"" + GetName() + "\" has no writer.");
    Write_BEGIN_FB(GetName());
    WriteVariablesDeclarationFB(noOnline);
    LanguageObject->WritePrap();
    WriteTailFB();
}

void TProgramEntry_ST1131::TranslateFunction(bool) {
    if (!LanguageObject) return;
    // The heading depends on the member type in the same way as the closing keyword below; a
    // change to one needs the same change in the other. The declarations get true, so the online
    // presentation stays off whatever the caller asks for.
    WriteImplementationFC(GetName());
    WriteVariablesDeclarationFB(true);
    LanguageObject->WriteFunction();
    Implementation->Add(MemberType == etTypeForeignFB ? "END_FUNCTION_BLOCK" : "END_FUNCTION");
}

void TProgramEntry_ST1131::WriteImplementationFC(const std::string& name) {
    if (MemberType == etTypeForeignFB) {
        Write_BEGIN_FB(name);
        return;
    }
    if (MemberType != etFunction) return;
    const TMsr* result = nullptr;
    // The result is the first variable named exactly like the function, case included. Its type
    // goes into the heading, which is why the declarations later leave this variable out.
    for (std::int32_t i = 0; i < MsrList->Count() && !result; ++i)
        if (MsrList->GetMsr(i)->Name == name) result = MsrList->GetMsr(i);
    if (!result) {
        const std::string text = "The variable name of the result in STRUCTURED TEXT\n\rhas to "
                                 "change into \"" +
                                 name + "!\n\rLook for member with that function name.";
        MessageDlg(text, mtError, mbOKOnly());
        // A FUNCTION without result type is no Structured Text.
        throw Exception("The function \"" + name + "\" has no result variable of its name.");
    }
    // The type name wins because it can name a type of the user; an empty one falls back on the
    // text of the data type.
    const std::string type =
        result->TypeName.empty() ? std::string(strDataType[result->DataType]) : result->TypeName;
    Implementation->Add(Format("FUNCTION %s:%s", name, type));
}

void TProgramEntry_ST1131::TranslateTypeProgram(bool noOnline) {
    PresentationOff = noOnline;
    // Both lists exist only while the program is being written; the release object below frees
    // them again.
    ExternalLines = std::make_unique<TStringList>();
    CallLines = std::make_unique<TStringList>();
    // Its destructor runs on the normal way out and when an exception passes through, so the frame
    // is closed and the working lists are freed in both cases. Dropping OwnNames keeps a later
    // translation from comparing with names of this one.
    struct TRelease {
        TProgramEntry_ST1131& E;
        ~TRelease() {
            E.Implementation->Add("END_PROGRAM");
            E.ExternalLines.reset();
            E.CallLines.reset();
            E.OwnNames.reset();
        }
    } release{*this};
    Implementation->Add("PROGRAM  " + GetName() + "  (*" + IECCommentText(MsrList->Description) +
                        "*)");
    WriteVariablesDeclarationFB(noOnline);
    // Receives the index of the first call line, which the attachment needs as its place of
    // insertion. Lines added or removed above that place between the two calls would make the
    // index point to the wrong line.
    std::int32_t position = -1;
    WriteInstancesDict(position);
    if (!noOnline) WriteAttachmentOnlPres(position);
}

void TProgramEntry_ST1131::TranslateStructures() {
    const std::string name = GetName();
    const TLanguage language = Globals().ProjectLanguage;
    const std::string section = LanguageShortCut(language);
    TStringList keys;
    MsrList->LanguageDefinitions->ReadSection(section, keys);
    const std::int32_t count = MsrList->Count();

    Implementation->Add("TYPE  ");
    // With fewer than two variables the first key alone decides, and a single variable is not
    // looked at. With two or more variables, or without keys, the member becomes a STRUCT.
    if (count < 2 && !keys.Empty()) {
        // A named type: the type its language definitions name.
        const std::string key = keys[0];
        const std::string value = MsrList->LanguageDefinitions->ReadString(section, key, "");
        // A key that announces a structure contradicts the lack of variables, so the engineer is
        // told and the translation stops.
        if (key == strDataType[dtStruct]) {
            const std::string text = "You forgot to integrate variables! The STRUCT " + name +
                                     " will become wrong.";
            MessageDlg(text, mtError, mbOKOnly());
            throw Exception(text);
        }
        if (language == Lng_ST_Phoenix && key == strDataType[dtString]) {
            // Turns the bracket form into the form with parentheses: "STRING[80]" loses its first
            // 7 characters, "80]" is cut at the bracket, and the line reads "name:STRING(80);". A
            // value of just "80" passes through unchanged.
            std::string length = DeleteSpace(value);
            const auto open = length.find("STRING[");
            if (open != std::string::npos) length.erase(0, open + 7);
            length = length.substr(0, length.find(']'));
            Implementation->Add(name + ":STRING(" + length + ");");
        } else if (language != Lng_ST_BuR) {
            if (value.empty())
                throw Exception("The type \"" + name + "\" names no type for \"" + key + "\".");
            Implementation->Add(name + ":" + value + ";");
        }
    } else {
        // Reached with zero variables only when there are no keys either, since the branch above
        // takes the other case.
        if (count == 0)
            throw Exception("The structure \"" + name +
                            "\" has neither variables nor a type: it cannot be written.");
        Implementation->Add(name + ":");
        Implementation->Add("  STRUCT");
        for (std::int32_t i = 0; i < count; ++i) {
            const TMsr& v = *MsrList->GetMsr(i);
            Implementation->Add(Format("   %s : %s ;", v.Name, v.TypeName));
        }
        Implementation->Add("  END_STRUCT;");
    }
    Implementation->Add("END_TYPE");
}

// ---------------------------------------------------------------- sections

void TProgramEntry_ST1131::WriteVariablesDeclarationFB(bool noOnline) {
    const bool vendor = IsStructuredTextVendor(Globals().ProjectLanguage);
    // The box does not end the translation; the VAR_TEMP section is simply not written for these
    // variants.
    if (vendor && MsrList->HasVariablesByStorageType(ioLocalTemp))
        MessageDlg("The language \"ST PhoenixContact\" does not allow  VAR_TEMP declaration in "
                   "general.\n\rLook for a variable of the member \"" +
                       GetName() + "\".",
                   mtError, mbOKOnly());
    // Must be set before the first section, because the sections read it to decide on the
    // variables of the online presentation.
    PresentationOff = noOnline;
    if (!vendor) WriteStructByStorageType(ioConstant, "VAR CONSTANT");
    WriteStructByStorageType(ioIn, "VAR_INPUT");
    WriteStructByStorageType(ioOut, "VAR_OUTPUT");
    WriteStructByStorageType(ioInAndOut, "VAR_IN_OUT");
    // VAR has to come before VAR_EXTERNAL: it fills OwnNames, and DeclareQualified would otherwise
    // find no clash between an external and an own name.
    WriteStructByStorageType(ioLocalStatic, "VAR");
    if (!vendor) WriteStructByStorageType(ioLocalTemp, "VAR_TEMP");
    WriteStructByStorageType(ioExternal, "VAR_EXTERNAL");
    Implementation->Add("");
}

// Appends an INT variable to the member's list, at most once per name and measurement, so
// translating the same list again does not pile up copies.
void TProgramEntry_ST1131::AddGeneratedVariable(const std::string& name, TStorageType usage,
                                                const std::string& initialValue,
                                                const std::string& comment,
                                                const std::string& measurement) {
    // A list translated before already holds it.
    for (std::int32_t i = 0; i < MsrList->Count(); ++i)
        if (IsGenerated(*MsrList->GetMsr(i), name, measurement)) return;
    // The fresh local key is one of the three marks by which IsGenerated finds the variable again.
    MsrList->AddMsr(name, "", initialValue, comment, measurement, usage, dtINT, "INT",
                    MsrList->GetNextLocalVarKey(), etNotSpecified);
}

void TProgramEntry_ST1131::CloseSection(const std::string& keyword) {
    // If the last line is still the heading, nothing was declared, and the heading is taken back
    // instead of leaving an empty section. This needs the heading to be added exactly as keyword,
    // with nothing behind it.
    const std::int32_t last = Implementation->Count() - 1;
    if (last >= 0 && (*Implementation)[last] == keyword)
        Implementation->Delete(last);
    else
        Implementation->Add("END_VAR");
}

void TProgramEntry_ST1131::WriteStructByStorageType(TStorageType usage,
                                                    const std::string& keyword) {
    const TLanguage language = Globals().ProjectLanguage;
    const bool fb = MemberType == etTypeForeignFB || MemberType == etTypePrapFB;
    const bool online = !PresentationOff;
    const std::string onlineArray = st_stream::kOnlineArray;
    const std::string& resourceOffset = st_stream::kResourceOffset;

    // Comes before the question whether the list has in-out variables: the added offset makes the
    // answer yes, so the section is opened and the offset declared with the others.
    if (online && usage == ioInAndOut && fb)
        AddGeneratedVariable(strOffSet, ioInAndOut, "", "automatically inserted; Start-Bytenummer",
                             "Basis-Bytenummer");

    if (keyword != "VAR_EXTERNAL") {
        // VAR is opened even without a static variable, because instances, the state number or
        // working variables may still go into it; CloseSection removes it if none did.
        if (MsrList->HasVariablesByStorageType(usage) || usage == ioLocalStatic) {
            CurrentSection = keyword;
            Implementation->Add(keyword);
            if (MemberType == etResource) {
                // A resource gathers several storage types under one heading. The loop goes by the
                // numeric order of TStorageType, so new values placed between the two ends are
                // included.
                for (int u = ioLocalStatic; u <= ioAddrMem; ++u)
                    WriteAllVariablesByStorageType(static_cast<TStorageType>(u));
                if (online && language == Lng_ST_Phoenix) {
                    AddDeclaration(resourceOffset);
                    AddDeclaration(onlineArray);
                }
            } else {
                WriteAllVariablesByStorageType(usage);
            }
            // Has to run before the section is closed. Addressed variables are declared in there
            // as well, so they depend on Instances being set.
            if (usage == ioLocalStatic && Instances) WriteInstancesVarDeclaration();
            CloseSection(keyword);
        } else if (usage == ioIn && MemberType == etFunction && language == Lng_ST_Phoenix) {
            // This variant needs at least one input per function, so the missing section cannot be
            // passed over as for other usages; the box explains it and the exception stops the
            // member.
            MessageDlg(std::string("Your choise ") + strLanguage[Lng_ST_Phoenix] +
                           "\n\rdoes not allow functions without one input variable at "
                           "least.\n\rChange the formula of the Member " +
                           GetName() + ".",
                       mtError, mbOKOnly(), 267);
            throw Exception(Format("User error: Cannot translate %s in %s.", GetName(),
                                   strLanguage[Lng_ST_Phoenix]));
        }
        return;
    }

    CurrentSection = keyword;
    // For a function or a resource neither branch below adds a line, and CloseSection takes the
    // heading away again.
    Implementation->Add(keyword);
    if (fb) {
        WriteAllVariablesByStorageType(ioExternal);
        if (online && language == Lng_ST_Phoenix) AddDeclaration(onlineArray);
    } else if (MemberType == etTypeProgram) {
        // A program's variables live in the resource.
        for (int u = ioLocalStatic; u <= ioExternal; ++u)
            WriteAllVariablesByStorageType(static_cast<TStorageType>(u));
        if (online && OnlPresCodeYes()) {
            AddDeclaration(onlineArray);
            AddDeclaration(resourceOffset);
        }
    }
    CloseSection(keyword);
}

// ---------------------------------------------------------------- declarations

void TProgramEntry_ST1131::AddDeclaration(const std::string& line) {
    // Identifiers are not case-sensitive: a line that differs in case only
    // declares the same again.
    if (FDeclared.insert(UpperCase(line)).second) Implementation->Add(line);
}

std::string TProgramEntry_ST1131::InitialValueText(const TMsr& v) const {
    const std::string& value = v.InitialValue();
    // The same types as in IsElementary except dtString, whose value needs its own conversion.
    if ((v.DataType >= dtBOOL && v.DataType <= dtLREAL) || v.DataType == dtTIME)
        return IECLiteral(v.DataType, value);
    if (v.DataType == dtString) return IECStringValue(value);
    // Enumeration values, dates and the like as the engineer wrote them.
    return value;
}

void TProgramEntry_ST1131::DeclareQualified(const TMsr& v) {
    // Cuts at the first dot: "Main.Level" is declared as "Level", "A.B.C" as "B.C". A name without
    // a dot stays whole, since npos + 1 is 0.
    const std::string r = v.Name.substr(v.Name.find('.') + 1);
    // OwnNames holds upper case, so the name is raised before the search. On a clash the external
    // is reported and gets no line, because two equal names would not compile.
    if (!OwnNames || OwnNames->IndexOf(UpperCase(r)) < 0) {
        AddDeclaration(Format("%s : %s; (*%s*)", r, v.TypeName, IECCommentText(v.Comment)));
        return;
    }
    MessageDlg("Regarding the PROGRAM " + GetName() + ":\n\rThe EXTERNAL Variable \"" + r +
                   "\" has been declared also as VAR!\n\rThe complete name is \"" + v.Name +
                   "\". Please change one of them\n\rbecause the machine compiler cannot accept "
                   "two equal names.",
               mtWarning, mbOKOnly());
}

// Besides the usage, the result depends on CurrentSection, which the caller must set first: the
// same variable may be declared in VAR and passed over in VAR_EXTERNAL.
void TProgramEntry_ST1131::WriteAllVariablesByStorageType(TStorageType usage) {
    const bool program = MemberType == etTypeProgram;
    const bool function = MemberType == etFunction;
    const bool external = CurrentSection == "VAR_EXTERNAL";
    // Taken once for all loops. The list grows only in step 4, after the last of them, so a newly
    // added state number is not visited in this pass.
    const std::int32_t count = MsrList->Count();

    // 1. A program's own names, to find externals of the same name.
    if ((MemberType == etTypePrapFB || program) && CurrentSection == "VAR" &&
        (usage == ioLocalStatic || IsAddressedStorage(usage))) {
        if (!OwnNames) OwnNames = std::make_unique<TStringList>();
        for (std::int32_t i = 0; i < count; ++i) {
            const TMsr& v = *MsrList->GetMsr(i);
            if (v.StorageType == usage && IsElementary(v.DataType) && !IsLiteral(v))
                OwnNames->Add(UpperCase(v.Name));
        }
    }

    // 2. The variables of the usage.
    for (std::int32_t i = 0; i < count; ++i) {
        const TMsr& v = *MsrList->GetMsr(i);
        // Literals and untyped entries have nothing to declare; structure instances wait for step
        // 3, as they are written by type name.
        if (v.StorageType != usage || v.DataType == dtANY || IsLiteral(v) ||
            v.MemberType == etInstanceStructure || v.MemberType == etInstanceProgram)
            continue;
        const std::string& name = v.Name;
        const std::string comment = IECCommentText(v.Comment);
        // A dotted name belongs to something declared elsewhere, so it gets a line only among the
        // externals of a program. Dotted structures and arrays pass this test and drop out further
        // down.
        if ((IsElementary(v.DataType) || v.GetIsStandardFB() || v.GetIsDerivedFB()) &&
            Contains(name, '.')) {
            if (program && external) DeclareQualified(v);
            continue;
        }
        std::string type = strDataType[v.DataType];
        if (v.GetIsDerivedFB()) {
            if (v.MemberType != etCallFunction) type = v.TypeName;
        } else if (v.DataType == dtCTUD) {
            // A counter outside VAR stops the translation, while the misplaced timer below only
            // brings a warning and goes on through the remaining checks.
            if (usage != ioLocalStatic) {
                MessageDlg("Counters should be USAGE = \"LOCAL STATIC\"!\n\rRegarding the "
                           "counter \"" +
                               name + "\".",
                           mtError, mbOKOnly());
                throw Exception("Change USAGE to LOCAL STATIC: " + name + "!");
            }
        } else if (v.DataType == dtTON && usage != ioLocalStatic) {
            MessageDlg("Timers should be USAGE = \"LOCAL STATIC\"!\n\rRegarding the Timer \"" +
                           name +
                           "\".\n\rYou will get a wrong result after compiling\n\rChange USAGE "
                           "to LOCAL STATIC and you will never get this message.",
                       mtWarning, mbOKOnly());
        } else if (v.DataType == dtStruct || v.DataType == dtArray) {
            type = TypeNameOnly(v.TypeName);
        } else if (v.DataType == dtString) {
            type = StringTypeText(v.TypeName);
        }
        // Names such as "Tab[3]" stand for a part of a whole, and a declaration cannot name a
        // part.
        if (Contains(name, '.') || Contains(name, '[')) continue;
        // The state number is declared below, once.
        if (IsGenerated(v, "STATE", kStateComment)) continue;

        if (name.starts_with(strFirstrun)) {
            bool declared = false;
            // Looks through the lines written so far in whatever section; the name appearing in
            // one of them, from the second line on, counts as declared.
            for (int line = 1; line < Implementation->Count() && !declared; ++line)
                declared = (*Implementation)[line].find(name) != std::string::npos;
            if (declared || (usage != ioIn && usage != ioInAndOut && usage != ioLocalStatic))
                continue;
            if (!v.InitialValue().empty())
                AddDeclaration(Format("%s : %s := %s; %s%s%s", name, type,
                                      UpperCase(v.InitialValue()), "(*", comment, "*)"));
            else
                AddDeclaration(Format("%s : %s; %s%s%s", name, type, "(*", comment, "*)"));
            continue;
        }
        // Names spelled exactly right were dealt with above, so a match here differs in case only.
        // It is reported and not declared. A name shorter than 8 characters is compared whole.
        if (UpperCase(name.substr(0, 8)) == UpperCase(strFirstrun)) {
            MessageDlg("Regard the Member \"" + GetName() + "\":\n\rPlease look at \"" + name +
                           "\" and compare with " + strFirstrun +
                           "\n\rCorrect the spelling of the first 8 letters immediately.",
                       mtError, mbOKOnly(), 362);
            continue;
        }
        // Stands before the choice by member type below, so a variable with an initial value is
        // declared whatever that choice would say. In a function the warning does not hold the
        // line back.
        if (!v.InitialValue().empty()) {
            if (function && usage != ioConstant)
                MessageDlg("An initial value is not allowed in functions!\n\r Look for the "
                           "variable " +
                               name + "\n\r belonging to the member " + GetName() + ".",
                           mtWarning, mbOKOnly());
            AddDeclaration(
                Format("%s : %s := %s; (*%s*)", name, type, InitialValueText(v), comment));
            continue;
        }
        // A constant needs a value, so a string constant without one gets the empty literal.
        if (usage == ioConstant && v.DataType == dtString) {
            AddDeclaration(Format("%s : %s := %s; (*%s*)", name, type, "''", comment));
            continue;
        }
        if (function && name == GetName()) continue;  // the function's result
        const bool always = IsElementary(v.DataType) || v.GetIsStandardFB() ||
                            v.DataType == dtStruct || v.DataType == dtArray;
        bool declare;
        // Without an initial value, foreign function blocks, programs and functions declare the
        // usual types outside VAR_EXTERNAL, and a resource its static variables of other types
        // too. The rest, including plain names in a program's VAR_EXTERNAL, needs a state machine.
        if ((MemberType == etTypeForeignFB || program || function) && !external && always)
            declare = true;
        else if (MemberType == etResource && usage == ioLocalStatic)
            declare = true;
        else
            declare = HasStateMachine() && !(IsCombinational() && name == "st_Mfz_001");
        if (declare) AddDeclaration(Format("%s : %s; (*%s*)", name, type, comment));
    }

    // 3. Structure instances.
    for (std::int32_t i = 0; i < count; ++i) {
        const TMsr& v = *MsrList->GetMsr(i);
        if (v.MemberType != etInstanceStructure || v.StorageType != usage || Contains(v.Name, '.'))
            continue;
        // A structure without a type name cannot be declared and gets no line; an array's type
        // text is cut before its definition.
        if (v.DataType == dtStruct && !v.TypeName.empty())
            AddDeclaration(
                Format("%s : %s; (*%s*)", v.Name, v.TypeName, IECCommentText(v.Comment)));
        else if (v.DataType == dtArray)
            AddDeclaration(Format("%s : %s; (*%s*)", v.Name, TypeNameOnly(v.TypeName),
                                  IECCommentText(v.Comment)));
    }

    // 4. The state number of a state machine.
    if (HasStateMachine() && !IsCombinational() && usage == ioLocalStatic && !function) {
        // Step 2 skips the list entry made below, so this line is what declares STATE, also when
        // the list already held it from before.
        AddDeclaration(
            Format("%s : %s := %s; %s%s%s", "STATE", "INT", "0", "(*", "Zustands-Nummer", "*)"));
        AddGeneratedVariable("STATE", ioLocalStatic, "0", kStateComment, kStateComment);
    }

    // 5. The working variables of the online presentation attachment, which
    // the vendor variants write into function blocks and every variant into
    // programs.
    if (PresentationOff || CurrentSection != "VAR" || usage != ioLocalStatic) return;
    const bool fb = MemberType == etTypeForeignFB || MemberType == etTypePrapFB;
    // The two kinds differ at the ends: a vendor function block gets the byte index ahead of the
    // common variables, a program gets its own offset behind them.
    const bool fbAttachment = fb && IsStructuredTextVendor(Globals().ProjectLanguage);
    if (!fbAttachment && !(program && OnlPresCodeYes())) return;
    if (fbAttachment) AddDeclaration(st_stream::kByteIndex);
    for (const char* line : st_stream::kWorkingVariables) AddDeclaration(line);
    if (!fbAttachment) AddDeclaration(st_stream::kProgramOffset);
}

void TProgramEntry_ST1131::WriteInstancesVarDeclaration() {
    if (!OwnNames) OwnNames = std::make_unique<TStringList>();
    const bool program = MemberType == etTypeProgram;
    for (std::int32_t i = 0; i < MsrList->Count(); ++i) {
        const TMsr& v = *MsrList->GetMsr(i);
        if (!IsAddressedStorage(v.StorageType)) continue;
        const bool plain = !Contains(v.Name, '.');
        const bool elementary = IsElementary(v.DataType);
        // A program's VAR pass runs with the static usage alone, so its addressed names come into
        // OwnNames here and take part in the later check against externals.
        if (program && CurrentSection == "VAR" && elementary && plain)
            OwnNames->Add(UpperCase(v.Name));
        // Addressed inputs and outputs are declared with any data type, memory only with an
        // elementary one. A line reads like "Start AT %IX20 : BOOL;(*...*)", with the measurement
        // as its comment.
        if ((program || MemberType == etResource) && plain &&
            (v.StorageType != ioAddrMem || elementary))
            AddDeclaration(Format("%s AT %s : %s;(*%s*)", v.Name,
                                  GetAddressString(v, GetName(), OnMessages),
                                  strDataType[v.DataType], IECCommentText(v.Measurement)));
    }
    if (!Instances) return;
    for (std::int32_t i = 0; i < Instances->Count(); ++i) {
        const TInstanceEntry& instance = *Instances->GetInstanceEntry(i);
        // Other kinds of instances, such as programs, get no variable here; function blocks and
        // structures are declared by their type name.
        if (instance.MemberType == etInstanceFB || instance.MemberType == etInstanceStructure)
            AddDeclaration(Format("%s : %s; (*%s*)", instance.MemberName, instance.TypeName,
                                  IECCommentText(instance.Description)));
    }
}

}  // namespace zelk
