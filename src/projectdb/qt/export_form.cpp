/*
 * Asks for the library file of an export. The caller's proposal goes into a TExportSelection, a
 * file picked in the save dialog replaces it, and the read-only edit shows the file in use. The
 * member name and folder are taken from the selection only after OK.
 */
#include "projectdb/qt/export_form.h"

#include "projectdb/qt/library_file_dialog.h"
#include "shared/qt/form_position.h"
#include "shared/qt/text_field_guard.h"
#include "shared/interaction/user_interaction.h"
#include "shared/qt/file_names.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>

namespace zelk {

namespace {

constexpr std::int32_t ExportHelpContext = 125;
constexpr std::int32_t LibraryEditHelpContext = 181;

}  // namespace

TExportForm::TExportForm(QWidget* parent)
    : QDialog(parent),
      FLabel(QStringLiteral("Library Name"), this),
      FLibrary(this),
      FBrowse(QStringLiteral("..."), this),
      FOk(QStringLiteral("OK"), this),
      FCancel(QStringLiteral("Cancel"), this),
      FHelp(QStringLiteral("Help"), this) {
    setObjectName(QStringLiteral("ExportForm"));
    setWindowTitle(QStringLiteral("Export Member"));
    FLibrary.setObjectName(QStringLiteral("edLibrary"));
    // The name changes only through SetProposal and BrowseClick, which keep the edit and the
    // selection in step.
    FLibrary.setReadOnly(true);
    FLibrary.setMinimumWidth(360);
    FLabel.setBuddy(&FLibrary);
    FBrowse.setObjectName(QStringLiteral("btnBrowse"));
    FBrowse.setToolTip(QStringLiteral("Choose the library file"));
    // Buttons in a QDialog are auto-default, so Return with the focus here would open the file
    // dialog instead of pressing OK.
    FBrowse.setAutoDefault(false);
    FOk.setObjectName(QStringLiteral("btnOK"));
    FOk.setDefault(true);
    FCancel.setObjectName(QStringLiteral("btnCancel"));
    FHelp.setObjectName(QStringLiteral("btnHelp"));

    auto* file = new QHBoxLayout;
    file->addWidget(&FLibrary);
    file->addWidget(&FBrowse);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(&FOk);
    buttons->addWidget(&FCancel);
    buttons->addWidget(&FHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&FLabel);
    layout->addLayout(file);
    layout->addLayout(buttons);

    connect(&FBrowse, &QPushButton::clicked, this, [this] { BrowseClick(); });
    connect(&FOk, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    // The selection isn't told of a Cancel; ExecuteExportForm then returns without reading it.
    connect(&FCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(&FHelp, &QPushButton::clicked, this,
            [] { UserInteraction().ShowHelp(ExportHelpContext); });
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            [this] { ShowHelp(); });
    // The library's file keeps the file system's name.
    GuardTextFields(*this, {&FLibrary});
    LoadFormPosition(this, FormPositionKey);
}

TExportForm::~TExportForm() { SaveFormPositionOnClose(this, FormPositionKey); }

void TExportForm::SetProposal(const std::string& fileName) {
    FSelection.SetProposal(fileName);
    // Shows the selection's own form of the name, the one BrowseClick starts the save dialog with.
    FLibrary.setText(FileNameToQt(FSelection.DialogFileName()));
}

void TExportForm::BrowseClick() {
    TLibraryFileRequest request;
    request.Save = true;
    request.Title = QStringLiteral("Library Name");
    request.Filter = QStringLiteral("ASCII-Table (*.csv)");
    request.DefaultSuffix = QStringLiteral("csv");
    request.FileName = FileNameToQt(FSelection.DialogFileName());
    const QString chosen = ExecuteLibraryFileDialog(this, request);
    // An empty name means no file was chosen; the earlier one stays in both the selection and the
    // edit.
    if (chosen.isEmpty())
        return;
    FSelection.FileChosen(FileNameFromQt(chosen));
    FLibrary.setText(chosen);
}

void TExportForm::OkBtnClick() {
    FSelection.OkBtnClick();
    accept();
}

void TExportForm::ShowHelp() {
    // F1 depends on the focus: in the library edit it opens context 181 as set by
    // ExecuteExportForm, on the OK button 125. A context of 0 means none was set and also gives
    // 125. The Help button doesn't come here and opens 125 wherever the focus was.
    const bool onLibrary = focusWidget() == &FLibrary && FLibraryHelpContext != 0;
    UserInteraction().ShowHelp(onLibrary ? FLibraryHelpContext : ExportHelpContext);
}

bool ExecuteExportForm(TDBZelkData&, const std::string& proposal, std::string& memberName,
                       std::string& folder) {
    TExportForm form(QApplication::activeWindow());
    // Both settings come before exec(), which returns only when the window has closed.
    form.SetLibraryHelpContext(LibraryEditHelpContext);
    form.SetProposal(proposal);
    if (form.exec() != QDialog::Accepted)
        return false;
    // The outputs are written only after OK, so a Cancel leaves the caller's strings unchanged.
    memberName = form.Selection().MemberName;
    folder = form.Selection().Folder;
    return true;
}

}  // namespace zelk
