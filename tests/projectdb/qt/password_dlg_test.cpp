// The login window: caption, capitals in the login, the masked password
// with the focus, and what OK and Cancel give back.

#include "projectdb/qt/password_dlg.h"
#include "projectdb/qt/project_db_windows.h"

#include "projectdb/db_zelk_data.h"
#include "projectdb/message_recorder.h"
#include "projectdb/settings_folder.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/qt/prompt_script.h"
#include "shared/qt/qt_test_environment.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

// Drives the login window through TPromptScript entries, each naming a form and holding the steps
// to run on it while the call that opened it is still waiting. What a step reads from the form
// goes into locals of the test, and these are compared once the call has returned. The path is
// taken whole, through CheckUser with the windows installed, and in parts: ExecutePasswordDlg
// called directly, and CheckUser with its LoginDialog replaced by a function that opens no window.
// User and password go in and come back through the same two strings, so their starting values
// matter to the checks.
TEST(PasswordDlg, TheLoginComesBackInCapitalsWithThePasswordTyped) {
    test::TSettingsFolder settings;
    TDBZelkData data;
    InstallProjectDbWindows(data);
    data.AliasName = "Plant 4";
    QString caption;
    QString shownUser;
    QString shownPassword;
    bool passwordHasFocus = false;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    // The script has to exist before CheckUser is called, because the call returns only after the
    // window has closed.
    TPromptScript script({{"PasswordDlg", [&](QWidget& form) {
                               caption = FindChild<QGroupBox>(form, "GroupBox")->title();
                               auto* login = FindChild<QLineEdit>(form, "edLogin");
                               auto* password = FindChild<QLineEdit>(form, "edPassword");
                               // The login and the password are read as the window opened with
                               // them, before the steps below change them.
                               shownUser = login->text();
                               shownPassword = password->text();
                               passwordHasFocus = form.focusWidget() == password;
                               echo = password->echoMode();
                               login->clear();
                               // The keys are sent one by one, as a user would type them: "abc"
                               // goes in and "ABC" has to come back.
                               QTest::keyClicks(login, "abc");
                               QTest::keyClicks(password, "s3cret");
                               FindChild<QPushButton>(form, "OKBtn")->click();
                           }}});
    // The lower case "guest" has to be shown as "GUEST", while "old" must not appear in the
    // password field at all.
    std::string user = "guest";
    std::string password = "old";
    EXPECT_TRUE(data.CheckUser(user, password));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(caption, "Plant 4");
    EXPECT_EQ(shownUser, "GUEST");
    EXPECT_EQ(shownPassword, "");  // the login starts without a password
    EXPECT_TRUE(passwordHasFocus);
    EXPECT_EQ(echo, QLineEdit::Password);
    EXPECT_EQ(user, "ABC");
    EXPECT_EQ(password, "s3cret");
}

// OK without a password or without a login name says what is missing and
// keeps the window open; typed in, OK gives both back.
TEST(PasswordDlg, OKRefusesAnEmptyPasswordOrLoginWithAMessage) {
    test::TSettingsFolder settings;
    const struct {
        const char* Login;
        const char* Password;
        const char* Message;
        const char* Missing;  // typed in afterwards
    } cases[] = {{"OWNER", "", LoginPasswordMissing, "pw"},
                 {"", "pw", LoginNameMissing, "OWNER"}};
    // In the first case OWNER is entered without a password, the first OK is refused and "pw" is
    // typed before the second. In the second case the login is the empty one and gets "OWNER".
    // Both therefore end with OWNER and pw.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        // A new recorder for each case lets the count of shown messages start at zero.
        TScriptedUserInteraction ui;
        bool stayed = false;
        QString focused;
        TPromptScript script({{"PasswordDlg", [&](QWidget& form) {
                                   auto* login = FindChild<QLineEdit>(form, "edLogin");
                                   auto* password = FindChild<QLineEdit>(form, "edPassword");
                                   // The window opens with the user name passed in, so without the
                                   // clear the first case would type a second OWNER behind it.
                                   login->clear();
                                   QTest::keyClicks(login, c.Login);
                                   QTest::keyClicks(password, c.Password);
                                   FindChild<QPushButton>(form, "OKBtn")->click();
                                   // Taken between the two clicks on OK, the only moment at which
                                   // a refused OK can be told from an accepted one.
                                   stayed = form.isVisible();
                                   // Without a focused widget the name stays empty, and the
                                   // comparison below fails instead of the test crashing.
                                   focused = form.focusWidget() != nullptr
                                                 ? form.focusWidget()->objectName()
                                                 : QString();
                                   QTest::keyClicks(*c.Login == '\0' ? login : password,
                                                    c.Missing);
                                   FindChild<QPushButton>(form, "OKBtn")->click();
                               }}});
        std::string user = c.Login;
        std::string password;
        EXPECT_TRUE(ExecutePasswordDlg("Plant", user, password));
        EXPECT_TRUE(script.Done());
        EXPECT_TRUE(stayed);
        // Exactly one message means that the second OK raised none. It is an ASSERT because
        // front() below needs an element.
        ASSERT_EQ(ui.Shown().size(), 1u);
        EXPECT_EQ(ui.LastText(), c.Message);
        EXPECT_EQ(ui.Shown().front().Kind, mtError);
        EXPECT_EQ(focused, *c.Login == '\0' ? "edLogin" : "edPassword");
        EXPECT_EQ(user, "OWNER");
        EXPECT_EQ(password, "pw");
    }
}

// A login dialog that gives back no password opens nothing: the error
// line says why.
TEST(PasswordDlg, TheComponentRefusesALoginWithoutPassword) {
    TDBZelkData data;
    std::vector<std::string> lines;
    data.OnMessages = test::RecordTexts(lines);
    // Answers true, as if OK had been pressed, but with an empty password. CheckUser then has to
    // give false and leave the caller's "old" untouched.
    data.LoginDialog = [](const std::string&, std::string& user, std::string& password) {
        user = "OWNER";
        password.clear();
        return true;
    };
    std::string user = "OWNER";
    std::string password = "old";
    EXPECT_FALSE(data.CheckUser(user, password));
    EXPECT_EQ(password, "old");
    ASSERT_FALSE(lines.empty());
    // The std::string is needed because two C strings cannot be joined with a plus.
    EXPECT_EQ(lines.back(), std::string("[Error] ") + LoginPasswordMissing);
}

TEST(PasswordDlg, CancelAndEscapeLeaveUserAndPassword) {
    test::TSettingsFolder settings;
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape);
        TPromptScript script({{"PasswordDlg", [escape](QWidget& form) {
                                   // Changes the login first, so that the test can tell a dropped
                                   // entry from one that was never made.
                                   QTest::keyClicks(FindChild<QLineEdit>(form, "edLogin"), "x");
                                   if (escape)
                                       QTest::keyClick(&form, Qt::Key_Escape);
                                   else
                                       FindChild<QPushButton>(form, "CancelBtn")->click();
                               }}});
        std::string user = "OWNER";
        std::string password = "pw";
        EXPECT_FALSE(ExecutePasswordDlg("", user, password));
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(user, "OWNER");
        EXPECT_EQ(password, "pw");
    }
}

}  // namespace
}  // namespace zelk
