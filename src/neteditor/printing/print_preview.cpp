/*
 * Keeps the state behind a print preview: a page chosen within a grid, the resolution lists, a
 * text size and a text summary of the printer's settings. Callbacks do the outside work: Preview
 * has OnCalculatePages fill the grid and then applies the page number again, and DrawIt has
 * OnViewPage paint the page inside a temporary printer layout. Resolutions, text size and divider
 * are passed on through Globals(), so changing them here affects whoever reads those globals.
 */
#include "neteditor/printing/print_preview.h"

#include "shared/format.h"
#include "shared/global_settings.h"

#include <algorithm>

namespace zelk {

std::int32_t PageNumberOf(const TPageArray& Grid, const TPageArray& Page) {
    // The grid holds last indices, so a row has Grid.Column + 1 pages. With the grid {2, 1}, page
    // {1, 1} is 1 * 3 + 1 + 1 = 5 of 6.
    return Page.Row * (Grid.Column + 1) + Page.Column + 1;
}

std::int32_t PageCountOf(const TPageArray& Grid) { return (Grid.Column + 1) * (Grid.Row + 1); }

std::int32_t DividerOf(TScaling scaling) {
    switch (scaling) {
        case pscMetric10: return 254;
        case pscMetric100: return 2540;
        case pscDot:
        case pscMil: break;
    }
    return 1000;
}

TPrintPreView::TPrintPreView(TXPrint* printer)
    : FPrinter(printer),
      FXResolutions{"300", "400", "600", "800", "1200"},
      FYResolutions(FXResolutions) {
    // The list indices stay -1 until CheckXYResolution matches them to the printer.
    if (FPrinter) {
        Globals().XResolution = FPrinter->DpiX();
        Globals().YResolution = FPrinter->DpiY();
    }
}

double TPrintPreView::Ratio() const {
    // The width is 0 until SetupPrinter has run with a printer, so this also keeps the division
    // from dividing by zero.
    if (!FPrinter || FPrinter->PrintWidth() <= 0) return 1.0;
    return static_cast<double>(FPrinter->PrintHeight()) / FPrinter->PrintWidth();
}

void TPrintPreView::SetPage(std::int32_t value) {
    if (value < PageMin() || value > FPageMax) return;
    FPage = value;
    // Inverts PageNumberOf by trying the grid's pages: with the grid {2, 1}, number 5 ends at
    // column 1, row 1. PageGrid must already be the one FPageMax was counted from.
    for (std::int32_t row = 0; row <= PageGrid.Row; ++row)
        for (std::int32_t col = 0; col <= PageGrid.Column; ++col)
            if (PageNumberOf(PageGrid, {col, row}) == value) {
                ShownPage = {col, row};
                return;
            }
}

void TPrintPreView::SetXResolutionIndex(int index) {
    // Also turns away -1, the index before a resolution was matched.
    if (index < 0 || index >= static_cast<int>(FXResolutions.size())) return;
    FXIndex = index;
    TryStrToInt(FXResolutions[index], Globals().XResolution);
}

void TPrintPreView::SetYResolutionIndex(int index) {
    if (index < 0 || index >= static_cast<int>(FYResolutions.size())) return;
    FYIndex = index;
    TryStrToInt(FYResolutions[index], Globals().YResolution);
}

void TPrintPreView::SetTextSize(std::int32_t value) {
    FTextSize = std::max(TextSizeMin, value);
    Globals().FieldTextSize = FTextSize;
}

void TPrintPreView::Showing() {
    FPage = 1;
    FPageMax = 1;
    // Set directly, because PageGrid still holds the grid of an earlier preview, if there was one.
    ShownPage = {0, 0};
    CheckXYResolution();
}

int TPrintPreView::Select(std::vector<std::string>& list, std::int32_t value) {
    const std::string text = IntToStr(value);
    const auto found = std::find(list.begin(), list.end(), text);
    if (found != list.end()) return static_cast<int>(found - list.begin());
    // A missing value goes to the end, not into numeric order, so indices handed out earlier stay
    // valid: 720 added to the initial five entries gets index 5.
    list.push_back(text);
    return static_cast<int>(list.size()) - 1;
}

void TPrintPreView::CheckXYResolution() {
    if (!FPrinter) return;
    // Only the selection and the text size change here; the globals are written by the setters.
    FXIndex = Select(FXResolutions, FPrinter->DpiX());
    FYIndex = Select(FYResolutions, FPrinter->DpiY());
    FTextSize = std::max(TextSizeMin, FPrinter->GetFont().Size);
}

void TPrintPreView::Preview() {
    if (OnCalculatePages) OnCalculatePages(*this);
    FPageMax = PageCountOf(PageGrid);
    // The grid may have shrunk: page 5 of a grid that now has 2 pages becomes page 2. SetPage then
    // also finds the matching ShownPage.
    SetPage(std::min(FPage, FPageMax));
}

void TPrintPreView::PrintPrevPrepare() {
    if (!FPrinter) return;
    ShowXPrinterCaps();
    FPrinter->Canvas().Pen = {clBlack, mm1, psSolid, pmCopy};
    FPrinter->Canvas().Brush = {clWhite, bsSolid};
    // The page conversions must use the unit the printer is set to, so the divider is renewed
    // before a page is drawn.
    Globals().Divider = DividerOf(FPrinter->Scaling());
}

void TPrintPreView::DrawIt(TCanvas& Canvas, const TPageArray& Page) {
    PrintPrevPrepare();
    if (!OnViewPage || !FPrinter) return;
    // The printer lays the page out as a job would; no job is started.
    TXPrintLayout layout(*FPrinter);
    // The picture's fonts are sized as the printer's: in its unit.
    Canvas.Font.Size = FPrinter->Scaling() == pscDot || FPrinter->DpiY() <= 0
                           ? FTextSize
                           : FTextSize * UnitsPerInch(FPrinter->Scaling()) / FPrinter->DpiY();
    // The painter must run while layout is alive, since its destructor ends the layout and puts
    // the printer's font back.
    OnViewPage(&Canvas, Page);
}

void TPrintPreView::ShowXPrinterCaps() {
    if (!FPrinter || !FPrinter->GetPrinterAvailable()) return;
    // Indexed by the scaling's value, so the order must follow TScaling, and a new scaling needs
    // an entry here.
    static constexpr const char* scalings[] = {"Pixel", "1/1000", "0,1", "0,01"};
    const TXPrintConfig c = FPrinter->GetConfig();
    FFacts = {FPrinter->PrinterName(),
              Format("Scaling     : %s", scalings[c.Scaling]),
              Format("MarginLeft  : %d", c.MarginLeft),
              Format("MarginTop   : %d", c.MarginTop),
              Format("MarginRight : %d", c.MarginRight),
              Format("MarginBottom: %d", c.MarginBottom),
              Format("Font Charset: %d", c.FontCharset),
              Format("     Size   : %d", c.FontSize),
              Format("     Name   : %s", c.FontName),
              c.Orientation == xpoLandscape ? Format("Orientation  : %s", "Landscape")
                                            : Format("Orientation : %s", "Portrait"),
              Format("Title        : %s", c.Title)};
}

void TPrintPreView::PrinterSelected() {
    if (!OnPrinterChanged) return;
    // The handler comes first, so that the facts and resolutions below are taken after it has
    // dealt with the new printer.
    OnPrinterChanged();
    ShowXPrinterCaps();
    CheckXYResolution();
    // CheckXYResolution only picks the list entries; applying the indices again writes their
    // numbers to the globals.
    SetXResolutionIndex(FXIndex);
    SetYResolutionIndex(FYIndex);
}

void TPrintPreView::Print() {
    if (OnPrintExecute) OnPrintExecute();
}

}  // namespace zelk
