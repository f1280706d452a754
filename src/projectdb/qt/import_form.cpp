/*
 * Guides the import of a library file into the project database. TMemberImport holds the fields
 * and the rows read; the form copies the typed name and description into it before each action and
 * shows its fields again when the window stays open. The rows reach the grid through a proxy that
 * replaces only the column titles. The component and the target must be set before the window is
 * shown, because showing it starts the import, and the rows must be detached from the grid before
 * the import is wound up.
 */
#include "projectdb/qt/import_form.h"
#include "projectdb/qt/project_table_model.h"

#include "projectdb/schema/project_schema.h"
#include "projectdb/qt/library_file_dialog.h"
#include "shared/qt/form_position.h"
#include "shared/qt/latin1_text.h"
#include "shared/qt/text_field_guard.h"
#include "shared/interaction/user_interaction.h"
#include "shared/qt/file_names.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>

namespace zelk {

namespace {

constexpr std::int32_t ImportHelpContext = 156;
constexpr int ColumnWidth = 64;

}  // namespace

QVariant TImportTitlesModel::headerData(int section, Qt::Orientation orientation,
                                        int role) const {
    // Only the horizontal titles are replaced. A column past the end of ColumnTitles keeps the
    // title of the source model, as do the row headers and the other roles.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < static_cast<int>(TMemberImport::ColumnTitles.size()))
        return QString::fromLatin1(TMemberImport::ColumnTitles[static_cast<std::size_t>(section)]);
    return QIdentityProxyModel::headerData(section, orientation, role);
}

TImportForm::TImportForm(QWidget* parent)
    : QDialog(parent),
      FTitles(this),
      FLibraryLabel(QStringLiteral("Library"), this),
      FLibrary(this),
      FBrowse(QStringLiteral("Browse and Read File"), this),
      FNewMember(QStringLiteral("New Member"), this),
      FNameLabel(QStringLiteral("NAME"), &FNewMember),
      FName(&FNewMember),
      FDescriptionLabel(QStringLiteral("DESCRIPTION"), &FNewMember),
      FDescription(&FNewMember),
      FGrid(this),
      FFirst(QStringLiteral("|<"), this),
      FPrior(QStringLiteral("<"), this),
      FNext(QStringLiteral(">"), this),
      FLast(QStringLiteral(">|"), this),
      FOk(QStringLiteral("OK"), this),
      FCancel(QStringLiteral("Cancel"), this),
      FHelp(QStringLiteral("Help"), this) {
    setObjectName(QStringLiteral("ImportForm"));
    setWindowTitle(QStringLiteral("Import to Database"));
    FLibrary.setObjectName(QStringLiteral("edLibrary"));
    FLibrary.setReadOnly(true);
    FLibraryLabel.setBuddy(&FLibrary);
    FBrowse.setObjectName(QStringLiteral("btnBrowse"));
    // Return means OK wherever the focus is but on the dialog's own buttons.
    FBrowse.setAutoDefault(false);
    FNewMember.setObjectName(QStringLiteral("gbNewMember"));
    FName.setObjectName(QStringLiteral("edName"));
    FNameLabel.setBuddy(&FName);
    FDescription.setObjectName(QStringLiteral("edDescription"));
    FDescriptionLabel.setBuddy(&FDescription);
    FGrid.setObjectName(QStringLiteral("DBGrid"));
    // The grid keeps this proxy for the life of the window. ShowRows exchanges only the source
    // behind it, and until then the grid is empty.
    FGrid.setModel(&FTitles);
    FGrid.setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid.setSelectionMode(QAbstractItemView::SingleSelection);
    FGrid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid.horizontalHeader()->setDefaultSectionSize(ColumnWidth);
    FOk.setObjectName(QStringLiteral("btnOK"));
    FOk.setDefault(true);
    FCancel.setObjectName(QStringLiteral("btnCancel"));
    FHelp.setObjectName(QStringLiteral("btnHelp"));
    // Each button computes a target row from the current row and the row count, without checking
    // it; MoveTo ignores a row that doesn't exist. With 5 rows and row 4 current, Next gives 5 and
    // nothing moves. With no rows, First gives 0 and Last gives -1, both ignored. With no current
    // row (-1), Next gives 0 and so enters the grid at the top.
    const struct {
        QPushButton* Button;
        const char* Name;
        const char* Hint;
        int (*Row)(int current, int count);
    } navigator[] = {
        {&FFirst, "First", "First row", [](int, int) { return 0; }},
        {&FPrior, "Prior", "Prior row", [](int current, int) { return current - 1; }},
        {&FNext, "Next", "Next row", [](int current, int) { return current + 1; }},
        {&FLast, "Last", "Last row", [](int, int count) { return count - 1; }},
    };
    for (const auto& n : navigator) {
        n.Button->setObjectName(QString::fromLatin1(n.Name));
        n.Button->setToolTip(QString::fromLatin1(n.Hint));
        n.Button->setAutoDefault(false);
        // The function pointer is copied into the handler, since n refers to an entry of a local
        // array that is gone by the time a button is clicked.
        connect(n.Button, &QPushButton::clicked, this, [this, row = n.Row] {
            MoveTo(row(FGrid.currentIndex().row(), FTitles.rowCount()));
        });
    }

    auto* library = new QHBoxLayout;
    library->addWidget(&FLibraryLabel);
    library->addWidget(&FLibrary, 1);
    library->addWidget(&FBrowse);
    auto* member = new QGridLayout(&FNewMember);
    member->addWidget(&FNameLabel, 0, 0);
    member->addWidget(&FName, 0, 1);
    member->addWidget(&FDescriptionLabel, 1, 0);
    member->addWidget(&FDescription, 1, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {&FFirst, &FPrior, &FNext, &FLast})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(&FOk);
    buttons->addWidget(&FCancel);
    buttons->addWidget(&FHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(library);
    layout->addWidget(&FNewMember);
    layout->addWidget(&FGrid, 1);
    layout->addLayout(buttons);
    resize(720, 420);

    connect(&FBrowse, &QPushButton::clicked, this, [this] { BrowseClick(); });
    connect(&FOk, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(&FCancel, &QPushButton::clicked, this, &QDialog::reject);
    const auto help = [] { UserInteraction().ShowHelp(ImportHelpContext); };
    connect(&FHelp, &QPushButton::clicked, this, help);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, help);
    // The library's file keeps the file system's name; the member's name
    // and description take what their columns take.
    GuardTextFields(*this, {&FLibrary});
    SetTextFieldMaximum(FName, NameWidth);
    SetTextFieldMaximum(FDescription, LongTextWidth);
    LoadFormPosition(this, FormPositionKey);
}

TImportForm::~TImportForm() {
    // The source model belongs to the import's data set, so the proxy lets go of it before
    // FormDestroy can close or free that data set.
    FTitles.setSourceModel(nullptr);
    // An exception leaving a destructor would end the program, so the failure is shown in a
    // message and the form position is still saved.
    try {
        FImport.FormDestroy();
    } catch (const std::exception& e) {
        MessageDlg(e.what(), mtError, mbOKOnly());
    }
    SaveFormPositionOnClose(this, FormPositionKey);
}

void TImportForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TImportForm::FormShow() {
    // A failed start is reported and the window stays open, showing whatever fields the import
    // holds.
    try {
        FImport.FormShow();
    } catch (const Exception& e) {
        MessageDlg(e.Message(), mtError, mbOKOnly());
    }
    ShowFields();
    FBrowse.setFocus();
}

void TImportForm::BrowseClick() {
    TLibraryFileRequest request;
    request.Title = QStringLiteral("Library");
    request.Filter = QStringLiteral("ASCII-Table (*_VAR.txt)");
    request.DefaultSuffix = QStringLiteral("csv");
    // The dialog starts from the process's working directory, not from the library read last.
    request.FileName = QDir::currentPath();
    const QString chosen = ExecuteLibraryFileDialog(this, request);
    if (chosen.isEmpty())
        return;
    // The typed name and description are handed over first; otherwise ShowFields below would
    // overwrite them with the import's older values.
    TakeFields();
    FImport.BrowseAndRead(FileNameFromQt(chosen));
    ShowFields();
    ShowRows();
}

void TImportForm::btnOKClick() {
    TakeFields();
    // On false the window stays open, and the fields are shown again in case the import changed
    // them.
    if (FImport.btnOKClick())
        accept();
    else
        ShowFields();
}

void TImportForm::ShowFields() {
    FLibrary.setText(FileNameToQt(FImport.Library));
    FName.setText(FromLatin1(FImport.Name));
    // A locked name can still be set from here; only typing is blocked.
    FName.setReadOnly(FImport.NameLocked);
    FDescription.setText(FromLatin1(FImport.Description));
}

void TImportForm::TakeFields() {
    // The library isn't taken back, as its edit is read-only and the import already holds the
    // name.
    FImport.Name = ToLatin1(FName.text());
    FImport.Description = ToLatin1(FDescription.text());
}

void TImportForm::ShowRows() {
    // Without a data set the proxy gets no source and the grid becomes empty. A new source resets
    // the grid and loses its current cell, hence the move to the first row.
    FTitles.setSourceModel(FImport.Rows() != nullptr ? &TableModel(*FImport.Rows()) : nullptr);
    MoveTo(0);
}

void TImportForm::MoveTo(int row) {
    // The check also matters for the grid: an index outside the rows would be invalid, and setting
    // it would clear the current cell.
    if (row >= 0 && row < FTitles.rowCount())
        FGrid.setCurrentIndex(FTitles.index(row, 0));
}

bool ExecuteImportForm(TDBZelkData& data, const TImportTarget& target) {
    TImportForm form(QApplication::activeWindow());
    // Both must be set before exec(), since the show event runs the import's FormShow. The result
    // is true only when the import accepted the OK.
    form.SetDataModule(&data);
    form.SetTarget(target);
    return form.exec() == QDialog::Accepted;
}

}  // namespace zelk
