#pragma once
// A new project database for each test, created by the component as the
// user OWNER, with short ways to run statements and stored procedures on it
// and to look at it from outside with isql-fb.

#include "projectdb/db_zelk_data.h"
#include "projectdb/firebird/fb_connection.h"
#include "projectdb/message_recorder.h"
#include "projectdb/schema/project_schema.h"
#include "projectdb/settings_folder.h"
#include "projectdb/temp_folder.h"
#include "shared/run_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zelk::test {

inline constexpr char ProjectOwner[] = "OWNER";
inline constexpr char CreationFinished[] = "Creating Database finished...";

// Registrations kept in memory.
class TRecordingRegistry : public IDatabaseRegistry {
public:
    bool RegisterDatabase(const std::string&, const std::string& alias, const std::string&,
                          const std::string& role, const std::string&, TProtocol) override {
        Aliases.push_back(alias);
        Roles.push_back(role);
        return true;
    }
    bool RemoveRegistration(const std::string&, const std::string& alias, const std::string&,
                            TProtocol) override {
        std::erase(Aliases, alias);
        ++Removed;
        return true;
    }
    std::vector<std::string> Aliases;
    std::vector<std::string> Roles;
    int Removed = 0;
};

inline TFbConnectParams UserParams(const std::string& user, const std::string& role,
                                   const std::string& password = {}) {
    TFbConnectParams params;
    params.UserName = user;
    params.Password = password;
    params.RoleName = role;
    return params;
}

// Runs isql-fb as SYSDBA on the database with the script (output in list
// form); its standard output and error output.
inline std::string RunIsql(const TTempFolder& folder, const std::string& database,
                           const std::string& script) {
    const std::string scriptFile = folder.File("isql_script.sql");
    std::ofstream(scriptFile) << "SET LIST ON;\n" << script << "\n";
    return test::RunCommand(std::string(ZELK_ISQL) + " -q -user SYSDBA -i '" + scriptFile +
                            "' '" + database + "'")
        .Output;
}

// The values of the "NAME   value" lines of isql's list output whose name
// is the given one, in their order.
inline std::vector<std::string> ListValues(const std::string& output, const std::string& name) {
    std::vector<std::string> values;
    std::size_t at = 0;
    while (at < output.size()) {
        std::size_t end = output.find('\n', at);
        if (end == std::string::npos)
            end = output.size();
        const std::string line = output.substr(at, end - at);
        at = end + 1;
        if (line.rfind(name + " ", 0) != 0)
            continue;
        const std::size_t value = line.find_first_not_of(' ', name.size());
        values.push_back(value == std::string::npos ? "" : line.substr(value));
    }
    return values;
}

// The new project every test starts from: made once per test process by the
// component, as the user OWNER, and copied for each test. A closed Firebird
// database file is whole in itself (it holds no name of its own), so each
// test has a project of its own, as if the component had made it for it.
struct TProjectTemplate {
    TTempFolder Folder;
    std::string File = Folder.File("template.fdb");
    std::string Result;
    std::vector<std::string> Messages;
    TRecordingRegistry Registry;
    bool Connected = true;
};

inline const TProjectTemplate& ProjectTemplate() {
    static TProjectTemplate project;
    [[maybe_unused]] static const bool made = [] {
        TDBZelkData data;
        data.Creation().SetDatabaseRegistry(&project.Registry);
        data.OnMessages = RecordTexts(project.Messages);
        project.Result = data.Creation().CreateNewProject("", project.File, ProjectOwner, "", "project",
                                               Local, true);
        project.Connected = data.Database().Connected();
        return true;
    }();
    return project;
}

class ProjectDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        Path = Folder.File("project.fdb");
        const TProjectTemplate& project = ProjectTemplate();
        ASSERT_EQ(project.Result, CreationFinished);
        ASSERT_FALSE(project.Connected);
        std::filesystem::copy_file(project.File, Path);
        Messages = project.Messages;
        Registry.Aliases = project.Registry.Aliases;
        Registry.Roles = project.Registry.Roles;
        Db.Attach(Path);
    }

    // One statement in a transaction of its own, committed; its output row.
    TFbRow Run(const std::string& sql, const TFbParams& params = {}) {
        TFbTransaction tr(Db);
        TFbRow row = tr.Execute(sql, params);
        tr.Commit();
        return row;
    }
    std::vector<TFbRow> Rows(const std::string& sql, const TFbParams& params = {}) {
        TFbTransaction tr(Db);
        return tr.Query(sql, params);
    }
    std::string Value(const std::string& sql, const TFbParams& params = {}) {
        const auto rows = Rows(sql, params);
        return rows.empty() || rows.front().empty() ? "<no row>" : rows.front().front();
    }
    // The key an inserting procedure returns.
    std::int64_t NewKey(const std::string& sql, const TFbParams& params) {
        return std::stoll(Run(sql, params).at(0));
    }

    // A configuration with one resource; the resource key.
    std::int64_t NewResource(const std::string& name = "Res") {
        return NewKey("EXECUTE PROCEDURE INSRESOVERCONF(?, ?, ?, ?, ?, ?, ?, ?)",
                      {name, std::string("Container"), std::int64_t{0}, std::string("None Language"),
                       std::string("/repo"), std::string("Container"), std::int64_t{0},
                       std::string("Conf")});
    }
    std::int64_t NewMember(const std::string& name, std::int64_t resource,
                           std::int64_t parent = 0, std::int64_t position = 0,
                           const std::string& type = "Prap FB (Type)") {
        return NewKey("EXECUTE PROCEDURE INSMEMBER(?, ?, ?, ?, ?, ?, ?, ?)",
                      {name, std::string("description"), type, resource, std::int64_t{0},
                       position, std::int64_t{0}, parent});
    }
    // A new access row with one use by the member; the variable key.
    std::int64_t NewVariable(std::int64_t member, const std::string& name,
                             const std::string& dataType = "BOOL") {
        return NewKey(
            "EXECUTE PROCEDURE INSVARIABLESOVERACCESS(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {name, std::string("comment"), std::string(""), std::string(""), std::string(""),
             dataType, std::string("N"), std::string("Input"), member, std::string("N"),
             std::int64_t{-1}, std::string("Variable"), std::string("not specified"),
             std::int64_t{0}, std::int64_t{0}});
    }
    std::int64_t AccessOf(std::int64_t variable) {
        return std::stoll(
            Value("SELECT ACCESSKEY FROM VARIABLES WHERE SERIALNO = ?", {variable}));
    }
    std::string Counter(std::int64_t access) {
        return Value("SELECT ACCESSCOUNTER FROM ACCESS WHERE SERIALNO = ?", {access});
    }

    TSettingsFolder Settings;
    TTempFolder Folder;
    std::string Path;
    TRecordingRegistry Registry;
    std::vector<std::string> Messages;
    TFbDatabase Db{UserParams(ProjectOwner, RoleReadAndWrite)};
};

}  // namespace zelk::test
