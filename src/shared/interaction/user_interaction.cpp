/*
 * Routes the free message functions to the one interaction in force for the process. Until another
 * is installed, that is a quiet object which picks a button by a fixed order. ModalResultOf then
 * turns the picked button into the result the caller gets.
 */
#include "shared/interaction/user_interaction.h"

#include "shared/installed_service.h"

namespace zelk {

TModalResult ModalResultOf(TMsgDlgBtn button) {
    switch (button) {
        case mbYes: return mrYes;
        case mbNo: return mrNo;
        case mbOK: return mrOk;
        case mbCancel: return mrCancel;
        case mbAbort: return mrAbort;
        case mbRetry: return mrRetry;
        case mbIgnore: return mrIgnore;
        case mbAll: return mrAll;
        case mbNoToAll: return mrNoToAll;
        case mbYesToAll: return mrYesToAll;
        case mbHelp: return mrNone;
    }
    return mrNone;
}

namespace {

class TQuietInteraction final : public IUserInteraction {
public:
    TModalResult MessageDlg(const std::string&, TMsgDlgType, TMsgDlgButtons buttons, std::int32_t) override {
        // mbNoToAll and mbHelp are not tried, so a box with only these gets mrOk. MessageBox is
        // not overridden and arrives here through the base class, without its caption.
        for (TMsgDlgBtn b : {mbOK, mbYes, mbYesToAll, mbAll, mbRetry, mbIgnore, mbNo, mbCancel, mbAbort})
            if (buttons.Contains(b)) return ModalResultOf(b);
        return mrOk;
    }
    void BeginBusy() override {}
    void EndBusy() override {}
};

// Must stand before the service, which takes a reference to it on construction: objects at this
// level are constructed in order of declaration.
TQuietInteraction quietInteraction;
TInstalledService<IUserInteraction> interaction{quietInteraction};

}  // namespace

IUserInteraction& UserInteraction() { return interaction.Get(); }

IUserInteraction* SetUserInteraction(IUserInteraction* installed) {
    return interaction.Install(installed);
}

TModalResult MessageDlg(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                        std::int32_t helpContext) {
    return UserInteraction().MessageDlg(text, kind, buttons, helpContext);
}

TModalResult MessageBox(const std::string& text, const std::string& caption, TMsgDlgType kind,
                        TMsgDlgButtons buttons, std::int32_t helpContext) {
    return UserInteraction().MessageBox(text, caption, kind, buttons, helpContext);
}

}  // namespace zelk
