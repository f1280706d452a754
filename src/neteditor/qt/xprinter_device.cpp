/*
 * Runs print jobs on a QPrinter and answers questions about its page, copies and orientation. One
 * canvas lives as long as the device and is rebound between two painters: one on a small image for
 * measuring, one on the printer while a job runs. The mapping is stored here and applied again
 * whenever the painter changes. BeginDoc starts a job, NewPage continues it, and EndDoc or Abort
 * returns the canvas to measuring. Printer, copies and orientation are left as they are while a
 * job runs.
 */
#include "neteditor/qt/xprinter_device.h"

#include <QFont>
#include <QPageLayout>
#include <QDir>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace zelk {

namespace {

// The fonts the printout names, in the fonts this system has.
void SubstituteFonts() {
    // Qt's substitution table belongs to the whole application, so the static initialiser fills it
    // once, however many devices are created.
    static const bool done = [] {
        QFont::insertSubstitution("Arial", "DejaVu Sans");
        QFont::insertSubstitution("MS Sans Serif", "DejaVu Sans");
        QFont::insertSubstitution("Times New Roman", "DejaVu Serif");
        return true;
    }();
    (void)done;
}

}  // namespace

QString TQtPrinterDevice::StandInPdfFile() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt may name a folder that does not exist, so that is tested too. The home folder is tried
    // next, and an empty result tells the constructor to go without a printer.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) return {};
    return QDir(folder).filePath(QStringLiteral("ZELK-print.pdf"));
}

TQtPrinterDevice::TQtPrinterDevice(QPrinter* printer, bool pdfStandIn) {
    SubstituteFonts();
    if (printer) {
        FPrinter = printer;
        FGiven = true;
    } else if (!QPrinterInfo::availablePrinterNames().isEmpty()) {
        FOwnPrinter = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(),
                                                 QPrinter::HighResolution);
        FPrinter = FOwnPrinter.get();
    } else if (const QString file = pdfStandIn ? StandInPdfFile() : QString(); !file.isEmpty()) {
        // No system printer: a PDF file stands in, as the print dialog
        // offers on every machine.
        FOwnPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        FOwnPrinter->setOutputFormat(QPrinter::PdfFormat);
        FOwnPrinter->setOutputFileName(file);
        FPrinter = FOwnPrinter.get();
        FPdfStandIn = true;
    }
    // This has to come before the canvas is made, which borrows the measuring painter. It also
    // works without a printer, on the default device parameters, so Canvas() is valid in every
    // case.
    BeginMeasuring();
    FCanvas = std::make_unique<TQtCanvas>(*FMeasurePainter);
}

TQtPrinterDevice::~TQtPrinterDevice() {
    // Painters end before the printer and image they paint on are destroyed, and the canvas goes
    // before the measuring painter it borrows.
    if (FJobPainter) FJobPainter->end();
    FCanvas.reset();
    if (FMeasurePainter) FMeasurePainter->end();
}

void TQtPrinterDevice::BeginMeasuring() {
    const TXDeviceParams p = DriverParams();
    // The old painter must release the image before a new one is assigned to it.
    if (FMeasurePainter) FMeasurePainter->end();
    FMeasurePainter.reset();
    // The size hardly matters, since the image only lends its resolution to the font metrics.
    FMeasureImage = QImage(16, 16, QImage::Format_RGB32);
    // Dots per inch become dots per metre: 600 / 0.0254 is rounded to 23622.
    FMeasureImage.setDotsPerMeterX(static_cast<int>(std::lround(p.DpiX / 0.0254)));
    FMeasureImage.setDotsPerMeterY(static_cast<int>(std::lround(p.DpiY / 0.0254)));
    FMeasurePainter = std::make_unique<QPainter>(&FMeasureImage);
    ApplyMapping(*FMeasurePainter);
    // The canvas still points to the painter destroyed above and must not be used before this
    // line. In the constructor there is no canvas yet.
    if (FCanvas) FCanvas->Rebind(*FMeasurePainter);
}

int TQtPrinterDevice::PrintersInstalled() const {
    if (FGiven || FPdfStandIn) return 1;
    if (!FPrinter) return 0;
    return static_cast<int>(QPrinterInfo::availablePrinterNames().size());
}

std::vector<std::string> TQtPrinterDevice::Printers() const {
    std::vector<std::string> names;
    if (FGiven || FPdfStandIn) {
        // A PDF printer has no printer name, so its output file is shown instead.
        const QString name = FPrinter->printerName().isEmpty()
                                 ? QStringLiteral("PDF: ") + FPrinter->outputFileName()
                                 : FPrinter->printerName();
        names.push_back(name.toLatin1().toStdString());
    } else if (FPrinter) {
        for (const QString& name : QPrinterInfo::availablePrinterNames())
            names.push_back(name.toLatin1().toStdString());
    }
    return names;
}

void TQtPrinterDevice::SetPrinterIndex(int index) {
    // The index is remembered even when the printer is fixed or busy and the call changes nothing
    // else.
    FIndex = index;
    if (FGiven || FPdfStandIn || !FPrinter || FJobPainter) return;
    const QStringList names = QPrinterInfo::availablePrinterNames();
    // An index outside the list, such as -1, selects the system's default printer.
    if (index >= 0 && index < names.size())
        FPrinter->setPrinterName(names[index]);
    else
        FPrinter->setPrinterName(QPrinterInfo::defaultPrinterName());
    // Another printer may have another resolution, so the measuring image is made anew.
    BeginMeasuring();
}

TXDeviceParams TQtPrinterDevice::DriverParams() const {
    TXDeviceParams p;
    if (!FPrinter) return p;
    // Qt gives one resolution for both directions; at least 1 keeps it usable as a divisor.
    p.DpiX = p.DpiY = std::max(1, FPrinter->resolution());
    const QRectF paper = FPrinter->paperRect(QPrinter::DevicePixel);
    const QRectF page = FPrinter->pageRect(QPrinter::DevicePixel);
    p.PhysicalWidth = static_cast<std::int32_t>(paper.width());
    p.PhysicalHeight = static_cast<std::int32_t>(paper.height());
    p.PrintableWidth = static_cast<std::int32_t>(page.width());
    p.PrintableHeight = static_cast<std::int32_t>(page.height());
    // The offset is the unprintable margin at the left: paper starting at 0 and a printable area
    // at 100 give 100 pixels.
    p.OffsetX = static_cast<std::int32_t>(page.left() - paper.left());
    p.OffsetY = static_cast<std::int32_t>(page.top() - paper.top());
    return p;
}

void TQtPrinterDevice::ApplyMapping(QPainter& painter) const {
    if (!FMapping.Scaled) return;
    // The window is the page in user units, the viewport the device pixels it fills. An extent of
    // 2100 units on 4200 pixels makes one unit two pixels.
    painter.setWindow(0, 0, FMapping.WindowExtX, FMapping.WindowExtY);
    painter.setViewport(FMapping.OriginX, FMapping.OriginY, FMapping.ViewportExtX,
                        FMapping.ViewportExtY);
}

void TQtPrinterDevice::SetMapping(const TXMapping& mapping) {
    FMapping = mapping;
    // Only the painter in use is changed; EndJob brings the measuring painter up to date later.
    if (FJobPainter)
        ApplyMapping(*FJobPainter);
    else if (FMeasurePainter)
        ApplyMapping(*FMeasurePainter);
}

bool TQtPrinterDevice::BeginDoc(const std::string& title) {
    if (!FPrinter || FJobPainter) return false;
    // The name has to be set before begin(), which starts the job.
    FPrinter->setDocName(QString::fromLatin1(title.c_str()));
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(FPrinter)) return false;
    // The painter is kept only once begin() has succeeded, so a failed start leaves the device
    // measuring as before.
    FJobPainter = std::move(painter);
    ApplyMapping(*FJobPainter);
    FCanvas->Rebind(*FJobPainter);
    FPage = 1;
    return true;
}

void TQtPrinterDevice::EndJob() {
    if (!FJobPainter) return;
    // The canvas leaves the job painter before that is destroyed; end() then completes the
    // document.
    FCanvas->Rebind(*FMeasurePainter);
    FJobPainter->end();
    FJobPainter.reset();
    FPage = 0;
    // The mapping may have changed during the job, when only the job painter received it.
    ApplyMapping(*FMeasurePainter);
}

void TQtPrinterDevice::EndDoc() { EndJob(); }

void TQtPrinterDevice::Abort() {
    // The printer has to be told before EndJob ends the painter, which would otherwise finish the
    // document normally.
    if (FPrinter && FJobPainter) FPrinter->abort();
    EndJob();
}

void TQtPrinterDevice::NewPage() {
    if (!FPrinter || !FJobPainter) return;
    FPrinter->newPage();
    ++FPage;
}

int TQtPrinterDevice::Copies() const { return FPrinter ? FPrinter->copyCount() : 1; }

void TQtPrinterDevice::SetCopies(int copies) {
    // Values below 1 count as one copy.
    if (FPrinter && !FJobPainter) FPrinter->setCopyCount(std::max(1, copies));
}

TXPrinterOrientation TQtPrinterDevice::Orientation() const {
    if (!FPrinter) return xpoPortrait;
    return FPrinter->pageLayout().orientation() == QPageLayout::Landscape ? xpoLandscape
                                                                          : xpoPortrait;
}

void TQtPrinterDevice::SetOrientation(TXPrinterOrientation orientation) {
    if (!FPrinter || FJobPainter) return;
    FPrinter->setPageOrientation(orientation == xpoLandscape ? QPageLayout::Landscape
                                                             : QPageLayout::Portrait);
}

TXPrinterCapabilities TQtPrinterDevice::Capabilities() const {
    // The set is the same for any printer; the driver is not asked.
    return FPrinter ? TXPrinterCapabilities{xpcCopies, xpcOrientation, xpcCollation}
                    : TXPrinterCapabilities{};
}

int TQtPrinterDevice::ColorDepth() const { return FPrinter ? FPrinter->depth() : 0; }

}  // namespace zelk
