/*
 * Shows the variables table in a grid with edits for its current row, and above it the access
 * variable that belongs to that row. User actions go through Run, which calls a TVariablesTable
 * method, shows its error if there is one, and then lets UpdateView bring the controls up to date.
 * UpdateView sets FSyncing while it writes, so that the signals it causes are not taken for user
 * actions. The navigator has its own callbacks and ends in the same UpdateView. The pickers and
 * the function dialog are created anew for each request.
 */
#include "projectui/qt/variables_tbl_frame.h"
#include "projectdb/qt/project_table_model.h"

#include "projectui/qt/var_function_window.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/interaction/user_interaction.h"
#include "shared/qt/text_field_guard.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace zelk {

namespace {

void Name(QObject& object, const char* name) { object.setObjectName(QString::fromLatin1(name)); }

}  // namespace

// Builds and connects the controls but fills no data: the grids have no data set and the value
// lists are empty until the first UpdateView.
TVariablesTblFrame::TVariablesTblFrame(QWidget* parent)
    : QWidget(parent),
      FfrmDBGrid1(this, {{TAccessDetailColumns::Name, "NAME"},
                         {TAccessDetailColumns::DataType, "DATATYPE"},
                         {TAccessDetailColumns::Address, "ADDRESS"}}),
      FfrmDBGrid2(this, {{TVariablesColumns::KindOf, "KIND"},
                         {TVariablesColumns::StorageType, "USAGE"},
                         {TVariablesColumns::Statement, "LISTCOMMENT"},
                         {TVariablesColumns::Function, "FUNCTION"},
                         {TVariablesColumns::ListIndicator, "LISTINDICATOR"},
                         {TVariablesColumns::FormulaKey, "FORMULA"}}),
      FNavigator({nbFirst, nbPrior, nbNext, nbLast, nbEdit, nbPost, nbCancel}, this),
      // The current row's fields: label, edit, read only.
      FEdits(*this,
             {{"NBR", TVariablesColumns::Key, true},
              {"ACCESS KEY", TVariablesColumns::AccessKey, true},
              {"MEMBER KEY", TVariablesColumns::MemberKey, true},
              {"VARLIST COMMENT", TVariablesColumns::Statement, false},
              {"INDICATOR", TVariablesColumns::ListIndicator, true},
              {"KIND", TVariablesColumns::KindOf, true},
              {"FORMULA KEY", TVariablesColumns::FormulaKey, false},
              {"COUPLEDVAR KEY", TVariablesColumns::CoupledVariable, false}},
             [this](const Exception& error) { ShowError(error); }),
      FbtnShowVariable(QStringLiteral("SHOW VARIABLE"), this),
      FbtnShowReference(QStringLiteral("SHOW REFERNCE "), this),
      FbtnSetFilter(QString::fromLatin1(FilterOffCaption), this),
      FbtnLoadVariables(QStringLiteral("Load"), this),
      FbtnDelUnusedFormula(QStringLiteral("Delete Unused Formula"), this),
      FfrmHlpBtn(QStringLiteral("Help"), this),
      FactVarFctDlg(QStringLiteral("Execute Function Dialog"), this),
      FactOrderByListIndicator(QStringLiteral("Order by List Indicator"), this),
      FactDeleteVariable(QStringLiteral("Delete Variable"), this) {
    setObjectName(QStringLiteral("VariablesTblFrame"));
    Name(FfrmDBGrid1, "frmDBGrid1");
    Name(FfrmDBGrid2, "frmDBGrid2");
    Name(FedFunction, "FUNCTION");
    Name(FedUsage, "USAGE");
    Name(FbtnShowVariable, "ViewAccessKeyAction");
    Name(FbtnShowReference, "ViewMemberKeyAction");
    Name(FfrmchkFilterOptions, "frmchkFilterOptions");
    Name(FfvKind, "fvKind");
    Name(FfvFunction, "fvFunction");
    Name(FfvMember, "fvMember");
    Name(FbtnSetFilter, "actSetFilter");
    Name(FbtnLoadVariables, "BtnLoadVariables");
    Name(FbtnDelUnusedFormula, "btnDelUnusedFormula");
    Name(FfrmHlpBtn, "frmHlpBtn");
    Name(FfrmMemo1, "frmMemo1");
    Name(FactVarFctDlg, "actVarFctDlg");
    Name(FactOrderByListIndicator, "actOrderByListIndicator");
    Name(FactDeleteVariable, "actDeleteVariable");

    FfrmMemo1.setReadOnly(true);
    // A single click only chooses the row; editing a cell takes a double click or the edit key.
    FfrmDBGrid2.setEditTriggers(QAbstractItemView::DoubleClicked |
                                QAbstractItemView::EditKeyPressed);
    FactVarFctDlg.setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    FactOrderByListIndicator.setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
    FactDeleteVariable.setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    // Adding the actions to the grid does two things: it makes their shortcuts work, and it gives
    // the context menu its entries in this order.
    FfrmDBGrid2.addActions({&FactVarFctDlg, &FactOrderByListIndicator, separator,
                            &FactDeleteVariable});
    FfrmDBGrid2.setContextMenuPolicy(Qt::ActionsContextMenu);
    // The order here fixes the rows: kind is 0, function 1, member 2. FilterChecks is read and
    // written by the same row numbers below.
    for (TVarFilterItem item : {fiKind, fiFunction, fiMember}) {
        auto* entry = new QListWidgetItem(QString::fromLatin1(strVarFilterItem[item]),
                                          &FfrmchkFilterOptions);
        entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // itemChanged is not connected yet, so setting the first state runs no filter command.
        entry->setCheckState(Qt::Unchecked);
    }
    FfrmchkFilterOptions.setMaximumHeight(80);

    // Layout: the grid with the access variable above the row's edits; the
    // filter panel and the buttons at the side; the memo below.
    QGridLayout* keys = &FEdits.Layout();
    // In the list given to FEdits, counted from 0, entries 1 and 2 are the access key and the
    // member key, which these two buttons look up.
    FEdits.AddBeside(1, FbtnShowVariable);
    FEdits.AddBeside(2, FbtnShowReference);
    for (const auto& [label, box] :
         {std::pair<const char*, QComboBox*>{"FUNCTION", &FedFunction}, {"USAGE", &FedUsage}}) {
        const int line = keys->rowCount();
        auto* caption = new QLabel(QString::fromLatin1(label), this);
        caption->setBuddy(box);
        keys->addWidget(caption, line, 0);
        keys->addWidget(box, line, 1);
    }
    auto* values = new QGroupBox(QStringLiteral("Filter Values"), this);
    auto* valuesLayout = new QVBoxLayout(values);
    for (QComboBox* box : {&FfvKind, &FfvFunction, &FfvMember})
        valuesLayout->addWidget(box);
    auto* side = new QVBoxLayout;
    side->addWidget(&FfrmchkFilterOptions);
    side->addWidget(values);
    for (QPushButton* button :
         {&FbtnSetFilter, &FbtnLoadVariables, &FbtnDelUnusedFormula, &FfrmHlpBtn})
        side->addWidget(button);
    side->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(&FfrmDBGrid1, 1);
    left->addWidget(&FfrmDBGrid2, 4);
    left->addWidget(&FNavigator);
    left->addLayout(keys);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(&FfrmMemo1);
    FfrmMemo1.setMaximumHeight(90);

    // This signal also comes when UpdateView sets the check marks, hence the test of FSyncing. A
    // change by the user reads all three marks again, so the component has the complete set before
    // it acts.
    connect(&FfrmchkFilterOptions, &QListWidget::itemChanged, this, [this] {
        if (FSyncing)
            return;
        Run([this] {
            for (int i = 0; i < 3; ++i)
                FilterChecks[i] = FfrmchkFilterOptions.item(i)->checkState() == Qt::Checked;
            frmchkFilterOptionsClickCheck();
        });
    });
    const std::pair<QComboBox*, void (TVariablesTable::*)(int)> lists[] = {
        {&FfvKind, &TVariablesTable::fvKindChange},
        {&FfvFunction, &TVariablesTable::fvFunctionChange},
        {&FfvMember, &TVariablesTable::fvMemberChange}};
    for (const auto& [box, change] : lists) {
        // Plain copies are made because, before C++20, a lambda cannot capture the names of a
        // structured binding.
        QComboBox* list = box;
        auto handler = change;
        connect(list, &QComboBox::activated, this,
                [this, list, handler](int index) {
                    Run([this, list, handler, index] {
                        // The entry's index in the value list it shows.
                        const int item = list->itemData(index).toInt();
                        (this->*handler)(item);
                        // Choosing is also a click on the list: the rows
                        // shown are unfiltered now, and the switch says so.
                        SetFilterSwitch(false);
                    });
                });
    }
    // These two boxes change the current row, not the filter. FillList adds the entries in list
    // order, so the box index can be passed on directly.
    for (const auto& [box, change] :
         {std::pair<QComboBox*, void (TVariablesTable::*)(int)>{
              &FedFunction, &TVariablesTable::FunctionEditChange},
          {&FedUsage, &TVariablesTable::UsageEditChange}}) {
        connect(box, &QComboBox::activated, this, [this, handler = change](int index) {
            Run([this, handler, index] { (this->*handler)(index); });
        });
    }
    // The navigator does not go through Run, so posting, errors and the refresh are connected one
    // by one. AfterAction is what makes the grids and edits follow a move to another row.
    FNavigator.OnPost = [this] { return Post(); };
    FNavigator.OnError = [this](const Exception& error) { ShowError(error); };
    FNavigator.AfterAction = [this](TNavigateBtn) { UpdateView(); };
    connect(&FbtnSetFilter, &QPushButton::clicked, this, [this] { Run([this] { actSetFilterExecute(); }); });
    connect(&FbtnLoadVariables, &QPushButton::clicked, this,
            [this] { Run([this] { BtnLoadVariablesClick(); }); });
    connect(&FbtnDelUnusedFormula, &QPushButton::clicked, this,
            [this] { Run([this] { btnDelUnusedFormulaClick(); }); });
    connect(&FfrmHlpBtn, &QPushButton::clicked, this, [this] { Run([this] { frmHlpBtnClick(); }); });
    connect(&FbtnShowVariable, &QPushButton::clicked, this,
            [this] { Run([this] { ViewAccessKeyActionExecute(); }); });
    connect(&FbtnShowReference, &QPushButton::clicked, this,
            [this] { Run([this] { ViewMemberKeyActionExecute(); }); });
    connect(&FactVarFctDlg, &QAction::triggered, this, [this] { Run([this] { actVarFctDlgExecute(); }); });
    connect(&FactOrderByListIndicator, &QAction::triggered, this,
            [this] { Run([this] { actOrderByListIndicatorExecute(); }); });
    connect(&FactDeleteVariable, &QAction::triggered, this,
            [this] { Run([this] { actDeleteVariableExecute(); }); });
    GuardTextFields(*this);
}

// The grids let go of their data sets here, while all members and base classes still exist.
TVariablesTblFrame::~TVariablesTblFrame() {
    FfrmDBGrid2.SetDataSet(nullptr);
    FfrmDBGrid1.SetDataSet(nullptr);
}

// The view is refreshed after a reported error too, so the controls show what the component really
// holds and not what the user tried to enter.
void TVariablesTblFrame::Run(const std::function<void()>& command) {
    RunShowingErrors(command);
    UpdateView();
}

void TVariablesTblFrame::FillList(QComboBox& box, const TDropDownList& list) {
    // In the list's own order (a sorted list keeps itself sorted), each
    // entry with its index in the list.
    box.clear();
    for (std::size_t index = 0; index < list.Items.size(); ++index)
        box.addItem(QString::fromLatin1(list.Items[index].Name), static_cast<int>(index));
    // The index is set after the entries, since clear() takes the choice away. An index of -1
    // shows no entry.
    box.setCurrentIndex(list.ItemIndex);
    box.setEnabled(list.Enabled);
}

// Shows one column of the current row as a choice in the box. Without a current row the box is
// empty and disabled.
void TVariablesTblFrame::ShowRowValue(QComboBox& box, const TDropDownList& list,
                                      const TDataSetColumn& column) {
    TProjectDataSet* rows = Rows();
    const bool row = HasCurrentRow(rows);
    // Only the number of entries decides whether the box is filled again, which relies on the list
    // keeping the same entries once it is filled.
    if (box.count() != static_cast<int>(list.Items.size()))
        FillList(box, list);
    // The column's text is looked up without the blanks around it, so a padded value still finds
    // its entry.
    box.setCurrentIndex(row ? list.IndexOf(Trim(column.Text(*rows))) : -1);
    box.setEnabled(row);
}

void TVariablesTblFrame::ShowError(const Exception& error) { ReportFrameError(*this, error); }

// Follows the user to another grid row: the data set moves there and the access variable is read
// for it. The UpdateView at the end of Run then shows both.
void TVariablesTblFrame::GridRowChosen() {
    // UpdateView moves the grid's current row itself; without this test that move would start
    // another command.
    if (FSyncing || Rows() == nullptr)
        return;
    const QModelIndex current = FfrmDBGrid2.currentIndex();
    if (!current.isValid())
        return;
    Run([this, current] {
        // The grid's row number is translated first, because MoveTo expects a row of the data set.
        Rows()->MoveTo(FfrmDBGrid2.DataSetRow(current.row()));
        AccessDetail();
    });
}

void TVariablesTblFrame::UpdateView() {
    // A signal raised during the refresh may lead back here; the inner call returns at once and
    // the outer one finishes the work.
    if (FSyncing)
        return;
    FSyncing = true;
    // The grid gets a new selection model together with a new data set, so the connection must be
    // made again after SetDataSet. Comparing first avoids resetting the grid and connecting twice
    // on an ordinary refresh.
    if (FfrmDBGrid2.DataSet() != Rows()) {
        FfrmDBGrid2.SetDataSet(Rows());
        connect(FfrmDBGrid2.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { GridRowChosen(); });
        // Typing in a row's edit puts the row into its edit state: the
        // navigator offers Post and Cancel.
        if (Rows() != nullptr)
            connect(&TableModel(*Rows()), &QAbstractItemModel::dataChanged, &FNavigator,
                    [this] { FNavigator.UpdateButtons(); });
    }
    // The access row can change with each move in the variables, so it is compared separately from
    // the rows.
    if (FfrmDBGrid1.DataSet() != AccessRow())
        FfrmDBGrid1.SetDataSet(AccessRow());
    // This needs the data set from above, and it moves the grid's selection, which GridRowChosen
    // ignores while FSyncing is set.
    FfrmDBGrid2.ShowCurrentRow();
    FNavigator.SetDataSet(Rows());
    FEdits.Show(Rows());
    ShowRowValue(FedFunction, FunctionEdit, TVariablesColumns::Function);
    ShowRowValue(FedUsage, UsageEdit, TVariablesColumns::StorageType);
    FbtnSetFilter.setText(QString::fromLatin1(FilterCaption));
    // setCheckState sends itemChanged for a changed mark; FSyncing keeps that from running the
    // filter command.
    for (int i = 0; i < 3; ++i)
        FfrmchkFilterOptions.item(i)->setCheckState(FilterChecks[i] ? Qt::Checked : Qt::Unchecked);
    // The filter values are rebuilt on every refresh, unlike the function and usage boxes. This
    // sends no activated signal, so no filter handler runs.
    FillList(FfvKind, KindValues);
    FillList(FfvFunction, FunctionValues);
    FillList(FfvMember, MemberValues);
    QStringList memo;
    for (const std::string& text : Memo)
        memo << QString::fromLatin1(text);
    FfrmMemo1.setPlainText(memo.join(QLatin1Char('\n')));
    FSyncing = false;
}

// The picker is told the present key before it opens. Any end other than acceptance gives no
// value, which the caller can tell apart from a chosen key.
std::optional<std::int32_t> TVariablesTblFrame::PickAccess(std::int32_t accessKey) {
    TSelectAccessFormDlg picker(&GetDataModule(), this);
    picker.Picker().SetOldSerialNo(accessKey);
    if (picker.Execute() != QDialog::Accepted)
        return std::nullopt;
    return picker.ChosenKey();
}

// Works like PickAccess, except that member keys are texts, so an empty result and an empty key
// stay different.
std::optional<std::string> TVariablesTblFrame::PickMember(const std::string& memberKey) {
    TSelectMemberFormDlg picker(&GetDataModule(), this);
    picker.SetOldSerialNo(memberKey);
    if (picker.Execute() != QDialog::Accepted)
        return std::nullopt;
    return picker.ChosenKey();
}

// The caller owns the window and has to release it before this frame is destroyed: the form is a
// member of the runner but has the frame as its Qt parent, which would otherwise delete it.
std::unique_ptr<IVarFunctionRunner> TVariablesTblFrame::CreateVarFunction() {
    return std::make_unique<TVarFunctionWindow>(this);
}

}  // namespace zelk
