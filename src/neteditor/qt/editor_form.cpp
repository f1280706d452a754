/*
 * Builds the tool window and turns clicks, showing and hiding into reports to the panel's tools. A
 * tool button carries two properties: the tool it stands for, which stays fixed, and a tag that
 * clicks change and that is the value reported. The form registers itself with the panel when
 * built and withdraws when destroyed, so the panel has to exist for both. Captions are set again
 * whenever the window is shown or activated.
 */
#include "neteditor/qt/editor_form.h"

#include "shared/interaction/user_interaction.h"
#include "shared/qt/form_position.h"

#include <QEvent>
#include <QKeyEvent>

#include <algorithm>

namespace zelk {

namespace {

// The tag is a button's current value and may drop to 0; the tool property keeps the original
// value, from which ToolClicked restores the tag when the button goes down again.
constexpr const char* TagProperty = "tag";
constexpr const char* ToolProperty = "tool";

}  // namespace

TEditorForm::TEditorForm(TNetPanel& panel, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint),
      FPanel(panel) {
    setObjectName("EditorForm");
    setWindowTitle("Editor    (Help: F1)");
    // As wide as its title needs beside the frame's buttons.
    setFixedSize(std::max(107, fontMetrics().horizontalAdvance(windowTitle()) + TitleBarRest), 133);
    FNodeBtn = AddButton("NodeBtn", "Node", 0, esPlace);
    FTransitionBtn = AddButton("TransitionBtn", "Transition", 22, esTransition);
    FEdgeBtn = AddButton("EdgeBtn", "Edge", 44, esEdgeStart);
    FConnectorBtn = AddButton("ConnectorBtn", "Connector", 66, esConnector);
    FAutoCheckBtn = AddButton("AutoCheckBtn", "Complete Check", 88, 0);
    FCloseBtn = AddButton("CloseBtn", "Close", 110, 0);
    // Replaces the 0 given by AddButton; hideEvent reads this tag to report that the editor
    // closed.
    FCloseBtn->setProperty(TagProperty, static_cast<int>(esClose));
    for (QToolButton* b : {FNodeBtn, FTransitionBtn, FEdgeBtn, FConnectorBtn}) {
        b->setCheckable(true);
        connect(b, &QToolButton::clicked, this, [this, b] { ToolClicked(b); });
    }
    connect(FAutoCheckBtn, &QToolButton::clicked, this, [this] {
        FAutoCheckBtn->setProperty(TagProperty, CheckButtonTag);
        FPanel.ModelLink().DoOnCheckChange(CheckButtonTag);
    });
    // Hiding is enough here, because hideEvent makes the report; hiding through Hide() takes the
    // same path.
    connect(FCloseBtn, &QToolButton::clicked, this, [this] { hide(); });
    FPanel.Tools().SetElementEditor(this);
}

TEditorForm::~TEditorForm() {
    // Withdraws only if this form is still the registered one, so an editor registered later stays
    // in place.
    if (FPanel.Tools().ElementEditorWindow() == this) FPanel.Tools().SetElementEditor(nullptr);
}

QToolButton* TEditorForm::AddButton(const char* name, const char* caption, int top,
                                    std::int32_t tool) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(caption);
    b->setAutoRaise(true);
    b->setGeometry(0, top, width() - 1, 22);
    b->setProperty(TagProperty, tool);
    b->setProperty(ToolProperty, tool);
    return b;
}

std::int32_t TEditorForm::Tag(const QToolButton* button) {
    return button ? button->property(TagProperty).toInt() : 0;
}

// Qt toggles a checkable button before it emits clicked, so isChecked() is already the new state.
// Releasing the other buttons with setChecked does not emit clicked, so this method is not entered
// again and the panel gets one report per click.
void TEditorForm::ToolClicked(QToolButton* button) {
    // At most one tool is down; the one clicked may go up again.
    if (button->isChecked())
        for (QToolButton* b : {FNodeBtn, FTransitionBtn, FEdgeBtn, FConnectorBtn})
            if (b != button) {
                b->setChecked(false);
                b->setProperty(TagProperty, 0);
            }
    button->setProperty(TagProperty,
                        button->isChecked() ? button->property(ToolProperty).toInt() : 0);
    FPanel.Tools().DoOnEditorBtnChange(Tag(button));
}

// Without a net, or with a net kind other than these two, the captions stay as they are.
void TEditorForm::FormActivate() {
    if (!FPanel.GetNetInterface()) return;
    if (FPanel.NetKind() == knPRAP) {
        FNodeBtn->setText("Condition");
        FTransitionBtn->setText("Operation");
    } else if (FPanel.NetKind() == knPetri) {
        FNodeBtn->setText("Place");
        FTransitionBtn->setText("Transition");
    } else {
        return;
    }
    FEdgeBtn->setText("Edge");
    FCloseBtn->setText("Close Editor");
    FConnectorBtn->setText("Connector");
}

// Reads the checked state rather than the tags, and reports 0 when no tool is down so that the
// panel does not keep an earlier tool.
void TEditorForm::ReportTool() {
    for (QToolButton* b : {FNodeBtn, FConnectorBtn, FTransitionBtn, FEdgeBtn})
        if (b->isChecked()) {
            FPanel.Tools().DoOnEditorBtnChange(Tag(b));
            return;
        }
    FPanel.Tools().DoOnEditorBtnChange(0);
}

bool TEditorForm::event(QEvent* event) {
    // The panel's net may have changed while the window stayed open, so the captions are renewed
    // on activation too.
    if (event->type() == QEvent::WindowActivate) FormActivate();
    return QWidget::event(event);
}

void TEditorForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormActivate();
    // Hiding reported Close but left the buttons as they were, so showing the window again has to
    // report the tool that is still down.
    ReportTool();
}

void TEditorForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    FPanel.Tools().DoOnEditorBtnChange(Tag(FCloseBtn));
}

void TEditorForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        UserInteraction().ShowHelp(HelpContext);
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace zelk
