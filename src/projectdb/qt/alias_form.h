#pragma once
// The "Project Alias" window: the project databases registered with the
// component in a grid (alias, file, last login, role, server, protocol),
// "Load" to open the chosen one (double click does the same), Cancel, Help,
// and "Unregister Database" on the grid's pop-up menu. The logic is
// TAliasSelection's; the window shows its rows and passes the user's
// actions on. It closes only with a chosen row or Cancel (Escape).

#include "projectdb/dialogs/alias_selection.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <QTableView>

#include <string>

namespace zelk {

// The rows of a TAliasSelection as a table; the protocol cell also holds
// the protocol's value (Qt::UserRole).
class TAliasTableModel final : public QAbstractTableModel {
public:
    explicit TAliasTableModel(const TAliasSelection& selection, QObject* parent = nullptr);

    // The selection's rows changed.
    void Refresh();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    const TAliasSelection& FSelection;
};

class TAliasForm final : public QDialog {
public:
    explicit TAliasForm(QWidget* parent = nullptr);
    ~TAliasForm() override;

    void SetDataModule(TDBZelkData* data) { FSelection.SetDataModule(data); }
    // Raises EAccessViolation "DataModule not initialized!" without one.
    TDBZelkData& GetDataModule() const { return FSelection.GetDataModule(); }
    std::string GetDBName() const { return FSelection.GetDBName(); }
    // The results of the selection (AliasName, DatabaseName, ...).
    const TAliasSelection& Selection() const { return FSelection; }

    // Escape and Cancel: closes with an empty AliasName.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void OkBtnClick();
    void UnregisterDatabase1Click();
    // Shows the selection's rows, the first one selected.
    void ShowRows();

    TAliasSelection FSelection;
    TAliasTableModel FModel;
    QTableView FListBox;
    QPushButton FOkBtn;
    QPushButton FCancelBtn;
    QPushButton FHelpBtn;
    QAction FUnregisterDatabase1;
};

// Shows the alias window over the component; with OK gives the choice and
// true.
bool ExecuteAliasForm(TDBZelkData& data, TAliasChoice& choice);

}  // namespace zelk
