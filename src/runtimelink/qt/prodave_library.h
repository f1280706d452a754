#pragma once
// TProDaveLibrary: the S7 back end that loads the PRODAVE MPI library and
// binds its fourteen entry points by name.
//
// The library's file name is the setting "Settings/ProDaveLibrary"
// (organisation "BRELMARK", application "ZELK"), "w95_s7.dll" unless
// configured. Only that file is loaded: a name without a folder is taken
// from the program's folder, never looked for along the system's library
// paths. A library that is missing, is no loadable shared object of this
// machine (its ELF header and program headers checked against the file's
// size before the loader sees it), does not load or lacks an entry point
// counts as not loaded, and nothing of it is called.
//
// The library moves as many bytes as a call's amount says; a call whose
// buffer cannot hold them is refused before the library sees it.

#include "runtimelink/s7_backend.h"
#include "runtimelink/s7_resource.h"

#include <QLibrary>

#include <string>

namespace zelk {

inline constexpr char ProDaveLibrarySetting[] = "Settings/ProDaveLibrary";

class TProDaveLibrary final : public S7Backend {
public:
    explicit TProDaveLibrary(const std::string& libraryName);
    ~TProDaveLibrary() override;
    TProDaveLibrary(const TProDaveLibrary&) = delete;
    TProDaveLibrary& operator=(const TProDaveLibrary&) = delete;

    bool Loaded() const override { return FLoaded; }
    std::string LibraryName() const override { return FName; }
    // The file the name stands for, empty when it stands for none.
    std::string LibraryPath() const { return FPath; }

    std::int32_t load_tool(std::int32_t nr, const char* device, const TS7Station* table) override;
    std::int32_t unload_tool() override;
    std::int32_t db_read(std::int32_t dbNo, std::int32_t startWord, std::int32_t* amount,
                         TS7Buffer& buffer) override;
    std::int32_t db_write(std::int32_t dbNo, std::int32_t startWord, std::int32_t* amount,
                          TS7Buffer& buffer) override;
    std::int32_t d_field_read(std::int32_t dbNo, std::int32_t start, std::int32_t amount,
                              TS7Buffer& buffer) override;
    std::int32_t d_field_write(std::int32_t dbNo, std::int32_t start, std::int32_t amount,
                               TS7Buffer& buffer) override;
    std::int32_t e_field_read(std::int32_t start, std::int32_t amount, TS7Buffer& buffer) override;
    std::int32_t a_field_read(std::int32_t start, std::int32_t amount, TS7Buffer& buffer) override;
    std::int32_t m_field_read(std::int32_t start, std::int32_t amount, TS7Buffer& buffer) override;
    std::int32_t a_field_write(std::int32_t start, std::int32_t amount,
                               TS7Buffer& buffer) override;
    std::int32_t m_field_write(std::int32_t start, std::int32_t amount,
                               TS7Buffer& buffer) override;
    std::int32_t t_field_read(std::int32_t first, std::int32_t amount, TS7Buffer& buffer) override;
    std::int32_t z_field_read(std::int32_t first, std::int32_t amount, TS7Buffer& buffer) override;
    std::int32_t z_field_write(std::int32_t first, std::int32_t amount,
                               TS7Buffer& buffer) override;

private:
    struct TEntryPoints;

    QLibrary FLibrary;
    std::string FName;
    std::string FPath;
    bool FLoaded = false;
    std::unique_ptr<TEntryPoints> FEntry;
};

// The library's file name from the settings.
std::string ConfiguredProDaveLibrary();
// The factory of an S7 resource that reads through the configured library.
TS7BackendFactory ProDaveLibraryFactory();

}  // namespace zelk
