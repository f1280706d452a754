// Guarded text fields of each kind, typed into and pasted into offscreen:
// what they refuse, the message that names them, and what they keep.

#include "shared/qt/text_field_guard.h"

#include "shared/interaction/scripted_user_interaction.h"
#include "shared/qt/qt_test_environment.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QValidator>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace zelk {
namespace {

// Turns what is typed into capitals, as a login field does.
class TCapitalsValidator final : public QValidator {
public:
    using QValidator::QValidator;
    // Accepts everything after changing it, so a refusal in the login field can only come from the
    // guard. It also shows whether the guard passes on the changed text.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

class TextFieldGuardTest : public ::testing::Test {
protected:
    // The fields are named in different ways, by a label's buddy, an accessible name or an object
    // name, and the messages must use these names. The label \"&Name:\" has to appear as \"Name\",
    // without the shortcut mark and the colon. File is handed over as an exception and stays
    // unguarded.
    void SetUp() override {
        auto* layout = new QVBoxLayout(&Window);
        auto* label = new QLabel(QStringLiteral("&Name:"), &Window);
        label->setBuddy(&Name);
        Login.setObjectName(QStringLiteral("edLogin"));
        Login.setValidator(new TCapitalsValidator(&Login));
        Value.setEditable(true);
        Value.setAccessibleName(QStringLiteral("Search value"));
        Memo.setObjectName(QStringLiteral("Formula"));
        File.setObjectName(QStringLiteral("edFile"));
        for (QWidget* field : {static_cast<QWidget*>(label), static_cast<QWidget*>(&Name),
                               static_cast<QWidget*>(&Login), static_cast<QWidget*>(&Value),
                               static_cast<QWidget*>(&Memo), static_cast<QWidget*>(&File)})
            layout->addWidget(field);
        GuardTextFields(Window, {&File});
        SetTextFieldMaximum(Name, 8);
        // The memo gets its name and its maximum of 12 in a call of its own, after the guarding of
        // the whole window.
        GuardTextField(Memo, QStringLiteral("Formula"), 12);
        Window.show();
    }
    // Pastes the way a user does, through the clipboard and Ctrl+V. The events are processed
    // before returning, so that a message posted by the refusal has been shown when the test looks
    // for it.
    void Paste(QWidget& field, const QString& text) {
        field.setFocus();
        QApplication::clipboard()->setText(text);
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        QApplication::processEvents();
    }

    TScriptedUserInteraction Ui;
    // Declared before the fields, so it is destroyed after them. Each field then leaves its parent
    // first, and the window does not try to delete a member.
    QWidget Window;
    QLineEdit Name{&Window};
    QLineEdit Login{&Window};
    QComboBox Value{&Window};
    QPlainTextEdit Memo{&Window};
    QLineEdit File{&Window};
};

TEST_F(TextFieldGuardTest, EachKindRefusesWhatItCannotStoreAndSaysWhy) {
    const std::string latin1 = ": the project's texts are ISO-8859-1 (Latin-1).";
    struct TCase {
        const char* Kind;
        QWidget* Field;
        QString Pasted;
        std::string Said;  // empty: taken
    };
    // Each text breaks at most one rule. \"Pumpe \" with the omega has 7 characters and fits the
    // maximum of 8, so only the character is refused, while \"123456789\" has 9 plain ones. The
    // memo text \"a := b + c + d;\" has 15 against a maximum of 12. U+1F600 takes two UTF-16 units
    // but must be reported as one character.
    const TCase cases[] = {
        {"line edit, named by its label", &Name, QStringLiteral("Pumpe \u03A9"),
         "Name does not take the character U+03A9" + latin1},
        {"beyond its maximum", &Name, QStringLiteral("123456789"),
         "Name takes at most 8 characters."},
        {"a character beyond the basic plane", &Name, QString::fromUcs4(U"\U0001F600"),
         "Name does not take the character U+1F600" + latin1},
        {"Latin-1 within its maximum", &Name, QStringLiteral("\u00C4rger"), ""},
        {"its own validator asked first", &Login, QStringLiteral("m\u00FCller"), ""},
        {"its own validator, then refused", &Login, QStringLiteral("\u65E5"),
         "edLogin does not take the character U+65E5" + latin1},
        {"editable combo box, named accessibly", Value.lineEdit(), QStringLiteral("x\u2013y"),
         "Search value does not take the character U+2013" + latin1},
        {"memo", &Memo, QStringLiteral("a := \u03C0;"),
         "Formula does not take the character U+03C0" + latin1},
        {"memo beyond its maximum", &Memo, QStringLiteral("a := b + c + d;"),
         "Formula takes at most 12 characters."},
        {"a file name is the file system's", &File, QStringLiteral("/data/\u65E5.gdb"), ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Kind);
        Ui.ClearShown();
        auto* line = qobject_cast<QLineEdit*>(c.Field);
        auto* memo = qobject_cast<QPlainTextEdit*>(c.Field);
        const QString before = line ? line->text() : memo->toPlainText();
        // With everything selected, the paste replaces the old text, and its length alone counts
        // against the maximum. A refusal must then bring the selected text back.
        if (line)
            line->selectAll();
        else
            memo->selectAll();
        Paste(*c.Field, c.Pasted);
        const QString after = line ? line->text() : memo->toPlainText();
        if (c.Said.empty()) {
            EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
            // The login field keeps its validator's capitals, so the pasted name is compared in
            // upper case.
            EXPECT_EQ(after, c.Field == &Login ? c.Pasted.toUpper() : c.Pasted);
        } else {
            // A refused paste gives exactly one message, however many characters it holds.
            ASSERT_EQ(Ui.Shown().size(), 1u);
            EXPECT_EQ(Ui.LastText(), c.Said);
            EXPECT_EQ(after, before);
        }
    }
    // Typed, a character too many is refused like a paste.
    Ui.ClearShown();
    Name.clear();
    Name.setFocus();
    // Nine letters against a maximum of 8: the first eight stay and the ninth brings the message.
    QTest::keyClicks(&Name, QStringLiteral("abcdefghi"));
    QApplication::processEvents();
    EXPECT_EQ(Name.text(), QStringLiteral("abcdefgh"));
    EXPECT_EQ(Ui.LastText(), "Name takes at most 8 characters.");
}

}  // namespace
}  // namespace zelk
