#pragma once
// The PRAP drawing the net editor's benchmarks work on: n nodes (operations
// and conditions in turn, 40 to a row) and 1.5 n edges of three way points
// each; every operation leads to its condition, every condition to the next
// two operations.

#include "neteditor/elements/net_drawing.h"
#include "neteditor/elements/net_edge.h"
#include "neteditor/elements/net_nodes.h"
#include "shared/controller/inter_field.h"

#include <deque>
#include <memory>
#include <string>

namespace zelk {

class TPrapBenchDrawing {
public:
    // Fills the drawing, its elements painting on the box; the model fields
    // the nodes draw are kept in fields.
    TPrapBenchDrawing(TNetDrawing& drawing, TGraphPaintBox& box, std::deque<TInterField>& fields,
                      int nodes)
        : FDrawing(&drawing), FBox(&box), FFields(&fields) {
        const int half = nodes / 2;
        for (int i = 0; i < half; ++i) {
            TNetTransition* op = FDrawing->Transitions.CreateNewTransition(
                *FBox, Field(i + 1, ft_Operation), knPRAP, nullptr, 2,
                TNetTransition::GetInitialColors());
            At(*op, i, 0);
            TNetPlace* condition = FDrawing->Places.CreateNewPlace(
                *FBox, Field(i + 1, ft_Condition), knPRAP, nullptr, 2,
                TNetPlace::GetInitialColors());
            condition->SetContents(TStringList{"Condition " + std::to_string(i + 1)});
            At(*condition, i, 80);
        }
        for (int i = 0; i < half; ++i) {
            TNetPlace* condition = FDrawing->Places.GetItem(i);
            Edge(FDrawing->Transitions.GetItem(i), condition);
            Edge(condition, FDrawing->Transitions.GetItem((i + 1) % half));
            Edge(condition, FDrawing->Transitions.GetItem((i + 2) % half));
        }
    }

private:
    TInterField& Field(std::int32_t id, TFieldTypes type) {
        TInterField& field = FFields->emplace_back();
        field.SetID(id);
        field.SetFieldType(type);
        field.SetName("Field " + std::to_string(id));
        return field;
    }
    static void At(TNetObject& node, int column, std::int32_t y) {
        node.Position().SetX(40 + column % 40 * 120);
        node.Position().SetY(y + column / 40 * 160);
    }
    void Edge(TNetObject* from, TNetObject* to) {
        auto edge = std::make_unique<TNetEdge>(*FBox, TNetEdge::GetInitialColors(), 2, 4, knPRAP,
                                               nullptr);
        edge->SetObjNr(FDrawing->Edges.Count() + 1);
        edge->SetPreObject(from);
        edge->SetPostObject(to);
        const TWayPoint &a = from->Position(), &b = to->Position();
        edge->WayPoints.Add(WayPointText(a.X(), a.Y()));
        edge->WayPoints.Add(WayPointText(a.X() + 7, (a.Y() + b.Y()) / 2));
        edge->WayPoints.Add(WayPointText(b.X(), b.Y()));
        from->PostLines.Add(edge->GetObjNr());
        to->PreLines.Add(edge->GetObjNr());
        from->PostObjects.Add(to);
        to->PreObjects.Add(from);
        FDrawing->Edges.Add(std::move(edge));
    }

    TNetDrawing* FDrawing;
    TGraphPaintBox* FBox;
    std::deque<TInterField>* FFields;
};

}  // namespace zelk
