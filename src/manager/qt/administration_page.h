#pragma once
// TAdministrationPage: the main window's "Database Administration" page.
// It shows one view of the project database at a time (configurations,
// resources, members, variables, all variables), each in a frame of its own
// alone on the page, keeps the View menu's items checked as the view shown,
// and frees the frame when another view comes or the window goes.

#include "manager/code_views.h"

#include <functional>

class QWidget;

namespace zelk {

class TDBZelkData;
class TMainWindow;

class TAdministrationPage {
public:
    explicit TAdministrationPage(TMainWindow& form) : FForm(form) {}
    TAdministrationPage(const TAdministrationPage&) = delete;
    TAdministrationPage& operator=(const TAdministrationPage&) = delete;

    // A database administration view: its frame alone on the page, its View
    // item alone checked, the project in lmUser; without an open project
    // only "[Info] Please first Check-In...".
    void ShowAdministrationView(TAdministrationView view);
    void UncheckViewMenu();
    // The configuration of the selected node shown in the configurations view.
    void actShowProjectDescriptionExecute();
    // The frame shown, unhooked from the project database component.
    void FreeAdministrationFrame();
    // The frame of the page; nullptr for none.
    QWidget* Frame() const { return FFrame; }

    // Makes the frame of the variables view on the page; without it the
    // page shows that the view is not available.
    std::function<QWidget*(QWidget* page, TDBZelkData& data)> CreateVariablesTblFrame;

private:
    // The frame of the view, shown on the page.
    QWidget* ShowAdministrationFrame(TAdministrationView view);

    TMainWindow& FForm;
    QWidget* FFrame = nullptr;
    // The frame is the all-variables view, which the component's scroll
    // event reaches.
    bool FAccessFrameHooked = false;
};

}  // namespace zelk
