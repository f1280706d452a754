/*
 * Links the drawing panel and the net interface to the project database, so that the net of the
 * selected tree member can be loaded, edited, stored and closed. The constructor hangs handlers on
 * the design manager, its panel and its interface, and the destructor takes them off again.
 * Commands arrive by name in ExecuteAction, while mouse and hint events record an object in
 * FDataAccessObject, which the data access dialog, the hint text and the object commands read
 * later. The keys held in the design manager say which member the net belongs to, and its
 * NetChanged flag decides whether leaving the net asks first.
 */
#include "manager/net_commands.h"

#include "manager/design_manager.h"
#include "netmodel/net_data_field_graph.h"
#include "neteditor/net_panel.h"
#include "projectdb/work_query.h"
#include "projectui/tree/project_tree.h"
#include "projectui/formula/start_formula.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/controller/inter_field.h"
#include "shared/interaction/user_interaction.h"

#include <filesystem>
#include <cstdlib>
#include <map>

namespace zelk {

namespace {

// Accepts null, so callers can pass the object of a click or hint unchecked; an initial operation
// counts as an operation too.
bool IsOperation(const TInterField* field) {
    return field != nullptr &&
           (field->FieldType() == ft_Initial_Operation || field->FieldType() == ft_Operation);
}

bool IsCondition(const TInterField* field) {
    return field != nullptr && field->FieldType() == ft_Condition;
}

// Restores the project's lock mode on every way out.
class TLockModeKeeper {
public:
    // Takes the mode in force at construction, so it has to be created before the first
    // SetLockMode whose effect is to be undone.
    explicit TLockModeKeeper(TDBZelkData& data) : FData(data), FMode(data.GetLockMode()) {}
    ~TLockModeKeeper() { FData.SetLockMode(FMode); }
    TLockModeKeeper(const TLockModeKeeper&) = delete;
    TLockModeKeeper& operator=(const TLockModeKeeper&) = delete;

private:
    TDBZelkData& FData;
    TDBLockMode FMode;
};

}  // namespace

// Every handler captures this, and the design manager is used again in the destructor, so it has
// to outlive this object. FView is tested when an event arrives, not here, so the handlers also
// work while no view is set.
TNetCommands::TNetCommands(TDesignManager& design) : FDesign(design) {
    FDesign.CanLeaveCurrentNet = [this] { return CanLeaveCurrentNet(); };
    FDesign.GraphSave1Execute = [this] { GraphSave1Execute(); };
    TNetPanel& panel = FDesign.NetPanel1;
    panel.OnGraphIsChanged = [this](void*) { NetPanel1GraphIsChanged(); };
    panel.OnFindingsRenewed = [this](void*) {
        if (FView != nullptr)
            FView->RemoveNetFindings();
    };
    panel.OnHintInformation = [this](TInterField* object, TPoint, TGraphicNodeType kind,
                                     std::string& text) {
        NetPanel1HintInformation(object, kind, text);
    };
    panel.OnRightButtonDown = [this](TInterField* object, TPoint position, TGraphicTypes types,
                                     bool& accept, const bool forced) {
        NetPanel1RightButtonDown(object, position, types, accept, forced);
    };
    TNetInterface& net = FDesign.NetInterface1;
    net.OnStateChange = [this](void*) { NetInterface1StateChange(); };
    net.OnStatusInformation = [this](TGraphFlags kind, const std::string& text) {
        NetInterface1StatusInformation(kind, text);
    };
    net.OnDataChange = [this](TNetInterfaceState state, TInterField* field, bool& accept) {
        NetInterface1DataChange(state, field, accept);
    };
    net.OnUpdateData = [this](void* sender) { NetInterface1UpdateData(sender); };
}

// Clears each handler the constructor set. One left in place would call into a destroyed object at
// the next event of the panel or interface.
TNetCommands::~TNetCommands() {
    FDesign.CanLeaveCurrentNet = nullptr;
    FDesign.GraphSave1Execute = nullptr;
    FDesign.NetPanel1.OnGraphIsChanged = nullptr;
    FDesign.NetPanel1.OnFindingsRenewed = nullptr;
    FDesign.NetPanel1.OnHintInformation = nullptr;
    FDesign.NetPanel1.OnRightButtonDown = nullptr;
    FDesign.NetInterface1.OnStateChange = nullptr;
    FDesign.NetInterface1.OnStatusInformation = nullptr;
    FDesign.NetInterface1.OnDataChange = nullptr;
    FDesign.NetInterface1.OnUpdateData = nullptr;
}

void TNetCommands::SetEnabled(const std::string& name, bool enabled) {
    if (FView != nullptr)
        FView->SetItemEnabled(name, enabled);
}

// --- Net state ---------------------------------------------------------------------------

bool TNetCommands::CanLeaveCurrentNet() {
    // Besides asking, this rebinds the design manager to the selected node: on success the loaded
    // net's keys and name are those of the selection. Callers that still need the old values must
    // copy them before the call.
    TDesignManager& d = FDesign;
    // A changed net is never left without the question.
    if (d.NetChanged) {
        switch (MessageDlg(SaveLastGraphic, mtConfirmation, {mbNo, mbOK, mbCancel})) {
        case mrOk:
            // The save has to run before the keys are overwritten further down, because
            // StoreNetTexts writes to whatever member NetMemberKey names at that moment.
            if (d.DBZelkData.CheckIn())
                GraphSave1Execute();
            break;
        case mrNo:
            break;
        // Cancel, or any other way of closing the question, keeps the user on the net with the
        // keys untouched.
        default:
            return false;
        }
    }
    if (!d.DBZelkData.CheckIn())
        return true;
    std::int32_t level = -1, index = -1, member = -1, resource = -1, configuration = -1;
    d.ZelkTree.GetPosAndKeysOfSelectedNode(level, index, member, resource, configuration);
    // Without a selection, or on a node above level 3, leaving is allowed but the net keys stay as
    // they are.
    if (d.ZelkTree.Selected() == nullptr || level < 3)
        return true;
    // From here on the fields describe the selected member although its net has not been read. The
    // false returns below leave them partly overwritten, which is why GraphFileLoad1Execute puts
    // its saved copies back after a refusal.
    d.SetLoadedNetMember(member);
    d.NetResourceKey = resource;
    d.NetMemberName.clear();
    if (d.NetMemberKey == -1 || d.NetResourceKey == -1)
        return false;
    const std::optional<TMemberRecord> row = d.DBZelkData.Members().GetMembersByIndex(d.NetMemberKey);
    if (!row)
        return false;
    d.NetMemberName = TrimRight(row->Name);
    d.NetParentKey = row->ParentKey;
    const TMemberType type = row->Type();
    // For these two member types the change mark of the net just left is dropped here. For other
    // types it survives this call, and a load clears it once the new net has been read.
    if (type == etTypePrapFB || type == etInstanceFB)
        d.NetChanged = false;
    return true;
}

std::string TNetCommands::GetLocalWorkingFolder() {
    // A reference into the design manager, so a chosen folder is remembered for the next call and
    // a cancelled choice empties the stored one. A stored folder that no longer exists is asked
    // for again.
    std::string& folder = FDesign.LocalWorkingFolder;
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
        // A cancelled choice leaves no folder: an empty text must not turn
        // into the root folder by the separator below.
        folder = ChooseFolder ? ChooseFolder() : std::string();
        if (folder.empty())
            return {};
    }
    // Callers can append a file name directly: "C:/work" becomes "C:/work/", while a path already
    // ending in either kind of slash stays as it is.
    if (folder.back() != '\\' && folder.back() != '/')
        folder += '/';
    return folder;
}

// --- Commands --------------------------------------------------------------------------------

void TNetCommands::GraphFileLoad1Execute() {
    TDesignManager& d = FDesign;
    if (!d.DBZelkData.CheckIn())
        return;
    const TMemberShip* node = d.ZelkTree.GetSelectedMemberShips();
    if (node == nullptr)
        return;
    // The net as the other users stored it.
    d.DBZelkData.RefreshSnapshot();
    const std::optional<TMemberRecord> member =
        d.DBZelkData.Members().GetMembersByIndex(node->MemberKey);
    if (member) {
        // The resource's language is prepared ahead of reading the net, and only if the resource
        // itself is found in the database.
        const std::int32_t resource = member->ResourceKey;
        if (d.DBZelkData.Members().GetResourceQuery(resource))
            d.PrepareResourceLanguage(resource);
    }
    // Leaving the net records the selected member as the net's; a load
    // refused afterwards gives the net still shown its own member back, so
    // that saving it never writes another member's row.
    const std::int32_t shownKey = d.NetMemberKey, shownResource = d.NetResourceKey,
                       shownParent = d.NetParentKey;
    const std::string shownName = d.NetMemberName;
    const bool shownChanged = d.NetChanged;
    std::string folder;
    // The order of the tests matters: a missing member refuses before any question is put, and the
    // folder is asked for only after the user has agreed to leave the current net.
    if (!member || !CanLeaveCurrentNet() ||
        (folder = GetLocalWorkingFolder()).empty() ||
        !std::filesystem::is_directory(folder)) {
        // The loaded member is set back through SetLoadedNetMember, and only when
        // CanLeaveCurrentNet really moved it; the other fields are plain values and are simply
        // written back.
        if (d.NetMemberKey != shownKey)
            d.SetLoadedNetMember(shownKey);
        d.NetResourceKey = shownResource;
        d.NetParentKey = shownParent;
        d.NetMemberName = shownName;
        d.NetChanged = shownChanged;
        d.ProjectMessage(flError, LoadingNotAllowed, nullptr, -1);
        return;
    }
    TBusyCursor busy;
    TNetPanel& panel = d.NetPanel1;
    // The findings of the net shown before are no longer the shown net's.
    if (FView != nullptr)
        FView->RemoveNetFindings();
    panel.ClearGraphicPanel();
    if (member->SourcesNull)
        d.AddMessage(flWarning, PrapNotExists);
    panel.SetHint(member->Description);
    panel.Printing().SetProjectTerm(member->Name);
    TStringList graphic;
    d.DBZelkData.MemberTexts().GetGraphicfile(d.NetMemberKey, graphic);
    // A stored drawing decides how the structure is read: with one, the document gets it first and
    // the graph is read with flRedraw; an empty one leaves flBuild. SetPlexorFile must therefore
    // come before ReadDataFieldGraph.
    TGraphFlags flag = flBuild;
    if (graphic.Count() > 0) {
        panel.Document().SetPlexorFile(&graphic);
        flag = flRedraw;
    }
    TStringList structure;
    d.DBZelkData.MemberTexts().GetStructurefile(node->MemberKey, structure);
    TNetDataFieldGraph& model = *d.NetInterface1.DataFieldGraph();
    // The old model is emptied before the stored lines are assigned and parsed. NetChanged is
    // reset only after the parsing, since a state change or status message raised meanwhile would
    // set it through the handlers below.
    model.Clear();
    model.Assign(structure);
    model.ReadDataFieldGraph(flag);
    // The net as read is the one stored: reading it is no change.
    d.NetChanged = false;
    if (FView != nullptr) {
        FView->ShowChartsPage();
        FView->ClearNetStatus();
    }
}

// Returns true only when both texts were written. The lock mode is lmUnlocked afterwards, whatever
// it was before, so GraphSave1Execute wraps the call in a TLockModeKeeper.
bool TNetCommands::StoreNetTexts(const TStringList& graphic, const TStringList& structure) {
    TDBZelkData& data = FDesign.DBZelkData;
    // Both writes in one transaction, committed only when both succeeded.
    data.SetLockMode(lmUnlocked);
    data.SetLockMode(lmUser);
    bool stored = false;
    {
        TSavepoint both(data.Transaction());
        // The structure is not attempted when the graphic fails, and the rollback then takes back
        // whatever was written, so drawing and structure in the database always belong to the same
        // save.
        stored = data.MemberTexts().SetGraphicfile(FDesign.NetMemberKey, graphic) &&
                 data.MemberTexts().SetStructurefile(FDesign.NetMemberKey, structure);
        if (stored)
            both.Release();
        else
            both.Rollback();
    }
    // The savepoint is closed by the inner block before the user lock is given up here; ending it
    // later would leave the decision about both writes outside the lock.
    data.SetLockMode(lmUnlocked);
    return stored;
}

void TNetCommands::GraphSave1Execute() {
    TDesignManager& d = FDesign;
    TBusyCursor busy;
    {
        // Stands outside the try, so the lock mode is restored after a normal store and also after
        // the catch has reported an exception.
        TLockModeKeeper keeper(d.DBZelkData);
        try {
            TNetPanel& panel = d.NetPanel1;
            // The steps build on each other: the panel stores its data, the plexor text is taken
            // from the document, and GraphInterfaceSave1 carries the drawing into the model. Only
            // then are the check result and the model's lines current enough to store.
            panel.StoreData();
            TStringList graphic;
            panel.Document().GetPlexorFile(&graphic);
            ExecuteAction("GraphInterfaceSave1");
            TNetDataFieldGraph& model = *d.NetInterface1.DataFieldGraph();
            model.SetNetChecked(panel.ModelLink().GetGraphIsCorrect());
            if (!StoreNetTexts(graphic, model.Lines()))
                d.AddMessage(flError, Format(NetNotStored, d.NetMemberName));
        } catch (const std::exception& e) {
            d.AddMessage(flError, Format(NetNotStored, d.NetMemberName) + " " + e.what());
        }
    }
    SetEnabled("GraphUpDateNet1", false);
}

void TNetCommands::actPrapCloseExecute() {
    TDesignManager& d = FDesign;
    const TMemberShip* node = d.ZelkTree.GetSelectedMemberShips();
    // Does nothing unless the selected node is the member whose net is shown. CanLeaveCurrentNet
    // is tested last because it may ask the user and save, which should not happen for some other
    // node.
    if (node == nullptr || node->MemberKey != d.NetMemberKey || !CanLeaveCurrentNet())
        return;
    d.NetMemberName.clear();
    d.SetLoadedNetMember(-1);
    d.NetResourceKey = -1;
    d.NetChanged = false;
    d.NetPanel1.ClearGraphicPanel();
    if (FView != nullptr)
        FView->ClearNetStatus();
}

void TNetCommands::actClearGraphicPanelExecute() { FDesign.NetPanel1.ClearGraphicPanel(); }

// Returns true for each name it knows, even if the command had nothing to act on, and false only
// for an unknown name.
bool TNetCommands::ExecuteAction(const std::string& name) {
    TDesignManager& d = FDesign;
    TNetPanel& panel = d.NetPanel1;
    using TRun = void (*)(TNetCommands&, TNetPanel&);
    // Commands that are a plain call on the panel sit in this table, which is built once at the
    // first call. Its lambdas must stay without captures to convert to TRun, so they get the
    // commands object and the panel as arguments.
    static const std::map<std::string, TRun> plain = {
        {"Graph25Zoom1", [](TNetCommands&, TNetPanel& p) { p.Tools().Resize25(); }},
        {"Graph50Zoom1", [](TNetCommands&, TNetPanel& p) { p.Tools().Resize50(); }},
        {"Graph75Zoom1", [](TNetCommands&, TNetPanel& p) { p.Tools().Resize75(); }},
        {"Graph100Zoom1", [](TNetCommands&, TNetPanel& p) { p.Tools().Resize100(); }},
        {"Graph150Zoom1", [](TNetCommands&, TNetPanel& p) { p.Tools().Resize150(); }},
        {"Graph200Zoom1", [](TNetCommands&, TNetPanel& p) { p.Tools().Resize200(); }},
        {"GraphConfiguration1", [](TNetCommands&, TNetPanel& p) { p.Tools().KonfiEdit(); }},
        {"GraphCopy2Clip1", [](TNetCommands&, TNetPanel& p) { p.Copy2ClipBoard(); }},
        {"GraphEditor1", [](TNetCommands&, TNetPanel& p) { p.Tools().ElementEditor(); }},
        {"GraphInterfaceSave1",
         [](TNetCommands&, TNetPanel& p) {
             p.ModelLink().GraphicNet2IntModel();
             p.ModelLink().StoreInterface();
         }},
        {"GraphInterfaceLoad1",
         [](TNetCommands&, TNetPanel& p) {
             if (p.GetNetInterface() != nullptr)
                 p.LoadInterfaceList(p.GetNetInterface()->DataFieldGraph());
         }},
        {"GraphMemoryLoad1", [](TNetCommands&, TNetPanel& p) { p.RetrieveData(); }},
        {"GraphUpDateNet1", [](TNetCommands&, TNetPanel& p) { p.UpDateData(); }},
        {"GraphEdgeDelete1", [](TNetCommands&, TNetPanel& p) { p.Tools().Edits().KillLine(); }},
        {"GraphEdgeKindChange1", [](TNetCommands&, TNetPanel& p) { p.Tools().Edits().ChangeKindOfEdge(); }},
        {"GraphKillAllNodes1", [](TNetCommands&, TNetPanel& p) { p.Tools().Edits().KillAllNodes(); }},
        {"GraphNodeDelete1", [](TNetCommands&, TNetPanel& p) { p.Tools().Edits().KillNode(); }},
        {"GraphNodeInsert1", [](TNetCommands&, TNetPanel& p) { p.Tools().Edits().InsertNode(); }},
        {"GraphConnectorConnect1", [](TNetCommands&, TNetPanel& p) { p.Tools().Edits().ConnectConnector(); }},
        {"GraphRouteInformation1", [](TNetCommands&, TNetPanel& p) { p.ModelLink().GetOperationInfo(); }},
        {"GraphDataAccess1",
         [](TNetCommands& c, TNetPanel& p) {
             if (c.DataAccessObject() != nullptr)
                 p.ModelLink().DataAccess(c.DataAccessObject());
         }},
    };
    if (const auto found = plain.find(name); found != plain.end()) {
        found->second(*this, panel);
        return true;
    }
    if (name == "GraphConnectorDisconnect1") {
        panel.Tools().Edits().KillConnection();
    } else if (name == "GraphDataAncestorChange1") {
        // Takes its two numbers from members, not parameters: popDataAccessClick has to fill
        // OldAncestor and NewAncestor before it runs this command.
        panel.ModelLink().ChangeAncestor(OldAncestor, NewAncestor);
    } else if (name == "GraphSave1") {
        GraphSave1Execute();
    } else if (name == "GraphFileLoad1") {
        GraphFileLoad1Execute();
    } else if (name == "GraphCheck1") {
        if (FView != nullptr)
            FView->ClearMessages();
        panel.ModelLink().CheckGraph();
    } else if (name == "GraphInfo1") {
        OrderInformationExecute();
    } else if (name == "GraphPrint1") {
        panel.SetLogoTerm(NetLogoTerm);
        if (PrintNet)
            PrintNet();
    } else if (name == "GraphFileDelete1") {
        panel.ClearGraphicPanel();
        d.NetChanged = false;
    } else if (name == "GraphObjectAdjective1") {
        TInterField* object = FDataAccessObject;
        if (IsOperation(object)) {
            d.AddMessage(flWarning, ChangingInitialOperation + object->GetIDAsString());
            // The panel retypes the drawn operation and the model alike, so
            // that the net check, the store and the build all see it.
            panel.ModelLink().SetObjectAdjective(object);
        } else if (IsCondition(object)) {
            d.AddMessage(flWarning, ForConditionsNotDefined);
        }
    } else if (name == "GraphObjectDelete1") {
        // The global flag ObjectToDelete carries the answer back. When popDataAccessClick leaves
        // it false, the object is removed from the drawing here; while it is true the object
        // stays.
        popDataAccessClick(true);
        if (!Globals().ObjectToDelete)
            panel.Tools().Edits().KillObject();
    } else {
        return false;
    }
    return true;
}

// --- Events -------------------------------------------------------------------------------------

void TNetCommands::NetPanel1GraphIsChanged() { SetEnabled("GraphUpDateNet1", true); }

void TNetCommands::NetInterface1StateChange() {
    switch (FDesign.NetInterface1.State()) {
    case piChange:
    case piUpDate:
    case piDelete:
    case piInsert:
        FDesign.NetChanged = true;
        break;
    default:
        break;
    }
}

// A status message counts as a change of the net, whatever its kind. The cast keeps the number of
// the kind, so TGraphFlags and TProjectMsgFlags have to agree in their values.
void TNetCommands::NetInterface1StatusInformation(TGraphFlags kind, const std::string& text) {
    FDesign.NetChanged = true;
    FDesign.ProjectMessage(static_cast<TProjectMsgFlags>(kind), text, &FDesign.NetInterface1,
                           -1);
}

void TNetCommands::NetInterface1DataChange(TNetInterfaceState state, TInterField* field,
                                           bool& accept) {
    if (state == piOnline) {
        MessageDlg(OnlineChangeRefused, mtInformation, {mbOK});
        accept = false;
        return;
    }
    // Deleting a condition also deletes its process variable, found by the condition's ID as line
    // indicator; -1 means it has none. Deleting an operation touches no variables, and every state
    // except piOnline is accepted.
    if (state == piDelete && IsCondition(field)) {
        TDBZelkData& data = FDesign.DBZelkData;
        const std::int32_t key = data.Variables().GetVariablesIndxFromLineIndicator(
            FDesign.NetMemberKey, field->ID(), ltPVar);
        if (key != -1)
            data.Variables().DeleteVariables(key);
    }
    accept = true;
}

void TNetCommands::NetInterface1UpdateData(void* sender) {
    // Only a change reported by the net interface itself saves at once; updates in other states or
    // from other senders are ignored.
    if (sender == &FDesign.NetInterface1 && FDesign.NetInterface1.State() == piChange)
        GraphSave1Execute();
}

void TNetCommands::NetPanel1HintInformation(TInterField* object, TGraphicNodeType nodeType,
                                            std::string& text) {
    if (nodeType != gntTransition && nodeType != gntCondition)
        return;
    // Has to be set before DataAccessList runs, which reads the object from this member. The
    // incoming text serves as both filter and result; that works because the filter is no longer
    // needed when the result is assigned at the end.
    FDataAccessObject = object;
    if (FDesign.ShowHints)
        DataAccessList(text, text);
    else
        text = HintsDisabled;
}

void TNetCommands::ConnectorPopup(TPoint position) {
    SetEnabled("GraphConnectorConnect1", true);
    SetEnabled("GraphConnectorDisconnect1", true);
    SetEnabled("popObjectAdjective", false);
    SetEnabled("popDataAccess", false);
    if (FView != nullptr)
        FView->PopupNetMenu(npObject, position);
}

// Chooses the popup menu from the kinds under the cursor: npKante for an edge without an object,
// npObject for an object or connector, npHaupt for the background. With forcedAccess the data
// access dialog opens directly, and no menu is shown for the object. Nothing happens while no net
// is loaded in the tree.
void TNetCommands::NetPanel1RightButtonDown(TInterField* object, TPoint position,
                                            TGraphicTypes graphicTypes, bool& accept,
                                            bool forcedAccess) {
    accept = false;
    if (!FDesign.ZelkTree.GetPrapGraphLoaded())
        return;
    const bool edge = graphicTypes.Contains(gntEdge);
    const bool background = graphicTypes.Contains(gntNotSpecified);
    const bool connector = graphicTypes.Contains(gntConnector);
    if (edge && object == nullptr && FView != nullptr)
        FView->PopupNetMenu(npKante, position);
    bool objectPopup = false;
    if (!edge && !background) {
        FDataAccessObject = object;
        if (forcedAccess) {
            popDataAccessClick(false);
        } else if (object != nullptr) {
            // One menu serves operations, conditions and connectors, so its entries are switched
            // on each opening: the adjective for operations alone, data access for both, the
            // connector entries for neither.
            if (IsOperation(object)) {
                SetEnabled("GraphConnectorConnect1", false);
                SetEnabled("GraphConnectorDisconnect1", false);
                SetEnabled("popObjectAdjective", true);
                SetEnabled("popDataAccess", true);
            } else if (IsCondition(object)) {
                SetEnabled("GraphConnectorConnect1", false);
                SetEnabled("GraphConnectorDisconnect1", false);
                SetEnabled("popObjectAdjective", false);
                SetEnabled("popDataAccess", true);
            }
            if (FView != nullptr)
                FView->PopupNetMenu(npObject, position);
            // Keeps the last test of this method from opening a second menu. A connector that
            // comes together with gntEdge or gntNotSpecified skips this block, and the last test
            // then opens its menu.
            objectPopup = true;
        } else if (connector) {
            ConnectorPopup(position);
            objectPopup = true;
        }
    }
    if (background && object == nullptr) {
        SetEnabled("GraphConnectorConnect1", false);
        SetEnabled("GraphConnectorDisconnect1", false);
        if (FView != nullptr)
            FView->PopupNetMenu(npHaupt, position);
    }
    if (connector && object == nullptr && !objectPopup)
        ConnectorPopup(position);
}

void TNetCommands::PopupObjectPopup() { SetEnabled("GraphDataAccess1", true); }

// --- Data access --------------------------------------------------------------------------------

void TNetCommands::DataAccessList(const std::string& filter, std::string& text) {
    // An operation gives either one full description selected by the filter or, without a filter,
    // one line per linked variable. A condition gives the description of its process variables and
    // ignores the filter.
    TStringList lines;
    TDBZelkData& data = FDesign.DBZelkData;
    TInterField* object = FDataAccessObject;
    if (data.CheckIn() && object != nullptr) {
        if (IsOperation(object)) {
            const std::vector<TVariableRow> list =
                data.Variables().GetListVariables(FDesign.NetMemberKey, ltOVar);
            const TIntegerList& numbers = object->Numbers();
            if (numbers.Count() == 0) {
                lines.Add(NoOperationVariable);
            } else {
                for (const TVariableRow& variable : list) {
                    const std::int32_t n = variable.ListIndex.value_or(-1);
                    if (!filter.empty()) {
                        char* end = nullptr;
                        const long wanted = std::strtol(filter.c_str(), &end, 10);
                        // The filter must be a decimal number to its last character: "12" picks
                        // the variable with list index 12, while "12a" stops at the "a" and picks
                        // nothing. The operation's own numbers are not consulted here.
                        if (end != filter.c_str() && *end == '\0' && wanted == n)
                            AddVariableDescription(lines, ltOVar, variable);
                        continue;
                    }
                    // Without a filter the variables are matched with the operation's numbers: for
                    // numbers 3 and 5 and variables 3, 5 and 7 the lines are those of 3 and 5, in
                    // the order of the variable list.
                    for (int i = 0; i < numbers.Count(); ++i)
                        if (numbers.GetValue(i) == n)
                            lines.Add(std::to_string(n) + ": " + variable.Comment);
                }
            }
        } else if (IsCondition(object)) {
            for (const TVariableRow& variable :
                 data.Variables().GetListVariables(FDesign.NetMemberKey, ltPVar))
                if (variable.ListIndex.value_or(-1) == object->ID())
                    AddVariableDescription(lines, ltPVar, variable);
        }
    }
    text = lines.Text();
}

void TNetCommands::AddVariableDescription(TStringList& lines, TListType listKind,
                                          const TVariableRow& variable) {
    TDBZelkData& data = FDesign.DBZelkData;
    // The row is looked up again by its list index to reach the access data, whose name, address,
    // initial value and point of automation come first. Without access data the description starts
    // at the usage.
    const std::int32_t key = data.Variables().GetVariablesIndxFromLineIndicator(
        FDesign.NetMemberKey, variable.ListIndex.value_or(-1), listKind);
    const std::optional<TVariableRow> access = data.Variables().GetAccessVar(key);
    if (access.has_value()) {
        lines.Add("Variable Name (Flag): " + access->Name);
        if (!access->Address.empty())
            lines.Add("ADDRESS: " + access->Address);
        if (!access->Initial.empty())
            lines.Add("Initial value: " + access->Initial);
        if (!access->Measurement.empty())
            lines.Add("Point of Automation: " + access->Measurement);
    }
    lines.Add("Variable Usage: " + variable.Usage);
    const std::string& function = variable.Function;
    // The function is stored as text and compared with the table's name for "not specified". Of
    // the formula's operands the first one supplies the formula text, so an empty list adds no
    // line.
    if (function != strFormulaType[fcNotSpecified]) {
        lines.Add("Choose a function: " + function);
        TFormulaType type = fcNotSpecified;
        const std::vector<TFormulaOperand> formula =
            data.Formulas().GetFormula(variable.FormulaKey, type);
        if (!formula.empty())
            lines.Add("Formula: " + formula.front().Formula);
    }
}

// Runs the data access dialog on FDataAccessObject and carries its results back into object,
// drawing and database. With forDelete it first settles whether the object has anything to ask
// about, and answers through Globals().ObjectToDelete.
void TNetCommands::popDataAccessClick(bool forDelete) {
    TDesignManager& d = FDesign;
    TDBZelkData& data = d.DBZelkData;
    TInterField* object = FDataAccessObject;
    if (!data.CheckIn() || object == nullptr)
        return;
    const bool operation = IsOperation(object);
    if (!operation && !IsCondition(object))
        return;
    if (d.NetResourceKey != -1)
        d.PrepareResourceLanguage(d.NetResourceKey);
    if (forDelete) {
        // An operation keeps no variables of its own, and a condition without
        // a process variable has nothing to keep: both are deleted without
        // asking (the dialog would offer to create the variable first).
        Globals().ObjectToDelete = !operation && data.Variables().GetVariablesIndxFromLineIndicator(
                                                     d.NetMemberKey, object->ID(), ltPVar) != -1;
        if (!Globals().ObjectToDelete)
            return;
    } else if (!operation) {
        Globals().ObjectToDelete = false;
    }
    const std::unique_ptr<TStartFormula> dialog =
        CreateStartFormula ? CreateStartFormula() : std::make_unique<TStartFormula>();
    // The dialog is fully supplied before FormulaCreate runs it: handlers, database, the keys of
    // the loaded net, and the mode. A condition is addressed by its ID as ListIndicator, an
    // operation by -1, since its variables come from its list of numbers.
    dialog->OnInsertMember = [&d](TMemberType kind, const std::string& name,
                                  const std::string& typeName, std::int32_t ownerKey,
                                  std::int32_t& newMemberKey) {
        d.InsertSubMember(kind, name, typeName, ownerKey, newMemberKey);
    };
    dialog->OnDisconnectOpVar = [this](void* sender) { ResetDisconnectedOpVar(sender); };
    dialog->SetDataModule(&data);
    dialog->MemberKey = d.NetMemberKey;
    dialog->ResourceKey = d.NetResourceKey;
    dialog->MemberName = d.NetMemberName;
    dialog->ParentKey = d.NetParentKey;
    if (operation) {
        dialog->ListIndicator = -1;
        dialog->Mode = ltOVar;
        d.AddMessage(flWarning, std::string(DataAccessOperation) + strListType[ltOVar]);
    } else {
        dialog->ListIndicator = object->ID();
        dialog->Mode = ltPVar;
        d.AddMessage(flWarning, std::string(DataAccessCondition) + strListType[ltPVar]);
    }
    // Trailing blanks are cut before the name goes to the dialog, and the same trimmed text is
    // compared afterwards. A name stored as "Valve  " and left alone in the dialog is thus not
    // taken for a rename.
    const std::string name = TrimRight(object->Name());
    dialog->Statement = name;
    // The dialog works on the object's own list of operation variables.
    TIntegerList* numbers = &object->Numbers();
    // ResetDisconnectedOpVar recognises its sender by this pointer, so it must be set before the
    // dialog runs. The guard below is destroyed before the dialog and clears the pointer on every
    // way out, an exception included.
    FStartFormula = dialog.get();
    struct TForget {
        TStartFormula*& Dialog;
        ~TForget() { Dialog = nullptr; }
    } forget{FStartFormula};
    dialog->FormulaCreate(numbers, d.CaseSensitive);
    // If the pointer names another list after the dialog, its numbers are copied into the object's
    // own list.
    if (numbers != &object->Numbers())
        object->Numbers().Copy(numbers);
    bool changed = false;
    if (dialog->Statement != name) {
        changed = true;
        object->SetName(dialog->Statement);
    }
    // A different line indicator moves the condition to another number. With ID 4 and indicator 7,
    // ChangeAncestor gets 4 and 7 while the object still carries 4, and only then does the object
    // take the ID 7.
    if (!operation && dialog->ListIndicator != object->ID()) {
        OldAncestor = object->ID();
        NewAncestor = dialog->ListIndicator;
        ExecuteAction("GraphDataAncestorChange1");
        object->SetID(NewAncestor);
    }
    // Gets the address of changed, so the decision to save is taken after this call and not
    // straight after the rename.
    d.NetPanel1.ModelLink().DataAccess(object, &changed);
    if (changed)
        GraphSave1Execute();
}

void TNetCommands::ResetDisconnectedOpVar(void* sender) {
    // Calls from anything but the dialog now open are ignored, also when none is open.
    if (FStartFormula == nullptr || sender != static_cast<void*>(FStartFormula))
        return;
    TNetInterface* net = FDesign.NetPanel1.GetNetInterface();
    if (net != nullptr && net->DataFieldGraph() != nullptr)
        net->DataFieldGraph()->ResetExecutableInOperations(0, FStartFormula->DisconnectedOpVar);
}

// --- Net information ----------------------------------------------------------------------

TNetInformation TNetCommands::NetInformation() {
    // Collects the texts for the information dialog from the drawing's file data and the printing
    // term. It is not a pure query: the last branch below also rewrites the panel's project term.
    TDesignManager& d = FDesign;
    TNetPanel& panel = d.NetPanel1;
    const TNetGraphFile& file = panel.GraphFile();
    TNetInformation texts;
    texts.Editor = file.Editor;
    static constexpr char In[] = " in: ";
    const std::string term = panel.Printing().ProjectTerm();
    const std::string quoted = "\"" + d.NetMemberName + "\"" + In;
    // Position 1 is right behind the opening quote. For the member Main, the term "Main" in:
    // Plant, quotes included, already names it and is used unchanged, while a bare Plant is
    // completed to that form by the next branch.
    if (!d.NetMemberName.empty() && term.find(d.NetMemberName) == 1) {
        texts.Project = term;
        texts.Description = file.Objects;
    } else if (term.find(In) == std::string::npos) {
        texts.Project = quoted + term;
        texts.Description = file.Objects;
    } else {
        // The term names another member: only its project part is kept.
        panel.Printing().SetProjectTerm(term.substr(term.find(In) + std::string(In).size()));
        // With Main loaded and a term that names "Other" in: Plant, the text behind the separator,
        // Plant, becomes the panel's term, and the project text reads "Main" in: Plant. The
        // description stays empty here.
        texts.Project = quoted + panel.Printing().ProjectTerm();
    }
    texts.Order = file.Order;
    texts.LastAccess = file.LastAccess;
    return texts;
}

void TNetCommands::OrderInformationExecute() {
    TNetInformation texts = NetInformation();
    // The dialog edits the texts in place. Without the hook, after a cancel, or when neither
    // change flag is set, the document and NetChanged stay untouched.
    if (!ShowNetInformation || !ShowNetInformation(texts))
        return;
    if (!texts.Changed && !texts.DescriptionChanged)
        return;
    TNetPanel& panel = FDesign.NetPanel1;
    panel.Document().SetCurrentEditor(texts.Editor);
    panel.Document().SetCurrentProject(texts.Project);
    panel.Document().SetCurrentOrder(texts.Order);
    panel.Document().SetCurrentLastAccess(texts.LastAccess);
    // A description the dialog did not show is kept unless it was written
    // anew.
    if (texts.DescriptionChanged)
        panel.Document().SetCurrentObject(texts.Description);
    // The texts are stored with the net: leaving it now asks first.
    FDesign.NetChanged = true;
}

}  // namespace zelk
