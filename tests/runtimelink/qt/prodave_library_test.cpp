// The loader of the PRODAVE MPI library: the configured file and no other
// is loaded, so the default name, which lies nowhere here, never loads and
// a bare name is not looked for along the system's library paths; a
// stand-in library at the configured path is bound and called, and a call
// whose buffer is too small never reaches it.

#include "runtimelink/qt/prodave_library.h"

#include "runtimelink/library_file.h"
#include "runtimelink/prodave.h"
#include "shared/qt/qt_test_environment.h"
#include "test_paths.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <elf.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace zelk {
namespace {

// Every test keeps its settings in a folder of its own.
class ProDaveLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Dir.path());
    }
    static void Configure(const std::string& name) {
        QSettings settings(QStringLiteral("BRELMARK"), QStringLiteral("ZELK"));
        settings.setValue(QString::fromLatin1(ProDaveLibrarySetting), QString::fromStdString(name));
    }
    static std::string Refusal(TProDaVe& link) {
        try {
            link.Open();
        } catch (const EHWLink& e) {
            return e.Message();
        }
        return "opened";
    }

    QTemporaryDir Dir;
};

TEST_F(ProDaveLibraryTest, TheDefaultLibraryIsNotLoadedAndNothingOfItIsCalled) {
    EXPECT_EQ(ConfiguredProDaveLibrary(), "w95_s7.dll");
    TProDaVe link(ProDaveLibraryFactory()());
    EXPECT_FALSE(link.LibraryLoaded());
    EXPECT_EQ(Refusal(link), "ProDave DLL \"w95_s7.dll\" not loaded");
    std::vector<std::uint8_t> buffer(4);
    try {
        link.IReadBytes(0, 2, buffer);
        ADD_FAILURE();
    } catch (const EHWLink& e) {
        EXPECT_EQ(e.Message(), "ProDave DLL \"w95_s7.dll\" not loaded");
    }
}

TEST_F(ProDaveLibraryTest, OnlyTheConfiguredFileIsLoaded) {
    const struct {
        std::string Name;
        bool Loads;
    } cases[] = {
        // Found along the system's library paths, but not in the program's folder.
        {"libc.so.6", false},
        {"w95_s7.dll", false},
        // A name with a folder below the program's folder, and a full path.
        {"fake_prodave/w95_s7.dll", true},
        {FAKE_PRODAVE, true},
        // A library without all fourteen entry points.
        {FAKE_PRODAVE_PARTIAL, false},
        {Dir.filePath(QStringLiteral("missing.dll")).toStdString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Configure(c.Name);
        auto backend = ProDaveLibraryFactory()();
        EXPECT_EQ(backend->Loaded(), c.Loads);
        EXPECT_EQ(backend->LibraryName(), c.Name);
        if (!c.Loads) {
            TProDaVe link(std::move(backend));
            EXPECT_EQ(Refusal(link), "ProDave DLL \"" + c.Name + "\" not loaded");
        }
    }
}

// A file that is no shared object this machine can load is "not loaded"
// like a missing one: it never reaches the system loader, which would end
// the process on a copy cut short.
TEST_F(ProDaveLibraryTest, AFileThatIsNoLoadableLibraryIsNotLoaded) {
    std::ifstream in(FAKE_PRODAVE, std::ios::binary);
    const std::string real{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(real.size(), 4096u);
    const auto patched = [&real](std::size_t at, char value) {
        std::string bytes = real;
        bytes[at] = value;
        return bytes;
    };
    const struct {
        const char* What;
        std::string Bytes;
        const char* Why;  // empty: it loads
    } cases[] = {
        {"the real library", real, ""},
        {"empty", "", "it holds 0 bytes, less than an ELF header"},
        {"text", std::string(200, 'x'), "it is no ELF file"},
        {"cut after its header", real.substr(0, 64), "its program headers lie beyond its end"},
        {"cut in its first page", real.substr(0, 1024), "it is cut short"},
        {"cut in half", real.substr(0, real.size() / 2), "it is cut short"},
        {"cut by one byte", real.substr(0, real.size() - 1), "it is cut short"},
        {"of the other word size", patched(EI_CLASS, ELFCLASS32), "it is built for another machine"},
        {"of another processor", patched(18, static_cast<char>(EM_S390)),
         "it is built for another machine"},
        {"a program, no shared object", patched(16, ET_EXEC), "it is no shared object"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // A file of its own: one that loaded stays mapped while it is loaded.
        const std::string file = Dir.filePath(QString("case%1.dll").arg(++n)).toStdString();
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.Bytes;
        std::string why;
        EXPECT_EQ(LoadableSharedObject(file, why), *c.Why == '\0');
        EXPECT_EQ(why.rfind(c.Why, 0), 0u) << why;
        Configure(file);
        auto backend = ProDaveLibraryFactory()();
        EXPECT_EQ(backend->Loaded(), *c.Why == '\0');
        if (*c.Why == '\0') continue;
        TProDaVe link(std::move(backend));
        EXPECT_EQ(Refusal(link), "ProDave DLL \"" + file + "\" not loaded");
    }
}

TEST_F(ProDaveLibraryTest, TheLibraryIsBoundAndCalled) {
    Configure(FAKE_PRODAVE);
    TProDaVe link(ProDaveLibraryFactory()());
    ASSERT_TRUE(link.LibraryLoaded());
    // Without a station the table is empty, and the library refuses it.
    EXPECT_EQ(Refusal(link), "Result: \"Verbindung nicht aufgebaut / parametriert \" ");
    link.InitConnection(2, 0, 2, 0);
    link.Open();
    EXPECT_TRUE(link.Active());

    std::vector<std::uint8_t> buffer(6, 0xEE);
    link.IReadBytes(3, 4, buffer);
    EXPECT_EQ(buffer, (std::vector<std::uint8_t>{3, 4, 5, 6, 0xEE, 0xEE}));
    std::int32_t words = 3;
    link.ReadDBWords(7, 0, words, buffer);
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(6, 7));
    try {
        link.ReadTimer(0, 1, buffer);
        ADD_FAILURE();
    } catch (const EHWLinkData& e) {
        EXPECT_EQ(e.Message(), "\"ProDaVe.TimerRead\" result: \"10a\" , timer 0, Amount 1");
    }
    link.Close();
    EXPECT_FALSE(link.Active());
}

TEST_F(ProDaveLibraryTest, ACallWhoseBufferIsTooSmallNeverReachesTheLibrary) {
    TProDaveLibrary library(FAKE_PRODAVE);
    ASSERT_TRUE(library.Loaded());
    std::vector<std::uint8_t> bytes(8, 0xEE);
    TS7Buffer buffer{bytes.data(), 4, 0};
    EXPECT_THROW(library.e_field_read(0, 10, buffer), std::length_error);
    std::int32_t words = 3;
    EXPECT_THROW(library.db_read(1, 0, &words, buffer), std::length_error);
    EXPECT_THROW(library.z_field_read(0, -1, buffer), std::length_error);
    EXPECT_EQ(bytes, std::vector<std::uint8_t>(8, 0xEE));
    EXPECT_EQ(library.e_field_read(0, 4, buffer), 0);
    EXPECT_EQ(buffer.Answered, 4u);
}

}  // namespace
}  // namespace zelk
