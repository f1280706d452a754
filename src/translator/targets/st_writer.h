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
// The writer's statements and expressions (WriteAriNode) are the
// framework's operation for the next layer; until a writer fills it, a
// member with formulas fails with the framework's abstract error.

#include "translator/language_objects.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zelk {

class TCodewechsel;
class TStringList;

// State that every Structured Text writer of the process shares while one
// statement is written: the depth of the IF chain being written, and the
// output assignments that wait behind the current assignment when outputs
// are assigned outside the calls (Globals().AusgangInParamList 2). Both are
// empty again after every complete statement.
struct TST1131UnitState {
    std::int32_t CountIf = 0;
    std::unique_ptr<TStringList> OutList;  // created on demand
};
TST1131UnitState& ST1131Unit();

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

    // The number of a state, from its state variable's name.
    std::string StateNumber(std::int32_t statusVarKey) const;

    bool CaseFlag = false;          // between CASE ... OF and END_CASE
    TStorageType FirstRunUsage = ioNotSpecified;
    bool NoOnline = false;
    // Pairs of a TON or CTUD variable's name and its call text, collected
    // while the post-statement list is written; null outside it.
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
};

}  // namespace zelk
