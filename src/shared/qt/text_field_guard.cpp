/*
 * Attaches a guard object to a text field as its child, so the guard lives as long as the field
 * and can be found again by its object name. Line edits are guarded by a validator, which stops a
 * refused edit before it takes effect; memos have no validator, so their guard compares after the
 * change and restores the last accepted text. Both ask TextFieldRefusal for the verdict and queue
 * the message through ShowRefusal. The public functions first look for an existing guard and
 * update it rather than adding a second.
 */
#include "shared/qt/text_field_guard.h"

#include "shared/interaction/user_interaction.h"
#include "shared/qt/latin1_text.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <optional>
#include <string>

namespace zelk {

namespace {

constexpr char GuardName[] = "zelkTextFieldGuard";

// Shows the refusal after the refused edit has returned.
void ShowRefusal(QObject& field, const std::string& text) {
    // The message box runs its own event loop, so opening it from inside validate or textChanged
    // would let events reach a half-finished edit. A zero timer waits for the event loop, and with
    // the field as context a destroyed field shows no message.
    QTimer::singleShot(0, &field, [text] { MessageDlg(text, mtError, mbOKOnly()); });
}

// The name a window shows for the field.
QString ShownName(const QWidget& field) {
    const QWidget* window = field.window();
    if (window != nullptr)
        for (const QLabel* label : window->findChildren<QLabel*>())
            if (label->buddy() == &field) {
                // "&Name: " becomes "Name": the mnemonic mark goes first, then the outer blanks,
                // so that the colon stands last and can be cut off. A label with nothing left is
                // passed over and the search goes on.
                QString text = label->text();
                text.remove(QLatin1Char('&'));
                text = text.trimmed();
                if (text.endsWith(QLatin1Char(':')))
                    text.chop(1);
                if (!text.isEmpty())
                    return text;
            }
    if (!field.accessibleName().isEmpty())
        return field.accessibleName();
    return field.objectName();
}

// The guard of a line edit: a validator that refuses, and says why. A
// validator the edit had is asked first (it may change the text, as one
// that turns it into capitals does).
class TLineEditGuard final : public QValidator {
public:
    // The validator in place is read here, before setValidator puts the guard in its stead.
    // QLineEdit does not own its validators, so the old one stays usable, and the QPointer turns
    // null if its owner deletes it.
    TLineEditGuard(QLineEdit& edit, QString name, int maxLength)
        : QValidator(&edit), FEdit(&edit), FInner(edit.validator()), FName(std::move(name)),
          FMaxLength(maxLength) {
        setObjectName(QLatin1String(GuardName));
    }

    void Set(QString name, int maxLength) {
        FName = std::move(name);
        FMaxLength = maxLength;
    }
    void SetMaximum(int maxLength) { FMaxLength = maxLength; }

    State validate(QString& input, int& position) const override {
        // The inner validator may rewrite input, so it runs first and the refusal is judged on the
        // text as it would be stored.
        const State inner = FInner ? FInner->validate(input, position) : Acceptable;
        if (inner == Invalid)
            return Invalid;
        const std::optional<std::string> refusal = TextFieldRefusal(input, FName, FMaxLength);
        // An Intermediate verdict of the inner validator is passed on, so a half-typed value can
        // still be completed.
        if (!refusal)
            return inner;
        if (FEdit)
            ShowRefusal(*FEdit, *refusal);
        // Invalid makes the line edit drop the change and keep its former text.
        return Invalid;
    }

    void fixup(QString& input) const override {
        if (FInner)
            FInner->fixup(input);
    }

private:
    QPointer<QLineEdit> FEdit;
    QPointer<const QValidator> FInner;
    QString FName;
    int FMaxLength;
};

// The guard of a memo: the text it had is put back.
class TMemoGuard final : public QObject {
public:
    TMemoGuard(QPlainTextEdit& edit, QString name, int maxLength)
        : QObject(&edit), FEdit(edit), FName(std::move(name)), FMaxLength(maxLength),
          FLastText(edit.toPlainText()) {
        setObjectName(QLatin1String(GuardName));
        // Connected after FLastText has taken the text already in the memo, so there is something
        // to put back at the first refusal.
        connect(&edit, &QPlainTextEdit::textChanged, this, [this] { Changed(); });
    }

    void Set(QString name, int maxLength) {
        FName = std::move(name);
        FMaxLength = maxLength;
    }

private:
    void Changed() {
        // setPlainText below emits textChanged again before it returns; without this flag the
        // restored text would be checked as if it were a new edit.
        if (FPuttingBack)
            return;
        const QString text = FEdit.toPlainText();
        // A read-only memo is filled by the program, not typed into, so its text is accepted
        // unchecked and becomes the last text.
        const std::optional<std::string> refusal =
            FEdit.isReadOnly() ? std::nullopt : TextFieldRefusal(text, FName, FMaxLength);
        if (!refusal) {
            FLastText = text;
            return;
        }
        // The window's own handlers see the text put back too.
        FPuttingBack = true;
        FEdit.setPlainText(FLastText);
        // setPlainText leaves the cursor at the start; the end is where typing most likely goes
        // on.
        FEdit.moveCursor(QTextCursor::End);
        FPuttingBack = false;
        ShowRefusal(FEdit, *refusal);
    }

    QPlainTextEdit& FEdit;
    QString FName;
    int FMaxLength;
    QString FLastText;
    bool FPuttingBack = false;
};

template <class Guard, class Field>
Guard* GuardOf(Field& field) {
    // The guard classes carry no Q_OBJECT, so the search by type matches their Qt base class as
    // well; the object name is what picks out the guard.
    return field.template findChild<Guard*>(QLatin1String(GuardName), Qt::FindDirectChildrenOnly);
}

}  // namespace

void GuardTextField(QLineEdit& edit, const QString& name, int maxLength) {
    if (TLineEditGuard* guard = GuardOf<TLineEditGuard>(edit))
        guard->Set(name, maxLength);
    else
        edit.setValidator(new TLineEditGuard(edit, name, maxLength));
}

void GuardTextField(QPlainTextEdit& edit, const QString& name, int maxLength) {
    if (TMemoGuard* guard = GuardOf<TMemoGuard>(edit))
        guard->Set(name, maxLength);
    else
        new TMemoGuard(edit, name, maxLength);
}

void GuardTextField(QComboBox& box, const QString& name, int maxLength) {
    // A box that is not editable has no line edit and is left as it is.
    if (QLineEdit* edit = box.lineEdit())
        GuardTextField(*edit, name, maxLength);
}

void SetTextFieldMaximum(QLineEdit& edit, int maxLength) {
    if (TLineEditGuard* guard = GuardOf<TLineEditGuard>(edit))
        guard->SetMaximum(maxLength);
    else
        GuardTextField(edit, ShownName(edit), maxLength);
}

void GuardTextFields(QWidget& window, std::initializer_list<const QWidget*> fileNames) {
    const auto fileName = [&](const QWidget* field) {
        return std::find(fileNames.begin(), fileNames.end(), field) != fileNames.end();
    };
    for (QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        // A combo box's edit goes by the box's name.
        const auto* box = qobject_cast<const QComboBox*>(edit->parentWidget());
        // A file name field may be given as the edit itself or as the combo box around it.
        // Skipping guarded edits keeps a name and maximum set earlier, and lets this run again
        // after fields were added.
        if (GuardOf<TLineEditGuard>(*edit) != nullptr || fileName(edit) || (box && fileName(box)))
            continue;
        const QWidget& named = box != nullptr ? static_cast<const QWidget&>(*box) : *edit;
        edit->setValidator(new TLineEditGuard(*edit, ShownName(named), 0));
    }
    for (QPlainTextEdit* memo : window.findChildren<QPlainTextEdit*>())
        if (GuardOf<TMemoGuard>(*memo) == nullptr && !fileName(memo))
            new TMemoGuard(*memo, ShownName(*memo), 0);
}

}  // namespace zelk
