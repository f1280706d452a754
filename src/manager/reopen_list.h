#pragma once
// The list of recently opened projects: the entries of the main window's
// Reopen sub-menu, most recent first, and their place in the user's
// settings between runs.
//
// The settings are those of the window positions (organisation "BRELMARK",
// application "ZELK"); a key such as "SOFTWARE\BRELMARK\ZELK" is their
// group "SOFTWARE/BRELMARK/ZELK". In it the values "Alias0" to "Alias9"
// each hold the alias of a registered project database, "Alias0" the most
// recent.

#include "projectdb/registry/console_registry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zelk {

// One entry of the Reopen sub-menu: its caption and the alias it opens.
// An entry whose alias is empty is not written back to the settings.
struct TMenuSelfItem {
    std::string Caption;
    std::string ReopenAlias;
    bool operator==(const TMenuSelfItem&) const = default;
};

class TReopenList {
public:
    static constexpr int MaxReopenCount = 10;

    // Whether an alias names a registered project database; without it no
    // alias is.
    std::function<bool(const std::string& alias)> IsRegistered;
    // Told after every change of the entries.
    std::function<void()> OnChange;

    const std::vector<TMenuSelfItem>& Items() const { return FItems; }
    int Count() const { return static_cast<int>(FItems.size()); }
    // nullptr for an index outside the list.
    TMenuSelfItem* Item(int index);

    // Reads "Alias9" down to "Alias0" of the key when it exists: a value
    // that names a registered alias becomes an entry (so that "Alias0" ends
    // on top), any other value (empty, or no longer registered) is deleted
    // from the settings.
    void ReadReopenList(const std::string& key);
    // Writes "Alias<i>" for each entry at position i whose alias is
    // registered, creating the key. Skipped positions and values beyond the
    // list keep what they held.
    void WriteReopenList(const std::string& key) const;
    // Moves an entry of the alias to the top, or puts a new one there; the
    // list keeps its ten most recent entries.
    void AddReopenItem(const std::string& alias);
    // Index of the first entry whose caption is the alias; -1 when none.
    int FindReopenItem(const std::string& alias) const;
    // Removes the entry at the index (nothing for one outside the list).
    void Delete(int index);
    // Deletes every value "Alias0" to "Alias9" of the key that holds the
    // alias; nothing when the key does not exist.
    static void RemoveReopenEntry(const std::string& key, const std::string& alias);

private:
    bool Registered(const std::string& alias) const {
        return IsRegistered && !alias.empty() && IsRegistered(alias);
    }
    void Changed() const {
        if (OnChange)
            OnChange();
    }

    std::vector<TMenuSelfItem> FItems;
};

// The connection string a reopened project is loaded with, from its
// registration: "server:path" for TCP and named pipes, the path for a local
// database, and for SPX the connection string as it stands (current). The
// registered path is taken whole.
std::string ReopenDatabaseName(TProtocol protocol, const std::string& server,
                               const std::string& path, const std::string& current);

}  // namespace zelk
