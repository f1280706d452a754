#pragma once
// The formula builder start dialog on screen ("Operation"): a thin dialog
// over TStartFormula. The statement, the check list of the member's
// operation variables (with the pop-up entry "Disconnect Operation
// Variable"), the buttons to edit the selected variable and to insert a new
// one, OK, Cancel and Help. It stays on top and keeps its place; it closes
// only by OK or Cancel (Escape is Cancel; the close box does nothing before
// either). Mode ltPVar shows no window of its own.

#include "projectui/qt/picker_forms.h"
#include "projectui/formula/start_formula.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <functional>

namespace zelk {

class TStartFormulaForm final : public TZelkDialog, public TStartFormula {
public:
    explicit TStartFormulaForm(QWidget* parent = nullptr);
    ~TStartFormulaForm() override;

    void done(int result) override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void UpdateView() override;
    void ShowModal() override;
    void HideWindow() override { hide(); }
    void ShowWindow() override { show(); }
    std::unique_ptr<IVarFunctionRunner> CreateVarFunction() override;
    std::optional<std::int32_t> PickRetry(const std::vector<TKeyedName>& entries) override;

private:
    void Run(const std::function<void()>& command);

    bool FSyncing = false;
    bool FClosed = false;
    QLabel FlblStatement, FlblList;
    QLineEdit FedComment;
    QListWidget FcbOpVarListe;
    QPushButton FbtnEditVariable, FbtnInsertOVariable;
    QPushButton FbtnReturn, FbtnCancel, FbtnHelp;
    QAction FactDeleteOVar;
};

}  // namespace zelk
