/*
 * Searches a pop-up menu depth first, so an item's own sub-items are tried before its next
 * sibling.
 */
#include "neteditor/tools/panel_menu.h"

namespace zelk {

namespace {

TMenuItem* FindIn(std::vector<TMenuItem>& items, const std::string& key) {
    for (TMenuItem& item : items) {
        // An item without a name can match by its caption alone, and a separator never matches,
        // even for the key "-".
        if (!item.IsSeparator() && (item.Caption == key || (!item.Name.empty() && item.Name == key)))
            return &item;
        if (TMenuItem* found = FindIn(item.Items, key)) return found;
    }
    return nullptr;
}

}  // namespace

TMenuItem* TPopupMenu::Find(const std::string& captionOrName) {
    return FindIn(Items, captionOrName);
}

const TMenuItem* TPopupMenu::Find(const std::string& captionOrName) const {
    return FindIn(const_cast<std::vector<TMenuItem>&>(Items), captionOrName);
}

}  // namespace zelk
