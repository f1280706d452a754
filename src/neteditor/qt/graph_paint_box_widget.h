#pragma once
// TGraphPaintBoxWidget: the window of a paint box. Elements paint into a
// buffer of the widget's size at any time (the paint box's screen canvas);
// the widget shows the buffer and draws the editing feedback over it, so that
// taking feedback away only repaints its rectangle from the buffer. Mouse
// presses, moves, releases and double clicks go to the paint box; a
// refusal raised while the box handles one is shown in a message box.

#include "neteditor/surface/graph_paint_box.h"
#include "neteditor/qt/qt_canvas.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

namespace zelk {

// Shift, Alt and Ctrl of the modifiers.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers);

// Runs the work of a window event; a refusal it raises is shown in a
// message box ("Error") instead of leaving the event.
void RunEventGuarded(const std::function<void()>& work);

class TGraphPaintBoxWidget final : public QWidget {
public:
    // The box is not owned and must outlive the widget.
    explicit TGraphPaintBoxWidget(TGraphPaintBox& box, QWidget* parent = nullptr);
    ~TGraphPaintBoxWidget() override;

    TGraphPaintBox& Box() { return *FBox; }
    // What the elements painted, without the feedback.
    const QImage& Buffer() const { return FBuffer; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    class TBufferCanvas;
    // A buffer of the widget's size; the canvas keeps its pen, brush and font.
    void MakeBuffer();

    TGraphPaintBox* FBox;
    QImage FBuffer;
    std::unique_ptr<TBufferCanvas> FCanvas;
    bool FNeedsPaint = true;
    bool FPainting = false;
};

}  // namespace zelk
