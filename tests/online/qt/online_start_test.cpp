// The program online started as a user starts it: offscreen, with user
// folders of the test's own, for a few seconds, closed by "--quit-after" or
// by a termination request the normal way; and the script that starts it,
// without a display.

#include "projectdb/temp_folder.h"
#include "shared/qt/qt_test_environment.h"
#include "shared/run_command.h"
#include "test_paths.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>

namespace zelk {
namespace {

using test::RunCommand;
using test::ShellQuoted;

// How long a started program may take at most to get ready or to end.
constexpr int kStartMs = 60000;

// Whether the process has a handler of its own for the signal: its status
// lists the caught signals as a mask.
bool Catches(qint64 pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1) != 0;
    return false;
}

// The window was shown and kept its place in the user's settings.
void ExpectPlaceKept(const test::TTempFolder& home) {
    const QSettings settings(QString::fromStdString(home.File("config") + "/BRELMARK/ZELK.conf"),
                             QSettings::IniFormat);
    EXPECT_EQ(settings.value("SOFTWARE/BRELMARK/ZELK/TOnlineViewForm").toByteArray().size(), 16);
}

// Both ways of closing end the program with 0 after its window was shown
// and kept its place.
TEST(OnlineStartTest, TheProgramShowsItsWindowAndClosesTheNormalWay) {
    {
        SCOPED_TRACE("--quit-after");
        test::TTempFolder home;
        const test::TRunResult result =
            RunCommand("env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 " +
                       test::OwnUserFolders(home.Path().string()) + " " +
                       ShellQuoted(ONLINE_PROGRAM) + " --quit-after 3000");
        ASSERT_EQ(result.Status, 0) << result.Output;
        ExpectPlaceKept(home);
    }
    // The request comes as soon as the program can take it: once it catches
    // SIGTERM, while it may still be starting. (Before that, while it is
    // being loaded, the signal ends it as it ends any program; so no fixed
    // time after the start will do on a loaded machine.)
    SCOPED_TRACE("a termination request");
    test::TTempFolder home;
    const std::string folder = home.Path().string();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("ASAN_OPTIONS", "detect_leaks=0");
    environment.insert("HOME", QString::fromStdString(folder));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(folder + "/config"));
    environment.insert("XDG_DATA_HOME", QString::fromStdString(folder + "/data"));
    environment.insert("XDG_CACHE_HOME", QString::fromStdString(folder + "/cache"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QString::fromStdString(ONLINE_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(kStartMs));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return program.state() != QProcess::Running ||
                   Catches(program.processId(), SIGTERM);
        },
        kStartMs));
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(kStartMs));
    const std::string output = program.readAll().toStdString();
    ASSERT_EQ(program.exitStatus(), QProcess::NormalExit) << output;
    ASSERT_EQ(program.exitCode(), 0) << output;
    ExpectPlaceKept(home);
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
