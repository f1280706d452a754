#pragma once
// Texts cross between the model (Latin-1 bytes in std::string) and Qt
// (QString) only through these two; what a field cannot take as Latin-1
// is refused by TextFieldRefusal.

#include "shared/format.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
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

// Why a field of a window does not take the text: a character outside
// Latin-1 (which ToLatin1 would turn into '?'), or more characters than
// its maximum (0: none); none when it takes the text. The field as its
// window names it.
inline std::optional<std::string> TextFieldRefusal(const QString& text, const QString& field,
                                                   int maxLength) {
    for (const char32_t character : text.toUcs4())
        if (character > 0xFF)
            return Format("%s does not take the character U+%04X: the project's texts are "
                          "ISO-8859-1 (Latin-1).",
                          ToLatin1(field), static_cast<unsigned>(character));
    if (maxLength > 0 && text.size() > maxLength)
        return Format("%s takes at most %d characters.", ToLatin1(field), maxLength);
    return std::nullopt;
}

}  // namespace zelk
