/*
 * Connects a resource to an S7 controller through ProDaVe. Creating an instance also creates a
 * data block provider and places the variables, by declaration order for function blocks and by
 * written address for programs and the resource; providers are then attached by data block number.
 * While logging or live display is on, the cycle timer calls ReadData, and the providers copy
 * their ranges from the controller into the logging record. Words keep the controller's byte order
 * there and are swapped on access. Timer and counter variables in a data block hold a number that
 * leads to the fixed timer or counter provider.
 */
#include "runtimelink/s7_resource.h"

#include "runtimelink/online_variable.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/interaction/user_interaction.h"
#include "shared/mapped_ini_file.h"
#include "shared/tools.h"

#include <limits>
#include <span>

namespace zelk {

namespace {

// Next multiple of step at or above value, for values from 0 up: with step 16, 17 gives 32 and 16
// stays 16.
std::int64_t RoundUp(std::int64_t value, std::int64_t step) {
    return (value + step - 1) / step * step;
}

// A bit number of a layout; raises when it leaves the online data.
std::int32_t LayoutBit(std::int64_t bit, const std::string& member) {
    // Offsets are summed in 64 bits and narrowed only here, so a layout past the limit raises
    // instead of wrapping. The limit itself passes as an end position.
    if (bit < 0 || bit > std::int64_t{TResource::MaxDataSizeInByte} * 8)
        throw Exception(Format("The variables of \"%s\" exceed the online data.", member));
    return static_cast<std::int32_t>(bit);
}

bool IsByteType(TDataType type) {
    return type == dtBOOL || type == dtBYTE || type == dtSINT || type == dtUSINT;
}

struct TSizeAlignment {
    std::int32_t Size;
    std::int32_t Alignment;
};

// Size and alignment of a variable in a data block.
TSizeAlignment InDataBlock(const TOnlineVariable& v) {
    // A timer or counter takes 16 bits because the block holds only its number, which
    // GetTimerValue and GetCounterValue read as a word. A type not named here raises.
    switch (v.DataType) {
    case dtBOOL:
    case dtBYTE:
    case dtSINT:
    case dtUSINT:
        return {v.DataTypeSizeInBit(), 8};
    case dtWORD:
    case dtINT:
    case dtUINT:
        return {v.DataTypeSizeInBit(), 16};
    case dtTIME:
        return {32, 32};
    case dtTON:
    case dtCTUD:
        return {16, 16};
    case dtDWORD:
    case dtDINT:
    case dtUDINT:
    case dtREAL:
    case dtLWORD:
    case dtLINT:
    case dtULINT:
    case dtLREAL:
        return {v.DataTypeSizeInBit(), 32};
    default:
        throw Exception(std::string("Cannot get Size of DataType, since not in ZeLk implemented. ") +
                        strDataType[v.DataType]);
    }
}

// A number of an address text whose letters are blanks; blanks around
// the digits do not count.
std::int64_t AddressNumber(const TOnlineVariable& v, const std::string& text,
                           std::int32_t limit) {
    std::int32_t number = 0;
    if (!TryStrToInt(Trim(text), number) || number < 0 || number > limit)
        throw Exception(Format("In Variable: %s the address \"%s\" is no address of the controller",
                               v.Name, v.Address));
    return number;
}

// A value of the section "Hardware" as a byte of the station table; an
// unset value (or one no byte holds) becomes 255, which the station table
// refuses.
std::uint8_t StationByte(const TMappedIniFile& ini, const char* key) {
    const std::int32_t value = ini.ReadInteger("Hardware", key, -1);
    return value < 0 || value > 255 ? std::uint8_t{255} : static_cast<std::uint8_t>(value);
}

}  // namespace

// The thousands digit picks the time base and the rest is the count: 2127 gives base 2 and 127 *
// 1000 = 127000 ms, while 127 gives 1270 ms. A base above 3 leaves the count as it is, so 4005
// gives 5.
std::int32_t S5TimeToMs(std::int32_t value) {
    static constexpr std::int32_t Multipliers[] = {10, 100, 1000, 10000};
    const std::int32_t base = value / 1000;
    const std::int32_t multiplier = base >= 0 && base <= 3 ? Multipliers[base] : 1;
    return value % 1000 * multiplier;
}

// --- TS7Provider ----------------------------------------------------------------------

TS7Provider::TS7Provider(TProviderType providerType, TProDaVe* proDaVe, std::int32_t dbNumber,
                         TS7Resource* resource)
    : TProvider(providerType, resource),
      DBNumber(dbNumber),
      ProDaVe(proDaVe),
      FOwner(resource) {}

// S7 controllers keep the high byte first, so the bytes 01 02 mean 258 and each access swaps. The
// setters must swap the same way, or a value written would not read back.
std::uint16_t TS7Provider::GetAsWORD(std::int32_t position) {
    return SwapWORD(TProvider::GetAsWORD(position));
}

void TS7Provider::SetAsWORD(std::int32_t position, std::uint16_t value) {
    TProvider::SetAsWORD(position, SwapWORD(value));
}

std::uint32_t TS7Provider::GetAsDWORD(std::int32_t position) {
    return SwapDWORD(TProvider::GetAsDWORD(position));
}

void TS7Provider::SetAsDWORD(std::int32_t position, std::uint32_t value) {
    TProvider::SetAsDWORD(position, SwapDWORD(value));
}

TProvider& TS7Provider::Fixed(TProviderType type) const {
    TProvider* fixed = nullptr;
    if (FOwner) fixed = type == provTimer ? FOwner->TimerProvider.get()
                                          : FOwner->CounterProvider.get();
    if (!fixed) throw Exception("This provider belongs to no resource.");
    return *fixed;
}

// In a data block the word is a timer number, not a time. Number 5 becomes hardware bit 80, which
// the timer provider turns into its buffer position. The second call runs on a provider of type
// provTimer, so it takes the branch below and the redirection ends after one step.
std::int32_t TS7Provider::GetTimerValue(std::int32_t position) {
    if (ProviderType == provLocal) {
        TProvider& timers = Fixed(provTimer);
        const std::int32_t number = GetAsWORD(position);
        return timers.GetTimerValue(timers.HW2BufferStartBit(number * 16));
    }
    return S5TimeToMs(GetINT(position));
}

void TS7Provider::SetTimerValue(std::int32_t, std::int32_t) {
    throw Exception("\"TS7Provider.SetTimerValue\" not implemented yet");
}

std::uint16_t TS7Provider::GetCounterValue(std::int32_t position) {
    if (ProviderType == provLocal) {
        TProvider& counters = Fixed(provCounter);
        const std::int32_t number = GetAsWORD(position);
        return counters.GetCounterValue(counters.HW2BufferStartBit(number * 16));
    }
    return static_cast<std::uint16_t>(S5TimeToMs(GetINT(position)));
}

void TS7Provider::SetCounterValue(std::int32_t, std::uint16_t) {
    throw Exception("\"TS7Provider.SetCounterValue\" not implemented yet");
}

// Gives each variable the place that declaration order implies in the data block. BOOL, BOOL, BYTE
// and WORD of one storage land at bits 0, 1, 8 and 16, and the instance takes 32 bits. Leaving one
// out would shift everything behind it against the controller.
void TS7Provider::LayoutByOrder(TInstance& instance) {
    const std::int32_t count = instance.Count();
    const std::int32_t from = instance.GetStartSec(ioIn);
    const std::int32_t to = instance.GetEndSec(ioLocalStatic);
    std::int64_t offset = 0;
    if (count > 0) {
        // The first variable packs with nothing before it.
        const TOnlineVariable& first = *instance.GetOnlineVariable(from < count ? from : count - 1);
        TDataType previousType = first.DataType;
        TStorageType previousStorage = first.StorageType;
        for (std::int32_t i = from; i <= to; ++i) {
            TOnlineVariable& v = *instance.GetOnlineVariable(i);
            if (v.DataType == dtR_Trig || v.DataType == dtF_Trig) {
                // An edge detector takes no room, and the previous type and storage stay as they
                // were, so a BOOL on each side of it still packs together.
                v.SetSizeInBit(0);
                v.SetHWStartBit(LayoutBit(offset, instance.MemberName));
                continue;
            }
            // Bits and bytes of one storage lie together, bits packed;
            // everything else starts on a word.
            if (IsByteType(previousType) && IsByteType(v.DataType) &&
                v.StorageType == previousStorage) {
                // A BOOL takes the next free bit, even right after a byte; the other byte types
                // move up to a full byte, for example from bit 2 to bit 8.
                if (v.DataType != dtBOOL) offset = RoundUp(offset, 8);
            } else {
                offset = RoundUp(offset, 16);
            }
            previousType = v.DataType;
            previousStorage = v.StorageType;
            const TSizeAlignment layout = InDataBlock(v);
            v.SetHWStartBit(LayoutBit(offset, instance.MemberName));
            v.SetSizeInBit(layout.Size);
            v.SetAlignment(layout.Alignment);
            offset += layout.Size;
        }
    }
    // The total fills whole words, so 17 bits count as 32. AssignInstanceProviders later takes a
    // size above 0 as a sign that the instance needs a provider.
    instance.SetSizeInBit(LayoutBit(RoundUp(offset, 16), instance.MemberName));
    instance.Alignment = 16;
}

// Places variables by their written address, whatever their order. The letters are blanked and
// only the numbers count: M10.3 as a BOOL gives 10 * 8 + 3 = bit 83, MW10 gives bit 80, and timer
// T5 gives 5 * 16 = bit 80 of the timer area.
void TS7Provider::LayoutByAddress(TInstance& instance) {
    constexpr std::int32_t MaxNumber = std::numeric_limits<std::int32_t>::max();
    for (std::int32_t i = instance.GetStartSec(ioAddrIn); i <= instance.GetEndSec(ioAddrMem);
         ++i) {
        TOnlineVariable& v = *instance.GetOnlineVariable(i);
        // The bare text "DB" has no number to place, so the variable keeps size 0 and its start
        // bit is left alone.
        if (v.Address == "DB") {
            v.SetSizeInBit(0);
            continue;
        }
        if (v.Address.empty()) throw Exception(Format("In Variable: %s no Address given", v.Name));
        std::string text = v.Address;
        for (char& c : text)
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) c = ' ';
        v.SetAlignment(8);
        std::string field;
        CutFirstDataField(".", text, field);
        const std::int64_t number = AddressNumber(v, field, MaxNumber);
        // The product is kept in 64 bits so that the range test after the switch sees the true
        // value: byte 268435455 passes and byte 268435456 raises.
        std::int64_t bit = number * 8;
        switch (v.DataType) {
        case dtBOOL:
            bit += AddressNumber(v, text, 7);
            v.SetSizeInBit();
            break;
        case dtTIME:
            v.SetSizeInBit(32);
            break;
        case dtTON:
        case dtCTUD:
            // The number of the timer or counter.
            bit = number * 16;
            v.SetSizeInBit(16);
            break;
        default:
            v.SetSizeInBit();
            break;
        }
        if (bit > MaxNumber)
            throw Exception(Format("In Variable: %s the address \"%s\" is no address of the "
                                   "controller",
                                   v.Name, v.Address));
        v.SetHWStartBit(static_cast<std::int32_t>(bit));
    }
}

// Reads each data block of this provider straight into the logging record, at its place in the bit
// buffer. An error half way leaves the record partly new, so the caller has to put the old content
// back. The argument is not used.
void TS7Provider::ReadFromHardware(std::int32_t) {
    if (!ProDaVe || !Resource) throw EHWLink("There is no link to read from.", TProDaVe::LinkName);
    TData& logging = Resource->LoggingRecord.Data;
    for (std::int32_t i = 0; i < DataBlocks.Count(); ++i) {
        const TDataBlock& block = *DataBlocks.GetDataBlock(i);
        const std::size_t at = static_cast<std::size_t>(block.BufferStartByte());
        if (block.BufferStartByte() < 0 || at > logging.size())
            throw Exception(Format("Internal error: the block at byte %d lies outside the online "
                                   "data of %d bytes.",
                                   block.BufferStartByte(), static_cast<int>(logging.size())));
        // The library may fill the record from the block's place to its end.
        const std::span<std::uint8_t> buffer(logging.data() + at, logging.size() - at);
        const std::int32_t bytes = block.SizeInByte();
        // Timers and counters are asked for by number and count: a block of 48 bits starting at
        // bit 80 means 3 units from number 5.
        const auto units = static_cast<std::int32_t>(block.SizeInBit() / 16);
        switch (ProviderType) {
        case provIn:
            ProDaVe->IReadBytes(block.HWStartByte(), bytes, buffer);
            break;
        case provOut:
            ProDaVe->QReadBytes(block.HWStartByte(), bytes, buffer);
            break;
        case provMem:
            ProDaVe->MReadBytes(block.HWStartByte(), bytes, buffer);
            break;
        case provLocal:
            ProDaVe->ReadDBBytes(DBNumber, block.HWStartByte(), bytes, buffer);
            break;
        case provTimer:
            ProDaVe->ReadTimer(block.HWStartBit() / 16, units, buffer);
            break;
        case provCounter:
            ProDaVe->ReadCounter(block.HWStartBit() / 16, units, buffer);
            break;
        default:
            throw Exception("Error in Storagetype");
        }
    }
}

// --- TS7Instance ----------------------------------------------------------------------

TS7Instance::TS7Instance(const std::string& name, TContainerType containerType,
                         std::int32_t parentKey, std::int32_t key,
                         const TStringList& structureList, const TStringList& variableList,
                         std::int32_t dbNumber, TMemberType memberType)
    : TInstance(name, containerType, parentKey, key, structureList, memberType),
      DBNumber(dbNumber) {
    // Virtual calls made while loading reach TS7Instance only from this body; from the base
    // constructor they would reach TInstance.
    LoadVariables(variableList);
}

std::int32_t TS7Instance::AddMsr(const std::string& name, const std::string& address,
                                 const std::string& initialValue, const std::string& comment,
                                 const std::string& measurement, TStorageType storageType,
                                 TDataType dataType, const std::string& typeName,
                                 std::int32_t varKey, TMemberType memberType,
                                 std::unique_ptr<TMsrList> paramList) {
    if (dataType == dtR_Trig || dataType == dtF_Trig) return 0;
    // Upper-casing catches "pew" as well as "PEW". What follows the dialog is a link error, which
    // CreateInstances does not wrap, so the creation of the whole resource stops here.
    if (Contains(UpperCase(address), "PE")) {
        MessageDlg("Sorry using \"Prodave\" with the MPI-Interface for the \"Vantor\",\n\r"
                   "therefore the access on\"" +
                       address + "\" is impossible.",
                   mtError, {mbOK, mbHelp});
        throw EHWLink(Format("The Address \"%s\" not supported in Siemens Prodave", address),
                      TProDaVe::LinkName);
    }
    return TInstance::AddMsr(name, address, initialValue, comment, measurement, storageType,
                             dataType, typeName, varKey, memberType, std::move(paramList));
}

// --- TS7Resource ----------------------------------------------------------------------

TS7Resource::TS7Resource(const std::string& fileName, const TS7BackendFactory& backend,
                         const TCycleTimerFactory& timer)
    : TResource(fileName) {
    // A missing factory, or one that gives null, falls back to TCycleTimer. The timer stays off
    // until UpdateTimer finds logging or live display on.
    if (timer) CycleTimer = timer();
    if (!CycleTimer) CycleTimer = std::make_unique<TCycleTimer>();
    CycleTimer->SetEnabled(false);
    CycleTimer->OnTimer = [this] { CycleTimerTick(); };
    ProDaVe = std::make_unique<TProDaVe>(backend ? backend() : nullptr);
    TProDaVe* link = ProDaVe.get();
    // The fixed providers must exist before AfterConstruction runs, since SetProviders and
    // SetProviderOffset take them from these members. The -1 stands for no data block.
    InProvider = std::make_unique<TS7Provider>(provIn, link, -1, this);
    OutProvider = std::make_unique<TS7Provider>(provOut, link, -1, this);
    MemProvider = std::make_unique<TS7Provider>(provMem, link, -1, this);
    TimerProvider = std::make_unique<TS7Provider>(provTimer, link, -1, this);
    CounterProvider = std::make_unique<TS7Provider>(provCounter, link, -1, this);
}

TS7Resource::~TS7Resource() {
    // The timer goes first, so that no tick can start a cycle while the link is being taken down.
    CycleTimer.reset();
    ProDaVe.reset();
}

template <class F>
void TS7Resource::Trapped(F f) {
    // Only link errors end here as a message; others reach the caller. A raise skips the rest of
    // f, so steps that need a working link belong after the call that may raise.
    try {
        f();
    } catch (const EHWLink& e) {
        DoOnMessages(flError, e.Message());
    }
}

// Reads the current flags, so it has to be called after they change.
void TS7Resource::UpdateTimer() { CycleTimer->SetEnabled(Logging() || VisuOnline()); }

bool TS7Resource::GetConnectionActive() const { return ProDaVe && ProDaVe->Active(); }

void TS7Resource::SetCycleTime(std::uint32_t milliseconds) {
    TResource::SetCycleTime(milliseconds);
    CycleTimer->SetInterval(milliseconds);
}

void TS7Resource::SetConnectionActive(bool value) {
    Trapped([&] {
        // The first opening needs the station settings, so they are read from the file before the
        // link is activated.
        if (!ProDaVe->WasOpened()) InitHardware();
        ProDaVe->SetActive(value);
    });
}

void TS7Resource::SetVisuOnline(bool value) {
    Trapped([&] {
        ProDaVe->SetActive(value || VisuOnline());
        // Reached only if the link call raised nothing, so a failed switch-on leaves the flag and
        // the timer as they were.
        TResource::SetVisuOnline(value);
        UpdateTimer();
    });
}

void TS7Resource::SetLogging(bool value) {
    if (!ProDaVe) return;
    Trapped([&] {
        ProDaVe->SetActive(value || VisuOnline());
        TResource::SetLogging(value);
        // Goes by the flag and not by value: on a read-only file TResource::SetLogging turns the
        // request down, and the refused request must not start the timer.
        UpdateTimer();
    });
}

std::int32_t TS7Resource::CreateInstance(const std::string& name, TContainerType containerType,
                                         std::int32_t, std::int32_t parentKey, std::int32_t key,
                                         const TStringList& instanceText,
                                         const TStringList& structureText,
                                         const TStringList& variableText,
                                         TMemberType memberType) {
    const TMappedIniFile ini(instanceText);
    auto own = std::make_unique<TS7Provider>(provLocal, ProDaVe.get(),
                                             ini.ReadInteger("S7", "DBNumber", 1), this);
    TS7Provider& provider = *own;
    // Each instance adds a provider of its own, but GetDBProvider gives the first one with a
    // number, so instances with the same number share it.
    Providers.Add(std::move(own));
    auto instance =
        std::make_unique<TS7Instance>(name, containerType, parentKey, key, structureText,
                                      variableText, ini.ReadInteger("S7", "DBNumber", -1),
                                      memberType);
    // What no layout places takes no place.
    for (std::int32_t i = 0; i < instance->Count(); ++i)
        instance->GetOnlineVariable(i)->SetSizeInBit(0);
    // Function blocks follow declaration order, programs and the resource follow addresses, and
    // etTypeStructure goes through both. An etInstanceStructure instance matches neither test, so
    // its variables keep size 0.
    if (memberType == etTypeForeignFB || memberType == etTypePrapFB ||
        memberType == etTypeStructure)
        provider.LayoutByOrder(*instance);
    if (memberType == etTypeProgram || memberType == etResource || memberType == etTypeStructure)
        provider.LayoutByAddress(*instance);
    return AddInstance(std::move(instance));
}

void TS7Resource::InitHardware() {
    // Hands the station data of each hardware record to the link, in file order; without records
    // nothing is set. Unlike the base version, this one writes no initial values.
    for (std::int32_t i = 0; i < OnlineFile->GetCount(cntHardware); ++i) {
        TStringList lines;
        ReadHardware(i, lines);
        const TMappedIniFile ini(lines);
        ProDaVe->InitConnection(StationByte(ini, "MPI_StationAddress"),
                                StationByte(ini, "MPI_SegmentID"), StationByte(ini, "MPI_SlotNo"),
                                StationByte(ini, "MPI_RackNo"));
    }
}

void TS7Resource::AssignProviders() { AssignInstanceProviders(GetConfigKey(), -1); }

void TS7Resource::CycleTimerTick() {
    try {
        ReadData();
    } catch (const std::exception& e) {
        // The timer's event has no caller to take it.
        DoOnMessages(flError, e.what());
    }
}

// Gives the first match in list order, or null when no provider has the number. The fixed
// providers are not in this list.
TS7Provider* TS7Resource::GetDBProvider(std::int32_t dbNumber) const {
    for (std::int32_t i = 0; i < Providers.Count(); ++i) {
        auto* provider = dynamic_cast<TS7Provider*>(Providers.GetProvider(i));
        if (provider && provider->DBNumber == dbNumber) return provider;
    }
    return nullptr;
}

void TS7Resource::AssignInstanceProviders(std::int32_t parentKey, std::int32_t) {
    WalkInstanceTree(parentKey, [this](TInstance& instance) {
        const auto* s7 = dynamic_cast<const TS7Instance*>(&instance);
        const std::int32_t db = s7 ? s7->DBNumber : -1;
        // A function block cannot be read without its number, so the whole assignment is given up
        // with an error. Other instances without one are passed over and get no providers.
        if (db == -1) {
            if (instance.ContainerType == cntFBInstance) {
                MessageDlg("There is a problem with the instance " + instance.MemberName +
                               "\n\rbecause NO DB NUMBER is known. Go back to the ZeLk Manager"
                               "\n\rand add a suited one to each PRAP instance."
                               "\n\rThank you for your understanding.",
                           mtError, {mbHelp});
                throw Exception("Error by missing DB number.");
            }
            return;
        }
        // LayoutByAddress sets no instance size, so programs and the resource qualify through
        // their addressed variables, and SetProviders then ignores the data block provider for
        // them. An instance with neither size nor addresses needs no provider.
        if (instance.SizeInBit > 0 || instance.HasVariablesByStorageType(ioAddrIn) ||
            instance.HasVariablesByStorageType(ioAddrOut) ||
            instance.HasVariablesByStorageType(ioAddrMem))
            SetProviders(instance, GetDBProvider(db));
    });
}

}  // namespace zelk
