/*
 * Shows a TPrintPreView and lets the user edit it: changes in the controls go straight to the
 * preview object, and ShowValues brings its values back, with FUpdating muting the controls
 * meanwhile. DrawIt records the page as a QPicture in printer units and gives it to
 * TPrintPrevPanel. That panel keeps the picture and replays it scaled at each paint, so uncovering
 * the window does not draw the page anew from the net.
 */
#include "neteditor/qt/print_preview_form.h"

#include "neteditor/qt/graph_paint_box_widget.h"
#include "neteditor/qt/qt_canvas.h"
#include "shared/interaction/user_interaction.h"
#include "shared/qt/latin1_text.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>

namespace zelk {

// --- TPrintPrevPanel ------------------------------------------------------------------

TPrintPrevPanel::TPrintPrevPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("PrintPrevPanel");
    // A child widget does not paint its own background by default; with this the white palette
    // colour shows as the paper.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

// The picture is kept by value, so the caller's may be a local. update only schedules the repaint.
void TPrintPrevPanel::SetPage(const QPicture& picture, const QRect& page, const QMargins& margins) {
    FPicture = picture;
    FPage = page;
    FMargins = margins;
    update();
}

void TPrintPrevPanel::paintEvent(QPaintEvent*) {
    // Before the first SetPage the rectangle is empty and the blank paper stays.
    if (FPage.isEmpty()) return;
    QPainter painter(this);
    const int w = FMargins.left() + FPage.width() + FMargins.right();
    const int h = FMargins.top() + FPage.height() + FMargins.bottom();
    // Isotropic: the whole page fits, its proportions kept.
    const double scale = std::min(static_cast<double>(width()) / w,
                                  static_cast<double>(height()) / h);
    // Scaling comes before the shift, so the margins count in page units too. A page of 1900 by
    // 2700 with margins of 50 makes 2000 by 2800; in a panel of 200 by 280 the scale is 0.1 and
    // the drawing starts 5 pixels in.
    painter.scale(scale, scale);
    painter.translate(FMargins.left(), FMargins.top());
    painter.drawPicture(0, 0, FPicture);
}

// --- TPrintPreViewForm ----------------------------------------------------------------

namespace {

QPushButton* Button(const char* caption, const char* name, QWidget* parent, QRect geometry) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(geometry);
    return b;
}

}  // namespace

TPrintPreViewForm::TPrintPreViewForm(TPrintPreView& preview, QPrinter* printer, QWidget* parent)
    : QDialog(parent), FPreview(preview), FPrinter(printer) {
    setObjectName("PrintPreViewForm");
    setWindowTitle(PrintPreViewCaption);
    setFixedSize(488, 347);

    // Height over width of the paper, read once: the panel keeps this shape when another printer
    // is chosen, and paintEvent fits the new page into it.
    const double ratio = FPreview.Ratio();
    auto* shadow = new QFrame(this);
    shadow->setObjectName("Shadow");
    shadow->setAutoFillBackground(true);
    QPalette black = shadow->palette();
    black.setColor(QPalette::Window, Qt::black);
    shadow->setPalette(black);
    shadow->setGeometry(15, 15, 203, static_cast<int>(203 * ratio));
    // Made after the shadow, so it lies on top of it. The shadow reaches to 218 on the right and
    // the page to 210, which leaves a dark strip.
    FPagePanel = new TPrintPrevPanel(this);
    FPagePanel->setGeometry(10, 10, 200, static_cast<int>(200 * ratio));

    auto* settings = new QGroupBox("Printer Settings", this);
    settings->setObjectName("PrinterSettings");
    settings->setGeometry(488 - 255, 0, 255, 347);
    FFacts = new QPlainTextEdit(settings);
    FFacts->setObjectName("PrinterCaps");
    FFacts->setReadOnly(true);
    FFacts->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    FFacts->setGeometry(8, 18, 239, 130);
    QPushButton* select = Button("Printer Select", "PrinterSelect", settings, {8, 154, 115, 25});
    QPushButton* show = Button("Preview", "Preview", settings, {132, 154, 115, 25});
    QPushButton* print = Button("Print", "Print", settings, {8, 184, 115, 25});
    QPushButton* ok = Button("OK", "OK", settings, {8, 314, 75, 25});
    QPushButton* cancel = Button("Cancel", "Cancel", settings, {90, 314, 75, 25});
    QPushButton* help = Button("Help", "Help", settings, {172, 314, 75, 25});
    ok->setDefault(true);

    auto* qualities = new QGroupBox("Qualities", settings);
    qualities->setObjectName("Qualities");
    qualities->setGeometry(8, 214, 239, 94);
    auto label = [qualities](const char* text, QRect r, QWidget* buddy) {
        auto* l = new QLabel(text, qualities);
        l->setGeometry(r);
        l->setBuddy(buddy);
    };
    FXResolution = new QComboBox(qualities);
    FXResolution->setObjectName("XResolution");
    FXResolution->setGeometry(90, 18, 60, 22);
    label("XResolution", {8, 18, 80, 22}, FXResolution);
    FYResolution = new QComboBox(qualities);
    FYResolution->setObjectName("YResolution");
    FYResolution->setGeometry(90, 44, 60, 22);
    label("YResolution", {8, 44, 80, 22}, FYResolution);
    FTextSize = new QSpinBox(qualities);
    FTextSize->setObjectName("TextSize");
    FTextSize->setMinimum(TPrintPreView::TextSizeMin);
    FTextSize->setMaximum(72);
    FTextSize->setGeometry(180, 18, 52, 22);
    label("Text Size", {156, 0, 80, 18}, FTextSize);
    FPage = new QSpinBox(qualities);
    FPage->setObjectName("Page");
    FPage->setGeometry(180, 62, 52, 22);
    label("Page", {156, 44, 80, 18}, FPage);

    // The slots that call into the preview for these buttons are guarded, so an exception does not
    // escape into Qt's event loop.
    connect(select, &QPushButton::clicked, this, [this] { RunEventGuarded([this] { PrinterSelectClick(); }); });
    connect(show, &QPushButton::clicked, this, [this] { RunEventGuarded([this] { PreviewClick(); }); });
    connect(print, &QPushButton::clicked, this, [this] {
        RunEventGuarded([this] { FPreview.Print(); });
        // Reached even when Print raised, so the dialog closes after the message as well.
        accept();
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this,
            [] { UserInteraction().ShowHelp(PrintPreViewHelpContext); });
    // Fires for changes by code as well as by the user, hence the test of FUpdating here and in
    // the three handlers below.
    connect(FXResolution, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!FUpdating) FPreview.SetXResolutionIndex(i);
    });
    connect(FYResolution, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!FUpdating) FPreview.SetYResolutionIndex(i);
    });
    connect(FTextSize, &QSpinBox::valueChanged, this, [this](int v) {
        if (!FUpdating) FPreview.SetTextSize(v);
    });
    connect(FPage, &QSpinBox::valueChanged, this, [this](int v) {
        if (!FUpdating) FPreview.SetPage(v);
    });
}

void TPrintPreViewForm::ShowValues() {
    // Without the flag, clear and the first addItem would report the indexes -1 and 0, and these
    // would overwrite the resolution the preview holds.
    FUpdating = true;
    auto fill = [](QComboBox* box, const std::vector<std::string>& items, int index) {
        box->clear();
        for (const std::string& item : items) box->addItem(FromLatin1(item));
        box->setCurrentIndex(index);
    };
    fill(FXResolution, FPreview.XResolutions(), FPreview.XResolutionIndex());
    fill(FYResolution, FPreview.YResolutions(), FPreview.YResolutionIndex());
    FTextSize->setValue(FPreview.TextSize());
    // The range goes before the value because a spin box clamps: with an old maximum of 1, page 3
    // would be cut to 1.
    FPage->setRange(FPreview.PageMin(), FPreview.PageMax());
    FPage->setValue(FPreview.Page());
    QStringList lines;
    for (const std::string& line : FPreview.PrinterFacts()) lines << FromLatin1(line);
    FFacts->setPlainText(lines.join('\n'));
    FUpdating = false;
}

void TPrintPreViewForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs at every show. ShowValues comes last, so it reads the preview as these two calls leave
    // it.
    FPreview.Showing();
    FPreview.ShowXPrinterCaps();
    ShowValues();
}

void TPrintPreViewForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The callback is optional, and it is guarded because this is an event handler.
    if (FPreview.OnRepaint) RunEventGuarded(FPreview.OnRepaint);
}

void TPrintPreViewForm::PreviewClick() {
    FPreview.Preview();
    // Not made redundant by the call at the end of DrawIt, which returns early when there is no
    // printer.
    ShowValues();
    DrawIt();
}

void TPrintPreViewForm::DrawIt() {
    TXPrint* printer = FPreview.Printer();
    // Without a printer there is no page size, and the page shown before stays.
    if (!printer) return;
    QPicture picture;
    {
        // The scope ends the recording before the picture is handed on; the canvas, declared
        // second, goes before its painter.
        QPainter painter(&picture);
        // With 600 dpi on the printer and 96 in the picture, FontScale becomes 6.25. The lower
        // bound of 1 keeps a resolution of zero out of the division.
        TQtCanvas canvas(painter);
        // The picture is in the printer's unit and its font sizes are the
        // printer's: they show at their printed size.
        canvas.FontScale = static_cast<double>(std::max(1, printer->DpiY())) /
                           std::max(1, picture.logicalDpiY());
        canvas.Font.Name = "MS Sans Serif";
        FPreview.DrawIt(canvas, FPreview.ShownPage);
    }
    // Print size and margins are in the same unit as the picture, so one scale in paintEvent fits
    // them all. The rectangle is the printable area, with the margins lying outside it.
    FPagePanel->SetPage(picture, QRect(0, 0, printer->PrintWidth(), printer->PrintHeight()),
                        QMargins(printer->MarginLeft, printer->MarginTop, printer->MarginRight,
                                 printer->MarginBottom));
    ShowValues();
}

void TPrintPreViewForm::PrinterSelectClick() {
    // Without a QPrinter the button does nothing.
    if (!FPrinter) return;
    QPrintDialog dialog(FPrinter, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // The dialog writes the selection into the same QPrinter, so no new object is passed on; the
    // preview is only told that it changed. On Cancel this is skipped and the shown values stay.
    FPreview.PrinterSelected();
    ShowValues();
}

}  // namespace zelk
