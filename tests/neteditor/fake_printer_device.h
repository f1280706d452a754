/*
 * Setters store their argument in public fields that the matching getters read back, so a test can
 * drive the device through its interface or preset and inspect the fields directly. BeginDoc,
 * NewPage, EndDoc and Abort share Printing and Pages. The page geometry is not stored but computed
 * from Dpi whenever DriverParams is called.
 */
#pragma once
// A printer for the tests of the printing logic: an A4 page at a chosen
// resolution with fixed unprintable borders, a canvas with fixed text
// metrics, and a record of the jobs and mappings asked for.

#include "neteditor/fixed_metrics_canvas.h"
#include "neteditor/printing/xprint.h"

#include <string>
#include <vector>

namespace zelk {

class TFakePrinterDevice final : public TXPrinterDevice {
public:
    explicit TFakePrinterDevice(int installed = 1, std::int32_t dpi = 300)
        : Installed(installed), Dpi(dpi) {}

    int PrintersInstalled() const override { return Installed; }
    std::vector<std::string> Printers() const override { return {"Office", "Plotter"}; }
    int PrinterIndex() const override { return Index; }
    void SetPrinterIndex(int index) override { Index = index; }
    TXDeviceParams DriverParams() const override {
        TXDeviceParams p;
        p.DpiX = p.DpiY = Dpi;
        // A4: 210 x 297 mm.
        p.PhysicalWidth = Dpi * 21000 / 2540;
        // The page is in hundredths of a millimetre and 2540 of them make an inch; integer
        // division drops the rest. At 300 dpi this gives 2480 x 3507 dots, offsets of 30 and 60,
        // and 2420 x 3387 printable.
        p.PhysicalHeight = Dpi * 29700 / 2540;
        p.OffsetX = Dpi / 10;
        p.OffsetY = Dpi / 5;
        p.PrintableWidth = p.PhysicalWidth - 2 * p.OffsetX;
        p.PrintableHeight = p.PhysicalHeight - 2 * p.OffsetY;
        return p;
    }
    TCanvas& Canvas() override { return Canvas_; }
    void SetMapping(const TXMapping& mapping) override { Mapping = mapping; }
    bool BeginDoc(const std::string& title) override {
        Titles.push_back(title);
        Printing = true;
        // The first page exists as soon as the job begins, so one NewPage call makes PageNumber 2.
        Pages = 1;
        return true;
    }
    void EndDoc() override {
        Printing = false;
        ++Ended;
    }
    // Ended is left alone, which lets a test tell an aborted job from a finished one.
    void Abort() override { Printing = false; }
    void NewPage() override { ++Pages; }
    int PageNumber() const override { return Pages; }
    int Copies() const override { return CopyCount; }
    void SetCopies(int copies) override { CopyCount = copies; }
    TXPrinterOrientation Orientation() const override { return Orient; }
    void SetOrientation(TXPrinterOrientation o) override { Orient = o; }
    TXPrinterCapabilities Capabilities() const override { return {xpcCopies}; }
    int ColorDepth() const override { return 24; }

    int Installed;
    std::int32_t Dpi;
    int Index = -1;
    TFixedMetricsCanvas Canvas_;
    TXMapping Mapping;
    std::vector<std::string> Titles;
    bool Printing = false;
    int Pages = 0;
    int Ended = 0;
    int CopyCount = 1;
    TXPrinterOrientation Orient = xpoPortrait;
};

}  // namespace zelk
