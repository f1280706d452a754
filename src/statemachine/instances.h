#pragma once
// The instances a member contains (program and function-block instances
// with their formal parameters, in calling order) and the tasks they run in.

#include "shared/dictionary.h"
#include "shared/domain_enums.h"
#include "shared/mapped_ini_file.h"
#include "statemachine/msr_list.h"
#include "statemachine/operand.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zelk {

// One task: its key, type, name, description and per-language settings.
class TTaskEntry {
public:
    TTaskEntry(std::int32_t taskKey, std::int32_t typeKey, const std::string& name,
               TMemberType memberType, const std::string& description,
               const std::string& definitions);
    virtual ~TTaskEntry();
    TTaskEntry(const TTaskEntry&) = delete;
    TTaskEntry& operator=(const TTaskEntry&) = delete;

    std::int32_t TaskKey;
    std::int32_t TypeKey;
    std::string Name;
    std::string Description;
    std::unique_ptr<TMappedIniFile> Definitions;  // owned
    TMemberType MemberType;
};

// Tasks keyed by TaskKey, in order of addition.
class TTaskDict : public TDictionary<TTaskEntry> {
public:
    std::int32_t GetKeyOfEntry(const TTaskEntry& entry) const override { return entry.TaskKey; }
    std::int32_t Add(std::unique_ptr<TTaskEntry> entry) { return TDictionary::Add(std::move(entry)); }
    TTaskEntry* GetTaskEntry(std::int32_t position) const { return Items(position); }
};

// A program or function-block instance: a variable list of its formal
// parameters (TFormalParam) with the instance's keys, type and task.
// The inherited MemberName, LanguageDefinitions, MemberType and Description
// are the instance member's.
class TInstanceEntry : public TMsrList {
public:
    TInstanceEntry(const std::string& instanceName, const std::string& typeName,
                   const std::string& instanceDefinitions, const std::string& typeDefinitions,
                   std::int32_t typeKey, std::int32_t memberKey, std::int32_t taskKey,
                   TMemberType memberType, std::int32_t sortNumber,
                   const std::string& description, bool insertBySection, bool sortBySize,
                   bool caseSensitive);
    ~TInstanceEntry() override;

    std::int32_t Add(std::unique_ptr<TFormalParam> param);
    // The entry at a position / in key order as a formal parameter:
    // EInvalidCast when it is none; First/Next give null at the end.
    TFormalParam* GetFormalParams(std::int32_t position) const;
    TFormalParam* First() const;
    TFormalParam* Next(std::int32_t key) const;

    std::unique_ptr<TTaskDict> Tasks;  // owned, created empty
    std::int32_t TypeKey;
    std::int32_t MemberKey;  // key of the entry in TInstancesDict
    std::string TypeName;
    std::unique_ptr<TMappedIniFile> TypeDefinitions;  // owned
    std::int32_t TaskKey;
    std::int32_t SortNumber;  // place in the calling order
};

// The instances of a member keyed by MemberKey, kept in calling order, and
// the tasks they use.
class TInstancesDict : public TDictionary<TInstanceEntry> {
public:
    TInstancesDict();
    ~TInstancesDict() override;

    std::int32_t GetKeyOfEntry(const TInstanceEntry& entry) const override {
        return entry.MemberKey;
    }
    // Inserts before the first entry with a greater SortNumber (appends when
    // there is none), so equal numbers keep the order of addition; gives the
    // position. A member key already present raises EListError.
    std::int32_t Add(std::unique_ptr<TInstanceEntry> entry);
    TInstanceEntry* GetInstanceEntry(std::int32_t position) const { return Items(position); }
    TInstanceEntry* FindByMemberKey(std::int32_t key) const { return GetItemByKey(key); }
    // The first instance in calling order running in the task, null if none.
    TInstanceEntry* FindByTaskKey(std::int32_t taskKey) const;

    std::unique_ptr<TTaskDict> TaskDict;  // owned, created empty
};

}  // namespace zelk
