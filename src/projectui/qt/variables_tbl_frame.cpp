#include "projectui/qt/variables_tbl_frame.h"

#include "projectui/qt/var_function_window.h"
#include "shared/exception.h"
#include "shared/user_interaction.h"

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

TVariablesTblFrame::TVariablesTblFrame(QWidget* parent)
    : QWidget(parent),
      FfrmDBGrid1(this, {{"NAME", "NAME"}, {"DATATYPE", "DATATYPE"}, {"ADDRESS", "ADDRESS"}}),
      FfrmDBGrid2(this, {{"KINDOF", "KIND"},
                         {"VARSTORAGETYPE", "USAGE"},
                         {"VARLISTCOMMENT", "LISTCOMMENT"},
                         {"VARFUNCTION", "FUNCTION"},
                         {"VARLISTINDICATOR", "LISTINDICATOR"},
                         {"FORMULAKEY", "FORMULA"}}),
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
    Name(FedNbr, "NBR");
    Name(FedAccessKey, "ACCESSKEY");
    Name(FedMemberKey, "MEMBERKEY");
    Name(FedIndicator, "INDICATOR");
    Name(FedKind, "KIND");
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

    for (QLineEdit* edit : {&FedNbr, &FedAccessKey, &FedMemberKey, &FedIndicator, &FedKind})
        edit->setReadOnly(true);
    FfrmMemo1.setReadOnly(true);
    FfrmDBGrid2.setEditTriggers(QAbstractItemView::DoubleClicked |
                                QAbstractItemView::EditKeyPressed);
    FactVarFctDlg.setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    FactOrderByListIndicator.setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
    FactDeleteVariable.setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    FfrmDBGrid2.addActions({&FactVarFctDlg, &FactOrderByListIndicator, separator,
                            &FactDeleteVariable});
    FfrmDBGrid2.setContextMenuPolicy(Qt::ActionsContextMenu);
    for (TVarFilterItem item : {fiKind, fiFunction, fiMember}) {
        auto* entry = new QListWidgetItem(QString::fromLatin1(strVarFilterItem[item]),
                                          &FfrmchkFilterOptions);
        entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        entry->setCheckState(Qt::Unchecked);
    }
    FfrmchkFilterOptions.setMaximumHeight(80);

    // Layout: the grid with the access variable above the row's edits; the
    // filter panel and the buttons at the side; the memo below.
    auto* keys = new QGridLayout;
    const std::pair<const char*, QLineEdit*> edits[] = {{"NBR", &FedNbr},
                                                        {"ACCESS KEY", &FedAccessKey},
                                                        {"MEMBER KEY", &FedMemberKey},
                                                        {"INDICATOR", &FedIndicator},
                                                        {"KIND", &FedKind}};
    int line = 0;
    for (const auto& [label, edit] : edits) {
        keys->addWidget(new QLabel(QString::fromLatin1(label), this), line, 0);
        keys->addWidget(edit, line, 1);
        ++line;
    }
    keys->addWidget(&FbtnShowVariable, 1, 2);
    keys->addWidget(&FbtnShowReference, 2, 2);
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
    left->addLayout(keys);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(&FfrmMemo1);
    FfrmMemo1.setMaximumHeight(90);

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
        QComboBox* list = box;
        auto handler = change;
        connect(list, &QComboBox::activated, this,
                [this, list, handler](int index) {
                    Run([this, list, handler, index] {
                        // The entry's index in the value list it shows.
                        const int item = list->itemData(index).toInt();
                        (this->*handler)(item);
                    });
                });
    }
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
}

TVariablesTblFrame::~TVariablesTblFrame() {
    FfrmDBGrid2.SetDataSet(nullptr);
    FfrmDBGrid1.SetDataSet(nullptr);
}

void TVariablesTblFrame::Run(const std::function<void()>& command) {
    try {
        command();
    } catch (const EAbort&) {
        // Abandoned on purpose, said already.
    } catch (const Exception& error) {
        MessageDlg(error.Message(), mtError, mbOKOnly());
    } catch (const std::exception& error) {
        MessageDlg(error.what(), mtError, mbOKOnly());
    }
    UpdateView();
}

void TVariablesTblFrame::FillList(QComboBox& box, const TDropDownList& list) {
    // Shown sorted; each entry keeps its index in the list.
    std::vector<int> order(list.Items.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return list.Items[a].Name < list.Items[b].Name;
    });
    box.clear();
    int current = -1;
    for (int index : order) {
        if (index == list.ItemIndex)
            current = box.count();
        box.addItem(QString::fromLatin1(list.Items[index].Name), index);
    }
    box.setCurrentIndex(current);
    box.setEnabled(list.Enabled);
}

void TVariablesTblFrame::GridRowChosen() {
    if (FSyncing || Rows() == nullptr)
        return;
    const QModelIndex current = FfrmDBGrid2.currentIndex();
    if (!current.isValid())
        return;
    Run([this, current] {
        Rows()->MoveTo(FfrmDBGrid2.DataSetRow(current.row()));
        AccessDetail();
    });
}

void TVariablesTblFrame::UpdateView() {
    if (FSyncing)
        return;
    FSyncing = true;
    if (FfrmDBGrid2.DataSet() != Rows()) {
        FfrmDBGrid2.SetDataSet(Rows());
        connect(FfrmDBGrid2.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { GridRowChosen(); });
    }
    if (FfrmDBGrid1.DataSet() != AccessRow())
        FfrmDBGrid1.SetDataSet(AccessRow());
    FfrmDBGrid2.ShowCurrentRow();
    TProjectDataSet* rows = Rows();
    const bool row = rows != nullptr && rows->Active() && rows->RecNo() >= 0;
    const std::pair<QLineEdit*, const char*> fields[] = {{&FedNbr, "SERIALNO"},
                                                         {&FedAccessKey, "ACCESSKEY"},
                                                         {&FedMemberKey, "MEMBERKEY"},
                                                         {&FedIndicator, "VARLISTINDICATOR"},
                                                         {&FedKind, "KINDOF"}};
    for (const auto& [edit, field] : fields)
        edit->setText(row ? QString::fromLatin1(rows->FieldByName(field)) : QString());
    FbtnSetFilter.setText(QString::fromLatin1(FilterCaption));
    for (int i = 0; i < 3; ++i)
        FfrmchkFilterOptions.item(i)->setCheckState(FilterChecks[i] ? Qt::Checked : Qt::Unchecked);
    FillList(FfvKind, KindValues);
    FillList(FfvFunction, FunctionValues);
    FillList(FfvMember, MemberValues);
    QStringList memo;
    for (const std::string& text : Memo)
        memo << QString::fromLatin1(text);
    FfrmMemo1.setPlainText(memo.join(QLatin1Char('\n')));
    FSyncing = false;
}

std::optional<std::int32_t> TVariablesTblFrame::PickAccess(std::int32_t accessKey) {
    TSelectAccessFormDlg picker(&GetDataModule(), this);
    picker.Picker().SetOldSerialNo(accessKey);
    if (picker.Execute() != QDialog::Accepted)
        return std::nullopt;
    return picker.ChosenKey();
}

std::optional<std::string> TVariablesTblFrame::PickMember(const std::string& memberKey) {
    TSelectMemberFormDlg picker(&GetDataModule(), this);
    picker.SetOldSerialNo(memberKey);
    if (picker.Execute() != QDialog::Accepted)
        return std::nullopt;
    return picker.ChosenKey();
}

std::unique_ptr<IVarFunctionRunner> TVariablesTblFrame::CreateVarFunction() {
    return std::make_unique<TVarFunctionWindow>(this);
}

}  // namespace zelk
