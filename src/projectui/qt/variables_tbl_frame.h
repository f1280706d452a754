#pragma once
// The variables table view on screen: a thin widget over TVariablesTable.
// The grid of VARIABLES rows (kind, usage, list comment, function, list
// indicator, formula) with its pop-up menu, the access variable of the
// current row, the row's keys with the buttons that re-point them, the
// filter options and value lists, the filter, load, delete-unused-formula
// and help buttons, and the information memo. Every control keeps its
// design name as object name. Cells of the grid are edited in place and
// posted when left; the row's edits below the grid (list comment, function,
// formula key, coupled variable key, usage) put the row into its edit
// state, and the navigator posts or cancels it (a move to another row posts
// what is pending).

#include "projectdb/records/variables_record.h"
#include "projectui/qt/data_controls.h"
#include "projectui/qt/picker_forms.h"
#include "projectui/tables/variables_table.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include <functional>

namespace zelk {

class TVariablesTblFrame final : public QWidget, public TVariablesTable {
public:
    explicit TVariablesTblFrame(QWidget* parent = nullptr);
    ~TVariablesTblFrame() override;

protected:
    void UpdateView() override;
    std::optional<std::int32_t> PickAccess(std::int32_t accessKey) override;
    std::optional<std::string> PickMember(const std::string& memberKey) override;
    std::unique_ptr<IVarFunctionRunner> CreateVarFunction() override;

private:
    // Runs a user's command; an error is shown; the state is shown again.
    void Run(const std::function<void()>& command);
    void FillList(QComboBox& box, const TDropDownList& list);
    // Shows the column's text of the current row as the drop-down's entry:
    // the column that choosing an entry writes.
    void ShowRowValue(QComboBox& box, const TDropDownList& list, const TDataSetColumn& column);
    void GridRowChosen();
    void ShowError(const Exception& error);

    bool FSyncing = false;
    TDataGrid FfrmDBGrid1;
    TDataGrid FfrmDBGrid2;
    TDataNavigator FNavigator;
    TDBEdits FEdits;
    QComboBox FedFunction, FedUsage;
    QPushButton FbtnShowVariable, FbtnShowReference;
    QListWidget FfrmchkFilterOptions;
    QComboBox FfvKind, FfvFunction, FfvMember;
    QPushButton FbtnSetFilter, FbtnLoadVariables, FbtnDelUnusedFormula, FfrmHlpBtn;
    QPlainTextEdit FfrmMemo1;
    QAction FactVarFctDlg, FactOrderByListIndicator, FactDeleteVariable;
};

}  // namespace zelk
