#pragma once
// The variable function dialog on screen ("Operation Variables"): a thin
// dialog over TVarFunction. On the left the row's statement, point of
// automation, variable name with the button that shows the access table,
// generated flag, address, usage, the function with its formula button,
// and OK, Help and Cancel; on the right, when shown, the access table
// frame. The formula button opens the timer, counter and edge dialog or
// the formula editor. Every control keeps its design name as object name.
//
// The opener sets the keys and the component (SetDataModule, GetVariableID)
// and shows it modally. The window closes only by OK or Cancel (Escape is
// Cancel; the close box does nothing before either). It keeps its place.

#include "projectui/qt/access_tbl_frame.h"
#include "projectui/qt/picker_forms.h"
#include "projectui/formula/var_function.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QWidget>

#include <functional>
#include <string>

namespace zelk {

class TVarFunctionForm final : public TZelkDialog, public TVarFunction {
public:
    explicit TVarFunctionForm(QWidget* parent = nullptr);
    ~TVarFunctionForm() override;

    TAccessTblFrame& AccessTblFrame() { return FAccessTblFrame1; }

    void done(int result) override;
    // Escape and the Cancel button: the transaction rolled back.
    void reject() override;

protected:
    void FirstShow() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void SetAccessFormWidth(bool show) override;
    void UpdateView() override;
    std::string RunTimerDialog(TFormulaType function, std::int32_t formulaKey) override;
    std::string RunFormulaEditor(TFormulaType function, std::int32_t formulaKey) override;

private:

    bool FSyncing = false;
    unsigned FStatementRevisionShown = ~0u;

    // Parents before their children.
    QSplitter FLengthSplitter;
    QWidget FBoxPanel;
    QLabel FlblStatement, FlblMeasurement, FlblVarName, FlblGenerated, FlblVarAddress,
        FlblStorageType;
    QLineEdit FedStatement;
    QLineEdit FedMeasurement;
    QLineEdit FedVarName;
    QPushButton FbtnSelectVariable;
    QLineEdit Fedgenerated;
    QLineEdit FedVarAddress;
    QComboBox FcbStorageType;
    QGroupBox FFunctionGroupBox;
    QLabel FlblFormula;
    QComboBox FcbVarFunction;
    QPushButton FbtnSingleFormula;
    QPushButton FbtnFormula;
    QPushButton FbtnDeleteFormula;
    QPushButton FbtnReturn, FbtnGlobalHelp, FbtnCancel;
    TAccessTblFrame FAccessTblFrame1;
};

}  // namespace zelk
