// The user interaction of the windowed programs: message boxes by kind and
// buttons, Help that leaves the box open, the busy cursor, pending events.

#include "shared/qt/qt_user_interaction.h"

#include "shared/qt/prompt_script.h"
#include "shared/qt/qt_test_environment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace zelk {
namespace {

// What a box showed, copied while it was open, so that the test can compare it after MessageDlg
// has returned.
struct TBoxSeen {
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QString Caption;
    QString Text;
    QStringList Buttons;
};

// The cast is unchecked, so only a QMessageBox may be passed; the script steps ensure this by the
// object name they wait for. Buttons are listed by object name and sorted, because their order on
// screen depends on the platform's style.
TBoxSeen Look(QWidget& form) {
    auto& box = static_cast<QMessageBox&>(form);
    TBoxSeen seen{box.icon(), box.windowTitle(), box.text(), {}};
    for (QAbstractButton* button : box.buttons())
        seen.Buttons << button->objectName();
    seen.Buttons.sort();
    return seen;
}

TEST(QtUserInteraction, TheBoxShowsItsKindAndTheTextAsItIs) {
    // The mtCustom case expects the application's name as its caption, so it has to be set before
    // that box opens.
    QCoreApplication::setApplicationName(QStringLiteral("ZELK"));
    struct TCase {
        TMsgDlgType Kind;
        QMessageBox::Icon Icon;
        const char* Caption;
    };
    const TCase cases[] = {
        {mtWarning, QMessageBox::Warning, "Warning"},
        {mtError, QMessageBox::Critical, "Error"},
        {mtInformation, QMessageBox::Information, "Information"},
        {mtConfirmation, QMessageBox::Question, "Confirm"},
        {mtCustom, QMessageBox::NoIcon, "ZELK"},
    };
    TQtUserInteraction ui;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Caption);
        TBoxSeen seen;
        // The script has to exist before MessageDlg is called, since that call returns only when
        // the box closes. The script's timer runs inside the box's event loop, takes the copy and
        // then clicks OK.
        TPromptScript script({{"MessageDlg", [&](QWidget& box) {
                                   seen = Look(box);
                                   FindChild<QAbstractButton>(box, "OK")->click();
                               }}});
        // Latin-1 text, the design's line breaks, and what looks like markup.
        EXPECT_EQ(ui.MessageDlg("Gr\xf6\xdf" "e <b>1</b>\n\rTwo\r\nThree", c.Kind, mbOKOnly(), 0),
                  mrOk);
        // An empty script proves that a box really opened; a result returned without one would
        // leave the step behind.
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(seen.Icon, c.Icon);
        EXPECT_EQ(seen.Caption, QString::fromLatin1(c.Caption));
        // The bytes F6 and DF arrive as the letters they stand for in Latin-1. Both \"\\n\\r\" and
        // \"\\r\\n\" turn into a single line break, and the tags stay visible as text.
        EXPECT_EQ(seen.Text, QString::fromUtf8("Größe <b>1</b>\nTwo\nThree"));
        EXPECT_EQ(seen.Buttons, QStringList{QStringLiteral("OK")});
    }
}

TEST(QtUserInteraction, ButtonsGiveTheirResultsWithEnterAndEscapeAsTheClassLibrarysBox) {
    struct TCase {
        const char* Name;
        TMsgDlgButtons Buttons;
        std::function<void(QWidget&)> Press;
        TModalResult Result;
    };
    // Makes a step that presses the button with this object name. The name is captured as a
    // pointer, so it has to outlive the script, as a string literal does.
    const auto click = [](const char* name) {
        return [name](QWidget& box) { FindChild<QAbstractButton>(box, name)->click(); };
    };
    // The key goes to the box and not to a button, so the box's own choice of default and escape
    // button decides the result.
    const auto key = [](Qt::Key k) { return [k](QWidget& box) { QTest::keyClick(&box, k); }; };
    // Escape gives Cancel where there is one, otherwise No, and OK when that stands alone. Enter
    // prefers OK to Yes whatever the order in the set: with Yes, OK and Cancel it gives mrOk, and
    // with Yes and No it gives mrYes. An empty set still needs a button to close the box, and gets
    // OK.
    const TCase cases[] = {
        {"No of three", mbYesNoCancel(), click("No"), mrNo},
        {"Escape is Cancel", mbYesNoCancel(), key(Qt::Key_Escape), mrCancel},
        {"Escape is No without Cancel", mbYesNo(), key(Qt::Key_Escape), mrNo},
        {"Escape is OK alone", mbOKOnly(), key(Qt::Key_Escape), mrOk},
        {"Enter is Yes", mbYesNo(), key(Qt::Key_Return), mrYes},
        {"Enter is OK before Yes", {mbYes, mbOK, mbCancel}, key(Qt::Key_Return), mrOk},
        {"Enter is Retry", {mbAbort, mbRetry, mbIgnore}, key(Qt::Key_Return), mrRetry},
        {"Ignore", {mbAbort, mbRetry, mbIgnore}, click("Ignore"), mrIgnore},
        {"All", {mbAll, mbNoToAll, mbYesToAll}, click("All"), mrAll},
        {"No to all", {mbAll, mbNoToAll, mbYesToAll}, click("NoToAll"), mrNoToAll},
        {"Yes to all", {mbAll, mbNoToAll, mbYesToAll}, click("YesToAll"), mrYesToAll},
        {"An empty set is OK", {}, click("OK"), mrOk},
    };
    TQtUserInteraction ui;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TPromptScript script({{"MessageDlg", c.Press}});
        // This calls the free function, not the member of ui, and the script still has to meet a
        // box named MessageDlg.
        EXPECT_EQ(MessageDlg("Question?", mtConfirmation, c.Buttons), c.Result);
        EXPECT_TRUE(script.Done());
    }
}

TEST(QtUserInteraction, HelpOpensTheContextThroughTheHookAndTheBoxStays) {
    TQtUserInteraction ui;
    std::vector<std::int32_t> opened;
    std::vector<QStringList> buttons;
    // Two steps for one box. The first presses Help, which must leave the box open, and the second
    // finds the same box again and cancels it. Its Cancel gives the result of the whole call.
    TPromptScript script({{"MessageDlg",
                           [&](QWidget& box) {
                               buttons.push_back(Look(box).Buttons);
                               FindChild<QAbstractButton>(box, "Help")->click();
                               // The script marks a window as answered before it runs a step.
                               // Without clearing that mark it would skip the box from then on,
                               // and MessageDlg would not return.
                               TPromptScript::AnswerAgain(box);
                           }},
                          {"MessageDlg", [&](QWidget& box) {
                               buttons.push_back(Look(box).Buttons);
                               FindChild<QAbstractButton>(box, "Cancel")->click();
                           }}});
    ui.OnShowHelp = [&](std::int32_t context) { opened.push_back(context); };
    EXPECT_EQ(ui.MessageDlg("Delete?", mtWarning, {mbOK, mbCancel, mbHelp}, 208), mrCancel);
    EXPECT_TRUE(script.Done());
    // One click must call the hook exactly once, with the context given to MessageDlg.
    EXPECT_EQ(opened, std::vector<std::int32_t>{208});
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[1], (QStringList{"Cancel", "Help", "OK"}));

    // Without a help viewer, help shows nothing.
    ui.OnShowHelp = nullptr;
    // The hook is empty now, so ShowHelp has to check it before calling; the count staying at 1
    // shows that the earlier handler is no longer reached.
    ui.ShowHelp(77);
    EXPECT_EQ(opened.size(), 1u);
}

// A box opens over the modal dialog the user works in, also right after
// another box closed (when no window is active), and over the main window
// when no dialog is open: never behind a modal dialog.
TEST(QtUserInteraction, ABoxOpensOverTheModalDialogEvenRightAfterAnotherBox) {
    TQtUserInteraction ui;
    QWidget main;
    main.setObjectName(QStringLiteral("Main"));
    main.show();

    struct TCase {
        const char* Name;
        // What runs while the dialog is open (or with none open).
        bool InDialog;
        int Boxes;
        // The object name of the window expected as the parent of each box in the case.
        const char* Owner;
    };
    const TCase cases[] = {
        {"one box over the dialog", true, 1, "Dialog"},
        {"the second box right after the first", true, 2, "Dialog"},
        {"without a dialog over the main window", false, 1, "Main"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> owners;
        std::deque<TPromptScript::TStep> steps;
        // Makes a new step for each box, as a step is used up by one window. It notes the parent's
        // name before the click closes the box; a box without a parent is noted as \"none\", which
        // matches no case.
        const auto boxStep = [&owners]() -> TPromptScript::TStep {
            return {"MessageDlg", [&owners](QWidget& box) {
                        owners.push_back(box.parentWidget() != nullptr
                                             ? box.parentWidget()->objectName().toStdString()
                                             : std::string("none"));
                        FindChild<QAbstractButton>(box, "OK")->click();
                    }};
        };
        const auto boxes = [&] {
            for (int box = 0; box < c.Boxes; ++box)
                ui.MessageDlg("The name is refused.", mtError, mbOKOnly(), 0);
        };
        if (c.InDialog) {
            QDialog dialog(&main);
            dialog.setObjectName(QStringLiteral("Dialog"));
            // The boxes open from the dialog's own loop, as a command of the
            // dialog opens them.
            steps.push_back({"Dialog", [&](QWidget&) {
                                 // Opening the boxes from a zero timer lets the script's step
                                 // return first, so that the script is free to answer them. The
                                 // second box follows in the same call, before control returns to
                                 // the dialog's loop. Rejecting the dialog after the last box ends
                                 // exec below.
                                 QTimer::singleShot(0, &dialog, [&] {
                                     boxes();
                                     dialog.reject();
                                 });
                             }});
            // The dialog becomes modal first, so its step stands in front and the steps for the
            // boxes follow.
            for (int box = 0; box < c.Boxes; ++box)
                steps.push_back(boxStep());
            // The script takes a copy of the steps, so they have to be complete by now.
            TPromptScript script(steps);
            dialog.exec();
            EXPECT_TRUE(script.Done());
        } else {
            // One step is enough, as the only case without a dialog opens a single box. A case
            // with more boxes would need a step for each.
            steps.push_back(boxStep());
            TPromptScript script(steps);
            boxes();
            EXPECT_TRUE(script.Done());
        }
        // Compares the number of boxes as well as their parents: two boxes over the dialog must
        // give \"Dialog\" twice.
        EXPECT_EQ(owners, std::vector<std::string>(static_cast<std::size_t>(c.Boxes), c.Owner));
    }
}

// A box that names a help context always offers Help.
TEST(QtUserInteraction, ABoxWithAHelpContextOffersHelp) {
    TQtUserInteraction ui;
    QStringList buttons;
    TPromptScript script({{"MessageDlg", [&](QWidget& box) {
                               buttons = Look(box).Buttons;
                               FindChild<QAbstractButton>(box, "OK")->click();
                           }}});
    EXPECT_EQ(ui.MessageDlg("No language selected! Click HELP.", mtError, mbOKOnly(), 149),
              mrOk);
    EXPECT_TRUE(script.Done());
    // The set passed in holds only OK, so Help can come only from the context 149. With a context
    // of 0, the first test expects OK alone.
    EXPECT_EQ(buttons, (QStringList{"Help", "OK"}));
}

TEST(QtUserInteraction, BusyCursorNestsAndPendingEventsRun) {
    {
        TQtUserInteraction ui;
        // While it lives, the object is the one that UserInteraction returns, with no separate
        // registration by the caller.
        EXPECT_EQ(&UserInteraction(), &ui);
        ui.EndBusy();  // without BeginBusy: nothing to restore
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        {
            // Both objects end with this block, and each has to undo its own share: a cursor still
            // set afterwards would mean that the nested calls are not balanced.
            TBusyCursor outer;
            TBusyCursor inner;
            ASSERT_NE(QApplication::overrideCursor(), nullptr);
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);

        bool ran = false;
        // A queued call runs only when events are processed, so the flag shows that
        // ProcessMessages did so.
        QMetaObject::invokeMethod(qApp, [&] { ran = true; }, Qt::QueuedConnection);
        UserInteraction().ProcessMessages();
        EXPECT_TRUE(ran);

        // Going while busy gives the cursor back.
        ui.BeginBusy();
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Once the object is gone, UserInteraction must still return something that can be used, but
    // no longer a TQtUserInteraction.
    EXPECT_EQ(dynamic_cast<TQtUserInteraction*>(&UserInteraction()), nullptr);
}

}  // namespace
}  // namespace zelk
