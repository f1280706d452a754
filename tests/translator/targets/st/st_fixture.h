#pragma once
// Members for the Structured Text tests: a PRAP function block over the
// process variables p1, p2, p8, ... and the operation variables Out10 ..
// Out14 (as the writer framework's fixture), built from a net given as a
// table, and the program entry that translates it.

#include "shared/clock.h"
#include "shared/controller/prap_graph.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/string_list.h"
#include "statemachine/msr_list.h"
#include "statemachine/prap_fixture.h"
#include "translator/member_fixture.h"
#include "translator/targets/st/st_program_entry.h"
#include "translator/targets/st/st_writer.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zelk::fixtures {

// Three single-operation states in a ring: operation 1 (Out10) goes to 2
// on p1, 2 (Out11) to 3 on p2 AND NOT p8, 3 (Out12) back to 1 on p8.
inline const std::vector<OpSpec> kRing = {
    {1, {10}, {}, {{2, {{1}}}}},
    {2, {11}, {}, {{3, {{2, -8}}}}},
    {3, {12}, {}, {{1, {{8}}}}},
};

struct TSTMember {
    explicit TSTMember(const std::vector<OpSpec>& net = kRing,
                       const std::vector<Ints>& classes = {}, TMemberType type = etTypePrapFB)
        : Msr("Ring", "", type, "a ring", false, false, false) {
        Globals().Reset();
        Globals().ProjectLanguage = Lng_Structured_Text;
        AddFixtureVariables(Msr);
        MakeGraph(net, classes, Graph, Relation);
    }
    ~TSTMember() { Globals().Reset(); }

    void Add(const std::string& name, TStorageType storage, TDataType type = dtBOOL,
             const std::string& initial = "", const std::string& comment = "",
             const std::string& address = "") {
        Msr.AddMsr(name, address, initial, comment, "", storage, type, strDataType[type],
                   ++FKeys, etNotSpecified);
    }

    // A program entry of the member, its state machine built.
    std::unique_ptr<TProgramEntry_ST1131> Entry(std::int32_t launchOp = 1) {
        return TProgramEntry::Create<TProgramEntry_ST1131>(
            Msr.MemberType, &Msr, &Graph, nullptr, &Relation, launchOp, "1.0",
            [this](TCompilerFlags kind, const std::string& text) {
                Messages.emplace_back(kind, text);
            },
            true);
    }

    TMsrList Msr;
    TPrapSrcOpDict Graph;
    TEquivalenceRelation Relation;
    std::vector<std::pair<TCompilerFlags, std::string>> Messages;
    TScriptedUserInteraction UI;
    TFixedClock Clock{{2024, 3, 5, 7, 8, 9}};

private:
    std::int32_t FKeys = 0;
};

inline std::string Joined(const TStringList& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

}  // namespace zelk::fixtures
