#pragma once
// The main window's side of the member commands: the insert, delete, owner,
// copy, formula and member dialog actions handed to the manager, the tool
// bar "ProjektToolBar", and the dialogs the commands ask through: the input
// box of a name, the choice of a program type, the member dialog (also the
// tree's, for a double click and a new member) and the formula editor.

#include <QObject>

namespace zelk {

class TMainWindow;

// The object name of the input box.
inline constexpr char InputQueryName[] = "InputQuery";

class TMemberCommandsForm final : public QObject {
public:
    // Binds the window's actions and fills the manager's hooks; the window
    // outlives it.
    explicit TMemberCommandsForm(TMainWindow& form);

private:
    void BindActions();
    void CreateToolBar();
    void FillHooks();

    TMainWindow& FForm;
};

}  // namespace zelk
