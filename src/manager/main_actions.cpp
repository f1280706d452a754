/*
 * Holds the main window's commands as one constant table and works out which of them suit the kind
 * of node selected in the project tree. MainActions and FindMainAction read the table, while
 * SelectionActions and EnabledActions read a second set of data, the rules that pair action names
 * with node kinds. The two are joined by the text of the name alone, so an action renamed in one
 * has to be renamed in the other. Nothing here switches an action on or off: the functions only
 * hand out names and entries. Table and rules stay as they were made, so the calls may come in any
 * order.
 */
#include "manager/main_actions.h"

#include "shared/enum_set.h"

#include <algorithm>
#include <array>

namespace zelk {

namespace {

// Names for the two bool fields of TMainAction, so that an entry reads Inert or Disabled instead
// of a bare true. Entries are filled by position, so the word does not choose the field: Inert has
// to stand sixth and Disabled seventh, and an entry that is disabled but has a handler writes
// false in the sixth place first.
constexpr bool Inert = true;
constexpr bool Disabled = true;

// The images of the insert commands, which the project tree shows for the
// kinds they insert.
constexpr std::int32_t imgForeignFB = 40;
constexpr std::int32_t imgPrapFB = 41;
constexpr std::int32_t imgSystemFB = 42;
constexpr std::int32_t imgProgram = 43;
constexpr std::int32_t imgStructure = 44;
constexpr std::int32_t imgTask = 45;
constexpr std::int32_t imgInstanceFB = 47;
constexpr std::int32_t imgInstanceProgram = 48;

// A field left out at the end of an entry keeps its default from TMainAction, but to set a late
// field all those before it must be written out: actBackUp gives asWindow, false, false and -1
// only to reach its hint in the ninth place. std::to_array takes the length from the entries, so
// adding one needs no count changed. Keys count within their scope: Ctrl+C closes the flow chart
// under asTree only, which leaves the key to the copy command of a focused editor.
constexpr auto Actions = std::to_array<TMainAction>({
    // Mainform
    {"ExitAction", catMainform, "E&xit"},
    {"HelpAction", catMainform, "&Help", "F1"},
    {"CompileAction", catMainform, "Compile PRAP", "", asWindow, Inert},
    {"ShowAWLAction", catMainform, "Show AWL", "", asWindow, Inert},
    {"ShowDataBaseAction", catMainform, "SHOW DATABASE", "", asWindow, false, Disabled},
    {"ShowEATroubleAction", catMainform, "Chec&k Project", "", asWindow, false, Disabled, -1,
     "DATABASE I/O - TEST"},
    {"PrapEditor", catMainform, "PRAP Editor", "", asWindow, Inert},
    {"CheckProjectAction", catMainform, "Check Project", "", asWindow, Inert},
    {"ContentHelpAction", catMainform, "Help on &Message"},
    {"actOptions", catMainform, "L&anguage, Repository", "", asWindow, false, false, -1,
     "OPTIONS (Languages, Explanations, Compiler Options)"},
    {"actShowConfiguration", catMainform, "&Configuration"},
    {"actShowResources", catMainform, "&Resources"},
    {"actShowMember", catMainform, "&Members"},
    {"actShowVariable", catMainform, "&Variables"},
    {"actShowAccessVariables", catMainform, "AL&L Variables"},
    {"actLoadProject", catMainform, "Open...", "", asWindow, false, false, -1,
     "Open Project Database"},
    {"actNewProject", catMainform, "Create New Project / Register Existing Project"},
    {"actImportDataBase", catMainform, "Import PRAP into Database"},
    {"actExportDataBase", catMainform, "Export PRAP from Database"},
    {"actShowProjectDescription", catMainform, "Show Project Description"},
    {"actBackUp", catMainform, "&Back UP", "F2", asWindow, false, false, -1,
     "Creates a compressed file"},
    {"actShowProcessVariable", catMainform, "Process Variables", "", asWindow, Inert},
    {"actShowOperationVariable", catMainform, "Operation Variables", "", asWindow, Inert},
    {"actImportTeCad", catMainform, "Import TeCad", "", asWindow, Inert},
    {"actEditFunction", catMainform, "Edit Formula", "Ctrl+Alt+F", asTree},
    // Additional and uncategorised
    {"AboutAction", catAdditional, "&About..."},
    {"ShowMerkerAction", "", "Show Merker", "", asWindow, Inert},
    // Member
    {"actOpenMemberDlg", catMember, "Open Member Dialog", "Ctrl+Alt+M", asTree},
    {"actInsertTypeProgram", catMember, "PROGRAM Type", "", asTree, false, false, imgProgram},
    {"actInsertTypePrapFB", catMember, "Function Block (PRAP-FB)", "", asTree, false, false,
     imgPrapFB},
    {"actInsertTypeForeignFB", catMember, "Foreign FB Type", "", asTree, false, false,
     imgForeignFB},
    {"actInsertTypeSystemFB", catMember, "System FB Type", "", asTree, false, false,
     imgSystemFB},
    {"actInsertTask", catMember, "Task", "", asTree, false, false, imgTask},
    {"actInsertInstanceProgram", catMember, "PROGRAM Instance", "", asTree, false, false,
     imgInstanceProgram},
    {"actInsertInstanceFB", catMember, "FB Instance", "", asTree, false, false, imgInstanceFB},
    {"actInsertResource", catMember, "Resource", "", asTree},
    {"actInsertConfiguration", catMember, "Configuration", "", asTree},
    {"actInsertStructure", catMember, "Structure (Type)", "", asTree, false, false,
     imgStructure},
    {"actInsertStructInstances", catMember, "Structure Instance", "", asTree},
    {"actInsertFC", catMember, "Function (FC)", "", asTree},
    {"actInsertCallFC", catMember, "Function Call", "", asTree},
    {"actDeleteMember", catMember, "Remove Member", "Ctrl+Del", asTree},
    {"actChangeOwner", catMember, "Change Owner", "Ctrl+O", asTree},
    {"actCopyGlobalVariables", catMember, "Copy Global Variables", "Ctrl+Alt+C", asTree},
    {"actBuildSooner", catMember, "Build Sooner", "Ctrl+Alt+S", asTree},
    {"actBuildLater", catMember, "Build Later", "Ctrl+Alt+T", asTree},
    {"actShowCompilat", catMember, "Show Compilat", "Shift+Ins", asTree},
    {"actTreeRefresh", catMember, "Refresh Projecttree", "Ctrl+Alt+P", asTree},
    {"actDBReport", catMember, "Database Report", "Ctrl+Alt+R", asTree},
    {"actImportVarList", catMember, "Import Variable List", "Ctrl+Alt+I", asTree},
    {"actCollapseTree", catMember, "Collapse Tree", "Ctrl+K", asTree},
    {"actExpandTree", catMember, "Expand Tree", "Ctrl+E", asTree},
    {"actFindMember", catMember, "Find Member", "Ctrl+M", asTree},
    // Edit: the standard edit commands of the focused control, which keeps
    // its own keys for them.
    {"EditCopy1", catEdit, "&Copy"},
    {"EditCut1", catEdit, "Cu&t"},
    {"EditDelete1", catEdit, "&Delete"},
    {"EditPaste1", catEdit, "&Paste"},
    {"EditSelectAll1", catEdit, "Select &All"},
    {"EditUndo1", catEdit, "&Undo"},
    {"actBuildStructs", catEdit, "Build Structures", "", asWindow, Inert},
    // Compile
    {"actCompile", catCompile, "Compile", "Ctrl+Shift+F9", asTree},
    {"actBuild", catCompile, "Build", "Ctrl+Shift+F10", asTree},
    {"actSaveToFile", catCompile, "Save to file", "Ctrl+S", asTree},
    {"actCompileConfiguration", catCompile, "Compile Configuration", "", asWindow, Inert,
     Disabled},
    // CompilerEditor
    {"actSearch", catCompilerEditor, "&Search...", "Ctrl+F"},
    {"actSearchAgain", catCompilerEditor, "Search &Again...", "F3"},
    {"actreplace", catCompilerEditor, "&Replace", "Ctrl+R", asWindow, Inert, Disabled},
    {"actDeleteCompilerNotes", catCompilerEditor, "Delete Compiler Notes", "Ctrl+Alt+D",
     asEditors},
    // MsgListBox
    {"actClearMsgListBox", catMsgListBox, "ClearMsgListBox"},
    // The net editor's commands on the net panel.
    {"Graph25Zoom1", catNetPanelZoom, "25%", "", asNetPanel},
    {"Graph50Zoom1", catNetPanelZoom, "50%", "", asNetPanel},
    {"Graph75Zoom1", catNetPanelZoom, "75%", "", asNetPanel},
    {"Graph100Zoom1", catNetPanelZoom, "100%", "", asNetPanel},
    {"Graph150Zoom1", catNetPanelZoom, "150%", "", asNetPanel},
    {"Graph200Zoom1", catNetPanelZoom, "200%", "", asNetPanel},
    {"GraphCheck1", catNetPanel, "Check Graph", "Ctrl+Shift+F2", asNetPanel},
    {"GraphConfiguration1", catNetPanel, "Graph Configuration", "", asNetPanel},
    {"GraphCopy2Clip1", catNetPanel, "Copy to ClipBoard", "", asNetPanel},
    {"GraphEditor1", catNetPanel, "Graph Editor", "Ctrl+Shift+F4", asNetPanel},
    {"GraphInfo1", catNetPanel, "Descriptions", "", asNetPanel},
    {"GraphInterfaceSave1", catNetPanel, "Save Interface", "", asNetPanel},
    {"GraphPrint1", catNetPanel, "Print", "", asNetPanel},
    {"GraphSave1", catNetPanel, "Save Graph", "Ctrl+Shift+F1", asNetPanel},
    {"GraphFileDelete1", catNetPanelLoad, "Delete Graphfile", "Shift+Del", asTree},
    {"GraphFileLoad1", catNetPanelLoad, "Edit Flow Chart (PRAP-FB) ", "Ctrl+P", asTree},
    {"GraphInterfaceLoad1", catNetPanelLoad, "Load Interface", "", asNetPanel},
    {"GraphMemoryLoad1", catNetPanelLoad, "Reload Graph", "Ctrl+Shift+F3", asNetPanel},
    {"GraphUpDateNet1", catNetPanelLoad, "Update Net", "", asNetPanel},
    {"GraphEdgeDelete1", catNetPanelNode, "Delete Edge", "", asNetPanel},
    {"GraphEdgeKindChange1", catNetPanelNode, "Change  Y - N", "", asNetPanel},
    {"GraphKillAllNodes1", catNetPanelNode, "Delete All Nodes", "", asNetPanel},
    {"GraphNodeDelete1", catNetPanelNode, "Delete Node", "", asNetPanel},
    {"GraphNodeInsert1", catNetPanelNode, "Insert Node", "", asNetPanel},
    {"GraphConnectorConnect1", catNetPanelObject, "Connect to Connector", "", asNetPanel},
    {"GraphConnectorDisconnect1", catNetPanelObject, "Disconnect Connector", "", asNetPanel},
    {"GraphObjectAdjective1", catNetPanelObject, "Set Launch Operation", "", asNetPanel},
    {"GraphObjectDelete1", catNetPanelObject, "Delete Object", "", asNetPanel},
    {"GraphRouteInformation1", catNetPanelObject, "Route Information", "", asNetPanel},
    {"GraphDataAncestorChange1", catNetPanelObject, "Change Ancestor", "", asNetPanel},
    {"GraphDataAccess1", catNetPanelObject, "Data Access", "", asNetPanel},
    {"actClearGraphicPanel", catNetPanel, "Clear Graphic Panel", "Ctrl+Shift+F5", asNetPanel},
    {"actPrapClose", catNetPanel, "Close Flow Chart", "Ctrl+C", asTree},
});

using TMemberTypes = EnumSet<TMemberType>;

// Every kind a tree node can have, etNotSpecified (nothing selected) too.
TMemberTypes AllKinds() { return TMemberTypes::Range(etNotSpecified, etCallFunction); }

// One rule of the action states: the actions enabled for the kinds.
struct TSelectionRule {
    // Views of string literals, which live as long as the program, so copies of them stay valid
    // wherever they are handed. The compiler does not check the spelling against the table; a name
    // that differs from it would simply not be found by FindMainAction.
    std::vector<std::string_view> Names;
    // The kinds that enable all of Names together. An action that needs a different set of kinds
    // needs a rule of its own.
    TMemberTypes Kinds;
};

// Each action name stands in exactly one rule, so one rule alone decides about an action and
// SelectionActions has no duplicates. A name put into a second rule would be listed twice and be
// enabled by either of them. Two kinds show the extremes: for etProjectRoot only the rule of
// actInsertConfiguration applies, and for etNotSpecified only that of actOpenMemberDlg, whose set
// leaves out nothing but the root.
const std::vector<TSelectionRule>& SelectionRules() {
    // Built at the first call and kept until the program ends, which is why a reference can be
    // returned. Being local to the function, the rules are also ready for a caller that runs while
    // other static objects are still being made.
    static const std::vector<TSelectionRule> rules = [] {
        // Shared by two rules so that they cannot drift apart: actCompile takes these five kinds,
        // and actBuild with its neighbours takes the same five and etconfiguration. For a selected
        // configuration, Build is therefore enabled while Compile is not.
        const TMemberTypes compiled = {etTypeForeignFB, etTypePrapFB, etTypeProgram, etResource,
                                       etFunction};
        // The order of the rules, and of the names inside a rule, is what callers see as the order
        // of SelectionActions and EnabledActions.
        return std::vector<TSelectionRule>{
            {{"actBuildSooner", "actBuildLater"},
             AllKinds() - TMemberTypes{etNotSpecified, etconfiguration, etProjectRoot}},
            {{"actDeleteMember", "ShowDataBaseAction"},
             AllKinds() - TMemberTypes{etNotSpecified, etProjectRoot}},
            {{"actCompile"}, compiled},
            {{"actBuild", "actSaveToFile", "actShowCompilat"},
             compiled + TMemberTypes{etconfiguration}},
            {{"actShowProjectDescription", "actInsertResource"}, {etconfiguration}},
            {{"actExportDataBase"},
             {etTypeForeignFB, etTypePrapFB, etTypeSystemFB, etTypeStructure, etFunction}},
            {{"GraphFileLoad1"}, {etTypePrapFB}},
            {{"actOptions", "actInsertTypeProgram", "actInsertTypePrapFB",
              "actInsertTypeForeignFB", "actInsertTypeSystemFB", "actInsertTask",
              "actInsertInstanceProgram", "actInsertStructure", "actInsertFC",
              "actImportDataBase", "ShowEATroubleAction", "actBuildStructs"},
             {etResource}},
            {{"actInsertConfiguration"}, {etProjectRoot}},
            {{"actInsertInstanceFB", "actInsertCallFC", "actCopyGlobalVariables"},
             {etTypeProgram}},
            {{"actInsertStructInstances", "actImportVarList"}, {etTypeProgram, etResource}},
            {{"actEditFunction"}, {etTypeForeignFB, etFunction}},
            {{"actChangeOwner"}, {etInstanceFB}},
            {{"actOpenMemberDlg"}, AllKinds() - TMemberTypes{etProjectRoot}},
        };
    }();
    return rules;
}

}  // namespace

// The span points into a static vector and so stays valid after the return. It names the actions a
// selection governs, whatever is selected now; an action in it but not in the result of
// EnabledActions is one to be disabled.
std::span<const std::string_view> SelectionActions() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all;
        // Flattens the rules once, at the first call. Rules are not read again afterwards, which
        // is sound because they are constant.
        for (const TSelectionRule& rule : SelectionRules())
            all.insert(all.end(), rule.Names.begin(), rule.Names.end());
        return all;
    }();
    return names;
}

// Goes through the rules in the same order as SelectionActions, so the result is that list with
// the names of the rules that do not apply left out. For etInstanceFB it is actBuildSooner,
// actBuildLater, actDeleteMember, ShowDataBaseAction, actChangeOwner and actOpenMemberDlg. The
// vector belongs to the caller and is made anew at each call.
std::vector<std::string_view> EnabledActions(TMemberType selected) {
    std::vector<std::string_view> enabled;
    for (const TSelectionRule& rule : SelectionRules())
        if (rule.Kinds.Contains(selected))
            enabled.insert(enabled.end(), rule.Names.begin(), rule.Names.end());
    return enabled;
}

// The table is constant static data, so the span and the pointers taken from it hold for the whole
// run.
std::span<const TMainAction> MainActions() { return Actions; }

// The pointer leads into the table itself, not to a copy: it must not be freed, and it stays valid
// for the whole run.
const TMainAction* FindMainAction(std::string_view name) {
    // Name is a plain char pointer, but comparing it with a string_view compares the characters,
    // not the addresses. Case counts: "actreplace" is found, "actReplace" is not.
    const auto found = std::find_if(Actions.begin(), Actions.end(),
                                    [&](const TMainAction& action) { return action.Name == name; });
    return found == Actions.end() ? nullptr : &*found;
}

}  // namespace zelk
