// The program zelk started as a user starts it: built, offscreen, with
// settings of its own; and the script that starts it, without a display.

#include "projectdb/temp_folder.h"
#include "shared/run_command.h"
#include "test_paths.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zelk {
namespace {

using test::RunCommand;
using test::ShellQuoted;

// Runs the program offscreen for three seconds with the user folders of
// the test, and closes it the normal way: it ends with 0 and has stored
// the place of its window.
TEST(ZelkStartTest, TheProgramRunsAndClosesTheNormalWay) {
    test::TTempFolder home;
    const std::string config = home.File("config");
    const std::string command = "env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 " +
                                test::OwnUserFolders(home.Path().string()) + " " +
                                ShellQuoted(ZELK_PROGRAM) + " --quit-after 3000";
    const test::TRunResult result = RunCommand(command);
    ASSERT_EQ(result.Status, 0) << result.Output;

    const QSettings settings(QString::fromStdString(config + "/BRELMARK/ZELK.conf"),
                             QSettings::IniFormat);
    EXPECT_EQ(settings.value("SOFTWARE/BRELMARK/ZELK/TMainForm").toByteArray().size(), 16);
    EXPECT_TRUE(std::filesystem::exists(home.File("data/applications/ZELK_prj.desktop")));
}

TEST(ZelkStartTest, AMalformedQuitAfterIsRefused) {
    const test::TRunResult result =
        RunCommand("env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 " +
                   ShellQuoted(ZELK_PROGRAM) + " --quit-after soon");
    EXPECT_EQ(result.Status, 2);
    EXPECT_NE(result.Output.find("--quit-after needs a number of milliseconds"),
              std::string::npos)
        << result.Output;
}

// Without a display the script says in one line how to run it, before it
// installs or builds anything.
TEST(ZelkStartTest, TheScriptWithoutADisplaySaysHowToRunIt) {
    const test::TRunResult result =
        RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "
                   "ZELK_PROGRAM_BUILD_DIR=/nonexistent " +
                   ShellQuoted(std::string(ZELK_SOURCE_DIR) + "/scripts/run-zelk.sh"));
    EXPECT_EQ(result.Status, 1);
    ASSERT_FALSE(result.Output.empty());
    EXPECT_EQ(result.Output.find('\n'), result.Output.size() - 1) << result.Output;
    EXPECT_NE(result.Output.find("QT_QPA_PLATFORM=offscreen"), std::string::npos)
        << result.Output;
}

}  // namespace
}  // namespace zelk
