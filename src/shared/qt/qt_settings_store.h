#pragma once
// The user's settings of the windowed programs: QSettings in the native
// format and the user's scope (under Linux an INI file
// ~/.config/<organisation>/<application>.conf, or the folder QSettings::setPath
// gives). Values are stored as QSettings stores a QString, an int and a
// QByteArray. Installs itself for its lifetime and restores the settings
// installed before.

#include "shared/settings_store.h"

namespace zelk {

class TQtUserSettings final : public IUserSettings {
public:
    TQtUserSettings();
    ~TQtUserSettings() override;
    TQtUserSettings(const TQtUserSettings&) = delete;
    TQtUserSettings& operator=(const TQtUserSettings&) = delete;

    std::unique_ptr<ISettingsStore> Open(const std::string& organisation,
                                         const std::string& application) override;
    std::string Folder(const std::string& organisation, const std::string& application) override;

private:
    IUserSettings* FPrevious;
};

}  // namespace zelk
