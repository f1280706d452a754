/*
 * Keeps settings in memory when no platform store is installed. Each pair of organisation and
 * application has one flat, sorted map from full path to value, and the stores that Open hands out
 * are thin views on that map, so two stores of the same pair see each other's changes at once.
 * Groups are not stored: one exists as long as some path runs through it. Listing and removing
 * therefore work on ranges of keys with a common prefix.
 */
#include "shared/settings_store.h"

#include "shared/installed_service.h"

#include <charconv>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>
#include <variant>

namespace zelk {

namespace {

// A value held in memory: a text, an integer, bytes or a list of texts.
struct TBytes {
    std::string Bytes;
};
using TMemoryValue = std::variant<std::string, int, TBytes, std::vector<std::string>>;
using TMemoryTree = std::map<std::string, TMemoryValue>;

class TMemoryStore final : public ISettingsStore {
public:
    // Holds a reference, not a copy: the tree must outlive the store, and what is written remains
    // after the store is gone.
    explicit TMemoryStore(TMemoryTree& values) : FValues(values) {}

    std::vector<std::string> ChildGroups(const std::string& group) override {
        return Children(group, true);
    }
    std::vector<std::string> ChildKeys(const std::string& group) override {
        return Children(group, false);
    }
    bool Contains(const std::string& key) override { return FValues.contains(key); }

    std::string Text(const std::string& key) override {
        const auto found = FValues.find(key);
        if (found == FValues.end())
            return std::string();
        if (const auto* text = std::get_if<std::string>(&found->second))
            return *text;
        if (const auto* number = std::get_if<int>(&found->second))
            return std::to_string(*number);
        if (const auto* bytes = std::get_if<TBytes>(&found->second))
            return bytes->Bytes;
        // A list has no single text; TextList reads it.
        return std::string();
    }
    std::optional<std::vector<std::string>> TextList(const std::string& key) override {
        const auto found = FValues.find(key);
        if (found != FValues.end())
            if (const auto* list = std::get_if<std::vector<std::string>>(&found->second))
                return *list;
        return std::nullopt;
    }
    std::optional<int> Integer(const std::string& key) override {
        const auto found = FValues.find(key);
        if (found == FValues.end())
            return std::nullopt;
        if (const auto* number = std::get_if<int>(&found->second))
            return *number;
        if (const auto* text = std::get_if<std::string>(&found->second)) {
            int number = 0;
            const char* end = text->data() + text->size();
            // from_chars skips no blanks and takes no plus sign, and the whole text must be used
            // up: "-12" gives -12, while " 12", "+12" and "12x" give none. A number too large for
            // int comes back as an error and gives none too.
            const auto [stop, error] = std::from_chars(text->data(), end, number);
            if (error == std::errc() && stop == end && !text->empty())
                return number;
        }
        return std::nullopt;
    }
    void SetText(const std::string& key, const std::string& text) override {
        FValues[key] = text;
    }
    void SetInteger(const std::string& key, int value) override { FValues[key] = value; }
    void SetBytes(const std::string& key, const std::string& bytes) override {
        FValues[key] = TBytes{bytes};
    }
    void Remove(const std::string& key) override {
        FValues.erase(key);
        const std::string below = key + "/";
        // Keys with one prefix lie side by side in the sorted map. The search starts anew at
        // "key/" because other names can sort in between: removing "A/B" takes "A/B" and "A/B/C"
        // but leaves "A/B-old" and "A/BC".
        for (auto it = FValues.lower_bound(below);
             it != FValues.end() && it->first.compare(0, below.size(), below) == 0;)
            it = FValues.erase(it);
    }
    // Changes are made directly in the tree, so nothing waits to be written.
    bool Sync() override { return true; }

private:
    std::vector<std::string> Children(const std::string& group, bool groups) const {
        const std::string prefix = group.empty() ? std::string() : group + "/";
        // A set, since several values can lie below the same group: "A/B/x" and "A/B/y" both yield
        // "B" for group "A". It also gives the names in sorted order.
        std::set<std::string> names;
        // With an empty group the prefix is empty and matches every key, so the walk covers the
        // whole tree.
        for (auto it = FValues.lower_bound(prefix);
             it != FValues.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
            const std::string rest = it->first.substr(prefix.size());
            // A slash in the rest means the value lies deeper. For group "A", "A/x" is the key
            // "x", while "A/B/y" counts as the group "B" and is no key of "A".
            const std::size_t slash = rest.find('/');
            if (groups && slash != std::string::npos)
                names.insert(rest.substr(0, slash));
            else if (!groups && slash == std::string::npos)
                names.insert(rest);
        }
        return {names.begin(), names.end()};
    }

    TMemoryTree& FValues;
};

class TMemorySettings final : public IUserSettings {
public:
    std::unique_ptr<ISettingsStore> Open(const std::string& organisation,
                                         const std::string& application) override {
        // The first opening creates an empty tree. Entries of a std::map stay in place when others
        // are added, so references held by earlier stores remain valid.
        return std::make_unique<TMemoryStore>(FTrees[{organisation, application}]);
    }

    // The user's configuration folder ($XDG_CONFIG_HOME, else ~/.config)
    // with the organisation's folder in it.
    std::string Folder(const std::string& organisation, const std::string&) override {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        std::string folder;
        // A relative path is ignored, as the XDG base directory rules ask. The folder is only
        // named here, not created.
        if (config != nullptr && config[0] == '/') {
            folder = config;
        } else {
            const char* home = std::getenv("HOME");
            folder = std::string(home != nullptr ? home : "") + "/.config";
        }
        return folder + "/" + organisation;
    }

private:
    std::map<std::pair<std::string, std::string>, TMemoryTree> FTrees;
};

// Defined before settings, which refers to it: objects of one source file are constructed in the
// order of their definitions and destroyed in reverse.
TMemorySettings memorySettings;
TInstalledService<IUserSettings> settings{memorySettings};

}  // namespace

IUserSettings& UserSettings() { return settings.Get(); }

IUserSettings* SetUserSettings(IUserSettings* installed) { return settings.Install(installed); }

}  // namespace zelk
