#pragma once
// Help contexts of a window's controls: each control carries its context as
// a property, and F1 opens the context of the focused control, or of the
// nearest control around it inside the window that has one.

#include <cstdint>

class QWidget;

namespace zelk {

// The context of the control; 0 takes it away.
void SetHelpContext(QWidget& widget, std::int32_t context);
// The context of the focused control of the window or of the nearest
// control around it inside the window that has one; 0 when none has.
std::int32_t FocusedHelpContext(const QWidget& window);
// Opens the help of the focused control of the window (through the user
// interaction); false when no control on the way up has a context.
bool ShowFocusedHelp(const QWidget& window);

}  // namespace zelk
