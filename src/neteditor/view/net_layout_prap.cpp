// The PRAP layout from the net model: one transition per operation, one
// place per use of a condition along the stability and transition paths,
// laid out in layers below the condition chains that lead to them, the
// edges with their Yes/No meanings.

#include "neteditor/view/net_layout.h"

#include "netmodel/net_data_field_graph.h"
#include "shared/controller/inter_field.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/interaction/user_interaction.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zelk {

namespace {

// Text of the ERangeError that transitionAt throws for a list index without a transition.
// GetPrapData catches it, shows it and puts the former drawing back.
constexpr const char* NetOperationNotDefined = "Net-Operation not defined!";

// Layout state of an operation.
enum TOperationState : std::uint8_t {
    // An operation is queued for a layer only while osUnreached and leaves that state at once, so
    // paths that lead back to earlier operations cannot make the layer loop run forever.
    // osDestination marks those already queued for the next layer while the current one is still
    // being worked on.
    osUnreached = 0, osCurrent = 1, osLaidOut = 2, osDestination = 3
};

// Adds the reference unless it is there or the list is full.
void Follow(TGraphicReferencList& list, TNetObject* node) {
    // A full list drops the node without a report, so a caller cannot take the link for granted
    // after the call.
    if (node && !list.has(node) && list.Count() < list.GetLimit()) list.Add(node);
}

// Null for a transition as well as for no node, so callers can test "an output that leads to
// another place" in one step.
TNetPlace* AsPlace(TNetObject* node) { return dynamic_cast<TNetPlace*>(node); }

}  // namespace

// What one PRAP layout works with.
struct TNetLayout::TPrapLayout {
    explicit TPrapLayout(TNetDataFieldGraph& model) : Model(model) {}

    // Held by reference: the model must outlive the layout state, which lives only for one
    // LayOutPrap call.
    TNetDataFieldGraph& Model;
    // Indexed like the drawing's transition list, not by operation number or model index.
    std::vector<std::uint8_t> State;
    // The next column of every row (plain integers: a row may hold any
    // number of elements).
    std::map<std::int32_t, std::int32_t> NextColumn;
    // The grid row of the current layer's operations. Entry i of a path goes to Row + i + 1, and
    // the next layer starts below the longest path.
    std::int32_t Row = 1;
    // The destination position last asked for.
    int LastDestination = 0;
    // ClassOfOperation points into these lists, so they must stay unchanged once that map is
    // filled.
    TIntListList Classes;
    // The class of each operation that has one.
    std::unordered_map<std::int32_t, const TIntegerList*> ClassOfOperation;
    // The places drawing each condition, in list order (no place leaves the
    // list while the chains are built).
    std::unordered_map<std::int32_t, std::vector<TNetPlace*>> Drawings;
    // The list index of each transition by its number.
    std::unordered_map<std::int32_t, int> TransitionIndex;

    // The first element of a row gets column 1, the next 2 and so on; the map then holds the
    // column after the last one taken. No element placed here gets column 0, which lets a position
    // of 0 mean "not placed yet".
    std::int32_t TakeColumn(std::int32_t row) {
        auto [it, added] = NextColumn.try_emplace(row, 1);
        return it->second++;
    }
    // The class of mutually exclusive operations holding the operation; null
    // when none.
    const TIntegerList* ClassOf(std::int32_t number) const {
        const auto found = ClassOfOperation.find(number);
        return found == ClassOfOperation.end() ? nullptr : found->second;
    }
    // Each new place has to pass through here, or LastDrawing and the search for a class head's
    // place will not see it. A place without an ancestor has no condition to be listed under and
    // is left out.
    void Drawn(TNetPlace* place) {
        if (place && place->GetAncestor()) Drawings[place->GetAncestor()->ID()].push_back(place);
    }
    // Asking for an unknown condition adds an empty entry, so the reference returned is good in
    // either case. It shows the live list: a later copy of the same condition appears in it.
    const std::vector<TNetPlace*>& DrawingsOf(std::int32_t id) {
        return Drawings[id];
    }
    // The last place drawing the condition; null if none.
    TNetPlace* LastDrawing(std::int32_t id) {
        const std::vector<TNetPlace*>& drawings = DrawingsOf(id);
        return drawings.empty() ? nullptr : drawings.back();
    }
    // The list index of the transition with that number, -1 if none.
    int IndexOfTransition(std::int32_t number) const {
        const auto found = TransitionIndex.find(number);
        return found == TransitionIndex.end() ? -1 : found->second;
    }

    // Once the places are final: the list index of each place.
    std::unordered_map<const TNetObject*, int> PlaceIndex;
    // The first place in list order that draws condition |id| and follows
    // node, while node's output is taken (its only output when it has one,
    // else output channel); null if none.
    TNetPlace* PlaceAfter(const TNetObject& node, std::int32_t id, std::int32_t channel) const {
        // The output only decides whether there is a way on at all; the place itself is looked for
        // among the followers. Since those stand in the order they were linked, the lowest list
        // index is compared to get the first in list order. Places missing from PlaceIndex are
        // passed over, so the index must be filled first.
        const bool single = node.OutputAccess().size() == 1;
        if (!node.GetOutputAccess(single ? 0 : channel)) return nullptr;
        TNetPlace* first = nullptr;
        int firstIndex = 0;
        for (int i = 0; i < node.PostObjects.Count(); ++i) {
            auto* place = dynamic_cast<TNetPlace*>(node.PostObjects.GetItem(i));
            if (!HasAncestorID(place, std::abs(id))) continue;
            const auto at = PlaceIndex.find(place);
            if (at == PlaceIndex.end() || (first && at->second >= firstIndex)) continue;
            first = place;
            firstIndex = at->second;
        }
        return first;
    }

    // The edges made, by their two ends (one edge per pair).
    struct TEndsHash {
        // The two ends are mixed unequally because the pair is directed: a plain XOR would give an
        // edge and its reverse the same hash.
        std::size_t operator()(const std::pair<const TNetObject*, const TNetObject*>& ends) const {
            const std::size_t a = std::hash<const TNetObject*>()(ends.first);
            return a ^ (std::hash<const TNetObject*>()(ends.second) + 0x9e3779b97f4a7c15ULL +
                        (a << 6) + (a >> 2));
        }
    };
    std::unordered_map<std::pair<const TNetObject*, const TNetObject*>, TNetEdge*, TEndsHash>
        EdgeOf;
    // Finds only the edge in the given direction; the one from to back to from is a different
    // entry.
    TNetEdge* EdgeBetween(const TNetObject* from, const TNetObject* to) const {
        const auto found = EdgeOf.find({from, to});
        return found == EdgeOf.end() ? nullptr : found->second;
    }
};

TNetDataFieldGraph::TRawData TNetLayout::GetInterfacePathLists(std::int32_t Number, TKindType Kind,
                                                              std::int32_t& Index) const {
    const TNetDataFieldGraph* model = FDocument.Model();
    if (!model) return {};
    TGraphicNodeType type;
    // Set in each case that goes on; the default returns before it could be read.
    switch (Kind) {
        case TI_operations: type = gntStabilityPath; break;
        case TI_destinations: type = gntTransitionPath; break;
        case TI_equivalence: type = gntEqual; break;
        case TI_all_conditions: type = gntAllConditions; break;
        case TI_first_condition: type = gntFirstCondition; break;
        default: return {};
    }
    return model->GetRawDataList(0, Number, type, Index);
}

// The copy is registered at once and so becomes the condition's last drawing, the one ChoosePlace
// tries first for the next use.
TNetPlace* TNetLayout::PrapCopy(TPrapLayout& layout, const TNetPlace& source) {
    TNetPlace* copy = Drawing().Places.CreateNewPlace(PaintBox(), source);
    layout.Drawn(copy);
    return copy;
}

// Decides whether entry i can share a place already drawn or needs a copy. The absolute value of
// an entry is the condition, its sign the answer: positive takes output 1, otherwise output 0. In
// the path 5, -7 the entry -7 is reached through output 1 of the place for 5 and leaves through
// its own output 0. Null only when the condition has no drawing.
TNetPlace* TNetLayout::ChoosePlace(TPrapLayout& layout, TNetTransition& S, TNetTransition& D,
                                  const TPath& path, int i, TNetPlace* prev) {
    const std::int32_t v = path.GetValue(i);
    TNetPlace* F = layout.LastDrawing(std::abs(v));
    if (!F) return nullptr;
    const bool prevSign = i > 0 && path.GetValue(i - 1) > 0;
    const bool ownSign = v > 0;
    const bool last = i == path.Count() - 1;
    // Paths of S that begin with the same condition share its place. A drawing without followers
    // is still free to use; one that belongs to another operation's chain is copied.
    if (i == 0) return F->PostObjects.Count() == 0 || S.PostObjects.has(F) ? F : PrapCopy(layout, *F);
    // With two followers prev has no room for a third, so the path goes along the place already on
    // the output it takes. If that output leads to a transition instead, the choice goes on below.
    if (prev && prev->PostObjects.Count() == 2)
        if (TNetPlace* next = AsPlace(prev->GetOutputAccess(prevSign))) return next;
    // Both answers of the last drawing are taken, so it can only be shared as it stands;
    // WrongPlace decides whether that fits this path, otherwise a copy starts with its own
    // outputs.
    if (F->GetOutputAccess(0) && F->GetOutputAccess(1)) {
        TNetPlace* place = F;
        return TPlaceList::WrongPlace(place, prev, ownSign, prevSign,
                                      layout.DrawingsOf(std::abs(v)))
                   ? PrapCopy(layout, *place)
                   : place;
    }
    // The answer this path needs is still open, so the drawing may be extended, unless
    // FoundNextPlace finds nothing that fits.
    if (!F->GetOutputAccess(ownSign)) {
        TNetPlace* next = AsPlace(TPlaceList::FoundNextPlace(F, prev, i, path, prevSign, &D));
        return next ? next : PrapCopy(layout, *F);
    }
    // From here the needed output is taken and the other one is open. The candidate is shared only
    // if what already follows it agrees with the rest of the path; stands stays false otherwise
    // and a copy is made.
    TNetPlace* choice = F;
    bool stands = false;
    // The last entry has to lead to the destination, so an output that ends at a place rather than
    // at a transition can never be shared here.
    if (last) {
        if (auto* target = dynamic_cast<TNetTransition*>(F->GetOutputAccess(ownSign))) {
            bool found = layout.Model.foundDestinationProcVar(v, i, path, *target, S, D);
            if (TNetPlace* chosen = AsPlace(TPlaceList::foundDestPlace(found, ownSign, F, prev)))
                choice = chosen;
            stands = found;
        }
    } else {
        // If the previous place already leads elsewhere for this answer, that follower is the
        // better candidate, since taking it adds no new link.
        if (prev)
            if (TNetPlace* other = AsPlace(prev->GetOutputAccess(prevSign)); other && other != F)
                choice = other;
        // Compares one step ahead: for the path 5, -7, 9 at entry 1, output 0 of the candidate
        // must lead to a drawing of condition 9.
        const TNetObject* successor = choice->GetOutputAccess(ownSign);
        stands = successor && successor->GetAncestor() &&
                 successor->GetAncestor()->ID() == std::abs(path.GetValue(i + 1));
    }
    return stands ? choice : PrapCopy(layout, *choice);
}

// Turns each path into a chain from S through one place per entry to D, linking both directions
// and the outputs as it goes. For stability paths S and D are the same operation, so the chain
// closes into a loop. The paths build on each other: places made for an earlier path may be shared
// by later ones, so their order affects the drawing.
void TNetLayout::BuildChains(TPrapLayout& layout, TNetTransition& S, TNetTransition& D,
                            const TPathList& paths) {
    for (int p = 0; p < paths.Count(); ++p) {
        const TPath& path = *paths.GetPath(p);
        TNetPlace* prev = nullptr;
        for (int i = 0; i < path.Count(); ++i) {
            TNetPlace* place = ChoosePlace(layout, S, D, path, i, prev);
            if (!place) {
                FDocument.DoOnStatusInformation(flHint, "Reference to an none-registered Process Variable");
                // The chain breaks here: the next entry gets no predecessor, and if the missing
                // entry is the last one, D is not linked to this path.
                prev = nullptr;
                continue;
            }
            const bool prevSign = i > 0 && path.GetValue(i - 1) > 0;
            TNetObject* before = i == 0 ? static_cast<TNetObject*>(&S) : prev;
            // A shared place that already follows prev keeps its link and output; only a new
            // follower sets the output for the previous entry's answer.
            if (i > 0 && prev && !prev->PostObjects.has(place)) {
                Follow(prev->PostObjects, place);
                prev->SetOutputAccess(prevSign, place);
            }
            // The last answer leads straight to the destination operation, for shared places too.
            if (i == path.Count() - 1) place->SetOutputAccess(path.GetValue(i) > 0, &D);
            if (i == 0 && !S.PostObjects.has(place)) {
                Follow(S.PostObjects, place);
                S.SetOutputAccess(0, place);
            }
            if (before) Follow(place->PreObjects, before);
            // Only a place not yet positioned gets a cell, so a shared place stays where its first
            // path put it. With the layer on row 1, entry 0 goes to row 2 and entry 2 to row 4,
            // each in the next free column.
            if (place->Position().X() == 0) {
                const std::int32_t row = layout.Row + i + 1;
                place->Position().SetX(layout.TakeColumn(row));
                place->Position().SetY(row);
            }
            // A shared place ends up with the operation that used it last. LayOutPrap looks for
            // this operation when it ties the other members of a class to the head's place.
            place->SetSourceOperation(&S);
            prev = place;
        }
        if (prev) {
            Follow(D.PreObjects, prev);
            Follow(prev->PostObjects, &D);
        }
    }
}

// Walks the drawn chain again and marks each edge with the answer that leads along it, so the
// edges must exist and the places be final. For the path 5, -7 the edge from 5 to 7 becomes Yes
// and the one from 7 to D becomes No; the edge leaving S gets no meaning here. The walk ends early
// at an entry whose place is not found.
void TNetLayout::SetMeaningsAlong(TPrapLayout& layout, TNetTransition& S, TNetTransition& D,
                                 const TPath& path) {
    if (path.Count() == 0) return;
    TNetObject* current = layout.PlaceAfter(S, path.GetValue(0), 2);
    if (!current) return;
    const auto mean = [&](TNetObject* from, TNetObject* to, bool yes) {
        if (TNetEdge* edge = layout.EdgeBetween(from, to)) edge->SetEdgeProp(yes);
        else FDocument.DoOnStatusInformation(flHint, "Found Edge to be inserted!");
    };
    // The edge into entry b carries the answer of entry b - 1, which also picks the output to
    // follow.
    for (int b = 1; b < path.Count() && current; ++b) {
        const bool yes = path.GetValue(b - 1) > 0;
        TNetObject* next = layout.PlaceAfter(*current, path.GetValue(b), yes ? 1 : 0);
        if (next) mean(current, next, yes);
        current = next;
    }
    if (current) mean(current, &D, path.GetValue(path.Count() - 1) > 0);
}

void TNetLayout::GetPrapData() {
    FHost.SetCheckError(false);
    FDocument.DoOnStatusInformation(flHint, "[Hint] START GetData");
    // Only reported; the layout goes on as PRAP whatever the document's kind.
    if (FDocument.NetKind() != knPRAP) FDocument.DoOnStatusInformation(flError, "[Error] Wrong Net Kind");
    // The layout builds a drawing of its own; the one shown goes only when
    // the new one is complete.
    std::unique_ptr<TNetDrawing> shown =
        FDocument.ReplaceDrawing(std::make_unique<TNetDrawing>());
    FDocument.DoOnStatusInformation(flHint, "[Hint] END of Step 1-1");
    TNetDataFieldGraph* model = FDocument.Model();
    if (!model || model->Lines().Count() == 0) {
        // The empty drawing stays in this case and the former one is destroyed on return, so the
        // edit state that refers to its elements has to go first.
        FHost.ForgetEditState();
        FView.Repaint();
        return;
    }
    try {
        LayOutPrap(*model);
    } catch (const ERangeError& e) {
        // The half-built drawing is replaced by the former one. The edit state was not touched, so
        // a selection made in it still refers to existing elements.
        FDocument.ReplaceDrawing(std::move(shown));
        FDocument.DoOnStatusInformation(flError, e.what());
        MessageBox(e.what(), "Error", mtError, mbOKOnly());
        return;
    }
    // Done only after success, and while the former drawing is still alive, so nothing keeps
    // pointing to its elements once it is destroyed at the end.
    FHost.ForgetEditState();
    FinishPrapLayout(*model);
}

// Works in fixed phases that need each other's results: operations and places, layers with their
// chains, removal of unused places, leftovers, closing and scaling the grid, edges, and last the
// meanings. Until the scaling, positions are grid columns and rows. An ERangeError from any phase
// leaves the drawing incomplete for the caller to discard.
void TNetLayout::LayOutPrap(TNetDataFieldGraph& model) {
    TNetDrawing& d = Drawing();
    const auto hint = [this](const std::string& text) { FDocument.DoOnStatusInformation(flHint, text); };
    const auto error = [this](const std::string& text) { FDocument.DoOnStatusInformation(flError, text); };
    TPrapLayout layout{model};
    model.GetEquivalencerelations(0, layout.Classes);
    // Runs backwards so that an operation listed in several classes ends up with the first of
    // them.
    for (int c = layout.Classes.Count() - 1; c >= 0; --c)
        for (const std::int32_t n : layout.Classes.GetIntegerList(c)->Values())
            layout.ClassOfOperation[n] = layout.Classes.GetIntegerList(c);

    // Operations, the initial one first when it heads its class.
    const int operations = model.GetNrofTransition(0);
    // An operation without a field still gets a transition, on an empty field handed to the
    // drawing.
    const auto newTransition = [&](TInterField* field) {
        if (!field) field = d.AdoptField(std::make_unique<TInterField>());
        d.Transitions.CreateNewTransition(PaintBox(), *field, knPRAP, FHost.PictureEvent(),
                                          FView.ElementSize(), FView.Colors().TransitionColors());
    };
    // first is the operation moved to the front of the list, launch the one retyped later. They
    // differ when the initial operation is not the head of its class: it then keeps its normal
    // place but still becomes the launch operation.
    std::int32_t first = -1, launch = -1;
    if (const TInterField* initial = model.GeTInterField(0, 0, gntInitialOperation, 0);
        initial && initial->ID() != -1) {
        hint("[Hint]: Initialoperation found");
        launch = initial->ID();
        const TIntegerList* cls = layout.ClassOf(initial->ID());
        if (!cls || cls->GetValue(0) == initial->ID()) {
            if (TInterField* field = model.GeTInterFieldFromTransition(0, initial->ID())) {
                first = initial->ID();
                newTransition(field);
            }
        }
    }
    for (int i = 0; i < operations; ++i) {
        TInterField* field = model.GeTInterField(0, i, gntOperation, 0);
        // Already made ahead of the others. With operations 3, 4, 7 and 7 as the initial one the
        // list becomes 7, 3, 4, so list indexes and model indexes need not agree.
        if (field && field->ID() == first) continue;
        newTransition(field);
    }
    // Backwards again, so that the first transition keeps the entry if a number occurs twice.
    for (int i = d.Transitions.Count() - 1; i >= 0; --i)
        layout.TransitionIndex[d.Transitions.GetItem(i)->GetObjNr()] = i;
    // The initial operation is the drawing's launch operation.
    if (launch != -1)
        if (TNetTransition* t =
                d.Transitions.GetItem(layout.IndexOfTransition(OperationNumberBase + launch)))
            FModelLink.RetypeOperation(*t, ft_Initial_Operation);
    hint("[Hint]: " + IntToStr(d.Transitions.Count()) + " Operations created");
    hint("[Hint] END of Step 2-1");

    const int conditions = model.GetNrofSteps(0);
    // One place per condition to begin with; further uses get their copies from PrapCopy while the
    // chains are built.
    for (int k = 0; k < conditions; ++k)
        if (TInterField* field = model.GeTInterField(0, 0, gntCondition, k))
            layout.Drawn(d.Places.CreateNewPlace(PaintBox(), *field, knPRAP, FHost.PictureEvent(),
                                                 FView.ElementSize(), FView.Colors().PlaceColors()));
    hint("[Hint]: " + IntToStr(d.Places.Count()) + " Proces Variables found");
    hint("[Hint] END of Step 2-2");

    const int transitions = d.Transitions.Count();
    layout.State.assign(static_cast<std::size_t>(transitions), osUnreached);
    hint("[Hint]: " + IntToStr(operations) + " Operations found");
    hint("[Hint] END Step 2-3");

    // Layers.
    const auto numberOf = [](const TNetTransition& t) {
        return t.GetObjNr() - OperationNumberBase;
    };
    // For steps that cannot go on without the transition: the exception ends the layout and leaves
    // the former drawing to be shown.
    const auto transitionAt = [&](int i) -> TNetTransition& {
        TNetTransition* t = d.Transitions.GetItem(i);
        if (!t) throw ERangeError(NetOperationNotDefined);
        return *t;
    };
    // The operations of the current layer, in list order.
    std::vector<int> current;
    // The layers start from the first transition, which is the initial operation if it was put in
    // front.
    if (transitions > 0) {
        layout.State[0] = osCurrent;
        current.push_back(0);
    }
    // Each pass lays out one layer: positions first, then the longest path, then the chains, which
    // also collect the operations for the next layer.
    while (!current.empty()) {
        std::vector<int> selected;
        for (const int i : current) {
            TNetTransition& t = transitionAt(i);
            t.Position().SetX(layout.TakeColumn(layout.Row));
            t.Position().SetY(layout.Row);
            // The model's own operation, by number.
            const int index = model.GetobjOperationIndx(0, numberOf(t));
            if (index >= 0 && index < operations) selected.push_back(index);
        }
        // GetMaxPath gets each model index once and in ascending order, whatever the order of the
        // transitions.
        std::sort(selected.begin(), selected.end());
        selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
        // At least 1, so there is a free row for places between two layers even without paths.
        const int longest = std::max(1, model.GetMaxPath(knPRAP, selected, 0));
        std::vector<int> next;
        for (const int i : current) {
            TNetTransition& t = transitionAt(i);
            const std::int32_t n = numberOf(t);
            const TIntegerList* cls = layout.ClassOf(n);
            // Only the head of a class draws chains of its own; the other members are tied to the
            // place the head leads to.
            const bool head = !cls || cls->GetValue(0) == n;
            std::int32_t unused = 0;
            if (head) {
                const TPathList* paths = model.GetRawDataList(0, n, gntStabilityPath, unused).Paths;
                if (paths && paths->Count() > 0) {
                    BuildChains(layout, t, t, *paths);
                } else {
                    FHost.SetCheckError(true);
                    error("Stability Path (" + IntToStr(layout.LastDestination) + ") of Source (" +
                          IntToStr(n) + ") not defined");
                }
            } else {
                const std::int32_t condition = model.FirstOpInFirstStabiltyPath(
                    0, model.GetobjOperationIndx(0, cls->GetValue(0)));
                if (condition != 0) {
                    // The last drawing of the condition the class head leads to.
                    TNetPlace* place = nullptr;
                    const std::vector<TNetPlace*>& drawings = layout.DrawingsOf(condition);
                    // Relies on the source operation that BuildChains set, so the head's chains
                    // must have been built before this member's turn; otherwise the error is
                    // reported.
                    for (auto it = drawings.rbegin(); it != drawings.rend() && !place; ++it)
                        if (HasAncestorID((*it)->GetSourceOperation(), cls->GetValue(0)))
                            place = *it;
                    if (!place) error("[ERROR] Process Variable not found!");
                    else Follow(t.PostObjects, place);
                }
            }
            if (!head) continue;
            const int destinations = model.GetNrofPrePlacesByID(0, n);
            for (int q = 0; q < destinations; ++q) {
                // Goes in as the destination's position and comes back as its operation number,
                // hence a fresh copy of q for each call.
                std::int32_t target = q;
                const TPathList* paths =
                    model.GetRawDataList(0, n, gntTransitionPath, target).Paths;
                layout.LastDestination = q;
                const int di = layout.IndexOfTransition(target + OperationNumberBase);
                TNetTransition* dest = d.Transitions.GetItem(di);
                if (paths && paths->Count() > 0 && dest) BuildChains(layout, t, *dest, *paths);
                else
                    error("Path (" + IntToStr(q) + ") of Source (" + IntToStr(n) +
                          ") not defined");
                // An existing destination is queued even if its path is missing, so that it still
                // gets a layer. One reached from two operations of this layer is queued once,
                // because the first visit changes its state.
                if (di >= 0 && layout.State[static_cast<std::size_t>(di)] == osUnreached) {
                    layout.State[static_cast<std::size_t>(di)] = osDestination;
                    next.push_back(di);
                }
            }
        }
        for (const int i : current) layout.State[static_cast<std::size_t>(i)] = osLaidOut;
        for (const int i : next) layout.State[static_cast<std::size_t>(i)] = osCurrent;
        // Destinations were collected in path order; sorting gives the columns of the next layer
        // in list order.
        std::sort(next.begin(), next.end());
        current = std::move(next);
        // With Row 1 and a longest path of 3 the places take rows 2 to 4 and the next layer starts
        // on row 5.
        layout.Row += longest + 1;
    }

    // Conditions that lead nowhere go.
    for (int p = d.Places.Count() - 1; p >= 0; --p)
        if (const TNetPlace* place = d.Places.GetItem(p); place->PostObjects.Count() == 0)
            hint("[Hint] Deleting (" + place->GetObjName() + " )... !");
    // Removes the places made for conditions that no path used.
    d.Places.DeleteWhere([](const TNetObject& place) { return place.PostObjects.Count() == 0; });
    // The lists may still point to places just deleted. The index after it is filled only now,
    // because the deletion shifts list positions.
    layout.Drawings.clear();
    for (int p = 0; p < d.Places.Count(); ++p) layout.PlaceIndex[d.Places.GetItem(p)] = p;
    hint("[Hint] END of Step 3-1");
    hint("[Hint] 0 Edges deleted");

    // Leftovers right of the widest row.
    std::int32_t column = 2;
    for (const auto& [row, next] : layout.NextColumn)
        if (row <= layout.Row - 2) column = std::max(column, next + 1);
    std::int32_t row = 1;
    for (int i = 0; i < transitions; ++i)
        if (layout.State[static_cast<std::size_t>(i)] == osUnreached) {
            TNetTransition& t = transitionAt(i);
            t.Position().SetX(column);
            t.Position().SetY(row++);
        }
    // row started at 1 and moved on after each leftover, so row - 1 is their number.
    if (row > 1) error("[ERROR] " + IntToStr(row - 1) + " Operations are not integrated");
    row = 1;
    for (int p = 0; p < d.Places.Count(); ++p)
        if (TNetPlace* place = d.Places.GetItem(p); place->Position().X() == 0) {
            // One column right of the leftover operations, so the two groups do not overlap.
            place->Position().SetX(column + 1);
            place->Position().SetY(row++);
        }
    if (row > 1) error("[ERROR] " + IntToStr(row - 1) + " Process Variables are not integrated");
    hint("[Hint] END of Step 3-2");

    // Has to come before the scaling, since it counts in grid rows.
    CloseEmptyRows();
    for (int i = 0; i < transitions; ++i) {
        TNetTransition& t = *d.Transitions.GetItem(i);
        ScaleToGrid(t, t.Position().X(), t.Position().Y());
    }
    for (int p = 0; p < d.Places.Count(); ++p) {
        TNetPlace& place = *d.Places.GetItem(p);
        ScaleToGrid(place, place.Position().X(), place.Position().Y());
    }
    hint("[Hint] END of Step 3-3");

    // Edges along the drawing's links.
    const TRoutingScope routing(*this);
    std::int32_t counter = 0;
    // Makes one edge per directed pair and returns whether it did. The number is drawn before the
    // pair is checked, so a pair met again uses up a number and the numbering can have gaps.
    const auto edge = [&](TNetObject& from, TNetObject& to) {
        std::unique_ptr<TNetEdge> e = NewEdge(++counter);
        e->SetPreObject(&from);
        e->SetPostObject(&to);
        e->PreLink = from.GetObjNr();
        e->PostLink = to.GetObjNr();
        // The pair is reserved with a null pointer and filled in after routing; the number must be
        // booked in both nodes before the edge is moved away.
        const auto [made, added] = layout.EdgeOf.try_emplace({&from, &to}, nullptr);
        if (!added) return false;
        PathFinder(from, to, *e);
        from.PostLines.Add(e->GetObjNr());
        to.PreLines.Add(e->GetObjNr());
        made->second = AddEdge(std::move(e));
        return true;
    };
    for (int i = 0; i < transitions; ++i) {
        TNetTransition& t = *d.Transitions.GetItem(i);
        for (int j = 0; j < t.PreObjects.Count(); ++j)
            if (TNetObject* place = t.PreObjects.GetItem(j)) edge(*place, t);
        for (int j = 0; j < t.PostObjects.Count(); ++j)
            if (TNetObject* place = t.PostObjects.GetItem(j)) edge(t, *place);
        hint("[Hint] Operation (" + IntToStr(i + 1) + "/" + IntToStr(transitions) + ") edited");
    }
    hint("[Hint]: " + IntToStr(d.Edges.Count()) + " Edges in Step 4-1 created");
    int between = 0;
    // Edges to and from operations were made from the transitions' side, so only links from place
    // to place are left here.
    for (int p = 0; p < d.Places.Count(); ++p) {
        TNetPlace& place = *d.Places.GetItem(p);
        for (int j = 0; j < place.PostObjects.Count(); ++j)
            if (TNetPlace* next = AsPlace(place.PostObjects.GetItem(j)))
                between += edge(place, *next);
    }
    hint("[Hint]: " + IntToStr(between) + " Edges in Step 4-2 created");
    hint("[Hint] END of Step 4");

    // Yes and No along the paths.
    for (int i = 0; i < transitions; ++i) {
        TNetTransition& t = transitionAt(i);
        const std::int32_t n = numberOf(t);
        std::int32_t unused = 0;
        const TPathList* paths = model.GetRawDataList(0, n, gntStabilityPath, unused).Paths;
        if (!paths || paths->Count() == 0) {
            error("Stability Path (" + IntToStr(layout.LastDestination) + ") of Source (" +
                  IntToStr(n) + ") not defined");
            continue;
        }
        for (int p = 0; p < paths->Count(); ++p) SetMeaningsAlong(layout, t, t, *paths->GetPath(p));
    }
    hint("[Hint] END of Step 5-1");
    for (int i = 0; i < transitions; ++i) {
        TNetTransition& t = transitionAt(i);
        const std::int32_t n = numberOf(t);
        for (int q = 0; q < model.GetNrofPrePlacesByID(0, n); ++q) {
            // As in the layer loop, the position is replaced by the operation number, which then
            // finds the destination.
            std::int32_t target = q;
            const TPathList* paths = model.GetRawDataList(0, n, gntTransitionPath, target).Paths;
            TNetTransition* dest =
                d.Transitions.GetItem(layout.IndexOfTransition(target + OperationNumberBase));
            if (!paths || paths->Count() == 0 || !dest) {
                error("Path (" + IntToStr(q) + ") of Source (" + IntToStr(n) + ") not defined");
                continue;
            }
            for (int p = 0; p < paths->Count(); ++p)
                SetMeaningsAlong(layout, t, *dest, *paths->GetPath(p));
        }
    }
    hint("[Hint] END of Step 5-2");
}

void TNetLayout::CloseEmptyRows() {
    // Every row from 1 that no element uses takes the next used row: the
    // used rows close up in their order.
    TNetDrawing& d = Drawing();
    std::vector<TNetObject*> nodes;
    for (int i = 0; i < d.Transitions.Count(); ++i) nodes.push_back(d.Transitions.GetItem(i));
    for (int i = 0; i < d.Places.Count(); ++i) nodes.push_back(d.Places.GetItem(i));
    std::vector<std::int32_t> used;
    // Rows below 1 neither count as used nor get moved.
    for (const TNetObject* node : nodes)
        if (node->Position().Y() >= 1) used.push_back(node->Position().Y());
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    for (TNetObject* node : nodes) {
        const std::int32_t row = node->Position().Y();
        if (row < 1) continue;
        // The rank among the used rows gives the new row. With rows 1, 2, 5 and 9 in use, row 5
        // has rank 2 and becomes 3, and row 9 becomes 4. Elements that shared a row still share
        // one.
        const auto rank = std::lower_bound(used.begin(), used.end(), row) - used.begin();
        node->Position().SetY(static_cast<std::int32_t>(rank) + 1);
    }
}

// Reached only with a complete drawing. The drawing is shown first because that moves its origin,
// so the graph file receives the positions as finally shown.
void TNetLayout::FinishPrapLayout(TNetDataFieldGraph& model) {
    ShowLaidOut();
    model.WriteInterface(knPRAP);
    FHost.StoreData();
    FDocument.DoOnStatusInformation(flHint, "[Hint] END of Step 6-2");
}

}  // namespace zelk
