// The timer, counter and edge dialog's logic: the presets as the value
// field shows them, the TIME_S5Time key list, and on a real project
// database the operands shown and picked, the formula text, the TIM_S5TI
// call of STEP 7 timers and a failing write.

#include "projectui/formula/timer_configuration.h"

#include "projectbuild/db_msr_list_fixture.h"
#include "projectui/insert_member_handler.h"
#include "shared/format.h"
#include "shared/global_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

// A fraction is spread over the smaller units: 1,25h is 1 hour and 0.25 * 60 = 15 minutes, and
// 1,01h is 1 hour and 0.01 * 3600 = 36 seconds. Comma and point, upper and lower case, a missing
// prefix and units out of order are accepted. Nothing is carried upward, so 90m stays 90 minutes.
// Text with a repeated unit or without one comes back unchanged.
TEST(TimerPresetTest, TimesAreShownNormalised) {
    const struct {
        const char* Typed;
        const char* Shown;
    } cases[] = {
        {"T#1,5h", "T#01h30m00s000ms"},   {"1.5S", "T#00h00m01s500ms"},
        {"T#2h30m", "T#02h30m00s000ms"},  {"T#1h2,5m", "T#01h02m30s000ms"},
        // A fraction is a decimal fraction of its unit.
        {"T#1,25h", "T#01h15m00s000ms"},  {"T#1,01h", "T#01h00m36s000ms"},
        {"t#250ms", "T#00h00m00s250ms"},  {"T#90m", "T#00h90m00s000ms"},
        // Positions the mask left blank are stored without their blanks.
        {"T#h30m00s000ms", "T#00h30m00s000ms"}, {"T#5hmsms", "T#05h00m00s000ms"},
        {"T#30s5m", "T#00h05m30s000ms"},  {"", "T#00h00m00s000ms"},
        // Not a time: shown as it stands.
        {"(x)", "(x)"},                   {"abc", "abc"},
        {"T#1xh", "T#1xh"},               {"T#99999999999h", "T#99999999999h"},
        {"T#1h2h", "T#1h2h"},             {"5", "5"},
    };
    // The typed text is added to the failure message, as the loop alone would not tell which case
    // failed.
    for (const auto& c : cases)
        EXPECT_EQ(TimeUnitCustomization(c.Typed), c.Shown) << c.Typed;
}

// A negative count gives an empty text and one that is not a number gives "0", so the two stay
// distinguishable. A trailing blank is dropped.
TEST(TimerPresetTest, CountsAreShownAsNonNegativeIntegers) {
    const std::pair<const char*, const char*> cases[] = {
        {"12", "12"}, {"-3", ""}, {"abc", "0"}, {"0", "0"}, {"12 ", "12"}};
    for (const auto& [typed, shown] : cases)
        EXPECT_EQ(CounterUnitCustomization(typed), shown) << typed;
}

// Keys are compared as whole items between commas. A plain text search would find 1 inside 11 and
// damage the list.
TEST(TimerPresetTest, TimerKeysAreWholeItemsOfTheList) {
    EXPECT_EQ(RemoveTimerKey("3,11", 1), "3,11");
    EXPECT_EQ(RemoveTimerKey("3,11", 11), "3");
    // Removing the first item takes its comma along, so the list does not start with an empty one.
    EXPECT_EQ(RemoveTimerKey("11,3", 11), "3");
    EXPECT_EQ(RemoveTimerKey("5", 5), "");
    EXPECT_EQ(AddTimerKey("", 5), "5");
    // Adding a key twice leaves one entry.
    EXPECT_EQ(AddTimerKey("5", 5), "5");
    // 15 contains the digit 5 but is another key, so 5 is appended.
    EXPECT_EQ(AddTimerKey("15", 5), "15,5");
    EXPECT_FALSE(HasTimerKey("11,31", 1));
    // Blanks after a comma do not hide a key.
    EXPECT_TRUE(HasTimerKey("11, 1", 1));
}

// Drives the dialog's logic through its handlers and public fields, without a window, over a real
// database. Tests create operands with Preset, join them with NewFormula and show the dialog with
// Open; results are read from the dialog, from the recorded messages and from the tables.
class TimerConfigurationTest : public test::DBMsrListTest {
protected:
    void SetUp() override {
        DBMsrListTest::SetUp();
        Data.OnMessages = test::RecordMessages(Lines);
        // Done once for each test; Open does not repeat it.
        Dialog.SetFrame(&Frame);
    }
    void TearDown() override {
        // The dialog is closed while the component it works on is still set up, hence before the
        // base class tears down.
        Dialog.FormClose();
        DBMsrListTest::TearDown();
    }

    // Creates a variable of the member in the general list, with -1 as its list number. The value
    // under test is the initial one; the usage is input unless given.
    std::int32_t Preset(const std::string& name, const std::string& dataType,
                        const std::string& initial, TStorageType usage = ioIn) {
        return Data.Variables().InsertInVariables(name, "comment", "", initial, "", dataType, false,
                                                  usage, Member, false, -1, ltVar, fcNotSpecified,
                                                  -1, -1);
    }
    // A formula of the kind over the operands, owned by a new variable of
    // the member.
    std::int32_t NewFormula(TFormulaType kind, const std::vector<std::int32_t>& operands) {
        // The order of the operands matters: the first is the timer, counter or edge variable, the
        // second its value.
        const std::int32_t formula = Data.Formulas().InsertFormula(operands, "");
        // The counter gives each owner its own name (Flag1, Flag2), so one test can create several
        // formulas.
        Var(Member, "Flag" + std::to_string(++Flags), "BOOL", ioLocalTemp, ltVar, -1, "comment",
            kind, formula);
        return formula;
    }
    // The dialog shown as its opener shows it.
    void Open(TFormulaType kind, std::int32_t formula) {
        // Loops reopen the same dialog, so the previous showing is ended first. On the first call
        // it has not been shown yet, and FormClose has to cope with that.
        Dialog.FormClose();
        Dialog.FSearchMode = -1;
        Dialog.OnInsertMember = Members.Handler();
        // Component, kind, formula and member must all be in place before FormShow, which loads
        // the operands from them.
        Dialog.SetDataModule(&Data);
        Dialog.FFormulaType = kind;
        Dialog.FFormulaKey = formula;
        Dialog.FMemberKey = Member;
        Dialog.FormShow();
        // Drops what opening reported, so later checks see only the messages of the action under
        // test.
        Lines.clear();
    }
    // The query has to name its column V. Only the first row is returned, and a missing row
    // differs from an empty text.
    std::string Stored(const std::string& select) {
        const auto values = test::ListValues(Isql(select), "V");
        return values.empty() ? "<no row>" : values.front();
    }
    std::string StoredFormula(std::int32_t formula) {
        return Stored("SELECT FORMULA AS V FROM FORMULACOMPARTMENT WHERE SERIALNO = " +
                      std::to_string(formula) + ";");
    }
    // Kind and text must both match exactly; the position among the messages does not matter.
    bool Reported(TProjectMsgFlags kind, const std::string& text) const {
        for (const auto& line : Lines)
            if (line.Kind == kind && line.Text == text)
                return true;
        return false;
    }

    test::TInsertMemberHandler Members{Data};
    std::vector<test::TMessageLine> Lines;
    // Declared before Dialog, which is given its address, and therefore destroyed after it.
    TAccessTable Frame;
    TTimerConfiguration Dialog;
    int Flags = 0;
};

// The stored initial value is left raw and normalised for display: "-3" is shown empty and "abc"
// as 0.
TEST_F(TimerConfigurationTest, ACounterShowsItsPresetNormalised) {
    const std::pair<const char*, const char*> cases[] = {{"-3", ""}, {"abc", "0"}, {"12", "12"}};
    int n = 0;
    for (const auto& [initial, shown] : cases) {
        // The rows of earlier rounds stay in the database, so each round needs names of its own.
        const std::string suffix = std::to_string(++n);
        const std::int32_t counter = Preset("C" + suffix, "CTUD", "");
        const std::int32_t value = Preset("CV" + suffix, "INT", initial);
        Open(fcInitCounter, NewFormula(fcInitCounter, {counter, value}));
        EXPECT_EQ(Dialog.Caption, "Counter Configuration");
        EXPECT_EQ(Dialog.ValueGroupCaption, "Counter Value");
        EXPECT_EQ(Dialog.VariableName, "C" + suffix);
        EXPECT_EQ(Dialog.ValueName, "CV" + suffix);
        EXPECT_EQ(Dialog.Value, shown) << initial;
    }
}

// An edge has a single operand. The value group is disabled, and the formula text is the bare
// name, without the semicolons a timer gets.
TEST_F(TimerConfigurationTest, AnEdgeStoresThePrimaryVariableAlone) {
    const std::int32_t primary = Preset("Start", "BOOL", "");
    const std::int32_t formula = NewFormula(fcRaisingEdge, {primary});
    Open(fcRaisingEdge, formula);
    EXPECT_EQ(Dialog.Caption, "Edge Detection Configuration");
    EXPECT_EQ(Dialog.VariableGroupCaption, "Primary Variable");
    EXPECT_EQ(Dialog.ValueGroupCaption, "not used");
    EXPECT_FALSE(Dialog.ValueVisible);
    EXPECT_FALSE(Dialog.ValueGroupEnabled);
    EXPECT_EQ(Dialog.HelpContext, 212);
    EXPECT_TRUE(Dialog.btnOKClick());
    EXPECT_EQ(StoredFormula(formula), "Start");
}

// A timer formula is expected to have a timer and a value. A third operand is reported, and both
// names stay empty instead of showing the first two.
TEST_F(TimerConfigurationTest, ATimerFormulaWithThreeOperandsIsReported) {
    const std::int32_t a = Preset("T1", "TON", "");
    const std::int32_t b = Preset("TV1", "TIME", "T#1s");
    const std::int32_t c = Preset("X1", "INT", "");
    const std::int32_t formula = NewFormula(fcCreateTimer, {a, b, c});
    Lines.clear();
    // The steps of Open are written out here because Open clears the messages at its end, and the
    // one expected comes while the dialog is being shown.
    Dialog.OnInsertMember = Members.Handler();
    Dialog.SetDataModule(&Data);
    Dialog.FFormulaType = fcCreateTimer;
    Dialog.FFormulaKey = formula;
    Dialog.FMemberKey = Member;
    Dialog.FormShow();
    EXPECT_TRUE(Reported(flError, "Failure while Timer/Counter Access"));
    EXPECT_EQ(Dialog.Caption, "Timer Configuration");
    EXPECT_EQ(Dialog.VariableName, "");
    EXPECT_EQ(Dialog.ValueName, "");
}

// A new timer formula starts with two placeholder variables. Picking real ones must rewire the
// formula, rebuild its text and remove the placeholder rows.
TEST_F(TimerConfigurationTest, APickedVariableReplacesThePlaceholderOperand) {
    const std::int32_t timer = Preset("T1", "TON", "");
    const std::int32_t value = Preset("TV1", "TIME", "T#1,5h");
    // This overload takes a statement and no name, so a placeholder is recognised by its
    // statement.
    const auto placeholder = [this](const char* statement) {
        return Data.Variables().InsertInVariables(statement, -1, ioLocalTemp, Member, -1, ltVar,
                                                  fcCreateTimer, -1, -1);
    };
    const std::int32_t first = placeholder(TimerPlaceholderStatement);
    const std::int32_t second = placeholder(ValuePlaceholderStatement);
    const std::int32_t formula = NewFormula(fcCreateTimer, {first, second});
    Open(fcCreateTimer, formula);
    EXPECT_EQ(Dialog.VariableStatement, TimerPlaceholderStatement);

    // The table is moved by the ACCESS key, not by the VARIABLES key the test holds. The button
    // then takes the row the table stands on, so Navigate has to come first.
    const auto pick = [this](std::int32_t variable) {
        Frame.Navigate(Frame.Sender(), std::stoi(AccessKeyOf(variable)));
        Frame.frmbtnOnSingleResultClick(Frame.Sender());
    };
    // Opens the table for the first operand; picking a row closes it again.
    Dialog.btnSearchVariableClick();
    EXPECT_TRUE(Dialog.AccessTableVisible);
    EXPECT_EQ(Dialog.VariableButtonCaption, "<<<");
    pick(timer);
    EXPECT_FALSE(Dialog.AccessTableVisible);
    EXPECT_EQ(Dialog.VariableName, "T1");
    Dialog.btnSearchValueClick();
    pick(value);
    EXPECT_EQ(Dialog.ValueName, "TV1");
    // The picked variable's "T#1,5h" is shown normalised: 1 hour and 0.5 * 60 = 30 minutes.
    EXPECT_EQ(Dialog.Value, "T#01h30m00s000ms");
    EXPECT_TRUE(Dialog.btnOKClick());

    const std::string f = std::to_string(formula);
    // The inner select sorts by PARAMNBR before LIST joins the keys, so the comparison also proves
    // that the timer is still first and the value second.
    EXPECT_EQ(Stored("SELECT CAST(LIST(VARIABLESKEY) AS VARCHAR(200)) AS V FROM (SELECT VARIABLESKEY FROM "
                     "FORMULAVARIABLES WHERE FORMULAKEY = " + f + " ORDER BY PARAMNBR);"),
              std::to_string(timer) + "," + std::to_string(value));
    // The placeholder rows are deleted, not merely unlinked from the formula.
    EXPECT_EQ(Stored("SELECT COUNT(*) AS V FROM VARIABLES WHERE VARLISTCOMMENT LIKE 'New_Timer%';"),
              "0");
    EXPECT_EQ(StoredFormula(formula), "T1;TV1;");
}

// Three writes in a row, the second failing: the first must survive it and the third must still
// work.
TEST_F(TimerConfigurationTest, AFailingWriteUndoesOnlyItselfAndIsShown) {
    const std::int32_t timer = Preset("T1", "TON", "");
    const std::int32_t value = Preset("TV1", "TIME", "");
    Open(fcCreateTimer, NewFormula(fcCreateTimer, {timer, value}));
    Data.SetLockMode(lmUser);
    // Cleared after opening, so the single box counted below belongs to the failing write.
    Ui.ClearShown();
    Dialog.edVariableStatementChange("kept");
    // Two thousand characters make this write fail in the database.
    Dialog.edValueStatementChange(std::string(2000, 'x'));
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.Shown().front().Kind, mtError);
    // The write before stays pending in the transaction; the dialog goes on.
    EXPECT_EQ(Data.Variables().GetAccessVar(timer).value().Comment, "kept");
    // A further write to the same field shows that the transaction is still usable after the
    // error.
    Dialog.edValueStatementChange("value statement");
    EXPECT_EQ(Data.Variables().GetAccessVar(value).value().Comment,
              "value statement");
}

// Both operands are bound through an instance. Changing their usage is refused with a warning,
// worded differently for each operand, and the old usage stays shown.
TEST_F(TimerConfigurationTest, AnInstanciatedOperandKeepsItsUsage) {
    const std::int32_t timer = Preset("T1", "TON", "");
    const std::int32_t value = Preset("TV1", "TIME", "");
    const std::int32_t instance = AddMember("Inst", etInstanceFB, 0, Member);
    const std::int32_t actual = Preset("A1", "TON", "");
    // These two rows are what makes the timer and the value count as instanciated.
    ASSERT_GT(Data.Instances().InsertInInstances(instance, actual, Member, timer, -1), 0);
    ASSERT_GT(Data.Instances().InsertInInstances(instance, actual, Member, value, -1), 0);
    Open(fcCreateTimer, NewFormula(fcCreateTimer, {timer, value}));
    const int before = Dialog.VariableUsageIndex;
    // Marks the next change as the user's own; only then is it checked and written.
    Dialog.VariableFieldClick(true);
    Dialog.edVariableStorageChange(ioOut);
    EXPECT_TRUE(Reported(flWarning, "Variable is instanciated, please disconnect it first!"));
    EXPECT_EQ(Dialog.VariableUsageIndex, before);
    Dialog.ValueFieldClick(true);
    Dialog.edValueStorageChange(ioOut);
    EXPECT_TRUE(Reported(flWarning, "Variable is instanciated, please solve connection first!"));
    // The input usage Preset gave the value is still shown.
    EXPECT_EQ(Dialog.ValueUsageIndex, ioIn);
    // Without a click the choice is shown only.
    Lines.clear();
    // The earlier click does not carry over: the value is still instanciated, yet this change
    // brings no warning.
    Dialog.edValueStorageChange(ioConstant);
    EXPECT_TRUE(Lines.empty());
}

// Only a constant value may carry an initial value, and that one must not be zero. The first two
// cases break one half of this each and bring a box, the other two are accepted silently. OK
// succeeds in all four.
TEST_F(TimerConfigurationTest, ThePresetCheckWarnsOnly) {
    const struct {
        TStorageType Usage;
        const char* Initial;
        const char* Box;  // empty: none
    } cases[] = {
        {ioIn, "T#5s",
         "You did not choose the Variable Usage \"Constant\" for the TIMER or COUNTER VALUE, "
         "thus the INITIAL VALUE must be empty! \n\r You wrote \"T#5s\". Type in correct "
         "values immediately!"},
        {ioConstant, "T#0s",
         "If the Variable Usage \"Constant\" was choosed for the TIMER, the initial value must "
         "not be zero!\n\rChange it immediately. Look for Help!"},
        {ioConstant, "T#5s", ""},
        {ioIn, "", ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Numbered names keep the variables of the four rounds apart in the same database.
        const std::string suffix = std::to_string(++n);
        const std::int32_t timer = Preset("T" + suffix, "TON", "");
        const std::int32_t value = Preset("TV" + suffix, "TIME", c.Initial, c.Usage);
        const std::int32_t formula = NewFormula(fcCreateTimer, {timer, value});
        Open(fcCreateTimer, formula);
        Ui.ClearShown();
        EXPECT_TRUE(Dialog.btnOKClick());
        std::vector<std::string> boxes;
        // All boxes are collected, so an additional one fails the comparison as well.
        for (const TShownMessage& shown : Ui.Shown())
            boxes.push_back(shown.Text);
        // Looks at the first character: an empty text means that no box is expected.
        EXPECT_EQ(boxes, *c.Box ? std::vector<std::string>{c.Box} : std::vector<std::string>{})
            << c.Initial;
        // Nothing is changed by the check.
        EXPECT_EQ(StoredFormula(formula), "T" + suffix + ";TV" + suffix + ";");
    }
}

// Adds what the inserted call needs: a STEP 7 language, the function with its parameters IN and
// RET_VAL, and a WORD variable in the member to receive RET_VAL.
class TimS5TiTest : public TimerConfigurationTest {
protected:
    void SetUp() override {
        TimerConfigurationTest::SetUp();
        Globals().ProjectLanguage = Lng_S7_300;
        const std::int32_t function = AddMember(TimS5TiName, etFunction);
        Var(function, "IN", "TIME", ioIn);
        Var(function, "RET_VAL", "WORD", ioOut);
        // The last test deletes this variable again to see the call made without it.
        Var(Member, TempTimerVariableName, "WORD", ioLocalTemp);
    }
    // A timer formula of the member over new variables.
    std::int32_t Timer(const std::string& name) {
        // The name of the value is derived from that of the timer: "T1" gets "T1Value".
        const std::int32_t timer = Preset(name, "TON", "");
        const std::int32_t value = Preset(name + "Value", "TIME", "");
        return NewFormula(fcCreateTimer, {timer, value});
    }
    // OK with the value's usage chosen.
    void Accept(std::int32_t formula, TStorageType usage) {
        Open(fcCreateTimer, formula);
        // Without this click the usage would only be displayed and OK would see the old one.
        Dialog.ValueFieldClick(true);
        Dialog.edValueStorageChange(usage);
        Ui.ClearShown();
        EXPECT_TRUE(Dialog.btnOKClick());
    }
    // The calls below the member, and the TIME_S5Time line of the first.
    std::string Calls() {
        // The parent key limits the count to calls below this member; the function created in
        // SetUp is not among them.
        return Stored("SELECT COUNT(*) AS V FROM MEMBER WHERE MEMBER = 'TIM_S5TI' AND "
                      "PARENTKEY = " + std::to_string(Member) + ";");
    }
    std::string TimerKeys() {
        // Line breaks become bars, so the whole definition text arrives as one line of isql output
        // and each entry ends at a bar.
        const std::string text = Stored(
            "SELECT CAST(REPLACE(REPLACE(LANGUAGEDEFINITIONS, ASCII_CHAR(13), '|'), "
            "ASCII_CHAR(10), '|') AS VARCHAR(2000)) AS V FROM MEMBER WHERE MEMBER = 'TIM_S5TI' "
            "AND PARENTKEY = " + std::to_string(Member) + ";");
        // 12 is the length of "TIME_S5Time=". In "TIME_S5Time=7|" the bar is at 13, so 13 - 0 - 12
        // = 1 character is taken, "7". Without a closing bar the length becomes huge and substr
        // stops at the end of the text.
        const std::size_t at = text.find("TIME_S5Time=");
        return at == std::string::npos ? "<none: " + text + ">"
                                       : text.substr(at + 12, text.find('|', at) - at - 12);
    }
};

// Follows one call through its life: inserted by the first timer, shared by the second, kept while
// one of them needs it and deleted after the last.
TEST_F(TimS5TiTest, TheCallIsInsertedOnceAndRemovedWithItsLastTimer) {
    const std::int32_t first = Timer("T1");
    const std::int32_t second = Timer("T2");
    Accept(first, ioIn);
    EXPECT_EQ(Calls(), "1");
    EXPECT_EQ(TimerKeys(), std::to_string(first));
    // One row for each bound parameter, IN and RET_VAL.
    EXPECT_EQ(Stored("SELECT COUNT(*) AS V FROM INSTANCES i JOIN MEMBER m ON m.SERIALNO = "
                     "i.MEMBERKEY WHERE m.MEMBER = 'TIM_S5TI';"),
              "2");

    // Again for the same formula: reported, the list unchanged.
    Accept(first, ioIn);
    EXPECT_TRUE(Reported(flInfo, "Instance already inserted"));
    EXPECT_EQ(Calls(), "1");
    EXPECT_EQ(TimerKeys(), std::to_string(first));

    // A second timer shares the call.
    Accept(second, ioIn);
    // The key is appended to the list of the existing call, in the order the timers were accepted.
    EXPECT_EQ(TimerKeys(), std::to_string(first) + "," + std::to_string(second));

    // A constant value: only this formula's key leaves, then the call goes
    // with its last user.
    Accept(first, ioConstant);
    EXPECT_EQ(Calls(), "1");
    EXPECT_EQ(TimerKeys(), std::to_string(second));
    Accept(second, ioConstant);
    EXPECT_EQ(Calls(), "0");
    // Five accepted dialogs, but only two refreshes: one for inserting the call and one for
    // removing it.
    EXPECT_EQ(Members.Refreshes, 2);
}

TEST_F(TimS5TiTest, WithoutTempTimerVariableRetValStaysUnbound) {
    // Deleted before the dialog opens, so RET_VAL finds nothing to be bound to.
    ASSERT_TRUE(Data.Variables().DeleteVariables(Member, TempTimerVariableName));
    Accept(Timer("T1"), ioIn);
    EXPECT_EQ(Calls(), "1");
    // IN alone is bound, to the timer's value.
    EXPECT_EQ(Stored("SELECT CAST(LIST(a.VARNAME) AS VARCHAR(200)) AS V FROM INSTANCES i JOIN MEMBER m ON "
                     "m.SERIALNO = i.MEMBERKEY JOIN VARIABLES v ON v.SERIALNO = i.ACTUALVARKEY "
                     "JOIN ACCESS a ON a.SERIALNO = v.ACCESSKEY WHERE m.MEMBER = 'TIM_S5TI';"),
              "T1Value");
    // The warning is searched for the parameter's name only, so its wording may change.
    bool reported = false;
    for (const auto& line : Lines)
        reported |= line.Kind == flWarning && Contains(line.Text, "RET_VAL");
    EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace zelk
