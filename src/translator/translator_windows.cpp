/*
 * Keeps the figures of a build's progress window and hands out the set of translator windows in
 * force. A form comes from TranslatorWindows().CreateBuilderForm(), takes lines and counts while a
 * build runs, and ends through one of two buttons. Until other windows are installed, the forms
 * only record into a TBuilderProgress and the prompts refuse. The help function picks its topic by
 * language.
 */
#include "translator/translator_windows.h"

#include "shared/installed_service.h"
#include "shared/interaction/user_interaction.h"

namespace zelk {

// ---------------------------------------------------------------------------
// TBuilderProgress

void TBuilderProgress::Clear() {
    FHintCount = 0;
    FErrorCount = 0;
    FWarningCount = 0;
    FTotalLines = 0;
    SetCurrentLine(0);
}

void TBuilderProgress::SetCurrentLine(std::int32_t Line) {
    // Without this reset a fall from 30 to 5 would add -25 to the total; with it, 5 is added. A
    // repeated line adds 0.
    if (Line < FLastLine)
        FLastLine = 0;
    FTotalLines += Line - FLastLine;
    FLastLine = Line;
}

// ---------------------------------------------------------------------------
// IBuilderForm

void IBuilderForm::btnOKClick() {
    Clear();
    // The handler already finds the counts at 0, as Clear ran first. It must not destroy the form,
    // because CloseForm is still called on it. Calling an empty std::function would throw, hence
    // the test.
    if (OnCloseOK)
        OnCloseOK(*this);
    CloseForm();
}

void IBuilderForm::btnCancelClick() {
    Clear();
    if (OnCloseCancel)
        OnCloseCancel(*this);
    CloseForm();
}

// ---------------------------------------------------------------------------
// The quiet stand-in

namespace {

class TQuietBuilderForm final : public IBuilderForm {
public:
    void Clear() override { FProgress.Clear(); }
    void StartCompiling() override { FProgress.StartCompiling(); }
    void CompilingDone() override { FProgress.CompilingDone(); }
    void CompilingBreak() override { FProgress.CompilingBreak(); }
    void SetCaption(const std::string& S) override { FProgress.SetCaption(S); }
    void SetCaptionProj(const std::string& S) override { FProgress.SetCaptionProj(S); }
    void SetState(const std::string& S) override { FProgress.SetState(S); }
    void SetCurrentLine(std::int32_t Line) override { FProgress.SetCurrentLine(Line); }
    void IncHints() override { FProgress.IncHints(); }
    void IncWarnings() override { FProgress.IncWarnings(); }
    void IncErrors() override { FProgress.IncErrors(); }
    const TBuilderProgress& Progress() const override { return FProgress; }

protected:
    void CloseForm() override {}

private:
    TBuilderProgress FProgress;
};

class TQuietTranslatorWindows final : public ITranslatorWindows {
public:
    std::unique_ptr<IBuilderForm> CreateBuilderForm() override {
        return std::make_unique<TQuietBuilderForm>();
    }
    bool AskUserDefinedValue(const std::string&, const std::string&, const std::string&,
                             std::string&) override {
        return false;
    }
    bool AskConnOnlPres(std::string&, std::string&) override { return false; }
};

// Must stay above translatorWindows, which is initialised with it: objects in one source file are
// constructed in the order of their definitions.
TQuietTranslatorWindows quietWindows;
TInstalledService<ITranslatorWindows> translatorWindows{quietWindows};

constexpr std::int32_t kHelpS7 = 261;
constexpr std::int32_t kHelpSTPhoenix = 267;
constexpr std::int32_t kHelpC = 244;

}  // namespace

ITranslatorWindows& TranslatorWindows() { return translatorWindows.Get(); }

ITranslatorWindows* SetTranslatorWindows(ITranslatorWindows* windows) {
    return translatorWindows.Install(windows);
}

void ShowDialogHelp(TLanguage language) {
    switch (language) {
        case Lng_S7_300:
        case Lng_S7_400: UserInteraction().ShowHelp(kHelpS7); return;
        case Lng_ST_Phoenix: UserInteraction().ShowHelp(kHelpSTPhoenix); return;
        case Lng_Cpp:
        case Lng_C: UserInteraction().ShowHelp(kHelpC); return;
        default: break;
    }
    // Reached only through default, since the other cases return. The language indexes strLanguage
    // directly, so it must have an entry there.
    MessageDlg("No help for current Language \"" + std::string(strLanguage[language]) + "\".",
               mtCustom, {mbOK});
}

}  // namespace zelk
