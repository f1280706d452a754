#pragma once
// The S7 resource: a resource that reads an S7-300 or S7-400 controller
// directly through the PRODAVE MPI library (TProDaVe). A timer runs one
// read cycle per cycle time, in which each provider reads its ranges with
// the library's field and data-block reads.
//
// Every instance gets a provider of its own for its data block (the key
// "DBNumber" of section "S7" of its instance text); the variables of a
// function block lie in its data block as STEP 7 packs them, those of the
// address sections at their addresses. Controller words and double words
// are big-endian.
//
// The library and the timer are made by the factories the resource is
// given (qt/prodave_library.h, qt/qt_cycle_timer.h). Without them the
// library is not loaded and the timer has no clock of its own.

#include "runtimelink/cycle_timer.h"
#include "runtimelink/instance.h"
#include "runtimelink/prodave.h"
#include "runtimelink/provider.h"
#include "runtimelink/resource.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zelk {

class TS7Resource;

// Milliseconds of a timer word in the form time base * 1000 + count (the
// time base as the decimal thousands digit: 0 = 10 ms, 1 = 100 ms,
// 2 = 1 s, 3 = 10 s; any other multiplies by 1).
std::int32_t S5TimeToMs(std::int32_t value);

class TS7Provider : public TProvider {
public:
    TS7Provider(TProviderType providerType, TProDaVe* proDaVe, std::int32_t dbNumber,
                TS7Resource* resource);

    // Controller words and double words are big-endian; INT and DINT
    // follow through these slots.
    std::uint16_t GetAsWORD(std::int32_t position) override;
    void SetAsWORD(std::int32_t position, std::uint16_t value) override;
    std::uint32_t GetAsDWORD(std::int32_t position) override;
    void SetAsDWORD(std::int32_t position, std::uint32_t value) override;
    // Local data hold the timer's (counter's) number: its word is looked up
    // in the resource's timer (counter) provider. The others hold the word.
    std::int32_t GetTimerValue(std::int32_t position) override;
    void SetTimerValue(std::int32_t position, std::int32_t value) override;
    std::uint16_t GetCounterValue(std::int32_t position) override;
    void SetCounterValue(std::int32_t position, std::uint16_t value) override;
    std::int32_t GetTIME(std::int32_t position) override { return GetDINT(position); }
    void SetTIME(std::int32_t position, std::int32_t value) override { SetDINT(position, value); }

    // A function block's data in its data block, from the inputs to the
    // statics: bits of the same storage packed, bytes on whole bytes,
    // everything else on words; the block ends on a word.
    void LayoutByOrder(TInstance& instance) override;
    // The address sections at their addresses ("E 1.3", "MW 12", "T 5").
    void LayoutByAddress(TInstance& instance) override;
    // One library read per data block into the logging record.
    void ReadFromHardware(std::int32_t index) override;

    std::int32_t DBNumber;
    TProDaVe* ProDaVe;  // not owned

private:
    // The resource's timer or counter provider.
    TProvider& Fixed(TProviderType type) const;

    TS7Resource* FOwner;  // not owned
};

class TS7Instance : public TInstance {
public:
    TS7Instance(const std::string& name, TContainerType containerType, std::int32_t parentKey,
                std::int32_t key, const TStringList& structureList,
                const TStringList& variableList, std::int32_t dbNumber, TMemberType memberType);

    // Edge detectors are not carried (result 0). Peripheral addresses
    // ("PE..." in any case) cannot be read through the library: the user is
    // told, and an EHWLink refuses the instance.
    std::int32_t AddMsr(const std::string& name, const std::string& address,
                        const std::string& initialValue, const std::string& comment,
                        const std::string& measurement, TStorageType storageType,
                        TDataType dataType, const std::string& typeName, std::int32_t varKey,
                        TMemberType memberType,
                        std::unique_ptr<TMsrList> paramList = nullptr) override;

    // The instance's data block, -1 when its instance text names none.
    std::int32_t DBNumber;
};

// Makes the library back end of a resource.
using TS7BackendFactory = std::function<std::unique_ptr<S7Backend>()>;

class TS7Resource : public TResource {
public:
    TS7Resource(const std::string& fileName, const TS7BackendFactory& backend = {},
                const TCycleTimerFactory& timer = {});
    // Frees the timer and the library binding (which closes the
    // connection) before the resource.
    ~TS7Resource() override;

    bool GetConnectionActive() const override;
    // The cycle time into the file and the timer's interval; 0 stops it.
    void SetCycleTime(std::uint32_t milliseconds) override;
    // Opens or closes the connection; before the first open the hardware
    // settings are read. Link errors become an error line.
    void SetConnectionActive(bool value) override;
    // Live display and logging open the connection when switched on; the
    // timer runs while either is on. Link errors become an error line and
    // leave the switch as it was.
    void SetVisuOnline(bool value) override;
    void SetLogging(bool value) override;
    std::int32_t CreateInstance(const std::string& name, TContainerType containerType,
                                std::int32_t index, std::int32_t parentKey, std::int32_t key,
                                const TStringList& instanceText, const TStringList& structureText,
                                const TStringList& variableText, TMemberType memberType) override;
    // The MPI station of every hardware settings record (section
    // "Hardware"); the last one stays. No initial values are written.
    void InitHardware() override;
    void AssignProviders() override;

    // The timer's event: one read cycle. An error it raises is reported.
    void CycleTimerTick();
    // The first provider of Providers reading the data block, null when none.
    TS7Provider* GetDBProvider(std::int32_t dbNumber) const;
    // Gives every instance below parentKey the provider of its data block.
    // A function-block instance without one stops it: the user is told and
    // "Error by missing DB number." is raised.
    void AssignInstanceProviders(std::int32_t parentKey, std::int32_t dbNumber);

    std::unique_ptr<TCycleTimer> CycleTimer;
    std::unique_ptr<TProDaVe> ProDaVe;

private:
    // Runs f; a link error becomes an error line.
    template <class F>
    void Trapped(F f);
    // The timer runs while logging or live display is on.
    void UpdateTimer();
};

}  // namespace zelk
