// The variable function dialog's logic on a real project database: the
// lists by the row's kind, the formula object made by the function,
// connecting a variable, the formula button's caption, OK and a failing
// write.

#include "projectui/formula/var_function.h"

#include "projectbuild/db_msr_list_fixture.h"
#include "projectui/insert_member_handler.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zelk {
namespace {

// T is deduced from both arguments, so callers searching a list of strings must wrap a literal in
// std::string or the call does not compile.
template <class T>
bool Has(const std::vector<T>& list, T item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

TEST(VarFunctionListsTest, FormulaCaptionsAreCutAndLoseTrailingBreaks) {
    EXPECT_EQ(FormulaCaption("a;b;\r\n\r\n"), "a;b;");
    // The cut is at 35 characters: 40 are given and 35 remain. Breaks are dropped only at the end,
    // so the one between a and b in the next check survives.
    EXPECT_EQ(FormulaCaption(std::string(40, 'x') + "\r\n"), std::string(35, 'x'));
    EXPECT_EQ(FormulaCaption("a\r\nb\r\n"), "a\r\nb");
    EXPECT_EQ(FormulaCaption(""), "");
}

TEST(VarFunctionDataModuleTest, WithoutComponentEveryAccessIsRefused) {
    TVarFunction dialog;
    try {
        // The call has to throw. If it returns, FAIL() ends the test with a message, so a silent
        // return cannot pass.
        dialog.GetZelkData();
        FAIL() << "no refusal";
    } catch (const EAccessViolation& error) {
        EXPECT_EQ(error.Message(), "DataModule not initialized!");
    }
}

TEST(VarFunctionDataModuleTest, NewRowsAreProposedByTheListKindAndFunction) {
    const struct {
        // The second and fourth rows share the list kind and differ in the function. Choosing the
        // timer output changes the proposed name from PVar to xyVariable and the statement to the
        // function's own text, while the usage stays Input.
        TListType Kind;
        TFormulaType Function;
        const char* Name;
        const char* Usage;
        const char* Statement;
    } cases[] = {
        {ltOVar, fcNotSpecified, "OpVar", "Output", "PRAP defined"},
        {ltPVar, fcNotSpecified, "PVar", "Input", "PRAP defined"},
        {ltVar, fcNotSpecified, "xyVariable", "Local Static", "PRAP defined"},
        {ltPVar, fcTimerGoneOff, "xyVariable", "Input", "Timer Output Q"},
    };
    for (const auto& c : cases) {
        // A fresh dialog per row keeps one case's kind and function from reaching the next. No
        // data module is set, so the proposals must come from these two fields alone.
        TVarFunction dialog;
        dialog.FListKind = c.Kind;
        dialog.FFormulaType = c.Function;
        TNewAccessRecord access;
        dialog.DoOnNewAccessRecord(access);
        TNewVariablesRecord variables;
        dialog.DoOnNewVariablesRecord(variables);
        EXPECT_EQ(access.VarName, c.Name);
        EXPECT_EQ(variables.VarStorageType, c.Usage);
        EXPECT_EQ(variables.VarFunction, strFormulaType[c.Function]);
        EXPECT_EQ(variables.VarListComment, c.Statement);
    }
}

// Runs the dialog against the base fixture's database. Tests create rows with Row, open the dialog
// on one with Open, act as the user would, then compare the boxes shown and the stored rows.
class VarFunctionTest : public test::DBMsrListTest {
protected:
    void SetUp() override {
        // The base is set up before the dialog is wired to its data, and TearDown goes the other
        // way round: the dialog closes while the database fixture still stands.
        DBMsrListTest::SetUp();
        Data.OnMessages = test::RecordMessages(Lines);
        Dialog.SetFrame(&Frame);
    }
    void TearDown() override {
        Dialog.FormClose();
        DBMsrListTest::TearDown();
    }

    // A plain variable is made a TON timer and any other kind a BOOL. The statement is derived
    // from the name, so Op1 gets "statement Op1". An indicator of -1 is used for variables without
    // a number in a list, a formula of -1 for rows without a formula.
    std::int32_t Row(const std::string& name, TListType kind, std::int32_t indicator,
                     TFormulaType function = fcNotSpecified, TStorageType usage = ioOut,
                     std::int32_t formula = -1) {
        return Var(Member, name, kind == ltVar ? "TON" : "BOOL", usage, kind, indicator,
                   "statement " + name, function, formula);
    }
    // Does by hand what a caller has to do before showing the dialog: handler and data module
    // first, then the row, its list kind and its member, and FormShow last, since it works from
    // these values. A failed ASSERT leaves only this helper, not the calling test.
    void Open(std::int32_t row, TListType kind) {
        Dialog.OnInsertMember = Members.Handler();
        Dialog.SetDataModule(&Data);
        Dialog.FParentKey = -1;
        ASSERT_EQ(Dialog.GetVariableID(row), row);
        Dialog.FListKind = kind;
        Dialog.FMemberKey = Member;
        Dialog.FMemberName = "Conveyor";
        Dialog.FormShow();
        // Forgets what opening produced, so later checks count just the boxes and messages caused
        // by the test's own steps.
        Ui.ClearShown();
        Lines.clear();
    }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const TShownMessage& shown : Ui.Shown())
            texts.push_back(shown.Text);
        return texts;
    }
    // The query must name its result column V. The first value is returned, and "<no row>" keeps
    // an empty result distinct from an empty value.
    std::string Stored(const std::string& select) {
        const auto values = test::ListValues(Isql(select), "V");
        return values.empty() ? "<no row>" : values.front();
    }
    // The inner join drops a row that has no formula or a formula without operands, so both give
    // "0".
    std::string OperandRows(std::int32_t row) {
        return Stored("SELECT COUNT(fv.SERIALNO) AS V FROM VARIABLES v JOIN FORMULAVARIABLES fv "
                      "ON fv.FORMULAKEY = v.FORMULAKEY WHERE v.SERIALNO = " +
                      std::to_string(row) + ";");
    }
    // Picks the variable in the frame and connects it, as the frame's
    // button does.
    void Connect(std::int32_t variable) {
        // With the table already open, as while picking an operand, the click is skipped and the
        // variable is chosen in the table as it stands.
        if (!Dialog.AccessTableVisible)
            Dialog.btnSelectVariableClick();
        // The frame is positioned by access key, not by the row's serial number, so the key is
        // looked up first.
        Frame.Navigate(Frame.Sender(), std::stoi(AccessKeyOf(variable)));
        Frame.frmbtnOnSingleResultClick(Frame.Sender());
    }
    std::vector<std::string> AccessNames() {
        std::vector<std::string> names;
        TProjectDataSet& access = Data.Q_ACCESS();
        // Walking the dataset moves its cursor to the end, so a test that connects afterwards has
        // to navigate again. Names are sorted to make the comparison independent of the query's
        // order.
        for (access.First(); !access.Eof(); access.Next())
            names.push_back(TrimRight(access.FieldByName("VARNAME")));
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TInsertMemberHandler Members{Data};
    std::vector<test::TMessageLine> Lines;
    TAccessTable Frame;
    TVarFunction Dialog;
};

TEST_F(VarFunctionTest, TheListsFollowTheRowsKind) {
    // Without lists what must be missing, so the usage count follows from it: an operation lacks 3
    // of the 11 usages and must offer 8. Plain variables lack none of them.
    const struct {
        TListType Kind;
        std::size_t Functions;
        std::vector<TFormulaType> Without;
        std::vector<TStorageType> UsagesWithout;
    } cases[] = {
        {ltOVar, 8, {fcCompare, fcTimerGoneOff}, {ioIn, ioAddrIn, ioExternal}},
        {ltPVar, 10, {fcCreateTimer, fcArithmetic}, {ioOut, ioAddrOut, ioExternal}},
        {ltVar, 15, {}, {}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(strListType[c.Kind]);
        ++n;
        Open(Row("R" + std::to_string(n), c.Kind, n), c.Kind);
        EXPECT_EQ(Dialog.Functions.size(), c.Functions);
        for (const TFormulaType f : c.Without)
            EXPECT_FALSE(Has(Dialog.Functions, f)) << strFormulaType[f];
        EXPECT_EQ(Dialog.Usages.size(), 11 - c.UsagesWithout.size());
        for (const TStorageType u : c.UsagesWithout)
            EXPECT_FALSE(Has(Dialog.Usages, u)) << strStorageType[u];
        Dialog.btnCancelClick();
        Dialog.FormClose();
        // One dialog object serves all three cases. The lists are emptied so that the next Open
        // fills them for its own kind.
        Dialog.Functions.clear();
        Dialog.Usages.clear();
    }
}

TEST_F(VarFunctionTest, ATimerOutputPicksItsOperandAmongTheMembersTimers) {
    Row("T1", ltVar, -1);
    const std::int32_t t2 = Row("T2", ltVar, -1);
    // C1 is a counter of the same member. It must not be offered below, which shows that the
    // operand list is filtered by type and not just by member.
    Var(Member, "C1", "CTUD");
    const std::int32_t row = Row("Q1", ltPVar, 1, fcTimerGoneOff, ioIn);
    Open(row, ltPVar);
    // No answer is queued, so the question about creating the formula object gets the test
    // interface's default, which here lets the creation go ahead.
    Dialog.btnFormulaClick();
    EXPECT_EQ(Boxes(), std::vector<std::string>{CreateFormulaObjectText});
    EXPECT_TRUE(Dialog.SingleFormulaVisible);
    EXPECT_TRUE(Dialog.AccessTableVisible);
    // The formula button stays disabled while the operand is being picked.
    EXPECT_FALSE(Dialog.FormulaEnabled);
    EXPECT_EQ(AccessNames(), (std::vector<std::string>{"T1", "T2"}));

    // Connecting a timer of the member makes it the operand.
    Frame.Navigate(Frame.Sender(), std::stoi(AccessKeyOf(t2)));
    Frame.frmbtnOnSingleResultClick(Frame.Sender());
    EXPECT_FALSE(Dialog.SingleFormulaVisible);
    EXPECT_FALSE(Dialog.AccessTableVisible);
    // The caption is the new formula's text: the operand's name followed by a semicolon.
    EXPECT_EQ(Dialog.FormulaButtonCaption, "T2;");
    ASSERT_TRUE(Dialog.btnReturnClick());
    EXPECT_EQ(OperandRows(row), "1");
    // Follows the row's formula to its operand and compares the key with T2's serial number, so
    // picking T1 by mistake would fail although the count is right.
    EXPECT_EQ(Stored("SELECT fv.VARIABLESKEY AS V FROM VARIABLES v JOIN FORMULAVARIABLES fv ON "
                     "fv.FORMULAKEY = v.FORMULAKEY WHERE v.SERIALNO = " + std::to_string(row) + ";"),
              std::to_string(t2));
    // Checks the whole table, not just this row: creating and connecting must leave no variable
    // row without an access key.
    EXPECT_EQ(Stored("SELECT COUNT(*) AS V FROM VARIABLES WHERE ACCESSKEY IS NULL;"), "0");
}

TEST_F(VarFunctionTest, ChangingTheFunctionOfARowWithFormulaAsksFirst) {
    const std::int32_t formula = Data.Formulas().InsertFormula({}, "x;");
    const std::int32_t row = Row("Calc", ltOVar, 1, fcArithmetic, ioOut, formula);
    Open(row, ltOVar);
    // The combo box handler takes a position in the offered list, not the function itself, so the
    // position is searched in the list as filled for this kind.
    const auto single = std::find(Dialog.Functions.begin(), Dialog.Functions.end(), fcSingleArithmetic);
    const int index = static_cast<int>(single - Dialog.Functions.begin());
    // The queued No answers the first question only. The second change gets the default answer and
    // goes through.
    Ui.Answer(mrNo);
    Dialog.cbVarFunctionChange(index);
    EXPECT_EQ(Dialog.ChosenFunction(), fcArithmetic);
    EXPECT_EQ(Ui.Shown().at(0).HelpContext, 86);
    Dialog.cbVarFunctionChange(index);
    EXPECT_EQ(Dialog.ChosenFunction(), fcSingleArithmetic);
    EXPECT_EQ(Dialog.FormulaButtonCaption, "none");
    ASSERT_TRUE(Dialog.btnReturnClick());
    // Accepting the change also detaches the formula: the stored function is the new one, and a
    // missing key reads as -1 through COALESCE.
    EXPECT_EQ(Stored("SELECT VARFUNCTION || '/' || COALESCE(FORMULAKEY, -1) AS V FROM VARIABLES "
                     "WHERE SERIALNO = " + std::to_string(row) + ";"),
              "Calculate(single)/-1");
}

TEST_F(VarFunctionTest, NoCreatesNothingAndACalculationGetsNoOperands) {
    const std::int32_t timer = Row("Q1", ltPVar, 1, fcTimerGoneOff, ioIn);
    Open(timer, ltPVar);
    // Refusing the formula object is no error. The table stays closed, OK still succeeds and the
    // row is stored without a formula.
    Ui.Answer(mrNo);
    Dialog.btnFormulaClick();
    EXPECT_EQ(Boxes(), std::vector<std::string>{CreateFormulaObjectText});
    EXPECT_FALSE(Dialog.AccessTableVisible);
    ASSERT_TRUE(Dialog.btnReturnClick());
    Dialog.FormClose();
    EXPECT_EQ(Stored("SELECT COALESCE(FORMULAKEY, -1) AS V FROM VARIABLES WHERE SERIALNO = " +
                     std::to_string(timer) + ";"),
              "-1");

    const std::int32_t single = Row("S1", ltOVar, 2, fcSingleArithmetic);
    Open(single, ltOVar);
    Dialog.btnFormulaClick();
    EXPECT_EQ(Boxes(), std::vector<std::string>{CreateFormulaObjectText});
    ASSERT_TRUE(Dialog.btnReturnClick());
    // A single calculation gets its formula object at once, with no operand to pick; the key is
    // set while the operand count stays 0.
    EXPECT_NE(Stored("SELECT COALESCE(FORMULAKEY, -1) AS V FROM VARIABLES WHERE SERIALNO = " +
                     std::to_string(single) + ";"),
              "-1");
    EXPECT_EQ(OperandRows(single), "0");
}

TEST_F(VarFunctionTest, AVariableUsedTwiceIsRefusedAndOneOfTheMemberIsOfferedAgain) {
    const std::int32_t twice = Row("Twice", ltOVar, 7);
    const std::int32_t other = AddMember("Other");
    // A second row over the same access key, placed in another member, makes "Twice" a variable
    // with two uses.
    ASSERT_GT(Data.Variables().InsertInVariables("c", std::stoi(AccessKeyOf(twice)), ioIn, other,
                                                 -1, ltVar, fcNotSpecified, -1, -1),
              0);
    const std::int32_t elsewhere = Var(other, "Elsewhere", "BOOL");
    const std::int32_t used = Row("Used", ltOVar, 5);
    const std::int32_t row = Row("Op1", ltOVar, 1);
    Open(row, ltOVar);

    // Refused outright: the row must still hold its own variable, Op1, afterwards.
    Connect(twice);
    EXPECT_TRUE(Has(Boxes(), std::string(MultipleUsageText)));
    EXPECT_EQ(Data.Variables().GetAccessVar(row).value().Name, "Op1");
    // Once, in another member: refused with its name.
    Ui.ClearShown();
    Connect(elsewhere);
    EXPECT_EQ(Boxes(), std::vector<std::string>{std::string(UsageInMemberText) + " Other"});

    Ui.ClearShown();
    // "Used" has one use, in the row's own member, so the dialog asks instead of refusing.
    Ui.Answer(mrNo);
    Connect(used);
    EXPECT_TRUE(Has(Boxes(), std::string("Variable \"Used\" already used!\n\rReuse this Variable?")));
    // No: the row takes the variable, the other use stays.
    EXPECT_EQ(Data.Variables().GetAccessVar(row).value().Name, "Used");
    EXPECT_EQ(Data.Variables().GetAccessVar(used).value().Name, "Used");
    EXPECT_EQ(Dialog.VarName, "Used");
}

TEST_F(VarFunctionTest, AReusedDeclarationBecomesTheRowsVariableAndCountsOnce) {
    // The FB's declared variable picked for a fresh operation or condition
    // row; the question answered with Retry.
    struct TCase {
        const char* Name;
        TListType Kind;
        const char* RowStatement;       // as the row stands before the pick
        const char* DeclaredStatement;  // of the declaration picked
        const char* Kept;               // the statement afterwards
    } cases[] = {
        {"operation takes the statement", ltOVar, NewVarStatementText, "pump motor on",
         "pump motor on"},
        {"operation keeps what was typed", ltOVar, "run the pump", "pump motor on",
         "run the pump"},
        {"condition keeps what was typed", ltPVar, "start pressed",
         UnspecifiedInFBStatementText, "start pressed"},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ++n;
        const std::string name = "Declared" + std::to_string(n);
        // The declaration is a plain variable with no list number, but its usage already suits the
        // row: output for an operation, input for a condition.
        const std::int32_t declared =
            Var(Member, name, "BOOL", c.Kind == ltOVar ? ioOut : ioIn, ltVar, -1,
                c.DeclaredStatement);
        // Inserted directly and not through Row, because a fresh row has no named variable yet: -1
        // stands in the place of the access key, and n is its number in the list.
        const std::int32_t row =
            Data.Variables().InsertInVariables(c.RowStatement, -1, c.Kind == ltOVar ? ioOut : ioIn,
                                               Member, n, c.Kind, fcNotSpecified, -1, -1);
        ASSERT_GT(row, 0);
        Open(row, c.Kind);
        Ui.Answer(mrRetry);
        Connect(declared);
        // Must hold before the box is read by index, and it also shows that no second question or
        // refusal followed.
        ASSERT_EQ(Ui.Shown().size(), 1u) << ::testing::PrintToString(Boxes());
        EXPECT_EQ(Ui.Shown()[0].Text,
                  "Variable \"" + name + "\" already used!\n\rReuse this Variable?");
        EXPECT_EQ(Ui.Shown()[0].Buttons, (TMsgDlgButtons{mbNo, mbRetry}));
        // The row's placeholder statement gives way to the declaration's "pump motor on" in the
        // first case, whereas "run the pump" and "start pressed" were typed and stay.
        EXPECT_EQ(Dialog.Statement, c.Kept);
        ASSERT_TRUE(Dialog.btnReturnClick());
        Dialog.FormClose();
        // The declaration is now the operation's or condition's variable
        // under its number, the one use of the variable; the fresh row went.
        EXPECT_EQ(Data.Variables().VariablesExist(Member, n, c.Kind), declared);
        // Kind, number and statement are joined into one text, so the first case must read as the
        // operation kind's name followed by /1/pump motor on.
        EXPECT_EQ(Stored("SELECT TRIM(KINDOF) || '/' || VARLISTINDICATOR || '/' || "
                         "VARLISTCOMMENT AS V FROM VARIABLES WHERE SERIALNO = " +
                         std::to_string(declared) + ";"),
                  std::string(strListType[c.Kind]) + "/" + std::to_string(n) + "/" + c.Kept);
        // Counts the old row and any row over the variable together. A result of 1 means that the
        // fresh row is gone and the declaration is the single one left.
        EXPECT_EQ(Stored("SELECT COUNT(*) AS V FROM VARIABLES WHERE SERIALNO = " +
                         std::to_string(row) + " OR ACCESSKEY = " + AccessKeyOf(declared) + ";"),
                  "1");

        // Connected once more: nothing asked, nothing refused.
        Ui.ClearShown();
        Open(declared, c.Kind);
        Connect(declared);
        EXPECT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());
        EXPECT_EQ(Dialog.VarName, name);
        Dialog.btnCancelClick();
        Dialog.FormClose();
        // The next case's kind fills the lists anew.
        Dialog.Functions.clear();
        Dialog.Usages.clear();
    }
}

TEST_F(VarFunctionTest, AVariableOfOneMemberInTwoListsCountsOnce) {
    // An operation sets the flag, a condition asks it: two rows of the
    // member over one variable are one use.
    const std::int32_t set = Row("Flag", ltOVar, 1);
    // The condition starts without a variable of its own and receives Flag by connecting below.
    const std::int32_t asked = Data.Variables().InsertInVariables("flag asked", -1, ioIn, Member, 2,
                                                                  ltPVar, fcNotSpecified, -1, -1);
    Open(asked, ltPVar);
    Ui.Answer(mrRetry);
    Connect(set);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Variable \"Flag\" already used!\n\rReuse this "
                                                "Variable?"});
    ASSERT_TRUE(Dialog.btnReturnClick());
    Dialog.FormClose();
    // Unlike a plain declaration, the picked row is itself a numbered operation, so it is not
    // turned into the condition. Both rows remain, each under its own number, and the condition
    // keeps its statement.
    EXPECT_EQ(Data.Variables().VariablesExist(Member, 1, ltOVar), set);
    EXPECT_EQ(Data.Variables().VariablesExist(Member, 2, ltPVar), asked);
    EXPECT_EQ(Data.Variables().GetAccessVar(asked).value().Name, "Flag");
    EXPECT_EQ(Data.Variables().GetAccessVar(asked).value().Comment, "flag asked");

    Ui.ClearShown();
    Dialog.Functions.clear();
    Dialog.Usages.clear();
    Open(asked, ltPVar);
    // The row already uses Flag, so picking it again asks nothing, even though two rows now share
    // the variable.
    Connect(set);
    EXPECT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());
}

TEST_F(VarFunctionTest, TheFormulaButtonShowsTheFormulaCut) {
    const std::int32_t formula = Data.Formulas().InsertFormula({}, std::string(50, 'y') + "\r\n");
    const std::int32_t row = Row("Calc", ltOVar, 1, fcArithmetic, ioOut, formula);
    Open(row, ltOVar);
    EXPECT_EQ(Dialog.FormulaButtonCaption, std::string(35, 'y'));
    Dialog.btnCancelClick();
    Dialog.FormClose();
    // Opening a row without a formula must replace the caption left by the previous one.
    Open(Row("Plain", ltOVar, 2), ltOVar);
    EXPECT_EQ(Dialog.FormulaButtonCaption, "none");
}

TEST_F(VarFunctionTest, OkRefusesAConstantOperationVariable) {
    const std::int32_t row = Row("Op1", ltOVar, 1);
    Open(row, ltOVar);
    Dialog.PanelClick();
    const auto constant = std::find(Dialog.Usages.begin(), Dialog.Usages.end(), ioConstant);
    Dialog.cbStorageTypeChange(static_cast<int>(constant - Dialog.Usages.begin()));
    EXPECT_FALSE(Dialog.btnReturnClick());
    // Closing is refused as well while the usage is Constant. Both refusals together leave a
    // single box.
    EXPECT_FALSE(Dialog.FormCloseQuery());
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Choose an other USAGE than \"Constant\"! For more "
                                                "Information press the HELP button."});
}

TEST_F(VarFunctionTest, AFailingWriteUndoesOnlyItselfAndIsShown) {
    const std::int32_t row = Row("Op1", ltOVar, 1);
    Open(row, ltOVar);
    Dialog.edStatementChange("kept");
    // This write is expected to fail on its length. The statement written just before must
    // survive, so the failure may undo no more than its own step.
    Dialog.edStatementChange(std::string(2000, 'x'));
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.Shown().front().Kind, mtError);
    EXPECT_EQ(Data.Variables().GetAccessVar(row).value().Comment, "kept");
    Dialog.btnCancelClick();
    // Cancel goes back further than the failed write: the text is the one from before the dialog
    // was opened, not "kept".
    EXPECT_EQ(Dialog.Statement, "statement Op1");
}

}  // namespace
}  // namespace zelk
