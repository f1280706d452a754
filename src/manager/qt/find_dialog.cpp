/*
 * Lays out a find dialog and passes its button presses on. It does no searching itself: the owner
 * sets OnFind and reads the text, case and direction from the dialog when called. The controls are
 * members, not heap objects; the layouts make them children of the dialog, and they are destroyed
 * before the QDialog base, which therefore does not delete them again.
 */
#include "manager/qt/find_dialog.h"

#include "shared/qt/latin1_text.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace zelk {

TFindDialog::TFindDialog(const char* name, QWidget* owner)
    : QDialog(owner), FMatchCase(QStringLiteral("Match &case")), FUp(QStringLiteral("&Up")),
      FDown(QStringLiteral("&Down")), FFindNext(QStringLiteral("&Find Next")),
      FCancel(QStringLiteral("Cancel")) {
    setObjectName(QLatin1String(name));
    setWindowTitle(QStringLiteral("Find"));
    FText.setObjectName(QStringLiteral("FindText"));
    FMatchCase.setObjectName(QStringLiteral("MatchCase"));
    FUp.setObjectName(QStringLiteral("Up"));
    FDown.setObjectName(QStringLiteral("Down"));
    FDown.setChecked(true);
    FFindNext.setObjectName(QStringLiteral("FindNext"));
    FFindNext.setDefault(true);
    FCancel.setObjectName(QStringLiteral("Cancel"));

    auto* label = new QLabel(QStringLiteral("Fi&nd what:"), this);
    label->setBuddy(&FText);
    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    auto* directions = new QHBoxLayout(direction);
    // Sharing the group box as parent makes the two radio buttons exclusive, so choosing Up makes
    // Down() false.
    directions->addWidget(&FUp);
    directions->addWidget(&FDown);
    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(&FText, 0, 1);
    layout->addWidget(&FFindNext, 0, 2);
    layout->addWidget(&FMatchCase, 1, 0);
    layout->addWidget(direction, 1, 1);
    layout->addWidget(&FCancel, 1, 2);

    // OnFind is looked up at each press, so it can be set after construction; without one the
    // press does nothing.
    connect(&FFindNext, &QPushButton::clicked, this, [this] {
        if (OnFind)
            OnFind();
    });
    connect(&FCancel, &QPushButton::clicked, this, &QDialog::reject);
}

std::string TFindDialog::FindText() const { return ToLatin1(FText.text()); }

void TFindDialog::SetFindText(const std::string& text) { FText.setText(FromLatin1(text)); }

}  // namespace zelk
