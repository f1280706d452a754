#pragma once
// A small PRAP function-block type for the writer tests: the net kFixture of
// the state-machine tests with its variable list. The launch operation 4
// makes class state 2 the initial one; the two multi-operation states give
// two preparation entries. Conditions use the process variables p1, p2, p8,
// ... (numbers 1, 2, 8, ...), the outputs the operation variables Out10 ..
// Out14 (numbers 10 .. 14).

#include "shared/controller/prap_graph.h"
#include "statemachine/msr_list.h"
#include "statemachine/prap_fixture.h"

#include <memory>
#include <string>

namespace zelk::fixtures {

// The process variables p1, p2, p8, ... (keys 100 + number) and the
// operation variables Out10 .. Out14 (keys 5000 + number) of the fixture nets.
inline void AddFixtureVariables(TMsrList& list) {
    for (int n : {1, 2, 8, 20, 30, 31, 32, 33, 34, 40})
        list.AddMsrPVarOpVar("p" + std::to_string(n), "", "", "", "", ioIn, ltPVar, n, 100 + n);
    for (int n = 10; n <= 14; ++n)
        list.AddMsrPVarOpVar("Out" + std::to_string(n), "", "", "", "", ioOut, ltOVar, n,
                             5000 + n);
}

struct TMemberFixture {
    explicit TMemberFixture(TMemberType memberType = etTypePrapFB)
        : Msr("Fixture", "", memberType, "", false, false, false) {
        AddFixtureVariables(Msr);
        MakeGraph(kFixture, kClasses, Graph, Relation);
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
