#pragma once
// TStep7: the statement writer of the STEP 7 targets (S7-300, S7-400). It
// turns a member's statement and expression trees into statement-list lines
// in the German mnemonics, accumulator-oriented: a value is loaded into
// accumulator 1 ("L"), combined with the value loaded before it (pushed
// into accumulator 2) and stored ("T"); boolean values are combined in the
// result of logic operation with "U", "O", "X" and assigned with "=".
//
// Timers are mapped onto S5 timers, counters onto the controller's
// counters, edge detectors onto FP/FN with a memory bit "<name>_OLD"; user
// function blocks and functions are called with CALL. Only instructions
// STEP 7 has are written: a construct it has no instruction for fails the
// member with an Exception that says why.
//
// A label always stands before an instruction on its line: one with
// nothing to label gets "NOP 0". Labels are at most four characters long.
//
// The processor limits (first and last memory marker, timers, counters,
// block numbers) are left to the S7-300 and S7-400 subclasses.

#include "translator/instruction_list.h"
#include "translator/targets/step7/step7_time.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zelk {

class TAriParam;

// The times it writes (ConvertTIME2S7time, ConvertTIME2IECTime,
// MaxTimerMilliseconds) are those of TStep7Time (step7_time.h).
class TStep7 : public TAwl, public TStep7Time {
public:
    TStep7(TMsrList& msrList, TStringList& outList, TCompilerMessages onMessages);
    using TAwl::AusgabeBef;
    using TSprache0::Ausgabe;

    // STEP 7 labels are at most this many characters long.
    static constexpr std::size_t MaxLabelLength = 4;
    // The highest value of a counter.
    static constexpr std::int64_t MaxCounterValue = 999;

    // --- Preparation ------------------------------------------------------------
    // Adds a BOOL edge memory "<name>_OLD" (local static) for every edge
    // detector of the member that has none yet.
    void CheckAndSortMsrList() override;
    // Compiles the pre- and post-statements (temporaries, labels, the timer
    // conversion variable); a member without state machine gets its edge
    // memories here. A member that reads the elapsed time of a timer gets
    // the timer conversion variable and "TempTimerTime" (TIME).
    void OptimizePrap() override;
    void WritePrap() override;
    void WriteFunction() override;

    // --- Output -------------------------------------------------------------------
    // Completes a pending label with "NOP 0" when the line is no statement
    // (a comment line, NETWORK, a block end).
    void Ausgabe(const std::string& text, const std::string& comment, bool newLine,
                 bool addSemicolon) override;
    // A label longer than MaxLabelLength or an empty one raises Exception.
    void AusgabeLabel(const std::string& label) override;
    // Raises Exception for a data type STEP 7 cannot handle.
    void AusgabeBef(Befehl b, TMsr& variable) override;
    void AusgabeBef(Befehl b, const std::string& text, const std::string& comment) override;
    // The operand writer: text followed by the variable's operand text, with
    // the variable's comment; outputs of timers and counters stand for the
    // timer or counter, a derived function block opens its call.
    void Ausgabe(const std::string& text, TMsr& variable);

    std::string AWLExt() const override { return ".awl"; }
    // The folder of path and the first 15 characters of its file name, with
    // the extension ".awl".
    std::string FormatAWLFileName(const std::string& path) const override;
    std::string Bef(Befehl b) const override;

    // --- Compile pass -------------------------------------------------------------
    // Temporaries "TMP_<n>" (local temporary, comment "Temp Var").
    std::unique_ptr<TExpression> SplitOperator(std::unique_ptr<TExpression> operand,
                                               TStatementList& list, std::int32_t& index) override;
    std::unique_ptr<TExpression> SplitOperator(const TAriFunctionReturn& call, TStatementList& list,
                                               std::int32_t& index) override;
    // The first timer whose preset is a variable creates "TempTimerVariable"
    // (an S5TIME, declared so by the program entry).
    void CompileTimer(TFunctionBlock& block, TStatementList& list) override;
    // Adds "TempTimerVariable" to the member; gives its key.
    std::int32_t AddTimerConversion();

    // --- Statements and expressions -----------------------------------------------
    void WriteAssignmentStatement(TAssignmentStatement& statement) override;
    void WriteIfStatement(TIfStatement& statement) override;
    // A loop counted down by LOOP to the final value 0 or 1; any other final
    // value, and a step that is no integer from 1 to 256 or -256 to -1,
    // raises Exception.
    void WriteForStatement(TForStatement& statement) override;
    void WriteExitStatement(TExitStatement& statement) override;
    void WriteBinaryOperator(TBinaryOperator& node) override;
    void WriteBOOLOperator(TBinaryOperator& node) override;
    void WriteUnaryOperator(TUnaryOperator& node) override;
    void WriteAriFunction(TAriFunction& node) override;
    void WriteAriVariable(TAriVariable& node) override;
    void WriteAriVariable(TAriFunctionReturn& node) override;
    void WriteAriDataTypeConversion(const TConversionVector& conversion) override;

    // Combines accumulator 2 with accumulator 1 by the operator on the type.
    void ArithmeticAccu1(TOperators op, TDataType dataType);
    // Converts accumulator 1 from one type to the other.
    void ChangeDatatypeInAkku1(TDataType from, TDataType to);
    // Sign-extends the SINT in the low byte of accumulator 1 to an INT;
    // accumulator 2 is left as it is.
    void SintToInt();

    // --- Calls ----------------------------------------------------------------------
    void WriteFBInvocation(TFunctionBlock& block) override;
    void WriteFBReturn(TAriNode& node) override;
    // A call text "name(p1:=a,p2=>b)" as a CALL with one parameter a line.
    void WriteCallFunction(const std::string& call) override;
    void WriteTimer(TFunctionBlock& block);
    void WriteCounter(TFunctionBlock& block);
    void WriteTrigger(TFunctionBlock& block);
    void WriteDerivedFB(TFunctionBlock& block);
    // False only without a call.
    bool WriteDerivedFC(TAriFunction* call);
    void WriteINT2BCD();

    // The value of a literal, with its sign when it stands negated ("-1");
    // empty for any other expression.
    static std::string LiteralText(const TExpression& expression);

    std::int32_t TempVarCount = 0;
    std::int32_t TimerConvVarKey = -1;  // "TempTimerVariable"; -1 while there is none
    // "TempTimerTime", the TIME an elapsed time is read into; -1 while none.
    std::int32_t ElapsedTimeVarKey = -1;
    bool ExitJumpWritten = false;       // the last line written is an EXIT's jump

private:
    struct TParamLines {
        std::vector<std::string> Inputs;
        std::vector<std::string> Results;
        std::vector<std::string> Outputs;
        std::vector<std::string> InOuts;
    };

    // The operand text of an actual parameter: a variable's operand text or
    // a literal (an untyped one in the formal's type); anything else raises.
    std::string ActualParameterText(const TAriParam& formal, const std::string& block) const;
    // Checks that formal and actual have the same data type.
    static void CheckParameterType(const TAriParam& formal);
    // The parameter lines in order, all but the last followed by ",", then ")".
    void WriteParameterLines(const TParamLines& lines);
    // The elapsed time of a timer into accumulator 1.
    void WriteElapsedTime(const TMsr& timer);
    // A variable of the member by name; raises Exception naming what it is for.
    TMsr& VariableNamed(const std::string& name, const char* what) const;
    // A variable's comment on one line, and its operand text.
    static std::string LineComment(const TMsr& variable);
    static std::string OperandText(const TMsr& variable);
    // An untyped literal in the type it is used as: a REAL with its decimal
    // point, a BOOL as TRUE or FALSE, other types as their STEP 7 literal.
    static std::string UntypedLiteralText(const TExpression& literal, TDataType usedAs);
    // Writes an operand; an untyped literal in the type it is used as (a
    // REAL literal with its decimal point, a BOOL one as SET or CLR).
    void WriteOperand(TExpression& operand, TDataType usedAs);
    // Writes an operand of a BOOL operator with the mnemonic ("U", "O", "X"),
    // negated when negate is set.
    void WriteBoolOperand(TExpression& operand, const std::string& mnemonic, bool negate);
    // Converts the operand just loaded as the binary operator's rules say.
    void ConvertOperand(const TExpression& operand, const TConversionVector& conversion,
                        TDataType operationType, bool toReal);
    // Completes a pending label with "NOP 0".
    void CloseLabel();

    bool LabelPending = false;  // a label waits on the last line for its statement
};

}  // namespace zelk
