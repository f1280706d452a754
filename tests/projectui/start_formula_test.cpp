// The formula builder start dialog over a real embedded project database:
// the operation variable check list with OK and Cancel, insert, edit and
// disconnect, and the process variable found, created or picked.

#include "projectui/formula/start_formula.h"

#include "projectbuild/db_msr_list_fixture.h"

#include <gtest/gtest.h>

namespace zelk::test {
namespace {

// A start dialog whose window runs a script, and whose variable function
// dialog and retry choice record what they were given.
class TScriptedStart final : public TStartFormula {
public:
    // Runs between FormShow and FormClose, so its checks happen inside the FormulaCreate call.
    // When empty, the window opens and closes at once.
    std::function<void(TScriptedStart&)> Script;
    // Captions and Keys grow together, one entry for each opening of the variable function dialog;
    // both empty means that it was not opened.
    std::vector<std::string> Captions;
    std::vector<std::int32_t> Keys;
    // The result of the variable function dialog. The process variable tests leave it false, and
    // the edited statement still comes back to the start dialog.
    bool VarFunctionOk = false;
    // What the user does in the variable function dialog.
    std::function<void(TVarFunction&)> InVarFunction;
    // Optional, so that a choice never offered differs from one offered with an empty list.
    std::optional<std::vector<TKeyedName>> RetryEntries;
    // No value stands for a user who picks nothing.
    std::optional<std::int32_t> RetryChoice;

protected:
    // Replaces the modal loop: the script is called directly, so no window waits for input and
    // FormulaCreate returns as soon as the script is done.
    void ShowModal() override {
        FormShow();
        if (Script)
            Script(*this);
        FormClose();
    }
    // Keeps a copy of the entries for the test and answers with the prepared choice.
    std::optional<std::int32_t> PickRetry(const std::vector<TKeyedName>& entries) override {
        RetryEntries = entries;
        return RetryChoice;
    }
    // Gives the start dialog a runner without a window. The runner writes what it was given into
    // this object, where the test reads it after the runner is gone.
    std::unique_ptr<IVarFunctionRunner> CreateVarFunction() override {
        class TRunner final : public TPlainVarFunction {
        public:
            explicit TRunner(TScriptedStart& owner) : FOwner(owner) {}
            bool ShowModal() override {
                // Caption and key are recorded before the hook runs, so they show what the start
                // dialog passed in even when the hook moves the dialog to another row.
                FOwner.Captions.push_back(Dialog().Caption);
                FOwner.Keys.push_back(Dialog().FVariableKey);
                // Set before the hook, which can therefore still replace it.
                Dialog().Statement = "edited";
                if (FOwner.InVarFunction)
                    FOwner.InVarFunction(Dialog());
                return FOwner.VarFunctionOk;
            }

        private:
            // A reference, so the start dialog must outlive its runner.
            TScriptedStart& FOwner;
        };
        return std::make_unique<TRunner>(*this);
    }
};

// Supplies a start dialog on the member "Conveyor" with the statement "S1". Tests for process
// variables set Mode and ListIndicator themselves; the others run the operation variable check
// list with the default Mode.
class StartFormulaTest : public DBMsrListTest {
protected:
    void SetUp() override {
        DBMsrListTest::SetUp();
        Start.SetDataModule(&Data);
        Start.MemberKey = Member;
        Start.MemberName = "Conveyor";
        Start.Statement = "S1";
    }
    // Copies the list into a vector, which gtest can compare and print.
    std::vector<std::int32_t> Values(const TIntegerList& list) {
        std::vector<std::int32_t> values;
        for (int i = 0; i < list.Count(); ++i)
            values.push_back(list.GetValue(i));
        return values;
    }
    TIntegerList ListOf(std::initializer_list<std::int32_t> values) {
        TIntegerList list;
        for (std::int32_t v : values)
            list.Add(v);
        return list;
    }

    TScriptedStart Start;
};

// Three dialogs over the same three variables, numbered 0, 1 and 2: one left with OK, one with
// Cancel, and one started without a list.
TEST_F(StartFormulaTest, OkDropsNumbersNoLongerOperationVariablesAndCancelKeepsTheList) {
    Var(Member, "o0", "BOOL", ioOut, ltOVar, 0, "zero");
    Var(Member, "o1", "BOOL", ioOut, ltOVar, 1, "one");
    Var(Member, "o2", "BOOL", ioOut, ltOVar, 2, "two");

    // OK without a change rebuilds the list from the check marks: 9 is
    // gone, the item of 0 is not listed and shifts no check mark.
    TIntegerList given = ListOf({2, 9});
    // FormulaCreate can set the caller's pointer, as the last part shows with a null one, so it is
    // given a variable and not an address.
    TIntegerList* list = &given;
    std::vector<std::string> texts;
    std::vector<bool> checks;
    Start.Script = [&](TScriptedStart& s) {
        for (const auto& item : s.Items) {
            texts.push_back(item.Text);
            checks.push_back(item.Checked);
        }
        // Closing is refused until a button has been clicked.
        EXPECT_FALSE(s.FormCloseQuery());
        s.btnReturnClick();
        EXPECT_TRUE(s.FormCloseQuery());
    };
    Start.FormulaCreate(list, false);
    // Number 0 has no item, so index 0 is variable 1 and index 1 is variable 2. Of the given 2 and
    // 9 only 2 finds an item to check, which leaves 2 in the rebuilt list.
    EXPECT_EQ(texts, (std::vector<std::string>{"1: one", "2: two"}));
    EXPECT_EQ(checks, (std::vector<bool>{false, true}));
    EXPECT_EQ(Values(*list), std::vector<std::int32_t>{2});
    // The lock taken for the dialog must be released once FormulaCreate returns.
    EXPECT_EQ(Data.GetLockMode(), lmUnlocked);

    // Cancel gives the list back as it was given, 9 included, and the
    // statement as it was.
    TScriptedStart cancelled;
    cancelled.SetDataModule(&Data);
    cancelled.MemberKey = Member;
    cancelled.Statement = "S1";
    TIntegerList again = ListOf({2, 9});
    list = &again;
    cancelled.Script = [](TScriptedStart& s) {
        // Checks variable 1 and changes the statement, so that Cancel has something to undo in
        // both.
        s.cbOpVarListeClickCheck(0, true);
        s.edCommentChange("typed");
        s.btnCancelClick();
    };
    cancelled.FormulaCreate(list, false);
    EXPECT_EQ(Values(*list), (std::vector<std::int32_t>{2, 9}));
    EXPECT_EQ(cancelled.Statement, "S1");

    // Without a list the dialog gives one back; GetOpVarList needs one.
    TScriptedStart none;
    EXPECT_THROW(none.GetOpVarList(), EAccessViolation);
    none.SetDataModule(&Data);
    none.MemberKey = Member;
    none.Script = [](TScriptedStart& s) {
        // Index 1 is variable 2, because 0 is not listed.
        s.cbOpVarListeClickCheck(1, true);
        s.btnReturnClick();
    };
    TIntegerList* created = nullptr;
    none.FormulaCreate(created, false);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(Values(*created), std::vector<std::int32_t>{2});
    // The same object, not a copy: a change through either is seen through the other.
    EXPECT_EQ(&none.GetOpVarList(), created);
}

// Starts from variable 3 alone and an empty list; the script then inserts, edits and disconnects
// within one dialog.
TEST_F(StartFormulaTest, InsertEditAndDisconnectOperationVariables) {
    Var(Member, "o3", "BOOL", ioOut, ltOVar, 3, "three");
    TIntegerList given;
    TIntegerList* list = &given;
    int disconnected = 0;
    Start.OnDisconnectOpVar = [&](void*) { ++disconnected; };
    Start.Script = [&](TScriptedStart& s) {
        // Nothing chosen.
        s.btnEditVariableClick();
        // ItemIndex has not been set yet. Both actions refuse, each with its own text.
        s.actDeleteOVarExecute();
        // A failing ASSERT ends only the script; FormClose and the checks after FormulaCreate
        // still run.
        ASSERT_EQ(Ui.Shown().size(), 2u);
        EXPECT_EQ(Ui.Shown()[0].Text, "Please choose a variable.");
        EXPECT_EQ(Ui.Shown()[1].Text, "No Variable selected!");

        // With 3 as the only number in use, the new variable gets 4.
        s.btnInsertOVariableClick();
        ASSERT_EQ(s.Items.size(), 2u);
        EXPECT_EQ(s.Items[1].Text, "New_Operation_Variable");
        EXPECT_EQ(s.Items[1].Number, 4);
        // The new row carries the texts of an operation variable.
        const std::int32_t key = Data.Variables().VariablesExist(Member, 4, ltOVar);
        ASSERT_GT(key, 0);
        std::string usage;
        Data.Variables().GetStorageTypeAsStringFromIndex(key, usage);
        EXPECT_EQ(usage, "Output");

        s.ItemIndex = 1;
        s.VarFunctionOk = true;
        s.btnEditVariableClick();
        EXPECT_EQ(s.Captions, std::vector<std::string>{"Operation Variables"});
        EXPECT_EQ(s.Keys, std::vector<std::int32_t>{key});
        // The number of the edited variable, not its index 1 or its row key.
        EXPECT_EQ(s.ListIndicator, 4);

        // Index 0 is variable 3, the one that existed before.
        s.ItemIndex = 0;
        s.actDeleteOVarExecute();
        EXPECT_EQ(s.DisconnectedOpVar, 3);
        EXPECT_EQ(disconnected, 1);
        ASSERT_EQ(s.Items.size(), 1u);
        // With 3 gone, variable 4 has moved up to index 0.
        s.cbOpVarListeClickCheck(0, true);
        s.btnReturnClick();
    };
    Start.FormulaCreate(list, false);
    EXPECT_EQ(Values(*list), std::vector<std::int32_t>{4});
    // Disconnecting deletes the stored variable and not just its item.
    EXPECT_EQ(Data.Variables().VariablesExist(Member, 3, ltOVar), -1);
}

// Variable 5 exists in the process variable list, so its key goes straight to the function dialog
// and no question is shown.
TEST_F(StartFormulaTest, ExistingProcessVariableOpensTheFunctionDialogWithoutAsking) {
    const std::int32_t pv = Var(Member, "pv", "BOOL", ioIn, ltPVar, 5, "process");
    Start.Mode = ltPVar;
    Start.ListIndicator = 5;
    TIntegerList* list = nullptr;
    Start.FormulaCreate(list, false);
    EXPECT_TRUE(Ui.Shown().empty());
    EXPECT_EQ(Start.Captions, std::vector<std::string>{"Process Variables"});
    EXPECT_EQ(Start.Keys, std::vector<std::int32_t>{pv});
    EXPECT_EQ(Start.Statement, "edited");
    EXPECT_EQ(Data.GetLockMode(), lmUnlocked);
}

TEST_F(StartFormulaTest, MissingProcessVariableIsCreatedOrPicked) {
    // Yes: a new process variable with the object's identifier.
    Start.Mode = ltPVar;
    // No variable has the number 8, which leads to the question. The answer must be set
    // beforehand, as the question comes up inside FormulaCreate.
    Start.ListIndicator = 8;
    TIntegerList* list = nullptr;
    Ui.Answer(mrYes);
    Start.FormulaCreate(list, false);
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.Shown()[0].Text,
              "Actual Variable does not exist!\n\rCreate new Process Variable or retry Existing?");
    // The created row carries the number asked for, and the function dialog then opens on that
    // row.
    const std::int32_t created = Data.Variables().VariablesExist(Member, 8, ltPVar);
    ASSERT_GT(created, 0);
    EXPECT_EQ(Start.Keys, std::vector<std::int32_t>{created});
}

TEST_F(StartFormulaTest, RetryOverRowsOfListIndicatorMinusOneOffersAnEmptyChoice) {
    // This row counts as an existing process variable, so the choice is offered, but its number -1
    // keeps it out of the entries.
    Var(Member, "loose", "BOOL", ioIn, ltPVar, -1, "loose");
    Start.Mode = ltPVar;
    Start.ListIndicator = 8;
    TIntegerList* list = nullptr;
    Ui.Answer(mrRetry);
    Start.FormulaCreate(list, false);
    ASSERT_TRUE(Start.RetryEntries.has_value());
    // Offered but empty, and nothing picked: the function dialog stays closed and the statement
    // keeps "S1".
    EXPECT_TRUE(Start.RetryEntries->empty());
    EXPECT_TRUE(Start.Captions.empty());
    EXPECT_EQ(Start.Statement, "S1");

    // No process variable at all: said so, nothing opened.
    TScriptedStart other;
    other.SetDataModule(&Data);
    // A new member without variables, so there is nothing a retry could offer.
    other.MemberKey = AddMember("Empty");
    other.Mode = ltPVar;
    Ui.Answer(mrRetry);
    other.FormulaCreate(list, false);
    EXPECT_EQ(Ui.Shown().back().Text, "Variables do not exist yet!");
    EXPECT_FALSE(other.RetryEntries.has_value());
}

// The hook deletes the row being edited and moves the dialog to variable 2. The start dialog must
// then follow the key the dialog ends on, not the one it was opened with.
TEST_F(StartFormulaTest, AnOperationVariableReusedInTheDialogIsSetInsteadOfTheEditedOne) {
    const std::int32_t edited = Var(Member, "o1", "BOOL", ioOut, ltOVar, 1, "one");
    const std::int32_t other = Var(Member, "o2", "BOOL", ioOut, ltOVar, 2, "two");
    TIntegerList given = ListOf({1});
    TIntegerList* list = &given;
    // Retry on "Reuse this Variable?" over a variable of the same list: the
    // edited row goes, the other one becomes the dialog's row.
    Start.InVarFunction = [&](TVarFunction& dialog) {
        ASSERT_TRUE(Data.Variables().DeleteVariables(edited));
        dialog.GetVariableID(other);
    };
    Start.VarFunctionOk = true;
    Start.Script = [&](TScriptedStart& s) {
        s.ItemIndex = 0;
        s.btnEditVariableClick();
        // Two items became one: variable 1 was deleted and variable 2 stays.
        ASSERT_EQ(s.Items.size(), 1u);
        EXPECT_EQ(s.Items[0].Number, 2);
        // The check mark passes from 1 to 2, so the given list of 1 comes back as 2.
        EXPECT_TRUE(s.Items[0].Checked);
        s.btnReturnClick();
    };
    Start.FormulaCreate(list, false);
    EXPECT_EQ(Values(*list), std::vector<std::int32_t>{2});
}

}  // namespace
}  // namespace zelk::test
