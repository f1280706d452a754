/*
 * Shows a resource's options on three tabs and passes the user's changes to a TOptionsEditor,
 * which holds the values. The constructor builds the controls, copies the editor's state into them
 * with ShowEditor and connects the signals last. From then on data flows from the controls to the
 * editor, as the user types, clicks or leaves a memo. OK and Cancel each tell the editor first and
 * then close through done, which calls FormClose; the destructor calls FormDestroy at the end.
 */
#include "manager/qt/options_dlg.h"

#include "shared/qt/form_position.h"
#include "shared/qt/latin1_text.h"
#include "shared/interaction/user_interaction.h"
#include "shared/qt/file_names.h"

#include <QFileDialog>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zelk {

namespace {

// An empty memo gives no lines, whereas split would return one empty string. Inner and trailing
// breaks are kept as empty lines: "a\n\nb" gives "a", "" and "b".
std::vector<std::string> MemoLines(const QPlainTextEdit& memo) {
    std::vector<std::string> lines;
    const QString text = memo.toPlainText();
    if (text.isEmpty())
        return lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines.push_back(ToLatin1(line));
    return lines;
}

// The reverse of MemoLines with one exception: a list of one empty line becomes an empty text and
// is read back as no lines.
void SetMemoLines(QPlainTextEdit& memo, const std::vector<std::string>& lines) {
    QStringList text;
    for (const std::string& line : lines)
        text << FromLatin1(line);
    memo.setPlainText(text.join(QLatin1Char('\n')));
}

// The id of a radio item in the one button group: group * 10 + item.
int RadioId(int group, int item) { return group * 10 + item; }

}  // namespace

TOptionsDlg::TOptionsDlg(QWidget* owner, TDBZelkData* dataModule, std::int32_t configurationKey,
                         std::int32_t resourceKey, const TReadVersionFacts& versionFacts)
    : QDialog(owner), FEditor(dataModule, configurationKey, resourceKey, versionFacts),
      FOK(QStringLiteral("OK")), FCancel(QStringLiteral("Cancel")),
      FHelp(QStringLiteral("Help")) {
    setObjectName(QStringLiteral("OptionsDlg"));
    setWindowTitle(QLatin1String(OptionsDlgCaption));
    // Changing window flags hides a visible window, so this belongs here, before the dialog is
    // first shown.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    // The controls are members that Qt also parents to the pages. FPages is declared before them,
    // so they are destroyed first and take themselves out of their parents; the pages then have no
    // member left to delete. Keep that order in the class.
    FPages.setObjectName(QStringLiteral("PageControl1"));

    // Preferences.
    auto* preferences = new QWidget;
    preferences->setObjectName(QStringLiteral("Preferences"));
    auto* conventional = new QGroupBox(QStringLiteral("Conventional Languages"));
    auto* standardized = new QGroupBox(QStringLiteral("Standardized Languages"));
    auto* conventionalLayout = new QHBoxLayout(conventional);
    auto* standardizedLayout = new QHBoxLayout(standardized);
    // The names are indexed by TLanguageGroup, so their order must follow the enum. The enum order
    // also decides the layout: groups before grpIEC go into the conventional box, the others into
    // the standardized one.
    static constexpr const char* groupNames[] = {"grpSiemens", "grpOtherConv", "grpIEC",
                                                 "grpOtherStandard"};
    // Radio buttons exclude each other by themselves only within one parent. The shared button
    // group extends this over all the boxes, so a single language is chosen in the whole dialog.
    FLanguages.setExclusive(true);
    for (int group = 0; group < LanguageGroupCount; ++group) {
        const auto kind = static_cast<TLanguageGroup>(group);
        auto* box = new QGroupBox(QLatin1String(LanguageGroupCaption(kind)));
        box->setObjectName(QLatin1String(groupNames[group]));
        auto* items = new QVBoxLayout(box);
        const auto languages = LanguageGroupItems(kind);
        for (std::size_t item = 0; item < languages.size(); ++item) {
            auto* radio = new QRadioButton(QLatin1String(languages[item].Text), box);
            radio->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(groupNames[group]))
                                     .arg(item));
            // Item 3 of group 2 gets id 23, which the click handler splits again by 10. This holds
            // only for items 0 to 9: item 10 of group 1 would get 20, the id of item 0 in group 2.
            FLanguages.addButton(radio, RadioId(group, static_cast<int>(item)));
            items->addWidget(radio);
        }
        // The disabled group still gets its buttons and ids, so ShowEditor can show a stored
        // selection in it although the user cannot click there.
        box->setEnabled(kind != grpOtherConv);
        (group < grpIEC ? conventionalLayout : standardizedLayout)->addWidget(box);
    }
    auto* shared = new QGroupBox(QStringLiteral("Shared Repository"));
    auto* sharedLayout = new QHBoxLayout(shared);
    FSharedDir.setObjectName(QStringLiteral("SharedDir"));
    auto* browse = new QPushButton(QStringLiteral("..."), shared);
    browse->setObjectName(QStringLiteral("btnopenshare"));
    sharedLayout->addWidget(&FSharedDir);
    sharedLayout->addWidget(browse);
    auto* preferencesLayout = new QVBoxLayout(preferences);
    preferencesLayout->addWidget(conventional);
    preferencesLayout->addWidget(standardized);
    preferencesLayout->addWidget(shared);
    preferences->setProperty("helpContext", hcOptionsPreferences);

    // Explanation.
    auto* explanation = new QWidget;
    explanation->setObjectName(QStringLiteral("Explanation"));
    FDescription.setObjectName(QStringLiteral("memDescription"));
    FVersion.setObjectName(QStringLiteral("memVersion"));
    // QPlainTextEdit has no signal for losing the focus, so eventFilter watches both memos for it.
    FVersion.installEventFilter(this);
    FDescription.installEventFilter(this);
    auto* project = new QGroupBox(QStringLiteral("Project"));
    auto* projectLayout = new QHBoxLayout(project);
    projectLayout->addWidget(new QLabel(QStringLiteral("RESOURCE")));
    FName.setObjectName(QStringLiteral("NAME"));
    FName.setEnabled(false);
    projectLayout->addWidget(&FName);
    auto* explanationLayout = new QVBoxLayout(explanation);
    explanationLayout->addWidget(&FDescription);
    explanationLayout->addWidget(&FVersion);
    explanationLayout->addWidget(project);

    // Debugger/Compiler Options.
    auto* debugger = new QWidget;
    debugger->setObjectName(QStringLiteral("DebuggerOptions"));
    FChecks.setObjectName(QStringLiteral("CheckListBox1"));
    // A row's number is later cast to TOptionCheck, so the texts must stand in the order of that
    // enum. The list owns the items created with it as parent.
    for (const char* text : OptionCheckTexts) {
        auto* item = new QListWidgetItem(QLatin1String(text), &FChecks);
        // Leaving out ItemIsSelectable means that a row can be ticked but not selected.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    }
    auto* debuggerLayout = new QVBoxLayout(debugger);
    debuggerLayout->addWidget(&FChecks);

    FPages.addTab(preferences, QStringLiteral("Preferences"));
    FPages.addTab(explanation, QStringLiteral("Explanation"));
    FPages.addTab(debugger, QStringLiteral("Debugger/Compiler Options"));

    FOK.setObjectName(QStringLiteral("btnOK"));
    FOK.setDefault(true);
    FCancel.setObjectName(QStringLiteral("btnCancel"));
    FHelp.setObjectName(QStringLiteral("btnHelp"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {&FOK, &FCancel, &FHelp})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&FPages);
    layout->addLayout(buttons);

    // The controls are filled before the signals below are connected, so the first fill is not
    // reported to the editor as a change.
    ShowEditor();
    LoadFormPosition(this, FormPositionKey);

    // idClicked comes only from a click, not from setChecked, so no FSyncing check is needed. Id
    // 23 gives group 2 and item 3.
    connect(&FLanguages, &QButtonGroup::idClicked, this, [this](int id) {
        FEditor.LanguageGroupClick(static_cast<TLanguageGroup>(id / 10), id % 10);
    });
    // itemChanged also fires when code sets a check state. FSyncing keeps ShowEditor's own writes
    // from returning to the editor as user input; the description's handler below needs the same
    // guard.
    connect(&FChecks, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!FSyncing)
            FEditor.CheckListClickCheck(static_cast<TOptionCheck>(FChecks.row(item)),
                                        item->checkState() == Qt::Checked);
    });
    connect(&FDescription, &QPlainTextEdit::textChanged, this, [this] {
        if (!FSyncing)
            FEditor.DescriptionChange(MemoLines(FDescription));
    });
    connect(&FSharedDir, &QLineEdit::textEdited, this, [this](const QString& text) {
        FEditor.SharedDirChange(FileNameFromQt(text));
        raise();
    });
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QString(), FSharedDir.text());
        // A cancelled dialog returns an empty string and leaves the old folder. After a choice the
        // editor has to be told explicitly, because setText does not emit textEdited.
        if (!folder.isEmpty()) {
            FSharedDir.setText(folder);
            FEditor.SharedDirChange(FileNameFromQt(folder));
        }
    });
    connect(&FOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(&FCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(&FHelp, &QPushButton::clicked, this,
            [] { UserInteraction().ShowHelp(hcOptionsDialog); });
}

// An exception that left a destructor would end the program, so FormDestroy is called inside a try
// block. FEditor is still whole at this point, as members are destroyed after this body.
TOptionsDlg::~TOptionsDlg() {
    try {
        FEditor.FormDestroy();
    } catch (const std::exception&) {
        // The component reports what failed; a window goes in any case.
    }
}

// Copies the editor's whole state into the controls, with FSyncing set so that the handlers of the
// checks and the description stay silent.
void TOptionsDlg::ShowEditor() {
    FSyncing = true;
    for (int group = 0; group < LanguageGroupCount; ++group) {
        const int item = FEditor.Selection[static_cast<std::size_t>(group)];
        // A negative selection means that the group has no chosen item. The button group is
        // exclusive, so if several groups had one, the last would remain checked. Any other value
        // must be the index of an existing item, since the button is used directly.
        if (item >= 0)
            FLanguages.button(RadioId(group, item))->setChecked(true);
    }
    FSharedDir.setText(FileNameToQt(FEditor.SharedDir));
    SetMemoLines(FDescription, FEditor.DescriptionLines);
    SetMemoLines(FVersion, FEditor.VersionLines);
    FName.setText(FromLatin1(FEditor.ResourceName));
    // Relies on the list having a row for each index below OptionCheckCount, because item()
    // returns null beyond the last row.
    for (int check = 0; check < OptionCheckCount; ++check)
        FChecks.item(check)->setCheckState(FEditor.Checks[static_cast<std::size_t>(check)]
                                               ? Qt::Checked
                                               : Qt::Unchecked);
    FSyncing = false;
}

// Runs on every show, not just the first, so FormShow is called again and the first tab comes back
// to the front each time.
void TOptionsDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FEditor.FormShow();
    raise();
    FPages.setCurrentIndex(0);
}

// The version text reaches the editor only here, when its memo loses the focus; the description is
// also reported on each change. The event is always passed on to the base, so the memos still
// handle the focus change themselves.
bool TOptionsDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == &FVersion)
            FEditor.VersionExit(MemoLines(FVersion));
        else if (watched == &FDescription)
            FEditor.DescriptionChange(MemoLines(FDescription));
    }
    return QDialog::eventFilter(watched, event);
}

// The editor goes first: should its btnOKClick throw, accept is not reached and the dialog stays
// open.
void TOptionsDlg::btnOKClick() {
    FEditor.btnOKClick();
    accept();
}

// QDialog sends Escape and the window's close button through reject as well, so the editor is told
// of a cancel in these cases too and not only for the button.
void TOptionsDlg::reject() {
    FEditor.btnCancelClick();
    QDialog::reject();
}

// Reached from both accept and reject, so FormClose follows the editor's OK or Cancel handling.
// The position is saved before QDialog::done hides the window.
void TOptionsDlg::done(int result) {
    SaveFormPositionOnClose(this, FormPositionKey);
    FEditor.FormClose();
    QDialog::done(result);
}

}  // namespace zelk
