/*
 * Turns an unset database component into an exception, and starts a transaction only where a
 * connected project has none active.
 */
#include "projectui/data_module_ref.h"

#include "projectdb/db_zelk_data.h"
#include "shared/exception.h"

namespace zelk {

TDBZelkData& TDataModuleRef::GetDataModule() const {
    if (!FDataModule)
        throw EAccessViolation("DataModule not initialized!");
    return *FDataModule;
}

bool ActivateTransaction(TDBZelkData& data) {
    if (!data.InTransaction() && data.Connected())
        data.Transaction();
    return data.InTransaction();
}

}  // namespace zelk
