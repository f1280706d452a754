/*
 * Keeps the ordered points of a way in world coordinates and converts them from view coordinates
 * and from text. The view forms of Add and Replace convert first and then use the world forms, so
 * points are compared by their world values. A point refused by such a comparison is dropped
 * silently, without an error and without a geometry change.
 */
#include "neteditor/elements/way_points.h"

#include "shared/exception.h"
#include "shared/format.h"

namespace zelk {

std::string WayPointText(std::int32_t x, std::int32_t y) { return IntToStr(x) + " " + IntToStr(y); }

std::string TWayPoints::ClearString(const std::string& text) { return Trim(text); }

// "12 -7" gives 12; without a blank the whole text is taken as X.
std::int32_t TWayPoints::ExtractX(const std::string& text) {
    return StrToInt(ClearString(text.substr(0, text.find(' '))));
}

std::int32_t TWayPoints::ExtractY(const std::string& text) {
    // The part starts at the blank itself, " -7" in "12 -7", so it has to be trimmed before the
    // conversion.
    const std::size_t blank = text.find(' ');
    const std::string part = blank == std::string::npos ? std::string() : text.substr(blank, 50);
    return StrToInt(ClearString(part));
}

bool TWayPoints::EqualsLast(std::int32_t x, std::int32_t y) const {
    return !FItems.empty() && FItems.back()->Equals(x, y);
}

void TWayPoints::Append(std::int32_t x, std::int32_t y) {
    // Only the last point is compared, so a way may return to an earlier place: A, B, A stays
    // three points.
    if (EqualsLast(x, y)) return;
    FItems.push_back(std::make_unique<TWayPoint>(*FView, x, y));
    GeometryChanged();
}

void TWayPoints::Add(const std::string& text) {
    // Both numbers are converted before the list is touched, so a bad text leaves it unchanged.
    const std::int32_t x = ExtractX(text);
    Append(x, ExtractY(text));
}

void TWayPoints::Add(std::int32_t x, std::int32_t y) {
    Append(FView->XLogic2World(x), FView->YLogic2World(y));
}

void TWayPoints::Insert(std::int32_t x, std::int32_t y, int index) {
    if (index < 0) throw EListError(ListIndexErrorText(index));
    if (IsPreDecessor(x, y, index) || IsSuccessor(x, y, index)) return;
    auto point = std::make_unique<TWayPoint>(*FView, x, y);
    if (index >= Count()) FItems.push_back(std::move(point));
    else FItems.insert(FItems.begin() + index, std::move(point));
    GeometryChanged();
}

void TWayPoints::Replace(std::int32_t x, std::int32_t y, int index) {
    ReplaceWorld(FView->XLogic2World(x), FView->YLogic2World(y), index);
}

void TWayPoints::ReplaceWorld(std::int32_t x, std::int32_t y, int index) {
    if (index < 0 || index >= Count()) return;
    if (IsPreDecessor(x, y, index) || IsSuccessor(x, y, index)) return;
    // The setters count the geometry change themselves, so none is reported here.
    FItems[static_cast<std::size_t>(index)]->SetX(x);
    FItems[static_cast<std::size_t>(index)]->SetY(y);
}

void TWayPoints::Delete(int index) {
    // Of five points only indexes 1 to 3 can go, and a list of two keeps both.
    if (index <= 0 || index >= Count() - 1) return;
    FItems.erase(FItems.begin() + index);
    GeometryChanged();
}

TWayPoint* TWayPoints::GetItem(int index) const {
    // Null outside the list lets the neighbour checks ask for index - 1 and index + 1 at either
    // end without range tests of their own.
    if (index < 0 || index >= Count()) return nullptr;
    return FItems[static_cast<std::size_t>(index)].get();
}

std::string TWayPoints::GetWayPointAsString(int index) const {
    const TWayPoint* p = GetItem(index);
    return p ? WayPointText(p->X(), p->Y()) : std::string();
}

bool TWayPoints::IsPreDecessor(std::int32_t x, std::int32_t y, int index) const {
    const TWayPoint* p = GetItem(index - 1);
    return p && p->Equals(x, y);
}

bool TWayPoints::IsSuccessor(std::int32_t x, std::int32_t y, int index) const {
    const TWayPoint* p = GetItem(index + 1);
    return p && p->Equals(x, y);
}

int TWayPoints::WayPointExists(std::int32_t x, std::int32_t y) const {
    for (int i = 0; i < Count(); ++i)
        if (FItems[static_cast<std::size_t>(i)]->Equals(x, y)) return i;
    return -1;
}

}  // namespace zelk
