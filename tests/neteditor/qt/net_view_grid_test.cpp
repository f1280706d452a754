// The net view paints only what its element grids find near the area
// painted: what they find must be what a walk over every element finds, after
// any edit, and a repainted area must show what a whole repaint shows there.

#include "neteditor/elements/net_edge.h"
#include "neteditor/elements/net_nodes.h"
#include "neteditor/net_panel.h"
#include "neteditor/qt/qt_canvas.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zelk {
namespace {

// Compares two answers to the same question for a net view: which elements reach into a rectangle,
// and what a repainted area shows. The fixture builds a regular drawing in a panel that paints
// through a canvas on an in-memory image. One test changes the drawing or the view step by step
// and after each step checks the grid lookups against a full scan. The other paints the whole
// image, keeps a copy, then clears and repaints single areas and compares pixels. View rectangles
// go through World first, since the grids and the area repaint take world coordinates.
constexpr int ImageWidth = 640;
constexpr int ImageHeight = 480;

// A Petri drawing of 12 x 10 places and transitions in turns, 90 world
// units apart, each joined to its right neighbour by an edge with a bend,
// painted on an image.
class NetViewGridTest : public ::testing::Test {
protected:
    // Members are built in the order of their declaration, so the image exists before the canvas
    // that paints on it.
    NetViewGridTest() : Image(ImageWidth, ImageHeight, QImage::Format_RGB32), Canvas(Image) {
        Panel.SetNetKind(knPetri);
        // The panel is 16 larger than the image in both directions, the same number as the
        // scroller width set next.
        Panel.GraphPanel().SetSize(ImageWidth + 16, ImageHeight + 16);
        Panel.View().SetScrollerWidth(16);
        Panel.View().SetRaster(Raster8);
        for (int row = 0; row < 10; ++row)
            for (int column = 0; column < 12; ++column) {
                // Numbers run row by row from 1 to 120. Nodes alternate as on a chessboard, so
                // each list gets 60 entries, six per row: Places index 7 is row 1, column 3.
                const int number = row * 12 + column + 1;
                if ((row + column) % 2 == 0) AddNode<TNetPlace>(number, column, row);
                else AddNode<TNetTransition>(number, column, row);
                // Column 0 has no left neighbour, which leaves 11 edges per row and 110 in all.
                // For column 2 in row 0 the edge runs from the centre of the left node (120, 40)
                // over the bend (150, 60) to (180, 40), 30 short of the centre of its own node. In
                // columns divisible by 3 the middle point lies on the straight line.
                if (column > 0)
                    AddEdge({{column * 90 - 60, row * 90 + 40},
                             {column * 90 - 30, row * 90 + 40 + (column % 3) * 10},
                             {column * 90, row * 90 + 40}});
            }
        Panel.PaintBox().SetLogicalCanvas(&Canvas);
    }
    // The canvas is declared after the panel and so is destroyed before it. Taking the pointer
    // back here keeps the panel from holding a dead canvas during its own destruction.
    ~NetViewGridTest() override { Panel.PaintBox().SetLogicalCanvas(nullptr); }

    template <class Node>
    void AddNode(int number, int column, int row) {
        TNetPanel& p = Panel;
        const TNetColorsRect& colors = std::is_same_v<Node, TNetPlace>
                                           ? p.View().PlaceColors()
                                           : p.View().TransitionColors();
        auto node = std::make_unique<Node>(p.PaintBox(), colors, 16, p.PictureEvent(), knPetri);
        node->SetObjNr(number);
        node->SetContents(TStringList{"N" + std::to_string(number)});
        node->Position().SetX(column * 90 + 30);
        node->Position().SetY(row * 90 + 40);
        if constexpr (std::is_same_v<Node, TNetPlace>) p.Drawing().Places.Add(std::move(node));
        else p.Drawing().Transitions.Add(std::move(node));
    }

    // The points are given as text because text way points hold world coordinates, while adding
    // two integers takes view coordinates. The object number is the list count plus one, so the
    // edges of the fixture are numbered from 1 to 110.
    void AddEdge(std::initializer_list<TPoint> points) {
        auto edge = std::make_unique<TNetEdge>(Panel.PaintBox(), Panel.View().EdgeColors(), 16,
                                               Panel.View().ArrowSize(), knPetri, nullptr);
        for (const TPoint& pt : points)
            edge->WayPoints.Add(std::to_string(pt.X) + " " + std::to_string(pt.Y));
        edge->SetObjNr(Panel.Drawing().Edges.Count() + 1);
        Panel.Drawing().Edges.Add(std::move(edge));
    }

    // The world rectangle of a view rectangle.
    TRect World(const TRect& view) const {
        // Uses the zoom and scroll offset of the moment, so it has to be called again after either
        // changes.
        const TGraphPaintBox& box = Panel.PaintBox();
        return {box.XLogic2World(view.Left), box.YLogic2World(view.Top),
                box.XLogic2World(view.Right), box.YLogic2World(view.Bottom)};
    }

    // The elements reaching into the view rectangle: every one asked, and
    // those the grid found asked.
    static std::vector<int> Scan(TGraphicItemList& list, const TRect& view) {
        // Indices come out ascending and once each; this is the reference result.
        std::vector<int> found;
        for (int i = 0; i < list.Count(); ++i)
            if (list.GetItem(i)->TouchesView(view)) found.push_back(i);
        return found;
    }
    // A grid may return elements that lie near but do not touch, and these are filtered out here.
    // An element the grid misses cannot come back, and the order of the grid's answer is kept, so
    // a wrong order or a duplicate also makes the comparison fail.
    static std::vector<int> Asked(TGraphicItemList& list, const std::vector<int>& near,
                                  const TRect& view) {
        std::vector<int> found;
        for (const int i : near)
            if (list.GetItem(i)->TouchesView(view)) found.push_back(i);
        return found;
    }

    void ExpectGridsAgree(const std::string& edit) {
        // The whole image, a middle part, a spot of 20 by 30, and a corner that starts at negative
        // coordinates.
        const TRect views[] = {{0, 0, ImageWidth, ImageHeight},
                               {100, 80, 260, 200},
                               {500, 300, 520, 330},
                               {-50, -50, 10, 10}};
        TNetView& v = Panel.View();
        TNetDrawing& d = Panel.Drawing();
        for (const TRect& view : views) {
            // The grids are asked with the world rectangle, TouchesView with the view rectangle;
            // both describe the same area.
            const TRect world = World(view);
            const std::string where = edit + ", view " + std::to_string(view.Left) + "," +
                                      std::to_string(view.Top);
            EXPECT_EQ(Asked(d.Places, v.PlacesNear(world), view), Scan(d.Places, view)) << where;
            EXPECT_EQ(Asked(d.Transitions, v.TransitionsNear(world), view),
                      Scan(d.Transitions, view))
                << where;
            EXPECT_EQ(Asked(d.Edges, v.EdgesNear(world), view), Scan(d.Edges, view)) << where;
        }
    }

    TNetPanel Panel;
    QImage Image;
    TQtCanvas Canvas;
};

// The steps build on each other: each is applied to what the earlier ones left, so their order
// matters and an index means the list as it stands by then. After Places.Delete(0), for example,
// place 1 is the one that was at index 2.
TEST_F(NetViewGridTest, TheGridsFindWhatAWalkOverEveryElementFinds) {
    TNetDrawing& d = Panel.Drawing();
    const struct {
        const char* Edit;
        std::function<void()> Apply;
    } edits[] = {
        {"as built", [] {}},
        {"a place moved out of view", [&] { d.Places.GetItem(3)->Position().SetX(4000); }},
        {"a place moved into the small view",
         [&] {
             // Place 40 starts in row 6, column 8 at (750, 580), outside all four views, and lands
             // inside the second one.
             d.Places.GetItem(40)->Position().SetX(180);
             d.Places.GetItem(40)->Position().SetY(140);
         }},
        {"a transition moved in view coordinates",
         [&] { d.Transitions.GetItem(7)->Position().SetrX(505); }},
        {"a bend dragged", [&] { d.Edges.GetItem(2)->WayPoints.GetItem(1)->SetY(300); }},
        {"a way point inserted", [&] { d.Edges.GetItem(5)->WayPoints.Insert(510, 320, 1); }},
        {"a place deleted", [&] { d.Places.Delete(0); }},
        {"edges deleted", [&] { d.Edges.DeleteWhere([](const TNetObject& e) {
                                    return e.GetObjNr() % 4 == 0;
                                }); }},
        {"a transition added", [&] { AddNode<TNetTransition>(500, 1, 1); }},
        {"an edge added", [&] { AddEdge({{-30, -30}, {600, 400}}); }},
        {"a longer text", [&] {
             d.Places.GetItem(1)->SetContents(TStringList{"a much longer text than before"});
         }},
        {"texts shown", [&] { Panel.View().SetShowText(true); }},
        {"the objects larger", [&] { Panel.View().SetObjectSize(4); }},
        {"zoomed out", [&] { Panel.PaintBox().Zoom = 0.5; }},
        {"scrolled", [&] {
             Panel.PaintBox().CoordX = 300;
             Panel.PaintBox().CoordY = 170;
         }},
    };
    for (const auto& edit : edits) {
        edit.Apply();
        ExpectGridsAgree(edit.Edit);
    }
}

// The pixels of the view rectangle.
std::vector<QRgb> Pixels(const QImage& image, const TRect& r) {
    // Right and bottom are left out, as in the rectangles the canvas fills.
    std::vector<QRgb> pixels;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) pixels.push_back(image.pixel(x, y));
    return pixels;
}

TEST_F(NetViewGridTest, ARepaintedAreaShowsWhatAWholeRepaintShowsThere) {
    Panel.Drawing().Places.GetItem(4)->Select();
    // All corners are even, so they halve exactly at zoom 2: without scrolling, the second area is
    // world (48, 15) to (85, 35).
    const TRect areas[] = {{0, 0, 200, 150}, {96, 30, 170, 70}, {300, 200, 620, 470},
                           {440, 0, 640, 480}};
    for (const double zoom : {1.0, 2.0}) {
        Panel.PaintBox().Zoom = zoom;
        Panel.View().DoOnPaint();
        // A deep copy, which the repaints below cannot change.
        const QImage whole = Image.copy();
        for (const TRect& area : areas) {
            // The area is wiped first. Otherwise the pixels of the whole paint would still be
            // there, and an element left out by the repaint would go unnoticed.
            Canvas.Brush = {Panel.View().BackgroundColor(), bsSolid};
            Canvas.FillRect(area);
            Panel.View().PaintARect(World(area), -1);
            EXPECT_TRUE(Pixels(Image, area) == Pixels(whole, area))
                << "zoom " << zoom << ", area " << area.Left << "," << area.Top;
        }
    }
}

}  // namespace
}  // namespace zelk
