/*
 * Checks the progress window of a build, first through the form itself and then as a build drives
 * it through IBuilderForm. The fixture gives each test a new form and finds status panels and
 * buttons by object name, so renaming a widget breaks these tests. One separate test takes the
 * window from the installed ITranslatorWindows and cancels a running loop through the event queue.
 * The last test shows the form with long texts and checks clipping and resizing.
 */
#include "translator/qt/builder_form.h"
#include "translator/qt/qt_translator_windows.h"

#include "shared/qt/clipped_texts.h"
#include "shared/qt/qt_test_environment.h"
#include "test_paths.h"
#include "shared/interaction/scripted_user_interaction.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zelk {
namespace {

class BuilderFormTest : public ::testing::Test {
protected:
    // Looks up the bar first and the label inside it, because names such as Panel1 occur in
    // several bars. A missing bar or label gives "<no panel>", so the comparison fails with a
    // readable text instead of dereferencing null.
    QString Panel(const char* bar, int index) const {
        const auto* row = Form.findChild<QWidget*>(QString::fromLatin1(bar));
        const auto* panel =
            row ? row->findChild<QLabel*>(QStringLiteral("Panel%1").arg(index)) : nullptr;
        return panel ? panel->text() : QStringLiteral("<no panel>");
    }
    QPushButton* Button(const char* name) const {
        return Form.findChild<QPushButton*>(QString::fromLatin1(name));
    }

    TBuilderform Form;
};

TEST_F(BuilderFormTest, ShowsCurrentLineAndTheSumOverTexts) {
    // Within one text the total follows the line: 10, 20, 30 gives 30.
    for (std::int32_t line : {10, 20, 30}) Form.SetCurrentLine(line);
    EXPECT_EQ(Panel("StatusBarLines", 1), "30");
    EXPECT_EQ(Panel("StatusBarLines", 3), "30");
    // Falling from 30 to 5 means that a new text has begun, so the 30 is kept and the new lines
    // add to it: 30 + 15 = 45.
    for (std::int32_t line : {5, 15}) Form.SetCurrentLine(line);
    EXPECT_EQ(Panel("StatusBarLines", 1), "15");
    EXPECT_EQ(Panel("StatusBarLines", 3), "45");

    Form.Clear();
    // If Clear forgot only the current line, the total would still hold the 45 of the earlier
    // texts.
    Form.SetCurrentLine(0);
    EXPECT_EQ(Panel("StatusBarLines", 1), "0");
    EXPECT_EQ(Panel("StatusBarLines", 3), "0");
    EXPECT_EQ(Panel("StatusBarLines", 0), "Current Line:");
    EXPECT_EQ(Panel("StatusBarLines", 2), "Total Line:");
}

TEST_F(BuilderFormTest, EachCountIsShownAtItsOwnIncrementAndClearedWithTheRest) {
    // Panels 1, 3 and 5 show hints, warnings and errors. The increments are mixed, and panels that
    // must not have moved are read as well, so a count written to the wrong panel is noticed.
    Form.IncErrors();
    EXPECT_EQ(Panel("StatusBarHints", 5), "1");
    EXPECT_EQ(Panel("StatusBarHints", 3), "0");
    Form.IncWarnings();
    EXPECT_EQ(Panel("StatusBarHints", 3), "1");
    Form.IncErrors();
    EXPECT_EQ(Panel("StatusBarHints", 5), "2");
    EXPECT_EQ(Panel("StatusBarHints", 3), "1");
    EXPECT_EQ(Panel("StatusBarHints", 1), "0");
    Form.IncHints();
    EXPECT_EQ(Panel("StatusBarHints", 1), "1");

    // A new build must not start with the counts of the last one.
    Form.Clear();
    for (int i : {1, 3, 5}) EXPECT_EQ(Panel("StatusBarHints", i), "0") << i;
}

TEST_F(BuilderFormTest, TextsButtonsAndClosing) {
    EXPECT_EQ(Form.windowTitle(), "Compiling");
    // OK stays disabled until CompilingDone, which swaps the two buttons.
    EXPECT_FALSE(Button("btnOK")->isEnabled());
    EXPECT_TRUE(Button("btnCancel")->isEnabled());

    Form.StartCompiling();
    EXPECT_TRUE(Form.isVisible());
    Form.SetCaption("Compiling with Online Presentation");
    // 0xE4 is one Latin-1 character and not valid UTF-8 on its own, so the form has to read its
    // texts as Latin-1.
    Form.SetCaptionProj("Res\xe4");
    Form.SetState("read from db: P1");
    EXPECT_EQ(Form.windowTitle(), "Compiling with Online Presentation");
    EXPECT_EQ(Panel("StatusBarProjekt", 1), QString::fromLatin1("Res\xe4"));
    EXPECT_EQ(Panel("StatusBarState", 1), "read from db: P1");

    Form.CompilingDone();
    EXPECT_TRUE(Button("btnOK")->isEnabled());
    EXPECT_FALSE(Button("btnCancel")->isEnabled());

    std::vector<IBuilderForm*> senders;
    // Collecting the senders proves two things at once: the event came exactly once, and it
    // carried this form.
    Form.OnCloseOK = [&](IBuilderForm& sender) { senders.push_back(&sender); };
    // Raises a count first, so that the "0" read after the click shows that OK cleared it.
    Form.IncErrors();
    Button("btnOK")->click();
    EXPECT_EQ(senders, std::vector<IBuilderForm*>{&Form});
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(Panel("StatusBarHints", 5), "0");

    Form.StartCompiling();
    // CompilingDone had swapped the buttons earlier; after a restart and a break they must be back
    // in their starting state.
    Form.CompilingBreak();
    EXPECT_FALSE(Button("btnOK")->isEnabled());
    EXPECT_TRUE(Button("btnCancel")->isEnabled());
}

// A build as the compiler runs one: before every message it lets the windows
// process their events through the user interaction, and it stops at the
// first message after the progress window reported Cancel.
TEST(BuilderFormBuildTest, CancelStopsARunningBuildThroughTheUserInteraction) {
    TScriptedUserInteraction ui;
    // The queued click below is delivered only when Qt processes events. Without this hook the
    // loop would run through all 100 messages.
    ui.OnProcessMessages = [] { QCoreApplication::processEvents(); };
    TQtTranslatorWindows windows;
    ITranslatorWindows* before = SetTranslatorWindows(&windows);
    std::unique_ptr<IBuilderForm> form = TranslatorWindows().CreateBuilderForm();
    // Put back at once, before any ASSERT can leave the test, because the global pointer must not
    // outlive the local `windows`.
    SetTranslatorWindows(before);

    // IBuilderForm does not offer the widget side, so a cross-cast reaches it.
    auto* window = dynamic_cast<QWidget*>(form.get());
    ASSERT_NE(window, nullptr);
    QPushButton* cancel = window->findChild<QPushButton*>(QStringLiteral("btnCancel"));
    ASSERT_NE(cancel, nullptr);
    bool canceling = false;
    form->OnCloseCancel = [&](IBuilderForm&) { canceling = true; };

    form->StartCompiling();
    int messages = 0;
    for (int i = 1; i <= 100; ++i) {
        // Events come before the flag is read. The click queued at i = 3 is delivered here at i =
        // 4, and the loop ends before the fourth message is counted, which leaves 3.
        UserInteraction().ProcessMessages();
        if (canceling)
            break;
        form->SetCurrentLine(10 * i);
        ++messages;
        // The user presses Cancel while the third message is shown.
        if (i == 3)
            QMetaObject::invokeMethod(cancel, [cancel] { cancel->click(); }, Qt::QueuedConnection);
    }
    EXPECT_TRUE(canceling);
    EXPECT_EQ(messages, 3);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(form->Progress().TotalLines(), 0);
}

TEST_F(BuilderFormTest, ItsTextsShowWholeAtItsSizeAndItsValuesGrowWithIt) {
    Form.SetCaption("Compiling with Online Presentation");
    Form.SetCaptionProj("Pump_Plant_Configuration_One");
    Form.SetState("Translating PumpCtl (PRAP FB)");
    for (int i = 0; i < 5; ++i) Form.IncErrors();
    Form.SetCurrentLine(1234567);
    Form.show();
    // The layout has its real sizes only once the window is shown, so clipping is measured after
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    EXPECT_TRUE(test::SaveWindowImage(
        Form, QString::fromStdString(std::string(ZELK_BUILD_DIR) + "/test-output/BuilderForm"),
        QStringLiteral("Builderform")));
    EXPECT_EQ(test::ClippedTexts(Form), std::vector<std::string>{});

    // Made wider, the value panels take the room.
    auto* state = Form.findChild<QWidget*>(QStringLiteral("StatusBarState"))
                      ->findChild<QLabel*>(QStringLiteral("Panel1"));
    const int before = state->width();
    Form.resize(Form.width() + 200, Form.height());
    // Lets the layout apply the new size before the width is read again.
    QCoreApplication::processEvents();
    // The value panel gets the whole 200 pixels, so the caption panel beside it keeps its width.
    EXPECT_EQ(state->width(), before + 200);
}

}  // namespace
}  // namespace zelk
