// The login window: caption, capitals in the login, the masked password
// with the focus, and what OK and Cancel give back.

#include "projectdb/qt/password_dlg.h"
#include "projectdb/qt/project_db_windows.h"

#include "projectdb/db_zelk_data.h"
#include "projectdb/settings_folder.h"
#include "shared/qt/prompt_script.h"
#include "shared/qt/qt_test_environment.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace zelk {
namespace {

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
    TPromptScript script({{"PasswordDlg", [&](QWidget& form) {
                               caption = FindChild<QGroupBox>(form, "GroupBox")->title();
                               auto* login = FindChild<QLineEdit>(form, "edLogin");
                               auto* password = FindChild<QLineEdit>(form, "edPassword");
                               shownUser = login->text();
                               shownPassword = password->text();
                               passwordHasFocus = form.focusWidget() == password;
                               echo = password->echoMode();
                               login->clear();
                               QTest::keyClicks(login, "abc");
                               QTest::keyClicks(password, "s3cret");
                               FindChild<QPushButton>(form, "OKBtn")->click();
                           }}});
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

TEST(PasswordDlg, CancelAndEscapeLeaveUserAndPassword) {
    test::TSettingsFolder settings;
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape);
        TPromptScript script({{"PasswordDlg", [escape](QWidget& form) {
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
