#include "projectdb/firebird/fb_service.h"

#include "projectdb/firebird_test_root.h"
#include "projectdb/temp_folder.h"
#include "shared/run_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace zelk {
namespace {

std::set<std::string> ThreadsOfThisProcess() {
    std::set<std::string> threads;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        threads.insert(task.path().filename().string());
    return threads;
}

// Login to the engine in this process, whose security database (the test
// root's) exists.
TFbConnectParams EmbeddedWithUsers() {
    test::TestRoot.CreateSecurityDatabase();
    TFbConnectParams embedded;
    embedded.Providers = "Engine12";
    return embedded;
}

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
    TFbService service(EmbeddedWithUsers());
    service.Attach();
    const TFbServerInfo info = service.ServerInfo();
    EXPECT_NE(info.ServerVersion.find("Firebird"), std::string::npos) << info.ServerVersion;
    EXPECT_FALSE(info.Implementation.empty());
    EXPECT_GT(info.ServiceVersion, 0);
    EXPECT_EQ(info.Databases, static_cast<std::int32_t>(info.DatabaseNames.size()));

    const TFbUser user{"SERVICE_USER", "Erika", "", "Mustermann \xe4"};
    const std::set<std::string> threadsBefore = ThreadsOfThisProcess();
    service.AddUser(user, "pw-1");
    const std::vector<TFbUser> users = service.Users();
    // The actions' threads in the engine are gone once their answers are read.
    const std::set<std::string> threadsAfter = ThreadsOfThisProcess();
    EXPECT_TRUE(std::includes(threadsBefore.begin(), threadsBefore.end(), threadsAfter.begin(),
                              threadsAfter.end()));
    EXPECT_NE(std::find(users.begin(), users.end(), user), users.end());
    EXPECT_THROW(service.AddUser(user, "pw-2"), EFbError);
    // The service manager is attached anew for each of these.
    service.Attach();
    EXPECT_EQ(service.Users().size(), users.size());
}

// Run alone by the test below, in processes of their own: ends the process
// right after the users were listed, with nothing left to tidy up.
TEST(FbServiceTest, DISABLED_ExitRightAfterListingTheUsers) {
    TFbService service(EmbeddedWithUsers());
    service.Attach();
    service.AddUser({"EXIT_USER", "", "", ""}, "pw");
    EXPECT_EQ(service.Users().size(), 1u);
    service.Detach();
}

// The service manager's thread once outlived the process's end and crashed
// it under load (the engine unloaded the code that thread still ran): several
// processes at once, each ending right after listing the users, end cleanly.
TEST(FbServiceTest, ProcessesEndCleanlyRightAfterAService) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = "for i in 1 2 3 4 5 6 7 8; do (" + test::ShellQuoted(self) +
                                " --gtest_also_run_disabled_tests"
                                " --gtest_filter=FbServiceTest.DISABLED_ExitRightAfterListingTheUsers"
                                " >/dev/null 2>&1; echo \"exit $?\") & done; wait";
    for (int round = 0; round < 3; ++round) {
        const test::TRunResult run = test::RunCommand(command);
        std::size_t clean = 0;
        for (std::size_t at = run.Output.find("exit 0\n"); at != std::string::npos;
             at = run.Output.find("exit 0\n", at + 1))
            ++clean;
        EXPECT_EQ(clean, 8u) << run.Output;
    }
}

}  // namespace
}  // namespace zelk
