/*
 * Ties a graph panel to its Qt window, with state flowing both ways. The panel holds the scroll
 * positions and the layout; LayoutChanged copies them into the Qt scroll bars and the paint area.
 * In the other direction, user moves of the bars, resizes, wheel turns and arrow keys are handed
 * to the panel. FMirroring keeps the two directions apart, so that copying the state does not come
 * back as a user's move.
 */
#include "neteditor/qt/graph_panel_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStyle>
#include <QWheelEvent>

#include <cstdlib>

namespace zelk {

// The main and keypad Enter keys give the same code.
std::uint16_t VirtualKeyOf(const QKeyEvent& event) {
    const int key = event.key();
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return VK_RETURN;
        case Qt::Key_Escape: return VK_ESCAPE;
        case Qt::Key_Left: return VK_LEFT;
        case Qt::Key_Up: return VK_UP;
        case Qt::Key_Right: return VK_RIGHT;
        case Qt::Key_Down: return VK_DOWN;
        case Qt::Key_Delete: return VK_DELETE;
        default: break;
    }
    // Digits and letters have their character's code.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return static_cast<std::uint16_t>(key);
    return 0;
}

// A scroll bar that tells its bar's state about a click once it handled it.
class TGraphPanelWidget::TScroller final : public QScrollBar {
public:
    TScroller(Qt::Orientation orientation, TScrollBar& state, QWidget* parent)
        : QScrollBar(orientation, parent), FState(&state) {
        // Lets a bar take the focus by click or Tab, which ScrollBarFocused depends on.
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // The base class goes first, so a position change made by the press has reached the
        // panel's state before OnClick runs.
        QScrollBar::mousePressEvent(event);
        if (event->button() == Qt::LeftButton && FState->OnClick) FState->OnClick();
    }

private:
    TScrollBar* FState;
};

TGraphPanelWidget::TGraphPanelWidget(TGraphPanel& panel, QWidget* parent)
    : QWidget(parent), FPanel(&panel) {
    setObjectName("GraphPanel");
    setFocusPolicy(Qt::StrongFocus);
    FPaintArea = new TGraphPaintBoxWidget(panel.PaintBox, this);
    FPaintArea->setObjectName("PaintBox");
    // Focus given to the paint area lands on this widget, so that keys arrive at keyPressEvent and
    // GraphPanelFocused holds.
    FPaintArea->setFocusProxy(this);
    FHorz = new TScroller(Qt::Horizontal, panel.HorzScroller, this);
    FHorz->setObjectName("HorzScroller");
    FVert = new TScroller(Qt::Vertical, panel.VertScroller, this);
    FVert->setObjectName("VertScroller");
    panel.ScrollArrowSize = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    panel.ScrollThumbMinSize = style()->pixelMetric(QStyle::PM_ScrollBarSliderMin);
    for (auto [bar, state] : {std::pair{FHorz, &panel.HorzScroller},
                              std::pair{FVert, &panel.VertScroller}}) {
        connect(bar, &QScrollBar::valueChanged, this, [this, state](int value) {
            if (!FMirroring) state->SetPosition(value);
        });
    }
    FPaintArea->installEventFilter(this);
    // The panel gets its view only once the paint area and both bars exist, because LayoutChanged
    // uses all three.
    panel.SetView(this);
    LayoutChanged();
}

TGraphPanelWidget::~TGraphPanelWidget() {
    // The panel outlives the widget, so it must drop its pointer to this view first.
    FPanel->SetView(nullptr);
    // The paint area lets go of the paint box before the panel may go.
    delete FPaintArea;
}

bool TGraphPanelWidget::ScrollBarFocused(TScrollBarKind kind) const {
    return (kind == sbHorizontal ? FHorz : FVert)->hasFocus();
}

bool TGraphPanelWidget::GraphPanelFocused() const { return hasFocus(); }

// The range is set before the value because Qt clamps a value to the current range: with an old
// maximum of 100, a new position of 300 would end up as 100. Empty bounds hide the bar.
void TGraphPanelWidget::Mirror(QScrollBar& bar, const TScrollBar& state) {
    bar.setRange(state.Min(), state.Max());
    bar.setValue(state.Position());
    bar.setSingleStep(state.SmallChange);
    bar.setPageStep(state.LargeChange);
    const TRect& b = state.Bounds;
    bar.setGeometry(b.Left, b.Top, b.Width(), b.Height());
    bar.setVisible(b.Width() > 0 && b.Height() > 0);
}

void TGraphPanelWidget::LayoutChanged() {
    // Setting a range or value can emit valueChanged, even for a passing clamped value; the flag
    // stops the handler from writing that back into the panel.
    FMirroring = true;
    Mirror(*FHorz, FPanel->HorzScroller);
    Mirror(*FVert, FPanel->VertScroller);
    FMirroring = false;
    const TGraphPaintBox& box = FPanel->PaintBox;
    // While the box has no area, the paint area keeps its last geometry.
    if (box.Width() > 0 && box.Height() > 0)
        FPaintArea->setGeometry(0, 0, box.Width(), box.Height());
}

void TGraphPanelWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The panel needs the new size before DoOnResize runs.
    FPanel->SetSize(width(), height());
    FPanel->DoOnResize();
}

bool TGraphPanelWidget::eventFilter(QObject* watched, QEvent* event) {
    // The wheel over the paint area scrolls the panel.
    if (watched == FPaintArea && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        // A wheel event that was handled stops here; one that wheelEvent ignored goes on to the
        // paint area.
        return event->isAccepted();
    }
    return QWidget::eventFilter(watched, event);
}

void TGraphPanelWidget::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    // A purely horizontal turn is left to the parent widget.
    if (delta == 0) return event->ignore();
    const TShiftState shift = ShiftStateOf(event->modifiers());
    // One step per notch of the wheel (at least one per event).
    const int steps = std::max(std::abs(delta) / 120, 1);
    // A delta of -240 scrolls down twice; a fine touchpad delta of 40 divides to 0 but still
    // scrolls up once.
    for (int i = 0; i < steps; ++i) {
        if (delta < 0) FPanel->DoMouseWheelDown(shift);
        else FPanel->DoMouseWheelUP(shift);
    }
    event->accept();
}

void TGraphPanelWidget::keyPressEvent(QKeyEvent* event) {
    const std::uint16_t key = VirtualKeyOf(*event);
    // The four arrow codes are consecutive (left, up, right, down), so a range test covers them;
    // the 0 for keys not read falls below it and goes to the base class.
    if (key < VK_LEFT || key > VK_DOWN) return QWidget::keyPressEvent(event);
    FPanel->DoOnGraphPanelkeyDown(key, ShiftStateOf(event->modifiers()));
    event->accept();
}

}  // namespace zelk
