/*
 * Keeps help contexts in a dynamic property of the widgets and finds the one to open by climbing
 * the parents from the focused widget.
 */
#include "shared/qt/help_context.h"

#include "shared/interaction/user_interaction.h"

#include <QVariant>
#include <QWidget>

namespace zelk {

namespace {

constexpr char HelpContextProperty[] = "helpContext";

}  // namespace

void SetHelpContext(QWidget& widget, std::int32_t context) {
    // An invalid QVariant removes a dynamic property, so 0 leaves nothing behind.
    widget.setProperty(HelpContextProperty, context == 0 ? QVariant() : QVariant(context));
}

std::int32_t FocusedHelpContext(const QWidget& window) {
    // The climb stops before the window, so a context set on the window itself is not used.
    for (const QWidget* widget = window.focusWidget(); widget != nullptr && widget != &window;
         widget = widget->parentWidget()) {
        const QVariant context = widget->property(HelpContextProperty);
        if (context.isValid() && context.toInt() != 0)
            return context.toInt();
    }
    return 0;
}

bool ShowFocusedHelp(const QWidget& window) {
    const std::int32_t context = FocusedHelpContext(window);
    if (context == 0)
        return false;
    UserInteraction().ShowHelp(context);
    return true;
}

}  // namespace zelk
