/*
 * Lays a filled report out into pages of placed texts and rules, then paints, searches, prints or
 * exports them. The constructor does the whole layout: blocks run down the body from FY, Need
 * starts a page when one is full, and Frame adds headers and footers last. Measuring and painting
 * share fonts, metrics and flags, so the layout holds only for the device and page size it was
 * made with.
 */
#include "projectdb/qt/report_pages.h"

#include "shared/format.h"
#include "shared/whole_file.h"
#include "shared/qt/file_names.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <numeric>

namespace zelk {

namespace {

// Used by both TextSize and PaintPage; if they differed, texts would wrap otherwise than they were
// measured.
constexpr int TextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

QFont ReportFont(qreal points, bool bold) {
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QString WithPageNumbers(QString text, int page, int pages) {
    text.replace(PageNumberMark, QString::number(page));
    text.replace(PageCountMark, QString::number(pages));
    return text;
}

}  // namespace

TReportPages::TReportPages(const TReportContent& content, const QPaintDevice& device,
                           const QSizeF& page)
    : FDevice(device), FPage(page) {
    // A style is the index into the fonts and metrics, so this order must match TStyle.
    FFonts = {ReportFont(8, false), ReportFont(8, true), ReportFont(10, true),
              ReportFont(14, true), ReportFont(7, false)};
    for (const QFont& font : FFonts)
        FMetrics.emplace_back(font, &FDevice);
    FGap = FMetrics[sBody].height() / 3;
    // The page count is not known yet, so three-digit numbers stand in to reserve enough room for
    // the header and footer.
    const qreal header = TextHeight(WithPageNumbers(content.PageHeader, 999, 999), sPage,
                                    FPage.width());
    const qreal footer = TextHeight(WithPageNumbers(content.PageFooter, 999, 999), sPage,
                                    FPage.width());
    FBodyTop = header + 2 * FGap;
    // With a page height of 1000, a gap of 4 and header and footer of 12 each, the body runs from
    // 20 to 980. On a very low page it still keeps four gaps.
    FBodyBottom = std::max(FBodyTop + 4 * FGap, FPage.height() - footer - 2 * FGap);
    NewPage();
    for (const TReportBlock& block : content.Blocks) {
        switch (block.Kind) {
        case TTemplateBand::Title: Paragraph(block.Text, sTitle); break;
        case TTemplateBand::Line: Paragraph(block.Text, sBody); break;
        case TTemplateBand::Table: Table(block); break;
        }
    }
    // Must come last: only now is the number of pages settled.
    Frame(content);
}

QSizeF TReportPages::TextSize(const QString& text, TStyle style, qreal width) const {
    const QFontMetricsF& metrics = FMetrics[style];
    // Most texts are one short line.
    if (!text.contains(QLatin1Char('\n'))) {
        const qreal advance = metrics.horizontalAdvance(text);
        if (advance <= width)
            return {advance, metrics.height()};
    }
    // The height is practically unlimited, so the result is the full wrapped height. A single long
    // word can still make it wider than the width asked for.
    return metrics.boundingRect(QRectF(0, 0, std::max<qreal>(width, 1), 1e9), TextFlags, text)
        .size();
}

void TReportPages::NewPage() {
    FPages.emplace_back();
    FY = FBodyTop;
}

// True means a new page was begun, which tells Table to repeat its head. With the body ending at
// 980, a height of 100 at 900 starts a new page.
bool TReportPages::Need(qreal height) {
    // On a page of its own already, more room cannot be had.
    if (FY + height <= FBodyBottom || FY <= FBodyTop)
        return false;
    NewPage();
    return true;
}

void TReportPages::Add(const QRectF& rect, const QString& text, TStyle style) {
    // A text cut by the page's end or a word wider than its column is clipped.
    const QSizeF size = TextSize(text, style, rect.width());
    // Half a unit of tolerance keeps rounding in the measurements from causing a clip.
    const bool clip = size.width() > rect.width() + 0.5 || size.height() > rect.height() + 0.5;
    const bool oneLine = !clip && size.height() <= FMetrics[style].height() &&
                         !text.contains(QLatin1Char('\n'));
    FPages.back().Items.push_back({rect, text, style, clip, oneLine});
}

void TReportPages::Paragraph(const QString& text, TStyle style) {
    qreal height = TextHeight(text, style, FPage.width());
    Need(height);
    // What is taller than the rest of the page is cut to it, so FY passes the body's end by no
    // more than the gap.
    height = std::min(height, FBodyBottom - FY);
    Add(QRectF(0, FY, FPage.width(), height), text, style);
    FY += height + FGap;
}

// Expects x to hold the left edge of each column plus the right edge of the last, one entry more
// than the headers. Cells end one FGap early to keep neighbouring columns apart.
void TReportPages::TableHead(const TReportBlock& table, const std::vector<qreal>& x,
                             bool continued) {
    const QString caption = continued ? table.Text + QStringLiteral(" (continued)") : table.Text;
    const qreal captionHeight = TextHeight(caption, sCaption, FPage.width());
    Add(QRectF(0, FY, FPage.width(), captionHeight), caption, sCaption);
    FY += captionHeight + FGap / 2;
    qreal headerHeight = 0;
    for (std::size_t c = 0; c < table.Headers.size(); ++c)
        headerHeight = std::max(headerHeight,
                                TextHeight(table.Headers[c], sHeader, x[c + 1] - x[c] - FGap));
    for (std::size_t c = 0; c < table.Headers.size(); ++c)
        Add(QRectF(x[c], FY, x[c + 1] - x[c] - FGap, headerHeight), table.Headers[c], sHeader);
    FY += headerHeight + FGap / 3;
    FPages.back().Rules.push_back({FY, 0, FPage.width()});
    FY += FGap / 3;
}

void TReportPages::Table(const TReportBlock& table) {
    const qreal total = std::accumulate(table.Widths.begin(), table.Widths.end(), qreal{0});
    std::vector<qreal> x{0};
    // Widths are shares of their sum: 1 and 3 on a page 800 wide give the edges 0, 200 and 800.
    for (const double width : table.Widths)
        x.push_back(x.back() + FPage.width() * width / total);
    // Details start at the second column, or at the left edge when there is just one; with the
    // edges 0, 200 and 800 they get 600.
    const qreal detailLeft = x.size() > 2 ? x[1] : 0;
    const qreal detailWidth = FPage.width() - detailLeft;

    const auto cellsHeight = [&](const TReportRow& row) {
        qreal height = 0;
        // Cells beyond the last column are left out, here and when they are placed.
        for (std::size_t c = 0; c < row.Cells.size() && c + 1 < x.size(); ++c)
            height = std::max(height, TextHeight(row.Cells[c], sBody, x[c + 1] - x[c] - FGap));
        return height;
    };
    const qreal headHeight = TextHeight(table.Text, sCaption, FPage.width()) +
                             TextHeight(QStringLiteral("X"), sHeader, FPage.width()) + 2 * FGap;
    const qreal firstRow = table.Rows.empty() ? TextHeight(table.Empty, sBody, FPage.width())
                                              : cellsHeight(table.Rows.front());
    // Keeps the head together with the first row, or with the text for an empty table.
    Need(headHeight + firstRow);
    TableHead(table, x, false);
    if (table.Rows.empty() && !table.Empty.isEmpty())
        Paragraph(table.Empty, sBody);

    // Room for a row: on a new page the table's head comes again.
    const auto room = [&](qreal height) {
        if (Need(height))
            TableHead(table, x, true);
        // Measured after the head was repeated, as that moves FY down.
        return std::min(height, FBodyBottom - FY);
    };
    for (const TReportRow& row : table.Rows) {
        const qreal firstDetail =
            row.Details.empty() ? 0 : TextHeight(row.Details.front(), sBody, detailWidth);
        const qreal cells = cellsHeight(row);
        room(cells + firstDetail);  // a row starts where it fits with its first detail
        // Only the cells' own height; the room asked for above included the first detail, which is
        // placed below.
        const qreal height = std::min(cells, FBodyBottom - FY);
        for (std::size_t c = 0; c < row.Cells.size() && c + 1 < x.size(); ++c)
            Add(QRectF(x[c], FY, x[c + 1] - x[c] - FGap, height), row.Cells[c], sBody);
        FY += height;
        for (const QString& detail : row.Details) {
            // Each detail asks for room by itself, so a long row can go on over several pages,
            // with the head repeated on each.
            const qreal detailHeight = room(TextHeight(detail, sBody, detailWidth));
            Add(QRectF(detailLeft, FY, detailWidth, detailHeight), detail, sBody);
            FY += detailHeight;
        }
        FY += FGap / 3;
        FPages.back().Rules.push_back({FY, 0, FPage.width()});
        FY += FGap / 3;
    }
    FY += FGap;
}

// Adds header, footer and their rules to every page. The heights follow from the body's limits:
// with a body from 20 to 980, a gap of 4 and a page of 1000, both get 12. As ordinary items, they
// are found by FindText too.
void TReportPages::Frame(const TReportContent& content) {
    const int pages = PageCount();
    for (int p = 0; p < pages; ++p) {
        TPage& page = FPages[static_cast<std::size_t>(p)];
        const QString header = WithPageNumbers(content.PageHeader, p + 1, pages);
        const QString footer = WithPageNumbers(content.PageFooter, p + 1, pages);
        page.Items.push_back(
            {QRectF(0, 0, FPage.width(), FBodyTop - 2 * FGap), header, sPage, false});
        page.Rules.push_back({FBodyTop - FGap, 0, FPage.width()});
        page.Items.push_back({QRectF(0, FBodyBottom + 2 * FGap, FPage.width(),
                                     FPage.height() - FBodyBottom - 2 * FGap),
                              footer, sPage, false});
        page.Rules.push_back({FBodyBottom + FGap, 0, FPage.width()});
    }
}

void TReportPages::PaintPage(int page, QPainter& painter) const {
    if (page < 0 || page >= PageCount())
        return;
    const TPage& shown = FPages[static_cast<std::size_t>(page)];
    painter.save();
    QPen pen(Qt::black);
    // At least one unit, so the rules stay visible at low resolution.
    pen.setWidthF(std::max<qreal>(1, FGap / 10));
    painter.setPen(pen);
    for (const TRule& rule : shown.Rules)
        painter.drawLine(QPointF(rule.Left, rule.Y), QPointF(rule.Right, rule.Y));
    for (const TItem& item : shown.Items) {
        painter.setFont(Font(item.Style));
        if (item.OneLine) {
            // Without a layout of its own: most items are one short line.
            painter.drawText(item.Rect.topLeft() + QPointF(0, FMetrics[item.Style].ascent()),
                             item.Text);
            continue;
        }
        if (!item.Clip) {
            painter.drawText(item.Rect, TextFlags, item.Text);
            continue;
        }
        painter.save();
        // Narrows a clip the caller may have set instead of replacing it; the save and restore
        // around it keep it from the next items.
        painter.setClipRect(item.Rect, Qt::IntersectClip);
        painter.drawText(item.Rect, TextFlags, item.Text);
        painter.restore();
    }
    painter.restore();
}

int TReportPages::FindText(const QString& text, int from) const {
    if (text.isEmpty() || FPages.empty())
        return -1;
    const int pages = PageCount();
    for (int step = 0; step < pages; ++step) {
        // Starts at the given page and wraps round: from 2 of 3 pages the order is 2, 0, 1. A
        // negative start counts as 0.
        const int page = ((std::max(from, 0) + step) % pages);
        for (const TItem& item : FPages[static_cast<std::size_t>(page)].Items)
            if (item.Text.contains(text, Qt::CaseInsensitive))
                return page;
    }
    return -1;
}

bool PrintReport(const TReportContent& content, QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The area inside the margins, in the printer's pixels, so page size and margins must be set
    // before this call.
    const QSizeF page = printer.pageLayout().paintRectPixels(printer.resolution()).size();
    const TReportPages pages(content, printer, page);
    for (int p = 0; p < pages.PageCount(); ++p) {
        // Beginning the painter already opened the first page; a call before it would put out an
        // empty one.
        if (p > 0)
            printer.newPage();
        pages.PaintPage(p, painter);
    }
    return painter.end();
}

void SetUpReportPrinter(QPrinter& printer, const TReportContent& content) {
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
    printer.setDocName(content.Title);
}

void ExportReportPdf(const TReportContent& content, const std::string& fileName) {
    // The printer lives only inside the callback, so it is gone before the temporary file is
    // handled further. The error names the target file, not the temporary one.
    const TWholeFileFault fault = WriteFileWholeBy(fileName, [&](const std::string& temporary) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(FileNameToQt(temporary));
        SetUpReportPrinter(printer, content);
        return PrintReport(content, printer);
    });
    if (fault)
        throw EReportError(Format("Cannot write file \"%s\".", fileName));
}

}  // namespace zelk
