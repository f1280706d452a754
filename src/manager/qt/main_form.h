#pragma once
// TMainForm: the design manager's main window ("ZELK - Manager"). The
// window of TMainWindow (main_window.h: the tree, the pages, the messages,
// the status bar and the action list) with its parts: the menus and pop-ups
// (main_menus.h), the database administration page
// (administration_page.h) and the bindings of the net, project and member
// commands to the window's actions.
//
// The menus keep their names as object names: "MainMenu1", "mnuReOpen",
// "PopupMenu1", "PopupKante", "PopupObject", "PopupHaupt",
// "popMsgListBox", "popCompilerEditor".

#include "manager/qt/administration_page.h"
#include "manager/qt/main_menus.h"
#include "manager/qt/main_window.h"

class QMenu;
class QWidget;

namespace zelk {

class TNetCommandsForm;

class TMainForm final : public TMainWindow {
public:
    // Creates the window with its components and parts and runs FormCreate.
    explicit TMainForm(QWidget* parent = nullptr);
    // FormDestroy, then the parts and the components.
    ~TMainForm() override;

    // The net commands with the window's actions bound to them.
    TNetCommandsForm& NetCommands() { return *FNetCommands; }
    // The frame of the "Database Administration" page; nullptr for none.
    QWidget* AdministrationFrame() const { return FAdministration.Frame(); }
    QMenu* ReopenMenu() const { return FMenus.ReopenMenu(); }
    // The "Database Administration" page.
    TAdministrationPage& Administration() { return FAdministration; }

private:
    void FormCreate();

    TNetCommandsForm* FNetCommands = nullptr;
    TMainMenus FMenus{*this};
    TAdministrationPage FAdministration{*this};
};

}  // namespace zelk
