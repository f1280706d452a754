#pragma once
// The user's settings of one test in a folder of its own, so that the
// registrations the component reads and writes are the test's alone. The
// test programs of the windows keep them as the windowed programs do
// (qt/qt_settings_folder.cpp installs QSettings files in the folder); the
// others hold them in memory, cleared when the folder goes, with the folder
// beside them (Folder()) at <folder>/<organisation> as QSettings gives it.

#include "projectdb/temp_folder.h"
#include "shared/settings_store.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace zelk::test {

// Makes and installs the settings of a program's tests in the folder,
// restoring those before when they go; none: the settings held in memory.
using TFolderSettingsMaker = std::unique_ptr<IUserSettings> (*)(const std::filesystem::path&);
inline TFolderSettingsMaker FolderSettingsMaker = nullptr;

class TSettingsFolder : public TTempFolder {
public:
    TSettingsFolder() : FSettings(*this) {
        if (FolderSettingsMaker != nullptr) {
            FPlatform = FolderSettingsMaker(Path());
            return;
        }
        // Installing none gives the settings held in memory, which the test's
        // own settings then hand on to.
        FPrevious = SetUserSettings(nullptr);
        FMemory = &UserSettings();
        SetUserSettings(&FSettings);
    }
    ~TSettingsFolder() {
        if (FPlatform != nullptr)
            return;
        for (const auto& [organisation, application] : FOpened) {
            const auto store = FMemory->Open(organisation, application);
            for (const std::string& group : store->ChildGroups(""))
                store->Remove(group);
            for (const std::string& key : store->ChildKeys(""))
                store->Remove(key);
        }
        SetUserSettings(FPrevious);
    }

    TSettingsFolder(const TSettingsFolder&) = delete;
    TSettingsFolder& operator=(const TSettingsFolder&) = delete;

    // The file that holds the database console's tree, where the settings
    // are kept in files.
    std::string ConsoleFile() const { return File("Borland/InterBase.conf"); }

private:
    class TFolderSettings final : public IUserSettings {
    public:
        explicit TFolderSettings(TSettingsFolder& folder) : FFolder(folder) {}
        std::unique_ptr<ISettingsStore> Open(const std::string& organisation,
                                             const std::string& application) override {
            FFolder.FOpened.emplace(organisation, application);
            return FFolder.FMemory->Open(organisation, application);
        }
        std::string Folder(const std::string& organisation, const std::string&) override {
            return FFolder.File(organisation);
        }

    private:
        TSettingsFolder& FFolder;
    };

    std::unique_ptr<IUserSettings> FPlatform;
    IUserSettings* FPrevious = nullptr;
    IUserSettings* FMemory = nullptr;
    TFolderSettings FSettings;
    std::set<std::pair<std::string, std::string>> FOpened;
};

}  // namespace zelk::test
