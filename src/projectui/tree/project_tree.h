#pragma once
// The project tree: every MEMBER row of the open project database is one
// node, arranged by the parent keys and vertical positions stored there,
// under a root node that stands for the project and carries its alias.
//
// The tree is rebuilt from the database after every structural change, so
// callers keep keys, never nodes or TMemberShip objects. A click makes the
// clicked node's configuration and resource the current ones of the project
// database component; a double click opens the member dialog through
// ShowMemberDialog. A window shows the nodes through an observer of Items()
// and hands its clicks and selections here.
//
// State images of a node: 0 or -1 none, 1 the current configuration or
// resource, 3 the PRAP function-block type whose net is loaded,
// OpenStateIndex while its member dialog is open.

#include "projectui/data_module_ref.h"
#include "projectui/tree/member_ship.h"
#include "projectui/tree/tree_nodes.h"
#include "shared/domain_enums.h"
#include "shared/io_const.h"
#include "shared/string_list.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace zelk {

class TDBZelkData;

// What the member dialog is opened with: the project database component,
// the node's member, resource and configuration keys, the member key of the
// node's parent (-1 for none), whether a new member is made, and the
// tree's status channel for the dialog's reports.
struct TMemberDialogArgs {
    TDBZelkData& DataModule;
    std::int32_t MemberKey;
    std::int32_t ResourceKey;
    std::int32_t ParentKey;
    std::int32_t ConfigurationKey;
    bool NewMember;
    TStatusInformation OnStatusInformation;
};

// Shows the member dialog modally and returns when it is closed: true when
// it was closed with OK. An exception it raises reaches the caller after the
// tree has tidied up.
using TShowMemberDialog = std::function<bool(const TMemberDialogArgs& args)>;

// The configuration, resource and member keys of the actual-project view,
// looked up with -1 standing for any resource or any member.
class TActualProjectIndex {
public:
    void Clear() { FKeys.clear(); }
    void Add(std::int32_t configurationKey, std::int32_t resourceKey, std::int32_t memberKey);
    bool Contains(std::int32_t configurationKey, std::int32_t resourceKey,
                  std::int32_t memberKey) const;
    std::size_t Size() const { return FKeys.size(); }

private:
    struct TKey {
        std::int32_t Configuration, Resource, Member;
        bool operator==(const TKey&) const = default;
    };
    struct THash {
        std::size_t operator()(const TKey& key) const;
    };
    std::unordered_set<TKey, THash> FKeys;
};

class TZelkProjectTree : public TDataModuleRef {
public:
    static constexpr std::int32_t CurrentStateIndex = 1;
    static constexpr std::int32_t NetLoadedStateIndex = 3;

    explicit TZelkProjectTree(TDBZelkData* dataModule = nullptr);
    TZelkProjectTree(const TZelkProjectTree&) = delete;
    TZelkProjectTree& operator=(const TZelkProjectTree&) = delete;

    // --- Properties and events -------------------------------------------------------
    // Raised with the tree as sender whenever a node's selected image is
    // asked for (the selection changed); the main window updates its
    // actions from it.
    std::function<void(void* Sender)> OnActivateZelkAction;
    // The tree's status channel; the member dialog reports through it.
    TStatusInformation OnStatusInformation;
    // Opens the member dialog of a double-clicked node.
    TShowMemberDialog ShowMemberDialog;

    // Image index per node kind, set by the host; a node of kind
    // etNotSpecified keeps the default image.
    std::array<std::int32_t, etCallFunction + 1> KindImageIndex;
    // State image of a node whose member dialog is open; set by the host.
    std::int32_t OpenStateIndex = TTreeNode::NoImage;
    // The PRAP function-block type whose net is loaded in the net panel; the
    // host sets it and then calls ChangeStateImages.
    std::int32_t LoadedNetMemberKey = -1;
    // A drag may start; a double click clears it, a press sets it.
    bool DragArmed = false;
    // How the node of a drop is placed, chosen by the last drag-over rule
    // that accepted one.
    TNodeAttachMode AttachMode = naAdd;
    // Asked to show every node unfolded after a drop.
    std::function<void()> OnFullExpand;

    TTreeNodes& Items() { return FItems; }
    const TTreeNodes& Items() const { return FItems; }
    TTreeNode* Selected() const { return FSelected; }
    // Selects the node (nullptr: none); a window showing the tree is told.
    void SetSelected(TTreeNode* node);
    // Told when the selection changes through the tree (a rebuild, a double
    // click), not when a window hands its own selection over.
    std::function<void(TTreeNode* node)> OnSelectionChanged;

    // --- Building --------------------------------------------------------------------
    // Rebuilds every node from the project tree query. The node at the
    // selected node's absolute index is selected again, and the net-loaded
    // mark goes to the node of LoadedNetMemberKey when a node carried it.
    void BuildTree();
    // The root: no keys, kind etProjectRoot, titled with the project's alias.
    TTreeNode* InsertProjectNode();
    // Adds the node as the parent's last child with the kind's image.
    TTreeNode* InsertMemberNode(TTreeNode* parent, const std::string& text,
                                std::unique_ptr<TMemberShip> data);
    // Every node's text in tree order.
    std::unique_ptr<TStringList> GetNodesTextAsList() const;

    // --- Selected node ---------------------------------------------------------------
    // Level (0 for the root), absolute index (0 for the root) and the keys of
    // the selected node; all five -1 when nothing is selected, which is also
    // reported as a warning when a project database component is set. Reads
    // only the tree.
    void GetPosAndKeysOfSelectedNode(std::int32_t& level, std::int32_t& absoluteIndex,
                                     std::int32_t& memberKey, std::int32_t& resourceKey,
                                     std::int32_t& configurationKey);
    // etNotSpecified when nothing is selected.
    TMemberType GetSelectedType() const;
    // Kind of the selected node's previous sibling; etNotSpecified when there
    // is none.
    TMemberType GetSelectedSiblingType() const;
    // etNotSpecified for no node or a node without data.
    static TMemberType GetType(const TTreeNode* node);
    // -1 when nothing is selected or the selected node has no parent.
    std::int32_t GetParentIDofSelectedNode() const;
    TMemberShip* GetSelectedMemberShips() const;
    // nullptr for an index outside the tree.
    TMemberShip* GetMemberShips(int absoluteIndex) const;
    // nullptr for no node or a node without data.
    static TMemberShip* MemberShipOfNode(const TTreeNode* node);
    bool SelectedNodeHasChild() const;

    // --- State images ----------------------------------------------------------------
    bool GetPrapGraphLoaded() const { return GraphLoadedIndex() != -1; }
    // Absolute index of the first node with the net-loaded mark; -1 when none.
    int GraphLoadedIndex() const;
    // Marks the node at the index as net-loaded; nothing for an index outside
    // the tree.
    void SetPrapGrapLoaded(int absoluteIndex);
    // GetImages for every node, told to a window once.
    void ChangeStateImages();
    // The state image of one node from the current keys of the project
    // database component and LoadedNetMemberKey.
    void GetImages(TTreeNode* node);
    // The kind's image; nothing for etNotSpecified.
    void SetImageIndex(TTreeNode* node, TMemberType kind);

    // --- Clicks ----------------------------------------------------------------------
    // Makes the selected node's configuration and resource the current ones
    // of the project database component and marks them; nothing unless the
    // project is checked in and a node is selected.
    void NavigateActualProject();
    void DoOnClick() { NavigateActualProject(); }
    // Opens the member dialog of the selected node (not of the root), then
    // rebuilds the tree in every case.
    void DoOnDblClick();
    // The node's selected image becomes its image; then OnActivateZelkAction.
    void DoOnGetSelectedIndex(TTreeNode* node);
    void DoOnStatusInformation(TProjectMsgFlags kind, const std::string& text);

    // --- Drag and drop -----------------------------------------------------------------
    // A press on the node under the pointer (nullptr: none). While the tree
    // has nodes and DragArmed is set, the node becomes the selected one and
    // true says a drag may begin; otherwise DragArmed is set.
    bool DoOnMouseDown(TTreeNode* node);
    // Whether the selected node of the source tree may be dropped on the
    // target (see DropAttachMode); an accepted drop sets AttachMode.
    bool DoOnDragOver(const TZelkProjectTree* source, TTreeNode* target);
    // Moves the source tree's selected node to the target with AttachMode;
    // the root is never moved. Only a node of this tree is moved.
    void DoOnDragDrop(const TZelkProjectTree* source, TTreeNode* target);

    // --- Moves -------------------------------------------------------------------------
    // Moves the node relative to the target: a resource dropped in another
    // configuration and a member dropped in another resource take it over
    // (the member with every member below it) and the tree is rebuilt; the
    // shape is written back. A move that would put the node below itself
    // does nothing.
    void MoveItem(TTreeNode* node, TTreeNode* target, TNodeAttachMode mode);
    // Moves the selected node one place up or down among its siblings; a
    // top-level member (whose parent is the root) stays where it is.
    void MoveItem(TDirection direction);
    // Moves the node relative to the target with the attach mode of the
    // hit-test positions (HitTestAttachMode); keys stay as they are.
    void MoveItem(TTreeNode* node, TTreeNode* target, THitTests positions);
    // False for no node, and for the root with a warning.
    bool CanMoveItem(const TTreeNode* node);
    // Writes level, place in tree order and parent of every member node
    // whose stored ones differ, in one transaction; nothing unless the
    // project is checked in and the user may write.
    void Actualizing();

    // --- New members -------------------------------------------------------------------
    // Creates a member of the kind with a default name below the selected
    // node, opens the member dialog for it and deletes it again unless the
    // dialog ends with OK. The new key (also when deleted again); -1 when no
    // resource takes it.
    std::int32_t InsertMember(TMemberType kind);
    // Creates the FB instance (of the type named typeName) or the function
    // call (of the function or system FB type named name) below the selected
    // node; newMemberKey gets its key and is left alone when nothing is
    // created. A type not found is shown as the failure of an import. The
    // resource key is not used: the selected node's resource takes the new
    // member. The tree is not rebuilt.
    void InsertMember(TMemberType kind, const std::string& name, const std::string& typeName,
                      std::int32_t resourceKey, std::int32_t& newMemberKey);

private:
    // The resource that takes a new member below the node of the keys: the
    // node's own, or, when the project or a configuration is current, the
    // resource named by the configuration-resource row of the keys.
    std::int32_t TargetResource(std::int32_t configurationKey, std::int32_t resourceKey);
    // The flag variable of a new foreign FB type or function.
    void InsertFlagVariable(TMemberType kind, std::int32_t memberKey);

    // The configuration and resource rows of the CONFTYPES view, walked with
    // the tree's keys: the current row ends on the first pair of the node's
    // configuration and resource (any resource for -1) that the actual
    // project holds, or on the last row.
    bool PositionConfResOnly(const TMemberShip& keys);
    // Reads the actual-project view again after a rebuild and indexes it.
    void RefreshActualProjectIndex();
    // Puts the net-loaded mark on the node of LoadedNetMemberKey.
    void MarkLoadedNet();
    // The state images after a click: every node 0, then, with images,
    // what GetImages gives; only the nodes that show a state image or are
    // to show one are touched.
    void ShowClickStateImages(bool images);
    // Brings the index of the nodes that may show a state image up to date
    // with the tree's shape.
    void IndexStateNodes();

    TTreeNodes FItems;
    TTreeNode* FSelected = nullptr;
    TActualProjectIndex FActualProject;
    bool FActualProjectRead = false;
    // The nodes GetImages may give a state image, by the key that decides
    // it: nets by member key, resources and configurations by theirs.
    struct TStateNodeIndex {
        std::uint64_t Revision = 0;
        bool Built = false;
        std::unordered_multimap<std::int32_t, TTreeNode*> Nets, Resources, Configurations;
    };
    TStateNodeIndex FStateNodes;
};

}  // namespace zelk
