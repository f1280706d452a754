#pragma once
// Online data files for the tests of the online model, written with the
// translator's TOnlineFile, and a small link of the tests' own: providers
// with a fixed layout and a resource that gives every function-block
// instance one local provider.
//
// The fixed layout: a function block's variables (inputs to statics; on
// S7-300/400 to the memory addresses) follow one another from bit 0, BOOLs
// bit by bit, other values from the next whole byte. A program's or the
// resource's window holds its input part (address inputs), output part
// (address outputs) and memory part (statics and address memory), each laid
// out the same way from bit 0 and rounded up to whole bytes.

#include "projectdb/temp_folder.h"
#include "runtimelink/resource.h"
#include "shared/domain_enums.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/string_list.h"
#include "onlinefile/online_file.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelk::fixtures {

// One line of a variable list text.
inline std::string Var(TStorageType storage, const std::string& dataType, const std::string& name,
                       std::int32_t key, const std::string& initialValue = std::string(),
                       const std::string& address = std::string()) {
    return TStringList{
        strStorageType[storage], dataType,           name, address, initialValue, "", "",
        IntToStr(key),           strListType[ltVar], "-1"}
        .CommaText();
}

// A variable list text of the lines.
inline std::string VarText(std::initializer_list<std::string> lines) {
    TStringList text;
    text.Add(Format("variables count: %u", static_cast<unsigned>(lines.size())));
    for (const std::string& line : lines) text.Add(line);
    return text.Text();
}

// A type with its instances.
struct TTypeSpec {
    std::int32_t Key = 0;
    std::string Name;
    std::string Variables;  // variable list text
    // Instances: name and the key of the member that holds them.
    std::vector<std::pair<std::string, std::int32_t>> Instances;
    // The instance text of every instance.
    std::string InstanceText = "[Instance]\r\n";
    // A function block's net interface script; none: a line naming it.
    std::optional<std::string> Script;
    // A function block's net graph file text; none: a line naming it.
    std::optional<std::string> Graph;
};

// The content of a fixture file.
struct TOnlSpec {
    TLanguage Language = Lng_Cpp;
    std::string Name = "Res";
    // The name of the resource container; empty: Name.
    std::string ContainerName;
    std::int32_t ResKey = 10;
    std::int32_t ConfigKey = 1;
    std::string FormalActual;       // lines before the resource's variable list
    std::string ResourceVariables;  // variable list text; empty: none at all
    bool WithMarker = true;         // whether the resource text holds its marker
    std::string Options;            // the resource's option text
    std::string Hardware;           // hardware settings text; empty: as the file is made
    std::vector<TTypeSpec> Programs;
    std::vector<TTypeSpec> Structures;
    std::vector<TTypeSpec> Blocks;
};

inline void WriteOnlFile(const std::string& path, const TOnlSpec& spec) {
    TOnlineFile file(path, spec.Name);
    file.SetResLanguage(spec.Language);
    file.SetResKey(spec.ResKey);
    file.SetConfigKey(spec.ConfigKey);
    std::int32_t instanceKey = 1000;
    const auto types = [&](const std::vector<TTypeSpec>& list, TContainerType area) {
        for (const TTypeSpec& t : list) {
            if (area == cntProgInstance)
                file.AddProgType(t.Key, t.Name, t.Variables);
            else if (area == cntStructureInstance)
                file.AddStructureType(t.Key, t.Name, t.Variables);
            else
                file.AddFBType(t.Key, t.Name, t.Graph.value_or("graph of " + t.Name),
                               t.Script.value_or("script of " + t.Name), t.Variables);
            for (const auto& [name, parent] : t.Instances)
                file.AddInstance(instanceKey++, parent, t.Key, area, name, t.InstanceText);
        }
    };
    types(spec.Programs, cntProgInstance);
    types(spec.Structures, cntStructureInstance);
    types(spec.Blocks, cntFBInstance);
    std::string text = spec.FormalActual;
    if (spec.WithMarker)
        text += spec.ResourceVariables.empty() ? VarText({}) : spec.ResourceVariables;
    if (!spec.Hardware.empty()) file.ChangeHardware(0, spec.Hardware);
    file.AddResource(spec.ResKey, spec.Name, text);
    file.AddInstance(spec.ResKey, spec.ConfigKey, spec.ResKey, cntResource,
                     spec.ContainerName.empty() ? spec.Name : spec.ContainerName, spec.Options);
    file.Close();
}

// A provider of the fixed layout.
class TTestProvider : public TProvider {
public:
    using TProvider::TProvider;

    std::int32_t GetTimerValue(std::int32_t position) override { return GetDINT(position); }
    void SetTimerValue(std::int32_t position, std::int32_t value) override {
        SetDINT(position, value);
    }
    std::uint16_t GetCounterValue(std::int32_t position) override {
        if (FailCounter) throw Exception("counter cannot be read");
        return static_cast<std::uint16_t>(GetINT(position));
    }
    void SetCounterValue(std::int32_t position, std::uint16_t value) override {
        SetINT(position, static_cast<std::int16_t>(value));
    }
    std::int32_t GetTIME(std::int32_t position) override { return GetDINT(position); }
    void SetTIME(std::int32_t position, std::int32_t value) override { SetDINT(position, value); }

    void LayoutByOrder(TInstance& instance) override {
        const bool s7 = LanguageShortCut(Globals().ProjectLanguage) == "S7";
        std::int32_t offset = 0;
        Part(instance, instance.GetStartSec(ioIn),
             instance.GetEndSec(s7 ? ioAddrMem : ioLocalStatic), offset);
        instance.Alignment = offset > 0 ? 8 : 0;
        instance.SetSizeInBit(Up8(offset));
    }
    void LayoutByAddress(TInstance& instance) override {
        const auto section = [&](TStorageType storage, std::int32_t& offset) {
            Part(instance, instance.GetStartSec(storage), instance.GetEndSec(storage), offset);
        };
        instance.InSizeInBit = instance.OutSizeInBit = instance.MemSizeInBit = 0;
        section(ioAddrIn, instance.InSizeInBit);
        section(ioAddrOut, instance.OutSizeInBit);
        section(ioLocalStatic, instance.MemSizeInBit);
        section(ioAddrMem, instance.MemSizeInBit);
        instance.Alignment = 8;
        instance.SetSizeInBit(Up8(instance.InSizeInBit) + Up8(instance.OutSizeInBit) +
                              Up8(instance.MemSizeInBit));
    }
    // Copies the test's controller data into the logging record, or fails
    // as the test asks after copying half of them.
    void ReadFromHardware(std::int32_t) override {
        const std::size_t n = std::min(Hardware.size(), Resource->LoggingRecord.Data.size());
        if (n > 0) std::memcpy(GetLoggingBuffer(), Hardware.data(), Fail ? n / 2 : n);
        ++Reads;
        if (Fail == FailLink) throw EHWLink("link lost", "test link");
        if (Fail == FailData) throw EHWLinkData("area unreadable", "test link", provIn, 0, 4);
        if (Fail == FailOther) throw Exception("something else");
    }

    enum TFailure { FailNone, FailLink, FailData, FailOther };
    std::vector<std::uint8_t> Hardware;
    TFailure Fail = FailNone;
    int Reads = 0;
    bool FailCounter = false;

private:
    static std::int32_t Up8(std::int32_t bits) { return (bits + 7) / 8 * 8; }
    // Lays out the variables from..to from offset on, moving it past them.
    static void Part(TInstance& instance, std::int32_t from, std::int32_t to,
                     std::int32_t& offset) {
        for (std::int32_t i = from; i <= to; ++i) {
            TOnlineVariable& v = *instance.GetOnlineVariable(i);
            v.SetSizeInBit();
            if (v.DataType != dtBOOL) offset = Up8(offset);
            v.SetHWStartBit(offset);
            v.SetAlignment(8);
            offset += v.GetSizeInBit();
        }
    }
};

// A resource of the test link: the five fixed providers and one local
// provider for all function-block instances.
class TTestResource : public TResource {
public:
    explicit TTestResource(const std::string& fileName) : TResource(fileName) {
        InProvider = std::make_unique<TTestProvider>(provIn, this);
        OutProvider = std::make_unique<TTestProvider>(provOut, this);
        MemProvider = std::make_unique<TTestProvider>(provMem, this);
        TimerProvider = std::make_unique<TTestProvider>(provTimer, this);
        CounterProvider = std::make_unique<TTestProvider>(provCounter, this);
        auto local = std::make_unique<TTestProvider>(provLocal, this);
        LocalProvider = local.get();
        Providers.Add(std::move(local));
    }

    void SetConnectionActive(bool) override {}
    std::int32_t CreateInstance(const std::string& name, TContainerType containerType, std::int32_t,
                                std::int32_t parentKey, std::int32_t key, const TStringList&,
                                const TStringList& structureText, const TStringList& variableText,
                                TMemberType memberType) override {
        auto instance = std::make_unique<TInstance>(name, containerType, parentKey, key,
                                                    structureText, variableText, memberType);
        if (memberType == etTypeForeignFB || memberType == etTypePrapFB)
            LocalProvider->LayoutByOrder(*instance);
        else if (memberType == etTypeProgram || memberType == etResource)
            LocalProvider->LayoutByAddress(*instance);
        return AddInstance(std::move(instance));
    }
    void AssignProviders() override {
        for (std::int32_t i = 0; i < Instances.Count(); ++i)
            SetProviders(*Instances.GetInstances(i), LocalProvider);
    }

    TTestProvider* LocalProvider = nullptr;
};

// A fixture file in a folder of its own, and the language set for the test.
class TOnlFixture {
public:
    TOnlFixture() : FSaved(Globals().ProjectLanguage) {}
    ~TOnlFixture() { Globals().ProjectLanguage = FSaved; }
    TOnlFixture(const TOnlFixture&) = delete;
    TOnlFixture& operator=(const TOnlFixture&) = delete;

    // Writes the file and sets the project language as the live display does.
    std::string Write(const TOnlSpec& spec, const std::string& name = "res.onl") {
        const std::string path = Folder.File(name);
        WriteOnlFile(path, spec);
        Globals().ProjectLanguage = spec.Language;
        return path;
    }

    test::TTempFolder Folder;

private:
    TLanguage FSaved;
};

}  // namespace zelk::fixtures
