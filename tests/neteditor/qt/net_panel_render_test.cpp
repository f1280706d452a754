// The net panel's window as it is drawn offscreen: the background with its
// grid, nodes and edges in their painting rectangles, and the feedback
// shapes drawn over the drawing and taken away again.

#include "neteditor/bitmap_bytes.h"
#include "neteditor/elements/net_edge.h"
#include "neteditor/elements/net_nodes.h"
#include "neteditor/qt/net_panel_widget.h"
#include "rendered_image.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/mapped_ini_file.h"
#include "shared/qt/qt_test_environment.h"
#include "shared/qt/window_helpers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace zelk {
namespace {

const QRgb White = qRgb(255, 255, 255);
const QRgb GridPixel = qRgb(250, 0, 0);

// A shown panel window whose paint area can be grabbed.
class PanelWindow {
public:
    explicit PanelWindow(int width = 560, int height = 360) {
        W.resize(width, height);
        W.Panel().View().SetScrollerWidth(16);
        W.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&W));
    }

    TNetPanel& Panel() { return W.Panel(); }
    // The paint area as it shows now (drawing and feedback).
    QImage Grab() { return W.GraphPanel()->PaintArea()->grab().toImage(); }

    template <class Node>
    Node* Add(std::int32_t number, std::int32_t x, std::int32_t y, const std::string& text) {
        TNetPanel& p = Panel();
        auto node = std::make_unique<Node>(p.PaintBox(), ColorsOf<Node>(), 16, p.PictureEvent(),
                                           p.NetKind());
        node->SetObjNr(number);
        node->SetContents(TStringList{text});
        node->Position().SetX(x);
        node->Position().SetY(y);
        return ListOf<Node>().Add(std::move(node));
    }

    TNetEdge* AddEdge(std::initializer_list<TPoint> points) {
        TNetPanel& p = Panel();
        auto edge = std::make_unique<TNetEdge>(p.PaintBox(), p.View().Colors().EdgeColors(), 16, p.View().ArrowSize(),
                                               p.NetKind(), nullptr);
        for (const TPoint& pt : points)
            edge->WayPoints.Add(std::to_string(pt.X) + " " + std::to_string(pt.Y));
        edge->SetObjNr(p.Drawing().Edges.Count() + 1);
        return p.Drawing().Edges.Add(std::move(edge));
    }

    TNetPanelWidget W;

private:
    template <class Node>
    const TNetColorsRect& ColorsOf() {
        if constexpr (std::is_same_v<Node, TNetPlace>) return Panel().View().Colors().PlaceColors();
        else if constexpr (std::is_same_v<Node, TNetTransition>) return Panel().View().Colors().TransitionColors();
        else return Panel().View().Colors().ConnectorColors();
    }
    template <class Node>
    auto& ListOf() {
        if constexpr (std::is_same_v<Node, TNetPlace>) return Panel().Drawing().Places;
        else if constexpr (std::is_same_v<Node, TNetTransition>)
            return Panel().Drawing().Transitions;
        else return Panel().Drawing().Connectors;
    }
};

QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

// The pixels where two images differ, as a count.
int Differences(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++n;
    return n;
}

// What a shape changed of the white pixels of the image before it: every
// such pixel became one of the two colours, and both occur.
::testing::AssertionResult PaintedOnWhiteIn(const QImage& before, const QImage& after, QRgb pen,
                                            QRgb brush) {
    int pens = 0, brushes = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            if (before.pixel(x, y) != White || after.pixel(x, y) == White) continue;
            if (after.pixel(x, y) == pen) ++pens;
            else if (after.pixel(x, y) == brush) ++brushes;
            else
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << " is " << std::hex << after.pixel(x, y);
        }
    if (pens == 0 || brushes == 0)
        return ::testing::AssertionFailure() << pens << " pen and " << brushes << " brush pixels";
    return ::testing::AssertionSuccess();
}

TEST(NetPanelRenderTest, AnEmptyPanelShowsTheBackgroundAndTheGridOnly) {
    const struct {
        TRasterValue raster;
        double zoom;
        int spacing;
    } cases[] = {{Raster16, 1.0, 16}, {Raster8, 2.0, 16}, {Raster16, 0.5, 8}};
    PanelWindow w;
    auto* bar = w.W.findChild<QStatusBar*>("PetriGraphStatusbar");
    auto* zoom = bar->findChild<QLabel*>("StatusPanel3");
    EXPECT_EQ(zoom->text(), "100%");
    for (const auto& c : cases) {
        w.Panel().View().SetRaster(c.raster);
        w.Panel().PaintBox().Zoom = c.zoom;
        w.Panel().View().Repaint();
        const QImage image = w.Grab();
        ASSERT_GT(image.width(), 200);
        ASSERT_GT(image.height(), 200);
        int wrong = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const bool grid = x % c.spacing == 0 && y % c.spacing == 0;
                if (image.pixel(x, y) != (grid ? GridPixel : White)) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << c.spacing << " at " << c.zoom;
    }
}

TEST(NetPanelRenderTest, NodesFillTheirRectanglesAndEdgesLieOverThem) {
    PanelWindow w;
    TNetPanel& p = w.Panel();
    p.SetNetKind(knPRAP);
    p.View().Colors().SetPlaceColor(clYellow);
    p.View().Colors().SetTransitionColor(clAqua);
    p.View().Colors().SetEdgeColor(clBlue);
    TNetPlace* place = w.Add<TNetPlace>(1, 100, 80, "Tank");
    TNetTransition* op = w.Add<TNetTransition>(10000, 280, 80, "Fill");
    // A vertical edge through the operation.
    w.AddEdge({{280, 10}, {280, 200}});
    p.View().Repaint();
    const QImage image = w.Grab();

    for (auto [node, fill] : {std::pair<TNetObject*, TColor>{place, clYellow},
                              std::pair<TNetObject*, TColor>{op, clAqua}}) {
        const QRect r = ToQRect(node->PaintingRect(node == place));
        // A condition's ends are round: its box lies between them.
        const int end = node == place ? node->GetHeight() / 2 : 1;
        const QRect inner = r.adjusted(end, 1, -end, -1);
        // The fill lies within the painting rectangle and fills it but for
        // the outline.
        const QRect filled = Extent(image, Rgb(fill));
        ASSERT_FALSE(filled.isNull());
        EXPECT_TRUE(r.contains(filled)) << node->GetObjNr();
        EXPECT_GE(filled.width(), r.width() - 3) << node->GetObjNr();
        EXPECT_GE(filled.height(), r.height() - 3) << node->GetObjNr();
        // No grid within the box.
        EXPECT_TRUE(Extent(image, GridPixel, inner).isNull()) << node->GetObjNr();
        EXPECT_FALSE(Extent(image, GridPixel, r.adjusted(-16, -16, 16, 16)).isNull());
    }
    const QRect box = ToQRect(op->PaintingRect(false));
    const QRect line = Extent(image, Rgb(clBlue), box.adjusted(1, 1, -1, -1));
    ASSERT_FALSE(line.isNull());
    EXPECT_EQ(line.left(), 280);
    EXPECT_EQ(line.height(), box.height() - 2);
    // The grid goes on around the nodes.
    EXPECT_EQ(image.pixel(0, 0), GridPixel);
    EXPECT_EQ(image.pixel(192, 160), GridPixel);
}

// A small window shows just what the same part of a large one shows: nodes
// cut by the window's edges, texts of nodes outside it, and edges to nodes
// outside it whose text changed while they were out of view, arrow heads and
// Y/N texts of edges whose points lie outside it.
TEST(NetPanelRenderTest, ASmallViewShowsWhatTheSameAreaOfALargeOneShows) {
    for (const TKindOfNet kind : {knPRAP, knPetri}) {
        PanelWindow small;
        PanelWindow large(1400, 900);
        for (PanelWindow* w : {&small, &large}) {
            TNetPanel& p = w->Panel();
            p.SetNetKind(kind);
            p.View().SetShowText(true);
            p.View().SetPaintGrid(false);
            for (int i = 0; i < 40; ++i) {
                const std::int32_t x = 60 + i % 8 * 130, y = 50 + i / 8 * 100;
                const std::string n = std::to_string(i);
                TNetObject* node =
                    i % 2 ? static_cast<TNetObject*>(w->Add<TNetPlace>(i + 1, x, y, "Level " + n))
                          : w->Add<TNetTransition>(10000 + i, x, y, "Pump " + n);
                // Texts beside the node reach into the view from outside it.
                node->RelTextPosition().SetX(-90);
                node->RelTextPosition().SetY(-40);
            }
            for (int i = 0; i + 9 < 40; i += 3) {
                TNetObject* from = p.Drawing().Transitions.GetItem(i / 2);
                TNetObject* to = p.Drawing().Places.GetItem((i + 9) / 2);
                TNetEdge* edge = w->AddEdge({{from->Position().X(), from->Position().Y()},
                                             {to->Position().X(), from->Position().Y()},
                                             {to->Position().X(), to->Position().Y()}});
                edge->SetPreObject(from);
                edge->SetPostObject(to);
                // Back from the place: the Y/N text beside the first segment
                // and the arrow head reach into the view from outside it.
                TNetEdge* back = w->AddEdge({{to->Position().X(), to->Position().Y()},
                                             {to->Position().X(), to->Position().Y() - 30},
                                             {from->Position().X(), to->Position().Y() - 30},
                                             {from->Position().X(), from->Position().Y()}});
                back->SetPreObject(to);
                back->SetPostObject(from);
                back->SetEdgeProp(i % 2 == 0);
            }
            // Left of the small view, a short last segment whose arrow head
            // lies beyond its start, inside the view.
            w->AddEdge({{86, 320}, {86, 270}, {80, 270}});
            // The small window scrolled; the large one shows all of the
            // drawing, the small one's part at the same offset.
            p.PaintBox().CoordX = w == &small ? 90 : 0;
            p.PaintBox().CoordY = w == &small ? 60 : 0;
            p.View().Repaint();
            // Out of the small view, the text grows; the edges into it follow.
            p.Drawing().Places.GetItem(19)->SetContents(
                TStringList{"A much longer text of a level", "and a second line"});
            p.View().Repaint();
        }
        const QImage shown = small.Grab();
        const QImage whole = large.Grab();
        const QRect area(0, 0, shown.width(), shown.height());
        ASSERT_GT(area.width(), 400);
        EXPECT_EQ(Differences(shown.copy(area), whole.copy(area.translated(90, 60))), 0) << kind;
    }
}

// A box follows its text and the font: a longer text or a larger zoom
// widens it at the next paint, a shorter one narrows it again.
TEST(NetPanelRenderTest, ABoxIsMeasuredAgainWhenItsTextOrTheFontChanges) {
    PanelWindow w;
    TNetPanel& p = w.Panel();
    p.SetNetKind(knPRAP);
    p.View().SetShowText(true);
    TNetPlace* place = w.Add<TNetPlace>(1, 150, 80, "Tank");
    const auto widthNow = [&] {
        p.View().Repaint();
        w.Grab();
        return place->GetWidth();
    };
    const std::int32_t first = widthNow();
    place->SetContents(TStringList{"Tank with a much longer name"});
    const std::int32_t longer = widthNow();
    EXPECT_GT(longer, first + 50);
    p.PaintBox().Zoom = 2.0;
    EXPECT_GT(widthNow(), longer + longer / 2);
    p.PaintBox().Zoom = 1.0;
    EXPECT_EQ(widthNow(), longer);
    place->SetContents(TStringList{"Tank"});
    EXPECT_EQ(widthNow(), first);
}

TEST(NetPanelRenderTest, SelectionBoxesShowWhetherThePositionIsFree) {
    PanelWindow w;
    TNetPanel& p = w.Panel();
    p.SetNetKind(knPRAP);
    w.Add<TNetPlace>(1, 100, 60, "Tank");
    w.Add<TNetConnector>(20001, 250, 60, "C");
    TNetTransition* moved = w.Add<TNetTransition>(10000, 250, 200, "Fill");
    p.View().Repaint();
    const QImage before = w.Grab();
    // The operation is grabbed at its centre.
    p.Tools().EditState.Mode = esObjectMove;
    p.Tools().EditState.MouseDown = {250, 200};
    const std::int32_t halfWidth = moved->GetWidth() / 2;

    const struct {
        const char* name;
        std::int32_t x, y;
        int result;
        bool drawn;
        QRgb pen, brush;
    } cases[] = {
        {"free position", 105, 265, BoxFree, true, qRgb(255, 0, 0), qRgb(222, 222, 222)},
        {"over an unselected place", 100, 60, BoxOccupied, true, qRgb(0, 0, 0),
         qRgb(255, 222, 222)},
        {"over a connector", 250, 60, BoxFree, true, qRgb(255, 0, 0), qRgb(222, 222, 222)},
        {"reaching left of the origin", halfWidth - 1, 265, BoxOccupied, false, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(p.Tools().Feedback().PaintBlackBox(c.x, c.y), c.result) << c.name;
        const QImage shown = w.Grab();
        if (c.drawn) {
            EXPECT_TRUE(PaintedOnWhiteIn(before, shown, c.pen, c.brush)) << c.name;
            // Drawn again, it is gone.
            p.Tools().Feedback().PaintBlackBox(c.x, c.y);
        } else {
            EXPECT_EQ(Differences(before, shown), 0) << c.name;
        }
        EXPECT_EQ(Differences(before, w.Grab()), 0) << c.name;
    }
}

TEST(NetPanelRenderTest, FeedbackDrawnTwiceLeavesThePictureAsBefore) {
    PanelWindow w;
    TNetPanel& p = w.Panel();
    p.SetNetKind(knPRAP);
    w.Add<TNetPlace>(7, 120, 100, "Tank");
    p.View().Repaint();
    const QImage before = w.Grab();

    // A rubber line across the place and the move box of its text.
    p.Tools().Feedback().MakeLine(20, 20, 300, 180);
    p.Tools().Feedback().PaintMoveBox(120, 100, 7);
    EXPECT_TRUE(p.Tools().EditState.MoveBoxDrawn);
    const QImage drawn = w.Grab();
    EXPECT_GT(Differences(before, drawn), 100);
    TRect text;
    p.Tools().Feedback().DeliverTextRect(7, text);
    EXPECT_FALSE(Extent(drawn, qRgb(0, 222, 0), ToQRect(text).adjusted(-1, -1, 1, 1)).isNull());
    p.Tools().Feedback().MakeLine(20, 20, 300, 180);
    p.Tools().Feedback().PaintMoveBox(120, 100, 7);
    EXPECT_FALSE(p.Tools().EditState.MoveBoxDrawn);
    EXPECT_EQ(Differences(before, w.Grab()), 0);

    // The mask rectangle shows its red dotted outline while drawn.
    p.Tools().EditState.Mode = esMask;
    p.Tools().EditState.MouseDown = {250, 150};
    EXPECT_TRUE(p.Tools().Feedback().PaintMaskRectangle(370, 250, false));
    const QImage mask = w.Grab();
    const QRect outline = Extent(mask, qRgb(255, 0, 0));
    EXPECT_EQ(outline, QRect(250, 150, 120, 100));
    int redOnTop = 0;
    for (int x = outline.left(); x <= outline.right(); ++x)
        if (mask.pixel(x, outline.top()) == qRgb(255, 0, 0)) ++redOnTop;
    EXPECT_GT(redOnTop, outline.width() / 4);
    EXPECT_LT(redOnTop, outline.width() - 10);
    EXPECT_TRUE(PaintedOnWhiteIn(before, mask, qRgb(255, 0, 0), qRgb(255, 222, 222)));
    EXPECT_FALSE(p.Tools().Feedback().PaintMaskRectangle(370, 250, false));
    EXPECT_EQ(Differences(before, w.Grab()), 0);
}

// Mouse editing leaves the window as a full repaint of the edited drawing
// shows it: nothing of the old place, no feedback left over.
TEST(NetPanelRenderTest, EditsWithTheMouseShowAsTheDrawingIs) {
    PanelWindow w;
    TNetPanel& p = w.Panel();
    p.SetNetKind(knPetri);
    p.View().SetShowText(true);
    p.View().Colors().SetPlaceColor(clYellow);
    w.Add<TNetPlace>(1, 96, 96, "P1");
    TNetConnector* connector = w.Add<TNetConnector>(20001, 320, 96, "C1");
    connector->RelTextPosition().SetX(20);
    p.View().Repaint();
    QWidget& area = *w.W.GraphPanel()->PaintArea();
    const auto repainted = [&] {
        p.View().Repaint();
        return w.Grab();
    };
    w.Grab();

    const struct {
        const char* name;
        std::function<void()> edit;
    } edits[] = {
        {"a node dragged", [&] { DragMouse(area, {96, 96}, {208, 160}); }},
        {"a text field dragged",
         [&] {
             TRect text;
             p.Tools().Feedback().DeliverTextRect(20001, text);
             const QPoint at = ToQRect(text).center();
             DragMouse(area, at, at + QPoint(30, 40));
         }},
        {"a place inserted",
         [&] {
             p.Tools().DoOnEditorBtnChange(esPlace);
             ClickAt(area, {400, 240});
             p.Tools().DoOnEditorBtnChange(0);
         }},
    };
    for (const auto& e : edits) {
        e.edit();
        const QImage shown = w.Grab();
        const QImage full = repainted();
        EXPECT_EQ(Differences(shown, full), 0) << e.name;
    }
    const QImage last = w.Grab();
    EXPECT_TRUE(Extent(last, Rgb(clYellow), QRect(0, 0, 300, 300)).contains(208, 160));
    EXPECT_TRUE(Extent(last, Rgb(clYellow), QRect(0, 0, 150, 130)).isNull());
    EXPECT_EQ(p.Drawing().Places.Count(), 2);
    EXPECT_EQ(connector->RelTextPosition().X(), 50);
}

TEST(NetPanelRenderTest, AWayPointSharedByTwoEdgesIsDraggedInBoth) {
    PanelWindow w;
    TNetPanel& p = w.Panel();
    p.SetNetKind(knPetri);
    w.Add<TNetPlace>(1, 64, 64, "P1");
    w.Add<TNetPlace>(2, 64, 288, "P2");
    w.Add<TNetTransition>(3, 352, 176, "T3");
    TNetEdge* upper = w.AddEdge({{64, 64}, {208, 176}, {352, 176}});
    TNetEdge* lower = w.AddEdge({{64, 288}, {208, 176}, {352, 176}});
    p.View().Repaint();
    QWidget& area = *w.W.GraphPanel()->PaintArea();
    // The first click selects the edge, the drag takes the node.
    ClickAt(area, {208, 176});
    ASSERT_TRUE(upper->GetSelected());
    MoveMouse(area, {208, 176});
    QTest::mousePress(&area, Qt::LeftButton, {}, {208, 176});
    MoveMouse(area, {230, 140}, Qt::LeftButton);
    EXPECT_EQ(p.Tools().GetBS_Mode(), esMoveNode);
    // One rubber line to each neighbour; the end both edges share counts once.
    int lines = 0;
    for (const TOverlayShape& shape : p.PaintBox().Overlay()) lines += shape.Kind == okLine;
    EXPECT_EQ(lines, 3);
    MoveMouse(area, {243, 122}, Qt::LeftButton);
    QTest::mouseRelease(&area, Qt::LeftButton, {}, {243, 122});
    EXPECT_EQ(p.Tools().GetBS_Mode(), esArrow);
    EXPECT_TRUE(p.Tools().MoveList().Selected);

    // Snapped to the raster of 16, stored in both edges.
    p.GraphFile().StoreData(p.Drawing(), knPetri);
    const TMappedIniFile& file = *p.GraphFile().File();
    for (const char* edge : {"K1", "K2"}) {
        EXPECT_EQ(file.ReadString(edge, "WayPoints", ""), "3") << edge;
        EXPECT_EQ(file.ReadString(edge, "WayPoint1", ""), "240 128") << edge;
    }
    EXPECT_EQ(file.ReadString("K1", "WayPoint0", ""), "64 64");
    EXPECT_EQ(file.ReadString("K2", "WayPoint0", ""), "64 288");
    EXPECT_TRUE(lower->WayPoints.GetItem(1)->Equals(240, 128));

    // The rubber lines went with the release: over the drawing lie only the
    // handles, and the picture is the drawing's.
    for (const TOverlayShape& shape : p.PaintBox().Overlay()) EXPECT_NE(shape.Kind, okLine);
    const QImage shown = w.Grab();
    p.View().Repaint();
    EXPECT_EQ(Differences(shown, w.Grab()), 0);
    // No line stays where the node was.
    EXPECT_EQ(shown.pixel(136, 232), White);
    EXPECT_EQ(shown.pixel(136, 120), White);
}

TEST(NetPanelRenderTest, AJunctionArrowShowsWhereEdgesArriveFromDifferentPoints) {
    // Two edges meeting at (200, 100) and leaving it towards different points.
    const struct {
        const char* name;
        TPoint otherStart;
        bool arrow;
    } cases[] = {
        {"arriving from above", {200, 20}, true},
        {"sharing the segment before", {60, 100}, false},
    };
    for (const auto& c : cases) {
        PanelWindow w;
        TNetPanel& p = w.Panel();
        p.SetNetKind(knPetri);
        p.View().SetPaintGrid(false);
        // A drawing without nodes paints no edges.
        w.Add<TNetPlace>(1, 450, 300, "P1");
        const auto add = [&](std::initializer_list<TPoint> points) {
            auto edge = std::make_unique<TNetEdge>(p.PaintBox(), p.View().Colors().EdgeColors(), 16,
                                                   p.View().ArrowSize(), knPetri, p.Document().FitNodesEvent());
            for (const TPoint& pt : points) edge->WayPoints.Add(WayPointText(pt.X, pt.Y));
            edge->SetObjNr(p.Drawing().Edges.Count() + 1);
            p.Drawing().Edges.Add(std::move(edge));
        };
        add({{60, 100}, {200, 100}, {200, 260}});
        add({c.otherStart, {200, 100}, {340, 100}});
        bool accept = false;
        p.Document().DoOnDetectFitNodes(200, 100, 1, accept);
        EXPECT_EQ(accept, c.arrow) << c.name;
        p.View().Repaint();
        const QImage image = w.Grab();
        // Off the straight lines through the junction only an arrow paints.
        int off = 0;
        for (int y = 80; y <= 120; ++y)
            for (int x = 180; x <= 220; ++x)
                if (x != 200 && y != 100 && image.pixel(x, y) != White) ++off;
        EXPECT_EQ(off > 0, c.arrow) << c.name << ": " << off;
    }
}

TEST(NetPanelRenderTest, AConditionPictureStandsInForEveryConditionsBox) {
    TScriptedUserInteraction boxes;
    PanelWindow w;
    TNetPanel& p = w.Panel();
    p.SetNetKind(knPRAP);
    p.View().SetPaintGrid(false);
    TNetPlace* conditions[] = {w.Add<TNetPlace>(1, 120, 100, "Full"),
                               w.Add<TNetPlace>(2, 320, 200, "Empty")};
    for (TNetPlace* c : conditions) c->SetFieldType(ft_Condition);
    TImages images;
    TImageItem& item = images.add();
    item.SetKindOf(ft_Condition);
    const std::vector<std::uint8_t> green = BitmapBytes(4, 4, 0x00ff00, 0xff0000);
    std::istringstream stream(std::string(green.begin(), green.end()));
    ASSERT_TRUE(item.Image().LoadFromStream(stream));
    p.SetNetImages(&images);
    p.View().Repaint();
    QImage image = w.Grab();
    for (TNetPlace* c : conditions) {
        const TRect r = c->GetMyRect();
        const QRect box = ToQRect(r);
        // Stretched over the box; the red of the bottom-left pixel lets through.
        EXPECT_EQ(Extent(image, qRgb(0, 255, 0), box.adjusted(-2, -2, 2, 2)), box);
        EXPECT_TRUE(Extent(image, qRgb(255, 0, 0), box).isNull());
        EXPECT_EQ(image.pixel(r.Left + 1, r.Bottom - 2), White);
        EXPECT_TRUE(Extent(image, Rgb(p.View().Colors().PlacePenColor()), box).isNull());
    }

    // Bytes that are no picture are not taken: the shape is drawn.
    TImages corrupt;
    TImageItem& bad = corrupt.add();
    bad.SetKindOf(ft_Condition);
    std::istringstream noBitmap("BM this is no bitmap at all");
    EXPECT_FALSE(bad.Image().LoadFromStream(noBitmap));
    p.SetNetImages(&corrupt);
    p.View().Repaint();
    image = w.Grab();
    for (TNetPlace* c : conditions) {
        const QRect box = ToQRect(c->GetMyRect());
        EXPECT_TRUE(Extent(image, qRgb(0, 255, 0), box).isNull());
        EXPECT_FALSE(Extent(image, Rgb(p.View().Colors().PlacePenColor()), box).isNull());
    }
}

TEST(NetPanelRenderTest, TheDrawingGoesToTheClipboardFramedWithTheLogo) {
    PanelWindow w;
    TNetPanel& p = w.Panel();
    p.SetNetKind(knPetri);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText("before");
    p.PaintBox().CoordX = 32;
    // Nothing to copy: the clipboard and the origin stay.
    p.Copy2ClipBoard();
    EXPECT_EQ(clipboard->text(), "before");
    EXPECT_TRUE(clipboard->image().isNull());
    EXPECT_EQ(p.PaintBox().CoordX, 32);

    w.Add<TNetPlace>(1, 96, 96, "P1");
    w.Add<TNetTransition>(2, 300, 200, "T2");
    p.PaintBox().CoordX = 0;
    p.View().Repaint();
    // The extent of the drawing as it shows, with the overhead.
    std::int32_t x = 0, y = 0;
    p.View().CalculateMaxPos(x, y);
    x += p.View().Overhead();
    y += p.View().Overhead();
    p.PaintBox().CoordX = 32;
    p.Copy2ClipBoard();
    EXPECT_EQ(p.PaintBox().CoordX, 32);
    const QImage image = clipboard->image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(x + 40, y + 20));
    // The frame, the logo in its strip below the drawing, no grid.
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(x + 19, 5), qRgb(0, 0, 0));
    EXPECT_FALSE(Extent(image, qRgb(0, 0, 0), QRect(20, y + 2, x - 22, 16)).isNull());
    EXPECT_TRUE(Extent(image, GridPixel).isNull());
    EXPECT_FALSE(Extent(image, Rgb(p.View().Colors().PlaceColor())).isNull());
}

}  // namespace
}  // namespace zelk
