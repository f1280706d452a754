/*
 * Builds the windows around a TNetPanel and carries traffic both ways: Qt events pass through
 * eventFilter to the panel's tools, and the panel calls back through INetPanelView for texts,
 * hints, cursors, menus and dialogs. The panel learns of this widget at the end of the
 * constructor, when the child windows exist, and forgets it first in the destructor. The printer
 * is a chain from panel to TXPrint to device, taken apart from the panel's end. The loaded tool
 * cursors are shared between the windows; the rest belongs to one.
 */
#include "neteditor/qt/net_panel_widget.h"

#include "neteditor/qt/print_preview_form.h"
#include "neteditor/qt/qt_canvas.h"
#include "shared/qt/latin1_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>

#include <utility>


namespace zelk {

namespace {

// The table is built on first use, not at program start, when a QCursor could not be made yet. It
// has no lock and belongs to the GUI thread.
QHash<QString, QCursor>& ToolCursors() {
    static QHash<QString, QCursor> cursors;
    return cursors;
}

// Tool cursors do not get here, because SetCursor picks them out first; a value without a case
// shows as the arrow.
Qt::CursorShape ShapeOf(TPanelCursor cursor) {
    switch (cursor) {
        case crCross: return Qt::CrossCursor;
        case crSizeAll: return Qt::SizeAllCursor;
        case crHandPoint: return Qt::PointingHandCursor;
        case crUpArrow: return Qt::UpArrowCursor;
        case crDrag: return Qt::DragMoveCursor;
        case crNoDrop: return Qt::ForbiddenCursor;
        default: return Qt::ArrowCursor;
    }
}

// Hint texts break lines with CR LF or LF CR.
QString HintText(const std::string& text) {
    QString s = FromLatin1(text);
    // The pairs are replaced before the single CR. The other way round, CR LF would turn into two
    // line feeds and the hint would show an empty line.
    s.replace("\r\n", "\n").replace("\n\r", "\n").replace('\r', '\n');
    return s;
}

}  // namespace

// The panel is made before the child windows, because the graph panel, the status labels and the
// editor form are built from it.
TNetPanelWidget::TNetPanelWidget(QWidget* parent)
    : QWidget(parent), FPanel(std::make_unique<TNetPanel>()) {
    setObjectName("NetPanel");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FGraphPanel = new TGraphPanelWidget(FPanel->GraphPanel(), this);
    layout->addWidget(FGraphPanel, 1);

    FStatusBar = new QStatusBar(this);
    FStatusBar->setObjectName("PetriGraphStatusbar");
    FStatusBar->setSizeGripEnabled(true);
    // The last panel, the selected element's name, takes the room the
    // others leave: a long name shows whole where the bar has room.
    for (int i = 0; i < StatusPanelCount; ++i) {
        auto* label = new QLabel(FStatusBar);
        label->setObjectName(QString("StatusPanel%1").arg(i));
        const bool last = i == StatusPanelCount - 1;
        if (last)
            label->setMinimumWidth(FPanel->StatusPanel(i).Width);
        else
            label->setFixedWidth(FPanel->StatusPanel(i).Width);
        // The starting text is fetched here, since the panel has no window to notify until
        // SetWindow below.
        label->setText(FromLatin1(FPanel->StatusPanel(i).Text));
        FStatusBar->addWidget(label, last ? 1 : 0);
        FStatusLabels[i] = label;
    }
    layout->addWidget(FStatusBar);

    // Qt::ToolTip makes the label a top-level window of its own, so the panel's edges do not clip
    // it, while the parent still owns it.
    FHint = new QLabel(this, Qt::ToolTip);
    FHint->setObjectName("PanelHint");
    FHint->setWordWrap(true);
    FHint->setMaximumWidth(HintMaxWidth);
    FHint->setMargin(2);
    FHint->hide();
    FHintTimer.setSingleShot(true);
    connect(&FHintTimer, &QTimer::timeout, FHint, &QWidget::hide);

    for (QObject* watched : std::initializer_list<QObject*>{
             FGraphPanel, FGraphPanel->PaintArea(), FGraphPanel->HorzScroller(),
             FGraphPanel->VertScroller()})
        watched->installEventFilter(this);

    FKonfiEditor = new TKonfiEditor(this);
    FEditorForm = new TEditorForm(*FPanel, this);

    // From here on the panel may call back, so the labels, the hint and the dialogs have to exist
    // by now.
    FPanel->SetWindow(this);
    SetPrinter(nullptr);
    resize(800, 400);
}

void TNetPanelWidget::PrintWithPreView() {
    if (FPanel->Printing().Printer() == nullptr) {
        // Without a system printer a PDF file stands in; the panel shows
        // its pages from now on.
        SetPrinter(nullptr, true);
    }
    FPanel->Printing().DoOnPrintPreView();
}

void TNetPanelWidget::SetPrinter(QPrinter* printer, bool pdfStandIn) {
    // The order matters: the panel drops its pointer before the TXPrint behind it dies, and the
    // TXPrint goes before the device it was built on is replaced.
    FPanel->Printing().SetPrinter(nullptr);
    FXPrint.reset();
    FPrinterDevice = std::make_unique<TQtPrinterDevice>(printer, pdfStandIn);
    FXPrint = std::make_unique<TXPrint>(*FPrinterDevice);
    // An unavailable printer is withheld from the panel, although Printer() still returns its
    // TXPrint.
    if (FXPrint->GetPrinterAvailable()) FPanel->Printing().SetPrinter(FXPrint.get());
    FPanel->View().Repaint();
}

void TNetPanelWidget::ShowPrintPreView(TPrintPreView& preview) {
    TPrintPreViewForm form(preview, FPrinterDevice ? FPrinterDevice->Printer() : nullptr, this);
    // The pointer refers to a local form and is valid only while exec runs. TForget is destroyed
    // before the form, so the pointer is null again by then, even if exec is left by an exception.
    FPreViewForm = &form;
    struct TForget {
        TPrintPreViewForm*& Form;
        ~TForget() { Form = nullptr; }
    } forget{FPreViewForm};
    form.exec();
}

TNetPanelWidget::~TNetPanelWidget() {
    // The panel is cut off from the window and the printer first, so that it does not call into a
    // widget that is being taken down.
    FPanel->SetWindow(nullptr);
    FPanel->Printing().SetPrinter(nullptr);
    // Left to QWidget's destructor, the form would outlive FPanel, on which it was built, because
    // members are destroyed before the base class deletes its children.
    delete std::exchange(FEditorForm, nullptr);
    // The windows over the panel's parts go before the panel; the events
    // they send while they go are no longer the panel's.
    delete std::exchange(FGraphPanel, nullptr);
}

void TNetPanelWidget::LoadToolCursor(const std::string& name, const QCursor& cursor) {
    ToolCursors().insert(FromLatin1(name), cursor);
}

bool TNetPanelWidget::eventFilter(QObject* watched, QEvent* event) {
    // The pointer is null while the destructor deletes the graph panel, and events sent then must
    // not reach the panel.
    if (!FGraphPanel) return false;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Stays false if the panel raises, so the key then goes on to the focused control as
        // usual. True ends its delivery here.
        bool taken = false;
        RunEventGuarded([&] {
            taken = FPanel->Tools().DoOnApplicationMessage(VirtualKeyOf(*key),
                                                   ShiftStateOf(key->modifiers()));
        });
        return taken;
    }
    if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A held key sends a release with each auto-repeat; passing those on would end the key's
        // effect while it is still down.
        if (!key->isAutoRepeat())
            RunEventGuarded([&] { FPanel->Tools().DoOnKeyUp(VirtualKeyOf(*key)); });
        return false;
    }
    // A key let go in another window is never seen here.
    if (event->type() == QEvent::FocusOut)
        RunEventGuarded([&] { FPanel->Tools().DoOnKeyUp(VK_ESCAPE); });
    if (event->type() == QEvent::Leave && watched == FGraphPanel->PaintArea()) {
        RunEventGuarded([&] { FPanel->Tools().DoOnMouseLeave(); });
        return false;
    }
    if (event->type() == QEvent::ToolTip && watched == FGraphPanel->PaintArea()) {
        // Both ways out return true, which keeps Qt from treating the event further.
        if (FPanel->Hint().empty()) {
            FHint->hide();
            return true;
        }
        FHint->setText(HintText(FPanel->Hint()));
        FHint->adjustSize();
        // The offset keeps the hint clear of the pointer: at (100, 200) it opens at (102, 216).
        FHint->move(static_cast<QHelpEvent*>(event)->globalPos() + QPoint(2, 16));
        FHint->show();
        FHintTimer.start(HintHidePause);
        return true;
    }
    return false;
}

void TNetPanelWidget::StatusTextChanged(int index) {
    if (index >= 0 && index < StatusPanelCount)
        FStatusLabels[index]->setText(FromLatin1(FPanel->StatusPanel(index).Text));
}

// Fills the given menu and calls itself for submenus. An item with children becomes a submenu, and
// its own OnClick is not connected.
QMenu* TNetPanelWidget::BuildMenu(const std::vector<TMenuItem>& items, QMenu* menu) {
    for (const TMenuItem& item : items) {
        if (item.IsSeparator()) {
            menu->addSeparator();
            continue;
        }
        const QString caption = FromLatin1(item.Caption);
        if (!item.Items.empty()) {
            QMenu* sub = menu->addMenu(caption);
            sub->setObjectName(FromLatin1(item.Name.empty() ? item.Caption : item.Name));
            sub->setEnabled(item.Enabled);
            BuildMenu(item.Items, sub);
            continue;
        }
        QAction* action = menu->addAction(caption);
        action->setObjectName(FromLatin1(item.Name.empty() ? item.Caption : item.Name));
        action->setEnabled(item.Enabled);
        // Only a checked item is checkable, so the others show no empty box. This has to precede
        // setChecked, which a non-checkable action ignores.
        action->setCheckable(item.Checked);
        action->setChecked(item.Checked);
        // The handler is copied into the connection, because the caller's item list may be gone by
        // the time the user clicks.
        if (item.OnClick)
            connect(action, &QAction::triggered, this,
                    [handler = item.OnClick] { RunEventGuarded(handler); });
    }
    return menu;
}

void TNetPanelWidget::ShowPopupMenu(const TPopupMenu& menu, TPoint screenPos) {
    auto* shown = new QMenu(this);
    shown->setObjectName(FromLatin1(menu.Name));
    // popup returns at once, so the menu cannot be a local; it deletes itself when it closes.
    shown->setAttribute(Qt::WA_DeleteOnClose);
    BuildMenu(menu.Items, shown);
    shown->popup(QPoint(screenPos.X, screenPos.Y));
}

void TNetPanelWidget::HintChanged() {
    if (FPanel->Hint().empty()) {
        FHint->hide();
        // A changed text replaces a hint already showing, without moving it or restarting its
        // time. A hidden hint waits for the next tooltip event.
        FHintTimer.stop();
    } else if (FHint->isVisible()) {
        FHint->setText(HintText(FPanel->Hint()));
        FHint->adjustSize();
    }
}

void TNetPanelWidget::SetCursor(TPanelCursor cursor) {
    QWidget* area = FGraphPanel->PaintArea();
    // The tool cursors form one run of values, so the distance from crStartCursor is the index of
    // the name: crStartCursor itself gives 0.
    if (cursor >= crStartCursor && cursor <= crNodeMoveCursor) {
        const auto loaded = ToolCursors().constFind(ToolCursorNames[cursor - crStartCursor]);
        area->setCursor(loaded != ToolCursors().constEnd() ? *loaded : QCursor(Qt::ArrowCursor));
        return;
    }
    area->setCursor(ShapeOf(cursor));
}

void TNetPanelWidget::ShowKonfiEditor(int zoomIndex, const TChooseEvent& onChoose) {
    FKonfiEditor->SetZoomIndex(zoomIndex);
    FKonfiEditor->OnChoose = onChoose;
    FKonfiEditor->exec();
    // The dialog lives as long as the window, so the callback is dropped after exec rather than
    // kept with whatever it captured.
    FKonfiEditor->OnChoose = nullptr;
}

void TNetPanelWidget::ShowConnverb(const TChoiceList& connectors, const TChooseEvent& onChoose) {
    TConnverb dialog(this);
    // The object number travels with the name, so the handler can tell from the chosen row which
    // connector is meant.
    for (int i = 0; i < connectors.Count(); ++i)
        dialog.AddItem(connectors.Item(i), connectors.Object(i));
    dialog.OnChoose = onChoose;
    dialog.exec();
}

TPoint TNetPanelWidget::ClientOrigin() const {
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    return {origin.x(), origin.y()};
}

void TNetPanelWidget::CopyBitmapToClipboard(std::int32_t width, std::int32_t height,
                                            const std::function<void(TCanvas&)>& paint) {
    // With an empty size the clipboard keeps what it had.
    if (width <= 0 || height <= 0) return;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painting before the image goes to the clipboard.
        TQtCanvas canvas(image);
        paint(canvas);
    }
    QGuiApplication::clipboard()->setImage(image);
}

}  // namespace zelk
