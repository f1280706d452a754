#pragma once
// TResource: the run-time model of one controller resource, built from its
// online data file. It owns the resource's instances with their online
// variables, the providers that map the variables onto one bit buffer, and
// two data records of the file: the logging record, which every read cycle
// fills, and the display record, which the windows show.
//
// TResource is abstract: a subclass per controller link creates the five
// fixed providers in its constructor and fills CreateInstance,
// AssignProviders and SetConnectionActive. A resource is usable once
// AfterConstruction has run; CreateResource does both steps.

#include "runtimelink/file_claim.h"
#include "runtimelink/instance.h"
#include "runtimelink/online_variables.h"
#include "runtimelink/provider.h"
#include "runtimelink/resource_records.h"
#include "shared/string_list.h"
#include "onlinefile/online_file.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace zelk {

class TResource : public TResourceRecords {
public:
    // Opens the online data file for reading and writing, writing denied
    // to other live displays: a file another live display has open that
    // way is opened for reading only (ReadOnly).
    explicit TResource(const std::string& fileName);
    // Switches logging off and frees the file, the instances and the providers.
    virtual ~TResource();
    TResource(const TResource&) = delete;
    TResource& operator=(const TResource&) = delete;

    // Reads the instances, gives them their providers, lays out the bit
    // buffer and sizes both records; a file without recorded data gets the
    // initial values. Called once, after the subclass constructor. A file
    // whose containers do not fit together raises "Online data file
    // "<file>" is damaged: <what>".
    void AfterConstruction();

    // --- Virtual slots ------------------------------------------------------
    virtual bool GetConnectionActive() const { return false; }
    // The cycle time kept in the online data file's header.
    virtual void SetCycleTime(std::uint32_t milliseconds);
    virtual void SetConnectionActive(bool value) = 0;
    virtual void SetVisuOnline(bool value);
    virtual void SetLogging(bool value);
    virtual std::int32_t AddInstance(std::unique_ptr<TInstance> instance);
    // Creates an instance of the link's class, lays out its variables and
    // adds it with AddInstance.
    virtual std::int32_t CreateInstance(const std::string& name, TContainerType containerType,
                                        std::int32_t index, std::int32_t parentKey,
                                        std::int32_t key, const TStringList& instanceText,
                                        const TStringList& structureText,
                                        const TStringList& variableText,
                                        TMemberType memberType) = 0;
    // Writes the initial values of all instances; links also read their
    // hardware settings.
    virtual void InitHardware();
    // Gives every instance its providers (SetProviders).
    virtual void AssignProviders() = 0;

    std::uint32_t GetCycleTime() const;
    // Reads the resource, program, structure and function-block instances.
    void CreateInstances();
    // Fills an instance's provider slots by its member type: the given
    // provider as local data of function blocks and functions, the five
    // fixed providers for programs and the resource.
    void SetProviders(TInstance& instance, TProvider* provider);
    // Places the blocks and variables of every provider in the bit buffer
    // and sets DataSizeInBit.
    void SetProviderOffset();

    // --- Read cycle and records ----------------------------------------------
    // One read cycle: every provider reads its ranges into the logging
    // record (time-stamped now); with logging on the record is appended to
    // the file, with live display on it is copied to the display record. A
    // cycle whose link failed appends and shows nothing and leaves the
    // logging record as it was. Gives false, doing nothing, while a cycle
    // (or the refresh it started) still runs.
    bool ReadData();
    // The reading step of a cycle. Link errors are reported: a data error
    // (EHWLinkData) also switches logging and live display off. Gives false
    // when the link failed; other errors pass to the caller.
    bool ReadOnlineData();
    // The display record := the logging record; then OnNewVisuDataAvail.
    void CopyLoggingToVisu();
    // Shows recorded record index (leaving live display); nothing happens
    // when it is shown already. A record that cannot be read is reported
    // and the record shown stays.
    void SetVisuSequence(std::int32_t index);
    // Whether the display record holds a recorded cycle as it was read
    // from the file: from stepping to it until the live display takes over
    // or the offline check changes the situation (EndRecordedCycle).
    bool ShowsRecordedCycle() const { return FRecordedCycle; }
    void EndRecordedCycle() { FRecordedCycle = false; }
    std::int32_t GetVisuSequence() const { return DisplayRecord.Header.Sequence; }
    std::int32_t GetOnlineSequenceNumber() const { return DisplayRecord.Header.Sequence; }
    std::int32_t GetLoggingSequence() const { return LoggingRecord.Header.Sequence; }
    // Time stamps as days since 1899-12-30.
    double GetVisuTimeStamp() const { return DisplayRecord.Header.TimeStamp; }
    double GetLoggingTimeStamp() const { return LoggingRecord.Header.TimeStamp; }
    // Appends the display record to the file unless logging is on; then
    // OnNewVisuDataAvail.
    void SaveVisuData();
    // Number of recorded records.
    std::int32_t GetDataCount() const;
    void DeleteLoggedData(std::int32_t from, std::int32_t to);
    // Hardware settings record index as lines, and written back (the link
    // then takes them at once through InitHardware).
    void ReadHardware(std::int32_t index, TStringList& list);
    void ChangeHardware(std::int32_t index, const TStringList& list);
    // The three texts of the function-block type of the key.
    void ReadPrapType(std::int32_t key, TStringList& list1, TStringList& list2, TStringList& list3);

    std::string GetName() const;
    std::int32_t GetResKey() const;
    std::int32_t GetConfigKey() const;
    // The first provider of Providers with the name, null when none.
    TProvider* GetProvider(const std::string& name) const;
    void DoOnMessages(TProjectMsgFlags kind, const std::string& text);
    void DoOnNewVisuDataAvail();

    bool Logging() const { return FLogging; }
    bool VisuOnline() const { return FVisuOnline; }
    // The file is open for reading only: another live display has it open
    // for writing. Logging, saving and deleting records and changing the
    // hardware settings are refused.
    bool ReadOnly() const { return FReadOnly; }
    // The text of that refusal.
    std::string ReadOnlyText() const;

    std::string FileName;
    // Held while the file is open for writing.
    std::unique_ptr<TFileClaim> Claim;
    std::unique_ptr<TOnlineFile> OnlineFile;
    TInstanceList Instances;
    // The providers the subclass adds per instance (local data).
    TProviderList Providers;
    // The fixed providers, created by the subclass.
    std::unique_ptr<TProvider> InProvider;
    std::unique_ptr<TProvider> OutProvider;
    std::unique_ptr<TProvider> MemProvider;
    std::unique_ptr<TProvider> TimerProvider;
    std::unique_ptr<TProvider> CounterProvider;
    // Fired whenever the display record has new content.
    std::function<void(TResource* Sender)> OnNewVisuDataAvail;
    TOnlineMessages OnMessages;
    // The resource text before "variables count: ": the formal/actual
    // variable lines.
    TStringList FormalActualVarList;
    // The resource's variable list text from that marker on.
    TStringList VariableList;
    // The name of the resource instance, set by the live display.
    std::string DisplayName;

protected:
    // Visits every instance below parentKey in the order of the instance
    // tree: depth first, the children of a key in list order. Each instance
    // is visited once, whatever keys the file holds, and the walk keeps no
    // recursion, so neither a loop of keys nor a deep tree can stop it.
    void WalkInstanceTree(std::int32_t parentKey, const std::function<void(TInstance&)>& visit);

    bool FVisuOnline = false;
    bool FLogging = false;

private:
    // Puts the logging record back as it was before the cycle.
    void RestoreLogging();

    // Raises the refusal when the file is open for reading only.
    void RequireWritable() const;

    bool FReadOnly = false;
    bool FRecordedCycle = false;
    bool FInCycle = false;
    // The recorded record the display record holds, -1 when it holds none
    // (initial values, or a cycle that was not logged); the logging record
    // likewise.
    std::int32_t FShownRecord = -1;
    std::int32_t FLoggedRecord = -1;
    // The logging record before the current cycle.
    TDataHeader FPreviousHeader;
    TData FPreviousData;
};

// Creates a resource of a link's class and completes it (AfterConstruction).
template <class T, class... Args>
std::unique_ptr<T> CreateResource(Args&&... args) {
    auto resource = std::make_unique<T>(std::forward<Args>(args)...);
    resource->AfterConstruction();
    return resource;
}

// The variable list text of an S7 function-block type without its lines of
// peripheral addresses (",PEB", ",PEW", ",PAB" or ",PAW" and a digit).
std::string RemovePeripheralLines(const std::string& variableText);

}  // namespace zelk
