/*
 * Turns one member's state machine and statement lists into Structured Text lines. Bef holds the
 * text of an instruction, the AusgabeBef overloads decide how it is laid out or refused, and
 * Ausgabe writes the line with its comment cleaned. A state lives in two forms, a BOOL variable
 * and the number assigned to STATE, and init and transitions must write both together. WriteInit
 * has to run before WriteStateMachine, because it sets the FirstRunUsage read there.
 * WritePostStatementList has to come after everything that collects TON and CTUD calls, because it
 * writes and frees them.
 */
#include "translator/targets/st/st_writer.h"

#include "shared/ascii_chars.h"
#include "shared/format.h"
#include "shared/interaction/user_interaction.h"
#include "shared/string_list.h"
#include "statemachine/msr_list.h"
#include "statemachine/state_machine.h"
#include "statemachine/statements.h"
#include "translator/targets/st/st_names.h"
#include "translator/targets/st/st_texts.h"

#include <vector>

namespace zelk {

namespace {

// Lines are broken before an operand once they are longer than this.
constexpr std::size_t kLineWrap = 69;

// The variable of an earlier translation of the same list: generated (a
// local key), local static BOOL, with the name.
const TMsr* GeneratedBool(const TMsrList& list, const std::string& name) {
    // Every property must match before a variable is reused. One of the same name that is an
    // input, or whose key is not above FirstLocalVarKey, counts as foreign, and CreateBoolVariable
    // then adds a new variable beside it.
    const TMsr* v = list.GetMsrByName(name);
    return v && v->VarKey > TMsrList::FirstLocalVarKey && v->Name == name &&
                   v->StorageType == ioLocalStatic && v->DataType == dtBOOL
               ? v
               : nullptr;
}

// The instructions a condition is written with: loads, logic and brackets.
bool IsConditionPart(Befehl b) {
    // The range test relies on the order of the Befehl enumerators: whatever stands between _AND_
    // and _ANDBlE_ is treated as part of a condition, including a value inserted there later.
    return b == _LOAD_ || b == _NLOAD_ || (b >= _AND_ && b <= _ANDBlE_);
}

// Names of the instructions Structured Text cannot express, for the report.
const char* RefusedName(Befehl b) {
    // Must cover the same instructions as the Refuse branch of AusgabeBef; one missing here would
    // be reported without its name.
    switch (b) {
    case _NEQ_: return "NEQ";
    case _SET_: return "SET";
    case _RES_: return "RES";
    case _SWITCH_: return "SWITCH";
    case _SWITCH_DEFAULT_: return "SWITCH DEFAULT";
    case _END_SWITCH_: return "END SWITCH";
    default: return "";
    }
}

}  // namespace

TST1131::TST1131(TMsrList& msrList, TStringList& outList, TCompilerMessages onMessages)
    : TSprache0(msrList, outList, std::move(onMessages)) {}

// Defined here because st_writer.h itself only forward declares TStringList, and destroying the
// unique_ptr members needs the complete type.
TST1131::~TST1131() = default;

// ---------------------------------------------------------------- variables

std::int32_t TST1131::CreateBoolVariable(const std::string& name, const std::string& comment) {
    // On reuse the new comment is ignored; the variable keeps the one it was first created with.
    if (const TMsr* earlier = GeneratedBool(*MsrList, name)) return earlier->VarKey;
    const std::int32_t key = MsrList->GetNextLocalVarKey();
    MsrList->AddMsr(name, "", "", comment, "", ioLocalStatic, dtBOOL, strDataType[dtBOOL], key,
                    etNotSpecified);
    return key;
}

// The state and operation numbers are not used: the name alone identifies the variable, so two
// calls with the same name give the same key.
std::int32_t TST1131::CreateStatusVarKey(std::int32_t, std::int32_t, const std::string& name,
                                         const std::string& comment) {
    return CreateBoolVariable(name, comment);
}

std::int32_t TST1131::CreateOpVarKey(std::int32_t, std::int32_t, const std::string& name,
                                     const std::string& comment) {
    return CreateBoolVariable(name, comment);
}

void TST1131::InitStateMachine(const TPrapSrcOpDict& dict, const TEquivalenceRelation& relation,
                               std::int32_t launchOp, bool noOnline) {
    // Stored before the base call, so that any code of this class reached while the state machine
    // is built already sees the new value.
    NoOnline = noOnline;
    TSprache0::InitStateMachine(dict, relation, launchOp, noOnline);
}

std::string TST1131::StateNumber(std::int32_t statusVarKey) const {
    const std::string& name = MsrList->GetMsrByVarKey(statusVarKey)->Name;
    // "st_Mfz_001" and "st_Efz_001_002": the number starts at the eighth
    // character; it has three digits or more.
    std::size_t end = 7;
    while (end < name.size() && IsAsciiDigit(name[end])) ++end;
    // No digit was found. A name shorter than eight characters also ends here, because the loop
    // never starts, so the substr below cannot begin past the end of the name.
    if (end == 7)
        throw Exception(Format("Internal error: \"%s\" of member \"%s\" is no state variable.",
                               name, GetName()));
    // For "st_Efz_001_002" the loop stops at the underscore at index 10, which gives substr(7, 3)
    // = "001". Leading zeros stay, so case labels and assignments to STATE show the same text.
    return name.substr(7, end - 7);
}

// ---------------------------------------------------------------- output primitives

void TST1131::Ausgabe(const std::string& text, const std::string& comment, bool newLine,
                      bool addSemicolon) {
    TSprache0::Ausgabe(text, comment.empty() ? comment : IECCommentText(comment), newLine,
                       addSemicolon);
}

void TST1131::LineWrap() {
    // Looks at the line written last, before the next operand is added. A line of 70 characters is
    // closed, one of 69 still takes the operand, so lines can exceed the limit by one operand but
    // no operand is split.
    if (!OutList->Empty() && (*OutList)[OutList->Count() - 1].size() > kLineWrap)
        Ausgabe("", "", true, false);
}

void TST1131::Refuse(const std::string& what) const {
    const std::string text =
        Format("Internal error: %s cannot be written in Structured Text; member \"%s\" is not "
               "translated.",
               what, GetName());
    // The report has to come before the throw, which ends the translation of the member; both
    // carry the same text.
    DoOnCompilerMessages(flError, text);
    throw Exception(text);
}

std::string TST1131::Bef(Befehl b) const {
    // There are two kinds of text here. Those with %s (_IF_THEN_, _FOR_TO_, _BY_, _CASE_) are
    // patterns to be filled by FormatChosen, the others are written as they stand. Blanks at their
    // ends separate them from the operand, so removing one can join two words. An instruction
    // without an entry gives an empty text, which is how _LOAD_ puts a bare operand into a
    // condition.
    switch (b) {
    case _KName_: return "IEC-ST";
    case _ZEndg_: return ";";
    case _AWLName_: return "IEC 61131-3 Structured Text";
    case _merkerbyte_: return "%MB";
    case _merkerbit_: return "%MX";
    case _Timer_: return "TIMER";
    case _TimerON_: return "T ON  ";
    case _COUNTER_: return "COUNTER";
    case _NLOAD_: return "NOT ";
    case _LBCD_: return "LBCD";
    case _EQByte_:
    case _EQ_: return " := ";
    case _REM_: return "(* ";
    case _REMEnd_: return " *)";
    case _AND_: return " AND ";
    // Negates the operand that follows, not the whole conjunction: NOT binds tighter than AND in
    // Structured Text, so "a AND NOT b" means a AND (NOT b).
    case _NAND_: return " AND NOT ";
    case _OR_: return " OR ";
    case _NOR_: return " OR NOT ";
    // The text gives the operator in front of the bracket: _ORBl_ joins its block with AND,
    // _ANDBl_ joins its block with OR.
    case _ORBl_: return " AND (";
    case _ANDBl_: return " OR (";
    case _ORBlEnd_:
    case _ANDBlE_: return ")";
    case _SET_: return ":= TRUE";
    case _RES_: return ":= FALSE";
    case _CALLEnd_: return "END_FUNCTION_BLOCK";
    case _Praef8Hex_:
    case _Praef16Hex_:
    case _Praef32Hex_: return "16#";
    case _PraefBitM_: return "2#";
    case _Plus_: return "+";
    case _Minus_: return "-";
    case _Mult_: return "*";
    case _Div_: return "/";
    case _Mod_: return "MOD";
    case _Sh16Left_:
    case _Sh32Left_: return "SHL";
    case _Sh16Right_:
    case _Sh32Right_: return "SHR";
    case _RtLeft_: return "ROL";
    case _RtRight_: return "ROR";
    case _LowTh_: return " < ";
    case _GrTh_: return " > ";
    case _CompEQ_: return " = ";
    case _NotEQ_: return " <> ";
    case _LoThEQ_: return " <= ";
    case _GrThEQ_: return " >= ";
    case _IF_: return "IF ";
    case _THEN_: return "THEN ";
    case _ELSE_IF_: return "ELSIF ";
    case _ELSE_: return "ELSE ";
    case _END_IF_: return "END_IF";
    case _IF_THEN_: return "IF (%s) THEN";
    case _FOR_TO_: return "FOR %s TO %s ";
    case _BY_: return "BY %s";
    case _DO_: return "DO";
    case _END_FOR_: return "END_FOR";
    case _EXIT_: return "EXIT";
    case _CASE_: return "CASE %s OF";
    case _CASE_BREAK_: return "END_CASE";
    default: return std::string();
    }
}

void TST1131::AusgabeBef(Befehl b, const std::string& text, const std::string& comment) {
    const std::string k = Bef(b);
    // Parts of a condition are strung together on the open line without a semicolon. The comment
    // argument is dropped here, since the expression continues behind it.
    if (IsConditionPart(b)) {
        LineWrap();
        Ausgabe(k + text, "", false, false);
        return;
    }
    switch (b) {
    case _ZEndg_:
    case _END_IF_: Ausgabe(k + text, comment, true, true, -1); break;
    case _SET_AKKU_:
        // The framework's form of a condition that always holds.
        LineWrap();
        Ausgabe("TRUE", "", false, false);
        break;
    case _EQByte_:
    // The line stays open for the value to follow, unless a comment is given, which ends the line.
    case _EQ_: Ausgabe(Format("%s %s ", text, k), comment, !comment.empty(), false); break;
    case _IF_:
    case _ELSE_IF_: Ausgabe(k + text, comment, false, false); break;
    case _THEN_:
        // Closes the line holding the condition, so that THEN starts a new one. No semicolon is
        // added, so a statement passed as text must bring its own.
        Ausgabe("", "", true, false);
        Ausgabe(k + text, "", false, false);
        break;
    case _ELSE_:
        Ausgabe(k + text, comment, true, false);
        Ausgabe(fTab, "", false, false, 1);
        break;
    case _IF_THEN_: Ausgabe(FormatChosen(k.c_str(), text), comment, true, false); break;
    case _FOR_TO_:
        Ausgabe(fTab, "", true, false);
        // The comment argument carries the end value here and is no comment: text "i := 1" with
        // comment "10" gives "FOR i := 1 TO 10 ".
        Ausgabe(FormatChosen(k.c_str(), text, comment), "", false, false);
        break;
    case _BY_: Ausgabe(FormatChosen(k.c_str(), text), "", false, false); break;
    case _DO_: Ausgabe(k + text, comment, true, false); break;
    case _END_FOR_: Ausgabe(k + text, comment, true, true); break;
    case _EXIT_: Ausgabe(k, "", true, true, -1); break;
    case _CASE_:
        CaseFlag = true;
        Ausgabe(FormatChosen(k.c_str(), text), comment, true, false);
        break;
    case _CASE_BREAK_:
        Ausgabe(k, comment, true, true);
        CaseFlag = false;
        break;
    case _NEQ_:
    case _SET_:
    case _RES_:
    case _SWITCH_:
    case _SWITCH_DEFAULT_:
    // Set and reset need a variable and its type check, so they are written only by the overload
    // that takes a TMsr; as plain text they fail the member.
    case _END_SWITCH_: Refuse(Format("the instruction %s", RefusedName(b))); break;
    default: break;
    }
}

void TST1131::AusgabeBef(Befehl b, TMsr& variable) {
    const std::string n = TST1131Names::FormatVariablenName(variable);
    const TDataType t = variable.DataType;
    const auto cannot = [&] {
        throw Exception(Format("Internal error, cannot handle %s in TST1131.AusgabeBef: %s",
                               variable.Name, Bef(b)));
    };
    if (IsConditionPart(b)) {
        // An operand dropped from a condition would change its meaning.
        if (t < dtBOOL || t > dtTIME) cannot();
        AusgabeBef(b, n, "");
        return;
    }
    switch (b) {
    case _EQByte_:
        // _EQByte_ and _EQ_ write the same " := ", but this one also accepts strings, arrays and
        // the types from dtANY to dtTIME, while _EQ_ takes BOOL alone.
        if ((t < dtANY || t > dtTIME) && t != dtString && t != dtArray) cannot();
        AusgabeBef(b, n, "");
        break;
    case _EQ_:
        if (t != dtBOOL) cannot();
        AusgabeBef(b, n, "");
        break;
    case _SET_:
    case _RES_:
        if (t != dtBOOL) cannot();
        // A complete statement, such as "x := TRUE;", since Structured Text has no set or reset
        // instruction.
        Ausgabe(Format("%s %s", n, Bef(b)), "", true, true);
        break;
    case _IF_:
    case _ELSE_IF_:
    case _IF_THEN_:
    case _THEN_:
    case _CASE_: AusgabeBef(b, n, ""); break;
    default: cannot();
    }
}

// ---------------------------------------------------------------- conditions

void TST1131::WriteCondition(TAwlDisjunktionList* condition, std::int32_t kind) {
    // A null list counts as empty. The FALSE is needed for the syntax too: without it an IF would
    // have no condition and an assignment no value.
    if (!condition || condition->Count() == 0) {
        AusgabeBef(_LOAD_, "FALSE", "");
        return;
    }
    Disjunktion2S0(condition, kind);
}

// ---------------------------------------------------------------- init

void TST1131::WriteInit() {
    if (!StateMachine) return;
    const bool kombinatorisch = StateMachine->GetKombinatorisch();
    if (FirstRunVarKey >= 0)
        Ausgabe("", kombinatorisch ? "Set of initial operation" : "Set of initial state", true,
                false);

    // The FirstRun variable is the one the state machine was built with;
    // one of that name but of another usage before it is shown.
    FirstRunUsage = ioNotSpecified;
    TMsr* firstRun = nullptr;
    // The search ends at the first variable of usable storage. One with another usage is reported
    // and passed over, so a later one of the same name can still be taken.
    for (std::int32_t i = 0; i < MsrList->Count() && !firstRun; ++i) {
        TMsr& v = *MsrList->GetMsr(i);
        if (v.Name != strFirstrun) continue;
        if (v.StorageType == ioIn || v.StorageType == ioInAndOut ||
            v.StorageType == ioLocalStatic) {
            firstRun = &v;
            FirstRunUsage = v.StorageType;
        } else {
            MessageDlg(std::string("The variable \"") + strFirstrun +
                           "\" must be declared INPUT or INPUT/OUTPUT!\n\rThe \"Set of initial "
                           "state\" will be incorrect.",
                       mtError, {mbOK, mbHelp}, 31);
        }
    }
    if (FirstRunVarKey < 0) return;
    // Nothing usable was found by name: the variable the state machine was built with is taken,
    // whatever its storage type.
    if (!firstRun) {
        firstRun = MsrList->GetMsrByVarKey(FirstRunVarKey);
        FirstRunUsage = firstRun->StorageType;
    }

    // The resets, found first: an IF needs a statement in its body.
    const std::int32_t initialState = StateMachine->InitialStatusVarKey;
    const std::int32_t initialOp = StateMachine->InitialOpVarKey;
    std::vector<std::int32_t> resets;
    const TStmStatusDict& states = *StateMachine->StatusDict;
    for (int i = 0; i < states.Count(); ++i) {
        const TStmStatusEntry& state = *states.GetStatusEntry(i);
        // The initial state and the initial operation are left out because they are set, not
        // reset. With states 10 (initial), 11 and 12, where 11 is a multi-operation state with
        // operation variables 21 and 22, the list becomes 11, 21, 22, 12.
        if (state.StatusVarKey != initialState) resets.push_back(state.StatusVarKey);
        if (!state.GetMultiOp()) continue;
        for (std::int32_t key : state.OpVarKeys->Values())
            if (key != initialOp) resets.push_back(key);
    }
    // Only a combinational member can have an empty body here; any other at least assigns STATE.
    if (kombinatorisch && initialOp < 0 && resets.empty()) return;

    if (FirstRunUsage == ioIn)
        AusgabeBef(_IF_, firstRun->Name, "");
    else
        AusgabeBef(_IF_, *firstRun);
    if (kombinatorisch) {
        Ausgabe(" " + Bef(_THEN_), "", true, false, 2);
    } else {
        // Number and BOOL variable of the initial state are written together: the CASE selects by
        // STATE, while conditions such as the one of the code change read the variable.
        Ausgabe(" " + Bef(_THEN_) + "STATE := " + StateNumber(initialState), "Initial State", true,
                true, 2);
        AusgabeBef(_SET_, initialState);
    }
    if (initialOp >= 0) AusgabeBef(_SET_, initialOp);
    for (std::int32_t key : resets) {
        try {
            AusgabeBef(_RES_, key);
        } catch (const EVarKeyNotFound&) {
            // Raised again with a text that tells the failure came from the operation variables,
            // keeping the key.
            throw EVarKeyNotFound(key, Format("Inconsistent Operation Variables (%d)", key));
        }
    }
    Ausgabe("", "", false, false, -2);
    AusgabeBef(_END_IF_, "", "");
}

// ---------------------------------------------------------------- state machine

bool TST1131::StateHasStatements(const TStmStatusEntry& entry) const {
    // Decides both whether the CASE is opened and whether a state gets a label, so the two agree.
    // A transition with neither a direct transition nor a condition does not count.
    if (entry.CodeChange && entry.CodeChange->TargetStates->Count() > 0) return true;
    if (!entry.Transitions) return false;
    for (int i = 0; i < entry.Transitions->Count(); ++i) {
        const TStmTransitionEntry& t = *entry.Transitions->GetTransitionEntry(i);
        if (t.DirectTransitions->Count() > 0 || t.Condition->Count() > 0) return true;
    }
    return false;
}

void TST1131::WriteStateMachine() {
    if (!StateMachine) return;
    const bool kombinatorisch = StateMachine->GetKombinatorisch();
    const TStmStatusDict& states = *StateMachine->StatusDict;
    TAwlAvorDict& avor = *StateMachine->AvorDict;

    // Every block written must hold a statement: the state CASE needs a
    // state with something to do, the preparation CASE an entry with a
    // target, the NOT FirstRun IF one of the two.
    bool stateCase = false;
    // For a combinational member the loop does not run, so stateCase stays false.
    for (int i = 0; !kombinatorisch && i < states.Count(); ++i)
        stateCase = stateCase || StateHasStatements(*states.GetStatusEntry(i));
    bool avorPart = false;
    for (int i = 0; i < avor.Count(); ++i) {
        const TAwlAvorEntry& entry = *avor.GetAvorEntry(i);
        avorPart = avorPart || (entry.TargetOps && entry.TargetOps->Count() > 0);
    }
    const bool firstRun = FirstRunVarKey >= 0;
    // Without a CASE or preparation to protect, the IF would have an empty body and is not opened.
    const bool guarded = firstRun && (stateCase || avorPart);
    // FirstRun declared as an input is not cleared, because a function block may not assign its
    // own inputs; its caller controls it.
    const bool resetFirstRun =
        firstRun && (FirstRunUsage == ioInAndOut || FirstRunUsage == ioLocalStatic);
    const std::string notFirstRun = Bef(_IF_) + strNOTFirstRun + " " + Bef(_THEN_);

    if (!kombinatorisch) {
        Ausgabe("", "The state machine", true, false);
        // Opened ahead of both CASE blocks, so that one IF covers the transitions and the
        // preparation.
        if (guarded) Ausgabe(notFirstRun, "", true, false);
        if (stateCase) {
            AusgabeBef(_CASE_, "STATE", "");
            WriteStatusDict(*StateMachine->StatusDict);
            Ausgabe("", "", false, false, -2);
            AusgabeBef(_CASE_BREAK_, "", "");
        }
    }
    if (avorPart) {
        Ausgabe("", "Output precalculation", true, false);
        if (kombinatorisch) {
            // Here stateCase is false, so guarded implies avorPart. The IF is therefore opened
            // whenever the END_IF below is written.
            if (guarded) Ausgabe(notFirstRun, "", true, false);
            TSprache0::WriteAvorDict(avor);
        } else {
            AusgabeBef(_CASE_, "STATE", "");
            WriteAvorDict(avor);
            Ausgabe(Bef(_CASE_BREAK_), "", true, true, -1);
        }
    }
    if (guarded) {
        // In the first cycle FirstRun is TRUE: the init block sets the state, the guarded part is
        // skipped and this ELSE clears FirstRun. The second cycle is the first to run the CASE
        // blocks.
        if (resetFirstRun)
            Ausgabe(Bef(_ELSE_) + " " + strFirstrun + " := FALSE", "", true, true, -1);
        AusgabeBef(_END_IF_, "", "");
    } else if (resetFirstRun) {
        // Nothing waits for FirstRun: it is only cleared after the init.
        Ausgabe(std::string(strFirstrun) + " := FALSE", "", true, true);
    }
    // Stands outside the FirstRun guard, so outputs are computed in the first cycle as well, from
    // the values the init block has set.
    WriteStmOutputDict(*StateMachine->OutputDict);
}

void TST1131::WriteStatusEntry(TStmStatusEntry& entry) {
    if (!StateHasStatements(entry)) return;
    Ausgabe(StateNumber(entry.StatusVarKey) + ": ", "", false, false, 1);
    if (entry.Transitions && entry.Transitions->Count() > 0)
        WriteStatusTransitionDict(*entry.Transitions);
    Ausgabe("", "Bit-Code change", true, false);
    // Has to follow the transitions: its condition reads the state variables of the targets, which
    // those transitions may just have set.
    if (entry.CodeChange) Code_bit_change(*entry.CodeChange);
}

void TST1131::WriteDirectTransitionEntry(TStmDirectTransitionEntry& entry) {
    AusgabeBef(_IF_, "", "");
    WriteCondition(entry.Condition.get(), 1);
    AusgabeBef(_THEN_, "", "");
    AusgabeBef(_SET_, entry.OpVarKey);
    AusgabeBef(_END_IF_, "", "");
}

void TST1131::WriteStatusTransition(TStmTransitionEntry& entry) {
    AusgabeBef(_IF_, "", "");
    WriteCondition(entry.Condition.get(), 1);
    // The semicolon is part of the text because _THEN_ adds none. For the target "st_Efz_004_007"
    // the line reads "THEN STATE := 004;", and the next call sets the state's variable to match.
    AusgabeBef(_THEN_, "STATE := " + StateNumber(entry.TargetStatusVarKey) + ";", "");
    AusgabeBef(_SET_, entry.TargetStatusVarKey);
    AusgabeBef(_END_IF_, "", "");
}

void TST1131::Code_bit_change(TCodewechsel& exit) {
    // The exit's own condition decides the STEP 7 jump, not the reset: it is
    // empty for a state that leads only to single-operation states, and for
    // some states it holds only while the state is still active. The reset
    // follows the target states, as the STEP 7 code change does.
    if (exit.TargetStates->Count() == 0 || exit.OwnVarKeys->Count() == 0) return;
    // The condition is the list of target states itself. STATE is not touched here, as the
    // transition has already assigned it; only the BOOL variables of the state being left are
    // reset.
    AusgabeBef(_IF_, "", "");
    WriteCondition(exit.TargetStates.get(), 0);
    Ausgabe("", "", true, false, 1);
    Ausgabe(" " + Bef(_THEN_), "", false, false, -1);
    for (std::int32_t key : exit.OwnVarKeys->Values()) AusgabeBef(_RES_, key);
    Ausgabe("", "", false, false, -1);
    Ausgabe(Bef(_END_IF_), "", true, true, -1);
}

void TST1131::WriteAvorEntry(TAwlAvorEntry& entry) {
    if (!entry.TargetOps || entry.TargetOps->Count() == 0) return;
    if (!StateMachine->GetKombinatorisch()) {
        // The states of the entry as one label list: "001, 004: ".
        std::string labels;
        // Outside a combinational member NextAvorJump and its condition must exist, as they are
        // read without a test. Only the first conjunction supplies labels, and the VarIndex of its
        // atoms is used as the key of a state variable.
        const TAwlDisjunktionList& states = *entry.NextAvorJump->Condition;
        if (states.Count() > 0) {
            const TAwlKonjunktionList& first = *states.GetKonjunktionList(0);
            for (int i = 0; i < first.Count(); ++i)
                labels += (labels.empty() ? "" : ", ") + StateNumber(first.GetAtom(i)->VarIndex);
        }
        // Without states in the jump condition the entry stands for its own state; a CASE branch
        // cannot go without a label.
        if (labels.empty()) labels = StateNumber(entry.StatusVarKey);
        Ausgabe(labels + ": ", "", false, false, 1);
    }
    TSprache0::WriteAvorEntry(entry);
}

void TST1131::WriteAvorEntryTzEntry(TAwlAvorEntryTZEntry& entry) {
    Ausgabe(TST1131Names::FormatVariablenName(*MsrList->GetMsrByVarKey(entry.OpVarKey)) +
                " := ",
            "", false, false);
    // The assignment is one statement over several calls: target, condition, then the semicolon
    // from the empty text below.
    WriteCondition(entry.Condition.get(), 1);
    Ausgabe("", "", true, true, -4);
}

void TST1131::WriteStmOutputDict(TStmOutputDict& dict) {
    Ausgabe("", "The output list", true, false);
    for (int i = 0; i < dict.Count(); ++i) {
        TStmOutputEntry& output = *dict.GetOutputEntry(i);
        TMsr* target = nullptr;
        try {
            // The output number is first turned into a variable key. If either lookup fails, the
            // error is raised again with the output number.
            target = MsrList->GetMsrByVarKey(MsrList->GetVarKey(output.OpVarNr, ltOVar));
        } catch (const EVarKeyNotFound&) {
            throw EOpVarListException(output.OpVarNr);
        }
        Ausgabe(TST1131Names::FormatVariablenName(*target) + " := ", "", false, false);
        // An output whose condition is empty is written as "x := FALSE;". Leaving it out would let
        // it keep its value from the cycle before.
        WriteCondition(output.Condition.get(), 2);
        Ausgabe("", "", true, true, -4);
    }
}

// ---------------------------------------------------------------- statement lists

void TST1131::WritePreStatementList() {
    TStatementList& statements = *MsrList->PreStatements;
    if (statements.Count() == 0) return;
    // A negative FirstRunVarKey means there is no FirstRun variable; only the wording of the
    // heading depends on it.
    Ausgabe("", FirstRunVarKey < 0 ? "The pre calculation list" : "The pre-state-machine list",
            true, false);
    WriteStatementList(statements);
}

void TST1131::WritePostStatementList() {
    // Calls collected in the pre-statement list are written here too.
    if (!TimerCalls) TimerCalls = std::make_unique<TStringList>();
    if (!CounterCalls) CounterCalls = std::make_unique<TStringList>();
    // Frees both lists on every way out, also when a statement throws, so that calls of a failed
    // member cannot turn up in a later one.
    struct TRelease {
        TST1131& W;
        ~TRelease() {
            W.TimerCalls.reset();
            W.CounterCalls.reset();
        }
    } release{*this};

    TStatementList& statements = *MsrList->PostStatements;
    if (statements.Count() > 0) {
        const TMemberType member = MsrList->MemberType;
        if (member == etTypeForeignFB || member == etFunction)
            Ausgabe("", "The calculation list", true, false);
        else
            Ausgabe("",
                    FirstRunVarKey < 0 ? "The post calculation list"
                                       : "The post-state-machine list",
                    true, false);
        WriteStatementList(statements);
    }
    // The calls stand behind the statements, so a formula further up that reads an output of such
    // a block sees the result of the previous cycle's call.
    if (!TimerCalls->Empty()) WriteTimer();
    if (!CounterCalls->Empty()) WriteCounter();
}

void TST1131::WriteCalls(TStringList& calls) {
    // Entries come in pairs, the variable's name at an even index and its call text at the odd one
    // after it; only the text is written.
    for (int i = 1; i < calls.Count(); i += 2) {
        std::string call = calls[i];
        // The collected text is still open, possibly ending in the comma of its last input: "T1(IN
        // := x," becomes "T1(IN := x);". Only a comma in the very last position is removed.
        if (!call.empty() && call.back() == ',') call.pop_back();
        Ausgabe(call + ")", "", true, true, -1);
    }
}

// The list must exist when this is called, here as in WriteCounter; WritePostStatementList sees to
// that.
void TST1131::WriteTimer() { WriteCalls(*TimerCalls); }
void TST1131::WriteCounter() { WriteCalls(*CounterCalls); }

}  // namespace zelk
