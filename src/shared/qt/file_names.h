#pragma once
// File and folder names cross between the model (the file system's bytes in
// std::string) and Qt (QString, shown whole in every window) only through
// these two, as QFile names them on this system.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>

namespace zelk {

inline QString FileNameToQt(const std::string& fileName) {
    return QFile::decodeName(QByteArray(fileName.data(), static_cast<qsizetype>(fileName.size())));
}

inline std::string FileNameFromQt(const QString& fileName) {
    const QByteArray bytes = QFile::encodeName(fileName);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace zelk
