#pragma once
// Members for the tests of the STEP 7 program entry: variable lists with
// language definitions, instances with formal parameters and tasks, the
// build-wide lists a build provides, a fixed clock, and prompts answered
// from a script (scripted_prompts.h).

#include "shared/clock.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/string_list.h"
#include "statemachine/instances.h"
#include "statemachine/msr_list.h"
#include "translator/member_fixture.h"
#include "translator/scripted_prompts.h"
#include "translator/targets/step7/s7_variants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace zelk::fixtures {

using Lines = std::vector<std::string>;

// The lines of a list.
inline Lines LinesOf(const TStringList& list) { return Lines(list.begin(), list.end()); }

inline bool Contains(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The fixture member's PRAP block compiled and translated by the S7-300
// entry (with online presentation), its instances in the dictionary given.
inline std::unique_ptr<TProgramEntry_S7_300> TranslatedPrapBlock(TMemberFixture& member,
                                                                 TInstancesDict& instances) {
    auto entry = TProgramEntry::Create<TProgramEntry_S7_300>(
        etTypePrapFB, &member.Msr, &member.Graph, &instances, &member.Relation, member.LaunchOp,
        "1.0", nullptr, true);
    entry->Compile();
    entry->TranslatePrAP(true);
    return entry;
}

class Step7EntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Globals().Reset();
        Globals().ProjectLanguage = Lng_S7_300;
        Globals().FB_FC_DB_Test = &Blocks;
        Globals().DDT_List = &Types;
        Globals().InValueList = &InValues;
        Globals().OutValueList = &OutValues;
        Globals().MemValueList = &MemValues;
    }
    void TearDown() override { Globals().Reset(); }

    // A member's variable list with its STEP 7 definitions ("[S7]" lines).
    static std::unique_ptr<TMsrList> Member(const std::string& name, TMemberType type,
                                            const std::string& s7Keys,
                                            const std::string& description = "") {
        return std::make_unique<TMsrList>(name, "[S7]\r\n" + s7Keys, type, description, false,
                                          false, false);
    }

    // A variable the engineer declared (keys 1, 2, ... as the project's).
    static TMsr& Var(TMsrList& list, const std::string& name, TDataType type,
                     TStorageType storage, const std::string& address = "",
                     const std::string& comment = "", const std::string& initial = "") {
        const std::int32_t key = list.Count() + 1;
        list.AddMsr(name, address, initial, comment, "", storage, type, strDataType[type], key,
                    etNotSpecified);
        return *list.GetMsrByVarKey(key);
    }

    // An instance of a type: its own and its type's STEP 7 definitions.
    static TInstanceEntry& Instance(TInstancesDict& dict, const std::string& name,
                                    const std::string& type, TMemberType kind,
                                    const std::string& s7Keys, const std::string& typeS7Keys,
                                    std::int32_t task = 0, const std::string& description = "") {
        const std::int32_t key = 100 + dict.Count();
        dict.Add(std::make_unique<TInstanceEntry>(name, type, "[S7]\r\n" + s7Keys,
                                                  "[S7]\r\n" + typeS7Keys, 0, key, task, kind,
                                                  dict.Count(), description, false, false,
                                                  false));
        return *dict.FindByMemberKey(key);
    }

    // A formal parameter bound to the actual variable.
    static void Bind(TInstanceEntry& instance, const std::string& formal, TDataType type,
                     TStorageType storage, std::int32_t actualKey) {
        instance.Add(std::make_unique<TFormalParam>(formal, 200 + instance.Count(), type,
                                                    strDataType[type], actualKey, 0, storage,
                                                    ""));
    }

    static void Task(TInstancesDict& dict, std::int32_t key, const std::string& name,
                     const std::string& s7Keys, const std::string& description = "") {
        dict.TaskDict->Add(std::make_unique<TTaskEntry>(key, 0, name, etTask, description,
                                                        "[S7]\r\n" + s7Keys));
    }

    TStringList Blocks, Types, InValues, OutValues, MemValues;
    TScriptedUserInteraction UI;
    TScriptedPrompts Prompts;
    TFixedClock Clock{{2024, 3, 5, 14, 30, 0}};
};

}  // namespace zelk::fixtures
