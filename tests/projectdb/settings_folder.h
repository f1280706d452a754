#pragma once
// The user's settings of one test in a folder of its own, so that the
// registrations the component reads and writes are the test's alone: the
// program's QSettings store is installed while the folder lives.

#include "projectdb/temp_folder.h"
#include "shared/qt/qt_settings_store.h"

#include <QSettings>
#include <QString>

#include <string>

namespace zelk::test {

class TSettingsFolder : public TTempFolder {
public:
    TSettingsFolder() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(Path().string()));
    }

    TSettingsFolder(const TSettingsFolder&) = delete;
    TSettingsFolder& operator=(const TSettingsFolder&) = delete;

    // The file that holds the database console's tree.
    std::string ConsoleFile() const { return File("Borland/InterBase.conf"); }

private:
    TQtUserSettings FStore;
};

}  // namespace zelk::test
