#pragma once
// TChoiceList: what the panel's two small dialogs offer and report, the
// opposite connector (a list of connector names with their numbers) and the
// zoom factor (a drop-down list). A dialog reports its choice through an
// OnChoose event whose sender is the list; the panel tells the lists apart
// by their tags.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zelk {

class TChoiceList {
public:
    std::int32_t Tag = 0;
    // The item chosen; -1 when none.
    int ItemIndex = -1;

    int Count() const { return static_cast<int>(FItems.size()); }
    // Removes every item; nothing is chosen.
    void ClearList();
    // Appends an item with its number.
    void AddItem(const std::string& name, std::int32_t number);
    // The text and the number of an item; empty and 0 outside the list.
    std::string Item(int index) const;
    std::int32_t Object(int index) const;

private:
    struct TItem {
        std::string Name;
        std::int32_t Number = 0;
    };
    std::vector<TItem> FItems;
};

using TChooseEvent = std::function<void(const TChoiceList& Sender)>;

// The zoom list of the configuration dialog: its tag, its items and the
// zoom factor of each.
inline constexpr std::int32_t ZoomBoxTag = 201;
inline constexpr std::array<const char*, 6> ZoomItems = {"25%", "50%", "75%",
                                                         "100%", "150%", "200%"};
inline constexpr std::array<double, 6> ZoomFactors = {0.25, 0.5, 0.75, 1.0, 1.5, 2.0};

// The zoom list with its items, none chosen.
TChoiceList ZoomChoices();

}  // namespace zelk
