/*
 * Puts the formula editor's logic, inherited from TFormulaEditor, behind real controls. The
 * constructor builds and wires them, the user's commands go through Run to the logic, and
 * UpdateView copies the logic's state back into the controls. The formula travels both ways:
 * SyncEditorText hands a typed text down when it differs, UpdateView brings one up when
 * TextRevision has moved. FSyncing is set while UpdateView writes, so that the text and caret
 * signals this raises are not taken for typing. Accepting and cancelling both end in done, which
 * asks CanClose before it lets the dialog go.
 */
#include "projectui/qt/formula_editor_form.h"

#include "projectdb/schema/project_schema.h"
#include "projectui/qt/data_controls.h"
#include "projectui/qt/operand_picking_view.h"
#include "shared/exception.h"
#include "shared/interaction/user_interaction.h"
#include "shared/qt/form_position.h"
#include "shared/qt/help_context.h"
#include "shared/qt/latin1_text.h"
#include "shared/qt/text_field_guard.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>

namespace zelk {

namespace {

constexpr int OperandGroupHeight = 100;
constexpr int OperandGroupMinimumWidth = 580;
// The least size of the access table while it is shown; the dialog is then made at least 700 + 8 =
// 708 wide.
constexpr int FrameMinimumWidth = 700;
constexpr int FrameMinimumHeight = 340;

void Name(QObject& object, const char* name) { SetDesignName(object, name); }

}  // namespace

TSingleSection::TSingleSection(QWidget* parent)
    : TZelkDialog(parent, "SingleSection", ArithCopyCompareCaption) {
    SetFrame(&FAccessTblFrame1);

    // The operand at the caret, with the dialog's buttons.
    Name(FListBox, "ListBox");
    FListBox.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Name(FLeftGroupBox, "LeftGroupBox");
    FLeftGroupBox.setTitle(QStringLiteral("Operand at Position"));
    // Qt hands a widget's font down to its children, so the controls laid out in this group turn
    // bold with its title.
    QFont bold = FLeftGroupBox.font();
    bold.setBold(true);
    FLeftGroupBox.setFont(bold);
    FLeftGroupBox.setMinimumSize(OperandGroupMinimumWidth, OperandGroupHeight);
    FLeftGroupBox.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Name(FedVariableName, "edVariableName");
    FedVariableName.setReadOnly(true);
    Name(FbtnLeftVariable, "btnLeftVariable");
    FbtnLeftVariable.setText(QString::fromLatin1(SearchCaption));
    FbtnLeftVariable.setFlat(true);
    FbtnLeftVariable.setCursor(Qt::PointingHandCursor);
    Name(FedVariableStatement, "edVariableStatement");
    Name(FcbVariableUsage, "cbVariableUsage");
    // The rows keep the order of strStorageType: cbVariableUsageChange receives the row number,
    // and UpdateView selects a row by VariableUsageIndex.
    for (const char* usage : strStorageType)
        FcbVariableUsage.addItem(QString::fromLatin1(usage));
    // The buddy is what a mnemonic focuses: Alt+S goes to the statement, Alt+U to the usage.
    const struct {
        QLabel* Label;
        QWidget* Buddy;
        const char* Text;
    } labels[] = {{&FlblVariableName, &FedVariableName, "Name"},
                  {&FlblVariableStatement, &FedVariableStatement, "&Statement"},
                  {&FlblVariableUsage, &FcbVariableUsage, "Variable &Usage"}};
    for (const auto& label : labels) {
        label.Label->setText(QString::fromLatin1(label.Text));
        label.Label->setBuddy(label.Buddy);
    }
    const std::pair<QPushButton*, std::pair<const char*, const char*>> buttons[] = {
        {&FbtnCheckFormula, {"btnCheckFormula", "Check"}},
        {&FHelpBtn, {"HelpBtn", "&Help"}},
        {&FbtnOK, {"btnOK", "OK"}},
        {&FCancelBtn, {"CancelBtn", "Cancel"}}};
    for (const auto& [button, texts] : buttons) {
        Name(*button, texts.first);
        button->setText(QString::fromLatin1(texts.second));
        // Enter in the statement does not close the dialog.
        button->setAutoDefault(false);
    }
    // The layout makes the group box the Qt parent of controls that are members of this class.
    // Members are destroyed in reverse order of declaration, so a control declared after its
    // parent is gone before the parent would delete it; a new control has to keep to that order.
    auto* operand = new QGridLayout(&FLeftGroupBox);
    operand->addWidget(&FlblVariableName, 0, 0);
    operand->addWidget(&FedVariableName, 0, 1);
    operand->addWidget(&FbtnLeftVariable, 0, 2);
    operand->addWidget(&FlblVariableStatement, 1, 0);
    operand->addWidget(&FedVariableStatement, 1, 1, 1, 2);
    operand->addWidget(&FlblVariableUsage, 2, 0);
    operand->addWidget(&FcbVariableUsage, 2, 1, 1, 2);
    operand->addWidget(&FbtnCheckFormula, 0, 3);
    operand->addWidget(&FHelpBtn, 1, 3);
    operand->addWidget(&FbtnOK, 0, 4);
    operand->addWidget(&FCancelBtn, 1, 4);
    operand->setColumnStretch(1, 1);

    // The formula and the access table.
    Name(FOpSignGroupBox, "OpSignGroupBox");
    FOpSignGroupBox.setTitle(QStringLiteral("Formula"));
    Name(FedFormula, "edFormula");
    FedFormula.SetGutterFont(FOpSignGroupBox.font());
    auto* formula = new QVBoxLayout(&FOpSignGroupBox);
    formula->addWidget(&FedFormula);
    Name(FAccessTblFrame1, "AccessTblFrame1");
    // Hidden explicitly, the frame stays away when the dialog shows its children, until
    // SetAccessFormHeight opens it.
    FAccessTblFrame1.setVisible(false);
    Name(FSplitter2, "Splitter2");
    FSplitter2.setOrientation(Qt::Vertical);
    FSplitter2.addWidget(&FOpSignGroupBox);
    FSplitter2.addWidget(&FAccessTblFrame1);
    FSplitter2.setChildrenCollapsible(false);
    Name(FSplitter1, "Splitter1");
    FSplitter1.setOrientation(Qt::Vertical);
    FSplitter1.addWidget(&FLeftGroupBox);
    FSplitter1.addWidget(&FSplitter2);
    FSplitter1.setStretchFactor(1, 1);
    FSplitter1.setChildrenCollapsible(false);
    auto* box = new QVBoxLayout(&FListBox);
    box->setContentsMargins(2, 2, 2, 2);
    box->addWidget(&FSplitter1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&FListBox);

    // The actions.
    const std::pair<QAction*, std::pair<const char*, const char*>> actions[] = {
        {&FactSearchLeft, {"actSearchLeft", "actSearchLeft"}},
        {&FactSearchRight, {"actSearchRight", "actSearchRight"}},
        {&FactCheckFormula, {"actCheckFormula", "Check"}}};
    for (const auto& [action, texts] : actions) {
        action->setParent(this);
        Name(*action, texts.first);
        action->setText(QString::fromLatin1(texts.second));
        addAction(action);
    }
    // setTabOrder needs both widgets in the same window, so the chain follows the layouts. It
    // starts at the formula, which FirstShow focuses.
    setTabOrder(&FedFormula, &FedVariableStatement);
    setTabOrder(&FedVariableStatement, &FcbVariableUsage);
    setTabOrder(&FcbVariableUsage, &FbtnLeftVariable);
    setTabOrder(&FbtnLeftVariable, &FbtnCheckFormula);
    setTabOrder(&FbtnCheckFormula, &FbtnOK);
    setTabOrder(&FbtnOK, &FCancelBtn);
    setTabOrder(&FCancelBtn, &FHelpBtn);

    // The user's commands.
    connect(&FactSearchLeft, &QAction::triggered, this, [this] { Run([this] { actSearchLeftExecute(); }); });
    connect(&FactCheckFormula, &QAction::triggered, this,
            [this] { Run([this] { actCheckFormulaExecute(); }); });
    connect(&FbtnCheckFormula, &QPushButton::clicked, &FactCheckFormula, &QAction::trigger);
    connect(&FbtnLeftVariable, &QPushButton::clicked, this,
            [this] { Run([this] { btnLeftVariableClick(); }); });
    connect(&FHelpBtn, &QPushButton::clicked, this, [this] { UserInteraction().ShowHelp(HelpContext); });
    // accept is called outside the command: when btnOKClick fails or answers false, accepted is
    // still false and the dialog stays open.
    connect(&FbtnOK, &QPushButton::clicked, this, [this] {
        bool accepted = false;
        Run([this, &accepted] { accepted = btnOKClick(); });
        if (accepted)
            accept();
    });
    connect(&FCancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    // textEdited and, below, activated come from the user alone, not from setText or
    // setCurrentIndex, so these handlers need no check of FSyncing.
    connect(&FedVariableStatement, &QLineEdit::textEdited, this, [this](const QString& text) {
        Run([this, text] { edVariableStatementChange(ToLatin1(text)); });
    });
    connect(&FedVariableStatement, &QLineEdit::editingFinished, this,
            [this] { Run([this] { edVariableStatementExit(); }); });
    connect(&FcbVariableUsage, &QComboBox::activated, this, [this](int index) {
        Run([this, index] {
            // Chosen with the keys: as if clicked first.
            if (!FEdited)
                cbVariableUsageClick();
            cbVariableUsageChange(index);
        });
    });
    for (QWidget* watched : {static_cast<QWidget*>(&FedVariableName),
                             static_cast<QWidget*>(&FedVariableStatement),
                             static_cast<QWidget*>(&FcbVariableUsage)})
        watched->installEventFilter(this);

    // The editor.
    connect(&FedFormula, &QPlainTextEdit::textChanged, this, [this] {
        if (!FSyncing)
            Run([this] { SyncEditorText(); });
    });
    connect(&FedFormula, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (!FSyncing)
            Run([this] {
                // The text goes first, so that the caret position belongs to the text the logic
                // holds, whichever of the two signals arrives first.
                SyncEditorText();
                SetCaret(static_cast<std::size_t>(FedFormula.textCursor().position()));
            });
    });
    FedFormula.OnTakeIdentifier = [this](int index) { Run([this, index] { TakeIdentifier(index); }); };
    FedFormula.OnTakeTemplate = [this](int index) { Run([this, index] { TakeTemplate(index); }); };

    // F1 outside the frame (which has its own help).
    for (QWidget* area : {static_cast<QWidget*>(&FLeftGroupBox), static_cast<QWidget*>(&FOpSignGroupBox)}) {
        auto* help = new QShortcut(QKeySequence::HelpContents, area);
        // Limits F1 to the focus inside this group; a window-wide shortcut would take the key from
        // the frame as well.
        help->setContext(Qt::WidgetWithChildrenShortcut);
        connect(help, &QShortcut::activated, this, [this] { ShowHelp(); });
    }

    // The default size, 580 + 140 = 720 by 420; it must be set before LoadPosition, or it would
    // overwrite the place loaded there.
    resize(OperandGroupMinimumWidth + 140, 420);
    // The statement is the variable's comment; the formula a formula text.
    SetTextFieldMaximum(FedVariableStatement, NameWidth);
    GuardTextField(FedFormula, QStringLiteral("Formula"), FormulaWidth);
    LoadPosition();
    // Both shown revisions start at ~0u, so a counter with any other value makes this first call
    // fill the lists and the text.
    UpdateView();
}

TSingleSection::~TSingleSection() { DisconnectChildren(*this); }

// Compares the texts because textChanged is also raised by formatting, and because a mere caret
// move comes here too; EditorChange hears of real differences only.
void TSingleSection::SyncEditorText() {
    const std::string text = ToLatin1(FedFormula.toPlainText());
    if (text != EditorText())
        EditorChange(text);
}

void TSingleSection::FirstShow() {
    Run([this] { FormShow(); });
    // What the dialog decides itself is shown in the info colours.
    PaintInfoColours(FedVariableName);
    if (auto* usage = FAccessTblFrame1.findChild<QComboBox*>(QStringLiteral("frmcbStorageType")))
        PaintInfoColours(*usage);
    FedFormula.setFocus();
}

// A refusal by CanClose drops the result and leaves the dialog open, even when reject has already
// run CancelBtnClick.
void TSingleSection::done(int result) {
    if (!CanClose())
        return;  // the editor said why
    // The empty handler drops an Exception from FormClose, so that a failure there does not keep
    // the dialog open.
    RunGuarded([this] { FormClose(); }, [](const Exception&) {});
    TZelkDialog::done(result);
}

void TSingleSection::reject() {
    Run([this] { CancelBtnClick(); });
    done(Rejected);
}

// Presses are only observed: the base class still decides whether the control gets them. The
// usage's click thus reaches the logic before its change; a choice made with the keys has no
// press, which the activated handler makes up for.
bool TSingleSection::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == &FcbVariableUsage)
            Run([this] { cbVariableUsageClick(); });
        else
            Run([this] { OperandFieldClick(); });
    }
    return TZelkDialog::eventFilter(watched, event);
}

void TSingleSection::SetAccessFormHeight(bool show) {
    TFormulaEditor::SetAccessFormHeight(show);
    if (show) {
        ShowPickingControls(FAccessTblFrame1);
        FAccessTblFrame1.setMinimumSize(FrameMinimumWidth, FrameMinimumHeight);
        // Read before the frame appears and takes room, so that the formula can be given its old
        // height again below.
        const int formulaHeight = FOpSignGroupBox.height();
        FAccessTblFrame1.SetFormHeight(true);
        // The largest of the three wins: with a last height of 300, the minimum 340 and a hint of
        // 380 the dialog grows by 380, from 420 to 800.
        const int grow = std::max({FAccessTblFrame1.LastBoxHeight, FrameMinimumHeight,
                                   FAccessTblFrame1.sizeHint().height()});
        resize(std::max(width(), FrameMinimumWidth + 8), height() + grow);
        // Taller than the screen the table takes what is left.
        KeepWindowOnScreen(this);
        FSplitter2.setSizes({formulaHeight, grow});
    } else if (FAccessTblFrame1.isVisible()) {
        // Gives back the height the table has now, which the user may have changed with the
        // splitter: 800 less 380 is 420 again, but not less than the controls need. It has to be
        // read before the frame is closed.
        const int shrink = FAccessTblFrame1.height();
        FAccessTblFrame1.SetFormHeight(false);
        FAccessTblFrame1.setMinimumSize(0, 0);
        resize(width(), std::max(minimumSizeHint().height(), height() - shrink));
    } else {
        // isVisible is also false while the dialog itself is not on screen; the frame is then only
        // marked hidden and the size left alone.
        FAccessTblFrame1.setVisible(false);
    }
}

void TSingleSection::UpdateView() {
    FSyncing = true;
    setWindowTitle(FromLatin1(Caption));
    SetTextKept(FedVariableName, VariableName);
    SetTextKept(FedVariableStatement, VariableStatement);
    FcbVariableUsage.setCurrentIndex(VariableUsageIndex);
    FbtnLeftVariable.setText(FromLatin1(LeftButtonCaption));
    SetHelpContext(FHelpBtn, HelpContext);
    SetHelpContext(FcbVariableUsage, UsageHelpContext);
    SetHelpContext(FedFormula, EditorHelpContext);
    SetHelpContext(FedVariableName, NameHelpContext);
    SetHelpContext(FedVariableStatement, StatementHelpContext);
    if (ListRevision != FListRevisionShown) {
        FedFormula.SetCompletionLists(Templates(), Identifiers());
        FListRevisionShown = ListRevision;
    }
    // While the revision stands still neither text nor caret is touched, so a refresh does not
    // disturb typing.
    if (TextRevision != FTextRevisionShown) {
        const QString text = FromLatin1(EditorText());
        if (FedFormula.toPlainText() != text) {
            // setPlainText clears the undo history, so the first text cannot be undone to an empty
            // editor.
            if (FedFormula.document()->isEmpty()) {
                FedFormula.setPlainText(text);
            } else {
                // One step the user can undo.
                QTextCursor all(FedFormula.document());
                all.select(QTextCursor::Document);
                all.insertText(text);
            }
        }
        QTextCursor caret = FedFormula.textCursor();
        // setPosition ignores a position outside the document, so a caret at 12 in a text of 10
        // characters is put at 10.
        caret.setPosition(std::min(static_cast<int>(CaretPosition()), static_cast<int>(text.size())));
        FedFormula.setTextCursor(caret);
        FTextRevisionShown = TextRevision;
    }
    FSyncing = false;
}

// A context of 0 means the focused control has no help of its own, and the dialog's is shown.
void TSingleSection::ShowHelp() {
    const int context = FocusedHelpContext(*this);
    UserInteraction().ShowHelp(context != 0 ? context : HelpContext);
}

}  // namespace zelk
