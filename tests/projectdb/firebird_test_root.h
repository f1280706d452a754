#pragma once
// A Firebird configuration of this test process alone: the installed engine
// (plugins, messages, character sets) with a security database of its own,
// so that tests create users without touching the machine's configuration.
//
// The client library reads the FIREBIRD variable once, when it is first
// used; the root must therefore exist before that, which the global
// reference TestRoot to the process's one root ensures. The files including
// this header make a test program of their own: the root configures the
// engine for every test of the process.

#include "projectdb/firebird/fb_connection.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace zelk::test {

class TFirebirdTestRoot {
public:
    TFirebirdTestRoot() {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "zelk_fbroot_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create the Firebird test root");
        FRoot = pattern;
        const fs::path installed = ZELK_FIREBIRD_ROOT;
        for (const char* part : {"plugins", "lib", "firebird.msg", "plugins.conf"})
            if (fs::exists(installed / part))
                fs::create_symlink(installed / part, FRoot / part);
        // The character sets are found only through a real folder with real
        // files: the engine does not follow links there.
        fs::copy(installed / "intl", FRoot / "intl", fs::copy_options::recursive);
        std::ofstream(FRoot / "firebird.conf")
            << "SecurityDatabase = " << SecurityDatabase() << "\n"
            << "UserManager = Srp\n";
        setenv("FIREBIRD", FRoot.c_str(), 1);
    }
    ~TFirebirdTestRoot() {
        std::error_code ignored;
        std::filesystem::remove_all(FRoot, ignored);
    }
    TFirebirdTestRoot(const TFirebirdTestRoot&) = delete;
    TFirebirdTestRoot& operator=(const TFirebirdTestRoot&) = delete;

    std::string SecurityDatabase() const { return (FRoot / "security.fdb").string(); }

    // Makes the security database unless it exists; the engine keeps its
    // users there once a user is added (a test's, or through the services).
    void CreateSecurityDatabase() {
        if (!std::filesystem::exists(SecurityDatabase()))
            TFbDatabase().CreateDatabase(SecurityDatabase());
    }

    // Creates the user, or gives it the password when it exists, in the
    // security database (made on first use).
    void CreateUser(const std::string& name, const std::string& password) {
        CreateSecurityDatabase();
        TFbDatabase security;
        security.Attach(SecurityDatabase());
        // Test constants only: names and passwords are plain words.
        security.ExecuteImmediate("CREATE OR ALTER USER " + name + " SET PASSWORD '" + password +
                                  "'");
    }

private:
    std::filesystem::path FRoot;
};

// The one root of this process, made on first use.
inline TFirebirdTestRoot& FirebirdTestRoot() {
    static TFirebirdTestRoot root;
    return root;
}

// Made before the first test runs.
inline TFirebirdTestRoot& TestRoot = FirebirdTestRoot();

}  // namespace zelk::test
