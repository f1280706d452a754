#pragma once
// What the tests of the net panel share: small net interface scripts, a
// panel bound to a real net model and painting on a canvas with fixed text
// metrics, and a stand-in for its window that records what the panel asks.

#include "neteditor/fixed_metrics_canvas.h"
#include "neteditor/net_panel.h"
#include "netmodel/net_data_field_graph.h"
#include "netmodel/net_interface.h"
#include "shared/controller/inter_field.h"
#include "shared/interaction/scripted_user_interaction.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zelk {

inline TStringList Lines(const std::vector<std::string>& lines) {
    TStringList list;
    for (const std::string& line : lines) list.Add(line);
    return list;
}

// Two operations (10000 initial, 10001) and two conditions (1, 2).
inline const std::vector<std::string> PrapScript = {
    "VERSION = 1.1.1.0", "NETKIND = ZUVI-ZEZ", "[MODUL] 0", "ID = -1", "NAME = ",
    "TYPE = INITIAL_OPERATION", "[CONDITIONS] 0", "ID = 1", "NAME = PV Nr. 1",
    "TYPE = CONDITION", "ID = 2", "NAME = PV Nr. 2", "TYPE = CONDITION", "[END CONDITIONS] 0",
    "[SOURCE] 0", "ID = 0", "NAME = Op Nr. 10000", "TYPE = OPERATION",
    "EXECUTED VARIABLES IN OPERATION = ", "[DESTINATION] 1", "TRANSITION PATH = 1",
    "[END DESTINATION] 1", "[END SOURCE] 0", "[SOURCE] 1", "ID = 1", "NAME = Op Nr. 10001",
    "TYPE = OPERATION", "EXECUTED VARIABLES IN OPERATION = ", "STABILITY PATH = 2",
    "[DESTINATION] 0", "TRANSITION PATH = -2", "[END DESTINATION] 0", "[END SOURCE] 1",
    "[END MODUL] 0"};

// Start step 1 and step 2, transition 3 from 1 to 2.
inline const std::vector<std::string> PetriScript = {
    "VERSION = 1.1.1.0", "NETKIND = PETRI-NET", "[MODUL] 0", "ID = 9", "NAME = Module",
    "TYPE = START", "[STEP] 0", "ID = 1", "NAME = Start", "TYPE = START", "ID = 2", "NAME = Run",
    "TYPE = STEP", "[END STEP] 0", "[TRANSITION] 3", "ID = 3", "NAME = T3", "TYPE = STEP",
    "[PRE PLACES] 3", "ID = 1", "NAME = Start", "TYPE = START", "[END PRE] 3", "[POST PLACES] 3",
    "ID = 2", "NAME = Run", "TYPE = STEP", "[END POST] 3", "[END TRANSITION] 3", "[END MODUL] 0"};

// The panel's window as the tests play it: it records the menus shown (as
// they were when shown), the cursor and the configuration dialog asked for;
// the graph panel has the focus unless a test takes it away.
class TRecordingView final : public INetPanelView, public IGraphPanelView {
public:
    void StatusTextChanged(int) override {}
    void ShowPopupMenu(const TPopupMenu& menu, TPoint screenPos) override {
        Menus.push_back(menu);
        MenuPositions.push_back(screenPos);
    }
    void HintChanged() override {}
    void SetCursor(TPanelCursor cursor) override { Cursor = cursor; }
    TPoint ClientOrigin() const override { return Origin; }
    void ShowKonfiEditor(int zoomIndex, const TChooseEvent& onChoose) override {
        KonfiIndex = zoomIndex;
        if (OnKonfiEditor) OnKonfiEditor(onChoose);
    }

    void ShowConnverb(const TChoiceList& connectors, const TChooseEvent& onChoose) override {
        Offered = connectors;
        if (OnConnverb) OnConnverb(onChoose);
    }

    bool ScrollBarFocused(TScrollBarKind) const override { return false; }
    bool GraphPanelFocused() const override { return Focused; }
    bool GraphPanelVisible() const override { return true; }
    void FocusGraphPanel() override { Focused = true; }
    void LayoutChanged() override {}

    // The names of the menus shown, in order.
    std::vector<std::string> MenuNames() const {
        std::vector<std::string> names;
        for (const TPopupMenu& menu : Menus) names.push_back(menu.Name);
        return names;
    }

    std::vector<TPopupMenu> Menus;
    std::vector<TPoint> MenuPositions;
    TPanelCursor Cursor = crDefault;
    TPoint Origin{1000, 500};
    int KonfiIndex = -1;
    // What the user does in the configuration dialog.
    std::function<void(const TChooseEvent&)> OnKonfiEditor;
    // The connectors offered, and what the user does in that dialog.
    TChoiceList Offered;
    std::function<void(const TChooseEvent&)> OnConnverb;
    bool Focused = true;
};

class NetPanelFixture : public ::testing::Test {
protected:
    NetPanelFixture() {
        Panel.PaintBox().SetLogicalCanvas(&Screen);
        // The host accepts every change of the script.
        Interface.OnDataChange = [](TNetInterfaceState, TInterField*, bool& accept) {
            accept = true;
        };
    }

    // Binds the panel with the net kind and reads the script into the model.
    void Bind(TKindOfNet kind, const std::vector<std::string>& script) {
        Panel.SetNetKind(kind);
        Panel.SetNetInterface(&Interface);
        Interface.DataFieldGraph()->Assign(Lines(script));
        ASSERT_TRUE(Interface.DataFieldGraph()->ReadDataFieldGraph(flBuild));
        // The build laid the net out; the tests draw their own elements.
        Panel.Document().ClearAll();
    }

    // A window of 800 x 600 pixels with scroll bars of 16.
    void ShowInView() {
        Panel.SetWindow(&View);
        Panel.GraphPanel().SetView(&View);
        Panel.GraphPanel().SetSize(816, 616);
        Panel.View().SetScrollerWidth(16);
    }

    TNetPlace* AddPlace(std::int32_t number, TInterField* ancestor = nullptr) {
        auto place = std::make_unique<TNetPlace>(Panel.PaintBox(), Panel.View().Colors().PlaceColors(), 16,
                                                 Panel.PictureEvent(), Panel.NetKind());
        place->SetObjNr(number);
        if (ancestor) {
            place->SetFieldType(ancestor->FieldType());
            place->SetAncestor(ancestor);
        }
        return Panel.Drawing().Places.Add(std::move(place));
    }
    TNetTransition* AddTransition(std::int32_t number) {
        auto t = std::make_unique<TNetTransition>(Panel.PaintBox(), Panel.View().Colors().TransitionColors(), 16,
                                                  Panel.PictureEvent(), Panel.NetKind());
        t->SetObjNr(number);
        return Panel.Drawing().Transitions.Add(std::move(t));
    }
    TNetConnector* AddConnector(std::int32_t number) {
        auto c = std::make_unique<TNetConnector>(Panel.PaintBox(), Panel.View().Colors().ConnectorColors(), 16,
                                                 Panel.PictureEvent(), Panel.NetKind());
        c->SetObjNr(number);
        return Panel.Drawing().Connectors.Add(std::move(c));
    }
    // Places the node with a text at the world point and sizes it.
    template <class Node>
    Node* At(Node* node, std::int32_t x, std::int32_t y, const std::string& text = "Node") {
        node->SetObjName(text);
        node->SetContents(TStringList{text});
        node->Position().SetX(x);
        node->Position().SetY(y);
        node->PaintingRect(true);
        return node;
    }
    // An edge from one node to the other through the way points between.
    TNetEdge* Link(TNetObject* from, TNetObject* to, std::int32_t number,
                   const std::vector<std::string>& between = {}) {
        auto edge = std::make_unique<TNetEdge>(Panel.PaintBox(), Panel.View().Colors().EdgeColors(), 16, 4,
                                               Panel.NetKind(), nullptr);
        edge->SetObjNr(number);
        edge->SetObjName(std::to_string(number));
        edge->WayPoints.Add(WayPointText(from->Position().X(), from->Position().Y()));
        for (const std::string& point : between) edge->WayPoints.Add(point);
        edge->WayPoints.Add(WayPointText(to->Position().X(), to->Position().Y()));
        edge->SetPreObject(from);
        edge->SetPostObject(to);
        from->PostLines.Add(number);
        from->PostObjects.Add(to);
        to->PreLines.Add(number);
        to->PreObjects.Add(from);
        return Panel.Drawing().Edges.Add(std::move(edge));
    }

    TScriptedUserInteraction Boxes;
    TFixedMetricsCanvas Screen;
    TNetInterface Interface;
    TRecordingView View;
    TNetPanel Panel;
};

}  // namespace zelk
