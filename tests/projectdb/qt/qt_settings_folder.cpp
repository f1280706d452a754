// In the test programs of the windows a test's settings folder holds the
// QSettings files the windowed programs write, so that a test can read what
// landed in them.

#include "projectdb/settings_folder.h"
#include "shared/qt/qt_settings_store.h"

#include <QSettings>
#include <QString>

namespace zelk::test {
namespace {

std::unique_ptr<IUserSettings> QtSettingsIn(const std::filesystem::path& folder) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(folder.string()));
    return std::make_unique<TQtUserSettings>();
}

const bool installed = (FolderSettingsMaker = &QtSettingsIn, true);

}  // namespace
}  // namespace zelk::test
