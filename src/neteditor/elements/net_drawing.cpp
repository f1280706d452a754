/*
 * Empties a drawing, finds its nodes by object number and owns the model fields made for it.
 */
#include "neteditor/elements/net_drawing.h"

namespace zelk {

void TNetDrawing::ClearAll() {
    // Edges first: the nodes then have no one left to tell.
    Edges.Clear();
    // The fields go last, since the elements freed before them may draw them.
    Connectors.Clear();
    Transitions.Clear();
    Places.Clear();
    FFields.clear();
}

TNetObject* TNetDrawing::FindNode(std::int32_t number) const {
    if (TNetObject* place = Places.FindObject(number)) return place;
    if (TNetObject* transition = Transitions.FindObject(number)) return transition;
    return Connectors.FindObject(number);
}

TInterField* TNetDrawing::AdoptField(std::unique_ptr<TInterField> field) {
    if (!field) return nullptr;
    // The vector may move its unique_ptrs as it grows, but the field stays put, so the returned
    // pointer lasts until ClearAll.
    FFields.push_back(std::move(field));
    return FFields.back().get();
}

bool TNetDrawing::Keeps(const TInterField* field) const {
    for (const auto& kept : FFields)
        if (kept.get() == field) return true;
    return false;
}

}  // namespace zelk
