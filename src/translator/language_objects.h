#pragma once
// The writer framework every target language stands on. A language object
// writes the statements of one member into the implementation lines of the
// member's program entry (program_entry.h); for a PRAP function-block type it
// also holds the state machine built from the PRAP graph and writes it.
//
//   TLinkDaten -> TFunction -> TPrapFBType     (language_object_root.h)
//     -> TReadSprache0     variable list, state machine, FirstRun key
//     -> TOptimizeSprach0  preparation before writing
//     -> TSprache0         output primitives, state-machine walk, condition writer
//     -> TAwl              instruction-list layer (instruction_list.h)
//
// The framework never writes a target text itself: it emits the abstract
// instructions of Befehl, and each target gives their texts through Bef.
//
// For the targets: an operation the design leaves abstract raises
// EAbstractError until a target fills it (the design creates targets that
// leave some of them unfilled); only Bef must be filled by every target. A
// target that overrides one form of Ausgabe or AusgabeBef must bring the
// other forms into scope ("using TSprache0::AusgabeBef;"). Class operations
// of the design are const virtual members that use no member data.

#include "shared/controller/prap_graph.h"
#include "shared/domain_enums.h"
#include "translator/language_object_root.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zelk {

class TAwlDisjunktionList;
class TAwlKlammerAusdruckListe;
class TAwlKonjunktionList;
class TAwlAvorDict;
class TAwlAvorEntry;
class TAwlAvorEntryTZDict;
class TAwlAvorEntryTZEntry;
class TAwlBedSprung;
class TAriNode;
class TCodewechsel;
class TMsr;
class TMsrList;
class TStateMachine;
class TStatementList;
class TStmDirectTransitionEntry;
class TStmLabel;
class TStmOutputDict;
class TStmStatusDict;
class TStmStatusEntry;
class TStmTransitionDict;
class TStmTransitionEntry;
class TawlSprung;

// The abstract instructions; each target gives their texts through Bef.
// Bef(_KName_) names the target family ("S7", "S7_200", ...). The names
// keep the design's spelling.
// NOLINTBEGIN(bugprone-reserved-identifier)
enum Befehl : std::uint8_t {
    _KName_, _ZEndg_, _AWLEndg_, _AWLName_, _merkerbyte_, _Delim_, _merkerbit_, _Netzwerk_,
    _SprMarkEnd_, _Timer_, _TimerON_, _COUNTER_, _formal_, _LOAD_, _NLOAD_, _LW16_, _LD32_,
    _LBCD_, _EQByte_, _REM_, _REMEnd_, _AND_, _NAND_, _OR_, _NOR_, _ORBl_, _ANDBl_, _ORBlEnd_,
    _ANDBlE_, _EQ_, _NEQ_, _SET_, _RES_, _RaisingEdge_, _FallingEdge_, _JP_, _JPE_, _JPN_,
    _CALL_, _CALLE_, _CALLN_, _CALLEnd_, _END_, _PraefSInt_, _PraefInt_, _PraefDInt_,
    _PraefReal_, _Praef8Hex_, _Praef16Hex_, _Praef32Hex_, _PraefOct_, _PraefBitM_, _PraefBCD_,
    _Plus_, _Minus_, _Mult_, _Div_, _Mod_, _EXP_, _Sh8Left_, _Sh16Left_, _Sh32Left_,
    _Sh8Right_, _Sh16Right_, _Sh32Right_, _RtLeft_, _RtRight_, _Rt8Left_, _Rt16Left_,
    _Rt32Left_, _Rt8Right_, _Rt16Right_, _Rt32Right_, _LowTh_, _GrTh_, _CompEQ_, _NotEQ_,
    _LoThEQ_, _GrThEQ_, _TIMER_START_, _COUNTER_START_, _COUNT_FORWARD_, _COUNT_BACKWARD_,
    _COUNTER_RESET_, _IF_, _THEN_, _ELSE_IF_, _ELSE_, _END_IF_, _IF_THEN_, _FOR_TO_, _BY_,
    _DO_, _END_FOR_, _WHILE_, _END_WHILE_, _REPEAT_, _UNTIL_, _END_REPEAT_, _EXIT_, _RETURN_,
    _SWITCH_, _CASE_, _CASE_BREAK_, _SWITCH_DEFAULT_, _END_SWITCH_, _CLEAR_AKKU_, _SET_AKKU_
};
// NOLINTEND(bugprone-reserved-identifier)
static_assert(_SET_AKKU_ == 107, "108 instructions");

// The unit of indentation: one tab.
inline constexpr char fTab[] = "\t";

// ---------------------------------------------------------------- TReadSprache0

class TReadSprache0 : public TPrapFBType {
public:
    // A writer without state machine (functions, system and foreign
    // function blocks): IsFunctionOnly is true, StateMachine null.
    TReadSprache0(TMsrList& msrList, TStringList& outList, TCompilerMessages onMessages);
    ~TReadSprache0() override;

    // A writer of class T for a PRAP function-block type: creates it, gives
    // it a state machine over the member's variable list and builds that
    // from the PRAP graph (InitStateMachine). Two steps, since a constructor
    // cannot yet reach the variable-creating operations of T.
    template <class T>
    static std::unique_ptr<T> Create(TMsrList& msrList, TStringList& outList,
                                     const TPrapSrcOpDict& dict,
                                     const TEquivalenceRelation& relation, std::int32_t launchOp,
                                     TCompilerMessages onMessages, bool noOnline) {
        auto writer = std::make_unique<T>(msrList, outList, std::move(onMessages));
        writer->AttachStateMachine();
        writer->InitStateMachine(dict, relation, launchOp, noOnline);
        return writer;
    }

    // The variables of the states and operations of the completed PRAP net:
    // called with the status number, the operation number (-1 for the status
    // variable of a class state), the variable's name and its comment; give
    // the new variable's key.
    virtual std::int32_t CreateStatusVarKey(std::int32_t statusNr, std::int32_t opNr,
                                            const std::string& name, const std::string& comment);
    virtual std::int32_t CreateOpVarKey(std::int32_t statusNr, std::int32_t opNr,
                                        const std::string& name, const std::string& comment);
    // Finds the FirstRun variable, completes the PRAP net with the two
    // operations above and builds the state machine from it. A FirstRun
    // variable of a usage the target refuses is shown in an error box and
    // raises EAccessViolation "Please press Help...".
    virtual void InitStateMachine(const TPrapSrcOpDict& dict, const TEquivalenceRelation& relation,
                                  std::int32_t launchOp, bool noOnline);
    virtual void CheckAndSortMsrList() {}

    // The member's name (the name of its variable list).
    std::string GetName() const;

    TPrapKind PrapKind = PrapNoMultipleStates;
    std::unique_ptr<TStateMachine> StateMachine;  // null when IsFunctionOnly
    TMsrList* MsrList;                            // not owned
    std::int32_t FirstRunVarKey = -1;             // -1: the member has none

private:
    void AttachStateMachine();
};

// ---------------------------------------------------------------- TOptimizeSprach0

class TOptimizeSprach0 : public TReadSprache0 {
public:
    using TReadSprache0::TReadSprache0;

    // Reports "PREPARING : <member>"; targets prepare their trees here.
    virtual void OptimizePrap();
};

// ---------------------------------------------------------------- TSprache0

class TSprache0 : public TOptimizeSprach0 {
public:
    using TOptimizeSprach0::TOptimizeSprach0;

    // --- State-machine walk (each level a virtual for the targets) ----------
    virtual void WriteStatusTransitionEntry(TStmTransitionEntry& entry);
    virtual void WriteDirectTransitionEntry(TStmDirectTransitionEntry& entry);
    virtual void WriteStatusTransition(TStmTransitionEntry& entry);
    virtual void WriteStatusTransitionDict(TStmTransitionDict& dict);
    virtual void WriteStatusEntry(TStmStatusEntry& entry);
    virtual void WriteStatusDict(TStmStatusDict& dict);
    virtual void WriteAvorEntryTzEntry(TAwlAvorEntryTZEntry& entry);
    virtual void WriteAvorEntryTZDict(TAwlAvorEntryTZDict& dict);
    virtual void WriteAvorEntry(TAwlAvorEntry& entry);
    virtual void WriteAvorDict(TAwlAvorDict& dict);
    virtual void WriteStmOutputDict(TStmOutputDict& dict) {}
    virtual void WriteStateMachine();
    // The exit of a state: its targets' condition when it has several, the
    // resets of its own variables, then the conditional jump.
    virtual void BedResetSprung2S0(TCodewechsel& exit);

    // --- Writing a member -----------------------------------------------------
    // Pre-statements, init section, state machine, post-statements. A cancel
    // (EUserBreakException) is reported and passed on: the member is not
    // complete and must not be stored.
    virtual void WritePrap();
    // Pre- and post-statements; a cancel as in WritePrap.
    virtual void WriteFunction();
    virtual void WriteInit();
    virtual void PreparePrap() { OptimizePrap(); }

    // --- Output primitives ----------------------------------------------------
    // The one writer of statement lines: Text (with Bef(_ZEndg_) when
    // addSemicolon) and the comment (between Bef(_REM_) and Bef(_REMEnd_))
    // complete the last line, behind a pending label or the indentation; with
    // newLine the next text starts a new line. Reports the line count + 1 as
    // flBuilderLines.
    virtual void Ausgabe(const std::string& text, const std::string& comment, bool newLine,
                         bool addSemicolon);
    // The same, with the indentation narrowed by -indentDelta tabs before
    // (nothing when it is shorter) or widened by indentDelta tabs after.
    virtual void Ausgabe(const std::string& text, const std::string& comment, bool newLine,
                         bool addSemicolon, std::int32_t indentDelta);
    // The instruction with the variable of the key (EVarKeyNotFound when the
    // member has none).
    virtual void AusgabeBef(Befehl b, std::int32_t varKey);
    virtual void AusgabeBef(Befehl b, TMsr& variable);
    virtual void AusgabeBef(Befehl b, const std::string& text, const std::string& comment);
    // A label that the next Ausgabe completes; the label last written is not
    // written again.
    virtual void AusgabeLabel(const std::string& label);

    // --- Target hooks (class operations) --------------------------------------
    virtual std::string AWLExt() const;
    virtual std::string FormatAWLFileName(const std::string& name) const;
    virtual std::string ErsterMerkerHardware() const;
    virtual std::string LetzterMerkerHardware() const;
    virtual TDataTypes ValidNumericalDataTypes() const;
    virtual TDataTypes ValidBitStringDataTypes() const;
    virtual TDataTypes ValidLngDataTypes() const;
    virtual TDataTypes ValidDataTypes() const;
    // The target's text of an instruction.
    virtual std::string Bef(Befehl b) const = 0;
    virtual void TestMerkersyntax(bool show, const std::string& text);

    // The partner of b in AND/NAND, OR/NOR, EQ/NEQ, JPE/JPN, CALLE/CALLN when
    // negate is set; b otherwise.
    virtual Befehl NegBef(Befehl b, bool negate) const;

    // --- Statements -----------------------------------------------------------
    virtual void WriteStatementList(TStatementList& list);
    virtual void WritePreStatementList() {}
    virtual void WritePostStatementList() {}
    virtual void WriteAriNode(TAriNode& node);

    virtual std::int32_t MaxCounter() const;
    virtual std::int32_t MaxTimer() const;
    // Bracket depth from which a condition is refused.
    virtual std::int32_t MaxParanthesis() const { return 7; }
    virtual std::int32_t MaxFB_FC_Nr() const;
    virtual std::int32_t MaxDB_Nr() const;

    // --- Labels and jumps -------------------------------------------------------
    // The label of a state ("Z%.2d"), a preparation entry ("SM%.2d"), the
    // output part ("AUSG") or the preparation part ("AVOR"); on the S7
    // targets a "NETWORK" line first when 250 lines have passed since the last.
    void WriteStmLabel(const TStmLabel& label);
    // A jump (conditional: _JPE_, else _JP_) to the label of its kind. Jumps
    // to the output part are written only when the member has a FirstRun
    // variable.
    void Sprung2S0(const TawlSprung& jump, bool conditional);
    // The jump's condition, then the conditional jump.
    void BedSprung2S0(TAwlBedSprung& jump);

    // --- Conditions -------------------------------------------------------------
    // Writes a disjunction of conjunctions as load, AND and OR instructions
    // with bracket blocks, literals shared by several terms written once in
    // front of a bracket. kind 0 and 1 look the literals up as process
    // variables (0: state conditions, 1: process conditions), kind 2 as
    // operation variables. condition may be null; with more than one term it
    // is reduced in place. One that always holds (a term without literal) is
    // written as Bef(_SET_AKKU_), one that never holds as its first term. A
    // condition whose brackets would nest to MaxParanthesis or deeper is
    // reported (flError) and fails the member with Exception.
    void Disjunktion2S0(TAwlDisjunktionList* condition, std::int32_t kind);
    // Reports "CLIPPING : <member>" and factors the condition into bracket
    // expressions.
    std::unique_ptr<TAwlKlammerAusdruckListe> GemeinsameKonjunktion(
        const TAwlDisjunktionList& condition);

    std::string Indent;             // in front of every statement: a sequence of fTab
    std::string LastLabel;          // the label last written by AusgabeLabel
    std::int32_t NextNetworkLine = 0;  // line count of the next "NETWORK" (S7; 0 until used)
};

// A language-object class as a program entry names it: its two constructors.
struct TSprache0Class {
    using TCreateFull = std::unique_ptr<TSprache0> (*)(TMsrList&, TStringList&,
                                                       const TPrapSrcOpDict&,
                                                       const TEquivalenceRelation&, std::int32_t,
                                                       TCompilerMessages, bool);
    using TCreateShort = std::unique_ptr<TSprache0> (*)(TMsrList&, TStringList&,
                                                        TCompilerMessages);

    template <class T>
    static TSprache0Class Of() {
        return {[](TMsrList& msrList, TStringList& outList, const TPrapSrcOpDict& dict,
                   const TEquivalenceRelation& relation, std::int32_t launchOp,
                   TCompilerMessages onMessages, bool noOnline) -> std::unique_ptr<TSprache0> {
                    return TReadSprache0::Create<T>(msrList, outList, dict, relation, launchOp,
                                                    std::move(onMessages), noOnline);
                },
                [](TMsrList& msrList, TStringList& outList,
                   TCompilerMessages onMessages) -> std::unique_ptr<TSprache0> {
                    return std::make_unique<T>(msrList, outList, std::move(onMessages));
                }};
    }

    TCreateFull CreateFull = nullptr;
    TCreateShort CreateShort = nullptr;
};

}  // namespace zelk
