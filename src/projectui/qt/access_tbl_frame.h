#pragma once
// The access table frame on screen: a thin widget over TAccessTable (its
// logic, its events and the operations the hosts call are the frame's own)
// that shows the component's access data set Q_ACCESS in a grid ordered by
// a sort proxy, the current row in data-aware edits, the usage and section,
// the filter controls and the information memo. Every control keeps its
// design name as object name.
//
// The edits write a field when they are left (the row enters its edit state
// with the first key); the navigator posts or cancels, and a move to
// another row posts what is pending. The navigator moves in the grid's
// order. F1 opens the help context of the focused control, else the frame's
// help.

#include "projectui/access/access_table.h"
#include "projectui/qt/picker_forms.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zelk {

class TAccessTblFrame final : public QWidget, public TAccessTable {
public:
    explicit TAccessTblFrame(QWidget* parent = nullptr);
    ~TAccessTblFrame() override;

    // The edits of the row and the usage disabled in the info colours, or
    // enabled (NBR stays disabled) in the highlight colours.
    void DisableEditFields();
    void EnableEditFields();
    // Shown or hidden with the remembered width (height); the size it had
    // when it was visible is remembered, else restored.
    void SetFormHeight(bool visible);
    void SetFormWidth(bool visible);

    QPushButton& SingleResultButton() { return FbtnOnSingleResult; }
    QPushButton& DeleteUnusedButton() { return FbtnDeleteUnused; }

protected:
    void UpdateView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The edits bound to fields of the current row.
    struct TFieldEdit {
        QLineEdit* Edit;
        TDataSetColumn Field;
    };

    // Runs a user's command: pending typing is written first (flush); an
    // error is shown; the state is shown again.
    void Run(const std::function<void()>& command, bool flush = true);
    // Writes the edits the user changed into the row.
    void FlushEdits();
    void FieldEdited(const TFieldEdit& bound);
    void DataTypeChosen(const std::string& type);
    void BeginEdit();
    // The current row in the edits and the grid.
    void ShowRecord();
    void BindDataSet();
    void GridRowChosen(int gridRow);
    // The navigator's moves, in the grid's order.
    void MoveInGrid(int gridRow);
    int CurrentGridRow() const;
    void ShowHelp();
    void FillList(QComboBox& box, const TDropDownList& list, unsigned& revision);
    void PaintEditFields(bool enabled);

    bool FSyncing = false;
    bool FEditFieldsEnabled = true;
    unsigned FDataTypesRevision = ~0u;
    unsigned FFilterDataTypesRevision = ~0u;
    unsigned FFilterMembersRevision = ~0u;
    unsigned FStorageTypesRevision = ~0u;
    std::string FMemoText;
    TProjectDataSet* FBoundDataSet = nullptr;

    // In the order of the tab chain.
    QWidget FDBNavigator;
    QPushButton FnbFirst, FnbPrior, FnbNext, FnbLast, FnbInsert, FnbDelete, FnbEdit, FnbPost,
        FnbCancel;
    QPushButton FbtnOnSingleResult;
    QPushButton FbtnFetchVariables;
    QPushButton FbtnHelp;
    QPushButton FbtnDeleteUnused;
    QLabel FlblSERIALNO, FlblVARNAME, FlblVARADDRESS, FlblVARDATATYPE, FlblMEASUREMENT,
        FlblACCESSPATH, FlblAccessCounter, FlblInitial, FlblSection, FlblStorageType;
    QLineEdit FEditSERIALNO;
    QLineEdit FEditVARNAME;
    QLineEdit FEditVARADDRESS;
    QComboBox FEditVARDATATYPE;
    QLineEdit FEditMEASUREMENT;
    QLineEdit FEditACCESSPATH;
    QLineEdit FEditAccessCounter;
    QLineEdit FedInitial;
    QLineEdit FedSection;
    QComboBox FcbStorageType;
    QPushButton FbtnSearchVARNAME;
    QPushButton FbtnAddress;
    QPushButton FbtnMeasurement;
    QWidget FFilterPanel;
    QListWidget FchkFilterOptions;
    QGroupBox FFilterValues;
    QComboBox Ffvmember;
    QComboBox FfvDataType;
    QPushButton FbtnFilter;
    QSplitter FSplitter;
    TDataGrid FDBGrid1;
    QPlainTextEdit FMemo1;
    QAction FactSearchDeclaration;
    QAction FactSearchInstances;
    QAction FactOrderByName;
    QAction FactOrderByDataType;
    QAction FactClearMemo;
    std::vector<TFieldEdit> FFieldEdits;
    // The connections to the shown data set; it goes before the frame's
    // logic closes the data set.
    QObject FDataSetLink;
};

}  // namespace zelk
