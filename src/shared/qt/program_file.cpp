/*
 * Formats the program file's modification time by the default locale; characters of that text
 * outside Latin-1 come out as '?'.
 */
#include "shared/qt/program_file.h"

#include "shared/qt/latin1_text.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

namespace zelk {

std::string ProgramFileDateText() {
    const QFileInfo file(QCoreApplication::applicationFilePath());
    if (!file.exists()) return {};
    return ToLatin1(QLocale().toString(file.lastModified(), QLocale::ShortFormat));
}

}  // namespace zelk
