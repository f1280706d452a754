/*
 * Derives a library's name and folder from the save dialog's file; a proposed file and a chosen
 * one take the same path.
 */
#include "projectdb/dialogs/member_export_selection.h"

#include "projectdb/member_library.h"

namespace zelk {

void TExportSelection::SetProposal(const std::string& fileName) { FileChosen(fileName); }

void TExportSelection::FileChosen(const std::string& fileName) {
    FDialogFileName = fileName;
    DeriveName();
}

// Overwrites whatever was put into the public results since.
void TExportSelection::OkBtnClick() { DeriveName(); }

void TExportSelection::DeriveName() {
    const TLibraryName library = LibraryNameOfFile(FDialogFileName);
    MemberName = library.Name;
    Folder = library.Folder;
}

}  // namespace zelk
