/*
 * Lets the user edit the texts of a net and copies them back only when OK is pressed. The
 * constructor fills the controls from the caller's TNetInformation and connects signals that raise
 * its change flags while the user types; accept then writes the texts. The object is held by
 * reference, so it must outlive the dialog. OK and Cancel both pass through done, where the
 * window's position is saved.
 */
#include "manager/qt/net_information_form.h"

#include "shared/interaction/user_interaction.h"
#include "shared/qt/form_position.h"
#include "shared/qt/latin1_text.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

namespace zelk {

TOForm::TOForm(QWidget* owner, TNetInformation& texts)
    : QDialog(owner), FTexts(texts), FOK(QStringLiteral("OK")),
      FCancel(QStringLiteral("Cancel")), FHelp(QStringLiteral("Help")) {
    setObjectName(QStringLiteral("OForm"));
    setWindowTitle(QLatin1String(NetInformationCaption));
    // The rows tie each edit to its text for loading only. A further field also needs its line in
    // accept, or its edits would be lost.
    const struct {
        QLineEdit& Edit;
        const char* Name;
        const char* Label;
        const std::string& Text;
    } edits[] = {{FEditorEdit, "EditorEdit", "&Editor :", texts.Editor},
                 {FProjectEdit, "ProjectEdit", "&Project :", texts.Project},
                 {FOrderEdit, "OrderEdit", "&Order :", texts.Order},
                 {FLastAccessEdit, "LastAccessEdit", "&Last Access :", texts.LastAccess}};
    auto* form = new QFormLayout;
    for (const auto& edit : edits) {
        edit.Edit.setObjectName(QLatin1String(edit.Name));
        edit.Edit.setText(FromLatin1(edit.Text));
        form->addRow(QLatin1String(edit.Label), &edit.Edit);
        // textEdited is emitted for user input but not for setText, so filling the edits does not
        // mark the texts as changed.
        connect(&edit.Edit, &QLineEdit::textEdited, this, [this] { FTexts.Changed = true; });
    }
    Fobjectedit.setObjectName(QStringLiteral("objectedit"));
    QStringList lines;
    for (int i = 0; i < texts.Description.Count(); ++i)
        lines << FromLatin1(texts.Description[i]);
    Fobjectedit.setPlainText(lines.join(QLatin1Char('\n')));
    Fobjectedit.setTabChangesFocus(true);
    // textChanged, unlike textEdited, also fires for setPlainText. Connected before the memo is
    // filled, it would mark the description as changed on every opening.
    connect(&Fobjectedit, &QPlainTextEdit::textChanged, this,
            [this] { FTexts.DescriptionChanged = true; });
    auto* description = new QLabel(QStringLiteral("&Description: "));
    // The form layout makes each edit the buddy of its label by itself; this label stands outside
    // it and needs the link for its shortcut key.
    description->setBuddy(&Fobjectedit);

    FOK.setObjectName(QStringLiteral("OK"));
    FOK.setDefault(true);
    FCancel.setObjectName(QStringLiteral("Cancel"));
    FHelp.setObjectName(QStringLiteral("Help"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {&FOK, &FCancel, &FHelp})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(description);
    layout->addWidget(&Fobjectedit, 1);
    layout->addLayout(buttons);
    // The default size comes first so that a stored position can replace it.
    resize(460, 340);
    LoadFormPosition(this, FormPositionKey);

    connect(&FOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(&FCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(&FHelp, &QPushButton::clicked, this,
            [] { UserInteraction().ShowHelp(hcNetInformation); });
}

void TOForm::accept() {
    FTexts.Editor = ToLatin1(FEditorEdit.text());
    FTexts.Project = ToLatin1(FProjectEdit.text());
    FTexts.Order = ToLatin1(FOrderEdit.text());
    FTexts.LastAccess = ToLatin1(FLastAccessEdit.text());
    // An unedited description keeps its lines untouched. An emptied memo must give no lines, but
    // splitting an empty string would give one empty line, hence the check; "a\nb" gives two.
    if (FTexts.DescriptionChanged) {
        FTexts.Description.Clear();
        const QString text = Fobjectedit.toPlainText();
        if (!text.isEmpty())
            for (const QString& line : text.split(QLatin1Char('\n')))
                FTexts.Description.Add(ToLatin1(line));
    }
    QDialog::accept();
}

// QDialog's accept and reject both end here, so the position is kept after a cancel too, and it is
// read before the window is hidden.
void TOForm::done(int result) {
    SaveFormPositionOnClose(this, FormPositionKey);
    QDialog::done(result);
}

}  // namespace zelk
