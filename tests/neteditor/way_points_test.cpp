/*
 * Exercises the list of points an edge runs through. Points enter as text in world coordinates or
 * as integers in view coordinates, and are stored as world points. The list refuses a point equal
 * to a direct neighbour and keeps its two ends on deletion. It works with the view state it was
 * given and not with a copy, so a later change of zoom or offset shows in the view coordinates of
 * points already stored.
 */
#include "neteditor/elements/way_points.h"

#include "shared/exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

std::vector<std::string> Texts(const TWayPoints& points) {
    std::vector<std::string> texts;
    for (int i = 0; i < points.Count(); ++i) texts.push_back(points.GetWayPointAsString(i));
    return texts;
}

TEST(WayPointsTest, TextsAreTwoDecimalNumbers) {
    TViewState view;
    TWayPoints points(view);
    points.Add("12 34");
    points.Add("-5   7 ");
    // Extra blanks between the numbers and after them are accepted and dropped; a leading blank,
    // as in the list below, is not.
    EXPECT_EQ(Texts(points), (std::vector<std::string>{"12 34", "-5 7"}));
    for (const char* bad : {"", "12", " 1 2", "a 1", "1 b", "1 2 3", "99999999999 1", "1,5 2"}) {
        EXPECT_THROW(points.Add(std::string(bad)), EConvertError) << bad;
    }
    // A text that throws leaves the list as it was.
    EXPECT_EQ(points.Count(), 2);
}

TEST(WayPointsTest, APointEqualToItsNeighbourIsRefused) {
    TViewState view;
    TWayPoints points(view);
    points.Add("0 0");
    points.Add("0 0");
    points.Add(0, 0);
    EXPECT_EQ(points.Count(), 1);
    points.Add("10 0");
    points.Add("20 0");
    // Inserting before index 1 a copy of point 0 or of point 2 is refused.
    points.Insert(0, 0, 1);
    points.Insert(20, 0, 1);
    EXPECT_EQ(Texts(points), (std::vector<std::string>{"0 0", "10 0", "20 0"}));
    points.Insert(5, 5, 1);
    // An index past the end appends, whereas a negative one throws.
    points.Insert(30, 0, 99);
    EXPECT_EQ(Texts(points), (std::vector<std::string>{"0 0", "5 5", "10 0", "20 0", "30 0"}));
    EXPECT_THROW(points.Insert(1, 1, -1), EListError);
    // Moving point 1 onto point 0 or point 2 is refused.
    points.Replace(0, 0, 1);
    // Point 1 is (5, 5) by now and point 2 is (10, 0), so both moves hit a neighbour and change
    // nothing.
    points.Replace(10, 0, 1);
    EXPECT_EQ(points.GetWayPointAsString(1), "5 5");
}

TEST(WayPointsTest, DeleteNeverTakesTheEnds) {
    TViewState view;
    TWayPoints points(view);
    for (const char* p : {"0 0", "1 1", "2 2"}) points.Add(std::string(p));
    // The first and the last index are ignored, and so are indices outside the list, without an
    // exception. Only point 1 lies between the ends.
    for (const int index : {0, 2, -1, 3}) points.Delete(index);
    EXPECT_EQ(points.Count(), 3);
    points.Delete(1);
    EXPECT_EQ(Texts(points), (std::vector<std::string>{"0 0", "2 2"}));
}

TEST(WayPointsTest, ReplaceStoresTheWorldPointOfTheViewPoint) {
    TViewState view;
    view.Zoom = 2.0;
    view.CoordX = 100;
    view.CoordY = 50;
    TWayPoints points(view);
    points.Add("100 50");
    points.Add("140 90");
    points.Add("200 50");
    // View (60, 20) is world (130, 60).
    points.Replace(60, 20, 1);
    EXPECT_EQ(points.GetWayPointAsString(1), "130 60");
    // View (100, 50) has the numbers of point 0, but is world (150, 75):
    // not a neighbour, so it is taken.
    points.Replace(100, 50, 1);
    EXPECT_EQ(points.GetWayPointAsString(1), "150 75");
    // View (200, 0) is world (200, 50), point 2: refused.
    points.Replace(200, 0, 1);
    EXPECT_EQ(points.GetWayPointAsString(1), "150 75");
    // Outside the list: ignored.
    points.Replace(0, 0, 3);
    points.Replace(0, 0, -1);
    EXPECT_EQ(points.Count(), 3);
    // Add takes view coordinates as well.
    points.Add(0, 0);
    // View (0, 0) is world (100, 50), the same as point 0. It is taken all the same, since only
    // the neighbour, here the last point (200, 50), is compared.
    EXPECT_EQ(points.GetWayPointAsString(3), "100 50");
}

TEST(WayPointsTest, LookupsAndViewCoordinates) {
    TViewState view;
    TWayPoints points(view);
    points.Add("10 20");
    points.Add("30 40");
    // Lookups outside the list answer with null or an empty text and do not throw.
    EXPECT_EQ(points.GetItem(2), nullptr);
    EXPECT_EQ(points.GetItem(-1), nullptr);
    EXPECT_EQ(points.GetWayPointAsString(5), "");
    // Gives the index of the point, or -1 when there is none; both coordinates have to match in
    // their order.
    EXPECT_EQ(points.WayPointExists(30, 40), 1);
    EXPECT_EQ(points.WayPointExists(40, 30), -1);
    EXPECT_TRUE(points.IsPreDecessor(10, 20, 1));
    // Point 0 has nothing before it and the last point nothing after it, so the answer is false
    // whatever the coordinates.
    EXPECT_FALSE(points.IsPreDecessor(10, 20, 0));
    EXPECT_TRUE(points.IsSuccessor(30, 40, 0));
    EXPECT_FALSE(points.IsSuccessor(30, 40, 1));

    TWayPoint* p = points.GetItem(1);
    // Changed after the points were added: the world values stay, and the view values are worked
    // out anew.
    view.Zoom = 0.5;
    view.CoordX = 10;
    EXPECT_EQ(p->rX(), 10);  // (30 - 10) * 0.5
    EXPECT_EQ(p->rY(), 20);
    p->SetrX(4);
    p->SetrY(4);
    // Writing view coordinates stores world ones, with the zoom and offset valid at that moment.
    EXPECT_EQ(p->X(), 18);  // 4 / 0.5 + 10
    EXPECT_EQ(p->Y(), 8);
}

}  // namespace
}  // namespace zelk
