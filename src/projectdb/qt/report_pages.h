#pragma once
// A filled report laid out on pages and painted: the page header and footer
// on every page, headings and lines across the page, tables with their
// column headers (again on every page a table goes on), each row's cells
// word-wrapped in their columns and its detail lines under it. The same
// pages serve the preview, the printer and PDF files.

#include "projectdb/qt/report_template.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QString>

#include <string>
#include <vector>

class QPainter;
class QPaintDevice;
class QPrinter;

namespace zelk {

class TReportPages {
public:
    // Lays the content out on pages of the size given (device pixels of the
    // device that will be painted on).
    TReportPages(const TReportContent& content, const QPaintDevice& device, const QSizeF& page);

    int PageCount() const { return static_cast<int>(FPages.size()); }
    // Paints the page (from 0) at the painter's origin.
    void PaintPage(int page, QPainter& painter) const;
    // The first page from the one given on (wrapping around) that shows the
    // text, compared without regard to letter case; -1 when none does.
    int FindText(const QString& text, int from) const;

private:
    enum TStyle : std::uint8_t { sBody, sHeader, sCaption, sTitle, sPage };
    struct TItem {
        QRectF Rect;
        QString Text;
        TStyle Style = sBody;
        bool Clip = false;
        bool OneLine = false;
    };
    struct TRule {
        qreal Y;
        qreal Left;
        qreal Right;
    };
    struct TPage {
        std::vector<TItem> Items;
        std::vector<TRule> Rules;
    };

    const QFont& Font(TStyle style) const { return FFonts[style]; }
    // The size of the text word-wrapped in that width (wider when a word
    // does not fit).
    QSizeF TextSize(const QString& text, TStyle style, qreal width) const;
    qreal TextHeight(const QString& text, TStyle style, qreal width) const {
        return TextSize(text, style, width).height();
    }
    // Starts a page with its header; the room below it up to the footer.
    void NewPage();
    // Room for that height on the page, else a new page (true then).
    bool Need(qreal height);
    void Add(const QRectF& rect, const QString& text, TStyle style);
    void Paragraph(const QString& text, TStyle style);
    void Table(const TReportBlock& table);
    // The caption (continued) and column headers of a table on this page.
    void TableHead(const TReportBlock& table, const std::vector<qreal>& x, bool continued);
    // The header and footer of every page, the page numbers filled in.
    void Frame(const TReportContent& content);

    const QPaintDevice& FDevice;
    QSizeF FPage;
    std::vector<QFont> FFonts;
    std::vector<QFontMetricsF> FMetrics;
    qreal FGap = 0;
    qreal FBodyTop = 0;
    qreal FBodyBottom = 0;
    qreal FY = 0;
    std::vector<TPage> FPages;
};

// A4 with the report's margins, named after the report.
void SetUpReportPrinter(QPrinter& printer, const TReportContent& content);

// Paints the content on a printer (or PDF writer) page by page; false when
// the printer could not be started.
bool PrintReport(const TReportContent& content, QPrinter& printer);

// Writes the content as a PDF file (A4); EReportError when the file cannot
// be written.
void ExportReportPdf(const TReportContent& content, const std::string& fileName);

}  // namespace zelk
