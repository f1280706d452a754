#pragma once
// TCustom_C_Cpp: the statement and state-machine writer shared by the C and
// C++ targets. It turns a member's statement trees and, for a PRAP
// function-block type, its state machine into C/C++ statements: the state
// machine is a switch over the member's "StatusEnum" that sets its
// "OperationEnum", with "AVOR" deciding when the operations of a
// multi-operation state are chosen again; the outputs are assignments of
// conditions over both. The two targets add the access text of a variable
// (FormatVariablenName) and the call of a function block
// (WriteFBInvocation).
//
// Only valid C is written: a tree that has no C form (an operator on types
// it does not take, a rotation, a BCD conversion, a value that is no C
// literal) fails the member with Exception; no error text goes into code.
//
// A user function called in an expression is called in lines of its own:
// they are inserted before the statement whose expression (assignment, IF
// or ELSIF condition, FOR bounds, block parameters) calls it, so the
// statement reads this cycle's result.

#include "translator/language_objects.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zelk {

class TAriFunction;
class TAriFunctionReturn;
class TAriParanthesis;
class TAriVariable;
class TBinaryOperator;
class TExpression;
class TForStatement;
class TFunctionBlock;
class TIfStatement;
class TUnaryOperator;

class TCustom_C_Cpp : public TSprache0 {
public:
    using TSprache0::Ausgabe;
    using TSprache0::AusgabeBef;
    using TSprache0::TSprache0;

    // --- Variables of the state machine -------------------------------------
    // A member of "StatusEnum" / "OperationEnum" named "<stem>_<member>" with
    // the comment (also its descriptive text); gives its key.
    std::int32_t CreateStatusVarKey(std::int32_t statusNr, std::int32_t opNr,
                                    const std::string& name, const std::string& comment) override;
    std::int32_t CreateOpVarKey(std::int32_t statusNr, std::int32_t opNr, const std::string& name,
                                const std::string& comment) override;
    // Adds "StatusEnum", "OperationEnum" and its no-operation member, builds
    // the state machine, and adds "AVOR" when it has preparation entries;
    // without them the initial operation is the no-operation member.
    void InitStateMachine(const TPrapSrcOpDict& dict, const TEquivalenceRelation& relation,
                          std::int32_t launchOp, bool noOnline) override;

    // --- State machine --------------------------------------------------------
    void WriteDirectTransitionEntry(TStmDirectTransitionEntry& entry) override;
    void WriteStatusTransition(TStmTransitionEntry& entry) override;
    void WriteStatusEntry(TStmStatusEntry& entry) override;
    void WriteStatusDict(TStmStatusDict& dict) override;
    void WriteAvorEntryTzEntry(TAwlAvorEntryTZEntry& entry) override;
    void WriteAvorEntry(TAwlAvorEntry& entry) override;
    void WriteAvorDict(TAwlAvorDict& dict) override;
    void WriteStmOutputDict(TStmOutputDict& dict) override;
    void WritePrap() override;
    // The FirstRun part: resets a local static FirstRun variable and sets the
    // initial state and operation, then opens the part of the other cycles.
    // Without a local static FirstRun variable the member fails.
    void WriteInit() override;

    // --- Output primitives ----------------------------------------------------
    // Comments are made safe for C; a comment on a line that does not end
    // here is written as a block comment.
    void Ausgabe(const std::string& text, const std::string& comment, bool newLine,
                 bool addSemicolon) override;
    void AusgabeBef(Befehl b, TMsr& variable) override;
    void AusgabeBef(Befehl b, const std::string& text, const std::string& comment) override;
    std::string Bef(Befehl b) const override;

    // --- Statements -------------------------------------------------------------
    void WritePreStatementList() override;
    void WritePostStatementList() override;
    void WriteAriNode(TAriNode& node) override;

    // --- Target operations --------------------------------------------------------
    virtual void WriteFBInvocation(TFunctionBlock& block);
    // The text that reads or writes the variable in the generated code.
    virtual std::string FormatVariablenName(const TMsr& variable) const;
    // How the generated code reaches the member's data ("Data->" in C).
    virtual std::string DataPrefix() const;

    // --- Parts of the statement writer ------------------------------------------
    void WriteOpenParanthesis(TAriParanthesis& node);
    void WriteCloseParanthesis(TAriParanthesis& node);
    // Writes the opening casts of an operand's conversion and gives how many
    // closing brackets it needs.
    std::int32_t WriteAriDataTypeConversion(const std::vector<TDataType>& conversion);
    void WriteAriFunction(TAriFunction& node);
    void WriteFBReturn(TAriNode& node);
    void WriteBinaryOperator(TBinaryOperator& node);
    void WriteUnaryOperator(TUnaryOperator& node);
    void WriteIfStatement(TIfStatement& statement);
    void WriteForStatement(TForStatement& statement);
    void WriteExitStatement();
    void WriteAriVariable(TAriVariable& node);
    void WriteAriVariable(TAriFunctionReturn& node);
    // The lines that call a user function for the call text "f(a:=x,b=>y)":
    // the inputs, the call, the outputs, each ended by CR LF. The actual
    // parameters must be variables (or constants) of the member.
    std::string WriteCorrectFunctionCall(const std::string& call,
                                         const std::string& functionType) const;
    // The FOR header: a line of its own, then "for(<initial>;<condition>;<step>){".
    void AusgabeB(Befehl b, const std::string& initial, const std::string& condition,
                  const std::string& step);

    // The text an expression is written as, without writing it.
    std::string ExpressionText(TAriNode& node);

    std::int32_t NoOpVarKey = -1;       // the no-operation member of OperationEnum
    std::int32_t AvorVarKey = -1;       // "AVOR", -1 without preparation entries
    std::int32_t StatusEnumKey = -1;    // "StatusEnum"
    std::int32_t OperationEnumKey = -1; // "OperationEnum"

protected:
    // Raises Exception "Not supported".
    [[noreturn]] static void NotSupported();
    // The condition; an empty one is written as false.
    void WriteCondition(TAwlDisjunktionList* condition, std::int32_t kind);
    // "if (<process condition>){ <variable> = <member>; }", with the
    // no-operation member set too when asked.
    void WriteConditionalSet(TAwlDisjunktionList* condition, std::int32_t varKey,
                             bool noOperation);
    // The calls registered while the statement that starts at the line with
    // the indentation was written go in front of it.
    void InsertPendingCalls(std::int32_t line, const std::string& indent);
    // Registers the call of a user function whose value the expression reads.
    void RegisterCall(TAriFunctionReturn& node);
    std::string FunctionValue(const TAriFunctionReturn& node) const;
    // An operand of a binary operator with its conversion.
    void WriteOperand(TExpression& operand, const std::vector<TDataType>& conversion);
    // A counter input "CU" or "CD" given again in the post-statements is ORed
    // into the assignment written there before; false when there is none.
    bool MergeCounterInput(const std::string& access, TAriNode& actual);
    // The inputs a call gives its block, "<formal> = <expression>;" each, a
    // blank in front when asked (always for a counter input written anew).
    void WriteBlockInputs(TFunctionBlock& block, bool blankBefore);
    // The outputs the call reads from its block, "<actual> = <formal>;" each,
    // with the indentation change.
    void WriteBlockOutputs(TFunctionBlock& block, std::int32_t indent);

    // Call lines waiting for the statement being written; dropped however
    // its writing ends.
    std::unique_ptr<TStringList> PendingCalls;

private:
    std::int32_t AddEnumMember(std::int32_t enumKey, const std::string& stem,
                               const std::string& comment);
};

} // namespace zelk
