#include "projectdb/qt/project_db_windows.h"

#include "projectdb/qt/alias_form.h"
#include "projectdb/qt/new_project_dlg_form.h"
#include "projectdb/qt/password_dlg.h"

namespace zelk {

void InstallProjectDbWindows(TDBZelkData& data) {
    data.LoginDialog = ExecutePasswordDlg;
    data.AliasDialog = ExecuteAliasForm;
    data.NewProjectDialog = ExecuteNewProjectDlg;
}

}  // namespace zelk
