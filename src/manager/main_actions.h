#pragma once
// The action list of the design manager's main window ("ActionList1"): every
// command by its name, with its category, caption, key, the part of the
// window its key works in, and its image. The window makes one action of
// each entry; the handlers are the window's.

#include "shared/domain_enums.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zelk {

// Where an action's key works: anywhere in the window, or only while the
// project tree, a code editor or the net panel has the focus (so that the
// same key can mean one thing in the tree and another in an editor).
enum TActionScope : std::uint8_t { asWindow, asTree, asEditors, asNetPanel };

struct TMainAction {
    const char* Name;
    const char* Category;
    const char* Caption;
    // A key in the portable text form ("Ctrl+Shift+F9"); empty for none.
    const char* ShortCut = "";
    TActionScope Scope = asWindow;
    // An inert action has no handler: executing it does nothing.
    bool Inert = false;
    // Disabled from the start.
    bool Disabled = false;
    // Index into the window's image list; -1 for none.
    std::int32_t ImageIndex = -1;
    // The application hint shown while the pointer rests on it.
    const char* Hint = "";
};

// The categories of the action list.
inline constexpr char catMainform[] = "Mainform";
inline constexpr char catAdditional[] = "Additional";
inline constexpr char catMember[] = "Member";
inline constexpr char catEdit[] = "Edit";
inline constexpr char catCompile[] = "Compile";
inline constexpr char catCompilerEditor[] = "CompilerEditor";
inline constexpr char catMsgListBox[] = "MsgListBox";
inline constexpr char catNetPanel[] = "NetPanel";
inline constexpr char catNetPanelLoad[] = "NetPanelLoad";
inline constexpr char catNetPanelNode[] = "NetPanelNode";
inline constexpr char catNetPanelObject[] = "NetPanelObject";
inline constexpr char catNetPanelZoom[] = "NetPanelZoom";

// Every action of the main window, in the order of the action list.
std::span<const TMainAction> MainActions();
// The action of that name; nullptr when there is none.
const TMainAction* FindMainAction(std::string_view name);

// The actions whose state follows the kind of the node selected in the
// project tree, in the order of their rules. actPrapClose and
// GraphFileDelete1 follow rules of their own (the net in the panel) and are
// not among them.
std::span<const std::string_view> SelectionActions();
// Those of SelectionActions enabled while a node of the kind is selected
// (etNotSpecified: nothing is selected), in the order of SelectionActions.
std::vector<std::string_view> EnabledActions(TMemberType selected);

}  // namespace zelk
