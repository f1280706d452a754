// The Petri-net layout from the net model: places from the steps,
// transitions with their pre and post places, layers from the start step,
// scaling, and the edges between them.

#include "neteditor/view/net_layout.h"

#include "shared/controller/inter_field.h"
#include "shared/format.h"
#include "shared/mapped_ini_file.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zelk {

namespace {

// Layout state of an element.
enum TLayoutState : std::uint8_t { lsNotReached = 0, lsWaiting = 1, lsPlaced = 2 };
// Added to the state of an element whose position came from the graph file.
constexpr std::uint8_t StoredPosition = 16;

// A null node gives false here and in OfTransition, because a dynamic_cast of null yields null.
bool OfPlace(const TNetObject* node) { return dynamic_cast<const TNetPlace*>(node) != nullptr; }
bool OfTransition(const TNetObject* node) {
    return dynamic_cast<const TNetTransition*>(node) != nullptr;
}

}  // namespace

TNetLayout::TNetLayout(INetLayoutHost& host, TNetView& view, TNetDocument& document,
                       TNetModelLink& modelLink)
    : FHost(host), FView(view), FDocument(document), FModelLink(modelLink) {}

TNetLayout::~TNetLayout() = default;

// --- Elements of a layout --------------------------------------------------------------

void TNetLayout::LayoutStatus(const std::string& text) { FDocument.DoOnStatusInformation(flHint, text); }

namespace {

// A node of the Petri layout drawing the field: its ID as number, its name
// and type, at (0, 0).
template <class Node>
std::unique_ptr<Node> LayoutNode(TGraphPaintBox& box, const TNetColorsRect& colors,
                                 std::int32_t size, const TGetPictureEvent& pictures,
                                 TKindOfNet kind, const TInterField& field) {
    auto node = std::make_unique<Node>(box, colors, size, pictures, kind);
    // The field ID becomes the object number, by which places are found again, edges name their
    // ends and stored elements are matched.
    node->SetObjNr(field.ID());
    node->SetObjName(field.Name());
    node->SetFieldType(field.FieldType());
    node->Position().SetX(0);
    node->Position().SetY(0);
    return node;
}

}  // namespace

TNetPlace* TNetLayout::AddLayoutPlace(TNetDrawing& drawing, const TInterField& field) {
    return drawing.Places.Add(LayoutNode<TNetPlace>(PaintBox(), FView.Colors().PlaceColors(), FView.ElementSize(),
                                                    FHost.PictureEvent(), FDocument.NetKind(), field));
}

TNetTransition* TNetLayout::AddLayoutTransition(TNetDrawing& drawing, const TInterField& field) {
    return drawing.Transitions.Add(LayoutNode<TNetTransition>(
        PaintBox(), FView.Colors().TransitionColors(), FView.ElementSize(), FHost.PictureEvent(), FDocument.NetKind(), field));
}

// Makes an edge that is not yet in the drawing and belongs to the caller. It serves both for the
// edges of the layout and as a scratch object for reading stored lines.
std::unique_ptr<TNetEdge> TNetLayout::NewEdge(std::int32_t number) {
    auto edge = std::make_unique<TNetEdge>(PaintBox(), FView.Colors().EdgeColors(),
                                           FView.ElementSize(), FView.ArrowSize(), FDocument.NetKind(), FDocument.FitNodesEvent());
    edge->SetObjNr(number);
    edge->SetObjName(IntToStr(number));
    return edge;
}

TNetEdge* TNetLayout::AddRoutedEdge(TNetObject& from, TNetObject& to, std::int32_t number,
                                   const TNetEdge* stored) {
    // Both ends and their numbers are set before the way is found, and the edge joins the drawing
    // only when it is complete.
    std::unique_ptr<TNetEdge> edge = NewEdge(number);
    edge->SetPreObject(&from);
    edge->SetPostObject(&to);
    edge->PreLink = from.GetObjNr();
    edge->PostLink = to.GetObjNr();
    // Way points are copied in their string form. A stored line without way points counts as none
    // and is routed like a new one.
    if (stored && stored->WayPoints.Count() > 0) {
        for (int i = 0; i < stored->WayPoints.Count(); ++i)
            edge->WayPoints.Add(stored->WayPoints.GetWayPointAsString(i));
    } else {
        PathFinder(from, to, *edge);
    }
    // Each end records the edge by number: the source among its outgoing lines, the target among
    // its incoming ones.
    from.PostLines.Add(number);
    to.PreLines.Add(number);
    return AddEdge(std::move(edge));
}

// Builds the places and transitions of module 0 into the drawing: the start
// step first, then the other steps, then every transition with its pre and
// post places. False when the model has no transition.
bool TNetLayout::LayoutElements(bool withStartMessage) {
    TNetDrawing& d = Drawing();
    const int steps = FDocument.GetInterfaceCount(TI_step, 0);
    const TInterField* start = FDocument.GetInterfaceComponent(0, TI_1step, 0);
    if (start) {
        if (withStartMessage) LayoutStatus("[Hint]: Start-Place exists");
        AddLayoutPlace(d, *start);
    }
    for (int i = 0; i < steps; ++i) {
        const TInterField* field = FDocument.GetInterfaceComponent(i, TI_step, 0);
        // The start step can turn up among the steps again; comparing the IDs keeps it from
        // getting a second place.
        if (field && !(start && field->ID() == start->ID())) AddLayoutPlace(d, *field);
    }
    LayoutStatus("[Hint]: " + IntToStr(d.Places.Count()) + " Places created");
    LayoutStatus("END Step 2-1");
    const int transitions = FDocument.GetInterfaceCount(TI_all, 0);
    // The places made so far stay in the drawing when this returns false; both callers then stop
    // before setting positions or linking edges.
    if (transitions == 0) return false;
    // The first place with each number.
    std::unordered_map<std::int32_t, TNetPlace*> byNumber;
    // emplace leaves an existing entry alone, so the first of several places with the same number
    // wins.
    for (int i = 0; i < d.Places.Count(); ++i)
        byNumber.emplace(d.Places.GetItem(i)->GetObjNr(), d.Places.GetItem(i));
    // Gives the place for a pre or post field and creates it when the steps did not contain it.
    // The new place is registered at once, so a field shared by several transitions still gets one
    // place. The list of places can therefore grow during the loop below.
    const auto placeOf = [&](const TInterField& field) -> TNetPlace* {
        if (const auto found = byNumber.find(field.ID()); found != byNumber.end())
            return found->second;
        TNetPlace* place = AddLayoutPlace(d, field);
        byNumber.emplace(field.ID(), place);
        return place;
    };
    for (int i = 0; i < transitions; ++i) {
        const TInterField* field = FDocument.GetInterfaceComponent(i, TI_all, 0);
        // A skipped field makes list indexes fall behind model indexes, so the pre and post places
        // are asked for with the model index i, never with the position of t in its list.
        if (!field) continue;
        TNetTransition* t = AddLayoutTransition(d, *field);
        for (int j = 0; j < FDocument.GetInterfaceCount(TI_pre, i); ++j)
            if (const TInterField* pre = FDocument.GetInterfaceComponent(i, TI_pre, j)) {
                TNetPlace* place = placeOf(*pre);
                // Each link is entered on both sides. The full layout walks from places to
                // transitions through PostObjects and checks the way back through PreObjects.
                t->PreObjects.Add(place);
                place->PostObjects.Add(t);
            }
        for (int j = 0; j < FDocument.GetInterfaceCount(TI_post, i); ++j)
            if (const TInterField* post = FDocument.GetInterfaceComponent(i, TI_post, j)) {
                TNetPlace* place = placeOf(*post);
                t->PostObjects.Add(place);
                place->PreObjects.Add(t);
            }
    }
    LayoutStatus("[Hint]: " + IntToStr(d.Places.Count()) + " Places found");
    LayoutStatus("END Step 2-2");
    LayoutStatus("[Hint]: " + IntToStr(transitions) + " Transitions found");
    LayoutStatus("END Step 2-3");
    return true;
}

// Turns a cell into a position. With a raster of 10 and an automatic distance of 6 the step is 60,
// so column 2, row 3 lands at (120, 180). The callers count cells from 1, which leaves a margin of
// one step at the left and top.
void TNetLayout::ScaleToGrid(TNetObject& element, std::int32_t column, std::int32_t row) {
    const std::int32_t d = FView.GetRasterAsInteger() * FView.AutoDistance();
    element.Position().SetX(column * d);
    element.Position().SetY(row * d);
}

// Creates one edge for each pre and post link of the transitions. The stored edges are only
// borrowed and have to live until this returns; an empty list means that every edge is routed
// anew.
void TNetLayout::LinkLayoutEdges(const std::vector<const TNetEdge*>& stored) {
    TNetDrawing& d = Drawing();
    // Held until the method returns, so that it spans the routing of all edges.
    const TRoutingScope routing(*this);
    // Numbers run on over all transitions, pre links before post links: a first transition with
    // two pre places and one post place gets the edges 1, 2 and 3, and the next transition starts
    // at 4.
    std::int32_t number = 0;
    // The last stored line between each two object numbers.
    std::map<std::pair<std::int32_t, std::int32_t>, const TNetEdge*> lines;
    for (const TNetEdge* edge : stored) lines[{edge->PreLink, edge->PostLink}] = edge;
    // The direction counts: a stored line from 3 to 7 is not found for an edge from 7 to 3.
    const auto storedBetween = [&](const TNetObject& from, const TNetObject& to) {
        const auto found = lines.find({from.GetObjNr(), to.GetObjNr()});
        return found == lines.end() ? nullptr : found->second;
    };
    for (int i = 0; i < d.Transitions.Count(); ++i) {
        TNetTransition& t = *d.Transitions.GetItem(i);
        for (int j = 0; j < t.PreObjects.Count(); ++j)
            if (TNetObject* place = t.PreObjects.GetItem(j))
                AddRoutedEdge(*place, t, ++number, storedBetween(*place, t));
        for (int j = 0; j < t.PostObjects.Count(); ++j)
            if (TNetObject* place = t.PostObjects.GetItem(j))
                AddRoutedEdge(t, *place, ++number, storedBetween(t, *place));
    }
}

void TNetLayout::ShowLaidOut() {
    TGraphPaintBox& box = PaintBox();
    // The origin is reset before the panel adapts and the view repaints, so both work from the
    // start of the new drawing.
    box.CoordX = 0;
    box.CoordY = 0;
    FView.Panel().Adapting();
    FView.Repaint();
}

void TNetLayout::FinishLayout(const char* lastStep) {
    ShowLaidOut();
    LayoutStatus(lastStep);
}

// --- The full layout ---------------------------------------------------------------------

void TNetLayout::GetStaProData() {
    LayoutStatus("START GetData");
    // The steps below only add elements, so the old ones have to go first.
    FDocument.ClearAll();
    LayoutStatus("END Step 1-1");
    if (!LayoutElements(true)) return;
    TNetDrawing& d = Drawing();
    // Counted after LayoutElements, which may have added places beyond the steps. The state and
    // cell vectors are sized by these counts, so no element may be added from here on.
    const int places = d.Places.Count(), transitions = d.Transitions.Count();
    std::vector<std::uint8_t> posVec(static_cast<std::size_t>(places), lsNotReached);
    std::vector<std::uint8_t> transVec(static_cast<std::size_t>(transitions), lsNotReached);
    std::vector<TPoint> placeCell(posVec.size()), transitionCell(transVec.size());

    // The list index of every place and transition.
    std::unordered_map<const TNetObject*, int> indexOf;
    // Places and transitions share this map but count separately, so index 0 stands for one of
    // each. A lookup therefore has to check the type of the node before using the index.
    for (int p = 0; p < places; ++p) indexOf.emplace(d.Places.GetItem(p), p);
    for (int t = 0; t < transitions; ++t) indexOf.emplace(d.Transitions.GetItem(t), t);
    // Gives -1 for null, for a transition and for an unlisted place; reachPlace ignores negative
    // indexes.
    const auto placeIndex = [&](const TNetObject* node) {
        const auto found = indexOf.find(node);
        return OfPlace(node) && found != indexOf.end() ? found->second : -1;
    };

    // The places and transitions reached and waiting, placed in list order
    // layer by layer.
    std::vector<int> waitingPlaces, waitingTransitions;
    // Queues a place the first time it is reached. Waiting and placed ones are refused, so a loop
    // in the net cannot queue a place twice and the layering comes to an end.
    const auto reachPlace = [&](int index) {
        if (index < 0 || posVec[static_cast<std::size_t>(index)] != lsNotReached) return;
        posVec[static_cast<std::size_t>(index)] = lsWaiting;
        waitingPlaces.push_back(index);
    };
    std::int32_t row = 1, widest = 1;
    if (FDocument.GetInterfaceComponent(0, TI_1step, 0)) {
        // LayoutElements adds the start step before all other places, so its place has index 0.
        if (places > 0) reachPlace(0);
    } else if (const TNetTransition* first = d.Transitions.GetItem(0)) {
        // Without a start step the layering begins at the pre places of the first transition. If
        // it has none, nothing is reached and all elements go into the extra columns.
        for (int j = 0; j < first->PreObjects.Count(); ++j)
            reachPlace(placeIndex(first->PreObjects.GetItem(j)));
    }
    // Each pass lays one row of places and below it one row of transitions. A start place at
    // column 1, row 1 with two following transitions puts these at (1, 2) and (2, 2), and their
    // post places not yet reached into row 3.
    while (!waitingPlaces.empty()) {
        std::int32_t column = 1;
        // Sorting by list index makes the columns follow the list order, not the order in which
        // the previous layer happened to reach the places.
        std::sort(waitingPlaces.begin(), waitingPlaces.end());
        for (const int p : waitingPlaces) {
            const TNetPlace* place = d.Places.GetItem(p);
            placeCell[static_cast<std::size_t>(p)] = {column, row};
            // Remembers the rightmost column over all rows; the elements never reached are put to
            // the right of it.
            widest = std::max(widest, column);
            ++column;
            // The transitions this place is a pre place of.
            for (int j = 0; j < place->PostObjects.Count(); ++j) {
                const TNetObject* next = place->PostObjects.GetItem(j);
                const auto found = indexOf.find(next);
                if (!OfTransition(next) || found == indexOf.end()) continue;
                const int t = found->second;
                // One reached pre place is enough to take a transition; it does not wait for the
                // others. It thus lands right below the first row that holds one of its pre
                // places.
                if (transVec[static_cast<std::size_t>(t)] != lsNotReached ||
                    !d.Transitions.GetItem(t)->PreObjects.has(place))
                    continue;
                transVec[static_cast<std::size_t>(t)] = lsWaiting;
                waitingTransitions.push_back(t);
            }
            posVec[static_cast<std::size_t>(p)] = lsPlaced;
        }
        // Has to be emptied before the transitions are walked, because reachPlace fills it there
        // with the places of the next layer.
        waitingPlaces.clear();
        ++row;
        column = 1;
        std::sort(waitingTransitions.begin(), waitingTransitions.end());
        for (const int t : waitingTransitions) {
            const TNetTransition* transition = d.Transitions.GetItem(t);
            transitionCell[static_cast<std::size_t>(t)] = {column, row};
            widest = std::max(widest, column);
            ++column;
            for (int j = 0; j < transition->PostObjects.Count(); ++j)
                reachPlace(placeIndex(transition->PostObjects.GetItem(j)));
            transVec[static_cast<std::size_t>(t)] = lsPlaced;
        }
        waitingTransitions.clear();
        ++row;
    }
    LayoutStatus("END Step 3-1");

    // Elements not connected to the start are stacked from row 1 in two columns of their own. If
    // the widest row has 3 columns, such places go into column 4 and such transitions into column
    // 5.
    std::int32_t extraRow = 1;
    for (int p = 0; p < places; ++p)
        if (posVec[static_cast<std::size_t>(p)] == lsNotReached)
            placeCell[static_cast<std::size_t>(p)] = {widest + 1, extraRow++};
    extraRow = 1;
    for (int t = 0; t < transitions; ++t)
        if (transVec[static_cast<std::size_t>(t)] == lsNotReached)
            transitionCell[static_cast<std::size_t>(t)] = {widest + 2, extraRow++};
    LayoutStatus("END Step 3-2");

    for (int t = 0; t < transitions; ++t) {
        const TPoint cell = transitionCell[static_cast<std::size_t>(t)];
        ScaleToGrid(*d.Transitions.GetItem(t), cell.X, cell.Y);
    }
    for (int p = 0; p < places; ++p) {
        const TPoint cell = placeCell[static_cast<std::size_t>(p)];
        ScaleToGrid(*d.Places.GetItem(p), cell.X, cell.Y);
    }
    LayoutStatus("END Step 3-3");

    // Comes after all positions are set, since the edges are routed between the elements where
    // they stand.
    LinkLayoutEdges({});
    LayoutStatus("[Hint]: " + IntToStr(d.Edges.Count()) + " Edges created");
    LayoutStatus("END Step 4-0");
    FinishLayout("END Step 5-2");
}

// --- The layout keeping the stored positions ----------------------------------------------

void TNetLayout::UpdateStaProData() {
    LayoutStatus("START UpdateData");
    // The positions to keep come from the graph file, not from the drawing, so the old elements
    // can be dropped before anything is read.
    FDocument.ClearAll();
    LayoutStatus("END Step 1-1");
    if (!LayoutElements(true)) return;
    LayoutStatus("END Step 3-1");
    TNetDrawing& d = Drawing();
    const int places = d.Places.Count(), transitions = d.Transitions.Count();
    std::vector<std::uint8_t> posVec(static_cast<std::size_t>(places), lsNotReached);
    std::vector<std::uint8_t> transVec(static_cast<std::size_t>(transitions), lsNotReached);
    // Without a file nothing counts as stored: all elements go into the extra columns and all
    // edges are routed anew.
    const TMappedIniFile* file = FDocument.GraphFile().File();

    // The first element of a list with each number.
    std::unordered_map<const void*, std::unordered_map<std::int32_t, int>> numbers;
    // Builds the number index of a list on the first call for it and reuses it afterwards, so the
    // list must not change in between. Walking from the end lets lower indexes overwrite higher
    // ones: with the same number at 2 and 5, index 2 remains.
    const auto firstWith = [&](const TGraphicItemList& list, std::int32_t number) {
        auto [at, made] = numbers.try_emplace(&list);
        if (made)
            for (int i = list.Count() - 1; i >= 0; --i) at->second[list.GetItem(i)->GetObjNr()] = i;
        const auto found = at->second.find(number);
        return found == at->second.end() ? -1 : found->second;
    };
    // Stored positions and text offsets, by the index sections of the file.
    const auto readStored = [&](auto& list, std::vector<std::uint8_t>& vec, const char* count,
                                const char* section, const char* key, auto make) {
        if (!file) return;
        // A missing or unreadable count gives 0, so nothing is read. The numbered keys of the
        // section start at 1.
        const int n = StrToIntDef(file->ReadString("Main", count, "0"), 0);
        for (int k = 1; k <= n; ++k) {
            const std::string value = file->ReadString(section, key + IntToStr(k), "nix");
            // The default text marks an absent key, so gaps in the numbering are passed over. If
            // Position3 holds 12, the place with number 12 gets the stored position.
            if (value == "nix") continue;
            const std::int32_t number = StrToIntDef(value, -1);
            const int index = firstWith(list, number);
            // Stored elements that the model no longer has are dropped here.
            if (index < 0) continue;
            // The file is read into a scratch element. A failed read or a position outside the
            // drawing leaves the real element untouched, and it is then laid out like a new one
            // unless another entry gives it a position.
            auto stored = make();
            stored->SetObjNr(number);
            try {
                stored->ReadFromFile(*file);
            } catch (const std::exception&) {
                continue;
            }
            if (!InsideDrawing(*stored)) continue;
            // Only the position and the text offset are taken over; number, name and type stay as
            // the model gave them.
            TNetObject& element = *list.GetItem(index);
            element.Position().SetX(stored->Position().X());
            element.Position().SetY(stored->Position().Y());
            element.RelTextPosition().SetX(stored->RelTextPosition().X());
            element.RelTextPosition().SetY(stored->RelTextPosition().Y());
            vec[static_cast<std::size_t>(index)] += StoredPosition;
        }
    };
    // The scratch elements just carry values from the file and are then dropped, so they get an
    // empty picture event.
    readStored(d.Places, posVec, "NumberOfPositions", "Positions", "Position", [&] {
        return std::make_unique<TNetPlace>(PaintBox(), FView.Colors().PlaceColors(), FView.ElementSize(),
                                           TGetPictureEvent{}, FDocument.NetKind());
    });
    LayoutStatus("Step 3-2: Reading of Place-Information");
    readStored(d.Transitions, transVec, "NumberOfTransitions", "Transitions", "Transition", [&] {
        return std::make_unique<TNetTransition>(PaintBox(), FView.Colors().TransitionColors(), FView.ElementSize(),
                                                TGetPictureEvent{}, FDocument.NetKind());
    });
    LayoutStatus("END Step 3-3");

    // The right end of the stored drawing, measured over places and transitions together. It stays
    // 0 when nothing is stored or all stored positions are negative.
    std::int32_t maxX = 0;
    for (int p = 0; p < places; ++p)
        if (posVec[static_cast<std::size_t>(p)] >= StoredPosition)
            maxX = std::max(maxX, d.Places.GetItem(p)->Position().X());
    for (int t = 0; t < transitions; ++t)
        if (transVec[static_cast<std::size_t>(t)] >= StoredPosition)
            maxX = std::max(maxX, d.Transitions.GetItem(t)->Position().X());
    LayoutStatus("END Step 3-4");
    LayoutStatus("END Step 4-1");

    // Every element without a stored position goes into the extra columns,
    // right of the stored drawing.
    std::vector<TPoint> placeCell(posVec.size()), transitionCell(transVec.size());
    // The columns are fixed at 2 for places and 3 for transitions, with the rows counted
    // separately; placeExtra moves them to the right where needed.
    std::int32_t extraRow = 1;
    for (int p = 0; p < places; ++p)
        if (posVec[static_cast<std::size_t>(p)] < StoredPosition)
            placeCell[static_cast<std::size_t>(p)] = {2, extraRow++};
    extraRow = 1;
    for (int t = 0; t < transitions; ++t)
        if (transVec[static_cast<std::size_t>(t)] < StoredPosition)
            transitionCell[static_cast<std::size_t>(t)] = {3, extraRow++};
    LayoutStatus("END Step 4-2");
    // Shifts an element by maxX when its column would fall left of the stored right end. With a
    // step of 60 and maxX 500, column 2 moves from 120 to 620 and column 3 from 180 to 680. With
    // maxX 0 both stay where they are.
    const auto placeExtra = [&](TNetObject& element, TPoint cell) {
        ScaleToGrid(element, cell.X, cell.Y);
        if (element.Position().X() < maxX) element.Position().SetX(element.Position().X() + maxX);
    };
    for (int t = 0; t < transitions; ++t)
        if (transVec[static_cast<std::size_t>(t)] < StoredPosition)
            placeExtra(*d.Transitions.GetItem(t), transitionCell[static_cast<std::size_t>(t)]);
    for (int p = 0; p < places; ++p)
        if (posVec[static_cast<std::size_t>(p)] < StoredPosition)
            placeExtra(*d.Places.GetItem(p), placeCell[static_cast<std::size_t>(p)]);
    LayoutStatus("END Step 4-3");

    // Stored lines keep their way points between the same two elements.
    std::vector<std::unique_ptr<TNetEdge>> storedLines;
    if (file) {
        const int n = StrToIntDef(file->ReadString("Main", "NumberOfLines", "0"), 0);
        for (int k = 1; k <= n; ++k) {
            const std::string value = file->ReadString("Lines", "Line" + IntToStr(k), "nix");
            // An entry needs a K followed by a number: "K17" gives 17. The default for a missing
            // key fails the test on the first letter.
            if (value.size() < 2 || value[0] != 'K') continue;
            const std::int32_t number = StrToIntDef(value.substr(1), -1);
            if (number < 0) continue;
            std::unique_ptr<TNetEdge> edge = NewEdge(number);
            try {
                edge->ReadFromFile(*file);
            } catch (const std::exception&) {
                continue;
            }
            // A line that cannot be read or leaves the drawing is not kept, so the edge between
            // its ends is routed anew unless another stored line joins them.
            if (!InsideDrawing(*edge)) continue;
            storedLines.push_back(std::move(edge));
        }
    }
    LayoutStatus("END Step 5-1");
    // These pointers borrow from storedLines, which has to stay alive and unchanged until
    // LinkLayoutEdges is done.
    std::vector<const TNetEdge*> stored;
    for (const auto& edge : storedLines) stored.push_back(edge.get());
    // Stored lines are matched by the numbers of their two ends and lend only their way points;
    // the edges themselves are numbered from 1 again.
    LinkLayoutEdges(stored);
    LayoutStatus("END Step 5-2");
    LayoutStatus("[Hint]: " + IntToStr(d.Edges.Count()) + " Edges created");
    LayoutStatus("END Step 5-2");
    FinishLayout("END Step 6-2");
}

}  // namespace zelk
