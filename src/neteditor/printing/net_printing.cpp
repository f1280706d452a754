/*
 * Prints a net drawing over a grid of pages, each with a frame and a title block, shows the same
 * pages in a preview and marks page borders in the editor. For each page PrintHeader must run
 * before PrintPage, because it leaves in FPrintY the height of the drawing area from which the
 * page rows are computed. Page bounds and the current page travel through Globals(), so a printout
 * runs inside a TPrintScope that puts them back. Output goes to the printer's canvas or to a
 * metafile canvas, told apart by comparing addresses, while text is measured on the printer in
 * both cases.
 */
#include "neteditor/printing/net_printing.h"

#include "shared/clock.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"

#include <cstdlib>

namespace zelk {

namespace {

constexpr const char* NetPrintTitle = "Document from NetInterface (ZELK)";
constexpr const char* PanelPrintTitle = "Net Printout";
constexpr const char* PrintHeading = "Process Flow-Chart (PRAP)";
constexpr TColor PageLineTextColor = 16711680;
constexpr std::size_t ProjectTermLength = 40;

// The page globals and the paint box's print canvases, put back on every
// way out of a printout.
class TPrintScope {
public:
    explicit TPrintScope(TGraphPaintBox& box)
        : FBox(box),
          FXMin(Globals().XPrinterMin),
          FXMax(Globals().XPrinterMax),
          FYMin(Globals().YPrinterMin),
          FYMax(Globals().YPrinterMax),
          FPage(Globals().CurrentPage) {}
    // The page values return to what they were, but the two canvases are simply detached, not
    // restored. A scope opened inside another would therefore leave the outer one without
    // canvases.
    ~TPrintScope() {
        FBox.SetMetafileCanvas(nullptr);
        FBox.SetPrintCanvas(nullptr);
        TGlobalSettings& g = Globals();
        g.XPrinterMin = FXMin;
        g.XPrinterMax = FXMax;
        g.YPrinterMin = FYMin;
        g.YPrinterMax = FYMax;
        g.CurrentPage = FPage;
    }
    TPrintScope(const TPrintScope&) = delete;
    TPrintScope& operator=(const TPrintScope&) = delete;

private:
    TGraphPaintBox& FBox;
    std::int32_t FXMin, FXMax, FYMin, FYMax;
    TPageArray FPage;
};

void Line(TCanvas& c, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
}

}  // namespace

TNetPrinting::TNetPrinting(TNetView& view, INetPrintHost& host) : FView(view), FHost(host) {
    // The fonts are picked by the pf constants, so the order here must match the order of those
    // constants.
    PrintFonts = {TFont{"Times New Roman", 10, clBlack, {fsItalic}, fpDefault},
                  TFont{"Arial", 12, clBlack, {fsBold}, fpDefault},
                  TFont{"Times New Roman", 8, clBlack, {}, fpDefault},
                  TFont{"Arial", 8, clBlack, {}, fpDefault},
                  TFont{"Arial", 6, clBlack, {}, fpDefault}};
}

// Text beyond ProjectTermLength bytes is dropped without notice; the term is printed in the title
// block of each page.
void TNetPrinting::SetProjectTerm(const std::string& text) {
    FProjectTerm = text.substr(0, ProjectTermLength);
}

// Keeps a plain pointer, so the printer must stay alive until another one or null is set. Null
// takes the printer away, after which getfxPrinter throws.
void TNetPrinting::SetPrinter(TXPrint* printer) {
    FPrinter = printer;
    if (!printer) return;
    printer->SetOrientation(xpoPortrait);
    printer->SetScaling(pscMetric100);
    printer->MarginLeft = mm20;
    printer->MarginRight = mm15;
    printer->MarginBottom = mm20;
    printer->MarginTop = mm10;
    // The current font is taken and changed in part, so attributes not named here stay as the
    // printer had them.
    TFont font = printer->GetFont();
    font.Name = "MS Sans Serif";
    font.Size = 8;
    font.Pitch = fpDefault;
    printer->SetFont(font);
    printer->SetCopies(1);
    printer->SetTitle(PanelPrintTitle);
    printer->DriverParams();
    printer->SetupPrinter();
}

// The way to the printer for code that cannot go on without one: it throws instead of returning
// null. Code that may be skipped asks PrinterAvailable first.
TXPrint& TNetPrinting::getfxPrinter() const {
    if (!FPrinter) throw EAccessViolation("No Printer available!\n\rPlease assign the default one.");
    return *FPrinter;
}

bool TNetPrinting::PrinterAvailable() const { return FPrinter && FPrinter->GetPrinterAvailable(); }

// Stores the divider that belongs to the printer's scaling in Globals(). The result is always
// true; a missing printer shows as the exception from getfxPrinter.
bool TNetPrinting::PrinterScaling() {
    Globals().Divider = DividerOf(getfxPrinter().Scaling());
    return true;
}

// Depends on the font selected at the moment, and so does GetDescHeight, so callers must select
// the right font first. The absolute value makes the sign of the font height irrelevant.
std::int32_t TNetPrinting::GetFieldHeight() { return std::abs(getfxPrinter().FontHeight()) + m25; }

std::int32_t TNetPrinting::GetDescHeight() { return 4 * GetFieldHeight() + 2 * m25; }

// Gives the last column and row, counted from 0, not the number of pages: a drawing 2500 dots wide
// on pages of 1000 gives column 2, that is three columns.
TPageArray TNetPrinting::CalculatePrintPages() {
    TXPrint& p = getfxPrinter();
    p.SelectFont(PrintFonts[pfElementText]);
    std::int32_t x = 0, y = 0;
    FView.CalculateMaxPos(x, y);
    x += FView.Overhead();
    y += FView.Overhead();
    const std::int32_t w = XMetricInDots(p.PrintWidth());
    const std::int32_t h = YMetricInDots(p.PrintHeight() - GetDescHeight());
    // A page without usable width or height counts as 0, which avoids a division by zero and still
    // yields one page.
    return {w > 0 ? x / w : 0, h > 0 ? y / h : 0};
}

// Paints the part of the drawing that falls on one page. FPrintY must already hold the height of
// the drawing area, as PrintHeader leaves it.
void TNetPrinting::PrintPage(const TPageArray& Page) {
    TXPrint& p = getfxPrinter();
    TGraphPaintBox& box = PaintBox();
    box.CoordX = 0;
    box.CoordY = 0;
    TGlobalSettings& g = Globals();
    // Neighbouring pages share their border, so nothing falls between them: at a print width of
    // 17500, column 0 covers 0 to 17500 and column 1 covers 17500 to 35000.
    g.XPrinterMin = Page.Column * p.PrintWidth();
    g.XPrinterMax = (Page.Column + 1) * p.PrintWidth();
    g.YPrinterMin = Page.Row * FPrintY;
    g.YPrinterMax = (Page.Row + 1) * FPrintY;
    g.CurrentPage = Page;
    // Without a resolution the page cannot be turned into drawing units, so everything is painted
    // instead of a selection.
    if (g.XResolution <= 0 || g.YResolution <= 0) {
        FView.PaintAll();
        return;
    }
    // The page in drawing units (the dots PrinterPoint takes to the page),
    // a little wider than its rounding: what lies wholly beside it is left
    // out.
    const auto dots = [](std::int32_t metric, std::int32_t resolution) {
        // At 600 dpi a metric value of 18000 becomes 18000 * 600 / 7200 = 1500 dots. The product
        // is formed in 64 bits, since far pages at a high resolution could exceed 32 bits.
        return static_cast<std::int32_t>(static_cast<std::int64_t>(metric) * resolution / 7200);
    };
    constexpr std::int32_t slack = 16;
    const TRect page{dots(g.XPrinterMin, g.XResolution) - slack,
                     dots(g.YPrinterMin, g.YResolution) - slack,
                     dots(g.XPrinterMax, g.XResolution) + slack,
                     dots(g.YPrinterMax, g.YResolution) + slack};
    FView.PaintPage(page);
}

// Draws the frame, the title block and its texts, and leaves two things for PrintPage: the height
// of the drawing area in FPrintY and the element font selected on the printer.
void TNetPrinting::PrintHeader(std::int32_t Sheet, std::int32_t Pages, TCanvas* Canvas) {
    TXPrint& p = getfxPrinter();
    if (!Canvas) return;
    TCanvas& c = *Canvas;
    TCanvas& pc = p.Canvas();
    const bool meta = Canvas != &pc;
    const std::int32_t width = p.PrintWidth(), height = p.PrintHeight();

    c.Pen = {clBlack, mm1, psSolid, pmCopy};
    c.Brush = {clWhite, bsSolid};
    p.SelectFont(PrintFonts[pfHeading]);
    std::int32_t h = p.FontHeight();
    FPrintY = mm2 - h;
    // SelectFont works on the printer, so a metafile canvas has to be given the size separately.
    if (meta) c.Font.Size = pc.Font.Size;
    c.Font.Style = {fsItalic};
    if (!meta) {
        // Centred on the page, standing on the line PrintY.
        pc.TextOut(width / 2 - pc.TextWidth(PrintHeading) / 2, FPrintY - h, PrintHeading);
    }

    c.Brush = {clWhite, bsSolid};
    pc.Font.Color = clBlack;
    p.SelectFont(PrintFonts[pfField]);
    c.Pen = {clBlack, m25, psSolid, pmCopy};
    if (meta)
        c.Rectangle(0, FPrintY, width, height);
    else
        c.Rectangle(0, 0, width, height);
    h = p.FontHeight();
    FPrintY += 3 * h;

    c.Brush = {clBlack, bsSolid};
    c.FrameRect({0, 0, width, height});

    p.SelectFont(PrintFonts[pfField]);
    const std::int32_t top = height - GetDescHeight();
    FPrintY = top;
    Line(c, 0, FPrintY, width, FPrintY);
    for (int i = 0; i < 3; ++i) {
        FPrintY += h + 2 * m25;
        // The second line is left out between mm80 and mm80 + mm70, which joins two rows into one
        // taller field for the project term.
        if (i == 1) {
            Line(c, 0, FPrintY, mm80, FPrintY);
            Line(c, mm80 + mm70, FPrintY, width, FPrintY);
        } else {
            Line(c, 0, FPrintY, width, FPrintY);
        }
    }

    FPrintY = top;
    std::int32_t x = 0;
    // These are widths, not positions; added up they put the vertical lines at 2000, 3400, 4400,
    // 5100, 6100, 8000 and 15000.
    for (const std::int32_t column : {2000, 1400, 1000, 700, 1000, 1900, 7000}) {
        x += column;
        Line(c, x, FPrintY, x, height);
    }

    p.SelectFont(PrintFonts[pfField]);
    // The texts stand in rows f + m25 apart, counted from top: row 0 has the drawing number label,
    // row 1 the project term, row 2 the word Sheet, row 3 the date and the sheet number.
    const std::int32_t f = GetFieldHeight();
    const TFont& field = PrintFonts[pfField];
    PrintThemeAtPosition("Sheet", mm150 + mm1, top + 2 * (f + m25), field, Canvas);
    PrintThemeAtPosition(DateTimeToStr(NowLocal()), m25, top + 3 * (f + m25), field, Canvas);
    PrintThemeAtPosition(IntToStr(Sheet) + " of " + IntToStr(Pages), mm150 + mm1,
                         top + 3 * (f + m25), field, Canvas);
    PrintThemeAtPosition(FProjectTerm, mm85, top + f + m25, PrintFonts[pfProject], Canvas);
    PrintThemeAtPosition("Technical Drawing Nbr.: ", mm85, top, field, Canvas);

    // The last text above selected the field font, so the title block is measured here with the
    // same font as for top. Selecting the element font first could give another height.
    FPrintY = height - GetDescHeight();
    // The element font follows the global text size at each page, so a changed size takes effect
    // from the next header on.
    PrintFonts[pfElementText].Size = Globals().FieldTextSize;
    p.SelectFont(PrintFonts[pfElementText]);
}

// Writes wrapped text into a box at X and Y, whose shape depends on the kind of canvas.
void TNetPrinting::PrintTheme(TCanvas* Canvas, const std::string& Text, std::int32_t X,
                           std::int32_t Y) {
    TXPrint& p = getfxPrinter();
    if (!Canvas) return;
    TCanvas& c = *Canvas;
    c.Brush.Style = bsClear;
    TRect box;
    if (Canvas != &p.Canvas()) {
        c.Pen.Mode = pmCopy;
        c.Pen.Color = clBlack;
        c.Font.Color = clBlack;
        c.Font.Name = "MS Sans Serif";
        c.Font.Style = {};
        c.Font.Pitch = fpVariable;
        // The box reaches equally far above and below Y. With a text height of 13 at 600 dpi, d is
        // 13 * 6 / 2 = 39, so it runs from Y - 39 to Y + 39.
        const std::int32_t d = (c.TextHeight("Y") * (p.DpiY() / 100)) / 2;
        box = {X, Y - d, p.PrintWidth(), Y + d};
    } else {
        box = {X, Y, X + p.PrintWidth(), Y + mm20};
    }
    c.TextRect(box, Text, {tfWordBreak});
}

// The font is selected on the printer, and its colour and style are then overridden, so bold or
// italic entries print plain. On a metafile canvas PrintTheme sets a font name and style of its
// own.
void TNetPrinting::PrintThemeAtPosition(const std::string& Text, std::int32_t X, std::int32_t Y,
                                     const TFont& Font, TCanvas* Canvas) {
    TXPrint& p = getfxPrinter();
    p.SelectFont(Font);
    p.Canvas().Font.Color = clBlack;
    p.Canvas().Font.Style = {};
    PrintTheme(Canvas, Text, X, Y);
}

// Prints the whole drawing, sheet by sheet. A null canvas or a drawing without nodes returns
// before the view or the printer is touched.
void TNetPrinting::PrintIt(TCanvas* Canvas) {
    if (!Canvas || !FView.HasNodes()) return;
    TXPrint& p = getfxPrinter();
    TGraphPaintBox& box = PaintBox();
    box.Zoom = 1.0;
    FView.ShowZoom();
    FView.Repaint();
    p.SetTitle(NetPrintTitle);
    const bool meta = Canvas != &p.Canvas();
    // A job begun is ended on every way out.
    struct TJob {
        TXPrint& Printer;
        bool Running = false;
        ~TJob() {
            if (Running) Printer.EndDoc();
        }
    } job{p};
    // Only the printer's own canvas needs a print job; if the job cannot be started, nothing is
    // printed and no message follows.
    if (!meta) {
        job.Running = p.BeginDoc();
        if (!job.Running) return;
    }
    if (!PrinterScaling()) return;
    FHost.DoOnStatusInformation(flHint, "[Hint]: Printing");
    {
        // The scope closes before the job ends and before the message box, so any painting from
        // then on goes to the screen again.
        TPrintScope scope(box);
        if (meta) box.SetMetafileCanvas(Canvas);
        box.SetPrintCanvas(&p.Canvas());
        const TPageArray grid = CalculatePrintPages();
        const std::int32_t pages = PageCountOf(grid);
        std::int32_t sheet = 1;
        // Both limits are included because the grid holds last indexes. A grid of column 2 and row
        // 1 gives six sheets, row by row, with a new page after each of the first five.
        for (std::int32_t row = 0; row <= grid.Row; ++row)
            for (std::int32_t col = 0; col <= grid.Column; ++col) {
                PrintHeader(sheet, pages, Canvas);
                PrintPage({col, row});
                if (sheet < pages) p.NewPage();
                ++sheet;
            }
    }
    if (job.Running) {
        // Cleared before EndDoc, so the guard above does not end the job a second time, not even
        // when EndDoc throws.
        job.Running = false;
        p.EndDoc();
    }
    MessageBox("print order sent", "Info", mtInformation, mbOKOnly());
    FHost.DoOnStatusInformation(flHint, "[Hint]: Printing done");
    FView.Repaint();
}

// Sets up the preview and connects its events to the methods below. The preview is a local object
// whose events use this printing object, so ShowPrintPreView must not keep it after returning.
void TNetPrinting::PrintPreView() {
    TXPrint& p = getfxPrinter();
    PaintBox().Zoom = 1.0;
    FView.ShowZoom();
    FView.Repaint();
    TPrintPreView preview(&p);
    preview.OnViewPage = [this](TCanvas* canvas, const TPageArray& page) {
        DoOnViewPage(canvas, page);
    };
    preview.OnPrinterChanged = [this] { DoOnPrinterChanged(); };
    preview.OnPrintExecute = [this] { DoOnPrintExecute(); };
    preview.OnRepaint = [this] { FView.DoOnPaint(); };
    preview.OnCalculatePages = [this](TPrintPreView& sender) { DoOnCalculatePrintPages(sender); };
    // Runs on each way out, also after an exception: it detaches the printer canvas, sets the text
    // size that PrintHeader reads to 8 and redraws the view.
    struct TAfter {
        TNetView& View;
        ~TAfter() {
            View.Panel().PaintBox.SetPrintCanvas(nullptr);
            Globals().FieldTextSize = 8;
            View.Repaint();
        }
    } after{FView};
    FHost.ShowPrintPreView(preview);
}

// A foreign canvas gets just the requested page. For the printer's canvas, or for null, the page
// is ignored and the whole drawing is printed if the printer is available.
void TNetPrinting::DoOnViewPage(TCanvas* Canvas, const TPageArray& Page) {
    TXPrint& p = getfxPrinter();
    if (Canvas && Canvas != &p.Canvas()) {
        TPrintScope scope(PaintBox());
        PaintBox().SetMetafileCanvas(Canvas);
        PaintBox().SetPrintCanvas(&p.Canvas());
        // Worked out anew for each page, so the sheet number and count follow the printer's
        // present paper and margins.
        const TPageArray grid = CalculatePrintPages();
        PrintHeader(PageNumberOf(grid, Page), PageCountOf(grid), Canvas);
        PrintPage(Page);
    } else if (p.GetPrinterAvailable()) {
        PrintIt(&p.Canvas());
    }
}

void TNetPrinting::DoOnPrinterChanged() {
    if (!PrinterAvailable()) return;
    FPrinter->DriverParams();
    FPrinter->SetupPrinter();
    // Redrawn because the page lines depend on the printer's paper size and scaling.
    FView.DoOnPaint();
}

// A given metafile canvas takes precedence over the printer; with neither at hand the call does
// nothing.
void TNetPrinting::DoOnPrintExecute(TCanvas* MetafileCanvas) {
    if (MetafileCanvas)
        PrintIt(MetafileCanvas);
    else if (PrinterAvailable())
        PrintIt(&FPrinter->Canvas());
}

void TNetPrinting::DoOnCalculatePrintPages(TPrintPreView& Sender) {
    TXPrintLayout layout(getfxPrinter());
    Sender.PageGrid = CalculatePrintPages();
}

// Draws the page borders over the drawing on the screen. It runs during painting, so a missing
// printer makes it return quietly instead of throwing.
void TNetPrinting::PaintPageLines(const TRect& /*Rect*/) {
    TGraphPaintBox& box = PaintBox();
    if (box.InternalStatus() != ckLogical || !PrinterAvailable()) return;
    TCanvas* canvas = box.GetCanvas();
    if (!canvas) return;
    TCanvas& c = *canvas;
    const TXPrint& p = *FPrinter;
    const TFont savedFont = c.Font;
    const TBrush savedBrush = c.Brush;
    c.Pen = {FView.Colors().PageMarkerColor(), 1, psDot, pmCopy};
    c.Brush.Style = bsClear;
    c.Font.Color = PageLineTextColor;
    TGlobalSettings& g = Globals();
    g.Divider = DividerOf(p.Scaling());
    // A step of 0 or less (tiny paper, wide margins) draws nothing.
    const std::int32_t w = XMetricInDots(p.PrintWidth() - 2000);
    if (w > 0) {
        c.Font.Orientation = 900;
        // Rounds the scroll position down to a whole step, so the lines stay fixed to the drawing
        // while it scrolls: at CoordX 2500 and a step of 1000 it starts at 2000. The 64-bit type
        // leaves room for adding steps near the 32-bit limit.
        const std::int64_t start = std::int64_t{box.CoordX} / w * w;
        const std::int64_t end = box.ZoomSplit(FView.Panel().Width()) + start + w;
        const std::string text = "A4 x-Res (" + IntToStr(g.XResolution) + " dpi)";
        for (std::int64_t x = start; x < end; x += w) {
            const auto wx = static_cast<std::int32_t>(x);
            // The rounded start usually lies left of the visible area, and a line on the edge
            // itself is skipped too.
            if (box.InZoom(static_cast<double>(wx) - box.CoordX) <= 0) continue;
            const std::int32_t lx = box.XWorld2Logic(wx);
            Line(c, lx, 0, lx, FView.Panel().Height() - FView.Panel().ScrollerWidth());
            c.TextOut(lx + 1, box.InZoom(100), text);
        }
        // The vertical lines carry turned text; the labels of the horizontal lines below need it
        // level again.
        c.Font.Orientation = 0;
    }
    const std::int32_t h = YMetricInDots(p.PrintHeight() - 4000);
    if (h > 0) {
        const std::int64_t start = std::int64_t{box.CoordY} / h * h;
        const std::int64_t end = box.ZoomSplit(FView.Panel().Height()) + start + h;
        const std::string text = "A4 y-Res (" + IntToStr(g.YResolution) + " dpi)";
        for (std::int64_t y = start; y < end; y += h) {
            const std::int32_t ly = box.YWorld2Logic(static_cast<std::int32_t>(y));
            Line(c, 0, ly, FView.Panel().Width() - FView.Panel().ScrollerWidth(), ly);
            c.TextOut(0, ly + 1, text);
        }
    }
    // The canvas is shared with the rest of the painting, which must not inherit the label colour
    // or the clear brush.
    c.Font = savedFont;
    c.Brush = savedBrush;
}

}  // namespace zelk
