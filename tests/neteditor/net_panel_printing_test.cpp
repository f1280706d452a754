// The net panel's printing without windows: a panel without printer, the
// page grid and numbering, the screen's page lines, the preview's page and
// resolution choices, and a printout that fails half-way.

#include "fake_printer_device.h"
#include "net_panel_fixture.h"

#include "shared/exception.h"
#include "shared/global_settings.h"

#include <stdexcept>

namespace zelk {
namespace {

// A printer whose new pages fail.
class FailingDevice final : public TXPrinterDevice {
public:
    // Every call except NewPage goes on to Inner, so a job opens, draws and closes with the fake's
    // own bookkeeping; a test can then read what reached it, as with Inner.Ended.
    int PrintersInstalled() const override { return Inner.PrintersInstalled(); }
    std::vector<std::string> Printers() const override { return Inner.Printers(); }
    int PrinterIndex() const override { return Inner.PrinterIndex(); }
    void SetPrinterIndex(int index) override { Inner.SetPrinterIndex(index); }
    TXDeviceParams DriverParams() const override { return Inner.DriverParams(); }
    TCanvas& Canvas() override { return Inner.Canvas(); }
    void SetMapping(const TXMapping& m) override { Inner.SetMapping(m); }
    bool BeginDoc(const std::string& title) override { return Inner.BeginDoc(title); }
    void EndDoc() override { Inner.EndDoc(); }
    void Abort() override { Inner.Abort(); }
    // The throw comes before Inner hears of the page, in the middle of a job that BeginDoc has
    // already opened.
    void NewPage() override { throw std::runtime_error("paper jam"); }
    int PageNumber() const override { return Inner.PageNumber(); }
    int Copies() const override { return Inner.Copies(); }
    void SetCopies(int c) override { Inner.SetCopies(c); }
    TXPrinterOrientation Orientation() const override { return Inner.Orientation(); }
    void SetOrientation(TXPrinterOrientation o) override { Inner.SetOrientation(o); }
    TXPrinterCapabilities Capabilities() const override { return Inner.Capabilities(); }
    int ColorDepth() const override { return Inner.ColorDepth(); }

    TFakePrinterDevice Inner;
};

class NetPanelPrinting : public NetPanelFixture {
protected:
    // The print settings are global to the process and these tests change them, so they are reset
    // on both sides: no test inherits a resolution or text size from another or leaves one behind.
    NetPanelPrinting() { Globals().Reset(); }
    ~NetPanelPrinting() override { Globals().Reset(); }

    TNetPlace* PlaceAt(std::int32_t number, std::int32_t x, std::int32_t y) {
        TNetPlace* p = AddPlace(number);
        p->Position().SetX(x);
        p->Position().SetY(y);
        return p;
    }
};

TEST_F(NetPanelPrinting, WithoutPrinterEveryPrintingStepIsRefused) {
    PlaceAt(1, 100, 100);
    // The panel has had no SetPrinter call here. The catch, rather than EXPECT_THROW, lets the
    // message text be compared too.
    try {
        Panel.Printing().PrintPreView();
        FAIL() << "no refusal";
    } catch (const EAccessViolation& e) {
        EXPECT_STREQ(e.what(), "No Printer available!\n\rPlease assign the default one.");
    }
    EXPECT_THROW(Panel.Printing().CalculatePrintPages(), EAccessViolation);
    // The print command itself must let no exception out, unlike the two calls above.
    EXPECT_NO_THROW(Panel.Printing().DoOnPrintExecute());
    EXPECT_FALSE(Panel.Printing().PrinterAvailable());
}

TEST_F(NetPanelPrinting, ThePageGridFollowsTheDrawingsExtent) {
    TFakePrinterDevice device;
    TXPrint printer(device);
    Panel.Printing().SetPrinter(&printer);
    EXPECT_EQ(printer.Scaling(), pscMetric100);
    EXPECT_EQ(printer.MarginLeft, 2000);
    EXPECT_EQ(printer.MarginTop, 1000);
    ASSERT_TRUE(Panel.Printing().PrinterScaling());
    EXPECT_EQ(Globals().Divider, 2540);
    TXPrintLayout layout(printer);
    // One column is XMetricInDots(PrintWidth) world units wide.
    const std::int32_t w = XMetricInDots(printer.PrintWidth());
    // A row is shorter than the printable height, because the description block takes its share of
    // each page; the column width has no such deduction.
    const std::int32_t h = YMetricInDots(printer.PrintHeight() - Panel.Printing().GetDescHeight());
    // Grid holds the highest column and row index, counted from 0, so {0, 0} is one page. Ten
    // units past w needs column 1, and a place right on the border at 3 * h already needs row 3.
    const struct {
        std::int32_t X, Y;
        TPageArray Grid;
    } cases[] = {{40, 40, {0, 0}}, {w + 10, 40, {1, 0}}, {w + 10, 2 * h + 10, {1, 2}},
                 {40, 3 * h, {0, 3}}};
    for (const auto& k : cases) {
        // Places left from an earlier case would keep the extent wide: the last case would then
        // find column 1 instead of 0.
        Panel.Document().ClearAll();
        PlaceAt(1, k.X, k.Y);
        EXPECT_EQ(Panel.Printing().CalculatePrintPages(), k.Grid) << k.X << "," << k.Y;
    }
    // Grid {1, 2} is 2 columns by 3 rows, numbered along the rows from 1: column 0, row 1 gives 1
    // * 2 + 0 + 1 = 3, and the count is 2 * 3 = 6.
    EXPECT_EQ(PageNumberOf({1, 2}, {0, 1}), 3);
    EXPECT_EQ(PageCountOf({1, 2}), 6);
}

TEST_F(NetPanelPrinting, AFailingPrintoutLeavesTheScreenAndThePageGlobals) {
    FailingDevice device;
    TXPrint printer(device);
    Panel.Printing().SetPrinter(&printer);
    PlaceAt(1, 40, 40);
    // Stretches the drawing far to the right so that the printout asks for a new page, where the
    // device throws.
    PlaceAt(2, 3000, 40);
    // Marker values: finding 5 and 77 again afterwards shows that the page globals are put back on
    // the error path as well.
    Globals().XPrinterMin = 5;
    Globals().YPrinterMax = 77;
    EXPECT_THROW(Panel.Printing().PrintIt(&printer.Canvas()), std::runtime_error);
    // The paint box must be back on its logical canvas and hold no print or metafile canvas, or
    // later screen painting could go to the ended job.
    EXPECT_EQ(Panel.PaintBox().InternalStatus(), ckLogical);
    EXPECT_EQ(Panel.PaintBox().PrintCanvas(), nullptr);
    EXPECT_EQ(Panel.PaintBox().MetafileCanvas(), nullptr);
    EXPECT_EQ(Globals().XPrinterMin, 5);
    EXPECT_EQ(Globals().YPrinterMax, 77);
    EXPECT_EQ(Globals().CurrentPage, (TPageArray{0, 0}));
    // The job begun was ended.
    EXPECT_EQ(device.Inner.Ended, 1);
    EXPECT_FALSE(printer.GetPrinting());
}

TEST_F(NetPanelPrinting, PageLinesAreDrawnAtTheStepAndNotAtAll) {
    TFixedMetricsCanvas screen;
    Panel.PaintBox().SetLogicalCanvas(&screen);
    Panel.GraphPanel().SetSize(800, 400);
    TFakePrinterDevice device;
    TXPrint printer(device);
    Panel.Printing().SetPrinter(&printer);
    Panel.Printing().PaintPageLines({});
    // The step on screen is 2000 printer units narrower than the page column used for the page
    // grid.
    const std::int32_t w = XMetricInDots(printer.PrintWidth() - 2000);
    std::vector<std::int32_t> columns;
    // Equal X at both ends picks the vertical lines; the colour leaves out whatever else is drawn.
    for (const auto& line : screen.Lines)
        if (line.Color == Panel.View().PageMarkerColor() && line.From.X == line.To.X)
            columns.push_back(line.From.X);
    // Every step from the first one right of the origin to one beyond the width.
    EXPECT_EQ(columns, (std::vector<std::int32_t>{w, 2 * w}));
    EXPECT_NE(std::find(screen.Texts.begin(), screen.Texts.end(), "A4 x-Res (300 dpi)"),
              screen.Texts.end());
    // Margins wider than the page: no step, no line (and no endless loop).
    screen.Lines.clear();
    // In hundredths of a millimetre, 2 * 12000 exceeds the 21000 of A4's width and 2 * 16000 the
    // 29700 of its height.
    printer.MarginLeft = printer.MarginRight = 12000;
    printer.MarginTop = printer.MarginBottom = 16000;
    // The margins are plain fields, so the setup has to run after they change and before the next
    // painting.
    printer.SetupPrinter();
    Panel.Printing().PaintPageLines({});
    EXPECT_TRUE(screen.Lines.empty());
}

TEST_F(NetPanelPrinting, ThePreviewChoosesPagesResolutionsAndTextSize) {
    TFakePrinterDevice device(1, 360);
    TXPrint printer(device);
    Panel.Printing().SetPrinter(&printer);
    TPrintPreView preview(&printer);
    EXPECT_EQ(Globals().XResolution, 360);
    // Stands in for the host's page calculation with a fixed grid of 2 by 3 pages.
    preview.OnCalculatePages = [](TPrintPreView& p) { p.PageGrid = {1, 2}; };
    preview.Showing();
    // Showing alone leaves the callback unused, so there is still one page; Preview runs it and
    // the count becomes 6.
    EXPECT_EQ(preview.PageMax(), 1);
    // The device's own resolution closes the list and is preselected on both axes.
    EXPECT_EQ(preview.XResolutions().back(), "360");
    EXPECT_EQ(preview.XResolutionIndex(), 5);
    EXPECT_EQ(preview.YResolutionIndex(), 5);
    preview.Preview();
    EXPECT_EQ(preview.PageMax(), 6);
    // Page 6 is the last: 5 pages precede it, and 5 = 2 * 2 + 1 gives row 2, column 1. Page 7 is
    // out of range and leaves the shown page as it was.
    preview.SetPage(6);
    EXPECT_EQ(preview.ShownPage, (TPageArray{1, 2}));
    preview.SetPage(7);
    EXPECT_EQ(preview.ShownPage, (TPageArray{1, 2}));
    // Choosing an entry writes its value straight into the global settings, as the text size below
    // does.
    preview.SetXResolutionIndex(2);
    EXPECT_EQ(Globals().XResolution, 600);
    preview.SetTextSize(10);
    EXPECT_EQ(Globals().FieldTextSize, 10);
    preview.ShowXPrinterCaps();
    const std::vector<std::string> facts = preview.PrinterFacts();
    ASSERT_EQ(facts.size(), 11u);
    EXPECT_EQ(facts[1], "Scaling     : 0,01");
    EXPECT_EQ(facts[2], "MarginLeft  : 2000");
    EXPECT_EQ(facts[9], "Orientation : Portrait");
    printer.SetOrientation(xpoLandscape);
    // The facts are a snapshot taken by this call, so it is repeated after the orientation
    // changes.
    preview.ShowXPrinterCaps();
    EXPECT_EQ(preview.PrinterFacts()[9], "Orientation  : Landscape");
}

}  // namespace
}  // namespace zelk
