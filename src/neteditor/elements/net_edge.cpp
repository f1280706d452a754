/*
 * Gives an edge its geometry, hit tests, selection handles and painting. Way points carry world
 * units (X, Y) and view units (rX, rY): hit tests and extents use the first, painting the second.
 * Paint asks GetFirstPoint and GetLastPoint where the line meets the nodes, draws from way point
 * to way point and leaves the arrow, circle or text at the ends to PaintEnd. ViewArea estimates
 * the space all this takes, so a change to what Paint draws has to be matched there.
 */
#include "neteditor/elements/net_edge.h"

#include "neteditor/surface/net_geometry.h"
#include "neteditor/elements/net_nodes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

namespace zelk {

namespace {

constexpr double Sqrt2 = 1.4142135623730950488;

// The direction of a segment: 1 straight down, then clockwise in steps of
// 45 degrees; 0 when start and end coincide.
int DirectionCase(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    // With y growing downwards, 1 is down, 3 right, 5 up and 7 left. The even values cover a whole
    // quadrant whatever the angle: (0, 0) to (10, 1) gives 2, just as (0, 0) to (10, 10) does.
    if (x2 == x1) return y2 > y1 ? 1 : (y2 < y1 ? 5 : 0);
    if (x2 > x1) return y2 > y1 ? 2 : (y2 == y1 ? 3 : 4);
    return y2 < y1 ? 6 : (y2 == y1 ? 7 : 8);
}

std::int32_t SegmentLength(std::int32_t dx, std::int32_t dy) {
    // The differences become doubles before they are multiplied, as the square of a large 32-bit
    // value would overflow.
    return RoundHalfEven(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
}

TRect Square(const TPoint& p, std::int32_t h) { return {p.X - h, p.Y - h, p.X + h, p.Y + h}; }

// Whether the segment a-b (marked 0 inner, 1 first, 2 last) lies on the line
// through p1 and p2 and overlaps p1-p2.
bool SegmentCollides(const TPoint& a, const TPoint& b, const TPoint& p1, const TPoint& p2,
                     int mark) {
    const double m1 = Slope(a, b), m2 = Slope(p1, p2);
    // Equal slope and equal intercept, within a small tolerance, put both segments on one line;
    // what is left is a comparison along a single axis.
    if (std::abs(m1 - m2) > 1e-5) return false;
    if (std::abs(Intercept(a, m1) - Intercept(p1, m2)) > 1e-5) return false;
    // On a vertical segment the x values are all the same, so the overlap is judged by y.
    const bool vertical = a.X == b.X;
    const std::int32_t sa = vertical ? a.Y : a.X, sb = vertical ? b.Y : b.X;
    const std::int32_t c = vertical ? p1.Y : p1.X, d = vertical ? p2.Y : p2.X;
    bool disjoint = false;
    switch (mark) {
        // An end segment is judged more loosely than an inner one: with c = 0 and d = 10, a first
        // segment starting at 10 counts as apart, while an inner segment from 10 to 20 counts as
        // overlapping.
        case 1: disjoint = (sa < c && sb < c) || (c < sa && sa >= d); break;
        case 2: disjoint = (sa < c && c >= sb) || (c < sa && d < sa); break;
        default: {
            // The segments are apart when the higher end of one lies below the lower end of the
            // other. 0..10 and 20..30 are apart; 0..10 and 10..20 touch, which counts as overlap.
            const std::int32_t hi1 = std::max(sa, sb), hi2 = std::max(c, d);
            disjoint = (hi1 < hi2 && hi1 < std::min(c, d)) || (hi2 < hi1 && hi2 < std::min(sa, sb));
        }
    }
    return !disjoint;
}

}  // namespace

TNetEdge::TNetEdge(TGraphPaintBox& paintBox, const TNetColorsRect& colors, std::int32_t size,
                   std::int32_t arrowSize, TKindOfNet netKind, const TOnDetectFitNodes& fitNodes)
    : TNetObject(paintBox, colors, 0, nullptr, netKind),
      WayPoints(paintBox),
      FFitNodes(fitNodes),
      FArrowSize(arrowSize) {
    NewObjectSize(size);
    FTextField.SetColors(colors[ncText], colors[ncErase], colors[ncBackground]);
    // Item 0 of the contents is the inhibit mark, which SetEdgeProp later overwrites in place.
    FContents.Add("N");
}

TNetEdge::~TNetEdge() {
    // Both ends are let go through their setters, as in ForgetReferencesTo, instead of just
    // dropping the pointers.
    SetPreObject(nullptr);
    SetPostObject(nullptr);
}

void TNetEdge::ForgetReferencesTo(const TNetObject* node) {
    TNetObject::ForgetReferencesTo(node);
    // Both ends are tested, since the same node may stand at either or at both.
    if (FPreObject == node) SetPreObject(nullptr);
    if (FPostObject == node) SetPostObject(nullptr);
}

TNetColorsRect TNetEdge::GetInitialColors() {
    TNetColorsRect colors = TNetElement::GetInitialColors();
    colors[ncBackgroundOnline] = colors[ncLineOnline];
    return colors;
}

void TNetEdge::SetEdgeProp(bool flag) {
    // The property lives in two places, the flag and item 0 of the contents. Change it through
    // here, or the text and the painted end drift apart.
    IsInhibit = flag;
    const std::string mark = flag ? "Y" : "N";
    if (FContents.Empty()) FContents.Add(mark);
    else FContents.SetStrings(0, mark);
}

// --- Ends ---------------------------------------------------------------------------

TPoint TNetEdge::ViewPoint(int index) const {
    const TWayPoint* p = WayPoints.GetItem(index);
    return p ? TPoint{p->rX(), p->rY()} : TPoint{};
}

std::vector<TPoint> TNetEdge::WorldPoints() const {
    std::vector<TPoint> points;
    points.reserve(static_cast<std::size_t>(WayPoints.Count()));
    for (int i = 0; i < WayPoints.Count(); ++i) {
        const TWayPoint* p = WayPoints.GetItem(i);
        points.push_back({p->X(), p->Y()});
    }
    return points;
}

// The result is true on failure, when the node's outline is not met; x and y then hold the
// converted NoMeeting value. For other net kinds, or without way points, x and y keep what the
// caller put in, so callers fill them with the way point first.
bool TNetEdge::GetFirstPoint(std::int32_t& x, std::int32_t& y) {
    const int count = WayPoints.Count();
    if (FNetKind != knPetri && FNetKind != knPRAP) return false;
    if (FNetKind == knPRAP && FPreObject && count >= 2) {
        const TWayPoint* next = WayPoints.GetItem(1);
        // The line is cut where the way from the next way point meets the node's outline.
        // CalcMeeting works in world units, the caller in view units.
        const TPoint m = FPreObject->CalcMeeting({next->X(), next->Y()});
        x = FPaintBox->XWorld2Logic(m.X);
        y = FPaintBox->YWorld2Logic(m.Y);
        return m == NoMeeting;
    }
    if (count > 0) {
        const TPoint p = ViewPoint(0);
        x = p.X;
        y = p.Y;
    }
    return false;
}

bool TNetEdge::GetLastPoint(std::int32_t& x, std::int32_t& y) {
    const int count = WayPoints.Count();
    if (FNetKind != knPetri && FNetKind != knPRAP) return false;
    if (FNetKind == knPRAP && FPostObject && count >= 2) {
        // Mirrors GetFirstPoint: the way point before the last gives the direction. Two points are
        // needed for it, so that count - 2 is a valid index.
        const TWayPoint* before = WayPoints.GetItem(count - 2);
        const TPoint m = FPostObject->CalcMeeting({before->X(), before->Y()});
        x = FPaintBox->XWorld2Logic(m.X);
        y = FPaintBox->YWorld2Logic(m.Y);
        return m == NoMeeting;
    }
    if (count > 0) {
        const TPoint p = ViewPoint(count - 1);
        x = p.X;
        y = p.Y;
    }
    return false;
}

// --- Sizes ----------------------------------------------------------------------------

TRect TNetEdge::OwnRect() {
    std::vector<TPoint> points = WorldPoints();
    // An edge without way points still needs a rectangle, so its position serves as the one point.
    if (points.empty()) points.push_back({FPosition.X(), FPosition.Y()});
    TRect r = Extent(points);
    // The border of 5 is left out where it would reach 0 or less: a top of 6 becomes 1, a top of 5
    // stays 5.
    if (r.Top > 5) r.Top -= 5;
    if (r.Left > 5) r.Left -= 5;
    r.Right += 5;
    r.Bottom += 5;
    if (r.Left == r.Right) {
        r.Left -= 1;
        r.Right += 1;
    }
    if (r.Top == r.Bottom) {
        r.Top -= 1;
        r.Bottom += 1;
    }
    // This call also changes the edge: size and position follow the rectangle. If Extent gives
    // {10, 20, 50, 20}, the rectangle is {5, 15, 55, 25}, the width 50, the height 10 and the
    // position (30, 20), which is what WriteElementKeys stores as X and Y.
    FWidth = r.Right - r.Left;
    FHeight = r.Bottom - r.Top;
    FPosition.SetX(r.Left + FWidth / 2);
    FPosition.SetY(r.Top + FHeight / 2);
    return r;
}

TRect TNetEdge::PaintingRect(bool) {
    TRect r = TNetObject::PaintingRect();
    std::int32_t minX = 32000, minY = 32000, maxX = 0, maxY = 0;
    for (const TPoint& p : WorldPoints()) {
        minX = std::min(minX, p.X);
        minY = std::min(minY, p.Y);
        maxX = std::max(maxX, p.X);
        maxY = std::max(maxY, p.Y);
    }
    r.Left += minX;
    r.Top += minY;
    r.Right += maxX + 1;
    r.Bottom += maxY + 1;
    return r;
}

// --- Hit tests ------------------------------------------------------------------------

bool TNetEdge::PointOnKante(std::int32_t x, std::int32_t y) const {
    // The points in place for the usual few, else in a list of their own.
    constexpr int Few = 16;
    std::array<TPoint, Few> few;
    std::vector<TPoint> many;
    const int count = WayPoints.Count();
    if (count > Few) many.resize(static_cast<std::size_t>(count));
    // Sixteen points still fit into the array; the vector takes over from 17. It got its full size
    // above, so the span stays valid while it is filled.
    const std::span<TPoint> points =
        count > Few ? std::span<TPoint>(many) : std::span<TPoint>(few.data(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const TWayPoint* w = WayPoints.GetItem(i);
        points[static_cast<std::size_t>(i)] = {w->X(), w->Y()};
    }
    return PointOnPolyline(points, HandleHalfSize(FPaintBox->Zoom), {x, y});
}

// Gives the number of the segment hit, counted from 1, which is also the index of the way point at
// its end; -1 when none is hit. The first match wins.
int TNetEdge::MatchedPart(std::int32_t x, std::int32_t y) const {
    const std::vector<TPoint> points = WorldPoints();
    const TPoint p{x, y};
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const TPoint& a = points[i];
        const TPoint& b = points[i + 1];
        // Two bands are tested, spread along the two diagonals. A segment that runs along one
        // diagonal gives that band no width, and the other one then catches the point.
        const std::vector<TPoint> first = {
            {a.X - Q, a.Y + Q}, {b.X - Q, b.Y + Q}, {b.X + Q, b.Y - Q}, {a.X + Q, a.Y - Q}};
        const std::vector<TPoint> second = {
            {a.X + Q, a.Y + Q}, {b.X + Q, b.Y + Q}, {b.X - Q, b.Y - Q}, {a.X - Q, a.Y - Q}};
        if (InsidePolygon(first, p) || InsidePolygon(second, p)) return static_cast<int>(i) + 1;
    }
    return -1;
}

int TNetEdge::Matches(std::int32_t x, std::int32_t y) const {
    const std::int32_t h = HandleHalfSize(FPaintBox->Zoom);
    int found = -1;
    for (int i = 0; i < WayPoints.Count(); ++i) {
        const TWayPoint* w = WayPoints.GetItem(i);
        // The loop runs on after a hit, so where handles overlap the way point with the highest
        // index wins.
        if (PtInRect(Square({w->X(), w->Y()}, h), {x, y})) found = i;
    }
    return found;
}

bool TNetEdge::PointOnNode(std::int32_t x, std::int32_t y) const {
    const std::int32_t h = HandleHalfSize(FPaintBox->Zoom);
    // The end points are left out, unlike in Matches, which takes them too.
    for (int i = 1; i < WayPoints.Count() - 1; ++i) {
        const TWayPoint* w = WayPoints.GetItem(i);
        if (PtInRect(Square({w->X(), w->Y()}, h), {x, y})) return true;
    }
    return false;
}

bool TNetEdge::Collisions(const TPoint& p1, const TPoint& p2) const {
    const int count = WayPoints.Count();
    const std::int32_t shift = FObjectSize / 2;
    for (int i = 0; i + 1 < count; ++i) {
        const TWayPoint& from = *WayPoints.GetItem(i);
        const TWayPoint& to = *WayPoints.GetItem(i + 1);
        TPoint a{from.X(), from.Y()}, b{to.X(), to.Y()};
        int mark = 0;
        // The first and last way point are moved by half the object size before the comparison,
        // and the mark tells SegmentCollides which end rule to use. With just two way points both
        // shifts apply to the one segment and the mark ends as 2.
        if (i == 0) {
            a = {a.X + shift, a.Y + shift};
            mark = 1;
        }
        if (i + 2 == count) {
            b = {b.X + shift, b.Y + shift};
            mark = 2;
        }
        if (SegmentCollides(a, b, p1, p2, mark)) return true;
    }
    return false;
}

// --- Selection --------------------------------------------------------------------------

void TNetEdge::Select() {
    // The guard matters because PaintNode toggles: a second Select would toggle the handles once
    // more.
    if (GetSelected()) return;
    TNetObject::Select();
    for (int i = 0; i < WayPoints.Count(); ++i) PaintNode(i);
}

void TNetEdge::UnSelect() {
    if (!GetSelected()) return;
    TNetObject::UnSelect();
    // The handles go by their owner, not by position, so this works even if way points have moved
    // since they were shown.
    FPaintBox->RemoveOverlay(this);
}

void TNetEdge::PaintNode(int index) {
    // End points get no handle. The test also turns away the -1 of a missed hit test and keeps the
    // item below from being null.
    if (index <= 0 || index >= WayPoints.Count() - 1) return;
    TWayPoint* w = WayPoints.GetItem(index);
    w->Marked = 1;
    TOverlayShape handle;
    handle.Bounds = Square({w->rX(), w->rY()}, HandleHalfSize(FPaintBox->Zoom));
    handle.Brush = {RGB(222, 222, 222), bsSolid};
    handle.Pen = {clBlack, 1, psSolid};
    handle.Owner = this;
    FPaintBox->ToggleOverlay(handle);
}

// --- Painting ----------------------------------------------------------------------------

bool TNetEdge::AskFitNodes(int index) const {
    if (!FFitNodes) return false;
    const TWayPoint* w = WayPoints.GetItem(index);
    // The handler answers through accept; if it leaves it alone, the way point gets no arrow.
    bool accept = false;
    FFitNodes(w->X(), w->Y(), FObjNr, accept);
    return accept;
}

void TNetEdge::PaintEnd(const TPoint& from, const TPoint& to, const TPoint& start, bool erase) {
    if (FNetKind == knPetri) {
        if (IsInhibit) PaintInihibitor(from.X, from.Y, to.X, to.Y);
        else PaintArrow(from.X, from.Y, to.X, to.Y, erase);
    } else if (FNetKind == knPRAP) {
        PaintArrow(from.X, from.Y, to.X, to.Y, erase);
        // The text is placed by the direction in which the line leaves the start, so it needs the
        // second way point, not the neighbour of the end.
        const TPoint next = ViewPoint(1);
        Paint_YN(start.X, start.Y, next.X, next.Y, erase);
    }
}

void TNetEdge::Paint(bool erase) {
    SetInvalidated(false);
    TGraphPaintBox& box = *FPaintBox;
    TCanvas* canvas = box.GetCanvas();
    const int count = WayPoints.Count();
    // A line takes a canvas and two way points; short of that, just the base class paints.
    if (!canvas || count < 2) return TNetObject::Paint(erase);
    canvas->Pen = {GetLineColor(erase), 1, psSolid};
    canvas->Brush = {GetBgColor(erase), bsSolid};

    TPoint first = ViewPoint(0);
    // first starts as the way point itself and is replaced by the outline point where one is
    // found.
    bool firstFailed = GetFirstPoint(first.X, first.Y);
    box.PaintMoveTo(first.X, first.Y);
    for (int i = 1; i < count - 1; ++i) {
        const TPoint p = ViewPoint(i);
        // Only the first inner way point after a failed start gets the cross in place of a line;
        // from the next one on, segments are drawn as usual.
        if (firstFailed) {
            box.PaintInsidePoint(p.X, p.Y);
            firstFailed = false;
        } else {
            box.PaintLineTo(p.X, p.Y);
        }
        if (AskFitNodes(i)) {
            const TPoint before = ViewPoint(i - 1);
            PaintArrow(before.X, before.Y, p.X, p.Y, erase);
        }
    }
    if (firstFailed) {
        // No inner way point took the cross: it marks the start's neighbour.
        const TPoint next = ViewPoint(1);
        box.PaintInsidePoint(next.X, next.Y);
        box.PaintMoveTo(next.X, next.Y);
    }
    TPoint last = ViewPoint(count - 1);
    const TPoint before = ViewPoint(count - 2);
    // If the end meets no outline, its neighbour gets the cross, and neither the last segment nor
    // the arrow, circle or text is painted.
    if (GetLastPoint(last.X, last.Y)) {
        box.PaintInsidePoint(before.X, before.Y);
    } else {
        box.PaintLineTo(last.X, last.Y);
        PaintEnd(before, last, first, erase);
    }
    TNetObject::Paint(erase);
}

bool TNetEdge::TouchesView(const TRect& view) {
    TRect area;
    return ViewArea(area) && IntersectRect(area, view);
}

bool TNetEdge::ViewArea(TRect& result) {
    const int count = WayPoints.Count();
    // result stays untouched when false is returned, and TouchesView then answers false as well.
    if (count < 2) return false;
    TPoint first = ViewPoint(0);
    GetFirstPoint(first.X, first.Y);
    TPoint last = ViewPoint(count - 1);
    GetLastPoint(last.X, last.Y);
    // first and last may be given in either order, so each side takes its own minimum or maximum.
    TRect area{std::min(first.X, last.X), std::min(first.Y, last.Y), std::max(first.X, last.X),
               std::max(first.Y, last.Y)};
    for (int i = 1; i < count - 1; ++i) {
        const TPoint p = ViewPoint(i);
        area = {std::min(area.Left, p.X), std::min(area.Top, p.Y), std::max(area.Right, p.X),
                std::max(area.Bottom, p.Y)};
    }
    const TGraphPaintBox& box = *FPaintBox;
    // Arrow heads and the inhibitor's circle sit up to a node's diagonal back
    // from a segment's end and reach out by the arrow size; the crosses at
    // ends that meet no outline by 3 units.
    const std::int32_t margin =
        3 * box.InZoom(FObjectSize) + 2 * box.InZoom(FArrowSize) + box.InZoom(3) + 8;
    // If InZoom leaves the values as they are, an object size of 20 and an arrow size of 8 give a
    // margin of 60 + 16 + 3 + 8 = 87 on each side.
    area = InflateRect(area, margin, margin);
    if (FNetKind == knPRAP && dynamic_cast<TNetPlace*>(FPreObject)) {
        // The text goes into one of the corners beside the first point.
        const std::int32_t gap = box.InZoom(8);
        const std::int32_t w = FTextField.GetWidth() + FTextField.GetHeight();
        const std::int32_t h = FTextField.GetHeight();
        // Paint_YN picks the corner by the course of the line, so the area takes in all four. The
        // condition above matches the one there: a text appears only on an edge that starts at a
        // place.
        area = UnionRect(area, {first.X - gap - w, first.Y - gap - h, first.X + gap + w + 1,
                                first.Y + gap + h + 1});
    }
    result = area;
    return true;
}

// Repaints in the erase colours the two segments that meet at way point index, together with the
// arrows at their ends.
void TNetEdge::Paint(std::int32_t index) {
    TGraphPaintBox& box = *FPaintBox;
    TCanvas* canvas = box.GetCanvas();
    const int count = WayPoints.Count();
    if (!canvas || count < 2) return;
    // OwnRect also refreshes the size and position of the edge, so this call does more than name
    // the area of the grid.
    if (box.OnPaintGrid) box.OnPaintGrid(OwnRect());
    canvas->Pen = {GetLineColor(true), 1, psSolid};
    canvas->Brush = {GetBgColor(true), bsSolid};

    TPoint first = ViewPoint(0);
    GetFirstPoint(first.X, first.Y);
    canvas->MoveTo(first.X, first.Y);
    for (int i = 1; i < count - 1; ++i) {
        const TPoint p = ViewPoint(i);
        // A line to way point index and one to index + 1 cover both segments; elsewhere the pen
        // just moves on. With five way points and index 2, lines go to points 2 and 3 and the pen
        // moves to points 1 and 4.
        const bool next = i == index || i == index + 1;
        if (!next) {
            canvas->MoveTo(p.X, p.Y);
            continue;
        }
        canvas->LineTo(p.X, p.Y);
        if (AskFitNodes(i)) {
            const TPoint before = ViewPoint(i - 1);
            PaintArrow(before.X, before.Y, p.X, p.Y, true);
        }
    }
    TPoint last = ViewPoint(count - 1);
    const TPoint before = ViewPoint(count - 2);
    if (GetLastPoint(last.X, last.Y)) return box.PaintInsidePoint(before.X, before.Y);
    // The last way point lies outside the loop, so the segment to it is settled here: with five
    // way points it is drawn for index 3.
    if (index + 1 == count - 1) canvas->LineTo(last.X, last.Y);
    else canvas->MoveTo(last.X, last.Y);
    PaintEnd(before, last, first, true);
}

void TNetEdge::PaintArrow(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                          bool erase) {
    TGraphPaintBox& box = *FPaintBox;
    TCanvas* canvas = box.GetCanvas();
    if (!canvas) return;
    // The head is filled in the line colour; the last line of the method puts the background brush
    // back for the drawing that follows.
    canvas->Brush = {GetLineColor(erase), bsSolid};
    const int direction = DirectionCase(x1, y1, x2, y2);
    if (direction != 0) {
        const std::int32_t dx = x2 - x1, dy = y2 - y1;
        std::int32_t len = SegmentLength(dx, dy);
        if (len == 0) len = 1;
        // In a Petri net the line runs to the way point itself, so the tip is pulled back by half
        // the node's diagonal, about 14.1 for a size of 20. In a PRAP net it already ends at the
        // outline, and 1 is enough.
        const double d0 = FNetKind == knPetri ? (FObjectSize >> 1) * Sqrt2 : 1.0;
        const std::int32_t back = std::max(box.InZoom(d0), 1);
        // The tip of the head: the end moved back along the segment. With dx = 100, dy = 0 and
        // back = 14 it lies 14 to the left of the end.
        const TPoint t{x2 - RoundHalfEven(static_cast<double>(back) * dx / len),
                       y2 - RoundHalfEven(static_cast<double>(back) * dy / len)};
        const std::int32_t a = std::max(box.InZoom(FArrowSize), 1);
        const std::int32_t ax = RoundHalfEven(static_cast<double>(a) * dx / len);
        const std::int32_t ay = RoundHalfEven(static_cast<double>(a) * dy / len);
        // The middle of the head's base, one arrow length behind the tip; the horizontal and
        // vertical cases build on it.
        const TPoint b{t.X - ax, t.Y - ay};
        const std::int32_t q = a / 4;
        constexpr double alpha = std::numbers::pi / 12;
        // The angles come from absolute values, so they describe the first quadrant and the cases
        // below supply the signs. The clamp keeps acos and asin within their domain.
        const double cosAngle = std::acos(std::clamp(std::abs(ax) / static_cast<double>(a), 0.0, 1.0));
        const double sinAngle = std::asin(std::clamp(std::abs(ay) / static_cast<double>(a), 0.0, 1.0));
        // The rear corners lie one arrow length from the tip, turned 15 degrees to either side.
        // For dx = dy = 100 and a = 10, ax and ay are 7, which gives cxm = 9, cxp = 5, sym = 5 and
        // syp = 9; the corners are then the tip minus (9, 5) and minus (5, 9).
        const std::int32_t cxm = RoundHalfEven(a * std::cos(cosAngle - alpha));
        const std::int32_t cxp = RoundHalfEven(a * std::cos(cosAngle + alpha));
        const std::int32_t sym = RoundHalfEven(a * std::sin(sinAngle - alpha));
        const std::int32_t syp = RoundHalfEven(a * std::sin(sinAngle + alpha));
        TPoint w1, w2;
        switch (direction) {
            // Straight segments take a quarter of the arrow length to each side of the base, which
            // keeps the head symmetrical in whole pixels.
            case 1: w1 = {b.X - q, b.Y}; w2 = {b.X + q, b.Y}; break;
            case 2: w1 = {t.X - cxm, t.Y - sym}; w2 = {t.X - cxp, t.Y - syp}; break;
            case 3: w1 = {b.X, b.Y + q}; w2 = {b.X, b.Y - q}; break;
            case 4: w1 = {t.X - cxp, t.Y + syp}; w2 = {t.X - cxm, t.Y + sym}; break;
            case 5: w1 = {b.X + q, b.Y}; w2 = {b.X - q, b.Y}; break;
            case 6: w1 = {t.X + cxm, t.Y + sym}; w2 = {t.X + cxp, t.Y + syp}; break;
            case 7: w1 = {b.X, b.Y - q}; w2 = {b.X, b.Y + q}; break;
            default: w1 = {t.X + cxp, t.Y - syp}; w2 = {t.X + cxm, t.Y - sym}; break;
        }
        box.PaintPolygon({t, w1, w2});
    }
    canvas->Brush = {GetBgColor(erase), bsSolid};
}

void TNetEdge::PaintInihibitor(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    const std::int32_t dx = x2 - x1, dy = y2 - y1;
    const std::int32_t len = SegmentLength(dx, dy);
    // A segment without length gives no direction to put the circle in.
    if (len == 0) return;
    TGraphPaintBox& box = *FPaintBox;
    // The circle's size comes from the ratio of object to arrow size: 20 and 4 give 5. An arrow
    // size of 0 would divide by zero, so a quarter of the object size stands in.
    const std::int32_t e = FArrowSize != 0 ? FObjectSize / FArrowSize : FObjectSize >> 2;
    const std::int32_t back = box.InZoom((FObjectSize >> 1) * Sqrt2);
    const std::int32_t l = box.InZoom(e);
    const auto along = [len](std::int32_t d, std::int32_t by) {
        return RoundHalfEven(static_cast<double>(d) * by / len);
    };
    // The centre lies behind the end by half the node's diagonal and then by l. With dx = 100, dy
    // = 0, back = 14 and l = 5 it is 19 to the left of the end, with a radius of 2.
    const std::int32_t cx = x2 - along(dx, back) - along(dx, l);
    const std::int32_t cy = y2 - along(dy, back) - along(dy, l);
    const std::int32_t r = l / 2;
    box.PaintEllipse(cx - r, cy - r, cx + r, cy + r);
}

void TNetEdge::Paint_YN(std::int32_t x, std::int32_t y, std::int32_t x1, std::int32_t y1,
                        bool erase) {
    TGraphPaintBox& box = *FPaintBox;
    const std::int32_t gap = box.InZoom(8);
    // The text goes to the side the line heads for, a gap away from its start: with x = 100, x1 =
    // 150 and a gap of 8 it begins at 108. Equal coordinates count as heading left or up.
    FTextField.Left = x < x1 ? x + gap : x - gap - FTextField.GetWidth();
    FTextField.Top = y < y1 ? y + gap : y - gap - FTextField.GetHeight();
    FTextField.SetColors(GetTextColor(false), GetTextColor(true), GetTextColor(true));
    if (dynamic_cast<TNetPlace*>(FPreObject)) FTextField.Paint(erase);
}

void TNetEdge::PaintPartners(PaintElements ends) {
    const auto repaint = [](TNetObject* node) {
        // dynamic_cast gives null for a null pointer, so a missing end needs no test of its own.
        // Nodes that are neither place nor transition are not repainted.
        if (dynamic_cast<TNetPlace*>(node) || dynamic_cast<TNetTransition*>(node)) node->Paint(false);
    };
    if (ends.Contains(pre)) repaint(FPreObject);
    if (ends.Contains(post)) repaint(FPostObject);
}

}  // namespace zelk
