#pragma once
// Gives the project database component its windows.

namespace zelk {

class TDBZelkData;

// The login window as the component's LoginDialog and the project alias
// window as its AliasDialog. The set-up wizard, when it exists, is given
// as its NewProjectDialog by its own window.
void InstallProjectDbWindows(TDBZelkData& data);

}  // namespace zelk
