#pragma once
// The controls of the member dialog as plain state: its pages, the edits,
// buttons and combo boxes of the "Globals" page, the pop-up menus of the
// parameter grid and the colours a kind gives the combo boxes. The dialog
// (member_dialog.h) and its parts change them; the window shows them.

#include "projectdb/db_zelk_data.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zelk {

// The texts of the buttons that open and close the variable tables.
inline constexpr char OpenTableText[] = ">>>";
inline constexpr char CloseTableText[] = "<<<";

// The pages of pgcDialog in their order: the page's name and its caption in
// the form.
struct TMemberPage {
    const char* Name;
    const char* Caption;
};
inline constexpr std::array<TMemberPage, 8> MemberPages = {{
    {"pgData", "Globals"},
    {"tbs_S7_Type", "FB/FC Settings"},
    {"tbs_S7_Instance", "DB Settings"},
    {"tbs_S7_Task", "OB Settings"},
    {"tbs_S7_UDT", "UDT Settings"},
    {"tbs_S7_FC", "FC Settings"},
    {"tbs_S7_SFC", "SFC/SFB"},
    {"tbs_S7SubRoutine", "SubRoutine"},
}};

// The pop-up menus of the parameter grid.
enum TGridMenu : std::uint8_t { gmNone, gmInstanceMenue, gmTypesMenue, gmStructInstances, gmUDTs };
inline constexpr std::array<const char*, gmUDTs + 1> strGridMenu = {
    "", "popInstanceMenue", "popTypesMenue", "popStructInstances", "popUDTs"};

// The colours the combo boxes take when a kind disables them.
enum TControlColor : std::uint8_t { clDefault, clSilver, clGrey, clInfo };

struct TEditState {
    std::string Text;
    bool Enabled = true;
};

struct TButtonState {
    std::string Text = OpenTableText;
    bool Enabled = true;
    bool Visible = true;
};

// A combo box the user may also type into: its items (each with the key of
// the member it names, 0 for none), the chosen item and the text shown.
struct TComboState {
    std::vector<TKeyedName> Items;
    int ItemIndex = -1;
    std::string Text;
    bool Enabled = true;
    TControlColor Color = clDefault;
    // Counts the changes of the items, so that a window fills its list
    // again only after one.
    unsigned Revision = 0;

    void Clear();
    int Add(const std::string& text, std::int32_t key = 0);
    // Chooses the item (its text shown); -1 chooses none and keeps the text.
    void Select(int index);
    int IndexOf(const std::string& text) const;
    // The key of the chosen item; 0 without one.
    std::int32_t Key() const;
};

struct TPageState {
    std::string Caption;
    bool Visible = false;
};


}  // namespace zelk
