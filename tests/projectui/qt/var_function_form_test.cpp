// The variable function dialog's window offscreen over a real project
// database: closing only by OK or Cancel, a typed statement stored at once
// and undone by Cancel, OK refusing a constant operation variable, and the
// FB's output reused as the operation's variable.

#include "projectui/qt/var_function_form.h"

#include "projectbuild/db_msr_list_fixture.h"
#include "projectui/insert_member_handler.h"
#include "shared/qt/qt_test_environment.h"
#include "shared/qt/window_helpers.h"

#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zelk {
namespace {

class VarFunctionFormTest : public test::DBMsrListTest {
protected:
    void SetUp() override {
        DBMsrListTest::SetUp();
        Data.OnMessages = [](TProjectMsgFlags, const std::string&, void*) {};
        Row = Var(Member, "Op1", "BOOL", ioOut, ltOVar, 1, "opening");
    }
    void TearDown() override {
        Dialog.reset();
        DBMsrListTest::TearDown();
    }

    void Show() {
        Dialog = std::make_unique<TVarFunctionForm>();
        Dialog->OnInsertMember = Members.Handler();
        Dialog->SetDataModule(&Data);
        ASSERT_EQ(Dialog->GetVariableID(Row), Row);
        Dialog->FListKind = ltOVar;
        Dialog->FMemberKey = Member;
        Dialog->FMemberName = "Conveyor";
        Dialog->show();
        Ui.ClearShown();
    }
    template <class T>
    T& Child(const char* name) { return zelk::Child<T>(*Dialog, name); }
    void Click(const char* button) { zelk::Click(*Dialog, button); }
    std::string StoredRow(const char* column) {
        const auto values = test::ListValues(
            Isql(std::string("SELECT v.") + column + " AS V FROM VARIABLES v WHERE v.SERIALNO = " +
                 std::to_string(Row) + ";"),
            "V");
        return values.empty() ? "<no row>" : values.front();
    }

    test::TInsertMemberHandler Members{Data};
    std::unique_ptr<TVarFunctionForm> Dialog;
    std::int32_t Row = -1;
};

TEST_F(VarFunctionFormTest, TypedChangesAreStoredAtOnceAndCancelUndoesThem) {
    Show();
    QLineEdit& statement = Child<QLineEdit>("edStatement");
    EXPECT_EQ(statement.text(), QStringLiteral("opening"));
    EXPECT_EQ(Child<QLineEdit>("edVarName").text(), QStringLiteral("Op1"));

    // The close box before OK or Cancel keeps the window open.
    Dialog->close();
    EXPECT_TRUE(Dialog->isVisible());

    QTest::mouseClick(&statement, Qt::LeftButton);
    QTest::keyClick(&statement, Qt::Key_End);
    QTest::keyClicks(&statement, QStringLiteral(" typed"));
    // Stored at once in the dialog's transaction.
    EXPECT_EQ(Data.Variables().GetAccessVar(Row).value().Comment,
              "opening typed");
    QComboBox& usage = Child<QComboBox>("cbStorageType");
    usage.setFocus();
    QTest::keyClick(&usage, Qt::Key_Down);
    EXPECT_EQ(Data.Variables().GetAccessVar(Row).value().Usage, "Input/Output");

    Click("btnCancel");
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_EQ(statement.text(), QStringLiteral("opening"));
    EXPECT_EQ(StoredRow("VARLISTCOMMENT"), "opening");
    EXPECT_EQ(StoredRow("VARSTORAGETYPE"), "Output");
}

TEST_F(VarFunctionFormTest, OkKeepsAConstantOperationVariableOpen) {
    Show();
    QComboBox& usage = Child<QComboBox>("cbStorageType");
    // Chosen with the keys after a click into the panel.
    QTest::mouseClick(&Child<QLineEdit>("edMeasurement"), Qt::LeftButton);
    usage.setFocus();
    QTest::keyClick(&usage, Qt::Key_Up);
    ASSERT_EQ(usage.currentText(), QStringLiteral("Constant"));
    Click("btnReturn");
    EXPECT_TRUE(Dialog->isVisible());
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.Shown().front().Text,
              "Choose an other USAGE than \"Constant\"! For more Information press the HELP "
              "button.");
    // Another usage, and OK commits.
    QTest::keyClick(&usage, Qt::Key_Down);
    QTest::keyClick(&usage, Qt::Key_Down);
    Click("btnReturn");
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_EQ(StoredRow("VARSTORAGETYPE"), "Input/Output");
}

TEST_F(VarFunctionFormTest, TheFBsOutputReusedStaysTheOperationsVariable) {
    Var(Member, "Pump", "BOOL", ioOut, ltVar, -1, "pump motor on");
    Show();
    Click("btnSelectVariable");
    auto& grid = *Dialog->findChild<QTableView*>(QStringLiteral("frmDBGrid1"));
    const int column = Data.Q_ACCESS().FieldIndex("VARNAME");
    int pump = -1;
    for (int row = 0; row < grid.model()->rowCount(); ++row)
        if (grid.model()->index(row, column).data().toString().trimmed() == "Pump")
            pump = row;
    ASSERT_GE(pump, 0);
    const QModelIndex at = grid.model()->index(pump, column);
    grid.scrollTo(at);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(at).center());
    Ui.Answer(mrRetry);
    Click("frmbtnOnSingleResult");
    ASSERT_EQ(Ui.Shown().size(), 1u) << Ui.LastText();
    EXPECT_EQ(Ui.Shown()[0].Text, "Variable \"Pump\" already used!\n\rReuse this Variable?");
    EXPECT_EQ(Child<QLineEdit>("edVarName").text(), QStringLiteral("Pump"));
    // The statement typed before is the user's own and stays.
    EXPECT_EQ(Child<QLineEdit>("edStatement").text(), QStringLiteral("opening"));
    Click("btnReturn");
    EXPECT_FALSE(Dialog->isVisible());
    // The declaration is the operation's variable 1 now, the one use of
    // Pump; the row the dialog opened with went.
    const auto pumps = test::ListValues(
        Isql("SELECT TRIM(v.KINDOF) || '/' || v.VARLISTINDICATOR || '/' || v.VARLISTCOMMENT "
             "AS V FROM VARIABLES v JOIN ACCESS a ON a.SERIALNO = v.ACCESSKEY WHERE a.VARNAME "
             "= 'Pump';"),
        "V");
    EXPECT_EQ(pumps, std::vector<std::string>{"Operation Variable/1/opening"});
    EXPECT_EQ(StoredRow("KINDOF"), "<no row>");
}

}  // namespace
}  // namespace zelk
