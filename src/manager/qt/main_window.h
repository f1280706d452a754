#pragma once
// TMainWindow: the design manager's main window as its menus, pages and
// command bindings see it. A thin window over TDesignManager: it shows the
// project tree, the page control with the code editor, the net panel and
// the compiler notes, the message list and the status bar, holds the
// action list (made from manager/main_actions.h, each action reaching the
// window, the tree, the editors or the net panel by its scope), and hands
// the window's own commands (exit, help, edit, search) to the manager.
// TMainForm (main_form.h) adds the menus, the database administration page
// and the other commands' bindings.
//
// Its parts keep their names as object names: "ZelkTree",
// "ZELKPageControl" (pages "TbSheetCompilat", "TbSheetCharts",
// "TbSheetCompilerNotes", "TbSheetDBAdministration"), "CompilatEditor",
// "CompilerNotesEditor", "NetPanel1", "MsgListBox", "StatusBar", the
// action list "ActionList1" and every action by its name.

#include "manager/code_views.h"
#include "manager/design_manager.h"
#include "manager/qt/code_editor.h"

#include <QCursor>
#include <QMainWindow>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QListWidget;
class QSplitter;
class QTabWidget;

namespace zelk {

class TFindDialog;
class TNetPanelWidget;
class TStatusBarPanel;
class TZelkTreeView;

// The widths of the status bar's five panels.
inline constexpr std::array<int, 5> StatusPanelWidths = {150, 200, 150, 300, 50};

// Where an entry of the message list keeps its TMsgInfo.
inline constexpr int MsgKindRole = Qt::UserRole + 1;
inline constexpr int MsgCodeRole = Qt::UserRole + 2;
inline constexpr int MsgNetFindingRole = Qt::UserRole + 3;

// The object property that carries a widget's or menu's help context.
inline constexpr char HelpContextProperty[] = "helpContext";

class TMainWindow : public QMainWindow, private IMainFormView {
public:
    TDesignManager& Design() { return *FDesign; }
    TZelkTreeView* ZelkTree() const { return FZelkTree; }
    TNetPanelWidget* NetPanel1() const { return FNetPanel; }
    QTabWidget* ZELKPageControl() const { return FPageControl; }
    TCodeEditor* CompilatEditor() const { return FCompilatEditor; }
    TCodeEditor* CompilerNotesEditor() const { return FCompilerNotesEditor; }
    TFindDialog* FindDialog1() const { return FFindDialog1; }
    TFindDialog* FindDialog2() const { return FFindDialog2; }
    // The editor the search commands work on; nullptr for none.
    TCodeEditor* ActiveEditor() const { return FActiveEditor; }
    QListWidget* MsgListBox() const { return FMsgListBox; }
    // The action of the action list with that name; nullptr when none.
    QAction* Action(const std::string& name) const;
    // The text of a status bar panel, as the events set it, and as the
    // panel shows it.
    QString StatusText(int panel) const;
    QString StatusShownText(int panel) const;
    // The screen cursor of a number (1 to 6: the net panel's tools); the
    // arrow for any other number.
    QCursor ScreenCursor(int number) const;

    // The About box, shown modally and freed when it closes.
    std::function<void(QWidget* owner)> ShowAboutBox;

    // The message of the selected entry of the message list; none when
    // nothing is selected.
    std::optional<TMsgInfo> SelectedMessage() const;
    // The entries that are findings of the net being edited go.
    void RemoveNetFindings();

    // IMainFormView
    void ShowPage(TMainPage page) override;
    void AppendCompilerNotes(const std::string& text) override;
    void AddMsgListEntry(const std::string& text, TMsgInfo info) override;
    void SelectLastMsgListEntry() override;
    void SetStatusText(int panel, const std::string& text) override;
    void RepaintStatusBar() override;
    void ClearCodeViews() override;
    void SetCode(const TStringList& lines) override;
    void SetCodeHighlighting(bool cpp) override;
    // The code editor colours its text as C and C++ (else as an
    // instruction list).
    bool CppHighlighting() const { return FCppHighlighting; }
    void CloseForm() override;

    // Handlers of the window's own commands.
    void HelpAboutItemClick();
    void ShowApplicationHint(const QString& hint);
    // The help asked for where no help files are installed: its context
    // named in the status bar and, while a modal dialog is open, in a box
    // over it, where the user sees it.
    void ShowMissingHelp(std::int32_t context);
    void Selected1Click();
    void All1Click();

    // --- Code views and search -----------------------------------------------------
    void ZELKPageControlChange();
    // The word at the active editor's caret in FindDialog1, which opens.
    void actSearchExecute();
    // The next match of FindDialog1's text in the active editor.
    void actSearchAgainExecute();
    // The next node whose text holds FindDialog2's text, in its direction.
    void FindDialog2Find();

    // Enables the actions by the kind of the node selected in the tree
    // (EnabledActions); actPrapClose follows the selected node's net-loaded
    // mark (unchanged with nothing selected), GraphFileDelete1 is enabled
    // while the net interface holds a net model.
    void UpdateActionStates();

protected:
    // Creates the window's components and its manager (the project
    // database component reads its registrations) and the action list.
    explicit TMainWindow(QWidget* parent = nullptr);
    // The components.
    ~TMainWindow() override;

    // The window's own commands, the code views' commands and the events
    // of the components go to their handlers.
    void ConnectHandlers();
    void SetHelpContexts();
    void LoadScreenCursors();
    void FormDestroy();

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void CreateComponents();
    void CreateActions();
    void FormClose();
    // The events of the project database component, the compiler and the
    // tree go to the manager's handlers.
    void BindComponentEvents();
    void ConnectCodeViewCommands();

    std::unique_ptr<TDesignManager> FDesign;
    TZelkTreeView* FZelkTree = nullptr;
    QTabWidget* FPageControl = nullptr;
    TCodeEditor* FCompilatEditor = nullptr;
    TCodeEditor* FCompilerNotesEditor = nullptr;
    TCodeEditor* FActiveEditor = nullptr;
    TFindDialog* FFindDialog1 = nullptr;
    TFindDialog* FFindDialog2 = nullptr;
    TNetPanelWidget* FNetPanel = nullptr;
    QListWidget* FMsgListBox = nullptr;
    QSplitter* FTreeSplitter = nullptr;
    std::array<TStatusBarPanel*, StatusPanelWidths.size()> FStatusPanels{};
    std::map<std::string, QAction*> FActions;
    std::map<int, QCursor> FScreenCursors;
    bool FShown = false;
    bool FCppHighlighting = false;
};

}  // namespace zelk
