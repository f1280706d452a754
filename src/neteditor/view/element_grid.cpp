/*
 * Sorts the elements of a list into square world cells, so that a query reads a few cells instead
 * of the whole list. Only list indexes are kept, so Build has to run again after the list changes
 * and before the next query. Query marks the indexes it has taken in stamps shared by all queries;
 * although const, it writes to the grid, and two queries must not overlap.
 */
#include "neteditor/view/element_grid.h"

#include <algorithm>

namespace zelk {

namespace {

// Room for the rounding between view and world units.
constexpr std::int32_t Slack = 4;

}  // namespace

// Rounds down for negative values too, where plain division would merge the cells on both sides of
// zero: -1 and -256 give -1, -257 gives -2. The 64-bit step keeps the negation of the smallest
// value from overflowing.
std::int32_t TElementGrid::CellOf(std::int32_t value) {
    return value >= 0 ? value / CellSize : -((-static_cast<std::int64_t>(value) + CellSize - 1) / CellSize);
}

void TElementGrid::Clear() {
    FCells.clear();
    FEverywhere.clear();
    FCount = 0;
    FSeen.clear();
}

void TElementGrid::Build(TGraphicItemList& list, const TGraphPaintBox& box) {
    Clear();
    FCount = list.Count();
    FSeen.assign(static_cast<std::size_t>(FCount), 0);
    FStamp = 0;
    for (int i = 0; i < FCount; ++i) {
        TRect area;
        if (!list.GetItem(i)->ViewArea(area)) {
            FEverywhere.push_back(i);
            continue;
        }
        area = NormalizeRect(area);
        const std::int32_t left = CellOf(box.XLogic2World(area.Left) - Slack);
        // A right edge at 254 plus the slack of 4 gives 258, so the element is kept in cell 1 as
        // well as in cell 0.
        const std::int32_t right = CellOf(box.XLogic2World(area.Right) + Slack);
        const std::int32_t top = CellOf(box.YLogic2World(area.Top) - Slack);
        const std::int32_t bottom = CellOf(box.YLogic2World(area.Bottom) + Slack);
        const std::int64_t cells = (static_cast<std::int64_t>(right) - left + 1) *
                                   (static_cast<std::int64_t>(bottom) - top + 1);
        if (cells > MaxCellsPerElement) {
            FEverywhere.push_back(i);
            continue;
        }
        for (std::int32_t row = top; row <= bottom; ++row)
            for (std::int32_t column = left; column <= right; ++column)
                FCells[Key(column, row)].push_back(i);
    }
}

std::vector<int> TElementGrid::Query(const TRect& world) const {
    const TRect r = NormalizeRect(world);
    const std::int32_t left = CellOf(r.Left - Slack), right = CellOf(r.Right + Slack);
    const std::int32_t top = CellOf(r.Top - Slack), bottom = CellOf(r.Bottom + Slack);
    // A new stamp makes the marks of earlier queries stale without clearing them. Only when the
    // counter wraps to 0 are they reset, as old marks could match again.
    if (++FStamp == 0) {
        std::fill(FSeen.begin(), FSeen.end(), 0);
        FStamp = 1;
    }
    std::vector<int> found;
    const auto take = [&](int index) {
        std::uint32_t& seen = FSeen[static_cast<std::size_t>(index)];
        if (seen == FStamp) return;
        seen = FStamp;
        found.push_back(index);
    };
    for (const int index : FEverywhere) take(index);
    const std::int64_t cells = (static_cast<std::int64_t>(right) - left + 1) *
                               (static_cast<std::int64_t>(bottom) - top + 1);
    if (cells > static_cast<std::int64_t>(FCells.size())) {
        // A rectangle over more cells than are filled: walk the filled ones.
        for (const auto& [key, indexes] : FCells) {
            // Undoes Key: the upper half is the column, the lower half the row, whose sign comes
            // back through the 32-bit cast.
            const std::int32_t column = static_cast<std::int32_t>(key >> 32);
            const std::int32_t row = static_cast<std::int32_t>(static_cast<std::uint32_t>(key));
            if (column < left || column > right || row < top || row > bottom) continue;
            for (const int index : indexes) take(index);
        }
    } else {
        for (std::int32_t row = top; row <= bottom; ++row)
            for (std::int32_t column = left; column <= right; ++column) {
                const auto cell = FCells.find(Key(column, row));
                if (cell == FCells.end()) continue;
                for (const int index : cell->second) take(index);
            }
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace zelk
