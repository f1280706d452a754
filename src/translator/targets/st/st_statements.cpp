// Statements in Structured Text: assignments, IF chains, FOR loops, EXIT,
// RETURN, and the calls of function-block variables -- the standard timers,
// counters and edge detectors, user function blocks and functions.

#include "translator/targets/st/st_writer.h"

#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/string_list.h"
#include "statemachine/binary_operator.h"
#include "statemachine/operand.h"
#include "statemachine/statements.h"
#include "statemachine/std_functions.h"
#include "translator/targets/st/st_program_entry.h"

namespace zelk {

namespace {

// Restores the unit's IF chain depth when a statement is done, also when
// writing it failed: the depth is shared by every writer of the process.
class TCountIfGuard {
public:
    // FSaved takes the old depth in the initialiser list, before the body overwrites it. Nested
    // guards therefore unwind in reverse order: going from 0 to 1 to 2, the inner one puts back 1
    // and the outer one 0.
    explicit TCountIfGuard(std::int32_t value) : FSaved(ST1131Unit().CountIf) {
        ST1131Unit().CountIf = value;
    }
    ~TCountIfGuard() { ST1131Unit().CountIf = FSaved; }
    // A copy would put the saved depth back a second time, possibly after another statement has
    // set its own, so copying is ruled out.
    TCountIfGuard(const TCountIfGuard&) = delete;
    TCountIfGuard& operator=(const TCountIfGuard&) = delete;

private:
    std::int32_t FSaved;
};

// The output assignments waiting behind a statement belong to it alone.
struct TOutListRelease {
    // On the normal path WriteOutList has already taken the list and this does nothing. It matters
    // when an exception leaves the statement half written: lines left behind would otherwise come
    // out after the next statement that calls WriteOutList.
    ~TOutListRelease() { ST1131Unit().OutList.reset(); }
};

// A variable of a function called as a statement (not a block instance).
bool IsFunctionCall(const TMsr& block) {
    return block.MemberType == etCallFunction || block.MemberType == etFunction;
}

}  // namespace

// Builds the exception but leaves the throw to the caller, so that the end of the control flow
// stays visible at the place of the check.
Exception DataTypeMismatch(const std::string& formal, TDataType formalType,
                           const std::string& actual, TDataType actualType) {
    return Exception(Format("Mismatch of Data Types: FORMAL \"%s / %s\" | ACTUAL \"%s / %s\"",
                            formal, DataTypeText(formalType), actual, DataTypeText(actualType)));
}

// ---------------------------------------------------------------- dispatch

void TST1131::WriteAriNode(TAriNode& node) {
    // The node type picks the case and the dynamic_cast confirms that the object really has the
    // class belonging to it. Where the two disagree, most cases break to the throw at the end, so
    // a malformed tree is reported and not silently left out of the text.
    switch (node.NodeType) {
    case ndVariable:
    case ndLiteral:
    case ndUnaryOperator:
    case ndBinaryOperator:
    case ndParanthesis:
        if (const auto* expression = dynamic_cast<const TExpression*>(&node)) {
            Ausgabe(ExpressionText(*expression), "", false, false);
            return;
        }
        break;
    case ndFunction:
        // A function node that is no TAriFunction can only be RETURN; WriteFBReturn refuses
        // whatever else arrives here.
        if (const auto* function = dynamic_cast<const TAriFunction*>(&node))
            Ausgabe(AriFunctionText(*function), "", false, false);
        else
            WriteFBReturn(node);
        return;
    case ndAssignmentStatement:
        if (auto* assignment = dynamic_cast<TAssignmentStatement*>(&node)) {
            const TOutListRelease release;
            WriteAssignmentStatement(*assignment);
            return;
        }
        break;
    case ndNilStatement: return;
    case ndStatementList:
        if (auto* list = dynamic_cast<TStatementList*>(&node)) {
            WriteStatementList(*list);
            return;
        }
        break;
    case ndIfStatement:
    case ndELSIfStatement:
        if (auto* statement = dynamic_cast<TIfStatement*>(&node)) {
            const TOutListRelease release;
            // An IF inside a branch comes through here again and starts at depth 0, whatever the
            // depth of the chain around it. ELSIF parts must not take this way: WriteIfStatement
            // calls itself for them, as a depth of 0 would give them an IF and END_IF of their
            // own.
            const TCountIfGuard chain(0);
            WriteIfStatement(*statement);
            return;
        }
        break;
    case ndForStatement:
        if (auto* statement = dynamic_cast<TForStatement*>(&node)) {
            const TOutListRelease release;
            WriteForStatement(*statement);
            return;
        }
        break;
    case ndFB:
        if (auto* call = dynamic_cast<TFunctionBlock*>(&node)) {
            const TOutListRelease release;
            WriteFBInvocation(*call);
            return;
        }
        break;
    case ndExitStatement:
        if (auto* statement = dynamic_cast<TExitStatement*>(&node)) {
            WriteExitStatement(*statement);
            return;
        }
        break;
    default: break;
    }
    throw Exception("internal error: Can not handle an unknown task.");
}

// ---------------------------------------------------------------- output assignments

void TST1131::WriteOutList() {
    // The list is moved out before its lines are written, which leaves the unit's pointer null. A
    // second call for the same statement then writes nothing twice.
    std::unique_ptr<TStringList> lines = std::move(ST1131Unit().OutList);
    if (!lines) return;
    for (const std::string& line : *lines) Ausgabe(line, "", true, true);
}

// Used where no statement ends directly behind the text just made, so that waiting assignments
// have no place to go. It has to run after that text is built, because building it is what fills
// the list. A null list and an empty one both pass; the message names the first waiting line only.
void TST1131::RefuseOutList(const std::string& where) const {
    const std::unique_ptr<TStringList>& lines = ST1131Unit().OutList;
    if (!lines || lines->Empty()) return;
    throw Exception(Format("The output \"%s\" of a function called in %s cannot be assigned "
                           "behind its call; call the function in an assignment of its own.",
                           (*lines)[0], where));
}

// Gives the variable behind a node that is to be written to. A literal fails on the node type and
// a compound expression on the cast; a function's return value is refused although it can pass as
// a TAriVariable.
TMsr& TST1131::TargetVariable(const TExpression& node, const std::string& where) const {
    const auto* leaf = dynamic_cast<const TAriVariable*>(&node);
    if (!leaf || !leaf->Msr || node.NodeType != ndVariable ||
        dynamic_cast<const TAriFunctionReturn*>(leaf))
        throw Exception(Format("\"%s\" is no variable: %s must be given a variable.",
                               node.GetFormula(std::string()), where));
    return *leaf->Msr;
}

// ---------------------------------------------------------------- statements

void TST1131::WriteAssignmentStatement(TAssignmentStatement& statement) {
    // The target is checked before the first output, so an assignment to something that is no
    // variable fails without leaving half a line. The right side is then turned into text with the
    // conversion stored for it and the type of the whole assignment.
    const TBinaryOperator& assignment = *statement.Assignment;
    TMsr& target = TargetVariable(*assignment.LeftNode, "an assignment");
    AusgabeBef(assignment.GetDataType() == dtBOOL ? _EQ_ : _EQByte_, target);
    Ausgabe(
        OperandText(*assignment.RightNode, assignment.RightConversion, assignment.GetDataType()),
        "", false, false);
    const std::string& line = (*OutList)[OutList->Count() - 1];
    if (!line.empty() && line.back() != ',') Ausgabe("", "", true, true);
    // Comes after the line has been closed, since the waiting lines are statements of their own.
    // If a function F in the right side has its output Q assigned to b, "b := F.Q" has to follow
    // the call that sets F.Q.
    WriteOutList();
}

// Writes one link of an IF chain and calls itself for the next. For IF a, ELSIF b, ELSIF c the
// depths are 0, 1 and 2; only the link at depth 0 writes IF and END_IF, and the others write
// condition, THEN and statements between them.
void TST1131::WriteIfStatement(TIfStatement& statement) {
    if (!statement.Condition || !statement.Branch)
        throw Exception("internal error: an IF without condition or statements.");
    // The statements of a branch go through WriteAriNode, where an IF is a
    // chain of its own, with its IF and its END_IF.
    const std::int32_t depth = ST1131Unit().CountIf;
    if (depth == 0) AusgabeBef(_IF_, "", "");
    Ausgabe(ExpressionText(*statement.Condition, dtBOOL), "", false, false);
    // Must stand before the branch is written: the assignments and calls in there release the
    // unit's list when they end, and the waiting lines of the condition would vanish without a
    // message.
    RefuseOutList("an IF condition");
    AusgabeBef(_THEN_, "", "");
    WriteStatementList(*statement.Branch);
    if (statement.ElsIf) {
        // The ELSIF part continues this chain: no IF, no END_IF of its own.
        const TCountIfGuard chain(depth + 1);
        AusgabeBef(_ELSE_IF_, "", "");
        WriteIfStatement(*statement.ElsIf);
    }
    // An ELSE held by an ELSIF link is written inside the recursion above, one held by the head of
    // the chain here. Both come before the single END_IF.
    if (statement.ElseBranch) {
        AusgabeBef(_ELSE_, "", "");
        WriteStatementList(*statement.ElseBranch);
    }
    if (depth == 0) AusgabeBef(_END_IF_, "", "");
}

// Init is an ordinary assignment whose left side is the control variable and whose right side is
// the start value. The control variable's type is used for the text of start, end and step as
// well, so that all of them are written alike.
void TST1131::WriteForStatement(TForStatement& statement) {
    if (!statement.Init || !statement.Limit)
        throw Exception("internal error: a FOR statement without its control assignment.");
    const TBinaryOperator& init = *statement.Init->Assignment;
    const TDataType type = init.LeftNode->GetDataType();
    // The loop's texts are written as names; an expression there would be
    // written as its operator alone.
    const auto bound = [&](const TExpression& node, const char* what, bool literal) {
        const auto* leaf = dynamic_cast<const TAriVariable*>(&node);
        // The control variable must be a variable because the loop writes to it; start, end and
        // step may also be literals. A function's return value is refused in each of these places.
        const bool valid = leaf && !dynamic_cast<const TAriFunctionReturn*>(leaf) &&
                           (node.NodeType == ndVariable || (literal && node.NodeType == ndLiteral));
        if (!valid)
            throw Exception(Format("The %s \"%s\" of a FOR loop must be a variable%s in "
                                   "Structured Text.",
                                   what, node.GetFormula(std::string()),
                                   literal ? " or a literal" : ""));
        return AriVariableText(*leaf, type);
    };
    // Control variable, start and end value are all checked before FOR is written, because the
    // arguments are evaluated before AusgabeBef runs.
    const std::string control = bound(*init.LeftNode, "control variable", false) +
                                ":=" + bound(*init.RightNode, "start value", true);
    AusgabeBef(_FOR_TO_, control, bound(*statement.Limit, "end value", true));
    // Without a step the BY part is left out, and Structured Text then counts up by 1.
    if (statement.Step) AusgabeBef(_BY_, bound(*statement.Step, "step", true) + " ", "");
    AusgabeBef(_DO_, "", "");
    if (statement.Body) WriteStatementList(*statement.Body);
    AusgabeBef(_END_FOR_, "", "");
}

void TST1131::WriteExitStatement(TExitStatement&) { AusgabeBef(_EXIT_, "", ""); }

// RETURN is recognised only if name and value both say so; any other node is an error that shows
// the two.
void TST1131::WriteFBReturn(TAriNode& node) {
    if (node.Name == "RETURN" && node.Value == "RETURN") {
        Ausgabe("RETURN", "", true, true);
        return;
    }
    throw Exception(Format("The expression \"%s\" with the value \"%s\" is not valid in ST.",
                           node.Name, node.Value));
}

// ---------------------------------------------------------------- calls

void TST1131::CollectCall(TStringList& calls, const std::string& block, const std::string& formal,
                          const std::string& value, bool ored) {
    // The list holds pairs: the block's name at an even index and the text of its call, still
    // open, at the odd index behind it, as in "T1", "T1(IN:=a,". The search steps by two so that a
    // call text is never compared with a name. Nothing else may be added to the list singly.
    int at = -1;
    for (int i = 0; i + 1 < calls.Count() && at < 0; i += 2)
        if (calls[i] == block) at = i + 1;
    if (at < 0) {
        calls.Add(block);
        at = calls.Add(block + "(");
    }
    std::string text = calls[at];
    const std::string assigned = formal + ":=";
    std::size_t position = std::string::npos;
    // The search starts at the bracket behind the name, so the name itself cannot match. The
    // character in front must be a bracket or a comma, or "R:=" would also be found at the end of
    // "ERR:=".
    for (std::size_t from = block.size(); (from = text.find(assigned, from)) != std::string::npos;
         ++from)
        if (text[from - 1] == '(' || text[from - 1] == ',') {
            position = from;
            break;
        }
    if (position == std::string::npos) {
        // The comma stays at the end so that the next input can simply be appended; the bracket is
        // not closed here. With "C1(CU:=a," a second count source b is put in front of the first
        // and gives "C1(CU:=b OR a,".
        text += assigned + value + ",";
    } else if (ored) {
        // A further count source: counted when either is.
        text.insert(position + assigned.size(), value + " OR ");
    } else {
        throw Exception(Format("\"%s\" is given the input %s twice. It is called once, at the "
                               "end of the member, and takes one value for each input.",
                               block, formal));
    }
    calls.SetStrings(at, text);
}

// Timers and counters are only collected here, so that several places in a member can supply
// inputs to one call. Edge detectors are written at once, and all other types go on as a function
// or as a user block.
void TST1131::WriteFBInvocation(TFunctionBlock& call) {
    if (!call.Block) throw Exception("internal error: a call without its function block.");
    TMsrFunctionBlock& block = *call.Block;
    const std::string name = TProgramEntry_ST1131::FormatVariablenName(block);
    switch (call.BlockType) {
    case dtTON:
    case dtCTUD: {
        const bool timer = call.BlockType == dtTON;
        std::unique_ptr<TStringList>& calls = timer ? TimerCalls : CounterCalls;
        if (!calls) calls = std::make_unique<TStringList>();
        const bool phoenix = Globals().ProjectLanguage == Lng_ST_Phoenix;
        for (const auto& param : call.Params) {
            if (param->ParamStorage != ioIn || !param->Expression) continue;
            std::string formal = param->Name;
            const bool counted = formal == "CU" || formal == "CD";
            // A timer takes IN and PT, a counter CU, CD, R, LD and PV. Other inputs are passed
            // over without a message.
            if (timer ? formal != "IN" && formal != "PT"
                      : !counted && formal != "R" && formal != "LD" && formal != "PV")
                continue;
            // The renaming has to follow the filter above, which knows only LD and R, and precede
            // CollectCall, which finds an input given twice by the name it was stored under.
            if (!timer && phoenix && formal == "LD") formal = "LOAD";
            if (!timer && phoenix && formal == "R") formal = "RESET";
            const std::string value = ParamText(*param, name);
            RefuseOutList(Format("the input %s of \"%s\"", formal, name));
            CollectCall(*calls, name, formal, value, !timer && counted);
        }
        // The call is written at the end of the member: an output taken
        // here would be assigned nowhere.
        for (const auto& param : call.Params)
            if (param->ParamStorage == ioOut && param->Expression)
                throw Exception(Format("The output %s of \"%s\" is taken in its call, but \"%s\" "
                                       "is called once, at the end of the member; read %s.%s in "
                                       "an assignment instead.",
                                       param->Name, name, name, name, param->Name));
        break;
    }
    case dtR_Trig:
    case dtF_Trig:
        // Every input given makes a call of its own; the standard edge detectors have just one,
        // CLK.
        for (const auto& param : call.Params) {
            if (param->ParamStorage != ioIn || !param->Expression) continue;
            Ausgabe(name + "(" + param->Name + " := ", "", false, false);
            Ausgabe(ParamText(*param, name), "", false, false);
            Ausgabe(")", "", true, true, -1);
        }
        // Lines left by a function in the input go between the block's call and the reading of its
        // outputs.
        WriteOutList();
        for (const auto& param : call.Params) {
            if (param->ParamStorage != ioOut || !param->Expression) continue;
            const TMsr& target =
                TargetVariable(*param->Expression, "the output " + param->Name + " of " + name);
            // The output is copied after the call, so the variable gets the result of this call
            // and not that of the previous cycle.
            Ausgabe(
                TProgramEntry_ST1131::FormatVariablenName(target) + " := " +
                    TProgramEntry_ST1131::FormatVariablenName(*block.GetParamByName(param->Name)),
                "", true, true, -1);
        }
        break;
    default:
        if (call.NodeType != ndFB) throw Exception("internal error");
        if (IsFunctionCall(block))
            WriteDerivedFC(name, call.Params);
        else
            WriteDerivedFB(call);
        break;
    }
}

// Sorts the parameters into groups and writes no output itself, so a refused parameter stops the
// call before its first line. WriteCall turns the groups into a statement, DerivedFunctionText
// into part of an expression. Parameters without an expression are left out.
TST1131::TCallLines TST1131::CallLines(const std::string& name, const TAriParamList& params,
                                       bool function) {
    TCallLines lines;
    const std::int32_t mode = OutputAssignmentMode();
    const bool phoenix = Globals().ProjectLanguage == Lng_ST_Phoenix;
    for (const auto& param : params) {
        if (!param->Expression) continue;
        const TDataType actualType = param->Expression->GetDataType();
        if (actualType != dtANY && !param->AllowedTypes.Contains(actualType)) {
            TDataType formalType = param->GetDataType();
            // Serves the message only: it names the first allowed type in the order of the
            // enumeration, or the parameter's own type if none is allowed.
            for (int t = dtNotSpecified; t <= dtPointer; ++t)
                if (param->AllowedTypes.Contains(static_cast<TDataType>(t))) {
                    formalType = static_cast<TDataType>(t);
                    break;
                }
            throw DataTypeMismatch(param->Name, formalType,
                                   param->Expression->GetFormula(std::string()), actualType);
        }
        const std::string& formal = param->Name;
        switch (param->ParamStorage) {
        case ioIn:
            lines.Inputs.push_back(Format("  %s := %s", formal, ParamText(*param, name)));
            break;
        case ioOut: {
            const std::string actual = TProgramEntry_ST1131::FormatVariablenName(
                TargetVariable(*param->Expression, "the output " + formal + " of " + name));
            // With a function F whose output F goes to x and Q to b, Result becomes "x". In mode 1
            // the other output stands in the call as "Q => b"; in the other modes it is fetched
            // behind the call as "b := F.Q".
            if (function && formal == name)
                lines.Result = actual;  // the function's own value
            else if (mode == 1)
                lines.Outputs.push_back(Format("  %s => %s", formal, actual));
            else
                lines.After.push_back(Format("  %s := %s", actual, name + "." + formal));
            break;
        }
        case ioInAndOut: {
            const std::string actual = TProgramEntry_ST1131::FormatVariablenName(TargetVariable(
                *param->Expression, "the in-out parameter " + formal + " of " + name));
            // For a block in the Phoenix variant an in-out parameter is handed in like an input
            // and copied back behind the call: "io := v" inside, "v := FB1.io" after it. Both
            // halves are needed, or the block's change would not reach v.
            if (phoenix && !function) {
                lines.Inputs.push_back(Format("  %s := %s", formal, actual));
                lines.After.push_back(Format("  %s := %s", actual, name + "." + formal));
            } else {
                lines.InOuts.push_back(Format("  %s := %s", formal, actual));
            }
            break;
        }
        default:
            throw Exception(Format("internal error: the parameter \"%s\" of \"%s\" has no usage.",
                                   formal, name));
        }
    }
    return lines;
}

void TST1131::WriteCall(const std::string& name, const std::string& comment,
                        const TCallLines& lines) {
    // The groups are joined first so that the loop can tell the last parameter, which alone gets
    // the closing bracket and ends the statement, whichever group it comes from.
    std::vector<std::string> parameters = lines.Inputs;
    parameters.insert(parameters.end(), lines.Outputs.begin(), lines.Outputs.end());
    parameters.insert(parameters.end(), lines.InOuts.begin(), lines.InOuts.end());
    Ausgabe(lines.Result.empty() ? name : lines.Result + " := " + name, comment, false, false);
    if (parameters.empty()) {
        Ausgabe("()", "", true, true);
    } else {
        Ausgabe("(", "", true, false);
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            const bool last = i + 1 == parameters.size();
            Ausgabe(parameters[i] + (last ? ")" : ","), "", true, last);
        }
    }
    // The call's own outputs are fetched first, then the lines left by functions inside its
    // inputs; both need the finished statement before them.
    for (const std::string& line : lines.After) Ausgabe(line, "", true, true);
    WriteOutList();
}

void TST1131::WriteDerivedFB(TFunctionBlock& call) {
    const std::string name = TProgramEntry_ST1131::FormatVariablenName(*call.Block);
    WriteCall(name, call.Block->Measurement, CallLines(name, call.Params, false));
}

// A null call writes nothing and gives false. Otherwise the result is true, as refusals leave as
// exceptions.
bool TST1131::WriteDerivedFC(TAriFunction* call) {
    if (!call) return false;
    return WriteDerivedFC(call->Name, call->Params);
}

bool TST1131::WriteDerivedFC(const std::string& name, const TAriParamList& params) {
    WriteCall(name, "", CallLines(name, params, true));
    return true;
}

// Makes the call as text for use inside an expression, in the same order of groups as WriteCall
// but on one line: "F(a := x, b := y)". An expression has no room for further statements, so a
// result variable is refused and assignments behind the call wait in the unit's list.
std::string TST1131::DerivedFunctionText(const std::string& name, const TAriParamList& params) {
    const TCallLines lines = CallLines(name, params, true);
    if (!lines.Result.empty())
        throw Exception(Format("The value of \"%s\" is assigned inside an expression.", name));
    std::string text;
    for (const auto* group : {&lines.Inputs, &lines.Outputs, &lines.InOuts})
        for (const std::string& line : *group) text += (text.empty() ? "" : ", ") + Trim(line);
    TST1131UnitState& unit = ST1131Unit();
    for (const std::string& line : lines.After) {
        // The list is created with its first line, so a null pointer means that nothing waits.
        // Whoever asks for this text must afterwards call WriteOutList or RefuseOutList, or the
        // assignments are lost when the statement releases the list.
        if (!unit.OutList) unit.OutList = std::make_unique<TStringList>();
        unit.OutList->Add(Trim(line));
    }
    return name + "(" + text + ")";
}

}  // namespace zelk
