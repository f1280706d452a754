/*
 * Keeps an off-screen image into which the paint box draws, and copies it to the window on paint
 * events. Invalidating the whole box sets FNeedsPaint, so the next paint event has the box redraw
 * the image first; invalidating a rectangle only copies that part again. The editing feedback goes
 * straight to the window after the copy and so never enters the image. A resize replaces both the
 * image and its canvas, and mouse events are passed on in the widget's own coordinates.
 */
#include "neteditor/qt/graph_paint_box_widget.h"

#include "shared/interaction/user_interaction.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <exception>

namespace zelk {

namespace {

// Reports the buttons held at the time of the event. On a release, Qt has already taken the
// released button out of buttons(), so it shows only in the separate button argument.
TShiftState ShiftOf(const QMouseEvent& e) {
    TShiftState s = ShiftStateOf(e.modifiers());
    if (e.buttons() & Qt::LeftButton) s.Include(ssLeft);
    if (e.buttons() & Qt::RightButton) s.Include(ssRight);
    if (e.buttons() & Qt::MiddleButton) s.Include(ssMiddle);
    return s;
}

// For other mouse buttons it returns false and leaves the output unset, so callers must return
// before reading it.
bool ButtonOf(const QMouseEvent& e, TMouseButton& button) {
    switch (e.button()) {
        case Qt::LeftButton: button = mbLeft; return true;
        case Qt::RightButton: button = mbRight; return true;
        case Qt::MiddleButton: button = mbMiddle; return true;
        default: return false;
    }
}

}  // namespace

// Catches what derives from std::exception; anything else thrown passes through to the caller.
void RunEventGuarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& e) {
        MessageBox(e.what(), "Error", mtError, mbOKOnly());
    }
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers) {
    TShiftState s;
    if (modifiers & Qt::ShiftModifier) s.Include(ssShift);
    if (modifiers & Qt::AltModifier) s.Include(ssAlt);
    if (modifiers & Qt::ControlModifier) s.Include(ssCtrl);
    return s;
}

// The buffer's canvas asks the widget to show what was painted outside a
// paint event.
class TGraphPaintBoxWidget::TBufferCanvas final : public TQtCanvas {
public:
    TBufferCanvas(TGraphPaintBoxWidget& widget, QImage& buffer)
        : TQtCanvas(buffer), FWidget(&widget) {}

protected:
    // While the box paints inside paintEvent, the image is copied to the window right afterwards,
    // so asking for an update then would only cause another paint event.
    void Changed() override {
        if (!FWidget->FPainting) FWidget->update();
    }

private:
    TGraphPaintBoxWidget* FWidget;
};

TGraphPaintBoxWidget::TGraphPaintBoxWidget(TGraphPaintBox& box, QWidget* parent)
    : QWidget(parent), FBox(&box) {
    // The image covers the whole widget, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt would send moves only while a button is held.
    setMouseTracking(true);
    MakeBuffer();
    FBox->OnInvalidate = [this] {
        FNeedsPaint = true;
        update();
    };
    FBox->OnInvalidateRect = [this](const TRect& r) {
        update(QRect(r.Left, r.Top, r.Width(), r.Height()));
    };
}

TGraphPaintBoxWidget::~TGraphPaintBoxWidget() {
    // The handlers capture this widget, and the box outlives it, so they must be cleared here.
    FBox->OnInvalidate = nullptr;
    FBox->OnInvalidateRect = nullptr;
    if (FBox->LogicalCanvas() == FCanvas.get()) FBox->SetLogicalCanvas(nullptr);
}

// The canvas draws on FBuffer, so it is destroyed before the image is replaced. Until
// SetLogicalCanvas runs, the box may still hold the old canvas's address, so it must not be asked
// to paint in between.
void TGraphPaintBoxWidget::MakeBuffer() {
    TPen pen;
    TBrush brush;
    TFont font;
    if (FCanvas) {
        pen = FCanvas->Pen;
        brush = FCanvas->Brush;
        font = FCanvas->Font;
    }
    FCanvas.reset();
    // An image with a side of 0 is null in Qt and cannot be painted on, hence at least 1 by 1; the
    // box is still told the real size.
    FBuffer = QImage(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
    FBuffer.fill(Qt::white);
    FCanvas = std::make_unique<TBufferCanvas>(*this, FBuffer);
    FCanvas->Pen = pen;
    FCanvas->Brush = brush;
    FCanvas->Font = font;
    FBox->SetLogicalCanvas(FCanvas.get());
    FBox->SetSize(width(), height());
    FNeedsPaint = true;
}

void TGraphPaintBoxWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    MakeBuffer();
}

void TGraphPaintBoxWidget::paintEvent(QPaintEvent* event) {
    if (FNeedsPaint) {
        // Cleared before painting, so that an invalidation raised while the box paints is kept for
        // the next paint event.
        FNeedsPaint = false;
        FPainting = true;
        FBox->Paint();
        FPainting = false;
    }
    // The buffer's painter has drawn everything into the image already.
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawImage(0, 0, FBuffer);
    TQtCanvas overlay(painter);
    FBox->PaintOverlay(overlay);
}

void TGraphPaintBoxWidget::mousePressEvent(QMouseEvent* event) {
    TMouseButton button;
    if (!ButtonOf(*event, button)) return;
    const QPoint p = event->position().toPoint();
    RunEventGuarded([&] { FBox->MouseDown(button, ShiftOf(*event), p.x(), p.y()); });
}

void TGraphPaintBoxWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    RunEventGuarded([&] { FBox->MouseMove(ShiftOf(*event), p.x(), p.y()); });
}

void TGraphPaintBoxWidget::mouseReleaseEvent(QMouseEvent* event) {
    TMouseButton button;
    if (!ButtonOf(*event, button)) return;
    const QPoint p = event->position().toPoint();
    RunEventGuarded([&] { FBox->MouseUp(button, ShiftOf(*event), p.x(), p.y()); });
}

void TGraphPaintBoxWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt's default handler treats other buttons' double clicks as presses, so they reach
    // mousePressEvent. For the left button the box gets DblClick in place of a second MouseDown.
    if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
    const QPoint p = event->position().toPoint();
    RunEventGuarded([&] { FBox->DblClick(p.x(), p.y()); });
}

}  // namespace zelk
