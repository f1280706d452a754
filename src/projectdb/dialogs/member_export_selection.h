#pragma once
// What the export window does, without the window: it starts with the file
// the component proposes, takes the file the user chooses in its save
// dialog, and gives the library's name N and folder F of that file. The
// name comes from the dialog's file, which the library edit shows. The
// window is projectdb/qt/export_form.h.

#include <string>

namespace zelk {

class TExportSelection {
public:
    // The proposed file: the save dialog starts with it.
    void SetProposal(const std::string& fileName);
    // The user chose a file in the save dialog.
    void FileChosen(const std::string& fileName);
    // The dialog's file, which the library edit shows.
    const std::string& DialogFileName() const { return FDialogFileName; }
    // OK: N and F of the dialog's file once more.
    void OkBtnClick();

    // The results: the library's name N and folder F.
    std::string MemberName;
    std::string Folder;

private:
    // N and F of the dialog's file.
    void DeriveName();

    std::string FDialogFileName;
};

}  // namespace zelk
