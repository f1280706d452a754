#pragma once
// The member dialog on screen ("Project Member"): a thin window over
// TMemberDialog that shows its state after every operation and hands the
// user's edits back. Left the page control pgcDialog with its "Globals"
// page and the language pages, right the access table frame
// AccessTblFrame1 (hidden until a variable table is opened), between them
// LengthSplitter; below OK, Help and Cancel. Every control keeps its design
// name as object name.
//
// The dialog is made for a node by CreateMemberDlg, which refuses a node
// (raising) before any dialog exists. Escape and closing the window act as
// Cancel. While OK writes back the window stays where it is (message boxes
// come on top of it); it closes when OK may close it. F1 opens the help of
// the focused control, else the Help button's.

#include "projectui/member/member_dialog.h"
#include "projectui/tree/project_tree.h"
#include "projectui/qt/access_tbl_frame.h"
#include "projectui/qt/param_grid_view.h"
#include "projectui/qt/picker_forms.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <array>
#include <functional>
#include <memory>

namespace zelk {

class TMemberDlg final : public TZelkDialog {
public:
    // The window of a dialog made over the frame; it owns both.
    TMemberDlg(std::unique_ptr<TAccessTblFrame> frame, std::unique_ptr<TMemberDialog> dialog,
               QWidget* parent = nullptr);
    ~TMemberDlg() override;

    TMemberDialog& Dialog() { return *FDialog; }
    TAccessTblFrame& AccessTblFrame1() { return *FAccessTblFrame1; }

    // Shows the dialog modally; a dialog that closed itself while it was
    // made is not shown (mrCancel).
    TModalResult ShowModal();

    void done(int result) override;
    void reject() override;

protected:
    void FirstShow() override;
    bool event(QEvent* event) override;

private:
    void BuildGlobalsPage(QWidget& page);
    void BuildLanguagePages();
    void BuildActions();
    void Connect();
    // Runs a user's command as every dialog does, once the dialog's logic
    // exists.
    void Run(const std::function<void()>& command);
    void OKClick();
    void ShowHelp();
    void ShowGridMenu(const QPoint& place);
    void UpdateView() override;
    // Shows or hides the access table frame beside the pages.
    void ShowAccessFrame(bool show);
    // The grid's rows and selection from the dialog's grid.
    void ShowGrid();
    // The view's selection handed to the dialog's grid.
    void GridSelectionChanged();
    void ShowIOParameters(const std::string& caption, const std::vector<std::string>& lines);
    void ShowCombo(QComboBox& box, const TComboState& state, unsigned& revision);
    QWidget& PageWidget(const char* name);

    std::unique_ptr<TMemberDialog> FDialog;
    bool FSyncing = false;
    unsigned FTypesRevision = ~0u;
    unsigned FTasksRevision = ~0u;

    QSplitter FLengthSplitter;
    QTabWidget FpgcDialog;
    std::array<QWidget, MemberPages.size()> FPages;
    TAccessTblFrame* FAccessTblFrame1;  // in the scroll area
    QScrollArea* FAccessScroll;         // a child of the splitter
    // Globals.
    QGroupBox FgrpMember;
    QLabel FlblIdentification, FLabel2, FlblDescription;
    QLineEdit FDBIdentification, FDBmemberType, FDBDescription;
    QToolButton FbtnlocalVariables;
    QGroupBox FgrpRelations;
    QLabel FLabel4, FLabel6, FlbVariables;
    QComboBox FcboTypes, FcboTASKS;
    QToolButton FbtnShowParameter;
    QTableView FcbParams1;
    TParamGridModel FcbParams1Model;
    TParamGridDelegate FcbParams1Delegate;
    // The language pages.
    QLabel FlblFBName;
    QLineEdit FedFBNumber, FedDBNumber, FedOBNumber, FedUDTNumber, FedFCNumber, FedSFCNumber,
        FSubRoutNo, FMaxVariable;
    QGroupBox FFB_FC;
    QRadioButton FFBItem, FFCItem;
    QButtonGroup FFB_FCItems;
    QRadioButton FifSystFB, FifSystFC, FIfSFC;
    // The buttons.
    QPushButton FOKBtn, FHelpBtn, FCancelBtn;
    // The actions and the grid's pop-up menus.
    QAction FactLocalVariables, FactDisconnectActualParam, FactDeleteVar, FactShowStructfields,
        FactSearchVariable, FactRecalcBitPositions, FactReCalcStructInstance,
        FactOrderByVarname;
    QMenu FpopInstanceMenue, FpopTypesMenue, FpopStructInstances, FpopUDTs;
    QAction* FOrderByName = nullptr;
};

// Makes the dialog for the node of the arguments; raises, before any dialog
// exists, when the dialog refuses the node.
std::unique_ptr<TMemberDlg> CreateMemberDlg(const TMemberDialogArgs& args,
                                            QWidget* parent = nullptr);

// Lets the tree open the member dialog (double click, new member).
void InstallMemberDialog(TZelkProjectTree& tree, QWidget* parent = nullptr);

}  // namespace zelk
