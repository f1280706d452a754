#pragma once
// The timer, counter and edge dialog without its window: the set-up of the
// formula object of a variable whose function creates a timer or a counter
// or detects an edge. A timer or counter formula has two operands, the
// timer or counter variable (TON, CTUD) and its value (TIME, INT) whose
// preset is the initial value of the value's access row; an edge formula
// has one, the primary BOOL variable.
//
// The operands are picked in the access table frame, as in the formula
// editor (TOperandPicking). Under STEP 7 a timer whose value is no constant
// needs the call of the system function TIM_S5TI below its member; the
// dialog binds that call's parameters and keeps the keys of the timer
// formulas using it in the call member's language definitions (TIME_S5Time
// in section "S7").
//
// Every change is written at once into the component's transaction, which
// the opener commits or rolls back. A write that fails is shown and undoes
// only itself. The window (projectui/qt/timer_configuration_form.h) shows the state
// after every operation and hands the user's edits back.

#include "projectui/formula/operand_picking.h"
#include "shared/domain_enums.h"
#include "shared/mapped_ini_file.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zelk {

inline constexpr char TimerAccessFailureText[] = "Failure while Timer/Counter Access";
inline constexpr char TimerPlaceholderStatement[] = "New_TimerVar_Statement";
inline constexpr char ValuePlaceholderStatement[] = "New_TimerValue_Statement";
inline constexpr char TimerInstanciatedText[] =
    "Variable is instanciated, please disconnect it first!";
inline constexpr char ValueInstanciatedText[] =
    "Variable is instanciated, please solve connection first!";
inline constexpr char InstanceInsertedText[] = "Instance already inserted";
inline constexpr char TimS5TiName[] = "TIM_S5TI";
inline constexpr char TempTimerVariableName[] = "TempTimerVariable";
inline constexpr char ZeroTimeText[] = "T#00h00m00s000ms";
inline constexpr char ZeroCountText[] = "00000";
// The masks of the value field, written as the design writes them: "0" a
// required digit, "9" an optional one; the window turns them round for Qt.
inline constexpr char TimeValueMask[] = "\\T\\#90\\h90\\m90\\s999\\m\\s;1";
inline constexpr char CountValueMask[] = "09999;1;_";

// A time as the value field shows it: "T#hhhmmm..." from a typed time such
// as "T#1,5h", "1.5S" or "T#2h30m". A fraction is a decimal fraction of its
// unit, handed down to the smaller units. A text holding "(" and ")", and
// a text that does not read as a time, is given back as it stands.
std::string TimeUnitCustomization(const std::string& text);
// A count as the value field shows it: the text when it reads as a
// non-negative integer, "0" when it is no integer, empty when negative.
std::string CounterUnitCustomization(const std::string& text);

// The comma-separated keys of TIME_S5Time with the key added (when it is
// not among them) or removed (every item equal to it).
std::string AddTimerKey(const std::string& keys, std::int32_t key);
std::string RemoveTimerKey(const std::string& keys, std::int32_t key);
bool HasTimerKey(const std::string& keys, std::int32_t key);

class TTimerConfiguration : public TDataModuleRef {
public:
    TTimerConfiguration();
    virtual ~TTimerConfiguration();
    TTimerConfiguration(const TTimerConfiguration&) = delete;
    TTimerConfiguration& operator=(const TTimerConfiguration&) = delete;

    // --- Set by the opener before showing -------------------------------------------
    std::int32_t FFormulaKey = -1;
    std::int32_t FMemberKey = -1;
    // fcCreateTimer, fcInitCounter or one of the edges.
    TFormulaType FFormulaType = fcNotSpecified;
    // Makes or finds the call member TIM_S5TI (timers and counters).
    TNewMember OnInsertMember;

    // Keeps the component, hands it to the frame and hooks the frame's
    // connection and the component's access-table scroll and new-row
    // defaults (given back by FormClose).
    void SetDataModule(TDBZelkData* dataModule);
    // The frame the operands are picked in (set before SetDataModule).
    void SetFrame(TAccessTable* frame);

    // --- State ------------------------------------------------------------------------
    std::int32_t FTimerKey = -1;
    std::int32_t FValueKey = -1;
    // -1 none, 1 the access table picks operand 1, 2 it picks operand 2.
    std::int32_t FSearchMode = -1;
    bool FEdited = false;
    std::int32_t FAccessKey = -1;
    // The language definitions of the TIM_S5TI call member while changed.
    std::unique_ptr<TMappedIniFile> FLanguageIni;

    bool IsTimer() const { return FFormulaType == fcCreateTimer; }
    bool IsCounter() const { return FFormulaType == fcInitCounter; }
    bool IsEdge() const;

    // Captions and help contexts.
    std::string Caption = "Timer Configuration ";
    std::string VariableGroupCaption = "Timer ";
    std::string ValueGroupCaption = "Time Value";
    std::int32_t HelpContext = 0;
    std::int32_t VariableHelpContext = 0;
    std::int32_t ValueHelpContext = 0;
    // Operand 1: name, statement, usage (index of the TStorageType texts).
    std::string VariableName;
    std::string VariableStatement;
    int VariableUsageIndex = 0;
    bool VariableGroupEnabled = true;
    // Operand 2 and the preset.
    std::string ValueName;
    std::string ValueStatement;
    int ValueUsageIndex = 0;
    bool ValueGroupEnabled = true;
    bool ValueVisible = true;
    std::string Value = ZeroTimeText;
    // The mask of the value field (TimeValueMask, CountValueMask or none).
    std::string ValueMask = TimeValueMask;
    // The access table and the captions of the two buttons that show it.
    bool AccessTableVisible = false;
    std::string VariableButtonCaption = ">>>";
    std::string ValueButtonCaption = ">>>";
    // Counts the changes of the value made here (not typed), so that a
    // window fills its field again only after one.
    unsigned ValueRevision = 0;

    // --- Showing ----------------------------------------------------------------------
    // The frame prepared, captions and help by the kind, the operand rows
    // read and shown.
    void FormShow();
    void SetVariableNameProc();
    void SetValueProc();
    // The preset of operand 2 as the field shows it.
    std::string SetFormuleTimeValue();
    std::string SetFormuleCounterValue();

    // --- Picking ----------------------------------------------------------------------
    void btnSearchVariableClick();
    void actSearchVariableNameExecute();
    void btnSearchValueClick();
    void actSearchValueExecute();
    // A click into a field of operand 1 or 2 while the access table shows;
    // edits: the field is one whose change is stored.
    void VariableFieldClick(bool edits);
    void ValueFieldClick(bool edits);
    // A click into operand 1's usage: the frame's usage box takes it first.
    void edVariableStorageClick();
    void DoOnScrollAccessTable(void* sender);
    void DoOnSingleResult(void* sender, std::int32_t accessKey, TStorageParams& params);

    // --- Editing ----------------------------------------------------------------------
    void edVariableStatementChange(const std::string& text);
    void edVariableStatementExit();
    void edValueStatementChange(const std::string& text);
    void edValueStatementExit();
    void edVariableStorageChange(int index);
    void edValueStorageChange(int index);
    // The value field changed: stored (blanks removed) while the user is in
    // it after a click.
    void edValueChange(const std::string& text);
    void edValueExit();

    // --- Defaults of new rows -------------------------------------------------------
    void DoOnNewAccessRecord(TNewAccessRecord& record) const;
    void DoOnNewVariablesRecord(TNewVariablesRecord& record) const;

    // --- OK and closing ---------------------------------------------------------------
    // Stores the formula text (and under STEP 7 the TIM_S5TI call) and runs
    // the preset check; true: the dialog closes.
    bool btnOKClick();
    // The preset check: warnings only.
    void InitialCorrect();
    void InsertCallTIM_S5TI();
    void DeleteCallTIM_S5TI();
    // TIME_S5Time of the call member after a binding (inserted: it was new).
    void SetLanguageFileOfCalledMember(std::int32_t callKey, bool inserted);
    void FormClose();

protected:
    // Shows or hides the access table; the window also sizes itself.
    virtual void SetAccessFormWidth(bool show);
    virtual void UpdateView() {}

private:
    std::string MemberName();
    std::string UsageText(int index) const;
    std::string ValueUsage() const { return UsageText(ValueUsageIndex); }
    // The usage operand 1 of a timer gets by the project language.
    int DefaultTimerUsage(const std::string& address) const;
    // A write into the transaction: a failure is shown and undoes only the
    // write; false then.
    bool Write(const std::function<void()>& write);
    // Writes the VARIABLES row.
    bool WriteVariables(std::int32_t variablesKey, const TVariablesChange& change);
    // Points the operand row (1 or 2) at the variable.
    bool SetParameterIndx(std::int32_t paramNbr, std::int32_t variablesKey);
    // The placeholder VARIABLES row of an operand.
    std::int32_t InsertPlaceholder(const char* statement);
    // The operand's key after a connection: the member's variable bound to
    // the access key replaces the placeholder.
    std::int32_t ReplacePlaceholder(std::int32_t current, std::int32_t found,
                                    std::int32_t paramNbr);
    std::int32_t FoundOperand(std::int32_t accessKey, const TStorageParams& params);
    void StoreVariableUsage();
    void StoreValueUsage();
    void CloseVariableSearch();
    void CloseValueSearch();
    void SetValue(const std::string& value);
    std::string FormulaText() const;
    // The S7 section's TIME_S5Time of the member's language definitions.
    std::string TimerKeysOf(std::int32_t memberKey);
    bool StoreTimerKeys(std::int32_t memberKey, const std::string& keys);

    TOperandPicking FPicking;
    TDataModuleHooks FHooks;
};

}  // namespace zelk
