#pragma once
// TPrintPreView: what the print preview window "PRAP Print Preview" does,
// without the window: the page chosen by its number, the resolution lists
// and the text size that set the page globals, the printer facts, and the
// drawing of one page onto a recorded picture's canvas. The window
// (qt/print_preview_form.h) shows it and records the picture.

#include "neteditor/printing/xprint.h"
#include "shared/canvas.h"
#include "shared/io_const.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zelk {

// The number of a page in a grid (last column, last row), from 1 row by row.
std::int32_t PageNumberOf(const TPageArray& Grid, const TPageArray& Page);
// The number of pages of a grid.
std::int32_t PageCountOf(const TPageArray& Grid);

// Divider of the page conversions for a scaling: 254 for tenths, 2540 for
// hundredths of a millimetre, else 1000.
std::int32_t DividerOf(TScaling scaling);

inline constexpr const char* PrintPreViewCaption = "PRAP Print Preview";
inline constexpr std::int32_t PrintPreViewHelpContext = 183;

class TPrintPreView {
public:
    // The printer is not owned (none: no printer). The resolution globals
    // become the printer's dots per inch.
    explicit TPrintPreView(TXPrint* printer);

    TXPrint* Printer() const { return FPrinter; }

    // Paints one page onto a canvas.
    TViewPageEvent OnViewPage;
    std::function<void()> OnPrinterChanged;
    std::function<void()> OnPrintExecute;
    std::function<void()> OnRepaint;
    // Fills PageGrid.
    std::function<void(TPrintPreView&)> OnCalculatePages;

    // Last column and last row index.
    TPageArray PageGrid;
    TPageArray ShownPage;

    // --- The controls' values ---
    std::int32_t Page() const { return FPage; }
    std::int32_t PageMin() const { return 1; }
    std::int32_t PageMax() const { return FPageMax; }
    // "Page" changed: the page of that number is shown; no such page leaves
    // the shown one.
    void SetPage(std::int32_t value);
    const std::vector<std::string>& XResolutions() const { return FXResolutions; }
    const std::vector<std::string>& YResolutions() const { return FYResolutions; }
    int XResolutionIndex() const { return FXIndex; }
    int YResolutionIndex() const { return FYIndex; }
    // A list entry chosen: its number becomes the resolution global.
    void SetXResolutionIndex(int index);
    void SetYResolutionIndex(int index);
    std::int32_t TextSize() const { return FTextSize; }
    static constexpr std::int32_t TextSizeMin = 6;
    // Becomes FieldTextSize.
    void SetTextSize(std::int32_t value);
    // The memo's lines.
    const std::vector<std::string>& PrinterFacts() const { return FFacts; }
    // PrintHeight / PrintWidth; 1 without printer.
    double Ratio() const;

    // --- Operations ---
    // The form shows: page 1 of 1, the first page, the resolutions.
    void Showing();
    // The printer's resolutions chosen in the lists (added when missing);
    // the text size becomes the printer canvas's font size.
    void CheckXYResolution();
    // "Preview": the page grid, the "Page" range, the page chosen.
    void Preview();
    // Prepares and paints the shown page onto the canvas of a recorded
    // picture (in page units, its font sizes converted into them as the
    // printer's are); nothing without OnViewPage or printer.
    void DrawIt(TCanvas& Canvas, const TPageArray& Page);
    void PrintPrevPrepare();
    void ShowXPrinterCaps();
    // A printer was chosen in the set-up dialog.
    void PrinterSelected();
    void Print();

private:
    static int Select(std::vector<std::string>& list, std::int32_t value);

    TXPrint* FPrinter;
    std::int32_t FPage = 1;
    std::int32_t FPageMax = 1;
    std::vector<std::string> FXResolutions;
    std::vector<std::string> FYResolutions;
    int FXIndex = -1;
    int FYIndex = -1;
    std::int32_t FTextSize = 8;
    std::vector<std::string> FFacts;
};

}  // namespace zelk
