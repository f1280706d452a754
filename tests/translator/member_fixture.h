#pragma once
// A small PRAP function-block type for the writer tests: its variable list
// and its PRAP graph with the equivalence classes.
//
// Class states 1 {2, 3}, 2 {4} and 3 {6, 7}, added states 4 (operation 1)
// and 5 (operation 5); the launch operation 4 makes state 2 the initial one.
// Two multi-operation states give two preparation entries. Conditions use
// the process variables p1, p2, p8, ... (numbers 1, 2, 8, ...), the outputs
// the operation variables Out10 .. Out14 (numbers 10 .. 14).

#include "shared/prap_graph.h"
#include "statemachine/msr_list.h"
#include "statemachine/prap_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace zelk::fixtures {

struct TMemberFixture {
    explicit TMemberFixture(TMemberType memberType = etTypePrapFB)
        : Msr("Fixture", "", memberType, "", false, false, false) {
        for (int n : {1, 2, 8, 20, 30, 31, 32, 33, 34, 40})
            Msr.AddMsrPVarOpVar("p" + std::to_string(n), "", "", "", "", ioIn, ltPVar, n, 100 + n);
        for (int n = 10; n <= 14; ++n)
            Msr.AddMsrPVarOpVar("Out" + std::to_string(n), "", "", "", "", ioOut, ltOVar, n,
                                5000 + n);
        const std::vector<OpSpec> ops = {
            {1, {11, 12}, {}, {{2, {{1, 2}}}}},
            {2, {10, 11}, {{2}}, {{3, {{8}}}, {5, {{20}}}}},
            {3, {11, 10}, {}, {}},
            {4, {12, 11}, {}, {{6, {{30}, {31, 32}}}}},
            {5, {14}, {}, {{1, {{40}}}}},
            {6, {13}, {{31}}, {{7, {{33}}}, {4, {{34}}}}},
            {7, {14}, {}, {}},
        };
        for (const auto& spec : ops) {
            auto op = std::make_unique<TPrapSrcOpEntry>(spec.opNr);
            for (auto v : spec.vars) op->OpVarList->Add(v);
            op->StabilityPaths->Copy(MakePaths(spec.stability).get());
            for (const auto& d : spec.dests)
                op->Destinations->Add(
                    std::make_unique<TDestOpEntry>(d.opNr, MakePaths(d.paths).get()));
            Graph.Add(std::move(op));
        }
        for (const auto& cls : std::vector<Ints>{{2, 3}, {4}, {6, 7}}) {
            auto entry = std::make_unique<TEquivalenceClass>();
            for (auto nr : cls) entry->Add(nr);
            Relation.Add(std::move(entry));
        }
    }

    // Adds a variable named name with the storage type (key 1, 2, ...).
    void AddVariable(const std::string& name, TStorageType storage, TDataType type = dtBOOL) {
        Msr.AddMsr(name, "", "", "", "", storage, type, strDataType[type], ++FKeys,
                   etNotSpecified);
    }

    TMsrList Msr;
    TPrapSrcOpDict Graph;
    TEquivalenceRelation Relation;
    static constexpr std::int32_t LaunchOp = 4;

private:
    std::int32_t FKeys = 0;
};

}  // namespace zelk::fixtures
