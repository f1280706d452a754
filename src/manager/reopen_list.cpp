/*
 * Keeps a short, most-recent-first list of project aliases in memory and copies it to and from
 * numbered values in the user's settings. Reading passes each registered alias through
 * AddReopenItem, so order, uniqueness and the length limit are handled in one place. The list and
 * the settings change separately: an edit to the entries reaches the settings only through
 * WriteReopenList, and RemoveReopenEntry leaves the entries alone.
 */
#include "manager/reopen_list.h"

#include "shared/format.h"
#include "shared/settings_store.h"

#include <algorithm>
#include <memory>

namespace zelk {

namespace {

// The settings of the window positions, on the key's group.
class TReopenSettings {
public:
    explicit TReopenSettings(const std::string& key)
        : FSettings(UserSettings().Open("BRELMARK", "ZELK")), FGroup(key) {
        std::replace(FGroup.begin(), FGroup.end(), '\\', '/');
    }

    // The key holds at least one value.
    bool Exists() const { return !FSettings->ChildKeys(FGroup).empty(); }
    std::string Read(int position) const { return FSettings->Text(Name(position)); }
    void Write(int position, const std::string& alias) {
        FSettings->SetText(Name(position), alias);
    }
    void Delete(int position) { FSettings->Remove(Name(position)); }

private:
    // For the key "A\B" and position 3 this gives "A/B/Alias3".
    std::string Name(int position) const { return FGroup + Format("/Alias%d", position); }

    std::unique_ptr<ISettingsStore> FSettings;
    std::string FGroup;
};

}  // namespace

// The pointer leads into FItems, so it must not be kept across an insertion or a removal.
TMenuSelfItem* TReopenList::Item(int index) {
    return index >= 0 && index < Count() ? &FItems[static_cast<std::size_t>(index)] : nullptr;
}

void TReopenList::ReadReopenList(const std::string& key) {
    TReopenSettings settings(key);
    if (!settings.Exists())
        return;
    // Each alias goes on top of those read before it, so counting down restores the order. With
    // registered aliases "Alias0" = X, "Alias1" = Y and "Alias2" = X the list grows X, then Y X,
    // then X Y: a duplicate keeps its lowest position.
    for (int position = MaxReopenCount - 1; position >= 0; --position) {
        const std::string alias = settings.Read(position);
        if (Registered(alias))
            AddReopenItem(alias);
        else
            settings.Delete(position);
    }
}

void TReopenList::WriteReopenList(const std::string& key) const {
    TReopenSettings settings(key);
    for (int position = 0; position < Count(); ++position) {
        const std::string& alias = FItems[static_cast<std::size_t>(position)].ReopenAlias;
        if (Registered(alias))
            settings.Write(position, alias);
    }
}

void TReopenList::AddReopenItem(const std::string& alias) {
    // The old entry goes first, so moving an alias up in a full list costs no other entry its
    // place in the resize below.
    const int found = FindReopenItem(alias);
    if (found >= 0)
        FItems.erase(FItems.begin() + found);
    FItems.insert(FItems.begin(), TMenuSelfItem{alias, alias});
    if (Count() > MaxReopenCount)
        FItems.resize(MaxReopenCount);
    Changed();
}

int TReopenList::FindReopenItem(const std::string& alias) const {
    const auto found = std::find_if(FItems.begin(), FItems.end(), [&](const TMenuSelfItem& item) {
        return item.Caption == alias;
    });
    return found == FItems.end() ? -1 : static_cast<int>(found - FItems.begin());
}

void TReopenList::Delete(int index) {
    if (index < 0 || index >= Count())
        return;
    FItems.erase(FItems.begin() + index);
    Changed();
}

void TReopenList::RemoveReopenEntry(const std::string& key, const std::string& alias) {
    TReopenSettings settings(key);
    if (!settings.Exists())
        return;
    // Deleting leaves gaps in the numbering; ReadReopenList closes them, as it stacks only the
    // registered aliases it finds.
    for (int position = MaxReopenCount - 1; position >= 0; --position)
        if (settings.Read(position) == alias)
            settings.Delete(position);
}

std::string ReopenDatabaseName(TProtocol protocol, const std::string& server,
                               const std::string& path, const std::string& current) {
    switch (protocol) {
    case TCP:
    case NamedPipe:
        return server + ":" + path;
    case Local:
        return path;
    case SPX:
        break;
    }
    return current;
}

}  // namespace zelk
