#pragma once
// The formula editor on screen ("ArithCopyCompare"): a thin dialog over
// TFormulaEditor. At the top the operand at the caret (its name, statement
// and usage, the button that shows the access table, Check, Help, OK and
// Cancel), below the formula's text editor and, when shown, the access
// table frame in which operands are picked. Every control keeps its design
// name as object name.
//
// The opener sets the editor's keys, OnInsertMember and the component
// (SetDataModule) and shows it modally; showing runs FormShow once. Closing
// is refused while the editor says it may not close; Escape and the
// window's close button are Cancel. The dialog keeps its place.

#include "projectui/formula/formula_editor.h"
#include "projectui/qt/access_tbl_frame.h"
#include "projectui/qt/formula_edit.h"
#include "projectui/qt/picker_forms.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>

#include <functional>

namespace zelk {

class TSingleSection final : public TZelkDialog, public TFormulaEditor {
public:
    explicit TSingleSection(QWidget* parent = nullptr);
    ~TSingleSection() override;

    TFormulaEdit& FormulaEdit() { return FedFormula; }
    TAccessTblFrame& AccessTblFrame() { return FAccessTblFrame1; }

    void done(int result) override;
    // Cancel: the call members made again and the transaction rolled back.
    void reject() override;

protected:
    void FirstShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void SetAccessFormHeight(bool show) override;
    void UpdateView() override;

private:
    // The editor's text handed to the logic when it differs.
    void SyncEditorText();
    void ShowHelp();

    bool FSyncing = false;
    unsigned FListRevisionShown = ~0u;
    unsigned FTextRevisionShown = ~0u;

    // Parents before their children.
    QFrame FListBox;
    QSplitter FSplitter1;
    QGroupBox FLeftGroupBox;
    QLabel FlblVariableName, FlblVariableStatement, FlblVariableUsage;
    QLineEdit FedVariableName;
    QPushButton FbtnLeftVariable;
    QLineEdit FedVariableStatement;
    QComboBox FcbVariableUsage;
    QPushButton FbtnCheckFormula, FHelpBtn, FbtnOK, FCancelBtn;
    QSplitter FSplitter2;
    QGroupBox FOpSignGroupBox;
    TFormulaEdit FedFormula;
    TAccessTblFrame FAccessTblFrame1;
    QAction FactSearchLeft, FactSearchRight, FactCheckFormula;
};

}  // namespace zelk
