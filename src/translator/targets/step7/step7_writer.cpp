// The STEP 7 statement writer: its mnemonics, the operand writer, labels,
// and the preparation of a member before it is written (edge memories,
// temporaries, the timer conversion variable).

#include "translator/targets/step7/step7_writer.h"

#include "shared/format.h"
#include "shared/string_list.h"
#include "statemachine/msr_list.h"
#include "statemachine/statements.h"
#include "statemachine/std_functions.h"
#include "translator/s7_texts.h"
#include "translator/targets/step7/step7_operands.h"

#include <memory>
#include <vector>

namespace zelk {

namespace {

// Lines that are no statement of their own: a label before them needs one.
bool IsStatement(const std::string& text) {
    // An empty text is a line that carries at most a comment. The END_ test looks at the first
    // four characters only, so it covers block ends of every kind.
    return !text.empty() && text != _SNETWORK && text.compare(0, 4, "END_") != 0;
}

}  // namespace

TStep7::TStep7(TMsrList& msrList, TStringList& outList, TCompilerMessages onMessages)
    : TAwl(msrList, outList, std::move(onMessages)) {
    LabelCounter = 0;
}

// ---------------------------------------------------------------- mnemonics

std::string TStep7::Bef(Befehl b) const {
    // Most instruction mnemonics are padded with blanks to five columns, because the operand is
    // appended to them directly. A Befehl without a case gives an empty text and raises nothing.
    switch (b) {
    case _KName_: return "S7";
    case _ZEndg_: return ";";
    case _AWLName_: return "Anweisungsliste";
    case _merkerbyte_: return "MB";
    case _Delim_: return ".";
    case _merkerbit_: return "M";
    case _Netzwerk_: return "NETWORK";
    case _SprMarkEnd_: return ":";
    case _Timer_: return "T";
    case _TimerON_: return "SE   ";
    case _COUNTER_: return "Z";
    case _formal_: return "#";
    case _LOAD_: return "U    ";
    case _NLOAD_: return "UN   ";
    // Word and double word share one mnemonic: L and T take the width from their operand.
    case _LW16_: return "L    ";
    case _LD32_: return "L    ";
    case _LBCD_: return "LC   ";
    case _EQByte_: return "T    ";
    case _REM_: return "// ";
    case _AND_: return "U    ";
    case _NAND_: return "UN   ";
    case _OR_: return "O    ";
    case _NOR_: return "ON   ";
    // "U(" joins a bracketed group to the result before it by AND, while an "O" without operand
    // joins the AND chains on both sides of it by OR.
    case _ORBl_: return "U(";
    case _ANDBl_: return "O";
    case _ORBlEnd_: return ")";
    case _EQ_: return "=    ";
    case _SET_: return "S    ";
    case _RES_: return "R    ";
    case _RaisingEdge_: return "FP   ";
    case _FallingEdge_: return "FN   ";
    // SPA jumps in any case, SPB when the result of logic operation is 1 and SPBN when it is 0.
    case _JP_: return "SPA  ";
    case _JPE_: return "SPB  ";
    case _JPN_: return "SPBN ";
    case _CALL_: return "CALL ";
    case _CALLE_: return "CALL ";
    case _PraefSInt_: return "B#16#";
    case _PraefDInt_: return "L#";
    case _Praef8Hex_: return "B#16#";
    case _Praef16Hex_: return "W#16#";
    case _Praef32Hex_: return "DW#16#";
    case _PraefBitM_: return "2#";
    case _PraefBCD_: return "+C";
    case _Plus_: return "+";
    case _Minus_: return "-";
    case _Mult_: return "*";
    case _Div_: return "/";
    case _Mod_: return "MOD  ";
    case _Sh16Left_: return "SLW  ";
    case _Sh32Left_: return "SLD  ";
    case _Sh16Right_: return "SRW  ";
    case _Sh32Right_: return "SRD  ";
    case _RtLeft_: return "RLD  ";
    case _RtRight_: return "RRD  ";
    case _LowTh_: return "<";
    case _GrTh_: return ">";
    case _CompEQ_: return "==";
    case _NotEQ_: return "<>";
    case _LoThEQ_: return "<=";
    case _GrThEQ_: return ">=";
    case _TIMER_START_: return "SE   ";
    case _COUNTER_START_: return "S    ";
    case _COUNT_FORWARD_: return "ZV   ";
    case _COUNT_BACKWARD_: return "ZR   ";
    case _COUNTER_RESET_: return "R    ";
    case _CLEAR_AKKU_: return "CLR";
    case _SET_AKKU_: return "SET";
    default: return std::string();
    }
}

// The name is cut to 15 characters before its extension is removed, so a long name may lose the
// extension in the cut: "MainProgramStation1.st" gives "MainProgramStat.awl". The last dot within
// those 15 characters ends the name: "Line.Station.Conveyor" is cut to "Line.Station.Co" and gives
// "Line.Station.awl".
std::string TStep7::FormatAWLFileName(const std::string& path) const {
    const std::size_t folderEnd = path.find_last_of("\\/");
    const std::size_t nameStart = folderEnd == std::string::npos ? 0 : folderEnd + 1;
    std::string name = path.substr(nameStart, 15);
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
    return path.substr(0, nameStart) + name + AWLExt();
}

// ---------------------------------------------------------------- output

std::string TStep7::LineComment(const TMsr& variable) {
    // Works on a copy, so the variable keeps its comment. A line break left in would end the "//"
    // comment early and turn the rest of it into statement text. Breaks are dropped without a
    // blank in their place.
    std::string comment = variable.Comment;
    std::erase_if(comment, [](char c) { return c == '\n' || c == '\r'; });
    return comment;
}

std::string TStep7::OperandText(const TMsr& variable) {
    return TStep7Operands::FormatVariablenName(variable);
}

// Does nothing without a pending label, so it can be called at any point where a label must not
// stay open. The base writer is called directly, which leaves ExitJumpWritten as it is.
void TStep7::CloseLabel() {
    if (!LabelPending) return;
    LabelPending = false;
    TSprache0::Ausgabe("NOP 0", "", true, true);
}

void TStep7::Ausgabe(const std::string& text, const std::string& comment, bool newLine,
                     bool addSemicolon) {
    // Any line written through here resets the flag, so code that reports an EXIT's jump has to
    // set it after writing that jump.
    ExitJumpWritten = false;
    // The NOP 0 must come out before the text: a label followed by NETWORK has to be completed in
    // the network it belongs to. A real statement completes the label itself, and the flag is then
    // just cleared.
    if (!IsStatement(text)) CloseLabel();
    LabelPending = false;
    TSprache0::Ausgabe(text, comment, newLine, addSemicolon);
}

void TStep7::AusgabeLabel(const std::string& label) {
    // A repeat of LastLabel writes nothing and leaves the pending state untouched.
    if (label == LastLabel) return;
    if (label.empty() || label.size() > MaxLabelLength)
        throw Exception(
            Format("The jump label \"%s\" of member \"%s\" is not one STEP 7 accepts "
                   "(1 to 4 characters).",
                   label, GetName()));
    // A line carries one label, so when two different labels follow each other the first gets a
    // NOP 0 of its own.
    CloseLabel();
    ExitJumpWritten = false;
    TSprache0::AusgabeLabel(label);
    LabelPending = true;
}

void TStep7::WritePrap() {
    TAwl::WritePrap();
    // A label written last, such as the target of a jump to the end, has no later line that would
    // complete it.
    CloseLabel();
}

void TStep7::WriteFunction() {
    TAwl::WriteFunction();
    CloseLabel();
}

void TStep7::AusgabeBef(Befehl b, TMsr& variable) {
    // Function blocks are let through although their type may not be among the valid data types:
    // they are written as a timer, counter or call, not as a value.
    if (!ValidDataTypes().Contains(variable.DataType) && !variable.GetIsStandardFB() &&
        !variable.GetIsDerivedFB())
        throw Exception(
            Format("Cannot handle DataType \"%s\" in Step7", variable.GetDataTypeAsString()));
    Ausgabe(Bef(b), variable);
}

void TStep7::AusgabeBef(Befehl b, const std::string& text, const std::string& comment) {
    // Bef has no mnemonic for the end of a call. The closing text is written instead, without a
    // semicolon, and the text argument is not used.
    if (b == _CALLEnd_)
        Ausgabe(_SENDFUNCTIONBLOCK, comment, true, false);
    else
        TAwl::AusgabeBef(b, text, comment);
}

// Gives the member's own entry, not a copy, and never a null, so callers need no check. The word
// passed as what only serves the message.
TMsr& TStep7::VariableNamed(const std::string& name, const char* what) const {
    TMsr* variable = MsrList->GetMsrByName(name);
    if (!variable)
        throw Exception(
            Format("The %s \"%s\" is not a variable of member \"%s\".", what, name, GetName()));
    return *variable;
}

// The cases are tried in order: outputs of timers, edge detectors and counters, the call of a
// derived block, the function's result, a BOOL constant, and last the plain operand. A dotted name
// whose owner is unknown or of another type falls through to the later cases.
void TStep7::Ausgabe(const std::string& text, TMsr& variable) {
    const std::string& name = variable.Name;
    // The outputs of a timer or counter stand for the timer or counter.
    if (const std::size_t dot = name.find('.'); dot != std::string::npos) {
        // The name is split at its first dot: "T1.ET" gives the owner "T1" and the part "ET".
        const TMsr* owner = MsrList->GetMsrByName(name.substr(0, dot));
        const std::string part = name.substr(dot + 1);
        if (owner && owner->DataType == dtTON) {
            if (part == "Q") {
                // An S5 timer's operand delivers its output bit when queried, so Q becomes the
                // timer itself.
                Ausgabe(Format("%s    %s", text, OperandText(*owner)), LineComment(*owner), true,
                        true);
            } else if (part == "ET") {
                // The mnemonic in text is not used here, as the elapsed time always ends up in
                // accumulator 1.
                WriteElapsedTime(*owner);
            } else if (part == "PT") {
                throw Exception(
                    Format("The preset \"%s\" of a timer can not be read in STEP 7; "
                           "read the variable given to it instead.",
                           name));
            } else {
                throw Exception("internal error");
            }
            return;
        }
        if (owner && (owner->DataType == dtR_Trig || owner->DataType == dtF_Trig ||
                      owner->DataType == dtRF_Trig))
            throw Exception(
                Format("The output \"%s\" of an edge detector can not be read in "
                       "STEP 7; give it a variable in the call (Q => variable).",
                       name));
        if (owner && owner->DataType == dtCTUD) {
            // The part is only checked. All three give the counter's operand, and the mnemonic in
            // text decides what is read from it.
            if (part != "QU" && part != "QD" && part != "CV") throw Exception("internal error");
            Ausgabe(Format("%s    %s", text, OperandText(*owner)), LineComment(*owner), true, true);
            return;
        }
    }
    if (variable.GetIsDerivedFB()) {
        // The first line of the block's call.
        Ausgabe(Format("%s   %s (", text, OperandText(variable)), LineComment(variable), true,
                false);
        return;
    }
    // Inside a function its own name stands for its result, which STEP 7 calls RET_VAL. Both names
    // are put in upper case, so the spelling in the source does not matter.
    if (MsrList->MemberType == etFunction && UpperCase(name) == UpperCase(MsrList->MemberName)) {
        Ausgabe(Format("%s    %s", text, "RET_VAL"), LineComment(variable), true, true);
        return;
    }
    // A BOOL constant has no operand; WriteAriVariable writes SET or CLR.
    if (variable.DataType == dtBOOL && variable.StorageType == ioConstant) return;
    Ausgabe(Format("%s    %s", text, OperandText(variable)), LineComment(variable), true, true);
}

// ---------------------------------------------------------------- preparation

void TStep7::CheckAndSortMsrList() {
    TAwl::CheckAndSortMsrList();
    // Names are collected first and the memories added afterwards, so the list does not grow while
    // it is walked.
    std::vector<std::string> detectors;
    for (std::int32_t i = 0; i < MsrList->Count(); ++i) {
        const TMsr& v = *MsrList->GetMsr(i);
        if ((v.DataType == dtR_Trig || v.DataType == dtF_Trig || v.DataType == dtRF_Trig) &&
            !MsrList->GetMsrByName(v.Name + "_OLD"))
            detectors.push_back(v.Name);
    }
    for (const std::string& name : detectors)
        MsrList->AddMsr(name + "_OLD", "", "", Format("old trigger value of  \"%s\"", name), "",
                        ioLocalStatic, dtBOOL, strDataType[dtBOOL], MsrList->GetNextLocalVarKey(),
                        etNotSpecified);
}

namespace {

// Whether the tree reads the elapsed time ET of a timer.
bool ReadsElapsedTime(const TAriNode* node) {
    // A null child counts as not reading, so optional parts such as a missing ELSE branch can be
    // passed without a check.
    if (!node) return false;
    const auto anyParam = [](const TAriParamList& params) {
        for (const auto& param : params)
            if (ReadsElapsedTime(param->Expression.get())) return true;
        return false;
    };
    if (const auto* leaf = dynamic_cast<const TAriVariable*>(node)) {
        const auto* param = dynamic_cast<const TMsrParam*>(leaf->Msr);
        // Only the ET of a TON counts; an ET parameter of any other owner needs no conversion.
        return param && param->ParamName == "ET" && param->Owner &&
               param->Owner->DataType == dtTON;
    }
    if (const auto* list = dynamic_cast<const TStatementList*>(node)) {
        for (std::int32_t i = 0; i < list->Count(); ++i)
            if (ReadsElapsedTime(list->GetStatement(i))) return true;
        return false;
    }
    if (const auto* s = dynamic_cast<const TAssignmentStatement*>(node))
        return ReadsElapsedTime(s->Assignment.get());
    if (const auto* op = dynamic_cast<const TBinaryOperator*>(node))
        return ReadsElapsedTime(op->LeftNode.get()) || ReadsElapsedTime(op->RightNode.get());
    if (const auto* op = dynamic_cast<const TUnaryOperator*>(node))
        return ReadsElapsedTime(op->Operand.get());
    if (const auto* p = dynamic_cast<const TAriParanthesis*>(node))
        return ReadsElapsedTime(p->Inner.get());
    if (const auto* call = dynamic_cast<const TAriFunction*>(node)) return anyParam(call->Params);
    if (const auto* block = dynamic_cast<const TFunctionBlock*>(node))
        return anyParam(block->Params);
    if (const auto* s = dynamic_cast<const TIfStatement*>(node))
        return ReadsElapsedTime(s->Condition.get()) || ReadsElapsedTime(s->Branch.get()) ||
               ReadsElapsedTime(s->ElsIf.get()) || ReadsElapsedTime(s->ElseBranch.get());
    if (const auto* s = dynamic_cast<const TForStatement*>(node))
        return ReadsElapsedTime(s->Init.get()) || ReadsElapsedTime(s->Limit.get()) ||
               ReadsElapsedTime(s->Step.get()) || ReadsElapsedTime(s->Body.get());
    // Node kinds not handled above count as not reading ET. A new kind with child nodes needs its
    // own case, or OptimizePrap would not create the variables for an ET below it.
    return false;
}

}  // namespace

void TStep7::OptimizePrap() {
    TAwl::OptimizePrap();
    // A member with a state machine got its edge memories when it was built.
    if (IsFunctionOnly) CheckAndSortMsrList();
    // The keys belong to one member. They are reset before the statements are compiled, because
    // CompileTimer adds its variable only while the key is -1.
    TimerConvVarKey = -1;
    ElapsedTimeVarKey = -1;
    CompileStatementList(*MsrList->PreStatements);
    CompileStatementList(*MsrList->PostStatements);
    // Reading an elapsed time converts the timer's S5 time (S5TIME) into a
    // TIME; both need a variable of their type.
    if (!ReadsElapsedTime(MsrList->PreStatements.get()) &&
        !ReadsElapsedTime(MsrList->PostStatements.get()))
        return;
    // CompileTimer may have added the variable already for a preset; a second one would repeat its
    // name.
    if (TimerConvVarKey == -1) TimerConvVarKey = AddTimerConversion();
    ElapsedTimeVarKey = MsrList->GetNextLocalVarKey();
    MsrList->AddMsr("TempTimerTime", "", "", "S5Time -> IECTime Value", "", ioLocalTemp, dtTIME,
                    strDataType[dtTIME], ElapsedTimeVarKey, etNotSpecified);
}

namespace {

// A variable of the member for a temporary value.
TMsr& AddTemporary(TMsrList& list, const std::string& name, TDataType dataType,
                   const std::string& comment) {
    // The key is taken first so that the new entry can be found again by it after it is added.
    const std::int32_t key = list.GetNextLocalVarKey();
    list.AddMsr(name, "", "", comment, "", ioLocalTemp, dataType, strDataType[dataType], key,
                etNotSpecified);
    return *list.GetMsrByVarKey(key);
}

}  // namespace

// Moves an operand into an assignment "TMP_1 := operand" inserted at index and gives back a read
// of TMP_1 to use in its place. With index 3 the assignment takes place 3 and index becomes 4, so
// it still names the caller's statement. Both overloads count with TempVarCount, so their names do
// not clash.
std::unique_ptr<TExpression> TStep7::SplitOperator(std::unique_ptr<TExpression> operand,
                                                   TStatementList& list, std::int32_t& index) {
    ++TempVarCount;
    TMsr& temp =
        AddTemporary(*MsrList, Format("TMP_%d", TempVarCount), operand->GetDataType(), "Temp Var");
    auto assignment = std::make_unique<TBinaryOperator>(
        opAssign, std::make_unique<TAriVariable>(temp), std::move(operand));
    list.Insert(index, std::make_unique<TAssignmentStatement>(std::move(assignment)));
    ++index;
    return std::make_unique<TAriVariable>(temp);
}

std::unique_ptr<TExpression> TStep7::SplitOperator(const TAriFunctionReturn& call,
                                                   TStatementList& list, std::int32_t& index) {
    ++TempVarCount;
    TMsr& temp =
        AddTemporary(*MsrList, Format("TMP_%d", TempVarCount), call.GetDataType(), "Temp Var");
    // The call's value goes to the temporary as its RET_VAL.
    std::string text = call.Name;
    const std::size_t close = text.find(')');
    if (close == std::string::npos)
        throw Exception(Format("internal error: \"%s\" is no function call.", text));
    // The comma is needed only after another parameter: "F(a:=x)" becomes
    // "F(a:=x,RET_VAL:=TMP_2)", but "F()" becomes "F(RET_VAL:=TMP_2)".
    const bool noParameters = close > 0 && text[close - 1] == '(';
    text.insert(close, (noParameters ? "RET_VAL:=" : ",RET_VAL:=") + temp.Name);
    list.Insert(index, std::make_unique<TAriNode>(text, ndFunction, "", "", ioNotSpecified));
    ++index;
    return std::make_unique<TAriVariable>(temp);
}

// Only a preset read from a variable needs converting while the controller runs; the value of a
// constant is known during translation. One conversion variable serves all timers of the member,
// so the method returns once the key is set.
void TStep7::CompileTimer(TFunctionBlock& block, TStatementList&) {
    const TAriParam* preset = block.GetParamByName("PT");
    if (!preset || !preset->Expression || TimerConvVarKey != -1) return;
    const auto* variable = dynamic_cast<const TAriVariable*>(preset->Expression.get());
    // A function's result is also a TAriVariable here and has to be ruled out separately.
    if (!variable || dynamic_cast<const TAriFunctionReturn*>(variable) ||
        variable->StorageType == ioConstant)
        return;
    TimerConvVarKey = AddTimerConversion();
}

// Only gives the key back: the caller must store it in TimerConvVarKey, which is what keeps the
// variable from being added twice. A WORD fits because an S5TIME has 16 bits.
std::int32_t TStep7::AddTimerConversion() {
    return AddTemporary(*MsrList, "TempTimerVariable", dtWORD, "IECTime -> S5Time Value").VarKey;
}

}  // namespace zelk
