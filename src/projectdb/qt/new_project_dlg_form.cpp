/*
 * Puts the state of a project wizard, FWizard, on a window of tabbed pages and hands the user's
 * input back to it. The constructor builds the pages and then Connect wires them: most typed text
 * goes straight into the wizard's fields, while other actions become wizard calls made through
 * Run. ShowState works the other way, copying the wizard's view and fields into the widgets with
 * signals blocked. Service progress arrives by a queued DeliverService, and a close requested
 * during a run waits in FCloseWhenStopped until the run stops. ExecuteNewProjectDlg fills the
 * wizard, shows the window and copies the results out after OK.
 */
#include "projectdb/qt/new_project_dlg_form.h"

#include "projectdb/qt/message_form.h"
#include "projectdb/qt/upper_case_validator.h"
#include "shared/qt/form_position.h"
#include "shared/qt/help_context.h"
#include "shared/qt/latin1_text.h"
#include "shared/qt/text_field_guard.h"
#include "shared/interaction/user_interaction.h"
#include "shared/qt/file_names.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStringList>
#include <QTabBar>
#include <QVBoxLayout>

namespace zelk {

namespace {


// A read-only text of lines.
void SetLines(QPlainTextEdit& memo, const std::vector<std::string>& lines) {
    // The lines are joined with a line feed, the form toPlainText gives back, so {"a", "b"}
    // compares as "a\nb". An unchanged text is not set again, because setPlainText would reset the
    // memo's cursor and scroll position.
    QStringList texts;
    for (const std::string& line : lines)
        texts.append(FromLatin1(line));
    const QString text = texts.join(QLatin1Char('\n'));
    if (memo.toPlainText() != text)
        memo.setPlainText(text);
}

// Sets the edit's text unless it shows it already, so that the cursor of
// the user's typing stays where it is.
void SetText(QLineEdit& edit, const QString& shown) {
    // setText does not emit textEdited, so a text set here is not written back to the wizard.
    // ShowState therefore needs no signal blocker for the line edits.
    if (edit.text() != shown)
        edit.setText(shown);
}
// For Latin-1 texts; file names are converted with FileNameToQt first and use the overload above.
void SetText(QLineEdit& edit, const std::string& text) { SetText(edit, FromLatin1(text)); }

QLabel* NewLabel(const char* text, QWidget& page, QWidget* buddy = nullptr) {
    // The page becomes the label's parent and deletes it.
    auto* label = new QLabel(QString::fromLatin1(text), &page);
    if (buddy != nullptr)
        label->setBuddy(buddy);
    return label;
}

// A note of several lines, as the page shows it.
QLabel* NewNote(std::initializer_list<const char*> lines, QWidget& page) {
    // The pieces are joined without a separator, so each one has to carry its own space at the
    // end; the label wraps the result by its width.
    QString text;
    for (const char* line : lines)
        text += QString::fromLatin1(line);
    auto* note = new QLabel(text, &page);
    note->setWordWrap(true);
    return note;
}

}  // namespace

TNewProjectDlgForm::TNewProjectDlgForm(QWidget* parent)
    : QDialog(parent),
      FAccessKind(QStringLiteral("Access Kind"), this),
      FAccessKindButtons(this),
      FPageControl(this),
      FGoLeft(this),
      FGoRight(this),
      FCancelBtn(QStringLiteral("Close"), this),
      FHelpBtn(QStringLiteral("Help"), this) {
    setObjectName(QStringLiteral("NewProjectDlgForm"));
    setWindowTitle(QStringLiteral("Database Options"));

    FAccessKind.setObjectName(QStringLiteral("AccessKind"));
    auto* kinds = new QVBoxLayout(&FAccessKind);
    // The kind's number is the button's id: idClicked hands it back for AccessKindClick, and
    // ShowState finds the button to check by it. The loop includes dbSQLExecute and needs the
    // kinds to be consecutive and strDBAccessKind to be in the same order.
    for (int kind = dbCreate; kind <= dbSQLExecute; ++kind) {
        auto* item = new QRadioButton(QString::fromLatin1(strDBAccessKind[kind]), &FAccessKind);
        item->setObjectName(QStringLiteral("AccessKind%1").arg(kind));
        FAccessKindButtons.addButton(item, kind);
        kinds->addWidget(item);
    }
    kinds->addStretch();

    FPageControl.setObjectName(QStringLiteral("PageControl"));
    // Every page's tab shows whole: the window is as wide as they need.
    FPageControl.tabBar()->setUsesScrollButtons(false);
    static constexpr std::array<const char*, DBPageCount> pageNames = {
        "pStarting", "pLogin", "pNewLogin", "pLocation", "pServer", "pServices"};
    // One number serves as tab index, as index into FPages and as TDBPages value, because
    // PageControlChange gets the tab index cast to that type. Names, titles and enum must keep the
    // same order, and tabs must not be inserted or moved on their own.
    for (int page = 0; page < DBPageCount; ++page) {
        FPages[page] = new QWidget(&FPageControl);
        FPages[page]->setObjectName(QString::fromLatin1(pageNames[page]));
        FPageControl.addTab(FPages[page], QString::fromLatin1(strDBPages[page]));
    }
    // The pages' fields are members of the window that get a page as Qt parent. They must be
    // destroyed before the page control deletes its pages, which means they have to be declared
    // after FPageControl; otherwise the page would delete an object that was not made with new.
    BuildStartPage(*FPages[pStarting]);
    BuildLoginPage(*FPages[pLogin]);
    BuildNewLoginPage(*FPages[pNewLogin]);
    BuildLocationPage(*FPages[pLocation]);
    BuildServerPage(*FPages[pServer]);
    BuildServicesPage(*FPages[pServices]);

    FGoLeft.setObjectName(QStringLiteral("GoLeft"));
    FGoLeft.setArrowType(Qt::LeftArrow);
    FGoLeft.setText(QStringLiteral("go left"));
    FGoLeft.setToolTip(QStringLiteral("go left (Alt+Left)"));
    FGoRight.setObjectName(QStringLiteral("GoRight"));
    FGoRight.setArrowType(Qt::RightArrow);
    FGoRight.setText(QStringLiteral("go right"));
    FGoRight.setToolTip(QStringLiteral("go right (Alt+Right)"));
    for (QToolButton* arrow : {&FGoLeft, &FGoRight}) {
        arrow->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        arrow->setStyleSheet(QStringLiteral("color: red"));
    }
    FCancelBtn.setObjectName(QStringLiteral("CancelBtn"));
    // A push button in a dialog is an auto-default button unless told otherwise, and Enter in an
    // edit could then press it. Close and Help are taken out of that choice.
    FCancelBtn.setAutoDefault(false);
    FHelpBtn.setObjectName(QStringLiteral("HelpBtn"));
    FHelpBtn.setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(&FAccessKind);
    top->addWidget(&FPageControl, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(&FGoLeft);
    buttons->addWidget(&FGoRight);
    buttons->addStretch();
    buttons->addWidget(&FCancelBtn);
    buttons->addWidget(&FHelpBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    resize(760, 360);

    // Comes after the pages are built, since adding the first tab already emits currentChanged,
    // which must not reach the wizard as a user's choice.
    Connect();
    // The run's lines and its end reach the window through its own thread.
    FWizard.OnServicePending = [this] {
        // Queued even if the notice comes from the window's own thread, so DeliverService does not
        // run inside the wizard's notification. A call still waiting when the window is destroyed
        // is dropped, because the window is its context object.
        QMetaObject::invokeMethod(this, [this] { DeliverService(); }, Qt::QueuedConnection);
    };
    FWizard.MessageWindow = [this](const TMessageContent& content) {
        ShowMessageWindow(content, this);
    };
    // Database and script files keep the file system's names.
    GuardTextFields(*this, {&FDataBaseName, &FFileName});
    LoadFormPosition(this, FormPositionKey);
}

TNewProjectDlgForm::~TNewProjectDlgForm() { SaveFormPositionOnClose(this, FormPositionKey); }

// --- Pages ------------------------------------------------------------------------

void TNewProjectDlgForm::BuildStartPage(QWidget& page) {
    auto* text = new QPlainTextEdit(&page);
    text->setObjectName(QStringLiteral("memStart"));
    text->setReadOnly(true);
    text->setPlainText(QStringLiteral("You will be guided through the announcing process. \n"
                                      "Use the red arrow keys for changing the pages.\n"
                                      "Press arrow key to start!"));
    auto* layout = new QVBoxLayout(&page);
    layout->addWidget(text);
}

void TNewProjectDlgForm::BuildLoginPage(QWidget& page) {
    FUser.setParent(&page);
    FUser.setObjectName(QStringLiteral("edUser"));
    FUser.setValidator(new TUpperCaseValidator(&FUser));
    FPassword.setParent(&page);
    FPassword.setObjectName(QStringLiteral("edPassword"));
    FConfirmation.setParent(&page);
    FConfirmation.setObjectName(QStringLiteral("edConfirmation"));
    for (QLineEdit* edit : {&FUser, &FPassword, &FConfirmation})
        SetHelpContext(*edit, LoginFieldsHelpContext);
    // Only the display is masked: text() still gives the real password, so the comparison in
    // SetText works here too.
    for (QLineEdit* edit : {&FPassword, &FConfirmation})
        edit->setEchoMode(QLineEdit::Password);

    auto* layout = new QGridLayout(&page);
    layout->addWidget(NewLabel("Data base login", page, &FUser), 0, 0);
    layout->addWidget(&FUser, 0, 1);
    layout->addWidget(NewLabel("Password", page, &FPassword), 1, 0);
    layout->addWidget(&FPassword, 1, 1);
    layout->addWidget(NewLabel("Password confirmation", page, &FConfirmation), 2, 0);
    layout->addWidget(&FConfirmation, 2, 1);
    layout->addWidget(NewNote({"For registering new ", "login and password ", "refer to the next page"},
                              page),
                      3, 0, 1, 2);
    // The empty row below the last field takes the spare height and keeps the fields together at
    // the top; the next two pages do the same.
    layout->setRowStretch(4, 1);
}

void TNewProjectDlgForm::BuildNewLoginPage(QWidget& page) {
    FNewUser.setParent(&page);
    FNewUser.setObjectName(QStringLiteral("cbNewUser"));
    FNewUser.setText(QStringLiteral("New login"));
    FFirstName.setParent(&page);
    FFirstName.setObjectName(QStringLiteral("edFirstName"));
    FLastName.setParent(&page);
    FLastName.setObjectName(QStringLiteral("edLastName"));
    FRegisterUser.setParent(&page);
    FRegisterUser.setObjectName(QStringLiteral("btnRegisterUser"));
    FRegisterUser.setText(QStringLiteral("Register user"));
    // The list's type is written out because the fields are of different widget classes, from
    // which no common type can be deduced.
    for (QWidget* field : std::initializer_list<QWidget*>{&FNewUser, &FFirstName, &FLastName,
                                                           &FRegisterUser})
        SetHelpContext(*field, NewLoginFieldsHelpContext);

    auto* layout = new QGridLayout(&page);
    layout->addWidget(&FNewUser, 0, 0, 1, 2);
    layout->addWidget(NewLabel("First name", page, &FFirstName), 1, 0);
    layout->addWidget(&FFirstName, 1, 1);
    layout->addWidget(NewLabel("Last name", page, &FLastName), 2, 0);
    layout->addWidget(&FLastName, 2, 1);
    layout->addWidget(&FRegisterUser, 3, 1, Qt::AlignRight);
    layout->setRowStretch(4, 1);
}

void TNewProjectDlgForm::BuildLocationPage(QWidget& page) {
    // This label and the button btnCreateRegister get no text here: both depend on the wizard's
    // state and are filled by ShowState, as are the file label and the service button on the last
    // page.
    FLocationLabel.setParent(&page);
    FLocationLabel.setObjectName(QStringLiteral("lblLocation"));
    FLocationLabel.setBuddy(&FDataBaseName);
    FDataBaseName.setParent(&page);
    FDataBaseName.setObjectName(QStringLiteral("edDataBasename"));
    FSearchDBName.setParent(&page);
    FSearchDBName.setObjectName(QStringLiteral("btnSearchDBName"));
    FSearchDBName.setText(QStringLiteral("..."));
    FProjectName.setParent(&page);
    FProjectName.setObjectName(QStringLiteral("edProjectName"));
    FCreateRegister.setParent(&page);
    FCreateRegister.setObjectName(QStringLiteral("btnCreateRegister"));

    auto* layout = new QGridLayout(&page);
    layout->addWidget(&FLocationLabel, 0, 0, 1, 2);
    layout->addWidget(&FDataBaseName, 1, 0);
    layout->addWidget(&FSearchDBName, 1, 1);
    layout->addWidget(NewLabel("Project name", page, &FProjectName), 2, 0, 1, 2);
    layout->addWidget(&FProjectName, 3, 0);
    layout->addWidget(NewNote({"Project name describes  the root ", "name of the project tree."},
                              page),
                      4, 0, 1, 2);
    layout->addWidget(&FCreateRegister, 5, 0, 1, 2, Qt::AlignRight);
    layout->setRowStretch(6, 1);
}

void TNewProjectDlgForm::BuildServerPage(QWidget& page) {
    FRemoteServer.setParent(&page);
    FRemoteServer.setObjectName(QStringLiteral("cbRemoteServer"));
    FRemoteServer.setText(QStringLiteral("Remote server "));
    // It shows whether the protocol reaches a remote server; the protocol
    // decides it, not the user.
    FRemoteServer.setAttribute(Qt::WA_TransparentForMouseEvents);
    // Together with the mouse setting this keeps both clicks and keys away from the box without
    // disabling it, so it is not greyed on an enabled page.
    FRemoteServer.setFocusPolicy(Qt::NoFocus);
    FServer.setParent(&page);
    FServer.setObjectName(QStringLiteral("edServer"));
    // Without this, Enter in the editable box would add the typed text to the list, whose items
    // are to come from the view's ServerItems alone.
    FServer.setInsertPolicy(QComboBox::NoInsert);
    FRegisterServer.setParent(&page);
    FRegisterServer.setObjectName(QStringLiteral("cbRegisterServer"));
    FRegisterServer.setText(QStringLiteral("Register server"));
    FRegisterServerBtn.setParent(&page);
    FRegisterServerBtn.setObjectName(QStringLiteral("btnRegisterServer"));
    FRegisterServerBtn.setText(QStringLiteral("Register Server"));
    FProtocol.setParent(&page);
    FProtocol.setObjectName(QStringLiteral("lbRemoteServer"));
    // The position in strProtocol is the row number, which goes to lbRemoteServerChange as it is
    // and comes back as the view's ProtocolIndex.
    for (const char* protocol : strProtocol)
        FProtocol.addItem(QString::fromLatin1(protocol));
    FInformation.setParent(&page);
    FInformation.setObjectName(QStringLiteral("memInformation"));
    FInformation.setReadOnly(true);
    FServiceKey.setParent(&page);
    FServiceKey.setObjectName(QStringLiteral("ServiceKey"));
    FServiceKey.setText(QStringLiteral("Key"));

    auto* layout = new QGridLayout(&page);
    layout->addWidget(&FRemoteServer, 0, 0);
    layout->addWidget(NewLabel("Server name or IP", page, &FServer), 1, 0);
    layout->addWidget(&FServer, 2, 0);
    layout->addWidget(&FRegisterServer, 3, 0);
    layout->addWidget(&FRegisterServerBtn, 4, 0);
    layout->addWidget(NewLabel("Protocol", page, &FProtocol), 0, 1);
    layout->addWidget(&FProtocol, 1, 1, 4, 1);
    layout->addWidget(&FInformation, 0, 2, 5, 1);
    auto* key = new QHBoxLayout;
    key->addWidget(NewNote({"For first run of data base server  you have to register the server ",
                            "necessary!  For server properties click the key:"},
                           page),
                   1);
    key->addWidget(&FServiceKey);
    layout->addLayout(key, 5, 0, 1, 3);
    layout->setColumnStretch(2, 1);
}

void TNewProjectDlgForm::BuildServicesPage(QWidget& page) {
    FProgress.setParent(&page);
    FProgress.setObjectName(QStringLiteral("memProgress"));
    FProgress.setReadOnly(true);
    SetHelpContext(FProgress, ProgressHelpContext);
    FFileLabel.setParent(&page);
    FFileLabel.setObjectName(QStringLiteral("lblFileName"));
    FFileLabel.setBuddy(&FFileName);
    FFileName.setParent(&page);
    FFileName.setObjectName(QStringLiteral("edFileName"));
    FService.setParent(&page);
    FService.setObjectName(QStringLiteral("btnBackUp"));

    auto* layout = new QGridLayout(&page);
    layout->addWidget(NewLabel("Information about progress", page, &FProgress), 0, 0, 1, 2);
    layout->addWidget(&FProgress, 1, 0, 1, 2);
    layout->addWidget(&FFileLabel, 2, 0, 1, 2);
    layout->addWidget(&FFileName, 3, 0);
    layout->addWidget(&FService, 3, 1);
    // The progress memo's row takes the spare height.
    layout->setRowStretch(1, 1);
}

// --- The user's actions ----------------------------------------------------------------

void TNewProjectDlgForm::Connect() {
    connect(&FAccessKindButtons, &QButtonGroup::idClicked, this, [this](int kind) {
        Run([&] { FWizard.AccessKindClick(static_cast<TDBAccessKind>(kind)); });
    });
    connect(&FPageControl, &QTabWidget::currentChanged, this, [this](int page) {
        // The tab widget reports -1 when it has no current page, so the index is checked before it
        // is cast to TDBPages.
        if (page >= 0 && page < DBPageCount)
            Run([&] { FWizard.PageControlChange(static_cast<TDBPages>(page)); });
    });
    connect(&FGoRight, &QToolButton::clicked, this, [this] { Run([&] { FWizard.GoRightClick(); }); });
    connect(&FGoLeft, &QToolButton::clicked, this, [this] { Run([&] { FWizard.GoLeftClick(); }); });
    // The arrow keys from the keyboard act at once, as a click does.
    for (auto [key, arrow] : {std::pair{Qt::Key_Left, &FGoLeft}, std::pair{Qt::Key_Right, &FGoRight}})
        connect(new QShortcut(QKeySequence(Qt::ALT | key), this), &QShortcut::activated, this,
                [arrow] {
                    // The shortcut belongs to the window and fires whatever state the arrow is in;
                    // a disabled arrow must not turn the page. click() then takes the same path as
                    // the mouse.
                    if (arrow->isEnabled())
                        arrow->click();
                });

    // Ties an edit to a wizard field that is only stored, with no wizard call for each key. The
    // field is captured by reference, which holds because FWizard is a member of this window. Only
    // the user's typing emits textEdited.
    const auto typed = [this](QLineEdit& edit, std::string& field) {
        connect(&edit, &QLineEdit::textEdited, this,
                [&field](const QString& text) { field = ToLatin1(text); });
    };
    typed(FUser, FWizard.LoginUser);
    typed(FPassword, FWizard.LoginPassword);
    typed(FConfirmation, FWizard.LoginConfirmation);
    typed(FFirstName, FWizard.FirstName);
    typed(FLastName, FWizard.LastName);
    typed(FProjectName, FWizard.ProjectName);
    // Not bound with typed, because a file name may hold characters that Latin-1 has no code for.
    connect(&FFileName, &QLineEdit::textEdited, this,
            [this](const QString& text) { FWizard.FileName = FileNameFromQt(text); });
    connect(&FNewUser, &QCheckBox::clicked, this,
            [this](bool checked) { Run([&] { FWizard.cbNewUserChange(checked); }); });
    connect(&FRegisterUser, &QPushButton::clicked, this,
            [this] { Run([&] { FWizard.btnRegisterUserClick(); }); });
    // Unlike the fields above, the wizard is told of each change here, through the same call that
    // a file picked in the browse dialog uses.
    connect(&FDataBaseName, &QLineEdit::textEdited, this, [this](const QString& text) {
        Run([&] { FWizard.edDataBasenameChange(FileNameFromQt(text)); });
    });
    connect(&FSearchDBName, &QToolButton::clicked, this, [this] { btnSearchDBNameClick(); });
    connect(&FCreateRegister, &QPushButton::clicked, this, [this] { btnCreateRegisterClick(); });

    // Fires for a picked item, for typing and for changes made by code, so ShowState has to block
    // the box while it refills it.
    connect(&FServer, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        Run([&] { FWizard.edServerChange(ToLatin1(text)); });
    });
    connect(&FRegisterServer, &QCheckBox::clicked, this,
            [this](bool checked) { Run([&] { FWizard.cbRegisterServerClick(checked); }); });
    connect(&FRegisterServerBtn, &QPushButton::clicked, this,
            [this] { Run([&] { FWizard.btnRegisterServerClick(); }); });
    // The row is -1 when no protocol is current, and it is passed on unchecked.
    connect(&FProtocol, &QListWidget::currentRowChanged, this,
            [this](int row) { Run([&] { FWizard.lbRemoteServerChange(row); }); });
    connect(&FServiceKey, &QPushButton::clicked, this,
            [this] { Run([&] { FWizard.ServiceKeyClick(); }); });
    connect(&FService, &QPushButton::clicked, this, [this] { btnBackUpClick(); });

    // Calls the window's own reject, as Escape does, so both ways treat a running service alike.
    connect(&FCancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    connect(&FHelpBtn, &QPushButton::clicked, this, [this] { FWizard.HelpBtnClick(); });
    // The help key looks at the focused field first, while the Help button goes straight to the
    // wizard.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            [this] { ShowHelp(); });
}

void TNewProjectDlgForm::btnSearchDBNameClick() {
    QFileDialog dialog(this);
    if (FWizard.BrowsesForFolder()) {
        dialog.setObjectName(QStringLiteral("BrowseFolder"));
        dialog.setWindowTitle(QStringLiteral("Database Directory"));
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
        // The wizard hears of a cancelled folder dialog too, as an empty optional; the file dialog
        // further down calls it only when a file was chosen.
        Run([&] {
            FWizard.FolderChosen(chosen ? std::optional<std::string>(
                                              FileNameFromQt(dialog.selectedFiles().constFirst()))
                                        : std::nullopt);
        });
        return;
    }
    dialog.setObjectName(QStringLiteral("buFileName"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(FromLatin1(FWizard.BrowseFilter()));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        Run([&] {
            // A chosen file is handled exactly like a typed name.
            FWizard.edDataBasenameChange(FileNameFromQt(dialog.selectedFiles().constFirst()));
        });
}

void TNewProjectDlgForm::btnCreateRegisterClick() {
    Run([this] { FWizard.btnCreateRegisterClick(); });
    // Checked after the action has finished: unless the wizard reports an OK, the window stays
    // open and the user can change the entries and press again.
    if (FWizard.ClosedWithOk())
        accept();
}

void TNewProjectDlgForm::btnBackUpClick() {
    // An empty answer ends the action here, before a dialog is shown or the service call is made.
    const std::optional<TServiceFileDialog> file = FWizard.ServiceFileDialog();
    if (!file)
        return;
    // In automatic mode no file is asked for and the wizard's FileName is used as it stands.
    // Otherwise a cancelled dialog leaves FileName unchanged and nothing is started.
    if (!FWizard.Automatic()) {
        QFileDialog dialog(this);
        dialog.setObjectName(QStringLiteral("buFileName"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(FromLatin1(file->Filter));
        dialog.setDefaultSuffix(FromLatin1(file->DefaultExt));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        FWizard.FileName = FileNameFromQt(dialog.selectedFiles().constFirst());
    }
    Run([this] { FWizard.btnBackUpClick(); });
}

void TNewProjectDlgForm::DeliverService() {
    const bool stopped = FWizard.DeliverService();
    // The state is shown first, so the last lines are in the memo before a waiting close goes on.
    // The flag is cleared before reject is called, so that one request closes the window once.
    ShowState();
    if (stopped && FCloseWhenStopped) {
        FCloseWhenStopped = false;
        reject();
    }
}

void TNewProjectDlgForm::ShowHelp() const {
    // The focused field's own help comes first; the page's help is the fallback when there is
    // none.
    if (!ShowFocusedHelp(*this))
        FWizard.ShowPageHelp();
}

void TNewProjectDlgForm::reject() {
    // The window must stay alive until the run has stopped, so closing takes two passes. Close
    // during a run calls CancelService, sets the flag and returns; when DeliverService later
    // reports the stop, it calls reject again, which now finds no run and gets to CancelBtnClick
    // and QDialog::reject.
    if (FWizard.ServiceRunning()) {
        FWizard.CancelService();
        FCloseWhenStopped = true;
        return;
    }
    FWizard.CancelBtnClick();
    QDialog::reject();
}

void TNewProjectDlgForm::closeEvent(QCloseEvent* event) {
    // Closing from the title bar during a run is refused for now and turned into the same delayed
    // close that reject makes.
    if (FWizard.ServiceRunning()) {
        event->ignore();
        reject();
        return;
    }
    if (!FWizard.FormCloseQuery()) {
        event->ignore();
        return;
    }
    // The base class calls reject for a visible dialog, so this way also passes through
    // CancelBtnClick.
    QDialog::closeEvent(event);
}

void TNewProjectDlgForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The wizard prepares its state before ShowState reads it, so the widgets are first filled
    // here and not in the constructor.
    FWizard.FormShow();
    ShowState();
}

// --- Showing the state ---------------------------------------------------------------

void TNewProjectDlgForm::ShowState() {
    const TNewProjectView& view = FWizard.View();
    // The blockers last until the function ends. Without them, setting the page, the server list
    // or the protocol row would come back through Connect as a user's action; setCurrentIndex, for
    // example, would call PageControlChange for a page the wizard had itself chosen.
    const QSignalBlocker blockKinds(&FAccessKindButtons);
    const QSignalBlocker blockPages(&FPageControl);
    const QSignalBlocker blockServer(&FServer);
    const QSignalBlocker blockProtocol(&FProtocol);

    // An access kind without a button gives null, and the checked button then stays as it was.
    if (QAbstractButton* kind = FAccessKindButtons.button(view.AccessKind))
        kind->setChecked(true);
    FPageControl.setCurrentIndex(view.ActivePage);
    // A run holds the window: only the memo it writes to and Close stay.
    const bool idle = !view.ServiceRunning;
    FAccessKind.setEnabled(idle);
    const QColor text = palette().color(QPalette::WindowText);
    // Only the page's contents are disabled; its tab can still be selected. During a run idle is
    // false, so a page such as pLocation gives true && (false || false), which is disabled, while
    // pServices keeps the state the view gives it.
    for (int page = 0; page < DBPageCount; ++page) {
        // A disabled page can be looked at, not used.
        FPages[page]->setEnabled(view.PageEnabled[page] && (idle || page == pServices));
        // Each tab is coloured anew, so the red of a formerly highlighted page goes back to the
        // normal text colour.
        FPageControl.tabBar()->setTabTextColor(
            page, view.HighlightedPage == page ? QColor(Qt::red) : text);
    }
    FGoLeft.setEnabled(idle && view.GoLeftEnabled);
    FGoRight.setEnabled(idle && view.GoRightEnabled);

    SetText(FUser, FWizard.LoginUser);
    SetText(FPassword, FWizard.LoginPassword);
    SetText(FConfirmation, FWizard.LoginConfirmation);
    // Needs no blocker: setChecked does not emit clicked, the signal Connect listens to. The same
    // holds for the register server box.
    FNewUser.setChecked(view.NewLogin);
    SetText(FFirstName, FWizard.FirstName);
    SetText(FLastName, FWizard.LastName);
    FFirstName.setEnabled(view.NewLogin);
    FLastName.setEnabled(view.NewLogin);
    FRegisterUser.setEnabled(view.NewLogin);

    FLocationLabel.setText(FromLatin1(view.LocationLabel));
    SetText(FDataBaseName, FileNameToQt(view.DatabaseNameText));
    SetText(FProjectName, FWizard.ProjectName);
    FProjectName.setEnabled(view.ProjectNameEnabled);
    FCreateRegister.setText(FromLatin1(view.CreateCaption));
    FCreateRegister.setEnabled(view.CreateEnabled);

    FRemoteServer.setChecked(view.RemoteServer);
    QStringList servers;
    for (const std::string& server : view.ServerItems)
        servers.append(FromLatin1(server));
    // The items are compared first, because clear() would also drop the current choice and reset
    // the typed text; an unchanged list is left alone.
    QStringList shown;
    for (int item = 0; item < FServer.count(); ++item)
        shown.append(FServer.itemText(item));
    if (shown != servers) {
        FServer.clear();
        FServer.addItems(servers);
    }
    // Set before the text below, since setEditText works only on an editable box.
    FServer.setEditable(view.ServerListEditable);
    FServer.setEnabled(view.ServerListEnabled);
    const QString server = FromLatin1(view.ServerText);
    // An equal text is not set again, so the cursor stays where the user is typing.
    if (view.ServerListEditable) {
        if (FServer.currentText() != server)
            FServer.setEditText(server);
    } else {
        // A fixed list can only show one of its items. The match ignores case, so "SERVER1" finds
        // "Server1"; if nothing matches, findText gives -1 and no item is selected.
        FServer.setCurrentIndex(FServer.findText(server, Qt::MatchFixedString));
    }
    FRegisterServer.setChecked(view.RegisterServer);
    FRegisterServerBtn.setEnabled(view.RegisterServer);
    FProtocol.setCurrentRow(view.ProtocolIndex);
    SetLines(FInformation, view.Information);
    // Still follows its page: on a disabled page the button remains disabled.
    FServiceKey.setEnabled(true);

    FFileLabel.setText(FromLatin1(view.FileLabel));
    SetText(FFileName, FileNameToQt(FWizard.FileName));
    FService.setText(FromLatin1(view.ServiceCaption));
    // The services page stays enabled during a run, so its button and file name have to be
    // disabled one by one; the progress memo is left usable.
    FService.setEnabled(idle && view.ServiceEnabled);
    FFileName.setEnabled(idle);
    if (view.Progress.size() < FProgressShown) {
        FProgress.clear();
        FProgressShown = 0;
    }
    for (; FProgressShown < view.Progress.size(); ++FProgressShown)
        FProgress.appendPlainText(FromLatin1(view.Progress[FProgressShown]));
}

bool ExecuteNewProjectDlg(TDBZelkData& data, TNewProjectValues& values) {
    TNewProjectDlgForm form(QApplication::activeWindow());
    TNewProjectWizard& wizard = form.Wizard();
    // The wizard is filled before exec, because the show event calls FormShow and then shows the
    // state for the first time.
    wizard.SetDataModule(&data);
    // Without FromProject the wizard keeps its own starting values, and those in values are not
    // looked at.
    if (values.FromProject) {
        wizard.UserName = values.UserName;
        wizard.DatabaseName = values.DatabaseName;
        wizard.Password = values.Password;
        wizard.AliasName = values.AliasName;
        wizard.ServerName = values.ServerName;
        wizard.Protocol = values.Protocol;
    }
    // A preset access kind goes through the same wizard call as a click on its button, followed by
    // the backup file name and an Initialize for the services page.
    if (values.AccessKind) {
        wizard.AccessKindClick(*values.AccessKind);
        wizard.FileName = values.BackUpFile;
        wizard.Initialize(pServices);
    }
    // The wizard keeps a pointer to the list in data's registry, so data has to outlive the
    // window, which ends with this function.
    wizard.ServerList = &data.Registry().ServerList();
    // After any other ending, values keeps what the caller put in.
    if (form.exec() != QDialog::Accepted)
        return false;
    values.UserName = wizard.UserName;
    values.Password = wizard.Password;
    values.ServerName = wizard.ServerName;
    values.AliasName = wizard.AliasName;
    values.Directory = wizard.Directory;
    values.DatabaseName = wizard.DatabaseName;
    // The wizard's protocol is a plain number; one above Local, such as Local + 1, becomes Local
    // instead of being cast to TProtocol.
    values.Protocol = wizard.Protocol <= Local ? static_cast<TProtocol>(wizard.Protocol) : Local;
    values.CreateNew = wizard.CreateNew;
    return true;
}

}  // namespace zelk
