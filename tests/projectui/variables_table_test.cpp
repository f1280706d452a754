// The variables table view over a real embedded project database: the
// filter by member, kind and function, the ordering, the variable function
// dialog and deleting a row.

#include "projectui/tables/variables_table.h"

#include "projectbuild/db_msr_list_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace zelk::test {
namespace {

// A view whose variable function dialog records what it was given.
class TRecordingTable final : public TVariablesTable {
public:
    // The values are copied out of the runner while it is being shown, so tests can still read
    // them after the table has let the runner go.
    struct TShown {
        TListType Kind;
        std::string Caption;
        std::int32_t HelpContext;
        std::int32_t VariableKey;
    };
    std::vector<TShown> Shown;
    // These are the answers the two pick dialogs give. Left empty they stand for Cancel, which is
    // the state each new table starts in.
    std::optional<std::int32_t> Access;
    std::optional<std::string> Member;

protected:
    std::optional<std::int32_t> PickAccess(std::int32_t) override { return Access; }
    std::optional<std::string> PickMember(const std::string&) override { return Member; }
    // The runner writes into this table's own Shown list through a reference, so it must not
    // outlive the table that created it.
    std::unique_ptr<IVarFunctionRunner> CreateVarFunction() override {
        class TRunner final : public TPlainVarFunction {
        public:
            explicit TRunner(std::vector<TShown>& shown) : FShown(shown) {}
            bool ShowModal() override {
                // Recording happens inside ShowModal, so an entry holds what the table had set up
                // by the time it opened the dialog. An empty Shown list therefore means that no
                // dialog was opened.
                FShown.push_back({Dialog().FListKind, Dialog().Caption, FHelp[0], Dialog().FVariableKey});
                return false;
            }

        private:
            std::vector<TShown>& FShown;
        };
        return std::make_unique<TRunner>(Shown);
    }
};

class VariablesTableTest : public DBMsrListTest {
protected:
    // The base fixture comes first, since the members and variables are inserted through it. The
    // table is attached last, so that FormShow already finds the four rows and both members.
    void SetUp() override {
        DBMsrListTest::SetUp();
        Press = AddMember("Press");
        // Conveyor: two operation variables (one a timer output), one
        // process variable; Press: one operation variable with the timer.
        Op2 = Var(Member, "op2", "BOOL", ioOut, ltOVar, 2, "second", fcTimerGoneOff);
        // The list indicator 1 is inserted after the 2 of op2. Insertion order and indicator order
        // thus differ, which the ordering test depends on.
        Op1 = Var(Member, "op1", "BOOL", ioOut, ltOVar, 1, "first", fcNotSpecified);
        // It carries the same function as op2 and pop, so a filter by function alone would leave
        // three rows and could not pass for the combined filter.
        PVar = Var(Member, "pv", "BOOL", ioIn, ltPVar, 7, "process", fcTimerGoneOff);
        PressOp = Var(Press, "pop", "BOOL", ioOut, ltOVar, 3, "press", fcTimerGoneOff);
        Table.SetDataModule(&Data);
        Table.FormShow();
    }

    // Walks the view's own cursor to the end. A test that acts on a row afterwards has to call
    // Navigate or Locate again. The set makes the comparison independent of the order of the rows.
    std::set<std::int32_t> Shown() {
        std::set<std::int32_t> keys;
        TProjectDataSet& rows = *Table.Rows();
        for (rows.First(); !rows.Eof(); rows.Next())
            keys.insert(rows.AsInteger("SERIALNO"));
        return keys;
    }
    // Keeps the sequence the query delivers, for the test in which the order itself is the result.
    // It moves the cursor just as Shown does.
    std::vector<std::int32_t> ShownInOrder() {
        std::vector<std::int32_t> keys;
        TProjectDataSet& rows = *Table.Rows();
        for (rows.First(); !rows.Eof(); rows.Next())
            keys.push_back(rows.AsInteger("SERIALNO"));
        return keys;
    }
    // Setting the box alone is not enough: the click handler is what carries the boxes over into
    // the component's VarFilterOptions, so both steps belong together and in this order.
    void Check(TVarFilterItem item, bool on) {
        Table.FilterChecks[item] = on;
        Table.frmchkFilterOptionsClickCheck();
    }
    // Uses EXPECT because the ASSERT macros need a function returning void. With an unknown text
    // the failure is noted and the negative index still goes back to the caller.
    static int IndexOf(const TDropDownList& list, const std::string& text) {
        const int index = list.IndexOf(text);
        EXPECT_GE(index, 0) << text;
        return index;
    }

    // All keys are zero until SetUp fills them. Press is a member key, to be compared with
    // MEMBERKEY, while the others are SERIALNO values of variable rows.
    std::int32_t Press = 0, Op1 = 0, Op2 = 0, PVar = 0, PressOp = 0;
    TRecordingTable Table;
};

TEST_F(VariablesTableTest, ShowsEveryRowUnfilteredWithValueListsFilled) {
    // A resource member is listed by its resource's name.
    const std::int32_t resourceMember = AddMember("ResMember", etResource);
    // The member was added after FormShow had filled the value lists, so they have to be searched
    // again before it can appear.
    Table.SearchNewMember();
    EXPECT_EQ(Table.MemberValues.Items[Table.MemberValues.IndexOf("Res")].Key, resourceMember);
    EXPECT_LT(Table.MemberValues.IndexOf("ResMember"), 0);
    EXPECT_EQ(Shown(), (std::set<std::int32_t>{Op1, Op2, PVar, PressOp}));
    EXPECT_EQ(Table.FilterCaption, "Filter OFF");
    EXPECT_EQ(Table.Memo.front(), "Variables Table : unfiltered");
    EXPECT_EQ(Table.KindValues.Items.size(), 4u);
    EXPECT_EQ(Table.FunctionValues.Items.size(), 15u);
    EXPECT_GE(Table.MemberValues.IndexOf("Conveyor"), 0);
    EXPECT_EQ(Table.MemberValues.Items[Table.MemberValues.IndexOf("Press")].Key, Press);
    // The access variable of the current row.
    ASSERT_TRUE(Table.Rows()->Locate("SERIALNO", std::to_string(Op2)));
    // The access row follows the current row of the view. Shown has left the cursor at the end,
    // hence the Locate before it.
    ASSERT_EQ(Table.AccessRow()->RecordCount(), 1);
    EXPECT_EQ(Table.AccessRow()->FieldByName("NAME"), "op2");
}

// Each condition takes rows away: the member Conveyor leaves op1, op2 and pv, the kind leaves op1
// and op2, and the timer function leaves op2 alone. A filter joining the conditions with OR would
// show all four rows.
TEST_F(VariablesTableTest, MemberKindAndFunctionTogetherGiveTheRowsMatchingAll) {
    Check(fiMember, true);
    Check(fiKind, true);
    Check(fiFunction, true);
    Table.fvMemberChange(IndexOf(Table.MemberValues, "Conveyor"));
    Table.fvKindChange(IndexOf(Table.KindValues, "Operation Variable"));
    Table.fvFunctionChange(IndexOf(Table.FunctionValues, "Timer Output Q"));
    Table.actSetFilterExecute();
    EXPECT_EQ(Shown(), (std::set<std::int32_t>{Op2}));
    EXPECT_EQ(Table.FilterCaption, "Filter ON");
    EXPECT_EQ(Table.Memo.front(), "Variables Table : filtered");
    // Conditions in the order member, kind, function, values bound.
    const std::string sql = Table.SelectText();
    EXPECT_LT(sql.find("MEMBERKEY = :aMember"), sql.find("KINDOF = :aKind"));
    EXPECT_LT(sql.find("KINDOF = :aKind"), sql.find("VARFUNCTION = :aFunction"));
    // The chosen kind must reach the query as a parameter, so its text may not turn up in the
    // statement.
    EXPECT_EQ(sql.find("Operation Variable"), std::string::npos);

    // Pressed again: every row, switch off.
    Table.actSetFilterExecute();
    EXPECT_EQ(Shown().size(), 4u);
    EXPECT_EQ(Table.FilterCaption, "Filter OFF");
    // The shared variables data set is left without a client filter.
    EXPECT_FALSE(Data.Q_VARIABLES().Filtered());
}

TEST_F(VariablesTableTest, AnOptionWithoutValueOrNoOptionFiltersNothing) {
    // Kind enabled, no kind chosen.
    Check(fiKind, true);
    // The caption follows the switch and not the number of conditions: it says ON although all
    // four rows remain, because an enabled option without a value adds no condition.
    Table.actSetFilterExecute();
    EXPECT_EQ(Shown().size(), 4u);
    EXPECT_EQ(Table.FilterCaption, "Filter ON");
    Table.actSetFilterExecute();

    // No option: only the caption and the memo line change.
    Check(fiKind, false);
    EXPECT_TRUE(Data.Sets().VarFilterOptions.Empty());
    // Taken with the switch off and the options empty, to prove below that switching on leaves the
    // statement exactly as it was.
    const std::string before = Table.SelectText();
    Table.actSetFilterExecute();
    EXPECT_EQ(Table.FilterCaption, "Filter ON");
    EXPECT_EQ(Table.Memo.front(), "Variables Table : filtered");
    EXPECT_EQ(Table.SelectText(), before);
    EXPECT_EQ(Shown().size(), 4u);
    Table.actSetFilterExecute();
    EXPECT_EQ(Table.FilterCaption, "Filter OFF");
    EXPECT_EQ(Table.Memo.front(), "Variables Table : unfiltered");
}

TEST_F(VariablesTableTest, MemberChoiceIsKeptInTheComponentWithoutFilterAndRestoredOnShow) {
    Check(fiMember, true);
    Table.fvMemberChange(IndexOf(Table.MemberValues, "Press"));
    // The choice reaches the shared settings as soon as it is made. Pressing the filter action is
    // not needed for that, and the switch stays off.
    EXPECT_EQ(Data.Sets().ActiveMemberID, Press);
    EXPECT_FALSE(Table.GetFilterSwitch());
    EXPECT_TRUE(Data.Sets().VarFilterOptions.Contains(vfMember));

    // A new view shows the option as the user left it, unfiltered, the
    // member of its first row chosen.
    TRecordingTable again;
    // Both tables work on the same Data, and that is the only way the second can learn of the
    // option set in the first.
    again.SetDataModule(&Data);
    again.FormShow();
    EXPECT_TRUE(again.FilterChecks[fiMember]);
    EXPECT_TRUE(again.MemberValues.Enabled);
    EXPECT_FALSE(again.KindValues.Enabled);
    EXPECT_FALSE(again.GetFilterSwitch());
    // The member shown comes from the row under the cursor and not from the Press chosen earlier,
    // so the expected key is read from that row.
    EXPECT_EQ(again.MemberValues.Key(), again.Rows()->AsInteger("MEMBERKEY"));
}

TEST_F(VariablesTableTest, OrderByListIndicatorNeedsTheFilterAndOrdersOnce) {
    // With the switch off the action asks for a filter first. The single message recorded here is
    // the whole effect checked.
    Table.actOrderByListIndicatorExecute();
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.Shown()[0].Text, "Please Set Filters before!");

    Check(fiMember, true);
    Table.fvMemberChange(IndexOf(Table.MemberValues, "Conveyor"));
    Table.actSetFilterExecute();
    Table.actOrderByListIndicatorExecute();
    // The second call is deliberate: a clause appended each time would give two ORDER BY in the
    // statement, which the search from first + 1 would find.
    Table.actOrderByListIndicatorExecute();
    const std::string sql = Table.SelectText();
    const std::size_t first = sql.find("ORDER BY");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(sql.find("ORDER BY", first + 1), std::string::npos);
    // The indicators are 1, 2 and 7, so op1 precedes op2 although it was inserted later. The row
    // of Press, with indicator 3, is kept out by the member filter.
    EXPECT_EQ(ShownInOrder(), (std::vector<std::int32_t>{Op1, Op2, PVar}));
}

TEST_F(VariablesTableTest, FunctionDialogOpensForOperationAndProcessVariablesOnly) {
    struct TCase {
        std::int32_t Row;
        bool Opens;
        const char* Caption;
        std::int32_t Help;
    };
    // Created without a list kind, so it is neither an operation nor a process variable and the
    // dialog has no form for it.
    const std::int32_t plain = Var(Member, "plain", "BOOL");
    const TCase cases[] = {{Op2, true, "Operation Variables", 168},
                           {PVar, true, "Process Variables", 184},
                           {plain, false, "", 0}};
    // The plain variable was inserted after the view had been opened. Without loading again,
    // Navigate would not find its row.
    Table.BtnLoadVariablesClick();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Row);
        // The list grows with every dialog, so it is emptied per case to keep index 0 the dialog
        // of this case.
        Table.Shown.clear();
        ASSERT_TRUE(Table.Navigate(c.Row));
        Table.actVarFctDlgExecute();
        ASSERT_EQ(Table.Shown.size(), c.Opens ? 1u : 0u);
        if (c.Opens) {
            EXPECT_EQ(Table.Shown[0].Caption, c.Caption);
            EXPECT_EQ(Table.Shown[0].HelpContext, c.Help);
            EXPECT_EQ(Table.Shown[0].VariableKey, c.Row);
            // Back on the row afterwards.
            EXPECT_EQ(Table.Rows()->AsInteger("SERIALNO"), c.Row);
            EXPECT_EQ(Data.Sets().VariablesBookmark, c.Row);
        }
    }
}

TEST_F(VariablesTableTest, RowWhoseMemberIsMissingOpensNoDialogAndKeepsTheBookmark) {
    // An arbitrary mark that belongs to no row of this test. Finding it unchanged at the end shows
    // that the refused dialog did not write the bookmark.
    Data.Sets().VariablesBookmark = 4711;
    ASSERT_TRUE(Table.Navigate(Op1));
    // Point the row at a member that does not exist (no foreign key on the
    // view's column is checked by the view).
    Table.ViewMemberKeyActionExecute();  // Cancel: nothing
    EXPECT_EQ(Table.Rows()->State(), dsBrowse);
    // The picker now answers with a key no member has. The action puts it into the field and
    // leaves the row in editing, unposted, so the dialog action below meets a row whose member
    // cannot be found.
    Table.Member = "999999";
    Table.ViewMemberKeyActionExecute();
    EXPECT_EQ(Table.Rows()->State(), dsEdit);
    EXPECT_EQ(Table.Rows()->FieldByName("MEMBERKEY"), "999999");
    Table.actVarFctDlgExecute();
    EXPECT_TRUE(Table.Shown.empty());
    EXPECT_EQ(Data.Sets().VariablesBookmark, 4711);
}

TEST_F(VariablesTableTest, DeletingAVariableAFormulaUsesAsksAndNamesTheFormula) {
    // The variable Sum owns a formula with op1 as its operand, so op1 is in use when its deletion
    // is asked for.
    const std::int32_t owner = Owner(Member, "Sum", fcArithmetic, "op1 + 1", {Op1});
    const std::int32_t formula = std::stoi(
        Value("SELECT FORMULAKEY FROM VARIABLES WHERE SERIALNO = ?", {std::int64_t{owner}}));
    Table.BtnLoadVariablesClick();
    ASSERT_TRUE(Table.Navigate(Op1));

    // The answer has to be queued before the action runs, as the question is asked and answered
    // within that call.
    Ui.Answer(mrNo);
    Table.actDeleteVariableExecute();
    ASSERT_EQ(Ui.Shown().size(), 1u);
    const std::string question = Ui.Shown()[0].Text;
    EXPECT_NE(question.find("Formula " + std::to_string(formula) + " of \"Sum\""),
              std::string::npos)
        << question;
    EXPECT_EQ(Shown().count(Op1), 1u);

    // Read from outside: the operand row still holds the variable.
    Data.Disconnect();
    // Both connections are given up before isql, a separate process, opens the database file. Db
    // is attached again once the output has been collected.
    Db.Detach();
    const std::string output =
        RunIsql(Folder, Path,
                "SELECT VARIABLESKEY FROM FORMULAVARIABLES WHERE FORMULAKEY = " +
                    std::to_string(formula) + ";");
    Db.Attach(Path);
    EXPECT_EQ(ListValues(output, "VARIABLESKEY"), std::vector<std::string>{std::to_string(Op1)});
}

// The counterpart to the refused deletion: pop is used by no formula, and after Yes it must be
// gone both from the view and from the table in the database.
TEST_F(VariablesTableTest, DeletingAfterYesRemovesTheRow) {
    ASSERT_TRUE(Table.Navigate(PressOp));
    Ui.Answer(mrYes);
    Table.actDeleteVariableExecute();
    EXPECT_EQ(Shown().count(PressOp), 0u);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM VARIABLES WHERE SERIALNO = ?", {std::int64_t{PressOp}}),
              "0");
}

TEST_F(VariablesTableTest, DeletesTheDatabaseRefusesAreShown) {
    // A formula object no variable uses any more.
    const std::int32_t owner = Owner(Member, "Sum", fcArithmetic, "op1 + 1", {Op1});
    // The key has to be read now. The row of the owner is the one place this test can get it from,
    // and the next step deletes that row.
    const std::string formula =
        Value("SELECT FORMULAKEY FROM VARIABLES WHERE SERIALNO = ?", {std::int64_t{owner}});
    ASSERT_TRUE(Data.Variables().DeleteVariables(owner));
    std::vector<TMessageLine> sent;
    Data.OnMessages = RecordMessages(sent);
    Table.BtnLoadVariablesClick();
    ASSERT_TRUE(Table.Navigate(PressOp));

    // Another user holds both rows: neither can be deleted now.
    TFbTransaction holder(Db);
    holder.Execute("UPDATE VARIABLES SET VARLISTCOMMENT = 'held' WHERE SERIALNO = ?",
                   {std::int64_t{PressOp}});
    holder.Execute("UPDATE FORMULACOMPARTMENT SET NAME = 'held' WHERE SERIALNO = ?",
                   {std::stoll(formula)});
    Ui.Answer(mrYes);
    Table.actDeleteVariableExecute();
    // The first message is the question answered with Yes, the second the error. The row must
    // still be listed after it.
    ASSERT_EQ(Ui.Shown().size(), 2u);
    EXPECT_EQ(Ui.Shown()[1].Text, "[Error] Variable not deleted!");
    EXPECT_EQ(Shown().count(PressOp), 1u);

    // This failure is reported through OnMessages and not as a dialog, so it is looked for in the
    // collected lines.
    Table.btnDelUnusedFormulaClick();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), (TMessageLine{flError, "[Error] Not all Formula Objects deleted!"}));
    holder.Rollback();
}

TEST_F(VariablesTableTest, TheRowsEditsArePostedByTheNavigatorOrCancelled) {
    ASSERT_TRUE(Table.Navigate(Op1));
    // Read-only fields take nothing.
    Table.SetRowField(TVariablesColumns::MemberKey, std::to_string(Press));
    Table.SetRowField(TVariablesColumns::ListIndicator, "9");
    // A refused field must not even start an edit, otherwise leaving the row would post a change
    // nobody made.
    EXPECT_EQ(Table.Rows()->State(), dsBrowse);

    Table.SetRowField(TVariablesColumns::Statement, "opens the valve");
    Table.FunctionEditChange(IndexOf(Table.FunctionEdit, "Timer Output Q"));
    Table.UsageEditChange(IndexOf(Table.UsageEdit, "Input"));
    EXPECT_EQ(Table.Rows()->State(), dsEdit);
    // One Post writes all three pending changes. The queries that follow read the database and not
    // the view, so they see what was really stored.
    ASSERT_TRUE(Table.Post());
    EXPECT_EQ(Table.Rows()->State(), dsBrowse);
    const TFbParams key = {std::int64_t{Op1}};
    EXPECT_EQ(Value("SELECT VARLISTCOMMENT FROM VARIABLES WHERE SERIALNO = ?", key),
              "opens the valve");
    EXPECT_EQ(Value("SELECT VARFUNCTION FROM VARIABLES WHERE SERIALNO = ?", key),
              "Timer Output Q");
    EXPECT_EQ(Value("SELECT VARSTORAGETYPE FROM VARIABLES WHERE SERIALNO = ?", key), "Input");

    // Cancel: the row shows and keeps what was stored.
    Table.SetRowField(TVariablesColumns::Statement, "typed and dropped");
    Table.Cancel();
    EXPECT_EQ(Table.Rows()->FieldByName("VARLISTCOMMENT"), "opens the valve");

    // Moving to another row posts what is pending, as leaving a row does.
    Table.SetRowField(TVariablesColumns::CoupledVariable, std::to_string(Op2));
    ASSERT_TRUE(Table.Navigate(PVar));
    EXPECT_EQ(Value("SELECT COUPLEDVARIABLE FROM VARIABLES WHERE SERIALNO = ?", key),
              std::to_string(Op2));
}

TEST_F(VariablesTableTest, ARefusedPostIsReportedAndKeepsTheRowInEditing) {
    struct TCase {
        TDataSetColumn Column;
        const char* Field;
        std::string Text;
    };
    using C = TVariablesColumns;
    const TCase cases[] = {{C::FormulaKey, "FORMULAKEY", "999999"},  // no such formula
                           {C::CoupledVariable, "COUPLEDVARIABLE", "999999"},
                           {C::Statement, "VARLISTCOMMENT", ""}};
    std::vector<TMessageLine> sent;
    Data.OnMessages = RecordMessagesFrom(&Table, sent);
    ASSERT_TRUE(Table.Navigate(Op2));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Field);
        sent.clear();
        // CAST and COALESCE bring key and text columns to one comparable string, with a NULL
        // column reading as 'null'. The same query after Cancel must give the same string.
        const std::string before =
            Value(std::string("SELECT COALESCE(CAST(") + c.Field +
                      " AS VARCHAR(64)), 'null') FROM VARIABLES WHERE SERIALNO = ?",
                  {std::int64_t{Op2}});
        Table.SetRowField(c.Column, c.Text);
        EXPECT_FALSE(Table.Post());
        EXPECT_EQ(Table.Rows()->State(), dsEdit);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].Kind, flError);
        // Searching backwards from position 0 can match at the very start only, so this checks the
        // prefix and leaves the rest of the text open.
        EXPECT_EQ(sent[0].Text.rfind("[Error] ", 0), 0u) << sent[0].Text;
        // Ends the edit that the refused Post left open, so that the next case starts from the
        // stored row.
        Table.Cancel();
        EXPECT_EQ(Value(std::string("SELECT COALESCE(CAST(") + c.Field +
                            " AS VARCHAR(64)), 'null') FROM VARIABLES WHERE SERIALNO = ?",
                        {std::int64_t{Op2}}),
                  before);
    }
    // The transaction is still usable: a good edit goes through.
    Table.SetRowField(TVariablesColumns::Statement, "still writable");
    EXPECT_TRUE(Table.Post());
}

// The table is used without SetDataModule. Each operation has its own try block, so one that
// raises does not keep the others from being run.
TEST_F(VariablesTableTest, EveryOperationNeedsTheComponent) {
    TVariablesTable none;
    for (const auto& operation : std::vector<std::function<void()>>{
             [&] { none.FormShow(); }, [&] { none.actSetFilterExecute(); },
             [&] { none.btnDelUnusedFormulaClick(); }, [&] { none.actVarFctDlgExecute(); }}) {
        try {
            operation();
            // ADD_FAILURE lets the loop go on to the remaining operations, where FAIL would end
            // the test at the first one.
            ADD_FAILURE() << "nothing raised";
        } catch (const EAccessViolation& e) {
            EXPECT_EQ(e.Message(), "DataModule not initialized!");
        }
    }
}

}  // namespace
}  // namespace zelk::test
