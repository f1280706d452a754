#pragma once
// What the project database benchmarks share: a temporary folder for their
// databases, which also holds the files a project database component keeps
// beside the user's settings (the settings themselves are held in memory, so
// that the user's own registrations stay untouched), and a new project
// database made by the component.

#include "projectdb/db_zelk_data.h"
#include "projectdb/firebird/fb_connection.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <cstdint>
#include <string>

namespace zelk::bench {

class TBenchFolder {
public:
    TBenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zelk_bench_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        FPath = pattern;
        // The user's settings are held in memory; the search history file
        // beside them goes to this folder.
        setenv("XDG_CONFIG_HOME", FPath.c_str(), 1);
    }
    ~TBenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(FPath, ignored);
    }
    TBenchFolder(const TBenchFolder&) = delete;
    TBenchFolder& operator=(const TBenchFolder&) = delete;

    std::string File(const std::string& name) const { return (FPath / name).string(); }

private:
    std::filesystem::path FPath;
};

// Creates a project database with its whole schema, owned by OWNER.
inline void CreateProject(const std::string& path) {
    TDBZelkData data;
    data.Creation().SetDatabaseRegistry(nullptr);
    const std::string result =
        data.Creation().CreateNewProject("", path, "OWNER", "", "bench", Local, true);
    if (result != "Creating Database finished...")
        throw std::runtime_error(result);
}

// The login of the project's owner.
inline TFbConnectParams OwnerParams() {
    TFbConnectParams params;
    params.UserName = "OWNER";
    return params;
}

// Logs the component in to the project as its owner, with writes committed
// at once.
inline void OpenProject(TDBZelkData& data, const std::string& path) {
    data.UserName = "OWNER";
    data.Password = "bench";
    data.DatabaseName = path;
    data.AliasName = "bench";
    data.Protocol = Local;
    if (!data.LoadStandardDataBase(path, "OWNER", "bench", "", Local))
        throw std::runtime_error("cannot open the project");
    data.SetLockMode(lmUnlocked);
}

// A configuration with the resource "Res"; the resource key.
inline std::int64_t NewResource(TFbTransaction& transaction) {
    return std::stoll(transaction
                          .Execute("EXECUTE PROCEDURE INSRESOVERCONF('Res', 'Container', 0, "
                                   "'None Language', '', 'Container', 0, 'Conf')")
                          .at(0));
}

}  // namespace zelk::bench
