// The program online started as a user starts it: offscreen, with user
// folders of the test's own, for a few seconds, closed by "--quit-after" or
// by a termination request the normal way; and the script that starts it,
// without a display.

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

// Both ways of closing end the program with 0 after its window was shown
// and kept its place.
TEST(OnlineStartTest, TheProgramShowsItsWindowAndClosesTheNormalWay) {
    const struct {
        const char* How;
        std::string Command;
    } cases[] = {
        {"--quit-after", ShellQuoted(ONLINE_PROGRAM) + " --quit-after 3000"},
        {"a termination request",
         "timeout --preserve-status -s TERM 3 " + ShellQuoted(ONLINE_PROGRAM)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.How);
        test::TTempFolder home;
        const std::string config = home.File("config");
        const test::TRunResult result =
            RunCommand("env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 " +
                       test::OwnUserFolders(home.Path().string()) + " " + c.Command);
        ASSERT_EQ(result.Status, 0) << result.Output;
        const QSettings settings(QString::fromStdString(config + "/BRELMARK/ZELK.conf"),
                                 QSettings::IniFormat);
        EXPECT_EQ(settings.value("SOFTWARE/BRELMARK/ZELK/TOnlineViewForm").toByteArray().size(),
                  16);
    }
}

TEST(OnlineStartTest, AMalformedQuitAfterIsRefused) {
    const test::TRunResult result =
        RunCommand("env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 " +
                   ShellQuoted(ONLINE_PROGRAM) + " --quit-after=soon");
    EXPECT_EQ(result.Status, 2);
    EXPECT_NE(result.Output.find("online: --quit-after needs a number of milliseconds"),
              std::string::npos)
        << result.Output;
}

// Without a display the script says in one line how to run it, before it
// installs or builds anything.
TEST(OnlineStartTest, TheScriptWithoutADisplaySaysHowToRunIt) {
    const test::TRunResult result =
        RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "
                   "ZELK_PROGRAM_BUILD_DIR=/nonexistent " +
                   ShellQuoted(std::string(ZELK_SOURCE_DIR) + "/scripts/run-online.sh"));
    EXPECT_EQ(result.Status, 1);
    ASSERT_FALSE(result.Output.empty());
    EXPECT_EQ(result.Output.find('\n'), result.Output.size() - 1) << result.Output;
    EXPECT_NE(result.Output.find("run-online.sh --quit-after 3000"),
              std::string::npos)
        << result.Output;
}

}  // namespace
}  // namespace zelk
