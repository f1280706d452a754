#pragma once
// A Structured Text resource for the tests: its variable list with language
// definitions, its tasks and program instances, and the program entry that
// translates it.

#include "shared/clock.h"
#include "shared/global_settings.h"
#include "shared/string_list.h"
#include "statemachine/instances.h"
#include "statemachine/msr_list.h"
#include "translator/targets/st/st_program_entry.h"

#include <memory>
#include <string>
#include <vector>

namespace zelk::fixtures {

struct TSTResource {
    // The resource Plant; definitions are ini lines, such as
    // "[ST]\r\nProcessor=PLC1\r\n".
    explicit TSTResource(TLanguage language, const std::string& definitions)
        : Msr("Plant", definitions, etResource, "the plant", false, false, false) {
        Globals().Reset();
        Globals().ProjectLanguage = language;
    }
    ~TSTResource() { Globals().Reset(); }

    void Var(const std::string& name, TDataType type, TStorageType usage,
             const std::string& address = "") {
        Msr.AddMsr(name, address, "", "", "", usage, type, strDataType[type], Msr.Count() + 1,
                   etNotSpecified);
    }

    // A task with its keys of the language's section ("PRIORITY=1\r\n").
    std::int32_t Task(const std::string& name, const std::string& section,
                      const std::string& keys) {
        const std::int32_t key = 50 + Instances.TaskDict->Count();
        Instances.TaskDict->Add(std::make_unique<TTaskEntry>(
            key, 0, name, etNotSpecified, "", "[" + section + "]\r\n" + keys));
        return key;
    }

    // An instance of a type running in a task; its own definitions as ini
    // lines ("[ST]\r\nFB_INST=a:=1\r\n").
    void Instance(const std::string& name, const std::string& type, TMemberType kind,
                  std::int32_t task, const std::string& definitions = "") {
        const std::int32_t key = 100 + Instances.Count();
        Instances.Add(std::make_unique<TInstanceEntry>(name, type, definitions, "", 0, key, task,
                                                       kind, Instances.Count(), "the " + name,
                                                       false, false, false));
    }

    // The resource translated by a new entry; noOnline as the build gives it.
    std::unique_ptr<TProgramEntry_ST1131> Translate(bool& noOnline) {
        auto entry = std::make_unique<TProgramEntry_ST1131>(etResource, &Msr, &Instances, "1.0",
                                                            nullptr);
        entry->TranslateResource(noOnline);
        return entry;
    }

    TMsrList Msr;
    TInstancesDict Instances;
    TFixedClock Clock{{2024, 3, 5, 7, 8, 9}};
};

}  // namespace zelk::fixtures
