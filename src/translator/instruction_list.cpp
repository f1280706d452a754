/*
 * Turns a member's state machine and statement lists into instruction-list text for the
 * accumulator-based targets. Work falls into two passes: the Compile methods first reshape the
 * statement trees, and the Write methods then walk those trees and emit lines through Ausgabe and
 * AusgabeBef. The compile pass leaves its results in the nodes themselves, as labels, swapped
 * operands and temporaries, so it has to run before the writers. Its methods share LabelCounter,
 * ExitMark, ExitLabelNr, FCResultCount and LastOpVarCondition, which makes the order in which
 * nodes are visited part of the result. State-machine output mostly wraps the base writers, adding
 * labels and jumps around them and an assignment after them.
 */
#include "translator/instruction_list.h"

#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"
#include "shared/string_list.h"
#include "shared/tools.h"
#include "statemachine/binary_operator.h"
#include "statemachine/msr_list.h"
#include "statemachine/state_machine.h"
#include "statemachine/statements.h"
#include "statemachine/std_functions.h"
#include "translator/resource_s7.h"
#include "translator/s7_texts.h"

#include <vector>

namespace zelk {

namespace {

// Tells CompileArithmeticNode whether an operand can stay in place or has to move into a
// temporary.
bool IsLeaf(const TExpression& node) {
    return node.NodeType == ndVariable || node.NodeType == ndLiteral;
}

[[noreturn]] void UnknownTask() {
    throw Exception("internal error: Cannot handle an unknown task.");
}

// The NodeType tag picks the case and this cast confirms it, so a node whose tag and class
// disagree ends in the same exception as an unknown type.
template <class T>
T& NodeAs(TAriNode& node) {
    auto* typed = dynamic_cast<T*>(&node);
    if (!typed) UnknownTask();
    return *typed;
}

}  // namespace

// ---------------------------------------------------------------- variables

std::int32_t TAwl::CreateBoolVariable(const std::string& name, const std::string& comment,
                                      bool operation) {
    // The key is drawn once and used both for the list entry and as the return value, so callers
    // can address the variable by it.
    const std::int32_t key = MsrList->GetNextLocalVarKey();
    if (Globals().ProjectLanguage != Lng_S7_200) {
        MsrList->AddMsr(name, "", "", "", comment, ioLocalStatic, dtBOOL, strDataType[dtBOOL], key,
                        etNotSpecified);
        return key;
    }
    // A name that matches no prefix below keeps an empty address. The "st_" and "op_" test comes
    // first and applies to states and operations alike.
    std::string address;
    if (StartsWith(name, "st_") || StartsWith(name, "op_"))
        address = GetNextVariableAddr(dtBOOL);
    else if (operation && (StartsWith(name, "OldOpe") || StartsWith(name, "Operat")))
        address = GetNextVariableAddr(dtINT);
    MsrList->AddMsr(name, address, "", comment, "", ioAddrMem, dtBOOL, strDataType[dtBOOL], key,
                    etNotSpecified);
    return key;
}

std::int32_t TAwl::CreateStatusVarKey(std::int32_t, std::int32_t, const std::string& name,
                                      const std::string& comment) {
    return CreateBoolVariable(name, comment, false);
}

std::int32_t TAwl::CreateOpVarKey(std::int32_t, std::int32_t, const std::string& name,
                                  const std::string& comment) {
    return CreateBoolVariable(name, comment, true);
}

void TAwl::InitStateMachine(const TPrapSrcOpDict& dict, const TEquivalenceRelation& relation,
                            std::int32_t launchOp, bool noOnline) {
    // Stored before the base call, so that whatever it reaches in this object already reads the
    // new value.
    NoOnline = noOnline;
    TSprache0::InitStateMachine(dict, relation, launchOp, noOnline);
}

// ---------------------------------------------------------------- state machine

void TAwl::WriteDirectTransitionEntry(TStmDirectTransitionEntry& entry) {
    TSprache0::WriteDirectTransitionEntry(entry);
    // An assignment takes the logic result left by the lines before it, so it has to follow the
    // base call. WriteStatusTransition and WriteAvorEntryTzEntry depend on the same order.
    AusgabeBef(_EQ_, entry.OpVarKey);
}

void TAwl::WriteStatusTransition(TStmTransitionEntry& entry) {
    TSprache0::WriteStatusTransition(entry);
    AusgabeBef(_EQ_, entry.TargetStatusVarKey);
}

void TAwl::WriteStatusEntry(TStmStatusEntry& entry) {
    // The label stands ahead of the conditional jump, so that control arriving at this label still
    // meets the test that may skip the state. Each of the label and the jumps is optional.
    if (entry.StateLabel) WriteStmLabel(*entry.StateLabel);
    if (entry.NextStateJump) BedSprung2S0(*entry.NextStateJump);
    TSprache0::WriteStatusEntry(entry);
    Ausgabe("", "Code change", true, false);
    if (entry.CodeChange) BedResetSprung2S0(*entry.CodeChange);
    if (entry.StateJump) Sprung2S0(*entry.StateJump, false);
}

void TAwl::WriteAvorEntryTzEntry(TAwlAvorEntryTZEntry& entry) {
    TSprache0::WriteAvorEntryTzEntry(entry);
    AusgabeBef(_EQ_, entry.OpVarKey);
}

void TAwl::WriteAvorEntry(TAwlAvorEntry& entry) {
    // A combinatorial machine gets neither label nor skip jump here, but an OutputJump below is
    // still written for it. For the two excluded label types only the label is dropped; the skip
    // jump stays.
    if (!StateMachine->GetKombinatorisch()) {
        if (entry.AvorLabel && entry.AvorLabel->LabelType != keineMke_EfZ_Nach_Efz &&
            entry.AvorLabel->LabelType != keineMke_MfZ_Nach_MfZ_Kein_Direkt)
            WriteStmLabel(*entry.AvorLabel);
        if (entry.NextAvorJump) BedSprung2S0(*entry.NextAvorJump);
    }
    TSprache0::WriteAvorEntry(entry);
    if (entry.OutputJump) Sprung2S0(*entry.OutputJump, false);
}

void TAwl::WriteAvorDict(TAwlAvorDict& dict) {
    // The heading needs at least one entry, while the base writer is called for an empty
    // dictionary too.
    if (dict.Count() > 0) Ausgabe("", "Output precalculation", true, false);
    TSprache0::WriteAvorDict(dict);
}

void TAwl::WriteStmOutputDict(TStmOutputDict& dict) {
    Ausgabe("", "The output list", true, false);
    // Written ahead of the loop, so the label exists even when there are no outputs.
    WriteStmLabel(TStmLabel(BeginAUSG, -1));
    for (int i = 0; i < dict.Count(); ++i) {
        TStmOutputEntry& output = *dict.GetOutputEntry(i);
        // The try covers the condition as well as the lookup of the output variable: a key missing
        // in either one leaves as EOpVarListException carrying that key.
        try {
            Disjunktion2S0(output.Condition.get(), 2);
            AusgabeBef(_EQ_, MsrList->GetVarKey(output.OpVarNr, ltOVar));
        } catch (const EVarKeyNotFound& e) {
            throw EOpVarListException(e.VarKey);
        }
    }
}

void TAwl::WriteInit() {
    if (!StateMachine) return;
    const bool kombinatorisch = StateMachine->GetKombinatorisch();
    if (FirstRunVarKey != -1)
        Ausgabe("", kombinatorisch ? "Set of initial operation" : "Set of initial state", true,
                false);

    // The FirstRun variable of a usage the target accepts: the first one in
    // list order; every refused one before it is shown.
    const std::string family = Bef(_KName_);
    // The search runs before the test for FirstRunVarKey, so refused usages are shown to the user
    // even when no init section follows.
    const TMsr* firstRun = nullptr;
    std::string refusal;
    for (std::int32_t i = 0; i < MsrList->Count() && !firstRun; ++i) {
        const TMsr& v = *MsrList->GetMsr(i);
        if (!StartsWith(v.Name, strFirstrun)) continue;
        const TStorageType s = v.StorageType;
        bool accepted;
        // Each usage text begins with the quote that closes the variable name opened in the
        // refusal message.
        const char* usage;
        if (family != "S7_200") {
            accepted = s == ioIn || s == ioInAndOut || s == ioLocalStatic;
            usage = "\" must be declared INPUT or INPUT/OUTPUT!";
        } else if (Globals().ProcessorType.find("22") != std::string::npos) {
            // The text is looked for anywhere in the processor type, so "CPU 224" would take this
            // branch.
            accepted = s == ioInAndOut;
            usage = "\" must be declared INPUT/OUTPUT!";
        } else {
            accepted = s == ioAddrMem;
            usage = "\" must be declared ADDRESS MEMORY!";
        }
        if (accepted) {
            firstRun = &v;
            break;
        }
        // Overwritten by each further refused variable: every one gets its own box, but the
        // exception below carries the last.
        refusal = "The variable \"" + v.Name + usage + "\n\r" +
                  "The \"Set of initial state\" will be incorrect.";
        MessageDlg(refusal, mtError, {mbOK, mbHelp}, 31);
    }
    // A key of -1 means the member has no init section, so a missing or refused variable is no
    // error up to this point.
    if (FirstRunVarKey == -1) return;
    // Without a FirstRun load the initial state would be set in every cycle.
    if (!firstRun) {
        if (refusal.empty())
            refusal = "The FirstRun variable of member \"" + GetName() +
                      "\" is missing: the \"Set of initial state\" can not be written.";
        // The message is reported before the throw, and both carry the same text.
        DoOnCompilerMessages(flError, refusal);
        throw Exception(refusal);
    }

    const TStorageType usage = firstRun->StorageType;
    // Together with ioIn this covers every usage accepted above, so exactly one load is written.
    // An input is loaded by its name with the # prefix, the others through their key.
    const bool loadedByKey = usage == ioInAndOut || usage == ioLocalStatic || usage == ioAddrMem;
    if (usage == ioIn)
        AusgabeBef(_LOAD_, "    #" + firstRun->Name, "");
    else if (loadedByKey)
        AusgabeBef(_LOAD_, FirstRunVarKey);
    // Set and reset act only while the logic result is true. All of them up to the jump hang on
    // the one FirstRun load above, so no other load may come between. A combinatorial machine has
    // no initial state to set, yet the resets below are still written.
    if (!kombinatorisch) AusgabeBef(_SET_, StateMachine->InitialStatusVarKey);
    const std::int32_t initialOp = StateMachine->InitialOpVarKey;
    if (initialOp != -1) AusgabeBef(_SET_, initialOp);
    const TStmStatusDict& states = *StateMachine->StatusDict;
    for (int i = 0; i < states.Count(); ++i) {
        const TStmStatusEntry& state = *states.GetStatusEntry(i);
        if (state.StatusVarKey != StateMachine->InitialStatusVarKey)
            AusgabeBef(_RES_, state.StatusVarKey);
        // Operation variables are reset for multi-operation states, leaving out the initial one
        // that was just set. With initialOp 12 and the keys 11, 12 and 13, resets are written for
        // 11 and 13.
        if (!state.GetMultiOp()) continue;
        for (std::int32_t key : state.OpVarKeys->Values()) {
            if (key == initialOp) continue;
            try {
                AusgabeBef(_RES_, key);
            } catch (const EVarKeyNotFound&) {
                // Thrown again with the key in the text, so the message names the operation
                // variable that the list does not know.
                throw EVarKeyNotFound(key, Format("Inconsistent Operation Variables (%d)", key));
            }
        }
    }
    WriteFirstCycleValues();
    // FirstRun is cleared after everything that depends on it, so the next cycle passes over the
    // section. An input is not written here and keeps the value its caller supplies.
    if (loadedByKey) AusgabeBef(_RES_, FirstRunVarKey);
    // Skips to the output part once the initial state is set. A family other than these two gets
    // no jump line.
    if (family == "S7")
        AusgabeBef(_JPE_, _SAUSG, "");
    else if (family == "S7_200")
        AusgabeBef(_JPE_, AUSG_AVOR_LBL(Globals().ProcessorType, _SAUSG), "Output of Automaton");
}

// ---------------------------------------------------------------- output

void TAwl::AusgabeBef(Befehl b, TMsr& variable) {
    // A member of an enum variable has no storage of its own here: the operand comes from the enum
    // variable, while the line comment further down is still the member's own measurement text.
    const TMsr* source = &variable;
    if (const auto* member = dynamic_cast<const TMsrEnumMember*>(&variable))
        source = MsrList->GetMsrByVarKey(member->EnumVarKey);
    // Parameters and locals are addressed by name, ioAddr variables by address; any other storage
    // type leaves the operand empty.
    std::string operand;
    switch (source->StorageType) {
    case ioIn:
    case ioOut:
    case ioInAndOut:
    case ioLocalStatic:
    case ioLocalTemp: operand = source->Name; break;
    case ioAddrIn:
    case ioAddrOut:
    case ioAddrMem: operand = source->Address; break;
    default: break;
    }
    // The range test relies on the declaration order of Befehl: an instruction placed between
    // _AND_ and _ANDBlE_ is written as well, and one moved out of that span falls silent.
    const bool writes = b == _LOAD_ || b == _NLOAD_ || (b >= _AND_ && b <= _ANDBlE_) ||
                        b == _EQ_ || b == _NEQ_ || b == _SET_ || b == _RES_;
    if (writes) AusgabeBef(b, operand, variable.Measurement);
}

void TAwl::AusgabeBef(Befehl b, const std::string& text, const std::string& comment) {
    // Bef(b) and the text are joined without a blank, so the caller supplies the spacing, as
    // WriteInit does in front of its # name.
    Ausgabe(Bef(b) + text, comment, true, true);
}

void TAwl::WritePreStatementList() {
    TStatementList& statements = *MsrList->PreStatements;
    // An empty list writes nothing at all, neither the heading nor the closing _CLEAR_AKKU_ line.
    if (statements.Count() == 0) return;
    Ausgabe("", FirstRunVarKey == -1 ? "The pre calculation list" : "The pre-state-machine list",
            true, false);
    WriteStatementList(statements);
    Ausgabe(Bef(_CLEAR_AKKU_), "", true, true);
}

void TAwl::WritePostStatementList() {
    TStatementList& statements = *MsrList->PostStatements;
    if (statements.Count() == 0) return;
    // Foreign function blocks and functions lose only the heading; their statements are written
    // like the others.
    if (MsrList->MemberType != etTypeForeignFB && MsrList->MemberType != etFunction)
        Ausgabe("",
                FirstRunVarKey == -1 ? "The post calculation list" : "The post-state-machine list",
                true, false);
    WriteStatementList(statements);
    Ausgabe(Bef(_CLEAR_AKKU_), "", true, true);
}

void TAwl::WriteAriNode(TAriNode& node) {
    switch (node.NodeType) {
    case ndVariable:
    case ndLiteral:
        // A function's return value can carry a variable or literal tag, so its class is tested
        // first to reach the matching WriteAriVariable overload.
        if (auto* value = dynamic_cast<TAriFunctionReturn*>(&node))
            WriteAriVariable(*value);
        else
            WriteAriVariable(NodeAs<TAriVariable>(node));
        break;
    case ndFunction:
        // Three kinds of node share this tag: a call with parameters, the return value of a
        // function block, and otherwise a call known just by its name.
        if (auto* call = dynamic_cast<TAriFunction*>(&node))
            WriteAriFunction(*call);
        else if (dynamic_cast<TFBReturn*>(&node))
            WriteFBReturn(node);
        else
            WriteCallFunction(node.Name);
        break;
    case ndUnaryOperator: WriteUnaryOperator(NodeAs<TUnaryOperator>(node)); break;
    case ndBinaryOperator: WriteBinaryOperator(NodeAs<TBinaryOperator>(node)); break;
    // Parentheses write nothing themselves, because the shape of the tree already holds the
    // grouping.
    case ndParanthesis: WriteAriNode(*NodeAs<TAriParanthesis>(node).Inner); break;
    case ndAssignmentStatement:
        WriteAssignmentStatement(NodeAs<TAssignmentStatement>(node));
        break;
    case ndNilStatement: break;
    case ndStatementList: WriteStatementList(NodeAs<TStatementList>(node)); break;
    case ndIfStatement:
    case ndELSIfStatement: WriteIfStatement(NodeAs<TIfStatement>(node)); break;
    case ndForStatement: WriteForStatement(NodeAs<TForStatement>(node)); break;
    case ndFB: WriteFBInvocation(NodeAs<TFunctionBlock>(node)); break;
    case ndExitStatement: WriteExitStatement(NodeAs<TExitStatement>(node)); break;
    default: UnknownTask();
    }
}

// ---------------------------------------------------------------- data types

TDataTypes TAwl::ValidNumericalDataTypes() const {
    return {dtSINT, dtINT, dtDINT, dtBCD, dtREAL, dtTIME};
}
TDataTypes TAwl::ValidBitStringDataTypes() const { return {dtBOOL, dtBYTE, dtWORD, dtDWORD}; }
TDataTypes TAwl::ValidLngDataTypes() const { return {dtTIME, dtTON, dtCTUD}; }
TDataTypes TAwl::ValidDataTypes() const {
    return TDataTypes{dtANY} + ValidNumericalDataTypes() + ValidBitStringDataTypes() +
           ValidLngDataTypes();
}

// ---------------------------------------------------------------- compile pass

void TAwl::NewLabel(std::string& text) const {
    // Reads the counter without advancing it: with LabelCounter 7 an S7-300 project gets "B7" each
    // time until the caller counts on.
    switch (Globals().ProjectLanguage) {
    case Lng_S7_200: text = int2str(LabelCounter, 3); break;
    case Lng_S7_300:
    case Lng_S7_400: text = Format("B%d", LabelCounter); break;
    default: break;
    }
}

// The result tells an enclosing IF whether its branch ended with a labelled IF whose label it can
// take over. An ordinary statement after that IF clears it again, while an EXIT leaves it as it
// was.
std::string TAwl::CompileStatementList(TStatementList& list) {
    std::string result;
    // Compiling may insert statements before the current one and moves i on.
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        TAriNode& statement = *list.GetStatement(i);
        switch (statement.NodeType) {
        case ndIfStatement:
        case ndELSIfStatement:
            result = CompileIfStatement(NodeAs<TIfStatement>(statement), list, i);
            break;
        case ndForStatement:
            result = CompileForStatement(NodeAs<TForStatement>(statement), list, i);
            break;
        case ndExitStatement: CompileExitStatement(NodeAs<TExitStatement>(statement), list, i); break;
        default:
            result.clear();
            CompileArithmeticNode(statement, list, i);
            break;
        }
    }
    return result;
}

std::string TAwl::CompileIfStatement(TIfStatement& statement, TStatementList& list,
                                     std::int32_t& index) {
    // The IF node's Name holds its end label, its branch's the label jumped
    // to when the condition does not hold.
    std::string condition;
    // Operands split off the condition are inserted at index, ahead of this IF. An ELSIF is
    // compiled with the same list and index, so its split operands also land before the whole
    // chain.
    if (statement.Condition) {
        CompileArithmeticNode(*statement.Condition, list, index);
        condition = statement.Condition->Name;
        const TMsr* variable = MsrList->GetMsrByName(condition);
        if (variable && variable->ListType == ltOVar) LastOpVarCondition = condition;
    }
    // The else label belongs to the branch, so an IF without one skips it.
    auto setElse = [&statement](const std::string& label) {
        if (statement.Branch) statement.SetElseLabel(label);
    };
    // Cleared so that a mark found afterwards comes from this branch. With LabelCounter 5 on
    // S7-300, a branch holding just an EXIT gives that EXIT number 5, and this IF then gets "B6"
    // as both end and else label.
    ExitMark = 0;
    std::string result = statement.Branch ? CompileStatementList(*statement.Branch) : "";
    if (ExitMark > 0) {
        statement.Name.clear();
        NewLabel(result);
        statement.Name = result;
        setElse(result);
        ++LabelCounter;
    } else if (result.empty()) {
        // A branch of plain statements needs one label for both purposes: with LabelCounter 5,
        // Name and else label become "B5" and the counter moves to 6.
        NewLabel(result);
        ++LabelCounter;
        statement.Name = result;
        setElse(result);
    } else {
        // The branch ended with a label of its own: it ends this IF too.
        statement.Name = result;
        NewLabel(result);
        // If the inner IF gave "B5" and the counter stands at 6, this IF ends at "B5" and its else
        // label is "B6", which also becomes the result. The counter moves on only when the
        // condition differs from the operation variable remembered last.
        if (condition != LastOpVarCondition) ++LabelCounter;
        setElse(result);
    }
    // Cleared again so that FinishIf judges the ELSIF or ELSE part by its own EXIT. ExitLabelNr is
    // left alone because the surrounding FOR still needs it.
    ExitMark = 0;
    if (statement.ElsIf) {
        result = CompileIfStatement(*statement.ElsIf, list, index);
        FinishIf(statement, result);
    } else if (statement.ElseBranch) {
        result = CompileStatementList(*statement.ElseBranch);
        FinishIf(statement, result);
    }
    return result;
}

void TAwl::FinishIf(TIfStatement& statement, std::string& result) {
    // An EXIT met in the remaining part leaves the labels as the first part set them.
    if (ExitMark > 0) return;
    if (statement.Branch && statement.GetElseLabel() == TStatementList::DefaultName)
        statement.SetElseLabel(Format("B%d", LabelCounter));
    if (statement.Name.empty()) {
        statement.Name = statement.GetElseLabel();
        return;
    }
    // An ELSE part of plain statements brings no label. From counter 5, the first part took "B5"
    // for both labels; here "B6" is drawn as the new end, the else label stays "B5", and the
    // result hands "B6" to the caller.
    if (result.empty()) {
        NewLabel(result);
        ++LabelCounter;
    }
    statement.Name = result;
}

std::string TAwl::CompileForStatement(TForStatement& statement, TStatementList& list,
                                      std::int32_t& index) {
    // Both marks start at zero, so the first EXIT of the body draws a fresh number.
    ExitMark = 0;
    ExitLabelNr = 0;
    if (statement.Init) CompileArithmeticNode(*statement.Init, list, index);
    // With LabelCounter 5 the loop label is "B5" and the body starts at 6. An EXIT there takes
    // number 6, and the FOR is then named "-6"; without an EXIT it takes the label the body
    // produced, which may be empty.
    if (statement.Body) statement.SetForLabel(Format("B%d", LabelCounter));
    ++LabelCounter;
    const std::string body = statement.Body ? CompileStatementList(*statement.Body) : "";
    // An EXIT leaves the loop to the end label "-n" of its label number n.
    statement.Name = ExitLabelNr > 0 ? IntToStr(-static_cast<long long>(ExitLabelNr)) : body;
    ExitMark = 0;
    ExitLabelNr = 0;
    // Empty on purpose of the caller's test: an IF whose branch ends with a FOR draws a label of
    // its own instead of sharing one.
    return std::string();
}

std::string TAwl::CompileExitStatement(TExitStatement& statement, TStatementList&,
                                       std::int32_t&) {
    // The first EXIT of a loop draws the number and later ones reuse it. Since an IF clears
    // ExitMark but not ExitLabelNr, the mark is raised again below even when no new number is
    // drawn.
    if (ExitMark == 0 && ExitLabelNr == 0) {
        ExitMark = ExitLabelNr = LabelCounter;
        ++LabelCounter;
    }
    statement.SetEXITLabel(IntToStr(ExitLabelNr));
    ExitMark = ExitLabelNr;
    return std::string();
}

void TAwl::CompileFunctionBlock(TFunctionBlock& block, TStatementList& list, std::int32_t& index) {
    // Parameters come first, so calls and nested operands inside them are already split when
    // CompileTimer sees the block. A parameter without an expression is passed over.
    for (const auto& param : block.Params)
        if (param->Expression) CompileArithmeticNode(*param->Expression, list, index);
    if (block.BlockType == dtTON) CompileTimer(block, list);
}

// Reshapes the expression in place and returns nothing. Whatever must be computed earlier is
// inserted into the list before index, which moves along so that it keeps pointing at the
// statement being compiled.
void TAwl::CompileArithmeticNode(TAriNode& node, TStatementList& list, std::int32_t& index) {
    switch (node.NodeType) {
    case ndFunction: {
        auto* call = dynamic_cast<TAriFunction*>(&node);
        if (!call) break;  // a function-block return
        for (const auto& param : call->Params)
            if (param->Expression) CompileArithmeticNode(*param->Expression, list, index);
        // A call named like a variable of the member (the value of the
        // function being written) gets a temporary for its result.
        std::vector<const TMsr*> named;
        // Matches are collected first because AddMsr below lengthens the list being searched. The
        // collected pointers are used across those additions, so entries have to stay where they
        // are in memory.
        for (std::int32_t i = 0; i < MsrList->Count(); ++i)
            if (MsrList->GetMsr(i)->Name == call->Name) named.push_back(MsrList->GetMsr(i));
        for (const TMsr* v : named) {
            // The escape \xFC is a single byte and ends at the r because r is no hex digit; a
            // letter from a to f in that place would be read as part of it.
            const std::string comment = FCResultCount == 0 ? "Zwischenspeicher f\xFCr RET_VAL" : "";
            bool found = false;
            for (std::int32_t i = 0; i < MsrList->Count() && !found; ++i) {
                const TMsr& w = *MsrList->GetMsr(i);
                // Before the first temporary the whole variable list is compared, afterwards just
                // the FC_Result names. If FC_Result_0 is an INT and the sole one, another INT call
                // adds nothing, while a REAL call adds FC_Result_1.
                if (FCResultCount != 0 && !StartsWith(w.Name, "FC_Result")) continue;
                found = w.DataType != v->DataType;
            }
            if (!found) continue;
            MsrList->AddMsr("FC_Result_" + IntToStr(FCResultCount), "", "", comment, "",
                            ioLocalTemp, v->DataType, v->TypeName, MsrList->GetNextLocalVarKey(),
                            etNotSpecified);
            ++FCResultCount;
        }
        break;
    }
    case ndUnaryOperator:
        CompileArithmeticNode(*NodeAs<TUnaryOperator>(node).Operand, list, index);
        break;
    case ndParanthesis:
        CompileArithmeticNode(*NodeAs<TAriParanthesis>(node).Inner, list, index);
        break;
    case ndBinaryOperator: {
        auto& op = NodeAs<TBinaryOperator>(node);
        // SplitOperator takes ownership of the operand, so the node has no left side until
        // SetLeftNode puts the temporary there.
        auto splitLeft = [&] {
            op.SetLeftNode(SplitOperator(std::move(op.LeftNode), list, index));
        };
        CompileArithmeticNode(*op.LeftNode, list, index);
        TExpression& right = *op.RightNode;
        const auto* rightBinary = dynamic_cast<const TBinaryOperator*>(&right);
        const auto* rightUnary = dynamic_cast<const TUnaryOperator*>(&right);
        // Any other right operand is a plain one, or a unary operator on a plain one, and needs no
        // compiling.
        const bool rightFirst = dynamic_cast<const TAriFunction*>(&right) || rightBinary ||
                                right.NodeType == ndParanthesis ||
                                (rightUnary && rightUnary->NextIsFctOrParan());
        if (rightFirst) {
            // A right operand that is no binary operator counts as 100, so a swappable operator
            // with a lower precedence takes the first branch.
            const std::int32_t precedence = rightBinary ? rightBinary->GetPrecedence() : 100;
            if (op.GetCanSwapNodes() && op.GetPrecedence() < precedence) {
                // The right operand goes first; a left one it could change
                // (or anything but a plain variable) waits in a temporary. A
                // literal no call changes: it stays, in the type of the
                // operation.
                const bool stays = op.LeftNode->NodeType == ndLiteral ||
                                   (IsLeaf(*op.LeftNode) && !right.HasFunctions());
                // For a swappable operator, x with f(y) on the right saves x in a temporary first,
                // whereas 5 with f(y) keeps the literal. The split precedes the compile below, so
                // the saved value is taken before any statement that the right operand adds.
                if (!stays) splitLeft();
                op.SwapNodes();
                CompileArithmeticNode(*op.LeftNode, list, index);
            } else if (op.Operator == opAssign) {
                // The left side is the destination of the assignment and stays where it is; the
                // right one is compiled in place.
                CompileArithmeticNode(right, list, index);
            } else {
                // Here the operands can't change sides, as in a - (b - c): a leaf on the left
                // stays and the right side goes into a temporary.
                if (!IsLeaf(*op.LeftNode)) splitLeft();
                // The right operand becomes a statement of its own before
                // this one and is compiled there.
                TExpression& moved = right;
                op.SetRightNode(SplitOperator(std::move(op.RightNode), list, index));
                // Steps back onto the inserted statement so that further splits land before it. If
                // this statement was at 4, the insertion puts the new one at 4 and this one at 5;
                // index goes to 4, a nested split makes it 5, and the increment gives 6, where
                // this statement now stands.
                --index;
                CompileArithmeticNode(moved, list, index);
                ++index;
            }
        }
        // Both sides are read again from the node, because the steps above may have swapped or
        // replaced them. The call is freed when the temporary takes its place, so SplitOperator
        // must be done with it by then.
        if (auto* value = dynamic_cast<TAriFunctionReturn*>(op.RightNode.get()))
            op.SetRightNode(SplitOperator(*value, list, index));
        if (auto* value = dynamic_cast<TAriFunctionReturn*>(op.LeftNode.get()))
            op.SetLeftNode(SplitOperator(*value, list, index));
        break;
    }
    case ndAssignmentStatement: {
        TBinaryOperator& assignment = *NodeAs<TAssignmentStatement>(node).Assignment;
        // Only the value side is compiled, as the left side is merely the destination. A call's
        // return value reaches it through a temporary.
        if (auto* value = dynamic_cast<TAriFunctionReturn*>(assignment.RightNode.get()))
            assignment.SetRightNode(SplitOperator(*value, list, index));
        else
            CompileArithmeticNode(*assignment.RightNode, list, index);
        break;
    }
    // A nested list is compiled with its own index, and the label it returns is not needed here.
    case ndStatementList: CompileStatementList(NodeAs<TStatementList>(node)); break;
    case ndIfStatement:
    case ndELSIfStatement: CompileIfStatement(NodeAs<TIfStatement>(node), list, index); break;
    case ndFB: CompileFunctionBlock(NodeAs<TFunctionBlock>(node), list, index); break;
    default: break;
    }
}

// ---------------------------------------------------------------- target operations

std::unique_ptr<TExpression> TAwl::SplitOperator(std::unique_ptr<TExpression>, TStatementList&,
                                                 std::int32_t&) {
    // No return follows, so this relies on AbstractError raising and not coming back.
    AbstractError("TAwl.SplitOperator");
}
std::unique_ptr<TExpression> TAwl::SplitOperator(const TAriFunctionReturn&, TStatementList&,
                                                 std::int32_t&) {
    AbstractError("TAwl.SplitOperator");
}
// CompileFunctionBlock calls this for each dtTON block, so a target that accepts timers has to
// override it.
void TAwl::CompileTimer(TFunctionBlock&, TStatementList&) { AbstractError("TAwl.CompileTimer"); }
void TAwl::WriteFBReturn(TAriNode&) { AbstractError("TAwl.WriteFBReturn"); }
void TAwl::WriteCallFunction(const std::string&) { AbstractError("TAwl.WriteCallFunction"); }
void TAwl::WriteAssignmentStatement(TAssignmentStatement&) {
    AbstractError("TAwl.WriteAssignmentStatement");
}
void TAwl::WriteIfStatement(TIfStatement&) { AbstractError("TAwl.WriteIfStatement"); }
void TAwl::WriteForStatement(TForStatement&) { AbstractError("TAwl.WriteForStatement"); }
void TAwl::WriteExitStatement(TExitStatement&) { AbstractError("TAwl.WriteExitStatement"); }
void TAwl::WriteBinaryOperator(TBinaryOperator&) { AbstractError("TAwl.WriteBinaryOperator"); }
// WriteAriNode sends every binary operator to WriteBinaryOperator and does not dispatch here
// itself.
void TAwl::WriteBOOLOperator(TBinaryOperator&) { AbstractError("TAwl.WriteBOOLOperator"); }
void TAwl::WriteUnaryOperator(TUnaryOperator&) { AbstractError("TAwl.WriteUnaryOperator"); }
void TAwl::WriteAriFunction(TAriFunction&) { AbstractError("TAwl.WriteAriFunction"); }
// Overriding just one of the two WriteAriVariable overloads hides the other for calls made through
// the derived class, unless a using declaration brings it back.
void TAwl::WriteAriVariable(TAriVariable&) { AbstractError("TAwl.WriteAriVariable"); }
void TAwl::WriteAriVariable(TAriFunctionReturn&) { AbstractError("TAwl.WriteAriVariable"); }
void TAwl::WriteAriDataTypeConversion(const TConversionVector&) {
    AbstractError("TAwl.WriteAriDataTypeConversion");
}
void TAwl::WriteFBInvocation(TFunctionBlock&) { AbstractError("TAwl.WriteFBInvocation"); }

}  // namespace zelk
