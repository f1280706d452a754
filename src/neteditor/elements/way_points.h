#pragma once
// The bend points of an edge (and the positions of elements): world
// coordinates, read and written in view coordinates through the view state of
// the paint box they are drawn on. Their text form is "X Y", two decimal
// numbers separated by one blank.

#include "neteditor/surface/view_state.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zelk {

// Counts the changes of where elements lie and how far they reach (a point
// moved, a way point added or taken away, an element added, taken away or
// resized, a text measured anew), in every drawing: what is kept by place
// (the view's element grid) is stale once the count moved on.
inline std::uint64_t& GeometryRevisionCounter() {
    static std::uint64_t counter = 0;
    return counter;
}
inline std::uint64_t GeometryRevision() { return GeometryRevisionCounter(); }
inline void GeometryChanged() { ++GeometryRevisionCounter(); }

class TWayPoint {
public:
    explicit TWayPoint(const TViewState& view, std::int32_t x = 0, std::int32_t y = 0)
        : FView(&view), FX(x), FY(y) {}
    TWayPoint(const TWayPoint&) = default;
    TWayPoint& operator=(const TWayPoint& other) {
        FView = other.FView;
        FX = other.FX;
        FY = other.FY;
        Marked = other.Marked;
        GeometryChanged();
        return *this;
    }

    // World coordinates.
    std::int32_t X() const { return FX; }
    std::int32_t Y() const { return FY; }
    void SetX(std::int32_t x) {
        FX = x;
        GeometryChanged();
    }
    void SetY(std::int32_t y) {
        FY = y;
        GeometryChanged();
    }
    // View coordinates: reading converts the world point, writing stores the
    // world point of the view value.
    std::int32_t rX() const { return FView->XWorld2Logic(FX); }
    std::int32_t rY() const { return FView->YWorld2Logic(FY); }
    void SetrX(std::int32_t v) { SetX(FView->XLogic2World(v)); }
    void SetrY(std::int32_t v) { SetY(FView->YLogic2World(v)); }
    bool Equals(std::int32_t x, std::int32_t y) const { return FX == x && FY == y; }

    // 1 once the point's selection handle has been drawn.
    std::int32_t Marked = 0;

private:
    const TViewState* FView;
    std::int32_t FX;
    std::int32_t FY;
};

class TWayPoints {
public:
    explicit TWayPoints(const TViewState& view) : FView(&view) {}
    TWayPoints(const TWayPoints&) = delete;
    TWayPoints& operator=(const TWayPoints&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    void Clear() {
        FItems.clear();
        GeometryChanged();
    }

    // Appends the point of a way-point text unless it equals the last point.
    // A text that is not two decimal numbers raises EConvertError.
    void Add(const std::string& text);
    // Appends the world point of the view point (x, y) unless it equals the
    // last point.
    void Add(std::int32_t x, std::int32_t y);
    // Inserts the world point at index (appends when index >= Count), unless
    // it equals the point before or after index. A negative index raises
    // EListError.
    void Insert(std::int32_t x, std::int32_t y, int index);
    // Moves the point at index to the world point of the view point (x, y),
    // unless that world point equals the point before or after it. Indexes
    // outside the list are ignored.
    void Replace(std::int32_t x, std::int32_t y, int index);
    // The same with the world point (x, y).
    void ReplaceWorld(std::int32_t x, std::int32_t y, int index);
    // Removes the point at index; never the first nor the last point.
    void Delete(int index);

    // The point, null outside 0..Count-1.
    TWayPoint* GetItem(int index) const;
    // "X Y" of the point, empty outside the list.
    std::string GetWayPointAsString(int index) const;
    // The point at index - 1 (index + 1) exists and is (x, y).
    bool IsPreDecessor(std::int32_t x, std::int32_t y, int index) const;
    bool IsSuccessor(std::int32_t x, std::int32_t y, int index) const;
    // Index of the first point (x, y), -1 when none.
    int WayPointExists(std::int32_t x, std::int32_t y) const;

    // The parts of a way-point text: X before the first blank, Y from it on
    // (at most 50 characters); ClearString drops blanks at both ends.
    static std::int32_t ExtractX(const std::string& text);
    static std::int32_t ExtractY(const std::string& text);
    static std::string ClearString(const std::string& text);

private:
    bool EqualsLast(std::int32_t x, std::int32_t y) const;
    void Append(std::int32_t x, std::int32_t y);

    const TViewState* FView;
    std::vector<std::unique_ptr<TWayPoint>> FItems;
};

// The way-point text of a world point.
std::string WayPointText(std::int32_t x, std::int32_t y);

}  // namespace zelk
