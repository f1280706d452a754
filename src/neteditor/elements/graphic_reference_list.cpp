/*
 * Looks up, replaces and removes node references while keeping the notes on the nodes in step: a
 * reference that leaves the list goes through Unrefer, one that enters through Refer. A node may
 * stand in the list more than once, and each occurrence is handled by itself.
 */
#include "neteditor/elements/graphic_reference_list.h"

#include "shared/exception.h"
#include "shared/format.h"

#include <algorithm>

namespace zelk {

TNetObject* TGraphicReferencList::GetItem(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return FItems[static_cast<std::size_t>(index)];
}

bool TGraphicReferencList::has(const TNetObject* node) const { return IndexOf(node) >= 0; }

void TGraphicReferencList::PutItem(int index, TNetObject* node) {
    if (index < 0 || index >= Count())
        throw EListError(Format("%d is not within the valid range of %d..%d", index, 0, Count() - 1));
    TNetObject*& slot = FItems[static_cast<std::size_t>(index)];
    // The old reference is dropped before the slot is overwritten, while the slot still names it.
    // The limit needs no check, as the count stays the same.
    Unrefer(slot);
    slot = node;
    Refer(node);
}

int TGraphicReferencList::IndexOf(const TNetObject* node) const {
    const auto found = std::find(FItems.begin(), FItems.end(), node);
    return found == FItems.end() ? -1 : static_cast<int>(found - FItems.begin());
}

int TGraphicReferencList::Remove(const TNetObject* node) {
    const int index = IndexOf(node);
    if (index < 0) return index;
    Unrefer(FItems[static_cast<std::size_t>(index)]);
    FItems.erase(FItems.begin() + index);
    return index;
}

void TGraphicReferencList::RemoveAll(const TNetObject* node) {
    while (Remove(node) >= 0) {
    }
}

void TGraphicReferencList::Clear() {
    // A node held twice is unreferred twice. Unrefer must not change this list, or the loop's
    // iterators would break.
    for (TNetObject* node : FItems) Unrefer(node);
    FItems.clear();
}

}  // namespace zelk
