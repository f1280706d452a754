// The formula editor's window offscreen over a real project database: keys
// typed into the editor, OK and Cancel, picking in the access table frame,
// and the highlighting of the formula's text.

#include "projectui/qt/formula_editor_form.h"

#include "projectui/formula_editor_fixture.h"
#include "shared/format.h"
#include "shared/qt/clipped_texts.h"
#include "shared/qt/qt_test_environment.h"
#include "shared/qt/window_helpers.h"

#include <QAbstractItemView>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zelk {
namespace {

using Texts = std::vector<std::string>;
using test::ListValues;

class SingleSectionTest : public test::FormulaEditorTest {
protected:
    void TearDown() override {
        Dialog.reset();
        FormulaEditorTest::TearDown();
    }

    void Show(TFormulaType kind = fcArithmetic) {
        Dialog = std::make_unique<TSingleSection>();
        Prepare(*Dialog, kind);
        Dialog->show();
        Ui.ClearShown();
    }
    template <class T>
    T& Child(const char* name) { return zelk::Child<T>(*Dialog, name); }
    void Click(const char* button) { zelk::Click(*Dialog, button); }
    TFormulaEdit& Editor() { return Dialog->FormulaEdit(); }
    void TypeInEditor(const std::string& keys) {
        Editor().setFocus();
        QTest::keyClicks(&Editor(), QString::fromLatin1(keys.c_str()));
    }
    std::string Formula() {
        return Value("SELECT FORMULA FROM FORMULACOMPARTMENT WHERE SERIALNO = ?",
                     {std::int64_t{FormulaKey}});
    }

    std::unique_ptr<TSingleSection> Dialog;
};

TEST_F(SingleSectionTest, KeysTypedIntoTheEditorAreStoredAtOnce) {
    Var(Member, "x", "INT");
    NewFormula("");
    Show();
    EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Calculate/Copy(multiple): Conveyor"));
    TypeInEditor("x :=");
    EXPECT_EQ(Formula(), "x :=\r\n");
    TypeInEditor(" 1;");
    EXPECT_EQ(Formula(), "x := 1;\r\n");
    QTest::keyClick(&Editor(), Qt::Key_Return);
    TypeInEditor("x := 1 + x");
    // The operand at the caret.
    EXPECT_EQ(Child<QLineEdit>("edVariableStatement").text(), QStringLiteral("comment"));
    EXPECT_EQ(Child<QLineEdit>("edVariableName").text(), QStringLiteral("x"));
    TypeInEditor(";");

    // Ctrl+Space offers the names that begin as typed; Return takes one.
    QTest::keyClick(&Editor(), Qt::Key_Return);
    TypeInEditor("R");
    QTest::keyClick(&Editor(), Qt::Key_Space, Qt::ControlModifier);
    QAbstractItemView& list = *Editor().Completer().popup();
    ASSERT_TRUE(list.isVisible());
    EXPECT_EQ(list.model()->rowCount(), 2);  // Result and Res.Speed
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("x := 1;\nx := 1 + x;\nResult"));
    EXPECT_EQ(Child<QLineEdit>("edVariableName").text(), QStringLiteral("Result"));
    Dialog.reset();
    EXPECT_EQ(StoredFormula(), "x := 1;\\r\\nx := 1 + x;\\r\\nResult\\r\\n");
}

TEST_F(SingleSectionTest, OKOnAnUnknownNameStaysOpen) {
    NewFormula("");
    Show();
    TypeInEditor("Result := zz;");
    Click("btnOK");
    EXPECT_TRUE(Dialog->isVisible());
    EXPECT_EQ(Ui.LastText(), "There are Errors in Formula");
    // Escape is Cancel, which always closes.
    QTest::keyClick(Dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_EQ(Dialog->result(), QDialog::Rejected);

    // A formula that passes closes with OK.
    Show();
    Editor().selectAll();
    TypeInEditor("Result := TRUE;");
    Ui.ClearShown();
    Click("btnOK");
    EXPECT_FALSE(Dialog->isVisible()) << Ui.LastText();
    EXPECT_EQ(Dialog->result(), QDialog::Accepted);
}

TEST_F(SingleSectionTest, AFunctionBodyIsAcceptedOnceItsResultHasItsVariable) {
    // The function's body, opened as "Edit Formula" opens it.
    const std::int32_t scale = Function("Scale", Parent);
    Var(scale, "In1", "INT", ioIn);
    FormulaKey = BodyKey;
    Dialog = std::make_unique<TSingleSection>();
    Prepare(*Dialog);
    Dialog->FMemberKey = scale;
    Data.Sets().GetMemberSelectSQL(scale);
    Dialog->show();
    const auto ok = [&](const char* text) {
        Editor().selectAll();
        TypeInEditor(text);
        Ui.ClearShown();
        Click("btnOK");
    };
    const auto said = [&] {
        std::string texts;
        for (const TShownMessage& shown : Ui.Shown())
            texts += shown.Text + "|";
        return texts;
    };

    // The flag that holds the body, and the function's name before its
    // variable exists, are refused with what the body expects.
    ok("DummyFlag := TRUE;");
    EXPECT_TRUE(Dialog->isVisible());
    EXPECT_EQ(said().rfind("\"DummyFlag\" is the flag that holds the body of \"Scale\"", 0), 0u)
        << said();
    ok("Scale := In1 * 2;");
    EXPECT_TRUE(Dialog->isVisible());
    EXPECT_EQ(said().rfind("The function \"Scale\" has no output variable \"Scale\".", 0), 0u)
        << said();
    EXPECT_EQ(said().find("Internal"), std::string::npos) << said();

    // Its output variable made, the same body is accepted and stored.
    Var(scale, "Scale", "INT", ioOut);
    ok("Scale := In1 * 2;");
    EXPECT_FALSE(Dialog->isVisible()) << said();
    EXPECT_EQ(Dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Formula(), "Scale := In1 * 2;\r\n");
}

TEST_F(SingleSectionTest, CancelLeavesWhatTheOpenersTransactionBeganWith) {
    // "fb1" of the type "FB10" above "Conveyor" is called by the formula and
    // has its instance member below "Conveyor".
    const std::int32_t fb10 = AddMember("FB10");
    const std::int32_t in1 = Var(fb10, "IN1", "INT", ioIn);
    ASSERT_TRUE(Data.Members().UpdateProject(fb10, 1, 1, Parent));
    ASSERT_TRUE(Data.Members().UpdateProject(Member, 1, 5, Parent));
    const std::int32_t fb1 = Var(Member, "fb1", "FB10");
    const std::int32_t a = Var(Member, "a", "INT");
    FormulaKey = Data.Formulas().InsertFormula({fb1, a}, "fb1(IN1:=a);\r\n");
    Var(Member, "Result", "BOOL", ioLocalTemp, ltVar, -1, "comment", fcArithmetic, FormulaKey);
    const std::int32_t call = Data.Members().InsertInMember("fb1", "", etInstanceFB,
                                                  static_cast<std::int32_t>(Resource), 0, 0, Member, fb10);
    ASSERT_GT(Data.Instances().InsertInInstances(call, a, fb10, in1, -1), 0);
    // The formula, its operands, the call members and the rows, as isql
    // reads them.
    const auto stored = [this] {
        return Isql(Format(
            "SELECT FORMULA AS TEXT FROM FORMULACOMPARTMENT WHERE SERIALNO = %d;"
            "SELECT VARIABLESKEY || '/' || PARAMNBR AS OPERAND FROM FORMULAVARIABLES "
            "WHERE FORMULAKEY = %d ORDER BY PARAMNBR;"
            "SELECT SERIALNO || '/' || MEMBER AS CALLED FROM MEMBER WHERE PARENTKEY = %d;"
            "SELECT COUNT(*) AS BINDINGS FROM INSTANCES;"
            "SELECT COUNT(*) AS ACCESSROWS FROM ACCESS;"
            "SELECT COUNT(*) AS VARIABLEROWS FROM VARIABLES;",
            FormulaKey, FormulaKey, Member));
    };
    const std::string before = stored();
    EXPECT_EQ(ListValues(before, "CALLED"), (Texts{std::to_string(call) + "/fb1"})) << before;

    // The opener starts the transaction.
    Data.SetLockMode(lmUser);
    Show();
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("fb1(IN1:=a);"));
    Editor().moveCursor(QTextCursor::End);
    TypeInEditor(" a := ");
    Click("btnCheckFormula");

    // A new variable made in the access table and connected.
    Click("btnLeftVariable");
    EXPECT_EQ(Child<QPushButton>("btnLeftVariable").text(), QStringLiteral("<<<"));
    TAccessTblFrame& frame = Dialog->AccessTblFrame();
    EXPECT_TRUE(frame.isVisible());
    EXPECT_FALSE(frame.findChild<QPushButton*>(QStringLiteral("nbFirst"))->isVisible());
    EXPECT_FALSE(frame.DeleteUnusedButton().isVisible());
    // Opened below the formula, the table leaves the dialog on the screen
    // and its texts whole.
    EXPECT_LE(Dialog->height(), Dialog->screen()->availableGeometry().height());
    EXPECT_EQ(test::ClippedTexts(*Dialog), Texts{});
    QTest::mouseClick(frame.findChild<QPushButton*>(QStringLiteral("nbInsert")), Qt::LeftButton);
    Ui.ClearShown();
    QTest::mouseClick(&frame.SingleResultButton(), Qt::LeftButton);
    EXPECT_EQ(Ui.LastText(), "Insert new Variable?");
    EXPECT_FALSE(frame.isVisible());
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("fb1(IN1:=a); a :=  ariOperand"));

    Click("CancelBtn");
    EXPECT_FALSE(Dialog->isVisible());
    Dialog.reset();
    EXPECT_EQ(stored(), before);
}

TEST(FormulaEditHighlighting, ReservedWordsAreBold) {
    TFormulaEdit edit;
    edit.setPlainText(QStringLiteral("sqrt XOR xor := (* XOR *)"));
    const QTextBlock block = edit.document()->firstBlock();
    const auto boldAt = [&](int position) {
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            if (range.start <= position && position < range.start + range.length)
                return range.format.fontWeight() == QFont::Bold;
        return false;
    };
    EXPECT_TRUE(boldAt(0));    // sqrt
    EXPECT_TRUE(boldAt(5));    // XOR
    EXPECT_FALSE(boldAt(9));   // xor
    EXPECT_TRUE(boldAt(13));   // :=
    EXPECT_FALSE(boldAt(20));  // XOR in a comment
    bool italic = false;
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
        italic = italic || (range.start <= 20 && 20 < range.start + range.length &&
                            range.format.fontItalic());
    EXPECT_TRUE(italic);
}

}  // namespace
}  // namespace zelk
