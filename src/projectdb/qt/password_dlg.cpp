/*
 * Asks for a login name and a password in a modal window. ExecutePasswordDlg puts the caller's
 * values into the public strings and runs the window; showing it copies them into the fields. OK
 * copies the fields back only when both are filled, and the caller's strings change only after
 * that.
 */
#include "projectdb/qt/password_dlg.h"

#include "projectdb/db_zelk_data.h"
#include "projectdb/qt/upper_case_validator.h"
#include "shared/interaction/user_interaction.h"
#include "shared/qt/form_position.h"
#include "shared/qt/latin1_text.h"
#include "shared/qt/text_field_guard.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>

namespace zelk {

namespace {

constexpr std::int32_t PasswordHelpContext = 77;

}  // namespace

// The group box is the first member, so it exists before the widgets that take it as parent and is
// destroyed after them.
TPasswordDlg::TPasswordDlg(QWidget* parent)
    : QDialog(parent),
      FGroupBox(QStringLiteral("PASSWORD QUERY"), this),
      FLoginLabel(QStringLiteral("LOGIN"), &FGroupBox),
      FPasswordLabel(QStringLiteral("PASSWORD"), &FGroupBox),
      FLogin(&FGroupBox),
      FPassword(&FGroupBox),
      FOKBtn(QStringLiteral("OK"), this),
      FCancelBtn(QStringLiteral("Cancel"), this) {
    setObjectName(QStringLiteral("PasswordDlg"));
    setWindowTitle(QStringLiteral("Login"));
    FGroupBox.setObjectName(QStringLiteral("GroupBox"));
    FLogin.setObjectName(QStringLiteral("edLogin"));
    FLogin.setValidator(new TUpperCaseValidator(&FLogin));
    FPassword.setObjectName(QStringLiteral("edPassword"));
    FPassword.setEchoMode(QLineEdit::Password);
    FLoginLabel.setBuddy(&FLogin);
    FPasswordLabel.setBuddy(&FPassword);
    FOKBtn.setObjectName(QStringLiteral("OKBtn"));
    FOKBtn.setDefault(true);
    FCancelBtn.setObjectName(QStringLiteral("CancelBtn"));

    auto* fields = new QGridLayout(&FGroupBox);
    fields->addWidget(&FLoginLabel, 0, 0);
    fields->addWidget(&FLogin, 0, 1);
    fields->addWidget(&FPasswordLabel, 1, 0);
    fields->addWidget(&FPassword, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(&FOKBtn);
    buttons->addWidget(&FCancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&FGroupBox);
    layout->addLayout(buttons);
    resize(300, 150);

    connect(&FOKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(&FCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this,
            [] { UserInteraction().ShowHelp(PasswordHelpContext); });
    GuardTextFields(*this);
    // Follows resize, so that 300 by 150 is only the starting size and does not overwrite what is
    // loaded.
    LoadFormPosition(this, FormPositionKey);
}

// Saved here, while the window and its member widgets still exist, under the key the constructor
// loads from.
TPasswordDlg::~TPasswordDlg() { SaveFormPositionOnClose(this, FormPositionKey); }

void TPasswordDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// Runs at every showEvent, so text typed but not taken over by OK gives way to the public strings.
void TPasswordDlg::FormShow() {
    FGroupBox.setTitle(FromLatin1(AliasName));
    FLogin.setText(FromLatin1(UserName));
    FPassword.setText(FromLatin1(Password));
    FPassword.setFocus();
}

void TPasswordDlg::OKBtnClick() {
    // The window stays open until both are typed in.
    if (FLogin.text().isEmpty() || FPassword.text().isEmpty()) {
        // The login name comes first: with both fields empty, the message and the focus go to it.
        QLineEdit& missing = FLogin.text().isEmpty() ? FLogin : FPassword;
        MessageDlg(FLogin.text().isEmpty() ? LoginNameMissing : LoginPasswordMissing, mtError,
                   mbOKOnly());
        missing.setFocus();
        return;
    }
    // Both strings must be set before accept, because ExecutePasswordDlg reads them once exec
    // returns.
    Password = ToLatin1(FPassword.text());
    UserName = ToLatin1(FLogin.text());
    accept();
}

// The strings are set before exec because the fields are filled on showing. After Cancel the
// caller's userName and password stay as they were.
bool ExecutePasswordDlg(const std::string& caption, std::string& userName,
                        std::string& password) {
    TPasswordDlg dialog(QApplication::activeWindow());
    dialog.AliasName = caption;
    dialog.UserName = userName;
    dialog.Password = password;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    userName = dialog.UserName;
    password = dialog.Password;
    return true;
}

}  // namespace zelk
