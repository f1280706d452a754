/*
 * Fills the tree with one node per row of the project tree query, below a root node, and keeps
 * selection, state images and the data module's configuration and resource rows in step with it.
 * BuildTree replaces all nodes, so the selection is carried across by absolute index and node
 * pointers from before are dead. A click runs through NavigateActualProject, which looks the
 * node's keys up in an index of the actual project, positions the configuration and resource rows,
 * and then sets the state images. A double click opens the member dialog and ends in a rebuild.
 * Two caches follow the tree: BuildTree marks the actual-project index as unread, and the state
 * node index compares the shape revision.
 */
#include "projectui/tree/project_tree.h"

#include "projectdb/db_zelk_data.h"
#include "projectdb/records/project_tree_record.h"
#include "shared/box_text.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"

#include <optional>

namespace zelk {

namespace {

constexpr char NodeNotFound[] = "[Warning] Selected Project Node Not Found... ";
constexpr char NoDescription[] = "no Description";
// Every configuration and resource pair of the CONFTYPES view, in key order.
// Restores the statement of the configuration and resource view, closed, on
// every way out of a click.
class TConfResRestore {
public:
    // The statement is copied here, so the object must be constructed before the caller puts
    // another statement into the data set.
    explicit TConfResRestore(TProjectDataSet& dataSet)
        : FDataSet(dataSet), FStatement(dataSet.SelectSQL()) {}
    ~TConfResRestore() {
        FDataSet.Close();
        FDataSet.SetSelectSQL(FStatement);
    }
    TConfResRestore(const TConfResRestore&) = delete;
    TConfResRestore& operator=(const TConfResRestore&) = delete;

private:
    TProjectDataSet& FDataSet;
    std::string FStatement;
};

}  // namespace

// --- TActualProjectIndex -------------------------------------------------------------

std::size_t TActualProjectIndex::THash::operator()(const TKey& key) const {
    // Multiplication binds tighter than the exclusive or, so each step is (h * 1000003) ^ next.
    // The keys thus count by position: (1, 2, 3) and (2, 1, 3) mix differently. Overflow just
    // wraps, and equal hashes are told apart by the key comparison.
    std::size_t h = std::hash<std::int32_t>()(key.Configuration);
    h = h * 1000003u ^ std::hash<std::int32_t>()(key.Resource);
    return h * 1000003u ^ std::hash<std::int32_t>()(key.Member);
}

void TActualProjectIndex::Add(std::int32_t configurationKey, std::int32_t resourceKey,
                              std::int32_t memberKey) {
    // Each row also answers the look-ups that leave resource or member open.
    FKeys.insert({configurationKey, resourceKey, memberKey});
    // For the row (2, 5, 9) the set holds (2, 5, 9), (2, -1, 9), (2, 5, -1) and (2, -1, -1).
    // Further rows of configuration 2 repeat some of these and the set drops the repeats, so Size
    // counts distinct keys, not rows.
    FKeys.insert({configurationKey, -1, memberKey});
    FKeys.insert({configurationKey, resourceKey, -1});
    FKeys.insert({configurationKey, -1, -1});
}

bool TActualProjectIndex::Contains(std::int32_t configurationKey, std::int32_t resourceKey,
                                   std::int32_t memberKey) const {
    // An exact look-up: -1 works as a wildcard only because Add stored such keys. The
    // configuration has no wildcard form.
    return FKeys.contains({configurationKey, resourceKey, memberKey});
}

// --- TZelkProjectTree ----------------------------------------------------------------

TZelkProjectTree::TZelkProjectTree(TDBZelkData* dataModule) : TDataModuleRef(dataModule) {
    KindImageIndex.fill(TTreeNode::NoImage);
}

void TZelkProjectTree::SetSelected(TTreeNode* node) {
    if (FSelected == node)
        return;
    FSelected = node;
    if (OnSelectionChanged)
        OnSelectionChanged(node);
}

void TZelkProjectTree::DoOnStatusInformation(TProjectMsgFlags kind, const std::string& text) {
    if (OnStatusInformation)
        OnStatusInformation(kind, text);
}

// --- Building --------------------------------------------------------------------------

TTreeNode* TZelkProjectTree::InsertProjectNode() {
    TTreeNode* root =
        FItems.AddChild(nullptr, GetDataModule().AliasName,
                        std::make_unique<TMemberShip>(-1, -1, -1, etProjectRoot));
    SetImageIndex(root, etProjectRoot);
    return root;
}

TTreeNode* TZelkProjectTree::InsertMemberNode(TTreeNode* parent, const std::string& text,
                                              std::unique_ptr<TMemberShip> data) {
    // The kind is read before the move below, which leaves data empty.
    const TMemberType kind = data ? data->MemberType : etNotSpecified;
    TTreeNode* node = FItems.AddChild(parent, text, std::move(data));
    SetImageIndex(node, kind);
    return node;
}

void TZelkProjectTree::BuildTree() {
    TDBZelkData& data = GetDataModule();
    // Taken before Clear destroys the node FSelected points to. The place is kept, not the key, so
    // a row added or removed further up lets a different node be selected afterwards.
    const int selectedIndex = FSelected ? FSelected->AbsoluteIndex() : -1;
    // The mark lives on the nodes and goes with them, so whether there was one has to be found out
    // now.
    const bool netMarked = GraphLoadedIndex() != -1;
    // The next click reads the actual-project view again instead of using keys from before the
    // rebuild.
    FActualProjectRead = false;

    // The tree shows what the other users stored too.
    data.RefreshSnapshot();
    TProjectDataSet& query = data.Q_ProjectTree();
    TTreeNode* selected = nullptr;
    FItems.BeginReset();
    FSelected = nullptr;
    // Runs after success and after failure, so that BeginReset is matched by EndReset and the
    // query is closed on both ways out.
    const auto finish = [&] {
        query.Close();
        if (netMarked)
            MarkLoadedNet();
        FItems.EndReset();
        // SetSelected ignores a node equal to the current one. Starting from nullptr makes it
        // report the new node even if that was allocated at the old node's address; with nothing
        // to select, no event is raised.
        FSelected = nullptr;
        SetSelected(selected);
    };
    try {
        FItems.Clear();
        TTreeNode* root = InsertProjectNode();
        if (selectedIndex == 0)
            selected = root;
        TBusyCursor busy;
        query.Close();
        query.Open();
        // The rows must come in tree order, since a row's parent is derived from the level of the
        // row before. After levels 1, 2, 3 a row of level 1 climbs 3 - 1 + 1 = 3 steps from the
        // last node and reaches the root; a second row of level 3 climbs one step and becomes a
        // sibling. A deeper row climbs none and hangs below the previous one.
        int previousLevel = 0;
        TTreeNode* parent = root;
        for (query.First(); !query.Eof(); query.Next()) {
            const TProjectTreeRow row = ReadProjectTreeRow(query);
            const int level = row.Level;
            std::string description = row.Description;
            if (description.empty())
                description = NoDescription;
            // Back up to the parent of the row's level; never above the root.
            if (previousLevel >= level)
                for (int up = previousLevel - level + 1; up > 0 && parent != root; --up)
                    parent = parent->Parent();
            auto keys = std::make_unique<TMemberShip>(row.ConfigurationKey, row.ResourceKey,
                                                      row.MemberKey, row.Type());
            TTreeNode* node = InsertMemberNode(
                parent, Format("%s (%s)", row.Name, description), std::move(keys));
            parent = node;
            // Nodes are added in tree order, so the newest has absolute index Count() - 1. With
            // selectedIndex 4 the fifth node matches, the root included. For -1 the count would
            // have to be 0, so nothing matches, and a tree that became shorter ends with no
            // selection.
            if (FItems.Count() == selectedIndex + 1)
                selected = node;
            previousLevel = level;
        }
    } catch (...) {
        // The nodes read before the failure stay in the tree; the error goes on to the caller only
        // after the reset has ended.
        finish();
        throw;
    }
    finish();
}

std::unique_ptr<TStringList> TZelkProjectTree::GetNodesTextAsList() const {
    auto list = std::make_unique<TStringList>();
    for (int i = 0; i < FItems.Count(); ++i)
        list->Add(FItems.Item(i)->Text());
    return list;
}

// --- Selected node ---------------------------------------------------------------------

void TZelkProjectTree::GetPosAndKeysOfSelectedNode(std::int32_t& level,
                                                   std::int32_t& absoluteIndex,
                                                   std::int32_t& memberKey,
                                                   std::int32_t& resourceKey,
                                                   std::int32_t& configurationKey) {
    // Set first, so the caller gets defined values on each way out.
    level = absoluteIndex = memberKey = resourceKey = configurationKey = -1;
    if (!FSelected) {
        if (HasDataModule())
            GetDataModule().DoOnMessages(flWarning, NodeNotFound, this);
        return;
    }
    level = FSelected->Level();
    absoluteIndex = FSelected->AbsoluteIndex();
    if (const TMemberShip* keys = FSelected->Data()) {
        memberKey = keys->MemberKey;
        resourceKey = keys->ResourceKey;
        configurationKey = keys->ConfigurationKey;
    }
}

TMemberType TZelkProjectTree::GetType(const TTreeNode* node) {
    const TMemberShip* keys = MemberShipOfNode(node);
    return keys ? keys->MemberType : etNotSpecified;
}

TMemberType TZelkProjectTree::GetSelectedType() const { return GetType(FSelected); }

TMemberType TZelkProjectTree::GetSelectedSiblingType() const {
    return FSelected ? GetType(FSelected->GetPrevSibling()) : etNotSpecified;
}

std::int32_t TZelkProjectTree::GetParentIDofSelectedNode() const {
    // A child of the root also gives -1, because the root's own member key is -1.
    const TMemberShip* keys = FSelected ? MemberShipOfNode(FSelected->Parent()) : nullptr;
    return keys ? keys->MemberKey : -1;
}

TMemberShip* TZelkProjectTree::GetSelectedMemberShips() const {
    return MemberShipOfNode(FSelected);
}

TMemberShip* TZelkProjectTree::GetMemberShips(int absoluteIndex) const {
    return MemberShipOfNode(FItems.Item(absoluteIndex));
}

TMemberShip* TZelkProjectTree::MemberShipOfNode(const TTreeNode* node) {
    return node ? node->Data() : nullptr;
}

bool TZelkProjectTree::SelectedNodeHasChild() const {
    if (!FSelected)
        return false;
    // In tree order a first child directly follows its parent, so looking at one node is enough.
    const TTreeNode* next = FItems.Item(FSelected->AbsoluteIndex() + 1);
    return next && next->Parent() == FSelected;
}

// --- State images ----------------------------------------------------------------------

int TZelkProjectTree::GraphLoadedIndex() const {
    for (int i = 0; i < FItems.Count(); ++i)
        if (FItems.Item(i)->StateIndex() == NetLoadedStateIndex)
            return i;
    return -1;
}

void TZelkProjectTree::SetPrapGrapLoaded(int absoluteIndex) {
    if (TTreeNode* node = FItems.Item(absoluteIndex))
        node->SetStateIndex(NetLoadedStateIndex);
}

void TZelkProjectTree::MarkLoadedNet() {
    for (int i = 0; i < FItems.Count(); ++i) {
        TTreeNode* node = FItems.Item(i);
        const TMemberShip* keys = node->Data();
        // Only the first matching node is marked, whereas a click marks each node with that key.
        if (keys && keys->MemberType == etTypePrapFB && keys->MemberKey == LoadedNetMemberKey) {
            node->SetStateIndex(NetLoadedStateIndex);
            return;
        }
    }
}

void TZelkProjectTree::ChangeStateImages() {
    TTreeNodesUpdate update(FItems);
    for (int i = 0; i < FItems.Count(); ++i)
        GetImages(FItems.Item(i));
}

void TZelkProjectTree::GetImages(TTreeNode* node) {
    const TMemberShip* keys = MemberShipOfNode(node);
    if (!keys)
        return;
    switch (keys->MemberType) {
    case etTypePrapFB:
        node->SetStateIndex(keys->MemberKey == LoadedNetMemberKey ? NetLoadedStateIndex : 0);
        break;
    case etResource:
        node->SetStateIndex(keys->ResourceKey == GetDataModule().Sets().CurrentResID ? CurrentStateIndex
                                                                              : 0);
        break;
    case etconfiguration:
        if (keys->ConfigurationKey == GetDataModule().Sets().CurrentConfID)
            node->SetStateIndex(CurrentStateIndex);
        break;
    default:
        break;
    }
}

void TZelkProjectTree::SetImageIndex(TTreeNode* node, TMemberType kind) {
    // The kind is used as an array index, so a value past the end of KindImageIndex leaves the
    // node's image alone.
    if (node && kind != etNotSpecified && kind < KindImageIndex.size())
        node->SetImageIndex(KindImageIndex[kind]);
}

// --- Clicks ----------------------------------------------------------------------------

void TZelkProjectTree::RefreshActualProjectIndex() {
    TDBZelkData& data = GetDataModule();
    // Both conditions are needed: a rebuild clears the flag, and the view may have been closed
    // while the flag was still set.
    if (FActualProjectRead && data.Q_ViewActualproject().Active())
        return;
    data.ReadViewActualproject();
    FActualProject.Clear();
    for (const TActualProjectRow& row : data.Members().ActualProjectRows())
        FActualProject.Add(row.ConfigurationKey, row.ResourceKey, row.MemberKey);
    // Set last, so that a read that fails after a rebuild is tried again at the next click.
    FActualProjectRead = true;
}

bool TZelkProjectTree::PositionConfResOnly(const TMemberShip& keys) {
    TProjectDataSet& confRes = GetDataModule().Q_ConfResOnly();
    // The member key counts only here; the walk below compares configuration and resource. Keys
    // (2, -1, -1) stop at the first pair of configuration 2, whatever its resource.
    if (FActualProject.Contains(keys.ConfigurationKey, keys.ResourceKey, keys.MemberKey)) {
        for (confRes.First(); !confRes.Eof(); confRes.Next()) {
            const TConfResRow pair = ReadConfResRow(confRes);
            if (pair.ConfigurationKey == keys.ConfigurationKey &&
                (keys.ResourceKey == -1 || pair.ResourceKey == keys.ResourceKey))
                return true;
        }
    }
    confRes.Last();
    return false;
}

void TZelkProjectTree::NavigateActualProject() {
    TDBZelkData& data = GetDataModule();
    if (!data.CheckIn() || !FSelected)
        return;
    TTreeNodesUpdate update(FItems);
    bool images = false;
    try {
        TProjectDataSet& confRes = data.Q_ConfResOnly();
        // Its scope is the try block: the old statement is back before the state images are set,
        // and on an exception before the handler runs.
        TConfResRestore restore(confRes);
        SelectAllConfResPairs(confRes);
        // Clicks follow each other quickly: the statement stays prepared.
        confRes.SetKeepPrepared(true);
        confRes.Open();
        RefreshActualProjectIndex();
        confRes.First();
        const TMemberShip* keys = FSelected->Data();
        // The root and a node without keys skip the search, so the first pair stays current and
        // the images are shown. For other nodes the images depend on the pair being found.
        images = FSelected->AbsoluteIndex() == 0 || !keys || PositionConfResOnly(*keys);
    } catch (...) {
        ShowClickStateImages(false);
        throw;
    }
    ShowClickStateImages(images);
}

void TZelkProjectTree::IndexStateNodes() {
    TStateNodeIndex& index = FStateNodes;
    // The maps hold bare node pointers, which may be used only while the tree's shape is
    // unchanged. Built is checked as well because the initial revision 0 could equal the tree's
    // own.
    if (index.Built && index.Revision == FItems.ShapeRevision())
        return;
    index.Nets.clear();
    index.Resources.clear();
    index.Configurations.clear();
    for (int i = 0; i < FItems.Count(); ++i) {
        TTreeNode* node = FItems.Item(i);
        const TMemberShip* keys = MemberShipOfNode(node);
        if (!keys)
            continue;
        switch (keys->MemberType) {
        case etTypePrapFB:
            index.Nets.emplace(keys->MemberKey, node);
            break;
        case etResource:
            index.Resources.emplace(keys->ResourceKey, node);
            break;
        case etconfiguration:
            index.Configurations.emplace(keys->ConfigurationKey, node);
            break;
        default:
            break;
        }
    }
    // Recorded only after the maps are full, so a walk broken off by an exception is repeated next
    // time.
    index.Revision = FItems.ShapeRevision();
    index.Built = true;
}

void TZelkProjectTree::ShowClickStateImages(bool images) {
    // Every node to 0 first: the nodes showing nothing already stay as they
    // are.
    const std::vector<TTreeNode*> stated(FItems.StatedNodes().begin(), FItems.StatedNodes().end());
    // Walks a copy, so that changes SetStateIndex makes to the set of stated nodes cannot disturb
    // the loop.
    for (TTreeNode* node : stated)
        node->SetStateIndex(0);
    if (!images)
        return;
    IndexStateNodes();
    const TDBZelkData& data = GetDataModule();
    const auto mark = [](const std::unordered_multimap<std::int32_t, TTreeNode*>& nodes,
                         std::int32_t key, std::int32_t state) {
        // Several nodes can share a key, and all of them get the state. A key without nodes gives
        // an empty range and marks nothing.
        const auto [first, last] = nodes.equal_range(key);
        for (auto it = first; it != last; ++it)
            it->second->SetStateIndex(state);
    };
    mark(FStateNodes.Nets, LoadedNetMemberKey, NetLoadedStateIndex);
    mark(FStateNodes.Resources, data.Sets().CurrentResID, CurrentStateIndex);
    mark(FStateNodes.Configurations, data.Sets().CurrentConfID, CurrentStateIndex);
}

void TZelkProjectTree::DoOnDblClick() {
    TDBZelkData& data = GetDataModule();
    std::int32_t level, index, memberKey, resourceKey, configurationKey;
    GetPosAndKeysOfSelectedNode(level, index, memberKey, resourceKey, configurationKey);
    // True for no selection and for the root. Beyond this point FSelected is set and needs no
    // further check.
    if (memberKey == -1 && resourceKey == -1 && configurationKey == -1)
        return;
    TTreeNode* node = FSelected;
    // The open image set next overwrites the net-loaded mark, so it is remembered for the way out.
    const bool netLoaded = node->StateIndex() == NetLoadedStateIndex;
    node->SetStateIndex(OpenStateIndex);

    const auto finish = [&] {
        Globals().MultipleVars.reset();
        // The dialog may have rebuilt the tree: the node is found again by its
        // place.
        TTreeNode* again = FItems.Item(index);
        // Selection and mark must be put back before BuildTree, which takes the place to reselect
        // from FSelected and renews the net-loaded mark only when it finds one in the old tree.
        SetSelected(again);
        if (again)
            again->SetStateIndex(netLoaded ? NetLoadedStateIndex : TTreeNode::NoImage);
        BuildTree();
        DragArmed = false;
    };
    try {
        // A transaction that is already running is used for the dialog as it is.
        if (!data.InTransaction())
            data.Transaction();
        // The dialog's result is not looked at: the tree is rebuilt after Cancel too, and even
        // when no dialog is set.
        if (ShowMemberDialog)
            ShowMemberDialog({data, memberKey, resourceKey, GetParentIDofSelectedNode(),
                              configurationKey, false,
                              [this](TProjectMsgFlags kind, const std::string& text) {
                                  DoOnStatusInformation(kind, text);
                              }});
        // The pointer refers to the global list that finish releases, so the message has to be
        // shown before finish runs.
        const TStringList* multiple = Globals().MultipleVars.get();
        if (multiple && multiple->Count() > 0) {
            std::string name;
            data.Members().GetMemberNameByIndx(memberKey, name);
            MessageDlg("Please check the necessity of some multiple variables on No (=ACCESS "
                       "KEY )\n\rby VIEW | Variables and Member \"" +
                           name + "\":" + BoxLineBreak + BoxLineBreak + multiple->Text(),
                       mtCustom, mbOKOnly());
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TZelkProjectTree::DoOnGetSelectedIndex(TTreeNode* node) {
    if (node)
        node->SetSelectedIndex(node->ImageIndex());
    // Raised for a null node as well, so the host can update its actions when nothing is selected.
    if (OnActivateZelkAction)
        OnActivateZelkAction(this);
}

}  // namespace zelk
