#include "shared/qt/form_position.h"

#include "shared/exception.h"
#include "shared/format.h"
#include "shared/qt/latin1_text.h"
#include "shared/whole_file.h"
#include "shared/qt/file_names.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QLayout>
#include <QSettings>
#include <QSplitter>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QWidget>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstdint>

namespace zelk {

namespace {

constexpr int PositionBytes = 16;

// "SOFTWARE\BRELMARK\ZELK" -> "SOFTWARE/BRELMARK/ZELK".
QString SettingsGroup(const std::string& key) {
    QString group = FromLatin1(key);
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return group;
}

QByteArray EncodePosition(const std::array<std::int32_t, 4>& values) {
    QByteArray data(PositionBytes, '\0');
    for (int i = 0; i < 4; ++i)
        qToLittleEndian<std::int32_t>(values[i], data.data() + 4 * i);
    return data;
}

std::array<std::int32_t, 4> DecodePosition(const QByteArray& data) {
    std::array<std::int32_t, 4> values{};
    for (int i = 0; i < 4; ++i)
        values[i] = qFromLittleEndian<std::int32_t>(data.constData() + 4 * i);
    return values;
}

bool IsSafeName(const std::string& name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    for (unsigned char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

// The program path as one argument of an Exec line: quoted, with the
// characters that are special inside quotes escaped, then escaped once more
// for the desktop file's string value ('\' -> "\\") and its field codes
// ('%' -> "%%").
std::string ExecProgram(const QString& program) {
    const QByteArray path = program.toUtf8();
    std::string quoted = "\"";
    for (char c : path) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            throw ERegistryException("The program path cannot be written to a desktop entry");
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    std::string value;
    for (char c : quoted) {
        if (c == '\\')
            value += "\\\\";
        else if (c == '%')
            value += "%%";
        else
            value += c;
    }
    return value;
}

void WriteFile(const QString& dir, const QString& name, const std::string& content) {
    if (!QDir().mkpath(dir))
        throw ERegistryException(Format("Cannot create the folder %s", dir.toStdString()));
    const QString path = QDir(dir).filePath(name);
    if (WriteFileWhole(FileNameFromQt(path), content))
        throw ERegistryException(Format("Cannot write %s", path.toStdString()));
}

}  // namespace

void SaveFormPosition(const QWidget* form, const std::string& key) {
    const QString name = form->objectName();
    if (name.isEmpty())
        return;
    QSettings settings(QStringLiteral("BRELMARK"), QStringLiteral("ZELK"));
    settings.beginGroup(SettingsGroup(key));
    settings.setValue(name, EncodePosition({form->x(), form->y(), form->width(), form->height()}));
    settings.endGroup();
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw ERegistryException(
            Format("Cannot store the position of %s", name.toStdString()));
}

void SaveFormPositionOnClose(const QWidget* form, const std::string& key) noexcept {
    try {
        SaveFormPosition(form, key);
    } catch (const std::exception&) {
    }
}

void SaveSplitterSizes(const QSplitter* splitter, const std::string& key) noexcept {
    const QString name = splitter->objectName();
    if (name.isEmpty())
        return;
    QSettings settings(QStringLiteral("BRELMARK"), QStringLiteral("ZELK"));
    settings.beginGroup(SettingsGroup(key));
    settings.setValue(name, splitter->saveState());
    settings.endGroup();
    settings.sync();
}

void LoadSplitterSizes(QSplitter* splitter, const std::string& key) {
    const QString name = splitter->objectName();
    if (name.isEmpty())
        return;
    QSettings settings(QStringLiteral("BRELMARK"), QStringLiteral("ZELK"));
    settings.beginGroup(SettingsGroup(key));
    const QVariant state = settings.value(name);
    settings.endGroup();
    if (state.typeId() == QMetaType::QByteArray)
        splitter->restoreState(state.toByteArray());
}

void KeepWindowOnScreen(QWidget* form) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    // The whole window on the screen's free area: one larger than it
    // shrinks to it, one that begins beyond the right or bottom edge starts
    // again at the left or top, and one reaching beyond an edge moves back
    // inside.
    const QRect area = screen->availableGeometry();
    const QSize size(std::min(form->width(), area.width()),
                     std::min(form->height(), area.height()));
    if (size != form->size())
        form->resize(size);
    const int x = form->x() > area.right() ? area.left() : form->x();
    const int y = form->y() > area.bottom() ? area.top() : form->y();
    const int left = std::clamp(x, area.left(), area.right() + 1 - size.width());
    const int top = std::clamp(y, area.top(), area.bottom() + 1 - size.height());
    if (left != form->x() || top != form->y())
        form->move(left, top);
}

void FitWindowTitle(QWidget& form) {
    const int needed = form.fontMetrics().horizontalAdvance(form.windowTitle()) + TitleBarRest;
    if (form.minimumWidth() < needed)
        form.setMinimumWidth(needed);
    // A layout that sets the window's size from its contents (as an input
    // box's does, built when the box is first asked for its size) overrides
    // that minimum: the layout itself is widened.
    form.minimumSizeHint();
    if (QLayout* layout = form.layout();
        layout != nullptr && layout->sizeConstraint() != QLayout::SetDefaultConstraint &&
        layout->sizeConstraint() != QLayout::SetNoConstraint) {
        const QMargins margins = layout->contentsMargins();
        layout->addItem(new QSpacerItem(needed - margins.left() - margins.right(), 0,
                                        QSizePolicy::Minimum, QSizePolicy::Fixed));
    }
}

void LoadFormPosition(QWidget* form, const std::string& key) {
    const QString name = form->objectName();
    if (!name.isEmpty()) {
        QSettings settings(QStringLiteral("BRELMARK"), QStringLiteral("ZELK"));
        settings.beginGroup(SettingsGroup(key));
        const QVariant stored = settings.value(name);
        settings.endGroup();
        // Only a 16-byte binary value is a position; anything else that
        // happens to carry the window's name is left alone.
        if (stored.typeId() == QMetaType::QByteArray) {
            const QByteArray data = stored.toByteArray();
            if (data.size() == PositionBytes) {
                const auto [left, top, width, height] = DecodePosition(data);
                form->move(left, top);
                form->resize(width, height);
            }
        }
    }
    KeepWindowOnScreen(form);
}

// A file type becomes two files under the user's XDG data home
// (QStandardPaths::GenericDataLocation):
//   mime/packages/<typeName>.xml   the MIME type "application/x-<typename>"
//                                  with the glob "*<extension>";
//   applications/<typeName>.desktop the program that opens it: "Open" is the
//                                  Exec line (program, then the file), "Print"
//                                  a desktop action (program, "/p", the file).
// Commands of the other desktop's registry without a counterpart here (new
// file from the "ShellNew" entry, print to a named printer, the icon taken
// from the program file) are not written. The desktop's MIME cache picks the
// package up on its next update-mime-database run.
void SaveRegistryInformation(const std::string& typeName, const std::string& extension) {
    if (!IsSafeName(typeName))
        throw ERegistryException(Format("Invalid file type name '%s'", typeName));
    if (!IsSafeName(extension))
        throw ERegistryException(Format("Invalid file extension '%s'", extension));

    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty())
        throw ERegistryException("No data folder for file types");

    const std::string mimeType = "application/x-" + LowerCase(typeName);
    const std::string glob = extension[0] == '.' ? "*" + extension : "*." + extension;
    const std::string program = ExecProgram(QCoreApplication::applicationFilePath());

    const std::string mimeXml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"" + mimeType + "\">\n"
        "    <comment>SPS-Compiler</comment>\n"
        "    <glob pattern=\"" + glob + "\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n";
    const std::string desktop =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=SPS-Compiler\n"
        "Exec=" + program + " %f\n"
        "MimeType=" + mimeType + ";\n"
        "NoDisplay=true\n"
        "Actions=Print;\n"
        "\n"
        "[Desktop Action Print]\n"
        "Name=Print\n"
        "Exec=" + program + " /p %f\n";

    const QString fileBase = QString::fromLatin1(typeName.c_str());
    WriteFile(dataHome + QStringLiteral("/mime/packages"), fileBase + QStringLiteral(".xml"), mimeXml);
    WriteFile(dataHome + QStringLiteral("/applications"), fileBase + QStringLiteral(".desktop"),
              desktop);
}

}  // namespace zelk
