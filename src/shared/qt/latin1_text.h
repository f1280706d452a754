#pragma once
// Texts cross between the model (Latin-1 bytes in std::string) and Qt
// (QString) only through these two.

#include <QByteArray>
#include <QString>

#include <string>

namespace zelk {

inline QString FromLatin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Characters outside Latin-1 become '?'.
inline std::string ToLatin1(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace zelk
