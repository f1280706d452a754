// The condition paths of a PRAP condition: from the condition along its
// "Y" and "N" edges, through connectors, to the next operations.

#include "neteditor/elements/net_edge.h"
#include "neteditor/elements/net_nodes.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace zelk {

// A repeated number is noted and reported but still appended, so the path shows the repetition.
void TNetPlace::AppendToPath(TPath& path, std::int32_t number, const TOnRepeat& onRepeat) {
    if (path.has(number)) {
        FRepeatedNumber = number;
        if (onRepeat) onRepeat(this);
    }
    path.Add(number);
}

// Depth-first search, mutually recursive with FollowTarget. Each path added to paths has its entry
// at the same position in targets: an operation's number, -1 for an open edge or -2 for a repeated
// condition. True means something is amiss on this condition or further along.
bool TNetPlace::GetPathInfo(const TPath& path, TPathList& paths, TIntegerList& targets,
                            const TKanteByNumber& edgeByNumber, const TOnRepeat& onRepeat,
                            const TConnectorByNumber& connectors) {
    TPath cur(path);
    const std::int32_t n = FObjNr;
    bool yes = true, no = true;
    std::vector<TNetEdge*> edges;
    for (int i = 0; i < PostLines.Count() && i < 2; ++i) {
        const std::int32_t number = PostLines.GetValue(i);
        if (number < 0 || !edgeByNumber) continue;
        TNetEdge* edge = edgeByNumber(number);
        if (!edge) continue;
        edges.push_back(edge);
        // Each edge flips its flag, so only one inhibit edge plus one other leaves both false. Two
        // inhibit edges turn yes off and on again, and a lone edge leaves the other flag true;
        // both give a true result.
        if (edge->IsInhibit) yes = !yes;
        else no = !no;
    }
    bool result = yes || no;
    const auto signedNumber = [n](const TNetEdge* edge) { return edge->IsInhibit ? n : -n; };

    // An edge without a target still yields a path, but does not by itself make the result true;
    // callers have to look for the -1.
    for (TNetEdge* edge : edges) {
        if (edge->GetPostObject()) continue;
        auto dangling = std::make_unique<TPath>(cur);
        AppendToPath(*dangling, signedNumber(edge), onRepeat);
        paths.Add(std::move(dangling));
        targets.Add(-1);
    }
    // Either sign counts as a visit. Returning here ends the recursion when conditions form a
    // loop.
    if (cur.has(n) || cur.has(-n)) {
        auto repeated = std::make_unique<TPath>(cur);
        repeated->Add(n);
        paths.Add(std::move(repeated));
        targets.Add(-2);
        return true;
    }
    for (TNetEdge* edge : edges) {
        TNetObject* post = edge->GetPostObject();
        if (!post) continue;
        if (FollowTarget(post, signedNumber(edge), cur, paths, targets, edgeByNumber, onRepeat,
                         connectors))
            result = true;
    }
    return result;
}

bool TNetPlace::FollowTarget(TNetObject* target, std::int32_t signedNumber, TPath& cur,
                             TPathList& paths, TIntegerList& targets,
                             const TKanteByNumber& edgeByNumber, const TOnRepeat& onRepeat,
                             const TConnectorByNumber& connectors) {
    // cur is shared by this condition's edges, so the number an earlier edge left must go first.
    // For condition 7 with cur 5, a Y edge to another condition leaves 5, 7; the N edge strips the
    // 7 and appends -7, giving 5, -7.
    if (cur.Count() > 0 && std::abs(cur.GetValue(cur.Count() - 1)) == std::abs(FObjNr))
        cur.Delete(cur.Count() - 1);
    if (auto* operation = dynamic_cast<TNetTransition*>(target)) {
        auto found = std::make_unique<TPath>(cur);
        AppendToPath(*found, signedNumber, onRepeat);
        paths.Add(std::move(found));
        targets.Add(operation->GetObjNr());
        return false;
    }
    if (auto* condition = dynamic_cast<TNetPlace*>(target)) {
        AppendToPath(cur, signedNumber, onRepeat);
        return condition->GetPathInfo(cur, paths, targets, edgeByNumber, onRepeat, connectors);
    }
    auto* connector = dynamic_cast<TNetConnector*>(target);
    if (!connector || connector->OpponentNr <= 0) return false;
    // A partner that is no connector leads nowhere, as one without successors.
    TNetConnector* opposite = connectors ? connectors(connector->OpponentNr) : nullptr;
    if (!opposite || opposite->PostObjects.Count() == 0) return true;
    bool result = false;
    for (int i = 0; i < opposite->PostObjects.Count(); ++i) {
        TNetObject* next = opposite->PostObjects.GetItem(i);
        // Connectors behind the partner are skipped, so connectors cannot send the search round in
        // circles.
        if (!dynamic_cast<TNetPlace*>(next) && !dynamic_cast<TNetTransition*>(next)) continue;
        if (FollowTarget(next, signedNumber, cur, paths, targets, edgeByNumber, onRepeat,
                         connectors))
            result = true;
    }
    return result;
}

}  // namespace zelk
