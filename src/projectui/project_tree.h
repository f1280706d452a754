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
#include "projectui/member_ship.h"
#include "projectui/tree_nodes.h"
#include "shared/domain_enums.h"
#include "shared/io_const.h"
#include "shared/string_list.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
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

// Shows the member dialog modally and returns when it is closed; an
// exception it raises reaches the caller of the double click after the tree
// has tidied up.
using TShowMemberDialog = std::function<void(const TMemberDialogArgs& args)>;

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
    // A drag may start; a double click clears it.
    bool DragArmed = false;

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

private:
    // The configuration and resource rows of the CONFTYPES view, walked with
    // the tree's keys: the current row ends on the first pair of the node's
    // configuration and resource (any resource for -1) that the actual
    // project holds, or on the last row.
    bool PositionConfResOnly(const TMemberShip& keys);
    // Reads the actual-project view again after a rebuild and indexes it.
    void RefreshActualProjectIndex();
    // Puts the net-loaded mark on the node of LoadedNetMemberKey.
    void MarkLoadedNet();

    TTreeNodes FItems;
    TTreeNode* FSelected = nullptr;
    TActualProjectIndex FActualProject;
    bool FActualProjectRead = false;
};

}  // namespace zelk
