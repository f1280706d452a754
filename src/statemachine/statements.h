#pragma once
// The statement nodes of the formula language: assignments, IF chains, FOR
// loops, EXIT, calls of function-block variables and returns. They derive
// from TAriNode like the expressions they hold, so a writer walks one tree
// kind. Three of them keep the jump labels a writer generates in the Name of
// one of their statement lists. Also the exceptions of formula handling.

#include "shared/domain_enums.h"
#include "shared/exception.h"
#include "statemachine/ari_node.h"
#include "statemachine/binary_operator.h"
#include "statemachine/expression.h"
#include "statemachine/std_functions.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zelk {

class TMsr;
class TMsrFunctionBlock;

// The base of every statement; on its own the empty statement (";").
class TStatement : public TAriNode {
public:
    TStatement();

protected:
    TStatement(const std::string& name, TAriNodeType nodeType, const std::string& address,
               const std::string& value);
};

// "<target> := <value>".
class TAssignmentStatement : public TStatement {
public:
    // Raises EAccessViolation when the operator is missing.
    explicit TAssignmentStatement(std::unique_ptr<TBinaryOperator> assignment);

    std::unique_ptr<TBinaryOperator> Assignment;  // operator opAssign, owned
};

// One part of an IF chain. ndELSIfStatement: a part followed by an ELSIF,
// whose continuation is ElsIf; ndIfStatement: the last part, with the ELSE
// statements in ElseBranch (or none).
class TIfStatement : public TStatement {
public:
    // An else branch without a branch makes an ELSIF part whose Branch is
    // that else branch. Raises Exception when an else branch and an elsif
    // are both left; every argument is freed then.
    TIfStatement(std::unique_ptr<TExpression> condition, std::unique_ptr<TStatementList> branch,
                 std::unique_ptr<TStatementList> elseBranch, std::unique_ptr<TIfStatement> elsIf);

    // The ELSE label a writer keeps in Branch.
    std::string GetElseLabel() const;
    void SetElseLabel(const std::string& label);

    std::unique_ptr<TExpression> Condition;
    std::unique_ptr<TStatementList> Branch;
    std::unique_ptr<TIfStatement> ElsIf;
    std::unique_ptr<TStatementList> ElseBranch;
};

// "FOR <init> TO <limit> [BY <step>] DO <body> END_FOR".
class TForStatement : public TStatement {
public:
    // Without init nothing is taken over: the node stays ndUnknown with no
    // fields (the other arguments are freed).
    TForStatement(std::unique_ptr<TAssignmentStatement> init, std::unique_ptr<TExpression> limit,
                  std::unique_ptr<TExpression> step, std::unique_ptr<TStatementList> body);

    // The loop label a writer keeps in Body ("" when there is no body).
    std::string GetForLabel() const;
    void SetForLabel(const std::string& label);

    std::unique_ptr<TAssignmentStatement> Init;
    std::unique_ptr<TExpression> Limit;
    std::unique_ptr<TExpression> Step;  // none without BY
    std::unique_ptr<TStatementList> Body;
};

// "EXIT". Its LabelHolder, made by the parser for this EXIT, keeps the
// EXIT label; the statement owns it so that it is freed with the tree.
class TExitStatement : public TStatement {
public:
    explicit TExitStatement(std::unique_ptr<TStatementList> holder);

    // "" when there is no holder.
    std::string GetEXITLabel() const;
    void SetEXITLabel(const std::string& label);

    std::unique_ptr<TStatementList> LabelHolder;
};

// Base of the calls of subprograms and of the returns.
class TSubProgCtrlStmnt : public TStatement {
protected:
    using TStatement::TStatement;
};

// A call of a function-block variable of the member, with one parameter per
// parameter of the block variable.
class TFunctionBlock : public TSubProgCtrlStmnt {
public:
    explicit TFunctionBlock(TMsrFunctionBlock& block);

    std::int32_t Count() const { return static_cast<std::int32_t>(Params.size()); }
    std::int32_t RawParamCount() const { return Count(); }
    // Parameters with an actual one bound.
    std::int32_t ParamCount() const;
    // EListError outside the list.
    TAriParam* GetParams(std::int32_t position) const;
    // First parameter with exactly this Name, or nullptr.
    TAriParam* GetParamByName(const std::string& name) const;
    // Puts the parameter at the position and frees the one there before;
    // EListError outside the list.
    void SetParam(std::int32_t position, std::unique_ptr<TAriParam> param);
    // Copies of the parameters; a bound one carries a single node with the
    // name and type of its actual expression and the source's conversion.
    TAriParamList CopyParamList() const;
    // Checks the symbol an actual parameter was assigned with: an output
    // must be assigned by "=>", every other parameter by ":=". Raises
    // Exception naming the block and the parameter otherwise.
    void CheckParamAssignment(const TAriParam& param, const std::string& symbol) const;
    // A variable standing for the parameter (nullptr for none).
    static std::unique_ptr<TMsr> GetParamAsMsr(const TAriParam* param);

    TAriParamList Params;
    TMsrFunctionBlock* Block;  // not owned
    TDataType BlockType;
};

// "RETURN", or a command written as the call of a declared variable; Name,
// Address and Value carry the instruction.
class TFBReturn : public TSubProgCtrlStmnt {
public:
    TFBReturn(const std::string& name, const std::string& address, const std::string& value);
};

// ---------------------------------------------------------------------------

class EFormulaException : public Exception {
public:
    EFormulaException(std::int32_t varKey, std::int32_t formulaKey, TFormulaType formulaType);
    EFormulaException(std::int32_t formulaKey, TFormulaType formulaType);
    explicit EFormulaException(TFormulaType formulaType);

    // The text of FormulaType.
    std::string GetFormulaType() const;

    std::int32_t FormulaKey;
    std::int32_t VarKey;
    TFormulaType FormulaType;
};

// An operation variable missing while the outputs of a state machine are
// written. Above 100 the user is told first in a warning box.
class EOpVarListException : public Exception {
public:
    explicit EOpVarListException(std::int32_t number);

    std::int32_t Number;
};

}  // namespace zelk
