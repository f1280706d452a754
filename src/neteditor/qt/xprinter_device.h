#pragma once
// TQtPrinterDevice: the printer of TXPrint over QPrinter. It uses the
// printer it is given (a PDF printer, say) or else the system's default
// printer when QPrinterInfo lists one; without either, when asked for, a
// PDF file in the user's documents (StandInPdfFile) stands in; else no
// printer is installed. Its canvas is one TQtCanvas: on the printer while a job runs,
// between jobs on a small image of the printer's resolution to measure on.
// The user's unit comes through the painter's window and viewport; the
// design's fonts are shown in DejaVu fonts.

#include "neteditor/qt/qt_canvas.h"
#include "neteditor/printing/xprint.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <memory>
#include <string>
#include <vector>

namespace zelk {

class TQtPrinterDevice final : public TXPrinterDevice {
public:
    // The printer is not owned and outlives the device; null: the system's
    // default printer, when there is one, else with pdfStandIn the PDF file.
    explicit TQtPrinterDevice(QPrinter* printer = nullptr, bool pdfStandIn = false);
    ~TQtPrinterDevice() override;
    TQtPrinterDevice(const TQtPrinterDevice&) = delete;
    TQtPrinterDevice& operator=(const TQtPrinterDevice&) = delete;

    // The printer in use; null without one.
    QPrinter* Printer() const { return FPrinter; }
    // The file the stand-in PDF printer writes; empty without a folder.
    static QString StandInPdfFile();

    int PrintersInstalled() const override;
    std::vector<std::string> Printers() const override;
    int PrinterIndex() const override { return FIndex; }
    void SetPrinterIndex(int index) override;
    TXDeviceParams DriverParams() const override;
    TCanvas& Canvas() override { return *FCanvas; }
    void SetMapping(const TXMapping& mapping) override;
    bool BeginDoc(const std::string& title) override;
    void EndDoc() override;
    void Abort() override;
    void NewPage() override;
    int PageNumber() const override { return FPage; }
    int Copies() const override;
    void SetCopies(int copies) override;
    TXPrinterOrientation Orientation() const override;
    void SetOrientation(TXPrinterOrientation orientation) override;
    TXPrinterCapabilities Capabilities() const override;
    int ColorDepth() const override;

private:
    // The measuring painter on an image of the printer's resolution.
    void BeginMeasuring();
    void ApplyMapping(QPainter& painter) const;
    void EndJob();

    std::unique_ptr<QPrinter> FOwnPrinter;
    QPrinter* FPrinter = nullptr;
    bool FGiven = false;
    bool FPdfStandIn = false;
    int FIndex = -1;
    QImage FMeasureImage;
    std::unique_ptr<QPainter> FMeasurePainter;
    std::unique_ptr<QPainter> FJobPainter;
    std::unique_ptr<TQtCanvas> FCanvas;
    TXMapping FMapping;
    int FPage = 0;
};

}  // namespace zelk
