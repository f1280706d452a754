#include "projectui/tree/tree_moves.h"

#include "shared/tools.h"

#include <algorithm>

namespace zelk {

namespace {

using TKinds = EnumSet<TMemberType>;

// Where the kinds of each row may go: before a node of one of the sibling
// kinds, or as the first child of a node of one of the parent kinds.
struct TDropRow {
    TKinds Dragged;
    TKinds Siblings;
    TKinds Parents;
};

const TDropRow* DropRowOf(TMemberType dragged) {
    static const TDropRow rows[] = {
        {{etTypePrapFB, etTypeProgram, etTask, etTypeStructure, etFunction},
         {etTypePrapFB, etTypeProgram, etTask, etTypeStructure, etFunction},
         {etResource}},
        {{etInstanceFB, etInstanceStructure, etCallFunction},
         {etTypePrapFB, etInstanceFB, etTypeStructure, etInstanceStructure, etCallFunction},
         {etTypeProgram}},
        {{etInstanceProgram}, {etTypePrapFB, etTask, etTypeStructure}, {etTypeProgram}},
        {{etResource}, {etResource}, {etconfiguration}},
        {{etconfiguration}, {etconfiguration}, {etProjectRoot}},
        {{etTypeForeignFB, etTypeSystemFB},
         TKinds::Range(etNotSpecified, etCallFunction).Exclude(etProjectRoot),
         {}},
    };
    for (const TDropRow& row : rows)
        if (row.Dragged.Contains(dragged))
            return &row;
    return nullptr;
}

}  // namespace

std::optional<TNodeAttachMode> DragOverAttachMode(TMemberType dragged, TMemberType target) {
    const TDropRow* row = DropRowOf(dragged);
    if (!row)
        return std::nullopt;
    if (row->Siblings.Contains(target))
        return naInsert;
    if (row->Parents.Contains(target))
        return naAddChildFirst;
    return std::nullopt;
}

std::optional<TNodeAttachMode> DropAttachMode(const TTreeNode* dragged, const TTreeNode* target) {
    if (!dragged || dragged->Level() == 0 || !target || target == dragged ||
        target->HasAsParent(dragged) || !dragged->Data() || !target->Data())
        return std::nullopt;
    return DragOverAttachMode(dragged->Data()->MemberType, target->Data()->MemberType);
}

std::optional<TNodeAttachMode> HitTestAttachMode(THitTests positions) {
    if (!(positions * THitTests{htOnItem, htOnIcon, htOnIndent, htOnLabel}).Empty())
        return naInsert;
    if (positions.Contains(htOnRight))
        return naAdd;
    return std::nullopt;
}

bool IsInstanceKind(TMemberType kind) {
    return TKinds{etInstanceFB, etInstanceProgram, etInstanceStructure, etCallFunction}.Contains(
        kind);
}

int DefaultNameNumber(const std::vector<std::string>& names) {
    int number = static_cast<int>(names.size()) + 1;
    // Each walk raises the number past the names that hold it; another walk
    // follows until one finds the number free, so that a name read before
    // the one that raised the number is not repeated.
    for (bool raised = true; raised;) {
        raised = false;
        for (const std::string& name : names)
            if (name.find("_" + std::to_string(number)) != std::string::npos) {
                ++number;
                raised = true;
            }
    }
    return number;
}

std::string DefaultMemberName(TMemberType kind, int number) {
    const std::string suffix = "_" + std::to_string(number);
    if (kind == etTypeStructure)
        return "Derived_Data_Type" + suffix;
    if (IsInstanceKind(kind))
        return Umlaut(strMemberType[kind], true) + suffix;
    return strMemberType[kind] + suffix;
}

}  // namespace zelk
