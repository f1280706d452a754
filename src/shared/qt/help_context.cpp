#include "shared/qt/help_context.h"

#include "shared/user_interaction.h"

#include <QVariant>
#include <QWidget>

namespace zelk {

namespace {

constexpr char HelpContextProperty[] = "helpContext";

}  // namespace

void SetHelpContext(QWidget& widget, std::int32_t context) {
    widget.setProperty(HelpContextProperty, context == 0 ? QVariant() : QVariant(context));
}

bool ShowFocusedHelp(const QWidget& window) {
    for (const QWidget* widget = window.focusWidget(); widget != nullptr && widget != &window;
         widget = widget->parentWidget()) {
        const QVariant context = widget->property(HelpContextProperty);
        if (context.isValid() && context.toInt() != 0) {
            UserInteraction().ShowHelp(context.toInt());
            return true;
        }
    }
    return false;
}

}  // namespace zelk
