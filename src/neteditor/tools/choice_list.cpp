/*
 * Keeps names with their numbers for a dialog to offer, answers lookups outside the list with
 * defaults, and builds the zoom list.
 */
#include "neteditor/tools/choice_list.h"

namespace zelk {

void TChoiceList::ClearList() {
    FItems.clear();
    ItemIndex = -1;
}

void TChoiceList::AddItem(const std::string& name, std::int32_t number) {
    FItems.push_back({name, number});
}

std::string TChoiceList::Item(int index) const {
    return index >= 0 && index < Count() ? FItems[static_cast<std::size_t>(index)].Name
                                         : std::string();
}

std::int32_t TChoiceList::Object(int index) const {
    return index >= 0 && index < Count() ? FItems[static_cast<std::size_t>(index)].Number : 0;
}

TChoiceList ZoomChoices() {
    TChoiceList list;
    list.Tag = ZoomBoxTag;
    // Each number is the item's index, so "75%" gets 2, the position of 0.75 in ZoomFactors.
    for (std::size_t i = 0; i < ZoomItems.size(); ++i)
        list.AddItem(ZoomItems[i], static_cast<std::int32_t>(i));
    return list;
}

}  // namespace zelk
