#pragma once
// The timer, counter and edge dialog on screen ("Timer Configuration"): a
// thin dialog over TTimerConfiguration. On the left the operand group
// (name, the button that shows the access table, statement, usage) and the
// value group (the same with the preset in a masked field), OK, Help and
// Cancel; on the right, when shown, the access table frame in which the
// operands are picked. Every control keeps its design name as object name.
//
// The opener sets the keys, OnInsertMember and the component
// (SetDataModule) and shows it modally; showing runs FormShow once. The
// dialog keeps its place. Its work stays in the component's transaction
// for the opener's OK or Cancel.

#include "projectui/qt/access_tbl_frame.h"
#include "projectui/qt/picker_forms.h"
#include "projectui/formula/timer_configuration.h"

#include <QAction>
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

// A mask of the design ("0" required digit, "9" optional, ";1" literals
// kept, ";c" the blank character) as a Qt input mask, which has the two
// digit characters the other way round; empty stays empty.
QString QtInputMask(const std::string& designMask);

class TDoubleSection final : public TZelkDialog, public TTimerConfiguration {
public:
    explicit TDoubleSection(QWidget* parent = nullptr);
    ~TDoubleSection() override;

    TAccessTblFrame& AccessTblFrame() { return FAccessTblFrame1; }

    void done(int result) override;

protected:
    void FirstShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void SetAccessFormWidth(bool show) override;
    void UpdateView() override;

private:
    // A press or keyboard focus on a field of a group.
    void FieldEntered(QObject* watched);

    bool FSyncing = false;
    unsigned FValueRevisionShown = ~0u;

    // Parents before their children.
    QSplitter FLengthSplitter;
    QWidget FBoxPanel;
    QGroupBox FVariableGroupBox;
    QLabel FlblVariableName, FlblVariableStatement, FlblVariableStorage;
    QLineEdit FedVariableName;
    QPushButton FbtnSearchVariable;
    QLineEdit FedVariableStatement;
    QComboBox FedVariableStorage;
    QGroupBox FValueGroupBox;
    QLabel FlblValueName, FlblValueStatement, FlblValueStorage, FlblValue;
    QLineEdit FedValueName;
    QPushButton FbtnSearchValue;
    QLineEdit FedValueStatement;
    QComboBox FedValueStorage;
    QLineEdit FedValue;
    QPushButton FbtnOK, FHelpBtn, FBitBtn1;
    TAccessTblFrame FAccessTblFrame1;
    QAction FactSearchVariableName, FactSearchValue;
};

}  // namespace zelk
