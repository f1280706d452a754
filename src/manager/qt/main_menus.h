#pragma once
// TMainMenus: the main window's main menu, its pop-up menus and the Reopen
// menu. The menus and pop-ups hold the window's actions (its action list,
// main_window.h) by name, and the Reopen menu follows the manager's reopen
// list.
//
// The menus keep their names as object names: "MainMenu1", "mnuReOpen",
// "PopupMenu1", "PopupKante", "PopupObject", "PopupHaupt",
// "popMsgListBox", "popCompilerEditor".

#include <QString>

#include <initializer_list>

class QAction;
class QMenu;
class QWidget;

namespace zelk {

class TMainWindow;

class TMainMenus {
public:
    // The menus of the window; they are made by the Create functions, once
    // the window's widgets, its manager and its actions exist.
    explicit TMainMenus(TMainWindow& form) : FForm(form) {}
    TMainMenus(const TMainMenus&) = delete;
    TMainMenus& operator=(const TMainMenus&) = delete;

    void CreateMenus();
    void CreatePopupMenus();
    // The Reopen menu's entries made anew from the reopen list.
    void RebuildReopenMenu();

    QMenu* ReopenMenu() const { return FReopenMenu; }

private:
    static QMenu* NewMenu(const char* name, const QString& title, QWidget* parent);
    static QAction* NewItem(QMenu* menu, const char* name, const QString& caption);
    // The actions of the names in order; an empty name is a separator.
    void AddActions(QMenu* menu, std::initializer_list<const char*> names);

    TMainWindow& FForm;
    QMenu* FReopenMenu = nullptr;
    QMenu* FTreePopup = nullptr;
    QMenu* FEditorPopup = nullptr;
    QMenu* FMsgListPopup = nullptr;
};

}  // namespace zelk
