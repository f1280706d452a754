/*
 * Finds the quit option by scanning the argument list once, and later hands its time to a
 * single-shot timer on the main window. ReadStartArguments stops at the first unusable value and
 * reports it in Error instead of throwing, so the caller looks at Error before going on to
 * CloseAsAsked.
 */
#include "shared/qt/start_arguments.h"

#include <QTimer>
#include <QWidget>

namespace zelk {

namespace {

constexpr char QuitAfterOption[] = "--quit-after";

std::optional<int> Milliseconds(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= 0 ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

TStartArguments ReadStartArguments(const QStringList& arguments) {
    TStartArguments result;
    const QString option = QLatin1String(QuitAfterOption);
    // Entry 0 is the program's own name. When the option is repeated, the later value replaces the
    // earlier one.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString value;
        if (arguments[i] == option) {
            if (i + 1 == arguments.size()) {
                result.Error = "--quit-after needs a number of milliseconds";
                return result;
            }
            value = arguments[++i];
        } else if (arguments[i].startsWith(option + QLatin1Char('='))) {
            value = arguments[i].mid(option.size() + 1);
        } else {
            continue;
        }
        result.QuitAfter = Milliseconds(value);
        if (!result.QuitAfter) {
            result.Error = "--quit-after needs a number of milliseconds, not \"" +
                           value.toStdString() + "\"";
            return result;
        }
    }
    return result;
}

void CloseAsAsked(const TStartArguments& arguments, QWidget& window) {
    // The window is the timer's context object: if it is destroyed before the time is up, the call
    // is dropped and the captured reference is not used.
    if (arguments.QuitAfter)
        QTimer::singleShot(*arguments.QuitAfter, &window, [&window] { window.close(); });
}

}  // namespace zelk
