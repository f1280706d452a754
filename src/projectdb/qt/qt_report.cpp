/*
 * Loads a template from the built-in resources, fills it and opens a preview; LoadFromFile must
 * come before PrepareReport or ShowReport.
 */
#include "projectdb/qt/qt_report.h"

#include "shared/format.h"
#include "shared/qt/latin1_text.h"

#include <QFile>

#include <algorithm>

namespace zelk {

TQtReport::TQtReport(QWidget* owner) : FOwner(owner) {}

// With an owner, Qt deletes the previews as its children; without one they are deleted here, and
// those already gone are null.
TQtReport::~TQtReport() {
    if (FOwner != nullptr)
        return;
    for (const QPointer<TReportPreview>& preview : FPreviews)
        delete preview.data();
}

void TQtReport::LoadFromFile(const std::string& templateName) {
    // Emptied first, so after a failed load PrepareReport throws instead of filling the previous
    // template.
    FTemplate.reset();
    QFile file(QStringLiteral(":/reports/") + FromLatin1(templateName) + QStringLiteral(".xml"));
    if (!file.open(QIODevice::ReadOnly))
        throw EReportError(Format("Report template %s not found", templateName));
    FTemplate = ParseReportTemplate(file.readAll(), FromLatin1(templateName));
}

void TQtReport::PrepareReport() {
    if (!FTemplate)
        throw EReportError("No report template loaded");
    FContent = FillReport(*FTemplate, *this);
}

void TQtReport::ShowReport() {
    PrepareReport();
    std::erase_if(FPreviews, [](const QPointer<TReportPreview>& p) { return p.isNull(); });
    auto* preview = new TReportPreview(FContent, FOwner);
    FPreviews.emplace_back(preview);
    preview->show();
}

}  // namespace zelk
