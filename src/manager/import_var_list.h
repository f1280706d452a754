#pragma once
// The main window's command "Import Variable List" (actImportVarList,
// Ctrl+Alt+I on the project tree's pop-up menu): the import window reads
// the rows of a worksheet, and with its OK they become variables of the
// member selected in the tree.

#include "manager/excel_import.h"
#include "projectdb/db_zelk_data.h"

#include <cstdint>
#include <functional>

namespace zelk {

// The import window shown modally over the import's state; mrOk when it
// closed with OK.
using TXLSVarImportDialog = std::function<TModalResult(TExcelImport& import)>;

// The command for the member and resource keys of the selected tree node.
// Without an open project, a member (-1) or a window nothing happens. The
// window starts in the resource's repository folder (the current folder
// when it has none). With OK each row with a name updates the member's
// variable of that name (its address only, when it has none yet) or
// inserts a new access variable with its use; a row that cannot be
// inserted is reported by the component and the next one follows. At the
// end the lock mode is lmUnlocked, and what the transaction holds is
// committed when a row was written, rolled back otherwise. True when a row
// was written.
bool actImportVarListExecute(TDBZelkData& data, std::int32_t memberKey,
                             std::int32_t resourceKey, const TXLSVarImportDialog& dialog);

}  // namespace zelk
