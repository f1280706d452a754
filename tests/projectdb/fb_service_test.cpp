#include "projectdb/fb_service.h"

#include "projectdb/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zelk {
namespace {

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

}  // namespace
}  // namespace zelk
