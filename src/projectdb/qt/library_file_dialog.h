#pragma once
// The file dialogs of the member library windows, behind a hook that the
// tests replace: by default a Qt file dialog.

#include <QString>

#include <functional>

class QWidget;

namespace zelk {

struct TLibraryFileRequest {
    // A save dialog (else an open dialog for an existing file).
    bool Save = false;
    QString Title;
    // In Qt's form, "ASCII-Table (*.csv)".
    QString Filter;
    QString DefaultSuffix;
    // The file or folder the dialog starts with.
    QString FileName;
};

// Shows the dialog; the chosen file, empty when the user cancelled.
using TLibraryFileDialog =
    std::function<QString(QWidget* parent, const TLibraryFileRequest& request)>;

// Installs the hook; an empty one restores the Qt file dialog. Gives the
// one installed before.
TLibraryFileDialog SetLibraryFileDialog(TLibraryFileDialog dialog);
// Shows the dialog through the hook in force.
QString ExecuteLibraryFileDialog(QWidget* parent, const TLibraryFileRequest& request);

}  // namespace zelk
