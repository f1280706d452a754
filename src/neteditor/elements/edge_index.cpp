#include "neteditor/elements/edge_index.h"

#include "neteditor/elements/net_edge.h"
#include "neteditor/surface/net_geometry.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <span>

namespace zelk {

namespace {

// Twice the tolerance within which the edge test takes two lines as one.
constexpr double LineStep = 2e-5;
// The cells, world units: across the segments they hold and along them;
// a segment too long for the fine cells goes to the coarse ones.
constexpr double CellWidth[2] = {256, 16384};
constexpr double CellLength[2] = {4096, 262144};
// The most cells along its direction a segment is kept in.
constexpr std::int64_t MaxCellsAlong = 64;

std::int32_t Clamped(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::int64_t CellOf(double v, double size) {
    return static_cast<std::int64_t>(std::floor(v / size));
}

}  // namespace

// --- Extents ---------------------------------------------------------------------------

void TEdgeIndex::TExtents::Add(std::int32_t low, std::int32_t high, std::uint32_t item) {
    const auto length = static_cast<std::uint64_t>(std::int64_t{high} - low);
    const std::size_t width = static_cast<std::size_t>(std::bit_width(length));
    if (FByLength.size() <= width) FByLength.resize(width + 1);
    FWidths |= std::uint64_t{1} << width;
    std::vector<TEntry>& entries = FByLength[width];
    const auto at = std::upper_bound(entries.begin(), entries.end(), low,
                                     [](std::int32_t v, const TEntry& e) { return v < e.Low; });
    entries.insert(at, {low, high, item});
}

template <class Test>
bool TEdgeIndex::TExtents::Any(std::int32_t low, std::int32_t high, Test test) const {
    for (std::uint64_t widths = FWidths; widths != 0; widths &= widths - 1) {
        const auto width = static_cast<std::size_t>(std::countr_zero(widths));
        // An extent of this width that meets low..high starts less than
        // 2^width before low.
        const std::int32_t from = Clamped(std::int64_t{low} - ((std::int64_t{1} << width) - 1));
        const std::vector<TEntry>& entries = FByLength[width];
        for (auto it = std::lower_bound(entries.begin(), entries.end(), from,
                                        [](const TEntry& e, std::int32_t v) { return e.Low < v; });
             it != entries.end() && it->Low <= high; ++it)
            if (it->High >= low && test(it->Item)) return true;
    }
    return false;
}

// --- Lines ------------------------------------------------------------------------------

std::size_t TEdgeIndex::TLineHash::operator()(const TLineKey& key) const {
    // The steps are whole numbers: their bits, mixed.
    std::uint64_t h = std::bit_cast<std::uint64_t>(key.Slope + 0.0) * 0x9e3779b97f4a7c15ULL;
    h ^= std::bit_cast<std::uint64_t>(key.Intercept + 0.0) + 0x632be59bd9b4e019ULL + (h << 6) +
         (h >> 2);
    return static_cast<std::size_t>(h ^ (h >> 29));
}

TEdgeIndex::TLineKey TEdgeIndex::KeyOf(const TPoint& a, const TPoint& b) {
    const double m = Slope(a, b);
    return {std::floor(m / LineStep), std::floor(Intercept(a, m) / LineStep)};
}

namespace {

// The steps a value within the tolerance (half a step) of v, in steps, lies
// in: at most three, mostly two; a little more for the rounding.
struct TSteps {
    double First;
    double Last;
};
TSteps StepsAround(double v) {
    const double scaled = v / LineStep;
    const double slack = 0.5 + 1e-6 + std::abs(scaled) * 1e-14;
    return {std::floor(scaled - slack), std::floor(scaled + slack)};
}
// The step after k: far out, where whole numbers are no longer apart by
// one, the next value there is.
double NextStep(double k) {
    return std::max(k + 1, std::nextafter(k, std::numeric_limits<double>::infinity()));
}

}  // namespace

void TEdgeIndex::AddToLines(const TPoint& a, const TPoint& b, std::uint32_t edge) {
    const bool vertical = a.X == b.X;
    const std::int32_t sa = vertical ? a.Y : a.X, sb = vertical ? b.Y : b.X;
    FLines[KeyOf(a, b)].Along[vertical].Add(std::min(sa, sb), std::max(sa, sb), edge);
}

// --- Cells ------------------------------------------------------------------------------

std::int64_t TEdgeIndex::CellKey(std::int64_t cx, std::int64_t cy) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(cx) << 32 ^
                                     (static_cast<std::uint64_t>(cy) & 0xffffffffULL));
}

void TEdgeIndex::AddToCells(const TSegment& segment) {
    // Along the segment's longer axis (u) cell by cell: the part of the
    // segment whose points lie within reach of the cell's length, and the
    // range across (v) that points within reach of that part cover.
    const bool steep = std::abs(std::int64_t{segment.B.Y} - segment.A.Y) >=
                       std::abs(std::int64_t{segment.B.X} - segment.A.X);
    double u0 = steep ? segment.A.Y : segment.A.X, v0 = steep ? segment.A.X : segment.A.Y;
    double u1 = steep ? segment.B.Y : segment.B.X, v1 = steep ? segment.B.X : segment.B.Y;
    if (u0 > u1) {
        std::swap(u0, u1);
        std::swap(v0, v1);
    }
    const double r = FReach;
    const auto across = [&](double u) {
        return u1 == u0 ? v0 : v0 + (v1 - v0) * (u - u0) / (u1 - u0);
    };
    const auto item = static_cast<std::uint32_t>(FSegments.size());
    FSegments.push_back(segment);
    for (int level = 0; level < 2; ++level) {
        const double length = CellLength[level], width = CellWidth[level];
        const std::int64_t first = CellOf(u0 - r, length), last = CellOf(u1 + r, length);
        if (last - first >= MaxCellsAlong) continue;
        std::unordered_map<std::int64_t, TExtents>& cells = FCells[level][steep ? 0 : 1];
        for (std::int64_t j = first; j <= last; ++j) {
            const double va = across(std::max(u0, j * length - r));
            const double vb = across(std::min(u1, (j + 1) * length + r));
            const double low = std::floor(std::min(va, vb) - r);
            const double high = std::ceil(std::max(va, vb) + r);
            for (std::int64_t k = CellOf(low, width); k <= CellOf(high, width); ++k)
                cells[steep ? CellKey(k, j) : CellKey(j, k)].Add(
                    Clamped(static_cast<std::int64_t>(low)),
                    Clamped(static_cast<std::int64_t>(high)), item);
        }
        return;
    }
    // Longer still (a far way point): asked at every test; a drawing holds
    // few of them, and they cost no memory.
    FLong.push_back(item);
}

bool TEdgeIndex::Near(const TSegment& segment, const TPoint& B) const {
    // On a way point's handle: within reach of an end in either coordinate.
    const auto handle = [&](const TPoint& end) {
        return std::abs(std::int64_t{B.X} - end.X) <= FReach &&
               std::abs(std::int64_t{B.Y} - end.Y) <= FReach;
    };
    if (handle(segment.A) || handle(segment.B)) return true;
    // In a band: the segment's points moved by up to the band's half width
    // along (1, 1) or along (1, -1), B = A + t (B - A) + s e with t in 0..1
    // and s within the half width; solved without dividing, a little slack
    // for the rounding. Along a segment of that very direction the band has
    // no width of its own (the other band and the handles cover it).
    const double ax = segment.A.X, ay = segment.A.Y;
    const double dx = segment.B.X - ax, dy = segment.B.Y - ay;
    const double rx = B.X - ax, ry = B.Y - ay;
    constexpr double Slack = 1e-6;
    for (const double ey : {1.0, -1.0}) {
        double det = dx * ey - dy, t = rx * ey - ry, s = dx * ry - dy * rx;
        if (det == 0) continue;
        if (det < 0) {
            det = -det;
            t = -t;
            s = -s;
        }
        if (t >= -Slack * det && t <= (1 + Slack) * det && std::abs(s) <= (Q + Slack) * det)
            return true;
    }
    return false;
}

// --- The index --------------------------------------------------------------------------

TEdgeIndex::TEdgeIndex(std::int32_t handle) : FHandle(handle), FReach(std::max(Q, handle)) {}

void TEdgeIndex::Add(const TNetEdge& edge) {
    const auto index = static_cast<std::uint32_t>(FEdges.size());
    FEdges.push_back(&edge);
    FAsked.push_back(0);
    const TWayPoints& points = edge.WayPoints;
    const int count = points.Count();
    const auto at = [&](int i) {
        const TWayPoint* p = points.GetItem(i);
        return TPoint{p->X(), p->Y()};
    };
    for (int i = 0; i < count; ++i) FPoints.push_back(at(i));
    FFirstPoint.push_back(static_cast<std::uint32_t>(FPoints.size()));
    if (count == 1) AddToCells({at(0), at(0), index});
    // The segments as Collisions takes them: the first one from the start
    // moved by half the object size, the last one to the end moved so.
    const std::int32_t shift = edge.GetObjectSize() / 2;
    for (int i = 0; i + 1 < count; ++i) {
        TPoint a = at(i), b = at(i + 1);
        AddToCells({a, b, index});
        if (i == 0) a = {a.X + shift, a.Y + shift};
        if (i + 2 == count) b = {b.X + shift, b.Y + shift};
        AddToLines(a, b, index);
    }
}

bool TEdgeIndex::FirstAsked(std::uint32_t edge) const {
    if (FAsked[edge] == FTest) return false;
    FAsked[edge] = FTest;
    return true;
}

bool TEdgeIndex::Collides(const TPoint& A, const TPoint& B) const {
    // On an edge: the segment that answered last (tests follow each other
    // in small steps), then the segments of B's cell whose range holds B,
    // near B.
    ++FTest;
    const auto on = [&](std::uint32_t item) {
        const TSegment& segment = FSegments[item];
        if (!Near(segment, B) || !FirstAsked(segment.Edge) ||
            !PointOnPolyline(std::span<const TPoint>(FPoints).subspan(
                                 FFirstPoint[segment.Edge],
                                 FFirstPoint[segment.Edge + 1] - FFirstPoint[segment.Edge]),
                             FHandle, B))
            return false;
        FLastOn = item;
        return true;
    };
    if (FLastOn < FSegments.size() && on(FLastOn)) return true;
    for (int level = 0; level < 2; ++level) {
        const double length = CellLength[level], width = CellWidth[level];
        const auto& tall = FCells[level][0];
        const auto& wide = FCells[level][1];
        if (const auto cell = tall.find(CellKey(CellOf(B.X, width), CellOf(B.Y, length)));
            cell != tall.end() && cell->second.Any(B.X, B.X, on))
            return true;
        if (const auto cell = wide.find(CellKey(CellOf(B.X, length), CellOf(B.Y, width)));
            cell != wide.end() && cell->second.Any(B.Y, B.Y, on))
            return true;
    }
    if (std::any_of(FLong.begin(), FLong.end(), on)) return true;

    // Along a segment: the lines within the tolerance of A-B's.
    ++FTest;
    const double m = Slope(A, B);
    const TSteps slopes = StepsAround(m), intercepts = StepsAround(Intercept(A, m));
    const auto along = [&](std::uint32_t edge) {
        return FirstAsked(edge) && FEdges[edge]->Collisions(A, B);
    };
    for (double slope = slopes.First; slope <= slopes.Last; slope = NextStep(slope))
        for (double intercept = intercepts.First; intercept <= intercepts.Last;
             intercept = NextStep(intercept)) {
            const auto line = FLines.find({slope, intercept});
            if (line == FLines.end()) continue;
            if (line->second.Along[0].Any(std::min(A.X, B.X), std::max(A.X, B.X), along) ||
                line->second.Along[1].Any(std::min(A.Y, B.Y), std::max(A.Y, B.Y), along))
                return true;
        }

    return false;
}

}  // namespace zelk
