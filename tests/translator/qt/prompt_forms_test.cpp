/*
 * Checks the translator's two prompts: where they reappear, which help they give and which values
 * they hand back. Window places go through QSettings into a temporary folder, so a prompt built
 * later in a test finds what an earlier one stored. The modal calls block until their dialog
 * closes, so each test queues the user's actions with WhenShown before it asks, and the dialog's
 * own event loop runs them. Texts cross the interface as Latin-1 bytes in std::string.
 */
#include "translator/qt/prompt_forms.h"
#include "translator/qt/qt_translator_windows.h"

#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/qt/qt_test_environment.h"
#include "shared/qt/window_helpers.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace zelk {
namespace {

// Every test keeps its window positions in a folder of its own.
class PromptFormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running, so no prompt is tried without
        // a folder for its settings.
        ASSERT_TRUE(Dir.isValid());
        // Has to run before a prompt builds its QSettings, since setPath does not change objects
        // that exist already.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Dir.path());
    }
    // The help test changes the project language, which is global and would carry over into later
    // tests.
    void TearDown() override { Globals().Reset(); }

    QTemporaryDir Dir;
};

struct PromptKind {
    const char* Name;
    // A factory rather than an object, because the place is stored and restored across separate
    // lifetimes of the same prompt.
    std::function<std::unique_ptr<TPromptForm>()> Create;
};

const PromptKind Prompts[] = {
    {"UserDefinedValue", [] { return std::make_unique<TUserDefinedValue>(); }},
    {"ConnOnlPres", [] { return std::make_unique<TConnOnlPres>(); }},
};

TEST_F(PromptFormsTest, PromptsKeepTheirPlaceAndComeBackOnScreen) {
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // The test moves a prompt to x = 5000 and counts on that lying beyond the right edge.
    ASSERT_LT(screen.width(), 5000);
    for (const PromptKind& kind : Prompts) {
        SCOPED_TRACE(kind.Name);
        {
            // The inner block destroys this form before the next one is built, so the next can
            // know the place only from the settings.
            auto form = kind.Create();
            EXPECT_EQ(form->objectName(), kind.Name);
            form->move(100, 120);
            form->resize(250, 110);
        }
        {
            auto form = kind.Create();
            EXPECT_EQ(form->pos(), QPoint(100, 120));
            EXPECT_EQ(form->size(), QSize(250, 110));
            // Off screen in x only. The next form comes back at (0, 40): x is pulled in and the
            // valid y is kept.
            form->move(5000, 40);
        }
        auto form = kind.Create();
        EXPECT_EQ(form->pos(), QPoint(0, 40));
    }
    // The two prompts keep independent places.
    auto value = std::make_unique<TUserDefinedValue>();
    value->move(10, 20);
    // Destroyed before the connection prompt is built; if both shared one entry, that prompt would
    // open at (10, 20) instead of (0, 40).
    value.reset();
    EXPECT_EQ(TConnOnlPres().pos(), QPoint(0, 40));
}

TEST_F(PromptFormsTest, HelpByTargetLanguage) {
    for (const PromptKind& kind : Prompts) {
        SCOPED_TRACE(kind.Name);
        auto form = kind.Create();
        auto* help = form->findChild<QPushButton*>(QStringLiteral("HelpButton"));
        ASSERT_NE(help, nullptr);

        // Made anew for each prompt, so the recorded messages and help contexts belong to this
        // prompt alone.
        TScriptedUserInteraction ui;
        Globals().ProjectLanguage = Lng_S7_200;
        help->click();
        EXPECT_EQ(ui.LastText(), "No help for current Language \"S7-200\".");
        Globals().ProjectLanguage = Lng_S7_400;
        help->click();
        EXPECT_EQ(ui.HelpShown(), std::vector<std::int32_t>{261});
        // Still one message, the one for S7-200: opening the help added none.
        EXPECT_EQ(ui.Shown().size(), 1u);
    }
}

// Runs `act` on the prompt once it is shown modally. Should another window
// be the modal one, it is closed, so that the test fails instead of waiting.
void WhenShown(const char* name, std::function<void(QWidget&)> act) {
    // Queued, so it runs only when an event loop turns, which is inside the modal call that
    // follows. `act` is copied because WhenShown has returned by then; the test's locals that
    // `act` refers to are still alive while the prompt blocks.
    QMetaObject::invokeMethod(
        qApp,
        [name, act] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || modal->objectName() != QLatin1String(name)) {
                ADD_FAILURE() << name << " is not the modal window";
                if (modal != nullptr)
                    modal->close();
                // Leaves without calling `act`, which would search the wrong window, or none, for
                // its fields.
                return;
            }
            act(*modal);
        },
        Qt::QueuedConnection);
}

TEST_F(PromptFormsTest, ValuePromptShowsTheQuestionAndGivesTheEnteredValue) {
    TQtTranslatorWindows windows;
    QString shownLabel;
    QString shownValue;
    QString shownCaption;
    WhenShown("UserDefinedValue", [&](QWidget& form) {
        shownCaption = form.windowTitle();
        shownLabel = FindChild<QLabel>(form, "ValLabel")->text();
        auto* edit = FindChild<QLineEdit>(form, "InsertValue");
        shownValue = edit->text();
        // The byte 0xB5 has to survive the way from the edit field back into the std::string as
        // one byte.
        edit->setText(QString::fromLatin1("W#16#0100\xb5"));
        FindChild<QPushButton>(form, "BitBtn1")->click();
    });
    // Both input and output: it fills the field at the start and receives the text on OK.
    std::string value = "W#16#xxxx";
    EXPECT_TRUE(windows.AskUserDefinedValue("Value of CP LADDR",
                                            "NetPro: Properties of UDP connection",
                                            "LADDR(replace the x)", value));
    EXPECT_EQ(shownCaption, "Value of CP LADDR");
    EXPECT_EQ(shownLabel, "LADDR(replace the x)");
    EXPECT_EQ(shownValue, "W#16#xxxx");
    EXPECT_EQ(value, "W#16#0100\xb5");

    // Closed without OK: the value stays.
    WhenShown("UserDefinedValue", [](QWidget& form) {
        // Changes the field before closing, so the unchanged `value` shows that the entered text
        // was dropped.
        FindChild<QLineEdit>(form, "InsertValue")->setText(QStringLiteral("12"));
        form.close();
    });
    EXPECT_FALSE(windows.AskUserDefinedValue("Online Presentation Interval", "", "Value in ms:",
                                             value));
    EXPECT_EQ(value, "W#16#0100\xb5");
}

TEST_F(PromptFormsTest, ConnectionPromptStartsWithTheGivenAddressAndGivesTheEnteredOne) {
    TQtTranslatorWindows windows;
    QString shownPort;
    QString shownIP;
    WhenShown("ConnOnlPres", [&](QWidget& form) {
        shownPort = FindChild<QLineEdit>(form, "PortLabel")->text();
        shownIP = FindChild<QLineEdit>(form, "IP")->text();
        // Both fields get new and different texts, so a mix-up of port and address would show.
        FindChild<QLineEdit>(form, "PortLabel")->setText(QStringLiteral("5000"));
        FindChild<QLineEdit>(form, "IP")->setText(QStringLiteral("192.168.0.10"));
        FindChild<QPushButton>(form, "BitBtn1")->click();
    });
    std::string port = "4951";
    std::string ip = "127.0.0.1";
    EXPECT_TRUE(windows.AskConnOnlPres(port, ip));
    EXPECT_EQ(shownPort, "4951");
    EXPECT_EQ(shownIP, "127.0.0.1");
    EXPECT_EQ(port, "5000");
    EXPECT_EQ(ip, "192.168.0.10");
}

TEST_F(PromptFormsTest, OKGivesTheEventAndClearEmptiesTheFields) {
    TConnOnlPres connection;
    TPromptForm* sender = nullptr;
    connection.OnOK = [&](TPromptForm& form) { sender = &form; };
    connection.show();
    // The prompt was opened with show(), which does not block, so the click is handled before the
    // next line.
    FindChild<QPushButton>(connection, "BitBtn1")->click();
    EXPECT_EQ(sender, &connection);
    EXPECT_EQ(connection.result(), QDialog::Accepted);
    EXPECT_FALSE(connection.isVisible());
    // Until Clear, the fields hold the texts the prompt was built with.
    EXPECT_EQ(connection.Port(), "Port Label");
    EXPECT_EQ(connection.IP(), "IP");
    connection.Clear();
    EXPECT_EQ(connection.Port(), "");
    EXPECT_EQ(connection.IP(), "");

    TUserDefinedValue value;
    EXPECT_EQ(value.Value(), "Insert Value here");
    value.Clear();
    EXPECT_EQ(value.Value(), "");
}

}  // namespace
}  // namespace zelk
