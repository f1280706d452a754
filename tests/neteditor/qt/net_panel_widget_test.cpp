// The net panel's window offscreen: its status bar, the scroll bars that
// follow the graph panel, keys and the wheel, the hint, the pop-up menus,
// and two windows side by side.

#include "neteditor/qt/net_panel_widget.h"

#include "shared/exception.h"
#include "shared/scripted_user_interaction.h"
#include "shared/qt/qt_test_environment.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace zelk {
namespace {

// Shows the window and gives it the keyboard.
void ShowActive(QWidget& w) {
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
    const char* texts[] = {"X:0", "Y:0", "Zoom:", "100%", "Sel.:", "", "Name:"};
    const int widths[] = {60, 60, 60, 80, 40, 60, 100};
    for (int i = 0; i < StatusPanelCount; ++i) {
        auto* label = bar->findChild<QLabel*>(QString("StatusPanel%1").arg(i));
        ASSERT_NE(label, nullptr) << i;
        EXPECT_EQ(label->text(), texts[i]) << i;
        EXPECT_EQ(label->width(), widths[i]) << i;
    }
    w.Panel().SetStatusText(spName, "Name: Tank(5)");
    EXPECT_EQ(bar->findChild<QLabel*>("StatusPanel6")->text(), "Name: Tank(5)");
    EXPECT_EQ(w.size(), QSize(800, 400));
}

TEST(NetPanelWidget, TheScrollBarsFollowTheGraphPanel) {
    TNetPanelWidget w;
    w.Panel().SetScrollerWidth(16);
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
    EXPECT_EQ(gw->HorzScroller()->maximum(), (gw->width() + 160) / 24);

    // Moving the bar moves the origin.
    Vertical(w)->setValue(3);
    EXPECT_EQ(gp.VertScroller.Position(), 3);
    EXPECT_EQ(w.Panel().PaintBox().CoordY, 96);

    // A wheel step down and one up, Shift a large one.
    QWheelEvent down(QPointF(10, 10), gw->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(gw->PaintArea(), &down);
    EXPECT_EQ(Vertical(w)->value(), 4);
    QWheelEvent up(QPointF(10, 10), gw->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(gw->PaintArea(), &up);
    EXPECT_EQ(Vertical(w)->value(), 0);
    EXPECT_EQ(w.Panel().PaintBox().CoordY, 0);
}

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
    EXPECT_EQ(Vertical(w)->value(), 11);
    QTest::keyClick(w.GraphPanel(), Qt::Key_Right);
    EXPECT_EQ(w.GraphPanel()->HorzScroller()->value(), 1);
    EXPECT_EQ(w.Panel().PaintBox().CoordX, 32);
}

TEST(NetPanelWidget, MenusShowWhatThePanelAsksAndRefusalsAreShown) {
    TScriptedUserInteraction boxes;
    TNetPanelWidget w;
    w.show();
    TPopupMenu& menu = w.Panel().PopUpMenu2;
    menu.Find("Delete Node")->Enabled = false;
    int inserted = 0;
    menu.Find("Insert Node")->OnClick = [&] { ++inserted; };
    menu.Find("Delete Edge")->OnClick = [] { throw EAccessViolation("Edge refused"); };
    w.ShowPopupMenu(menu, w.ClientOrigin());
    auto* shown = w.findChild<QMenu*>("PopUpMenu2");
    ASSERT_NE(shown, nullptr);
    QStringList captions;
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

    w.SetCursor(crCross);
    EXPECT_EQ(w.GraphPanel()->PaintArea()->cursor().shape(), Qt::CrossCursor);
}

// Resting on the paint area asks for the hint.
bool ShowsHint(TNetPanelWidget& w, const QString& text) {
    QWidget* area = w.GraphPanel()->PaintArea();
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), area->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(area, &help);
    return w.HintLabel()->isVisible() && w.HintLabel()->text() == text;
}

TEST(NetPanelWidget, TheHintShowsWhileThePanelHasOne) {
    TNetPanelWidget w;
    w.show();
    EXPECT_FALSE(ShowsHint(w, ""));
    w.Panel().SetHint("----- Process Variable -----\n\rTank voll");
    EXPECT_TRUE(ShowsHint(w, "----- Process Variable -----\nTank voll"));
    EXPECT_LE(w.HintLabel()->width(), TNetPanelWidget::HintMaxWidth);
    w.Panel().SetHint("");
    EXPECT_FALSE(w.HintLabel()->isVisible());
}

TEST(NetPanelWidget, TwoPanelsKeepTheirOwnViewsKeysAndHints) {
    auto a = std::make_unique<TNetPanelWidget>();
    TNetPanelWidget b;
    a->show();
    ShowActive(b);
    // A place at the same world point in both drawings.
    for (TNetPanelWidget* w : {a.get(), &b}) {
        TNetPanel& p = w->Panel();
        auto place = std::make_unique<TNetPlace>(p.PaintBox(), p.PlaceColors(), 16,
                                                 p.PictureEvent(), knPetri);
        place->Position().SetX(100);
        place->Position().SetY(100);
        place->PaintingRect(true);
        p.Drawing().Places.Add(std::move(place));
    }
    Vertical(*a)->setValue(2);
    EXPECT_EQ(a->Panel().PaintBox().CoordY, 64);
    EXPECT_EQ(b.Panel().PaintBox().CoordY, 0);
    // Pixel (100, 100) lies on the place in B's view only.
    for (auto [w, hit] : {std::pair{a.get(), -1}, std::pair{&b, 0}}) {
        const TGraphPaintBox& box = w->Panel().PaintBox();
        EXPECT_EQ(w->Panel().Drawing().Places.IsAssigned(
                      TPoint{box.XLogic2World(100), box.YLogic2World(100)}),
                  hit);
    }

    a.reset();
    b.GraphPanel()->setFocus();
    QTest::keyClick(b.GraphPanel(), Qt::Key_Down);
    EXPECT_EQ(Vertical(b)->value(), 1);
    EXPECT_EQ(b.Panel().PaintBox().CoordY, 32);
    b.Panel().SetHint("Tank voll");
    EXPECT_TRUE(ShowsHint(b, "Tank voll"));
}

}  // namespace
}  // namespace zelk
