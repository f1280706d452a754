#pragma once
// TNetPrinting: the printout of a net drawing. It sets a printer up for the
// pages, divides the drawing into a grid of pages, prints each with its
// frame and title block onto the printer or a recorded picture, drives the
// print preview, and shows the page boundaries on the screen.
//
// It prints what a net view shows, painting each page through the view
// (only the elements that reach into the page); its host (INetPrintHost)
// reports status lines when a printout begins and ends and shows the
// preview window.

#include "neteditor/printing/print_preview.h"
#include "neteditor/printing/xprint.h"
#include "neteditor/surface/graph_panel.h"
#include "neteditor/view/net_view.h"
#include "shared/canvas.h"
#include "shared/domain_enums.h"
#include "shared/io_const.h"

#include <array>
#include <cstdint>
#include <string>

namespace zelk {

// What printing asks of the panel whose drawing it prints.
class INetPrintHost {
public:
    virtual ~INetPrintHost() = default;
    virtual void DoOnStatusInformation(TGraphFlags kind, const std::string& text) = 0;
    // The preview window, modal; nothing without a window.
    virtual void ShowPrintPreView(TPrintPreView& preview) = 0;
};

class TNetPrinting {
public:
    TNetPrinting(TNetView& view, INetPrintHost& host);
    TNetPrinting(const TNetPrinting&) = delete;
    TNetPrinting& operator=(const TNetPrinting&) = delete;

    // Fonts of the printed title block and page texts.
    std::array<TFont, 5> PrintFonts;
    enum TPrintFont : std::uint8_t { pfHeading, pfProject, pfSerif, pfElementText, pfField };

    // Printed in the title block; the first 40 characters are kept.
    void SetProjectTerm(const std::string& text);
    const std::string& ProjectTerm() const { return FProjectTerm; }

    // The printer (not owned; none: no printer), set up for the pages:
    // portrait, hundredths of a millimetre, margins of 20 mm left, 10 mm top,
    // 15 mm right and 20 mm bottom, one copy.
    void SetPrinter(TXPrint* printer);
    TXPrint* Printer() const { return FPrinter; }
    // The printer; EAccessViolation "No Printer available!" when none.
    TXPrint& getfxPrinter() const;
    // A printer is set and available.
    bool PrinterAvailable() const;
    // Prints the drawing page by page onto the canvas: the printer's own
    // (a print job) or a recorded picture's; nothing without elements. The
    // paint box's canvases, the zoom and the page globals come back on
    // every way out, and a job begun is ended.
    void PrintIt(TCanvas* Canvas);
    // The page grid: last column and last row index.
    TPageArray CalculatePrintPages();
    // The part of the drawing on one page (after its title block).
    void PrintPage(const TPageArray& Page);
    // The frame and the title block of one page.
    void PrintHeader(std::int32_t Sheet, std::int32_t Pages, TCanvas* Canvas);
    void PrintTheme(TCanvas* Canvas, const std::string& Text, std::int32_t X, std::int32_t Y);
    void PrintThemeAtPosition(const std::string& Text, std::int32_t X, std::int32_t Y,
                              const TFont& Font, TCanvas* Canvas);
    // The height of one line of the title block in the printer's font.
    std::int32_t GetFieldHeight();
    // The height of the title block.
    std::int32_t GetDescHeight();
    // Sets the page conversions for the printer's unit; true.
    bool PrinterScaling();
    // The running position of the title block; after one, the height of
    // the drawing area of a page.
    std::int32_t PrintY() const { return FPrintY; }
    // The preview window, modal; afterwards the screen, FieldTextSize 8.
    void PrintPreView();
    void DoOnPrintPreView() { PrintPreView(); }
    // The preview's page painter: one page onto a recorded picture's canvas,
    // or the whole drawing onto the printer.
    void DoOnViewPage(TCanvas* Canvas, const TPageArray& Page);
    // Another printer was chosen: its values read again, the panel repainted.
    void DoOnPrinterChanged();
    // Prints onto the recorded picture's canvas when given, else onto the
    // printer when one is available.
    void DoOnPrintExecute(TCanvas* MetafileCanvas = nullptr);
    void DoOnCalculatePrintPages(TPrintPreView& Sender);
    // Dotted page boundaries with their resolution texts on the screen, in
    // the page marker colour; nothing without printer or when a step comes
    // out as 0 or less.
    void PaintPageLines(const TRect& Rect);

private:
    TGraphPaintBox& PaintBox() { return FView.Panel().PaintBox; }

    TNetView& FView;
    INetPrintHost& FHost;
    TXPrint* FPrinter = nullptr;
    std::int32_t FPrintY = 0;
    std::string FProjectTerm = "PRAP - Project";
};

}  // namespace zelk
