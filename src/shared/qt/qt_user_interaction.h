#pragma once
// The user interaction of the windowed programs: message boxes (QMessageBox)
// by kind and buttons, the busy cursor (the application's override cursor),
// the processing of pending events, and help through a hook that the
// program's help viewer fills. Installs itself for its lifetime and restores
// the interaction installed before.
//
// A message box takes the buttons of the set in the order Yes, No, OK,
// Cancel, Abort, Retry, Ignore, All, No to All, Yes to All, Help; its default
// button is OK, else Yes, else Retry, and Escape presses Cancel, else No,
// else OK. A box with a help context always offers Help; Help opens the
// box's help context and leaves the box open.

#include "shared/interaction/user_interaction.h"

#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace zelk {

class TQtUserInteraction final : public IUserInteraction {
public:
    TQtUserInteraction();
    ~TQtUserInteraction() override;
    TQtUserInteraction(const TQtUserInteraction&) = delete;
    TQtUserInteraction& operator=(const TQtUserInteraction&) = delete;

    TModalResult MessageDlg(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                            std::int32_t helpContext) override;
    // Nested calls keep the busy cursor until the last EndBusy; an EndBusy
    // without a BeginBusy changes nothing.
    void BeginBusy() override;
    void EndBusy() override;
    void ProcessMessages() override;
    // Calls OnShowHelp with the context; without it nothing is shown.
    void ShowHelp(std::int32_t helpContext) override;

    // The help viewer: opens the topic of a help context.
    std::function<void(std::int32_t helpContext)> OnShowHelp;

    // The window a box opens over: the modal window the user works in,
    // else the active window, else the program's last visible window (a
    // modal one first), so that no box opens behind a modal dialog.
    static QWidget* BoxOwner();

private:
    IUserInteraction* FPrevious;
    int FBusyDepth = 0;
};

}  // namespace zelk
