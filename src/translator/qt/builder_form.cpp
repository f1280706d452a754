/*
 * Draws the state of a build as four rows of panels above an OK and a Cancel button. A call that
 * changes progress first updates FProgress and then refreshes the panels or buttons concerned, so
 * line numbers, counts and button states are read from that one place. Panels are addressed by
 * index, and these indexes must match the panel lists given in the TBuilderform constructor. Texts
 * are repainted as soon as they change, without waiting for the event loop.
 */
#include "translator/qt/builder_form.h"

#include "shared/qt/form_position.h"
#include "shared/qt/latin1_text.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

namespace zelk {

namespace {

constexpr int kBarHeight = 26;

// Value panels of the status bars.
constexpr int kProjectPanel = 1;
constexpr int kStatePanel = 1;
constexpr int kCurrentLinePanel = 1;
// Captions and values alternate: "Current Line:" is panel 0, its value 1, "Total Line:" 2 and its
// value 3. A panel inserted into the list shifts the numbers after it.
constexpr int kTotalLinePanel = 3;
constexpr int kHintPanel = 1;
constexpr int kWarningPanel = 3;
constexpr int kErrorPanel = 5;

QString Number(std::int32_t value) { return QString::number(value); }

}  // namespace

// ---------------------------------------------------------------------------
// TPanelBar

TPanelBar::TPanelBar(QWidget* parent, const char* name, std::initializer_list<TPanel> panels)
    : QWidget(parent) {
    setObjectName(QString::fromLatin1(name));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const TPanel& panel : panels) {
        // The label has a Qt parent and a unique_ptr. This works because FPanels is destroyed
        // before the QWidget base: a deleted label leaves its parent's child list, so it is not
        // deleted twice.
        auto label = std::make_unique<QLabel>(QString::fromLatin1(panel.Text), this);
        label->setObjectName(QStringLiteral("Panel%1").arg(FPanels.size()));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // A panel is at least its width; one that shows a value takes the
        // room the window gains, a caption keeps to its text.
        label->setMinimumSize(panel.Width, kBarHeight);
        // An empty text marks a value panel. In {{"Project:", 60}, {"", 50}} the caption gets
        // stretch 0 and the second panel stretch 1, so extra width goes to the second.
        const bool value = *panel.Text == '\0';
        label->setSizePolicy(value ? QSizePolicy::Expanding : QSizePolicy::Minimum,
                             QSizePolicy::Fixed);
        row->addWidget(label.get(), value ? 1 : 0);
        FPanels.push_back(std::move(label));
    }
}

void TPanelBar::SetPanelText(int index, const QString& text) {
    // at() throws std::out_of_range for a wrong index; a negative one becomes a huge size_t and is
    // caught the same way.
    QLabel& panel = *FPanels.at(static_cast<std::size_t>(index));
    panel.setText(text);
    // repaint() draws at once, whereas update() would wait for the event loop, which a running
    // build may not reach for a while.
    panel.repaint();
}

// ---------------------------------------------------------------------------
// TBuilderform

TBuilderform::TBuilderform(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMinMaxButtonsHint),
      FStatusBarProjekt(this, "StatusBarProjekt", {{"Project:", 60}, {"", 50}}),
      FStatusBarState(this, "StatusBarState", {{"Status:", 60}, {"", 50}}),
      FStatusBarLines(this, "StatusBarLines",
                      {{"Current Line:", 90}, {"", 70}, {"Total Line:", 75}, {"", 75}}),
      FStatusBarHints(this, "StatusBarHints",
                      {{"Hints:", 50},
                       {"", 40},
                       {"Warning:", 70},
                       {"", 50},
                       {"Error:", 50},
                       {"", 50}}),
      FbtnOK(QStringLiteral("OK"), this),
      FbtnCancel(QStringLiteral("Cancel"), this) {
    setObjectName(QStringLiteral("Builderform"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(0);
    for (TPanelBar* bar :
         {&FStatusBarProjekt, &FStatusBarState, &FStatusBarLines, &FStatusBarHints})
        layout->addWidget(bar);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 10, 0, 0);
    // The stretches 1, 2 and 1 share the spare width: of 100 pixels, 25 go to the left, 50 between
    // the buttons and 25 to the right.
    buttons->addStretch(1);
    buttons->addWidget(&FbtnOK);
    buttons->addStretch(2);
    buttons->addWidget(&FbtnCancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // Sends the initial caption through the setter so that the window title and the fitted width
    // agree with FProgress.
    SetCaption(FProgress.Caption());
    FbtnOK.setObjectName(QStringLiteral("btnOK"));
    FbtnCancel.setObjectName(QStringLiteral("btnCancel"));
    connect(&FbtnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(&FbtnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });

    // The size must be settled before centring, since rect() is used for it. A 400 by 200 window
    // on an available area of 1920 by 1080 at the origin moves to (959 - 199, 539 - 99) = (760,
    // 440).
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Clear fills the number panels but does not touch the buttons, so their state is set
    // separately.
    Clear();
    ShowButtons();
}

// The project and status panels keep their texts; just the lines and counts are redrawn.
void TBuilderform::Clear() {
    FProgress.Clear();
    ShowLines();
    ShowCounts();
}

void TBuilderform::StartCompiling() {
    FProgress.StartCompiling();
    ShowButtons();
    show();
    repaint();
}

void TBuilderform::CompilingDone() {
    FProgress.CompilingDone();
    ShowButtons();
    // The focus comes after ShowButtons because a disabled button cannot take it.
    FbtnOK.setFocus();
    raise();
}

void TBuilderform::CompilingBreak() {
    FProgress.CompilingBreak();
    ShowButtons();
    // A break does not bring up a window that is hidden.
    if (isVisible())
        raise();
}

void TBuilderform::SetCaption(const std::string& S) {
    FProgress.SetCaption(S);
    setWindowTitle(FromLatin1(S));
    // The window widens to show its title whole.
    FitWindowTitle(*this);
}

void TBuilderform::SetCaptionProj(const std::string& S) {
    FProgress.SetCaptionProj(S);
    FStatusBarProjekt.SetPanelText(kProjectPanel, FromLatin1(S));
}

void TBuilderform::SetState(const std::string& S) {
    FProgress.SetState(S);
    FStatusBarState.SetPanelText(kStatePanel, FromLatin1(S));
}

// The panel shows what FProgress reports as its last line, not Line directly, and the total is
// refreshed along with it.
void TBuilderform::SetCurrentLine(std::int32_t Line) {
    FProgress.SetCurrentLine(Line);
    ShowLines();
}

void TBuilderform::IncHints() {
    // FProgress.IncHints() counts and returns the new number, so it must be called once per hint.
    FStatusBarHints.SetPanelText(kHintPanel, Number(FProgress.IncHints()));
}

void TBuilderform::IncWarnings() {
    FStatusBarHints.SetPanelText(kWarningPanel, Number(FProgress.IncWarnings()));
}

void TBuilderform::IncErrors() {
    FStatusBarHints.SetPanelText(kErrorPanel, Number(FProgress.IncErrors()));
}

// close() hides the window without deleting it, as WA_DeleteOnClose is not set here; the counts
// can still be read through Progress().
void TBuilderform::CloseForm() { close(); }

void TBuilderform::ShowButtons() {
    FbtnOK.setEnabled(FProgress.OKEnabled());
    FbtnCancel.setEnabled(FProgress.CancelEnabled());
}

void TBuilderform::ShowLines() {
    FStatusBarLines.SetPanelText(kCurrentLinePanel, Number(FProgress.LastLine()));
    FStatusBarLines.SetPanelText(kTotalLinePanel, Number(FProgress.TotalLines()));
}

// Cleared counts are shown at once, so that a new build does not start with
// the counts of the one before.
void TBuilderform::ShowCounts() {
    FStatusBarHints.SetPanelText(kHintPanel, Number(FProgress.HintCount()));
    FStatusBarHints.SetPanelText(kWarningPanel, Number(FProgress.WarningCount()));
    FStatusBarHints.SetPanelText(kErrorPanel, Number(FProgress.ErrorCount()));
}

}  // namespace zelk
