#pragma once
// The pop-up menus of the net panel as plain data: items with their
// captions, enabled and checked states, sub-items and handlers. The panel
// fills and enables them and asks its window to show one; the window builds
// its menu from them and calls the handler of the item chosen.

#include <functional>
#include <string>
#include <vector>

namespace zelk {

class TInterField;

struct TMenuItem {
    // "-" makes a separator.
    std::string Caption;
    // Name of an item the panel refers to by name (empty otherwise).
    std::string Name;
    bool Enabled = true;
    bool Checked = false;
    std::vector<TMenuItem> Items;
    std::function<void()> OnClick;

    bool IsSeparator() const { return Caption == "-"; }
};

class TPopupMenu {
public:
    TPopupMenu() = default;
    TPopupMenu(std::string name, std::vector<TMenuItem> items)
        : Name(std::move(name)), Items(std::move(items)) {}

    std::string Name;
    std::vector<TMenuItem> Items;
    // The model field the menu was opened for (not owned; none when
    // opened elsewhere).
    TInterField* Tag = nullptr;

    // The first item, sub-items included, with that caption or name; null
    // when none.
    TMenuItem* Find(const std::string& captionOrName);
    const TMenuItem* Find(const std::string& captionOrName) const;
};

}  // namespace zelk
