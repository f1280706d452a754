/*
 * Puts the state of TVarFunction on screen and passes the user's actions back to it. Edits,
 * choices and buttons call the component's methods through Run, and UpdateView copies the
 * component's fields into the controls. Showing the form leads to FormShow, while done and
 * closeEvent both ask FormCloseQuery before the window may go. The timer dialog and the formula
 * editor work on the same data component, so the form attaches itself to that component again
 * after either of them.
 */
#include "projectui/qt/var_function_form.h"

#include "projectdb/schema/project_schema.h"
#include "projectui/qt/data_controls.h"
#include "projectui/qt/timer_configuration_form.h"
#include "projectui/qt/operand_picking_view.h"
#include "projectui/qt/formula_editor_form.h"
#include "shared/exception.h"
#include "shared/qt/help_context.h"
#include "shared/qt/latin1_text.h"
#include "shared/qt/text_field_guard.h"
#include "shared/interaction/user_interaction.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <vector>

namespace zelk {

namespace {

// The full width counts panel and frame together: 1014 - 700 leaves 314 for the panel alone, just
// above its minimum of 300.
constexpr int DialogWidth = 1014;
constexpr int DialogHeight = 450;
constexpr int BoxPanelMinimumWidth = 300;
constexpr int FrameWidth = 700;

void Name(QObject& object, const char* name) { SetDesignName(object, name); }

void FlatButton(QPushButton& button, const char* name, const char* text, const char* hint) {
    Name(button, name);
    button.setText(QString::fromLatin1(text));
    button.setFlat(true);
    button.setCursor(Qt::PointingHandCursor);
    // QDialog makes its push buttons auto default, and Enter in a line edit could then press this
    // one.
    button.setAutoDefault(false);
    button.setToolTip(QString::fromLatin1(hint));
}

// Fills the box with the texts when they differ from its items.
template <class T, std::size_t N>
void FillBox(QComboBox& box, const std::vector<T>& items, const std::array<const char*, N>& texts) {
    // The texts are indexed by the item's value, the box by the item's place: items {2, 0} show
    // texts[2] at index 0 and texts[0] at index 1. Each item must therefore be below N.
    QStringList wanted;
    for (const T item : items)
        wanted << QString::fromLatin1(texts[item]);
    QStringList shown;
    for (int i = 0; i < box.count(); ++i)
        shown << box.itemText(i);
    // Refilling loses the current entry, so an unchanged list is left alone and the caller sets
    // the index again after the call.
    if (shown != wanted) {
        box.clear();
        box.addItems(wanted);
    }
}

}  // namespace

// The controls are members and get their Qt parents only from the layouts and the splitter below.
// Tab order, connections and the first UpdateView come after that, when all of them are in place.
TVarFunctionForm::TVarFunctionForm(QWidget* parent)
    : TZelkDialog(parent, "VarFunctionForm", "Operation Variables") {
    SetFrame(&FAccessTblFrame1);
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);

    Name(FBoxPanel, "BoxPanel");
    FBoxPanel.setMinimumWidth(BoxPanelMinimumWidth);
    Name(FedStatement, "edStatement");
    Name(FedMeasurement, "edMeasurement");
    Name(FedVarName, "edVarName");
    Name(Fedgenerated, "edgenerated");
    Name(FedVarAddress, "edVarAddress");
    // These three show results of the component; being read only, their text can still be selected
    // and copied.
    for (QLineEdit* shown : {&FedVarName, &Fedgenerated, &FedVarAddress})
        shown->setReadOnly(true);
    FlatButton(FbtnSelectVariable, "btnSelectVariable", ">>>",
               "Open / Close the variable's table");
    FbtnSelectVariable.setWhatsThis(
        QStringLiteral(">>> open / <<< close for table of variables"));
    Name(FcbStorageType, "cbStorageType");
    Name(FFunctionGroupBox, "FunctionGroupBox");
    FFunctionGroupBox.setTitle(QStringLiteral("Choose a Function"));
    Name(FcbVarFunction, "cbVarFunction");
    FlatButton(FbtnSingleFormula, "btnSingleFormula", "<<<", "");
    FbtnSingleFormula.setVisible(false);
    Name(FbtnFormula, "btnFormula");
    FbtnFormula.setText(QString::fromLatin1(NoParameterDefinedCaption));
    FbtnFormula.setToolTip(
        QStringLiteral("Formula Object will be created refering to the chosen function"));
    FbtnFormula.setAutoDefault(false);
    FlatButton(FbtnDeleteFormula, "btnDeleteFormula", "X",
               "Deletes the Formula Object but no variables of it.");
    // An ampersand in a label works only through its buddy: Alt+S on "&Statement" moves the focus
    // to FedStatement.
    const struct {
        QLabel* Label;
        QWidget* Buddy;
        const char* Text;
    } labels[] = {{&FlblStatement, &FedStatement, "&Statement"},
                  {&FlblMeasurement, &FedMeasurement, "&Point Of Automation"},
                  {&FlblVarName, &FedVarName, "Variable Name (Flag)"},
                  {&FlblGenerated, &Fedgenerated, "Generated"},
                  {&FlblVarAddress, &FedVarAddress, "Address"},
                  {&FlblStorageType, &FcbStorageType, "Variable &Usage"},
                  {&FlblFormula, &FbtnFormula, "Formula"}};
    for (const auto& label : labels) {
        label.Label->setText(QString::fromLatin1(label.Text));
        label.Label->setBuddy(label.Buddy);
    }
    auto* function = new QGridLayout(&FFunctionGroupBox);
    function->addWidget(&FcbVarFunction, 0, 0, 1, 3);
    function->addWidget(&FlblFormula, 1, 0);
    function->addWidget(&FbtnFormula, 1, 1);
    function->addWidget(&FbtnSingleFormula, 1, 2);
    function->addWidget(&FbtnDeleteFormula, 1, 3);
    function->setColumnStretch(1, 1);

    const std::pair<QPushButton*, std::pair<const char*, const char*>> buttons[] = {
        {&FbtnReturn, {"btnReturn", "OK"}},
        {&FbtnGlobalHelp, {"btnGlobalHelp", "Help"}},
        {&FbtnCancel, {"btnCancel", "Cancel"}}};
    auto* buttonRow = new QHBoxLayout;
    for (const auto& [button, texts] : buttons) {
        Name(*button, texts.first);
        button->setText(QString::fromLatin1(texts.second));
        button->setAutoDefault(false);
        buttonRow->addWidget(button);
    }
    auto* panel = new QGridLayout(&FBoxPanel);
    panel->addWidget(&FlblStatement, 0, 0);
    panel->addWidget(&FedStatement, 0, 1, 1, 2);
    panel->addWidget(&FlblMeasurement, 1, 0);
    panel->addWidget(&FedMeasurement, 1, 1, 1, 2);
    panel->addWidget(&FlblVarName, 2, 0);
    panel->addWidget(&FedVarName, 2, 1);
    panel->addWidget(&FbtnSelectVariable, 2, 2);
    panel->addWidget(&FlblGenerated, 3, 0);
    panel->addWidget(&Fedgenerated, 3, 1, 1, 2);
    panel->addWidget(&FlblVarAddress, 4, 0);
    panel->addWidget(&FedVarAddress, 4, 1, 1, 2);
    panel->addWidget(&FlblStorageType, 5, 0);
    panel->addWidget(&FcbStorageType, 5, 1, 1, 2);
    panel->addWidget(&FFunctionGroupBox, 6, 0, 1, 3);
    // Row 7 holds nothing and takes all spare height, which keeps the fields at the top and the
    // buttons at the bottom.
    panel->setRowStretch(7, 1);
    panel->addLayout(buttonRow, 8, 0, 1, 3);
    panel->setColumnStretch(1, 1);

    Name(FAccessTblFrame1, "AccessTblFrame1");
    FAccessTblFrame1.setVisible(false);
    Name(FLengthSplitter, "LengthSplitter");
    FLengthSplitter.addWidget(&FBoxPanel);
    FLengthSplitter.addWidget(&FAccessTblFrame1);
    // Without this the user could drag the splitter until the panel or the frame has no width,
    // although it still counts as visible.
    FLengthSplitter.setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&FLengthSplitter);

    // setTabOrder needs both widgets in the same window, so the chain comes after the layouts. It
    // visits Cancel before Help, although Help stands between OK and Cancel on screen.
    setTabOrder(&FedStatement, &FedMeasurement);
    setTabOrder(&FedMeasurement, &FbtnSelectVariable);
    setTabOrder(&FbtnSelectVariable, &FcbStorageType);
    setTabOrder(&FcbStorageType, &FcbVarFunction);
    setTabOrder(&FcbVarFunction, &FbtnFormula);
    setTabOrder(&FbtnFormula, &FbtnReturn);
    setTabOrder(&FbtnReturn, &FbtnCancel);
    setTabOrder(&FbtnCancel, &FbtnGlobalHelp);

    // The user's commands.
    connect(&FbtnSelectVariable, &QPushButton::clicked, this,
            [this] { Run([this] { btnSelectVariableClick(); }); });
    connect(&FbtnFormula, &QPushButton::clicked, this, [this] { Run([this] { btnFormulaClick(); }); });
    connect(&FbtnDeleteFormula, &QPushButton::clicked, this,
            [this] { Run([this] { actDeleteFormulaExecute(); }); });
    connect(&FbtnSingleFormula, &QPushButton::clicked, this,
            [this] { Run([this] { actHideSingleFormulaExecute(); }); });
    connect(&FbtnGlobalHelp, &QPushButton::clicked, this,
            [] { UserInteraction().ShowHelp(VarFunctionHelpContext); });
    // The flag starts as false and is set only by the result of btnReturnClick, so a command that
    // ends early leaves the dialog open. accept() then leads to done(), which asks FormCloseQuery
    // once more.
    connect(&FbtnReturn, &QPushButton::clicked, this, [this] {
        bool accepted = false;
        Run([this, &accepted] { accepted = btnReturnClick(); });
        if (accepted)
            accept();
    });
    connect(&FbtnCancel, &QPushButton::clicked, this, [this] { reject(); });
    // textEdited comes only from the user's typing, not from setText, so the texts written by
    // UpdateView do not return here as edits.
    connect(&FedStatement, &QLineEdit::textEdited, this,
            [this](const QString& text) { Run([this, text] { edStatementChange(ToLatin1(text)); }); });
    connect(&FedMeasurement, &QLineEdit::textEdited, this, [this](const QString& text) {
        Run([this, text] { edMeasurementChange(ToLatin1(text)); });
    });
    // activated is likewise sent only for a choice of the user, even of the entry already shown;
    // setCurrentIndex in UpdateView does not send it.
    connect(&FcbStorageType, &QComboBox::activated, this,
            [this](int index) { Run([this, index] { cbStorageTypeChange(index); }); });
    connect(&FcbVarFunction, &QComboBox::activated, this,
            [this](int index) { Run([this, index] { cbVarFunctionChange(index); }); });
    // A line edit or combo box has no clicked signal, so eventFilter catches the mouse presses on
    // these controls.
    for (QWidget* watched :
         {static_cast<QWidget*>(&FedStatement), static_cast<QWidget*>(&FedMeasurement),
          static_cast<QWidget*>(&FcbStorageType), static_cast<QWidget*>(&FcbVarFunction),
          static_cast<QWidget*>(&FedVarAddress)})
        watched->installEventFilter(this);

    // The frame is hidden at first, so the dialog starts with the panel's 314 pixels, or with the
    // size hint where the layout needs more.
    resize(std::max(DialogWidth - FrameWidth, sizeHint().width()), DialogHeight);
    // The statement is the variable's comment.
    SetTextFieldMaximum(FedStatement, NameWidth);
    SetTextFieldMaximum(FedVarName, NameWidth);
    SetTextFieldMaximum(FedMeasurement, ShortTextWidth);
    SetTextFieldMaximum(FedVarAddress, ShortTextWidth);
    LoadPosition();
    UpdateView();
}

// The members are destroyed after this body, in reverse order of declaration, so the connections
// have to be cut here while all controls still exist. Because parents are declared before their
// children, the children go first and no Qt parent deletes a member.
TVarFunctionForm::~TVarFunctionForm() { DisconnectChildren(*this); }

// The close permission is withdrawn before FormShow, so each first showing starts with a window
// that only the component can release.
void TVarFunctionForm::FirstShow() {
    FCloseAllowed = false;
    Run([this] { FormShow(); });
    // What the dialog shows of the access variable is not typed here.
    for (QWidget* shown : {static_cast<QWidget*>(&FedVarName), static_cast<QWidget*>(&FedVarAddress),
                           static_cast<QWidget*>(&Fedgenerated)})
        PaintInfoColours(*shown);
    // The usage box belongs to the access frame and is found by its object name; if there is none
    // of that name, nothing is coloured.
    if (auto* usage = FAccessTblFrame1.findChild<QComboBox*>(QStringLiteral("frmcbStorageType")))
        PaintInfoColours(*usage);
    FedStatement.setFocus();
}

void TVarFunctionForm::closeEvent(QCloseEvent* event) {
    // The close box does nothing before OK or Cancel.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    TZelkDialog::closeEvent(event);
}

// Both accept() and reject() end here. When the component refuses to close, the dialog stays open
// and FormClose does not run.
void TVarFunctionForm::done(int result) {
    if (!FormCloseQuery())
        return;
    // The empty handler drops an error from FormClose, so the window still closes.
    RunGuarded([this] { FormClose(); }, [](const Exception&) {});
    TZelkDialog::done(result);
}

// The component's cancel work must come first, because done() asks FormCloseQuery and would
// otherwise find the state from before the cancel. QDialog also calls this for Escape.
void TVarFunctionForm::reject() {
    Run([this] { btnCancelClick(); });
    done(Rejected);
}

// A press on the address has its own command; a press on the other watched controls counts as a
// click on the panel. The base class still gets the event, so the control reacts to the press as
// usual.
bool TVarFunctionForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == &FedVarAddress)
            Run([this] { edVarAddressClick(); });
        else
            Run([this] { PanelClick(); });
    }
    return TZelkDialog::eventFilter(watched, event);
}

// The component's own part runs first, then the splitter shows or hides the frame beside the
// panel.
void TVarFunctionForm::SetAccessFormWidth(bool show) {
    TVarFunction::SetAccessFormWidth(show);
    ShowFrameBeside(*this, FLengthSplitter, FBoxPanel, FAccessTblFrame1, show);
}

void TVarFunctionForm::UpdateView() {
    FSyncing = true;
    setWindowTitle(FromLatin1(Caption));
    // The statement is written only when its revision has changed, so a refresh during typing
    // leaves the field alone. The shown revision starts at ~0u, which makes the first call differ
    // from a component that counts up from a small number.
    if (StatementRevision != FStatementRevisionShown) {
        SetTextKept(FedStatement, Statement);
        FStatementRevisionShown = StatementRevision;
    }
    SetTextKept(FedMeasurement, Measurement);
    SetTextKept(FedVarName, VarName);
    SetTextKept(Fedgenerated, Generated);
    SetTextKept(FedVarAddress, VarAddress);
    // The list has to be filled before its index is set, since refilling would lose the choice. An
    // index of -1 leaves the box without a chosen entry.
    FillBox(FcbVarFunction, Functions, strFormulaType);
    FcbVarFunction.setCurrentIndex(FunctionIndex);
    FillBox(FcbStorageType, Usages, strStorageType);
    FcbStorageType.setCurrentIndex(UsageIndex);
    FbtnFormula.setText(FromLatin1(FormulaButtonCaption));
    FbtnFormula.setEnabled(FormulaEnabled);
    FbtnSelectVariable.setText(FromLatin1(SelectVariableCaption));
    FbtnSelectVariable.setEnabled(SelectVariableEnabled);
    FbtnSingleFormula.setVisible(SingleFormulaVisible);
    for (QWidget* flag : {static_cast<QWidget*>(&FedStatement), static_cast<QWidget*>(&FedMeasurement),
                          static_cast<QWidget*>(&FcbStorageType)})
        flag->setEnabled(FlagVariablesEnabled);
    SetHelpContext(FbtnGlobalHelp, VarFunctionHelpContext);
    for (QWidget* field : {static_cast<QWidget*>(&FedStatement), static_cast<QWidget*>(&FcbVarFunction),
                           static_cast<QWidget*>(&FcbStorageType)})
        SetHelpContext(*field, HelpContext);
    FSyncing = false;
}

// Runs the timer, counter and edge dialog for one formula and returns the text for the formula
// button. The inner block destroys that dialog before SetDataModule attaches this form again.
std::string TVarFunctionForm::RunTimerDialog(TFormulaType function, std::int32_t formulaKey) {
    hide();
    std::string caption;
    {
        TDoubleSection timer(this);
        timer.OnInsertMember = OnInsertMember;
        timer.SetDataModule(&GetZelkData());
        // Function and keys must be set before exec(), because showing the dialog runs its
        // FormShow.
        timer.FFormulaType = function;
        timer.FFormulaKey = formulaKey;
        timer.FMemberKey = FMemberKey;
        timer.exec();
        // Creating a timer or setting a counter is described by the preset, the other functions by
        // the variable's name. The text is read while the dialog still exists, whichever button
        // closed it.
        caption = function == fcCreateTimer || function == fcInitCounter ? timer.Value
                                                                         : timer.VariableName;
    }
    // The frame's data and the component's handlers are this dialog's again.
    SetDataModule(&GetZelkData());
    show();
    return caption;
}

// Works like RunTimerDialog, but also hands over the parent key and the case rule, and returns the
// whole formula as text.
std::string TVarFunctionForm::RunFormulaEditor(TFormulaType function, std::int32_t formulaKey) {
    hide();
    std::string caption;
    {
        TSingleSection editor(this);
        editor.OnInsertMember = OnInsertMember;
        editor.SetDataModule(&GetZelkData());
        editor.FFormulaType = function;
        editor.FFormulaKey = formulaKey;
        editor.FMemberKey = FMemberKey;
        editor.FParentKey = FParentKey;
        editor.FCaseSensitive = FCaseSensitive;
        editor.exec();
        caption = editor.GetFormulaAsString();
    }
    SetDataModule(&GetZelkData());
    show();
    return caption;
}

}  // namespace zelk
