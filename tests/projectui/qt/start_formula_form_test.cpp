// The formula builder start dialog's window offscreen over a real project
// database: the close box refused before OK or Cancel, a checked item
// returned by OK, the window still open after editing a variable, the
// statement refusing what the project's texts cannot hold.

#include "projectui/qt/start_formula_form.h"

#include "projectbuild/db_msr_list_fixture.h"
#include "shared/qt/prompt_script.h"
#include "shared/qt/qt_test_environment.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace zelk {
namespace {

// Runs the dialog through FormulaCreate, which comes back only after the window is finished. Each
// test therefore prepares its clicks in a TPromptScript beforehand, keyed by window name, and
// copies out whatever must be seen while the window is open. Done() afterwards confirms that the
// script was used up.
class StartFormulaFormTest : public test::DBMsrListTest {
protected:
    // Two operation variables of the member, and the dialog over the member
    // for statement "S".
    void SetUpForm(TStartFormulaForm& form) {
        // The number and comment form the list entry, here "1: one" and "2: two"; the number is
        // also what a checked entry returns.
        Var(Member, "o1", "BOOL", ioOut, ltOVar, 1, "one");
        Var(Member, "o2", "BOOL", ioOut, ltOVar, 2, "two");
        form.SetDataModule(&Data);
        form.MemberKey = Member;
        form.Statement = "S";
    }
};

TEST_F(StartFormulaFormTest, CloseBoxIsRefusedBeforeOkAndACheckedItemIsReturned) {
    TStartFormulaForm form;
    SetUpForm(form);
    // Filled inside the script step, because after FormulaCreate the window is hidden in any case
    // and the refusal could no longer be seen.
    bool stayedOpen = false;
    QStringList texts;
    TPromptScript script({{"StartFormulaForm", [&](QWidget& window) {
                               window.close();
                               stayedOpen = window.isVisible();
                               auto* list = FindChild<QListWidget>(window, "cbOpVarListe");
                               for (int i = 0; i < list->count(); ++i)
                                   texts << list->item(i)->text();
                               QListWidgetItem* second = list->item(1);
                               // The rectangle is in viewport coordinates, which is why the click
                               // below is sent to the list's viewport.
                               const QRect box = list->visualItemRect(second);
                               // The check box sits at the left of the item.
                               QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                                 QPoint(box.left() + 8, box.center().y()));
                               QTest::mouseClick(FindChild<QPushButton>(window, "btnReturn"),
                                                 Qt::LeftButton);
                           }}});
    TIntegerList given;
    TIntegerList* list = &given;
    form.FormulaCreate(list, false);
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(texts, (QStringList{"1: one", "2: two"}));
    // Stops the test on a wrong count, since the next line reads element 0.
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->GetValue(0), 2);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(StartFormulaFormTest, StaysOpenAfterEditingAVariableUntilOk) {
    TStartFormulaForm form;
    SetUpForm(form);
    // Three steps in order: open the variable editor from the dialog, cancel that editor, then
    // finish the dialog, which must still be open for the third step to be reached.
    TPromptScript script(
        {{"StartFormulaForm",
          [&](QWidget& window) {
              FindChild<QListWidget>(window, "cbOpVarListe")->setCurrentRow(0);
              // The third step answers this same window again, so it has to be offered to the
              // script once more.
              TPromptScript::AnswerAgain(window);
              // Clicked as the user does: from the window's own event loop.
              auto* edit = FindChild<QPushButton>(window, "btnEditVariable");
              // A direct click would open the nested dialog inside this script step and keep the
              // step from returning. The zero timer delays it until control is back in the event
              // loop, and naming the button as context drops the call if the button is destroyed
              // first.
              QTimer::singleShot(0, edit, [edit] { QTest::mouseClick(edit, Qt::LeftButton); });
          }},
         {"VarFunctionForm",
          [](QWidget& window) {
              QTest::mouseClick(FindChild<QPushButton>(window, "btnCancel"), Qt::LeftButton);
          }},
         {"StartFormulaForm", [&](QWidget& window) {
              auto* list = FindChild<QListWidget>(window, "cbOpVarListe");
              // Row 0 was made current earlier while row 1 is checked here, so the result 2 shows
              // that the check mark counts and not the current row.
              list->item(1)->setCheckState(Qt::Checked);
              QTest::mouseClick(FindChild<QPushButton>(window, "btnReturn"), Qt::LeftButton);
          }}});
    TIntegerList given;
    TIntegerList* list = &given;
    form.FormulaCreate(list, false);
    EXPECT_TRUE(script.Done());
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->GetValue(0), 2);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(StartFormulaFormTest, TheStatementRefusesCharactersOutsideLatin1) {
    TStartFormulaForm form;
    SetUpForm(form);
    QString kept;
    TPromptScript script({{"StartFormulaForm", [&](QWidget& window) {
                               auto* statement = FindChild<QLineEdit>(window, "edComment");
                               statement->setFocus();
                               // With everything selected, an accepted paste would replace "S"
                               // completely, so an unchanged "S" proves the refusal.
                               statement->selectAll();
                               // Only the last character lies beyond Latin-1, which ends at
                               // U+00FF. The whole paste must be refused, not just that character
                               // dropped.
                               QApplication::clipboard()->setText(QStringLiteral("Pumpe \u03A9"));
                               QTest::keyClick(statement, Qt::Key_V, Qt::ControlModifier);
                               // Handles events queued by the paste before the text is read and
                               // the window closed.
                               QApplication::processEvents();
                               kept = statement->text();
                               QTest::mouseClick(FindChild<QPushButton>(window, "btnCancel"),
                                                 Qt::LeftButton);
                           }}});
    TIntegerList given;
    TIntegerList* list = &given;
    form.FormulaCreate(list, false);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(kept, QStringLiteral("S"));
    EXPECT_EQ(Ui.LastText(), "Statement does not take the character U+03A9: the project's "
                             "texts are ISO-8859-1 (Latin-1).");
    EXPECT_EQ(form.Statement, "S");
}

}  // namespace
}  // namespace zelk
