#pragma once
// Gives the project database component its windows.

namespace zelk {

class TDBZelkData;

// The login window as the component's LoginDialog, the project alias
// window as its AliasDialog, the variable search window as its
// SearchVariablesDialog, the member library windows as its ExportDialog
// and ImportDialog, and the database set-up wizard as its NewProjectDialog.
void InstallProjectDbWindows(TDBZelkData& data);

}  // namespace zelk
