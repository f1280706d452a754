/*
 * Saves and loads window positions, and writes file type entries, inside temporary folders, then
 * compares both the stored bytes and the resulting windows with fixed expectations. The position
 * tests redirect the settings before anything is read or written, so that each starts with an
 * empty store. They fill it through the code under test or with raw values, load into a fresh
 * window and check its geometry. The file type tests redirect the user's data folder through an
 * environment variable, put the old value back afterwards, and read the written files as plain
 * text.
 */
#include "shared/exception.h"
#include "shared/qt/form_position.h"
#include "shared/qt/qt_test_environment.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>
#include <QtEndian>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace zelk {
namespace {

const std::string Key = FormPositionKey;

struct Rect {
    int Left, Top, Width, Height;
};

std::unique_ptr<QWidget> MakeForm(const char* name, Rect r) {
    auto form = std::make_unique<QWidget>();
    form->setObjectName(QString::fromLatin1(name));
    form->move(r.Left, r.Top);
    form->resize(r.Width, r.Height);
    return form;
}

void ExpectGeometry(const QWidget& form, Rect r) {
    EXPECT_EQ(form.x(), r.Left);
    EXPECT_EQ(form.y(), r.Top);
    EXPECT_EQ(form.width(), r.Width);
    EXPECT_EQ(form.height(), r.Height);
}

// Builds the stored form independently of the code under test: four 32-bit integers in the order
// left, top, width, height, low byte first. A width of 320 (hex 140) becomes the bytes 40 01 00
// 00, and a left of -50 becomes CE FF FF FF, so windows left of or above the screen can be stored
// too.
QByteArray Encode(Rect r) {
    QByteArray data(16, '\0');
    const std::array<std::int32_t, 4> values{r.Left, r.Top, r.Width, r.Height};
    for (int i = 0; i < 4; ++i)
        qToLittleEndian<std::int32_t>(values[i], data.data() + 4 * i);
    return data;
}

// Every test keeps its settings in a folder of its own.
class FormPositionTest : public ::testing::Test {
protected:
    // The path only affects QSettings objects created afterwards, so it has to be set before a
    // test saves or loads. A failed assertion here keeps the test body from running against the
    // user's own settings.
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Dir.path());
    }

    // Puts a value under the window's name without going through SaveFormPosition, which allows
    // content that function would not write. The local QSettings writes its changes out when it
    // goes out of scope, before the test loads them.
    void StoreRaw(const char* name, const QVariant& value) {
        QSettings s(QStringLiteral("BRELMARK"), QStringLiteral("ZELK"));
        s.setValue(QStringLiteral("SOFTWARE/BRELMARK/ZELK/") + QString::fromLatin1(name), value);
    }

    QTemporaryDir Dir;
};

TEST_F(FormPositionTest, SavedPositionIsRestoredAndStoredAsSixteenLittleEndianBytes) {
    const Rect saved{30, 40, 320, 200};
    auto form = MakeForm("Form1", saved);
    SaveFormPosition(form.get(), Key);

    QSettings s(QStringLiteral("BRELMARK"), QStringLiteral("ZELK"));
    const QVariant raw = s.value(QStringLiteral("SOFTWARE/BRELMARK/ZELK/Form1"));
    // The type is checked first because a stored string would also convert to a byte array in the
    // comparison below.
    ASSERT_EQ(raw.typeId(), QMetaType::QByteArray);
    EXPECT_EQ(raw.toByteArray(), Encode(saved));

    // The second window has the same name, which selects the stored value, but another geometry,
    // so a load that does nothing fails the test.
    auto again = MakeForm("Form1", {1, 2, 100, 90});
    LoadFormPosition(again.get(), Key);
    ExpectGeometry(*again, saved);
}

TEST_F(FormPositionTest, TwoWindowsUnderOneKeyAreIndependent) {
    const Rect first{10, 20, 300, 200};
    const Rect second{50, 60, 400, 250};
    SaveFormPosition(MakeForm("First", first).get(), Key);
    SaveFormPosition(MakeForm("Second", second).get(), Key);

    auto a = MakeForm("First", {0, 0, 100, 100});
    auto b = MakeForm("Second", {0, 0, 100, 100});
    LoadFormPosition(a.get(), Key);
    LoadFormPosition(b.get(), Key);
    ExpectGeometry(*a, first);
    ExpectGeometry(*b, second);
}

// The first key does not exist at all. The second exists, since \"Other\" was saved under it, but
// holds no value for Form1. The current rectangle lies within the screen, so the screen check has
// no reason to move it either.
TEST_F(FormPositionTest, MissingKeyOrValueLeavesTheWindowUnchanged) {
    SaveFormPosition(MakeForm("Other", {10, 20, 300, 200}).get(), Key);
    const Rect current{15, 25, 210, 110};
    for (const std::string& key : {std::string("SOFTWARE\\BRELMARK\\NONE"), Key}) {
        SCOPED_TRACE(key);
        auto form = MakeForm("Form1", current);
        LoadFormPosition(form.get(), key);
        ExpectGeometry(*form, current);
    }
}

TEST_F(FormPositionTest, WindowBeyondTheScreenComesWhollyOntoIt) {
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // The cases use 5000 as a coordinate beyond the screen, which only holds on a smaller one.
    ASSERT_LT(screen.width(), 5000);
    ASSERT_LT(screen.height(), 5000);
    struct Case {
        Rect Stored;
        Rect Expected;
    };
    // Each axis is corrected on its own. A window that starts at or past the far edge goes to 0,
    // while one that still overlaps the screen moves back just far enough. On a screen 800 wide, a
    // left of 800 gives 0, but 799 gives 800 - 320 = 480. A width of 900 is cut to 800 and the
    // left becomes 0, while the top stays 10.
    const Case cases[] = {
        {{5000, 40, 320, 200}, {0, 40, 320, 200}},
        {{30, 5000, 320, 200}, {30, 0, 320, 200}},
        {{screen.width(), screen.height(), 320, 200}, {0, 0, 320, 200}},
        // Partly off the screen: moved until it shows whole.
        {{screen.width() - 1, screen.height() - 1, 320, 200},
         {screen.width() - 320, screen.height() - 200, 320, 200}},
        {{-50, -30, 320, 200}, {0, 0, 320, 200}},
        // On a screen that is gone (left of the primary one).
        {{-1500, 40, 320, 200}, {0, 40, 320, 200}},
        // Larger than the screen: as large as it.
        {{10, 10, screen.width() + 100, 200}, {0, 10, screen.width(), 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Stored.Left << "," << c.Stored.Top);
        StoreRaw("Form1", Encode(c.Stored));
        auto form = MakeForm("Form1", {1, 2, 100, 90});
        LoadFormPosition(form.get(), Key);
        ExpectGeometry(*form, c.Expected);
    }
}

// Nothing is stored here, so the check has to work on the window's own geometry: the position goes
// from 5000, 5000 to 0, 0 and the size stays.
TEST_F(FormPositionTest, ScreenCheckAppliesWithoutStoredValue) {
    auto form = MakeForm("Form1", {5000, 5000, 100, 90});
    LoadFormPosition(form.get(), Key);
    ExpectGeometry(*form, {0, 0, 100, 90});
}

TEST_F(FormPositionTest, StoredValueOfWrongSizeOrKindIsIgnored) {
    // Only exactly 16 bytes count as a position. The 20-byte value starts with a valid rectangle,
    // so a reader that took the first 16 bytes would move the window to 30, 40 and fail.
    const QVariant values[] = {
        QByteArray(12, '\1'),
        Encode({30, 40, 320, 200}) + QByteArray(4, '\0'),
        QByteArray(),
        QVariant(QStringLiteral("30,40,320,200")),
        QVariant(7),
    };
    const Rect current{15, 25, 210, 110};
    for (const QVariant& value : values) {
        SCOPED_TRACE(value.toString().toStdString());
        StoreRaw("Form1", value);
        auto form = MakeForm("Form1", current);
        EXPECT_NO_THROW(LoadFormPosition(form.get(), Key));
        ExpectGeometry(*form, current);
    }
}

// File types: written under a temporary XDG data home.
class FileTypeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Saved = qgetenv("XDG_DATA_HOME");
        // An unset variable and an empty one both read as an empty array, so this flag is needed
        // to restore the right one of the two.
        HadSaved = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", Dir.path().toLocal8Bit());
    }
    void TearDown() override {
        if (HadSaved)
            qputenv("XDG_DATA_HOME", Saved);
        else
            qunsetenv("XDG_DATA_HOME");
    }

    // A file that cannot be opened reads as empty text, which makes the searches for its content
    // fail.
    std::string Read(const QString& relative) {
        QFile file(Dir.filePath(relative));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll().toStdString();
    }

    QTemporaryDir Dir;
    QByteArray Saved;
    bool HadSaved = false;
};

TEST_F(FileTypeTest, WritesMimePackageAndDesktopEntry) {
    SaveRegistryInformation("ZelkProject", ".zlk");

    const std::string mime = Read(QStringLiteral("mime/packages/ZelkProject.xml"));
    EXPECT_NE(mime.find("<mime-type type=\"application/x-zelkproject\">"), std::string::npos);
    EXPECT_NE(mime.find("<glob pattern=\"*.zlk\"/>"), std::string::npos);

    const std::string desktop = Read(QStringLiteral("applications/ZelkProject.desktop"));
    const std::string program = QCoreApplication::applicationFilePath().toStdString();
    // Searching backwards from position 0 can only match at the very start, so this tests that the
    // file begins with the group header.
    EXPECT_EQ(desktop.rfind("[Desktop Entry]\n", 0), 0u);
    // The line breaks in the pattern make it match a whole line, so the two Exec lines, with and
    // without /p, cannot be taken for each other.
    EXPECT_NE(desktop.find("\nExec=\"" + program + "\" %f\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("\nExec=\"" + program + "\" /p %f\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("\nMimeType=application/x-zelkproject;\n"), std::string::npos);
}

TEST_F(FileTypeTest, RefusesNamesThatAreNoPlainFileNames) {
    struct Case {
        const char* TypeName;
        const char* Extension;
    };
    // The type name becomes part of two file names, so separators, dots alone, blanks, an empty
    // name and a byte outside ASCII are refused. The extension goes into a quoted XML attribute,
    // where a quote would end the value early.
    const Case cases[] = {
        {"../evil", ".zlk"}, {"a/b", ".zlk"}, {"a\\b", ".zlk"}, {"", ".zlk"},
        {"..", ".zlk"},      {"a b", ".zlk"}, {"Zelk\xe4", ".zlk"}, {"Zelk", ""},
        {"Zelk", ".z/k"},    {"Zelk", ".z\"k"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.TypeName) + " " + c.Extension);
        EXPECT_THROW(SaveRegistryInformation(c.TypeName, c.Extension), ERegistryException);
    }
    // The names must be checked before the first folder or file is made, as even an empty folder
    // left behind fails this.
    EXPECT_TRUE(QDir(Dir.path()).isEmpty());
}

}  // namespace
}  // namespace zelk
