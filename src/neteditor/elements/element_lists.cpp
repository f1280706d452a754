/*
 * Keeps the elements of a drawing in order and answers the questions the editor asks about them.
 * Adding, replacing and deleting go through the base list, which gives each element a rank for the
 * order of the selection marks and ends with GeometryChanged. Painting also runs through one base
 * routine, and the edge list adds further passes for flagged edges. Nodes are matched by the ID of
 * their ancestor field, so several places may stand for one condition. The place searches build on
 * this: they combine the ancestor test with a node's output channels and post objects to choose
 * the drawing an output leads to.
 */
#include "neteditor/elements/element_lists.h"

#include "neteditor/surface/view_state.h"
#include "shared/controller/inter_field.h"
#include "shared/exception.h"

#include <algorithm>
#include <cstdlib>

namespace zelk {

// A null node or one without an ancestor gives false, so callers can pass the result of GetItem or
// GetSourceOperation untested.
bool HasAncestorID(const TNetObject* node, std::int32_t id) {
    return node && node->GetAncestor() && node->GetAncestor()->ID() == id;
}

namespace {

// The ancestor ID of a node that has one.
bool AncestorID(const TNetObject* node, std::int32_t& id) {
    // On false the id is left as it was, so it may be read only after a true result.
    if (!node || !node->GetAncestor()) return false;
    id = node->GetAncestor()->ID();
    return true;
}

// A position plus half a size, kept within the 32-bit range (positions come
// from graph files).
std::int32_t PlusHalf(std::int32_t position, std::int32_t size) {
    // The half is an integer division: position 100 with size 41 gives 120. The sum is formed in
    // double because a 32-bit addition could overflow for a position near the limit.
    return RoundHalfEven(static_cast<double>(position) + size / 2);
}

// Both nodes draw the same model field.
bool SameAncestorID(const TNetObject* a, const TNetObject* b) {
    // Two nodes without an ancestor do not match each other: b must have an ancestor before a is
    // looked at. Only the IDs are compared, not the field objects.
    std::int32_t id = 0;
    return AncestorID(b, id) && HasAncestorID(a, id);
}

}  // namespace

// --- TGraphicItemList -------------------------------------------------------------------

TNetObject* TGraphicItemList::GetItem(int index) const {
    // Callers use the null result as an answer: FindObject passes on the -1 of a failed search and
    // gets null back.
    if (index < 0 || index >= Count()) return nullptr;
    return FItems[static_cast<std::size_t>(index)].get();
}

int TGraphicItemList::AddItem(std::unique_ptr<TNetObject> element) {
    // The rank only counts up here, so a new element sorts behind the ones already in the list,
    // even after deletions.
    if (element) element->JoinList(FMarks, ++FLastRank);
    FItems.push_back(std::move(element));
    GeometryChanged();
    return Count() - 1;
}

void TGraphicItemList::PutItem(int index, std::unique_ptr<TNetObject> element) {
    if (index < 0 || index >= Count()) throw EListError(ListIndexErrorText(index));
    std::unique_ptr<TNetObject>& slot = FItems[static_cast<std::size_t>(index)];
    // The new element takes the rank of the one it replaces, once that one
    // has left.
    const std::uint64_t rank = slot ? slot->ListRank() : ++FLastRank;
    // The assignment frees the old element, so its rank has to be read before this line. Joining
    // comes after it, so that two elements do not hold the same rank in FMarks at once.
    slot = std::move(element);
    if (slot) slot->JoinList(FMarks, rank);
    GeometryChanged();
}

void TGraphicItemList::Delete(int index) {
    if (index < 0 || index >= Count()) throw EListError(ListIndexErrorText(index));
    // The elements behind move down one index, but the ranks stay: deleting the second of ranks 1,
    // 2, 3 leaves 1, 3, which is still in list order. Indexes kept by a caller no longer fit from
    // this position on.
    FItems.erase(FItems.begin() + index);
    GeometryChanged();
}

std::int32_t TGraphicItemList::GetMaxNumber() const {
    // Starting at 0 means that a list with nothing but negative numbers gives 0 too.
    std::int32_t highest = 0;
    for (const auto& element : FItems) highest = std::max(highest, element->GetObjNr());
    return highest;
}

TNetObject* TGraphicItemList::FindObject(std::int32_t number) const {
    return GetItem(FindObjectIndex(number));
}

int TGraphicItemList::FindObjectIndex(std::int32_t number) const {
    for (int i = 0; i < Count(); ++i)
        if (FItems[static_cast<std::size_t>(i)]->GetObjNr() == number) return i;
    return -1;
}

// Compares addresses and does not read from the element asked for.
int TGraphicItemList::FindObjectIndex(const TNetObject* element) const {
    for (int i = 0; i < Count(); ++i)
        if (FItems[static_cast<std::size_t>(i)].get() == element) return i;
    return -1;
}

TIntegerList TGraphicItemList::FindAncestorIndx(std::int32_t id) const {
    TIntegerList indexes;
    for (int i = 0; i < Count(); ++i)
        if (HasAncestorID(GetItem(i), id)) indexes.Add(i);
    return indexes;
}

int TGraphicItemList::IsAssigned(const TRect& rect) const {
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i)->IsAssigned(rect)) return i;
    return -1;
}

int TGraphicItemList::IsAssigned(const TPoint& point) const {
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i)->IsAssigned(point)) return i;
    return -1;
}

void TGraphicItemList::UnSelect() {
    for (const auto& element : FItems) element->UnSelect();
}

void TGraphicItemList::RemoveMarks() {
    // Goes over the marks alone and not over FItems; the order comes from the ranks given in
    // AddItem and PutItem.
    for (TNetElement* element : FMarks.InListOrder()) element->RemoveSelection();
}

void TGraphicItemList::RestoreMarks() {
    for (TNetElement* element : FMarks.InListOrder()) element->RestoreSelection();
}

// The handles are taken away before the element paints and put back afterwards, so they end up on
// top of the new picture.
void TGraphicItemList::PaintElement(TNetObject& element, bool erase) {
    element.RemoveSelection();
    element.Paint(erase);
    element.RestoreSelection();
}

void TGraphicItemList::Paint(bool erase) {
    for (const auto& element : FItems) PaintElement(*element, erase);
}

void TGraphicItemList::PaintInView(const TRect& view) {
    for (const auto& element : FItems) {
        if (element->TouchesView(view)) PaintElement(*element, false);
        else element->SetInvalidated(false);
    }
}

// The indexes are used without a range check. Elements that are not listed are not touched, so
// their invalidated state stays as it was, unlike in PaintInView.
void TGraphicItemList::PaintListed(const std::vector<int>& indexes, const TRect& view) {
    for (const int index : indexes) {
        TNetObject& element = *FItems[static_cast<std::size_t>(index)];
        if (element.TouchesView(view)) PaintElement(element, false);
        else element.SetInvalidated(false);
    }
}

void TGraphicItemList::ChangeColors(const TNetColorsRect& colors) {
    for (const auto& element : FItems) element->SetColors(colors);
}

void TGraphicItemList::WriteToFile(TMappedIniFile& ini) const {
    for (const auto& element : FItems) element->WriteToFile(ini);
}

// X and Y are raised separately and may come from different elements: sums of (120, 40) and (60,
// 90) from a start of (0, 0) give (120, 90).
TPoint TGraphicItemList::GetMaxXYPos(TPoint start) const {
    for (const auto& element : FItems) {
        start.X = std::max(start.X, PlusHalf(element->Position().X(), element->GetWidth()));
        start.Y = std::max(start.Y, PlusHalf(element->Position().Y(), element->GetHeight()));
    }
    return start;
}

void TGraphicItemList::NewObjectSize(std::int32_t size) {
    for (const auto& element : FItems) element->NewObjectSize(size);
}

bool TGraphicItemList::RectInRect(const TRect& inner, const TRect& outer) {
    return inner.Left >= outer.Left && inner.Right <= outer.Right && inner.Top >= outer.Top &&
           inner.Bottom <= outer.Bottom;
}

// Adds to the selection and clears nothing. Elements that were selected before and lie inside the
// rectangle are counted as well.
int TGraphicItemList::SelectOnMask(const TRect& rect) {
    int selected = 0;
    for (const auto& element : FItems)
        if (RectInRect(element->PaintingRect(false), rect)) {
            element->Select();
            ++selected;
        }
    return selected;
}

void TGraphicItemList::SummarizeSelected(TRect& rect) const {
    // What the caller had in rect is dropped; with nothing selected the result stays all zero.
    rect = {0, 0, 0, 0};
    for (const auto& element : FItems)
        if (element->GetSelected()) rect = UnionRect(rect, element->PaintingRect(false));
}

bool TGraphicItemList::GetVisibilty(int index) const {
    const TNetObject* element = GetItem(index);
    if (!element) return false;
    const TGraphPaintBox& box = element->PaintBox();
    // Only the left and top limits are tested, and 0 itself counts as outside. An element far
    // beyond the right or bottom border still gives true.
    return box.XWorld2Logic(PlusHalf(element->Position().X(), element->GetWidth())) > 0 &&
           box.YWorld2Logic(PlusHalf(element->Position().Y(), element->GetHeight())) > 0;
}

// --- TPlaceList -------------------------------------------------------------------------

TNetPlace* TPlaceList::CreateNewPlace(TGraphPaintBox& paintBox, TInterField& field,
                                      TKindOfNet netKind, const TGetPictureEvent& pictureEvent,
                                      std::int32_t size, const TNetColorsRect& colors) {
    auto place = std::make_unique<TNetPlace>(paintBox, colors, size, pictureEvent, netKind, field);
    place->SetObjName(field.Name());
    // Count is read before the place is appended: with 4 places in the list the new one gets
    // number 5.
    place->SetObjNr(Count() + 1);
    place->SetFieldType(field.FieldType());
    place->SetAncestor(&field);
    place->Position().SetX(0);
    place->Position().SetY(0);
    return Add(std::move(place));
}

TNetPlace* TPlaceList::CreateNewPlace(TGraphPaintBox& paintBox, const TNetPlace& source) {
    auto place = std::make_unique<TNetPlace>(paintBox, source);
    place->SetObjName(source.GetObjName());
    place->SetObjNr(Count() + 1);
    place->SetFieldType(source.GetFieldType());
    // The shared ancestor is what makes both places drawings of one condition for SameAncestorID,
    // and so for DrawingsOf and the searches based on it.
    place->SetAncestor(source.GetAncestor());
    place->Instance = true;
    place->Position().SetX(0);
    place->Position().SetY(0);
    return Add(std::move(place));
}

int TPlaceList::IndxStelleByAncestorNumber(std::int32_t id) const {
    // Searching from the end prefers the drawing that was appended last.
    for (int i = Count() - 1; i >= 0; --i)
        if (HasAncestorID(GetItem(i), id)) return i;
    return -1;
}

int TPlaceList::IndxStelle(std::int32_t id, std::int32_t operationID) const {
    for (int i = Count() - 1; i >= 0; --i) {
        const TNetPlace* place = GetItem(i);
        // A place without a source operation fails the second test and is passed over.
        if (HasAncestorID(place, id) && HasAncestorID(place->GetSourceOperation(), operationID))
            return i;
    }
    return -1;
}

int TPlaceList::IndxStelleWithCorrectInstance(const TNetObject& node, std::int32_t id,
                                              std::int32_t channel) const {
    // A node with one output entry ignores the channel: asked for channel 1, it is checked at
    // entry 0.
    const bool single = node.OutputAccess().size() == 1;
    if (!node.GetOutputAccess(single ? 0 : channel)) return -1;
    for (int i = 0; i < Count(); ++i) {
        const TNetPlace* place = GetItem(i);
        // The ID may come with a minus sign, so -7 looks for field 7. The output tested above only
        // has to be taken; it is not compared with the place found here.
        if (HasAncestorID(place, std::abs(id)) && node.PostObjects.has(place)) return i;
    }
    return -1;
}

// Called with the same place for both arguments, as foundDestPlace does, it tells whether a place
// leads on to a drawing of its own condition.
TNetPlace* TPlaceList::FoundPostVar(const TNetPlace& place, const TNetPlace& model) {
    for (int i = 0; i < place.PostObjects.Count(); ++i) {
        auto* post = dynamic_cast<TNetPlace*>(place.PostObjects.GetItem(i));
        if (post && SameAncestorID(post, &model)) return post;
    }
    return nullptr;
}

std::vector<TNetPlace*> TPlaceList::DrawingsOf(const TNetPlace& place) const {
    std::vector<TNetPlace*> drawings;
    for (int i = 0; i < Count(); ++i)
        if (SameAncestorID(GetItem(i), &place)) drawings.push_back(GetItem(i));
    return drawings;
}

TNetPlace* TPlaceList::FoundOtherInstance(const TNetPlace& place, std::int32_t channel) const {
    return FoundOtherInstance(place, channel, DrawingsOf(place));
}

// Takes the drawings from the caller, so that several questions about one condition need a single
// pass over the list.
TNetPlace* TPlaceList::FoundOtherInstance(const TNetPlace& place, std::int32_t channel,
                                          const std::vector<TNetPlace*>& drawings) {
    for (TNetPlace* other : drawings)
        if (other != &place && ChannelInUse(*other, channel)) return other;
    return nullptr;
}

TNetPlace* TPlaceList::FoundRightAccessPosibility(const TNetPlace& place, std::int32_t index,
                                                  std::int32_t channel) const {
    // Unlike FoundOtherInstance this does not leave out place itself, so place can be the answer
    // when both of its outputs asked for are free.
    for (int i = Count() - 1; i >= 0; --i) {
        TNetPlace* other = GetItem(i);
        if (SameAncestorID(other, &place) && !other->GetOutputAccess(index) &&
            !ChannelInUse(*other, channel))
            return other;
    }
    return nullptr;
}

bool TPlaceList::ChannelInUse(const TNetObject& node, std::int32_t channel) {
    return node.GetOutputAccess(channel) != nullptr;
}

TNetObject* TPlaceList::FoundNextPlace(TNetPlace* place, const TNetObject* previous,
                                       std::int32_t position, const TPath& path,
                                       std::int32_t channel, const TNetObject* operation) {
    // At the start of a path there is no link to check, and the two channels below are accepted
    // without a test.
    if (!previous || position <= 0) return place;
    if (channel == it_OtherChannel || channel == it_ZeroChannel) return place;
    // An output already taken wins over place, whatever condition it draws.
    if (TNetObject* taken = previous->GetOutputAccess(channel)) return taken;
    if (previous->PostObjects.Count() != 1) return place;

    // The channel asked for is empty at this point, so if previous already leads to place, that
    // link was not found on this channel.
    bool refused = previous->PostObjects.GetItem(0) == place;
    // Looks at the output opposite to the channel: it_NoChannel (0) asks for output 1,
    // it_YesChannel (1) for output 0.
    const TNetObject* other = place->GetOutputAccess(channel == it_NoChannel ? 1 : 0);
    const std::int32_t next = position + 1;
    if (!other) {
        // With the opposite output empty, place is accepted only while it leads nowhere at all.
        refused = refused || place->PostObjects.Count() > 0;
    } else if (next == path.Count() - 1) {
        // Next is the last entry here, for example position 2 in a path of 4. A transition on the
        // opposite output must then be the given operation; a place there is no reason to refuse.
        refused = refused || (dynamic_cast<const TNetTransition*>(other) && other != operation);
    } else if (dynamic_cast<const TNetPlace*>(other)) {
        // A path that ends before the next step names no condition to match.
        refused = refused || next >= path.Count() ||
                  !HasAncestorID(other, std::abs(path.GetValue(next)));
    }
    return refused ? nullptr : place;
}

TNetObject* TPlaceList::foundDestPlace(bool& found, std::int32_t channel, TNetPlace* place,
                                       const TNetObject* previous) {
    // The flag carries over between calls: once true it stays true, and from then on the output of
    // previous is preferred to place.
    if (found) {
        TNetObject* output = previous ? previous->GetOutputAccess(channel) : nullptr;
        if (dynamic_cast<TNetPlace*>(output) && SameAncestorID(output, place)) return output;
        return place;
    }
    found = FoundPostVar(*place, *place) != nullptr;
    return place;
}

bool TPlaceList::WrongPlace(TNetPlace*& place, const TNetObject* previous, std::int32_t channel,
                            std::int32_t otherChannel) const {
    // The drawings are collected from the place passed in, so place must not be null.
    return WrongPlace(place, previous, channel, otherChannel, DrawingsOf(*place));
}

bool TPlaceList::WrongPlace(TNetPlace*& place, const TNetObject* previous, std::int32_t channel,
                            std::int32_t otherChannel, const std::vector<TNetPlace*>& drawings) {
    const bool inRange = channel >= 0 && channel < static_cast<int>(place->OutputAccess().size());
    if (inRange && previous && previous->GetOutputAccess(channel) == place) return false;
    TNetPlace* other = FoundOtherInstance(*place, otherChannel, drawings);
    // The switch needs exactly two post objects, with the other drawing as the last place among
    // them. Place is a reference, so the caller goes on with the other drawing; on a true result
    // it is unchanged.
    if (other && place->PostObjects.Count() == 2 && MergeObjects(place, other, false)) {
        place = other;
        return false;
    }
    return true;
}

bool TPlaceList::MergeObjects(const TNetObject* a, const TNetObject* b, bool pre) {
    if (!dynamic_cast<const TNetPlace*>(a) || !dynamic_cast<const TNetPlace*>(b)) return false;
    const TGraphicReferencList& objects = pre ? a->PreObjects : a->PostObjects;
    // The first place met from the end decides, and other nodes are skipped: for post objects p1,
    // a transition, p2 only p2 gives true. Nothing is changed in either object.
    for (int i = objects.Count() - 1; i >= 0; --i)
        if (dynamic_cast<const TNetPlace*>(objects.GetItem(i))) return objects.GetItem(i) == b;
    return false;
}

TNetPlace* TPlaceList::FoundObjecthasPreLink(std::int32_t edgeNumber, std::int32_t id) const {
    for (int i = 0; i < Count(); ++i) {
        TNetPlace* place = GetItem(i);
        // PreLines is asked by edge number, not by edge object.
        if (HasAncestorID(place, id) && place->PreLines.has(edgeNumber)) return place;
    }
    return nullptr;
}

// --- TTransitionList ---------------------------------------------------------------------

TNetTransition* TTransitionList::CreateNewTransition(TGraphPaintBox& paintBox, TInterField& field,
                                                     TKindOfNet netKind,
                                                     const TGetPictureEvent& pictureEvent,
                                                     std::int32_t size,
                                                     const TNetColorsRect& colors) {
    auto transition =
        std::make_unique<TNetTransition>(paintBox, colors, size, pictureEvent, netKind, field);
    transition->SetObjName(field.Name());
    // The number follows from the field's ID and not from Count, so two transitions drawing one
    // field carry the same number and FindObject gives the first of them.
    transition->SetObjNr(OperationNumberBase + field.ID());
    transition->SetFieldType(field.FieldType());
    transition->SetAncestor(&field);
    transition->Position().SetX(0);
    transition->Position().SetY(0);
    return Add(std::move(transition));
}

// --- TEdgeList -----------------------------------------------------------------------------

void TEdgeList::ChangeArrowSize(std::int32_t size) {
    for (int i = 0; i < Count(); ++i) GetItem(i)->ChangeArrowSize(size);
}

TNetEdge* TEdgeList::SearchEdge(const TNetObject* from, const TNetObject* to) const {
    // Direction counts: an edge from `to` to `from` does not match. Among parallel edges the one
    // added last is found.
    for (int i = Count() - 1; i >= 0; --i) {
        TNetEdge* edge = GetItem(i);
        if (edge->GetPreObject() == from && edge->GetPostObject() == to) return edge;
    }
    return nullptr;
}

TNetEdge* TEdgeList::SearchEdge(const TNetObject* from, const TNetObject* to,
                                const TGraphicItemList& nodes) const {
    // The last edge whose ends pass the two tests.
    const auto last = [this](auto&& fromOk, auto&& toOk) -> TNetEdge* {
        for (int i = Count() - 1; i >= 0; --i) {
            TNetEdge* edge = GetItem(i);
            if (fromOk(edge->GetPreObject()) && toOk(edge->GetPostObject())) return edge;
        }
        return nullptr;
    };
    const auto inNodes = [&nodes](const TNetObject* node) {
        return node && nodes.FindObjectIndex(node) >= 0;
    };
    const auto drawing = [&](const TNetObject* model) {
        // The model is captured by value because the returned test outlives this call's parameter;
        // a reference to it would dangle. The lambda inNodes lives until the search ends and can
        // be held by reference.
        return [&, model](const TNetObject* node) {
            return inNodes(node) && SameAncestorID(node, model);
        };
    };
    const auto is = [](const TNetObject* node) {
        return [node](const TNetObject* end) { return end == node; };
    };
    TNetEdge* found = nullptr;
    // The exact transition is tried first and need not be in nodes itself; only the other end must
    // be. Each later search runs only when the ones before it found nothing, so the loosest match
    // comes last.
    if (dynamic_cast<const TNetTransition*>(from)) found = last(is(from), drawing(to));
    if (!found && dynamic_cast<const TNetTransition*>(to)) found = last(drawing(from), is(to));
    if (!found) found = last(drawing(from), drawing(to));
    return found;
}

// An edge already in the list finds itself, so a test for duplicates has to come before the edge
// is added.
bool TEdgeList::Exist(const TNetEdge& edge) const {
    for (int i = 0; i < Count(); ++i) {
        const TNetEdge* other = GetItem(i);
        if (other->GetPreObject() == edge.GetPreObject() &&
            other->GetPostObject() == edge.GetPostObject())
            return true;
    }
    return false;
}

void TEdgeList::CountWidthHight() {
    for (int i = 0; i < Count(); ++i) GetItem(i)->OwnRect();
}

void TEdgeList::PaintC(bool erase) {
    // One pass per layer puts higher layers on top and keeps list order within a layer. An edge
    // with any other layer value is not painted here.
    for (const TDrawingLayer layer : {drwLy0, drwLy1, drwLy2})
        for (int i = 0; i < Count(); ++i)
            if (GetItem(i)->GetDrawingLayer() == layer) PaintElement(*GetItem(i), erase);
}

void TEdgeList::Paint(bool erase) {
    TGraphicItemList::Paint(erase);
    // An edge with several flags is painted once per flag, in addition to the pass over the whole
    // list.
    PaintFlagged(erase, nullptr);
}

void TEdgeList::PaintInView(const TRect& view) {
    TGraphicItemList::PaintInView(view);
    PaintFlagged(false, &view);
}

void TEdgeList::PaintListed(const std::vector<int>& indexes, const TRect& view) {
    TGraphicItemList::PaintListed(indexes, view);
    // The flags form the outer loop so that an active-path edge early in the list still lies above
    // an online edge further back.
    for (const TFlags4DrawingType flag : {flOnline, flSignaled, flActivePath})
        for (const int index : indexes) {
            TNetObject& edge = *GetItem(index);
            if (edge.Status().Get(flag) && edge.TouchesView(view)) PaintElement(edge, false);
        }
}

void TEdgeList::PaintFlagged(bool erase, const TRect* view) {
    for (const TFlags4DrawingType flag : {flOnline, flSignaled, flActivePath})
        for (int i = 0; i < Count(); ++i) {
            TNetObject& edge = *GetItem(i);
            // A null view means no limit. Edges outside the view are just skipped, since the pass
            // before has already cleared their invalidated state.
            if (edge.Status().Get(flag) && (!view || edge.TouchesView(*view)))
                PaintElement(edge, erase);
        }
}

}  // namespace zelk
