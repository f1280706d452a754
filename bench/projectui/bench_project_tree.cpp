// The project tree of a project of 1,000 and 10,000 members in ten
// configurations, each with one resource: building the tree from the
// database, and clicking every node once (each click makes the node's
// configuration and resource current). The time per node (items per second)
// stays the same at both sizes: the rebuild reads one query front to back,
// and a click looks its keys up in an index of the actual project.
// A click (Release, CPU time, shared machine) before its statement stayed
// prepared and only the nodes whose state image changes were touched: 169 us
// at 1,000 members, 349 us at 10,000 (2.07 times); after: 65 us and 71 us
// (1.10 times).
//
// Moves in a tree of 5,000 members: a member with its nine children moved
// one place down among its siblings and back (the stored places read once,
// only the changed rows written: "rows" per move), and the same member
// dropped into another resource and back (its resource rewritten with the
// members below it, the shape written and the tree rebuilt).

#include "projectdb/db_zelk_data.h"
#include "projectdb/firebird/fb_connection.h"
#include "projectui/tree/project_tree.h"

#include "../projectdb/bench_project.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zelk {
namespace {

using bench::CreateProject;
using bench::OpenProject;
using bench::OwnerParams;
using bench::TBenchFolder;

constexpr int Resources = 10;

// A project of the given number of members: per resource a configuration
// node, a resource node below it, and the members below that, every tenth
// member with the next nine as its children.
struct TProject {
    TBenchFolder Folder;
    std::string Path = Folder.File("project.fdb");
    TDBZelkData Data;

    explicit TProject(int members) {
        CreateProject(Path);
        {
            TFbDatabase db(OwnerParams());
            db.Attach(Path);
            TFbTransaction tr(db);
            TFbStatement insert(tr, "EXECUTE PROCEDURE INSMEMBER(?, '', ?, ?, 0, ?, 0, ?)");
            const auto add = [&](const std::string& name, const char* type,
                                 std::int64_t resource, std::int64_t position,
                                 std::int64_t parent) {
                return std::stoll(
                    insert.Execute({name, std::string(type), resource, position, parent}).at(0));
            };
            for (int r = 0; r < Resources; ++r) {
                const std::int64_t resource =
                    std::stoll(tr.Execute("EXECUTE PROCEDURE INSRESOVERCONF(?, 'Container', 0, "
                                          "'None Language', '', 'Container', 0, ?)",
                                          {"Res" + std::to_string(r), "Conf" + std::to_string(r)})
                                   .at(0));
                const std::int64_t configuration =
                    add("Conf" + std::to_string(r), "Configuration", resource, r, 0);
                const std::int64_t resourceNode =
                    add("Res" + std::to_string(r), "Resource", resource, 0, configuration);
                std::int64_t parent = resourceNode;
                for (int m = 0; m < members / Resources - 2; ++m) {
                    const bool head = m % 10 == 0;
                    const std::int64_t key = add("M" + std::to_string(r) + "_" + std::to_string(m),
                                                 "Prap FB (Type)", resource, m,
                                                 head ? resourceNode : parent);
                    if (head)
                        parent = key;
                }
            }
            tr.Commit();
        }
        OpenProject(Data, Path);
    }
};

TProject& Project(int members) {
    static std::map<int, std::unique_ptr<TProject>> projects;
    auto& project = projects[members];
    if (!project)
        project = std::make_unique<TProject>(members);
    return *project;
}

void BM_BuildTree(benchmark::State& state) {
    const int members = static_cast<int>(state.range(0));
    TProject& project = Project(members);
    TZelkProjectTree tree(&project.Data);
    for (auto _ : state) {
        tree.BuildTree();
        benchmark::DoNotOptimize(tree.Items().Count());
    }
    if (tree.Items().Count() != members + 1)
        state.SkipWithError("the tree does not show every member");
    state.SetItemsProcessed(state.iterations() * members);
}
BENCHMARK(BM_BuildTree)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ClickEveryNode(benchmark::State& state) {
    const int members = static_cast<int>(state.range(0));
    TProject& project = Project(members);
    TZelkProjectTree tree(&project.Data);
    tree.BuildTree();
    for (auto _ : state) {
        for (int i = 1; i < tree.Items().Count(); ++i) {
            tree.SetSelected(tree.Items().Item(i));
            tree.NavigateActualProject();
        }
    }
    if (project.Data.Sets().CurrentResID < 0)
        state.SkipWithError("no resource became current");
    state.SetItemsProcessed(state.iterations() * members);
}
BENCHMARK(BM_ClickEveryNode)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The rows one move writes: the places that differ before and after.
int RowsWritten(TDBZelkData& data, const std::function<void()>& move) {
    const std::vector<TMemberPlace> before = data.Members().GetMemberPlaces();
    move();
    const std::vector<TMemberPlace> after = data.Members().GetMemberPlaces();
    int rows = 0;
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
        rows += before[i] == after[i] ? 0 : 1;
    return rows;
}

// The first member of the first resource that has nine children.
TTreeNode* HeadMember(TZelkProjectTree& tree) {
    for (int i = 0; i < tree.Items().Count(); ++i) {
        TTreeNode* node = tree.Items().Item(i);
        if (node->Level() == 3 && node->Children().size() == 9)
            return node;
    }
    return nullptr;
}

void SelectMember(TZelkProjectTree& tree, std::int32_t key) {
    for (int i = 0; i < tree.Items().Count(); ++i)
        if (tree.GetMemberShips(i)->MemberKey == key)
            tree.SetSelected(tree.Items().Item(i));
}

// Runs a move of the head member (forth) and its way back on the tree of a
// project whose stored shape is the tree's; counts the rows the move writes.
void MoveAndBack(benchmark::State& state,
                 const std::function<void(TZelkProjectTree& tree, bool forth)>& move) {
    TProject& project = Project(static_cast<int>(state.range(0)));
    project.Data.SetLockMode(lmUnlocked);
    TZelkProjectTree tree(&project.Data);
    tree.BuildTree();
    tree.Actualizing();
    const TTreeNode* head = HeadMember(tree);
    if (!head) {
        state.SkipWithError("no member with children");
        return;
    }
    const std::int32_t key = head->Data()->MemberKey;
    const auto moveHead = [&](bool forth) {
        SelectMember(tree, key);
        move(tree, forth);
    };
    const int rows = RowsWritten(project.Data, [&] { moveHead(true); });
    moveHead(false);
    for (auto _ : state) {
        moveHead(true);
        moveHead(false);
    }
    state.counters["rows"] = rows;
    state.SetItemsProcessed(state.iterations() * 2);
}

void BM_MoveOnePlace(benchmark::State& state) {
    MoveAndBack(state, [](TZelkProjectTree& tree, bool forth) {
        tree.MoveItem(forth ? dirForward : dirBackward);
    });
}
BENCHMARK(BM_MoveOnePlace)->Arg(5000)->Unit(benchmark::kMillisecond);

// Dropped as the first child of the second resource node, and back into the
// first.
void BM_DropInAnotherResource(benchmark::State& state) {
    MoveAndBack(state, [](TZelkProjectTree& tree, bool forth) {
        TTreeNode* target = nullptr;
        for (int i = 0, seen = 0; i < tree.Items().Count() && !target; ++i)
            if (tree.GetMemberShips(i)->MemberType == etResource && seen++ == (forth ? 1 : 0))
                target = tree.Items().Item(i);
        tree.DoOnDragOver(&tree, target);
        tree.DoOnDragDrop(&tree, target);
    });
}
BENCHMARK(BM_DropInAnotherResource)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelk
