// The live display's marks on a PRAP drawing: the active operation, the path
// its condition's value selects, and the errors of a net unfit for it.

#include "neteditor/net_panel.h"

#include "neteditor/net_panel_fixture.h"
#include "shared/exception.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>

namespace zelk {
namespace {

// Fill (1) is followed by condition 1 "Tank full": Yes leads to Heat (2),
// No back to Fill.
class NetPanelOnlineTest : public NetPanelFixture {
protected:
    NetPanelOnlineTest() {
        std::ifstream in(std::string(ZELK_TEST_DATA_DIR) + "/neteditor/prap_four_ops.mtx",
                         std::ios::binary);
        TStringList lines;
        lines.SetText({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
        Bind(knPRAP, lines.Lines());
        TNetDataFieldGraph& m = *Interface.DataFieldGraph();
        Fill = At(AddTransition(OperationNumberBase + 1), 100, 100, "Fill");
        Fill->SetAncestor(m.GeTInterFieldFromTransition(0, 1));
        Heat = At(AddTransition(OperationNumberBase + 2), 300, 100, "Heat");
        Heat->SetAncestor(m.GeTInterFieldFromTransition(0, 2));
        Full = At(AddPlace(1, m.GeTInterFieldFromSteps(0, 1)), 100, 200, "Tank full");
        ToFull = Link(Fill, Full, 1);
        Yes = Link(Full, Heat, 2);
        Yes->SetEdgeProp(true);
        No = Link(Full, Fill, 3);
        No->SetEdgeProp(false);
    }
    static bool Flag(const TNetObject* e, TFlags4DrawingType f) { return e->Status().Get(f); }

    TNetTransition* Fill = nullptr;
    TNetTransition* Heat = nullptr;
    TNetPlace* Full = nullptr;
    TNetEdge* ToFull = nullptr;
    TNetEdge* Yes = nullptr;
    TNetEdge* No = nullptr;
};

TEST_F(NetPanelOnlineTest, TheConditionsValueSelectsThePath) {
    Panel.Marking().SetOnline(true);
    Panel.Marking().DoChangePlaceItem(1, true);
    std::int32_t active = 0;
    Panel.Marking().OnlineOperation(1, active, true, true);
    EXPECT_EQ(active, 2);
    for (const TNetObject* e : std::initializer_list<const TNetObject*>{Fill, ToFull, Full, Yes, Heat})
        EXPECT_TRUE(Flag(e, flActivePath)) << e->GetObjNr();
    EXPECT_TRUE(Flag(Yes, flSignaled));
    EXPECT_FALSE(Flag(No, flSignaled));
    EXPECT_FALSE(Flag(No, flActivePath));

    // The condition turns false: the marks behind Yes go, neither branch is
    // on the path; the next activation takes the No edge back to Fill.
    Panel.Marking().DoChangePlaceItem(1, false);
    EXPECT_FALSE(Flag(Yes, flActivePath));
    EXPECT_FALSE(Flag(Heat, flActivePath));
    EXPECT_FALSE(Flag(No, flActivePath));
    Panel.Marking().OnlineOperation(1, active, true, true);
    EXPECT_EQ(active, 1);
    EXPECT_TRUE(Flag(No, flActivePath));
    EXPECT_FALSE(Flag(Yes, flActivePath));

    // Off line the path's flags stay; only the colouring goes.
    Panel.Marking().SetOnline(false);
    EXPECT_FALSE(Flag(No, flOnline));
    EXPECT_TRUE(Flag(No, flActivePath));
    EXPECT_TRUE(Flag(No, flSignaled));
}

TEST_F(NetPanelOnlineTest, ANetUnfitForTheDisplayRaisesItsError) {
    std::int32_t active = 0;
    const auto message = [&](const std::function<void()>& run) {
        try {
            run();
        } catch (const Exception& e) {
            return e.Message();
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { Panel.Marking().OnlineOperation(7, active, true, true); }),
              "No operation 7 found. Please open an instance.");
    // A post line whose edge is gone ends the path with an error.
    Full->PostLines.SetValue(1, 99);
    EXPECT_EQ(message([&] { Panel.Marking().DoChangePlaceItem(1, true); }),
              "Post edge 99 of element 1 not found");
    // An operation without post edge cannot be followed.
    EXPECT_EQ(message([&] { Panel.Marking().OnlineOperation(2, active, true, true); }),
              "Element 10002 has no post edge 1");
    EXPECT_TRUE(Flag(Heat, flActivePath));
    Link(Heat, Full, 4);
    Link(Heat, Full, 5);
    EXPECT_EQ(message([&] { Panel.Marking().OnlineOperation(2, active, true, true); }),
              "Too many postedges 2");
    TNetConnector* c = AddConnector(20);
    EXPECT_EQ(message([&] { Panel.Marking().OnlineConnector(*c, active, true, true); }),
              "A Connector must have 1 PostEdges not 0");
}

// The PRAP layout draws copies of a condition with one post edge: a value
// marks the edge such a copy has, and a path through it goes on along it.
TEST_F(NetPanelOnlineTest, AConditionsCopyWithOnePostEdgeMarksTheEdgeItHas) {
    TNetDataFieldGraph& m = *Interface.DataFieldGraph();
    TNetPlace* copy = At(AddPlace(7, m.GeTInterFieldFromSteps(0, 1)), 300, 200, "Tank full");
    TNetEdge* only = Link(copy, Heat, 8);
    only->SetEdgeProp(true);
    Link(Heat, copy, 9);
    Panel.Marking().DoChangePlaceItem(1, true);
    EXPECT_TRUE(Flag(copy, flSignaled));
    EXPECT_TRUE(Flag(only, flSignaled));
    std::int32_t active = 0;
    Panel.Marking().OnlineOperation(2, active, true, true);
    EXPECT_EQ(active, 2);
    EXPECT_TRUE(Flag(copy, flActivePath));
    EXPECT_TRUE(Flag(only, flActivePath));
    Panel.Marking().DoChangePlaceItem(1, false);
    EXPECT_FALSE(Flag(only, flSignaled));
    EXPECT_FALSE(Flag(only, flActivePath));
}

TEST_F(NetPanelOnlineTest, SuspendedPaintingResumesAfterAnError) {
    {
        TNetOnlineMarking::TDrawingSuspension cycle(Panel.Marking());
        EXPECT_TRUE(Panel.PaintBox().StopDrawing);
        EXPECT_EQ(Panel.PaintBox().StopDrawRect, (TRect{0, 0, 1, 1}));
    }
    EXPECT_FALSE(Panel.PaintBox().StopDrawing);
    try {
        TNetOnlineMarking::TDrawingSuspension cycle(Panel.Marking());
        std::int32_t active = 0;
        Panel.Marking().OnlineOperation(9, active, true, true);
    } catch (const Exception&) {
    }
    EXPECT_FALSE(Panel.PaintBox().StopDrawing);
    // Only elements whose flags changed are painted again.
    Panel.Marking().DrawOnPanelWhileDataChanged();
    Fill->Status().Set(flSignaled, true);
    EXPECT_TRUE(Fill->GetIsToRedraw());
    EXPECT_FALSE(Heat->GetIsToRedraw());
    Panel.Marking().DrawOnPanelWhileDataChanged();
    EXPECT_FALSE(Fill->GetIsToRedraw());
    Panel.View().Colors().SetSignaledColor(clRed);
    EXPECT_EQ(Panel.View().Colors().GetSignaledColor(), clRed);
}

}  // namespace
}  // namespace zelk
