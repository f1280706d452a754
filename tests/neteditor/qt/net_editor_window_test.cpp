// The element editor window, the editor actions and the live display on a
// net panel's window, offscreen.

#include "neteditor/qt/editor_form.h"
#include "neteditor/qt/net_actions.h"
#include "neteditor/qt/net_panel_widget.h"
#include "neteditor/qt/rendered_image.h"

#include "netmodel/net_data_field_graph.h"
#include "netmodel/net_interface.h"
#include "shared/exception.h"
#include "shared/scripted_user_interaction.h"
#include "shared/qt/qt_test_environment.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace zelk {
namespace {

// Operations 1 (launch) and 2 and condition 1, without paths.
const std::vector<std::string> Script = {
    "VERSION = 1.1.1.0", "NETKIND = ZUVI-ZEZ", "[MODUL] 0", "ID = 1", "NAME = Fill",
    "TYPE = INITIAL_OPERATION", "[CONDITIONS] 0", "ID = 1", "NAME = Tank full",
    "TYPE = CONDITION", "[END CONDITIONS] 0", "[SOURCE] 1", "ID = 1", "NAME = Fill",
    "TYPE = OPERATION", "EXECUTED VARIABLES IN OPERATION = ", "[END SOURCE] 1", "[SOURCE] 2",
    "ID = 2", "NAME = Heat", "TYPE = OPERATION", "EXECUTED VARIABLES IN OPERATION = ",
    "[END SOURCE] 2", "[END MODUL] 0"};

class NetEditorWindow : public ::testing::Test {
protected:
    NetEditorWindow() {
        Interface.OnDataChange = [](TNetInterfaceState, TInterField*, bool& accept) {
            accept = true;
        };
        Interface.OnStatusInformation = [this](TGraphFlags, const std::string& text) {
            Status.push_back(text);
        };
        P().SetNetKind(knPRAP);
        P().SetNetInterface(&Interface);
        TStringList lines;
        for (const std::string& line : Script) lines.Add(line);
        Interface.DataFieldGraph()->Assign(lines);
        Interface.DataFieldGraph()->ReadDataFieldGraph(flBuild);
        P().ClearAll();
        Status.clear();
    }
    TNetPanel& P() { return W.Panel(); }
    TNetDataFieldGraph& M() { return *Interface.DataFieldGraph(); }

    // Fill, its condition "Tank full" (Yes to Heat, No back to Fill), Heat.
    void DrawNet() {
        TNetDrawing& d = P().Drawing();
        const auto node = [&](auto& list, auto* made, std::int32_t n, int x, int y,
                              TInterField* field) {
            made->SetObjNr(n);
            made->SetObjName(field->Name());
            made->SetContents(TStringList{field->Name()});
            made->Position().SetX(x);
            made->Position().SetY(y);
            made->SetFieldType(field->FieldType());
            made->SetAncestor(field);
            made->PaintingRect(true);
            return list.Add(std::unique_ptr<std::remove_pointer_t<decltype(made)>>(made));
        };
        Fill = node(d.Transitions,
                    new TNetTransition(P().PaintBox(), P().TransitionColors(), 16,
                                       P().PictureEvent(), knPRAP),
                    10001, 100, 100, M().GeTInterFieldFromTransition(0, 1));
        Heat = node(d.Transitions,
                    new TNetTransition(P().PaintBox(), P().TransitionColors(), 16,
                                       P().PictureEvent(), knPRAP),
                    10002, 400, 100, M().GeTInterFieldFromTransition(0, 2));
        Full = node(d.Places,
                    new TNetPlace(P().PaintBox(), P().PlaceColors(), 16, P().PictureEvent(),
                                  knPRAP),
                    1, 100, 250, M().GeTInterFieldFromSteps(0, 1));
        Link(Fill, Full, 1, false);
        Link(Full, Heat, 2, true);
        Link(Full, Fill, 3, false);
    }
    void Link(TNetObject* from, TNetObject* to, std::int32_t n, bool yes) {
        auto edge = std::make_unique<TNetEdge>(P().PaintBox(), P().EdgeColors(), 16, 4, knPRAP,
                                               nullptr);
        edge->SetObjNr(n);
        edge->WayPoints.Add(WayPointText(from->Position().X(), from->Position().Y()));
        edge->WayPoints.Add(WayPointText(to->Position().X(), to->Position().Y()));
        edge->SetPreObject(from);
        edge->SetPostObject(to);
        edge->SetEdgeProp(yes);
        from->PostLines.Add(n);
        from->PostObjects.Add(to);
        to->PreLines.Add(n);
        to->PreObjects.Add(from);
        P().Drawing().Edges.Add(std::move(edge));
    }
    // The colour at a world point of the paint area as grabbed.
    QRgb PixelAt(int x, int y) {
        return W.GraphPanel()->PaintArea()->grab().toImage().pixel(x, y);
    }

    TScriptedUserInteraction Boxes;
    TNetInterface Interface;
    TNetPanelWidget W;
    std::vector<std::string> Status;
    TNetTransition* Fill = nullptr;
    TNetTransition* Heat = nullptr;
    TNetPlace* Full = nullptr;
};

TEST_F(NetEditorWindow, TheLiveDisplayColoursTheActiveOperationAndTheOnlineElements) {
    W.resize(800, 500);
    W.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&W));
    DrawNet();
    P().Repaint();
    {
        TNetPanel::TDrawingSuspension cycle(P());
        P().SetOnline(true);
        std::int32_t active = 0;
        P().OnlineOperation(1, active, true, false);
        EXPECT_EQ(active, 1);
    }
    // A corner inside each node, clear of its text.
    const auto inside = [](const TNetObject* node) {
        return QPoint(node->Position().X() - node->GetWidth() / 2 + 3,
                      node->Position().Y() - node->GetHeight() / 2 + 3);
    };
    const QImage image = W.GraphPanel()->PaintArea()->grab().toImage();
    EXPECT_EQ(image.pixel(inside(Fill)), Rgb(clRed));
    EXPECT_EQ(image.pixel(inside(Heat)), Rgb(clYellow));
    EXPECT_EQ(image.pixel(inside(Full)), Rgb(clWhite));

    // An error in mid-cycle leaves the panel painting the next frame.
    try {
        TNetPanel::TDrawingSuspension cycle(P());
        P().OnlineOperation(1, *std::make_unique<std::int32_t>(0), false, false);
        P().OnlineOperation(7, *std::make_unique<std::int32_t>(0), true, true);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "No operation 7 found. Please open an instance.");
    }
    EXPECT_FALSE(P().PaintBox().StopDrawing);
    EXPECT_EQ(W.GraphPanel()->PaintArea()->grab().toImage().pixel(inside(Fill)), Rgb(clYellow));
}

TEST_F(NetEditorWindow, ActionsRunOnePanelOperationOnAPanelWindowOnly) {
    struct Caption {
        std::unique_ptr<TNetPanelAction> action;
        const char* text;
    };
    std::vector<Caption> table;
    const auto add = [&](TNetPanelAction* a, const char* text) {
        table.push_back({std::unique_ptr<TNetPanelAction>(a), text});
    };
    add(new TGraphInfo, "Element-Info");
    add(new TGraphSave, "Save Graphic");
    add(new TGraphCheck, "Check Graphic");
    add(new TGraphInterfaceSave, "Save Graphic Interface");
    add(new TGraphEditor, "Graphic Editor");
    add(new TGraphConfiguration, "Configuration");
    add(new TGraphPrint, "Print");
    add(new TGraphMemoryLoad, "Memory Load");
    add(new TGraphFileLoad, "File Load");
    add(new TGraphInterfaceLoad, "Interface Load");
    add(new TGraph25Zoom, "Zoom (25%)");
    add(new TGraph50Zoom, "Zoom (50%)");
    add(new TGraph75Zoom, "Zoom (75%)");
    add(new TGraph100Zoom, "Zoom (100%)");
    add(new TGraph150Zoom, "Zoom (150%)");
    add(new TGraph200Zoom, "Zoom (200%)");
    add(new TGraphRouteInformation, "Route Information");
    add(new TGraphObjectAdjective, "Object Adjective");
    add(new TGraphObjectDelete, "Delete Object");
    add(new TGraphDataAccess, "Data Access");
    add(new TGraphDataAncestorChange, "Ancestor Change");
    add(new TGraphConnectorConnect, "Connect to Connector");
    add(new TGraphConnectorDisconnect, "Disconnect Connector");
    add(new TGraphNodeDelete, "Delete Node");
    add(new TGraphNodeInsert, "Insert Node");
    add(new TGraphEdgeDelete, "Delete Edge");
    add(new TGraphEdgeKindChange, "Change Kind");
    add(new TGraphUpDateNet, "Update Graph");
    add(new TGraphFileDelete, "Delete Graphfile");
    add(new TGraphKillAllNodes, "Delete All Nodes");
    add(new TGraphCopy2Clip, "Copy to ClipBoard");
    ASSERT_EQ(table.size(), 31u);
    QWidget plain;
    for (const Caption& c : table) {
        EXPECT_EQ(c.action->text().toStdString(), c.text);
        EXPECT_TRUE(c.action->isEnabled()) << c.text;
        EXPECT_TRUE(c.action->isVisible()) << c.text;
        // Nothing happens on another window.
        c.action->ExecuteTarget(&plain);
        c.action->ExecuteTarget(nullptr);
    }
    EXPECT_TRUE(Boxes.Shown().empty());
    EXPECT_TRUE(Status.empty());
    EXPECT_FALSE(TGraphDataAccess().Modified);

    TGraph200Zoom zoom;
    zoom.ExecuteTarget(&W);
    EXPECT_DOUBLE_EQ(P().PaintBox().Zoom, 2.0);
    TGraphDataAncestorChange change;
    change.ExecuteTarget(&W);
    EXPECT_EQ(Boxes.LastText(), "The choosen Variable is not bind to a Process Variable!");

    // The edited field reaches the drawing through its action.
    DrawNet();
    TInterField field(*Fill->GetAncestor());
    field.SetName("Fill tank\\n start pump");
    field.Numbers().Add(7);
    TGraphDataAccess access;
    access.Field = &field;
    access.ExecuteTarget(&W);
    EXPECT_EQ(Fill->GetContents().Lines(), (std::vector<std::string>{"Fill tank", "start pump"}));
    EXPECT_TRUE(access.Modified);
    EXPECT_EQ(std::vector<const char*>(NetPanelActionCategories.begin(),
                                       NetPanelActionCategories.end())
                  .size(),
              5u);
}

TEST_F(NetEditorWindow, TheElementEditorReportsItsToolsAndRunsTheCheck) {
    TEditorForm* form = W.EditorForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(P().ElementEditorWindow(), form);
    EXPECT_EQ(form->windowTitle(), "Editor    (Help: F1)");
    EXPECT_TRUE(form->windowFlags() & Qt::Tool);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    W.show();
    P().ElementEditor();
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->NodeBtn()->text(), "Condition");
    EXPECT_EQ(form->TransitionBtn()->text(), "Operation");
    EXPECT_EQ(form->CloseBtn()->text(), "Close Editor");

    QTest::mouseClick(form->TransitionBtn(), Qt::LeftButton);
    EXPECT_EQ(TEditorForm::Tag(form->TransitionBtn()), 2);
    EXPECT_EQ(P().EditState.ToolMode, esTransition);
    QTest::mouseClick(form->EdgeBtn(), Qt::LeftButton);
    EXPECT_FALSE(form->TransitionBtn()->isChecked());
    EXPECT_EQ(P().EditState.ToolMode, esEdgeStart);
    // Up again: no tool.
    QTest::mouseClick(form->EdgeBtn(), Qt::LeftButton);
    EXPECT_EQ(TEditorForm::Tag(form->EdgeBtn()), 0);
    EXPECT_EQ(P().EditState.ToolMode, esNothing);

    // Hidden it reports Close; shown again, the tool still down.
    QTest::mouseClick(form->ConnectorBtn(), Qt::LeftButton);
    QTest::mouseClick(form->CloseBtn(), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(P().EditState.ToolMode, esClose);
    P().ElementEditor();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(P().EditState.ToolMode, esConnector);

    // The check button runs the net check.
    QTest::mouseClick(form->AutoCheckBtn(), Qt::LeftButton);
    EXPECT_EQ(TEditorForm::Tag(form->AutoCheckBtn()), CheckButtonTag);
    ASSERT_FALSE(Status.empty());
    EXPECT_EQ(Status.front(), "[CHECK] Graph Checking...");
    EXPECT_TRUE(P().EditState.CompleteCheck);

    // F1 asks for its help.
    QTest::keyClick(form, Qt::Key_F1);
    EXPECT_EQ(Boxes.HelpShown(), (std::vector<std::int32_t>{TEditorForm::HelpContext}));
}

TEST_F(NetEditorWindow, APetriPanelLabelsPlacesAndTransitions) {
    P().SetNetKind(knPetri);
    W.EditorForm()->FormActivate();
    EXPECT_EQ(W.EditorForm()->NodeBtn()->text(), "Place");
    EXPECT_EQ(W.EditorForm()->TransitionBtn()->text(), "Transition");
}

}  // namespace
}  // namespace zelk
