/*
 * Builds the statement nodes of the syntax tree, the exceptions for formula and operation-variable
 * errors, and the node that stands for a function call's value. Statements take over their parts
 * through unique_ptr, and jump labels are not stored in the statement but in the Name of a
 * statement list it owns. A function block mirrors the formal parameters of its declared block in
 * a list of its own. Binding, copying and checking work on that list, and the value node reads it
 * once to form its text, so the actual parameters must be bound before that node is built.
 */
#include "statemachine/statements.h"

#include "shared/format.h"
#include "shared/interaction/user_interaction.h"
#include "statemachine/operand.h"

#include <utility>

namespace zelk {

TStatement::TStatement() : TStatement(std::string(), ndNilStatement, std::string(), std::string()) {}

TStatement::TStatement(const std::string& name, TAriNodeType nodeType, const std::string& address,
                       const std::string& value)
    : TAriNode(name, nodeType, address, value, ioNotSpecified) {}

// ---------------------------------------------------------------------------

TAssignmentStatement::TAssignmentStatement(std::unique_ptr<TBinaryOperator> assignment)
    : TStatement(std::string(), ndAssignmentStatement, std::string(), std::string()),
      Assignment(std::move(assignment)) {
    // Refusing null here lets later code read Assignment without testing it.
    if (!Assignment) throw EAccessViolation("Assignment of the statement is missing.");
}

// ---------------------------------------------------------------------------

TIfStatement::TIfStatement(std::unique_ptr<TExpression> condition,
                           std::unique_ptr<TStatementList> branch,
                           std::unique_ptr<TStatementList> elseBranch,
                           std::unique_ptr<TIfStatement> elsIf)
    : TStatement(std::string(), ndIfStatement, std::string(), std::string()) {
    // The parser hands an IF part followed by ELSIF over as (c, none, t, n).
    if (elseBranch && !branch) {
        // Moving elseBranch into Branch leaves elseBranch null. The ELSIF/ELSE check below
        // therefore does not fire for this form, and ElseBranch ends up empty.
        NodeType = ndELSIfStatement;
        Branch = std::move(elseBranch);
    } else {
        Branch = std::move(branch);
    }
    Condition = std::move(condition);
    // Reached with elseBranch still set only if a branch was given too. An IF may thus carry a
    // further ELSIF or a closing ELSE, but not both; the ELSE then belongs to the last ELSIF in
    // the chain.
    if (elseBranch && elsIf) throw Exception("internal Error \"ELSIF\" and \"ELSE\" are used !!!");
    ElsIf = std::move(elsIf);
    ElseBranch = std::move(elseBranch);
}

// The label lives in the Name of Branch, so renaming that list changes the label as well. Without
// a branch the getter answers with an empty string, while the setter throws.
std::string TIfStatement::GetElseLabel() const { return Branch ? Branch->Name : std::string(); }

void TIfStatement::SetElseLabel(const std::string& label) {
    if (!Branch) throw EAccessViolation("IF statement without statements has no ELSE label.");
    Branch->Name = label;
}

// ---------------------------------------------------------------------------

TForStatement::TForStatement(std::unique_ptr<TAssignmentStatement> init,
                             std::unique_ptr<TExpression> limit, std::unique_ptr<TExpression> step,
                             std::unique_ptr<TStatementList> body)
    : TStatement(std::string(), ndUnknown, std::string(), std::string()) {
    // Without an init assignment the node stays ndUnknown and the limit, step and body handed over
    // are destroyed on return. GetForLabel then yields an empty string and SetForLabel throws.
    if (!init) return;
    NodeType = ndForStatement;
    Init = std::move(init);
    Limit = std::move(limit);
    Step = std::move(step);
    Body = std::move(body);
}

std::string TForStatement::GetForLabel() const { return Body ? Body->Name : std::string(); }

void TForStatement::SetForLabel(const std::string& label) {
    if (!Body) throw EAccessViolation("FOR statement without body has no label.");
    Body->Name = label;
}

// ---------------------------------------------------------------------------

TExitStatement::TExitStatement(std::unique_ptr<TStatementList> holder)
    : TStatement(std::string(), ndExitStatement, std::string(), "EXIT"),
      LabelHolder(std::move(holder)) {}

// An empty result can mean that there is no holder or that its label has not been set yet.
std::string TExitStatement::GetEXITLabel() const {
    return LabelHolder ? LabelHolder->Name : std::string();
}

void TExitStatement::SetEXITLabel(const std::string& label) {
    if (!LabelHolder) throw EAccessViolation("EXIT statement without label holder.");
    LabelHolder->Name = label;
}

// ---------------------------------------------------------------------------

TFunctionBlock::TFunctionBlock(TMsrFunctionBlock& block)
    : TSubProgCtrlStmnt(block.Name, ndFB, block.Address, std::string()), Block(&block),
      BlockType(block.DataType) {
    // One parameter is created per formal parameter, in the same order, so positions here match
    // those of the declared block. Block keeps the address of that block, not a copy, so the block
    // has to outlive its use through this statement.
    for (std::int32_t i = 0; i < block.Count(); ++i) {
        const TMsrParam& param = *block.GetParams(i);
        Params.push_back(
            std::make_unique<TAriParam>(param.ParamName, TDataTypes{param.DataType},
                                        param.StorageType));
    }
}

// Counts only parameters that have an actual one assigned. With three formal parameters and one
// bound the result is 1, so it is no loop limit for GetParams, which checks positions against
// Count().
std::int32_t TFunctionBlock::ParamCount() const {
    std::int32_t bound = 0;
    for (const auto& param : Params)
        if (param->GetIsAssigned()) ++bound;
    return bound;
}

TAriParam* TFunctionBlock::GetParams(std::int32_t position) const {
    if (position < 0 || position >= Count()) throw EListError(ListIndexErrorText(position));
    return Params[static_cast<std::size_t>(position)].get();
}

// The first exact match wins, and an unknown name gives null, which callers have to test for.
TAriParam* TFunctionBlock::GetParamByName(const std::string& name) const {
    for (const auto& param : Params)
        if (param->Name == name) return param.get();
    return nullptr;
}

// Replaces the parameter at an existing position and destroys the old one, so pointers from
// GetParams to it become invalid. The new one must not be null, because the loops over Params
// dereference every element without a test.
void TFunctionBlock::SetParam(std::int32_t position, std::unique_ptr<TAriParam> param) {
    if (position < 0 || position >= Count()) throw EListError(ListIndexErrorText(position));
    Params[static_cast<std::size_t>(position)] = std::move(param);
}

TAriParamList TFunctionBlock::CopyParamList() const {
    TAriParamList copies;
    for (const auto& param : Params) {
        // The caller owns the copies, and binding or changing them leaves this block's parameters
        // alone.
        std::unique_ptr<TAriParam> copy = param->CopyParameter();
        if (const TExpression* actual = param->Expression.get()) {
            // A bound expression is rebuilt from the listed fields of its node, so the copy does
            // not share the expression object with the original.
            copy->Expression = std::make_unique<TExpression>(
                actual->Name, actual->GetDataType(), actual->NodeType, actual->Address,
                actual->Value, std::string(), actual->StorageType);
            // A bound parameter answers with its accepted type.
            copy->DataType = param->DataType;
        }
        // Conversion and AllowedTypes are carried over for unbound parameters as well.
        copy->Conversion = param->Conversion;
        copy->AllowedTypes = param->AllowedTypes;
        copies.push_back(std::move(copy));
    }
    return copies;
}

void TFunctionBlock::CheckParamAssignment(const TAriParam& param,
                                          const std::string& symbol) const {
    // Only the two wrong pairings throw: an output with ":=" here, and anything else with "=>"
    // below. An in-out parameter counts as not ioOut and so needs ":=". Any other symbol passes
    // unnoticed.
    if (param.ParamStorage == ioOut && symbol == ":=")
        throw Exception(Format("REGARD FUNCTION or FUNCTION BLOCK \"%s\".\n\rThere exists a wrong "
                               "assignment!\n\rActual Output Variables must be assigned by "
                               "\"=>\":\n\rRigth hand of the variable \"%s\"!",
                               Name, param.Name));
    if (param.ParamStorage != ioOut && symbol == "=>")
        throw Exception(Format("REGARD FUNCTION or FUNCTION BLOCK \"%s\".\n\rThere exists a wrong "
                               "assignment!\n\rActual Variables must be assigned by \":=\":\n\r"
                               "Rigth hand of the variable \"%s\"!",
                               Name, param.Name));
}

std::unique_ptr<TMsr> TFunctionBlock::GetParamAsMsr(const TAriParam* param) {
    // Null in gives null out, so the result of GetParamByName can be passed on directly.
    if (!param) return nullptr;
    const TDataType dataType = param->GetDataType();
    return std::make_unique<TMsr>(param->Name, param->Address, param->Value, std::string(),
                                  std::string(), dataType, DataTypeText(dataType),
                                  param->ParamStorage, -1, etNotSpecified, -1, ltNotSpecified);
}

// ---------------------------------------------------------------------------

TFBReturn::TFBReturn(const std::string& name, const std::string& address, const std::string& value)
    : TSubProgCtrlStmnt(name, ndFunction, address, value) {}

// ---------------------------------------------------------------------------

namespace {

std::string FormulaTypeText(TFormulaType formulaType) {
    // The bounds test keeps a value beyond the table from indexing past its end; the message then
    // shows empty parentheses for the type.
    return formulaType < strFormulaType.size() ? strFormulaType[formulaType] : "";
}

// Above 100 the number is most likely an operation variable lost from the
// list: the user is told how to repair the member before the error is raised.
std::string OpVarListMessage(std::int32_t number) {
    // The limit is exclusive: 100 yields just the text, 101 opens the dialog first.
    if (number > 100)
        MessageDlg("A variable could not be found within the corresponding list.\n\r"
                   "In all probability it was an operation variable no: " +
                       IntToStr(number) +
                       "\n\rIF IT IS ANOUNCED by an exception text after OK click,"
                       "\n\rin this case do the steps:"
                       "\n\r1. Open the member >>> Edit Flow Chart (PRAP) of the exception text."
                       "\n\r2. Open each operation and close it by OK."
                       "\n\r(Sorry, the mistake is an internal one and not yet fixed.)",
                   mtWarning, mbOKOnly(), 0);
    return Format(" Missing Operation Variable (%d). If it is really removed, highlight resource "
                  "and try by click on button \"Database I/O test\"",
                  number);
}

}  // namespace

// The variable key comes first in the arguments but last in the message: varKey 7 and formulaKey 3
// print "(3) on Variable (7)". Both are plain integers, so swapped arguments compile without
// complaint.
EFormulaException::EFormulaException(std::int32_t varKey, std::int32_t formulaKey,
                                     TFormulaType formulaType)
    : Exception(Format("Unexpected Behavior in Formula (%s) (%d) on Variable (%d)!",
                       FormulaTypeText(formulaType), formulaKey, varKey)),
      FormulaKey(formulaKey), VarKey(varKey), FormulaType(formulaType) {}

// VarKey -1 marks that no variable was given; the constructor with only a type sets FormulaKey to
// -1 too.
EFormulaException::EFormulaException(std::int32_t formulaKey, TFormulaType formulaType)
    : Exception(Format("Unexpected Behavior in Formula (%s) (%d)", FormulaTypeText(formulaType),
                       formulaKey)),
      FormulaKey(formulaKey), VarKey(-1), FormulaType(formulaType) {}

EFormulaException::EFormulaException(TFormulaType formulaType)
    : Exception(Format("Unexpected Behavior : Function / Formula (%s) excpected!",
                       FormulaTypeText(formulaType))),
      FormulaKey(-1), VarKey(-1), FormulaType(formulaType) {}

std::string EFormulaException::GetFormulaType() const { return FormulaTypeText(FormulaType); }

// The message is built in the initializer, so merely constructing this exception can open the
// dialog and wait for the user, even if it is never thrown.
EOpVarListException::EOpVarListException(std::int32_t number)
    : Exception(OpVarListMessage(number)), Number(number) {}

// ---------------------------------------------------------------------------
// The value of a function call in an expression: it reads the call's
// statement, so it is built here.

namespace {

// "<function>(<params>)": the actual parameters by direction (inputs, outputs,
// in-outs), outputs under "=>". A parameter without an actual one is left out
// after a warning, unless it carries the function's own name (its value).
std::string FunctionReturnName(const TFunctionBlock& block) {
    std::string text;
    // One pass per direction groups the parameters, and within a group they keep their order in
    // Params. A parameter with any other storage type is left out without a warning.
    for (TStorageType direction : {ioIn, ioOut, ioInAndOut})
        for (const auto& param : block.Params) {
            if (param->ParamStorage != direction) continue;
            const std::string formula = param->GetFormula(direction == ioOut ? "=>" : ":=");
            if (!formula.empty())
                text += formula + ",";
            else if (param->Name != block.Name)
                MessageDlg(Format("Regarding the function call \"%s(%s%s... )\"\n\r"
                                  "The formal parameter \"%s\" does not exist in your formula,\n\r"
                                  "because there is no actual parameter assigned to!",
                                  block.Name, text, param->Name, param->Name),
                           mtWarning, mbOKOnly(), 0);
        }
    // Each part was added with a comma behind it, so "p,q," becomes "p,q". The test is needed
    // because pop_back on an empty string is undefined; a call without actual parameters reads
    // "name()".
    if (!text.empty()) text.pop_back();
    return block.Name + "(" + text + ")";
}

}  // namespace

// The name is formed once, here, so parameters bound to the block later do not show up in it.
// Unbound parameters raise their warnings during this construction, one dialog each.
TAriFunctionReturn::TAriFunctionReturn(const TFunctionBlock& block)
    : TAriVariable(FunctionReturnName(block), block.BlockType, ndVariable, std::string(),
                   std::string(), DataTypeText(block.BlockType), block.StorageType, block.Block) {}

}  // namespace zelk
