#pragma once
// What a program's command line asks for, the same for every program of the
// environment: "--quit-after MS" (or "--quit-after=MS") closes the main
// window the normal way after MS milliseconds. Every other argument is left
// alone.

#include <QStringList>

#include <optional>
#include <string>

class QWidget;

namespace zelk {

struct TStartArguments {
    std::optional<int> QuitAfter;
    // Why the arguments cannot be used; empty when they can.
    std::string Error;
};
TStartArguments ReadStartArguments(const QStringList& arguments);

// Closes the window the normal way after the time the arguments ask for.
void CloseAsAsked(const TStartArguments& arguments, QWidget& window);

}  // namespace zelk
