/*
 * Records each message box, then answers it from the queue of prepared answers or, once that is
 * empty, by a fixed order of buttons. Both kinds of box end in MessageBox, so they share one queue
 * and one record. Construction installs the object and destruction reinstalls its predecessor, so
 * nested objects must end in reverse order.
 */
#include "shared/interaction/scripted_user_interaction.h"

namespace zelk {

TScriptedUserInteraction::TScriptedUserInteraction() : FPrevious(SetUserInteraction(this)) {}

TScriptedUserInteraction::~TScriptedUserInteraction() { SetUserInteraction(FPrevious); }

TModalResult TScriptedUserInteraction::MessageDlg(const std::string& text, TMsgDlgType kind,
                                                  TMsgDlgButtons buttons, std::int32_t helpContext) {
    return MessageBox(text, std::string(), kind, buttons, helpContext);
}

TModalResult TScriptedUserInteraction::MessageBox(const std::string& text, const std::string& caption,
                                                  TMsgDlgType kind, TMsgDlgButtons buttons,
                                                  std::int32_t helpContext) {
    FShown.push_back({text, kind, buttons, helpContext, caption});
    if (!FAnswers.empty()) {
        const TModalResult r = FAnswers.front();
        FAnswers.pop_front();
        return r;
    }
    // This order decides, not the set's: Yes, No and Cancel together give mrYes.
    for (TMsgDlgBtn b : {mbOK, mbYes, mbYesToAll, mbAll, mbRetry, mbIgnore, mbNo, mbCancel, mbAbort})
        if (buttons.Contains(b)) return ModalResultOf(b);
    return mrOk;
}

void TScriptedUserInteraction::ProcessMessages() {
    if (OnProcessMessages) OnProcessMessages();
}

}  // namespace zelk
