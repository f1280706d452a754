#pragma once
// The geometry of nodes and edges in world coordinates: where a straight
// line from a point to a node's centre crosses the node's outline, the line
// measures (slope, intercept) the edge tests share, and point-in-polygon
// tests. No canvas is needed.

#include "shared/canvas.h"
#include "shared/io_const.h"

#include <cstdint>
#include <span>
#include <vector>

namespace zelk {

// The result when the line crosses no side.
inline constexpr TPoint NoMeeting{-1, -1};

// Slope of the line through A and B, taken from the point with the larger x;
// 1e9 for a vertical line and never more.
double Slope(const TPoint& a, const TPoint& b);
// Intercept of the line through A with slope m: A.y for a flat line, A.x for
// a vertical one, else A.y - m * A.x.
double Intercept(const TPoint& a, double m);

// A box with straight sides (transitions, connectors): centre c, half width
// a, half height b. The sides are tried top, right, bottom, left.
TPoint MeetRectangle(const TPoint& p, const TPoint& c, std::int32_t a, std::int32_t b);
// A box with half circles at both ends (PRAP conditions): centre c, straight
// top and bottom of half length a, half height b. Tried: top, bottom, right
// half circle, left half circle.
TPoint MeetRoundedBox(const TPoint& p, const TPoint& c, std::int32_t a, std::int32_t b);

// Whether the point lies inside the polygon by the winding rule (a point
// inside a loop counts however the outline turns).
bool InsidePolygon(const std::vector<TPoint>& polygon, const TPoint& p);
// The same for the polygon that runs forward through the points moved by
// `forward` and back through them moved by `backward`: the band of a
// polyline.
bool InsideBand(std::span<const TPoint> points, const TPoint& forward, const TPoint& backward,
                const TPoint& p);
// The smallest and largest X and Y of the points (not empty).
TRect Extent(std::span<const TPoint> points);
// Whether p lies on the polyline through the points as the editor finds
// it: within the band of half width Q (either diagonal) or on a way point's
// handle of half size `handle`.
bool PointOnPolyline(std::span<const TPoint> points, std::int32_t handle, const TPoint& p);

}  // namespace zelk
