#pragma once
// Gives the project database component its windows.

namespace zelk {

class TDBZelkData;

// The login window as the component's LoginDialog, the project alias
// window as its AliasDialog, the variable search window as its
// SearchVariablesDialog, and the member library windows as its
// ExportDialog and ImportDialog. The set-up wizard, when it exists, is given
// as its NewProjectDialog by its own window.
void InstallProjectDbWindows(TDBZelkData& data);

}  // namespace zelk
