// Nodes and edges drawn into images: box widths, arrow heads, the "Y"/"N"
// mark, connectors, the red cross and the inhibitor circle.

#include "neteditor/elements/net_edge.h"
#include "neteditor/elements/net_nodes.h"
#include "neteditor/qt/qt_canvas.h"
#include "rendered_image.h"
#include "shared/controller/inter_field.h"
#include "shared/qt/qt_test_environment.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zelk {
namespace {

// A paint box drawing into an image for the time of a test.
class Drawing {
public:
    // The canvas paints on the member Image, not on a copy, and the zoom is set before anything is
    // drawn. Nodes and edges made for this box must be declared after the Drawing, so that they
    // are destroyed before it.
    Drawing(int w, int h, double zoom = 1.0) : Image(White(w, h)) {
        Canvas = std::make_unique<TQtCanvas>(Image);
        Box.Zoom = zoom;
        Box.SetLogicalCanvas(Canvas.get());
    }
    // Ends the painting so that the image can be read.
    const QImage& Done() {
        // The box lets go of the canvas before the canvas is destroyed, so it never points to a
        // dead one. The returned reference is valid as long as this Drawing lives.
        Box.SetLogicalCanvas(nullptr);
        Canvas.reset();
        return Image;
    }

    // WayPoints takes each point as text, so {60, 10} is added as "60 10". The order of the points
    // is the direction of the edge: the arrow belongs to the last one.
    std::unique_ptr<TNetEdge> Edge(TKindOfNet kind, std::int32_t size, std::int32_t arrow,
                                   std::initializer_list<TPoint> points) {
        auto e = std::make_unique<TNetEdge>(Box, TNetEdge::GetInitialColors(), size, arrow, kind,
                                            nullptr);
        for (const TPoint& p : points) e->WayPoints.Add(std::to_string(p.X) + " " + std::to_string(p.Y));
        return e;
    }

    // The order of these members matters: they are destroyed from the bottom up, so the image
    // outlives the canvas painting on it.
    QImage Image;
    std::unique_ptr<TQtCanvas> Canvas;
    TGraphPaintBox Box;
};

template <class Node>
std::unique_ptr<Node> PrapNode(TGraphPaintBox& box, std::int32_t x, std::int32_t y,
                               const std::string& text) {
    auto n = std::make_unique<Node>(box, Node::GetInitialColors(), 2, nullptr, knPRAP);
    n->SetContents(TStringList{text});
    n->Position().SetX(x);
    n->Position().SetY(y);
    return n;
}

TEST(NetDrawingRenderTest, APrapPlaceIsWiderThanATransitionByItsZoomedHeight) {
    std::int32_t widths[2] = {}, drawn[2] = {}, height = 0, zoomedHeight = 0;
    for (int place = 0; place < 2; ++place) {
        // Each node gets a Drawing of its own, so the width measured in the image belongs to one
        // node alone.
        Drawing d(300, 120, 1.5);
        std::unique_ptr<TNetObject> node;
        if (place) node = PrapNode<TNetPlace>(d.Box, 100, 40, "Start");
        else node = PrapNode<TNetTransition>(d.Box, 100, 40, "Start");
        node->Paint(false);
        widths[place] = node->GetWidth();
        height = node->GetHeight();
        // GetHeight is unzoomed, hence the conversion at zoom 1.5 before it is compared with
        // widths. Both passes write the same variables, and the checks use the values of the
        // second pass, the place.
        zoomedHeight = d.Box.InZoom(height);
        drawn[place] = NotWhite(d.Done()).width();
    }
    EXPECT_EQ(widths[1] - widths[0], zoomedHeight);
    // The reported widths must differ by exactly the zoomed height; the drawn ones may be off by
    // two pixels for outlines and rounding.
    EXPECT_NEAR(drawn[1] - drawn[0], zoomedHeight, 2);
}

TEST(NetDrawingRenderTest, AnInitialOperationIsFramedTwiceAndCarriesItsIdentifier) {
    Drawing d(200, 100, 2.0);
    TInterField field;
    field.SetID(7);
    // This type is what asks for the double frame. The plain transitions of the other tests carry
    // no such field.
    field.SetFieldType(ft_Initial_Operation);
    TNetTransition op(d.Box, TNetTransition::GetInitialColors(), 2, nullptr, knPRAP, field);
    op.SetAncestor(&field);
    op.SetContents(TStringList{"Start"});
    op.Position().SetX(50);
    op.Position().SetY(25);
    op.Paint(false);
    const TRect r = op.GetMyRect();
    // At zoom 2 this is 6, so the inner frame is expected at Left + 6, and the pixel at Left + 3
    // lies in the white gap between the two lines.
    const std::int32_t z3 = d.Box.InZoom(3);
    const QImage& image = d.Done();
    const QRgb black = Rgb(clBlack);
    // Outer and inner frame on the left side, half way down.
    const int y = (r.Top + r.Bottom) / 2;
    EXPECT_EQ(image.pixel(r.Left, y), black);
    EXPECT_EQ(image.pixel(r.Left + z3, y), black);
    EXPECT_EQ(image.pixel(r.Left + z3 / 2, y), Rgb(clWhite));
    // The silver tab at the top right holds the identifier.
    const QRect tab = Extent(image, Rgb(clSilver), QRect(r.Right - 40, r.Top, 40, 30));
    ASSERT_FALSE(tab.isNull());
    // Shrinking the tab by one pixel on each side leaves its border out, so black found here comes
    // from the identifier.
    EXPECT_FALSE(Extent(image, black, tab.adjusted(1, 1, -1, -1)).isNull());
}

TEST(NetDrawingRenderTest, APictureStandsInForTheShape) {
    QImage source(4, 4, QImage::Format_RGB32);
    source.fill(Qt::green);
    source.setPixel(0, 3, qRgb(255, 0, 0));  // the bottom-left colour lets through
    // This corner has the same red as the bottom-left pixel, so it must become transparent as
    // well. It is the one the check on the white corner looks at.
    source.setPixel(3, 3, qRgb(255, 0, 0));
    TPicture picture = BitmapPicture(source);
    ASSERT_FALSE(picture.Data.empty());
    std::vector<TFieldTypes> asked;
    // The callback notes each request and offers a picture for conditions only. It returns a
    // pointer to the local picture, which therefore has to outlive the node.
    const TGetPictureEvent pictures = [&](TFieldTypes type) -> const TPicture* {
        asked.push_back(type);
        return type == ft_Condition ? &picture : nullptr;
    };

    Drawing d(200, 100);
    TNetPlace condition(d.Box, TNetPlace::GetInitialColors(), 2, pictures, knPRAP);
    condition.SetContents(TStringList{"Full"});
    condition.Position().SetX(80);
    condition.Position().SetY(40);
    condition.Paint(false);
    const TRect r = condition.GetMyRect();
    const QImage& image = d.Done();
    EXPECT_EQ(asked, (std::vector<TFieldTypes>{ft_Condition}));
    // The 4 by 4 source is stretched over the node's rectangle, so a point two pixels inside the
    // top left still falls into the green part.
    EXPECT_EQ(image.pixel(r.Left + 2, r.Top + 2), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(r.Right - 2, r.Bottom - 2), Rgb(clWhite));  // transparent corner
    EXPECT_TRUE(Extent(image, Rgb(clOlive)).isNull());                 // no outline drawn
}

TEST(NetDrawingRenderTest, APetriArrowStopsBeforeTheLastWayPoint) {
    // Object size 20: the tip is InZoom(10 * 1.414...) = 14 before the end.
    struct Case {
        TPoint from, to;
        QPoint tip, wing1, wing2;
    } const cases[] = {
        {{20, 50}, {120, 50}, {106, 50}, {98, 52}, {98, 48}},    // right: wings below and above
        {{120, 50}, {20, 50}, {34, 50}, {42, 48}, {42, 52}},     // left
        {{60, 10}, {60, 90}, {60, 76}, {58, 68}, {62, 68}},      // down
        {{60, 90}, {60, 10}, {60, 24}, {62, 32}, {58, 32}},      // up
    };
    for (const Case& c : cases) {
        Drawing d(160, 100);
        // With arrow size 8 the wings lie 8 pixels behind the tip and 8 / 4 = 2 to either side:
        // tip (106, 50) gives (98, 52) and (98, 48).
        auto e = d.Edge(knPetri, 20, 8, {c.from, c.to});
        e->Paint(false);
        const QImage& image = d.Done();
        const QRgb black = Rgb(clBlack);
        // The wings, within the rasteriser's pixel.
        for (const QPoint wing : {c.wing1, c.wing2})
            EXPECT_FALSE(Extent(image, black, QRect(wing - QPoint(1, 1), QSize(3, 3))).isNull())
                << c.to.X << "," << c.to.Y << " wing " << wing.x() << "," << wing.y();
        // Off the line, the arrow reaches the tip and stops there.
        const bool across = c.from.Y == c.to.Y;
        // A strip one pixel wide beside the edge's own line: on the line itself the edge would be
        // black all along and hide where the arrow ends.
        const QRect beside = across ? QRect(0, c.tip.y() - 1, 160, 1) : QRect(c.tip.x() - 1, 0, 1, 100);
        const QRect arrow = Extent(image, black, beside);
        ASSERT_FALSE(arrow.isNull());
        // The distance is counted against the direction of the edge, so it is positive short of
        // the tip and negative beyond it. The cases run parallel to an axis, so just one of the
        // four conditions holds.
        int shortOfTip = 0;
        if (c.to.X > c.from.X) shortOfTip = c.tip.x() - arrow.right();
        if (c.to.X < c.from.X) shortOfTip = arrow.left() - c.tip.x();
        if (c.to.Y > c.from.Y) shortOfTip = c.tip.y() - arrow.bottom();
        if (c.to.Y < c.from.Y) shortOfTip = arrow.top() - c.tip.y();
        EXPECT_GE(shortOfTip, 0) << c.to.X << "," << c.to.Y;  // nothing beyond the tip
        // The flank falls from 2 to 0 over 8 pixels, so one pixel off the line it ends about 4
        // pixels before the tip.
        EXPECT_LE(shortOfTip, 4) << c.to.X << "," << c.to.Y;
        // Nothing of the arrow lies beyond its wings.
        const QRect outside = across ? QRect(0, c.tip.y() - 4, 160, 1) : QRect(c.tip.x() - 4, 0, 1, 100);
        // The strip lies 4 pixels off the line, twice the reach of a wing, which leaves a margin
        // for rasterising.
        EXPECT_TRUE(Extent(image, black, outside).isNull());
    }
}

TEST(NetDrawingRenderTest, TheBranchLetterStandsBesideAConditionsEdgeOnly) {
    for (const bool fromCondition : {true, false}) {
        Drawing d(400, 160, 1.5);
        std::unique_ptr<TNetObject> start, end;
        if (fromCondition) {
            start = PrapNode<TNetPlace>(d.Box, 60, 60, "Full");
            end = PrapNode<TNetTransition>(d.Box, 220, 60, "Drain");
            // The results of these calls are dropped; they are made for their effect on the nodes
            // before the edge asks where it meets them. The nodes are never painted, so black
            // pixels in the image come from the edge.
            static_cast<TNetPlace*>(start.get())->GetMyRect();
            static_cast<TNetTransition*>(end.get())->GetMyRect();
        } else {
            start = PrapNode<TNetTransition>(d.Box, 60, 60, "Drain");
            end = PrapNode<TNetPlace>(d.Box, 220, 60, "Full");
            static_cast<TNetTransition*>(start.get())->GetMyRect();
            static_cast<TNetPlace*>(end.get())->GetMyRect();
        }
        auto e = d.Edge(knPRAP, 2, 4, {{60, 60}, {220, 60}});
        e->SetPreObject(start.get());
        e->SetPostObject(end.get());
        // Set in both passes, so the kind of the start node alone decides whether the letter
        // appears.
        e->SetEdgeProp(true);
        std::int32_t fx = 0, fy = 0;
        // False means that the start could be met; fx and fy then hold the point where the line
        // leaves the node.
        ASSERT_FALSE(e->GetFirstPoint(fx, fy));
        e->Paint(false);
        // At zoom 1.5 the gap is 12 pixels, so the line is probed 24 pixels to the right of its
        // first point.
        const std::int32_t gap = d.Box.InZoom(8);
        const std::int32_t w = e->TextField().GetWidth(), h = e->TextField().GetHeight();
        const QImage& image = d.Done();
        // Way point 1 lies right of the start, on its height: the letter sits
        // right of it and above the line.
        const QRect letter(fx + gap, fy - gap - h, w, h);
        const bool shown = !Extent(image, Rgb(clBlack), letter).isNull();
        EXPECT_EQ(shown, fromCondition);
        // The line itself runs on the start's height.
        EXPECT_EQ(image.pixel(fx + 2 * gap, fy), Rgb(clBlack));
    }
}

TEST(NetDrawingRenderTest, ConnectorsShowTheirPartner) {
    struct Case {
        std::string opponent;
        std::int32_t opponentNr;
        QRgb fill;
        std::string text;
    } const cases[] = {
        {"", 0, Rgb(clWhite), "No Opposite"},
        {"K3", 20003, Rgb(clSilver), "Opposite: 3"},
    };
    for (const Case& c : cases) {
        Drawing d(200, 80, 2.0);
        TNetConnector connector(d.Box, TNetConnector::GetInitialColors(), 10, nullptr, knPRAP);
        connector.SetObjNr(20001);
        connector.Opponent = c.opponent;
        // The partner's number is shown without its offset of 20000: 20003 becomes "Opposite: 3".
        // An empty partner with number 0 gives "No Opposite" and a white square.
        connector.OpponentNr = c.opponentNr;
        connector.Position().SetX(20);
        connector.Position().SetY(20);
        connector.Paint(false);
        // The test never sets the contents, so this text was made by the connector itself.
        EXPECT_EQ(connector.GetContents().Lines(), (std::vector<std::string>{c.text}));
        const TRect square = connector.GetMyRect();
        const TRect text = connector.TextField().OwnRect();
        const QImage& image = d.Done();
        // The lower right quarter of the square holds no number.
        EXPECT_EQ(image.pixel(square.Right - 6, square.Bottom - 6), c.fill) << c.text;
        EXPECT_FALSE(Extent(image, Rgb(clBlack), QRect(text.Left, text.Top, text.Width(), text.Height()))
                         .isNull())
            << c.text;
    }
}

TEST(NetDrawingRenderTest, AStartThatCannotBeMetShowsTheRedCross) {
    Drawing d(400, 200);
    auto op = PrapNode<TNetTransition>(d.Box, 100, 100, "Fill");
    auto condition = PrapNode<TNetPlace>(d.Box, 300, 100, "Full");
    op->GetMyRect();
    condition->GetMyRect();
    // Way point 1 lies inside the operation: no side is crossed.
    auto e = d.Edge(knPRAP, 2, 4, {{100, 100}, {105, 104}, {300, 100}});
    e->SetPreObject(op.get());
    e->SetPostObject(condition.get());
    // (-1, -1) is the answer when no side is crossed. Painting the edge then marks the way point
    // instead of a meeting point.
    EXPECT_EQ(op->CalcMeeting({105, 104}), (TPoint{-1, -1}));
    e->Paint(false);
    const QRect cross = Extent(d.Done(), Rgb(clRed));
    ASSERT_FALSE(cross.isNull());
    // Arms of 3 pixels around way point 1.
    EXPECT_TRUE(QRect(102, 101, 7, 7).contains(cross));
    EXPECT_GE(cross.width(), 6);
    EXPECT_GE(cross.height(), 6);
}

TEST(NetDrawingRenderTest, ErasingAtAWayPointTakesItsTwoSegments) {
    Drawing d(100, 100);
    auto e = d.Edge(knPetri, 2, 4, {{10, 10}, {50, 10}, {50, 50}, {90, 50}, {90, 90}});
    e->Paint(false);
    // The typed argument selects the overload that takes a way point, not the one with the erase
    // flag. Index 2 is (50, 50), so the segments from (50, 10) and to (90, 50) go, while the first
    // and last segments stay.
    e->Paint(std::int32_t{2});
    const QImage& image = d.Done();
    EXPECT_EQ(image.pixel(30, 10), Rgb(clBlack));
    EXPECT_EQ(image.pixel(50, 30), Rgb(clWhite));
    EXPECT_EQ(image.pixel(70, 50), Rgb(clWhite));
    EXPECT_EQ(image.pixel(90, 70), Rgb(clBlack));
}

TEST(NetDrawingRenderTest, AnInhibitorNeedsALastSegmentWithLength) {
    {
        Drawing d(120, 40);
        auto e = d.Edge(knPetri, 20, 4, {{100, 20}, {20, 20}});
        e->SetEdgeProp(true);
        e->Paint(false);
        // A level line alone is one pixel high, so more than three can only come from the
        // inhibitor's mark.
        EXPECT_GT(NotWhite(d.Done()).height(), 3);  // the circle
    }
    {
        // At zoom 0.5 the last two way points fall on one pixel.
        Drawing d(120, 40, 0.5);
        // World x 20 and 21 both land on pixel 10, which leaves the last segment without a
        // direction. The circle has to be left out, but the line must still be drawn.
        auto e = d.Edge(knPetri, 20, 4, {{100, 20}, {20, 20}, {21, 20}});
        e->SetEdgeProp(true);
        e->Paint(false);
        const QRect drawn = NotWhite(d.Done());
        EXPECT_EQ(drawn.top(), 10);  // the line only
        EXPECT_EQ(drawn.height(), 1);
        // The line runs from pixel 50 to pixel 10; 39 allows for an end pixel that is not painted.
        EXPECT_GE(drawn.width(), 39);
    }
}

}  // namespace
}  // namespace zelk
