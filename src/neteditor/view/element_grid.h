#pragma once
// TElementGrid: the elements of one list by place, so that painting a part of
// the drawing visits only the elements near it. The world is cut into square
// cells; each element is kept in every cell its painted area (what
// TouchesView measures, turned into world units) covers. A query gives the
// list indexes of the elements kept in the cells a world rectangle meets,
// ascending (the list's painting order), each once; the caller still asks
// each of them whether it reaches into what is painted.
//
// The grid is built from the list as it is; TNetView builds it anew when
// the drawing's geometry revision, the zoom or the font moved on.

#include "neteditor/elements/element_lists.h"
#include "neteditor/surface/graph_paint_box.h"
#include "shared/canvas.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace zelk {

class TElementGrid {
public:
    // The side of a cell, world units.
    static constexpr std::int32_t CellSize = 256;
    // An element covering more cells than this is kept apart and found by
    // every query.
    static constexpr std::int64_t MaxCellsPerElement = 1024;

    // Builds the grid anew from the list's elements, their areas measured on
    // the paint box as it stands.
    void Build(TGraphicItemList& list, const TGraphPaintBox& box);
    void Clear();
    // The indexes of the elements that may reach into the world rectangle.
    std::vector<int> Query(const TRect& world) const;
    int Count() const { return FCount; }

private:
    static std::int64_t Key(std::int32_t column, std::int32_t row) {
        return (static_cast<std::int64_t>(column) << 32) ^ static_cast<std::uint32_t>(row);
    }
    static std::int32_t CellOf(std::int32_t value);

    std::unordered_map<std::int64_t, std::vector<int>> FCells;
    // Elements that cannot tell their area, or reach over too many cells.
    std::vector<int> FEverywhere;
    int FCount = 0;
    mutable std::vector<std::uint32_t> FSeen;
    mutable std::uint32_t FStamp = 0;
};

}  // namespace zelk
