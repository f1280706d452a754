#pragma once
// The link of a window's logic to the project database component, which the
// window's caller sets before the window is shown.

#include "shared/exception.h"

namespace zelk {

class TDBZelkData;

class TDataModuleLink {
public:
    void SetDataModule(TDBZelkData* data) { FData = data; }
    // Raises EAccessViolation "DataModule not initialized!" without a
    // component.
    TDBZelkData& GetDataModule() const {
        if (FData == nullptr)
            throw EAccessViolation("DataModule not initialized!");
        return *FData;
    }

private:
    TDBZelkData* FData = nullptr;
};

}  // namespace zelk
