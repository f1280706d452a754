#pragma once
// The preview of a report: its pages in a window of their own beside the
// others (not modal), with zoom, save as PDF, print, find, help and exit.
// It keeps its own copy of the report, so the report module may go on.

#include "projectdb/qt/report_pages.h"

#include <QAction>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace zelk {

class TReportPreview final : public QWidget {
public:
    explicit TReportPreview(TReportContent content, QWidget* parent = nullptr);
    ~TReportPreview() override;

    int PageCount() const { return FPreview.pageCount(); }
    int CurrentPage() const { return FPreview.currentPage(); }
    // Writes the report as a PDF file; EReportError when it cannot.
    void SaveToFile(const std::string& fileName) const;
    // From the page after the current one on: shows the first page holding
    // the text; false (and says so) when none does.
    bool FindNext(const QString& text);

private:
    void PaintRequested(QPrinter* printer);
    void SaveClick();
    void PrintClick();

    TReportContent FContent;
    QPrinter FPrinter;
    std::unique_ptr<TReportPages> FPages;
    QToolBar FToolBar;
    QPrintPreviewWidget FPreview;
    QLineEdit FFindText;
};

}  // namespace zelk
