#pragma once
// TGraphPanelWidget: the window of a graph panel. The paint area (the paint
// box's window) fills it but for the two scroll bars along the right and
// bottom edge, where the panel places them. The widget mirrors the panel's
// scroll bars into its own, hands their moves, the size, the wheel and the
// arrow keys to the panel, and answers its focus questions.

#include "neteditor/surface/graph_panel.h"
#include "neteditor/qt/graph_paint_box_widget.h"

#include <QScrollBar>
#include <QWidget>

#include <cstdint>

class QKeyEvent;

namespace zelk {

// The virtual key code of a key event; 0 for keys the panels do not read.
std::uint16_t VirtualKeyOf(const QKeyEvent& event);

class TGraphPanelWidget final : public QWidget, public IGraphPanelView {
public:
    // The panel is not owned and must outlive the widget.
    explicit TGraphPanelWidget(TGraphPanel& panel, QWidget* parent = nullptr);
    ~TGraphPanelWidget() override;

    TGraphPanel& Panel() { return *FPanel; }
    TGraphPaintBoxWidget* PaintArea() const { return FPaintArea; }
    QScrollBar* HorzScroller() const { return FHorz; }
    QScrollBar* VertScroller() const { return FVert; }

    // IGraphPanelView
    bool ScrollBarFocused(TScrollBarKind kind) const override;
    bool GraphPanelFocused() const override;
    bool GraphPanelVisible() const override { return isVisible(); }
    void FocusGraphPanel() override { setFocus(Qt::OtherFocusReason); }
    void LayoutChanged() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class TScroller;
    void Mirror(QScrollBar& bar, const TScrollBar& state);

    TGraphPanel* FPanel;
    TGraphPaintBoxWidget* FPaintArea;
    QScrollBar* FHorz;
    QScrollBar* FVert;
    bool FMirroring = false;
};

}  // namespace zelk
