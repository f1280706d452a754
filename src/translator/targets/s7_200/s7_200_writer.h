#pragma once
// TS7_200: the statement writer of S7-200 controllers, on the
// instruction-list layer (TAwl). It writes the German S7-200 mnemonics
// without a statement terminator.
//
// How values travel:
//   - a BOOL value lives on the logic stack: every BOOL expression pushes
//     one value ("LD", a comparison, ...), joined with "U"/"O" or, for a
//     bracketed operand, with "ULD"/"OLD";
//   - a value of another type is computed in accumulator AC0 (AC1 holds a
//     converted right operand); a variable or literal is not loaded but
//     named directly by the instruction that uses it;
//   - box instructions (moves, arithmetic, conversions, timers) run only
//     while the top of the logic stack is 1, so the first of them after any
//     logic instruction is preceded by the load of the always-on bit SM0.0.
// Labels are numbers "LBL nnn" below the processor's limit; every label of a
// member gets a number of its own, 254/255 (62/63 on CPU 212) being kept
// for the preparation and output parts.
//
// What S7-200 cannot do, or this writer does not build, fails the member
// with an exception naming the construct: FOR loops, EXIT, RETURN, counters,
// calls of user functions and function blocks, operators and conversions
// without an S7-200 instruction, too many labels.

#include "translator/instruction_list.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zelk {

class TAriParam;

class TS7_200 : public TAwl {
public:
    TS7_200(TMsrList& msrList, TStringList& outList, TCompilerMessages onMessages);
    using TSprache0::Ausgabe;
    using TSprache0::AusgabeBef;

    // --- Preparation --------------------------------------------------------
    void CheckAndSortMsrList() override {}
    // Only the compile pass over the pre- and post-statement lists.
    void OptimizePrap() override;

    // --- Output primitives ----------------------------------------------------
    void Ausgabe(const std::string& text, const std::string& comment, bool newLine,
                 bool addSemicolon) override;
    // Load, logic, assignment, set and reset with the operand text of the
    // variable; a store of AC0 for _EQByte_. Raises Exception for a data type
    // S7-200 cannot handle and for a variable without an operand.
    void AusgabeBef(Befehl b, TMsr& variable) override;
    // Brackets of the logic stack, jumps (to label numbers), set and reset
    // of one bit, block ends; other instructions as Bef(b) + text.
    void AusgabeBef(Befehl b, const std::string& text, const std::string& comment) override;
    // "LBL nnn" on a line of its own.
    void AusgabeLabel(const std::string& label) override;

    // --- Writing a member -----------------------------------------------------
    void WriteInit() override;
    // The initial values of FirstCycleValues, set under the FirstRun load.
    void WriteFirstCycleValues() override;
    // The framework's walk; then every jump must have found its label, or
    // the member fails rather than jump into nowhere.
    void WritePrap() override;
    void WriteFunction() override;

    // --- Target hooks -------------------------------------------------------
    std::string AWLExt() const override { return "AWL"; }
    std::string FormatAWLFileName(const std::string& path) const override;
    std::string Bef(Befehl b) const override;
    std::int32_t MaxParanthesis() const override { return 8; }

    // --- Compile pass ---------------------------------------------------------
    // A temporary "TMP_<n>" in V memory takes the operand's place.
    std::unique_ptr<TExpression> SplitOperator(std::unique_ptr<TExpression> operand,
                                               TStatementList& list, std::int32_t& index) override;
    std::unique_ptr<TExpression> SplitOperator(const TAriFunctionReturn& call, TStatementList& list,
                                               std::int32_t& index) override;
    void CompileTimer(TFunctionBlock& block, TStatementList& list) override {}

    // --- Statements and expressions -------------------------------------------
    void WriteFBReturn(TAriNode& node) override;
    void WriteCallFunction(const std::string& name) override;
    void WriteAssignmentStatement(TAssignmentStatement& statement) override;
    void WriteIfStatement(TIfStatement& statement) override;
    void WriteForStatement(TForStatement& statement) override;
    void WriteExitStatement(TExitStatement& statement) override;
    void WriteBinaryOperator(TBinaryOperator& node) override;
    void WriteUnaryOperator(TUnaryOperator& node) override;
    void WriteAriFunction(TAriFunction& node) override;
    void WriteAriVariable(TAriVariable& node) override;
    void WriteAriVariable(TAriFunctionReturn& node) override;
    void WriteFBInvocation(TFunctionBlock& block) override;

    // The number text of a label number: three digits below the processor's
    // limit; a number at or above it raises Exception.
    std::string MaxLabelCheck(std::int32_t number) const;
    // The width letter of a move ("B ", "W ", "D ", "R "); empty for types
    // without one.
    static std::string TypeCharacter(TDataType type);

    std::int32_t TempVarCount = 0;
    // The next number a label of the member gets.
    std::int32_t LabelNumber = 0;
    // Whether the next box instruction needs the always-on load first.
    bool NeedsAlwaysOn = true;
    // Parameters of the member whose initial value no declaration holds:
    // the init section sets them in the member's first cycle. Filled by the
    // program entry; the variables belong to the member's list.
    std::vector<TMsr*> FirstCycleValues;

private:
    // Where a value is: an operand text, or the accumulator named.
    struct TOperand {
        std::string Text;
        bool InAccumulator = false;
    };

    // Labels and jumps: the number of a label text of the member.
    std::string LabelOf(const std::string& label);
    void WriteJump(Befehl b, const std::string& label, const std::string& comment);
    void PlaceLabel(const std::string& number, const std::string& label);
    void CheckJumps() const;

    // Lines of instructions. A box line needs the always-on bit; a logic
    // line changes the top of the logic stack.
    void Box(const std::string& text, const std::string& comment = std::string());
    void Logic(const std::string& text, const std::string& comment = std::string());
    // A box line that runs under the condition on top of the logic stack.
    void Conditional(const std::string& text, const std::string& comment = std::string());
    void LoadAlwaysOn();

    // The operand text of a variable in an instruction; raises Exception
    // when it has none.
    std::string OperandText(const TMsr& variable);
    // A constant as an S7-200 operand: a TIME in milliseconds.
    std::string ConstantText(const std::string& value, TDataType type,
                             const std::string& name) const;
    // Operands: makes the value of an expression, converted to a type,
    // available in an accumulator or as an operand text.
    TOperand Fetch(TExpression& node, TDataType to, const char* accumulator, bool intoAccumulator);
    std::string LeafText(TExpression& leaf);
    bool IsLeaf(const TExpression& node) const;
    bool IsElapsedTime(const TExpression& node) const;
    void Move(const std::string& source, TDataType type, const std::string& accumulator);
    // Converts a value of one type in source into the accumulator.
    void ChangeDatatypeInAccu(const std::string& source, TDataType from, TDataType to,
                              const std::string& accumulator);
    void ConvertStepwise(const std::string& source, const TConversionVector& vector,
                         const std::string& accumulator);

    void WriteBoolOperator(TBinaryOperator& node);
    void WriteComparison(TBinaryOperator& node);
    void WriteArithmetic(TBinaryOperator& node);
    // A BOOL operand that a single instruction loads or joins: a variable, a
    // constant or the NOT of a variable; empty when it is none.
    std::string SimpleBoolOperand(TExpression& node, bool& negated);
    void FixLeafAddress(TExpression& node);
    std::string ComparisonText(TOperators op, TDataType type, const std::string& formula);

    void WriteConversionFunction(TAriFunction& node);
    void WriteShift(TAriFunction& node);
    void WriteTimer(TFunctionBlock& block);
    // Loads the bit of a timer (its output Q).
    void LoadTimer(TMsr& variable);
    void WriteTrigger(TFunctionBlock& block);
    TAriParam* Param(TFunctionBlock& block, const std::string& name) const;

    [[noreturn]] void Unsupported(const std::string& text) const;

    std::map<std::string, std::int32_t> FLabels;  // label text -> number
    std::set<std::int32_t> FPlaced;               // label numbers placed
    std::set<std::string> FJumps;                 // number texts jumped to
    std::string FLastPlaced;                      // number text of the label placed last
    std::set<std::string> FTimers;                // timer numbers started in the member
    std::int32_t FAlwaysOnLoads = 0;              // always-on loads written so far
    bool FBoxLine = false;                        // the line being written is a box line
    bool FWritingInit = false;                    // the init section is being written
};

}  // namespace zelk
