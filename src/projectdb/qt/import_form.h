#pragma once
// The "Import to Database" window: the library file (label "Library"),
// "Browse and Read File" with an open dialog, the group "New Member" with
// its "NAME" and "DESCRIPTION" edits, a grid over IMPORTTABLE with a
// navigator, OK, Cancel and Help. The logic is TMemberImport's; the window
// shows its fields and rows and passes the user's actions on. Escape and
// Cancel leave the project as it was.

#include "projectdb/dialogs/member_import.h"

#include <QDialog>
#include <QGroupBox>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace zelk {

// The rows of IMPORTTABLE under the grid's column titles.
class TImportTitlesModel final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
};

class TImportForm final : public QDialog {
public:
    explicit TImportForm(QWidget* parent = nullptr);
    // Empties IMPORTTABLE and gives back a lock mode that OK did not end.
    ~TImportForm() override;

    void SetDataModule(TDBZelkData* data) { FImport.SetDataModule(data); }
    void SetTarget(const TImportTarget& target) { FImport.Target = target; }
    const TMemberImport& Import() const { return FImport; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void BrowseClick();
    void btnOKClick();
    // The import's fields into the edits, and the edits' texts back.
    void ShowFields();
    void TakeFields();
    void ShowRows();
    void MoveTo(int row);

    TMemberImport FImport;
    TImportTitlesModel FTitles;
    QLabel FLibraryLabel;
    QLineEdit FLibrary;
    QPushButton FBrowse;
    QGroupBox FNewMember;
    QLabel FNameLabel;
    QLineEdit FName;
    QLabel FDescriptionLabel;
    QLineEdit FDescription;
    QTableView FGrid;
    QPushButton FFirst;
    QPushButton FPrior;
    QPushButton FNext;
    QPushButton FLast;
    QPushButton FOk;
    QPushButton FCancel;
    QPushButton FHelp;
};

// Shows the import window over the component for the target; true when
// the user ended it with OK.
bool ExecuteImportForm(TDBZelkData& data, const TImportTarget& target);

}  // namespace zelk
