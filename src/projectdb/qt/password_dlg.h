#pragma once
// The login window: a login name, typed in upper case, and a masked
// password, under a caption naming what the login is for (the project's
// alias). The caller sets the fields, shows the window modally and, after
// OK, reads them back. OK without a login name or without a password says
// so and leaves the window open.

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string>

namespace zelk {

class TPasswordDlg final : public QDialog {
public:
    explicit TPasswordDlg(QWidget* parent = nullptr);
    ~TPasswordDlg() override;

    std::string UserName;
    std::string Password;
    // The caption of the login's group; empty when none is given.
    std::string AliasName;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void OKBtnClick();

    QGroupBox FGroupBox;
    QLabel FLoginLabel;
    QLabel FPasswordLabel;
    QLineEdit FLogin;
    QLineEdit FPassword;
    QPushButton FOKBtn;
    QPushButton FCancelBtn;
};

// Shows the login window with the caption, the user name and the password;
// with OK gives back what was typed and true.
bool ExecutePasswordDlg(const std::string& caption, std::string& userName,
                        std::string& password);

}  // namespace zelk
