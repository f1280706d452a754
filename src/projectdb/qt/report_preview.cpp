/*
 * Shows a filled report in a window of its own and lets the user zoom, search, save and print it.
 * The preview widget asks for its pages through paintRequested; PaintRequested then lays out
 * FContent for the printer given and keeps that layout in FPages. FindNext searches the kept
 * layout and turns the preview to the page found. Saving and printing do not use FPages but hand
 * FContent on to be written for their own output.
 */
#include "projectdb/qt/report_preview.h"

#include "shared/format.h"
#include "shared/qt/form_position.h"
#include "shared/qt/latin1_text.h"
#include "shared/qt/text_field_guard.h"
#include "shared/interaction/user_interaction.h"
#include "shared/qt/file_names.h"

#include <QFileDialog>
#include <QKeySequence>
#include <QPainter>
#include <QPrintDialog>
#include <QShortcut>
#include <QVBoxLayout>

namespace zelk {

namespace {

// The help topic of the report preview.
constexpr std::int32_t ReportPreviewHelpContext = 0;

QAction* AddAction(QToolBar& bar, const char* name, const QString& text,
                   const QKeySequence& key) {
    // The tool bar owns the action. The tool tip adds the key in the platform's notation, so
    // "Save..." with Ctrl+S reads "Save... (Ctrl+S)"; without a key it is the text alone.
    QAction* action = bar.addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    action->setToolTip(key.isEmpty() ? text
                                     : text + QStringLiteral(" (") +
                                           key.toString(QKeySequence::NativeText) +
                                           QStringLiteral(")"));
    return action;
}

}  // namespace

TReportPreview::TReportPreview(TReportContent content, QWidget* parent)
    : QWidget(parent, Qt::Window),
      FContent(std::move(content)),
      FToolBar(this),
      FPreview(&FPrinter, this),
      FFindText(this) {
    setObjectName(QStringLiteral("ReportPreview"));
    // Closing deletes the window, so it must be created with new, and no pointer to it may be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Preview - ") + FContent.Title);
    // FPreview works on FPrinter, so page size and margins must be set before it first asks for
    // pages. FPrinter is also declared before FPreview, so it outlives the widget that points to
    // it.
    SetUpReportPrinter(FPrinter, FContent);
    FPreview.setObjectName(QStringLiteral("Pages"));
    FFindText.setObjectName(QStringLiteral("FindText"));
    FFindText.setPlaceholderText(QStringLiteral("Find"));
    FFindText.setMaximumWidth(200);

    QAction* zoomIn =
        AddAction(FToolBar, "ZoomIn", QStringLiteral("Zoom In"), QKeySequence::ZoomIn);
    QAction* zoomOut =
        AddAction(FToolBar, "ZoomOut", QStringLiteral("Zoom Out"), QKeySequence::ZoomOut);
    QAction* fitWidth =
        AddAction(FToolBar, "FitWidth", QStringLiteral("Page Width"), QKeySequence());
    FToolBar.addSeparator();
    QAction* save = AddAction(FToolBar, "Save", QStringLiteral("Save..."), QKeySequence::Save);
    QAction* print = AddAction(FToolBar, "Print", QStringLiteral("Print..."), QKeySequence::Print);
    FToolBar.addSeparator();
    // The tool bar becomes the field's parent. As FFindText is declared after FToolBar it is
    // destroyed first and leaves its parent, so the bar does not delete a member.
    FToolBar.addWidget(&FFindText);
    QAction* find = AddAction(FToolBar, "Find", QStringLiteral("Find"), QKeySequence::FindNext);
    FToolBar.addSeparator();
    QAction* help = AddAction(FToolBar, "Help", QStringLiteral("Help"), QKeySequence::HelpContents);
    QAction* exit = AddAction(FToolBar, "Exit", QStringLiteral("Exit"), QKeySequence::Cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&FToolBar);
    layout->addWidget(&FPreview);
    resize(800, 900);

    connect(&FPreview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { PaintRequested(printer); });
    // The lambdas drop the checked flag of triggered; connected directly, zoomIn and zoomOut would
    // take it as their zoom factor.
    connect(zoomIn, &QAction::triggered, &FPreview, [this] { FPreview.zoomIn(); });
    connect(zoomOut, &QAction::triggered, &FPreview, [this] { FPreview.zoomOut(); });
    connect(fitWidth, &QAction::triggered, &FPreview, &QPrintPreviewWidget::fitToWidth);
    connect(save, &QAction::triggered, this, [this] { SaveClick(); });
    connect(print, &QAction::triggered, this, [this] { PrintClick(); });
    connect(find, &QAction::triggered, this, [this] { FindNext(FFindText.text()); });
    connect(&FFindText, &QLineEdit::returnPressed, this, [this] { FindNext(FFindText.text()); });
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [this] {
        FFindText.setFocus();
        FFindText.selectAll();
    });
    connect(help, &QAction::triggered, this,
            [] { UserInteraction().ShowHelp(ReportPreviewHelpContext); });
    connect(exit, &QAction::triggered, this, &QWidget::close);
    GuardTextFields(*this);
    // Comes after resize, which would otherwise overwrite a size restored here.
    LoadFormPosition(this, FormPositionKey);
}

TReportPreview::~TReportPreview() { SaveFormPositionOnClose(this, FormPositionKey); }

void TReportPreview::PaintRequested(QPrinter* printer) {
    QPainter painter;
    if (!painter.begin(printer))
        return;
    // The printable area without the margins, in pixels at the printer's resolution: a width of 6
    // inches at 1200 dpi gives 7200.
    const QSizeF page = printer->pageLayout().paintRectPixels(printer->resolution()).size();
    FPages = std::make_unique<TReportPages>(FContent, *printer, page);
    for (int p = 0; p < FPages->PageCount(); ++p) {
        // The painter already stands on the first page, so three pages need two calls; one more
        // before the first would leave a blank sheet.
        if (p > 0)
            printer->newPage();
        FPages->PaintPage(p, painter);
    }
}

void TReportPreview::SaveToFile(const std::string& fileName) const {
    ExportReportPdf(FContent, fileName);
}

void TReportPreview::SaveClick() {
    QFileDialog dialog(this, QStringLiteral("Save Report"), {},
                       QStringLiteral("PDF files (*.pdf)"));
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(FContent.Title + QStringLiteral(".pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // An Exception raised while writing is shown here, so it does not escape into Qt's event loop;
    // the preview stays open.
    try {
        SaveToFile(FileNameFromQt(dialog.selectedFiles().front()));
    } catch (const Exception& e) {
        MessageDlg(e.Message(), mtError, mbOKOnly());
    }
}

void TReportPreview::PrintClick() {
    // A printer apart from FPrinter, so what the user picks in the dialog does not change the
    // preview's pages.
    QPrinter printer(QPrinter::HighResolution);
    SetUpReportPrinter(printer, FContent);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    // A cancelled dialog skips PrintReport and shows no message.
    if (dialog.exec() == QDialog::Accepted && !PrintReport(FContent, printer))
        MessageDlg("The report could not be printed!", mtError, mbOKOnly());
}

bool TReportPreview::FindNext(const QString& text) {
    if (text.isEmpty())
        return false;
    // FPages is empty until the first painting. updatePreview runs PaintRequested at once; if the
    // printer could not be painted on, FPages stays empty and the search counts as not found.
    if (!FPages)
        FPreview.updatePreview();
    // The preview counts pages from 1.
    const int page = FPages ? FPages->FindText(text, FPreview.currentPage()) : -1;
    if (page < 0) {
        MessageDlg(Format("\"%s\" not found!", ToLatin1(text)), mtInformation, mbOKOnly());
        return false;
    }
    // FindText counts from 0. On page 3 the search starts at index 3, the fourth page; a hit there
    // shows page 4.
    FPreview.setCurrentPage(page + 1);
    return true;
}

}  // namespace zelk
