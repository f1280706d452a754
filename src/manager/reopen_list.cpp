#include "manager/reopen_list.h"

#include "shared/format.h"
#include "shared/qt/latin1_text.h"

#include <QSettings>
#include <QString>

#include <algorithm>

namespace zelk {

namespace {

// The settings of the window positions, opened on the key's group.
class TReopenSettings {
public:
    explicit TReopenSettings(const std::string& key)
        : FSettings(QStringLiteral("BRELMARK"), QStringLiteral("ZELK")) {
        QString group = FromLatin1(key);
        group.replace(QLatin1Char('\\'), QLatin1Char('/'));
        FSettings.beginGroup(group);
    }

    // The key holds at least one value.
    bool Exists() const { return !FSettings.childKeys().isEmpty(); }
    std::string Read(int position) const {
        return ToLatin1(FSettings.value(Name(position)).toString());
    }
    void Write(int position, const std::string& alias) {
        FSettings.setValue(Name(position), FromLatin1(alias));
    }
    void Delete(int position) { FSettings.remove(Name(position)); }

private:
    static QString Name(int position) {
        return FromLatin1(Format("Alias%d", position));
    }

    QSettings FSettings;
};

}  // namespace

TMenuSelfItem* TReopenList::Item(int index) {
    return index >= 0 && index < Count() ? &FItems[static_cast<std::size_t>(index)] : nullptr;
}

void TReopenList::ReadReopenList(const std::string& key) {
    TReopenSettings settings(key);
    if (!settings.Exists())
        return;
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
