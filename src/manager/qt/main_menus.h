#pragma once
// TMainMenus: the main window's action list, its main menu, its pop-up
// menus and the Reopen menu. The actions are made from the action table
// (manager/main_actions.h) and reach the window, the tree, the editors or
// the net panel by their scope; the menus and pop-ups hold the actions by
// name, and the Reopen menu follows the manager's reopen list.
//
// The menus keep their names as object names: "MainMenu1", "mnuReOpen",
// "PopupMenu1", "PopupKante", "PopupObject", "PopupHaupt",
// "popMsgListBox", "popCompilerEditor"; the action list is "ActionList1".

#include <QString>

#include <initializer_list>
#include <map>
#include <string>

class QAction;
class QMenu;
class QWidget;

namespace zelk {

class TMainForm;

class TMainMenus {
public:
    // The menus of the window; they are made by the Create functions, once
    // the window's widgets and its manager exist.
    explicit TMainMenus(TMainForm& form) : FForm(form) {}
    TMainMenus(const TMainMenus&) = delete;
    TMainMenus& operator=(const TMainMenus&) = delete;

    void CreateActions();
    void CreateMenus();
    void CreatePopupMenus();
    // The Reopen menu's entries made anew from the reopen list.
    void RebuildReopenMenu();

    // The action of the action list with that name; nullptr when none.
    QAction* Action(const std::string& name) const;
    QMenu* ReopenMenu() const { return FReopenMenu; }

private:
    static QMenu* NewMenu(const char* name, const QString& title, QWidget* parent);
    static QAction* NewItem(QMenu* menu, const char* name, const QString& caption);
    // The actions of the names in order; an empty name is a separator.
    void AddActions(QMenu* menu, std::initializer_list<const char*> names);

    TMainForm& FForm;
    std::map<std::string, QAction*> FActions;
    QMenu* FReopenMenu = nullptr;
    QMenu* FTreePopup = nullptr;
    QMenu* FEditorPopup = nullptr;
    QMenu* FMsgListPopup = nullptr;
};

}  // namespace zelk
