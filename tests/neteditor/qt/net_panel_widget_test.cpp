// The net panel's window offscreen: its status bar, the scroll bars that
// follow the graph panel, keys and the wheel, the hint, the pop-up menus,
// and two windows side by side.

#include "neteditor/qt/net_panel_widget.h"

#include "netmodel/net_data_field_graph.h"
#include "netmodel/net_interface.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/mapped_ini_file.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/qt/clipped_texts.h"
#include "shared/qt/qt_test_environment.h"
#include "shared/qt/window_helpers.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zelk {
namespace {

// Shows the window and gives it the keyboard.
void ShowActive(QWidget& w) {
    // ASSERT_TRUE returns from this helper only, so a test goes on after a failed activation. Key
    // tests need the active window, because a widget in an inactive one does not get hasFocus().
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

QScrollBar* Vertical(TNetPanelWidget& w) { return w.GraphPanel()->VertScroller(); }

TEST(NetPanelWidget, ANewPanelShowsTheSevenStatusTexts) {
    TNetPanelWidget w;
    auto* bar = w.findChild<QStatusBar*>("PetriGraphStatusbar");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isSizeGripEnabled());
    // The arrays are indexed by panel number and need at least StatusPanelCount entries each. A
    // panel added to the count without an entry here would make the loop read past their ends.
    const char* texts[] = {"X:0", "Y:0", "Zoom:", "100%", "Sel.:", "", "Name:"};
    const int widths[] = {60, 60, 60, 80, 40, 60, 100};
    for (int i = 0; i < StatusPanelCount; ++i) {
        auto* label = bar->findChild<QLabel*>(QString("StatusPanel%1").arg(i));
        ASSERT_NE(label, nullptr) << i;
        EXPECT_EQ(label->text(), texts[i]) << i;
        EXPECT_EQ(label->width(), widths[i]) << i;
    }
    // The text is checked at once, without running the event loop, so SetStatusText has to reach
    // the label before it returns. spName is panel 6, the last of the seven.
    w.Panel().SetStatusText(spName, "Name: Tank(5)");
    EXPECT_EQ(bar->findChild<QLabel*>("StatusPanel6")->text(), "Name: Tank(5)");
    EXPECT_EQ(w.size(), QSize(800, 400));
}

TEST(NetPanelWidget, ALongNameTakesTheRoomTheOtherPanelsLeave) {
    TNetPanelWidget w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.Panel().SetStatusText(spName, "Name: Op Nr. 10002(2)");
    // The layout gives the label its new width through posted events, so they must run before the
    // width is read.
    QCoreApplication::processEvents();
    auto* bar = w.findChild<QStatusBar*>("PetriGraphStatusbar");
    // 100 is the width the name panel starts with in a new window, so anything above it shows that
    // the panel grew with its text.
    EXPECT_GT(bar->findChild<QLabel*>("StatusPanel6")->width(), 100);
    EXPECT_EQ(test::ClippedTexts(*bar), std::vector<std::string>{});
}

TEST(NetPanelWidget, TheScrollBarsFollowTheGraphPanel) {
    TNetPanelWidget w;
    // The bar width is fixed before the window shows. The geometry checks below take the same 16
    // off the right and the bottom, which leaves the corner between the two bars free.
    w.Panel().View().SetScrollerWidth(16);
    w.show();
    TGraphPanel& gp = w.Panel().GraphPanel();
    TGraphPanelWidget* gw = w.GraphPanel();
    EXPECT_EQ(gp.Width(), gw->width());
    EXPECT_EQ(gp.Height(), gw->height());
    EXPECT_EQ(gw->PaintArea()->geometry(), QRect(0, 0, gw->width() - 16, gw->height() - 16));
    EXPECT_EQ(gw->VertScroller()->geometry(), QRect(gw->width() - 16, 0, 16, gw->height() - 16));
    EXPECT_EQ(gw->HorzScroller()->geometry(), QRect(0, gw->height() - 16, gw->width() - 16, 16));
    // Object size 2 x raster 16: steps of 32 in parts of 24 units.
    EXPECT_EQ(Vertical(w)->maximum(), (gw->height() + 160) / 24);
    // The division drops the remainder: a width of 800 would give (800 + 160) / 24 = 40 steps.
    EXPECT_EQ(gw->HorzScroller()->maximum(), (gw->width() + 160) / 24);

    // Moving the bar moves the origin.
    Vertical(w)->setValue(3);
    // The Qt bar and the panel's own scroller must agree, and the origin moves 32 units for each
    // step: 3 * 32 = 96.
    EXPECT_EQ(gp.VertScroller.Position(), 3);
    EXPECT_EQ(w.Panel().PaintBox().CoordY, 96);

    // A wheel step down and one up, Shift a large one.
    QWheelEvent down(QPointF(10, 10), gw->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // An angle delta of 120 is one notch of a common wheel, and a negative one turns towards the
    // user. The event goes straight to the paint area, so the wheel must work there and not only
    // over the bars: 3 becomes 4.
    QApplication::sendEvent(gw->PaintArea(), &down);
    EXPECT_EQ(Vertical(w)->value(), 4);
    QWheelEvent up(QPointF(10, 10), gw->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(gw->PaintArea(), &up);
    // With Shift the one notch goes all the way from 4 to 0. The bar stops at the start of its
    // range, and the origin returns to 0 with it.
    EXPECT_EQ(Vertical(w)->value(), 0);
    EXPECT_EQ(w.Panel().PaintBox().CoordY, 0);
}

// A key pressed in a focused bar could be handled by the bar and again by the panel around it. The
// value must then be 1 and not 2, in the Qt bar as well as in the panel's scroller.
TEST(NetPanelWidget, AnArrowKeyMovesAFocusedScrollBarOnce) {
    TNetPanelWidget w;
    ShowActive(w);
    Vertical(w)->setFocus();
    ASSERT_TRUE(Vertical(w)->hasFocus());
    QTest::keyClick(Vertical(w), Qt::Key_Down);
    EXPECT_EQ(Vertical(w)->value(), 1);
    EXPECT_EQ(w.Panel().GraphPanel().VertScroller.Position(), 1);

    // In the graph panel the panel takes the arrows, with Shift a large step.
    w.GraphPanel()->setFocus();
    QTest::keyClick(w.GraphPanel(), Qt::Key_Down, Qt::ShiftModifier);
    // The bar stood at 1 from the first key, so a large step is 10: 1 + 10 = 11.
    EXPECT_EQ(Vertical(w)->value(), 11);
    QTest::keyClick(w.GraphPanel(), Qt::Key_Right);
    EXPECT_EQ(w.GraphPanel()->HorzScroller()->value(), 1);
    // One small step sideways moves the origin by 32, as it does downwards.
    EXPECT_EQ(w.Panel().PaintBox().CoordX, 32);
}

TEST(NetPanelWidget, MenusShowWhatThePanelAsksAndRefusalsAreShown) {
    // The boxes are not handed to the window, yet they receive what it would show to the user.
    // Declared first, they are destroyed after the window.
    TScriptedUserInteraction boxes;
    TNetPanelWidget w;
    w.show();
    TPopupMenu& menu = w.Panel().PopUpMenu2;
    // The panel's menu is changed before it is shown, because the Qt menu has to reflect the state
    // at the time of ShowPopupMenu.
    menu.Find("Delete Node")->Enabled = false;
    int inserted = 0;
    menu.Find("Insert Node")->OnClick = [&] { ++inserted; };
    // The handler throws on purpose. The exception has to be caught on its way out and shown as a
    // box; if it left trigger() below, the test would end there.
    menu.Find("Delete Edge")->OnClick = [] { throw EAccessViolation("Edge refused"); };
    // The call returns while the menu is still open, so the test can look the menu up by its name,
    // trigger its actions and close it itself.
    w.ShowPopupMenu(menu, w.ClientOrigin());
    auto* shown = w.findChild<QMenu*>("PopUpMenu2");
    ASSERT_NE(shown, nullptr);
    QStringList captions;
    // Separators have no caption and are written as "-", so one comparison covers the order of the
    // items and the place of the separator.
    for (QAction* a : shown->actions()) captions << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(captions, (QStringList{"Delete Node", "Insert Node", "-", "Delete Edge",
                                     "Change Edge Properties"}));
    EXPECT_FALSE(shown->findChild<QAction*>("Delete Node")->isEnabled());
    shown->findChild<QAction*>("Insert Node")->trigger();
    EXPECT_EQ(inserted, 1);
    shown->findChild<QAction*>("Delete Edge")->trigger();
    EXPECT_EQ(boxes.LastText(), "Edge refused");
    shown->close();

    // Sub-menus keep their items.
    w.ShowPopupMenu(w.Panel().PopUpMenu1, w.ClientOrigin());
    auto* background = w.findChild<QMenu*>("PopUpMenu1");
    ASSERT_NE(background, nullptr);
    auto* zoom = background->findChild<QMenu*>("Zoom");
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->actions().size(), 6);

    // The cursor set on the window has to arrive at the paint area, the widget the mouse is really
    // over.
    w.SetCursor(crCross);
    EXPECT_EQ(w.GraphPanel()->PaintArea()->cursor().shape(), Qt::CrossCursor);
}

// Resting on the paint area asks for the hint.
bool ShowsHint(TNetPanelWidget& w, const QString& text) {
    // Sending the tool tip event directly skips Qt's waiting time. The result is false both for a
    // hidden label and for a different text, so a false alone does not tell which it was.
    QWidget* area = w.GraphPanel()->PaintArea();
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), area->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(area, &help);
    return w.HintLabel()->isVisible() && w.HintLabel()->text() == text;
}

TEST(NetPanelWidget, TheHintShowsWhileThePanelHasOne) {
    TNetPanelWidget w;
    w.show();
    // With no hint set the label must stay hidden. A visible but empty label would match "" and
    // make this true.
    EXPECT_FALSE(ShowsHint(w, ""));
    // The panel's line break is "\n\r", while the label is expected to hold a plain "\n".
    w.Panel().SetHint("----- Process Variable -----\n\rTank voll");
    EXPECT_TRUE(ShowsHint(w, "----- Process Variable -----\nTank voll"));
    EXPECT_LE(w.HintLabel()->width(), TNetPanelWidget::HintMaxWidth);
    // Clearing the hint hides the label at once, without another tool tip event.
    w.Panel().SetHint("");
    EXPECT_FALSE(w.HintLabel()->isVisible());
}

TEST(NetPanelWidget, TwoPanelsKeepTheirOwnViewsKeysAndHints) {
    // The first window lives on the heap so that the test can destroy it while the second one is
    // still in use.
    auto a = std::make_unique<TNetPanelWidget>();
    TNetPanelWidget b;
    a->show();
    ShowActive(b);
    // A place at the same world point in both drawings.
    for (TNetPanelWidget* w : {a.get(), &b}) {
        TNetPanel& p = w->Panel();
        auto place = std::make_unique<TNetPlace>(p.PaintBox(), p.View().Colors().PlaceColors(), 16,
                                                 p.PictureEvent(), knPetri);
        place->Position().SetX(100);
        place->Position().SetY(100);
        place->PaintingRect(true);
        p.Drawing().Places.Add(std::move(place));
    }
    // Two steps of 32 move A's origin to 64. B's origin has to stay at 0, or the two windows would
    // share their view.
    Vertical(*a)->setValue(2);
    EXPECT_EQ(a->Panel().PaintBox().CoordY, 64);
    EXPECT_EQ(b.Panel().PaintBox().CoordY, 0);
    // Pixel (100, 100) lies on the place in B's view only.
    for (auto [w, hit] : {std::pair{a.get(), -1}, std::pair{&b, 0}}) {
        // IsAssigned gives the index of the place hit, or -1. In A pixel row 100 is world row 100
        // + 64 = 164, below the place; in B it is row 100, so place 0 is hit.
        const TGraphPaintBox& box = w->Panel().PaintBox();
        EXPECT_EQ(w->Panel().Drawing().Places.IsAssigned(
                      TPoint{box.XLogic2World(100), box.YLogic2World(100)}),
                  hit);
    }

    // With A gone, B must still take keys, scroll and show hints. State shared by the windows and
    // torn down with A would show here.
    a.reset();
    b.GraphPanel()->setFocus();
    QTest::keyClick(b.GraphPanel(), Qt::Key_Down);
    EXPECT_EQ(Vertical(b)->value(), 1);
    EXPECT_EQ(b.Panel().PaintBox().CoordY, 32);
    b.Panel().SetHint("Tank voll");
    EXPECT_TRUE(ShowsHint(b, "Tank voll"));
}

// --- Editing with the mouse and the keys ------------------------------------------------

// A panel window bound to a net model whose host accepts every change.
class EditingWidget : public ::testing::Test {
protected:
    // The host answers through the accept reference. Raster8 makes positions set with the mouse
    // fall on multiples of 8, which the expected coordinates in the tests rely on.
    EditingWidget() {
        Interface.OnDataChange = [](TNetInterfaceState, TInterField*, bool& accept) {
            accept = true;
        };
        Panel().View().SetRaster(Raster8);
    }
    // The panel is unbound from the interface only while the fixture still owns the window. Once a
    // test has released Owned to a host window, that host has already deleted the panel with
    // itself, and W must not be used here.
    ~EditingWidget() override {
        if (Owned) Panel().SetNetInterface(nullptr);
    }

    // Access goes through W and not through Owned, which is empty after a test has handed the
    // window on.
    TNetPanel& Panel() { return W->Panel(); }
    QWidget* Area() { return W->GraphPanel()->PaintArea(); }
    // The net kind is set before the interface is bound. Call this ahead of Add, which gives each
    // new node the panel's kind at that time.
    void Bind(TKindOfNet kind) {
        Panel().SetNetKind(kind);
        Panel().SetNetInterface(&Interface);
    }
    // The label is used without a null check, so the index must be that of an existing status
    // panel.
    QString StatusText(int index) {
        return W->StatusBar()->findChild<QLabel*>(QString("StatusPanel%1").arg(index))->text();
    }
    // Puts a node straight into the drawing, past the tools and the host. The list takes ownership
    // and the returned pointer is only borrowed: it is valid as long as the node stays in the
    // list. The position is set before PaintingRect, as the node's area depends on where it lies.
    template <class Node>
    Node* Add(TTypedItemList<Node>& list, std::int32_t number, std::int32_t x, std::int32_t y) {
        auto node = std::make_unique<Node>(Panel().PaintBox(), TNetElement::GetInitialColors(),
                                           16, Panel().PictureEvent(), Panel().NetKind());
        node->SetObjNr(number);
        node->SetObjName("N" + std::to_string(number));
        node->Position().SetX(x);
        node->Position().SetY(y);
        node->PaintingRect(true);
        return list.Add(std::move(node));
    }

    // Edge 1 straight from one node to the other, known to both.
    void Edge(TNetObject* from, TNetObject* to) {
        // The link is entered on both sides: the edge names its two nodes, and each node lists the
        // edge number. The number is fixed at 1, so a test can call this once per drawing; a
        // second edge would share the number.
        auto edge = std::make_unique<TNetEdge>(Panel().PaintBox(), Panel().View().Colors().EdgeColors(), 16, 4,
                                               knPetri, nullptr);
        edge->SetObjNr(1);
        edge->WayPoints.Add(WayPointText(from->Position().X(), from->Position().Y()));
        edge->WayPoints.Add(WayPointText(to->Position().X(), to->Position().Y()));
        edge->SetPreObject(from);
        edge->SetPostObject(to);
        from->PostLines.Add(1);
        to->PreLines.Add(1);
        Panel().Drawing().Edges.Add(std::move(edge));
    }

    // Members are destroyed in reverse order, so the boxes and the interface declared ahead of the
    // window outlive it.
    TScriptedUserInteraction Boxes;
    TNetInterface Interface;
    std::unique_ptr<TNetPanelWidget> Owned = std::make_unique<TNetPanelWidget>();
    // The window under test; a test may hand it to a window of its own.
    TNetPanelWidget* W = Owned.get();
};

TEST_F(EditingWidget, OneClickWithATool) {
    Bind(knPRAP);
    ShowActive(*W);
    // Choosing the tool stands for pressing its button in the editor; the next click then places
    // the object.
    Panel().Tools().DoOnEditorBtnChange(esTransition);
    ClickAt(*Area(), {200, 100});
    ASSERT_EQ(Panel().Drawing().Transitions.Count(), 1);
    const TNetTransition* operation = Panel().Drawing().Transitions.GetItem(0);
    // In an empty net the first operation gets number 10000, and its name carries the full number.
    // The connector below gets 20001, but its name counts from 1.
    EXPECT_EQ(operation->GetObjNr(), 10000);
    EXPECT_EQ(operation->GetObjName(), "Op Nr. 10000");
    // The new operation must also have reached the host's interface, whose script is searched
    // here. IndexOf gives a negative value when a line is missing.
    const TStringList& script = Interface.DataFieldGraph()->Lines();
    EXPECT_GE(script.IndexOf("[SOURCE] 0"), 0);
    EXPECT_GE(script.IndexOf("NAME = Op Nr. 10000"), 0);

    Panel().Tools().DoOnEditorBtnChange(esConnector);
    ClickAt(*Area(), {400, 200});
    ASSERT_EQ(Panel().Drawing().Connectors.Count(), 1);
    EXPECT_EQ(Panel().Drawing().Connectors.GetItem(0)->GetObjNr(), 20001);
    EXPECT_EQ(Panel().Drawing().Connectors.GetItem(0)->GetObjName(), "Connector Nbr.: 1");
    // Resting on it names it.
    Panel().Tools().DoOnEditorBtnChange(0);
    // The move has no button pressed. The status text joins the object's name with its number in
    // brackets.
    MoveMouse(*Area(), {400, 200});
    EXPECT_EQ(StatusText(spName), "Name: Connector Nbr.: 1(20001)");
}

TEST_F(EditingWidget, ClicksDrawAnEdgeThroughAWayPoint) {
    Bind(knPetri);
    ShowActive(*W);
    // All coordinates here are multiples of 8, so the raster leaves them alone and the way point
    // can be compared exactly.
    TNetPlace* place = Add(Panel().Drawing().Places, 1, 96, 96);
    TNetTransition* transition = Add(Panel().Drawing().Transitions, 2, 288, 96);
    Panel().Tools().DoOnEditorBtnChange(esEdgeStart);
    ClickAt(*Area(), {96, 96});
    // The second click hits no object and so adds a way point. The third one lands on the
    // transition and ends the edge, which makes three points: both ends and the bend.
    ClickAt(*Area(), {192, 200});
    ClickAt(*Area(), {288, 96});
    ASSERT_EQ(Panel().Drawing().Edges.Count(), 1);
    const TNetEdge* edge = Panel().Drawing().Edges.GetItem(0);
    EXPECT_EQ(edge->PreLink, 1);
    EXPECT_EQ(edge->PostLink, 2);
    ASSERT_EQ(edge->WayPoints.Count(), 3);
    EXPECT_TRUE(edge->WayPoints.GetItem(1)->Equals(192, 200));
    // The nodes have to know the link as well: the place its successor, the transition the number
    // of the edge that enters it.
    EXPECT_EQ(place->PostObjects.Count(), 1);
    EXPECT_TRUE(transition->PreLines.has(1));

    // As stored: the edge with its ends and its way point, the place's link.
    Panel().StoreData();
    // "" is the default for a missing key, so an entry that was not stored fails the comparison.
    // Way points are numbered from 0 in the file, which makes WayPoint1 the middle one of the
    // three.
    const TMappedIniFile& file = *Panel().GraphFile().File();
    EXPECT_EQ(file.ReadString("K1", "PreLink", ""), "1");
    EXPECT_EQ(file.ReadString("K1", "PostLink", ""), "2");
    EXPECT_EQ(file.ReadString("K1", "WayPoints", ""), "3");
    EXPECT_EQ(file.ReadString("K1", "WayPoint1", ""), "192 200");
    EXPECT_EQ(file.ReadString("1", "PostObjects", ""), "2");
}

TEST_F(EditingWidget, EscapeHeldAtAClickEndsTheEdgeUnlinked) {
    Bind(knPetri);
    ShowActive(*W);
    TNetPlace* place = Add(Panel().Drawing().Places, 1, 96, 96);
    Add(Panel().Drawing().Transitions, 2, 288, 96);
    Panel().Tools().DoOnEditorBtnChange(esEdgeStart);
    ClickAt(*Area(), {96, 96});
    // The move draws the open edge along with the mouse, so that there is a rubber line for Escape
    // to remove.
    MoveMouse(*Area(), {150, 150}, Qt::LeftButton);
    W->GraphPanel()->setFocus();
    // The key is pressed and not clicked, since it has to be down while the next mouse click
    // arrives. It is released only after that click.
    QTest::keyPress(W->GraphPanel(), Qt::Key_Escape);
    ClickAt(*Area(), {192, 200});
    QTest::keyRelease(W->GraphPanel(), Qt::Key_Escape);
    EXPECT_EQ(Panel().Drawing().Edges.Count(), 0);
    EXPECT_EQ(place->PostObjects.Count(), 0);
    // Nothing may be left of the broken off edge: no object still being moved, no line in the
    // overlay and no successor at the place.
    EXPECT_TRUE(Panel().Tools().MoveList().empty());
    // The rubber line went with the edge; the tool waits for the next one.
    EXPECT_TRUE(Panel().PaintBox().Overlay().empty());
    EXPECT_EQ(Panel().Tools().GetBS_Mode(), esEdgeStart);

    // Let go, the next edge is drawn as usual.
    ClickAt(*Area(), {96, 96});
    ClickAt(*Area(), {288, 96});
    EXPECT_EQ(Panel().Drawing().Edges.Count(), 1);
}

TEST_F(EditingWidget, DeleteRemovesTheSelectedPlacesUpToARefusal) {
    Bind(knPetri);
    ShowActive(*W);
    TTypedItemList<TNetPlace>& places = Panel().Drawing().Places;
    for (int i = 0; i < 3; ++i) Add(places, i + 1, 96 + 100 * i, 96);
    // The rectangle from (40, 40) to (400, 150) covers the places at x 96, 196 and 296. The focus
    // is set before the key because Delete must go to the graph panel. A failed assertion leaves
    // only this lambda.
    const auto selectAllAndDelete = [&] {
        DragMouse(*Area(), {40, 40}, {400, 150});
        ASSERT_EQ(StatusText(spSelection), "3");
        W->GraphPanel()->setFocus();
        QTest::keyClick(W->GraphPanel(), Qt::Key_Delete);
    };
    selectAllAndDelete();
    EXPECT_EQ(places.Count(), 0);
    EXPECT_TRUE(Boxes.Shown().empty());

    // The middle one has an edge: the first goes, the refusal shows.
    TNetPlace* first = Add(places, 1, 96, 96);
    TNetPlace* linked = Add(places, 2, 196, 96);
    TNetPlace* last = Add(places, 3, 296, 96);
    // At y 300 the transition lies below the rectangle, so the selection still counts 3.
    TNetTransition* t = Add(Panel().Drawing().Transitions, 4, 196, 300);
    Edge(linked, t);
    selectAllAndDelete();
    // The places go in list order. The first is deleted, the second refuses and ends the run, so
    // the third stays although nothing holds it. That is why there is one box only.
    EXPECT_EQ(places.FindObjectIndex(first), -1);
    EXPECT_NE(places.FindObjectIndex(linked), -1);
    EXPECT_NE(places.FindObjectIndex(last), -1);
    ASSERT_EQ(Boxes.Shown().size(), 1u);
    EXPECT_EQ(Boxes.LastText(), "Object can not be deleted, because of existing edges!");
}

TEST_F(EditingWidget, ASnappedDragAndAMask) {
    Bind(knPetri);
    ShowActive(*W);
    TNetPlace* a = Add(Panel().Drawing().Places, 1, 96, 96);
    TNetPlace* b = Add(Panel().Drawing().Places, 2, 200, 96);
    TNetPlace* c = Add(Panel().Drawing().Places, 3, 400, 200);
    // Dropped at (151, 117) less the grab offset (2, 2): the raster of 8
    // takes it to (152, 112).
    DragMouse(*Area(), {98, 98}, {151, 117});
    // The raster rounds to the nearest multiple: 151 - 2 = 149 is closer to 152 than to 144, and
    // 117 - 2 = 115 is closer to 112 than to 120.
    EXPECT_EQ(a->Position().X(), 152);
    EXPECT_EQ(a->Position().Y(), 112);
    Panel().GraphFile().StoreData(Panel().Drawing(), knPetri);
    const TMappedIniFile& file = *Panel().GraphFile().File();
    // A missing or unreadable entry becomes -1, and -1 % 8 is -1 in C++, so it fails the check
    // instead of passing as a multiple of 8.
    for (const char* section : {"1", "2", "3"})
        for (const char* key : {"X", "Y"})
            EXPECT_EQ(StrToIntDef(file.ReadString(section, key, ""), -1) % 8, 0)
                << section << key;

    // A rubber rectangle around two of the three.
    DragMouse(*Area(), {120, 60}, {260, 160});
    // After the drag A is at (152, 112) and B at (200, 96), both inside the rectangle, while C at
    // (400, 200) lies outside.
    EXPECT_EQ(StatusText(spSelection), "2");
    EXPECT_TRUE(a->GetSelected());
    EXPECT_TRUE(b->GetSelected());
    EXPECT_FALSE(c->GetSelected());
}

TEST_F(EditingWidget, DigitsOverAnOperationAskForItsVariable) {
    Bind(knPRAP);
    // The panel and an edit beside it in one window.
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* beside = new QLineEdit(&host);
    // The layout makes the window a child of the host, which deletes it. W keeps pointing to it,
    // and the empty Owned tells the fixture to leave it alone.
    layout->addWidget(Owned.release());
    layout->addWidget(beside);
    ShowActive(host);
    Add(Panel().Drawing().Transitions, 10001, 100, 100);
    // The text goes both ways: it arrives with the typed number and leaves with the answer for the
    // box.
    std::vector<std::string> asked;
    Panel().OnHintInformation = [&](TInterField*, TPoint, TGraphicNodeType, std::string& text) {
        asked.push_back(text);
        text = "Ventil auf";
    };

    // The mouse position decides which object the digits are for, so the pointer has to rest on
    // the operation before the keys are typed.
    MoveMouse(*Area(), {100, 100});
    W->GraphPanel()->setFocus();
    QTest::keyClicks(W->GraphPanel(), "12");

    QTest::keyClick(W->GraphPanel(), Qt::Key_Return);
    ASSERT_FALSE(asked.empty());
    // Only the last call is compared, as the host may have been asked before Return as well.
    EXPECT_EQ(asked.back(), "12");
    ASSERT_EQ(Boxes.Shown().size(), 1u);
    EXPECT_EQ(Boxes.Shown()[0].Caption, "Operation Variable Nr.: 12");
    EXPECT_EQ(Boxes.Shown()[0].Text, "Ventil auf");

    QTest::keyClicks(W->GraphPanel(), "123");
    QTest::keyClick(W->GraphPanel(), Qt::Key_Return);
    EXPECT_EQ(Boxes.LastText(), "Only two digits accepted!");

    // Typed into the edit beside the panel, the digits are the edit's.
    Boxes.ClearShown();
    // The mouse still rests where it was, over the operation. Only the focus has moved, and it
    // must decide who gets the keys.
    beside->setFocus();
    QTest::keyClicks(beside, "12");
    QTest::keyClick(beside, Qt::Key_Return);
    EXPECT_EQ(Boxes.LastText(), "");
    EXPECT_EQ(beside->text(), "12");
}

TEST_F(EditingWidget, DeletingAPlaceWithEdgesIsRefusedInABox) {
    Bind(knPetri);
    ShowActive(*W);
    TNetPlace* place = Add(Panel().Drawing().Places, 1, 96, 96);
    TNetTransition* transition = Add(Panel().Drawing().Transitions, 2, 296, 96);
    Edge(place, transition);

    // Without a host the object menu shows at once.
    ClickAt(*Area(), {96, 96}, Qt::RightButton);
    auto* menu = W->findChild<QMenu*>("PopUpMenu3");
    ASSERT_NE(menu, nullptr);
    // Triggering the action runs the deletion as a user's choice would. The refusal has to end in
    // a box and leave both the place and the edge in the drawing.
    menu->findChild<QAction*>("Delete Object")->trigger();
    EXPECT_EQ(Boxes.LastText(), "Object can not be deleted, because of existing edges!");
    EXPECT_EQ(Panel().Drawing().Places.Count(), 1);
    EXPECT_EQ(Panel().Drawing().Edges.Count(), 1);
    menu->close();
    QApplication::processEvents();

    // On the background as well, with both connector items off.
    ClickAt(*Area(), {500, 250}, Qt::RightButton);
    // The earlier menu has the same name and may still exist as a hidden child, so the visible one
    // is picked.
    menu = nullptr;
    for (QMenu* shown : W->findChildren<QMenu*>("PopUpMenu3"))
        if (shown->isVisible()) menu = shown;
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->findChild<QAction*>("Link Connectors")->isEnabled());
    EXPECT_FALSE(menu->findChild<QAction*>("Unlink Connectors")->isEnabled());
    // In this window a click on the background opens the object menu with its connector items off,
    // and not the background menu.
    EXPECT_TRUE(W->findChildren<QMenu*>("PopUpMenu1").isEmpty());
    menu->close();

    // A refusal raised while the mouse is handled is shown as well.
    Panel().OnRightButtonDown = [](TInterField*, TPoint, TGraphicTypes, bool&, bool) {
        throw EAccessViolation("Host refused");
    };
    // The handler's exception must be caught before it leaves Qt's event handling, and its text
    // goes to the same boxes as a refused menu command.
    ClickAt(*Area(), {500, 250}, Qt::RightButton);
    EXPECT_EQ(Boxes.LastText(), "Host refused");
}

TEST_F(EditingWidget, TheConfigurationDialogChangesTheZoomOnlyWhenAsked) {
    ShowActive(*W);
    // The user's hand in the modal dialog, once it shows.
    const auto inDialog = [this](const std::function<void(TKonfiEditor&)>& act) {
        // KonfiEdit blocks while the dialog is open, so the action is queued first and runs in the
        // dialog's own event loop. Each action has to close the dialog, otherwise KonfiEdit does
        // not return.
        QTimer::singleShot(0, W, [this, act] {
            ASSERT_TRUE(W->KonfiEditor()->isVisible());
            act(*W->KonfiEditor());
        });
        Panel().Tools().KonfiEdit();
    };
    int repaints = 0;
    W->Panel().PaintBox().OnInvalidate = [&] { ++repaints; };
    inDialog([](TKonfiEditor& d) {
        EXPECT_EQ(d.ZoomBox1()->currentText(), "100%");
        QTest::mouseClick(d.OKButton(), Qt::LeftButton);
    });
    // Closing with OK and nothing changed must not even repaint.
    EXPECT_EQ(Panel().PaintBox().Zoom, 1.0);
    EXPECT_EQ(repaints, 0);
    inDialog([](TKonfiEditor& d) {
        // Entry 1 is 50%. It is chosen twice: Escape has to drop the choice, and OK below has to
        // apply it to the zoom and the status bar.
        d.ZoomBox1()->setCurrentIndex(1);
        QTest::mouseClick(d.ESCButton(), Qt::LeftButton);
    });
    EXPECT_EQ(Panel().PaintBox().Zoom, 1.0);
    EXPECT_EQ(StatusText(spZoom), "100%");
    inDialog([](TKonfiEditor& d) {
        d.ZoomBox1()->setCurrentIndex(1);
        QTest::mouseClick(d.OKButton(), Qt::LeftButton);
    });
    EXPECT_EQ(Panel().PaintBox().Zoom, 0.5);
    EXPECT_EQ(StatusText(spZoom), "50%");
}

TEST_F(EditingWidget, ToolCursorsComeFromTheHostsTable) {
    ShowActive(*W);
    Panel().Tools().DoOnEditorBtnChange(esPlace);
    // No cursor has been loaded for this tool, so the plain arrow stands in.
    EXPECT_EQ(Area()->cursor().shape(), Qt::ArrowCursor);
    // LoadToolCursor is static, so the entry belongs to no single window. It is loaded before the
    // tool is chosen, since choosing the tool is what sets the cursor.
    TNetPanelWidget::LoadToolCursor("TransitionCursor", QCursor(Qt::PointingHandCursor));
    Panel().Tools().DoOnEditorBtnChange(esTransition);
    EXPECT_EQ(Area()->cursor().shape(), Qt::PointingHandCursor);
}

}  // namespace
}  // namespace zelk
