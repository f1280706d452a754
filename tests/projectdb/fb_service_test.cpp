#include "projectdb/fb_service.h"

#include "projectdb/firebird_test_root.h"
#include "projectdb/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace zelk {
namespace {

test::TFirebirdTestRoot TestRoot;

TEST(FbServiceTest, BackupAndRestoreKeepDataAndPageSize) {
    test::TTempFolder folder;
    const std::string original = folder.File("original.fdb");
    const std::string backup = folder.File("original.fbk");
    const std::string restored = folder.File("restored.fdb");
    {
        TFbDatabase db;
        db.CreateDatabase(original);
        db.ExecuteImmediate("CREATE TABLE T (ID INTEGER, NAME VARCHAR(20))");
        db.ExecuteImmediate("INSERT INTO T VALUES (1, 'eins \xfc')");
    }
    TFbService service;
    service.Attach();
    ASSERT_TRUE(service.Attached());
    EXPECT_FALSE(service.Backup(original, backup).empty());
    ASSERT_TRUE(std::filesystem::exists(backup));
    EXPECT_FALSE(service.Restore(backup, restored).empty());
    // An existing file is only replaced when asked to.
    EXPECT_THROW(service.Restore(backup, original), EFbError);
    EXPECT_THROW(service.Backup(folder.File("missing.fdb"), folder.File("x.fbk")), EFbError);
    service.Detach();

    TFbDatabase db;
    db.Attach(restored);
    TFbTransaction tr(db);
    EXPECT_EQ(tr.Query("SELECT ID, NAME FROM T"), (std::vector<TFbRow>{{"1", "eins \xfc"}}));
    EXPECT_EQ(tr.Query("SELECT MON$PAGE_SIZE FROM MON$DATABASE"), std::vector<TFbRow>{{"4096"}});
}

TEST(FbServiceTest, TheServerTellsItsPropertiesAndManagesItsUsers) {
    TestRoot.CreateSecurityDatabase();
    TFbConnectParams embedded;
    embedded.Providers = "Engine12";
    TFbService service(embedded);
    service.Attach();
    const TFbServerInfo info = service.ServerInfo();
    EXPECT_NE(info.ServerVersion.find("Firebird"), std::string::npos) << info.ServerVersion;
    EXPECT_FALSE(info.Implementation.empty());
    EXPECT_GT(info.ServiceVersion, 0);
    EXPECT_EQ(info.Databases, static_cast<std::int32_t>(info.DatabaseNames.size()));

    const TFbUser user{"SERVICE_USER", "Erika", "", "Mustermann \xe4"};
    service.AddUser(user, "pw-1");
    const std::vector<TFbUser> users = service.Users();
    EXPECT_NE(std::find(users.begin(), users.end(), user), users.end());
    EXPECT_THROW(service.AddUser(user, "pw-2"), EFbError);
    // The service manager is attached anew for each of these.
    service.Attach();
    EXPECT_EQ(service.Users().size(), users.size());
}

}  // namespace
}  // namespace zelk
