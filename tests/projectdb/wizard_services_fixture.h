#pragma once
// A project database "p.gdb" (the file name the set-up wizard expects) made
// by the component, the local server registered, and an administrator
// request answered by the test: what the wizard's services run on.

#include "projectdb/db_zelk_project.h"
#include "projectdb/dialogs/new_project_wizard.h"
#include "projectdb/project_db_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zelk::test {

// What the administrator request offered.
struct TAdministratorRequest {
    std::string Caption;
    std::string UserName;
    std::string Password;
    bool operator==(const TAdministratorRequest&) const = default;
};

class WizardServicesTest : public ProjectDbTest {
protected:
    void SetUp() override {
        ProjectDbTest::SetUp();
        Db.Detach();
        const std::string gdb = Folder.File("p.gdb");
        std::filesystem::rename(Path, gdb);
        Path = gdb;
        Db.Attach(Path);
        ASSERT_TRUE(Data.Registry().RegisterServer("Local_Server", "Local_Server", "", "", Local));
        Data.Registry().UpDateDataBaseList();
        Data.LoginDialog = [this](const std::string& caption, std::string& user,
                                  std::string& password) {
            Requests.push_back({caption, user, password});
            if (!GrantAdministrator)
                return false;
            user = "SYSDBA";
            password = TypedAdministratorPassword;  // the embedded engine checks none
            return true;
        };
    }

    // The answer of the administrator request, and the password typed.
    bool GrantAdministrator = true;
    std::string TypedAdministratorPassword = "typed-admin-pw";
    std::vector<TAdministratorRequest> Requests;
    TDBZelkData Data;
    // The open, new and close commands over it.
    TProjectCommands Commands{Data};
};

}  // namespace zelk::test
