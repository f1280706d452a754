#pragma once
// The project database component that a tree, frame or dialog works on,
// given by its opener. Reading it while it is unset is an error of the
// caller: "DataModule not initialized!".

namespace zelk {

class TDBZelkData;

class TDataModuleRef {
public:
    explicit TDataModuleRef(TDBZelkData* dataModule = nullptr) : FDataModule(dataModule) {}

    void SetDataModule(TDBZelkData* dataModule) { FDataModule = dataModule; }
    // Raises EAccessViolation when unset.
    TDBZelkData& GetDataModule() const;
    bool HasDataModule() const { return FDataModule != nullptr; }

private:
    TDBZelkData* FDataModule;
};

// Starts the component's transaction when a project is connected and none
// is active; true when one is active then.
bool ActivateTransaction(TDBZelkData& data);

}  // namespace zelk
