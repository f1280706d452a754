#pragma once
// A user interaction that records every message box and answers from a
// script: the tests' stand-in for the windows. Installs itself for its
// lifetime and restores the one before.

#include "shared/interaction/user_interaction.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace zelk {

struct TShownMessage {
    std::string Text;
    TMsgDlgType Kind;
    TMsgDlgButtons Buttons;
    std::int32_t HelpContext;
    // The caption of a MessageBox; empty for MessageDlg.
    std::string Caption;
};

class TScriptedUserInteraction final : public IUserInteraction {
public:
    TScriptedUserInteraction();
    ~TScriptedUserInteraction() override;
    TScriptedUserInteraction(const TScriptedUserInteraction&) = delete;
    TScriptedUserInteraction& operator=(const TScriptedUserInteraction&) = delete;

    // Queues the answer of the next box; without queued answers a box is
    // answered with its first affirmative button (OK, Yes, ...).
    void Answer(TModalResult answer) { FAnswers.push_back(answer); }

    TModalResult MessageDlg(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                            std::int32_t helpContext) override;
    TModalResult MessageBox(const std::string& text, const std::string& caption, TMsgDlgType kind,
                            TMsgDlgButtons buttons, std::int32_t helpContext) override;
    void BeginBusy() override { ++FBusyDepth; ++FBusyCalls; }
    void EndBusy() override { --FBusyDepth; }
    // Runs OnProcessMessages when set: a test's stand-in for events that
    // arrive while a build runs (a Cancel press, say).
    void ProcessMessages() override;
    void ShowHelp(std::int32_t helpContext) override { FHelpShown.push_back(helpContext); }

    std::function<void()> OnProcessMessages;

    const std::vector<TShownMessage>& Shown() const { return FShown; }
    // The texts of the boxes shown, in order.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const TShownMessage& shown : FShown)
            texts.push_back(shown.Text);
        return texts;
    }
    // Text of the last box, empty when none was shown.
    std::string LastText() const { return FShown.empty() ? std::string() : FShown.back().Text; }
    void ClearShown() { FShown.clear(); }
    int BusyDepth() const { return FBusyDepth; }
    int BusyCalls() const { return FBusyCalls; }
    // Help contexts opened, in order.
    const std::vector<std::int32_t>& HelpShown() const { return FHelpShown; }

private:
    IUserInteraction* FPrevious;
    std::deque<TModalResult> FAnswers;
    std::vector<TShownMessage> FShown;
    std::vector<std::int32_t> FHelpShown;
    int FBusyDepth = 0;
    int FBusyCalls = 0;
};

}  // namespace zelk
