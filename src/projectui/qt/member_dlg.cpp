/*
 * Shows the state kept by a TMemberDialog and sends the user's actions back to it. Connect and
 * BuildActions turn signals into commands for Run, and UpdateView, hooked to the dialog's
 * OnUpdateView, copies the state into the controls. FSyncing is set while it writes, so that the
 * page and selection signals this raises are not sent back. The constructor depends on its order:
 * controls, actions, connections, hook, first UpdateView. OKClick and reject both lead to done,
 * which runs FormClose. CreateMemberDlg joins frame, logic and window, and InstallMemberDialog
 * lets a project tree open the result.
 */
#include "projectui/qt/member_dlg.h"

#include "projectdb/schema/project_schema.h"
#include "projectdb/work_query.h"
#include "shared/exception.h"
#include "shared/interaction/user_interaction.h"
#include "shared/qt/form_position.h"
#include "shared/qt/help_context.h"
#include "shared/qt/latin1_text.h"
#include "shared/qt/text_field_guard.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>

namespace zelk {

namespace {

// These names are more than labels: UpdateView looks up HelpContexts by them, and the system block
// buttons report theirs to SystemBlockClick. Changing a name changes what is found.
void Name(QObject& object, const char* name) { object.setObjectName(QString::fromLatin1(name)); }

// Leaves an equal text alone, because setText moves the cursor to the end and clears the undo
// history, which would disturb the user in the middle of typing.
void SetText(QLineEdit& edit, const std::string& text) {
    const QString shown = FromLatin1(text);
    if (edit.text() != shown)
        edit.setText(shown);
}

void SetText(QLabel& label, const std::string& text) { label.setText(FromLatin1(text)); }

void SetText(QAbstractButton& button, const std::string& text) {
    button.setText(FromLatin1(text));
}

void ShowEdit(QLineEdit& edit, const TEditState& state) {
    SetText(edit, state.Text);
    edit.setEnabled(state.Enabled);
}

void ShowButton(QToolButton& button, const TButtonState& state) {
    SetText(button, state.Text);
    button.setEnabled(state.Enabled);
    button.setVisible(state.Visible);
}

// The colour a kind gives a combo box's field.
void Paint(QWidget& widget, TControlColor color) {
    // Starts from the application's palette and not the widget's own, so clDefault takes back a
    // colour given earlier.
    QPalette palette = QApplication::palette();
    switch (color) {
        case clSilver: palette.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0)); break;
        case clGrey: palette.setColor(QPalette::Base, QColor(0x80, 0x80, 0x80)); break;
        // Takes the text colour along with the background, since the two tooltip colours are made
        // to be read together.
        case clInfo:
            palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
            palette.setColor(QPalette::Text, palette.color(QPalette::ToolTipText));
            break;
        case clDefault: break;
    }
    widget.setPalette(palette);
}

// A labelled edit on a language page.
void AddField(QFormLayout& layout, QLabel* label, QLineEdit& edit, const char* name) {
    Name(edit, name);
    label->setBuddy(&edit);
    // The row makes the page the parent of both widgets, so a label created with new is deleted
    // with the page.
    layout.addRow(label, &edit);
}

}  // namespace

// Takes over both objects. The frame is released to Qt and later becomes the scroll area's child,
// while the logic stays in FDialog. The grid's model and delegate are made from
// FDialog->cbParams1, so FDialog has to be initialised before them.
TMemberDlg::TMemberDlg(std::unique_ptr<TAccessTblFrame> frame,
                       std::unique_ptr<TMemberDialog> dialog, QWidget* parent)
    : TZelkDialog(parent, "MemberDlg", MemberDialogCaption),
      FDialog(std::move(dialog)),
      FAccessTblFrame1(frame.release()),
      FAccessScroll(new QScrollArea(&FLengthSplitter)),
      FcbParams1Model(FDialog->cbParams1),
      FcbParams1Delegate(FDialog->cbParams1) {
    // The context help hint asks for the title bar's help button, whose click arrives in event as
    // EnterWhatsThisMode.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::WindowContextHelpButtonHint);

    // Pages left, the access table frame right.
    Name(FLengthSplitter, "LengthSplitter");
    Name(FpgcDialog, "pgcDialog");
    Name(*FAccessTblFrame1, "AccessTblFrame1");
    // Page, tab and entry of MemberPages share one index. UpdateView and ChangePage count on it,
    // so pages are hidden but not removed or reordered.
    for (std::size_t i = 0; i < MemberPages.size(); ++i) {
        Name(FPages[i], MemberPages[i].Name);
        FpgcDialog.addTab(&FPages[i], QString::fromLatin1(MemberPages[i].Caption));
    }
    BuildGlobalsPage(PageWidget("pgData"));
    BuildLanguagePages();
    FLengthSplitter.addWidget(&FpgcDialog);
    // On a narrow screen the table scrolls rather than squeezing the pages.
    Name(*FAccessScroll, "AccessTblScroll");
    // The table follows the size of the scroll area and scroll bars appear only below its minimum
    // size, which ShowAccessFrame sets.
    FAccessScroll->setWidgetResizable(true);
    FAccessScroll->setFrameShape(QFrame::NoFrame);
    FAccessScroll->setWidget(FAccessTblFrame1);
    FLengthSplitter.addWidget(FAccessScroll);
    FLengthSplitter.setChildrenCollapsible(false);
    // Both sides take a share of the room the dialog gains.
    FLengthSplitter.setStretchFactor(0, 1);
    FLengthSplitter.setStretchFactor(1, 1);

    Name(FOKBtn, "OKBtn");
    FOKBtn.setText(QStringLiteral("OK"));
    FOKBtn.setDefault(true);
    Name(FHelpBtn, "HelpBtn");
    FHelpBtn.setText(QStringLiteral("Help"));
    Name(FCancelBtn, "CancelBtn");
    FCancelBtn.setText(QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(&FOKBtn);
    buttons->addWidget(&FHelpBtn);
    buttons->addWidget(&FCancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&FLengthSplitter, 1);
    layout->addLayout(buttons);

    BuildActions();
    Connect();
    // Hooked up only now because UpdateView uses FOrderByName, which BuildActions creates, and the
    // grid's model, which BuildGlobalsPage sets.
    FDialog->OnUpdateView = [this] { UpdateView(); };
    resize(640, 520);
    // A member's, resource's or configuration's name, and its description.
    SetTextFieldMaximum(FDBIdentification, NameWidth);
    SetTextFieldMaximum(FDBDescription, LongTextWidth);
    LoadPosition();
    UpdateView();
}

// Two guards cover the time in which the members are destroyed: FSyncing stops the page and
// selection handlers, and once FDialog is null Run drops its commands.
TMemberDlg::~TMemberDlg() {
    // The controls going tell nothing more.
    FSyncing = true;
    // The dialog goes first: it takes its hooks off the frame.
    FDialog.reset();
}

// Looks for the exact name in MemberPages. A name not found there raises EListError, which for the
// pages built by the constructor means that no dialog comes about.
QWidget& TMemberDlg::PageWidget(const char* name) {
    for (std::size_t i = 0; i < MemberPages.size(); ++i)
        if (std::string(MemberPages[i].Name) == name)
            return FPages[i];
    throw EListError(std::string("No page ") + name);
}

void TMemberDlg::BuildGlobalsPage(QWidget& page) {
    Name(FgrpMember, "grpMember");
    Name(FDBIdentification, "DBIdentification");
    Name(FDBmemberType, "DBmemberType");
    Name(FDBDescription, "DBDescription");
    Name(FLabel2, "Label2");
    Name(FbtnlocalVariables, "btnlocalVariables");
    FlblIdentification.setText(QStringLiteral("IDENTIFICATION"));
    FlblIdentification.setBuddy(&FDBIdentification);
    FLabel2.setBuddy(&FDBmemberType);
    FlblDescription.setText(QStringLiteral("DESCRIPTION"));
    FlblDescription.setBuddy(&FDBDescription);
    FbtnlocalVariables.setToolTip(QStringLiteral("Open / Close variable's table"));
    auto* member = new QGridLayout(&FgrpMember);
    member->addWidget(&FlblIdentification, 0, 0);
    member->addWidget(&FDBIdentification, 0, 1);
    member->addWidget(&FbtnlocalVariables, 0, 2);
    member->addWidget(&FLabel2, 1, 0);
    member->addWidget(&FDBmemberType, 1, 1);
    member->addWidget(&FlblDescription, 2, 0);
    member->addWidget(&FDBDescription, 2, 1, 1, 2);

    Name(FgrpRelations, "grpRelations");
    FgrpRelations.setTitle(QStringLiteral("RELATIONS"));
    Name(FLabel4, "Label4");
    Name(FLabel6, "Label6");
    Name(FlbVariables, "lbVariables");
    Name(FcboTypes, "cboTypes");
    Name(FcboTASKS, "cboTASKS");
    Name(FbtnShowParameter, "btnShowParameter");
    Name(FcbParams1, "cbParams1");
    // The boxes take typed text as well as a chosen item. NoInsert keeps Enter from adding the
    // typed text as a new row, which would put the rows out of step with the state's Items.
    for (QComboBox* box : {&FcboTypes, &FcboTASKS}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
    }
    FLabel4.setBuddy(&FcboTypes);
    FLabel6.setBuddy(&FcboTASKS);
    // The view gets the selection model for these rows here, and Connect attaches to that object.
    // Setting another model later would leave the connection on the old one.
    FcbParams1.setModel(&FcbParams1Model);
    FcbParams1.setItemDelegate(&FcbParams1Delegate);
    FcbParams1.setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells are not edited in place; a double click goes to cbParamsDblClick instead.
    FcbParams1.setEditTriggers(QAbstractItemView::NoEditTriggers);
    FcbParams1.verticalHeader()->setDefaultSectionSize(16);
    FcbParams1.horizontalHeader()->setSectionsMovable(true);
    FcbParams1.setContextMenuPolicy(Qt::CustomContextMenu);
    auto* relations = new QGridLayout(&FgrpRelations);
    relations->addWidget(&FLabel4, 0, 0);
    relations->addWidget(&FcboTypes, 0, 1, 1, 2);
    relations->addWidget(&FLabel6, 1, 0);
    relations->addWidget(&FcboTASKS, 1, 1, 1, 2);
    relations->addWidget(&FlbVariables, 2, 0);
    relations->addWidget(&FbtnShowParameter, 2, 2);
    relations->addWidget(&FcbParams1, 3, 0, 1, 3);
    // Row 3 holds the grid, which gets the height the page gains.
    relations->setRowStretch(3, 1);

    auto* layout = new QVBoxLayout(&page);
    layout->addWidget(&FgrpMember);
    layout->addWidget(&FgrpRelations, 1);
}

void TMemberDlg::BuildLanguagePages() {
    auto* type = new QFormLayout(&PageWidget("tbs_S7_Type"));
    Name(FlblFBName, "lblFBName");
    AddField(*type, &FlblFBName, FedFBNumber, "edFBNumber");
    Name(FFB_FC, "FB_FC");
    FFBItem.setText(QStringLiteral("FB"));
    FFCItem.setText(QStringLiteral("FC"));
    // The ids 0 and 1 are what idClicked passes to FB_FCClick and what UpdateView compares with
    // FB_FC, so the three places must agree.
    FFB_FCItems.addButton(&FFBItem, 0);
    FFB_FCItems.addButton(&FFCItem, 1);
    auto* items = new QVBoxLayout(&FFB_FC);
    items->addWidget(&FFBItem);
    items->addWidget(&FFCItem);
    type->addRow(&FFB_FC);

    // These pages hold a single number each and differ only in names and label, so one loop builds
    // them. Page must match a name in MemberPages exactly.
    const struct {
        const char* Page;
        QLineEdit* Edit;
        const char* Name;
        const char* Label;
    } singles[] = {{"tbs_S7_Instance", &FedDBNumber, "edDBNumber", "DB Number"},
                   {"tbs_S7_Task", &FedOBNumber, "edOBNumber", "OB Number"},
                   {"tbs_S7_UDT", &FedUDTNumber, "edUDTNumber", "UDT Number"},
                   {"tbs_S7_FC", &FedFCNumber, "edFCNumber", "FC Number"}};
    for (const auto& single : singles) {
        auto* layout = new QFormLayout(&PageWidget(single.Page));
        AddField(*layout, new QLabel(QString::fromLatin1(single.Label)), *single.Edit,
                 single.Name);
    }

    auto* system = new QFormLayout(&PageWidget("tbs_S7_SFC"));
    AddField(*system, new QLabel(QStringLiteral("FB / FC / SFC Number")), FedSFCNumber,
             "edSFCNumber");
    // The three buttons share the page as parent, so autoExclusive alone makes them exclude one
    // another; they have no button group as FB and FC do. What tells them apart is the object
    // name.
    const std::pair<QRadioButton*, std::pair<const char*, const char*>> radios[] = {
        {&FifSystFB, {"ifSystFB", "Click if System FB"}},
        {&FifSystFC, {"ifSystFC", "Click if System FC"}},
        {&FIfSFC, {"IfSFC", "Click if SFC"}}};
    for (const auto& [radio, texts] : radios) {
        Name(*radio, texts.first);
        radio->setText(QString::fromLatin1(texts.second));
        system->addRow(radio);
    }

    auto* subroutine = new QFormLayout(&PageWidget("tbs_S7SubRoutine"));
    AddField(*subroutine, new QLabel(QStringLiteral("Number")), FSubRoutNo, "SubRoutNo");
    AddField(*subroutine, new QLabel(QStringLiteral("Variable Limit")), FMaxVariable,
             "MaxVariable");
}

// Actions listed in the table are members and can stand in several menus, as FactSearchVariable
// does; those made by item belong to one menu. Both kinds end in Run with a function that receives
// the dialog.
void TMemberDlg::BuildActions() {
    const struct {
        QAction* Action;
        const char* Name;
        const char* Text;
        // A plain function pointer, so the functions in the table can capture nothing and get the
        // dialog as their argument.
        void (*Execute)(TMemberDialog& dialog);
    } actions[] = {
        {&FactLocalVariables, "actLocalVariables", "Local Variables",
         [](TMemberDialog& d) { d.Variables().btnlocalVariablesClick(); }},
        {&FactDisconnectActualParam, "actDisconnectActualParam", "Disconnect actual Parameter",
         [](TMemberDialog& d) { d.Instances().actDisconnectActualParamExecute(); }},
        {&FactDeleteVar, "actDeleteVar", "Delete Variable",
         [](TMemberDialog& d) { d.Variables().actDeleteVarExecute(); }},
        {&FactShowStructfields, "actShowStructfields", "Show Structure Fields",
         [](TMemberDialog& d) { d.Instances().actShowStructfieldsExecute(); }},
        {&FactSearchVariable, "actSearchVariable", "Search Variable",
         [](TMemberDialog& d) { d.Variables().actSearchVariableExecute(); }},
        {&FactRecalcBitPositions, "actRecalcBitPositions", "Recalculate  BitPositions",
         [](TMemberDialog& d) { d.Instances().actReCalcStructInstanceExecute(); }},
        {&FactReCalcStructInstance, "actReCalcStructInstance", "Recalculate Bit Positions",
         [](TMemberDialog& d) { d.Instances().actReCalcStructInstanceExecute(); }},
        {&FactOrderByVarname, "actOrderByVarname", "Order by Variable Name",
         [](TMemberDialog& d) { d.Variables().actOrderByVarnameExecute(); }},
    };
    for (const auto& a : actions) {
        Name(*a.Action, a.Name);
        a.Action->setText(QString::fromLatin1(a.Text));
        a.Action->setParent(this);
        // Copied because the connection outlives this local table; a reference to the entry would
        // dangle once the method returns.
        const auto execute = a.Execute;
        connect(a.Action, &QAction::triggered, this,
                [this, execute] { Run([this, execute] { execute(*FDialog); }); });
    }

    // An item of a menu that runs a dialog operation.
    const auto item = [this](QMenu& menu, const char* name, const char* text,
                             void (*execute)(TMemberDialog& dialog)) {
        QAction* action = menu.addAction(QString::fromLatin1(text));
        Name(*action, name);
        connect(action, &QAction::triggered, this,
                [this, execute] { Run([this, execute] { execute(*FDialog); }); });
        return action;
    };
    Name(FpopInstanceMenue, strGridMenu[gmInstanceMenue]);
    item(FpopInstanceMenue, "Connectedwith1", "connected with ...",
         [](TMemberDialog& d) { d.Instances().Connectedwith1Click(); });
    FpopInstanceMenue.addAction(&FactDisconnectActualParam);
    FpopInstanceMenue.addAction(&FactSearchVariable);
    FpopInstanceMenue.addAction(&FactRecalcBitPositions);
    item(FpopInstanceMenue, "HelpButton", "Help", [](TMemberDialog& d) { d.HelpButtonClick(); });

    Name(FpopTypesMenue, strGridMenu[gmTypesMenue]);
    item(FpopTypesMenue, "DisconnectVariable1", "&Disconnect Variable",
         [](TMemberDialog& d) { d.Variables().actDeleteVarExecute(); })
        ->setToolTip(QStringLiteral("Variable will be disconnected from member"));
    FpopTypesMenue.addAction(&FactSearchVariable);
    item(FpopTypesMenue, "ShowINOUTParameters1", "Show I/O Parameter",
         [](TMemberDialog& d) { d.Variables().ShowINOUTParameters1Click(); });
    // Kept in a member because UpdateView sets its enabled state and its check mark.
    FOrderByName = item(FpopTypesMenue, "OrderByName", "Order by Variable Name",
                        [](TMemberDialog& d) { d.Variables().actOrderByVarnameExecute(); });
    // A checkable action flips its own mark when clicked; UpdateView then sets it to what
    // OrderByVarName says.
    FOrderByName->setCheckable(true);
    item(FpopTypesMenue, "Help1", "Help", [](TMemberDialog& d) { d.Help1Click(); });

    Name(FpopStructInstances, strGridMenu[gmStructInstances]);
    FpopStructInstances.addAction(&FactRecalcBitPositions);
    FpopStructInstances.addAction(&FactShowStructfields);

    Name(FpopUDTs, strGridMenu[gmUDTs]);
    item(FpopUDTs, "DisconnectVariable2", "Disconnect Variable",
         [](TMemberDialog& d) { d.Variables().actDeleteVarExecute(); })
        ->setShortcut(QKeySequence(Qt::Key_Delete));
    item(FpopUDTs, "RecalculateBitPositions2", "Recalculate  BitPositions",
         [](TMemberDialog& d) { d.Instances().actReCalcStructInstanceExecute(); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
}

void TMemberDlg::Connect() {
    // Typing in an edit goes to the dialog: the "Globals" fields to the
    // dialog itself, the numbers of the language pages to its pages.
    const auto edited = [this](QLineEdit& edit, auto change) {
        // textEdited is sent for the user's typing only, so the texts UpdateView writes do not
        // come back. The command holds the text by reference, which relies on Run carrying it out
        // before returning.
        connect(&edit, &QLineEdit::textEdited, this, [this, change](const QString& text) {
            Run([this, change, &text] { change(*FDialog, ToLatin1(text)); });
        });
    };
    const auto globals = [](void (TMemberDialog::*change)(const std::string&)) {
        return [change](TMemberDialog& d, const std::string& text) { (d.*change)(text); };
    };
    // Both helpers wrap a method into the same form, taking dialog and text, so that edited can
    // treat them alike. This one takes the way through LanguagePages.
    const auto page = [](void (TMemberPages::*change)(const std::string&)) {
        return [change](TMemberDialog& d, const std::string& text) {
            (d.LanguagePages().*change)(text);
        };
    };
    edited(FDBIdentification, globals(&TMemberDialog::DBIdentificationChange));
    edited(FDBDescription, globals(&TMemberDialog::DBDescriptionChange));
    edited(FDBmemberType, globals(&TMemberDialog::DBmemberTypeChange));
    edited(FedFBNumber, page(&TMemberPages::edFBNumberChange));
    edited(FedDBNumber, page(&TMemberPages::edDBNumberChange));
    edited(FedOBNumber, page(&TMemberPages::edOBNumberChange));
    edited(FedUDTNumber, page(&TMemberPages::edUDTNumberChange));
    edited(FedFCNumber, page(&TMemberPages::edFCNumberChange));
    edited(FedSFCNumber, page(&TMemberPages::edSFCNumberChange));
    edited(FSubRoutNo, page(&TMemberPages::SubRoutNoChange));

    // A chosen item is a click, then a change; typing is a change.
    const auto combo = [this](QComboBox& box, void (TMemberDialog::*click)(int),
                              void (TMemberDialog::*change)(const std::string&)) {
        // activated reports a choice by the user, even of the item already current; the
        // setCurrentIndex in ShowCombo does not raise it.
        connect(&box, &QComboBox::activated, this, [this, &box, click, change](int index) {
            Run([this, &box, click, change, index] {
                (FDialog.get()->*click)(index);
                (FDialog.get()->*change)(ToLatin1(box.itemText(index)));
            });
        });
        // The line edit exists only because BuildGlobalsPage made the box editable; for a box that
        // is not, lineEdit returns null.
        connect(box.lineEdit(), &QLineEdit::textEdited, this,
                [this, change](const QString& text) {
                    Run([this, change, &text] { (FDialog.get()->*change)(ToLatin1(text)); });
                });
    };
    combo(FcboTypes, &TMemberDialog::cboTYPESClick, &TMemberDialog::cboTYPESChange);
    combo(FcboTASKS, &TMemberDialog::cboTASKSClick, &TMemberDialog::cboTASKSChange);

    connect(&FFB_FCItems, &QButtonGroup::idClicked, this,
            [this](int id) { Run([this, id] { FDialog->LanguagePages().FB_FCClick(id); }); });
    for (QRadioButton* radio : {&FifSystFB, &FifSystFC, &FIfSFC})
        connect(radio, &QRadioButton::clicked, this, [this, radio] {
            Run([this, radio] {
                FDialog->LanguagePages().SystemBlockClick(ToLatin1(radio->objectName()));
            });
        });
    // Unlike textEdited, currentChanged is also sent when the program changes the page, as
    // UpdateView does by setting the index or hiding the current tab. Hence the check of FSyncing.
    connect(&FpgcDialog, &QTabWidget::currentChanged, this, [this](int index) {
        if (!FSyncing)
            Run([this, index] { FDialog->LanguagePages().ChangePage(index); });
    });
    connect(&FbtnlocalVariables, &QToolButton::clicked, this,
            [this] { Run([this] { FDialog->Variables().btnlocalVariablesClick(); }); });
    connect(&FbtnShowParameter, &QToolButton::clicked, this,
            [this] { Run([this] { FDialog->Variables().btnShowParameterClick(); }); });
    connect(&FcbParams1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& place) { ShowGridMenu(place); });
    connect(FcbParams1.selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { GridSelectionChanged(); });
    connect(&FcbParams1, &QTableView::clicked, this,
            [this] { Run([this] { FDialog->Variables().cbParamsClick(); }); });
    connect(FcbParams1.verticalHeader(), &QHeaderView::sectionMoved, this,
            [this](int, int from, int to) {
                // The grid itself takes the row to its new place: the view's
                // order stays the model's.
                QHeaderView& header = *FcbParams1.verticalHeader();
                // Moving the section back raises sectionMoved as well; unblocked, it would run
                // this handler again for its own correction.
                const QSignalBlocker blocker(header);
                // Dragging row 4 to place 1 gives from = 4 and to = 1: the header moves the
                // section from 1 back to 4, and the grid is then told to move the row itself.
                header.moveSection(to, from);
                Run([this, from, to] {
                    FDialog->Variables().cbParams1RowMoved(TParamGridModel::GridRow(from),
                                                           TParamGridModel::GridRow(to));
                });
            });
    connect(&FcbParams1, &QTableView::doubleClicked, this,
            [this] { Run([this] { FDialog->Variables().cbParamsDblClick(); }); });
    // Opens a second window of this kind over this one, for another member in the same resource
    // and configuration. It is a temporary that goes when ShowModal returns, and its result is not
    // used.
    FDialog->OnShowMemberDialog = [this](std::int32_t memberKey) {
        TMemberDialog& d = *FDialog;
        CreateMemberDlg({d.GetDataModule(), memberKey, d.ResourceID, -1, d.ConfigurationKey,
                         false, d.OnStatusInformation},
                        this)
            ->ShowModal();
    };
    FDialog->OnShowStructFields = [this](const std::string& instance, const std::string& type,
                                         std::int32_t memberKey) {
        TStructInstancesForm window(this);
        window.SetDataModule(&FDialog->GetDataModule());
        window.SetInstance(instance, type, memberKey);
        window.Execute();
    };
    FDialog->OnShowIOParameters = [this](const std::string& caption,
                                         const std::vector<std::string>& lines) {
        ShowIOParameters(caption, lines);
    };

    connect(&FOKBtn, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(&FCancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    connect(&FHelpBtn, &QPushButton::clicked, this,
            [this] { Run([this] { FDialog->HelpBtnClick(); }); });
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, [this] { ShowHelp(); });
}

// --- Commands ----------------------------------------------------------------------------

void TMemberDlg::Run(const std::function<void()>& command) {
    // Drops commands that arrive when FDialog is gone, so that the handlers can use *FDialog
    // without testing it.
    if (FDialog)
        TZelkDialog::Run(command);
}

// OKBtnClick does the work, but FormCloseQuery decides: true goes on through accept to done, false
// keeps the window open and brings the controls in line with the state.
void TMemberDlg::OKClick() {
    Run([this] { FDialog->OKBtnClick(); });
    if (FDialog->FormCloseQuery())
        accept();
    else
        UpdateView();
}

// The cancel is carried out before the base class ends the dialog through done, so FormClose runs
// after it. FormCloseQuery is not asked on this way.
void TMemberDlg::reject() {
    Run([this] { FDialog->CancelBtnClick(); });
    TZelkDialog::reject();
}

void TMemberDlg::done(int result) {
    Run([this] { FDialog->FormClose(); });
    TZelkDialog::done(result);
}

// A dialog whose logic is already Closed answers mrCancel without appearing.
TModalResult TMemberDlg::ShowModal() {
    if (FDialog->Closed)
        return mrCancel;
    return exec() == QDialog::Accepted ? mrOk : mrCancel;
}

void TMemberDlg::FirstShow() {
    Run([this] { FDialog->FormShow(); });
}

bool TMemberDlg::event(QEvent* event) {
    // The title bar's help button opens the help of the node's kind.
    if (event->type() == QEvent::EnterWhatsThisMode) {
        Run([this] { FDialog->HelpBtnClick(); });
        return true;
    }
    return TZelkDialog::event(event);
}

// The focused control's help comes first; when it has none, the dialog's own help button does the
// job.
void TMemberDlg::ShowHelp() {
    if (!ShowFocusedHelp(*this))
        Run([this] { FDialog->HelpBtnClick(); });
}

void TMemberDlg::ShowGridMenu(const QPoint& place) {
    // Indexed by GridMenu, so the order has to follow the gm constants. Entry 0 is null: such a
    // grid has no menu.
    QMenu* menus[] = {nullptr, &FpopInstanceMenue, &FpopTypesMenue, &FpopStructInstances,
                      &FpopUDTs};
    if (QMenu* menu = menus[FDialog->GridMenu])
        menu->popup(FcbParams1.viewport()->mapToGlobal(place));
}

// --- Showing the state --------------------------------------------------------------------

void TMemberDlg::ShowCombo(QComboBox& box, const TComboState& state, unsigned& revision) {
    // The items are built anew only when the state's revision differs from the one last shown,
    // which the caller keeps for each box.
    if (revision != state.Revision) {
        box.clear();
        for (const TKeyedName& item : state.Items)
            box.addItem(FromLatin1(item.Name));
        revision = state.Revision;
    }
    // Filling an empty box can make its first item current, so after a rebuild the index may have
    // to be set back, for instance to -1.
    if (box.currentIndex() != state.ItemIndex)
        box.setCurrentIndex(state.ItemIndex);
    // Comes after the index, because setCurrentIndex writes the item's text into the field. A
    // typed text that matches no item would be lost in the other order.
    SetText(*box.lineEdit(), state.Text);
    box.setEnabled(state.Enabled);
    Paint(box, state.Color);
}

void TMemberDlg::ShowGrid() {
    const TParamGrid& grid = FDialog->cbParams1;
    // The model is refreshed first: the indexes made below must fit the rows and columns the grid
    // has now.
    FcbParams1Model.Refresh();
    FcbParams1.verticalHeader()->setSectionsMovable(grid.RowsMovable());
    QItemSelectionModel& selection = *FcbParams1.selectionModel();
    const int top = grid.SelectionTop();
    // A top of 0 or less counts as no selection; GridSelectionChanged stores -1 for it.
    if (top <= 0) {
        selection.clearSelection();
        return;
    }
    // The grid counts rows differently from the view, so ViewRow converts here and GridRow
    // converts back in GridSelectionChanged. The block runs to the last column, which is 2 for
    // three columns; with no columns the maximum keeps it at 0.
    const QModelIndex first = FcbParams1Model.index(TParamGridModel::ViewRow(top), 0);
    const QModelIndex last = FcbParams1Model.index(TParamGridModel::ViewRow(grid.SelectionBottom()),
                                                   std::max(0, grid.ColCount() - 1));
    selection.select(QItemSelection(first, last), QItemSelectionModel::ClearAndSelect);
}

void TMemberDlg::GridSelectionChanged() {
    // A selection that ShowGrid sets during UpdateView came from the grid and must not be written
    // back to it.
    if (FSyncing || !FDialog)
        return;
    const QModelIndexList rows = FcbParams1.selectionModel()->selectedRows();
    int top = -1;
    int bottom = -1;
    // Reduces the selection to one range, whatever the order of the rows: grid rows 5, 2 and 3
    // give top 2 and bottom 5, with row 4 counted in. Without any row both stay -1.
    for (const QModelIndex& row : rows) {
        const int grid = TParamGridModel::GridRow(row.row());
        top = top < 0 ? grid : std::min(top, grid);
        bottom = std::max(bottom, grid);
    }
    FDialog->cbParams1.SetSelection(top, bottom);
}

void TMemberDlg::ShowIOParameters(const std::string& caption,
                                  const std::vector<std::string>& lines) {
    TSortIODlg window(this);
    window.setWindowTitle(QString::fromLatin1(caption));
    TStringList text;
    std::size_t longest = 0;
    for (const std::string& line : lines) {
        text.Add(line);
        longest = std::max(longest, line.size());
    }
    window.SetLines(text);
    window.move(pos() + QPoint(30, 275));
    // Reckons 8 pixels for a character and 14 for a line, plus 30 each way: ten lines of at most
    // 40 characters give 350 by 170, and an empty list 30 by 30.
    window.resize(static_cast<int>(8 * longest + 30), static_cast<int>(14 * lines.size() + 30));
    window.exec();
}

void TMemberDlg::UpdateView() {
    if (!FDialog)
        return;
    const TMemberDialog& d = *FDialog;
    FSyncing = true;
    // Visibility is set before the current page, because hiding the current tab makes the tab
    // widget choose another one; the comparison below then puts ActivePage back.
    for (std::size_t i = 0; i < MemberPages.size(); ++i) {
        const int index = static_cast<int>(i);
        FpgcDialog.setTabVisible(index, d.Pages[i].Visible);
        FpgcDialog.setTabText(index, FromLatin1(d.Pages[i].Caption));
    }
    if (FpgcDialog.currentIndex() != d.ActivePage)
        FpgcDialog.setCurrentIndex(d.ActivePage);

    FgrpMember.setTitle(FromLatin1(d.GroupCaption));
    ShowEdit(FDBIdentification, d.DBIdentification);
    ShowEdit(FDBDescription, d.DBDescription);
    SetText(FDBmemberType, d.DBmemberType.Text);
    // Made read-only where the other edits are disabled, so the text can still be selected and
    // copied.
    FDBmemberType.setReadOnly(!d.DBmemberType.Enabled);
    SetText(FLabel2, d.Label2);
    SetText(FLabel4, d.Label4);
    SetText(FLabel6, d.Label6);
    SetText(FlbVariables, d.lbVariables);
    ShowButton(FbtnlocalVariables, d.btnlocalVariables);
    ShowButton(FbtnShowParameter, d.btnShowParameter);
    ShowCombo(FcboTypes, d.cboTypes, FTypesRevision);
    ShowCombo(FcboTASKS, d.cboTASKS, FTasksRevision);
    FcbParams1.setEnabled(d.GridEnabled);
    ShowGrid();
    FOrderByName->setEnabled(d.OrderByNameEnabled);
    FOrderByName->setChecked(d.OrderByVarName);

    SetText(FlblFBName, d.lblFBName);
    ShowEdit(FedFBNumber, d.edFBNumber);
    ShowEdit(FedDBNumber, d.edDBNumber);
    ShowEdit(FedOBNumber, d.edOBNumber);
    ShowEdit(FedUDTNumber, d.edUDTNumber);
    ShowEdit(FedFCNumber, d.edFCNumber);
    ShowEdit(FedSFCNumber, d.edSFCNumber);
    ShowEdit(FSubRoutNo, d.SubRoutNo);
    ShowEdit(FMaxVariable, d.MaxVariable);
    FFB_FC.setEnabled(d.FB_FCEnabled);
    // An exclusive group does not let its checked button be unchecked. Lifting the rule for a
    // moment lets both go off when FB_FC is neither 0 nor 1.
    FFB_FCItems.setExclusive(false);
    FFBItem.setChecked(d.FB_FC == 0);
    FFCItem.setChecked(d.FB_FC == 1);
    FFB_FCItems.setExclusive(true);
    for (QRadioButton* radio : {&FifSystFB, &FifSystFC, &FIfSFC}) {
        // The same for buttons without a group: while autoExclusive holds, setChecked(false) on
        // the checked one is ignored, and the old choice would remain when CheckedSystemBlock
        // names none of them.
        radio->setAutoExclusive(false);
        radio->setChecked(ToLatin1(radio->objectName()) == d.CheckedSystemBlock);
        radio->setAutoExclusive(true);
    }
    ShowAccessFrame(d.AccessFrameVisible);

    for (QWidget* control : findChildren<QWidget*>()) {
        // The access table frame and its controls keep the help contexts they have.
        if (control == FAccessTblFrame1 || FAccessTblFrame1->isAncestorOf(control))
            continue;
        // A control without an entry gets 0, which also clears a context left from an earlier
        // state.
        const auto context = d.HelpContexts.find(ToLatin1(control->objectName()));
        SetHelpContext(*control, context == d.HelpContexts.end() ? 0 : context->second);
    }
    FSyncing = false;
}

void TMemberDlg::ShowAccessFrame(bool show) {
    // Equal to asking whether the wanted state is there already. isHidden tells whether the scroll
    // area itself was hidden, whereas isVisible would also be false before the dialog is on
    // screen, as in the constructor.
    if (FAccessScroll->isHidden() != show)
        return;
    if (!show) {
        FAccessScroll->hide();
        return;
    }
    // The table opens beside the pages: the dialog widens by what the table
    // needs (as far as the screen lets it), and the pages keep their width.
    const int pages = FpgcDialog.width();
    FAccessTblFrame1->show();
    FAccessScroll->show();
    const int table = FAccessTblFrame1->sizeHint().width();
    // Narrower than that the table scrolls: its texts stay whole.
    FAccessTblFrame1->setMinimumWidth(table);
    // Before the dialog is on screen its size is left alone and only the splitter is divided.
    if (isVisible()) {
        // A dialog 640 wide with a table of 500 and a handle of 5 becomes 1145 wide, unless the
        // screen is narrower.
        resize(width() + table + FLengthSplitter.handleWidth(), height());
        KeepWindowOnScreen(this);
        // Lays out at once. Otherwise the splitter would still report its old width below and the
        // table's share would come out too small.
        layout()->activate();
    }
    const int room = FLengthSplitter.width() - FLengthSplitter.handleWidth();
    // With room for 1120 and pages of 620 the table gets 500. Where the screen leaves less than
    // the pages had, the difference would be zero or negative, and 1 is passed instead; the
    // splitter then respects the minimum sizes.
    FLengthSplitter.setSizes({pages, std::max(room - pages, 1)});
}

// --- Making ---------------------------------------------------------------------------------

std::unique_ptr<TMemberDlg> CreateMemberDlg(const TMemberDialogArgs& args, QWidget* parent) {
    // The frame must exist first, since the logic is made to work on it. Handing over the pointers
    // below does not move the objects, so the logic's frame stays at the same address.
    auto frame = std::make_unique<TAccessTblFrame>();
    auto dialog = CreateMemberDialog(*frame, &args.DataModule, args.MemberKey, args.ResourceKey,
                                     args.ParentKey, args.ConfigurationKey, args.NewMember,
                                     args.OnStatusInformation);
    return std::make_unique<TMemberDlg>(std::move(frame), std::move(dialog), parent);
}

void InstallMemberDialog(TZelkProjectTree& tree, QWidget* parent) {
    // The hook keeps the bare parent pointer, so the parent must live as long as the tree can call
    // it. Each call makes a new window, destroyed on return, and answers true for OK alone.
    tree.ShowMemberDialog = [parent](const TMemberDialogArgs& args) {
        return CreateMemberDlg(args, parent)->ShowModal() == mrOk;
    };
}

}  // namespace zelk
