#pragma once
// TAwl: the layer shared by the accumulator-based instruction-list targets
// (STEP 7 and S7-200). On top of the writer framework it creates the state
// and operation variables as BOOL variables, writes the init section that
// sets the initial state, lays out the state machine with its labels, jumps,
// "Code change" sections and the output part, dispatches statement and
// expression nodes to the target's writers, and runs a compile pass over a
// statement list before it is written: complex operands move into
// statements of their own, function results get temporaries, and every IF,
// FOR and EXIT gets its jump labels.
//
// Labels are numbered per member: "B%d" on S7-300/S7-400, three digits on
// S7-200. The operations after the compile pass are the target's; they
// raise EAbstractError until a target fills them.

#include "statemachine/expression.h"
#include "translator/language_objects.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zelk {

class TAriFunction;
class TAriFunctionReturn;
class TAriVariable;
class TAssignmentStatement;
class TBinaryOperator;
class TExitStatement;
class TExpression;
class TForStatement;
class TFunctionBlock;
class TIfStatement;
class TUnaryOperator;

class TAwl : public TSprache0 {
public:
    using TSprache0::TSprache0;
    using TSprache0::AusgabeBef;

    // --- Variables of the state machine -------------------------------------
    // A BOOL variable with the name, key from GetNextLocalVarKey. Local
    // static with the comment as its measurement text; on S7-200 an address
    // in V memory for "st_" and "op_" names, storage ioAddrMem.
    std::int32_t CreateStatusVarKey(std::int32_t statusNr, std::int32_t opNr,
                                    const std::string& name, const std::string& comment) override;
    // As above; on S7-200 "OldOpe" and "Operat" names get a word address.
    std::int32_t CreateOpVarKey(std::int32_t statusNr, std::int32_t opNr, const std::string& name,
                                const std::string& comment) override;
    void InitStateMachine(const TPrapSrcOpDict& dict, const TEquivalenceRelation& relation,
                          std::int32_t launchOp, bool noOnline) override;

    // --- State-machine layout -------------------------------------------------
    void WriteDirectTransitionEntry(TStmDirectTransitionEntry& entry) override;
    void WriteStatusTransition(TStmTransitionEntry& entry) override;
    void WriteStatusEntry(TStmStatusEntry& entry) override;
    void WriteAvorEntryTzEntry(TAwlAvorEntryTZEntry& entry) override;
    void WriteAvorEntry(TAwlAvorEntry& entry) override;
    void WriteAvorDict(TAwlAvorDict& dict) override;
    void WriteStmOutputDict(TStmOutputDict& dict) override;
    // Loads FirstRun, sets the initial state, resets all others and jumps to
    // the output part. A member whose FirstRun variable has a usage the
    // target refuses is shown in a box; when no accepted one is left the
    // init section would be wrong, so it is reported (flError) and the
    // member fails with Exception.
    void WriteInit() override;
    // Values the init section sets besides the state, under the FirstRun
    // load: none here.
    virtual void WriteFirstCycleValues() {}

    // --- Output primitives ----------------------------------------------------
    // A line for the load, logic, assignment, set and reset instructions with
    // the variable's operand text and its measurement text as comment; other
    // instructions write nothing.
    void AusgabeBef(Befehl b, TMsr& variable) override;
    // One complete statement line: Bef(b) + text.
    void AusgabeBef(Befehl b, const std::string& text, const std::string& comment) override;

    void WritePreStatementList() override;
    void WritePostStatementList() override;
    // Dispatches by node type; an unknown one raises Exception "internal
    // error: Cannot handle an unknown task.".
    void WriteAriNode(TAriNode& node) override;

    // --- Data types ----------------------------------------------------------
    // What STEP 7 and S7-200 compute with: the numbers SINT, INT, DINT, BCD,
    // REAL and TIME, the bit strings BOOL to DWORD, and TIME, TON and CTUD;
    // all of them with ANY.
    TDataTypes ValidNumericalDataTypes() const override;
    TDataTypes ValidBitStringDataTypes() const override;
    TDataTypes ValidLngDataTypes() const override;
    TDataTypes ValidDataTypes() const override;

    // --- Compile pass ---------------------------------------------------------
    // Each gives the label text that the last IF or FOR produced.
    virtual std::string CompileIfStatement(TIfStatement& statement, TStatementList& list,
                                           std::int32_t& index);
    virtual std::string CompileForStatement(TForStatement& statement, TStatementList& list,
                                            std::int32_t& index);
    virtual std::string CompileExitStatement(TExitStatement& statement, TStatementList& list,
                                             std::int32_t& index);
    virtual std::string CompileStatementList(TStatementList& list);
    virtual void CompileArithmeticNode(TAriNode& node, TStatementList& list, std::int32_t& index);
    virtual void CompileFunctionBlock(TFunctionBlock& block, TStatementList& list,
                                      std::int32_t& index);

    // --- Target operations ----------------------------------------------------
    // Takes the operand, moves it into a statement of its own inserted at
    // index (index += 1) and gives the temporary that takes its place. On a
    // failure the operand is gone with the statement it was to fill.
    virtual std::unique_ptr<TExpression> SplitOperator(std::unique_ptr<TExpression> operand,
                                                       TStatementList& list, std::int32_t& index);
    // The same for the value of a user function call (the call stays where
    // it is and is freed by the caller when the temporary replaces it).
    virtual std::unique_ptr<TExpression> SplitOperator(const TAriFunctionReturn& call,
                                                       TStatementList& list, std::int32_t& index);
    virtual void CompileTimer(TFunctionBlock& block, TStatementList& list);
    virtual void WriteFBReturn(TAriNode& node);
    virtual void WriteCallFunction(const std::string& name);
    virtual void WriteAssignmentStatement(TAssignmentStatement& statement);
    virtual void WriteIfStatement(TIfStatement& statement);
    virtual void WriteForStatement(TForStatement& statement);
    virtual void WriteExitStatement(TExitStatement& statement);
    virtual void WriteBinaryOperator(TBinaryOperator& node);
    virtual void WriteBOOLOperator(TBinaryOperator& node);
    virtual void WriteUnaryOperator(TUnaryOperator& node);
    virtual void WriteAriFunction(TAriFunction& node);
    virtual void WriteAriVariable(TAriVariable& node);
    virtual void WriteAriVariable(TAriFunctionReturn& node);
    virtual void WriteAriDataTypeConversion(const TConversionVector& conversion);
    virtual void WriteFBInvocation(TFunctionBlock& block);

    bool NoOnline = false;
    std::int32_t FCResultCount = 0;  // "FC_Result_" temporaries made, suffix of the next
    std::int32_t ExitMark = 0;       // label number of an EXIT met in the list compiled
    std::int32_t ExitLabelNr = 0;    // label number shared by the EXITs of the loop
    std::string LastOpVarCondition;  // the last IF condition that is an operation variable
    std::int32_t LabelCounter = 0;

protected:
    // The label text of LabelCounter for the project language; other
    // languages leave the text as it was.
    void NewLabel(std::string& text) const;

private:
    // The variable of a state or operation; the S7-200 address by its name.
    std::int32_t CreateBoolVariable(const std::string& name, const std::string& comment,
                                    bool operation);
    // The rest of an IF chain after its first part.
    void FinishIf(TIfStatement& statement, std::string& result);
};

}  // namespace zelk
