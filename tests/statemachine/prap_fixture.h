#pragma once
// Test fixtures: a PRAP graph written as a table and completed into a TPrap.

#include "shared/controller/prap_graph.h"
#include "shared/integer_list.h"
#include "statemachine/prap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zelk::fixtures {

using Paths = std::vector<std::vector<std::int32_t>>;
using Ints = std::vector<std::int32_t>;

inline std::unique_ptr<TPathList> MakePaths(const Paths& paths) {
    auto list = std::make_unique<TPathList>();
    for (const auto& values : paths) {
        auto path = std::make_unique<TPath>();
        for (auto v : values) path->Add(v);
        list->Add(std::move(path));
    }
    return list;
}

struct Dest {
    std::int32_t opNr;
    Paths paths;
};

struct OpSpec {
    std::int32_t opNr;
    Ints vars;
    Paths stability;
    std::vector<Dest> dests;
};

// The graph and relation of a table (not completed).
inline void MakeGraph(const std::vector<OpSpec>& ops, const std::vector<Ints>& classes,
                      TPrapSrcOpDict& graph, TEquivalenceRelation& relation) {
    for (const auto& spec : ops) {
        auto op = std::make_unique<TPrapSrcOpEntry>(spec.opNr);
        for (auto v : spec.vars) op->OpVarList->Add(v);
        op->StabilityPaths->Copy(MakePaths(spec.stability).get());
        for (const auto& d : spec.dests)
            op->Destinations->Add(std::make_unique<TDestOpEntry>(d.opNr, MakePaths(d.paths).get()));
        graph.Add(std::move(op));
    }
    for (const auto& cls : classes) {
        auto entry = std::make_unique<TEquivalenceClass>();
        for (auto nr : cls) entry->Add(nr);
        relation.Add(std::move(entry));
    }
}

// Builds a graph and relation and completes them; the callbacks hand out
// the keys 100, 101, ... in the order they are asked.
inline std::unique_ptr<TPrap> MakeCompleted(const std::vector<OpSpec>& ops,
                                            const std::vector<Ints>& classes,
                                            std::int32_t initialOp) {
    TPrapSrcOpDict graph;
    TEquivalenceRelation relation;
    MakeGraph(ops, classes, graph, relation);
    auto prap = std::make_unique<TPrap>(graph, relation, initialOp);
    std::int32_t key = 100;
    auto next = [&key](std::int32_t, std::int32_t, const std::string&, const std::string&) {
        return key++;
    };
    prap->Komplettieren(next, next);
    return prap;
}

// A net of seven operations: class states 1 {2, 3}, 2 {4} and 3 {6, 7},
// added states 4 (operation 1) and 5 (operation 5). The single-operation
// state 2 lies between the two multi-operation states. Every exit kind but
// the multi-operation one without targets occurs; output 11 is set wherever
// 10 or 12 is. Conditions use the numbers 1, 2, 8, 20, 30 to 34 and 40.
inline const std::vector<OpSpec> kFixture = {
    {1, {11, 12}, {}, {{2, {{1, 2}}}}},
    {2, {10, 11}, {{2}}, {{3, {{8}}}, {5, {{20}}}}},
    {3, {11, 10}, {}, {}},
    {4, {12, 11}, {}, {{6, {{30}, {31, 32}}}}},
    {5, {14}, {}, {{1, {{40}}}}},
    {6, {13}, {{31}}, {{7, {{33}}}, {4, {{34}}}}},
    {7, {14}, {}, {}},
};
inline const std::vector<Ints> kClasses = {{2, 3}, {4}, {6, 7}};

}  // namespace zelk::fixtures
