#pragma once
// The report engine of the windowed programs: templates of its own
// (report_template.h) built into the library, filled from the data sets and
// variables it is given, shown in a preview window, printed and written as
// PDF files.

#include "projectdb/qt/report_preview.h"
#include "projectdb/qt/report_template.h"
#include "projectdb/report_engine.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace zelk {

class TQtReport final : public TReportEngine {
public:
    // The previews belong to the owner's window when one is given.
    explicit TQtReport(QWidget* owner = nullptr);
    // Closes the previews that have no owner.
    ~TQtReport() override;
    TQtReport(const TQtReport&) = delete;
    TQtReport& operator=(const TQtReport&) = delete;

    // The built-in template of that name; EReportError when there is none
    // or it cannot be read.
    void LoadFromFile(const std::string& templateName) override;
    // Prepares the report and shows it in a new preview window.
    void ShowReport() override;

    // Fills the template loaded; EReportError without one.
    void PrepareReport();
    // The report prepared last.
    const TReportContent& Content() const { return FContent; }
    // Writes the report prepared last as a PDF file.
    void ExportPdf(const std::string& fileName) const { ExportReportPdf(FContent, fileName); }
    // The preview shown last; nullptr once it is closed.
    TReportPreview* Preview() const { return FPreviews.empty() ? nullptr : FPreviews.back(); }

private:
    QWidget* FOwner;
    std::optional<TReportTemplate> FTemplate;
    TReportContent FContent;
    std::vector<QPointer<TReportPreview>> FPreviews;
};

}  // namespace zelk
