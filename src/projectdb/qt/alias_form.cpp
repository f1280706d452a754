/*
 * Lets the user pick a registered project database in a modal dialog. The table model holds no
 * rows of its own but reads them from the form's TAliasSelection, so it must be refreshed after
 * they change. Showing the window fills the selection and makes the first row current; moving in
 * the grid tells the selection which row is meant, and Load asks it whether the window may close.
 * The component must be set before the window is shown, and the choice is read once exec() has
 * returned.
 */
#include "projectdb/qt/alias_form.h"

#include "shared/interaction/user_interaction.h"
#include "shared/qt/form_position.h"
#include "shared/qt/latin1_text.h"
#include "shared/qt/text_field_guard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>

#include <array>

namespace zelk {

namespace {

constexpr std::int32_t AliasHelpContext = 208;
// The order is that of the cases in TAliasTableModel::data, and ProtocolColumn must stay the index
// of "Protocol": six titles, the last at 5.
constexpr std::array<const char*, 6> AliasColumns = {"Alias",  "Data Base", "Last Login",
                                                     "as Role", "Server",   "Protocol"};
constexpr int ProtocolColumn = 5;

}  // namespace

// --- The rows ------------------------------------------------------------------------

TAliasTableModel::TAliasTableModel(const TAliasSelection& selection, QObject* parent)
    : QAbstractTableModel(parent), FSelection(selection) {}

void TAliasTableModel::Refresh() {
    // The selection has already changed its rows by now, so no single insertion or removal can be
    // announced. The reset makes the grid read all of them again and forget its current cell.
    beginResetModel();
    endResetModel();
}

int TAliasTableModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(FSelection.Rows().size());
}

int TAliasTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(AliasColumns.size());
}

QVariant TAliasTableModel::data(const QModelIndex& index, int role) const {
    // Guards the row access below against an index that lies past the rows the selection now
    // holds.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TAliasRow& row = FSelection.Rows()[static_cast<std::size_t>(index.row())];
    if (role == Qt::UserRole && index.column() == ProtocolColumn)
        return static_cast<int>(row.Protocol);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case 0: return FromLatin1(row.Alias);
    case 1: return FromLatin1(row.DatabaseFile);
    case 2: return FromLatin1(row.UserName);
    case 3: return FromLatin1(row.Role);
    case 4: return FromLatin1(row.Server);
    case ProtocolColumn: return FromLatin1(ProtocolName(row.Protocol));
    default: return {};
    }
}

QVariant TAliasTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(AliasColumns.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromLatin1(AliasColumns[static_cast<std::size_t>(section)]);
}

// --- The window ------------------------------------------------------------------------

TAliasForm::TAliasForm(QWidget* parent)
    : QDialog(parent),
      FModel(FSelection),
      FListBox(this),
      FOkBtn(QStringLiteral("Load"), this),
      FCancelBtn(QStringLiteral("Cancel"), this),
      FHelpBtn(QStringLiteral("Help"), this),
      FUnregisterDatabase1(QStringLiteral("Unregister Database"), this) {
    setObjectName(QStringLiteral("AliasForm"));
    setWindowTitle(QStringLiteral("Project Alias"));
    FListBox.setObjectName(QStringLiteral("ListBox"));
    FListBox.setModel(&FModel);
    FListBox.setSelectionBehavior(QAbstractItemView::SelectRows);
    FListBox.setSelectionMode(QAbstractItemView::SingleSelection);
    FListBox.setEditTriggers(QAbstractItemView::NoEditTriggers);
    FListBox.verticalHeader()->hide();
    FListBox.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    FListBox.horizontalHeader()->setStretchLastSection(true);
    FUnregisterDatabase1.setObjectName(QStringLiteral("UnregisterDatabase1"));
    FListBox.setContextMenuPolicy(Qt::ActionsContextMenu);
    FListBox.addAction(&FUnregisterDatabase1);
    FOkBtn.setObjectName(QStringLiteral("OkBtn"));
    FOkBtn.setDefault(true);
    FCancelBtn.setObjectName(QStringLiteral("CancelBtn"));
    FHelpBtn.setObjectName(QStringLiteral("HelpBtn"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(&FOkBtn);
    buttons->addWidget(&FCancelBtn);
    buttons->addWidget(&FHelpBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&FListBox);
    layout->addLayout(buttons);
    resize(640, 280);

    // The selection model exists only since setModel above, and setting another model would
    // replace it and lose this connection.
    connect(FListBox.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { FSelection.ListBoxSelectCell(current.row()); });
    connect(&FListBox, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // Names the clicked row itself, so that Load acts on it whether or not the current row
        // changed with the click.
        FSelection.ListBoxSelectCell(index.row());
        OkBtnClick();
    });
    connect(&FOkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    // Goes through the overridden reject, so that the button and Escape take the same path.
    connect(&FCancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    const auto help = [] { UserInteraction().ShowHelp(AliasHelpContext); };
    connect(&FHelpBtn, &QPushButton::clicked, this, help);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, help);
    connect(&FUnregisterDatabase1, &QAction::triggered, this,
            [this] { UnregisterDatabase1Click(); });
    GuardTextFields(*this);
    // Follows resize, which would otherwise override a size restored here.
    LoadFormPosition(this, FormPositionKey);
}

TAliasForm::~TAliasForm() { SaveFormPositionOnClose(this, FormPositionKey); }

void TAliasForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TAliasForm::FormShow() {
    FSelection.FormShow();
    ShowRows();
    FListBox.setFocus();
}

void TAliasForm::ShowRows() {
    FModel.Refresh();
    // After the reset no cell is current, so even going back to row 0 counts as a change of row
    // and tells the selection. Without rows nothing is made current.
    if (FModel.rowCount() > 0)
        FListBox.setCurrentIndex(FModel.index(0, 0));
}

void TAliasForm::OkBtnClick() {
    FSelection.OkBtnClick();
    // Asked here because accept() hides the dialog without a closeEvent. When the selection
    // refuses, the window stays open for another choice.
    if (FSelection.FormCloseQuery())
        accept();
}

void TAliasForm::reject() {
    // The selection must drop its choice before the dialog ends.
    FSelection.CancelBtnClick();
    QDialog::reject();
}

void TAliasForm::closeEvent(QCloseEvent* event) {
    // Reached by the window's close button, not by Load or Cancel. When the selection agrees,
    // QDialog::closeEvent calls reject(), so closing this way counts as Cancel even with a row
    // chosen.
    if (!FSelection.FormCloseQuery()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TAliasForm::UnregisterDatabase1Click() {
    // On false the grid is left alone and keeps its current row.
    if (FSelection.UnregisterDatabase1Click())
        ShowRows();
}

bool ExecuteAliasForm(TDBZelkData& data, TAliasChoice& choice) {
    TAliasForm form(QApplication::activeWindow());
    // Must precede exec(), which shows the window and so runs the selection's FormShow.
    form.SetDataModule(&data);
    if (form.exec() != QDialog::Accepted)
        return false;
    // Copied while the form still lives; after Cancel the caller's choice is left as it was.
    choice = form.Selection().Choice();
    return true;
}

}  // namespace zelk
