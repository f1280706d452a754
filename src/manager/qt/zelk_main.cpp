// The design manager program: the main window and its message loop.

#include "manager/qt/start_up.h"
#include "shared/qt/qt_user_interaction.h"
#include "translator/qt/qt_translator_windows.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const zelk::TStartArguments arguments =
        zelk::ReadStartArguments(QCoreApplication::arguments());
    if (!arguments.Error.empty()) {
        std::fprintf(stderr, "zelk: %s\n", arguments.Error.c_str());
        return 2;
    }
    zelk::TQtUserInteraction interaction;
    zelk::TQtTranslatorWindows translatorWindows;
    zelk::SetTranslatorWindows(&translatorWindows);

    std::unique_ptr<zelk::TMainForm> form = zelk::StartDesignManager();
    // No help files are installed: the help asked for is named in the
    // status bar.
    interaction.OnShowHelp = [&form](std::int32_t context) {
        form->ShowApplicationHint(QStringLiteral("No help installed (help context %1)").arg(context));
    };
    form->show();
    if (arguments.QuitAfter)
        QTimer::singleShot(*arguments.QuitAfter, form.get(), [&form] { form->close(); });
    const int result = QApplication::exec();
    form.reset();
    zelk::SetTranslatorWindows(nullptr);
    return result;
}
