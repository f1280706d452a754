#pragma once
// The lists that own the elements of a drawing: places, transitions,
// connectors and edges, each in insertion order, with look-ups by object
// number and by model identifier, painting in list order (edges marked by
// the online display again on top), the mass operations of the panel and the
// searches with which a PRAP drawing decides which drawing of a condition an
// operation's output leads to.
//
// Freeing an element (deleting, replacing or clearing it) takes it out of
// every other element's references (net_element.h).

#include "neteditor/elements/net_edge.h"
#include "neteditor/elements/net_element.h"
#include "neteditor/elements/net_nodes.h"
#include "shared/canvas.h"
#include "shared/integer_list.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace zelk {

class TInterField;
class TMappedIniFile;

// The channel of a PRAP output.
enum TInputType : std::uint8_t { it_NoChannel, it_YesChannel, it_OtherChannel, it_ZeroChannel };

// The node's ancestor field has the ID (a node without one has none).
bool HasAncestorID(const TNetObject* node, std::int32_t id);

class TGraphicItemList {
public:
    TGraphicItemList() = default;
    TGraphicItemList(const TGraphicItemList&) = delete;
    TGraphicItemList& operator=(const TGraphicItemList&) = delete;
    virtual ~TGraphicItemList() = default;

    int Count() const { return static_cast<int>(FItems.size()); }
    // The element, null outside 0..Count-1.
    TNetObject* GetItem(int index) const;
    // Frees the element at index; an index outside raises EListError.
    void Delete(int index);
    // Frees every element the predicate holds for, the others keeping their
    // order; gives how many went.
    template <class Pred>
    int DeleteWhere(Pred pred) {
        const auto first = std::stable_partition(
            FItems.begin(), FItems.end(), [&](const auto& element) { return !pred(*element); });
        const int removed = static_cast<int>(FItems.end() - first);
        FItems.erase(first, FItems.end());
        GeometryChanged();
        return removed;
    }
    // Frees every element.
    void Clear() {
        FItems.clear();
        GeometryChanged();
    }

    // The largest object number, 0 for an empty list.
    virtual std::int32_t GetMaxNumber() const;
    // The first element with that object number, null if none.
    TNetObject* FindObject(std::int32_t number) const;
    // Its index, -1 if none.
    int FindObjectIndex(std::int32_t number) const;
    int FindObjectIndex(const TNetObject* element) const;
    // The indexes of all elements whose ancestor field has that ID, in order.
    TIntegerList FindAncestorIndx(std::int32_t id) const;

    // The index of the first element whose rectangle meets the world
    // rectangle (holds the world point), -1 if none.
    virtual int IsAssigned(const TRect& rect) const;
    virtual int IsAssigned(const TPoint& point) const;
    virtual void UnSelect();
    // Hide and show again the selection marks of the elements that are
    // selected (whose selection is saved), in list order; the others are not
    // visited.
    void RemoveMarks();
    void RestoreMarks();
    // Every element in order, its selection handles hidden while it paints.
    virtual void Paint(bool erase);
    // Paints the elements that may reach into the view rectangle; the others
    // count as painted.
    virtual void PaintInView(const TRect& view);
    // PaintInView over the elements at the indexes given (ascending, each
    // within the list) alone: those a spatial index found near the view.
    virtual void PaintListed(const std::vector<int>& indexes, const TRect& view);
    virtual void ChangeColors(const TNetColorsRect& colors);
    // Every element's section, in list order.
    virtual void WriteToFile(TMappedIniFile& ini) const;
    // From the point given, the largest X + width div 2 and Y + height div 2
    // over all elements.
    virtual TPoint GetMaxXYPos(TPoint start) const;
    virtual void NewObjectSize(std::int32_t size);

    // Selects every element whose painting rectangle lies inside the
    // rectangle (view coordinates); gives the number selected.
    int SelectOnMask(const TRect& rect);
    // Inner lies inside outer, borders included.
    static bool RectInRect(const TRect& inner, const TRect& outer);
    // The union of the painting rectangles of the selected elements,
    // starting from (0, 0, 0, 0).
    void SummarizeSelected(TRect& rect) const;
    // The element's centre lies right of and below the view's origin.
    bool GetVisibilty(int index) const;

protected:
    // Appends the element; gives its index.
    int AddItem(std::unique_ptr<TNetObject> element);
    // Replaces the element at index and frees the one replaced; an index
    // outside raises EListError.
    void PutItem(int index, std::unique_ptr<TNetObject> element);
    // Paints one element without its selection handles.
    static void PaintElement(TNetObject& element, bool erase);

    // Declared before the elements: they leave it as they are freed.
    TSelectionMarks FMarks;
    // The rank given last; ranks grow with the place in the list.
    std::uint64_t FLastRank = 0;
    std::vector<std::unique_ptr<TNetObject>> FItems;
};

// A list of one element class.
template <class T>
class TTypedItemList : public TGraphicItemList {
public:
    T* GetItem(int index) const { return static_cast<T*>(TGraphicItemList::GetItem(index)); }
    T* FindObject(std::int32_t number) const {
        return static_cast<T*>(TGraphicItemList::FindObject(number));
    }
    // Appends the element (owned from now on) and gives it back.
    T* Add(std::unique_ptr<T> element) {
        T* added = element.get();
        AddItem(std::move(element));
        return added;
    }
    void PutItem(int index, std::unique_ptr<T> element) {
        TGraphicItemList::PutItem(index, std::move(element));
    }
};

class TPlaceList final : public TTypedItemList<TNetPlace> {
public:
    // A place drawing the model field: its name, number Count + 1, its type,
    // the field as ancestor, at (0, 0); appended.
    TNetPlace* CreateNewPlace(TGraphPaintBox& paintBox, TInterField& field, TKindOfNet netKind,
                              const TGetPictureEvent& pictureEvent, std::int32_t size,
                              const TNetColorsRect& colors);
    // A further drawing of the source's condition: its name, number
    // Count + 1, its field type, its ancestor (shared), marked Instance, at
    // (0, 0); appended.
    TNetPlace* CreateNewPlace(TGraphPaintBox& paintBox, const TNetPlace& source);

    // The last index whose ancestor has the ID, -1 if none.
    int IndxStelleByAncestorNumber(std::int32_t id) const;
    // The last index whose ancestor has the ID and whose source operation's
    // ancestor has operationID, -1 if none.
    int IndxStelle(std::int32_t id, std::int32_t operationID) const;
    // The first index whose place has an ancestor with the ID |id| and is a
    // post object of node, while node's output is taken (its only entry when
    // it has one, else entry channel); -1 if none.
    int IndxStelleWithCorrectInstance(const TNetObject& node, std::int32_t id,
                                      std::int32_t channel) const;
    // The first post object of place that is a place drawing model's
    // condition; null if none.
    static TNetPlace* FoundPostVar(const TNetPlace& place, const TNetPlace& model);
    // The first other place of the list drawing the same condition whose
    // output channel is in use; null if none.
    TNetPlace* FoundOtherInstance(const TNetPlace& place, std::int32_t channel) const;
    // The same among the drawings of place's condition given (in list order).
    static TNetPlace* FoundOtherInstance(const TNetPlace& place, std::int32_t channel,
                                         const std::vector<TNetPlace*>& drawings);
    // The places drawing place's condition, in list order.
    std::vector<TNetPlace*> DrawingsOf(const TNetPlace& place) const;
    // The last place of the list drawing the same condition whose output
    // index is empty and whose output channel is not in use; null if none.
    TNetPlace* FoundRightAccessPosibility(const TNetPlace& place, std::int32_t index,
                                          std::int32_t channel) const;
    // Node's output channel is set (false beyond its outputs).
    static bool ChannelInUse(const TNetObject& node, std::int32_t channel);
    // Whether place may stand for the condition reached from previous at
    // path[position] on the channel: place, previous's output on that
    // channel, or null when place is refused (see the source).
    static TNetObject* FoundNextPlace(TNetPlace* place, const TNetObject* previous,
                                      std::int32_t position, const TPath& path,
                                      std::int32_t channel, const TNetObject* operation);
    // With found set: previous's output channel when it draws place's
    // condition, else place. Without: found becomes whether place leads to
    // another drawing of its own condition; place.
    static TNetObject* foundDestPlace(bool& found, std::int32_t channel, TNetPlace* place,
                                      const TNetObject* previous);
    // False when previous's output channel is place already, or when
    // another drawing of place's condition uses otherChannel and may stand
    // in (place then becomes that drawing); true otherwise.
    bool WrongPlace(TNetPlace*& place, const TNetObject* previous, std::int32_t channel,
                    std::int32_t otherChannel) const;
    // The same with the drawings of place's condition given (in list order).
    static bool WrongPlace(TNetPlace*& place, const TNetObject* previous, std::int32_t channel,
                           std::int32_t otherChannel, const std::vector<TNetPlace*>& drawings);
    // Both are places and b is the last place among a's pre (post) objects.
    static bool MergeObjects(const TNetObject* a, const TNetObject* b, bool pre);
    // The first place drawing condition id that has the edge among its
    // incoming edges; null if none.
    TNetPlace* FoundObjecthasPreLink(std::int32_t edgeNumber, std::int32_t id) const;
};

class TTransitionList final : public TTypedItemList<TNetTransition> {
public:
    // A transition drawing the model field: its name, number 10000 + ID, its
    // type, the field as ancestor, at (0, 0); appended.
    TNetTransition* CreateNewTransition(TGraphPaintBox& paintBox, TInterField& field,
                                        TKindOfNet netKind, const TGetPictureEvent& pictureEvent,
                                        std::int32_t size, const TNetColorsRect& colors);
};

class TConnectorList final : public TTypedItemList<TNetConnector> {};

class TEdgeList final : public TTypedItemList<TNetEdge> {
public:
    void ChangeArrowSize(std::int32_t size);
    // The last edge from `from` to `to`, null if none.
    TNetEdge* SearchEdge(const TNetObject* from, const TNetObject* to) const;
    // The last edge between drawings of the model elements from and to:
    // from a transition `from` to a node of nodes drawing to's field; else
    // into a transition `to` from one drawing from's field; else between any
    // two nodes of nodes drawing the two fields. Null if none.
    TNetEdge* SearchEdge(const TNetObject* from, const TNetObject* to,
                         const TGraphicItemList& nodes) const;
    // Some edge of the list (the edge itself included) joins the same nodes.
    bool Exist(const TNetEdge& edge) const;
    // Refreshes every edge's size and position.
    void CountWidthHight();
    // The edges of drawing layer 0, then 1, then 2.
    void PaintC(bool erase);
    // The list in order, then again the online edges, then the signalled
    // ones, then those on the active path, so that these lie on top.
    void Paint(bool erase) override;
    void PaintInView(const TRect& view) override;
    void PaintListed(const std::vector<int>& indexes, const TRect& view) override;

private:
    // The online, signalled and active-path passes; with a view only the
    // edges reaching into it.
    void PaintFlagged(bool erase, const TRect* view);
};

}  // namespace zelk
