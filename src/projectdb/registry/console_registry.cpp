/*
 * Holds the registered servers and databases in memory and translates between the program's values
 * and their stored form. Protocols are converted by explicit mapping, and key names are escaped on
 * the way in and unescaped on the way out. The database list owns its items and hands out plain
 * pointers to them.
 */
#include "projectdb/registry/console_registry.h"

#include <algorithm>

namespace zelk {

// A cast would not do, because the two numberings differ in the middle: NamedPipe is 2 in the enum
// but stored as 1, and SPX is 1 but stored as 2.
int RegistryProtocol(TProtocol protocol) {
    switch (protocol) {
    case TCP: return 0;
    case NamedPipe: return 1;
    case SPX: return 2;
    case Local: return 3;
    }
    return 3;
}

TProtocol ProtocolFromRegistry(int stored) {
    switch (stored) {
    case 0: return TCP;
    case 1: return NamedPipe;
    case 2: return SPX;
    default: return Local;
    }
}

// The three lists are matched to the keys by index, so all four must be emptied together;
// leftovers would shift every later entry.
void TServerList::Clear() {
    TStringList::Clear();
    ServerNames.Clear();
    UserNames.Clear();
    Protocols.Clear();
}

TIBListedDataBases::TIBListedDataBases(std::string server, std::string alias,
                                       std::string databaseFile, std::string userName,
                                       std::string role, TProtocol protocol)
    : Alias(std::move(alias)),
      Server(std::move(server)),
      UserName(std::move(userName)),
      Role(std::move(role)),
      DatabaseFile(std::move(databaseFile)),
      Protocol(protocol) {}

// Does not look for an existing alias, so duplicates can occur and Delete then takes out just the
// first.
void TIBListedDataBaseList::Add(const std::string& server, const std::string& alias,
                                const std::string& databaseFile, const std::string& userName,
                                const std::string& role, TProtocol protocol) {
    FItems.push_back(
        std::make_unique<TIBListedDataBases>(server, alias, databaseFile, userName, role, protocol));
}

void TIBListedDataBaseList::Delete(const std::string& alias) {
    const auto found = std::find_if(FItems.begin(), FItems.end(),
                                    [&](const auto& item) { return item->Alias == alias; });
    if (found != FItems.end())
        FItems.erase(found);
}

// The list keeps ownership. The pointer survives further Add calls, which move only the owning
// pointers, but dangles once its item is deleted, replaced or cleared.
TIBListedDataBases* TIBListedDataBaseList::GetItem(int index) const {
    if (index < 0 || index >= Count())
        return nullptr;
    return FItems[static_cast<std::size_t>(index)].get();
}

// Replacing destroys the old item; with an index outside the list, the item passed in is destroyed
// instead.
void TIBListedDataBaseList::PutItem(int index, std::unique_ptr<TIBListedDataBases> item) {
    if (index >= 0 && index < Count())
        FItems[static_cast<std::size_t>(index)] = std::move(item);
}

bool IsRegistryKeyName(const std::string& name) { return !name.empty(); }

std::string EscapedKeyName(const std::string& name) {
    std::string escaped;
    escaped.reserve(name.size());
    for (const char c : name) {
        // The percent sign is escaped too, which keeps the mapping reversible: "a%2Fb" is stored
        // as "a%252Fb" and does not come back as "a/b".
        if (c == '%')
            escaped += "%25";
        else if (c == '/')
            escaped += "%2F";
        else if (c == '\\')
            escaped += "%5C";
        else
            escaped += c;
    }
    return escaped;
}

std::string UnescapedKeyName(const std::string& key) {
    std::string name;
    name.reserve(key.size());
    for (std::size_t i = 0; i < key.size(); ++i) {
        // Takes two characters only if both exist, so a "%" at the very end is copied as it is.
        const std::string code =
            key[i] == '%' && i + 2 < key.size() ? key.substr(i + 1, 2) : std::string();
        if (code == "25" || code == "2F" || code == "2f" || code == "5C" || code == "5c") {
            name += code == "25" ? '%' : (code[0] == '2' ? '/' : '\\');
            // Skips the two code characters, so a decoded "%" is never read again as the start of
            // another code: "%252F" gives "%2F", not "/".
            i += 2;
        } else {
            name += key[i];
        }
    }
    return name;
}

}  // namespace zelk
