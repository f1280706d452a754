#pragma once
// The user's settings kept between runs (window positions, the reopen list,
// the database console's registrations, the design environment's defaults):
// per organisation and application a tree of groups with named values,
// reached through a plain interface. Paths name a group or a value with "/"
// between the names ("IBConsole/Servers/Local_Server/Protocol"); texts are
// ISO-8859-1 bytes.
//
// The windowed programs install the store of the platform
// (shared/qt/qt_settings_store.h, QSettings in the user's scope). Without
// one, settings held in memory for the run stand in: nothing is read from
// or written to the user's files, and their folder is the user's
// configuration folder of the organisation.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelk {

// The key of the design environment's own settings (window positions, the
// reopen list) in the user's settings of organisation "BRELMARK",
// application "ZELK"; its backslashes become "/" between the groups.
inline constexpr const char* FormPositionKey = "SOFTWARE\\BRELMARK\\ZELK";

// The settings of one organisation and application, open for reading and
// writing.
class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;
    // The names of the groups and of the values directly below the group
    // (empty: the top), as they are stored.
    virtual std::vector<std::string> ChildGroups(const std::string& group) = 0;
    virtual std::vector<std::string> ChildKeys(const std::string& group) = 0;
    virtual bool Contains(const std::string& key) = 0;
    // The value as a text; empty when it is missing.
    virtual std::string Text(const std::string& key) = 0;
    // The texts of a value that is a list of texts; none for any other value.
    virtual std::optional<std::vector<std::string>> TextList(const std::string& key) = 0;
    // The value as an integer; none when it is missing, bytes, a list or no
    // integer.
    virtual std::optional<int> Integer(const std::string& key) = 0;
    virtual void SetText(const std::string& key, const std::string& text) = 0;
    virtual void SetInteger(const std::string& key, int value) = 0;
    virtual void SetBytes(const std::string& key, const std::string& bytes) = 0;
    // Removes the value, or the group with all below it.
    virtual void Remove(const std::string& key) = 0;
    // Writes what was changed; true when the store took it.
    virtual bool Sync() = 0;
};

class IUserSettings {
public:
    virtual ~IUserSettings() = default;
    virtual std::unique_ptr<ISettingsStore> Open(const std::string& organisation,
                                                 const std::string& application) = 0;
    // The folder that holds the settings of the organisation and
    // application, where files kept beside them belong.
    virtual std::string Folder(const std::string& organisation,
                               const std::string& application) = 0;
};

// The settings in force for this process.
IUserSettings& UserSettings();
// Installs settings (not owned); nullptr restores those held in memory.
// Gives the ones installed before.
IUserSettings* SetUserSettings(IUserSettings* settings);

}  // namespace zelk
