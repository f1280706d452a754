/*
 * Finds where the line from a point to a node's centre meets the node's outline, and tests points
 * against polygons and polylines. The outline functions try one side after another: each candidate
 * is rounded to integers, kept only if it lies between the point and the centre, and the first one
 * kept is the answer. The polygon tests send each edge through Wind, which adds to or subtracts
 * from a shared count, and a count other than zero means inside. PointOnPolyline rules out distant
 * points with a box before it runs those tests.
 */
#include "neteditor/surface/net_geometry.h"

#include "neteditor/surface/view_state.h"
#include "shared/canvas.h"

#include <algorithm>
#include <cmath>

namespace zelk {

namespace {

// The slope given to a vertical line. Intercept recognises it by testing for more than 999999999,
// so the two values have to change together.
constexpr double Vertical = 1e9;

bool Between(std::int32_t v, std::int32_t a, std::int32_t b) {
    return std::min(a, b) <= v && v <= std::max(a, b);
}

// Inside the bounding box of both point pairs, borders included.
bool Accepted(const TPoint& q, const TPoint& p, const TPoint& c, const TPoint& s1,
              const TPoint& s2) {
    return Between(q.X, p.X, c.X) && Between(q.Y, p.Y, c.Y) && Between(q.X, s1.X, s2.X) &&
           Between(q.Y, s1.Y, s2.Y);
}

// The candidate becomes the result when it lies in both boxes.
bool Take(const TPoint& q, const TPoint& p, const TPoint& c, const TPoint& s1, const TPoint& s2,
          TPoint& result) {
    if (!Accepted(q, p, c, s1, s2)) return false;
    result = q;
    return true;
}

struct TLine {
    double m;
    double c;
};

TLine LineOf(const TPoint& p, const TPoint& c) {
    const double m = Slope(p, c);
    return {m, Intercept(p, m)};
}

// The crossing with the horizontal side from s1 to s2.
bool MeetHorizontal(const TPoint& p, const TPoint& c, const TLine& l, const TPoint& s1,
                    const TPoint& s2, TPoint& result) {
    const std::int32_t y0 = s1.Y;
    // A vertical line keeps its own x. A nearly flat one takes p.X as well, which avoids dividing
    // by a slope close to zero. Otherwise y = m * x + c is solved for x: slope 2, intercept 0 and
    // a side at y 10 give x 5.
    const std::int32_t x =
        p.X == c.X || std::abs(l.m) <= 1e-4 ? p.X : RoundHalfEven((y0 - l.c) / l.m);
    return Take({x, y0}, p, c, s1, s2, result);
}

// The crossing with the vertical side from s1 to s2.
bool MeetVertical(const TPoint& p, const TPoint& c, const TLine& l, const TPoint& s1,
                  const TPoint& s2, TPoint& result) {
    const std::int32_t x0 = s1.X;
    std::int32_t y;
    // When line and side are both vertical there is no single crossing and y is set to 0. Take
    // then rejects the candidate by its x, since a side at c.X plus or minus a is not on a line at
    // c.X unless a is 0.
    if (p.Y == c.Y) y = p.Y;
    else if (std::abs(Slope(s1, s2) - l.m) <= 1e-5) y = 0;
    else y = RoundHalfEven(l.m * x0 + l.c);
    return Take({x0, y}, p, c, s1, s2, result);
}

// The crossing with a half circle around `centre` of radius r on its right
// (right true) or left side.
bool MeetHalfCircle(const TPoint& p, const TPoint& c, const TPoint& centre, double r, bool right,
                    TPoint& result) {
    // Moving the circle's centre to the origin turns the crossing into x * x + pp * x + qq = 0,
    // whose larger root belongs to the right half. For radius 5 and the flat line y = 3, pp is 0,
    // qq is -16 and root is 4, so the right half gives (4, 3).
    const TPoint ps{p.X - centre.X, p.Y - centre.Y}, cs{c.X - centre.X, c.Y - centre.Y};
    const TLine l = LineOf(ps, cs);
    const double den = l.m * l.m + 1;
    const double pp = 2 * l.m * l.c / den;
    const double qq = (l.c * l.c - r * r) / den;
    const double disc = pp * pp / 4 - qq;
    const double root = disc > 0 ? std::sqrt(disc) : 0;
    std::int32_t x = 0;
    if (disc > 0) x = right ? RoundHalfEven(root - pp / 2) : RoundHalfEven(-pp / 2 - root);
    const std::int32_t y = RoundHalfEven(l.m * x + l.c);
    const TPoint q{x + centre.X, y + centre.Y};
    if (!Between(q.X, p.X, c.X) || !Between(q.Y, p.Y, c.Y)) return false;
    result = q;
    return true;
}

// Adds the edge a -> b to the winding number of p.
void Wind(const TPoint& a, const TPoint& b, const TPoint& p, int& winding) {
    // The products need 64 bits, but the differences are taken in 32 and rely on coordinates
    // staying within MaxWorldCoordinate.
    const std::int64_t cross = static_cast<std::int64_t>(b.X - a.X) * (p.Y - a.Y) -
                               static_cast<std::int64_t>(p.X - a.X) * (b.Y - a.Y);
    // An edge counts from its smaller Y, included, to its larger Y, excluded, so a corner level
    // with p is not counted twice and a level edge adds nothing.
    if (a.Y <= p.Y) {
        if (b.Y > p.Y && cross > 0) ++winding;
    } else if (b.Y <= p.Y && cross < 0) {
        --winding;
    }
}

TPoint Moved(const TPoint& p, const TPoint& by) { return {p.X + by.X, p.Y + by.Y}; }

}  // namespace

bool InsidePolygon(const std::vector<TPoint>& polygon, const TPoint& p) {
    int winding = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i)
        Wind(polygon[i], polygon[(i + 1) % polygon.size()], p, winding);
    return winding != 0;
}

bool InsideBand(std::span<const TPoint> points, const TPoint& forward, const TPoint& backward,
                const TPoint& p) {
    if (points.empty()) return false;
    int winding = 0;
    // The outline runs along the forward side, across the end, back along the other side and
    // across the start. A single point leaves just the two crosspieces, which cancel out, so
    // nothing is inside.
    const std::size_t n = points.size();
    for (std::size_t i = 0; i + 1 < n; ++i)
        Wind(Moved(points[i], forward), Moved(points[i + 1], forward), p, winding);
    Wind(Moved(points[n - 1], forward), Moved(points[n - 1], backward), p, winding);
    for (std::size_t i = n - 1; i > 0; --i)
        Wind(Moved(points[i], backward), Moved(points[i - 1], backward), p, winding);
    Wind(Moved(points[0], backward), Moved(points[0], forward), p, winding);
    return winding != 0;
}

TRect Extent(std::span<const TPoint> points) {
    TRect r{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (const TPoint& p : points) {
        r.Left = std::min(r.Left, p.X);
        r.Top = std::min(r.Top, p.Y);
        r.Right = std::max(r.Right, p.X);
        r.Bottom = std::max(r.Bottom, p.Y);
    }
    return r;
}

bool PointOnPolyline(std::span<const TPoint> points, std::int32_t handle, const TPoint& p) {
    // Extent reads the first point, so an empty list must leave before it.
    if (points.empty()) return false;
    // Nothing of the region lies farther than the band or a handle reaches.
    const std::int32_t reach = std::max(Q, handle);
    const TRect e = Extent(points);
    if (!PtInRect({e.Left - reach, e.Top - reach, e.Right + reach + 1, e.Bottom + reach + 1}, p))
        return false;
    // A band shifted along one diagonal has no width where the polyline runs along that diagonal.
    // The segment from (0, 0) to (10, 10) is flat in the first band and has its full width in the
    // second.
    if (InsideBand(points, {-Q, -Q}, {Q, Q}, p) || InsideBand(points, {Q, -Q}, {-Q, Q}, p))
        return true;
    return std::any_of(points.begin(), points.end(), [&](const TPoint& w) {
        return PtInRect({w.X - handle, w.Y - handle, w.X + handle, w.Y + handle}, p);
    });
}

double Slope(const TPoint& a, const TPoint& b) {
    if (a.X == b.X) return Vertical;
    // Ordering the points by x makes the result independent of the argument order.
    const TPoint& left = a.X < b.X ? a : b;
    const TPoint& right = a.X < b.X ? b : a;
    const double m = static_cast<double>(right.Y - left.Y) / (right.X - left.X);
    return std::min(m, Vertical);
}

double Intercept(const TPoint& a, double m) {
    if (std::abs(m) < 1e-5) return a.Y;
    if (m > 999999999) return a.X;
    return a.Y - m * a.X;
}

TPoint MeetRectangle(const TPoint& p, const TPoint& c, std::int32_t a, std::int32_t b) {
    const std::int32_t l = c.X - a, r = c.X + a, t = c.Y - b, bottom = c.Y + b;
    const TLine line = LineOf(p, c);
    TPoint q;
    // With p (100, 0), c (0, 0), a 20 and b 10, the top side fails because y -10 is not between p
    // and c, and the right side gives (20, 0). A point strictly inside the box crosses no side on
    // its way to c and ends at NoMeeting.
    if (MeetHorizontal(p, c, line, {l, t}, {r, t}, q)) return q;
    if (MeetVertical(p, c, line, {r, t}, {r, bottom}, q)) return q;
    if (MeetHorizontal(p, c, line, {l, bottom}, {r, bottom}, q)) return q;
    if (MeetVertical(p, c, line, {l, t}, {l, bottom}, q)) return q;
    return NoMeeting;
}

TPoint MeetRoundedBox(const TPoint& p, const TPoint& c, std::int32_t a, std::int32_t b) {
    const std::int32_t l = c.X - a, r = c.X + a, t = c.Y - b, bottom = c.Y + b;
    const TLine line = LineOf(p, c);
    TPoint q;
    if (MeetHorizontal(p, c, line, {l, t}, {r, t}, q)) return q;
    if (MeetHorizontal(p, c, line, {l, bottom}, {r, bottom}, q)) return q;
    // The half circles are centred on the ends of the straight sides, at half height. A box from y
    // 80 to 120 gets centres at y 100 and radius 20.
    const std::int32_t m = t + (bottom - t) / 2;
    const double radius = (bottom - t) / 2.0;
    if (MeetHalfCircle(p, c, {r, m}, radius, true, q)) return q;
    if (MeetHalfCircle(p, c, {l, m}, radius, false, q)) return q;
    return NoMeeting;
}

}  // namespace zelk
