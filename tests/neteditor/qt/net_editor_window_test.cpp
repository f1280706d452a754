// The element editor window, the editor actions, the live display and the
// mouse tools drawing a net on a net panel's window, offscreen.

#include "neteditor/qt/editor_form.h"
#include "neteditor/qt/net_actions.h"
#include "neteditor/qt/net_panel_widget.h"
#include "neteditor/qt/rendered_image.h"

#include "netmodel/net_data_field_graph.h"
#include "netmodel/net_interface.h"
#include "shared/exception.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/qt/qt_test_environment.h"

#include <QTest>
#include <QToolButton>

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
    // Prepares a panel with a loaded data model and an empty drawing. The kind and the interface
    // are set before the script is read, since reading works on that interface. ClearAll then
    // empties the document, and the messages collected so far are dropped, so a test sees just its
    // own.
    NetEditorWindow() {
        // Data changes are accepted at once, so no test depends on a question being answered here.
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
        P().Document().ClearAll();
        Status.clear();
    }
    TNetPanel& P() { return W.Panel(); }
    TNetDataFieldGraph& M() { return *Interface.DataFieldGraph(); }

    // Fill, its condition "Tank full" (Yes to Heat, No back to Fill), Heat.
    void DrawNet() {
        TNetDrawing& d = P().Drawing();
        // Takes a new node, fills it from its data field and hands it to the list, which owns it
        // from then on. The returned pointer is for looking only. The element type is taken from
        // the pointer, so the same lambda serves transitions and places.
        const auto node = [&](auto& list, auto* made, std::int32_t n, int x, int y,
                              TInterField* field) {
            made->SetObjNr(n);
            made->SetObjName(field->Name());
            made->SetContents(TStringList{field->Name()});
            made->Position().SetX(x);
            made->Position().SetY(y);
            made->SetFieldType(field->FieldType());
            // Ties the node to its field in the data model; the action test later reads the field
            // back through GetAncestor.
            made->SetAncestor(field);
            // The returned rectangle is not used; the call is made for its effect on the node,
            // before any edge is linked to it.
            made->PaintingRect(true);
            return list.Add(std::unique_ptr<std::remove_pointer_t<decltype(made)>>(made));
        };
        // Operations are numbered from 10000, so operation 1 of the script becomes object 10001,
        // while condition 1 keeps the number 1. The second argument of the model lookup is the ID
        // from the script.
        Fill = node(d.Transitions,
                    new TNetTransition(P().PaintBox(), P().View().Colors().TransitionColors(), 16,
                                       P().PictureEvent(), knPRAP),
                    10001, 100, 100, M().GeTInterFieldFromTransition(0, 1));
        Heat = node(d.Transitions,
                    new TNetTransition(P().PaintBox(), P().View().Colors().TransitionColors(), 16,
                                       P().PictureEvent(), knPRAP),
                    10002, 400, 100, M().GeTInterFieldFromTransition(0, 2));
        Full = node(d.Places,
                    new TNetPlace(P().PaintBox(), P().View().Colors().PlaceColors(), 16, P().PictureEvent(),
                                  knPRAP),
                    1, 100, 250, M().GeTInterFieldFromSteps(0, 1));
        Link(Fill, Full, 1, false);
        Link(Full, Heat, 2, true);
        Link(Full, Fill, 3, false);
    }
    // Wires an edge in both directions: the edge knows its two nodes, the start lists the edge
    // number and the target as following, and the target lists them as preceding. These entries
    // must agree, so a new link has to fill in the lot. The way points are simply the node
    // centres.
    void Link(TNetObject* from, TNetObject* to, std::int32_t n, bool yes) {
        auto edge = std::make_unique<TNetEdge>(P().PaintBox(), P().View().Colors().EdgeColors(), 16, 4, knPRAP,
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
        // The drawing takes over the edge here, after its number, ends and kind have been set.
        P().Drawing().Edges.Add(std::move(edge));
    }
    // The colour at a world point of the paint area as grabbed.
    QRgb PixelAt(int x, int y) {
        return W.GraphPanel()->PaintArea()->grab().toImage().pixel(x, y);
    }

    TScriptedUserInteraction Boxes;
    // Declared before the window so that it is destroyed after it, because the panel holds a
    // pointer to this interface.
    TNetInterface Interface;
    TNetPanelWidget W;
    std::vector<std::string> Status;
    // These three are null until DrawNet has run. The nodes belong to the drawing's lists, so the
    // pointers must not be deleted or used after the drawing has been cleared.
    TNetTransition* Fill = nullptr;
    TNetTransition* Heat = nullptr;
    TNetPlace* Full = nullptr;
};

TEST_F(NetEditorWindow, TheLiveDisplayColoursTheActiveOperationAndTheOnlineElements) {
    W.resize(800, 500);
    W.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&W));
    DrawNet();
    P().View().Repaint();
    {
        // Drawing is held back while this object lives and goes on when the block ends, so the
        // marks of one cycle appear together. The image must therefore be grabbed after the block.
        TNetOnlineMarking::TDrawingSuspension cycle(P().Marking());
        P().Marking().SetOnline(true);
        std::int32_t active = 0;
        // The third argument reports operation 1 as active, and the call counts it in the variable
        // passed: 0 becomes 1.
        P().Marking().OnlineOperation(1, active, true, false);
        EXPECT_EQ(active, 1);
    }
    // A corner inside each node, clear of its text.
    const auto inside = [](const TNetObject* node) {
        return QPoint(node->Position().X() - node->GetWidth() / 2 + 3,
                      node->Position().Y() - node->GetHeight() / 2 + 3);
    };
    const QImage image = W.GraphPanel()->PaintArea()->grab().toImage();
    EXPECT_EQ(image.pixel(inside(Fill)), Rgb(clRed));
    // Heat was not reported as active, so it shows the colour of an online operation at rest.
    EXPECT_EQ(image.pixel(inside(Heat)), Rgb(clYellow));
    EXPECT_EQ(image.pixel(inside(Full)), Rgb(clWhite));

    // An error in mid-cycle leaves the panel painting the next frame.
    try {
        // The error thrown below unwinds this object, and its destructor is what releases the
        // drawing again. Without that, StopDrawing would stay set and the panel would stop
        // painting.
        TNetOnlineMarking::TDrawingSuspension cycle(P().Marking());
        // The call needs a variable to count in; this temporary one lives until the end of the
        // statement and its value is not wanted. Operation 1 is reported as no longer active.
        P().Marking().OnlineOperation(1, *std::make_unique<std::int32_t>(0), false, false);
        // The drawing has no operation 7, so this call throws and the next line is not reached.
        P().Marking().OnlineOperation(7, *std::make_unique<std::int32_t>(0), true, true);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "No operation 7 found. Please open an instance.");
    }
    EXPECT_FALSE(P().PaintBox().StopDrawing);
    // The change made before the error still counts: Fill has gone from red to yellow.
    EXPECT_EQ(W.GraphPanel()->PaintArea()->grab().toImage().pixel(inside(Fill)), Rgb(clYellow));
}

TEST_F(NetEditorWindow, ActionsRunOnePanelOperationOnAPanelWindowOnly) {
    struct Caption {
        // The table owns the actions, which are destroyed together with it.
        std::unique_ptr<TNetPanelAction> action;
        const char* text;
    };
    std::vector<Caption> table;
    // Takes ownership of the new action and notes the caption it must carry.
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
    // Guards the table itself: a row added or lost shows up here before the loop runs.
    ASSERT_EQ(table.size(), 31u);
    QWidget plain;
    for (const Caption& c : table) {
        EXPECT_EQ(c.action->text().toStdString(), c.text);
        // Enabled and visible without a panel at hand, so an action does not depend on the state
        // of a window before it is run.
        EXPECT_TRUE(c.action->isEnabled()) << c.text;
        EXPECT_TRUE(c.action->isVisible()) << c.text;
        // Nothing happens on another window.
        c.action->ExecuteTarget(&plain);
        c.action->ExecuteTarget(nullptr);
    }
    EXPECT_TRUE(Boxes.Shown().empty());
    EXPECT_TRUE(Status.empty());
    // A fresh action has changed nothing yet; the flag turns true further down, after a change has
    // reached the drawing.
    EXPECT_FALSE(TGraphDataAccess().Modified);

    TGraph200Zoom zoom;
    zoom.ExecuteTarget(&W);
    EXPECT_DOUBLE_EQ(P().PaintBox().Zoom, 2.0);
    TGraphDataAncestorChange change;
    // DrawNet has not run yet, so the command finds no element to work on and answers with a
    // message box.
    change.ExecuteTarget(&W);
    EXPECT_EQ(Boxes.LastText(), "The choosen Variable is not bind to a Process Variable!");

    // The edited field reaches the drawing through its action.
    DrawNet();
    // Works on a copy, so the data model keeps its old name until the action hands the edited
    // field over.
    TInterField field(*Fill->GetAncestor());
    // The text holds a backslash and the letter n as two characters, not a line break. The drawing
    // splits the name there, which gives the two lines "Fill tank" and "start pump".
    field.SetName("Fill tank\\n start pump");
    field.Numbers().Add(7);
    TGraphDataAccess access;
    // The action gets a pointer to the local field, so the field has to live until ExecuteTarget
    // has returned.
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
    // The panel's tools and the window must point to the same form, otherwise buttons and tool
    // mode would drift apart.
    EXPECT_EQ(P().Tools().ElementEditorWindow(), form);
    EXPECT_EQ(form->windowTitle(), "Editor    (Help: F1)");
    EXPECT_TRUE(form->windowFlags() & Qt::Tool);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    W.show();
    P().Tools().ElementEditor();
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->NodeBtn()->text(), "Condition");
    EXPECT_EQ(form->TransitionBtn()->text(), "Operation");
    EXPECT_EQ(form->CloseBtn()->text(), "Close Editor");

    QTest::mouseClick(form->TransitionBtn(), Qt::LeftButton);
    // A pressed button carries its tool's number as its tag, here 2; the tag is 0 again once the
    // button is up, as the edge button shows below.
    EXPECT_EQ(TEditorForm::Tag(form->TransitionBtn()), 2);
    EXPECT_EQ(P().Tools().EditState.ToolMode, esTransition);
    QTest::mouseClick(form->EdgeBtn(), Qt::LeftButton);
    // Pressing one tool releases the other, so at most one of these two is down and the mode
    // follows the last one pressed.
    EXPECT_FALSE(form->TransitionBtn()->isChecked());
    EXPECT_EQ(P().Tools().EditState.ToolMode, esEdgeStart);
    // Up again: no tool.
    QTest::mouseClick(form->EdgeBtn(), Qt::LeftButton);
    EXPECT_EQ(TEditorForm::Tag(form->EdgeBtn()), 0);
    EXPECT_EQ(P().Tools().EditState.ToolMode, esNothing);

    // Hidden it reports Close; shown again, the tool still down.
    QTest::mouseClick(form->ConnectorBtn(), Qt::LeftButton);
    QTest::mouseClick(form->CloseBtn(), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(P().Tools().EditState.ToolMode, esClose);
    P().Tools().ElementEditor();
    EXPECT_TRUE(form->isVisible());
    // The connector button was never released, so the mode returns from esClose to its tool
    // without another click.
    EXPECT_EQ(P().Tools().EditState.ToolMode, esConnector);

    // The check button runs the net check.
    QTest::mouseClick(form->AutoCheckBtn(), Qt::LeftButton);
    // This button starts a check instead of choosing a drawing tool, and it has a tag of its own
    // to tell it apart.
    EXPECT_EQ(TEditorForm::Tag(form->AutoCheckBtn()), CheckButtonTag);
    ASSERT_FALSE(Status.empty());
    // Looking at the first message also shows that nothing was reported by the clicks before it.
    EXPECT_EQ(Status.front(), "[CHECK] Graph Checking...");
    EXPECT_TRUE(P().Tools().EditState.CompleteCheck);

    // F1 asks for its help.
    QTest::keyClick(form, Qt::Key_F1);
    // Comparing the whole list makes sure that one key press asks for help once, with the form's
    // own context number.
    EXPECT_EQ(Boxes.HelpShown(), (std::vector<std::int32_t>{TEditorForm::HelpContext}));
}

TEST_F(NetEditorWindow, APetriPanelLabelsPlacesAndTransitions) {
    P().SetNetKind(knPetri);
    // The labels follow the net kind when the form is activated. The form is not shown in this
    // test, so the call stands in for the window event after the kind has changed from knPRAP to
    // knPetri.
    W.EditorForm()->FormActivate();
    EXPECT_EQ(W.EditorForm()->NodeBtn()->text(), "Place");
    EXPECT_EQ(W.EditorForm()->TransitionBtn()->text(), "Transition");
}

// The net drawn with the element editor's tools and the mouse on the shown
// window, as a user draws it.
class NetEditorMouseTools : public NetEditorWindow {
protected:
    // The window has to be exposed before mouse events are sent, and the element editor must be
    // open so that its buttons can be clicked. The wait uses EXPECT because a fatal ASSERT returns
    // from the function, which a constructor does not allow.
    NetEditorMouseTools() {
        W.resize(900, 600);
        W.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&W));
        Area = W.GraphPanel()->PaintArea();
        Tools = W.EditorForm();
        P().Tools().ElementEditor();
    }
    // A click where the pointer was moved to first.
    void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers keys = {}) {
        QTest::mouseMove(Area, at);
        QTest::mouseClick(Area, button, keys, at);
    }
    void Tool(QToolButton* button) {
        // A click on a button that is already down would release it and leave no tool, so it is
        // clicked just when it is up.
        if (!button->isChecked()) QTest::mouseClick(button, Qt::LeftButton);
    }
    // Operations at the first points, conditions at the second ones.
    void DrawNodes(const std::vector<QPoint>& operations, const std::vector<QPoint>& conditions) {
        Tool(Tools->TransitionBtn());
        for (const QPoint& at : operations) Click(at);
        Tool(Tools->NodeBtn());
        for (const QPoint& at : conditions) Click(at);
        // The counts hold for a drawing that was empty before. Nodes are added in the order of the
        // points, which is why tests can fetch them by index afterwards.
        ASSERT_EQ(P().Drawing().Transitions.Count(), static_cast<int>(operations.size()));
        ASSERT_EQ(P().Drawing().Places.Count(), static_cast<int>(conditions.size()));
    }
    // Gives the node's position as a point that can be passed on to the mouse functions.
    static QPoint At(const TNetObject* node) {
        return {node->Position().rX(), node->Position().rY()};
    }
    // Looks for the edge in one direction: from and to swapped name another edge. The first match
    // counts, and null means that there is none.
    TNetEdge* EdgeBetween(const TNetObject* from, const TNetObject* to) {
        for (int i = 0; i < P().Drawing().Edges.Count(); ++i) {
            TNetEdge* edge = P().Drawing().Edges.GetItem(i);
            if (edge->GetPreObject() == from && edge->GetPostObject() == to) return edge;
        }
        return nullptr;
    }
    // The middle of the edge's first segment.
    static QPoint Middle(const TNetEdge* edge) {
        // Needs an edge with at least two way points, as one drawn from node to node has.
        const TWayPoint* a = edge->WayPoints.GetItem(0);
        const TWayPoint* b = edge->WayPoints.GetItem(1);
        return {(a->rX() + b->rX()) / 2, (a->rY() + b->rY()) / 2};
    }

    QWidget* Area = nullptr;
    TEditorForm* Tools = nullptr;
};

TEST_F(NetEditorMouseTools, EveryClickOnAConditionStartsAnEdge) {
    DrawNodes({{150, 100}}, {{150, 250}});
    TNetObject* condition = P().Drawing().Places.GetItem(0);
    // The click points are derived from the drawn shape, so they follow its size and need no fixed
    // pixels.
    const TRect shape = condition->OwnRect();
    Tool(Tools->EdgeBtn());
    // The border points lie one pixel inside the shape, where a click must still count as being on
    // the condition. The last case is the counter-example, far from both nodes.
    const struct {
        const char* Where;
        QPoint Point;
        bool Starts;
    } cases[] = {
        {"middle", At(condition), true},
        {"number field", {shape.Right - 10, shape.Top + 4}, true},
        {"left border", {shape.Left + 1, At(condition).y()}, true},
        {"bottom border", {At(condition).x(), shape.Bottom - 1}, true},
        {"empty space", {600, 450}, false},
    };
    for (const auto& c : cases) {
        Click(c.Point);
        // After a click that hit a node, the tool waits for the end of the edge; after a miss it
        // is still waiting for a start.
        EXPECT_EQ(P().Tools().EditState.Mode == esEdgeContinue, c.Starts) << c.Where;
        // The right button abandons what was started.
        Click({700, 500}, Qt::RightButton);
        // Back to the start mode, so the next case does not finish the edge begun by this one.
        // That is also why no edge exists at the end.
        EXPECT_EQ(P().Tools().EditState.Mode, esEdgeStart) << c.Where;
    }
    EXPECT_EQ(P().Drawing().Edges.Count(), 0);
}

TEST_F(NetEditorMouseTools, TheEdgeToolStaysAndSelectionsDoNotTurnClicksIntoMoves) {
    DrawNodes({{150, 100}, {450, 100}}, {{150, 250}});
    TNetObject* fill = P().Drawing().Transitions.GetItem(0);
    TNetObject* heat = P().Drawing().Transitions.GetItem(1);
    TNetObject* full = P().Drawing().Places.GetItem(0);
    // Everything left selected by a rubber rectangle.
    QTest::mouseClick(Tools->NodeBtn(), Qt::LeftButton);
    // DrawNodes left the condition button down, so the click above released it. Without a tool,
    // dragging the mouse spans a selection rectangle instead of drawing.
    ASSERT_EQ(P().Tools().EditState.ToolMode, esNothing);
    // The drag runs from (20, 20) to (600, 350) and so encloses the nodes placed at (150, 100),
    // (450, 100) and (150, 250). It begins on empty ground, because a press on a node would take
    // hold of that node.
    QTest::mousePress(Area, Qt::LeftButton, {}, {20, 20});
    QTest::mouseMove(Area, {300, 200});
    QTest::mouseMove(Area, {600, 350});
    QTest::mouseRelease(Area, Qt::LeftButton, {}, {600, 350});
    ASSERT_EQ(P().Tools().EditState.SelectionCount, 3);
    const QPoint fillAt = At(fill);

    Tool(Tools->EdgeBtn());
    Click(At(fill));
    Click(At(full));
    ASSERT_NE(EdgeBetween(fill, full), nullptr);
    // The node was still selected when it was clicked, and a click on a selected node could have
    // been taken for the start of a move.
    EXPECT_EQ(At(fill), fillAt);
    // The tool stays for the next edge, its button down.
    EXPECT_EQ(P().Tools().EditState.Mode, esEdgeStart);
    EXPECT_TRUE(Tools->EdgeBtn()->isChecked());
    // No click on the tool button comes before this one: the edge must start because the tool is
    // still active.
    Click(At(full));
    Click(At(heat));
    EXPECT_NE(EdgeBetween(full, heat), nullptr);
    Click(At(full));
    Click(At(fill));
    EXPECT_NE(EdgeBetween(full, fill), nullptr);
    EXPECT_EQ(P().Drawing().Edges.Count(), 3);
}

TEST_F(NetEditorMouseTools, AConditionsEdgesAreYesThenNoAndTheRightClickedOneChanges) {
    DrawNodes({{150, 100}, {450, 100}, {450, 400}}, {{150, 250}});
    TNetObject* fill = P().Drawing().Transitions.GetItem(0);
    TNetObject* heat = P().Drawing().Transitions.GetItem(1);
    TNetObject* drain = P().Drawing().Transitions.GetItem(2);
    TNetObject* full = P().Drawing().Places.GetItem(0);
    Tool(Tools->EdgeBtn());
    // The first pair fixes the type for the other two. The order matters: the edge into the
    // condition does not count, and of the two leaving it the first drawn becomes Yes and the
    // second No.
    for (const auto& [from, to] : {std::pair{fill, full}, {full, heat}, {full, drain}}) {
        Click(At(from));
        Click(At(to));
    }
    TNetEdge* yes = EdgeBetween(full, heat);
    TNetEdge* no = EdgeBetween(full, drain);
    ASSERT_NE(yes, nullptr);
    ASSERT_NE(no, nullptr);
    EXPECT_TRUE(yes->IsInhibit);
    EXPECT_FALSE(no->IsInhibit);

    // The Yes edge clicked last with the left button, the No edge with the
    // right one: its command changes the No edge.
    QTest::mouseClick(Tools->EdgeBtn(), Qt::LeftButton);
    // Picks the other edge first, so that a command which merely used the last left click would
    // change the wrong one.
    Click(Middle(yes));
    Click(Middle(no), Qt::RightButton);
    P().Tools().Edits().ChangeKindOfEdge();
    // Yes here shows that the left-clicked edge was spared; had the command hit it, it would have
    // turned to No. The right-clicked edge went from No to Yes, so both now carry the same kind.
    EXPECT_TRUE(yes->IsInhibit);
    EXPECT_TRUE(no->IsInhibit);
}

}  // namespace
}  // namespace zelk
