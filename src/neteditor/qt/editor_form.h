#pragma once
// TEditorForm: the element editor window of a net panel, a small tool window
// on top with which the user chooses what a click on the drawing does. Four
// tool buttons (of which at most one is down, and all may be up), the
// complete-check button and Close. Every change is reported to the panel:
// the tool through DoOnEditorBtnChange (the button's tag, 0 when it went
// up), the check through DoOnCheckChange. Showing it reports the tool that
// is down; hiding it reports Close. F1 asks for its help.

#include "neteditor/net_panel.h"

#include <QToolButton>
#include <QWidget>

#include <array>
#include <cstdint>

namespace zelk {

class TEditorForm final : public QWidget, public IElementEditor {
public:
    static constexpr std::int32_t HelpContext = 66;

    // Becomes the panel's element editor; the panel must outlive it.
    explicit TEditorForm(TNetPanel& panel, QWidget* parent = nullptr);
    ~TEditorForm() override;

    QToolButton* NodeBtn() const { return FNodeBtn; }
    QToolButton* TransitionBtn() const { return FTransitionBtn; }
    QToolButton* EdgeBtn() const { return FEdgeBtn; }
    QToolButton* ConnectorBtn() const { return FConnectorBtn; }
    QToolButton* AutoCheckBtn() const { return FAutoCheckBtn; }
    QToolButton* CloseBtn() const { return FCloseBtn; }
    // The button's tag: its tool while down (0 when up), 20 for the check.
    static std::int32_t Tag(const QToolButton* button);

    // Captions by the bound panel's net kind.
    void FormActivate();

    // IElementEditor
    bool Visible() const override { return isVisible(); }
    void Show() override { show(); }
    void Hide() override { hide(); }
    void MoveTo(TPoint screenPos) override { move(screenPos.X, screenPos.Y); }
    // The first button down (Node, Connector, Transition, Edge), else tag 0.
    void ReportTool() override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QToolButton* AddButton(const char* name, const char* caption, int top, std::int32_t tool);
    void ToolClicked(QToolButton* button);

    TNetPanel& FPanel;
    QToolButton* FNodeBtn;
    QToolButton* FTransitionBtn;
    QToolButton* FEdgeBtn;
    QToolButton* FConnectorBtn;
    QToolButton* FAutoCheckBtn;
    QToolButton* FCloseBtn;
};

}  // namespace zelk
