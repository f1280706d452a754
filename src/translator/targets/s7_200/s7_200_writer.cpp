// The S7-200 statement writer: its mnemonics, output primitives, labels and
// jumps, temporaries and statements.

#include "translator/targets/s7_200/s7_200_writer.h"

#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"
#include "shared/string_list.h"
#include "shared/tools.h"
#include "statemachine/binary_operator.h"
#include "statemachine/msr_list.h"
#include "statemachine/statements.h"
#include "translator/resource_s7.h"
#include "translator/s7_texts.h"
#include "translator/targets/s7_200/s7_200_operands.h"

namespace zelk {

namespace {

// The processor numbers 210 to 216 compare with ">=", "<=" and "=" only;
// the operators "<", ">" and "<>" are written as the negation of those.
std::string Comparison(Befehl b) {
    const char* message = b == _LowTh_  ? "Lower Than as < set"
                          : b == _GrTh_ ? "Greater Than as > set"
                                        : "Not Equal as <> set";
    const char* plain = b == _LowTh_ ? "<" : b == _GrTh_ ? ">" : "<>";
    // A processor text that does not start with "CPU" cannot be sorted into a range. The user is
    // asked to enter the real one, and the plain operator is used meanwhile.
    if (Globals().ProcessorType.compare(0, 3, "CPU") != 0) {
        MessageDlg(std::string("Enter the real used Processor to resource!\n\r") + message,
                   mtInformation, {mbOK});
        return plain;
    }
    std::int32_t cpu = 0;
    // An unreadable number, and one outside both ranges such as 220, give an empty mnemonic. The
    // text form of AusgabeBef turns that into an exception.
    if (!TryStrToInt(S7_200ProcessorNumber(), cpu)) return std::string();
    // The text is the opposite comparison, so the code that writes it has to negate the result: 3
    // < 5 is written as not (3 >= 5).
    if (cpu >= 210 && cpu <= 216) return b == _LowTh_ ? ">=" : b == _GrTh_ ? "<=" : "=";
    if (cpu >= 221 && cpu <= 226) return plain;
    return std::string();
}

// The label numbers of the preparation and output parts.
std::string PartLabel(const std::string& part) {
    return AUSG_AVOR_LBL(Globals().ProcessorType, part);
}

}  // namespace

TS7_200::TS7_200(TMsrList& msrList, TStringList& outList, TCompilerMessages onMessages)
    : TAwl(msrList, outList, std::move(onMessages)) {}

void TS7_200::OptimizePrap() {
    CompileStatementList(*MsrList->PreStatements);
    CompileStatementList(*MsrList->PostStatements);
}

// ---------------------------------------------------------------- mnemonics

std::string TS7_200::Bef(Befehl b) const {
    switch (b) {
    case _KName_: return "S7_200";
    case _AWLName_: return "S7-200-Anweisungsliste";
    case _merkerbyte_: return "VB";
    case _Delim_: return ".";
    case _merkerbit_: return "V";
    case _Netzwerk_: return "NETWORK";
    case _Timer_: return "T";
    case _TimerON_: return "TON   ";
    case _COUNTER_: return "Z";
    case _formal_: return "#";
    case _LOAD_: return "LD    ";
    case _NLOAD_: return "LDN   ";
    case _LBCD_: return "IBCD  ";
    case _EQByte_: return "MOV";
    case _REM_: return "// ";
    case _AND_: return "U     ";
    case _NAND_: return "UN    ";
    case _OR_: return "O     ";
    case _NOR_: return "ON    ";
    case _ORBl_:
    case _ANDBl_: return "(";
    case _ORBlEnd_: return "ULD";
    case _ANDBlE_: return "OLD";
    case _EQ_: return "=     ";
    case _SET_: return "S     ";
    case _RES_: return "R     ";
    // The three jumps share one mnemonic, since JMP acts on the top of the logic stack. WriteJump
    // makes the difference by what it puts there first.
    case _JP_:
    case _JPE_:
    case _JPN_: return "JMP   ";
    case _CALL_:
    case _CALLE_: return "CALL  ";
    case _CALLEnd_: return "END_SUBROUTINE_BLOCK";
    case _END_: return "END_ORGANIZATION_BLOCK";
    case _Praef8Hex_:
    case _Praef16Hex_:
    case _Praef32Hex_: return "16#";
    case _PraefBitM_: return "2#";
    case _PraefBCD_: return "BC";
    case _Plus_: return "+";
    case _Minus_: return "-";
    case _Mult_: return "*";
    case _Div_: return "/";
    case _Mod_: return "MOD";
    case _Sh8Left_: return "SLB  ";
    case _Sh16Left_: return "SLW  ";
    case _Sh32Left_: return "SLD  ";
    case _Sh8Right_: return "SRB  ";
    case _Sh16Right_: return "SRW  ";
    case _Sh32Right_: return "SRD  ";
    case _Rt8Left_: return "RLB  ";
    case _Rt16Left_: return "RLW  ";
    case _Rt32Left_: return "RLD  ";
    case _Rt8Right_: return "RRB  ";
    case _Rt16Right_: return "RRW  ";
    case _Rt32Right_: return "RRD  ";
    // The mnemonic depends on the processor set in the global settings, and asking for it can open
    // a message box.
    case _LowTh_:
    case _GrTh_:
    case _NotEQ_: return Comparison(b);
    case _CompEQ_: return "= ";
    case _LoThEQ_: return "<= ";
    case _GrThEQ_: return ">= ";
    case _CLEAR_AKKU_: return "NOP 0";
    case _SET_AKKU_: return "LD SM0.0";
    // A label stands on a line of its own: nothing follows it on its line.
    case _SprMarkEnd_:
    default: return std::string();
    }
}

std::string TS7_200::FormatAWLFileName(const std::string& path) const {
    // Cuts the file name to 15 characters and leaves the directory alone:
    // "out\conveyor_station_1.x" becomes "out\conveyor_statio." with the extension of AWLExt. The
    // dot is searched behind the last slash, so a dot in a directory name does no harm.
    const std::size_t slash = path.find_last_of("\\/");
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::string name = path.substr(start);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return path.substr(0, start) + name.substr(0, 15) + "." + AWLExt();
}

// Gives the width letter that follows "MOV", with the space before the operands, as in "MOVW ".
// BOOL, LREAL and other types without a letter give an empty text, which callers take as a sign
// that the value cannot be moved.
std::string TS7_200::TypeCharacter(TDataType type) {
    switch (type) {
    case dtBYTE:
    case dtSINT:
    case dtUSINT: return "B ";
    case dtWORD:
    case dtINT:
    case dtUINT: return "W ";
    case dtDWORD:
    case dtDINT:
    case dtUDINT:
    case dtTIME: return "D ";
    case dtREAL: return "R ";
    default: return std::string();
    }
}

void TS7_200::Unsupported(const std::string& text) const { throw Exception(text); }

// ---------------------------------------------------------------- lines

void TS7_200::Ausgabe(const std::string& text, const std::string& comment, bool newLine,
                      bool addSemicolon) {
    TAwl::Ausgabe(text, comment, newLine, addSemicolon);
    // Any instruction but a box changes the top of the logic stack; a
    // comment line may open a new network.
    if (!text.empty() || !comment.empty()) NeedsAlwaysOn = !FBoxLine;
}

// Goes to the base class directly. The flag is cleared after the load is written, because a line
// that passes through Ausgabe sets it again.
void TS7_200::LoadAlwaysOn() {
    TAwl::AusgabeBef(_LOAD_, "SM0.0", "");
    NeedsAlwaysOn = false;
    ++FAlwaysOnLoads;
}

void TS7_200::Box(const std::string& text, const std::string& comment) {
    // Boxes in a row share one load: the first writes LD SM0.0, the next finds the flag still
    // cleared and writes its own line alone. A logic line or a label in between makes a new load
    // necessary.
    if (NeedsAlwaysOn) LoadAlwaysOn();
    Conditional(text, comment);
}

// Writes a box that depends on the condition already on the logic stack, without loading SM0.0.
// Box uses it after its own load.
void TS7_200::Conditional(const std::string& text, const std::string& comment) {
    FBoxLine = true;
    try {
        Ausgabe(text, comment, true, true);
    } catch (...) {
        // If the mark stayed set after an exception, later logic lines would pass for boxes and
        // the load of SM0.0 in front of the next box would be missing.
        FBoxLine = false;
        throw;
    }
    FBoxLine = false;
}

void TS7_200::Logic(const std::string& text, const std::string& comment) {
    // FBoxLine is false here, so Ausgabe notes that the top of the stack has changed and the next
    // Box loads SM0.0 anew.
    Ausgabe(text, comment, true, true);
}

// ---------------------------------------------------------------- instructions

void TS7_200::AusgabeBef(Befehl b, TMsr& variable) {
    // Function-block instances pass although their type need not be among the valid data types.
    if (!ValidDataTypes().Contains(variable.DataType) && !variable.IsFB())
        throw Exception(
            Format("Cannot handle DataType \"%s\" in S7-200", DataTypeText(variable.DataType)));
    switch (b) {
    case _LOAD_:
    case _NLOAD_:
    case _AND_:
    case _NAND_:
    case _OR_:
    case _NOR_:
    case _EQ_:
    case _SET_:
    case _RES_:
    case _EQByte_: break;
    case _TimerON_:
    case _NEQ_:
    case _LW16_:
    case _LD32_:
    case _ORBl_:
    case _ANDBl_:
    case _ORBlEnd_:
    case _ANDBlE_:
        // These have no S7-200 form with one variable operand.
        throw Exception(Format("internal error: no S7-200 instruction %d for the variable \"%s\"",
                               static_cast<int>(b), variable.Name));
    // Instructions not listed above write no line and raise nothing.
    default: return;
    }
    const std::string operand = OperandText(variable);
    const std::string comment = TS7_200Operands::Msr_Var_Comment("", variable);
    if (b == _EQByte_) {
        const std::string width = TypeCharacter(variable.DataType);
        if (width.empty())
            throw Exception(
                Format("Cannot handle DataType \"%s\" in S7-200", DataTypeText(variable.DataType)));
        // MOV copies from left to right, so this stores the accumulator in the variable, as in
        // MOVW AC0,VW10. The value has to be in AC0 before the call.
        Box("MOV" + width + "AC0," + operand, comment);
        return;
    }
    std::string text = std::string(fTab) + Bef(b) + "   " + operand;
    // S and R take a bit count behind the address; the 1 limits them to the one bit of this
    // variable.
    if (b == _SET_ || b == _RES_) text += ",1";
    Logic(text, comment);
}

// Constants are written as literals, parameters and locals by name, and variables with an address
// by that address. Another storage leaves the text empty, and a blank operand raises, so that no
// instruction goes out without one.
std::string TS7_200::OperandText(const TMsr& variable) {
    std::string operand;
    switch (variable.StorageType) {
    case ioConstant:
        operand = ConstantText(variable.InitialValue(), variable.DataType, variable.Name);
        break;
    case ioIn:
    case ioOut:
    case ioInAndOut:
    case ioLocalStatic:
    case ioLocalTemp:
        operand = CheckMultipleSymbolUsage(variable, *MsrList) +
                  TS7_200Operands::FormatVariablenName(variable);
        break;
    case ioAddrIn:
    case ioAddrOut:
    case ioAddrMem:
        operand = TS7_200Operands::GetAddressString(variable, Globals().InfoAbout_M);
        break;
    default: break;
    }
    if (Trim(operand).empty())
        throw Exception(Format("The variable \"%s\" of member \"%s\" has no S7-200 operand: "
                               "give it an address.",
                               variable.Name, GetName()));
    return operand;
}

std::string TS7_200::ConstantText(const std::string& value, TDataType type,
                                  const std::string& name) const {
    // S7-200 counts times in milliseconds: a TIME literal is written as its
    // number of milliseconds.
    if (type != dtTIME) return value;
    // What ConvertTime returns has to consist of digits: T#2s has to arrive as 2000. Otherwise the
    // translation stops here, before the text gets into an instruction.
    const std::string millis = ConvertTime(value, name);
    if (!StringDigitTest(millis, false))
        throw Exception(
            Format("The TIME value \"%s\" of \"%s\" cannot be written in S7-200.", value, name));
    return millis;
}

void TS7_200::AusgabeBef(Befehl b, const std::string& text, const std::string& comment) {
    // Opening brackets write nothing; their kind goes onto the stack Klammerfolge. On closing, the
    // kind taken from the stack decides the instruction, not the closing code passed in. After
    // _ORBl_ and then _ANDBl_, the first close writes OLD and the second ULD. A close on an empty
    // stack writes nothing.
    switch (b) {
    case _ORBl_:
    case _ANDBl_: {
        std::unique_ptr<TStringList>& brackets = Globals().S7.Klammerfolge;
        if (!brackets) brackets = std::make_unique<TStringList>();
        brackets->Add(b == _ORBl_ ? "ORBl" : "ANDBl");
        return;
    }
    case _ORBlEnd_:
    case _ANDBlE_: {
        TStringList* brackets = Globals().S7.Klammerfolge.get();
        if (!brackets || brackets->Empty()) return;
        const int last = brackets->Count() - 1;
        const bool orBlock = (*brackets)[last] == "ORBl";
        brackets->Delete(last);
        Logic(orBlock ? "ULD" : "OLD", comment);
        return;
    }
    case _SET_:
    case _RES_: Logic(Bef(b) + text + ",1", comment); return;
    case _JP_:
    case _JPE_:
    case _JPN_: WriteJump(b, text, comment); return;
    case _CALLEnd_: Logic("END_SUBROUTINE_BLOCK", comment); return;
    default:
        if (Bef(b).empty())
            throw Exception(
                Format("internal error: no S7-200 instruction %d", static_cast<int>(b)));
        Logic(Bef(b) + text, comment);
        return;
    }
}

// ---------------------------------------------------------------- labels

std::string TS7_200::MaxLabelCheck(std::int32_t number) const {
    // Spaces are removed, so "CPU 212" matches too. There the numbers 0 to 61 are free for use, on
    // the other processors 0 to 253; the two above them belong to the output parts. The text has
    // three digits: 7 becomes "007".
    const bool cpu212 = DeleteSpace(Globals().ProcessorType) == "CPU212";
    const std::int32_t limit = cpu212 ? 62 : 254;
    if (number >= 0 && number < limit) return int2str(number, 3);
    const std::string actual = "the actual value amounts to " + IntToStr(number) + ".";
    if (cpu212)
        throw Exception(std::string("For CPU 212 the allowed maximal label is 63,") + _NewLine +
                        "Two labels, 62 and 63, are reserved for the output parts." + _NewLine +
                        actual);
    throw Exception(std::string("For CPU 214 and higher the allowed maximal label is 255,") +
                    _NewLine + "Two labels, 254 and 255, are reserved for the output parts." +
                    _NewLine + actual);
}

std::string TS7_200::LabelOf(const std::string& label) {
    // The two output parts have fixed numbers that depend on the processor and take none from
    // LabelNumber.
    if (label == _SAUSG || label == _SAVOR) return PartLabel(label);
    if (label.empty())
        throw Exception("internal error: a jump without a label in member \"" + GetName() + "\"");
    // A label gets its number at first use, whether that is a jump or its placement. If
    // LabelNumber is 5, a forward jump to a new label gives 005, and AusgabeLabel later finds the
    // same 005 in the map. The next new label becomes 006.
    const auto known = FLabels.find(label);
    if (known != FLabels.end()) return MaxLabelCheck(known->second);
    // Checked before the label is entered, so an exception leaves both the map and the counter as
    // they were.
    const std::string text = MaxLabelCheck(LabelNumber);
    FLabels.emplace(label, LabelNumber++);
    return text;
}

void TS7_200::WriteJump(Befehl b, const std::string& label, const std::string& comment) {
    // The init section's jump to the output part comes as its number already.
    const bool part = label == _SAUSG || label == _SAVOR;
    const bool initJump = FWritingInit && label == PartLabel(_SAUSG);
    const std::string target = initJump ? label : LabelOf(label);
    // JMP depends on the top of the logic stack, so an unconditional jump first loads the
    // always-on bit. It does so regardless of NeedsAlwaysOn, because the top may still be a
    // condition.
    if (b == _JP_) LoadAlwaysOn();
    // A jump on false inverts the condition, since JMP jumps when the top of the stack is 1.
    if (b == _JPN_) Logic("NOT ");
    Logic(Bef(b) + target, part ? std::string() : comment);
    // Targets are gathered by their number text, for CheckJumps to compare with the placed labels
    // once the member is written.
    FJumps.insert(target);
}

void TS7_200::WriteInit() {
    // Lets WriteJump accept the ready-made number of the output part while the init section is
    // written. It is reset on an exception too; left set, it would let later jumps skip LabelOf.
    FWritingInit = true;
    try {
        TAwl::WriteInit();
    } catch (...) {
        FWritingInit = false;
        throw;
    }
    FWritingInit = false;
}

void TS7_200::WriteFirstCycleValues() {
    // Expects the first-cycle condition on top of the logic stack. The moves therefore go through
    // Conditional: Box could load SM0.0 first, and the values would then be set in every cycle.
    for (TMsr* variable : FirstCycleValues) {
        const std::string value = UpperCase(Trim(variable->InitialValue()));
        if (variable->DataType == dtBOOL) {
            // After trimming and upper-casing, 0, 1, TRUE and FALSE are accepted. Another text
            // raises instead of counting as false.
            if (value != "0" && value != "FALSE" && value != "1" && value != "TRUE")
                throw Exception(Format("The initial value \"%s\" of \"%s\" is no BOOL value.",
                                       variable->InitialValue(), variable->Name));
            AusgabeBef(value == "1" || value == "TRUE" ? _SET_ : _RES_, *variable);
            continue;
        }
        const std::string width = TypeCharacter(variable->DataType);
        if (width.empty())
            throw Exception(Format("The initial value \"%s\" of \"%s\" cannot be set in S7-200: "
                                   "it has no move for the data type %s.",
                                   variable->InitialValue(), variable->Name,
                                   DataTypeText(variable->DataType)));
        // A TIME parameter with the value T#2s gives MOVD 2000, followed by a comma and its
        // operand.
        Conditional("MOV" + width +
                        ConstantText(Trim(variable->InitialValue()), variable->DataType,
                                     variable->Name) +
                        "," + OperandText(*variable),
                    "initial value of " + variable->Name);
    }
}

void TS7_200::AusgabeLabel(const std::string& label) { PlaceLabel(LabelOf(label), label); }

void TS7_200::PlaceLabel(const std::string& number, const std::string& label) {
    // An IF that ends where the IF around it ends places their end once.
    if (number == FLastPlaced) return;
    // Kept as a number, so "007" and "7" count as the same label. A label may mark one place in a
    // member, hence the exception on a second one.
    if (!FPlaced.insert(StrToInt(number)).second)
        throw Exception(Format("internal error: the label %s is placed twice in member \"%s\".",
                               number, GetName()));
    FLastPlaced = number;
    LastLabel = label;
    TStringList& out = *OutList;
    // Makes sure that the last line is empty, because the label overwrites that line. The empty
    // line added behind it is there for the next instruction.
    if (out.Empty() || !out[out.Count() - 1].empty()) out.Add("");
    out.SetStrings(out.Count() - 1, std::string(fTab) + "LBL " + number);
    out.Add("");
    // Code behind a label can be reached by a jump, so nothing is known about the logic stack
    // there and the next box has to load SM0.0 again.
    NeedsAlwaysOn = true;
}

void TS7_200::CheckJumps() const {
    for (const std::string& target : FJumps)
        if (!FPlaced.count(StrToInt(target)))
            throw Exception(Format("internal error: member \"%s\" jumps to the label %s, which "
                                   "it does not place.",
                                   GetName(), target));
}

void TS7_200::WritePrap() {
    TAwl::WritePrap();
    // Possible just now: a forward jump is written before its label, so the comparison needs the
    // whole member.
    CheckJumps();
}

void TS7_200::WriteFunction() {
    TAwl::WriteFunction();
    CheckJumps();
}

// ---------------------------------------------------------------- temporaries

std::unique_ptr<TExpression> TS7_200::SplitOperator(std::unique_ptr<TExpression> operand,
                                                    TStatementList& list, std::int32_t& index) {
    // Moves a part of an expression out into a variable TMP_n in V memory. The new assignment
    // takes over the operand, and the caller gets a node for the temporary to put in its place.
    ++TempVarCount;
    const std::string name = Format("TMP_%d", TempVarCount);
    // Read before the operand is moved into the assignment; afterwards the pointer is empty.
    const TDataType type = operand->GetDataType();
    const std::string address = NextVariableAddress(type);
    if (address.empty())
        throw Exception(Format("No V memory is left for the temporary %s (%s) of member \"%s\" "
                               "on the processor \"%s\".",
                               name, DataTypeText(type), GetName(), Globals().ProcessorType));
    const std::int32_t key = MsrList->GetNextLocalVarKey();
    MsrList->AddMsr(name, address, "", "Temp Var", "", ioAddrMem, type, DataTypeText(type), key,
                    etNotSpecified);
    TMsr& temp = *MsrList->GetMsrByVarKey(key);
    auto assignment = std::make_unique<TBinaryOperator>(
        opAssign, std::make_unique<TAriVariable>(temp), std::move(operand));
    // The assignment goes in front of the statement at index, so the temporary has its value
    // before it is used. With index 4 the assignment takes place 4, the statement moves to 5, and
    // the raised index still points to it.
    list.Insert(index, std::make_unique<TAssignmentStatement>(std::move(assignment)));
    ++index;
    return std::make_unique<TAriVariable>(temp);
}

std::unique_ptr<TExpression> TS7_200::SplitOperator(const TAriFunctionReturn& call, TStatementList&,
                                                    std::int32_t&) {
    WriteCallFunction(call.Name);
    return nullptr;  // not reached
}

// ---------------------------------------------------------------- statements

void TS7_200::WriteCallFunction(const std::string& name) {
    Unsupported("Calls of user functions are not supported in S7-200: \"" + name + "\"");
}

void TS7_200::WriteFBReturn(TAriNode& node) {
    Unsupported("RETURN is not supported in S7-200: \"" + node.Name + "\"");
}

void TS7_200::WriteForStatement(TForStatement&) { Unsupported("FOR..TO..DO not yet implemented."); }

void TS7_200::WriteExitStatement(TExitStatement&) {
    Unsupported("EXIT is not supported in S7-200: there are no loops to leave.");
}

void TS7_200::WriteAssignmentStatement(TAssignmentStatement& statement) {
    // Nothing is assumed about the stack left by the statement before, so the first box of the
    // assignment loads SM0.0.
    NeedsAlwaysOn = true;
    TBinaryOperator& assignment = *statement.Assignment;
    auto* target = dynamic_cast<TAriVariable*>(assignment.LeftNode.get());
    if (!target || !target->Msr)
        throw Exception("internal error: the target of an assignment is no variable");
    const std::string formula = assignment.GetFormula("");
    const TDataType type = target->GetDataType();
    if (type == dtBOOL) {
        // A BOOL value is computed on the logic stack and stored from there with "=", without an
        // accumulator.
        WriteAriNode(*assignment.RightNode);
        Ausgabe("", formula, true, false);
        AusgabeBef(_EQ_, *target->Msr);
        return;
    }
    // Tested before Fetch, so a type that cannot be moved raises before a part of the assignment
    // is written.
    const std::string width = TypeCharacter(type);
    if (width.empty())
        Unsupported(Format("Cannot assign the data type \"%s\" in S7-200: %s", DataTypeText(type),
                           formula));
    // Fetch comes before the Box below, as it supplies the source operand of the move. With the
    // source VW10 and the target VW20, an INT assignment ends in MOVW VW10,VW20.
    const TOperand source = Fetch(*assignment.RightNode, type, "AC0", false);
    Box("MOV" + width + source.Text + "," + OperandText(*target->Msr), formula);
}

void TS7_200::WriteIfStatement(TIfStatement& statement) {
    // Without an alternative the lines are: condition, NOT, JMP to the end, branch, end label.
    // With one they are: condition, NOT, JMP to the else label, branch, an unconditional JMP to
    // the end, else label, alternative, end label.
    NeedsAlwaysOn = true;
    if (!statement.Condition) throw Exception("internal error: an IF without condition");
    WriteAriNode(*statement.Condition);
    const bool alternative = statement.ElsIf || statement.ElseBranch;
    // An IF without a branch has an empty else label, and LabelOf raises if a jump then needs it.
    const std::string elseLabel = statement.Branch ? statement.GetElseLabel() : std::string();
    const std::string endLabel = statement.Name;
    // Without an ELSE or ELSIF part the jump goes to the IF's end.
    WriteJump(_JPN_, alternative || endLabel.empty() ? elseLabel : endLabel, "");
    if (statement.Branch) WriteStatementList(*statement.Branch);
    if (alternative) {
        // Keeps a branch that has run from going on into the alternative placed behind it.
        WriteJump(_JP_, endLabel, "");
        AusgabeLabel(elseLabel);
        // An ELSIF is written as a complete IF inside the else part, with a condition, jumps and
        // labels of its own. If its end label is the same as the one placed next, PlaceLabel
        // writes it once.
        if (statement.ElsIf) WriteIfStatement(*statement.ElsIf);
        if (statement.ElseBranch) WriteStatementList(*statement.ElseBranch);
    }
    if (!endLabel.empty()) AusgabeLabel(endLabel);
}

}  // namespace zelk
