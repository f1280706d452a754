/*
 * Asks the user for a library file through a replaceable hook: ExecuteLibraryFileDialog calls the
 * function stored by SetLibraryFileDialog, or QtFileDialog while none is stored.
 */
#include "projectdb/qt/library_file_dialog.h"

#include <QFile>
#include <QFileDialog>

#include <string>

namespace zelk {

namespace {

QString QtFileDialog(QWidget* parent, const TLibraryFileRequest& request) {
    QFileDialog dialog(parent, request.Title, request.FileName, request.Filter);
    dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.DefaultSuffix);
    // An accepted dialog without a file counts as cancelled, so the front() below has an entry to
    // return.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

TLibraryFileDialog& Hook() {
    // Built on first use, so a hook can be installed even during static initialisation.
    static TLibraryFileDialog hook;
    return hook;
}

}  // namespace

TLibraryFileDialog SetLibraryFileDialog(TLibraryFileDialog dialog) {
    return std::exchange(Hook(), std::move(dialog));
}

QString ExecuteLibraryFileDialog(QWidget* parent, const TLibraryFileRequest& request) {
    return Hook() ? Hook()(parent, request) : QtFileDialog(parent, request);
}

}  // namespace zelk
