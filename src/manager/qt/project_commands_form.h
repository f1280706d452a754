#pragma once
// The main window's side of the project commands: loading, a new project,
// the back-up, closing, the library import and export, the database
// administration views, the report, the options dialog and the builds,
// each action handed to the manager (or to the administration page), and
// the About box the manager reads the version from.

#include <QObject>

namespace zelk {

class TAdministrationPage;
class TMainWindow;

class TProjectCommandsForm final : public QObject {
public:
    // Binds the window's actions; the window and its administration page
    // outlive it.
    TProjectCommandsForm(TMainWindow& form, TAdministrationPage& administration);

    // The options dialog of the selected resource over the main window,
    // which stays shown where it is; its OK sets which messages show and
    // the case of names.
    void actOptionsExecute();
    void actLoadProjectExecute();
    void mnuNewProjectClick();
    void actBackUpExecute();

private:
    TMainWindow& FForm;
    TAdministrationPage& FAdministration;
};

}  // namespace zelk
