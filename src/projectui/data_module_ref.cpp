#include "projectui/data_module_ref.h"

#include "shared/exception.h"

namespace zelk {

TDBZelkData& TDataModuleRef::GetDataModule() const {
    if (!FDataModule)
        throw EAccessViolation("DataModule not initialized!");
    return *FDataModule;
}

}  // namespace zelk
