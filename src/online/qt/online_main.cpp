// The live display program: its main window and message loop. It takes the
// command line of every program of the environment ("--quit-after MS"). A
// termination request (SIGTERM, as a session ending sends it) closes the
// window the normal way.

#include "online/qt/online_view_form.h"
#include "runtimelink/qt/plc_link.h"
#include "runtimelink/qt/prodave_library.h"
#include "runtimelink/qt/qt_cycle_timer.h"
#include "shared/qt/qt_user_interaction.h"
#include "shared/qt/start_arguments.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <cstdint>
#include <memory>

#include <sys/socket.h>
#include <unistd.h>

namespace {

int TerminationPipe[2] = {-1, -1};

extern "C" void OnTermination(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(TerminationPipe[0], &byte, 1);
}

// Catches SIGTERM from the start of main on: a request that comes while the
// program is still starting waits in the pipe until the window can close.
void CatchTermination() {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, TerminationPipe) != 0) return;
    struct sigaction action {};
    action.sa_handler = OnTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

// Turns a caught SIGTERM into a call of close on the window, on the main
// thread.
void CloseOnTermination(QWidget& window) {
    if (TerminationPipe[1] < 0) return;
    auto* notifier = new QSocketNotifier(TerminationPipe[1], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window, notifier] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(TerminationPipe[1], &byte, 1);
        notifier->setEnabled(false);
        window.close();
    });
}

}  // namespace

int main(int argc, char** argv) {
    CatchTermination();
    QApplication application(argc, argv);
    const zelk::TStartArguments arguments =
        zelk::ReadStartArguments(QCoreApplication::arguments());
    if (!arguments.Error.empty()) {
        std::fprintf(stderr, "online: %s\n", arguments.Error.c_str());
        return 2;
    }
    QApplication::setApplicationName(QStringLiteral("Vantor"));
    zelk::TQtUserInteraction interaction;

    zelk::TOnlineLinks links{zelk::PlcLinkFactory(), zelk::ProDaveLibraryFactory(),
                             zelk::QtCycleTimerFactory()};
    auto form = std::make_unique<zelk::TOnlineViewForm>(std::move(links));
    // No help files are installed: the help asked for is named in the
    // message pane.
    interaction.OnShowHelp = [&form](std::int32_t context) {
        form->View().AddStatusLine("No help installed (help context " + std::to_string(context) +
                                   ")");
    };
    CloseOnTermination(*form);
    form->show();
    zelk::CloseAsAsked(arguments, *form);
    const int result = QApplication::exec();
    form.reset();
    return result;
}
