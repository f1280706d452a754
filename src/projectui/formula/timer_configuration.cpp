// The timer, counter and edge dialog's logic: the operands shown and
// picked, the preset normalised and stored, the formula text, the preset
// check and the TIM_S5TI call of STEP 7 timers.

#include "projectui/formula/timer_configuration.h"

#include "projectdb/db_zelk_data.h"
#include "projectdb/records/access_record.h"
#include "projectdb/work_query.h"
#include "shared/box_text.h"
#include "projectui/language_definitions.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/language_facts.h"
#include "shared/string_list.h"
#include "shared/interaction/user_interaction.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>

namespace zelk {

namespace {

// Compared with ValueUsage(). For STEP 7 timers it decides in btnOKClick whether the TIM_S5TI call
// goes or comes, and in InitialCorrect whether a preset has to be zero or must not be.
constexpr char ConstantText[] = "Constant";
constexpr char LineFeed[] = "\n";
constexpr char CarriageReturn[] = "\r";
constexpr char NotInsertedFormat[] = "Function  \"%s\" not inserted";
constexpr char RetValUnboundText[] =
    "RET_VAL of \"TIM_S5TI\" is not bound: the member has no variable \"TempTimerVariable\"";

constexpr std::int32_t TimerHelp = 231, TimerVariableHelp = 230, TimerValueHelp = 233;
constexpr std::int32_t CounterHelp = 111, CounterVariableHelp = 110, CounterValueHelp = 113;
constexpr std::int32_t EdgeHelp = 212, EdgeVariableHelp = 120;
constexpr std::int32_t ZeroTimerHelp = 233;
constexpr std::int32_t TimS5TiTypeHelp = 156;

// The usage box's index for the texts of the domain.
constexpr int UsageIndexInput = ioIn;

// Works on its own copy. edValueChange uses it before storing an initial value, so "T#  h05m" is
// stored as "T#h05m", which TimeUnitCustomization later reads as 0 hours and 5 minutes.
std::string WithoutBlanks(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

// True for an empty text as well; ReadTimePart relies on that to accept "5," and ",5". The cast is
// needed because isdigit is undefined for negative char values.
bool AllDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// One part of a time: its whole value and its decimal fraction handed down
// in milliseconds of the unit given. False when it does not read as one.
bool ReadTimePart(std::string part, std::uint64_t unitMs, std::uint64_t& whole,
                  std::uint64_t& fractionMs) {
    // Only outer blanks go; "1 2" still fails the digit test below. An empty part succeeds with
    // both results 0, which is how units that are absent from a time count as zero.
    part = Trim(part);
    whole = 0;
    fractionMs = 0;
    // The comma is sought first and the point only without one, so "1.5,2" splits at the comma and
    // then fails because "1.5" is not all digits.
    std::size_t separator = part.find(',');
    if (separator == std::string::npos)
        separator = part.find('.');
    const std::string wholeText = part.substr(0, separator);
    std::string fraction = separator == std::string::npos ? std::string() : part.substr(separator + 1);
    // Nine digits hold every value of a part; more are below a millisecond.
    constexpr std::size_t MaxDigits = 9;
    // The length limit also keeps stoull from throwing for a whole part that is too long; such a
    // part makes the whole time unreadable.
    if (!AllDigits(wholeText) || !AllDigits(fraction) || wholeText.size() > MaxDigits)
        return false;
    if (!wholeText.empty())
        whole = std::stoull(wholeText);
    // Further digits are cut off, not rounded. With nine digits and the hour as the largest unit
    // the product below stays under 3.6e15, well inside 64 bits.
    fraction = fraction.substr(0, MaxDigits);
    if (!fraction.empty()) {
        std::uint64_t scale = 1;
        for (std::size_t i = 0; i < fraction.size(); ++i)
            scale *= 10;
        // Multiplying before dividing keeps the precision. "1,5" with the minute's 60000 ms gives
        // whole 1 and 5 * 60000 / 10 = 30000 ms.
        fractionMs = std::stoull(fraction) * unitMs / scale;
    }
    return true;
}

// Splits a comma separated key list, trims the items and drops empty ones: "5, 7,,9" gives 5, 7
// and 9, and an empty text gives no items.
std::vector<std::string> KeyItems(const std::string& keys) {
    std::vector<std::string> items;
    std::size_t start = 0;
    // The equal case matters for a trailing comma: start is then the length of the text, substr
    // yields an empty item there and the loop ends without adding it.
    while (start <= keys.size()) {
        const std::size_t comma = keys.find(',', start);
        const std::string item =
            Trim(keys.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!item.empty())
            items.push_back(item);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return items;
}

// Joins without blanks, so a list that went through KeyItems and back is in a uniform form. No
// items give an empty text.
std::string JoinedKeys(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ",") + item;
    return text;
}

}  // namespace

// --- Normalising -----------------------------------------------------------------

std::string TimeUnitCustomization(const std::string& text) {
    // A text with both parentheses is returned untouched. So is, in its original spelling, one
    // that cannot be read as a time; callers get no error. An empty text gives "T#00h00m00s000ms".
    if (Contains(text, '(') && Contains(text, ')'))
        return text;
    std::string rest = UpperCase(text);
    const std::size_t prefix = rest.find("T#");
    if (prefix != std::string::npos)
        rest.erase(prefix, 2);

    // Each number stands before its unit; a unit the mask left without
    // digits counts 0. "M" before "S" is the minutes unless no "S" follows
    // the pair: then it is the milliseconds.
    std::optional<std::string> hours, minutes, seconds, milliseconds;
    // Collects the digits, separators and blanks since the last unit letter; the next unit takes
    // them over and clears it.
    std::string number;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        std::optional<std::string>* unit = nullptr;
        if (std::isdigit(static_cast<unsigned char>(c)) || c == ',' || c == '.' || c == ' ') {
            number += c;
            continue;
        }
        if (c == 'H') {
            unit = &hours;
        } else if (c == 'M') {
            // "5MS200MS" shows the rule: the first M is followed by S but another S comes later,
            // so 5 are minutes and the S counts 0 seconds; the last M has no S after its pair, so
            // 200 are milliseconds.
            const bool ms = i + 1 < rest.size() && rest[i + 1] == 'S' &&
                            rest.find('S', i + 2) == std::string::npos;
            unit = ms ? &milliseconds : &minutes;
            // Steps over the S of "MS", which would otherwise be read as the seconds.
            i += ms ? 1 : 0;
        } else if (c == 'S') {
            unit = &seconds;
        } else {
            return text;  // no part of a time
        }
        // Repeated units are refused, but their order is not checked: "5s1h" reads like "1h5s".
        if (unit->has_value())
            return text;  // a unit twice
        *unit = number;
        number.clear();
    }
    // "T#500" ends here with 500 left over and is returned unchanged; leftover blanks do no harm.
    if (!Trim(number).empty())
        return text;  // a number without unit

    constexpr std::uint64_t SecondMs = 1000, MinuteMs = 60 * SecondMs, HourMs = 60 * MinuteMs;
    std::uint64_t h = 0, m = 0, s = 0, ms = 0, carried = 0, fraction = 0;
    // Each call overwrites its fraction, so it has to be added to carried before the next part is
    // read.
    if (!ReadTimePart(hours.value_or(""), HourMs, h, fraction))
        return text;
    carried = fraction;
    if (!ReadTimePart(minutes.value_or(""), MinuteMs, m, fraction))
        return text;
    carried += fraction;
    if (!ReadTimePart(seconds.value_or(""), SecondMs, s, fraction))
        return text;
    carried += fraction;
    // Read to check that the text is valid and then dropped, as the result has no place for parts
    // of a millisecond.
    std::uint64_t msFraction = 0;
    if (!ReadTimePart(milliseconds.value_or(""), 1, ms, msFraction))
        return text;
    // The fractions go down to the smaller units; a whole part keeps its
    // value even beyond its unit's range.
    m += carried / MinuteMs;
    // For "T#1,5m" carried is 30000: no extra minute, 30 seconds, no milliseconds, hence
    // "T#00h01m30s000ms". "T#90s" carries nothing and stays "T#00h00m90s000ms".
    s += carried % MinuteMs / SecondMs;
    ms += carried % SecondMs;
    return Format("T#%.2lluh%.2llum%.2llus%.3llums", static_cast<unsigned long long>(h),
                  static_cast<unsigned long long>(m), static_cast<unsigned long long>(s),
                  static_cast<unsigned long long>(ms));
}

std::string CounterUnitCustomization(const std::string& text) {
    // " 12 " gives "12", "abc" gives "0" and "-3" gives an empty text, so a caller can tell a
    // negative preset from an unreadable one.
    std::int32_t value = 0;
    if (!TryStrToInt(Trim(text), value))
        return "0";
    return value < 0 ? std::string() : UpperCase(Trim(text));
}

// Compares whole items and not parts of the text, so key 1 is not found in "11,12".
bool HasTimerKey(const std::string& keys, std::int32_t key) {
    const std::vector<std::string> items = KeyItems(keys);
    return std::find(items.begin(), items.end(), IntToStr(key)) != items.end();
}

// Adding a key that is already listed does not double it, but the list is still returned in the
// uniform form: "5, 7" plus 7 gives "5,7".
std::string AddTimerKey(const std::string& keys, std::int32_t key) {
    std::vector<std::string> items = KeyItems(keys);
    if (!HasTimerKey(keys, key))
        items.push_back(IntToStr(key));
    return JoinedKeys(items);
}

// Removes every occurrence of the key. The result is empty once the last key is gone, which
// DeleteCallTIM_S5TI uses to decide that a call is no longer needed.
std::string RemoveTimerKey(const std::string& keys, std::int32_t key) {
    std::vector<std::string> items = KeyItems(keys);
    items.erase(std::remove(items.begin(), items.end(), IntToStr(key)), items.end());
    return JoinedKeys(items);
}

// --- Life -------------------------------------------------------------------------

TTimerConfiguration::TTimerConfiguration() = default;

TTimerConfiguration::~TTimerConfiguration() = default;

bool TTimerConfiguration::IsEdge() const {
    return FFormulaType == fcRaisingEdge || FFormulaType == fcFallingEdge ||
           FFormulaType == fcRaiseFallEdge;
}

void TTimerConfiguration::SetFrame(TAccessTable* frame) { FPicking.SetFrame(frame); }

// FPicking gets the module before the dialog is hooked to it. The hooks are kept in FHooks until
// FormClose releases them.
void TTimerConfiguration::SetDataModule(TDBZelkData* dataModule) {
    TDataModuleRef::SetDataModule(dataModule);
    FPicking.SetDataModule(dataModule);
    HookOperandDialog(*this, dataModule, FPicking, FHooks);
}

// Stays empty unless the lookup fills it. FoundOperand compares it with the section of a picked
// variable.
std::string TTimerConfiguration::MemberName() {
    std::string name;
    GetDataModule().Members().GetMemberNameByIndx(FMemberKey, name);
    return name;
}

// The clamp keeps an index such as -1 for "nothing selected" inside the table of texts; it then
// gives the first entry.
std::string TTimerConfiguration::UsageText(int index) const {
    return strStorageType[static_cast<std::size_t>(std::clamp(index, 0, int{ioExternal}))];
}

// Callers take false as "not written": ReplacePlaceholder then keeps the old operand, and
// btnOKClick leaves the TIM_S5TI calls alone.
bool TTimerConfiguration::Write(const std::function<void()>& write) { return FPicking.WriteShown(write); }

// Keys of 0 and below stand for an operand without a row. They are refused here, so the usage and
// statement handlers can call this without a test of their own.
bool TTimerConfiguration::WriteVariables(std::int32_t variablesKey, const TVariablesChange& change) {
    if (variablesKey <= 0)
        return false;
    return Write([&] { FPicking.WriteVariables(variablesKey, change); });
}

// --- Showing -----------------------------------------------------------------------

void TTimerConfiguration::FormShow() {
    // Captions, masks and zero presets are set first and the operands loaded after them, so a
    // preset that is not bound to a variable shows as zero. Loading also writes:
    // SetVariableNameProc and SetValueProc store the usage of a bound operand at once.
    TDBZelkData& data = GetDataModule();
    FPicking.PrepareFrame(-1);
    SetAccessFormWidth(false);
    ValueVisible = true;
    ValueGroupEnabled = true;
    VariableGroupEnabled = true;
    if (IsTimer()) {
        Caption = "Timer Configuration";
        VariableGroupCaption = "Timer";
        ValueGroupCaption = "Timer Value";
        ValueMask = TimeValueMask;
        SetValue(ZeroTimeText);
        HelpContext = TimerHelp;
        VariableHelpContext = TimerVariableHelp;
        ValueHelpContext = TimerValueHelp;
    } else if (IsCounter()) {
        Caption = "Counter Configuration";
        VariableGroupCaption = "Counter";
        ValueGroupCaption = "Counter Value";
        ValueMask = CountValueMask;
        SetValue(ZeroCountText);
        HelpContext = CounterHelp;
        VariableHelpContext = CounterVariableHelp;
        ValueHelpContext = CounterValueHelp;
    } else if (IsEdge()) {
        Caption = "Edge Detection Configuration";
        VariableGroupCaption = "Primary Variable";
        ValueGroupCaption = "not used";
        // An edge has a primary variable and no value, so the value group is hidden and locked;
        // CloseVariableSearch keeps it locked later.
        ValueVisible = false;
        ValueGroupEnabled = false;
        HelpContext = EdgeHelp;
        VariableHelpContext = EdgeVariableHelp;
        ValueHelpContext = 0;
    }

    // The operand rows stand in parameter order: row 0 is the variable, row 1 the value. Timers
    // and counters need exactly two rows and edges exactly one; any other count is reported and
    // the operand fields are not loaded.
    TFormulaType owner = fcNotSpecified;
    const std::vector<TFormulaOperand> rows = data.Formulas().GetFormula(FFormulaKey, owner);
    // A row without a variable gives -1, the value on which the search actions insert a
    // placeholder.
    const auto operandKey = [&](std::size_t row) { return rows[row].VariablesKey.value_or(-1); };
    const std::size_t count = rows.size();
    if ((IsTimer() || IsCounter()) && count == 2) {
        FTimerKey = operandKey(0);
        FValueKey = operandKey(1);
        VariableName.clear();
        VariableStatement.clear();
        ValueName.clear();
        ValueStatement.clear();
        VariableUsageIndex = 0;
        ValueUsageIndex = 0;
        SetVariableNameProc();
        // Runs after SetVariableNameProc, and both set FAccessKey. With two valid operands the key
        // left over is that of the value.
        SetValueProc();
    } else if (IsEdge() && count == 1) {
        FTimerKey = operandKey(0);
        FValueKey = -1;
        VariableName.clear();
        VariableStatement.clear();
        VariableUsageIndex = UsageIndexInput;
        SetVariableNameProc();
    } else {
        data.DoOnMessages(flError, TimerAccessFailureText, this);
    }
    UpdateView();
}

// The usage follows from the project's language and from whether the variable has an address; an
// address of blanks counts as none.
int TTimerConfiguration::DefaultTimerUsage(const std::string& address) const {
    return LanguageFacts(Globals().ProjectLanguage).TimerUsage(!Trim(address).empty());
}

// Loads the name, statement and access key of operand 1. A variable bound to an access row
// supplies all of them; an unbound one supplies just its statement, and FAccessKey becomes -1.
void TTimerConfiguration::SetVariableNameProc() {
    if (FTimerKey <= 0)
        return;
    TDBZelkData& data = GetDataModule();
    const std::optional<TVariableRow> bound = data.Variables().GetAccessVar(FTimerKey);
    if (bound.has_value()) {
        VariableStatement = bound->Comment;
        VariableName = TrimRight(bound->Name);
        // The usage of a timer is derived anew from the address on each load, and
        // StoreVariableUsage below writes it to the row. Counters and edges keep the index shown.
        if (IsTimer())
            VariableUsageIndex = DefaultTimerUsage(bound->Address);
        FAccessKey = bound->AccessKey;
        StoreVariableUsage();
        return;
    }
    // Reached for a placeholder, which has no access variable yet: its statement is read from the
    // variables query, and an empty query gives an empty statement.
    data.Sets().GetVariablesSelectSQL(FTimerKey);
    const TProjectDataSet& variables = data.Q_VARIABLES();
    VariableStatement = variables.IsEmpty() ? std::string() : ReadVariablesRecord(variables).Statement;
    if (IsTimer())
        VariableUsageIndex = DefaultTimerUsage(std::string());
    FAccessKey = -1;
}

// Counterpart of SetVariableNameProc for operand 2, which also loads the preset.
void TTimerConfiguration::SetValueProc() {
    if (FValueKey <= 0)
        return;
    TDBZelkData& data = GetDataModule();
    const std::optional<TVariableRow> bound = data.Variables().GetAccessVar(FValueKey);
    if (bound.has_value()) {
        ValueStatement = bound->Comment;
        ValueName = TrimRight(bound->Name);
        FAccessKey = bound->AccessKey;
        // While the value search is open the button reads "<<<", and the usage chosen in the
        // dialog is kept instead of being replaced by the stored one.
        if (ValueButtonCaption == ">>>")
            ValueUsageIndex = str2StorageType(bound->Usage);
        if (IsTimer())
            SetValue(SetFormuleTimeValue());
        else if (IsCounter())
            SetValue(SetFormuleCounterValue());
        StoreValueUsage();
        return;
    }
    data.Sets().GetVariablesSelectSQL(FValueKey);
    const TProjectDataSet& variables = data.Q_VARIABLES();
    if (!variables.IsEmpty()) {
        const TVariablesRecord value = ReadVariablesRecord(variables);
        ValueStatement = value.Statement;
        ValueUsageIndex = str2StorageType(value.StorageType);
    }
    // No access variable means no initial value to read, so the preset shown stays as it was.
    FAccessKey = -1;
}

// Does more than return the preset: it resets the variable filters shared through the data module,
// limits them to TIME, moves the access table to the value's variable and sets the mask.
// edValueChange and InitialCorrect work on that table as well.
std::string TTimerConfiguration::SetFormuleTimeValue() {
    TDBZelkData& data = GetDataModule();
    const std::int32_t accessKey = data.Variables().GetAccessByVarIndx(FValueKey);
    TVarFilterState& filter = data.Sets().VarFilters;
    filter.Options = TVarFilters();
    filter.Options.Include(vfDatatype);
    filter.DataType = dtTIME;
    FPicking.Frame().FilterAccessProc(accessKey);
    ValueMask = TimeValueMask;
    // Without a bound row the initial value is empty, and TimeUnitCustomization turns that into
    // "T#00h00m00s000ms".
    const std::optional<TVariableRow> bound = data.Variables().GetAccessVar(FValueKey);
    const std::string initial =
        bound.has_value() ? TrimRight(bound->Initial) : std::string();
    return TrimRight(TimeUnitCustomization(initial));
}

// Like SetFormuleTimeValue, with INT as the data type, but it keeps "empty" apart from "0": an
// empty initial value clears the mask and returns an empty text instead of a zero.
std::string TTimerConfiguration::SetFormuleCounterValue() {
    TDBZelkData& data = GetDataModule();
    const std::int32_t accessKey = data.Variables().GetAccessByVarIndx(FValueKey);
    TVarFilterState& filter = data.Sets().VarFilters;
    filter.Options = TVarFilters();
    filter.Options.Include(vfDatatype);
    filter.DataType = dtINT;
    FPicking.Frame().FilterAccessProc(accessKey);
    const std::optional<TVariableRow> bound = data.Variables().GetAccessVar(FValueKey);
    const std::string initial =
        bound.has_value() ? bound->Initial : std::string();
    if (initial.empty()) {
        ValueMask.clear();
        return std::string();
    }
    ValueMask = CountValueMask;
    return TrimRight(CounterUnitCustomization(initial));
}

// The revision goes up even if the text is the same. edValueChange assigns Value directly and
// leaves the revision alone, as its text comes from the field itself.
void TTimerConfiguration::SetValue(const std::string& value) {
    Value = value;
    ++ValueRevision;
}

void TTimerConfiguration::StoreVariableUsage() {
    WriteVariables(FTimerKey, {.StorageType = UsageText(VariableUsageIndex)});
}

void TTimerConfiguration::StoreValueUsage() {
    WriteVariables(FValueKey, {.StorageType = ValueUsage()});
}

// --- Picking ---------------------------------------------------------------------------

void TTimerConfiguration::SetAccessFormWidth(bool show) {
    AccessTableVisible = show;
    // Picking writes into the component's transaction.
    if (show && !GetDataModule().InTransaction())
        GetDataModule().Transaction();
}

// Gives a new formula an operand row before a real variable is picked. The row belongs to the
// member and has no access variable, the mark by which ReplacePlaceholder knows it. Callers use
// the returned key only if it is above 0.
std::int32_t TTimerConfiguration::InsertPlaceholder(const char* statement) {
    return GetDataModule().Variables().InsertInVariables(statement, -1, ioLocalTemp, FMemberKey, -1,
                                                         ltVar, fcCreateTimer, -1, -1);
}

// paramNbr counts from 1: 1 is the timer, counter or primary variable, 2 the value. FormShow reads
// them back as rows 0 and 1.
bool TTimerConfiguration::SetParameterIndx(std::int32_t paramNbr, std::int32_t variablesKey) {
    return Write([&] { FPicking.SetOperand(FFormulaKey, paramNbr, variablesKey); });
}

void TTimerConfiguration::btnSearchVariableClick() {
    TAccessTable& frame = FPicking.Frame();
    // The caption is the state of the search: ">>>" means closed and "<<<" open. The same click
    // opens and closes, so code that wants to close must first check that the table is visible.
    if (VariableButtonCaption == ">>>") {
        // Set before anything is shown, since DoOnNewAccessRecord, DoOnNewVariablesRecord and
        // DoOnSingleResult choose the operand by it: 1 the variable, 2 the value, -1 none.
        FSearchMode = 1;
        FPicking.BeginPicking();
        frame.SetFilterSwitch(true);
        ValueGroupEnabled = false;
        // Has to run before the table is made visible: it passes !AccessTableVisible on to
        // ShowMemberVariables, and the other order would turn that argument round.
        actSearchVariableNameExecute();
        SetAccessFormWidth(true);
        VariableButtonCaption = "<<<";
        ValueButtonCaption = ">>>";
    } else {
        CloseVariableSearch();
    }
    // Done after opening and after closing alike, so that the frame's usage and the stored one
    // both match the index shown.
    if (IsTimer()) {
        frame.SelectStorageType(static_cast<TStorageType>(VariableUsageIndex));
        StoreVariableUsage();
    }
    UpdateView();
}

// Tests the usage of the current access row, then resets search mode, picking, caption and table
// together; btnSearchVariableClick depends on these staying in step.
void TTimerConfiguration::CloseVariableSearch() {
    TAccessTable& frame = FPicking.Frame();
    TDBZelkData& data = GetDataModule();
    // The test needs a current row to read and an operand that already has a name; otherwise
    // closing goes on without it.
    if (FPicking.HasCurrentAccessRow() && !VariableName.empty()) {
        TStorageParams params;
        params.StorageType = static_cast<TStorageType>(VariableUsageIndex);
        params.Section = frame.SectionText;
        const TAccessRecord access = ReadAccessRecord(data.Q_ACCESS());
        frame.UsageTest(access.VarName, access.Address, access.Initial, params);
    }
    FSearchMode = -1;
    FPicking.EndPicking();
    // Opening the search locked the value group. It is released for timers and counters, while an
    // edge has no value to edit.
    ValueGroupEnabled = !IsEdge();
    VariableButtonCaption = ">>>";
    SetAccessFormWidth(false);
}

// The operand is attached to a formula by its key, so nothing happens while there is none.
void TTimerConfiguration::actSearchVariableNameExecute() {
    if (FFormulaKey <= 0)
        return;
    // First search in a formula without operand 1: a placeholder is inserted, entered as parameter
    // 1 and then loaded. Later searches find a key and skip this.
    if (FTimerKey == -1) {
        FTimerKey = InsertPlaceholder(TimerPlaceholderStatement);
        if (FTimerKey > 0 && SetParameterIndx(1, FTimerKey))
            SetVariableNameProc();
    }
    FPicking.Frame().FunctionFormulaKey = -1;
    FPicking.ShowMemberVariables(FMemberKey, FAccessKey, !AccessTableVisible, FFormulaType);
    DoOnScrollAccessTable(&GetDataModule());
}

void TTimerConfiguration::btnSearchValueClick() {
    if (IsEdge())
        return;
    TAccessTable& frame = FPicking.Frame();
    if (ValueButtonCaption == ">>>") {
        FSearchMode = 2;
        FPicking.BeginPicking();
        frame.SetFilterSwitch(true);
        frame.SelectStorageType(static_cast<TStorageType>(ValueUsageIndex));
        VariableGroupEnabled = false;
        // As with the variable, the search is filled while the table is still hidden, and the
        // table is shown after it.
        actSearchValueExecute();
        SetAccessFormWidth(true);
        ValueButtonCaption = "<<<";
        VariableButtonCaption = ">>>";
    } else {
        CloseValueSearch();
    }
    UpdateView();
}

void TTimerConfiguration::CloseValueSearch() {
    TAccessTable& frame = FPicking.Frame();
    FSearchMode = -1;
    FPicking.EndPicking();
    VariableGroupEnabled = true;
    ValueButtonCaption = ">>>";
    SetAccessFormWidth(false);
    // The initial value may have been changed in the table, so the preset is read again. This also
    // puts the access table back on the value's variable before InitialCorrect examines it.
    if (FValueKey > 0) {
        if (IsTimer()) {
            SetValue(SetFormuleTimeValue());
            frame.SelectStorageType(static_cast<TStorageType>(ValueUsageIndex));
            StoreValueUsage();
        } else if (IsCounter()) {
            SetValue(SetFormuleCounterValue());
        }
    }
    frame.SetFilterSwitch(false);
    // Comes last because it compares the reloaded Value and the current access row.
    InitialCorrect();
}

void TTimerConfiguration::actSearchValueExecute() {
    if (FFormulaKey <= 0)
        return;
    // Same steps as for the variable, with the value's statement and parameter 2.
    if (FValueKey == -1) {
        FValueKey = InsertPlaceholder(ValuePlaceholderStatement);
        if (FValueKey > 0 && SetParameterIndx(2, FValueKey))
            SetValueProc();
    }
    FPicking.Frame().FunctionFormulaKey = -1;
    FPicking.ShowMemberVariables(FMemberKey, FAccessKey, !AccessTableVisible, FFormulaType);
    DoOnScrollAccessTable(&GetDataModule());
}

void TTimerConfiguration::VariableFieldClick(bool edits) {
    // FEdited separates the user's input from changes made by code: the storage and value handlers
    // write to the database only while it is set. Both field groups share it.
    if (edits)
        FEdited = true;
    // A click into a field of the variable group closes that group's search. The test is needed
    // because the button's click would otherwise open one.
    if (AccessTableVisible && FSearchMode == 1)
        btnSearchVariableClick();
}

// The frame gets the usage before the click below, which may close the search and run the usage
// test.
void TTimerConfiguration::edVariableStorageClick() {
    FPicking.Frame().SelectStorageType(static_cast<TStorageType>(VariableUsageIndex));
    VariableFieldClick(true);
}

void TTimerConfiguration::ValueFieldClick(bool edits) {
    if (edits)
        FEdited = true;
    if (AccessTableVisible && FSearchMode == 2)
        btnSearchValueClick();
}

void TTimerConfiguration::DoOnScrollAccessTable(void* /*sender*/) {
    FPicking.ShowCurrentUsage(FMemberKey, FAccessKey);
    UpdateView();
}

// Looks for the member's own variable row for the picked access variable. A pick from another
// section gives -1, and ReplacePlaceholder then keeps the current operand.
std::int32_t TTimerConfiguration::FoundOperand(std::int32_t accessKey,
                                               const TStorageParams& params) {
    if (params.Section != MemberName())
        return -1;
    std::int32_t key = FPicking.MemberVariable(accessKey, FMemberKey, ltVar);
    // An edge may also work on an operation variable, so that list is searched if the plain
    // variables have no match.
    if (key < 0 && IsEdge())
        key = FPicking.MemberVariable(accessKey, FMemberKey, ltOVar);
    return key;
}

// Returns the key the operand has from now on. With current 40 as a placeholder and found 52, row
// 40 is deleted, the parameter is set to 52 and 52 is returned; if 40 is a real variable its row
// stays and just the parameter moves.
std::int32_t TTimerConfiguration::ReplacePlaceholder(std::int32_t current, std::int32_t found,
                                                     std::int32_t paramNbr) {
    if (found <= 0 || found == current)
        return current;
    if (current > 0) {
        TDBZelkData& data = GetDataModule();
        // The placeholder (a row without access variable) goes; a real
        // variable the operand named before stays the member's.
        const bool placeholder = data.Variables().GetAccessByVarIndx(current) <= 0;
        if (placeholder && !Write([&] {
                // The throw makes a refused delete an error of the write. When Write reports
                // failure the placeholder remains the operand, and the formula is not pointed at
                // the found row.
                if (!data.Variables().DeleteVariables(current))
                    throw EDatabaseError("[Error] Variable not deleted!");
            }))
            return current;
    }
    SetParameterIndx(paramNbr, found);
    return found;
}

void TTimerConfiguration::DoOnSingleResult(void* sender, std::int32_t accessKey,
                                           TStorageParams& params) {
    TAccessTable& frame = FPicking.Frame();
    // The access table can be working for another sender; its results are ignored here.
    if (sender != frame.Sender())
        return;
    TDBZelkData& data = GetDataModule();
    FAccessKey = accessKey;
    const std::int32_t found = FoundOperand(accessKey, params);
    const std::string name = TrimRight(FPicking.CurrentAccess().VarName);

    // Points the operand's row at the picked access variable. The result is true only if the row
    // was already bound to it; a row that had to be changed and a missing row both give false.
    // This is how a placeholder for which no existing row was found becomes a real operand.
    const auto bind = [&](std::int32_t key) {
        data.Sets().GetVariablesSelectSQL(key);
        TProjectDataSet& variables = data.Q_VARIABLES();
        if (variables.IsEmpty())
            return false;
        const bool same = ReadVariablesRecord(variables).AccessKey.value_or(-1) == accessKey;
        if (!same)
            Write([&] {
                variables.Edit();
                WriteVariablesChange(variables, {.AccessKey = accessKey});
                variables.Post();
            });
        return same;
    };

    if (FSearchMode == 1) {
        FTimerKey = ReplacePlaceholder(FTimerKey, found, 1);
        if (FTimerKey > 0) {
            const bool same = bind(FTimerKey);
            VariableName = name;
            // A row that was already bound has a statement of its own to show. A row bound just
            // now keeps the statement on display.
            if (same) {
                VariableStatement = ReadVariablesRecord(data.Q_VARIABLES()).Statement;
                StoreVariableUsage();
            }
        }
        // Closes the search, and with it resets FSearchMode, so it must follow all steps that
        // depend on the mode. With the table hidden the click would open it instead.
        if (AccessTableVisible)
            btnSearchVariableClick();
    } else if (FSearchMode == 2) {
        ValueName = name;
        FValueKey = ReplacePlaceholder(FValueKey, found, 2);
        if (FValueKey > 0) {
            // Must come before the preset is read, as SetFormuleTimeValue and
            // SetFormuleCounterValue find the access variable through the row bound here.
            bind(FValueKey);
            if (IsTimer())
                SetValue(SetFormuleTimeValue());
            else if (IsCounter())
                SetValue(SetFormuleCounterValue());
        }
        if (AccessTableVisible)
            btnSearchValueClick();
    }
    frame.FormulaHelpMode = false;
    UpdateView();
}

// --- Editing ---------------------------------------------------------------------------

void TTimerConfiguration::edVariableStatementChange(const std::string& text) {
    VariableStatement = text;
    FEdited = true;
    // Each change is written at once; WriteVariables drops it if the operand has no row.
    if (FTimerKey >= 0)
        WriteVariables(FTimerKey, {.Statement = text});
}

void TTimerConfiguration::edVariableStatementExit() {
    // Writes the last text once more and clears the flag, so that later changes made by code are
    // not taken for the user's input.
    if (!FEdited)
        return;
    WriteVariables(FTimerKey, {.Statement = VariableStatement});
    FEdited = false;
}

void TTimerConfiguration::edValueStatementChange(const std::string& text) {
    ValueStatement = text;
    FEdited = true;
    if (FValueKey >= 0)
        WriteVariables(FValueKey, {.Statement = text});
}

void TTimerConfiguration::edValueStatementExit() {
    if (!FEdited)
        return;
    WriteVariables(FValueKey, {.Statement = ValueStatement});
    FEdited = false;
}

void TTimerConfiguration::edVariableStorageChange(int index) {
    // Values outside the usage list, such as -1 for no selection, change neither the index nor the
    // database.
    if (index < ioNotSpecified || index > ioExternal)
        return;
    VariableUsageIndex = index;
    // The index is always taken over, but it is stored only after a click into the field has set
    // FEdited.
    if (!FEdited || FTimerKey <= 0)
        return;
    // Cleared before the write, so a further change arriving meanwhile would update the index and
    // store nothing.
    FEdited = false;
    bool stored = false;
    Write([&] {
        stored = FPicking.StoreUsage(FMemberKey, FTimerKey, UsageText(index), TimerInstanciatedText,
                                     flWarning);
    });
    // If the usage was refused or the write failed, stored is still false and the dialog goes back
    // to what the database holds.
    if (!stored)
        VariableUsageIndex = str2StorageType(FPicking.StoredUsage(FTimerKey));
}

void TTimerConfiguration::edValueStorageChange(int index) {
    if (index < ioNotSpecified || index > ioExternal)
        return;
    ValueUsageIndex = index;
    if (!FEdited || FValueKey <= 0)
        return;
    // Same sequence as for the variable's usage: one click allows one store, and a refused usage
    // is replaced by the stored one.
    FEdited = false;
    bool stored = false;
    Write([&] {
        stored = FPicking.StoreUsage(FMemberKey, FValueKey, UsageText(index), ValueInstanciatedText,
                                     flWarning);
    });
    if (!stored)
        ValueUsageIndex = str2StorageType(FPicking.StoredUsage(FValueKey));
}

void TTimerConfiguration::edValueChange(const std::string& text) {
    Value = text;
    // FEdited is left set here, so each further change of the text is stored too, until
    // edValueExit clears it.
    if (!FEdited || FValueKey <= 0)
        return;
    TDBZelkData& data = GetDataModule();
    const std::int32_t accessKey = data.Variables().GetAccessByVarIndx(FValueKey);
    // The preset is the initial value of the access variable. A placeholder has none, so the text
    // is only shown.
    if (accessKey <= 0)
        return;
    Write([&] {
        // Moves the access table to the value's variable first; without that the edit below would
        // hit whatever row is current.
        FPicking.Frame().FilterAccessProc(accessKey);
        TProjectDataSet& access = data.Q_ACCESS();
        if (!access.Active())
            access.Open();
        if (access.IsEmpty())
            return;
        access.Edit();
        SetAccessInitial(access, WithoutBlanks(text));
        access.Post();
    });
}

// The text has already been stored with each change, so only the flag is left to reset.
void TTimerConfiguration::edValueExit() { FEdited = false; }

// --- Defaults of new rows ---------------------------------------------------------------

namespace {

void SetRecord(TNewAccessRecord& record, const char* name, const char* dataType) {
    record.VarName = name;
    record.VarDataType = dataType;
}

}  // namespace

void TTimerConfiguration::DoOnNewAccessRecord(TNewAccessRecord& record) const {
    // Proposes name and data type for a row inserted during a search. Outside a search the record
    // stays as it is. InitialCorrect recognises the operands by these same types: TON, CTUD, TIME
    // and INT.
    if (FSearchMode == 1) {
        if (IsTimer())
            SetRecord(record, "Timer", "TON");
        else if (IsCounter())
            SetRecord(record, "Counter", "CTUD");
        else if (IsEdge())
            SetRecord(record, "Primary_Variable", "BOOL");
    } else if (FSearchMode == 2) {
        if (IsTimer())
            SetRecord(record, "TimerValue", "TIME");
        else if (IsCounter())
            SetRecord(record, "CounterValue", "INT");
    }
}

void TTimerConfiguration::DoOnNewVariablesRecord(TNewVariablesRecord& record) const {
    // Usage and function are set with or without a search; only the comment depends on which
    // operand is being picked.
    record.VarStorageType = strStorageType[ioLocalStatic];
    record.VarFunction = strFormulaType[FFormulaType];
    if (FSearchMode == 1) {
        switch (FFormulaType) {
        case fcCreateTimer: record.VarListComment = "Timer Variable Initiation"; break;
        case fcInitCounter: record.VarListComment = "Counter Variable Initiation"; break;
        case fcRaisingEdge: record.VarListComment = "Primary Variable Raising Edge"; break;
        case fcFallingEdge: record.VarListComment = "Primary Variable Falling Edge"; break;
        case fcRaiseFallEdge:
            record.VarListComment = "Primary Variable Raising/Falling Edge";
            break;
        default: break;
        }
    } else if (FSearchMode == 2) {
        if (IsTimer())
            record.VarListComment = "Timer Value Initiation";
        else if (IsCounter())
            record.VarListComment = "Counter Value Initiation";
    }
}

// --- OK -----------------------------------------------------------------------------------

std::string TTimerConfiguration::FormulaText() const {
    // An edge is stored as the bare variable name. Timers and counters give two lines, variable
    // and value, and the second one also ends with a line end.
    if (IsEdge())
        return VariableName;
    return VariableName + strLineEnd + ValueName + strLineEnd;
}

// Returns true on every path: a failed write skips the TIM_S5TI step, and the messages of
// InitialCorrect inform without keeping the dialog open.
bool TTimerConfiguration::btnOKClick() {
    const bool stored =
        Write([&] { GetDataModule().Formulas().SetFormulaAsString(FFormulaKey, FormulaText()); });
    if (stored && IsTimer() && LanguageShortCut(Globals().ProjectLanguage) == S7Section) {
        // A constant preset needs no conversion at run time, so this formula gives up its TIM_S5TI
        // call; with any other usage the call is inserted and bound.
        if (ValueUsage() == ConstantText)
            DeleteCallTIM_S5TI();
        else
            InsertCallTIM_S5TI();
    }
    InitialCorrect();
    return true;
}

// Checks the preset against the chosen usage and shows at most one message; it changes nothing.
// The data type of the current access row decides what is examined: the Value shown if the row is
// a timer or counter, or the row's own initial value if it is TIME or INT.
void TTimerConfiguration::InitialCorrect() {
    const TAccessRecord access = FPicking.CurrentAccess();
    const std::string dataType = TrimRight(access.DataTypeText);
    const std::string initial = TrimRight(access.Initial);
    const bool constant = ValueUsage() == ConstantText;
    const std::string zeroTimer =
        Format("If the Variable Usage \"%s\" was choosed for the TIMER, the initial value must "
               "not be zero!%s%sChange it immediately. Look for Help!",
               ConstantText, LineFeed, CarriageReturn);
    if (dataType != "TIME" && dataType != "INT") {
        if ((dataType == "TON" || dataType == "CTUD") && !constant && Value != ZeroTimeText &&
            Value != ZeroCountText)
            MessageDlg(Format("If you did not choose the Variable Usage \"%s\" for the TIMER or "
                              "COUNTER VALUE, the INITIAL VALUE must be empty! %s%s You wrote "
                              "\"%s\". Clear the \"INITIAL VALUE\" immediately!",
                              ConstantText, LineFeed, CarriageReturn, Value),
                       mtInformation, mbOKOnly());
        else if (dataType == "TON" && constant && Value == ZeroTimeText)
            MessageDlg(zeroTimer, mtError, {mbOK, mbHelp}, ZeroTimerHelp);
        return;
    }
    // The initial value is normalised before the comparison because zero has many spellings: an
    // empty text, "T#0s" and "T#0ms" all become "T#00h00m00s000ms".
    if (!constant && ((dataType == "TIME" && TimeUnitCustomization(initial) != ZeroTimeText) ||
                      (dataType == "INT" && !initial.empty() && initial != ZeroCountText))) {
        MessageDlg(Format("You did not choose the Variable Usage \"%s\" for the TIMER or COUNTER "
                          "VALUE, thus the INITIAL VALUE must be empty! %s%s You wrote \"%s\". "
                          "Type in correct values immediately!",
                          ConstantText, LineFeed, CarriageReturn, initial),
                   mtInformation, mbOKOnly());
        return;
    }
    // Asks for the usage stored in the database, not the index shown. Only TIME is tested, so a
    // counter may start with a constant zero.
    if (dataType == "TIME" && FValueKey > 0 &&
        FPicking.StoredUsage(FValueKey) == ConstantText &&
        TimeUnitCustomization(initial) == ZeroTimeText)
        MessageDlg(zeroTimer, mtError, {mbOK, mbHelp}, ZeroTimerHelp);
}

// --- The TIM_S5TI call ----------------------------------------------------------------

std::string TTimerConfiguration::TimerKeysOf(std::int32_t memberKey) {
    // Returns the comma separated keys of the formulas that share this TIM_S5TI call, empty if
    // none are listed. The parsed definitions stay in FLanguageIni for StoreTimerKeys.
    TStringList lines;
    GetDataModule().MemberTexts().GetLanguagefile(memberKey, lines);
    FLanguageIni = ReadLanguageDefinitions(lines.Text());
    return FLanguageIni->ReadString(S7Section, ldTimeS5Time, "");
}

// Precondition: TimerKeysOf was last called for this same member. FLanguageIni holds the
// definitions read last and is written back whole, so after reading another member this would
// store that member's text here. It reads by itself only if nothing has been loaded yet.
bool TTimerConfiguration::StoreTimerKeys(std::int32_t memberKey, const std::string& keys) {
    if (!FLanguageIni)
        TimerKeysOf(memberKey);
    FLanguageIni->WriteString(S7Section, ldTimeS5Time, keys);
    TStringList lines;
    lines.SetText(LanguageDefinitionsText(*FLanguageIni));
    return GetDataModule().MemberTexts().SetLanguageFile(memberKey, lines);
}

// Records this formula as a user of the call. With "12" listed and formula key 15 the entry
// becomes "12,15"; a key already listed causes no write.
void TTimerConfiguration::SetLanguageFileOfCalledMember(std::int32_t callKey, bool inserted) {
    const std::string keys = TimerKeysOf(callKey);
    if (inserted) {
        if (keys.empty())
            StoreTimerKeys(callKey, IntToStr(FFormulaKey));
        else if (!HasTimerKey(keys, FFormulaKey))
            StoreTimerKeys(callKey, AddTimerKey(keys, FFormulaKey));
        return;
    }
    // Without a new binding a status message is given, and the formula is still listed as a user
    // of the call.
    GetDataModule().DoOnStatusInformation(flInfo, InstanceInsertedText);
    if (!HasTimerKey(keys, FFormulaKey))
        StoreTimerKeys(callKey, AddTimerKey(keys, FFormulaKey));
}

void TTimerConfiguration::InsertCallTIM_S5TI() {
    // The caller's handler inserts the member and returns its key through callKey. The value -1
    // remains if there is no handler or nothing was inserted.
    std::int32_t callKey = -1;
    if (OnInsertMember)
        OnInsertMember(etCallFunction, TimS5TiName, "S5TIME", FMemberKey, callKey);
    if (callKey == -1) {
        MessageDlg(Format(NotInsertedFormat, TimS5TiName), mtInformation, mbOKOnly());
        return;
    }
    // The key may come back negative, and only its amount names the member: -57 becomes 57. The
    // test for -1 has to come first, since abs would turn it into a valid looking 1.
    callKey = std::abs(callKey);
    TDBZelkData& data = GetDataModule();
    // The formal parameters belong to the type of the called function, so the way leads from the
    // call to its type key and from there to the variables. No formals means the function is not
    // in the project, and the user is told how to add it.
    const std::optional<TMemberRecord> call = data.Members().GetMembersByIndex(callKey);
    const std::int32_t typeKey = call ? call->TypeKey : -1;
    const std::vector<TVariableRow> formals = data.Variables().GetAccessVarByMemID(typeKey);
    if (formals.empty()) {
        MessageDlg(BoxLines({"1. Please insert the SYSTEM FUNCTION \"TIM_S5TI\" as FC40 to RESOURCE,",
                             "above the member where the Function is necessary.",
                             "2. Delete the CALL TIM_S5TI that was inserted automatically.",
                             "(below the member where the function is inserted)",
                             "3. Afterwords repeat the action completely."}),
                   mtError, {mbOK, mbHelp}, TimS5TiTypeHelp);
        return;
    }
    const std::vector<TVariableRow> actuals = data.Variables().GetAccessVarByMemID(FMemberKey);
    // Finds a variable by its exact name, ignoring trailing blanks, and gives -1 if there is none.
    const auto keyOf = [](const std::vector<TVariableRow>& rows, const std::string& name) {
        for (const TVariableRow& row : rows)
            if (TrimRight(row.Name) == name)
                return row.VariablesKey;
        return -1;
    };
    // The preset variable goes into IN, and the result is returned to the member's temporary
    // variable. IN comes first because a missing value ends the whole binding before RET_VAL is
    // touched.
    const std::pair<const char*, std::string> bindings[] = {{"IN", ValueName},
                                                            {"RET_VAL", TempTimerVariableName}};
    for (const auto& [formalName, actualName] : bindings) {
        const std::int32_t formal = keyOf(formals, formalName);
        const std::int32_t actual = keyOf(actuals, actualName);
        // The two parameters differ here: a missing IN stops with an error message, a missing
        // RET_VAL gives a warning and is skipped.
        if (actual == -1) {
            if (std::string(formalName) == "IN") {
                MessageDlg("Look for the Timer: " + VariableName + BoxLineBreak +
                               "Without a value of the Timer there is no compilation possible!",
                           mtError, mbOKOnly());
                return;
            }
            // Without the member's variable RET_VAL stays unbound.
            data.DoOnStatusInformation(flWarning, RetValUnboundText);
            continue;
        }
        if (formal == -1)
            continue;
        const std::int32_t binding =
            data.Instances().InsertInInstances(callKey, actual, typeKey, formal, -1);
        // Called for a failed binding too, before the loop is left. After a successful IN the
        // second call finds the key listed and writes nothing.
        SetLanguageFileOfCalledMember(callKey, binding != -1);
        if (binding == -1)
            return;
    }
}

void TTimerConfiguration::DeleteCallTIM_S5TI() {
    TDBZelkData& data = GetDataModule();
    // The keys are collected first, so the walk over the members is finished before any of them is
    // deleted.
    std::vector<std::int32_t> calls;
    for (const TMemberRecord& below : data.Members().GetMemberByParentIndex(FMemberKey))
        if (TrimRight(below.Name) == TimS5TiName &&
            below.MemberType == strMemberType[etCallFunction])
            calls.push_back(below.Key);
    for (const std::int32_t call : calls) {
        // A call can serve several timers, so it is deleted only when this formula was its last
        // user. With key 15, "12,15" becomes "12" and the call stays, "15" deletes it, and a call
        // with an empty list is left alone.
        const std::string keys = TimerKeysOf(call);
        const std::string rest = RemoveTimerKey(keys, FFormulaKey);
        if (rest.empty() && HasTimerKey(keys, FFormulaKey))
            data.Members().DeleteMember(call, false);
        else if (rest != keys)
            StoreTimerKeys(call, rest);
    }
    data.Instances().DeleteInstancesByMemberID_isNULL();
    if (OnInsertMember) {
        std::int32_t none = 0;
        OnInsertMember(etNotSpecified, " ", " ", 0, none);
    }
}

void TTimerConfiguration::FormClose() {
    // The filter set during the search would otherwise stay on the access table. Clearing it needs
    // the data module, whereas the hooks are released in either case.
    if (HasDataModule()) {
        TAccessTable& frame = FPicking.Frame();
        frame.frmactClearFilterExecute(frame.Sender());
    }
    FHooks.Unhook();
}

}  // namespace zelk
