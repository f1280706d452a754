#pragma once
// TST1131: the statement writer of the IEC 61131-3 Structured Text target.
// It writes one member's state machine and statement lists into the
// implementation lines of its program entry (st_program_entry.h), which
// writes the declarations around them.
//
// Layout of a PRAP function block, all within the FUNCTION_BLOCK body:
//   IF FirstRun THEN STATE := <initial>; <sets and resets> END_IF;
//   IF NOT FirstRun THEN
//     CASE STATE OF <state>: <transitions> <code change> ... END_CASE;
//     CASE STATE OF <state>: <preparation assignments> ... END_CASE;
//   ELSE FirstRun := FALSE; END_IF;
//   <output assignments>
// A combinational member (at most one state) has no CASE over states. The
// number of a state is the first number in its state variable's name
// ("st_Efz_004_007" is state 004).
//
// Every text goes through the framework's output primitives; a condition is
// written by the framework's condition writer as one Boolean expression,
// broken before an operand once the line is longer than 69 characters.
// A condition that is empty (it never holds) is written as FALSE, one that
// always holds as TRUE. Instructions Structured Text cannot express are
// reported (flError) and fail the member; they never reach the code.
//
// Statements and expressions of the member's formulas (st_expressions.cpp,
// st_statements.cpp): an expression is built as one text and written whole;
// assignments, IF chains (one IF and one END_IF per chain), FOR loops and
// EXIT as statements. TON and CTUD calls are collected while the statements
// are written and written once, after the post-statement list; edge
// detectors, user function blocks and functions are called where they
// stand. A formula the writer cannot express in Structured Text fails the
// member with an Exception that says why; nothing is left out silently.

#include "translator/language_objects.h"
#include "translator/targets/st/st_unit_state.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zelk {

class TAriFunction;
class TAriFunctionReturn;
class TAriParam;
class TAriVariable;
class TAssignmentStatement;
class TBinaryOperator;
class TCodewechsel;
class TExitStatement;
class TExpression;
class TForStatement;
class TFunctionBlock;
class TIfStatement;
class TStringList;
class TUnaryOperator;
using TConversionVector = std::vector<TDataType>;
using TAriParamList = std::vector<std::unique_ptr<TAriParam>>;

// "Mismatch of Data Types: FORMAL "<formal> / <type>" | ACTUAL "<actual> /
// <type>"": a call's actual parameter of another type than its formal one.
Exception DataTypeMismatch(const std::string& formal, TDataType formalType,
                           const std::string& actual, TDataType actualType);

class TST1131 : public TSprache0 {
public:
    TST1131(TMsrList& msrList, TStringList& outList, TCompilerMessages onMessages);
    ~TST1131() override;
    using TSprache0::Ausgabe;
    using TSprache0::AusgabeBef;

    // --- Variables of the state machine -------------------------------------
    // A local static BOOL variable with the name and comment under the next
    // local key. A variable of that name that an earlier translation of the
    // same list generated is used again, so a member translated twice gets
    // its variables once.
    std::int32_t CreateStatusVarKey(std::int32_t statusNr, std::int32_t opNr,
                                    const std::string& name, const std::string& comment) override;
    std::int32_t CreateOpVarKey(std::int32_t statusNr, std::int32_t opNr, const std::string& name,
                                const std::string& comment) override;
    void InitStateMachine(const TPrapSrcOpDict& dict, const TEquivalenceRelation& relation,
                          std::int32_t launchOp, bool noOnline) override;

    // --- State machine --------------------------------------------------------
    void WriteDirectTransitionEntry(TStmDirectTransitionEntry& entry) override;
    void WriteStatusTransition(TStmTransitionEntry& entry) override;
    // A state's case label with its transitions and code change; a state
    // with nothing to do is left out (a case label needs statements).
    void WriteStatusEntry(TStmStatusEntry& entry) override;
    void WriteAvorEntryTzEntry(TAwlAvorEntryTZEntry& entry) override;
    void WriteAvorEntry(TAwlAvorEntry& entry) override;
    void WriteStmOutputDict(TStmOutputDict& dict) override;
    void WriteStateMachine() override;
    void WriteInit() override;
    // A state's code change: when one of its target states has become
    // active, its own state and operation variables are reset (as the
    // STEP 7 writer's code change does). A state without targets has none.
    void Code_bit_change(TCodewechsel& exit);

    // --- Output primitives ----------------------------------------------------
    // The framework's line writer with the comment made safe to stand in a
    // Structured Text comment.
    void Ausgabe(const std::string& text, const std::string& comment, bool newLine,
                 bool addSemicolon) override;
    void AusgabeBef(Befehl b, TMsr& variable) override;
    void AusgabeBef(Befehl b, const std::string& text, const std::string& comment) override;
    std::string Bef(Befehl b) const override;

    // --- Statement lists ------------------------------------------------------
    void WritePreStatementList() override;
    void WritePostStatementList() override;
    // The TON and CTUD calls the statements collected, one call each.
    virtual void WriteTimer();
    virtual void WriteCounter();

    // --- Statements and expressions -------------------------------------------
    // One statement or expression node, by its kind. Raises Exception
    // "internal error: Can not handle an unknown task." for any other.
    void WriteAriNode(TAriNode& node) override;
    void WriteAssignmentStatement(TAssignmentStatement& statement);
    // An IF chain: ELSIF parts belong to the chain (no IF, no END_IF of
    // their own); an IF inside a branch is a chain of its own.
    void WriteIfStatement(TIfStatement& statement);
    // Loop variable, start, end and step must be variables or literals.
    void WriteForStatement(TForStatement& statement);
    void WriteExitStatement(TExitStatement& statement);
    // A RETURN statement; any other command written as a call is no
    // Structured Text and fails the member.
    void WriteFBReturn(TAriNode& node);
    // The call of a function-block variable: TON and CTUD inputs into the
    // collected calls, R_TRIG and F_TRIG at once with their outputs behind,
    // user function blocks through WriteDerivedFB, functions through
    // WriteDerivedFC.
    void WriteFBInvocation(TFunctionBlock& call);
    // "inst(" with its parameter lines, the outputs by the output mode;
    // "inst();" without parameters.
    void WriteDerivedFB(TFunctionBlock& call);
    // A function called as a statement: "f(" with its parameter lines, its
    // result into the actual its result parameter names ("y := f(...)");
    // false only when given no function.
    bool WriteDerivedFC(TAriFunction* call);
    bool WriteDerivedFC(const std::string& name, const TAriParamList& params);

    // The Structured Text text of an expression; an untyped literal in it
    // takes the type of the context it stands in (dtNotSpecified: none).
    std::string ExpressionText(const TExpression& node, TDataType context = dtNotSpecified);
    // The conversion calls that wrap an operand of the conversion vector
    // [t0 .. tn] ("DINT_TO_REAL("); count receives the number of ")" that
    // close them. Fewer than two types give none.
    std::string WriteAriDataTypeConversion(const TConversionVector& conversion,
                                           std::int32_t& count) const;

    // The number of a state, from its state variable's name.
    std::string StateNumber(std::int32_t statusVarKey) const;

    bool CaseFlag = false;  // between CASE ... OF and END_CASE
    TStorageType FirstRunUsage = ioNotSpecified;
    bool NoOnline = false;
    // Pairs of a TON or CTUD variable's name and its call text, collected
    // while the statements are written (created on the first call) and
    // written and freed after the post-statement list.
    std::unique_ptr<TStringList> TimerCalls;
    std::unique_ptr<TStringList> CounterCalls;

private:
    // Closes the current line when it has grown past 69 characters.
    void LineWrap();
    // A condition as one expression; FALSE for an empty one.
    void WriteCondition(TAwlDisjunktionList* condition, std::int32_t kind);
    std::int32_t CreateBoolVariable(const std::string& name, const std::string& comment);
    bool StateHasStatements(const TStmStatusEntry& entry) const;
    // Reports a text Structured Text cannot hold and fails the member.
    [[noreturn]] void Refuse(const std::string& what) const;
    void WriteCalls(TStringList& calls);

    // Expression texts, by node kind.
    std::string AriVariableText(const TAriVariable& node, TDataType context);
    std::string FunctionResultText(const TAriFunctionReturn& node);
    std::string LiteralText(const TAriVariable& node, TDataType context) const;
    std::string AriFunctionText(const TAriFunction& node);
    std::string UnaryOperatorText(const TUnaryOperator& node, TDataType context);
    std::string BinaryOperatorText(const TBinaryOperator& node, TDataType context);
    // An operand with its conversion calls.
    std::string OperandText(const TExpression& operand, const TConversionVector& conversion,
                            TDataType context);
    // The operator's text for operands of the type; Exception for an
    // operator the type has none for.
    std::string OperatorText(TOperators op, TDataType type) const;
    // The actual of a call's parameter, converted to the type the call takes.
    std::string ParamText(const TAriParam& param, const std::string& function);

    // The parameter lines of a user function block's or function's call.
    struct TCallLines {
        std::vector<std::string> Inputs, Outputs, InOuts;
        // Assignments behind the call (outputs in mode 2).
        std::vector<std::string> After;
        // The variable a function's result is assigned to; empty for none.
        std::string Result;
    };
    TCallLines CallLines(const std::string& name, const TAriParamList& params, bool function);
    void WriteCall(const std::string& name, const std::string& comment, const TCallLines& lines);
    // A user function called inside an expression.
    std::string DerivedFunctionText(const std::string& name, const TAriParamList& params);
    // The variable an assignment or an output parameter writes to;
    // Exception when the node is none.
    TMsr& TargetVariable(const TExpression& node, const std::string& where) const;
    // The mode-2 output assignments a function result moved out of its
    // call: written as statements behind the current one, or refused where
    // no statement follows that could hold them (a condition, a timer input).
    void WriteOutList();
    void RefuseOutList(const std::string& where) const;
    // A TON or CTUD input into the collected call of its variable; a
    // further count source (ored) is ORed with the one before.
    void CollectCall(TStringList& calls, const std::string& block, const std::string& formal,
                     const std::string& value, bool ored);
};

}  // namespace zelk
