/*
 * Shows a timer configuration dialog with two operand groups, variable and value, and an access
 * table frame that opens beside them. Signals and filtered events of the controls call the dialog
 * logic through Run, and UpdateView then copies the logic's state into the controls. FSyncing
 * keeps the value field from reporting that filling as typing, and a revision number decides when
 * its text is replaced at all. QtInputMask translates the value's mask into Qt's notation.
 */
#include "projectui/qt/timer_configuration_form.h"

#include "projectdb/schema/project_schema.h"
#include "projectui/qt/data_controls.h"
#include "projectui/qt/operand_picking_view.h"
#include "shared/exception.h"
#include "shared/interaction/user_interaction.h"
#include "shared/qt/help_context.h"
#include "shared/qt/latin1_text.h"
#include "shared/qt/text_field_guard.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace zelk {

namespace {

constexpr int DialogWidth = 1034;
constexpr int DialogHeight = 425;
constexpr int BoxPanelMinimumWidth = 280;
constexpr int BoxPanelMinimumHeight = 360;
constexpr int FrameMinimumWidth = 700;
constexpr int ValueMaxLength = 16;

void Name(QObject& object, const char* name) { SetDesignName(object, name); }

// The buddy is what makes a mnemonic work: Alt+S on "&Statement" moves the focus to the field,
// since a label takes no focus itself.
void Label(QLabel& label, QWidget& buddy, const char* text) {
    label.setText(QString::fromLatin1(text));
    label.setBuddy(&buddy);
}

// Without autoDefault off, Enter could press a search button, as push buttons in a dialog are
// auto-default otherwise.
void SearchButton(QPushButton& button, const char* name) {
    Name(button, name);
    button.setText(QStringLiteral(">>>"));
    button.setFlat(true);
    button.setCursor(Qt::PointingHandCursor);
    button.setAutoDefault(false);
}

}  // namespace

// Turns a mask of up to three parts, separated by semicolons, into Qt's two, mask and blank
// character; the middle part is dropped. The digit signs swap: 0 is a required digit in the design
// mask and 9 an optional one, in Qt it is the reverse. "00:09;1;_" becomes "99:90;_". An empty
// mask stays empty, which means no mask in Qt.
QString QtInputMask(const std::string& designMask) {
    if (designMask.empty())
        return QString();
    const std::size_t field = designMask.find(';');
    const std::string mask = designMask.substr(0, field);
    // The underscore stands in when the third part is absent or empty: "00;1" gives "99;_". Of a
    // longer third part only the first character counts.
    std::string blank = "_";
    if (field != std::string::npos) {
        const std::size_t second = designMask.find(';', field + 1);
        if (second != std::string::npos && second + 1 < designMask.size())
            blank = designMask.substr(second + 1, 1);
    }
    std::string qt;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        // An escaped character is copied with its backslash and skipped, so that "\0" stays a
        // literal zero and is not turned into a digit place. A single backslash at the very end is
        // copied as it is.
        if (mask[i] == '\\' && i + 1 < mask.size()) {
            qt += mask.substr(i, 2);
            ++i;
        } else if (mask[i] == '0') {
            qt += '9';
        } else if (mask[i] == '9') {
            qt += '0';
        } else {
            qt += mask[i];
        }
    }
    return FromLatin1(qt + ";" + blank);
}

TDoubleSection::TDoubleSection(QWidget* parent)
    : TZelkDialog(parent, "DoubleSection", "Timer Configuration ") {
    SetFrame(&FAccessTblFrame1);

    // The operand group.
    Name(FBoxPanel, "BoxPanel");
    FBoxPanel.setMinimumSize(BoxPanelMinimumWidth, BoxPanelMinimumHeight);
    Name(FVariableGroupBox, "VariableGroupBox");
    FVariableGroupBox.setTitle(FromLatin1(VariableGroupCaption));
    Name(FedVariableName, "edVariableName");
    // The name is not typed; it is filled from the logic's VariableName in UpdateView.
    FedVariableName.setReadOnly(true);
    SearchButton(FbtnSearchVariable, "btnSearchVariable");
    Name(FedVariableStatement, "edVariableStatement");
    Name(FedVariableStorage, "edVariableStorage");
    Label(FlblVariableName, FedVariableName, "Name");
    Label(FlblVariableStatement, FedVariableStatement, "&Statement");
    Label(FlblVariableStorage, FedVariableStorage, "Variable &Usage");
    auto* variable = new QGridLayout(&FVariableGroupBox);
    variable->addWidget(&FlblVariableName, 0, 0);
    variable->addWidget(&FedVariableName, 0, 1);
    variable->addWidget(&FbtnSearchVariable, 0, 2);
    variable->addWidget(&FlblVariableStatement, 1, 0);
    variable->addWidget(&FedVariableStatement, 1, 1, 1, 2);
    variable->addWidget(&FlblVariableStorage, 2, 0);
    variable->addWidget(&FedVariableStorage, 2, 1, 1, 2);
    variable->setColumnStretch(1, 1);

    // The value group.
    Name(FValueGroupBox, "ValueGroupBox");
    FValueGroupBox.setTitle(FromLatin1(ValueGroupCaption));
    Name(FedValueName, "edValueName");
    FedValueName.setReadOnly(true);
    SearchButton(FbtnSearchValue, "btnSearchValue");
    Name(FedValueStatement, "edValueStatement");
    Name(FedValueStorage, "edValueStorage");
    Name(FedValue, "edValue");
    FedValue.setMaxLength(ValueMaxLength);
    Label(FlblValueName, FedValueName, "Name");
    Label(FlblValueStatement, FedValueStatement, "S&tatement");
    Label(FlblValueStorage, FedValueStorage, "Variable U&sage");
    Label(FlblValue, FedValue, "&Value");
    auto* value = new QGridLayout(&FValueGroupBox);
    value->addWidget(&FlblValueName, 0, 0);
    value->addWidget(&FedValueName, 0, 1);
    value->addWidget(&FbtnSearchValue, 0, 2);
    value->addWidget(&FlblValueStatement, 1, 0);
    value->addWidget(&FedValueStatement, 1, 1, 1, 2);
    value->addWidget(&FlblValueStorage, 2, 0);
    value->addWidget(&FedValueStorage, 2, 1, 1, 2);
    value->addWidget(&FlblValue, 3, 0);
    value->addWidget(&FedValue, 3, 1, 1, 2);
    value->setColumnStretch(1, 1);
    // Both lists are filled in the order of strStorageType, so a list index is an index into that
    // table. The logic's usage indexes and the handlers below rely on this; sorting a list would
    // break them.
    for (QComboBox* box : {&FedVariableStorage, &FedValueStorage})
        for (const char* usage : strStorageType)
            box->addItem(QString::fromLatin1(usage));

    const std::pair<QPushButton*, std::pair<const char*, const char*>> buttons[] = {
        {&FbtnOK, {"btnOK", "OK"}}, {&FHelpBtn, {"HelpBtn", "&Help"}},
        {&FBitBtn1, {"BitBtn1", "Cancel"}}};
    auto* buttonRow = new QHBoxLayout;
    for (const auto& [button, texts] : buttons) {
        Name(*button, texts.first);
        button->setText(QString::fromLatin1(texts.second));
        // Enter in a statement does not close the dialog.
        button->setAutoDefault(false);
        buttonRow->addWidget(button);
    }
    auto* panel = new QVBoxLayout(&FBoxPanel);
    panel->addWidget(&FVariableGroupBox);
    panel->addWidget(&FValueGroupBox);
    panel->addStretch(1);
    panel->addLayout(buttonRow);

    // The access table right of the splitter.
    Name(FAccessTblFrame1, "AccessTblFrame1");
    // Hidden explicitly, so that showing the dialog does not show the frame along with it;
    // SetAccessFormWidth changes that later.
    FAccessTblFrame1.setVisible(false);
    Name(FLengthSplitter, "LengthSplitter");
    FLengthSplitter.addWidget(&FBoxPanel);
    FLengthSplitter.addWidget(&FAccessTblFrame1);
    // Keeps the user from dragging either side of the splitter down to nothing.
    FLengthSplitter.setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&FLengthSplitter);

    // The actions are members and have the dialog as parent too. That causes no double deletion:
    // members are destroyed before the QObject base, and each takes itself off its parent's list.
    for (const auto& [action, name] :
         {std::pair{&FactSearchVariableName, "actSearchVariableName"},
          std::pair{&FactSearchValue, "actSearchValue"}}) {
        action->setParent(this);
        Name(*action, name);
        action->setText(QString::fromLatin1(name));
        addAction(action);
    }
    // The tab order leaves out the read-only names and visits each search button after its group's
    // fields. It ends with OK, Cancel, Help, although the row shows OK, Help, Cancel. Each call
    // links one pair, so a new field must be put into the chain at its place.
    setTabOrder(&FedVariableStatement, &FedVariableStorage);
    setTabOrder(&FedVariableStorage, &FbtnSearchVariable);
    setTabOrder(&FbtnSearchVariable, &FedValueStatement);
    setTabOrder(&FedValueStatement, &FedValueStorage);
    setTabOrder(&FedValueStorage, &FedValue);
    setTabOrder(&FedValue, &FbtnSearchValue);
    setTabOrder(&FbtnSearchValue, &FbtnOK);
    setTabOrder(&FbtnOK, &FBitBtn1);
    setTabOrder(&FBitBtn1, &FHelpBtn);

    // The user's commands.
    connect(&FactSearchVariableName, &QAction::triggered, this,
            [this] { Run([this] { actSearchVariableNameExecute(); }); });
    connect(&FactSearchValue, &QAction::triggered, this,
            [this] { Run([this] { actSearchValueExecute(); }); });
    connect(&FbtnSearchVariable, &QPushButton::clicked, this,
            [this] { Run([this] { btnSearchVariableClick(); }); });
    connect(&FbtnSearchValue, &QPushButton::clicked, this,
            [this] { Run([this] { btnSearchValueClick(); }); });
    connect(&FHelpBtn, &QPushButton::clicked, this,
            [this] { UserInteraction().ShowHelp(HelpContext); });
    // accepted stays false when btnOKClick raises, so after the error is shown the dialog remains
    // open, just as when the logic refuses.
    connect(&FbtnOK, &QPushButton::clicked, this, [this] {
        bool accepted = false;
        Run([this, &accepted] { accepted = btnOKClick(); });
        if (accepted)
            accept();
    });
    connect(&FBitBtn1, &QPushButton::clicked, this, [this] { reject(); });
    // textEdited reports only the user's typing, so the statements that UpdateView fills in do not
    // come back here as changes.
    connect(&FedVariableStatement, &QLineEdit::textEdited, this, [this](const QString& text) {
        Run([this, text] { edVariableStatementChange(ToLatin1(text)); });
    });
    // editingFinished comes on Enter as well as when the focus leaves, so the exit method must
    // bear being called more than once for the same text.
    connect(&FedVariableStatement, &QLineEdit::editingFinished, this,
            [this] { Run([this] { edVariableStatementExit(); }); });
    connect(&FedValueStatement, &QLineEdit::textEdited, this, [this](const QString& text) {
        Run([this, text] { edValueStatementChange(ToLatin1(text)); });
    });
    connect(&FedValueStatement, &QLineEdit::editingFinished, this,
            [this] { Run([this] { edValueStatementExit(); }); });
    // activated is emitted for a choice of the user, even of the same entry, but not for the
    // setCurrentIndex in UpdateView; so no FSyncing test is needed.
    connect(&FedVariableStorage, &QComboBox::activated, this, [this](int index) {
        Run([this, index] {
            // Chosen with the keys: as if clicked first.
            if (!FEdited)
                VariableFieldClick(true);
            edVariableStorageChange(index);
        });
    });
    connect(&FedValueStorage, &QComboBox::activated, this, [this](int index) {
        Run([this, index] {
            if (!FEdited)
                ValueFieldClick(true);
            edValueStorageChange(index);
        });
    });
    // The dialog's own filling of the value is no change of the user's.
    connect(&FedValue, &QLineEdit::textChanged, this, [this] {
        if (!FSyncing)
            Run([this] { edValueChange(ToLatin1(FedValue.text())); });
    });
    connect(&FedValue, &QLineEdit::editingFinished, this, [this] { Run([this] { edValueExit(); }); });
    // Line edits and group boxes have no signal for a mouse press, so the presses are caught in
    // eventFilter. FieldEntered tells the widgets apart by address: one added here but not there
    // would count as an editable value field.
    for (QWidget* watched :
         {static_cast<QWidget*>(&FVariableGroupBox), static_cast<QWidget*>(&FedVariableName),
          static_cast<QWidget*>(&FedVariableStatement), static_cast<QWidget*>(&FedVariableStorage),
          static_cast<QWidget*>(&FValueGroupBox), static_cast<QWidget*>(&FedValueName),
          static_cast<QWidget*>(&FedValueStatement), static_cast<QWidget*>(&FedValueStorage),
          static_cast<QWidget*>(&FedValue)})
        watched->installEventFilter(this);

    // The frame is hidden at first, so its share is taken off the full width: 1034 - 700 = 334.
    resize(DialogWidth - FrameMinimumWidth, DialogHeight);
    // The statements are the variables' comments.
    SetTextFieldMaximum(FedVariableStatement, NameWidth);
    SetTextFieldMaximum(FedValueStatement, NameWidth);
    // Comes after building and sizing, so that a stored place overrides the size set above.
    LoadPosition();
    UpdateView();
}

// Widgets being destroyed can still emit signals, for instance when a field loses the focus. The
// connections are cut first, so that no slot runs on members that are already gone.
TDoubleSection::~TDoubleSection() { DisconnectChildren(*this); }

// FormShow runs under Run, so an error in it is shown and the dialog still opens with the state it
// has. The colours follow once the logic has been set up.
void TDoubleSection::FirstShow() {
    Run([this] { FormShow(); });
    // What the dialog decides itself is shown in the info colours.
    PaintInfoColours(FedVariableName);
    PaintInfoColours(FedValueName);
    // The frame's usage list is looked up by its object name; if the frame has no such list,
    // nothing is painted.
    if (auto* usage = FAccessTblFrame1.findChild<QComboBox*>(QStringLiteral("frmcbStorageType")))
        PaintInfoColours(*usage);
    if (IsEdge())
        PaintInfoColours(FedValueStorage);
    FedVariableStatement.setFocus();
}

// What FormClose raises is dropped, so that an error there does not keep the dialog open; the base
// call then stores the place and ends it.
void TDoubleSection::done(int result) {
    RunGuarded([this] { FormClose(); }, [](const Exception&) {});
    TZelkDialog::done(result);
}

// Tells the logic which operand the user turned to. The second flag is true for fields that can be
// edited and false for the group boxes and the read-only names: a press on the value field gives
// ValueFieldClick(true), one on the variable group's box VariableFieldClick(false).
void TDoubleSection::FieldEntered(QObject* watched) {
    const bool variable = watched == &FVariableGroupBox || watched == &FedVariableName ||
                          watched == &FedVariableStatement || watched == &FedVariableStorage;
    const bool edits = watched != &FVariableGroupBox && watched != &FedVariableName &&
                       watched != &FValueGroupBox && watched != &FedValueName;
    Run([this, watched, variable, edits] {
        // Tested before the general case, since the variable's usage list belongs to the variable
        // group too but has a command of its own. The value's usage list has none and goes through
        // ValueFieldClick.
        if (watched == &FedVariableStorage)
            edVariableStorageClick();
        else if (variable)
            VariableFieldClick(edits);
        else
            ValueFieldClick(edits);
    });
}

// The event is only watched: it goes on to the base and so still reaches the field, which sets its
// cursor or opens its list as usual.
bool TDoubleSection::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        FieldEntered(watched);
    } else if (event->type() == QEvent::FocusIn && watched == &FedValue) {
        // Entered with the keys: as a click.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus from the mouse is left out because the press has already been handled. Focus set
        // by the program or regained with the window is no choice of the user's. The shortcut
        // reason covers the mnemonic of the "&Value" label.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::ShortcutFocusReason)
            FieldEntered(watched);
    }
    return TZelkDialog::eventFilter(watched, event);
}

// The logic is told first, then the splitter and the window follow.
void TDoubleSection::SetAccessFormWidth(bool show) {
    TTimerConfiguration::SetAccessFormWidth(show);
    ShowFrameBeside(*this, FLengthSplitter, FBoxPanel, FAccessTblFrame1, show);
}

// Runs after each command, so also at every typed character. It must therefore not disturb a field
// the user is typing in.
void TDoubleSection::UpdateView() {
    FSyncing = true;
    setWindowTitle(FromLatin1(Caption));
    FVariableGroupBox.setTitle(FromLatin1(VariableGroupCaption));
    FValueGroupBox.setTitle(FromLatin1(ValueGroupCaption));
    SetTextKept(FedVariableName, VariableName);
    SetTextKept(FedVariableStatement, VariableStatement);
    FedVariableStorage.setCurrentIndex(VariableUsageIndex);
    SetTextKept(FedValueName, ValueName);
    SetTextKept(FedValueStatement, ValueStatement);
    FedValueStorage.setCurrentIndex(ValueUsageIndex);
    FVariableGroupBox.setEnabled(VariableGroupEnabled);
    FValueGroupBox.setEnabled(ValueGroupEnabled);
    FedValue.setVisible(ValueVisible);
    FlblValue.setVisible(ValueVisible);
    // The value is rewritten only when the logic's revision differs from the one last shown. While
    // both are 3, say, the typed text is left alone; once the logic has 4, mask and text are set
    // and 4 is remembered.
    if (ValueRevision != FValueRevisionShown) {
        const QString mask = QtInputMask(ValueMask);
        // Setting a mask resets the field's text, so it is done only for a new mask and before the
        // text is filled in, which the field then fits to the mask.
        if (FedValue.inputMask() != mask)
            FedValue.setInputMask(mask);
        FedValue.setText(FromLatin1(Value));
        FValueRevisionShown = ValueRevision;
    }
    FbtnSearchVariable.setText(FromLatin1(VariableButtonCaption));
    FbtnSearchValue.setText(FromLatin1(ValueButtonCaption));
    SetHelpContext(FHelpBtn, HelpContext);
    for (QWidget* field : {static_cast<QWidget*>(&FedVariableName),
                           static_cast<QWidget*>(&FedVariableStatement),
                           static_cast<QWidget*>(&FedVariableStorage)})
        SetHelpContext(*field, VariableHelpContext);
    for (QWidget* field :
         {static_cast<QWidget*>(&FedValueName), static_cast<QWidget*>(&FedValueStatement),
          static_cast<QWidget*>(&FedValueStorage), static_cast<QWidget*>(&FedValue)})
        SetHelpContext(*field, ValueHelpContext);
    // Cleared only here, after the last change to the value field; from now on its textChanged
    // counts as the user's again.
    FSyncing = false;
}

}  // namespace zelk
