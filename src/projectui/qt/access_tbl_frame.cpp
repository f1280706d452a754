/*
 * Builds and runs the form over the variables access table: navigator, edits of the current row,
 * searches, filter, grid and memo. Most signals of the controls end in Run, which by default
 * writes the pending edits into the Q_ACCESS data set and then calls a command, many of them
 * inherited from TAccessTable. In the other direction UpdateView copies the inherited state
 * (lists, filter marks, order, memo) into the controls, and ShowRecord the fields of the current
 * row. FSyncing is set during that copying, so that the handlers which test it do not take it for
 * user input. BindDataSet ties the data set's model signals to ShowRecord, so a changed row is
 * shown without a command of this form.
 */
#include "projectui/qt/access_tbl_frame.h"
#include "projectdb/qt/project_table_model.h"

#include "projectdb/records/access_record.h"
#include "projectdb/work_query.h"
#include "projectui/qt/data_controls.h"
#include "shared/exception.h"
#include "shared/qt/help_context.h"
#include "shared/qt/latin1_text.h"
#include "shared/qt/text_field_guard.h"
#include "shared/user_interaction.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace zelk {

namespace {

constexpr char SingleResultHint[] = "Connect variable";
constexpr char SingleResultLongHint[] =
    "The marked variable will be tested and connected with the actual member";

// The object name is also a lookup key: UpdateView finds controls by it to attach their help
// contexts. A control renamed here without its key there loses its help.
void Name(QObject& object, const char* name) { object.setObjectName(QString::fromLatin1(name)); }

void MakeButton(QPushButton& button, const char* name, const char* text) {
    Name(button, name);
    button.setText(QString::fromLatin1(text));
}

// The info colours of a disabled edit, or the highlight colours of an enabled one.
void Paint(QWidget& widget, bool enabled) {
    // Starts from the widget's own palette and replaces two roles; the colours come from the
    // application's palette, so repeated calls do not build on each other.
    QPalette palette = widget.palette();
    const QPalette standard = QApplication::palette();
    palette.setColor(QPalette::Base, standard.color(enabled ? QPalette::Highlight
                                                            : QPalette::ToolTipBase));
    palette.setColor(QPalette::Text, standard.color(enabled ? QPalette::HighlightedText
                                                            : QPalette::ToolTipText));
    widget.setPalette(palette);
}

}  // namespace

// The controls are members that get Qt parents. A parent deletes the children it still has, so a
// member must be destroyed before the member it is a child of, such as the navigator's buttons
// before FDBNavigator; the declaration order in the class decides this. Layouts and list items are
// made with new and belong to their widgets.
TAccessTblFrame::TAccessTblFrame(QWidget* parent)
    : QWidget(parent),
      FDBGrid1(nullptr, {{"VARNAME", "NAME"},
                         {"VARDATATYPE", "DATA TYPE"},
                         {"VARADDRESS", "ADDRESS"},
                         {"ACCESSINITIAL", "INITIAL"},
                         {"MEASUREMENT", "POINT OF AUTOMATION"},
                         {"ACCESSCOUNTER", "COUNTER"}}) {
    setObjectName(QStringLiteral("AccessTblFrame"));
    // With more than one base class, the address depends on the type it is taken through. This one
    // is the address of the QWidget part.
    SetSender(static_cast<QWidget*>(this));

    // The navigator and the command buttons.
    Name(FDBNavigator, "frmDBNavigator");
    auto* navigator = new QHBoxLayout(&FDBNavigator);
    navigator->setContentsMargins(0, 0, 0, 0);
    const std::pair<QPushButton*, std::pair<const char*, const char*>> moves[] = {
        {&FnbFirst, {"nbFirst", "|<"}},   {&FnbPrior, {"nbPrior", "<"}},
        {&FnbNext, {"nbNext", ">"}},      {&FnbLast, {"nbLast", ">|"}},
        {&FnbInsert, {"nbInsert", "+"}},  {&FnbDelete, {"nbDelete", "-"}},
        {&FnbEdit, {"nbEdit", "Edit"}},   {&FnbPost, {"nbPost", "Post"}},
        {&FnbCancel, {"nbCancel", "Cancel"}}};
    // Matched to the table above by position: a button added or moved there needs its hint at the
    // same place here.
    const char* const hints[] = {"First record", "Prior record", "Next record", "Last record",
                                 "Insert record", "Delete record", "Edit record", "Post edit",
                                 "Cancel edit"};
    int hint = 0;
    for (const auto& [button, texts] : moves) {
        Name(*button, texts.first);
        button->setText(QString::fromLatin1(texts.second));
        button->setToolTip(QString::fromLatin1(hints[hint++]));
        button->setParent(&FDBNavigator);
        navigator->addWidget(button);
    }
    MakeButton(FbtnOnSingleResult, "frmbtnOnSingleResult", SingleResultHint);
    FbtnOnSingleResult.setToolTip(QString::fromLatin1(SingleResultHint));
    FbtnOnSingleResult.setStatusTip(QString::fromLatin1(SingleResultLongHint));
    MakeButton(FbtnFetchVariables, "frmbtnFetchVariables", "Fetch Variables");
    MakeButton(FbtnHelp, "frmbtnHelp", "HELP for Variables Access Table");
    MakeButton(FbtnDeleteUnused, "frmbtnDeleteUnused", "DELETE UNUSED VARIABLES");
    // The navigator has a row of its own and the commands the row below:
    // side by side they would make the frame wider than a window beside
    // the project tree has room for.
    auto* moving = new QHBoxLayout;
    moving->addWidget(&FDBNavigator);
    moving->addStretch();
    auto* commands = new QHBoxLayout;
    commands->addWidget(&FbtnOnSingleResult);
    commands->addWidget(&FbtnFetchVariables);
    commands->addStretch();
    commands->addWidget(&FbtnHelp);
    commands->addWidget(&FbtnDeleteUnused);

    // The current row.
    FFieldEdits = {{&FEditSERIALNO, "SERIALNO"},       {&FEditVARNAME, "VARNAME"},
                   {&FEditVARADDRESS, "VARADDRESS"},   {&FEditMEASUREMENT, "MEASUREMENT"},
                   {&FEditACCESSPATH, "ACCESSPATH"},   {&FEditAccessCounter, "ACCESSCOUNTER"},
                   {&FedInitial, "ACCESSINITIAL"}};
    // Three of these controls are missing from FFieldEdits because their values travel another
    // way: the data type is written by DataTypeChosen, the section shows SectionText, and the
    // usage follows StorageTypes.
    const struct {
        QLabel* Label;
        QWidget* Control;
        const char* Name;
        const char* Caption;
    } fields[] = {{&FlblSERIALNO, &FEditSERIALNO, "frmEditSERIALNO", "NBR"},
                  {&FlblVARNAME, &FEditVARNAME, "frmEditVARNAME", "&NAME"},
                  {&FlblVARADDRESS, &FEditVARADDRESS, "frmEditVARADDRESS", "&ADDRESS"},
                  {&FlblVARDATATYPE, &FEditVARDATATYPE, "frmEditVARDATATYPE", "&DATA TYPE"},
                  {&FlblMEASUREMENT, &FEditMEASUREMENT, "frmEditMEASUREMENT",
                   "&POINT OF AUTOMATION"},
                  {&FlblACCESSPATH, &FEditACCESSPATH, "frmEditACCESSPATH", "PA&TH"},
                  {&FlblAccessCounter, &FEditAccessCounter, "frmEditAccessCounter", "CNT"},
                  {&FlblInitial, &FedInitial, "frmedInitial", "&INITIAL VALUE"},
                  {&FlblSection, &FedSection, "frmedSection", "MEMBER"},
                  {&FlblStorageType, &FcbStorageType, "frmcbStorageType", "&USAGE"}};
    // Two fields a line, each label beside its control: the grid below
    // keeps the height.
    auto* record = new QGridLayout;
    int place = 0;
    for (const auto& field : fields) {
        Name(*field.Control, field.Name);
        field.Label->setText(QString::fromLatin1(field.Caption));
        // The letter after the ampersand moves the focus to the control only through this link.
        field.Label->setBuddy(field.Control);
        record->addWidget(field.Label, place / 2, (place % 2) * 2);
        record->addWidget(field.Control, place / 2, (place % 2) * 2 + 1);
        ++place;
    }
    // Columns 1 and 3 hold the controls, so these share the spare width and the labels keep
    // theirs.
    record->setColumnStretch(1, 1);
    record->setColumnStretch(3, 1);
    FEditSERIALNO.setReadOnly(true);
    // PaintEditFields keeps this edit disabled as well, even when it enables the others.
    FEditSERIALNO.setEnabled(false);
    FedSection.setReadOnly(true);
    MakeButton(FbtnSearchVARNAME, "frmbtnSearchVARNAME", "SEARCH VARIABLE NAME");
    MakeButton(FbtnAddress, "frmbtnAddress", "SEARCH VARIABLE ADDRESS");
    MakeButton(FbtnMeasurement, "frmbtnMeasurement", "SEARCH VARIABLE MEASUREMENT INFO");
    auto* searches = new QHBoxLayout;
    searches->addWidget(&FbtnSearchVARNAME);
    searches->addWidget(&FbtnAddress);
    searches->addWidget(&FbtnMeasurement);
    searches->addStretch();

    // The filter.
    Name(FFilterPanel, "FilterPanel");
    Name(FchkFilterOptions, "frmchkFilterOptions");
    // The row number is the option's identity: UpdateView sets row 0 from MemberOptionChecked and
    // row 1 from DataTypeOptionChecked, and a click hands the row on as it is.
    for (const char* item : FilterOptionItems) {
        auto* option = new QListWidgetItem(QString::fromLatin1(item), &FchkFilterOptions);
        option->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        option->setCheckState(Qt::Unchecked);
    }
    // Room for two options: with rows of 18 pixels and a frame of 1 this is 36 + 2 + 4 = 42. The
    // items must be in the list before, since the size hint of a missing row is -1.
    FchkFilterOptions.setMaximumHeight(FchkFilterOptions.sizeHintForRow(0) * 2 +
                                       2 * FchkFilterOptions.frameWidth() + 4);
    Name(FFilterValues, "FilterValues");
    FFilterValues.setTitle(QStringLiteral("Filter Values"));
    Name(Ffvmember, "frmfvmember");
    Name(FfvDataType, "frmfvDataType");
    auto* values = new QVBoxLayout(&FFilterValues);
    Ffvmember.setParent(&FFilterValues);
    FfvDataType.setParent(&FFilterValues);
    values->addWidget(&Ffvmember);
    values->addWidget(&FfvDataType);
    MakeButton(FbtnFilter, "frmbtnFilter", FilterOffText);
    auto* filter = new QHBoxLayout(&FFilterPanel);
    filter->setContentsMargins(0, 0, 0, 0);
    FchkFilterOptions.setParent(&FFilterPanel);
    FFilterValues.setParent(&FFilterPanel);
    FbtnFilter.setParent(&FFilterPanel);
    filter->addWidget(&FchkFilterOptions);
    filter->addWidget(&FFilterValues, 1);
    filter->addWidget(&FbtnFilter);

    // The grid and the memo.
    Name(FSplitter, "Splitter");
    FSplitter.setOrientation(Qt::Vertical);
    Name(FDBGrid1, "frmDBGrid1");
    Name(FMemo1, "frmMemo1");
    FMemo1.setReadOnly(true);
    FDBGrid1.setParent(&FSplitter);
    FMemo1.setParent(&FSplitter);
    FSplitter.addWidget(&FDBGrid1);
    FSplitter.addWidget(&FMemo1);
    FSplitter.setStretchFactor(0, 3);
    FSplitter.setStretchFactor(1, 1);
    const std::pair<QAction*, std::pair<const char*, const char*>> actions[] = {
        {&FactSearchDeclaration,
         {"actSearchDeclaration", "Search member of variable declaration"}},
        {&FactSearchInstances, {"actSearchInstances", "Search instances using the variable"}},
        {&FactOrderByName, {"actOrderByName", "Order by Name"}},
        {&FactOrderByDataType, {"actOrderByDataType", "Order by Data Type"}}};
    for (const auto& [action, texts] : actions) {
        action->setParent(this);
        Name(*action, texts.first);
        action->setText(QString::fromLatin1(texts.second));
        FDBGrid1.addAction(action);
    }
    // A click toggles a checkable action by itself; UpdateView sets both marks from Order, so at
    // most one is left checked after it.
    FactOrderByName.setCheckable(true);
    FactOrderByDataType.setCheckable(true);
    // With this policy Qt builds the context menu from the actions added to the widget, in the
    // order they were added.
    FDBGrid1.setContextMenuPolicy(Qt::ActionsContextMenu);
    FactClearMemo.setParent(this);
    Name(FactClearMemo, "actClearMemo");
    FactClearMemo.setText(QStringLiteral("Clear"));
    FMemo1.addAction(&FactClearMemo);
    FMemo1.setContextMenuPolicy(Qt::ActionsContextMenu);

    // Adding the nested layouts to this one makes the frame the parent of their widgets. This has
    // to come before UpdateView below, whose findChild sees only descendants of the frame.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(moving);
    layout->addLayout(commands);
    layout->addLayout(record);
    layout->addLayout(searches);
    layout->addWidget(&FFilterPanel);
    layout->addWidget(&FSplitter, 1);

    // The user's commands.
    connect(&FnbFirst, &QPushButton::clicked, this, [this] { Run([this] { MoveInGrid(0); }); });
    connect(&FnbPrior, &QPushButton::clicked, this,
            [this] { Run([this] { MoveInGrid(CurrentGridRow() - 1); }); });
    connect(&FnbNext, &QPushButton::clicked, this,
            [this] { Run([this] { MoveInGrid(CurrentGridRow() + 1); }); });
    connect(&FnbLast, &QPushButton::clicked, this,
            [this] { Run([this] { MoveInGrid(FDBGrid1.model()->rowCount() - 1); }); });
    connect(&FnbInsert, &QPushButton::clicked, this,
            [this] {
                Run([this] {
                    TProjectDataSet& access = GetDataModule().Q_ACCESS();
                    // A fresh project, or a variable just connected, leaves
                    // the table closed: its rows are selected anew.
                    if (!access.Active())
                        frmactRunFilterExecute(Sender());
                    access.Insert();
                });
            });
    connect(&FnbDelete, &QPushButton::clicked, this, [this] { Run([this] { DeleteAccessRecord(); }); });
    connect(&FnbEdit, &QPushButton::clicked, this, [this] { Run([this] { BeginEdit(); }); });
    connect(&FnbPost, &QPushButton::clicked, this, [this] { Run([this] { PostAccessRecord(); }); });
    // Cancel throws the typed text away. The modified marks go first because ShowRecord leaves a
    // marked edit alone and would not bring the stored text back, and Run is told not to flush, as
    // that would write pending edits before the cancel.
    connect(&FnbCancel, &QPushButton::clicked, this, [this] {
        for (const TFieldEdit& bound : FFieldEdits)
            bound.Edit->setModified(false);
        Run([this] { GetDataModule().Q_ACCESS().Cancel(); }, false);
    });
    using TCommand = void (TAccessTable::*)(void*);
    // These commands take the sender, those of the context menus below take nothing, hence two
    // tables with two pointer types.
    const std::pair<QPushButton*, TCommand> buttonCommands[] = {
        {&FbtnOnSingleResult, &TAccessTable::frmbtnOnSingleResultClick},
        {&FbtnFetchVariables, &TAccessTable::frmbtnFetchVariablesClick},
        {&FbtnHelp, &TAccessTable::frmactHelpExecute},
        {&FbtnDeleteUnused, &TAccessTable::frmDeleteUnusedAcccessExecute},
        {&FbtnSearchVARNAME, &TAccessTable::frmbtnSearchVARNAMEClick},
        {&FbtnAddress, &TAccessTable::frmbtnAddressClick},
        {&FbtnMeasurement, &TAccessTable::frmbtnMeasurementClick},
        {&FbtnFilter, &TAccessTable::frmActToggleFilterExecute}};
    for (const auto& [button, command] : buttonCommands)
        connect(button, &QPushButton::clicked, this,
                [this, command] { Run([this, command] { (this->*command)(Sender()); }); });
    using TMenuCommand = void (TAccessTable::*)();
    const std::pair<QAction*, TMenuCommand> menuCommands[] = {
        {&FactSearchDeclaration, &TAccessTable::SearchMemberOfVariableDeclaration},
        {&FactSearchInstances, &TAccessTable::SearchInstancesUsingTheVariable},
        {&FactOrderByName, &TAccessTable::OrderByName},
        {&FactOrderByDataType, &TAccessTable::OrderByDataType},
        {&FactClearMemo, &TAccessTable::actClearMemoExecute}};
    for (const auto& [action, command] : menuCommands)
        connect(action, &QAction::triggered, this,
                [this, command] { Run([this, command] { (this->*command)(); }); });

    // The current row's edits and lists.
    for (const TFieldEdit& bound : FFieldEdits) {
        // textEdited comes from typing and not from setText, so showing a row does not start an
        // edit. Without the flush turned off, every keystroke would be written to the field at
        // once.
        connect(bound.Edit, &QLineEdit::textEdited, this,
                [this] { Run([this] { BeginEdit(); }, false); });
        // Comes on Enter and when the focus leaves, also without a change; FieldEdited then
        // returns at once because the edit is not marked as modified.
        connect(bound.Edit, &QLineEdit::editingFinished, this,
                [this, bound] { Run([this, bound] { FieldEdited(bound); }, false); });
    }
    FEditVARNAME.installEventFilter(this);
    connect(&FEditVARDATATYPE, &QComboBox::activated, this,
            [this](int index) {
                // The chosen text is taken at once: the pending edits that
                // go first may show the row anew and fill the list again.
                if (index < 0)
                    return;
                const std::string type = ToLatin1(FEditVARDATATYPE.itemText(index));
                Run([this, type] { DataTypeChosen(type); });
            });
    // This signal also follows changes made by code, hence the test. On a user's choice Qt sends
    // it before activated, so StorageTypes already holds the new index when frmcbStorageTypeChange
    // runs.
    connect(&FcbStorageType, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!FSyncing)
            StorageTypes.ItemIndex = index;
    });
    connect(&FcbStorageType, &QComboBox::activated, this,
            [this] { Run([this] { frmcbStorageTypeChange(Sender()); }); });
    // itemChanged is also raised when UpdateView sets the check marks; without the test, showing
    // the state would run the filter command.
    connect(&FchkFilterOptions, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (FSyncing)
            return;
        // Row and mark are read before Run, because the flush in it may lead to the controls being
        // set anew before the command starts.
        const int row = FchkFilterOptions.row(item);
        const bool checked = item->checkState() == Qt::Checked;
        Run([this, row, checked] { frmchkFilterOptionsClickCheck(row, checked); });
    });
    connect(&Ffvmember, &QComboBox::activated, this,
            [this](int index) { Run([this, index] { frmfvmemberChange(index); }); });
    connect(&FfvDataType, &QComboBox::activated, this,
            [this](int index) { Run([this, index] { frmfvDataTypeChange(index); }); });
    // Showing the current row moves the grid's selection too, and FSyncing keeps that from coming
    // back as a choice. The connection is to the present selection model; a view that gets another
    // model gets another selection model as well.
    connect(FDBGrid1.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!FSyncing && current.isValid())
                    Run([this, row = current.row()] { GridRowChosen(row); });
            });

    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    // The help key works while the focus is in this frame or one of its children, and leaves the
    // rest of the window to its own shortcuts.
    help->setContext(Qt::WidgetWithChildrenShortcut);
    connect(help, &QShortcut::activated, this, [this] { ShowHelp(); });

    GuardTextFields(*this);
    UpdateView();
}

TAccessTblFrame::~TAccessTblFrame() = default;

// --- Commands ------------------------------------------------------------------------

void TAccessTblFrame::Run(const std::function<void()>& command, bool flush) {
    // The flush and the command share one call: if writing a pending edit raises an exception, the
    // command does not run on a row that lacks the typed text.
    RunShowingErrors([&] {
        // Lives across the flush and the command, and ends also when one of them raises.
        TChange change(*this);
        if (flush)
            FlushEdits();
        command();
    });
}

// Only looks on: the event goes to the base class, so the edit still handles it as usual.
bool TAccessTblFrame::eventFilter(QObject* watched, QEvent* event) {
    // The name as it was when the user went into its edit.
    if (watched == &FEditVARNAME &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress))
        LastVarName = ToLatin1(FEditVARNAME.text());
    return QWidget::eventFilter(watched, event);
}

// Puts the row into edit state once. A row already being edited or inserted stays as it is, so
// this may be called for every keystroke and again before every write.
void TAccessTblFrame::BeginEdit() {
    if (!RowBound())
        return;
    TProjectDataSet& access = GetDataModule().Q_ACCESS();
    if (access.State() == dsBrowse)
        access.Edit();
}

void TAccessTblFrame::FieldEdited(const TFieldEdit& bound) {
    if (!bound.Edit->isModified() || !RowBound())
        return;
    // The mark goes off before the write, so a text whose write raises an exception is not tried
    // again by the next flush.
    bound.Edit->setModified(false);
    TProjectDataSet& access = GetDataModule().Q_ACCESS();
    BeginEdit();
    access.SetFieldText(bound.Field, ToLatin1(bound.Edit->text()));
}

// A command can start while an edit still has the focus and editingFinished has not come yet.
// Edits already written are unmarked and are passed over.
void TAccessTblFrame::FlushEdits() {
    for (const TFieldEdit& bound : FFieldEdits)
        FieldEdited(bound);
}

// The type is written through SetAccessDataType and not as plain field text like the edits. An
// empty name or a missing row changes nothing.
void TAccessTblFrame::DataTypeChosen(const std::string& type) {
    if (type.empty() || !RowBound())
        return;
    BeginEdit();
    SetAccessDataType(GetDataModule().Q_ACCESS(), type);
}

void TAccessTblFrame::GridRowChosen(int gridRow) {
    if (!HasDataModule())
        return;
    // The typed text belongs to the row being left, so it has to be written before the move. After
    // a call through Run, which has flushed already, this finds nothing to do.
    FlushEdits();
    TProjectDataSet& access = GetDataModule().Q_ACCESS();
    // Positions in the grid and in the data set are numbered apart, so the row is translated
    // first. A negative result is ignored, and so is the row that is already current.
    const int row = FDBGrid1.DataSetRow(gridRow);
    if (access.Active() && row >= 0 && row != access.RecNo())
        access.MoveTo(row);
}

// Gives -1 when the grid has no current row, as an invalid index does.
int TAccessTblFrame::CurrentGridRow() const { return FDBGrid1.currentIndex().row(); }

// Out-of-range targets stop at the ends: in 10 rows, Next on row 9 asks for 10 and stays on 9.
// Without a current row (-1), Next asks for 0 and Prior for -2, and both land on row 0. The empty
// grid must return first, because clamp needs a lower bound no greater than the upper one, here
// -1.
void TAccessTblFrame::MoveInGrid(int gridRow) {
    const int rows = FDBGrid1.model()->rowCount();
    if (rows == 0)
        return;
    GridRowChosen(std::clamp(gridRow, 0, rows - 1));
}

// The help of the focused control comes first; if there is none to show, the table's own help
// command runs.
void TAccessTblFrame::ShowHelp() {
    if (!ShowFocusedHelp(*this))
        Run([this] { frmactHelpExecute(Sender()); });
}

// --- Layout --------------------------------------------------------------------------

void TAccessTblFrame::PaintEditFields(bool enabled) {
    // Both flags are kept because UpdateView sets the enabled state of the lists again: it takes
    // that of the data types from FEditFieldsEnabled and that of the usage from StorageTypes.
    // Enabling the controls alone would be undone there.
    FEditFieldsEnabled = enabled;
    StorageTypes.Enabled = enabled;
    for (QWidget* control : std::initializer_list<QWidget*>{
             &FedSection, &FEditSERIALNO, &FEditVARNAME, &FEditVARADDRESS, &FEditVARDATATYPE,
             &FEditMEASUREMENT, &FEditACCESSPATH, &FEditAccessCounter, &FedInitial,
             &FcbStorageType}) {
        control->setEnabled(enabled && control != &FEditSERIALNO);
        Paint(*control, enabled);
    }
    UpdateView();
}

void TAccessTblFrame::DisableEditFields() { PaintEditFields(false); }
void TAccessTblFrame::EnableEditFields() { PaintEditFields(true); }

// The visible state is tested before it changes. A frame 300 high that is hidden stores 300 in
// LastBoxHeight, and the next call, made while it is hidden, gives it the 300 back before showing
// it.
void TAccessTblFrame::SetFormHeight(bool visible) {
    resize(LastBoxWidth, height());
    if (isVisible())
        LastBoxHeight = height();
    else
        resize(width(), LastBoxHeight);
    setVisible(visible);
}

// The counterpart of SetFormHeight with the roles swapped: the height is restored first, and the
// width is stored or given back.
void TAccessTblFrame::SetFormWidth(bool visible) {
    resize(width(), LastBoxHeight);
    if (isVisible())
        LastBoxWidth = width();
    else
        resize(LastBoxWidth, height());
    setVisible(visible);
}

// --- Showing the state -----------------------------------------------------------------

void TAccessTblFrame::BindDataSet() {
    TProjectDataSet* dataSet = HasDataModule() ? &GetDataModule().Q_ACCESS() : nullptr;
    // UpdateView comes here each time; without this return the connections below would pile up and
    // one change would show the record several times.
    if (dataSet == FBoundDataSet)
        return;
    // Cuts only the connections whose receiver is FDataSetLink, so others that listen to the same
    // model, such as a view, keep theirs. The former data set must still exist at this point.
    if (FBoundDataSet)
        TableModel(*FBoundDataSet).disconnect(&FDataSetLink);
    FBoundDataSet = dataSet;
    FDBGrid1.SetDataSet(dataSet);
    if (!dataSet)
        return;
    const auto show = [this] {
        if (!FSyncing)
            ShowRecord();
    };
    const TProjectTableModel* rows = &TableModel(*dataSet);
    connect(rows, &QAbstractItemModel::modelReset, &FDataSetLink, show);
    connect(rows, &QAbstractItemModel::dataChanged, &FDataSetLink, show);
    connect(rows, &QAbstractItemModel::rowsInserted, &FDataSetLink, show);
    connect(rows, &QAbstractItemModel::rowsRemoved, &FDataSetLink, show);
}

void TAccessTblFrame::ShowRecord() {
    // UpdateView calls this with the flag already set, so the former value is put back at the end
    // instead of clearing it.
    const bool syncing = FSyncing;
    FSyncing = true;
    const bool onRow = RowBound();
    const TProjectDataSet* access = onRow ? &GetDataModule().Q_ACCESS() : nullptr;
    for (const TFieldEdit& bound : FFieldEdits) {
        // What the user typed stays until it is written or cancelled.
        if (bound.Edit->isModified())
            continue;
        if (access)
            SetTextFieldMaximum(*bound.Edit, access->TextWidth(bound.Field));
        bound.Edit->setText(access ? FromLatin1(access->FieldText(bound.Field)) : QString());
        bound.Edit->setModified(false);
    }
    // A chosen type is written at once and is never pending like a typed text, so the list can
    // follow the row without a test. Without a row nothing is chosen.
    FEditVARDATATYPE.setCurrentIndex(
        access ? DataTypes.IndexOf(ReadAccessRecord(*access).DataTypeText) : -1);
    FDBGrid1.ShowCurrentRow();
    FSyncing = syncing;
}

void TAccessTblFrame::FillList(QComboBox& box, const TDropDownList& list, unsigned& revision) {
    // The items are rebuilt only for a new revision, so whoever changes Items must change Revision
    // too or the box keeps the old names. Clearing drops the selection, which is why the index is
    // set after it, on every call.
    if (revision != list.Revision) {
        box.clear();
        for (const TKeyedName& item : list.Items)
            box.addItem(FromLatin1(item.Name));
        revision = list.Revision;
    }
    box.setCurrentIndex(list.ItemIndex);
    box.setEnabled(list.Enabled);
}

void TAccessTblFrame::UpdateView() {
    FSyncing = true;
    BindDataSet();
    FillList(FEditVARDATATYPE, DataTypes, FDataTypesRevision);
    // Replaces the state FillList has just taken from DataTypes: this list is enabled together
    // with the edit fields.
    FEditVARDATATYPE.setEnabled(FEditFieldsEnabled);
    FillList(Ffvmember, FilterMembers, FFilterMembersRevision);
    FillList(FfvDataType, FilterDataTypes, FFilterDataTypesRevision);
    FillList(FcbStorageType, StorageTypes, FStorageTypesRevision);
    FchkFilterOptions.item(0)->setCheckState(MemberOptionChecked ? Qt::Checked : Qt::Unchecked);
    FchkFilterOptions.item(1)->setCheckState(DataTypeOptionChecked ? Qt::Checked : Qt::Unchecked);
    FbtnFilter.setText(QString::fromLatin1(FilterButtonText()));
    FedSection.setText(FromLatin1(SectionText));
    const std::string memo = Memo.Text();
    // Setting the text again would throw away the user's scroll position and selection, so it is
    // done only when the memo differs from what was last shown.
    if (memo != FMemoText) {
        FMemoText = memo;
        QString text = FromLatin1(memo);
        // The pair goes first: "a\r\nb" becomes two lines, whereas replacing the single return
        // first would leave an empty line between them.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        FMemo1.setPlainText(text);
    }
    FactOrderByName.setChecked(Order == aoVarName);
    FactOrderByDataType.setChecked(Order == aoVarDataType);
    // The names are the column keys given to the grid in the constructor; nullptr stands for
    // neither of the two orders.
    FDBGrid1.OrderBy(Order == aoVarName       ? "VARNAME"
                     : Order == aoVarDataType ? "VARDATATYPE"
                                              : nullptr);
    // The selected row: in the info colours when the row searched was
    // found, else grey.
    QPalette palette = FDBGrid1.palette();
    const QPalette standard = QApplication::palette();
    palette.setColor(QPalette::Highlight,
                     RowFound ? standard.color(QPalette::ToolTipBase) : QColor(Qt::gray));
    palette.setColor(QPalette::HighlightedText,
                     RowFound ? standard.color(QPalette::ToolTipText) : QColor(Qt::white));
    FDBGrid1.setPalette(palette);
    // findChild searches below the frame and not the frame itself, so the frame's own name is
    // compared separately. Entries without a matching control are skipped.
    for (const auto& [control, context] : HelpContexts)
        if (QWidget* widget = control == objectName().toStdString()
                                  ? this
                                  : findChild<QWidget*>(QString::fromLatin1(control.c_str())))
            SetHelpContext(*widget, context);
    // Comes after the lists are filled, since it looks up the row's data type among their items
    // and replaces the index FillList set. The flag is still set, so moving the grid to the row
    // starts no command.
    ShowRecord();
    FSyncing = false;
}

}  // namespace zelk
