#pragma once
// The start of the design manager, up to its message loop: the
// application's title and help file, the check for the database engine
// that local projects need, and the main window.

#include "manager/qt/main_form.h"
#include "shared/qt/start_arguments.h"

#include <memory>
#include <string>

namespace zelk {

// Sets the application's title "ZeLk", checks for the embedded database
// engine (missing: the error box, and the program goes on, as remote
// projects work without it) and creates the main window, not yet shown.
// Needs a QApplication and the user interaction installed.
std::unique_ptr<TMainForm> StartDesignManager();

}  // namespace zelk
