#include "manager/import_var_list.h"

#include "manager/run_then_finish.h"
#include "projectdb/firebird/fb_connection.h"

namespace zelk {

namespace {

// The member's variable of the name; none also when the name cannot even
// be looked for (longer than any name stored), so that inserting it fails
// and is reported like any other row that cannot be inserted.
std::vector<TVariableRow> FindVariable(TDBZelkData& data, std::int32_t memberKey,
                                       const std::string& name) {
    try {
        return data.Variables().GetVarData(memberKey, name);
    } catch (const EDatabaseError&) {
        return {};
    }
}

// Writes the rows into the member's variables; true when a row was written.
bool WriteRows(TDBZelkData& data, std::int32_t memberKey, const TExcelVariablesList& rows) {
    bool written = false;
    for (int i = 0; i < rows.Count(); ++i) {
        const TExcelVariables& row = rows.Items(i);
        const std::string name = row.NormalizedName();
        if (name.empty())
            continue;
        const std::vector<TVariableRow> found = FindVariable(data, memberKey, name);
        if (!found.empty()) {
            const std::int32_t variablesKey = found.front().VariablesKey;
            data.SetLockMode(lmUser);
            if (found.front().Address.empty())
                data.Variables().UpdateAccessAddress(found.front().AccessKey, row.Address);
            else
                data.Variables().UpDateVariables(variablesKey, name, row.Address, row.GetDataType(),
                                                 nullptr);
        } else {
            data.Variables().InsertInVariables(name, row.Statement, row.Address,
                                               row.GetInitialValue(), row.PointOfAutomation,
                                               row.GetDataType(), false, row.GetUsage(), memberKey,
                                               false, -1, ltVar, fcNotSpecified, -1, -1);
        }
        written = true;
    }
    return written;
}

}  // namespace

bool actImportVarListExecute(TDBZelkData& data, std::int32_t memberKey,
                             std::int32_t resourceKey, const TXLSVarImportDialog& dialog) {
    if (!dialog || memberKey < 0 || !data.CheckIn())
        return false;
    bool written = false;
    // The end whatever happened: no lock, and what the import wrote kept,
    // anything else undone.
    const auto finish = [&] {
        data.SetLockMode(lmUnlocked);
        if (!data.InTransaction())
            return;
        if (written)
            data.Transaction().Commit();
        else
            data.Transaction().Rollback();
    };
    RunThenFinish(
        [&] {
            std::string folder;
            try {
                data.Members().GetResourceRepository(resourceKey, folder);
            } catch (const Exception&) {
                folder.clear();
            }
            TExcelImport import;
            import.SetDefaultDirectory(folder);
            if (dialog(import) == mrOk)
                written = WriteRows(data, memberKey, import.Rows());
        },
        finish);
    return written;
}

}  // namespace zelk
