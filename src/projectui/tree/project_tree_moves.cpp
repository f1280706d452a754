// The project tree's moves and new members: drag and drop under the rules
// of tree_moves.h, moves one place up or down, the shape written back to
// the MEMBER table, and members inserted with a default name or by name.

#include "projectdb/db_zelk_data.h"
#include "projectdb/records/project_tree_record.h"
#include "shared/box_text.h"
#include "projectbuild/db_msr_list.h"
#include "projectui/tree/project_tree.h"
#include "projectui/tree/tree_moves.h"
#include "shared/global_settings.h"
#include "shared/language_facts.h"
#include "shared/interaction/user_interaction.h"

#include <exception>
#include <unordered_map>

namespace zelk {

namespace {

constexpr char CannotMove[] = "[Warning] Item can not be moved in this Direction!";

std::string ImportFailure(const std::string& name) {
    return std::string("!Errors supposed in connection with an import of a member!") +
           BoxLineBreak + "Look for the following possibilities:" + BoxLineBreak +
           "Did you enter the correct NAME and TYPE?" + BoxLineBreak +
           "Did you insert the type or function, resp., of the member " + name +
           " into the project tree?" + BoxLineBreak +
           "No insertion will take place, but it is necessary for a correct compilat.";
}

// The key of a parent as the MEMBER table stores it: none for the root.
std::int32_t StoredParentKey(const TTreeNode* parent) {
    // A node without data counts as the root here too, and so does a key of 0 or below, so only a
    // real member key of 1 or more gets stored as a parent.
    const TMemberShip* keys = parent ? parent->Data() : nullptr;
    return keys && keys->MemberKey > 0 ? keys->MemberKey : -1;
}

}  // namespace

// --- Drag and drop ---------------------------------------------------------------------

bool TZelkProjectTree::DoOnMouseDown(TTreeNode* node) {
    // A press on an empty tree, or while DragArmed is false, only arms the tree and starts no
    // drag; the next press on a node may then start one. The node has to be selected before true
    // is returned, because DoOnDragOver and DoOnDragDrop take the dragged node from the selection
    // and are handed only the target.
    if (FItems.Count() == 0 || !DragArmed) {
        DragArmed = true;
        return false;
    }
    if (!node)
        return false;
    SetSelected(node);
    return true;
}

bool TZelkProjectTree::DoOnDragOver(const TZelkProjectTree* source, TTreeNode* target) {
    // Nodes of another tree are not this tree's to move.
    if (source != this)
        return false;
    // The mode found here is kept in AttachMode for DoOnDragDrop, which does not ask the kinds
    // again, so a drag over an accepting target has to come before the drop. A refused target
    // leaves the last accepted mode in place.
    const auto mode = DropAttachMode(source->Selected(), target);
    if (mode)
        AttachMode = *mode;
    return mode.has_value();
}

void TZelkProjectTree::DoOnDragDrop(const TZelkProjectTree* source, TTreeNode* target) {
    if (source != this || !FSelected || FSelected->Level() == 0)
        return;
    MoveItem(FSelected, target, AttachMode);
}

// --- Moves -------------------------------------------------------------------------------

void TZelkProjectTree::MoveItem(TTreeNode* node, TTreeNode* target, TNodeAttachMode mode) {
    if (!node || !target)
        return;
    // Copies: the node's data goes with a rebuild.
    const TMemberShip* nodeData = node->Data();
    const TMemberShip* targetData = target->Data();
    const std::optional<TMemberShip> keys =
        nodeData ? std::optional<TMemberShip>(*nodeData) : std::nullopt;
    const std::optional<TMemberShip> to =
        targetData ? std::optional<TMemberShip>(*targetData) : std::nullopt;
    // MoveTo refuses a target that lies below the node. Returning here keeps the database
    // untouched when the tree did not change.
    if (!FItems.MoveTo(node, target, mode))
        return;

    TDBZelkData& data = GetDataModule();
    bool rebuild = false;
    if (keys && to && data.CheckIn() && !data.DataBaseReadOnly()) {
        // A resource that lands under another configuration takes that configuration's key, and
        // any other member but a configuration takes the key of the resource it lands in. A member
        // moved from resource 4 to a target in resource 7 is therefore stored with 7, while a move
        // within resource 4 changes only places. Either key change asks for a rebuild, since
        // MoveTo leaves the keys held by the nodes as they were.
        if (keys->MemberType == etResource) {
            if (to->ConfigurationKey != keys->ConfigurationKey) {
                data.Members().UpdateResources(keys->ResourceKey, to->ConfigurationKey);
                rebuild = true;
            }
        } else if (keys->MemberType != etconfiguration && to->ResourceKey != keys->ResourceKey) {
            data.Members().UpdateMembers(keys->MemberKey, to->ResourceKey);
            rebuild = true;
        }
    }
    // The places are written while the nodes still have the shape the move gave them; BuildTree
    // replaces those nodes, so it has to come second.
    Actualizing();
    if (rebuild)
        BuildTree();
    if (OnFullExpand)
        OnFullExpand();
}

void TZelkProjectTree::MoveItem(TDirection direction) {
    TTreeNode* node = FSelected;
    // Top-level nodes stay where they are, and so do the children of the first node in tree order
    // and those of a parent without a member key. This also keeps the move among siblings, because
    // the targets below are siblings of the node.
    if (!node || !node->Parent() || node->Parent()->AbsoluteIndex() == 0 ||
        !node->Parent()->Data() || node->Parent()->Data()->MemberKey == -1)
        return;
    if (direction == dirBackward) {
        // A first child has no previous sibling; CanMoveItem then answers false without a message,
        // and nothing moves.
        TTreeNode* previous = node->GetPrevSibling();
        if (CanMoveItem(previous))
            FItems.MoveTo(node, previous, naInsert);
    } else {
        TTreeNode* next = node->GetNextSibling();
        if (CanMoveItem(next)) {
            // One place down means before the sibling after the next one. With A, B, C and A
            // selected, next is B and after is C, and inserting before C gives B, A, C. When next
            // is the last sibling, after is nullptr and naAdd puts the node at the end instead.
            TTreeNode* after = next->GetNextSibling();
            if (CanMoveItem(after))
                FItems.MoveTo(node, after, naInsert);
            else
                FItems.MoveTo(node, next, naAdd);
        }
        // The last sibling stays where it is.
    }
    Actualizing();
}

void TZelkProjectTree::MoveItem(TTreeNode* node, TTreeNode* target, THitTests positions) {
    // The positions are judged before CanMoveItem, so a point that gives no mode raises no
    // warning. Unlike the drop, this move writes only places and leaves the configuration and
    // resource keys alone.
    const auto mode = HitTestAttachMode(positions);
    if (!mode || !CanMoveItem(node) || !target)
        return;
    try {
        if (FItems.MoveTo(node, target, *mode))
            Actualizing();
    } catch (const std::exception&) {
        // A move that fails leaves the tree as the user sees it.
    }
}

bool TZelkProjectTree::CanMoveItem(const TTreeNode* node) {
    if (!node)
        return false;
    // A missing node is refused silently above, as it only means there is no such sibling. A node
    // that exists but has no data, or the key -1, is refused with the warning.
    const TMemberShip* keys = node->Data();
    if (keys && keys->MemberKey != -1)
        return true;
    GetDataModule().DoOnMessages(flWarning, CannotMove, this);
    return false;
}

void TZelkProjectTree::Actualizing() {
    TDBZelkData& data = GetDataModule();
    // With the database closed or read-only the tree keeps its new shape on screen, but nothing is
    // written and the state images are not refreshed.
    if (!data.CheckIn() || data.DataBaseReadOnly())
        return;
    std::unordered_map<std::int32_t, TMemberPlace> stored;
    for (const TMemberPlace& place : data.Members().GetMemberPlaces())
        stored.emplace(place.MemberKey, place);
    // Only places that differ from the stored ones are written. One move can still change several
    // rows, because the absolute index is part of a place: a leaf moved from index 5 to index 3
    // also shifts the nodes that stood at 3 and 4, so three rows go out.
    std::vector<TMemberPlace> changed;
    for (int i = 0; i < FItems.Count(); ++i) {
        const TTreeNode* node = FItems.Item(i);
        const TMemberShip* keys = node->Data();
        if (!keys || keys->MemberKey < 0)
            continue;
        const TMemberPlace place{keys->MemberKey, node->Level(), node->AbsoluteIndex(),
                                 StoredParentKey(node->Parent())};
        const auto it = stored.find(place.MemberKey);
        if (it == stored.end() || !(it->second == place))
            changed.push_back(place);
    }
    data.Members().UpdateProjectPlaces(changed);
    ChangeStateImages();
}

// --- New members ---------------------------------------------------------------------

std::int32_t TZelkProjectTree::TargetResource(std::int32_t configurationKey,
                                              std::int32_t resourceKey) {
    TDBZelkData& data = GetDataModule();
    TProjectDataSet& confRes = data.Q_ConfResOnly();
    OpenConfResPair(confRes, configurationKey, resourceKey);
    // For a project or configuration indicator the resource is looked up by the name in the opened
    // row, and an empty result gives -1, on which both InsertMember methods stop. Under any other
    // indicator the key passed in is returned unchanged.
    const TIndicatorType indicator = data.Members().GetProjectIndicator();
    if (indicator == itProject || indicator == itConfiguration)
        return confRes.IsEmpty() ? -1 : data.Members().GetResourceIndex(ReadConfResRow(confRes).ResourceName);
    return resourceKey;
}

void TZelkProjectTree::InsertFlagVariable(TMemberType kind, std::int32_t memberKey) {
    TDBZelkData& data = GetDataModule();
    const bool foreign = kind == etTypeForeignFB;
    // The formula goes in first because the variable's row refers to it by its key.
    const std::int32_t formula = data.Formulas().InsertFormula({}, "");
    data.Variables().InsertInVariables(
        FunctionFlagName, foreign ? "ForeignFB Function Flag" : "Function Flag", "", "", "", "BOOL",
        false,
        LanguageFacts(Globals().ProjectLanguage).StaticHelperVariables() ? ioLocalStatic
                                                                         : ioLocalTemp,
        memberKey, false, -1, ltVar, foreign ? fcSingleArithmetic : fcArithmetic, formula, -1);
}

std::int32_t TZelkProjectTree::InsertMember(TMemberType kind) {
    TDBZelkData& data = GetDataModule();
    std::int32_t level, index, memberKey, resourceKey, configurationKey;
    GetPosAndKeysOfSelectedNode(level, index, memberKey, resourceKey, configurationKey);
    const std::int32_t resource = TargetResource(configurationKey, resourceKey);
    if (resource == -1)
        return -1;
    // The existing names decide the number. Two members ending in _1 and _3 start the search at 3;
    // that is taken, so the new one gets 4.
    std::vector<std::string> names;
    for (const TMemberRecord& member : data.Members().GetMemberNamesByType({kind}))
        names.push_back(member.Name);

    // The row goes in directly after the selected node's index. An instance or call is placed one
    // level deeper than the selected node, other kinds on its level. The closing -1 is the type
    // key, since no type is chosen yet.
    const std::int32_t newKey = data.Members().InsertInMember(
        DefaultMemberName(kind, DefaultNameNumber(names)), "", kind, resource, index + 1,
        IsInstanceKind(kind) ? level + 1 : level, memberKey, -1);
    if (newKey < 1)
        return -1;
    // For instances and calls the parent is read back from the row just inserted, as they do not
    // share the selected node's parent; -1 stands for a row that cannot be read.
    std::int32_t parentKey = GetParentIDofSelectedNode();
    if (IsInstanceKind(kind)) {
        const std::optional<TMemberRecord> row = data.Members().GetMembersByIndex(newKey);
        parentKey = row ? row->ParentKey : -1;
    }
    if (kind == etTypeForeignFB || kind == etFunction)
        InsertFlagVariable(kind, newKey);

    // The new node shows while its dialog is open.
    BuildTree();
    // The member is already stored when the dialog opens, so anything but a confirmation has to
    // delete it again. That includes the case where no ShowMemberDialog is set, as confirmed then
    // stays false.
    bool confirmed = false;
    try {
        if (ShowMemberDialog)
            confirmed = ShowMemberDialog(
                {data, newKey, resource, parentKey, configurationKey, true,
                 [this](TProjectMsgFlags flag, const std::string& text) {
                     DoOnStatusInformation(flag, text);
                 }});
    } catch (...) {
        // An exception from the dialog must not leave the half-made member behind: it is deleted
        // and the tree rebuilt before the exception goes on to the caller.
        data.Members().DeleteMember(newKey, true);
        BuildTree();
        throw;
    }
    if (!confirmed)
        data.Members().DeleteMember(newKey, true);
    BuildTree();
    return newKey;
}

void TZelkProjectTree::InsertMember(TMemberType kind, const std::string& name,
                                    const std::string& typeName, std::int32_t,
                                    std::int32_t& newMemberKey) {
    // Only FB instances and function calls can be inserted by name. On every early return
    // newMemberKey keeps the value the caller gave it, so the caller should set it beforehand to
    // tell success from failure.
    if (kind != etInstanceFB && kind != etCallFunction)
        return;
    TDBZelkData& data = GetDataModule();
    std::int32_t level, index, memberKey, resourceKey, configurationKey;
    GetPosAndKeysOfSelectedNode(level, index, memberKey, resourceKey, configurationKey);
    const std::int32_t resource = TargetResource(configurationKey, resourceKey);
    if (resource == -1)
        return;

    const bool call = kind == etCallFunction;
    std::int32_t typeKey = -1;
    std::string description;
    // The first kind with a match wins, and system FB types are tried last. A call looks for its
    // own name among the functions, whereas an instance looks for typeName among the Prap FB
    // types.
    for (const TMemberType typeKind : {call ? etFunction : etTypePrapFB, etTypeSystemFB}) {
        const std::vector<TMemberRecord> types =
            data.Members().GetMembersByResourcKeyAndTypeAndName(resource, typeKind, call ? name : typeName);
        if (!types.empty()) {
            typeKey = types[0].Key;
            description = call ? types[0].Description : ">double click here<";
            break;
        }
    }
    // Not finding a type is reported to the user and inserts nothing; a found key of 0 or below
    // ends without a message.
    if (typeKey == -1) {
        MessageDlg(ImportFailure(name), mtCustom, mbOKOnly());
        return;
    }
    if (typeKey <= 0)
        return;
    // Both kinds allowed here belong one level below the selected node, and typeKey ties the new
    // row to the type found. The tree is not rebuilt here.
    const std::int32_t key = data.Members().InsertInMember(name, description, kind, resource, index + 1,
                                                 level + 1, memberKey, typeKey);
    if (key > 0)
        newMemberKey = key;
}

}  // namespace zelk
