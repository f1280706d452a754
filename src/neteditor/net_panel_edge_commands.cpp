// The commands of the edge and object menus on the net panel: way points
// inserted into and deleted from edges, and connectors unlinked.

#include "neteditor/net_panel.h"

#include "shared/user_interaction.h"

namespace zelk {

// Puts one new way point into each edge found under the mouse-down position, or only into the
// first one when Shift was held. Hit testing works in logic coordinates, while the way points are
// stored in world coordinates, so the position is converted both ways.
void TNetPanel::InsertNode() {
    TPanelEditState& s = EditState;
    TGraphPaintBox& box = PaintBox();
    std::int32_t x = box.XWorld2Logic(s.MouseDown.X), y = box.YWorld2Logic(s.MouseDown.Y);
    if (View().FitOnGrid()) Recorrect(x, y, box.InZoom(View().GetRasterAsInteger()));
    TIsNetObject hit = IsNextEdge(x, y, 0);
    if (hit.Kind != esEdgeDetect) {
        MessageDlg("Edge not detected, try again", mtInformation, mbOKOnly());
        return;
    }
    // Converted back only after the grid correction, so the stored point follows the corrected
    // position and not the raw mouse position.
    const std::int32_t wx = box.XLogic2World(x), wy = box.YLogic2World(y);
    while (hit.Kind == esEdgeDetect) {
        TNetEdge* edge = Drawing().Edges.GetItem(hit.Index);
        const int part = edge ? edge->MatchedPart(wx, wy) : -1;
        // Set before the check below, so that even when the search breaks off here the edge hit
        // last is the one selected at the end.
        s.ChosenEdge = hit.Index;
        // The part number is also the index handed to Insert, and 0 would mean a point ahead of
        // the edge's start. A part of 0 or less, or a missing edge, ends the whole search, not
        // just this edge.
        if (!edge || part <= 0) break;
        if (edge->GetSelected()) edge->UnSelect();
        edge->Paint(true);
        edge->WayPoints.Insert(wx, wy, part);
        edge->Paint(false);
        if (s.ShiftAtMouseDown) {
            s.ShiftAtMouseDown = false;
            break;
        }
        // The search goes on behind the edge just changed; starting at the same index would find
        // that edge again and never end.
        hit = IsNextEdge(x, y, hit.Index + 1);
    }
    GraphIsChanged();
    if (TNetEdge* chosen = Drawing().Edges.GetItem(s.ChosenEdge)) chosen->Select();
}

// The two chosen indexes only decide whether anything happens; the points to delete come from the
// move list, which may name several edges.
void TNetPanel::KillNode() {
    TPanelEditState& s = EditState;
    if (s.ChosenEdge < 0 || s.ChosenWayPoint < 0) return;
    for (const TMoveNode& node : FMoveList) {
        if (!node.Edge || node.Index < 0) continue;
        if (node.Edge->GetSelected()) node.Edge->UnSelect();
        node.Edge->Paint(true);
        node.Edge->WayPoints.Delete(node.Index);
        node.Edge->Paint(false);
    }
    // The entries hold way point indexes that no longer fit once points are deleted, so the list
    // must not outlive this step.
    FMoveList.clear();
    GraphIsChanged();
}

// Straightens the chosen edge by deleting index 1 until two points remain: with points 0 to 4 it
// deletes three times, and the old points 0 and 4 stay as the ends.
void TNetPanel::KillAllNodes() {
    TNetEdge* edge = Drawing().Edges.GetItem(EditState.ChosenEdge);
    if (!edge) return;
    const bool selected = edge->GetSelected();
    if (selected) edge->UnSelect();
    // Taken before the points go, so that the repaint below covers the old course and not just the
    // straight line.
    const TRect area = edge->OwnRect();
    edge->Paint(true);
    while (edge->WayPoints.Count() > 2) edge->WayPoints.Delete(1);
    edge->Paint(false);
    if (selected) edge->Select();
    View().PaintARect(area, -1);
    GraphIsChanged();
}

// Unlinks the last used connector and its partner, but only when neither has an edge attached.
void TNetPanel::KillConnection() {
    TPanelEditState& s = EditState;
    TNetConnector* connector = Drawing().Connectors.GetItem(s.LastConnector);
    if (!connector) return;
    auto* partner = dynamic_cast<TNetConnector*>(
        Drawing().Connectors.FindObject(connector->OpponentNr));
    // A connector that names itself as opponent counts as having no partner.
    if (!partner || partner == connector) {
        MessageBox("No Partner Connector exists!", "Refused!", mtWarning, mbOKOnly());
        return;
    }
    const auto lines = [](const TNetObject& c) {
        return c.PreLines.Count() > 0 || c.PostLines.Count() > 0;
    };
    if (lines(*connector) || lines(*partner)) {
        MessageBox("Egdes are connected to the Connectors! Edge betwenn Connectors can not be "
                   "deleted!",
                   "Refused", mtWarning, mbOKOnly());
        return;
    }
    // Each side stores the name and number of the other, so both are cleared together; clearing
    // one would leave a link that can be followed from one end only.
    for (TNetConnector* c : {connector, partner}) {
        c->Opponent.clear();
        c->OpponentNr = 0;
        c->Paint(false);
    }
    s.LastConnector = -1;
    GraphIsChanged();
}

// Offers the connectors that have no opponent yet, leaving out the last used one. The link itself
// is made in DoOnConnectConnector, once a choice comes back.
void TNetPanel::ConnectConnector() {
    TConnectorList& connectors = Drawing().Connectors;
    if (connectors.Count() == 0) {
        MessageBox("No Connector inserted!", "Refused!", mtWarning, mbOKOnly());
        return;
    }
    TChoiceList offered;
    for (int i = 0; i < connectors.Count(); ++i) {
        const TNetConnector* c = connectors.GetItem(i);
        if (i != EditState.LastConnector && c->Opponent.empty())
            offered.AddItem(c->GetObjName(), c->GetObjNr());
    }
    if (offered.Count() == 0) {
        MessageBox("No Connectors available", "Refused:", mtWarning, mbOKOnly());
        return;
    }
    if (FView)
        FView->ShowConnverb(offered, [this](const TChoiceList& sender) {
            DoOnConnectConnector(sender);
        });
}

// The choice carries an object number, while the last connector is looked up by its list index at
// the time of the answer. If either is gone, or both are the same, nothing is changed.
void TNetPanel::DoOnConnectConnector(const TChoiceList& Sender) {
    TPanelEditState& s = EditState;
    TNetConnector* last = Drawing().Connectors.GetItem(s.LastConnector);
    TNetConnector* chosen = Drawing().Connectors.FindObject(Sender.Object(Sender.ItemIndex));
    if (!last || !chosen || chosen == last) return;
    chosen->Paint(true);
    last->Paint(true);
    chosen->Opponent = last->GetObjName();
    chosen->OpponentNr = last->GetObjNr();
    last->Opponent = chosen->GetObjName();
    last->OpponentNr = chosen->GetObjNr();
    chosen->Paint(false);
    last->Paint(false);
    s.LastConnector = -1;
}

}  // namespace zelk
