#pragma once
// A project database on the test program's Firebird server, made by the
// component as the user OWNER, with the users a team has: OWNER, GUEST
// (read only) and STRANGER (no rights in the project), each with a
// password of this run; and clients that log in to it as the design
// environment does.

#include "projectdb/component_fixture.h"
#include "projectdb/db_zelk_data.h"
#include "projectdb/firebird/fb_service.h"
#include "projectdb/schema/project_schema.h"
#include "projectdb/server/firebird_test_server.h"
#include "projectdb/settings_folder.h"
#include "shared/interaction/scripted_user_interaction.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace zelk::test {

using TServerLine = TMessageLine;

// The connection of the server's administrator.
inline TFbConnectParams ServerAdministrator() {
    TFbConnectParams params;
    params.UserName = "SYSDBA";
    params.Password = FirebirdTestServer().AdministratorPassword();
    params.Providers = ServerProvider;
    return params;
}

// The users of the team on the server, made once per program; their
// passwords by name.
inline const std::map<std::string, std::string>& TeamUsers() {
    static const std::map<std::string, std::string> users = [] {
        std::map<std::string, std::string> made;
        TFbService service(ServerAdministrator());
        service.Attach(FirebirdTestServer().Host());
        for (const char* name : {"OWNER", "GUEST", "STRANGER"}) {
            made[name] = std::string(name) + "-" + FirebirdTestServer().AdministratorPassword();
            service.AddUser({name, "", "", ""}, made[name]);
        }
        FirebirdTestServer().GrantCreateDatabase("OWNER");
        return made;
    }();
    return users;
}

class TeamServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        TFirebirdTestServer& server = FirebirdTestServer();
        static int projects = 0;
        File = server.File("team" + std::to_string(++projects) + ".gdb");
        Database = server.Host() + ":" + File;
        TDBZelkData creator;
        creator.Creation().SetDatabaseRegistry(nullptr);
        std::string said;
        creator.OnMessages = [&said](TProjectMsgFlags, const std::string& text, void*) {
            said += text + "\n";
        };
        ASSERT_EQ(creator.Creation().CreateNewProject(server.Host(), Database, "OWNER", Password("OWNER"),
                                           "team", TCP, true),
                  CreatingDatabaseFinished)
            << said;
        Resource = NewKey("EXECUTE PROCEDURE INSRESOVERCONF('Res', 'Container', 0, "
                          "'None Language', '/repo', 'Container', 0, 'Conf')");
        Member = static_cast<std::int32_t>(
            NewKey("EXECUTE PROCEDURE INSMEMBER('Conveyor', 'description', 'Prap FB (Type)', ?, "
                   "0, 0, 0, 0)",
                   {Resource}));
    }

    static const std::string& Password(const std::string& user) { return TeamUsers().at(user); }

    // An attachment of the owner, each statement in a transaction of its
    // own: a look from outside the clients under test.
    static TFbConnectParams Owner() {
        TFbConnectParams owner;
        owner.UserName = "OWNER";
        owner.Password = Password("OWNER");
        owner.RoleName = RoleReadAndWrite;
        owner.Providers = ServerProvider;
        return owner;
    }
    std::string Value(const std::string& sql, const TFbParams& params = {}) {
        TFbDatabase db(Owner());
        db.Attach(Database);
        TFbTransaction tr(db);
        const std::vector<TFbRow> rows = tr.Query(sql, params);
        tr.Commit();
        return rows.empty() ? "<no row>" : rows.front().at(0);
    }
    // The key an inserting procedure gives.
    std::int64_t NewKey(const std::string& sql, const TFbParams& params = {}) {
        TFbDatabase db(Owner());
        db.Attach(Database);
        TFbTransaction tr(db);
        const TFbRow row = tr.Execute(sql, params);
        tr.Commit();
        return std::stoll(row.at(0));
    }
    std::string Structure() {
        return Value("SELECT STRUCTURE FROM MEMBER WHERE SERIALNO = ?", {std::int64_t{Member}});
    }

    // A client logged in as the user, nobody holding pending changes; its
    // lines go to the list given.
    void Login(TDBZelkData& client, const std::string& user, std::vector<TServerLine>& lines) {
        client.OnMessages = RecordMessages(lines);
        client.UserName = user;
        client.Password = Password(user);
        client.DatabaseName = Database;
        client.AliasName = "team";
        client.ServerName = FirebirdTestServer().Host();
        client.Protocol = TCP;
        ASSERT_TRUE(client.LoadStandardDataBase(Database, user, Password(user),
                                                client.ServerName, TCP));
        client.SetLockMode(lmUnlocked);
        lines.clear();
    }

    static TStringList Text(const std::string& text) { return TextLines(text); }
    std::string Read(TDBZelkData& client) { return ReadStructure(client, Member); }

    TSettingsFolder Settings;
    TScriptedUserInteraction Ui;
    std::string File;
    std::string Database;
    std::int64_t Resource = 0;
    std::int32_t Member = 0;
};

}  // namespace zelk::test
