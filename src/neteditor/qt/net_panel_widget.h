#pragma once
// TNetPanelWidget: the window of a net panel. It owns its TNetPanel and
// shows it: the graph panel's window above the status bar
// "PetriGraphStatusbar" with the panel's seven texts, the pop-up menus the
// panel asks for, its hint while the pointer rests on the drawing, its
// cursor, its configuration dialog. Keys pressed in the graph panel or its
// scroll bars go to the panel first; keys typed in other controls never
// reach it, and the pointer leaving the drawing is told to the panel. Keys
// and hints belong to each window alone: several panels
// live side by side, and closing one leaves the others as they are.
//
// No exception leaves an event: what the panel refuses by raising one is
// shown in a message box.

#include "neteditor/net_panel.h"
#include "neteditor/qt/editor_form.h"
#include "neteditor/qt/graph_panel_widget.h"
#include "neteditor/qt/panel_dialogs.h"
#include "neteditor/qt/xprinter_device.h"
#include "neteditor/printing/xprint.h"

#include <QCursor>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>

class QMenu;
class QPrinter;

namespace zelk {

class TPrintPreViewForm;

class TNetPanelWidget final : public QWidget, public INetPanelView {
public:
    explicit TNetPanelWidget(QWidget* parent = nullptr);
    ~TNetPanelWidget() override;

    TNetPanel& Panel() { return *FPanel; }
    TGraphPanelWidget* GraphPanel() const { return FGraphPanel; }
    QStatusBar* StatusBar() const { return FStatusBar; }
    // The hint as it shows; hidden while there is none.
    QLabel* HintLabel() const { return FHint; }

    // How long a hint stays (ms).
    static constexpr int HintHidePause = 10000;
    // The widest a hint grows before it wraps (pixels).
    static constexpr int HintMaxWidth = 300;

    // The configuration dialog.
    TKonfiEditor* KonfiEditor() const { return FKonfiEditor; }
    // The element editor window, the panel's from the start.
    TEditorForm* EditorForm() const { return FEditorForm; }

    // The six tool cursors by their names ("StartCursor" ... "NodeMoveCursor",
    // ToolCursorNames), loaded once by the host for every panel; a tool
    // cursor that is not loaded shows as the arrow.
    static void LoadToolCursor(const std::string& name, const QCursor& cursor);

    // The panel's printer: the one given (not owned, outliving the window;
    // a PDF printer, say), or with none the system's default printer. The
    // panel has no printer while none is configured.
    void SetPrinter(QPrinter* printer, bool pdfStandIn = false);
    // The print preview and printing; without a printer on the system a PDF
    // file stands in (TQtPrinterDevice::StandInPdfFile).
    void PrintWithPreView();
    TXPrint* Printer() const { return FXPrint.get(); }
    // The print preview while it shows; none else.
    TPrintPreViewForm* PreViewForm() const { return FPreViewForm; }

    // INetPanelView
    void StatusTextChanged(int index) override;
    void ShowPopupMenu(const TPopupMenu& menu, TPoint screenPos) override;
    void HintChanged() override;
    void SetCursor(TPanelCursor cursor) override;
    TPoint ClientOrigin() const override;
    void ShowKonfiEditor(int zoomIndex, const TChooseEvent& onChoose) override;
    void ShowConnverb(const TChoiceList& connectors, const TChooseEvent& onChoose) override;
    void CopyBitmapToClipboard(std::int32_t width, std::int32_t height,
                               const std::function<void(TCanvas&)>& paint) override;
    void ShowPrintPreView(TPrintPreView& preview) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenu* BuildMenu(const std::vector<TMenuItem>& items, QMenu* menu);

    std::unique_ptr<TNetPanel> FPanel;
    TGraphPanelWidget* FGraphPanel;
    QStatusBar* FStatusBar;
    std::array<QLabel*, StatusPanelCount> FStatusLabels{};
    QLabel* FHint;
    QTimer FHintTimer;
    TKonfiEditor* FKonfiEditor;
    TEditorForm* FEditorForm;
    std::unique_ptr<TQtPrinterDevice> FPrinterDevice;
    std::unique_ptr<TXPrint> FXPrint;
    TPrintPreViewForm* FPreViewForm = nullptr;
};

}  // namespace zelk
