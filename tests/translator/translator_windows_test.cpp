/*
 * Checks the progress counters of a build, the windows the translator asks for input, and the help
 * shown for a target language. TBuilderProgress is tested first on its own, then through a builder
 * form that passes its calls on to one and reports button clicks as events. The windows come from
 * TranslatorWindows(), which gives quiet ones that refuse prompts until SetTranslatorWindows
 * installs others. That setting is shared by the whole program, so a test that changes it has to
 * put the former windows back. Help calls are recorded by a scripted user interaction that must
 * exist before the call.
 */
#include "translator/translator_windows.h"

#include "shared/interaction/scripted_user_interaction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

// A line above the last one adds the difference, the same line adds nothing, and a lower line
// starts a new text and adds its full number.
TEST(BuilderProgressTest, TotalCountsEachLineOnceAndRestartsWithANewText) {
    struct Case {
        const char* Name;
        std::vector<std::int32_t> Lines;
        std::int32_t Current;
        std::int32_t Total;
    };
    // For two members, 10, 20, 30 give 30; the drop to 5 adds 5, and 15 adds 10 more, in total 45.
    // For three texts, 3, 1, 2, 1 add 3, 1, 1 and 1, in total 6.
    const Case cases[] = {
        {"two members", {10, 20, 30, 5, 15}, 15, 45},
        {"line 0 after Clear", {0}, 0, 0},
        {"the same line again", {10, 10}, 10, 10},
        {"back to 0 starts a new text", {10, 0, 7}, 7, 17},
        {"three texts", {3, 1, 2, 1}, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TBuilderProgress progress;
        for (std::int32_t line : c.Lines)
            progress.SetCurrentLine(line);
        EXPECT_EQ(progress.LastLine(), c.Current);
        EXPECT_EQ(progress.TotalLines(), c.Total);
    }
}

TEST(BuilderProgressTest, ClearZeroesCountsAndLinesButKeepsTexts) {
    TBuilderProgress progress;
    progress.SetCaptionProj("Res1");
    progress.SetState("read from db: P1");
    progress.SetCurrentLine(30);
    // The Inc methods return the count after adding, so the first error gives 1 and the second 2.
    EXPECT_EQ(progress.IncErrors(), 1);
    EXPECT_EQ(progress.IncErrors(), 2);
    EXPECT_EQ(progress.IncWarnings(), 1);
    EXPECT_EQ(progress.IncHints(), 1);

    progress.Clear();
    EXPECT_EQ(progress.ErrorCount(), 0);
    EXPECT_EQ(progress.WarningCount(), 0);
    EXPECT_EQ(progress.HintCount(), 0);
    EXPECT_EQ(progress.LastLine(), 0);
    EXPECT_EQ(progress.TotalLines(), 0);
    EXPECT_EQ(progress.ProjectText(), "Res1");
    EXPECT_EQ(progress.StateText(), "read from db: P1");

    // A new text after Clear counts from 0 again.
    progress.SetCurrentLine(5);
    EXPECT_EQ(progress.TotalLines(), 5);
}

// OK is enabled in the done state alone, and Cancel in the other three: idle, compiling and
// broken.
TEST(BuilderProgressTest, ButtonsFollowTheState) {
    TBuilderProgress progress;
    struct Step {
        void (TBuilderProgress::*Action)();
        TBuilderState State;
        bool OK;
        bool Cancel;
    };
    EXPECT_EQ(progress.State(), bsIdle);
    EXPECT_FALSE(progress.OKEnabled());
    EXPECT_TRUE(progress.CancelEnabled());
    // The steps run in order on one object. The third shows that a finished build can be started
    // again, which disables OK and enables Cancel once more.
    const Step steps[] = {
        {&TBuilderProgress::StartCompiling, bsCompiling, false, true},
        {&TBuilderProgress::CompilingDone, bsDone, true, false},
        {&TBuilderProgress::StartCompiling, bsCompiling, false, true},
        {&TBuilderProgress::CompilingBreak, bsBroken, false, true},
    };
    for (const Step& s : steps) {
        (progress.*s.Action)();
        EXPECT_EQ(progress.State(), s.State);
        EXPECT_EQ(progress.OKEnabled(), s.OK);
        EXPECT_EQ(progress.CancelEnabled(), s.Cancel);
    }
}

TEST(TranslatorWindowsTest, QuietProgressKeepsCountsAndReportsItsButtons) {
    // No windows are installed at this point, so the form is the quiet one, which keeps its
    // progress without showing it.
    std::unique_ptr<IBuilderForm> form = TranslatorWindows().CreateBuilderForm();
    ASSERT_NE(form, nullptr);
    std::vector<std::string> closed;
    // The event passes the form itself as sender, so a handler can reach the progress without
    // holding the form.
    form->OnCloseOK = [&](IBuilderForm& sender) {
        EXPECT_EQ(&sender, form.get());
        closed.push_back("OK");
    };
    form->OnCloseCancel = [&](IBuilderForm& sender) {
        EXPECT_EQ(&sender, form.get());
        // The counts are cleared before the event.
        EXPECT_EQ(sender.Progress().ErrorCount(), 0);
        closed.push_back("Cancel");
    };

    form->StartCompiling();
    form->SetCaption("Compiling...");
    form->SetCaptionProj("Res1");
    form->SetState("Translate source tree");
    for (std::int32_t line : {10, 20, 30, 5, 15})
        form->SetCurrentLine(line);
    form->IncErrors();
    form->IncErrors();
    form->IncWarnings();
    // Refers to the form's own progress, so the checks after the clicks read the current counts
    // through it, not a snapshot.
    const TBuilderProgress& shown = form->Progress();
    EXPECT_EQ(shown.State(), bsCompiling);
    EXPECT_EQ(shown.Caption(), "Compiling...");
    EXPECT_EQ(shown.ProjectText(), "Res1");
    EXPECT_EQ(shown.StateText(), "Translate source tree");
    EXPECT_EQ(shown.TotalLines(), 45);
    EXPECT_EQ(shown.ErrorCount(), 2);
    EXPECT_EQ(shown.WarningCount(), 1);
    EXPECT_EQ(shown.HintCount(), 0);

    // Cancel reports its event but does not end the form: the build can still be set to done and
    // OK clicked after it, which gives the order in "closed".
    form->btnCancelClick();
    form->CompilingDone();
    form->btnOKClick();
    EXPECT_EQ(closed, (std::vector<std::string>{"Cancel", "OK"}));
    // The 45 lines counted above are gone, since a click clears the progress.
    EXPECT_EQ(shown.TotalLines(), 0);

    // Unassigned events are skipped.
    form->OnCloseOK = nullptr;
    form->btnOKClick();
    EXPECT_EQ(closed.size(), 2u);
}

// A quiet prompt returns false and leaves the caller's values as they were. The starting values
// are not empty, so a prompt that blanked or replaced them would be noticed.
TEST(TranslatorWindowsTest, QuietPromptsAnswerAsClosedWithoutOK) {
    std::string value = "W#16#xxxx";
    EXPECT_FALSE(TranslatorWindows().AskUserDefinedValue("Value of CP LADDR",
                                                         "NetPro: Properties of UDP connection",
                                                         "LADDR(replace the x)", value));
    EXPECT_EQ(value, "W#16#xxxx");
    std::string port = "4951";
    std::string ip = "127.0.0.1";
    EXPECT_FALSE(TranslatorWindows().AskConnOnlPres(port, ip));
    EXPECT_EQ(port, "4951");
    EXPECT_EQ(ip, "127.0.0.1");
}

TEST(TranslatorWindowsTest, InstalledWindowsAreUsedUntilRemoved) {
    // Its answers are the opposite of the quiet ones: prompts succeed and the form is null, so
    // each check below tells which windows are in use.
    class TAnswering final : public ITranslatorWindows {
    public:
        std::unique_ptr<IBuilderForm> CreateBuilderForm() override { return nullptr; }
        bool AskUserDefinedValue(const std::string&, const std::string&, const std::string&,
                                 std::string& Value) override {
            Value = "100";
            return true;
        }
        bool AskConnOnlPres(std::string&, std::string&) override { return true; }
    } answering;

    // The returned former windows must be kept and put back before the test ends, because
    // "answering" is a local object and a pointer to it must not stay installed.
    ITranslatorWindows* before = SetTranslatorWindows(&answering);
    std::string value;
    EXPECT_TRUE(TranslatorWindows().AskUserDefinedValue("", "", "Value in ms:", value));
    EXPECT_EQ(value, "100");
    // Setting returns what was installed until now, which proves that "answering" was the one in
    // use.
    EXPECT_EQ(SetTranslatorWindows(before), &answering);
    EXPECT_FALSE(TranslatorWindows().AskUserDefinedValue("", "", "Value in ms:", value));
    EXPECT_NE(TranslatorWindows().CreateBuilderForm(), nullptr);
}

TEST(DialogHelpTest, TopicByTargetLanguageElseAMessage) {
    struct Case {
        TLanguage Language;
        std::int32_t Topic;  // 0: the message instead
    };
    // Both STEP 7 languages share a topic, as do C and C++. Languages without a topic, including
    // the one for no language, lead to the message.
    const Case cases[] = {
        {Lng_S7_300, 261},         {Lng_S7_400, 261}, {Lng_ST_Phoenix, 267},
        {Lng_Cpp, 244},            {Lng_C, 244},      {Lng_S7_200, 0},
        {Lng_Structured_Text, 0},  {spr_none_Language, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(strLanguage[c.Language]);
        // Made anew for each case, so the recorded topics and messages come from a single call.
        // ShowDialogHelp gets no reference to it and finds it by itself.
        TScriptedUserInteraction ui;
        ShowDialogHelp(c.Language);
        if (c.Topic != 0) {
            EXPECT_EQ(ui.HelpShown(), std::vector<std::int32_t>{c.Topic});
            EXPECT_TRUE(ui.Shown().empty());
        } else {
            EXPECT_TRUE(ui.HelpShown().empty());
            // Stops the test when there is no message, since the checks below read the first
            // entry.
            ASSERT_EQ(ui.Shown().size(), 1u);
            EXPECT_EQ(ui.LastText(), std::string("No help for current Language \"") +
                                         strLanguage[c.Language] + "\".");
            EXPECT_EQ(ui.Shown()[0].Buttons, TMsgDlgButtons{mbOK});
        }
    }
    // The loop builds its expected text from strLanguage and would follow a change there; this
    // check fixes the wording, language name included, as a literal.
    TScriptedUserInteraction ui;
    ShowDialogHelp(Lng_S7_200);
    EXPECT_EQ(ui.LastText(), "No help for current Language \"S7-200\".");
}

}  // namespace
}  // namespace zelk
