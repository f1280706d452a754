#pragma once
// TNetDrawing: the drawn elements of one net, in the four lists that own
// them (places, transitions, connectors, edges), together with the model
// fields created for them that no net model holds. The four lists are freed
// and created again together; whoever shows a drawing can also build a new
// one aside and swap it in whole.

#include "neteditor/elements/element_lists.h"
#include "shared/controller/inter_field.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zelk {

class TNetDrawing {
public:
    TNetDrawing() = default;
    TNetDrawing(const TNetDrawing&) = delete;
    TNetDrawing& operator=(const TNetDrawing&) = delete;
    ~TNetDrawing() { ClearAll(); }

    TPlaceList Places;
    TTransitionList Transitions;
    TConnectorList Connectors;
    TEdgeList Edges;

    // Frees every element and every field the drawing holds.
    void ClearAll();
    // The node with the object number: the first place, else the first
    // transition, else the first connector; null if none.
    TNetObject* FindNode(std::int32_t number) const;

    // Keeps a model field an element of the drawing draws (fields the net
    // model made for the drawing without holding them); gives it back.
    TInterField* AdoptField(std::unique_ptr<TInterField> field);
    int FieldCount() const { return static_cast<int>(FFields.size()); }
    // Whether the field is one the drawing keeps (not the model's).
    bool Keeps(const TInterField* field) const;

private:
    std::vector<std::unique_ptr<TInterField>> FFields;
};

}  // namespace zelk
