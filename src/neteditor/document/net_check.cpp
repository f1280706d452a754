// The net check of a PRAP drawing: conditions branching into Yes and No,
// operations followed by one condition, the launch operation, stability
// paths, strong connectivity of the operations and the model's cycle
// analysis. Every finding is a status line; faulty elements are selected.

#include "neteditor/document/net_model_link.h"

#include "netmodel/net_data_field_graph.h"
#include "shared/controller/inter_field.h"
#include "shared/format.h"
#include "shared/interaction/user_interaction.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace zelk {

namespace {

// The operations of the drawing (object numbers, in list order) joined by
// the operations their paths reach, the launch operation included.
class TOperationGraph {
public:
    // Gives each distinct object number the next free position. emplace refuses a number seen
    // before, so a duplicate takes no second slot: 11, 12, 11 give the positions 0 and 1.
    explicit TOperationGraph(const TTransitionList& transitions) {
        for (int i = 0; i < transitions.Count(); ++i) {
            const std::int32_t number = transitions.GetItem(i)->GetObjNr();
            if (FIndex.emplace(number, FNumbers.size()).second) FNumbers.push_back(number);
        }
        // Sized once the numbers are known, so that a position from FIndex is a valid row in both
        // tables; an operation without links keeps an empty row.
        FNext.resize(FNumbers.size());
        FBack.resize(FNumbers.size());
    }
    // Records a path in both directions. Numbers outside the index, such as the -1 and -2 of a
    // path without an operation at its end, drop out here, and so do links of an operation to
    // itself, which add nothing to reachability. Repeated links are harmless, as Reach passes over
    // operations already seen.
    void Link(std::int32_t from, std::int32_t to) {
        const auto a = FIndex.find(from), b = FIndex.find(to);
        if (a == FIndex.end() || b == FIndex.end() || a->second == b->second) return;
        FNext[a->second].push_back(b->second);
        FBack[b->second].push_back(a->second);
    }
    // The operations that do not both reach the launch operation and are
    // reached from it, in list order.
    std::vector<std::int32_t> LeftOut(std::int32_t launch) const {
        std::vector<std::int32_t> left;
        const auto at = FIndex.find(launch);
        if (at == FIndex.end()) return FNumbers;
        // The second walk follows the links backwards and so finds the operations that lead to the
        // launch operation. With launch A and the links A to B, B to A and A to C, the first walk
        // sees A, B and C, the second A and B: C is left out.
        const std::vector<bool> from = Reach(at->second, FNext), to = Reach(at->second, FBack);
        for (std::size_t i = 0; i < FNumbers.size(); ++i)
            if (!from[i] || !to[i]) left.push_back(FNumbers[i]);
        return left;
    }

private:
    using TLinks = std::vector<std::vector<std::size_t>>;
    // Depth-first walk with its own stack instead of recursion. The start counts as reached, which
    // is why LeftOut does not list the launch operation itself.
    std::vector<bool> Reach(std::size_t start, const TLinks& links) const {
        std::vector<bool> seen(FNumbers.size(), false);
        std::vector<std::size_t> open{start};
        seen[start] = true;
        while (!open.empty()) {
            const std::size_t k = open.back();
            open.pop_back();
            for (const std::size_t next : links[k])
                if (!seen[next]) {
                    // Marked when pushed, not when popped: an operation enters the stack at most
                    // once, so loops end.
                    seen[next] = true;
                    open.push_back(next);
                }
        }
        return seen;
    }

    std::vector<std::int32_t> FNumbers;
    std::unordered_map<std::int32_t, std::size_t> FIndex;
    TLinks FNext;
    TLinks FBack;
};

}  // namespace

bool TNetModelLink::CheckGraph() { return GetGraphIsCorrect(); }

void TNetModelLink::DoOnCheckChange(std::int32_t Tag) {
    if (Tag == CheckButtonTag) {
        // Set ahead of the run because GetGraphIsCorrect sets the flag itself only near its end
        // and leaves it untouched at its two early returns.
        FState.CompleteCheck = true;
        GetGraphIsCorrect();
    } else {
        FState.CompleteCheck = false;
    }
}

// Works in stages: rules for the single places and transitions, then the path search if those
// passed, then the model's cycle analysis. A finding does not stop the stage it belongs to, so one
// run can report several, while result carries the verdict on.
bool TNetModelLink::GetGraphIsCorrect() {
    const TBusyCursor busy;
    FHost.FindingsRenewed();
    // Cleared before the model is written and read again in the last test, so an error flagged
    // there during the run fails the check even when result is still true.
    FState.CheckError = false;
    const auto info = [this](const std::string& text) { FDocument.DoOnStatusInformation(flInfo, text); };
    const auto error = [this](const std::string& text) { FDocument.DoOnStatusInformation(flError, text); };
    info("[CHECK] Graph Checking...");
    info("[CHECK] Object Reading...");
    TNetDataFieldGraph* model = FDocument.Model();
    if (!model) {
        info("[CHECK] No Net-Interface found...");
        return false;
    }
    GraphicNet2IntModel();
    model->WriteDataFieldGraph();
    TNetDrawing& d = Drawing();
    const auto mark = [this](TNetObject& element) {
        if (element.GetSelected()) return;
        element.Select();
        ++FState.SelectionCount;
    };

    bool result = false;
    // The launch operation's number as the messages show it, without OperationNumberBase; object
    // numbers in the drawing include the base.
    std::int32_t launch = -1;
    const TNetTransition* launcher = nullptr;
    for (int i = 0; i < d.Transitions.Count() && !launcher; ++i)
        if (d.Transitions.GetItem(i)->GetFieldType() == ft_Initial_Operation)
            launcher = d.Transitions.GetItem(i);
    if (!launcher) {
        error("[ERROR] No Launch Operation found");
    } else {
        launch = launcher->GetAncestor() ? launcher->GetAncestor()->ID()
                                         : launcher->GetObjNr() - OperationNumberBase;
        result = true;
        info("[CHECK] Launch Operation No. " + IntToStr(launch) + " found.");
    }

    for (int i = 0; i < d.Places.Count(); ++i) {
        TNetPlace& p = *d.Places.GetItem(i);
        const std::string who = "(" + p.GetObjName() + ") (" + IntToStr(p.GetObjNr()) + ")";
        const int posts = p.PostObjects.Count(), lines = p.PostLines.Count();
        // Post-objects are tested before post-lines, and the Yes and No comparison needs two of
        // both, so a place gets at most one message from this chain. With two objects, one line
        // reads as "not all" and three as "too many".
        if (posts != 2) {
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
            // Equal flags mean two Yes or two No branches. When an edge number finds no edge, the
            // comparison is skipped.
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
        // Stands outside the chain above, so a place can be reported for its branches and for its
        // missing predecessor in the same run.
        if (p.PreObjects.Count() == 0) {
            error("[ERROR] Transition (" + p.GetObjName() + ")(" + IntToStr(p.GetObjNr()) + ")" +
                  " has no Predecessor!");
            result = false;
        }
    }
    if (result) info("[CHECK] Process Variable passed...");
    for (int i = 0; i < d.Transitions.Count(); ++i) {
        TNetTransition& t = *d.Transitions.GetItem(i);
        if (t.PostObjects.Count() == 1) continue;
        error("[ERROR]  After (" + t.GetObjName() + ")(" +
              IntToStr(t.GetObjNr() - OperationNumberBase) + ") a Process Variable is required!");
        mark(t);
        result = false;
    }

    // A true result guarantees two things used below without a test: launcher is set, and every
    // transition has its one post-object for GetItem(0).
    if (result) {
        // The operations joined by every path between them, and whether a
        // path ends without an operation (-1: an edge leading nowhere, -2: a
        // loop of conditions).
        TOperationGraph graph(d.Transitions);
        // Kept apart from result, so that the loop goes on and reports on the remaining operations
        // before the check ends.
        bool leadsNowhere = false;
        for (int i = 0; i < d.Transitions.Count(); ++i) {
            TNetTransition& t = *d.Transitions.GetItem(i);
            const std::int32_t n = t.GetObjNr() - OperationNumberBase;
            TPathList paths;
            TIntegerList targets;
            bool unclear = false;
            RunPathSearch(*t.PostObjects.GetItem(0), paths, targets, unclear);
            bool toLaunch = false, stable = false;
            // Targets are object numbers with the base included. For operation 3 with launch 1 and
            // the targets base + 1 and base + 3, toLaunch and stable both become true: the first
            // leads to a hint, the second meets the rule that some path must return to its own
            // operation.
            for (int k = 0; k < targets.Count(); ++k) {
                const std::int32_t v = targets.GetValue(k);
                graph.Link(t.GetObjNr(), v);
                if (v == launch + OperationNumberBase) toLaunch = true;
                if (v == t.GetObjNr()) stable = true;
                if (v < OperationNumberBase) leadsNowhere = true;
            }
            if (toLaunch && n != launch)
                FDocument.DoOnStatusInformation(flHint, "[HINT] For Operation \"" + t.GetObjName() +
                                                  "\", (No." + IntToStr(n) + ")," +
                                                  " a direct Path to the Launch Operation No." +
                                                  IntToStr(launch) + " exists.");
            // Decided from the targets, because Link leaves out self-links and the graph could not
            // tell.
            if (!stable) {
                error("[ERROR] For Operation No." + IntToStr(n) + " no Stability Path exists.");
                result = false;
            }
            for (int k = 0; k < paths.Count(); ++k) CorrectPathID(paths.GetPath(k));
        }

        // A path that ends without an operation ends the check.
        if (leadsNowhere) {
            error("[ERROR] Graph is not correct!");
            return false;
        }
        // Strongly connected: every operation is reached from the launch
        // operation and reaches it.
        const std::vector<std::int32_t> left = graph.LeftOut(launcher->GetObjNr());
        // A launch operation that stands alone passes too, since it counts as reached from itself.
        if (left.empty()) {
            FDocument.DoOnStatusInformation(flHint, "[HINT] The PRAP is strongly connected.");
        } else {
            result = false;
            std::string list;
            for (std::size_t k = 0; k < left.size(); ++k)
                list += (k ? "," : "") + IntToStr(left[k] - OperationNumberBase);
            error("[ERROR] The PRAP is not strongly connected, with regard to Operation(s): " +
                  list);
        }
    }

    // Tells that the run came to its end, whatever the verdict.
    FState.CompleteCheck = true;
    if (result) {
        // Starts as flInfo, so a cycle analysis that leaves it alone counts as passed.
        TGraphFlags kind = flInfo;
        model->GetCycles(0, kind);
        switch (kind) {
            case flInfo:
            case flClear: FDocument.DoOnStatusInformation(kind, "[INFO] !! CHECK SUCCESSFULLY PASSED !!"); break;
            // A warning leaves result true; of the outcomes named here, flError alone turns it
            // false.
            case flWarning:
                FDocument.DoOnStatusInformation(flWarning,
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
    if (!result || FState.CheckError) {
        result = false;
        error("[ERROR] Graph is not correct!");
    }
    FHost.ShowSelectionCount();
    return result;
}

}  // namespace zelk
