// The S7-200 program entry: subroutine and organisation blocks, variable
// sections, calls of instances and the rows of the symbol file.

#include "translator/targets/s7_200/s7_200_program_entry.h"

#include "shared/clock.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"
#include "shared/tools.h"
#include "statemachine/instances.h"
#include "statemachine/msr_list.h"
#include "statemachine/state_machine.h"
#include "translator/resource_s7.h"
#include "translator/targets/s7_200/s7_200_writer.h"
#include "translator/targets/s7_entries.h"

#include <algorithm>
#include <cctype>

namespace zelk {

namespace {

// The subroutine number, the V address limit and the task settings SINGLE, INTERVAL and PRIORITY
// are all looked up under this one section name. WriteVarAddress also writes under it, so a
// changed name loses values that are already stored.
constexpr char kSection[] = "S7_2";

// Both ends belong to the range, and the test rests on the declaration order of TDataType. A type
// inserted between two others silently joins the ranges that span it.
bool Between(TDataType t, TDataType first, TDataType last) { return t >= first && t <= last; }

bool IsEdgeDetector(TDataType t) { return t == dtR_Trig || t == dtF_Trig || t == dtRF_Trig; }

// A null definitions pointer and a missing key both give an empty text, so callers test for empty
// and need no null check of their own.
std::string Read(const TCustomIniFile* definitions, const std::string& key) {
    return definitions ? definitions->ReadString(kSection, key, "") : std::string();
}

std::string Row(const std::string& symbol, const std::string& address, const std::string& comment) {
    return Format("%s\t%s\t%s", symbol, address, comment);
}

// The type text of a declaration line.
std::string TypeText(const TMsr& variable) {
    // Integers are declared by width alone, so SINT and USINT both become BYTE, and DINT, UDINT
    // and TIME all become DWORD. Types the switch leaves open go on to the name and type-name
    // tests below, and one that matches nothing gives an empty text.
    switch (variable.DataType) {
    case dtSINT:
    case dtUSINT: return "BYTE";
    case dtINT:
    case dtUINT:
    case dtBCD: return "WORD";
    case dtDINT:
    case dtUDINT:
    case dtTIME: return "DWORD";
    case dtTON: return "TON";
    case dtCTUD: return "Z";
    default: break;
    }
    if (StartsWith(variable.Name, "TMP_")) return "DWORD";
    if (Str2DataType(variable.TypeName) != dtNotSpecified || variable.GetIsDerivedFB())
        return variable.TypeName;
    return std::string();
}

// Byte and bit of a V-memory address ("VB10", "VW10", "V10.3"); false when
// the text holds no readable numbers.
bool ByteAndBit(const std::string& address, std::int32_t& byte, std::int32_t& bit) {
    // Without a dot two characters are skipped, the area and the width: "VB10" gives byte 10, bit
    // 0. With a dot just the area letter is skipped: "V10.3" gives byte 10, bit 3.
    const std::size_t dot = address.find('.');
    bit = 0;
    if (dot == std::string::npos) return address.size() > 2 && TryStrToInt(address.substr(2), byte);
    return TryStrToInt(address.substr(1, dot - 1), byte) &&
           TryStrToInt(address.substr(dot + 1), bit);
}

}  // namespace

TProgramEntry_S7_200::TProgramEntry_S7_200(TMemberType memberType, TMsrList* msrList,
                                           TInstancesDict* instances, const std::string& version,
                                           TCompilerMessages onMessages)
    : TProgramEntry(memberType, msrList, instances, version, std::move(onMessages)) {}

TProgramEntry_S7_200::~TProgramEntry_S7_200() = default;

TSprache0Class TProgramEntry_S7_200::GetPrapTypeSprachClass() const {
    // WriteAllVariablesByStorageType casts LanguageObject to this same class to reach
    // FirstRunVarKey and FirstCycleValues, so the two places have to name the same writer.
    return TSprache0Class::Of<TS7_200>();
}

std::string TProgramEntry_S7_200::Definition(const std::string& key) const {
    return Read(MsrList->LanguageDefinitions.get(), key);
}

std::string TProgramEntry_S7_200::CheckedSubRoutNumber() const {
    const std::string number = Definition("SubRoutNumber");
    if (number.empty()) throw Exception(Format("No number given to Subroutine \"%s\"", GetName()));
    return number;
}

// Makes an empty definitions object when the member has none, so that the address always has a
// place to go.
void TProgramEntry_S7_200::WriteVarAddress() {
    if (!MsrList->LanguageDefinitions)
        MsrList->LanguageDefinitions = std::make_unique<TMappedIniFile>(TStringList());
    // A memory used up down to bit 0 is recorded as its bottom.
    const std::int32_t bit = std::max(S7Globals().VarAddress7_200, 0);
    // VarAddress7_200 counts bits, not bytes: 803 is written as V100.3, since 803 / 8 is 100 with
    // a remainder of 3.
    MsrList->LanguageDefinitions->WriteString(kSection, "VarAddress",
                                              Format("V%d.%d", bit / 8, bit % 8));
}

// ---------------------------------------------------------------- members

void TProgramEntry_S7_200::TranslatePrAP(bool) {
    // The returned number is dropped; the call stands here to raise before a single line is
    // written. The member SubRoutNumber is filled by WriteDeclarationFB, which therefore has to
    // run before WriteImplementationFB.
    CheckedSubRoutNumber();
    S7Globals().fMemberName = GetName();
    WriteDeclarationFB();
    WriteInstanceDBs();
    WriteImplementationFB(GetName(), SubRoutNumber);
    // Has to come before WritePrap: it gives statics their V addresses, which the statements then
    // use as operands, and it collects the parameters whose initial values the writer sets in the
    // first cycle.
    WriteVariablesDeclarationFB();
    if (!LanguageObject)
        throw Exception("internal error: no statement writer for \"" + GetName() + "\"");
    LanguageObject->WritePrap();
    WriteTailFB();
    // Stands last because the statement writer takes further V addresses for its temporaries while
    // WritePrap runs. Recorded earlier, the address would miss them.
    WriteVarAddress();
}

void TProgramEntry_S7_200::TranslateFunction(bool) {
    // The number is checked before the member type, so a member of another type without a number
    // raises too. With a number, such a member leaves the method without output.
    CheckedSubRoutNumber();
    if (MemberType != etTypeForeignFB && MemberType != etFunction) return;
    S7Globals().fMemberName = GetName();
    WriteDeclarationFB();
    WriteImplementationFB(GetName(), SubRoutNumber);
    WriteVariablesDeclarationFB();
    Implementation->Add("");
    if (!LanguageObject)
        throw Exception("internal error: no statement writer for \"" + GetName() + "\"");
    LanguageObject->WriteFunction();
    WriteTailFB();
}

void TProgramEntry_S7_200::TranslateTypeProgram(bool) {
    // A program is a subroutine the organisation block calls by its number.
    CheckedSubRoutNumber();
    // No statement writer takes part here: the body of a program consists of the calls
    // WriteInstancesDict writes for its instances. The addresses WriteVarAddress records at the
    // end come from the program's own variables, placed by WriteDeclarationFB.
    S7Globals().fMemberName = GetName();
    WriteDeclarationFB();
    WriteImplementationFB(GetName(), SubRoutNumber);
    WriteVariablesDeclarationFB();
    WriteInstancesDict();
    WriteTailFB();
    WriteVarAddress();
}

// A resource needs no subroutine number, because its code becomes OB1. WriteDeclarationFB adds no
// rows for it and leaves early, so the output comes from WriteTaskDict. The flag passed in is left
// unchanged.
void TProgramEntry_S7_200::TranslateResource(bool&) {
    S7Globals().fMemberName = GetName();
    WriteDeclarationFB();
    WriteTaskDict();
}

// ---------------------------------------------------------------- files

std::string TProgramEntry_S7_200::FormatDeclarationFileName(const std::string& path) const {
    return path + DeclarationFileExt();
}

std::string TProgramEntry_S7_200::FormatImplementationFileName(const std::string& path) const {
    return path + ImplementationFileExt();
}

// The digits may stand anywhere in the processor text, so "CPU224" and "CPU 222" both match.
// WriteInstance uses the same test to decide on the form of its CALL line.
bool TProgramEntry_S7_200::HasDeclarationFile() { return Contains(Globals().ProcessorType, "22"); }

// ---------------------------------------------------------------- block frames

void TProgramEntry_S7_200::WriteImplementationFB(const std::string& name,
                                                 const std::string& number) {
    Implementation->Add(Format("SUBROUTINE_BLOCK %s:SBR%s", name, number));
    // The time of the translation is part of the title, so sources from two runs over an unchanged
    // member can differ in this line.
    Implementation->Add(Format("TITLE=%s (%s)", MsrList->Description, DateTimeToStr(NowLocal())));
    Implementation->Add(Format("//VERSION : %s", Version));
}

void TProgramEntry_S7_200::WriteTailFB() { Implementation->Add("END_SUBROUTINE_BLOCK"); }

// Opens BEGIN and the first NETWORK itself, because OB1 has no variable sections. In a subroutine
// these two lines come from WriteVariablesDeclarationFB, behind the sections.
void TProgramEntry_S7_200::WriteImplementationOB(const std::string& name) {
    Implementation->Add(Format("ORGANIZATION_BLOCK %s:OB1", name));
    Implementation->Add(Format("TITLE=%s(%s)", MsrList->Description, DateTimeToStr(NowLocal())));
    Implementation->Add(Format("//VERSION : %s", Version));
    Implementation->Add("BEGIN");
    Implementation->Add("NETWORK");
}

void TProgramEntry_S7_200::WriteTailOB() {
    Implementation->Add("END_ORGANIZATION_BLOCK");
    Implementation->Add(" ");
}

void TProgramEntry_S7_200::WriteInstanceDBs() {
    if (!Instances) return;
    // The types of the member's instances, as comments: the S7-200 source
    // has no data blocks for them.
    for (std::int32_t i = 0; i < Instances->Count(); ++i)
        Implementation->Add(Format("// \"%s\"", Instances->GetInstanceEntry(i)->TypeName));
}

// ---------------------------------------------------------------- variable sections

void TProgramEntry_S7_200::WriteVariablesDeclarationFB() {
    // One list serves all the sections below, because the limit of 16 parameters applies to their
    // sum. Being sorted with dupIgnore, it counts a line that turns up again just once.
    ParamLines = std::make_unique<TStringList>();
    ParamLines->SetSorted(true);
    ParamLines->SetDuplicates(dupIgnore);
    const TStringListRelease release(ParamLines);
    WriteStructByStorageType(ioIn, "VAR_INPUT");
    WriteStructByStorageType(ioOut, "VAR_OUTPUT");
    WriteStructByStorageType(ioInAndOut, "VAR_IN_OUT");
    WriteStructByStorageType(ioLocalStatic, "VAR");
    WriteStructByStorageType(ioLocalTemp, "VAR_TEMP");
    Implementation->Add("");
    Implementation->Add("BEGIN");
    Implementation->Add("NETWORK");
}

void TProgramEntry_S7_200::WriteStructByStorageType(TStorageType storage,
                                                    const std::string& keyword) {
    // This check runs ahead of the early returns, so it also covers statics and temporaries, which
    // never reach a section.
    for (std::int32_t i = 0; i < MsrList->Count(); ++i)
        if (MsrList->GetMsr(i)->StorageType == storage)
            RefuseStringInitialValue(*MsrList->GetMsr(i), GetName(), "S7-200");
    const bool local = storage == ioLocalStatic || storage == ioLocalTemp;
    if (local && HasStorage(storage)) {
        // Statics live in V memory and appear in the symbol file, not in a
        // section; temporaries are not declared.
        for (std::int32_t i = 0; i < MsrList->Count(); ++i) {
            TMsr& v = *MsrList->GetMsr(i);
            if (v.StorageType != ioLocalStatic) continue;
            // Statics of other types, such as timers and function-block instances, keep their
            // storage and get no address here.
            if (!Between(v.DataType, dtBOOL, dtLREAL) && v.DataType != dtTIME) continue;
            // An address the user gave is kept. With the storage changed to ioAddrMem, the
            // statement writer uses the variable by its address instead of its name. When no
            // memory is left the address stays empty, and OperandText raises once a statement
            // needs an operand and the address text is blank.
            if (v.Address.empty()) v.Address = NextVariableAddress(v.DataType);
            v.StorageType = ioAddrMem;
        }
        return;
    }
    if (!HasStorage(storage) && storage != ioLocalStatic) return;
    Implementation->Add(keyword);
    const int keywordLine = Implementation->Count() - 1;
    WriteAllVariablesByStorageType(storage, false);
    // HasStorage also counts variables that get no line, such as edge detectors. If the keyword is
    // still the last line, the section is empty and the keyword is taken out again, so no
    // VAR_INPUT stands without content.
    if (Implementation->Count() - 1 == keywordLine)
        Implementation->Delete(keywordLine);
    else
        Implementation->Add("END_VAR");
}

void TProgramEntry_S7_200::WriteAllVariablesByStorageType(TStorageType storage, bool) {
    const std::string member = GetName();
    const bool typeMember = MemberType == etTypePrapFB || MemberType == etTypeForeignFB ||
                            MemberType == etTypeSystemFB || MemberType == etTypeProgram ||
                            MemberType == etResource || MemberType == etFunction;
    // A combinational state machine gets no declaration for its state variable st_Mfz_001. The
    // flag matters just for member types outside the typeMember list.
    const bool combinational = LanguageObject && LanguageObject->StateMachine &&
                               LanguageObject->StateMachine->GetKombinatorisch();
    TStringList lines;
    const auto addOnce = [&lines](const std::string& line) {
        if (lines.IndexOf(line) < 0) lines.Add(line);
    };
    // A parameter holds no initial value: the init section of a member with
    // FirstRun sets it in the first cycle; any other member cannot.
    auto* writer = dynamic_cast<TS7_200*>(LanguageObject.get());
    const bool firstCycle = MemberType == etTypePrapFB && writer && writer->StateMachine &&
                            writer->FirstRunVarKey != -1;
    const auto declare = [&](TMsr& v, const std::string& line) {
        // A repeated line ends here, before the initial value is looked at. One declaration
        // therefore enters FirstCycleValues at most once per section.
        if (lines.IndexOf(line) >= 0) return;
        lines.Add(line);
        if (v.InitialValue().empty()) return;
        if (!firstCycle)
            throw Exception(Format(
                "The parameter \"%s\" of member \"%s\" has the initial value \"%s\", which S7-200 "
                "cannot declare: only the first cycle of a function block with FirstRun sets "
                "one. Leave the initial value out.",
                v.Name, member, v.InitialValue()));
        // Stores a pointer to the list's own variable, not a copy. MsrList has to keep the
        // variable alive until the writer's WriteFirstCycleValues has used it.
        writer->FirstCycleValues.push_back(&v);
    };
    for (std::int32_t i = 0; i < MsrList->Count(); ++i) {
        TMsr& v = *MsrList->GetMsr(i);
        if (v.StorageType != storage) continue;
        const std::size_t dot = v.Name.find('.');
        // For a dotted name the part behind the first dot is measured: "Pump.Level" is checked as
        // "Level".
        Name_Length(dot == std::string::npos ? v.Name : v.Name.substr(dot + 1), member);
        CheckTimerCounterUsage(v, storage, member);
        const bool derived = v.GetIsDerivedFB();
        // Edge detectors never get a line. Otherwise an undotted name of a standard function
        // block, of a type from ANY to LREAL or of TIME is declared; an instance of a derived
        // function block is declared even with a dotted name, but not in programs and resources.
        const bool declared =
            !IsEdgeDetector(v.DataType) &&
            ((dot == std::string::npos &&
              (v.GetIsStandardFB() || Between(v.DataType, dtANY, dtLREAL) ||
               v.DataType == dtTIME)) ||
             (derived && MemberType != etTypeProgram && MemberType != etResource));
        const std::string type = TypeText(v);
        // FirstRun goes through addOnce, not declare, so an initial value on it raises nothing.
        // Its line still counts among the 16 parameters. As anything but an input or in-out
        // variable it gets no line, and the user is told through ShowFirstRunUsage.
        if (StartsWith(v.Name, strFirstrun)) {
            if (storage == ioIn || storage == ioInAndOut)
                addOnce(Format("%s : %s; // %s", v.Name, type, Comment("Makes Initial State")));
            else
                ShowFirstRunUsage(member);
            continue;
        }
        if (FirstRunMisspelt(v, member)) continue;
        if (!declared) continue;
        const std::string line = Format("%s : %s; // %s", v.Name, type, Comment(v.Comment));
        // In a function, the variable that bears the function's own name, in upper or lower case,
        // is declared without the type test that follows for the other variables.
        if (MemberType == etFunction && UpperCase(v.Name) == UpperCase(member)) {
            declare(v, line);
            continue;
        }
        if (typeMember) {
            if (type != strMemberType[etCallFunction]) declare(v, line);
        } else if (LanguageObject && !(combinational && v.Name == "st_Mfz_001") && !derived) {
            declare(v, line);
        }
    }
    // The count grows from section to section: 10 inputs pass, and 7 outputs after them make 17
    // and raise while VAR_OUTPUT is written. Statics and temporaries add nothing, as
    // WriteStructByStorageType leaves before it comes here with them.
    if (ParamLines) {
        for (const std::string& line : lines)
            ParamLines->Add(line);
        // A subroutine of S7-200 takes 16 parameters at most.
        if (ParamLines->Count() > 16)
            throw Exception(std::string("Only 16 formal parameters are allowed in S7-200.") +
                            "\r\n" +
                            "Assign direct adresses to input, output or in-out addresses, resp.");
    }
    Implementation->AddStrings(lines);
}

// ---------------------------------------------------------------- symbol file

void TProgramEntry_S7_200::WriteDeclarationFB() {
    const std::string number = Definition("SubRoutNumber");
    // An empty definition leaves the number set before untouched. WriteImplementationFB later
    // takes the block number from this member.
    if (!number.empty()) SubRoutNumber = number;
    if (MemberType == etResource) return;
    const std::string member = GetName();
    const bool program = MemberType == etTypeProgram;
    TStringList& rows = *Declaration;
    for (std::int32_t i = 0; i < MsrList->Count(); ++i) {
        TMsr& v = *MsrList->GetMsr(i);
        const std::size_t dot = v.Name.find('.');
        const bool dotted = dot != std::string::npos;
        const bool generated = v.VarKey > 999999;
        switch (v.StorageType) {
        case ioConstant:
            // Literals of the formulas are no symbols.
            if (generated || Contains(v.Name, "Const_op_") || Contains(v.Name, "Const_st_")) break;
            Name_Length(v.Name, member);
            rows.Add(Row(v.Name, v.InitialValue(), Comment(v.Comment)));
            break;
        case ioLocalStatic:
        case ioLocalTemp:
            // Locals get a row in program types alone; in other members they are passed over here.
            if (!program) break;
            if (!Between(v.DataType, dtBOOL, dtREAL) && !Between(v.DataType, dtTON, dtRF_Trig))
                break;
            // The switch has already chosen its case, so the new storage brings no second row for
            // this variable. It does keep the later variable sections from handling it as a local
            // again.
            if (v.Address.empty()) {
                v.StorageType = ioAddrMem;
                v.Address = NextVariableAddress(v.DataType);
            }
            if (dotted)
                rows.Add(Row(v.Name.substr(dot + 1, 23), v.Address,
                             member + ": Global from " + v.Name.substr(0, dot + 1)));
            else
                rows.Add(Row(v.Name, v.Address, Msr_Var_Comment(member, v)));
            break;
        case ioAddrIn:
        case ioAddrOut:
        case ioAddrMem: {
            if (generated || StartsWith(v.Name, "st_") || StartsWith(v.Name, "op_") ||
                StartsWith(v.Name, "OldOpe") || StartsWith(v.Name, "Operat"))
                break;
            const bool symbolType = Between(v.DataType, dtBOOL, dtLREAL) || v.DataType == dtTIME ||
                                    Between(v.DataType, dtTON, dtRF_Trig);
            // Memory variables need an undotted name and a type that can be a symbol. Inputs and
            // outputs pass here whatever their name or type.
            if (v.StorageType == ioAddrMem && (dotted || !symbolType)) break;
            if (dotted) {
                // The part behind the dot is measured with the part before it as its owner.
                // Outside a program the row carries the full name, so that has to fit as well.
                Name_Length(v.Name.substr(dot + 1), v.Name.substr(0, dot));
                if (!program) Name_Length(v.Name, member);
            } else {
                Name_Length(v.Name, member);
            }
            const std::string address = GetAddressString(v, Globals().InfoAbout_M);
            // The limit is a bit number, and zero or less turns the check off. With a limit of
            // 800, which is V100.0, the address VW100 gives 100 * 8 + 0 = 800 and warns, while
            // V99.7 gives 799 and passes. The warning does not hold back the row.
            const std::int32_t limit = S7Globals().VarAddress7_200;
            std::int32_t byte = 0, bit = 0;
            if (StartsWith(address, "V") && limit > 0 && ByteAndBit(address, byte, bit) &&
                byte * 8 + bit >= limit)
                MessageDlg("The Memory Address " + address + "\n\r" +
                               "exeeds the permitted limit of V" + IntToStr(limit / 8) + "." +
                               IntToStr(limit % 8) + "\n\r" +
                               "It is the atomatically computed address of internal variables.",
                           mtWarning, {mbOK});
            if (!(program && dotted)) rows.Add(Row(v.Name, address, Msr_Var_Comment(member, v)));
            break;
        }
        default: break;
        }
    }
}

// ---------------------------------------------------------------- resource

void TProgramEntry_S7_200::WriteTaskDict() {
    // Tasks can be non-null just when Instances is, which is why the loops below use Instances
    // without a test of their own.
    TTaskDict* tasks = Instances ? Instances->TaskDict.get() : nullptr;
    // Without a task the block is named after the resource.
    WriteImplementationOB(tasks && tasks->Count() > 0 ? tasks->GetTaskEntry(0)->Name : GetName());
    std::int32_t eventNumber = -1;  // the last event number read in the resource
    for (std::int32_t t = 0; tasks && t < tasks->Count(); ++t) {
        const TTaskEntry& task = *tasks->GetTaskEntry(t);
        const std::string single = Read(task.Definitions.get(), "SINGLE");
        std::string interval = Read(task.Definitions.get(), "INTERVAL");
        // An interval counts only with the prefix "T#": "T#100ms" leaves "100ms", while "100ms"
        // alone is treated as no interval.
        interval = StartsWith(interval, "T#") ? interval.substr(2) : std::string();
        const std::string priority = Read(task.Definitions.get(), "PRIORITY");
        for (std::int32_t i = 0; i < Instances->Count(); ++i) {
            const TInstanceEntry& instance = *Instances->GetInstanceEntry(i);
            // Calls follow the order of the tasks, then that of the instances within a task. An
            // instance whose TaskKey matches no task gets no call in OB1.
            if (instance.TaskKey != task.TaskKey) continue;
            if (!single.empty()) {
                const bool event = (single[0] == 'E' || single[0] == 'e') && single.size() > 1 &&
                                   std::isdigit(static_cast<unsigned char>(single[1]));
                if (event)
                    eventNumber = StrToIntDef(single.substr(1, 2), eventNumber);
                else
                    MessageDlg("Wrong Event: Type in \"Exx\", xx = Number of event", mtError,
                               {mbOK});
            } else if (interval.empty()) {
                // SM0.0 is on in every scan, SM0.1 in the first one alone. Priority "0" therefore
                // calls the subroutine in each cycle, while another or a missing priority calls it
                // once after the start.
                Implementation->Add(priority == "0" ? "LD  SM0.0" : "LD  SM0.1");
            } else if (eventNumber >= 0 && eventNumber <= 33) {
                Implementation->Add("LD  SM0.1");
            }
            const std::string number = Read(instance.TypeDefinitions.get(), "SubRoutNumber");
            if (instance.MemberType == etInstanceFB)
                Implementation->Add(Format("CALL %s", number));
            else if (instance.MemberType == etInstanceProgram)
                Implementation->Add(Format("CALL %s //%s", number, instance.TypeName));
        }
    }
    WriteTailOB();
}

// ---------------------------------------------------------------- calls in a program

void TProgramEntry_S7_200::WriteInstancesDict() {
    if (!Instances) return;
    for (std::int32_t i = 0; i < Instances->Count(); ++i) {
        TInstanceEntry& instance = *Instances->GetInstanceEntry(i);
        if (instance.MemberType == etTypeStructure || instance.MemberType == etInstanceStructure)
            continue;
        WriteInstance(instance);
    }
}

void TProgramEntry_S7_200::WriteInstance(TInstanceEntry& instance) {
    // A CALL runs when the top of the logic stack is 1. Loading the always-on bit SM0.0 in front
    // of it makes the call unconditional.
    Implementation->Add("LD  SM0.0");
    const std::string number = Read(instance.TypeDefinitions.get(), "SubRoutNumber");
    if (instance.MemberType == etInstanceFB || instance.MemberType == etCallFunction)
        Implementation->Add(Contains(Globals().ProcessorType, "22")
                                ? Format("CALL %s", number)
                                : Format("CALL %s // %s", number, instance.TypeName));
    else if (instance.MemberType == etInstanceProgram)
        Implementation->Add(Format("CALL %s //%s", number, instance.TypeName));
    if (instance.Count() > 0) {
        // Has to follow directly on the CALL line, because WriteParamDict rewrites the last line
        // of the list. The comment with the type name may be added just after that.
        WriteParamDict(instance);
        Implementation->Add(Format("// %s", instance.TypeName));
    }
}

void TProgramEntry_S7_200::WriteParamDict(TInstanceEntry& instance) {
    // Three texts are collected so that the operands come out grouped, whatever the order of the
    // formal parameters. The groups follow the sections WriteVariablesDeclarationFB writes:
    // inputs, outputs, in-outs.
    std::string inputs, outputs, inOuts;
    for (std::int32_t i = 0; i < instance.Count(); ++i) {
        const TFormalParam& formal = *instance.GetFormalParams(i);
        if (formal.StorageType != ioIn && formal.StorageType != ioOut &&
            formal.StorageType != ioInAndOut)
            continue;
        if (formal.ActualVarKey == TFormalParam::ActualByName)
            RefuseCouplingByName(instance.MemberName, formal.ActualName);
        // A parameter without a coupled variable is reported as a warning and left out of the
        // call; the translation goes on.
        if (formal.ActualVarKey == -1) {
            if (OnMessages)
                OnMessages(flWarning,
                           "No VarKey:  " + instance.Description + "  /  " + formal.Name);
            continue;
        }
        if (formal.ActualVarKey < 0 || formal.ActualVarKey > 10000000) continue;
        const TMsr& actual =
            *MsrList->GetMsrByVarKey(formal.ActualVarKey, instance.MemberName, formal.Name);
        CheckMultipleSymbolUsage(actual, *MsrList);
        // The types have to be equal, not just of the same width: an INT variable on a WORD
        // parameter raises.
        if (actual.DataType != formal.DataType)
            throw Exception(Format(
                "Mismatch of Data Types: FORMAL \"%s / %s\" | ACTUAL \"%s / %s\"", formal.Name,
                DataTypeText(formal.DataType), actual.Name, DataTypeText(actual.DataType)));
        const std::string text = "," + FormatVariablenName(actual);
        if (formal.StorageType == ioIn)
            inputs += text;
        else if (formal.StorageType == ioOut)
            outputs += text;
        else
            inOuts += text;
    }
    // The parameters belong to the CALL, in front of its comment.
    const int last = Implementation->Count() - 1;
    std::string call = (*Implementation)[last];
    // An instance of a member type without a CALL line ends here, as the last line is then the
    // load of SM0.0.
    if (!StartsWith(call, "CALL")) return;
    // Each operand brings its own leading comma, so the text fits straight behind the number:
    // "CALL 3 // Pump" with the operands ",A,B" becomes "CALL 3,A,B // Pump". Without a comment
    // they go to the end of the line.
    const std::size_t comment = call.find(" //");
    call.insert(comment == std::string::npos ? call.size() : comment, inputs + outputs + inOuts);
    Implementation->SetStrings(last, call);
}

}  // namespace zelk
