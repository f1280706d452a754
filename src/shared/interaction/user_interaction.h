#pragma once
// The one way the model and the writers reach the user: modal message boxes
// (text, kind, buttons, help context), help topics, the busy cursor and the
// processing of pending window events during a long run. The windows
// implement it with Qt, the tests with scripted answers.

#include "shared/enum_set.h"

#include <cstdint>
#include <string>

namespace zelk {

enum TMsgDlgType : std::uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn : std::uint8_t {
    mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp
};
using TMsgDlgButtons = EnumSet<TMsgDlgBtn, 16>;

enum TModalResult : std::uint8_t {
    mrNone, mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, mrYes, mrNo, mrAll, mrNoToAll, mrYesToAll
};

// Common button sets of the class library's message dialog.
inline TMsgDlgButtons mbOKOnly() { return {mbOK}; }
inline TMsgDlgButtons mbYesNo() { return {mbYes, mbNo}; }
inline TMsgDlgButtons mbYesNoCancel() { return {mbYes, mbNo, mbCancel}; }
inline TMsgDlgButtons mbOKCancel() { return {mbOK, mbCancel}; }

// The result a button gives when pressed.
TModalResult ModalResultOf(TMsgDlgBtn button);

class IUserInteraction {
public:
    virtual ~IUserInteraction() = default;
    // Shows a modal message box and gives the button the user pressed.
    virtual TModalResult MessageDlg(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                                    std::int32_t helpContext) = 0;
    // A message box with a caption of its own ("Refused!", "Error?", ...).
    // Without a box that shows captions, the caption is dropped and the
    // message goes to MessageDlg.
    virtual TModalResult MessageBox(const std::string& text, const std::string& caption,
                                    TMsgDlgType kind, TMsgDlgButtons buttons,
                                    std::int32_t helpContext) {
        return MessageDlg(text, kind, buttons, helpContext);
    }
    // Busy cursor on and off; calls nest.
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
    // Lets the windows handle pending events (a button press, a repaint)
    // while a long run, such as a build, holds the main thread. A build calls
    // it before every message it reports, which is how a Cancel press reaches
    // it. Without windows there is nothing to process.
    virtual void ProcessMessages() {}
    // Opens the help topic of a help context. Without a help viewer nothing
    // is shown.
    virtual void ShowHelp(std::int32_t helpContext) {}
};

// The interaction in force for this process. Without one installed, a quiet
// default answers every box with its first affirmative button (OK, Yes, ...)
// and shows nothing.
IUserInteraction& UserInteraction();
// Installs an interaction (not owned); nullptr restores the quiet default.
// Gives the one installed before.
IUserInteraction* SetUserInteraction(IUserInteraction* interaction);

// Shorthand for UserInteraction().MessageDlg.
TModalResult MessageDlg(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                        std::int32_t helpContext = 0);

// Shorthand for UserInteraction().MessageBox.
TModalResult MessageBox(const std::string& text, const std::string& caption, TMsgDlgType kind,
                        TMsgDlgButtons buttons, std::int32_t helpContext = 0);

// Busy cursor held for a scope.
class TBusyCursor {
public:
    TBusyCursor() { UserInteraction().BeginBusy(); }
    ~TBusyCursor() { UserInteraction().EndBusy(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

}  // namespace zelk
