#pragma once
// TEdgeIndex: the edges of a drawing by where their segments lie, for the
// collision test of edge routing. The test (does a segment A-B lie along a
// segment of an edge, or does B lie on an edge) is each edge's own,
// TNetEdge::Collisions and PointOnKante (the latter on the index's copy of
// the way points); the index asks only the edges that can answer yes, so a test costs about the same in a drawing of
// any size, and the answer is the one asking every edge gives.
//
// - Along a segment: two segments collide only when their lines agree in
//   slope and intercept within the edge test's tolerance and share a
//   coordinate along them. Every segment is kept under its line (slope and
//   intercept cut into steps of twice the tolerance, so that lines within it
//   lie in the same or the next step) and there by its extent along the
//   line; a test looks at the lines next to A-B's and at the segments whose
//   extent meets A-B's.
// - On an edge: B lies within the band or a way point's handle of a segment
//   (reach world units, either coordinate). Steep segments are kept in a
//   grid of tall cells, flat ones in a grid of wide cells: a segment in
//   every cell that points within its reach lie in, there with the range
//   across its direction that those points cover within the cell's length.
//   A test looks at the segments of B's two cells whose range holds B,
//   measures B's distance to each and asks the edge only when one is near
//   enough. A segment across very many cells goes to coarser cells, one
//   longer still (a far way point) is kept apart and looked at in every
//   test.
// The index holds the edges it was given (not owned); their way points must
// not change while it is used.

#include "shared/io_const.h"

#include <cstdint>
#include <limits>
#include <map>
#include <unordered_map>
#include <vector>

namespace zelk {

class TNetEdge;

class TEdgeIndex {
public:
    // handle: the half size of the edges' way point handles (their
    // PointOnKante at the drawing's zoom).
    explicit TEdgeIndex(std::int32_t handle);

    void Add(const TNetEdge& edge);
    // Whether an edge added collides: Collisions(A, B) or PointOnKante(B).
    bool Collides(const TPoint& A, const TPoint& B) const;

private:
    // Extents (low and high end) with an item each, kept apart by the bit
    // width of their length and ordered by their low end, so that the
    // extents meeting a range are found among those that start at most
    // twice their length before it.
    class TExtents {
    public:
        void Add(std::int32_t low, std::int32_t high, std::uint32_t item);
        // Calls test with the item of each extent that meets low..high until
        // it answers true.
        template <class Test>
        bool Any(std::int32_t low, std::int32_t high, Test test) const;

    private:
        struct TEntry {
            std::int32_t Low;
            std::int32_t High;
            std::uint32_t Item;
        };
        std::vector<std::vector<TEntry>> FByLength;
        // Bit w set: extents of bit width w are kept.
        std::uint64_t FWidths = 0;
    };
    struct TLineKey {
        double Slope;
        double Intercept;
        bool operator==(const TLineKey&) const = default;
    };
    struct TLineHash {
        std::size_t operator()(const TLineKey& key) const;
    };
    // The segments of one line: 0 by x, 1 (vertical ones) by y.
    struct TLine {
        TExtents Along[2];
    };
    // A segment of an edge as PointOnKante takes it.
    struct TSegment {
        TPoint A;
        TPoint B;
        std::uint32_t Edge;
    };

    static TLineKey KeyOf(const TPoint& a, const TPoint& b);
    void AddToLines(const TPoint& a, const TPoint& b, std::uint32_t edge);
    void AddToCells(const TSegment& segment);
    static std::int64_t CellKey(std::int64_t cx, std::int64_t cy);
    // Whether B may lie within reach of the segment (never false when it does).
    bool Near(const TSegment& segment, const TPoint& B) const;
    // The edge asked once per test.
    bool FirstAsked(std::uint32_t edge) const;

    std::int32_t FHandle;
    // How far around its segments and way points an edge finds a point (the
    // larger of its band and its handles).
    std::int32_t FReach;
    std::vector<const TNetEdge*> FEdges;
    // The way points of every edge, one after the other: edge i's from
    // FFirstPoint[i] to FFirstPoint[i + 1].
    std::vector<TPoint> FPoints;
    std::vector<std::uint32_t> FFirstPoint{0};
    std::unordered_map<TLineKey, TLine, TLineHash> FLines;
    std::vector<TSegment> FSegments;
    // Fine and coarse cells, each: 0, the tall cells of the steep segments,
    // by their range in x; 1, the wide cells of the flat ones, by their
    // range in y.
    std::unordered_map<std::int64_t, TExtents> FCells[2][2];
    // The segments too long for the coarse cells.
    std::vector<std::uint32_t> FLong;
    mutable std::vector<std::uint32_t> FAsked;
    mutable std::uint32_t FTest = 0;
    // The segment B lay on at the last test that found one.
    mutable std::uint32_t FLastOn = std::numeric_limits<std::uint32_t>::max();
};

}  // namespace zelk
