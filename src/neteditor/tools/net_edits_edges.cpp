// The tools' edges: drawing one (starting it at an element, way points on
// empty space, ending it on an element or on another edge, the rubber line),
// the rules by which two elements may be linked, and the commands of the
// edge and object menus (way points inserted into and deleted from edges,
// connectors linked and unlinked, the Yes/No switch of an edge).

#include "neteditor/tools/net_edits.h"

#include "neteditor/tools/net_tool_state.h"
#include "neteditor/tools/net_tools_host.h"
#include "shared/format.h"
#include "shared/interaction/user_interaction.h"

#include <string>

namespace zelk {

namespace {

constexpr const char* RefusedCaption = "Refused!";

// Returns the refusal code 1 after the box is closed, so a rule in CheckEdge can show its reason
// and leave with a single return statement.
int Refuse(const std::string& text, const char* caption = RefusedCaption) {
    MessageBox(text, caption, mtWarning, mbOKOnly());
    return 1;
}

bool IsElementKind(TEditSelection kind) {
    return kind == esPlaceDetect || kind == esTransitionDetect || kind == esConnectorDetect;
}

// The element a click means: a click on an element's own text (its name or
// number beside it) means the element.
TIsNetObject ElementOfHit(const TNetDrawing& drawing, const TIsNetObject& hit) {
    // Hits on anything but a text field pass through unchanged, so callers may hand in any hit
    // record, including an edge or empty space.
    if (IsElementKind(hit.Kind) || hit.Kind != esTextFieldDetect) return hit;
    const auto owner = [&](const TGraphicItemList& list, TEditSelection kind) {
        // For a text hit, Index is looked up with FindObjectIndex instead of being used as a list
        // position. The record built below carries the real list position, which is what GetItem
        // needs in CheckEdge.
        const int index = list.FindObjectIndex(hit.Index);
        if (index < 0) return NoObject;
        const TNetObject& element = *list.GetItem(index);
        return TIsNetObject{kind, index, element.GetWidth(), element.GetHeight()};
    };
    // The lists are searched in this order and the first owner found wins. A text field that
    // belongs to none of them comes back as the original hit, which IsElementKind then rejects.
    for (const auto& [list, kind] :
         {std::pair<const TGraphicItemList*, TEditSelection>{&drawing.Places, esPlaceDetect},
          {&drawing.Connectors, esConnectorDetect},
          {&drawing.Transitions, esTransitionDetect}})
        if (const TIsNetObject found = owner(*list, kind); found.Kind != esNothing) return found;
    return hit;
}

bool Contains(const std::string& letters, char letter) {
    return letters.find(letter) != std::string::npos;
}

}  // namespace

// --- Link rules ----------------------------------------------------------------------

std::vector<int> TNetEdits::NodeCheck(std::int32_t X, std::int32_t Y) const {
    std::vector<int> found;
    const TEdgeList& edges = Drawing().Edges;
    // Indexes are gathered in ascending order, so found.front() in JoinEdge is the edge lowest in
    // the list when several share the point.
    for (int i = 0; i < edges.Count(); ++i)
        if (edges.GetItem(i)->PointOnNode(X, Y)) found.push_back(i);
    return found;
}

// The checks run in a fixed order: first the kinds of the two ends, then partner and direction of
// a connector, then what already hangs on the connector pair. The later rules lean on the earlier
// ones having passed. Nothing is changed here, so a refused edge can simply be dropped.
int TNetEdits::CheckEdge(const TIsNetObject& From, const TIsNetObject& To) {
    if (FDocument.NetKind() == knPetri) {
        if (From.Kind == To.Kind) return Refuse("Edges have to go between Transitions and Places!");
    } else if (FDocument.NetKind() == knPRAP) {
        // Two different places may be linked in a PRAP net; the refusal needs the same kind and
        // the same list index. Two transitions, in contrast, are refused whatever their indexes.
        if (To.Kind == esPlaceDetect && From.Kind == esPlaceDetect && From.Index == To.Index)
            return Refuse("Edges can not run between the same NetObject!");
        if (To.Kind == esTransitionDetect && From.Kind == esTransitionDetect)
            return Refuse("Edges can not run between Operations without taken a Transition!");
        if (To.Kind == esConnectorDetect && From.Kind == esConnectorDetect)
            return Refuse("Connectors are linked only virtual!");
    }

    // One letter per line of a connector: "p" where the other end is a place.
    const TEdgeList& edges = Drawing().Edges;
    // Appends one letter per line, so the length of a string is the number of edges on that side
    // and its letters tell their kinds. PreLines holds edge numbers, not list positions, hence the
    // lookup by number first. An edge that is not found counts as 't'. Two places leading into a
    // connector give pre = "pp".
    const auto letters = [&](const TNetObject& connector, std::string& pre, std::string& post) {
        for (int i = 0; i < connector.PreLines.Count(); ++i) {
            const TNetEdge* edge = edges.GetItem(FDocument.GetKanteByNumber(connector.PreLines.GetValue(i)));
            pre += edge && dynamic_cast<const TNetPlace*>(edge->GetPreObject()) ? 'p' : 't';
        }
        for (int i = 0; i < connector.PostLines.Count(); ++i) {
            const TNetEdge* edge = edges.GetItem(FDocument.GetKanteByNumber(connector.PostLines.GetValue(i)));
            post += edge && dynamic_cast<const TNetPlace*>(edge->GetPostObject()) ? 'p' : 't';
        }
    };
    const TNetConnector* fromConnector =
        From.Kind == esConnectorDetect ? Drawing().Connectors.GetItem(From.Index) : nullptr;
    const TNetConnector* toConnector =
        To.Kind == esConnectorDetect ? Drawing().Connectors.GetItem(To.Index) : nullptr;
    std::string pre, post, partnerPre, partnerPost;
    bool fromPartner = false, toPartner = false;
    const TNetConnector* last = nullptr;
    if (fromConnector) {
        fromPartner = !fromConnector->Opponent.empty();
        letters(*fromConnector, pre, post);
        last = fromConnector;
    }
    if (toConnector) {
        toPartner = !toConnector->Opponent.empty();
        letters(*toConnector, pre, post);
        last = toConnector;
    }
    // The partner is found by number, while the name in Opponent tells whether there is one at
    // all. If the number finds nothing, both partner strings stay empty and the partner rules
    // below do not apply.
    if (last && !last->Opponent.empty())
        if (const TNetObject* partner = Drawing().Connectors.FindObject(last->OpponentNr))
            letters(*partner, partnerPre, partnerPost);

    constexpr const char* NeedsPartner = "Each Connector need a Partner-Connector!";
    if (fromConnector && !fromPartner) return Refuse(NeedsPartner);
    if (toConnector && !toPartner) return Refuse(NeedsPartner);
    if (fromConnector && toConnector) return Refuse("Connection between Connectors not allowed!");
    // A connector pair carries flow in one direction: one connector takes edges in, its partner
    // sends them out. These four checks keep a connector from having lines on both sides and keep
    // both partners from taking the same role. After them, post and partnerPre are empty for an
    // edge entering a connector, and pre and partnerPost for one leaving it.
    if (toConnector && !post.empty())
        return Refuse("Connector is a Source! Edge can not be connected!");
    if (fromConnector && !pre.empty())
        return Refuse("Connector is a Target, Edge can not leave the Target!");
    if (fromConnector && fromPartner && !partnerPost.empty())
        return Refuse("Both Connectors are Sources!");
    if (toConnector && toPartner && !partnerPre.empty())
        return Refuse("Partner Connector is a Source!");
    // The pair is treated as if the edge ran straight through it. For a place leading into a
    // connector, the edges already entering must come from places too, and the partner must not
    // lead to a place. With pre = "p" and partnerPost = "t" a second place may join; with
    // partnerPost = "tt" it is refused, as several ways in and several ways out may not meet in
    // one pair.
    if (From.Kind == esPlaceDetect && toConnector) {
        if (Contains(pre, 't')) return Refuse("Connector is connected to Transition!");
        if (Contains(partnerPost, 'p')) return Refuse("Connector is connected to a Place!");
        if (partnerPost.size() > 1 && !pre.empty())
            return Refuse("Connector is connected to Places!");
    }
    if (From.Kind == esTransitionDetect && toConnector) {
        if (Contains(pre, 'p')) return Refuse("Connector is connected to other Places!", "Verweigert!");
        if (Contains(partnerPost, 't'))
            return Refuse("Partner Connector is connected to Transitions!");
        if (partnerPost.size() > 1 && !pre.empty())
            return Refuse("Connector is connected to other Places!");
    }
    // The same limit seen from the sending side. If the partner already takes in two edges
    // (partnerPre = "pp") and this connector has one way out (post = "t"), a second way out is
    // refused. With a single edge going in, this check lets further ways out pass.
    if (!post.empty() && !partnerPre.empty() && partnerPre.size() > 1 && post.size() == 1)
        return Refuse("Target Connector may have only one Post Object!");
    if (!pre.empty() && !partnerPost.empty() && partnerPost.size() > 1 && pre.size() == 1)
        return Refuse("Source Connector may have only one Post Object!");
    return 0;
}

// The edge is taken from the front of the move list, so the caller has to place it there first. It
// must not yet be in the drawing's edge list when it is numbered: with 7 as the largest number
// there, it becomes number 8 with the name "8".
void TNetEdits::LinkObjects(const TIsNetObject& From, const TIsNetObject& To) {
    if (FTools.MoveList().empty() || !FTools.MoveList().front().Edge) return;
    TNetEdge& edge = *FTools.MoveList().front().Edge;
    const std::int32_t number = Drawing().Edges.GetMaxNumber() + 1;
    edge.SetObjNr(number);
    edge.SetObjName(IntToStr(number));
    TNetObject* from = IsElementKind(From.Kind) ? FTools.Hits().HitElement(From) : nullptr;
    TNetObject* to = IsElementKind(To.Kind) ? FTools.Hits().HitElement(To) : nullptr;
    if (from) {
        // The element's line lists store the edge number, while the edge stores both a pointer to
        // the element and the element's number. Both sides have to be set together, as CheckEdge
        // walks from line number to edge to element.
        from->PostLines.Add(number);
        edge.SetPreObject(from);
        edge.PreLink = from->GetObjNr();
        if (to) from->PostObjects.Add(to);
    }
    if (to) {
        to->PreLines.Add(number);
        edge.SetPostObject(to);
        edge.PostLink = to->GetObjNr();
        if (from) to->PreObjects.Add(from);
    }
}

// --- Drawing an edge -----------------------------------------------------------------

TIsNetObject TNetEdits::ElementAt(std::int32_t X, std::int32_t Y) {
    TIsNetObject hit;
    // Takes pixel coordinates. Text hits are resolved to their element, and an edge, another item
    // or empty space gives NoObject, so the caller has one kind test to make.
    FTools.Hits().IsAssigned(X, Y, hit);
    hit = ElementOfHit(Drawing(), hit);
    return IsElementKind(hit.Kind) ? hit : NoObject;
}

void TNetEdits::StartEdge(const TIsNetObject& hit) {
    if (!IsElementKind(hit.Kind)) return;
    TNetObject* element = FTools.Hits().HitElement(hit);
    if (!element) return;
    if (FDocument.NetKind() == knPRAP) {
        // The limit is tested before the new edge exists, so it counts the links already made: a
        // place with two post objects or a transition with one is refused. A place with one still
        // passes and gets its second.
        if (hit.Kind == esPlaceDetect && element->PostObjects.Count() > 1) {
            MessageDlg("Process Variables are able to link max 2 Post-Objectes!", mtWarning,
                       mbOKOnly());
            FTools.SetBS_Mode(esArrow);
            return;
        }
        if (hit.Kind == esTransitionDetect && element->PostObjects.Count() > 0) {
            MessageDlg("Operations are able to link max 1 Post-Objectes!", mtWarning, mbOKOnly());
            FTools.SetBS_Mode(esArrow);
            return;
        }
    }
    FTools.MoveList().clear();
    TMoveNode& node = FTools.MoveList().Add(TMoveNode{});
    // Drawn owns the new edge and Edge is a plain pointer to it. Until EdgeClick takes it over,
    // the edge lives in the move list alone and is unknown to the drawing.
    node.Drawn = std::make_unique<TNetEdge>(
        PaintBox(), FView.Colors().EdgeColors(), FView.GetRasterAsInteger() * FView.ObjectSize(),
        FView.ArrowSize(), FDocument.NetKind(),
        FDocument.FitNodesEvent());
    node.Edge = node.Drawn.get();
    // The edge begins at the element's position, not at the clicked pixel. The point is just
    // remembered here; the next click adds it as the first way point.
    node.FirstPoint = {element->Position().rX(), element->Position().rY()};
    FTools.SetBS_Mode(esEdgeContinue);
}

void TNetEdits::LeaveEdgeDrawing() {
    // The drawing mode takes no other mode; it is left through the tool's.
    FTools.SetBS_Mode(esEdgeStart);
    FTools.SetBS_Mode(esArrow);
}

void TNetEdits::AbandonEdge() {
    // Clearing the list also frees the half-drawn edge, which is owned by its entry. No element
    // refers to it yet, because linking happens at the last click.
    FTools.MoveList().clear();
    FTools.ClearFeedback();
}

bool TNetEdits::EdgeRubberLine(std::int32_t& X, std::int32_t& Y) {
    TPanelEditState& s = FTools.EditState;
    if (!FTools.DrawingEdge()) {
        // Only the half-drawn edge goes; the chosen edge is not this one.
        AbandonEdge();
        LeaveEdgeDrawing();
        s.LastPoint = {-1, -1};
        return false;
    }
    // The hit test uses the pointer's own position, before snapping, so the cursor shows what is
    // really under the pointer.
    TIsNetObject hit;
    FTools.Hits().IsAssigned(X, Y, hit);
    FTools.SetCursorTo(hit.Kind == esEdgeDetect ? crCross : crEndCursor);
    if (FView.FitOnGrid()) Recorrect(X, Y, PaintBox().InZoom(FView.GetRasterAsInteger()));
    const TPoint start = FTools.MoveList().front().FirstPoint;
    // The first line runs to the previous point, the second to the new one. LastPoint is not
    // updated here on success; X and Y go back to the caller snapped, so that it knows the point
    // that was drawn.
    FTools.Feedback().MakeLine(start.X, start.Y, s.LastPoint.X, s.LastPoint.Y);
    FTools.Feedback().MakeLine(start.X, start.Y, X, Y);
    return true;
}

bool TNetEdits::JoinEdge(TNetEdge& edge, const TIsNetObject& hit, std::int32_t X,
                         std::int32_t Y) {
    TGraphPaintBox& box = PaintBox();
    const std::int32_t wx = box.XLogic2World(X), wy = box.YLogic2World(Y);
    // An existing way point at the click is reused as the junction. Otherwise one is inserted into
    // the edge that was hit, and the second NodeCheck confirms it. MatchedPart gives the position
    // to insert at; 0 or less means that no segment matched.
    std::vector<int> found = NodeCheck(wx, wy);
    if (found.empty()) {
        if (TNetEdge* other = Drawing().Edges.GetItem(hit.Index)) {
            const int part = other->MatchedPart(wx, wy);
            if (part > 0) {
                // The edge is painted with true while it still has its old way points and with
                // false once the new one is in. The insertion must stay between the two calls.
                other->Paint(true);
                other->WayPoints.Insert(wx, wy, part);
                other->Paint(false);
            }
        }
        found = NodeCheck(wx, wy);
    }
    if (found.empty()) {
        MessageBox("Unable to insert line node,\n\rtry it again!", "Error", mtError, mbOKOnly());
        FTools.SetBS_Mode(esArrow);
        return false;
    }
    const TNetEdge* other = Drawing().Edges.GetItem(found.front());
    const int junction = other->WayPoints.WayPointExists(wx, wy);
    if (junction < 0) {
        MessageBox("Should never be seen: co-ordinates not found in second run", "Error", mtError,
                   mbOKOnly());
        return true;
    }
    // The new edge follows the other one from the junction to its end. If the other edge is A, B,
    // C and the junction J falls between B and C, its points are A, B, J, C; J is at 2 and C is
    // copied. The new edge then ends at the same element, where EdgeClick finds it.
    for (int i = junction + 1; i < other->WayPoints.Count(); ++i) {
        const TWayPoint* point = other->WayPoints.GetItem(i);
        edge.WayPoints.Add(point->rX(), point->rY());
    }
    return true;
}

void TNetEdits::EdgeClick(const TIsNetObject& clicked, std::int32_t X, std::int32_t Y,
                          bool shift) {
    TPanelEditState& s = FTools.EditState;
    const TIsNetObject hit = ElementOfHit(Drawing(), clicked);
    if (clicked.Kind == esTextFieldDetect && IsElementKind(hit.Kind)) {
        // The edge meets the element whose text was clicked.
        const TNetObject* element = FTools.Hits().HitElement(hit);
        X = element->Position().rX();
        Y = element->Position().rY();
    }
    if (s.Mode == esEdgeStart) {
        StartEdge(hit);
        return;
    }
    // Past the start, exactly one entry owning its edge is expected. Anything else drops the whole
    // list and leaves the mode, since the way points could not be assigned to a certain edge.
    if (FTools.MoveList().size() != 1 || !FTools.MoveList().front().Drawn) {
        MessageBox("This Error should never happend! Number of Edges disagree (" +
                       IntToStr(static_cast<long long>(FTools.MoveList().size())) + ")",
                   "Error", mtError, mbOKOnly());
        AbandonEdge();
        LeaveEdgeDrawing();
        s.LastPoint = {-1, -1};
        return;
    }
    TMoveNode& node = FTools.MoveList().front();
    TNetEdge& edge = *node.Edge;
    const std::int32_t size = PaintBox().InZoom(FView.GetRasterAsInteger());
    if (FView.FitOnGrid()) {
        Recorrect(node.FirstPoint.X, node.FirstPoint.Y, size);
        Recorrect(X, Y, size);
    }
    // Each click adds the start of the segment just finished, not the clicked point. Clicks on an
    // element at (100, 100), on empty space at (200, 100) and on an element at (200, 300) add the
    // first two points here on the second and third click; the last point is added further down,
    // when the edge ends.
    edge.WayPoints.Add(node.FirstPoint.X, node.FirstPoint.Y);
    // Escape held at the click ends the edge without linking it.
    const bool escape = s.EscapeHeld;
    const bool ends = escape || hit.Kind == esEdgeDetect || IsElementKind(hit.Kind);
    if (!ends) {
        // A way point: the next segment starts here.
        node.FirstPoint = {X, Y};
        return;
    }
    // The drawing mode is left through esEdgeStart. With Shift held, the mode stays there on the
    // paths that test it below, so the next edge can be started at once.
    FTools.SetBS_Mode(esEdgeStart);
    FTools.ClearFeedback();
    // Ownership has to leave the move list before it is cleared, or the edge would be freed with
    // its entry. The reference edge stays valid, because moving the pointer does not move the
    // object; node must not be used after the clear. On every return before the edge is added to
    // the drawing, drawn frees it.
    std::unique_ptr<TNetEdge> drawn = std::move(node.Drawn);
    FTools.MoveList().clear();
    edge.WayPoints.Add(X, Y);
    if (escape) {
        if (!shift) FTools.SetBS_Mode(esArrow);
        return;
    }
    if (hit.Kind == esEdgeDetect && !JoinEdge(edge, hit, X, Y)) return;
    const TWayPoint* first = edge.WayPoints.GetItem(0);
    const TWayPoint* lastPoint = edge.WayPoints.GetItem(edge.WayPoints.Count() - 1);
    // Both ends are looked up again at the first and last way points instead of being taken from
    // the clicks. After JoinEdge the last point lies at the end of the other edge, not where the
    // user clicked.
    const TIsNetObject from = ElementAt(first->rX(), first->rY());
    const TIsNetObject to = ElementAt(lastPoint->rX(), lastPoint->rY());
    if (IsElementKind(from.Kind) && IsElementKind(to.Kind) && CheckEdge(from, to) == 0) {
        // LinkObjects reads its edge from the move list, so a temporary entry is made. It sets
        // Edge but not Drawn, and clearing the list again therefore does not free the edge.
        TMoveNode linked;
        linked.Edge = &edge;
        FTools.MoveList().Add(std::move(linked));
        LinkObjects(from, to);
        FTools.MoveList().clear();
        if (FDocument.NetKind() == knPRAP && from.Kind == esPlaceDetect) {
            // A condition's first way out is its Yes, the other its No.
            const TNetObject* condition = FTools.Hits().HitElement(from);
            // Runs before the new edge joins the list, so it sees the older edges alone. The first
            // edge of a condition finds no Yes and becomes Yes, the second becomes No. If the Yes
            // was deleted and just the No is left, the next edge is Yes again.
            bool yesTaken = false;
            for (int i = 0; i < Drawing().Edges.Count(); ++i) {
                const TNetEdge* other = Drawing().Edges.GetItem(i);
                yesTaken = yesTaken || (other->GetPreObject() == condition && other->IsInhibit);
            }
            drawn->SetEdgeProp(!yesTaken);
        }
        // The drawing takes ownership here. The model is written afterwards, so that the new edge
        // is already part of the drawing by then.
        TNetEdge* added = Drawing().Edges.Add(std::move(drawn));
        added->Paint(false);
        FHost.WriteDrawingToModel();
        FHost.ModelDataUpdated();
        FHost.GraphIsChanged();
    }
    if (!shift) FTools.SetBS_Mode(esArrow);
}

// --- Way points and connectors -------------------------------------------------------

void TNetEdits::InsertNode() {
    TPanelEditState& s = FTools.EditState;
    TGraphPaintBox& box = PaintBox();
    // The mouse-down point is kept in world units. It goes to pixels for snapping and the hit test
    // and then back to world units, so the way point lands on the snapped position.
    std::int32_t x = box.XWorld2Logic(s.MouseDown.X), y = box.YWorld2Logic(s.MouseDown.Y);
    if (FView.FitOnGrid()) Recorrect(x, y, box.InZoom(FView.GetRasterAsInteger()));
    TIsNetObject hit = FTools.Hits().IsNextEdge(x, y, 0);
    if (hit.Kind != esEdgeDetect) {
        MessageDlg("Edge not detected, try again", mtInformation, mbOKOnly());
        return;
    }
    const std::int32_t wx = box.XLogic2World(x), wy = box.YLogic2World(y);
    while (hit.Kind == esEdgeDetect) {
        TNetEdge* edge = Drawing().Edges.GetItem(hit.Index);
        const int part = edge ? edge->MatchedPart(wx, wy) : -1;
        s.ChosenEdge = hit.Index;
        if (!edge || part <= 0) break;
        if (edge->GetSelected()) edge->UnSelect();
        edge->Paint(true);
        edge->WayPoints.Insert(wx, wy, part);
        edge->Paint(false);
        if (s.ShiftAtMouseDown) {
            s.ShiftAtMouseDown = false;
            break;
        }
        // The search goes on behind the edge just handled. Starting at the same index would find
        // that edge again, as it now has a way point at this very point.
        hit = FTools.Hits().IsNextEdge(x, y, hit.Index + 1);
    }
    FHost.GraphIsChanged();
    if (TNetEdge* chosen = Drawing().Edges.GetItem(s.ChosenEdge)) chosen->Select();
}

void TNetEdits::KillNode() {
    TPanelEditState& s = FTools.EditState;
    if (s.ChosenEdge < 0 || s.ChosenWayPoint < 0) return;
    // Works on the move list that NodeMovePrepare filled: each entry names an edge and the index
    // of the way point in that edge. The list is cleared afterwards because the stored indexes no
    // longer fit the shortened edges.
    for (const TMoveNode& node : FTools.MoveList()) {
        if (!node.Edge || node.Index < 0) continue;
        if (node.Edge->GetSelected()) node.Edge->UnSelect();
        node.Edge->Paint(true);
        node.Edge->WayPoints.Delete(node.Index);
        node.Edge->Paint(false);
    }
    FTools.MoveList().clear();
    FHost.GraphIsChanged();
}

void TNetEdits::KillAllNodes() {
    TNetEdge* edge = Drawing().Edges.GetItem(FTools.EditState.ChosenEdge);
    if (!edge) return;
    const bool selected = edge->GetSelected();
    if (selected) edge->UnSelect();
    // The old extent is taken before the points go, since the straightened edge may cover a
    // smaller area. With five points, index 1 is deleted three times and the former points 0 and 4
    // remain.
    const TRect area = edge->OwnRect();
    edge->Paint(true);
    while (edge->WayPoints.Count() > 2) edge->WayPoints.Delete(1);
    edge->Paint(false);
    if (selected) edge->Select();
    FView.PaintARect(area, -1);
    FHost.GraphIsChanged();
}

void TNetEdits::KillConnection() {
    TPanelEditState& s = FTools.EditState;
    TNetConnector* connector = Drawing().Connectors.GetItem(s.LastConnector);
    if (!connector) return;
    auto* partner = dynamic_cast<TNetConnector*>(
        Drawing().Connectors.FindObject(connector->OpponentNr));
    if (!partner || partner == connector) {
        MessageBox("No Partner Connector exists!", "Refused!", mtWarning, mbOKOnly());
        return;
    }
    const auto lines = [](const TNetObject& c) {
        return c.PreLines.Count() > 0 || c.PostLines.Count() > 0;
    };
    // CheckEdge lets edges meet only connectors that have a partner. Parting a pair that still has
    // edges would leave them at connectors without one.
    if (lines(*connector) || lines(*partner)) {
        MessageBox("Egdes are connected to the Connectors! Edge betwenn Connectors can not be "
                   "deleted!",
                   "Refused", mtWarning, mbOKOnly());
        return;
    }
    for (TNetConnector* c : {connector, partner}) {
        // An empty Opponent is what marks a connector as free, both for CheckEdge and for the
        // choice in ConnectConnector. Both sides have to be cleared together.
        c->Opponent.clear();
        c->OpponentNr = 0;
        c->Paint(false);
    }
    s.LastConnector = -1;
    FHost.GraphIsChanged();
}

void TNetEdits::ConnectConnector() {
    TConnectorList& connectors = Drawing().Connectors;
    if (connectors.Count() == 0) {
        MessageBox("No Connector inserted!", "Refused!", mtWarning, mbOKOnly());
        return;
    }
    TChoiceList offered;
    for (int i = 0; i < connectors.Count(); ++i) {
        const TNetConnector* c = connectors.GetItem(i);
        // The name is what is listed, the object number goes along with it. DoOnConnectConnector
        // finds the chosen connector by that number, so the order of the offered list need not
        // match the drawing's.
        if (i != FTools.EditState.LastConnector && c->Opponent.empty())
            offered.AddItem(c->GetObjName(), c->GetObjNr());
    }
    if (offered.Count() == 0) {
        MessageBox("No Connectors available", "Refused:", mtWarning, mbOKOnly());
        return;
    }
    FHost.ShowConnverb(offered,
                       [this](const TChoiceList& sender) { DoOnConnectConnector(sender); });
}

void TNetEdits::DoOnConnectConnector(const TChoiceList& Sender) {
    TPanelEditState& s = FTools.EditState;
    // LastConnector is read when the choice is made, not when the dialog opens, so it has to keep
    // its value in between. A connector that is no longer found, or the same one on both sides,
    // ends the command without a change.
    TNetConnector* last = Drawing().Connectors.GetItem(s.LastConnector);
    TNetConnector* chosen = Drawing().Connectors.FindObject(Sender.Object(Sender.ItemIndex));
    if (!last || !chosen || chosen == last) return;
    chosen->Paint(true);
    last->Paint(true);
    // Name and number are entered on both sides, so the pair can be followed from either
    // connector.
    chosen->Opponent = last->GetObjName();
    chosen->OpponentNr = last->GetObjNr();
    last->Opponent = chosen->GetObjName();
    last->OpponentNr = chosen->GetObjNr();
    chosen->Paint(false);
    last->Paint(false);
    s.LastConnector = -1;
}

void TNetEdits::ChangeKindOfEdge() {
    TNetEdge* edge = Drawing().Edges.GetItem(FTools.EditState.SelectedEdge);
    if (!edge) return;
    const bool selected = edge->GetSelected();
    if (selected) edge->UnSelect();
    edge->Paint(true);
    edge->SetEdgeProp(!edge->IsInhibit);
    edge->Paint(false);
    if (selected) edge->Select();
    // Yes and No are written to the model as well, unlike the way-point commands above, which
    // report a changed graph and nothing more.
    FHost.WriteDrawingToModel();
    FHost.GraphIsChanged();
}

}  // namespace zelk
