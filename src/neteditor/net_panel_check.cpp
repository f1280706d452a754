// The net check of a PRAP drawing: conditions branching into Yes and No,
// operations followed by one condition, the launch operation, stability
// paths, strong connectivity of the operations and the model's cycle
// analysis. Every finding is a status line; faulty elements are selected.

#include "neteditor/net_panel.h"

#include "netmodel/net_data_field_graph.h"
#include "shared/format.h"
#include "shared/inter_field.h"
#include "shared/user_interaction.h"

#include <algorithm>
#include <string>
#include <vector>

namespace zelk {

namespace {

// The operations an operation's paths reach (object numbers, or the markers
// -1 and -2), each once.
struct TSuccessors {
    // The object number of the operation itself, with OperationNumberBase included.
    std::int32_t Start = 0;
    // In the order found; the first entry matters most, as the walk follows only first successors
    // beyond the start.
    std::vector<std::int32_t> Reached;
};

bool Holds(const std::vector<std::int32_t>& values, std::int32_t value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Keeps the insertion order, which the walk relies on when it asks for the first successor.
void AddOnce(std::vector<std::int32_t>& values, std::int32_t value) {
    if (!Holds(values, value)) values.push_back(value);
}

// The walk of the strong connectivity test over the successor table: the
// set of operations found connected. False when an operation's first
// successor is a marker.
bool ConnectedOperations(const std::vector<TSuccessors>& table,
                         std::vector<std::int32_t>& connected) {
    const auto successorsOf = [&](std::int32_t value) -> const std::vector<std::int32_t>* {
        for (const TSuccessors& s : table)
            if (s.Start == value) return &s.Reached;
        return nullptr;
    };
    // A value without entry has no successors.
    const auto firstSuccessor = [&](std::int32_t value) {
        const std::vector<std::int32_t>* next = successorsOf(value);
        // The 0 acts as a dead end: it has no entry, so its own successor is 0 again, and the next
        // step treats it as a loop that misses S and drops the trail.
        return next && !next->empty() ? next->front() : 0;
    };
    // Differs from the markers -1 and -2, so it cannot be mistaken for a value taken from the
    // table.
    constexpr std::int32_t Restart = -3;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::int32_t S = table[i].Start;
        // A copy, because the walk uses it up while the table must stay whole for later lookups.
        std::vector<std::int32_t> rest = table[i].Reached;
        std::vector<std::int32_t> trail;
        // Requires a non-empty rest. The first call relies on the table holding no entry without a
        // successor; the later ones come after a test for empty.
        const auto take = [&] {
            const std::int32_t v = rest.front();
            rest.erase(rest.begin());
            return v;
        };
        // Accepts S and everything on the trail as connected, then empties the trail, so a
        // repeated call adds nothing new.
        const auto commit = [&] {
            AddOnce(connected, S);
            for (std::int32_t t : trail) AddOnce(connected, t);
            trail.clear();
        };
        std::int32_t cur = take();
        if (cur < OperationNumberBase) return false;
        // Each step takes a value from the rest or adds one to the trail:
        // the walk ends within the sizes of both.
        const std::size_t bound = 4 * (table[i].Reached.size() + table.size() + 2);
        for (std::size_t step = 0; step < bound; ++step) {
            if (cur == S || cur == Restart) {
                if (rest.empty()) {
                    commit();
                    break;
                }
                // Only the first return to S has to be committed here; once S is connected, the
                // step that leads back to it commits the trail itself.
                if (cur == S && !Holds(connected, S)) commit();
                cur = take();
                if (Holds(connected, cur)) {
                    commit();
                    break;
                }
                AddOnce(trail, cur);
                cur = firstSuccessor(cur);
                if (cur == S) commit();
            } else if (Holds(connected, cur)) {
                if (rest.empty()) {
                    commit();
                    break;
                }
                cur = take();
            } else if (!Holds(trail, cur)) {
                trail.push_back(cur);
                cur = firstSuccessor(cur);
                // Reaching an accepted operation is as good as reaching S, so the trail is
                // accepted at once.
                if (Holds(connected, cur)) {
                    commit();
                    if (rest.empty()) break;
                    cur = take();
                }
            } else {
                // A loop that does not pass S.
                if (i > 0) {
                    const std::vector<std::int32_t>* next = successorsOf(cur);
                    for (std::size_t j = 0; j < i; ++j)
                        if (next && Holds(*next, table[j].Start)) commit();
                }
                // Whatever was not committed above is discarded, and the walk goes on with the
                // next successor of S, if there is one.
                trail.clear();
                if (rest.empty()) break;
                cur = Restart;
            }
        }
    }
    return true;
}

}  // namespace

bool TNetPanel::CheckGraph() { return GetGraphIsCorrect(); }

// The check button turns the complete check on and runs it, leaving the outcome to the status
// lines; any other tag only turns the flag off.
void TNetPanel::DoOnCheckChange(std::int32_t Tag) {
    if (Tag == CheckButtonTag) {
        EditState.CompleteCheck = true;
        GetGraphIsCorrect();
    } else {
        EditState.CompleteCheck = false;
    }
}

// Runs in stages: launch operation, conditions, operations, then paths and connectivity, and
// finally the model's cycle analysis. The conditions and operations are examined even after an
// earlier failure, so one run reports as many findings as it can. The path search needs all of
// those stages passed, and the cycle analysis needs a result that is still true.
bool TNetPanel::GetGraphIsCorrect() {
    // A named object, so it lasts until the function returns, on the early returns too.
    const TBusyCursor busy;
    // Reset for each run, because the closing test turns a set flag into a failed check.
    EditState.CheckError = false;
    const auto info = [this](const std::string& text) { DoOnStatusInformation(flInfo, text); };
    const auto error = [this](const std::string& text) { DoOnStatusInformation(flError, text); };
    info("[CHECK] Graph Checking...");
    info("[CHECK] Object Reading...");
    TNetDataFieldGraph* model = Model();
    if (!model) {
        info("[CHECK] No Net-Interface found...");
        return false;
    }
    // The drawing goes into the model first, since the cycle analysis at the end works on the
    // model and not on the drawing.
    GraphicNet2IntModel();
    model->WriteDataFieldGraph();
    TNetDrawing& d = *FDrawing;
    const auto mark = [this](TNetObject& element) {
        // An element already selected is not counted again, so one with several findings raises
        // the selection count by one at most.
        if (element.GetSelected()) return;
        element.Select();
        ++EditState.SelectionCount;
    };

    // Starts as false and becomes true only with a launch operation; after that it can only fall
    // back.
    bool result = false;
    std::int32_t launch = -1;
    const TNetTransition* launcher = nullptr;
    // Stops at the first initial operation; further ones are not looked for.
    for (int i = 0; i < d.Transitions.Count() && !launcher; ++i)
        if (d.Transitions.GetItem(i)->GetFieldType() == ft_Initial_Operation)
            launcher = d.Transitions.GetItem(i);
    if (!launcher) {
        error("[ERROR] No Launch Operation found");
    } else {
        // Kept without the number base. An object number of OperationNumberBase + 3 gives 3, and
        // the path search below adds the base again before comparing.
        launch = launcher->GetAncestor() ? launcher->GetAncestor()->ID()
                                         : launcher->GetObjNr() - OperationNumberBase;
        result = true;
        info("[CHECK] Launch Operation No. " + IntToStr(launch) + " found.");
    }

    for (int i = 0; i < d.Places.Count(); ++i) {
        TNetPlace& p = *d.Places.GetItem(i);
        const std::string who = "(" + p.GetObjName() + ") (" + IntToStr(p.GetObjNr()) + ")";
        const int posts = p.PostObjects.Count(), lines = p.PostLines.Count();
        if (posts != 2) {
            // Two edges without two successor objects get a message of their own, which asks the
            // user to connect the object anew.
            if (lines == 2)
                error("[ERROR] This Error should never happend! " + who + " has " +
                      IntToStr(posts) + " Post-Objects!" +
                      "(2 Postlines are found!, Please uncouple the Object and connect once more!)");
            else
                error("[ERROR] " + who + " has " + IntToStr(posts) + " Post-Objects!" +
                      "(2 Postobjects are expected)");
            mark(p);
            result = false;
        } else if (lines == 2) {
            const TNetEdge* a = d.Edges.FindObject(p.PostLines.GetValue(0));
            const TNetEdge* b = d.Edges.FindObject(p.PostLines.GetValue(1));
            // One edge must be inhibiting and the other not, as they stand for Yes and No; two of
            // the same kind are an error. If an edge cannot be found, the comparison is skipped.
            if (a && b && a->IsInhibit == b->IsInhibit) {
                error("[ERROR] For (" + p.GetObjName() + " ) (" + IntToStr(p.GetObjNr()) + ")" +
                      " Post-Edges have to be a different " + "Meaning (Yes and No)!");
                mark(p);
                result = false;
            }
        } else {
            error("[ERROR] For (" + p.GetObjName() + ")(" + IntToStr(p.GetObjNr()) + ")" +
                  (lines < 2 ? " not all Post-Edges exist yet!" : " too many Post-Edges exist!"));
            mark(p);
            result = false;
        }
        // Tested apart from the branch tests, so one condition can produce two findings.
        if (p.PreObjects.Count() == 0) {
            error("[ERROR] Transition (" + p.GetObjName() + ")(" + IntToStr(p.GetObjNr()) + ")" +
                  " has no Predecessor!");
            result = false;
        }
    }
    if (result) info("[CHECK] Process Variable passed...");
    for (int i = 0; i < d.Transitions.Count(); ++i) {
        TNetTransition& t = *d.Transitions.GetItem(i);
        // Passing this for all operations is what allows the path search below to take successor 0
        // without a test.
        if (t.PostObjects.Count() == 1) continue;
        error("[ERROR]  After (" + t.GetObjName() + ")(" +
              IntToStr(t.GetObjNr() - OperationNumberBase) + ") a Process Variable is required!");
        mark(t);
        result = false;
    }

    if (result) {
        std::vector<TSuccessors> table;
        for (int i = 0; i < d.Transitions.Count(); ++i) {
            TNetTransition& t = *d.Transitions.GetItem(i);
            const std::int32_t n = t.GetObjNr() - OperationNumberBase;
            TPathList paths;
            TIntegerList targets;
            bool unclear = false;
            RunPathSearch(*t.PostObjects.GetItem(0), paths, targets, unclear);
            bool toLaunch = false, stable = false;
            for (int k = 0; k < targets.Count(); ++k) {
                const std::int32_t v = targets.GetValue(k);
                if (v == launch + OperationNumberBase) toLaunch = true;
                // The operation's own number proves its stability path and stays out of the table,
                // so S never appears among its own successors.
                if (v == t.GetObjNr()) {
                    stable = true;
                    continue;
                }
                auto entry = std::find_if(table.begin(), table.end(), [&](const TSuccessors& s) {
                    return s.Start == t.GetObjNr();
                });
                // An entry is created only together with its first target, so Reached is never
                // empty when the walk starts. The iterator is fetched again because push_back may
                // move the elements.
                if (entry == table.end()) {
                    table.push_back({t.GetObjNr(), {}});
                    entry = table.end() - 1;
                }
                AddOnce(entry->Reached, v);
            }
            // For the launch operation itself such a path is merely its stability path, so no hint
            // is given.
            if (toLaunch && n != launch)
                DoOnStatusInformation(flHint, "[HINT] For Operation \"" + t.GetObjName() +
                                                  "\", (No." + IntToStr(n) + ")," +
                                                  " a direct Path to the Launch Operation No." +
                                                  IntToStr(launch) + " exists.");
            // The loop continues after this, so every operation without a stability path is named,
            // and connectivity is still tested.
            if (!stable) {
                error("[ERROR] For Operation No." + IntToStr(n) + " no Stability Path exists.");
                result = false;
            }
            for (int k = 0; k < paths.Count(); ++k) CorrectPathID(paths.GetPath(k));
        }

        std::vector<std::int32_t> connected;
        if (!ConnectedOperations(table, connected)) {
            error("[ERROR] Graph is not correct!");
            return false;
        }
        if (connected.size() == table.size()) {
            DoOnStatusInformation(flHint, "[HINT] The PRAP is strongly connected.");
        } else {
            result = false;
            std::vector<std::int32_t> left;
            // The larger side decides what is listed. With A and B in the table and only A
            // connected, B is named; if more values are connected than the table has entries,
            // those without an entry are named.
            if (connected.size() < table.size()) {
                for (const TSuccessors& s : table)
                    if (!Holds(connected, s.Start)) left.push_back(s.Start);
            } else {
                for (std::int32_t c : connected)
                    if (std::none_of(table.begin(), table.end(),
                                     [c](const TSuccessors& s) { return s.Start == c; }))
                        left.push_back(c);
            }
            std::string list;
            // A single number is brought into a readable range: OperationNumberBase + 7 shows as
            // 7, and a negative difference loses its sign. Several numbers are only reduced by the
            // base, so 2 and 5 give "2,5".
            if (left.size() == 1) {
                std::int32_t v = left.front() - OperationNumberBase;
                if (v < 0) v = -v;
                if (v > 9999) v -= OperationNumberBase;
                list = IntToStr(v);
            } else {
                for (std::size_t k = 0; k < left.size(); ++k)
                    list += (k ? "," : "") + IntToStr(left[k] - OperationNumberBase);
            }
            error("[ERROR] The PRAP is not strongly connected, with regard to Operation(s): " +
                  list);
        }
    }

    EditState.CompleteCheck = true;
    if (result) {
        // Passes as success unless GetCycles changes it, since flInfo leads to the success
        // message.
        TGraphFlags kind = flInfo;
        model->GetCycles(0, kind);
        switch (kind) {
            case flInfo:
            case flClear: DoOnStatusInformation(kind, "[INFO] !! CHECK SUCCESSFULLY PASSED !!"); break;
            // A warning leaves the result true; only flError makes the check fail here.
            case flWarning:
                DoOnStatusInformation(flWarning,
                                      "[WARNING] Graph may be incorrect! Look for a Run Through.");
                break;
            case flError:
                result = false;
                error("[ERROR] !! CHECK PASSED WITH ERRORS !! Look above this message or in "
                      "COMPILER NOTES.");
                break;
            default: break;
        }
    }
    // An error flag set during the run outweighs a good result, so the check can still fail after
    // the success message.
    if (!result || EditState.CheckError) {
        result = false;
        error("[ERROR] Graph is not correct!");
    }
    // Comes last, when all faulty elements have been marked and the count is final.
    ShowSelectionCount();
    return result;
}

}  // namespace zelk
