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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

TLibraryFileDialog& Hook() {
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

QString FileNameToQt(const std::string& fileName) {
    return QFile::decodeName(QByteArray(fileName.data(), static_cast<qsizetype>(fileName.size())));
}

std::string FileNameFromQt(const QString& fileName) {
    const QByteArray bytes = QFile::encodeName(fileName);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace zelk
