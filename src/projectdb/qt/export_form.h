#pragma once
// The "Export Member" window: the library file (label "Library Name"), a
// browse button with a save dialog, OK, Cancel and Help. The logic is
// TExportSelection's: the library's name and folder come from the file of
// the save dialog, which the library edit shows.

#include "projectdb/dialogs/member_export_selection.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdint>
#include <string>

namespace zelk {

class TDBZelkData;

class TExportForm final : public QDialog {
public:
    explicit TExportForm(QWidget* parent = nullptr);
    ~TExportForm() override;

    // The proposed file, with which the save dialog starts.
    void SetProposal(const std::string& fileName);
    // The help context of the library edit (F1 while it has the focus).
    void SetLibraryHelpContext(std::int32_t context) { FLibraryHelpContext = context; }
    const TExportSelection& Selection() const { return FSelection; }

private:
    void BrowseClick();
    void OkBtnClick();
    void ShowHelp();

    TExportSelection FSelection;
    std::int32_t FLibraryHelpContext = 0;
    QLabel FLabel;
    QLineEdit FLibrary;
    QPushButton FBrowse;
    QPushButton FOk;
    QPushButton FCancel;
    QPushButton FHelp;
};

// Shows the export window with the proposed file; with OK gives the
// library's name and folder and true.
bool ExecuteExportForm(TDBZelkData& data, const std::string& proposal, std::string& memberName,
                       std::string& folder);

}  // namespace zelk
