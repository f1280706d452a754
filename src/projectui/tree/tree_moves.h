#pragma once
// The rules of the project tree's moves and new members, apart from the
// tree: which dragged kind may be dropped on which target kind and how it
// is placed there, the attach mode of a move by hit-test positions, and the
// default names of new members.

#include "projectui/tree/tree_nodes.h"
#include "shared/domain_enums.h"

#include <optional>
#include <string>
#include <vector>

namespace zelk {

// The attach mode of a node of the dragged kind dropped on a node of the
// target kind: naInsert (the sibling before the target) or naAddChildFirst
// (the target's first child); nothing when the kinds refuse the drop. A
// foreign or system FB type goes before any target but the project root,
// which has no siblings.
std::optional<TNodeAttachMode> DragOverAttachMode(TMemberType dragged, TMemberType target);

// The drop rule on nodes: the root is never dragged, and a node is never
// dropped on itself or on a node below it (it would become its own
// ancestor); otherwise the kinds decide.
std::optional<TNodeAttachMode> DropAttachMode(const TTreeNode* dragged, const TTreeNode* target);

// A move by the positions of a point relative to the target: on the item,
// its icon, indent or label inserts before the target, right of it adds as
// the target's last sibling; anything else moves nothing.
std::optional<TNodeAttachMode> HitTestAttachMode(THitTests positions);

// The FB, program and structure instances and function calls: placed one
// level below the node they are inserted at.
bool IsInstanceKind(TMemberType kind);

// The number of a new member's default name, from the names of the members
// of its kind in the order they are read: one more than their count, raised
// past every number that a name holds after a "_" until none does.
int DefaultNameNumber(const std::vector<std::string>& names);

// The default name of a new member of the kind with the number: instances
// and calls as their kind's text made a name ("FB_Instance_3"), a structure
// type "Derived_Data_Type_2", every other kind its kind's text as it stands
// ("Prap FB (Type)_2").
std::string DefaultMemberName(TMemberType kind, int number);

}  // namespace zelk
