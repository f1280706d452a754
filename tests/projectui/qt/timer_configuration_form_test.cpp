// The timer, counter and edge dialog's window offscreen over a real project
// database: the preset typed into the masked value field, and the access
// table shown and hidden beside the operand groups.

#include "projectui/qt/timer_configuration_form.h"

#include "projectbuild/db_msr_list_fixture.h"
#include "projectui/insert_member_handler.h"
#include "shared/qt/qt_test_environment.h"
#include "shared/qt/window_helpers.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zelk {
namespace {

// Checks the translation to Qt's mask language, where 9 demands a digit and 0 merely permits one.
// Thus "90000" takes one to five digits. Letters such as h must keep their backslash, because a
// bare h would stand for a hexadecimal digit. The part after the semicolon names the character
// shown for blanks.
TEST(QtInputMaskTest, DigitsTurnRoundAndEscapesStay) {
    EXPECT_EQ(QtInputMask(TimeValueMask), QStringLiteral("\\T\\#09\\h09\\m09\\s000\\m\\s;_"));
    EXPECT_EQ(QtInputMask(CountValueMask), QStringLiteral("90000;_"));
    EXPECT_EQ(QtInputMask(""), QString());
}

// Builds a formula from operand variables and opens the dialog on it. The tests then type and
// click in the dialog and query the database separately to see what was stored.
class DoubleSectionTest : public test::DBMsrListTest {
protected:
    void SetUp() override {
        DBMsrListTest::SetUp();
        // Drops the data module's messages; the tests here do not check them.
        Data.OnMessages = [](TProjectMsgFlags, const std::string&, void*) {};
    }
    void TearDown() override {
        // The dialog works on Data, so it is destroyed before the base class takes the database
        // down.
        Dialog.reset();
        DBMsrListTest::TearDown();
    }

    // Inserts a variable with the given type and initial value and returns its key, for use as an
    // operand in Show.
    std::int32_t Preset(const std::string& name, const std::string& dataType,
                        const std::string& initial) {
        return Data.Variables().InsertInVariables(name, "comment", "", initial, "", dataType, false,
                                                  ioIn, Member, false, -1, ltVar, fcNotSpecified,
                                                  -1, -1);
    }
    // Operand order matters: the primary variable comes first and, for a timer, the preset second.
    // The dialog gets its data module, kind and keys before it is shown.
    void Show(TFormulaType kind, const std::vector<std::int32_t>& operands) {
        const std::int32_t formula = Data.Formulas().InsertFormula(operands, "");
        Var(Member, "Flag", "BOOL", ioLocalTemp, ltVar, -1, "comment", kind, formula);
        Dialog = std::make_unique<TDoubleSection>();
        Dialog->OnInsertMember = Members.Handler();
        Dialog->SetDataModule(&Data);
        Dialog->FFormulaType = kind;
        Dialog->FFormulaKey = formula;
        Dialog->FMemberKey = Member;
        Dialog->show();
    }
    // Hides the free function of the same name, hence the qualified call. Show must have run, as
    // the dialog is dereferenced.
    template <class T>
    T& Child(const char* name) { return zelk::Child<T>(*Dialog, name); }
    std::string StoredInitial(const std::string& name) {
        // Reads the table with a separate query, so the result does not depend on the dialog. "<no
        // row>" tells a missing variable from an empty initial value.
        const auto values = test::ListValues(
            Isql("SELECT ACCESSINITIAL AS V FROM ACCESS WHERE VARNAME = '" + name + "';"), "V");
        return values.empty() ? "<no row>" : values.front();
    }

    // Declared before Dialog, which holds its handler; members are destroyed in reverse order, so
    // the dialog goes first.
    test::TInsertMemberHandler Members{Data};
    std::unique_ptr<TDoubleSection> Dialog;
};

TEST_F(DoubleSectionTest, ATypedPresetIsStoredOnlyAfterAClick) {
    Show(fcCreateTimer, {Preset("T1", "TON", ""), Preset("TV1", "TIME", "T#1,5h")});
    QLineEdit& value = Child<QLineEdit>("edValue");
    EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Timer Configuration"));
    EXPECT_EQ(Child<QGroupBox>("ValueGroupBox").title(), QStringLiteral("Timer Value"));
    // 1,5h is one hour and half of 60 minutes, shown as 01h30m with the smaller units filled with
    // zeros.
    EXPECT_EQ(value.text(), QStringLiteral("T#01h30m00s000ms"));
    EXPECT_EQ(Child<QLineEdit>("edValueName").text(), QStringLiteral("TV1"));
    // The dialog's own filling stores nothing.
    EXPECT_EQ(StoredInitial("TV1"), "T#1,5h");

    QTest::mouseClick(&value, Qt::LeftButton);
    QTest::keyClick(&value, Qt::Key_Home);
    // From the start the mask skips its fixed characters: 02 goes into the hours, 45 into the
    // minutes, and the rest stays.
    QTest::keyClicks(&value, QStringLiteral("0245"));
    EXPECT_EQ(value.text(), QStringLiteral("T#02h45m00s000ms"));
    EXPECT_EQ(StoredInitial("TV1"), "T#02h45m00s000ms");

    // Positions left blank are stored without them.
    QTest::mouseClick(&value, Qt::LeftButton);
    QTest::keyClick(&value, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&value, Qt::Key_Backspace);
    QTest::keyClicks(&value, QStringLiteral("5"));
    const std::string blanksLeft = StoredInitial("TV1");
    // The exact stored form is left open: it must hold no blank characters and must read as five
    // hours.
    EXPECT_EQ(blanksLeft.find_first_of(" _"), std::string::npos) << blanksLeft;
    EXPECT_EQ(TimeUnitCustomization(blanksLeft), "T#05h00m00s000ms");
}

TEST_F(DoubleSectionTest, TheAccessTableOpensBesideTheOperandsAndAnEdgeHasNoValue) {
    // An edge has a single operand and no preset, so the value group is disabled and its field
    // hidden.
    Show(fcRaisingEdge, {Preset("Start", "BOOL", "")});
    EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Edge Detection Configuration"));
    EXPECT_EQ(Child<QGroupBox>("ValueGroupBox").title(), QStringLiteral("not used"));
    EXPECT_FALSE(Child<QGroupBox>("ValueGroupBox").isEnabled());
    EXPECT_FALSE(Child<QLineEdit>("edValue").isVisible());
    EXPECT_EQ(Child<QLineEdit>("edVariableName").text(), QStringLiteral("Start"));

    // Measured before the table opens, as the base for both width checks: at least 700 wider when
    // open, less than that once closed.
    const int narrow = Dialog->width();
    QPushButton& search = Child<QPushButton>("btnSearchVariable");
    QTest::mouseClick(&search, Qt::LeftButton);
    EXPECT_TRUE(Dialog->AccessTblFrame().isVisible());
    EXPECT_EQ(search.text(), QStringLiteral("<<<"));
    EXPECT_GE(Dialog->width(), narrow + 700);
    QTest::mouseClick(&search, Qt::LeftButton);
    EXPECT_FALSE(Dialog->AccessTblFrame().isVisible());
    EXPECT_EQ(search.text(), QStringLiteral(">>>"));
    EXPECT_LT(Dialog->width(), narrow + 700);

    // OK stores the primary variable as the formula.
    QTest::mouseClick(&Child<QPushButton>("btnOK"), Qt::LeftButton);
    EXPECT_EQ(Dialog->result(), QDialog::Accepted);
}

}  // namespace
}  // namespace zelk
