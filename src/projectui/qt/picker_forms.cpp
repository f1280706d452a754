/*
 * Builds the dialogs in which a user picks a record or a named entry, the grid that lists the
 * records, and two forms that only show data. In the key pickers the picker object holds the data
 * set and the form mirrors it: buttons and row clicks move the data set, then Refresh copies its
 * position back into the grid and the fields. The grid sorts through a proxy, so its row numbers
 * differ from record numbers and are converted both ways. Callers set the old value or the
 * instance first and then call Execute, which fills the form through FormShow before the dialog
 * runs.
 */
#include "projectui/qt/picker_forms.h"
#include "projectdb/qt/project_table_model.h"

#include "projectui/qt/data_controls.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/qt/form_position.h"
#include "shared/qt/latin1_text.h"
#include "shared/qt/text_field_guard.h"
#include "shared/user_interaction.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include <algorithm>

namespace zelk {

namespace {

// Returns the button's address so that naming it and adding it to a layout fit in one expression.
// An & in the text marks the letter of its keyboard shortcut.
QPushButton* MakeButton(QPushButton& button, const char* name, const char* text) {
    button.setObjectName(QString::fromLatin1(name));
    button.setText(QString::fromLatin1(text));
    return &button;
}

void MakeReadOnly(QLineEdit& edit, const char* name) {
    edit.setObjectName(QString::fromLatin1(name));
    edit.setReadOnly(true);
}

// OK (the default button) and Cancel at the right of a row.
QHBoxLayout* ButtonRow(QPushButton& ok, QPushButton& cancel) {
    // The row has no parent yet; the caller has to add it to a layout, which then owns it.
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(MakeButton(ok, "OK", "&OK"));
    row->addWidget(MakeButton(cancel, "Cancel", "&Cancel"));
    ok.setDefault(true);
    return row;
}

}  // namespace

// --- TZelkDialog ---------------------------------------------------------------------

TZelkDialog::TZelkDialog(QWidget* parent, const char* name, const char* caption)
    : QDialog(parent) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QString::fromLatin1(caption));
}

// Called last in the forms' constructors: the controls must already be children of the dialog, and
// a resize coming later would override a size loaded here.
void TZelkDialog::LoadPosition() {
    GuardTextFields(*this);
    LoadFormPosition(this, FormPositionKey);
}

// UpdateView comes after RunShowingErrors has returned, so the view shows the state the command
// left behind.
void TZelkDialog::Run(const std::function<void()>& command) {
    RunShowingErrors(command);
    UpdateView();
}

void TZelkDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Qt sends a show event each time the dialog is shown again; FShown lets FirstShow run for the
    // first one only.
    if (FShown)
        return;
    FShown = true;
    FirstShow();
}

// QDialog's accept and reject both end here, so the place is saved after OK, Cancel and Escape
// alike, and before the base class hides the dialog.
void TZelkDialog::done(int result) {
    // A place that cannot be stored only costs the dialog its place next time.
    try {
        SaveFormPosition(this, FormPositionKey);
    } catch (const Exception&) {
    }
    QDialog::done(result);
}

// --- TGridColumnsModel and TDataGrid -------------------------------------------------

TGridColumnsModel::TGridColumnsModel(std::vector<TGridColumn> columns, QObject* parent)
    : QIdentityProxyModel(parent), FColumns(std::move(columns)) {}

// Sections are field numbers of the data set, because neither proxy adds or removes columns. A
// section whose field is among the grid's columns gets that column's title, as SERIALNO gets "NBR"
// in the access picker; any other request goes to the source model.
QVariant TGridColumnsModel::headerData(int section, Qt::Orientation orientation,
                                       int role) const {
    const QAbstractItemModel* model = sourceModel();
    // The direct source is the sorting proxy, so the chain is followed down to the model that
    // belongs to the data set.
    while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(model))
        model = proxy->sourceModel();
    const TProjectDataSet* dataSet = ShownDataSet(model);
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && dataSet &&
        section < dataSet->FieldCount())
        for (const TGridColumn& column : FColumns)
            if (dataSet->FieldIndex(column.Field) == section)
                return QString::fromLatin1(column.Title);
    return QIdentityProxyModel::headerData(section, orientation, role);
}

TDataGrid::TDataGrid(QWidget* parent, std::vector<TGridColumn> columns)
    : QTableView(parent), FModel(std::move(columns), this) {
    setObjectName(QStringLiteral("DBGrid"));
    // Text is ordered by character code, without language rules: "Z" (90) comes before "a" (97).
    FOrder.setSortCaseSensitivity(Qt::CaseSensitive);
    FOrder.setSortLocaleAware(false);
    FModel.setSourceModel(&FOrder);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    setModel(&FModel);
    // Connected after setModel so that the view's own handling of a reset runs first; the columns
    // are then arranged on the rebuilt header.
    connect(&FModel, &QAbstractItemModel::modelReset, this, [this] { ArrangeColumns(); });
}

void TDataGrid::SetDataSet(TProjectDataSet* dataSet) {
    // The same data set leaves the grid alone, which lets the forms call this on every refresh
    // without losing the order or the scroll position.
    if (FDataSet == dataSet)
        return;
    // Must be set before the source model: setSourceModel resets the proxies, and the modelReset
    // handler then already runs ArrangeColumns with FDataSet.
    FDataSet = dataSet;
    FOrder.setSourceModel(dataSet != nullptr ? &TableModel(*dataSet) : nullptr);
    ArrangeColumns();
}

// Without a field or a data set the column is -1, for which the proxy goes back to the order of
// its source. The field is looked up in the current data set, so SetDataSet has to come first.
void TDataGrid::OrderBy(const char* field) {
    const int column = field && FDataSet ? FDataSet->FieldIndex(field) : -1;
    FOrder.sort(column, Qt::AscendingOrder);
}

// Turns a row as shown into a record number. If sorting puts record 4 at the top, grid row 0 gives
// 4; a row outside the grid gives an invalid index and so -1. FModel keeps the rows of FOrder, so
// the view's row can be looked up there directly.
int TDataGrid::DataSetRow(int gridRow) const {
    return FOrder.mapToSource(FOrder.index(gridRow, 0)).row();
}

// Hides every section and then shows the configured ones, so that fields without a column stay out
// of sight. With the columns NAME and SERIALNO at fields 2 and 0, section 2 moves to place 0 and
// section 0 to place 1.
void TDataGrid::ArrangeColumns() {
    QHeaderView* header = horizontalHeader();
    for (int section = 0; section < header->count(); ++section)
        setColumnHidden(section, true);
    if (!FDataSet)
        return;
    // The grid's columns to the front, in their order, from any order before.
    int place = 0;
    for (const TGridColumn& column : FModel.Columns()) {
        const int section = FDataSet->FieldIndex(column.Field);
        // A column whose field the data set lacks is skipped and takes no place, so no gap arises.
        if (section < 0)
            continue;
        setColumnHidden(section, false);
        // moveSection works with places on screen, not section numbers. The place is looked up
        // anew for each column because the moves before it have shifted the others.
        header->moveSection(header->visualIndex(section), place++);
        // Wide enough for its title: the grid scrolls, its titles stay whole.
        header->resizeSection(section,
                              std::max(header->defaultSectionSize(), header->sectionSizeHint(section)));
    }
}

void TDataGrid::ShowCurrentRow() {
    const int row = FDataSet && FDataSet->Active() ? FDataSet->RecNo() : -1;
    if (row < 0) {
        clearSelection();
        return;
    }
    // The reverse of DataSetRow: the record number is a row of the table model and is mapped to
    // the row where sorting shows it.
    const int shown = FOrder.mapFromSource(TableModel(*FDataSet).index(row, 0)).row();
    const QModelIndex index = FModel.index(shown, 0);
    // This emits currentRowChanged as a click does; a listener that moves the data set has to
    // ignore it, as TKeyPickerForm does with FSyncing.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    scrollTo(index);
}

// --- TKeyPickerForm ------------------------------------------------------------------

TKeyPickerForm::TKeyPickerForm(QWidget* parent, const TTexts& texts,
                               std::vector<TGridColumn> columns, TKeyPicker& picker)
    : TZelkDialog(parent, texts.Name, texts.Caption), FPicker(picker),
      FGrid(nullptr, std::move(columns)) {
    FGroup.setObjectName(QStringLiteral("GroupBox1"));
    FGroup.setTitle(QString::fromLatin1(texts.Group));
    FOldValueLabel.setText(QString::fromLatin1(texts.OldValueLabel));
    FOldValue.setObjectName(QStringLiteral("OldValue"));
    FKeyLabel.setText(QString::fromLatin1(texts.KeyLabel));
    MakeReadOnly(FKeyEdit, "KeyEdit");
    FKeyLabel.setBuddy(&FKeyEdit);
    FNameLabel.setText(QString::fromLatin1(texts.NameLabel));
    MakeReadOnly(FNameEdit, "NameEdit");
    FNameLabel.setBuddy(&FNameEdit);

    // The layouts made with new are owned by the layout or widget they are added to, so nothing
    // here deletes them.
    auto* navigator = new QHBoxLayout;
    navigator->addWidget(MakeButton(FFirst, "First", "|<"));
    navigator->addWidget(MakeButton(FPrior, "Prior", "<"));
    navigator->addWidget(MakeButton(FNext, "Next", ">"));
    navigator->addWidget(MakeButton(FLast, "Last", ">|"));
    navigator->addStretch();
    if (texts.Search)
        navigator->addWidget(MakeButton(FSearch, "Search", "&Search"));
    else
        FSearch.hide();

    auto* old = new QHBoxLayout;
    old->addWidget(&FOldValueLabel);
    old->addWidget(&FOldValue);
    old->addStretch();
    auto* fields = new QGridLayout;
    fields->addWidget(&FKeyLabel, 0, 0);
    fields->addWidget(&FKeyEdit, 0, 1);
    fields->addWidget(&FNameLabel, 1, 0);
    fields->addWidget(&FNameEdit, 1, 1);
    auto* inGroup = new QVBoxLayout(&FGroup);
    inGroup->addLayout(old);
    inGroup->addWidget(&FGrid);
    inGroup->addLayout(navigator);
    inGroup->addLayout(fields);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&FGroup);
    layout->addLayout(ButtonRow(FOK, FCancel));

    // The lambdas given to Navigate capture nothing, which is what lets them convert to its plain
    // function pointer.
    connect(&FFirst, &QPushButton::clicked, this, [this] { Navigate([](auto& d) { d.First(); }); });
    connect(&FPrior, &QPushButton::clicked, this,
            [this] { Navigate([](auto& d) { d.MoveTo(d.RecNo() - 1); }); });
    connect(&FNext, &QPushButton::clicked, this, [this] { Navigate([](auto& d) { d.Next(); }); });
    connect(&FLast, &QPushButton::clicked, this, [this] { Navigate([](auto& d) { d.Last(); }); });
    connect(&FSearch, &QPushButton::clicked, this, [this] {
        SearchClick();
        Refresh();
    });
    // OKClick comes before accept because accept leads to done, where a form may close its picker
    // and refill the fields that OKClick reads.
    connect(&FOK, &QPushButton::clicked, this, [this] {
        OKClick();
        accept();
    });
    connect(&FCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The connection belongs to the selection model made by the grid's setModel. SetDataSet only
    // exchanges the source beneath FModel, so it stays valid; another setModel on the grid would
    // lose it.
    connect(FGrid.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { RowClicked(current.row()); });
    resize(520, 360);
    LoadPosition();
}

// FormShow runs before exec, so the records are loaded before the dialog appears. The result is
// that of QDialog: Accepted or Rejected.
int TKeyPickerForm::Execute() {
    FormShow();
    return exec();
}

void TKeyPickerForm::ShowOldValue(const std::string& text) { FOldValue.setText(FromLatin1(text)); }

// Copies the picker's state into the controls. The data set is passed on each time because the
// picker may hold another one by now. FSyncing is set meanwhile, since showing the current row
// triggers RowClicked, which would move the data set and call Refresh again.
void TKeyPickerForm::Refresh() {
    FSyncing = true;
    FGrid.SetDataSet(FPicker.DataSet());
    FGrid.ShowCurrentRow();
    FKeyEdit.setText(FromLatin1(FPicker.CurrentKeyText()));
    FNameEdit.setText(FromLatin1(FPicker.CurrentNameText()));
    FSyncing = false;
}

// Moves only in an open data set that has records, but refreshes in any case, so the controls
// match the picker even when nothing moved.
void TKeyPickerForm::Navigate(void (*move)(TProjectDataSet&)) {
    TProjectDataSet* dataSet = FPicker.DataSet();
    if (dataSet && dataSet->Active() && !dataSet->IsEmpty())
        move(*dataSet);
    Refresh();
}

void TKeyPickerForm::RowClicked(int row) {
    if (FSyncing)
        return;
    TProjectDataSet* dataSet = FPicker.DataSet();
    // The clicked row counts in sorted order and has to be converted; used directly it would
    // select a different record as soon as the grid is sorted.
    if (dataSet && dataSet->Active())
        dataSet->MoveTo(FGrid.DataSetRow(row));
    Refresh();
}

// --- The three pickers ---------------------------------------------------------------

TSerialNoPickerForm::TSerialNoPickerForm(QWidget* parent, const TTexts& texts,
                                         std::vector<TGridColumn> columns,
                                         TSerialNoPicker& picker)
    : TKeyPickerForm(parent, texts, std::move(columns), picker), FSerialNoPicker(picker) {}

void TSerialNoPickerForm::SetOldSerialNo(std::int32_t key) {
    FSerialNoPicker.SetOldSerialNo(key);
    ShowOldValue(IntToStr(key));
}

// The base classes receive FPicker before it is constructed, as members come after bases. Their
// constructors may therefore only keep the reference; calls on the picker have to wait until the
// form is complete. The other two pickers are built the same way.
TSelectConfigurationForm::TSelectConfigurationForm(TDBZelkData* dataModule, QWidget* parent)
    : TSerialNoPickerForm(parent,
                     {"SelectConfigurationForm", "SelectConfigurationForm", "Select Resource",
                      "Value to be replaced:", "SERIALNO", "NAME", false},
                     {{"NAME", "NAME"},
                      {"CONFTYPES", "CONFTYPES"},
                      {"SERIALNO", "SERIALNO"},
                      {"VERTICALPOS", "VERTICALPOS"}},
                     FPicker),
      FPicker(dataModule) {}

void TSelectConfigurationForm::FormShow() {
    FPicker.Show(this);
    Refresh();
}

// The picker is closed first, and Refresh then brings the grid and the fields in line with what it
// still holds. The base class comes last, to save the position and end the dialog.
void TSelectConfigurationForm::done(int result) {
    FPicker.Close();
    Refresh();
    TKeyPickerForm::done(result);
}

// Each pair is a field of the data set and its title. Their order here is the order on screen,
// whatever the order of the fields in the data set.
TSelectAccessFormDlg::TSelectAccessFormDlg(TDBZelkData* dataModule, QWidget* parent)
    : TSerialNoPickerForm(parent,
                     {"SelectAccessFormDlg", "Select Access", "Select Access",
                      "Old Access VarKey : ", "Choosen Access VarKey", "VARNAME", true},
                     {{"SERIALNO", "NBR"},
                      {"VARNAME", "NAME"},
                      {"VARDATATYPE", "DATATYPE"},
                      {"VARADDRESS", "ADDRESS"},
                      {"MEASUREMENT", "MEASUREMENT"},
                      {"AUTOGENERATED", "GENERATED"},
                      {"ACCESSPATH", "PATH"},
                      {"ACCESSCOUNTER", "COUNTER"},
                      {"ACCESSKIND", "KIND"}},
                     FPicker),
      FPicker(dataModule) {}

void TSelectAccessFormDlg::FormShow() {
    FPicker.Show();
    Refresh();
}

void TSelectAccessFormDlg::SearchClick() { FPicker.Search(); }

// Derives from TKeyPickerForm directly because its key is text, not the 32-bit number that
// TSerialNoPickerForm passes on.
TSelectMemberFormDlg::TSelectMemberFormDlg(TDBZelkData* dataModule, QWidget* parent)
    : TKeyPickerForm(parent,
                     {"SelectMemberFormDlg", "Select Member", "Select Member",
                      "Value to be replaced", "Member Key", "MEMBER", true},
                     {{"MEMBER", "MEMBER"},
                      {"MEMBERTYPE", "MEMBERTYPE"},
                      {"SERIALNO", "SERIALNO"},
                      {"DESCRIPTION", "DESCRIPTION"},
                      {"RESOURCE", "RESOURCE"}},
                     FPicker),
      FPicker(dataModule) {}

void TSelectMemberFormDlg::SetOldSerialNo(const std::string& key) {
    FPicker.SetOldSerialNo(key);
    ShowOldValue(key);
}

void TSelectMemberFormDlg::FormShow() {
    FPicker.Show();
    Refresh();
}

// Accepts the key as shown in KeyEdit, which Refresh filled from the current record. The field is
// read-only, so the user can change it only by moving to another record.
void TSelectMemberFormDlg::OKClick() { FPicker.Accept(ToLatin1(KeyEdit().text())); }
void TSelectMemberFormDlg::SearchClick() { FPicker.Search(); }

// --- TStructInstancesForm ------------------------------------------------------------

TStructInstancesForm::TStructInstancesForm(QWidget* parent)
    : TZelkDialog(parent, "StructInstancesForm", "Structure Instance"),
      FInstanceLabel(QStringLiteral("Instance")), FTypeLabel(QStringLiteral("Type")),
      FGrid(nullptr, {{"VARNAME", "VARNAME"}, {"DATATYPE", "DATATYPE"}, {"ADDRESS", "ADDRESS"}}) {
    MakeReadOnly(FInstance, "Instance");
    MakeReadOnly(FType, "Type");
    FInstanceLabel.setBuddy(&FInstance);
    FTypeLabel.setBuddy(&FType);
    auto* fields = new QGridLayout;
    fields->addWidget(&FInstanceLabel, 0, 0);
    fields->addWidget(&FInstance, 0, 1);
    fields->addWidget(&FTypeLabel, 1, 0);
    fields->addWidget(&FType, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(MakeButton(FRefresh, "actRefresh", "&Refresh"));
    buttons->addWidget(MakeButton(FExit, "actExit", "E&xit"));
    FRefresh.setShortcut(QKeySequence::Refresh);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(&FGrid);
    layout->addLayout(buttons);
    connect(&FRefresh, &QPushButton::clicked, this, [this] { ActivateStructQuery(); });
    // The form only shows records, so leaving it is a reject and there is no OK result to wait
    // for.
    connect(&FExit, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 320);
    LoadPosition();
}

// Only stores the values; the query and the fields take them in FormShow, so this has to be called
// before Execute.
void TStructInstancesForm::SetInstance(const std::string& instanceName,
                                       const std::string& typeName, std::int32_t memberKey) {
    FList.InstanceName = instanceName;
    FList.TypeName = typeName;
    FList.MemberKey = memberKey;
}

void TStructInstancesForm::FormShow() {
    FList.Show(this);
    FInstance.setText(FromLatin1(FList.InstanceName));
    FType.setText(FromLatin1(FList.TypeName));
    FGrid.SetDataSet(FList.DataSet());
}

int TStructInstancesForm::Execute() {
    FormShow();
    return exec();
}

// Runs the query again with the stored instance. The data set is handed over anew in case the list
// now holds another one; if it is the same, SetDataSet returns at once.
void TStructInstancesForm::ActivateStructQuery() {
    FList.ActivateStructQuery();
    FGrid.SetDataSet(FList.DataSet());
}

// --- TSortIODlg ----------------------------------------------------------------------

TSortIODlg::TSortIODlg(QWidget* parent) : TZelkDialog(parent, "SortIODlg", "I / O Parameters") {
    FMemo.setObjectName(QStringLiteral("Memo1"));
    FMemo.setReadOnly(true);
    FMemo.setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&FMemo);
    resize(360, 300);
    LoadPosition();
}

// The lines are joined without a final line break: "A" and "B" become "A\nB", the form in which
// Lines returns them. An empty list clears the memo.
void TSortIODlg::SetLines(const TStringList& lines) {
    QStringList texts;
    for (const std::string& line : lines)
        texts << FromLatin1(line);
    FMemo.setPlainText(texts.join(QLatin1Char('\n')));
}

std::string TSortIODlg::Lines() const { return ToLatin1(FMemo.toPlainText()); }

// --- The keyed choices ---------------------------------------------------------------

TKeyedChoiceForm::TKeyedChoiceForm(QWidget* parent, const char* name, const char* caption,
                                   const char* listLabel)
    : TZelkDialog(parent, name, caption), FListLabel(QString::fromLatin1(listLabel)) {
    FList.setObjectName(QStringLiteral("List"));
    FListLabel.setBuddy(&FList);
    // The row is used as the index into FChoice.Entries and is -1 when no row is current. The
    // layout is left to the derived forms, which place the list and the buttons themselves.
    connect(&FList, &QListWidget::currentRowChanged, this,
            [this](int row) { FChoice.ItemIndex = row; });
    connect(&FOK, &QPushButton::clicked, this, [this] {
        FChoice.Accept();
        accept();
    });
    connect(&FCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Entries and list rows are filled in the same order, so that one number serves both.
void TKeyedChoiceForm::SetEntries(const std::vector<TKeyedName>& entries) {
    FChoice.Entries = entries;
    FList.clear();
    for (const TKeyedName& entry : entries)
        FList.addItem(FromLatin1(entry.Name));
    // Set explicitly because the list sends no signal when its current row stays the same; an
    // index into the previous entries must not remain.
    FChoice.ItemIndex = FList.currentRow();
}

TRetryUsingForm::TRetryUsingForm(QWidget* parent)
    : TKeyedChoiceForm(parent, "RetryUsingForm", "Retry Variable using", "Process Variable") {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&ListLabel());
    layout->addWidget(&List());
    // The row is kept in a variable so that Help can be added to the right of OK and Cancel.
    QHBoxLayout* buttons = ButtonRow(OKButton(), CancelButton());
    buttons->addWidget(MakeButton(FHelp, "Help", "&Help"));
    layout->addLayout(buttons);
    connect(&FHelp, &QPushButton::clicked, this,
            [] { UserInteraction().ShowHelp(HelpContext); });
    resize(300, 280);
    LoadPosition();
}

TChooseParentDlg::TChooseParentDlg(QWidget* parent)
    : TKeyedChoiceForm(parent, "ChooseParentDlg", "Choose Parent Dialog", "Program Type"),
      FInstanceLabel(QStringLiteral("FB Instance")) {
    MakeReadOnly(FInstance, "FBInstance");
    FInstanceLabel.setBuddy(&FInstance);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&FInstanceLabel);
    layout->addWidget(&FInstance);
    layout->addWidget(&ListLabel());
    layout->addWidget(&List());
    layout->addLayout(ButtonRow(OKButton(), CancelButton()));
    resize(300, 300);
    LoadPosition();
}

void TChooseParentDlg::SetInstanceName(const std::string& name) {
    FInstance.setText(FromLatin1(name));
}

// An empty text leaves the present one: SetTexts("", "", "Program") changes only the label of the
// list, while the caption and the instance label stay as they were.
void TChooseParentDlg::SetTexts(const std::string& caption, const std::string& nameLabel,
                                const std::string& listLabel) {
    if (!caption.empty())
        setWindowTitle(FromLatin1(caption));
    if (!nameLabel.empty())
        FInstanceLabel.setText(FromLatin1(nameLabel));
    if (!listLabel.empty())
        ListLabel().setText(FromLatin1(listLabel));
}

}  // namespace zelk
