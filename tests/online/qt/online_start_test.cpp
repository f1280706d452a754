// The program online started as a user starts it, by its script: offscreen,
// with user folders of the test's own, for a few seconds; a termination
// request closes its window the normal way.

#include "projectdb/temp_folder.h"
#include "shared/run_command.h"
#include "test_paths.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <string>

namespace zelk {
namespace {

using test::RunCommand;
using test::ShellQuoted;

TEST(OnlineStartTest, TheScriptShowsTheMainWindowAndItClosesTheNormalWay) {
    test::TTempFolder home;
    const std::string config = home.File("config");
    const std::string command =
        "env QT_QPA_PLATFORM=offscreen " + test::OwnUserFolders(home.Path().string()) +
        " ZELK_BUILD_DIR=" + ShellQuoted(ZELK_BUILD_DIR) +
        " timeout --preserve-status -s TERM 3 " +
        ShellQuoted(std::string(ZELK_SOURCE_DIR) + "/scripts/run-online.sh");
    const test::TRunResult result = RunCommand(command);
    ASSERT_EQ(result.Status, 0) << result.Output;

    // The window was shown and kept its place as it closed.
    const QSettings settings(QString::fromStdString(config + "/BRELMARK/ZELK.conf"),
                             QSettings::IniFormat);
    EXPECT_EQ(settings.value("SOFTWARE/BRELMARK/ZELK/TOnlineViewForm").toByteArray().size(), 16);
}

TEST(OnlineStartTest, TheScriptWithoutADisplaySaysHowToRunIt) {
    const test::TRunResult result =
        RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "
                   "ZELK_BUILD_DIR=/nonexistent " +
                   ShellQuoted(std::string(ZELK_SOURCE_DIR) + "/scripts/run-online.sh"));
    EXPECT_EQ(result.Status, 1);
    EXPECT_NE(result.Output.find("QT_QPA_PLATFORM=offscreen"), std::string::npos)
        << result.Output;
}

}  // namespace
}  // namespace zelk
