/*
 * Writes a member's state machine, statements and expressions as C or C++ source, appending text
 * to OutList and tracking the depth in Indent. State machine writers emit commands through
 * AusgabeBef, which looks up their text in Bef and hands it to Ausgabe. Statements walk their
 * expression tree through WriteAriNode. A user function cannot be called inside an expression
 * here, so its call is collected in PendingCalls while the expression is written and then inserted
 * before the statement's line. InitStateMachine must run before the state machine writers, since
 * it sets the enumeration, AVOR and op_none keys they use. Derived writers supply variable access
 * and block invocation.
 */
#include "translator/targets/c_cpp/c_cpp_writer.h"

#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"
#include "shared/string_list.h"
#include "shared/tools.h"
#include "statemachine/binary_operator.h"
#include "statemachine/expression.h"
#include "statemachine/msr_list.h"
#include "statemachine/state_machine.h"
#include "statemachine/statements.h"
#include "statemachine/std_functions.h"
#include "translator/targets/c_cpp/c_cpp_texts.h"

#include <cstdlib>

namespace zelk {

namespace {

// Both ends belong to the range, and the test relies on the order of the Befehl enumerators: one
// inserted between the two bounds is accepted as well.
bool InRange(Befehl b, Befehl low, Befehl high) { return b >= low && b <= high; }

// These types get the bitwise operators &, |, ^ and ~. BOOL is left out because it takes the
// logical ones.
bool IsBitString(TDataType t) { return t == dtBYTE || t == dtWORD || t == dtDWORD || t == dtLWORD; }

// A node written as one operand: nothing of a lower precedence can split it.
// A negative number is bracketed as the negation it is written as.
bool IsSimpleOperand(const TAriNode& node) {
    // The sign decides for a literal: "5" stands alone, while "-1" gets brackets, so a FOR step
    // becomes "i = i+(-1)" and not "i = i+-1".
    if (node.NodeType == ndLiteral) return !Trim(node.Value).starts_with('-');
    return node.NodeType == ndVariable || node.NodeType == ndFunction ||
           node.NodeType == ndParanthesis;
}

// Lets the writer write into another list for a while: the text of an
// expression is wanted without writing it.
class TOutputRedirection {
public:
    // The list passed in must outlive this object, since the writer points at it until the
    // destructor runs. The indentation is cleared so that the captured text carries none of the
    // current depth. PendingCalls is not redirected: a call met meanwhile still belongs to the
    // statement being written.
    TOutputRedirection(TSprache0& writer, TStringList& into)
        : W(writer), FSavedList(writer.OutList), FSavedIndent(writer.Indent) {
        W.OutList = &into;
        W.Indent.clear();
    }
    // Restoring in the destructor also covers an exception thrown while the expression is written;
    // otherwise the writer would keep pointing at a list that is about to be destroyed.
    ~TOutputRedirection() {
        W.OutList = FSavedList;
        W.Indent = FSavedIndent;
    }
    // A copy would restore the saved list and indentation a second time, perhaps in the middle of
    // later output.
    TOutputRedirection(const TOutputRedirection&) = delete;
    TOutputRedirection& operator=(const TOutputRedirection&) = delete;

private:
    TSprache0& W;
    TStringList* FSavedList;
    std::string FSavedIndent;
};

// Whether the expression reads the value of a user function call.
bool CallsUserFunction(const TAriNode& node) {
    // Searches the whole tree and stops at the first hit. Operands and bracket contents must be
    // present, while a function parameter may lack its expression and is then skipped.
    if (dynamic_cast<const TAriFunctionReturn*>(&node)) return true;
    if (const auto* binary = dynamic_cast<const TBinaryOperator*>(&node))
        return CallsUserFunction(*binary->LeftNode) || CallsUserFunction(*binary->RightNode);
    if (const auto* unary = dynamic_cast<const TUnaryOperator*>(&node))
        return CallsUserFunction(*unary->Operand);
    if (const auto* paren = dynamic_cast<const TAriParanthesis*>(&node))
        return CallsUserFunction(*paren->Inner);
    if (const auto* function = dynamic_cast<const TAriFunction*>(&node))
        for (const auto& param : function->Params)
            if (param->Expression && CallsUserFunction(*param->Expression)) return true;
    return false;
}

// The sign of a FOR step known when the code is written: 1, -1, or 0 when
// only the running program knows it.
int StepSign(const TExpression& step) {
    // Looks through brackets and signs down to a single constant: for -(2) the constant gives 1,
    // the brackets pass it on and the minus turns it into -1. Any binary expression, even 2-5,
    // ends as 0, and WriteForStatement then lets the running program decide.
    if (const auto* paren = dynamic_cast<const TAriParanthesis*>(&step))
        return StepSign(*paren->Inner);
    if (const auto* unary = dynamic_cast<const TUnaryOperator*>(&step)) {
        const int inner = StepSign(*unary->Operand);
        // An unknown sign stays unknown, as the negation of 0 is 0. An operator other than minus
        // or plus, such as NOT, also gives 0.
        if (unary->Operator == opMINUS || unary->Operator == opNeg) return -inner;
        return unary->Operator == opPLUS ? inner : 0;
    }
    const auto* leaf = dynamic_cast<const TAriVariable*>(&step);
    // Only a constant has a value that is fixed now. A variable's initial value says nothing about
    // its value when the loop runs.
    if (!leaf || !leaf->Msr || leaf->Msr->StorageType != ioConstant) return 0;
    // CValue first turns the engineer's notation into a C literal that strtod can read: "16#FF"
    // becomes 0xFF and is read as 255. It raises Exception if the value has no C form.
    const std::string value =
        CValue(leaf->Msr->InitialValue(), leaf->Msr->DataType, leaf->Msr->Name);
    const double v = std::strtod(value.c_str(), nullptr);
    // Zero counts as positive, so a constant step of 0 gets the "<=" condition.
    return v < 0 ? -1 : 1;
}

} // namespace

// ---------------------------------------------------------------- variables

std::int32_t TCustom_C_Cpp::AddEnumMember(std::int32_t enumKey, const std::string& stem,
                                          const std::string& comment) {
    // The member's name is added to the stem, so "op_none" in a member called Motor becomes
    // "op_none_Motor". C puts enumerators into the surrounding scope, where equal names from two
    // members would collide. The key is drawn first because the entry is added under it and then
    // looked up by it.
    const std::int32_t key = MsrList->GetNextLocalVarKey();
    MsrList->AddEnumMember(Format("%s_%s", stem, GetName()), comment, enumKey, ioLocalStatic, key);
    // The comment is also the text the writer shows beside the member's uses.
    MsrList->GetMsrByVarKey(key)->Measurement = comment;
    return key;
}

// The two numbers are not used here: the key is a fresh local one, and the state becomes a member
// of the enumeration StatusEnumKey, which therefore has to exist already.
std::int32_t TCustom_C_Cpp::CreateStatusVarKey(std::int32_t, std::int32_t, const std::string& name,
                                               const std::string& comment) {
    return AddEnumMember(StatusEnumKey, name, comment);
}

// The counterpart for operations: it adds to the enumeration OperationEnumKey, so that key must be
// set before the first call.
std::int32_t TCustom_C_Cpp::CreateOpVarKey(std::int32_t, std::int32_t, const std::string& name,
                                           const std::string& comment) {
    return AddEnumMember(OperationEnumKey, name, comment);
}

// Both enumerations are created before the base class builds the state machine, because
// CreateStatusVarKey and CreateOpVarKey add their members to them. The AVOR variable comes last,
// since the need for it shows only in the finished AvorDict.
void TCustom_C_Cpp::InitStateMachine(const TPrapSrcOpDict& dict,
                                     const TEquivalenceRelation& relation, std::int32_t launchOp,
                                     bool noOnline) {
    const std::string member = GetName();
    StatusEnumKey = MsrList->GetNextLocalVarKey();
    MsrList->AddEnum("StatusEnum", "", member + "StatusEnum", "", ioLocalStatic, 32, StatusEnumKey);
    OperationEnumKey = MsrList->GetNextLocalVarKey();
    MsrList->AddEnum("OperationEnum", "", member + "OperationEnum", "", ioLocalStatic, 32,
                     OperationEnumKey);
    // Added before the base class runs, so op_none is the first member of the operation
    // enumeration, and its key is ready for the initial operation below.
    NoOpVarKey = CreateOpVarKey(-1, -1, "op_none", "Keine Operation");

    TSprache0::InitStateMachine(dict, relation, launchOp, noOnline);

    // Without AVOR entries no mark is declared, and -1 tells WriteStatusEntry and WriteAvorDict to
    // write nothing for it. The initial operation becomes op_none, so WriteInit still gives the
    // operation variable a defined value.
    if (StateMachine->AvorDict->Count() == 0) {
        AvorVarKey = -1;
        StateMachine->InitialOpVarKey = NoOpVarKey;
        StateMachine->InitialOpNr = -1;
    } else {
        AvorVarKey = MsrList->GetNextLocalVarKey();
        MsrList->AddMsr("AVOR", "", "", "Avor Marke", "", ioLocalStatic, dtBOOL, "BOOL", AvorVarKey,
                        etNotSpecified);
    }
}

// ---------------------------------------------------------------- state machine

void TCustom_C_Cpp::WriteCondition(TAwlDisjunktionList* condition, std::int32_t kind) {
    // A missing and an empty condition are treated alike. The word "false" is needed because the
    // callers have already opened a bracket, and "if ()" or "x = ();" would be no valid C. The
    // kind is passed on unchanged: 0 for a code change, 1 for a conditional set, 2 for an output.
    if (!condition || condition->Count() == 0) {
        // No term: the condition never holds.
        AusgabeBef(_LOAD_, "false", "");
        return;
    }
    Disjunktion2S0(condition, kind);
}

// Writes "if (FirstRun){", clears the flag, sets the initial state and operation, and goes on with
// "} else {". That else block stays open on purpose: the state machine is written into it, and
// WriteStmOutputDict closes it. Both methods test FirstRunVarKey, so the two tests must stay the
// same or the braces no longer match.
void TCustom_C_Cpp::WriteInit() {
    if (FirstRunVarKey == -1) return;
    Ausgabe("",
            StateMachine->GetKombinatorisch() ? "Set of initial operation" : "Set of initial state",
            true, false);
    TMsr* firstRun = nullptr;
    for (std::int32_t i = 0; i < MsrList->Count() && !firstRun; ++i) {
        TMsr& v = *MsrList->GetMsr(i);
        // Only the beginning of the name is compared, so a longer name that starts this way counts
        // too. The first LOCAL STATIC match is taken; a match with another storage type raises a
        // message and the search goes on.
        if (v.Name.compare(0, std::string(strFirstrun).size(), strFirstrun) != 0) continue;
        if (v.StorageType == ioLocalStatic) {
            firstRun = &v;
            break;
        }
        MessageDlg(Format("Regarding the member %s:\n\rThe variable \"%s\" must be declared LOCAL  "
                          "STATIC for the languages C++ and C!\n\rThe \"Set of initial state\" "
                          "will be incorrect.",
                          GetName(), v.Name),
                   mtError, mbOKOnly());
    }
    if (!firstRun) {
        // Without it the initial state would be set in every cycle and the
        // braces of the FirstRun part would not match.
        const std::string text =
            Format("The member %s has no LOCAL STATIC FirstRun variable, which C and C++ need "
                   "to set the initial state.",
                   GetName());
        DoOnCompilerMessages(flError, text);
        throw Exception(text);
    }
    AusgabeBef(_IF_THEN_, *firstRun);
    // The flag is cleared inside its own branch, so the branch is taken once and later cycles go
    // to the else part.
    AusgabeBef(_RES_, *firstRun);
    AusgabeBef(_SET_, StateMachine->InitialStatusVarKey);
    // Here -1 means that there is no initial operation, and the operation variable is then not
    // assigned.
    if (StateMachine->InitialOpVarKey != -1) AusgabeBef(_SET_, StateMachine->InitialOpVarKey);
    AusgabeBef(_ELSE_, "", "If FirstRun=true then output of initial operation.");
}

void TCustom_C_Cpp::WriteStatusDict(TStmStatusDict& dict) {
    // With fewer than two states there is nothing to choose between, so neither the switch nor the
    // reset to op_none is written.
    if (dict.Count() < 2) return;
    // Stands before the switch so that a state whose branch sets no operation leaves op_none
    // behind, and not the operation of the cycle before.
    AusgabeBef(_SET_, NoOpVarKey);
    AusgabeBef(_SWITCH_, StatusEnumKey);
    TSprache0::WriteStatusDict(dict);
    AusgabeBef(_END_SWITCH_, StatusEnumKey);
}

// Writes one case of the state switch: the label, the entry's contents from the base class, the
// update of the AVOR mark, and the break. The mark has to be written before the break, as code
// behind it would never run. CodeChange and StateJump are read without a test once there is a
// mark, so both must be set by then.
void TCustom_C_Cpp::WriteStatusEntry(TStmStatusEntry& entry) {
    AusgabeBef(_CASE_, entry.StatusVarKey);
    TSprache0::WriteStatusEntry(entry);
    if (AvorVarKey != -1) {
        const TLabelType exit = entry.CodeChange->LabelType;
        // The first two exit types need no condition: the mark is always reset or always set. The
        // remaining ones depend on the code change condition and get an if with an else.
        if (exit == keineMke_EfZ_Nach_Efz) {
            AusgabeBef(_RES_, AvorVarKey);
        } else if (exit == keineMke_MfZ_Nach_MfZ_Kein_Direkt) {
            AusgabeBef(_SET_, AvorVarKey);
        } else {
            AusgabeBef(_IF_, "", "");
            WriteCondition(entry.CodeChange->Condition.get(), 0);
            AusgabeBef(_THEN_, "", "");
            // A label type that matches neither group leaves its branch empty, and the mark keeps
            // its value there.
            if (exit == AVOR_EfZ_Nach_MfZ_Kein_Direkt || exit == AVOR_EfZ_Nach_Beliebig)
                AusgabeBef(_SET_, AvorVarKey);
            else if (exit == AUSG_MfZ_Nach_Efz || exit == AUSG_Mfz_Nach_Beliebig)
                AusgabeBef(_RES_, AvorVarKey);
            AusgabeBef(_ELSE_, "", "");
            if (entry.StateJump->LabelType == AUSG_EfZ)
                AusgabeBef(_RES_, AvorVarKey);
            else if (entry.StateJump->LabelType == AVOR_MfZ)
                AusgabeBef(_SET_, AvorVarKey);
            AusgabeBef(_END_IF_, "", "");
        }
    }
    AusgabeBef(_CASE_BREAK_, "", "");
}

// Shared form of the transitions: "if ( condition ){ variable = value; }". With noOperation the
// branch also sets op_none, which drops an operation chosen earlier in the same cycle.
void TCustom_C_Cpp::WriteConditionalSet(TAwlDisjunktionList* condition, std::int32_t varKey,
                                        bool noOperation) {
    AusgabeBef(_IF_, "", "");
    WriteCondition(condition, 1);
    AusgabeBef(_THEN_, "", "");
    AusgabeBef(_SET_, varKey);
    if (noOperation) AusgabeBef(_SET_, NoOpVarKey);
    AusgabeBef(_END_IF_, "", "");
}

void TCustom_C_Cpp::WriteStatusTransition(TStmTransitionEntry& entry) {
    // An entry without terms is left out completely; WriteCondition would otherwise produce an
    // "if" on "false" that can never be taken.
    if (entry.Condition->Count() == 0) return;
    const TStmStatusEntry* target =
        StateMachine->StatusDict->FindByStatusVarKey(entry.TargetStatusVarKey);
    // op_none is set along with the new state unless the target is known and GetMultiOp holds for
    // it. A target that is not found counts as one without.
    WriteConditionalSet(entry.Condition.get(), entry.TargetStatusVarKey,
                        !target || !target->GetMultiOp());
}

void TCustom_C_Cpp::WriteDirectTransitionEntry(TStmDirectTransitionEntry& entry) {
    // No op_none here: the variable being set is itself the operation, and a second assignment
    // would overwrite it at once. The same holds for WriteAvorEntryTzEntry.
    WriteConditionalSet(entry.Condition.get(), entry.OpVarKey, false);
}

void TCustom_C_Cpp::WriteAvorEntryTzEntry(TAwlAvorEntryTZEntry& entry) {
    WriteConditionalSet(entry.Condition.get(), entry.OpVarKey, false);
}

void TCustom_C_Cpp::WriteAvorEntry(TAwlAvorEntry& entry) {
    // With a single multiple state WriteAvorDict writes no switch, so a case label or a break here
    // would have nothing to belong to. Label and break must be left out together, since the one
    // indents by a level and the other takes it back.
    const bool alone = PrapKind == PrapOneMultipleState;
    if (!alone)
        Ausgabe(Format("case %s :", MsrList->GetMsrByVarKey(entry.StatusVarKey)->Name), "", true,
                false, 1);
    TSprache0::WriteAvorEntry(entry);
    if (!alone) AusgabeBef(_CASE_BREAK_, "", "");
}

void TCustom_C_Cpp::WriteAvorDict(TAwlAvorDict& dict) {
    // Three outcomes: nothing without multiple states or without a mark, the bare entries for one
    // multiple state, and otherwise a switch over the state inside "if (AVOR mark)".
    // WriteAvorEntry tests the same PrapKind, so the two must agree.
    if (PrapKind == PrapNoMultipleStates || AvorVarKey == -1) return;
    if (PrapKind == PrapOneMultipleState) {
        TSprache0::WriteAvorDict(dict);
        return;
    }
    AusgabeBef(_IF_THEN_, AvorVarKey);
    AusgabeBef(_SWITCH_, StatusEnumKey);
    TSprache0::WriteAvorDict(dict);
    AusgabeBef(_SWITCH_DEFAULT_, "", "sonst Compilerwarnung (CC)");
    AusgabeBef(_END_SWITCH_, OperationEnumKey);
    AusgabeBef(_END_IF_, "", "Ende von AVOR");
}

void TCustom_C_Cpp::WriteStmOutputDict(TStmOutputDict& dict) {
    // Closes the else block that WriteInit left open. The outputs thus stand behind both branches
    // and are written in the first cycle too, from the initial state just set.
    if (FirstRunVarKey != -1) AusgabeBef(_END_IF_, "", "End First Run");
    Ausgabe("", "The output list", true, false);
    for (int i = 0; i < dict.Count(); ++i) {
        TStmOutputEntry& entry = *dict.GetOutputEntry(i);
        // The entry holds an output number, not a key, so it is translated first. The condition
        // may span several lines; the brackets around it make it one value, and the semicolon
        // follows only after the closing one.
        AusgabeBef(_EQ_, MsrList->GetVarKey(entry.OpVarNr, ltOVar));
        Ausgabe("(", "", true, false, 0);
        WriteCondition(entry.Condition.get(), 2);
        Ausgabe(")", "", true, true, -1);
    }
}

void TCustom_C_Cpp::WritePrap() {
    TSprache0::WritePrap();
    // The empty text is written for its last argument: it takes the indentation back by two levels
    // after the base class is done.
    Ausgabe("", "", true, false, -2);
}

// ---------------------------------------------------------------- output primitives

void TCustom_C_Cpp::Ausgabe(const std::string& text, const std::string& comment, bool newLine,
                            bool addSemicolon) {
    // The comment form depends on what follows on the line. Without a comment the base class
    // writes the text unchanged; with one that ends the line it becomes a "//" comment, cleaned so
    // that it cannot run on into the next line.
    if (comment.empty()) {
        TSprache0::Ausgabe(text, comment, newLine, addSemicolon);
    } else if (newLine) {
        TSprache0::Ausgabe(text, CLineComment(comment), true, addSemicolon);
    } else {
        // A line comment here would swallow the rest of the line.
        const std::string statement = addSemicolon ? text + Bef(_ZEndg_) : text;
        TSprache0::Ausgabe(statement + " /* " + CBlockComment(comment) + " */", "", false, false);
    }
}

// The table of C texts for the abstract commands. Entries with %s are patterns that must go
// through FormatChosen with as many texts as they have places; the others are written as they
// stand. A command without an entry gives an empty string and no error.
std::string TCustom_C_Cpp::Bef(Befehl b) const {
    switch (b) {
    case _KName_:
    case _AWLName_: return "CPP";
    case _ZEndg_: return ";";
    case _REM_: return "// ";
    case _Timer_: return "Timer";
    case _TimerON_: return "TimerON  ";
    case _COUNTER_: return "Counter";
    case _LOAD_:
    case _LW16_:
    case _LD32_: return "    ";
    case _NLOAD_: return "   !";
    case _SET_AKKU_: return "    true";
    case _AND_: return "&&  ";
    case _NAND_: return "&& !";
    case _OR_: return "||  ";
    case _NOR_: return "|| !";
    case _ORBl_: return "&& (\t";
    case _ANDBl_: return "|| (\t";
    case _ANDBlE_:
    case _ORBlEnd_: return ")";
    case _EQByte_: return "=\t";
    case _EQ_:
    case _SET_:
    case _RES_: return "=";
    case _NEQ_: return "= !";
    case _JP_: return "JMP\t";
    case _JPE_: return "JMPC\t";
    case _JPN_: return "JMPCN\t";
    case _CALLE_: return "CALC  ";
    case _CALLN_: return "CALCN ";
    case _Praef8Hex_:
    case _Praef16Hex_:
    case _Praef32Hex_: return "16#";
    case _PraefBitM_: return "2#";
    case _PraefBCD_: return "C#";
    case _Plus_: return "+";
    case _Minus_: return "-";
    case _Mult_: return "*";
    case _Div_: return "/";
    case _Mod_: return "MOD\t";
    case _Sh16Left_:
    case _Sh32Left_: return "<<\t";
    case _Sh16Right_:
    case _Sh32Right_: return ">>\t";
    case _RtLeft_: return "ROL\t";
    case _RtRight_: return "ROR\t";
    case _LowTh_: return "<";
    case _GrTh_: return ">";
    case _CompEQ_: return "==";
    case _NotEQ_: return "!=";
    case _LoThEQ_: return "<=";
    case _GrThEQ_: return ">=";
    // Opens a bracket that only the text of _THEN_ closes, so the two have to be written as a pair
    // with the condition in between. _IF_THEN_ is the complete form for a single variable.
    case _IF_: return "if (\t";
    case _THEN_: return "){";
    case _ELSE_IF_:
    case _END_IF_:
    case _END_FOR_:
    case _END_SWITCH_: return "}";
    case _ELSE_: return "} else {";
    case _IF_THEN_: return "if (%s){";
    // Three places: start, condition and step. AusgabeB fills them.
    case _FOR_TO_: return "for(%s;%s;%s){";
    case _EXIT_:
    case _CASE_BREAK_: return "break";
    case _SWITCH_: return "switch (%s) {";
    case _CASE_: return "case %s :";
    case _SWITCH_DEFAULT_: return "default :";
    default: return std::string();
    }
}

// Adds layout to the text from Bef: whether the line ends, whether a semicolon follows, and how
// the depth changes. Commands that open something add a level and their counterparts take it back,
// so each pair must be written completely or all later lines are shifted.
void TCustom_C_Cpp::AusgabeBef(Befehl b, const std::string& text, const std::string& comment) {
    switch (b) {
    case _LOAD_:
    case _NLOAD_:
    case _AND_:
    case _NAND_:
    case _OR_:
    case _NOR_:
    case _SET_AKKU_: Ausgabe(Bef(b) + text, comment, true, false, 0); break;
    case _ORBl_:
    case _ANDBl_: Ausgabe(Bef(b) + text, comment, false, false, 1); break;
    case _ORBlEnd_:
    case _ANDBlE_: Ausgabe(Bef(b) + text, comment, true, false, -1); break;
    case _EQ_:
    // The line ends here only if there is a comment, because the comment then closes it. Without
    // one the value follows on the same line.
    case _NEQ_: Ausgabe(Format("%s %s ", text, Bef(b)), comment, !comment.empty(), false, 1); break;
    case _SET_:
    case _RES_:
        // A set or reset needs its variable; a bare text has nothing to assign.
        throw Exception(Format("Internal error cannot write the set or reset of \"%s\" in "
                               "TCustom_C_Cpp.AusgabeBef",
                               text));
    case _IF_: Ausgabe(Bef(b) + text, comment, false, false, 1); break;
    case _THEN_:
    case _ELSE_:
        // One step back and one step in, so the depth is the same afterwards. For an if with an
        // else the levels are: _IF_ +1, _THEN_ -1 +1, _ELSE_ -1 +1, _END_IF_ -1, which adds up to
        // 0.
        Ausgabe(Bef(b) + text, comment, true, false, -1);
        Ausgabe(fTab, "", false, false, 1);
        break;
    case _ELSE_IF_:
    case _END_IF_:
    case _END_SWITCH_: Ausgabe(Bef(b) + text, comment, true, false, -1); break;
    case _IF_THEN_:
    case _SWITCH_:
    // One place in the pattern takes the text, as in "case %s :". The level added for a case is
    // taken back by its _CASE_BREAK_.
    case _CASE_: Ausgabe(FormatChosen(Bef(b).c_str(), text), comment, true, false, 1); break;
    case _EXIT_:
    case _CASE_BREAK_: Ausgabe(Bef(b), comment, true, true, -1); break;
    // The semicolon makes an empty statement, "default :;". C wants a statement after a label, and
    // here the closing brace of the switch follows directly.
    case _SWITCH_DEFAULT_: Ausgabe(Bef(b), comment, true, true, 0); break;
    default: Ausgabe(Bef(b) + text, comment, false, true, 0); break;
    }
}

// Translates a command on a variable into C. A BOOL is used directly; an enumeration member stands
// for its enumeration variable compared with, or set to, that member. The key EnumVarKey leads to
// the variable, so "named" is what gets accessed while "variable" gives the constant. Other types
// are refused in conditions and assignments.
void TCustom_C_Cpp::AusgabeBef(Befehl b, TMsr& variable) {
    const auto* member = dynamic_cast<const TMsrEnumMember*>(&variable);
    const TMsr& named = member ? *MsrList->GetMsrByVarKey(member->EnumVarKey) : variable;
    const std::string name = FormatVariablenName(named);
    const bool boolean = variable.DataType == dtBOOL;
    const auto internalError = [&variable]() {
        return Exception(
            Format("Internal error cannot handle %s in TCustom_C_Cpp.AusgabeBef", variable.Name));
    };
    if (b == _LOAD_ || b == _NLOAD_ || InRange(b, _AND_, _ANDBlE_)) {
        // The comparison is written with its own brackets, so that the "!" of a negated command
        // applies to all of it: "!(e == m)". Without them C would negate e first and compare the
        // result with m.
        if (boolean)
            AusgabeBef(b, name, variable.Measurement);
        else if (member)
            AusgabeBef(b, Format("(%s %s %s)", name, "==", variable.Name), variable.Measurement);
        else
            throw internalError();
        return;
    }
    switch (b) {
    case _EQ_:
    case _NEQ_:
        // Outputs are assigned a logical condition, so only a BOOL can stand on the left.
        if (!boolean) throw internalError();
        AusgabeBef(b, name, variable.Measurement);
        break;
    case _SET_:
        if (boolean)
            Ausgabe(Format("%s %s true", name, "="), "", true, true, 0);
        else if (member)
            Ausgabe(Format("%s %s %s", name, "=", variable.Name), "", true, true, 0);
        else
            throw internalError();
        break;
    case _RES_:
        if (!boolean)
            throw Exception(Format("An enumeration has no reset: \"%s\" cannot be reset in C and "
                                   "C++.",
                                   variable.Name));
        Ausgabe(Format("%s %s false", name, "="), "", true, true, 0);
        break;
    case _IF_:
    case _END_IF_:
    case _IF_THEN_:
    case _SWITCH_: AusgabeBef(b, name, variable.Comment); break;
    // The plain name is used here and not the access text: a case label must be a constant, and
    // for a member the access text names the enumeration variable.
    case _CASE_: AusgabeBef(b, variable.Name, variable.Comment); break;
    case _END_SWITCH_: AusgabeBef(b, "", "End switch " + name); break;
    default: throw internalError();
    }
}

// ---------------------------------------------------------------- statements

void TCustom_C_Cpp::WritePreStatementList() {
    // An empty list writes nothing, not even its heading. The heading depends on whether a
    // FirstRun variable, and with it a state machine, exists.
    TStatementList& list = *MsrList->PreStatements;
    if (list.Count() == 0) return;
    Ausgabe("", FirstRunVarKey == -1 ? "The pre calculation list" : "The pre-state-machine list",
            true, false);
    WriteStatementList(list);
}

void TCustom_C_Cpp::WritePostStatementList() {
    TStatementList& list = *MsrList->PostStatements;
    if (list.Count() == 0) return;
    const TMemberType member = MsrList->MemberType;
    // The heading "The post-state-machine list" is more than a comment: MergeCounterInput searches
    // the output for exactly this line. A change of its words or its indentation has to be made
    // there as well, or counter inputs are no longer merged.
    if (member != etTypeForeignFB && member != etFunction)
        Ausgabe("",
                FirstRunVarKey == -1 ? "The post calculation list" : "The post-state-machine list",
                true, false);
    WriteStatementList(list);
}

// Dispatches by NodeType, for expressions and statements alike, and calls itself through the
// methods it selects. The casts to a reference throw std::bad_cast if NodeType and the real class
// do not fit, so a wrongly built tree does not pass unnoticed.
void TCustom_C_Cpp::WriteAriNode(TAriNode& node) {
    switch (node.NodeType) {
    case ndVariable:
    case ndLiteral:
        // The function return is tested first because it shares these node types with variables
        // but needs more than a name: its call must be registered.
        if (auto* call = dynamic_cast<TAriFunctionReturn*>(&node))
            WriteAriVariable(*call);
        else
            WriteAriVariable(dynamic_cast<TAriVariable&>(node));
        break;
    case ndFunction:
        // Only a known standard function has a C form inside an expression. Everything else goes
        // to WriteFBReturn, which raises an exception.
        if (auto* function = dynamic_cast<TAriFunction*>(&node);
            function && function->StdFct != fctUnknown)
            WriteAriFunction(*function);
        else
            WriteFBReturn(node);
        break;
    case ndUnaryOperator: WriteUnaryOperator(dynamic_cast<TUnaryOperator&>(node)); break;
    case ndBinaryOperator: WriteBinaryOperator(dynamic_cast<TBinaryOperator&>(node)); break;
    case ndParanthesis: {
        auto& paren = dynamic_cast<TAriParanthesis&>(node);
        WriteOpenParanthesis(paren);
        WriteAriNode(*paren.Inner);
        WriteCloseParanthesis(paren);
        break;
    }
    case ndAssignmentStatement: {
        const TStringListRelease release(PendingCalls);
        // The calls are known only once the expression has been written, so they are inserted
        // afterwards. They end up between the formula comment and the assignment: with the lines
        // "// formula", "a = ...;" and "" the index Count-2 is that of the assignment.
        WriteBinaryOperator(*dynamic_cast<TAssignmentStatement&>(node).Assignment);
        Ausgabe("", "", true, true, 0);
        // The assignment's line is the one before the new empty line.
        InsertPendingCalls(OutList->Count() - 2, Indent);
        break;
    }
    case ndNilStatement: break;
    case ndStatementList: WriteStatementList(dynamic_cast<TStatementList&>(node)); break;
    case ndEnd: Ausgabe("", "", true, true, 0); break;
    case ndIfStatement:
    case ndELSIfStatement: WriteIfStatement(dynamic_cast<TIfStatement&>(node)); break;
    case ndForStatement: WriteForStatement(dynamic_cast<TForStatement&>(node)); break;
    case ndFB: {
        const TStringListRelease release(PendingCalls);
        // The start index is that of the last line, so the list must hold at least one. Index and
        // indentation are taken before the invocation is written, as both may differ afterwards.
        if (OutList->Empty()) OutList->Add("");
        const std::int32_t start = OutList->Count() - 1;
        const std::string indent = Indent;
        WriteFBInvocation(dynamic_cast<TFunctionBlock&>(node));
        InsertPendingCalls(start, indent);
        break;
    }
    case ndExitStatement: WriteExitStatement(); break;
    default: throw Exception("internal error cannot handle node");
    }
}

void TCustom_C_Cpp::WriteOpenParanthesis(TAriParanthesis& node) {
    // The opening text comes from the node's Name, while the closing one is a fixed ")". Name must
    // therefore leave exactly one bracket open.
    Ausgabe(node.Name, "", false, false, 0);
}

void TCustom_C_Cpp::WriteCloseParanthesis(TAriParanthesis&) { Ausgabe(")", "", false, false, 0); }

// Returns how many brackets the caller has to close after the operand. A cast is written only if
// the chain ends in REAL and has two neighbours that are both DINT or TIME: TIME, DINT, REAL gives
// "(double)(" and 1, while DINT, REAL gives nothing and 0.
std::int32_t TCustom_C_Cpp::WriteAriDataTypeConversion(const std::vector<TDataType>& conversion) {
    const auto counts = [](TDataType t) { return t == dtDINT || t == dtTIME; };
    if (conversion.empty() || conversion.back() != dtREAL) return 0;
    for (std::size_t i = 0; i + 1 < conversion.size(); ++i)
        if (counts(conversion[i]) && counts(conversion[i + 1])) {
            Ausgabe("(double)(", "", false, false, 0);
            return 1;
        }
    return 0;
}

void TCustom_C_Cpp::WriteOperand(TExpression& operand, const std::vector<TDataType>& conversion) {
    std::int32_t closing = 0;
    // A chain with fewer than two types contains no conversion. The result of a user function is
    // read without a cast, whatever the chain says.
    if (conversion.size() >= 2 && !dynamic_cast<TAriFunctionReturn*>(&operand))
        closing = WriteAriDataTypeConversion(conversion);
    WriteAriNode(operand);
    if (closing > 0)
        Ausgabe(std::string(static_cast<std::size_t>(closing), ')'), "", false, false, 0);
}

void TCustom_C_Cpp::NotSupported() { throw Exception("Not supported"); }

// Works in two stages: the switch chooses the texts before, between and after the operands, and
// only then is the expression written. An unsupported pair of operator and type thus raises its
// exception before any part of the expression is in the output.
void TCustom_C_Cpp::WriteBinaryOperator(TBinaryOperator& node) {
    if (node.Operator == opAssign) Ausgabe("", node.GetFormula(std::string()), true, false);
    auto* leftCall = dynamic_cast<TAriFunctionReturn*>(node.LeftNode.get());
    auto* rightCall = dynamic_cast<TAriFunctionReturn*>(node.RightNode.get());
    // Puts a call on the right side ahead of calls nested deeper on the left: in (x + f()) * g()
    // the call of g is registered first, then f. Its second registration, when the operand is
    // written, changes nothing because RegisterCall skips a known text.
    if (!leftCall && rightCall) RegisterCall(*rightCall);

    const TDataType type = node.OperandType;
    const TOperators op = node.Operator;
    // The texts before, between and after the operands.
    std::string before, between, after;
    bool groupOperands = false;
    const auto infix = [&between](const char* text) { between = std::string(" ") + text + " "; };
    const auto call = [&](const char* function) {
        before = std::string(function) + "(";
        between = ", ";
        after = ")";
    };
    // Relies on the order of TDataType: every type from dtSINT to dtTIME counts as numeric. dtANY
    // is accepted as well.
    const bool numeric = (type >= dtSINT && type <= dtTIME) || type == dtANY;
    switch (op) {
    case opEQ: infix("=="); break;
    case opNOTEQ: infix("!="); break;
    case opAssign: infix("="); break;
    case opAND:
        // BOOL takes the logical operator and a bit string the bitwise one: "&&" on two bytes
        // would yield only 0 or 1. An operand type of dtANY is treated as BOOL here.
        if (type == dtBOOL || type == dtANY)
            infix("&&");
        else if (IsBitString(type))
            infix("&");
        else
            NotSupported();
        break;
    case opOR:
        if (type == dtBOOL || type == dtANY)
            infix("||");
        else if (IsBitString(type))
            infix("|");
        else
            NotSupported();
        break;
    case opXOR:
        if (type == dtBOOL) {
            // Logical XOR: unequal truth values, each side bracketed since
            // "!=" binds tighter than the logic operators inside them.
            before = "(";
            // For a AND b XOR c this gives "((a && b) != c)": the left operand is a binary
            // operator and gets brackets, the variable c needs none, and the outer pair protects
            // the whole against its neighbours.
            infix("!=");
            after = ")";
            groupOperands = true;
        } else if (IsBitString(type) || type == dtANY) {
            infix("^");
        } else {
            NotSupported();
        }
        break;
    case opLT:
    case opGT:
    case opLTEQ:
    case opGTEQ:
    case opPLUS:
    case opMINUS:
    case opMULTIPLY:
    case opDIVIDE:
        if (!numeric) NotSupported();
        infix(strOperators[op]);
        break;
    case opMODULO:
        if (!numeric) NotSupported();
        // The C operator "%" takes integers only, so real operands need the library function.
        if (type == dtREAL || type == dtLREAL)
            call("fmod");
        else
            infix("%");
        break;
    case opPOWER:
        if (!numeric) NotSupported();
        // C has no power operator. pow computes in double, whatever the operand type.
        call("pow");
        break;
    default: NotSupported();
    }
    // Operators on BOOL that are no logic or comparison, and everything on
    // types C has no operators for (strings, dates, structures).
    const bool operandsFit = type == dtBOOL || IsBitString(type) || numeric || type == dtEnum;
    // The switch accepts "=", "==" and "!=" without looking at the type, so this is where an
    // assignment of strings or structures is refused. An enumeration passes, since these three
    // operators work on it.
    if (!operandsFit) NotSupported();
    // Bit strings may be compared for equality, assigned and combined bitwise, but not calculated
    // with or ordered: WORD + WORD ends here even where the numeric test let it through.
    if (IsBitString(type) && op != opEQ && op != opNOTEQ && op != opAssign && op != opAND &&
        op != opOR && op != opXOR)
        NotSupported();

    // Brackets are added only for XOR and only around an operand that is not yet a unit, so an
    // operand that already has brackets does not get a second pair.
    const auto operand = [&](TExpression& e, const std::vector<TDataType>& conversion) {
        const bool group = groupOperands && !IsSimpleOperand(e);
        if (group) Ausgabe("(", "", false, false, 0);
        WriteOperand(e, conversion);
        if (group) Ausgabe(")", "", false, false, 0);
    };
    if (!before.empty()) Ausgabe(before, "", false, false, 0);
    operand(*node.LeftNode, node.LeftConversion);
    Ausgabe(between, "", false, false, 0);
    operand(*node.RightNode, node.RightConversion);
    if (!after.empty()) Ausgabe(after, "", false, false, 0);
}

void TCustom_C_Cpp::WriteUnaryOperator(TUnaryOperator& node) {
    // Writes the sign or negation directly before the operand. A plus sign falls to the default
    // and leaves no text, as it does not change the value.
    switch (node.Operator) {
    case opMINUS:
    case opNeg: Ausgabe("-", "", false, false, 0); break;
    case opNOT:
        // NOT of a bit string inverts its bits; of a BOOL its truth.
        Ausgabe(IsBitString(node.Operand->GetDataType()) ? "~" : "!", "", false, false, 0);
        break;
    default: break;
    }
    WriteAriNode(*node.Operand);
}

// Each standard function becomes a C library call, an operator or a cast. The helpers first check
// that the parameter has an expression and raise an exception naming it if not, so no call with an
// empty argument is written.
void TCustom_C_Cpp::WriteAriFunction(TAriFunction& node) {
    const auto parameter = [&node](std::int32_t index) -> TAriParam& {
        TAriParam& p = *node.GetParams(index);
        // The index counts from 0, the message from 1, as the engineer counts parameters.
        if (!p.Expression)
            throw Exception(
                Format("The parameter %d of \"%s\" has no value.", index + 1, node.Name));
        return p;
    };
    // A parameter as an operand: bracketed unless it is one already.
    const auto grouped = [this](TAriParam& p) {
        const bool simple = IsSimpleOperand(*p.Expression);
        if (!simple) Ausgabe("(", "", false, false, 0);
        WriteAriNode(*p.Expression);
        if (!simple) Ausgabe(")", "", false, false, 0);
    };
    // The first parameter as a function argument, with its own conversion.
    const auto argument = [&]() {
        TAriParam& p = parameter(0);
        const std::int32_t closing = WriteAriDataTypeConversion(p.Conversion);
        WriteAriNode(*p.Expression);
        if (closing > 0)
            Ausgabe(std::string(static_cast<std::size_t>(closing), ')'), "", false, false, 0);
    };
    const auto mathCall = [&](const std::string& function) {
        Ausgabe(function + "(", "", false, false, 0);
        argument();
        Ausgabe(")", "", false, false, 0);
    };
    const auto cast = [&](const std::string& type) {
        // Two pairs of brackets with different tasks: the inner one makes the cast apply to the
        // whole parameter, since "(T)a + b" converts only a; the outer one keeps the result
        // together in the surrounding expression, as in "((T)(a + b))".
        Ausgabe("((" + type + ")", "", false, false, 0);
        grouped(parameter(0));
        Ausgabe(")", "", false, false, 0);
    };

    const TIEC1131StdFct f = node.StdFct;
    switch (f) {
    case fctABS: {
        const TDataType t = parameter(0).Expression->GetDataType();
        // C has a separate function for each kind of number: abs takes an int and would cut a LINT
        // or a real to it before the sign is removed.
        mathCall(t == dtREAL || t == dtLREAL ? "fabs" : t == dtLINT ? "llabs" : "abs");
        return;
    }
    case fctSQRT: mathCall("sqrt"); return;
    case fctLN: mathCall("log"); return;
    case fctLOG: mathCall("log10"); return;
    case fctEXP:
    case fctSIN:
    case fctCOS:
    case fctTAN:
    case fctASIN:
    case fctACOS:
    // The C names are the table's names in lower case, so a function may join this group only if
    // that holds for it.
    case fctATAN: mathCall(LowerCase(strTIEC1131StdFct[f])); return;
    case fctSHL:
    case fctSHR:
        // Shifts bind weaker than plus in C. The outer brackets keep "(a << n) + 1" from being
        // read as a << (n + 1), and grouped does the same for the two parameters.
        Ausgabe("(", "", false, false, 0);
        grouped(parameter(0));
        Ausgabe(f == fctSHL ? " << " : " >> ", "", false, false, 0);
        grouped(parameter(1));
        Ausgabe(")", "", false, false, 0);
        return;
    case fctROR: throw Exception("Rol right currently not supported");
    case fctROL: throw Exception("Rol left currently not supported");
    case fctSINT_TO_BCD_BYTE:
    case fctINT_TO_BCD_WORD:
    case fctDINT_TO_BCD_DWORD:
    case fctBYTE_BCD_TO_SINT:
    case fctWORD_BCD_TO_INT:
    case fctDWORD_BCD_TO_DINT:
        // A cast would not convert between binary and BCD digits.
        throw Exception("There is no BCD-Conversion by C and Cpp.");
    default: break;
    }
    // Relies on the order of TIEC1131StdFct, where the conversions lie between these two. The BCD
    // functions have already raised their exception in the switch, so none of them can reach the
    // plain cast below.
    if (f >= fctBYTE_TO_SINT && f <= fctLREAL_TO_LINT) {
        if (f == fctDWORD_TO_REAL || f == fctTIME_TO_REAL || f == fctDINT_TO_REAL) {
            cast("float");
        } else if (f == fctLINT_TO_LREAL) {
            cast("double");
        } else if (f == fctREAL_TO_DINT || f == fctREAL_TO_DWORD || f == fctREAL_TO_INT ||
                   f == fctLREAL_TO_LINT) {
            // A real becomes the nearest integer, not the one a C cast cuts to.
            const TDataType to =
                node.ForcedConversion.empty() ? node.DataType : node.ForcedConversion.back();
            // 2.6 becomes 3, where a cast alone would give 2, and halves go away from zero: 2.5
            // gives 3 and -2.5 gives -3. The cast stands outside the call, because rounding has to
            // happen before the value is narrowed.
            Ausgabe(
                Format("((%s)%s(", strDataType[to], f == fctLREAL_TO_LINT ? "llround" : "lround"),
                "", false, false, 0);
            WriteAriNode(*parameter(0).Expression);
            Ausgabe("))", "", false, false, 0);
        } else {
            // Converted where the function stands, as the function converts.
            const TDataType to =
                node.ForcedConversion.empty() ? node.DataType : node.ForcedConversion.back();
            cast(strDataType[to]);
        }
        return;
    }
    throw Exception(Format("The demanded function is not implemented in C and C++, resp., "
                           "\"function %s\"",
                           node.Name));
}

void TCustom_C_Cpp::WriteFBReturn(TAriNode& node) {
    // Reached from WriteAriNode for a function that is no standard function. It stops the writing,
    // so no text is produced for it.
    throw Exception("The expression \"" + node.Name + "\" with the value \"" + node.Value +
                    "\" is not valid in C or C++.");
}

void TCustom_C_Cpp::WriteAriVariable(TAriVariable& node) {
    if (!node.Msr) throw Exception("internal error cannot handle node");
    Ausgabe(FormatVariablenName(*node.Msr), "", false, false, 0);
}

void TCustom_C_Cpp::WriteAriVariable(TAriFunctionReturn& node) {
    // Reading the value needs the call to have run, so the call is registered along with it. The
    // expression itself contains only the result field.
    RegisterCall(node);
    Ausgabe(FunctionValue(node), "", false, false, 0);
}

namespace {

// The function's name in a call text "f(a:=x, b=>y)".
std::string CalledName(const std::string& call) { return call.substr(0, call.find('(')); }

// The function type called by a call-function variable: its type name.
std::string FunctionType(const TAriFunctionReturn& node) {
    // The type name counts only if it says more than the basic data type. If it is empty or just
    // the name of that type, the name in front of the bracket of the call serves as the function's
    // type.
    if (node.Msr && !node.Msr->TypeName.empty() &&
        node.Msr->TypeName != strDataType[node.Msr->DataType])
        return node.Msr->TypeName;
    return CalledName(node.Name);
}

} // namespace

std::string TCustom_C_Cpp::FunctionValue(const TAriFunctionReturn& node) const {
    // The result is a field of the instance data that is named after the function type. For an
    // instance f1 of type Scale this gives "Data.f1.Scale" in C++ and "Data->f1.Scale" in C.
    return DataPrefix() + CalledName(node.Name) + "." + FunctionType(node);
}

void TCustom_C_Cpp::RegisterCall(TAriFunctionReturn& node) {
    // The complete generated text serves as the key: y := f(a:=x) + f(a:=x) registers the same
    // lines twice, so the function is called once and its result read twice. The list is created
    // with the first call, and a null PendingCalls means that there is none.
    const std::string lines = WriteCorrectFunctionCall(node.Name, FunctionType(node));
    if (!PendingCalls) PendingCalls = std::make_unique<TStringList>();
    for (const std::string& pending : *PendingCalls)
        if (pending == lines) return;
    PendingCalls->Add(lines);
}

// Turns a call into assignments around a C call. For "f(a:=x, b=>y)" in C++ the lines are
// "Data.f.a = x;", "f(&Data.f);" and "y = Data.f.b;", with x and y in their access form. The order
// is essential: inputs must be stored before the call, and outputs can be read only after it.
// "f()" gives the call line alone.
std::string TCustom_C_Cpp::WriteCorrectFunctionCall(const std::string& call,
                                                    const std::string& functionType) const {
    std::string text = call;
    // Blanks are removed first, so that names and the marks ":=" and "=>" can be cut out by
    // position without trimming each part.
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    const std::size_t open = text.find('(');
    const std::size_t close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        throw Exception(Format("The call \"%s\" cannot be written in C or C++.", call));
    const std::string function = text.substr(0, open);
    const std::string instance = DataPrefix() + function;
    std::string inputs, outputs;
    std::string rest = text.substr(open + 1, close - open - 1);
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string parameter = rest.substr(0, comma);
        rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
        const std::size_t in = parameter.find(":=");
        const std::size_t out = parameter.find("=>");
        // A mark that is not found has the position npos, the largest value, so the mark that is
        // present wins the comparison. With neither of them the position stays npos and the call
        // is refused.
        const bool output = out < in;
        const std::size_t at = output ? out : in;
        if (at == std::string::npos)
            throw Exception(Format("The call \"%s\" cannot be written in C or C++.", call));
        const std::string formal = parameter.substr(0, at);
        const std::string actualName = parameter.substr(at + 2);
        // The actual parameter must be the name of a known variable. A number or an expression is
        // not found and raises the exception.
        const TMsr* actual = MsrList->GetMsrByName(actualName);
        if (!actual)
            throw Exception(Format("The actual parameter \"%s\" of the call \"%s\" in member "
                                   "\"%s\" is no variable; C and C++ hand only variables to a "
                                   "function.",
                                   actualName, call, GetName()));
        const std::string access = FormatVariablenName(*actual);
        if (output)
            outputs += access + " = " + instance + "." + formal + ";\r\n";
        else
            inputs += instance + "." + formal + " = " + access + ";\r\n";
    }
    return inputs + functionType + "(&" + instance + ");\r\n" + outputs;
}

// The line is the index at which the statement starts. Each text is split at its line ends and
// inserted from there on, which pushes the statement down: three lines inserted at 10 take 10 to
// 12, and the statement moves to 13. Counting up keeps the calls in the order of their
// registration.
void TCustom_C_Cpp::InsertPendingCalls(std::int32_t line, const std::string& indent) {
    if (!PendingCalls) return;
    std::int32_t at = line;
    for (const std::string& lines : *PendingCalls) {
        std::string rest = lines;
        while (!rest.empty()) {
            const std::size_t end = rest.find("\r\n");
            const std::string one = rest.substr(0, end);
            rest = end == std::string::npos ? std::string() : rest.substr(end + 2);
            if (!one.empty()) OutList->Insert(at++, indent + fTab + one);
        }
    }
    // Clears the list so that the next statement does not write the same calls again.
    PendingCalls.reset();
}

void TCustom_C_Cpp::WriteIfStatement(TIfStatement& statement) {
    // An empty list gets a first line, since the code below reads the last one and uses its index
    // as the start of the statement.
    if (OutList->Empty()) OutList->Add("");
    // The calls of the condition go before the IF, so an ELSIF that calls
    // one starts on a line of its own inside the ELSE.
    if (!(*OutList)[OutList->Count() - 1].empty() && CallsUserFunction(*statement.Condition))
        Ausgabe("", "", true, false, 0);
    {
        // The block limits this list to the condition. Its calls are inserted before the branches
        // are written, so they cannot mix with calls that the branch statements register for
        // themselves.
        const TStringListRelease release(PendingCalls);
        const std::int32_t start = OutList->Count() - 1;
        const std::string indent = Indent;
        Ausgabe("if (", "", false, false, 0);
        WriteAriNode(*statement.Condition);
        Ausgabe("){", "", true, false, 1);
        InsertPendingCalls(start, indent);
    }
    if (statement.Branch) WriteStatementList(*statement.Branch);
    Ausgabe("}", "", true, false, -1);
    const bool elseStatements = statement.ElseBranch && statement.ElseBranch->Count() > 0;
    // An ELSIF becomes a complete IF nested in the else block, written by calling this method
    // again. Each level closes its own braces, so a chain of ELSIFs ends in as many closing
    // braces. An empty else branch writes nothing.
    if (statement.ElsIf || elseStatements) {
        Ausgabe("else {", "", false, false, 1);
        if (statement.ElsIf) WriteIfStatement(*statement.ElsIf);
        if (elseStatements) WriteStatementList(*statement.ElseBranch);
        Ausgabe("}", "", true, false, -1);
    }
}

// Writes the node into a scratch list and returns its lines joined as one text, without the
// leading tab. The output is untouched, but user function calls in the node are still registered
// in PendingCalls, so the caller has to insert them.
std::string TCustom_C_Cpp::ExpressionText(TAriNode& node) {
    TStringList scratch;
    {
        const TOutputRedirection redirection(*this, scratch);
        WriteAriNode(node);
    }
    std::string text;
    for (const std::string& line : scratch)
        text += line;
    // Ausgabe starts a line with one tab.
    return text.compare(0, 1, fTab) == 0 ? text.substr(1) : text;
}

// FOR i := 10 TO 1 BY -1 becomes "for(i = 10;i >= 1;i = i+(-1)){", with i in its access form. All
// parts are rendered as text first, because the control variable is needed several times in the
// header. Calls in start, limit or step are inserted before the loop: they run once, and each pass
// reads the stored result.
void TCustom_C_Cpp::WriteForStatement(TForStatement& statement) {
    if (!statement.Init) throw Exception("internal error cannot handle node");
    const TStringListRelease release(PendingCalls);
    if (OutList->Empty()) OutList->Add("");
    // Ends a line that already has text, so that inserted calls land directly before the loop and
    // not before whatever shares its line.
    if (!(*OutList)[OutList->Count() - 1].empty()) Ausgabe("", "", true, false, 0);
    const std::int32_t start = OutList->Count() - 1;
    const std::string indent = Indent;

    TBinaryOperator& init = *statement.Init->Assignment;
    // The left side is repeated in the condition and in the step, so it must be a plain variable.
    if (!dynamic_cast<TAriVariable*>(init.LeftNode.get()))
        throw Exception("The control variable of a FOR statement must be a variable.");
    const auto grouped = [this](TExpression& e) {
        const std::string text = ExpressionText(e);
        return IsSimpleOperand(e) ? text : "(" + text + ")";
    };
    const std::string v = ExpressionText(*init.LeftNode);
    const std::string s = ExpressionText(*init.RightNode);
    const std::string e = grouped(*statement.Limit);
    std::string condition, step;
    if (statement.Step) {
        const std::string b = grouped(*statement.Step);
        step = v + " = " + v + "+" + b;
        // IEC counts down with a negative step, whatever start and end are.
        const int sign = StepSign(*statement.Step);
        if (sign > 0)
            condition = v + " <= " + e;
        else if (sign < 0)
            condition = v + " >= " + e;
        else
            condition = Format("(%s < 0 ? %s >= %s : %s <= %s)", b, v, e, v, e);
    } else {
        step = "++" + v;
        condition = v + " <= " + e;
    }
    AusgabeB(_FOR_TO_, v + " = " + s, condition, step);
    // Must come before the body: the start index still points at the loop, and the cleared list
    // leaves the statements of the body to collect their own calls.
    InsertPendingCalls(start, indent);
    if (statement.Body) WriteStatementList(*statement.Body);
    Ausgabe("}", "", true, false, 0);
}

void TCustom_C_Cpp::AusgabeB(Befehl b, const std::string& initial, const std::string& condition,
                             const std::string& step) {
    // Any other command is ignored without an error. The header is put on a line of its own, and
    // the last empty line lets the body start below it.
    if (b != _FOR_TO_) return;
    Ausgabe(fTab, "", true, false, 0);
    Ausgabe(FormatChosen(Bef(_FOR_TO_).c_str(), initial, condition, step), "", false, false, 0);
    Ausgabe("", "", true, false, 0);
}

void TCustom_C_Cpp::WriteExitStatement() { AusgabeBef(_EXIT_, "", ""); }

// ---------------------------------------------------------------- target operations

void TCustom_C_Cpp::WriteBlockInputs(TFunctionBlock& block, bool blankBefore) {
    // Writes "block field = expression;" for each input that has an expression; an input without
    // one keeps the value stored in the block's data. Parameter names must exist in the block, as
    // the result of the search is used without a test.
    TMsrFunctionBlock& fb = *block.Block;
    for (std::int32_t i = 0; i < block.Count(); ++i) {
        TAriParam& param = *block.GetParams(i);
        if (param.ParamStorage != ioIn || !param.Expression) continue;
        const std::string access = FormatVariablenName(*fb.GetParamByName(param.Name));
        const bool counter = param.Name == "CU" || param.Name == "CD";
        // A counter input that could be merged into an earlier assignment needs no line of its
        // own; a second assignment would replace the first condition.
        if (counter && MergeCounterInput(access, *param.Expression)) continue;
        Ausgabe(FormatChosen(blankBefore || counter ? " %s = " : "%s = ", access), "", false, false, 0);
        WriteAriNode(*param.Expression);
        Ausgabe("", "", true, true, 0);
    }
}

void TCustom_C_Cpp::WriteBlockOutputs(TFunctionBlock& block, std::int32_t indent) {
    // The reverse direction: the block's field is copied into the engineer's variable, so these
    // lines belong after the block's call. An output connected to anything but a variable is
    // skipped without a message.
    TMsrFunctionBlock& fb = *block.Block;
    for (std::int32_t i = 0; i < block.Count(); ++i) {
        TAriParam& param = *block.GetParams(i);
        if (param.ParamStorage != ioOut || !param.Expression) continue;
        const auto* actual = dynamic_cast<TAriVariable*>(param.Expression.get());
        if (!actual || !actual->Msr) continue;
        // The output is read from the block's data.
        Ausgabe(FormatVariablenName(*actual->Msr), "", false, false, 0);
        Ausgabe(Format(" = %s", FormatVariablenName(*fb.GetParamByName(param.Name))), "", true,
                true, indent);
    }
}

// Looks for an earlier assignment to the same counter input and adds the new condition to it:
// "c.CU = a;" and b become "c.CU = a || b;". Either condition then counts, where a second
// assignment would let only the last one through. It returns false if there is nothing to merge
// with, and the caller writes the line itself.
bool TCustom_C_Cpp::MergeCounterInput(const std::string& access, TAriNode& actual) {
    // Must be identical to the heading line as WritePostStatementList produces it, tabs included.
    // If it is not in the output, the search runs to the end, the second loop has no line left and
    // the result is false.
    const std::string mark = std::string(fTab) + fTab + Bef(_REM_) + "The post-state-machine list";
    std::int32_t i = 0;
    while (i < OutList->Count() && (*OutList)[i] != mark)
        ++i;
    for (++i; i < OutList->Count(); ++i) {
        const std::string& line = (*OutList)[i];
        const std::size_t start = line.find_first_not_of(" \t");
        // Skips blank lines, whose last character must not be read, and lines without a closing
        // semicolon, which hold no finished assignment to extend.
        if (start == std::string::npos || line.back() != ';') continue;
        // The three extra characters are " = ". Comparing them too keeps a name from matching a
        // longer one that begins with it.
        if (line.compare(start, access.size() + 3, access + " = ") != 0) continue;
        const std::string merged =
            line.substr(0, line.size() - 1) + " || " + ExpressionText(actual) + ";";
        OutList->SetStrings(i, merged);
        return true;
    }
    return false;
}

void TCustom_C_Cpp::WriteFBInvocation(TFunctionBlock&) {
    // A derived writer must override this, because the way a block is invoked differs between the
    // targets. It can build on WriteBlockInputs and WriteBlockOutputs for the parameters.
    AbstractError("TCustom_C_Cpp.WriteFBInvocation");
}

std::string TCustom_C_Cpp::FormatVariablenName(const TMsr&) const {
    // Every access to a variable in this writer goes through this method, so a derived writer
    // cannot do without its own version.
    AbstractError("TCustom_C_Cpp.FormatVariablenName");
}

std::string TCustom_C_Cpp::DataPrefix() const {
    // In C++ the data is reached as an object, otherwise through a pointer. Every language setting
    // except Lng_Cpp gets the pointer form.
    return Globals().ProjectLanguage == Lng_Cpp ? "Data." : "Data->";
}

} // namespace zelk
