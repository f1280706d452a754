/*
 * Plugs the Qt dialog functions into the callback members of the data component and its library.
 */
#include "projectdb/qt/project_db_windows.h"

#include "projectdb/qt/alias_form.h"
#include "projectdb/qt/export_form.h"
#include "projectdb/qt/import_form.h"
#include "projectdb/qt/new_project_dlg_form.h"
#include "projectdb/qt/password_dlg.h"
#include "projectdb/qt/search_variables.h"

namespace zelk {

// Call it before the first dialog is needed; a callback set earlier is replaced, and a second call
// sets the same ones again.
void InstallProjectDbWindows(TDBZelkData& data) {
    data.LoginDialog = ExecutePasswordDlg;
    data.AliasDialog = ExecuteAliasForm;
    data.SearchVariablesDialog = ExecuteSearchVariables;
    data.Library().ExportDialog = ExecuteExportForm;
    data.Library().ImportDialog = ExecuteImportForm;
    data.NewProjectDialog = ExecuteNewProjectDlg;
}

}  // namespace zelk
