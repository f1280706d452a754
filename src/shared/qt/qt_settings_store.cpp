/*
 * Carries the settings calls of the model over to QSettings. TQtUserSettings is the installed
 * entry point: Open hands the caller a TQtSettingsStore of its own for one organisation and
 * application, and Folder tells where their file lies. The store converts keys and texts between
 * Latin-1 and QString in both directions, while SetBytes passes its bytes on unchanged.
 */
#include "shared/qt/qt_settings_store.h"

#include "shared/qt/file_names.h"
#include "shared/qt/latin1_text.h"

#include <QByteArray>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace zelk {

namespace {

std::vector<std::string> Names(const QStringList& names) {
    std::vector<std::string> result;
    result.reserve(static_cast<std::size_t>(names.size()));
    for (const QString& name : names)
        result.push_back(ToLatin1(name));
    return result;
}

class TQtSettingsStore final : public ISettingsStore {
public:
    TQtSettingsStore(const std::string& organisation, const std::string& application)
        : FSettings(QSettings::NativeFormat, QSettings::UserScope, FromLatin1(organisation),
                    FromLatin1(application)) {}

    std::vector<std::string> ChildGroups(const std::string& group) override {
        // The group must be closed again before returning: FSettings is shared by the methods, and
        // an open group would be put before every later key.
        FSettings.beginGroup(FromLatin1(group));
        const QStringList groups = FSettings.childGroups();
        FSettings.endGroup();
        return Names(groups);
    }
    std::vector<std::string> ChildKeys(const std::string& group) override {
        FSettings.beginGroup(FromLatin1(group));
        const QStringList keys = FSettings.childKeys();
        FSettings.endGroup();
        return Names(keys);
    }
    bool Contains(const std::string& key) override { return FSettings.contains(FromLatin1(key)); }

    // A missing key gives an empty text; Contains tells it from a stored empty one.
    std::string Text(const std::string& key) override {
        return ToLatin1(FSettings.value(FromLatin1(key)).toString());
    }
    std::optional<std::vector<std::string>> TextList(const std::string& key) override {
        const QVariant value = FSettings.value(FromLatin1(key));
        // A single plain string is not taken as a list of one.
        if (value.typeId() != QMetaType::QStringList)
            return std::nullopt;
        return Names(value.toStringList());
    }
    std::optional<int> Integer(const std::string& key) override {
        const QVariant value = FSettings.value(FromLatin1(key));
        // Bytes are refused before the conversion, because toInt would read the bytes "12" as 12.
        // A string passes, since an INI file gives numbers back as text: "12" yields 12, "abc"
        // yields none.
        if (!value.isValid() || value.typeId() == QMetaType::QByteArray ||
            value.typeId() == QMetaType::QStringList)
            return std::nullopt;
        bool ok = false;
        const int number = value.toInt(&ok);
        return ok ? std::optional<int>(number) : std::nullopt;
    }
    void SetText(const std::string& key, const std::string& text) override {
        FSettings.setValue(FromLatin1(key), FromLatin1(text));
    }
    void SetInteger(const std::string& key, int value) override {
        FSettings.setValue(FromLatin1(key), value);
    }
    void SetBytes(const std::string& key, const std::string& bytes) override {
        FSettings.setValue(FromLatin1(key),
                           QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
    void Remove(const std::string& key) override { FSettings.remove(FromLatin1(key)); }
    // Writes pending changes at once, so that a failure can still be reported to the caller.
    bool Sync() override {
        FSettings.sync();
        return FSettings.status() == QSettings::NoError;
    }

private:
    QSettings FSettings;
};

}  // namespace

// The previous settings are only remembered, not owned. They must outlive this object, and nested
// objects must go in reverse order of their making for the right one to be put back.
TQtUserSettings::TQtUserSettings() : FPrevious(SetUserSettings(this)) {}

TQtUserSettings::~TQtUserSettings() { SetUserSettings(FPrevious); }

std::unique_ptr<ISettingsStore> TQtUserSettings::Open(const std::string& organisation,
                                                      const std::string& application) {
    return std::make_unique<TQtSettingsStore>(organisation, application);
}

std::string TQtUserSettings::Folder(const std::string& organisation,
                                    const std::string& application) {
    // Opened only to learn the file name; nothing is stored. The result goes through
    // FileNameFromQt because a folder name may hold characters that Latin-1 lacks.
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                             FromLatin1(organisation), FromLatin1(application));
    return FileNameFromQt(QFileInfo(settings.fileName()).absolutePath());
}

}  // namespace zelk
