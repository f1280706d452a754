// The PRAP net analysis of TNetDataFieldGraph: equivalence classes of
// mutually exclusive operations, the cycle check along the operations'
// destinations, the longest path and the target questions of the editor panel.

#include "netmodel/net_data_field_graph.h"

#include "shared/format.h"
#include "shared/interaction/user_interaction.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace zelk {

namespace {

// Treats a result of 0 or above from hasValue as a hit, so position 0 counts as a shared entry.
bool SharesEntry(const TIntegerList& p, const TIntegerList& q) {
    return q.hasValue(&p, false) >= 0;
}

// A missing list counts as an empty one, so the loops over the root's position, which carries no
// paths, simply do not run.
int PathCount(const TPathList* paths) { return paths ? paths->Count() : 0; }

// The operation of a module that a number names, as GetobjOperationIndx finds
// it: the operation whose field ID is the number when its number matches too,
// else the first operation with the number. The numbers are indexed once, so
// that the analysis looks an operation up without walking the module.
class TOperationFinder {
public:
    // Keeps a reference to the module and positions in its list: the module must outlive the
    // finder, and its transitions must not be added, removed or reordered meanwhile. emplace
    // leaves an existing key alone, so with number 5 at positions 1 and 3 the index holds 5 -> 1.
    explicit TOperationFinder(const TModuls& modul) : FModul(modul) {
        for (int i = 0; i < modul.Transitions->Count(); ++i)
            if (const TNetOperation* op = modul.GetNetOperation(i)) FFirst.emplace(op->OpNr, i);
    }
    const TNetOperation* Find(std::int32_t number) const {
        const int index = FModul.Transitions->findIndxByKey(knPRAP, number);
        // The look-up by key can hit an operation whose own number differs from the one asked for;
        // such a hit is dropped and the number index decides.
        if (index >= 0 && FModul.GetNetOperation(index)->OpNr == number)
            return FModul.GetNetOperation(index);
        const auto it = FFirst.find(number);
        return it == FFirst.end() ? nullptr : FModul.GetNetOperation(it->second);
    }
    // The transition paths of operation id towards operation d, as
    // foundDestinations gives them.
    const TPathList* Paths(std::int32_t id, std::int32_t d) const {
        // An unknown operation and a missing destination both give nullptr. The list stays owned
        // by the destination entry.
        const TNetOperation* op = Find(id);
        const TDestOpEntry* dest = op ? op->Destinations->FindByDestOpNr(d) : nullptr;
        return dest ? dest->Paths.get() : nullptr;
    }

private:
    const TModuls& FModul;
    std::unordered_map<std::int32_t, int> FFirst;
};

// One position of a path record: the operation, the transition paths into it
// (none for the root) and its stability paths (none for the root).
struct TRecordPos {
    std::int32_t OpNr = -1;
    const TPathList* PathsIn = nullptr;
    const TPathList* Stability = nullptr;
    // Borrowed from the module like the two lists above; the record owns none of them.
    const TNetOperation* Op = nullptr;
    // Index of the next destination to follow. It lets the walk resume at this position after a
    // deeper one has been popped, without recursion.
    int NextDest = 0;
};

// Walks every path of the way tree of one module depth first (the tree is not
// kept: each closing path is classified and reported as it is reached).
class TCycleCheck {
public:
    // The module is dereferenced here, so m must name an existing one; GetCycles checks that
    // first.
    TCycleCheck(TNetDataFieldGraph& model, int m, TGraphFlags& flag)
        : FModel(model), FModul(*model.GetobjModulByIndx(m)), FFinder(FModul), FM(m), FFlag(flag) {}

    // The classes must be collected before the first Grow, which skips destinations by them. The
    // numbers of all classes go into one set, so the walk knows that an operation is in a class,
    // not in which one.
    void Run() {
        TIntListList classes;
        FModel.GetEquivalencerelations(FM, classes);
        for (int c = 0; c < classes.Count(); ++c)
            for (std::int32_t v : classes.GetIntegerList(c)->Values()) FInClass.insert(v);
        ReportUnknownDestinations();
        const int count = FModul.Transitions->Count();
        // The roots are taken in list order, and each stays in FRoots afterwards, so a later root
        // does not walk again through an earlier one. Once the step limit is passed, no further
        // root is started.
        for (int r = 0; r < count && !FStopped; ++r)
            if (const TNetOperation* root = FModul.GetNetOperation(r)) Grow(*root);
    }

private:
    // A destination must name an operation of the module; one that does not
    // is an error of the net and is not followed.
    void ReportUnknownDestinations() {
        for (int i = 0; i < FModul.Transitions->Count(); ++i) {
            const TNetOperation* op = FModul.GetNetOperation(i);
            if (!op) continue;
            for (int k = 0; k < op->Destinations->Count(); ++k) {
                const std::int32_t d = op->Destinations->GetDestOpEntry(k)->OpNr;
                // Uses the same finder as Grow, so the destinations reported here are the ones
                // Grow passes over silently.
                if (FFinder.Find(d)) continue;
                FModel.DoOnStatusInformation(
                    flError, Format("[ERROR] Destination %d of Operation %d names no operation",
                                    d, op->OpNr));
                FFlag = flError;
            }
        }
    }

    // Charges work to one budget shared by all roots of the run. False means the limit is
    // exceeded: the warning has been given, and the caller must return at once. Exactly reaching
    // the limit still passes.
    bool Spend(std::int64_t steps) {
        FSteps += steps;
        if (FSteps <= TNetDataFieldGraph::CycleCheckNodeLimit) return true;
        FStopped = true;
        FModel.DoOnStatusInformation(
            flWarning,
            Format("[WARNING] Cycle check stopped at Root-Operation %d after %lld steps: the net "
                   "has too many paths to follow each one; the paths not followed are unchecked",
                   FRecord.empty() ? -1 : FRecord.front().OpNr,
                   static_cast<long long>(TNetDataFieldGraph::CycleCheckNodeLimit)));
        // An error found earlier outranks the warning and is kept.
        if (FFlag != flError) FFlag = flWarning;
        return false;
    }

    // Push and Pop keep FOnPath in step with FRecord: the count of a number is how often it stands
    // on the current path. Changing the record directly would break the ancestor test in Grow.
    void Push(const TRecordPos& pos) {
        FRecord.push_back(pos);
        ++FOnPath[pos.OpNr];
    }

    void Pop() {
        --FOnPath[FRecord.back().OpNr];
        FRecord.pop_back();
    }

    // Walks depth first from one root with FRecord as the stack. With 1->2, 2->1, 2->3 and 3->1,
    // root 1 classifies the records 1,2,1 and 1,2,3,1. Root 2 then reaches 3 but never goes on to
    // 1, because 1 has already been a root.
    void Grow(const TNetOperation& root) {
        const std::int32_t a = root.OpNr;
        FRoots.insert(a);
        FRecord.clear();
        FOnPath.clear();
        Push({a, nullptr, nullptr, &root, 0});
        const bool rootInClass = FInClass.count(a) > 0;
        while (!FRecord.empty()) {
            // The reference is good only until the next Push, since push_back can move the
            // records. It is therefore fetched anew in each round and not used after a Push.
            TRecordPos& e = FRecord.back();
            if (e.NextDest >= e.Op->Destinations->Count()) {
                Pop();
                continue;
            }
            // The counter moves on before any of the skips below; otherwise a skipped destination
            // would be taken again and again. k lies in the module, not in the record, so it stays
            // valid across a Push.
            const TDestOpEntry& k = *e.Op->Destinations->GetDestOpEntry(e.NextDest++);
            const std::int32_t d = k.OpNr;
            // Applies at any depth, not just to the root's own destinations: below a root that is
            // in a class, no path enters an operation that is in a class, which also rules out the
            // way back to the root.
            if (rootInClass && FInClass.count(d) > 0) continue;
            // Earlier roots are closed to this walk, but the current root stays reachable, because
            // a path back to it is what closes a cycle.
            if (d != a && FRoots.count(d) > 0) continue;
            const TNetOperation* od = FFinder.Find(d);
            if (!od) continue;
            if (!Spend(1)) return;
            // Proper ancestors: the positions above e, e itself not counted.
            const int above = FOnPath[d] - (e.OpNr == d ? 1 : 0);
            // A repeated operation ends the path: it is pushed only to be classified, then popped,
            // so the walk cannot run round a loop forever. A self-destination is followed once
            // first: for 4->4 the record 4,4 is still open, and 4,4,4 is the one classified.
            if (above > 0) {
                Push({d, k.Paths.get(), od->StabilityPaths.get(), od, 0});
                // Classifying compares each position of the record, so it is charged by length:
                // closing 1,2,1 costs 1 step for the destination plus 3 for the record.
                const bool go = Spend(static_cast<std::int64_t>(FRecord.size()));
                if (go) Classify();
                Pop();
                // The closing position is popped even when the budget has run out, so the record
                // and its counts still match on return.
                if (!go) return;
            } else {
                Push({d, k.Paths.get(), od->StabilityPaths.get(), od, 0});
            }
        }
    }

    std::string PathText() const {
        std::string text;
        for (std::size_t i = 0; i < FRecord.size(); ++i) {
            if (i > 0) text += "-->";
            text += IntToStr(FRecord[i].OpNr) + ")";
        }
        return text;
    }

    // Judges one closed record by comparing the paths P of the root's first step with the paths
    // into each later position. It ends in one of four ways: cycle, run through, stable (which can
    // only raise the flag to flInfo), or no finding.
    void Classify() {
        const int n = static_cast<int>(FRecord.size());
        // The comparisons start at position 2, since position 0 has no paths into it and position
        // 1 supplies P. A shorter record would leave those loops empty and cycle would stay true
        // without any evidence.
        if (n < 3) return;
        const TPathList* P = FRecord[1].PathsIn;
        const int pCount = PathCount(P);
        std::vector<bool> marked(static_cast<std::size_t>(n), false);
        std::vector<const TPath*> rootPath(static_cast<std::size_t>(n), nullptr);
        std::vector<const TPath*> transPath(static_cast<std::size_t>(n), nullptr);

        // The stability test does not depend on the position.
        bool stable = false;
        // One stability path matching one path of P is enough. The root's position carries none,
        // but when the path closes at the root, the closing position brings in the root's
        // stability paths.
        for (int p = 0; p < pCount && !stable; ++p)
            for (const auto& pos : FRecord) {
                for (int s = 0; s < PathCount(pos.Stability) && !stable; ++s)
                    stable = pos.Stability->GetPath(s)->ContainsEqualParts(P->GetPath(p));
                if (stable) break;
            }
        bool firstStep = false;
        for (int i = 2; i < n; ++i) {
            const TPathList* Q = FRecord[static_cast<std::size_t>(i)].PathsIn;
            // Two separate tests per pair: a shared entry marks the position for the cycle
            // verdict, while the stricter match stores the two paths for the reports. If several
            // pairs match, the last one is kept. The pointers refer to paths held by the module.
            for (int p = 0; p < pCount; ++p)
                for (int q = 0; q < PathCount(Q); ++q) {
                    const TPath& pp = *P->GetPath(p);
                    const TPath& qq = *Q->GetPath(q);
                    if (SharesEntry(pp, qq)) marked[static_cast<std::size_t>(i)] = true;
                    if (qq.ContainsEqualParts(&pp)) {
                        rootPath[static_cast<std::size_t>(i)] = &pp;
                        transPath[static_cast<std::size_t>(i)] = &qq;
                        // Only the first path of P against the first path into position 2 opens
                        // the way to a run-through report; matches of other pairs merely fill the
                        // arrays.
                        if (i == 2 && p == 0 && q == 0) firstStep = true;
                    }
                }
            // A stable record is compared at position 2 only. For 1,2,3,1 position 3 then stays
            // unmarked and the record is no cycle; for 1,2,1 there is no position 3, so position 2
            // alone decides.
            if (stable) break;
        }
        bool cycle = true;
        // One unmarked position is enough to rule out a cycle.
        for (int i = 2; i < n; ++i) cycle = cycle && marked[static_cast<std::size_t>(i)];

        if (cycle)
            ReportCycle(rootPath);
        else if (firstStep)
            ReportRunThrough(rootPath, transPath);
        else if (stable && FFlag != flError && FFlag != flWarning)
            FFlag = flInfo;
    }

    void ReportCycle(const std::vector<const TPath*>& rootPath) {
        auto say = [this](TGraphFlags kind, const std::string& text) {
            FModel.DoOnStatusInformation(kind, text);
        };
        say(flInfo, "[CHECK] +++++++++++++++++++++ Root-Operation " +
                        IntToStr(FRecord.front().OpNr) + " +++++++++++++++++++++++");
        say(flError, "[ERROR] " + PathText());
        say(flError, "[ERROR] Cycle deteced: ");
        FFlag = flError;
        // Positions can be marked by a shared entry without having stored a path, so a cycle may
        // be reported with few or no root lines.
        for (const TPath* path : rootPath)
            if (path && path->Count() > 0)
                say(flError, "[ERROR] From Root:[" + path->GetValuesAsString() + "]");
        say(flError, "[ERROR] End of Path");
    }

    // Reports the first unbroken run of positions that have both a root path and a transition
    // path, and ends at the first gap after it. The heading and the warning flag wait for the
    // first such position, so if none has non-empty paths, nothing is said and the flag stays as
    // it was.
    void ReportRunThrough(const std::vector<const TPath*>& rootPath,
                          const std::vector<const TPath*>& transPath) {
        auto say = [this](TGraphFlags kind, const std::string& text) {
            FModel.DoOnStatusInformation(kind, text);
        };
        bool started = false;
        // Position 1 never counts, because Classify fills the arrays from position 2 on.
        for (std::size_t j = 1; j < FRecord.size(); ++j) {
            const bool counts = rootPath[j] && rootPath[j]->Count() > 0 && transPath[j] &&
                                transPath[j]->Count() > 0;
            if (!counts) {
                if (started) break;
                continue;
            }
            if (!started) {
                started = true;
                say(flWarning, "[WARNING] +++++++++++++++++++++ Root-Operation " +
                                   IntToStr(FRecord.front().OpNr) + " +++++++++++++++++++++++");
                say(flWarning, "[WARNING] " + PathText());
                say(flWarning, "[WARNING] Run through is possible in follwing way:");
                if (FFlag != flError) FFlag = flWarning;
            }
            // The root path runs between positions 0 and 1 whatever j is, since it comes from P;
            // only the transition path below moves along with j.
            say(flInfo, "[CHECK] Root-Path Operation(" + IntToStr(FRecord[0].OpNr) + ")" +
                            " to Operation (" + IntToStr(FRecord[1].OpNr) + ")" + ":[" +
                            rootPath[j]->GetValuesAsString() + "]");
            say(flInfo, "[CHECK] Transition-Path from Operation(" + IntToStr(FRecord[j - 1].OpNr) +
                            ")" + " to Operation (" + IntToStr(FRecord[j].OpNr) + ")" + ":[" +
                            transPath[j]->GetValuesAsString() + "]");
        }
        if (started) say(flInfo, "[CHECK] End of Path");
    }

    TNetDataFieldGraph& FModel;
    // Must stay declared before FFinder, which is built from it: members are initialised in the
    // order of their declaration.
    const TModuls& FModul;
    const TOperationFinder FFinder;
    int FM;
    // The caller's flag. It is written during the walk, so a verdict reached before the step limit
    // survives the stop.
    TGraphFlags& FFlag;
    std::unordered_set<std::int32_t> FInClass;
    // Operations that have been roots in this run, including the current one; not cleared between
    // roots.
    std::unordered_set<std::int32_t> FRoots;
    std::vector<TRecordPos> FRecord;
    std::unordered_map<std::int32_t, int> FOnPath;
    // Counts over all roots, not per root.
    std::int64_t FSteps = 0;
    bool FStopped = false;
};

}  // namespace

// ---------------------------------------------------------------- equivalence

// The classes are kept with the inputs they were computed from and computed
// anew only when those differ.
void TNetDataFieldGraph::GetEquivalencerelations(int m, TIntListList& classes) const {
    // The classes are appended to the caller's list, which is not emptied here; an unknown module
    // leaves it untouched.
    const TModuls* modul = GetobjModulByIndx(m);
    if (!modul) return;
    std::vector<std::int32_t> inputs = ClassInputs(*modul);
    TClassCache& cache = FClassCache[m];
    if (!cache.Valid || cache.Inputs != inputs) {
        // Marked invalid until both classes and inputs are stored, so an exception during the
        // computation cannot leave new classes paired with old inputs.
        cache.Valid = false;
        cache.Classes = ComputeEquivalenceClasses(m);
        cache.Inputs = std::move(inputs);
        cache.Valid = true;
    }
    for (const TIntegerList& cls : cache.Classes) classes.CopyIntList(&cls);
}

// Everything the classes are computed from, in one flat list: per entry of
// the module, whether it is an operation, its number and field ID, its
// stability paths and its destinations with their transition paths (every
// list preceded by its length).
std::vector<std::int32_t> TNetDataFieldGraph::ClassInputs(const TModuls& modul) {
    std::vector<std::int32_t> inputs;
    auto paths = [&inputs](const TPathList& list) {
        inputs.push_back(list.Count());
        for (int p = 0; p < list.Count(); ++p) {
            const auto& values = list.GetPath(p)->Values();
            inputs.push_back(static_cast<std::int32_t>(values.size()));
            inputs.insert(inputs.end(), values.begin(), values.end());
        }
    };
    const int count = modul.Transitions->Count();
    inputs.push_back(count);
    for (int i = 0; i < count; ++i) {
        const TNetOperation* op = modul.GetNetOperation(i);
        inputs.push_back(op ? 1 : 0);
        if (!op) continue;
        inputs.push_back(op->OpNr);
        // The field ID belongs to the inputs because TOperationFinder looks operations up through
        // it.
        inputs.push_back(op->Field().ID());
        paths(*op->StabilityPaths);
        inputs.push_back(op->Destinations->Count());
        for (int k = 0; k < op->Destinations->Count(); ++k) {
            const TDestOpEntry& dest = *op->Destinations->GetDestOpEntry(k);
            inputs.push_back(dest.OpNr);
            paths(*dest.Paths);
        }
    }
    return inputs;
}

// Two operations can share a class only when each is a destination of the
// other (the pairwise test needs the transition paths both ways), so each
// operation i is tested against the later operations among its own
// destinations, in list order, instead of against every later operation.
// Every pair left out would fail the test and change nothing.
std::vector<TIntegerList> TNetDataFieldGraph::ComputeEquivalenceClasses(int m) const {
    std::vector<TIntegerList> classes;
    // Dereferenced without a test: callers must pass an existing module, as
    // GetEquivalencerelations does.
    const TModuls& modul = *GetobjModulByIndx(m);
    const TOperationFinder finder(modul);
    const int count = modul.Transitions->Count();
    // Destinations followed by the operation's own number, per operation;
    // the list indexes of the operations by number.
    std::vector<TIntegerList> D(static_cast<std::size_t>(count));
    std::unordered_map<std::int32_t, std::vector<int>> indexesOf;
    for (int i = 0; i < count; ++i) {
        const TNetOperation* op = modul.GetNetOperation(i);
        if (!op) continue;
        foundElementeKey(m, i, D[static_cast<std::size_t>(i)]);
        // With its own number added, the lists of mutual partners hold the same numbers: 1->2
        // gives 2,1 and 2->1 gives 1,2. Without it they would be 2 and 1 and never match.
        D[static_cast<std::size_t>(i)].Add(op->OpNr);
        indexesOf[op->OpNr].push_back(i);
    }

    std::unordered_set<std::int32_t> classified;
    std::vector<int> candidates;
    for (int i = 0; i < count; ++i) {
        const TNetOperation* opi = modul.GetNetOperation(i);
        // An operation already placed by an earlier one starts no class of its own. Numbers are
        // entered only when a pair matches, so an operation without a partner ends up in no class.
        if (!opi || classified.count(opi->OpNr) > 0) continue;
        // The later operations that i's paths lead to.
        candidates.clear();
        // Goes through the finder rather than using opi directly, so that with duplicate numbers
        // the candidates come from the same operation whose paths the pairwise test reads.
        if (const TNetOperation* from = finder.Find(opi->OpNr))
            for (int k = 0; k < from->Destinations->Count(); ++k) {
                const auto it = indexesOf.find(from->Destinations->GetDestOpEntry(k)->OpNr);
                if (it == indexesOf.end()) continue;
                for (int j : it->second)
                    if (j > i) candidates.push_back(j);
            }
        // Destinations come in their own order and may repeat, while the classes depend on testing
        // candidates by list position, each once.
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

        const TIntegerList& Di = D[static_cast<std::size_t>(i)];
        TIntegerList cls;
        std::unordered_set<std::int32_t> inClass;
        for (int j : candidates) {
            const TNetOperation* opj = modul.GetNetOperation(j);
            if (classified.count(opj->OpNr) > 0) continue;
            const TIntegerList& Dj = D[static_cast<std::size_t>(j)];
            // Cheap test on the numbers first; the path comparison below is needed only for
            // operations with matching destination lists.
            if (Di.Count() != Dj.Count() || !Di.ContainsEqualParts(&Dj)) continue;
            // The pairwise test of ComparePath.
            if (!EqualPathLists(finder.Paths(opj->OpNr, opi->OpNr), opi->StabilityPaths.get()) ||
                !EqualPathLists(finder.Paths(opi->OpNr, opj->OpNr), opj->StabilityPaths.get()))
                continue;
            classified.insert(opi->OpNr);
            classified.insert(opj->OpNr);
            // Members are compared with operation i, not with each other. The first match puts i
            // itself in front; later matches add only their own number.
            if (cls.Count() == 0) {
                cls.Add(opi->OpNr);
                cls.Add(opj->OpNr);
                inClass.insert(opi->OpNr);
                inClass.insert(opj->OpNr);
            } else if (inClass.insert(opj->OpNr).second) {
                cls.Add(opj->OpNr);
            }
        }
        if (cls.Count() > 0) classes.push_back(std::move(cls));
    }
    return classes;
}

// The tests are crosswise: the paths from j towards i must cover the stability paths of i, and
// those from i towards j the stability paths of j. On failure neither list is changed.
bool TNetDataFieldGraph::ComparePath(int m, std::int32_t i, std::int32_t j, const TPathList* Si,
                                     const TPathList* Sj, TIntegerList& cls,
                                     TIntegerList& classified) const {
    if (!EqualPathLists(foundDestinations(m, j, i), Si) ||
        !EqualPathLists(foundDestinations(m, i, j), Sj))
        return false;
    classified.Add(i);
    classified.Add(j);
    if (cls.Count() == 0) {
        cls.Add(i);
        cls.Add(j);
    } else if (!cls.has(j)) {
        cls.Add(j);
    }
    return true;
}

// One-sided despite the name: each path of S needs a partner of equal length in T, but T may hold
// further paths. A missing list or an empty S gives false, so an operation without stability paths
// never joins a class.
bool TNetDataFieldGraph::EqualPathLists(const TPathList* T, const TPathList* S) {
    if (!T || !S || S->Count() == 0) return false;
    for (int s = 0; s < S->Count(); ++s) {
        const TPath& sp = *S->GetPath(s);
        bool covered = false;
        for (int t = 0; t < T->Count() && !covered; ++t) {
            const TPath& tp = *T->GetPath(t);
            covered = tp.Count() == sp.Count() && tp.ContainsEqualParts(&sp);
        }
        if (!covered) return false;
    }
    return true;
}

// Takes a position in the module's list, not an operation number. The destination numbers are
// appended to the list in their order; without an operation there, the list is unchanged and -1
// comes back.
std::int32_t TNetDataFieldGraph::foundElementeKey(int m, int index, TIntegerList& list) const {
    const TNetOperation* op = GetobjOperationByIndx(m, index);
    if (!op) return -1;
    for (int k = 0; k < op->Destinations->Count(); ++k)
        list.Add(op->Destinations->GetDestOpEntry(k)->OpNr);
    return op->OpNr;
}

// The pointer is borrowed from the operation, which keeps ownership; nullptr when the position
// holds no operation.
TPathList* TNetDataFieldGraph::foundStability(int m, int index) const {
    const TNetOperation* op = GetobjOperationByIndx(m, index);
    return op ? op->StabilityPaths.get() : nullptr;
}

// id and d are operation numbers, and the direction matters: the result belongs to the step from
// id to d, not the reverse.
TPathList* TNetDataFieldGraph::foundDestinations(int m, std::int32_t id, std::int32_t d) const {
    const TNetOperation* op = GetobjOperationByIndx(m, GetobjOperationIndx(m, id));
    if (!op) return nullptr;
    const TDestOpEntry* dest = op->Destinations->FindByDestOpNr(d);
    return dest ? dest->Paths.get() : nullptr;
}

// ---------------------------------------------------------------- cycle check

int TNetDataFieldGraph::GetCycles(int m, TGraphFlags& flag) {
    // Cleared before the module test, so an unknown module leaves flClear, while a completed check
    // without findings ends in flInfo. The verdict is passed through the flag; the return value is
    // 0 in either case.
    flag = flClear;
    if (!GetobjModulByIndx(m)) return 0;
    TBusyCursor cursor;
    TCycleCheck(*this, m, flag).Run();
    if (flag == flClear) flag = flInfo;
    return 0;
}

// ---------------------------------------------------------------- longest path, targets

int TNetDataFieldGraph::GetMaxPath(TKindOfNet kind, const std::vector<std::uint8_t>& selected,
                                   int m) {
    std::vector<int> positions;
    // Only the value 1 selects: 1,0,2,1 gives the positions 0 and 3.
    for (std::size_t pos = 0; pos < selected.size(); ++pos)
        if (selected[pos] == 1) positions.push_back(static_cast<int>(pos));
    return GetMaxPath(kind, positions, m);
}

int TNetDataFieldGraph::GetMaxPath(TKindOfNet kind, const std::vector<int>& positions, int m) {
    // The floor of the result: 1 is also returned for other net kinds, an unknown module or an
    // empty selection.
    int result = 1;
    const TModuls* modul = GetobjModulByIndx(m);
    if (kind != knPRAP || !modul) return result;
    for (const int pos : positions) {
        if (pos < 0 || pos >= modul->Transitions->Count()) continue;
        const TNetOperation* op = modul->GetNetOperation(pos);
        if (!op) continue;
        if (op->StabilityPaths->Count() == 0) {
            DoOnStatusInformation(flError, "[Error] Stability Path  of Source (" +
                                               IntToStr(op->OpNr) + ") not defined");
            // Skips the whole operation, so its destination paths do not count towards the maximum
            // either. A destination without paths, below, is skipped alone.
            continue;
        }
        for (int s = 0; s < op->StabilityPaths->Count(); ++s)
            result = std::max(result, op->StabilityPaths->GetPath(s)->Count());
        for (int k = 0; k < op->Destinations->Count(); ++k) {
            const TDestOpEntry& dest = *op->Destinations->GetDestOpEntry(k);
            if (dest.Paths->Count() == 0) {
                DoOnStatusInformation(flError, "[Error] Path (" + IntToStr(dest.OpNr) +
                                                   ") from Source (" + IntToStr(op->OpNr) +
                                                   ") not defined");
                continue;
            }
            for (int p = 0; p < dest.Paths->Count(); ++p)
                result = std::max(result, dest.Paths->GetPath(p)->Count());
        }
    }
    return result;
}

std::unique_ptr<TIntegerList> TNetDataFieldGraph::AllTargets(int m, std::int32_t id,
                                                             const TIntegerList& conditions) const {
    // The result is never nullptr; an unknown operation or an empty condition list gives an empty
    // list.
    auto targets = std::make_unique<TIntegerList>();
    const TNetOperation* op = GetobjOperationByIndx(m, GetobjOperationIndx(m, id));
    if (!op || conditions.Count() == 0) return targets;
    auto holds = [&conditions](const TPathList& paths) {
        for (int p = 0; p < paths.Count(); ++p)
            if (paths.GetPath(p)->ContainsEqualParts(&conditions)) return true;
        return false;
    };
    // The operation itself comes first if one of its stability paths matches, then the
    // destinations in their order. foundDestinationProcVar compares results as text, so this order
    // matters.
    if (holds(*op->StabilityPaths)) targets->Add(id);
    for (int k = 0; k < op->Destinations->Count(); ++k) {
        const TDestOpEntry& dest = *op->Destinations->GetDestOpEntry(k);
        if (holds(*dest.Paths)) targets->Add(dest.OpNr);
    }
    return targets;
}

// Tells whether adding condition b to -a leaves the targets of t2's operation unchanged; two empty
// target lists also count as unchanged. The look-up is fixed to module 0.
bool TNetDataFieldGraph::foundDestinationProcVar(std::int32_t a, std::int32_t b,
                                                 const TIntegerList& conditions,
                                                 const TNetTransitionRef& t1,
                                                 const TNetTransitionRef& t2,
                                                 const TNetTransitionRef& t3) const {
    if (t1.GetFieldID() != t3.GetFieldID()) return false;
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    // Object number 10012 means operation 12. The subtraction is done in 64 bits because a very
    // low object number would overflow 32; the lowest 32-bit value of a is refused below since -a
    // would not fit.
    const std::int64_t n = static_cast<std::int64_t>(t2.GetObjNr()) - 10000;
    // b names a condition from 1; outside the list (or values without a
    // 32-bit negation) there is nothing to compare.
    if (n < lowest || a == lowest || b < 1 || b > conditions.Count()) return false;
    TIntegerList c1;
    c1.Add(-a);
    TIntegerList c2;
    // b counts from 1 and the list from 0. With a = 3, b = 2 and the conditions 5,-7, c1 holds -3
    // and c2 holds -7 and -3.
    c2.Add(conditions.GetValue(b - 1));
    c2.Add(-a);
    const auto r1 = AllTargets(0, static_cast<std::int32_t>(n), c1);
    const auto r2 = AllTargets(0, static_cast<std::int32_t>(n), c2);
    return r1->Count() == r2->Count() && r1->GetValuesAsString() == r2->GetValuesAsString();
}

}  // namespace zelk
