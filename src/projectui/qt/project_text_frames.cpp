/*
 * Binds a table logic object to widgets: user actions go into the table through Run, and
 * ShowCurrent copies the table's state back into grid, navigator, field edits, memo and actions.
 * Run reports what a command raises and refreshes the controls afterwards, failed or not. FSyncing
 * is set while the controls are filled, so that the signals this causes are not taken for input of
 * the user. The two derived frames supply the table, its columns and fields, and Fetch. Nothing is
 * shown until the host has called FormShow.
 */
#include "projectui/qt/project_text_frames.h"

#include "projectdb/records/configuration_record.h"
#include "projectdb/records/resource_record.h"
#include "shared/qt/text_field_guard.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QVBoxLayout>

namespace zelk {

// --- TProjectTextFrame -----------------------------------------------------------

TProjectTextFrame::TProjectTextFrame(QWidget* parent, const char* name,
                                     TProjectTextTable& table, std::vector<TGridColumn> columns,
                                     const std::vector<TDBEdits::TField>& fields,
                                     const char* fetchName)
    : QWidget(parent), FTextTable(table),
      FNavigator({nbFirst, nbPrior, nbNext, nbLast, nbEdit, nbPost, nbCancel, nbRefresh}),
      FEdits(*this, fields, [this](const Exception& error) { ShowError(error); }),
      FGrid(nullptr, std::move(columns)), FPopup(this) {
    // The table is a member of the derived frame and is not constructed yet while this constructor
    // runs. It may therefore only keep the reference; each use of the table below sits in a lambda
    // that runs later.
    setObjectName(QString::fromLatin1(name));
    FFetch.setObjectName(QString::fromLatin1(fetchName));
    FFetch.setText(QStringLiteral("Fetch all"));
    FFetch.setToolTip(QStringLiteral("The whole table"));

    // With this policy the memo shows no menu of its own but emits customContextMenuRequested,
    // which opens FPopup below.
    FMemo.setContextMenuPolicy(Qt::CustomContextMenu);
    FPopup.setObjectName(QStringLiteral("PopupMenu"));
    // The frame owns the actions; the pointers are kept so that ShowCurrent can enable and disable
    // them.
    FEdit = &AddAction("actEdit", "Edit", "EDIT");
    FInsert = &AddAction("actInsert", "Insert", "INSERT");
    FPost = &AddAction("actPost", "Post", "POST");
    FDelete = &AddAction("actDelete", "Delete", "DELETE");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(&FNavigator);
    buttons->addWidget(&FFetch);
    QVBoxLayout& topLayout = LayOutAboveMemo(*this, FMemo);
    topLayout.addLayout(buttons);
    topLayout.addLayout(&FEdits.Layout());
    topLayout.addWidget(&FGrid);

    FNavigator.OnError = [this](const Exception& error) { ShowError(error); };
    // After a move or a refresh another row may be current, so its PROJECT text is loaded. Edit,
    // post and cancel stay on the row and skip this, but Run still refreshes the controls for
    // them.
    FNavigator.AfterAction = [this](TNavigateBtn button) {
        Run([this, button] {
            if (button != nbEdit && button != nbPost && button != nbCancel)
                FTextTable.ShowPROJECT();
        });
    };
    // Fetch is the derived frame's; by the time of a click that frame is complete, so the virtual
    // call reaches it.
    connect(&FFetch, &QPushButton::clicked, this, [this] {
        Run([this] {
            Fetch();
            FTextTable.ShowPROJECT();
        });
    });
    // This binds to the selection model the grid has now. Setting another model on the grid would
    // give it a new selection model, and this connection would no longer fire.
    connect(FGrid.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { RowChosen(current.row()); });
    // A click on the row that is already current raises no currentRowChanged, so clicks are
    // handled as well. A click on another row can reach RowChosen twice, the second time with the
    // same row.
    connect(&FGrid, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { RowChosen(index.row()); });
    connect(&FMemo, &QPlainTextEdit::customContextMenuRequested, this,
            [this](const QPoint& at) { FPopup.exec(FMemo.mapToGlobal(at)); });
    // Typed text goes straight into the table without Run, so the controls are not refreshed at
    // each character. The FSyncing test drops the change that ShowCurrent causes itself when it
    // fills the memo.
    connect(&FMemo, &QPlainTextEdit::textChanged, this, [this] {
        if (!FSyncing && !FTextTable.MemoReadOnly)
            FTextTable.Memo = MemoFromScreen(FMemo.toPlainText());
    });
    // The lambdas capture nothing and so convert to plain function pointers. Edit and insert
    // return true only to fit the common signature; the results are not used.
    const struct {
        QAction* Action;
        bool (*Run)(TProjectTextTable&);
    } runs[] = {
        {FEdit, [](TProjectTextTable& t) { t.actEditExecute(); return true; }},
        {FInsert, [](TProjectTextTable& t) { t.actInsertExecute(); return true; }},
        {FPost, [](TProjectTextTable& t) { return t.actPostExecute(); }},
        {FDelete, [](TProjectTextTable& t) { return t.actDeleteExecute(); }},
    };
    // The pointer is copied into the slot because the array ends with the constructor.
    for (const auto& run : runs)
        connect(run.Action, &QAction::triggered, this,
                [this, act = run.Run] { Run([this, act] { act(FTextTable); }); });
    GuardTextFields(*this);
    resize(640, 480);
}

// Actions appear in the menu in the order of the calls, so one that a derived frame adds comes
// after the four of this class.
QAction& TProjectTextFrame::AddAction(const char* name, const char* text, const char* hint) {
    auto* action = new QAction(QString::fromLatin1(text), this);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(QString::fromLatin1(hint));
    action->setStatusTip(QString::fromLatin1(hint));
    FPopup.addAction(action);
    return *action;
}

void TProjectTextFrame::AddBeside(int row, QWidget& control) { FEdits.AddBeside(row, control); }

// Not run through Run: what the table raises here goes on to the host, and the controls are then
// left as they were.
void TProjectTextFrame::FormShow() {
    FTextTable.FormShow();
    ShowCurrent();
}

// The grid's row is used directly as the data set's row. That holds because this frame never
// orders its grid; with OrderBy the row would first have to go through DataSetRow.
void TProjectTextFrame::RowChosen(int row) {
    if (FSyncing)
        return;
    // While a row is being edited or inserted the data set does not move. The ShowCurrent at the
    // end of Run then puts the grid's selection back on the data set's own row.
    Run([this, row] {
        TProjectDataSet& rows = FTextTable.DataSet();
        if (rows.Active() && rows.State() == dsBrowse)
            rows.MoveTo(row);
        FTextTable.ShowPROJECT();
    });
}

// The refresh comes after a failed command too, so the controls show what the table really holds
// and not what the user tried.
void TProjectTextFrame::Run(const std::function<void()>& command) {
    RunGuarded(command, [this](const Exception& error) { ShowError(error); });
    ShowCurrent();
}

void TProjectTextFrame::ShowCurrent() {
    // Without a data module there is no data set to ask for, so the controls keep what they show.
    if (!FTextTable.HasDataModule())
        return;
    // Filling the grid and the memo raises the same signals as the user does; without the flag
    // RowChosen would call Run and come back here.
    FSyncing = true;
    TProjectDataSet* rows = &FTextTable.DataSet();
    FGrid.SetDataSet(rows);
    FGrid.ShowCurrentRow();
    FNavigator.SetDataSet(rows);
    FEdits.Show(rows);
    // The memo is set only when its text differs, since setPlainText moves the cursor to the start
    // and clears the undo history. The comparison uses the screen form of the text because that is
    // what the memo holds.
    if (FMemo.toPlainText() != MemoToScreen(FTextTable.Memo))
        FMemo.setPlainText(MemoToScreen(FTextTable.Memo));
    FMemo.setReadOnly(FTextTable.MemoReadOnly);
    const TProjectTextActions& actions = FTextTable.Actions;
    FEdit->setEnabled(actions.Edit);
    FInsert->setEnabled(actions.Insert);
    FPost->setEnabled(actions.Post);
    FDelete->setEnabled(actions.Delete);
    FSyncing = false;
}

void TProjectTextFrame::ShowError(const Exception& error) {
    ReportFrameError(FTextTable, error);
}

// --- TResourceTblFrame -----------------------------------------------------------

TResourceTblFrame::TResourceTblFrame(TDBZelkData* dataModule, QWidget* parent)
    : TProjectTextFrame(parent, "ResourceTblFrame", FTable,
                        {{TResourceColumns::Name, "NAME"},
                         {TResourceColumns::ConfigurationKey, "CONFIGURATIONKEY"},
                         {TResourceColumns::Language, "LANGUAGE"},
                         {TResourceColumns::LocalRepository, "LOCALREPOSITORY"},
                         {TResourceColumns::Type, "RESTYPES"},
                         {TResourceColumns::Key, "SERIALNO"},
                         {TResourceColumns::VerticalPos, "VERTICALPOS"}},
                        {{"NBR", TResourceColumns::Key, true},
                         {"COMMENT", TResourceColumns::Name, false},
                         {"CONFIGURATION KEY", TResourceColumns::ConfigurationKey, true}},
                        "LMDDockSpeedButton1"),
      FTable(dataModule) {
    FEditConfiguration.setObjectName(QStringLiteral("btnEditConiguration"));
    FEditConfiguration.setText(QStringLiteral("SHOW CONFIGURATION"));
    // Rows count from 0, so 2 is the CONFIGURATION KEY field, the third in the list above.
    AddBeside(2, FEditConfiguration);
    // ShowCurrent does not know this fifth action, so it stays enabled whatever the table's state.
    QAction& deleteFilter = AddAction("actDeleteFilter", "Delete Filter", "DELETE FILTER");
    connect(&deleteFilter, &QAction::triggered, this,
            [this] { Run([this] { FTable.actDeleteFilterExecute(); }); });
    // The table asks for the picker through this callback and so needs no widget code. The lambda
    // keeps this frame's pointer, which is valid as long as the table, a member of the frame,
    // exists.
    FTable.SelectConfigurationDialog = [this](TDBZelkData& data, std::int32_t old) {
        return ExecuteSelectConfiguration(data, old);
    };
    connect(&FEditConfiguration, &QPushButton::clicked, this,
            [this] { Run([this] { FTable.btnEditConigurationClick(); }); });
}

void TResourceTblFrame::FormHide() {
    FTable.FormHide();
    ShowCurrent();
}

void TResourceTblFrame::Fetch() { FTable.LMDDockSpeedButton1Click(); }

// The old key has to be set before Execute, which does the picker's on-show work. No value comes
// back after Cancel, and also after OK when the picker has chosen no key.
std::optional<std::int32_t> TResourceTblFrame::ExecuteSelectConfiguration(TDBZelkData& data,
                                                                          std::int32_t old) {
    TSelectConfigurationForm form(&data, this);
    form.SetOldSerialNo(old);
    if (form.Execute() != QDialog::Accepted)
        return std::nullopt;
    return form.ChosenKey();
}

// --- TConfigurationTblFrame ------------------------------------------------------

TConfigurationTblFrame::TConfigurationTblFrame(TDBZelkData* dataModule, QWidget* parent)
    : TProjectTextFrame(parent, "ConfigurationTblFrame", FTable,
                        {{TConfigurationColumns::Name, "NAME"},
                         {TConfigurationColumns::Type, "CONFTYPES"},
                         {TConfigurationColumns::Key, "SERIALNO"},
                         {TConfigurationColumns::VerticalPos, "VERTICALPOS"}},
                        {{"NBR", TConfigurationColumns::Key, true},
                         {"NAME", TConfigurationColumns::Name, false}},
                        "btnFetchData"),
      FTable(dataModule) {}

// Called from the fetch button's slot inside Run, so an error is shown and the PROJECT text is
// loaded only after a successful fetch.
void TConfigurationTblFrame::Fetch() { FTable.btnFetchDataClick(); }

}  // namespace zelk
