#include "shared/qt/qt_user_interaction.h"

#include "shared/qt/latin1_text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QMessageBox>
#include <QPushButton>

#include <array>
#include <optional>

namespace zelk {

namespace {

struct TBoxButton {
    TMsgDlgBtn Button;
    const char* Name;
    QMessageBox::StandardButton Standard;  // NoButton: a button of its own
    const char* Text;                      // the text of a button of its own
};

// The buttons in the order a box shows them, with the names tests find
// them by.
constexpr std::array<TBoxButton, 11> BoxButtons = {{
    {mbYes, "Yes", QMessageBox::Yes, nullptr},
    {mbNo, "No", QMessageBox::No, nullptr},
    {mbOK, "OK", QMessageBox::Ok, nullptr},
    {mbCancel, "Cancel", QMessageBox::Cancel, nullptr},
    {mbAbort, "Abort", QMessageBox::Abort, nullptr},
    {mbRetry, "Retry", QMessageBox::Retry, nullptr},
    {mbIgnore, "Ignore", QMessageBox::Ignore, nullptr},
    {mbAll, "All", QMessageBox::NoButton, "&All"},
    {mbNoToAll, "NoToAll", QMessageBox::NoToAll, nullptr},
    {mbYesToAll, "YesToAll", QMessageBox::YesToAll, nullptr},
    {mbHelp, "Help", QMessageBox::Help, nullptr},
}};

QMessageBox::Icon IconOf(TMsgDlgType kind) {
    switch (kind) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    case mtCustom: break;
    }
    return QMessageBox::NoIcon;
}

QString CaptionOf(TMsgDlgType kind) {
    switch (kind) {
    case mtWarning: return QStringLiteral("Warning");
    case mtError: return QStringLiteral("Error");
    case mtInformation: return QStringLiteral("Information");
    case mtConfirmation: return QStringLiteral("Confirm");
    case mtCustom: break;
    }
    return QCoreApplication::applicationName();
}

// The messages break lines with CR LF, LF CR or LF; the box with LF.
QString BoxText(const std::string& text) {
    QString shown = FromLatin1(text);
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

// The first of the candidates that the set holds.
template <std::size_t N>
std::optional<TMsgDlgBtn> FirstOf(TMsgDlgButtons buttons, const TMsgDlgBtn (&candidates)[N]) {
    for (TMsgDlgBtn b : candidates)
        if (buttons.Contains(b))
            return b;
    return std::nullopt;
}

}  // namespace

TQtUserInteraction::TQtUserInteraction() : FPrevious(SetUserInteraction(this)) {}

TQtUserInteraction::~TQtUserInteraction() {
    while (FBusyDepth > 0)
        EndBusy();
    SetUserInteraction(FPrevious);
}

QWidget* TQtUserInteraction::BoxOwner() {
    // The modal window the user works in comes first: a box behind it could
    // not be reached. Right after another box closed no window is active
    // yet, so the last visible window of the program stands in.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    QWidget* owner = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowType() != Qt::ToolTip &&
            window->windowType() != Qt::Popup && (owner == nullptr || window->isModal()))
            owner = window;
    return owner;
}

TModalResult TQtUserInteraction::MessageDlg(const std::string& text, TMsgDlgType kind,
                                            TMsgDlgButtons buttons, std::int32_t helpContext) {
    QMessageBox box(IconOf(kind), CaptionOf(kind), BoxText(text), QMessageBox::NoButton,
                    BoxOwner());
    box.setWindowModality(Qt::ApplicationModal);
    box.setObjectName(QStringLiteral("MessageDlg"));
    box.setTextFormat(Qt::PlainText);  // outside texts are never markup
    if (buttons.Empty())
        buttons = mbOKOnly();
    // A box that names a help context offers the Help button to open it.
    if (helpContext > 0)
        buttons.Include(mbHelp);
    std::array<QAbstractButton*, BoxButtons.size()> added{};
    for (std::size_t i = 0; i < BoxButtons.size(); ++i) {
        const TBoxButton& b = BoxButtons[i];
        if (!buttons.Contains(b.Button))
            continue;
        added[i] = b.Standard != QMessageBox::NoButton
                       ? box.addButton(b.Standard)
                       : box.addButton(QString::fromLatin1(b.Text), QMessageBox::AcceptRole);
        added[i]->setObjectName(QString::fromLatin1(b.Name));
    }
    const auto buttonOf = [&](TMsgDlgBtn button) -> QAbstractButton* {
        for (std::size_t i = 0; i < BoxButtons.size(); ++i)
            if (BoxButtons[i].Button == button)
                return added[i];
        return nullptr;
    };
    if (const auto def = FirstOf(buttons, {mbOK, mbYes, mbRetry}))
        box.setDefaultButton(qobject_cast<QPushButton*>(buttonOf(*def)));
    const auto escape = FirstOf(buttons, {mbCancel, mbNo, mbOK});
    if (escape)
        box.setEscapeButton(buttonOf(*escape));

    for (;;) {
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        if (clicked != nullptr && clicked == buttonOf(mbHelp)) {
            ShowHelp(helpContext);
            continue;
        }
        for (std::size_t i = 0; i < BoxButtons.size(); ++i)
            if (clicked != nullptr && added[i] == clicked)
                return ModalResultOf(BoxButtons[i].Button);
        // Closed without a button.
        return escape ? ModalResultOf(*escape) : mrCancel;
    }
}

void TQtUserInteraction::BeginBusy() {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    ++FBusyDepth;
}

void TQtUserInteraction::EndBusy() {
    if (FBusyDepth == 0)
        return;
    --FBusyDepth;
    QApplication::restoreOverrideCursor();
}

void TQtUserInteraction::ProcessMessages() { QCoreApplication::processEvents(); }

void TQtUserInteraction::ShowHelp(std::int32_t helpContext) {
    if (OnShowHelp)
        OnShowHelp(helpContext);
}

}  // namespace zelk
