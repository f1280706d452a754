// The design manager program: the main window and its message loop.

#include "manager/qt/start_up.h"
#include "shared/interaction/user_interaction.h"
#include "shared/qt/qt_settings_store.h"
#include "shared/qt/qt_step_queue.h"
#include "shared/qt/qt_user_interaction.h"
#include "translator/qt/qt_translator_windows.h"

#include <QApplication>

#include <cstdio>
#include <exception>

namespace {

// The translator's windows, installed for the program's run.
struct TInstalledTranslatorWindows {
    TInstalledTranslatorWindows() { zelk::SetTranslatorWindows(&Windows); }
    ~TInstalledTranslatorWindows() { zelk::SetTranslatorWindows(nullptr); }
    TInstalledTranslatorWindows(const TInstalledTranslatorWindows&) = delete;
    TInstalledTranslatorWindows& operator=(const TInstalledTranslatorWindows&) = delete;
    zelk::TQtTranslatorWindows Windows;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const zelk::TStartArguments arguments =
        zelk::ReadStartArguments(QCoreApplication::arguments());
    if (!arguments.Error.empty()) {
        std::fprintf(stderr, "zelk: %s\n", arguments.Error.c_str());
        return 2;
    }
    zelk::TQtUserInteraction interaction;
    // Loads and creations of projects run their steps from the event loop.
    const zelk::TQtStepQueue steps;
    // The user's settings (registrations, reopen list) in QSettings.
    const zelk::TQtUserSettings settings;
    const TInstalledTranslatorWindows translatorWindows;

    std::unique_ptr<zelk::TMainForm> form;
    try {
        form = zelk::StartDesignManager();
    } catch (const std::exception& e) {
        zelk::MessageDlg(e.what(), zelk::mtError, zelk::mbOKOnly());
        return 1;
    }
    // No help files are installed: the help asked for is named.
    interaction.OnShowHelp = [&form](std::int32_t context) { form->ShowMissingHelp(context); };
    form->show();
    zelk::CloseAsAsked(arguments, *form);
    const int result = QApplication::exec();
    form.reset();
    return result;
}
