#pragma once
// The "Database Options" window, the database set-up wizard: the access
// kind beside six pages (Start, Login, New login, Location, Server
// properties, Services) that the arrow keys "go left" and "go right" walk
// through, Close and Help. The logic is TNewProjectWizard's; the window
// shows its state after every action and passes the user's typing and
// clicks on. It closes with OK only when the create/register button
// accepted everything; Escape and Close cancel; closing otherwise is
// refused while the last check failed.
//
// The key button shows the server's properties, "Register user" registers
// the new login, and the service button of the Services page asks for its
// file and starts the back-up, restore or script run, whose lines stream
// into the progress memo. While a run goes on the window waits for it:
// closing it cancels the run and closes once the run has stopped. A failed
// script run shows the message window.

#include "projectdb/dialogs/new_project_wizard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <array>

namespace zelk {

class TNewProjectDlgForm final : public QDialog {
public:
    explicit TNewProjectDlgForm(QWidget* parent = nullptr);
    ~TNewProjectDlgForm() override;

    TNewProjectWizard& Wizard() { return FWizard; }
    const TNewProjectWizard& Wizard() const { return FWizard; }

    // Escape and Close: closes with Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildStartPage(QWidget& page);
    void BuildLoginPage(QWidget& page);
    void BuildNewLoginPage(QWidget& page);
    void BuildLocationPage(QWidget& page);
    void BuildServerPage(QWidget& page);
    void BuildServicesPage(QWidget& page);
    void Connect();

    // Runs an action of the wizard and shows what it left.
    template <typename Action>
    void Run(Action action) {
        action();
        ShowState();
    }
    // Shows the wizard's state in the controls, without echoing it back.
    void ShowState();
    // The browse button: the folder browser or the file dialog.
    void btnSearchDBNameClick();
    void btnCreateRegisterClick();
    // The service button: its file dialog (outside the automatic mode),
    // then the run.
    void btnBackUpClick();
    // The run reported: its lines, and its end.
    void DeliverService();
    // F1: the help of the field that has the focus, else of the page.
    void ShowHelp() const;

    TNewProjectWizard FWizard;

    QGroupBox FAccessKind;
    QButtonGroup FAccessKindButtons;
    QTabWidget FPageControl;
    std::array<QWidget*, DBPageCount> FPages{};
    QToolButton FGoLeft;
    QToolButton FGoRight;
    QPushButton FCancelBtn;
    QPushButton FHelpBtn;

    // Login.
    QLineEdit FUser;
    QLineEdit FPassword;
    QLineEdit FConfirmation;
    // New login.
    QCheckBox FNewUser;
    QLineEdit FFirstName;
    QLineEdit FLastName;
    QPushButton FRegisterUser;
    // Location.
    QLabel FLocationLabel;
    QLineEdit FDataBaseName;
    QToolButton FSearchDBName;
    QLineEdit FProjectName;
    QPushButton FCreateRegister;
    // Server properties.
    QCheckBox FRemoteServer;
    QComboBox FServer;
    QCheckBox FRegisterServer;
    QPushButton FRegisterServerBtn;
    QListWidget FProtocol;
    QPlainTextEdit FInformation;
    QPushButton FServiceKey;
    // Services.
    QPlainTextEdit FProgress;
    QLabel FFileLabel;
    QLineEdit FFileName;
    QPushButton FService;
    // The progress lines the memo shows.
    std::size_t FProgressShown = 0;
    // Closing waits for the run to stop.
    bool FCloseWhenStopped = false;
};

// Shows the wizard over the component with the values given (the open
// project's, a back-up to make); with OK gives back what to create or
// register and true.
bool ExecuteNewProjectDlg(TDBZelkData& data, TNewProjectValues& values);

}  // namespace zelk
