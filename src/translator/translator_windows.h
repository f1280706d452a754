#pragma once
// The translator's three windows as the core sees them: the progress window
// of a build (IBuilderForm), the prompt for one value and the prompt for the
// address of the online presentation link. The core reaches them only through
// the process-wide ITranslatorWindows; the Qt library of the translator
// installs the real windows, and without it a quiet stand-in answers.
//
// TBuilderProgress is what the progress window shows, kept apart from any
// window so that its counting is the same with and without one.

#include "shared/domain_enums.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zelk {

// idle: hidden or showing the last result; compiling: Cancel active; done:
// OK active; broken off: Cancel active, OK inactive, so the window is closed
// with Cancel.
enum TBuilderState : std::uint8_t { bsIdle, bsCompiling, bsDone, bsBroken };

class TBuilderProgress {
public:
    TBuilderProgress() { Clear(); }

    // All counts and the running total to 0, and the current line to 0.
    void Clear();

    void StartCompiling() { FState = bsCompiling; }
    void CompilingDone() { FState = bsDone; }
    void CompilingBreak() { FState = bsBroken; }

    void SetCaption(const std::string& S) { FCaption = S; }
    void SetCaptionProj(const std::string& S) { FProjectText = S; }
    void SetState(const std::string& S) { FStateText = S; }

    // The total counts every line once while the current line climbs, and
    // starts a new text when the line falls: lines 10, 20, 30 and then 5, 15
    // give a total of 45.
    void SetCurrentLine(std::int32_t Line);

    // Add one and give the new count.
    std::int32_t IncHints() { return ++FHintCount; }
    std::int32_t IncWarnings() { return ++FWarningCount; }
    std::int32_t IncErrors() { return ++FErrorCount; }

    TBuilderState State() const { return FState; }
    bool OKEnabled() const { return FState == bsDone; }
    bool CancelEnabled() const { return FState != bsDone; }
    const std::string& Caption() const { return FCaption; }
    const std::string& ProjectText() const { return FProjectText; }
    const std::string& StateText() const { return FStateText; }
    std::int32_t HintCount() const { return FHintCount; }
    std::int32_t WarningCount() const { return FWarningCount; }
    std::int32_t ErrorCount() const { return FErrorCount; }
    // The line shown as the current one.
    std::int32_t LastLine() const { return FLastLine; }
    std::int32_t TotalLines() const { return FTotalLines; }

private:
    TBuilderState FState = bsIdle;
    std::string FCaption = "Compiling";
    std::string FProjectText;
    std::string FStateText;
    std::int32_t FHintCount = 0;
    std::int32_t FErrorCount = 0;
    std::int32_t FWarningCount = 0;
    std::int32_t FLastLine = 0;
    std::int32_t FTotalLines = 0;
};

// The progress window of a build and of save to file. The compiler owns one,
// shows it with StartCompiling, feeds it from its message sink and learns
// from OnCloseCancel that the user wants the build to stop.
class IBuilderForm {
public:
    using TCloseEvent = std::function<void(IBuilderForm& Sender)>;

    virtual ~IBuilderForm() = default;

    // Counts and lines to 0.
    virtual void Clear() = 0;
    // OK off, Cancel on; shows the window at once.
    virtual void StartCompiling() = 0;
    // OK on (and focused), Cancel off; the window to the front.
    virtual void CompilingDone() = 0;
    // OK off, Cancel on; the window to the front when it is shown.
    virtual void CompilingBreak() = 0;
    // The window's title ("Compiling", "Compiling...", ...).
    virtual void SetCaption(const std::string& S) = 0;
    // The texts of the project and status panels.
    virtual void SetCaptionProj(const std::string& S) = 0;
    virtual void SetState(const std::string& S) = 0;
    // Shows the current line and the running total (TBuilderProgress).
    virtual void SetCurrentLine(std::int32_t Line) = 0;
    virtual void IncHints() = 0;
    virtual void IncWarnings() = 0;
    virtual void IncErrors() = 0;

    // What the window shows.
    virtual const TBuilderProgress& Progress() const = 0;

    // The two buttons: Clear, then the event (when assigned), then the
    // window closes.
    void btnOKClick();
    void btnCancelClick();

    TCloseEvent OnCloseOK;
    TCloseEvent OnCloseCancel;

protected:
    virtual void CloseForm() = 0;
};

// The windows of the translator, created through the interface in force.
class ITranslatorWindows {
public:
    virtual ~ITranslatorWindows() = default;

    // A new progress window, hidden.
    virtual std::unique_ptr<IBuilderForm> CreateBuilderForm() = 0;

    // Asks for one value: the window's caption, the description above the
    // field, the label beside it, and the field's text in Value. Gives true
    // when the user confirmed with OK; only then Value takes the entered text.
    virtual bool AskUserDefinedValue(const std::string& Caption, const std::string& Description,
                                     const std::string& ValueLabel, std::string& Value) = 0;

    // Asks for the port and address of the online presentation link; the
    // fields start with Port and IP. Gives true when the user confirmed with
    // OK; only then Port and IP take the entered texts.
    virtual bool AskConnOnlPres(std::string& Port, std::string& IP) = 0;
};

// The windows in force for this process. Without any installed, a quiet
// stand-in creates progress objects that only keep what a window would show,
// and answers both prompts as if the user closed them without OK: they give
// false and leave the values as passed in, so that a caller that asks again
// until it gets an accepted value stops instead of asking forever.
ITranslatorWindows& TranslatorWindows();
// Installs the windows (not owned); nullptr restores the quiet stand-in.
// Gives the one installed before.
ITranslatorWindows* SetTranslatorWindows(ITranslatorWindows* windows);

// The help of the two prompts, by the project's target language: S7-300 and
// S7-400 topic 261, ST Phoenix 267, C++ and C 244, shown through the user
// interaction; any other language gets the message "No help for current
// Language "<language text>".".
void ShowDialogHelp(TLanguage language);

}  // namespace zelk
