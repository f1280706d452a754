/*
 * Gives the S7 resource its controller access through a library loaded at run time. The
 * constructor finds the file, has it checked, loads it and resolves the entry points into one
 * table; a failure at any step leaves the object in place but not loaded. The reading and writing
 * methods then check the caller's buffer and pass the call to the table, and reads also note how
 * many bytes were answered. Callers must ask Loaded() first, because the table holds null pointers
 * otherwise.
 */
#include "runtimelink/qt/prodave_library.h"

#include "runtimelink/library_file.h"
#include "runtimelink/prodave.h"
#include "shared/format.h"
#include "shared/qt/file_names.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <stdexcept>
#include <type_traits>

namespace zelk {

// The library's calling convention: the platform's standard one.
#if defined(_WIN32)
#define ZELK_PRODAVE_CALL __stdcall
#else
#define ZELK_PRODAVE_CALL
#endif

namespace {

using TLoadTool = std::int32_t(ZELK_PRODAVE_CALL*)(std::int32_t, const char*, const void*);
using TUnloadTool = std::int32_t(ZELK_PRODAVE_CALL*)();
using TWordsCall = std::int32_t(ZELK_PRODAVE_CALL*)(std::int32_t, std::int32_t, std::int32_t*,
                                                    void*);
using TDBBytesCall = std::int32_t(ZELK_PRODAVE_CALL*)(std::int32_t, std::int32_t, std::int32_t,
                                                      void*);
using TFieldCall = std::int32_t(ZELK_PRODAVE_CALL*)(std::int32_t, std::int32_t, void*);

// The file a configured name stands for: a name without a folder lies in
// the program's folder. Empty when there is no such file.
QString LibraryFile(const std::string& name) {
    // An empty name has to stop here: joined to the program's folder it would name the folder
    // itself.
    if (name.empty()) return {};
    QFileInfo info(FileNameToQt(name));
    if (info.isRelative()) {
        // The program's folder is known only once the application object exists; before that a
        // relative name stands for no file.
        if (!QCoreApplication::instance()) return {};
        info = QFileInfo(QDir(QCoreApplication::applicationDirPath()), FileNameToQt(name));
    }
    // A folder of that name is refused too, and the absolute path keeps the loader from searching
    // elsewhere.
    return info.isFile() ? info.absoluteFilePath() : QString();
}

// Bytes a call moves for amount units of unitBytes; raises when the
// buffer cannot hold them, so that the library never writes past it.
std::size_t Checked(const char* call, std::int64_t amount, std::int64_t unitBytes,
                    const TS7Buffer& buffer) {
    // Multiplied in 64 bits, so no 32-bit amount can overflow. Five units of 2 bytes need 10 bytes
    // and raise for a buffer of 8; a buffer without data raises even for amount 0.
    const std::int64_t bytes = amount * unitBytes;
    if (amount < 0 || bytes > static_cast<std::int64_t>(buffer.Size) || !buffer.Data)
        throw std::length_error(Format("%s: %lld bytes do not fit into a buffer of %lld bytes",
                                       call, static_cast<long long>(bytes),
                                       static_cast<long long>(buffer.Size)));
    return static_cast<std::size_t>(bytes);
}

// A read of amount units through an entry point: the buffer is checked
// first, and a read the library answered without error delivered what was
// asked.
template <class Entry, class... Args>
std::int32_t Read(const char* call, Entry entry, std::int32_t amount, std::int32_t unitBytes,
                  TS7Buffer& buffer, Args... args) {
    // The amount comes in twice, here for the check and again within args for the library; both
    // must be the same number. On an error Answered keeps its former value.
    const std::size_t bytes = Checked(call, amount, unitBytes, buffer);
    const std::int32_t result = entry(args..., buffer.Data);
    if (result == 0) buffer.Answered = bytes;
    return result;
}

// A write of amount units, the buffer checked first.
template <class Entry, class... Args>
std::int32_t Write(const char* call, Entry entry, std::int32_t amount, std::int32_t unitBytes,
                   TS7Buffer& buffer, Args... args) {
    Checked(call, amount, unitBytes, buffer);
    // The buffer goes last, as in each of the entry point types that use these templates.
    return entry(args..., buffer.Data);
}

}  // namespace

// The types tell only the shape of a call. Several entries share one, so the compiler does not
// notice when two of them are exchanged.
struct TProDaveLibrary::TEntryPoints {
    TLoadTool load_tool = nullptr;
    TUnloadTool unload_tool = nullptr;
    TWordsCall db_read = nullptr;
    TWordsCall db_write = nullptr;
    TDBBytesCall d_field_read = nullptr;
    TDBBytesCall d_field_write = nullptr;
    TFieldCall e_field_read = nullptr;
    TFieldCall a_field_read = nullptr;
    TFieldCall m_field_read = nullptr;
    TFieldCall a_field_write = nullptr;
    TFieldCall m_field_write = nullptr;
    TFieldCall t_field_read = nullptr;
    TFieldCall z_field_read = nullptr;
    TFieldCall z_field_write = nullptr;
};

// Does not raise for a library that cannot be used; FLoaded just stays false. FPath is set as soon
// as the file is found, so it can name a file that was then not loaded.
TProDaveLibrary::TProDaveLibrary(const std::string& libraryName)
    : FName(libraryName), FEntry(std::make_unique<TEntryPoints>()) {
    const QString file = LibraryFile(libraryName);
    if (file.isEmpty()) return;
    FPath = FileNameFromQt(file);
    // A file the loader could not map safely (cut short, of another
    // machine, no shared object) is not loaded at all.
    std::string why;
    // Has to come before load, which already maps the file and runs its start-up code.
    if (!LoadableSharedObject(FPath, why)) return;
    FLibrary.setFileName(file);
    if (!FLibrary.load()) return;
    bool all = true;
    const auto bind = [&](auto& entry, const char* name) {
        // decltype(entry) is a reference type, which has to be stripped to get the pointer type
        // for the cast.
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(FLibrary.resolve(name));
        // Once false, the flag stays false, so one missing name is enough to reject the library.
        all = all && entry != nullptr;
    };
    TEntryPoints& e = *FEntry;
    bind(e.load_tool, "load_tool");
    bind(e.unload_tool, "unload_tool");
    bind(e.db_read, "db_read");
    bind(e.db_write, "db_write");
    bind(e.d_field_read, "d_field_read");
    bind(e.d_field_write, "d_field_write");
    bind(e.e_field_read, "e_field_read");
    bind(e.a_field_read, "a_field_read");
    bind(e.m_field_read, "m_field_read");
    bind(e.a_field_write, "a_field_write");
    bind(e.m_field_write, "m_field_write");
    bind(e.t_field_read, "t_field_read");
    bind(e.z_field_read, "z_field_read");
    bind(e.z_field_write, "z_field_write");
    // A partly bound library is not kept. The table is emptied along with the unloading, since its
    // pointers would lead into code no longer mapped.
    if (!all) {
        *FEntry = TEntryPoints{};
        FLibrary.unload();
        return;
    }
    FLoaded = true;
}

// QLibrary does not unload by itself when it is destroyed. The tool is not closed here:
// unload_tool is a call of its own that must come before.
TProDaveLibrary::~TProDaveLibrary() {
    if (FLoaded) FLibrary.unload();
}

// Calls straight through the table, so the library must be loaded.
std::int32_t TProDaveLibrary::load_tool(std::int32_t nr, const char* device,
                                        const TS7Station* table) {
    return FEntry->load_tool(nr, device, table);
}

std::int32_t TProDaveLibrary::unload_tool() { return FEntry->unload_tool(); }

// Does without the Read template because amount goes both ways: the library gets the pointer and
// may change the number. It must not be null.
std::int32_t TProDaveLibrary::db_read(std::int32_t dbNo, std::int32_t startWord,
                                      std::int32_t* amount, TS7Buffer& buffer) {
    Checked("db_read", *amount, 2, buffer);
    const std::int32_t result = FEntry->db_read(dbNo, startWord, amount, buffer.Data);
    // The library may have corrected the amount.
    if (result == 0 && *amount >= 0)
        buffer.Answered = std::min<std::size_t>(static_cast<std::size_t>(*amount) * 2, buffer.Size);
    return result;
}

std::int32_t TProDaveLibrary::db_write(std::int32_t dbNo, std::int32_t startWord,
                                       std::int32_t* amount, TS7Buffer& buffer) {
    // The check uses the amount as passed in; afterwards the caller finds in it whatever the
    // library left there.
    Checked("db_write", *amount, 2, buffer);
    return FEntry->db_write(dbNo, startWord, amount, buffer.Data);
}

std::int32_t TProDaveLibrary::d_field_read(std::int32_t dbNo, std::int32_t start,
                                           std::int32_t amount, TS7Buffer& buffer) {
    // Here amount counts single bytes, unlike db_read, where it counts words of 2 bytes.
    return Read("d_field_read", FEntry->d_field_read, amount, 1, buffer, dbNo, start, amount);
}

std::int32_t TProDaveLibrary::d_field_write(std::int32_t dbNo, std::int32_t start,
                                            std::int32_t amount, TS7Buffer& buffer) {
    return Write("d_field_write", FEntry->d_field_write, amount, 1, buffer, dbNo, start, amount);
}

std::int32_t TProDaveLibrary::e_field_read(std::int32_t start, std::int32_t amount,
                                           TS7Buffer& buffer) {
    return Read("e_field_read", FEntry->e_field_read, amount, 1, buffer, start, amount);
}

std::int32_t TProDaveLibrary::a_field_read(std::int32_t start, std::int32_t amount,
                                           TS7Buffer& buffer) {
    return Read("a_field_read", FEntry->a_field_read, amount, 1, buffer, start, amount);
}

std::int32_t TProDaveLibrary::m_field_read(std::int32_t start, std::int32_t amount,
                                           TS7Buffer& buffer) {
    return Read("m_field_read", FEntry->m_field_read, amount, 1, buffer, start, amount);
}

std::int32_t TProDaveLibrary::a_field_write(std::int32_t start, std::int32_t amount,
                                            TS7Buffer& buffer) {
    return Write("a_field_write", FEntry->a_field_write, amount, 1, buffer, start, amount);
}

std::int32_t TProDaveLibrary::m_field_write(std::int32_t start, std::int32_t amount,
                                            TS7Buffer& buffer) {
    return Write("m_field_write", FEntry->m_field_write, amount, 1, buffer, start, amount);
}

std::int32_t TProDaveLibrary::t_field_read(std::int32_t first, std::int32_t amount,
                                           TS7Buffer& buffer) {
    // Each element takes 2 bytes, so an amount of 8 needs a buffer of 16.
    return Read("t_field_read", FEntry->t_field_read, amount, 2, buffer, first, amount);
}

std::int32_t TProDaveLibrary::z_field_read(std::int32_t first, std::int32_t amount,
                                           TS7Buffer& buffer) {
    return Read("z_field_read", FEntry->z_field_read, amount, 2, buffer, first, amount);
}

std::int32_t TProDaveLibrary::z_field_write(std::int32_t first, std::int32_t amount,
                                            TS7Buffer& buffer) {
    // As with the reads of this kind, 2 bytes per element must be present in the buffer before the
    // library takes them.
    return Write("z_field_write", FEntry->z_field_write, amount, 2, buffer, first, amount);
}

// A setting that is absent and one that is empty both lead to the default name.
std::string ConfiguredProDaveLibrary() {
    const QSettings settings(QStringLiteral("BRELMARK"), QStringLiteral("ZELK"));
    const QString name = settings.value(QString::fromLatin1(ProDaveLibrarySetting)).toString();
    return name.isEmpty() ? std::string(TProDaVe::DefaultLibraryName) : FileNameFromQt(name);
}

TS7BackendFactory ProDaveLibraryFactory() {
    // The setting is read each time a back end is made, so a changed name applies to the next one,
    // not to those already made.
    return [] { return std::make_unique<TProDaveLibrary>(ConfiguredProDaveLibrary()); };
}

}  // namespace zelk
