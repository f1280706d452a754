// The combo box state of the member dialog: its items with their keys, the
// chosen item and the text shown.

#include "projectui/member/member_controls.h"

namespace zelk {

void TComboState::Clear() {
    Items.clear();
    ItemIndex = -1;
    Text.clear();
    ++Revision;
}

int TComboState::Add(const std::string& text, std::int32_t key) {
    Items.push_back({text, key});
    ++Revision;
    return static_cast<int>(Items.size()) - 1;
}

void TComboState::Select(int index) {
    if (index < 0 || index >= static_cast<int>(Items.size())) {
        ItemIndex = -1;
        return;
    }
    ItemIndex = index;
    Text = Items[index].Name;
}

int TComboState::IndexOf(const std::string& text) const {
    for (std::size_t i = 0; i < Items.size(); ++i)
        if (Items[i].Name == text)
            return static_cast<int>(i);
    return -1;
}

std::int32_t TComboState::Key() const { return ItemIndex < 0 ? 0 : Items[ItemIndex].Key; }

}  // namespace zelk
