#pragma once
// The net commands of the design manager: which member's net the panel
// holds, leaving a changed net, loading a net from the member's row and
// saving it back with the net check's result, closing it, the net editor
// actions forwarded to the panel with the window's additions, the panel's
// and the net interface's events, the choice of the right-button pop-up,
// the hint text of a net object and its data access.
//
// Made over a TDesignManager, it fills the manager's CanLeaveCurrentNet and
// GraphSave1Execute hooks and binds the panel's and the net interface's
// events; what it shows beyond the manager's view goes through
// INetCommandsView.

#include "shared/io_const.h"
#include "shared/string_list.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zelk {

class TDesignManager;
class TInterField;
class TStartFormula;
struct TVariableRow;

// The window's texts of the net commands.
inline constexpr char PrapNotExists[] = "[Warning] PRAP not exists!. Creating....";
inline constexpr char LoadingNotAllowed[] =
    "Problems with the local Directory or Loading not allowed!";
inline constexpr char ChangingInitialOperation[] = "[Warning] Changing Initial Operation ";
inline constexpr char ForConditionsNotDefined[] = "[Warning] For Conditions not defined!";
inline constexpr char OnlineChangeRefused[] = "Data Changing during Online-Viewing not allowed!";
inline constexpr char HintsDisabled[] = "Hints disabled!";
inline constexpr char NoOperationVariable[] = "                    none";
inline constexpr char DataAccessOperation[] = "[Achtung] Datenzugriff auf : ";
inline constexpr char DataAccessCondition[] = "[Messages] Data Access to : ";
inline constexpr char NetLogoTerm[] = "Brelmark";
inline constexpr char NetNotStored[] = "[Error] Net of %s not stored: GRAPHIC and STRUCTURE "
                                       "are left as they were!";

// The texts of the net information dialog ("Information and Description").
struct TNetInformation {
    std::string Editor;
    std::string Project;
    std::string Order;
    std::string LastAccess;
    TStringList Description;
    // One of the four texts above was edited.
    bool Changed = false;
    // The description was edited.
    bool DescriptionChanged = false;
};

// The pop-up menus of the net panel and the items the commands switch.
enum TNetPopup : std::uint8_t { npKante, npObject, npHaupt };

class INetCommandsView {
public:
    virtual ~INetCommandsView() = default;
    // The pop-up at the screen position.
    virtual void PopupNetMenu(TNetPopup menu, TPoint position) = 0;
    // An item of the object pop-up ("GraphConnectorConnect1",
    // "GraphConnectorDisconnect1", "popObjectAdjective", "popDataAccess")
    // or an action of the window ("GraphUpDateNet1", "GraphDataAccess1").
    virtual void SetItemEnabled(const std::string& name, bool enabled) = 0;
    // The status panel 5 of the net panel is emptied.
    virtual void ClearNetStatus() = 0;
    // The "Charts" page is shown.
    virtual void ShowChartsPage() = 0;
    // The message list is emptied.
    virtual void ClearMessages() = 0;
    // The net's findings go from the message list.
    virtual void RemoveNetFindings() = 0;
};

class TNetCommands {
public:
    // Binds the manager's hooks and the events of its panel and net
    // interface; the manager outlives the commands.
    explicit TNetCommands(TDesignManager& design);
    ~TNetCommands();
    TNetCommands(const TNetCommands&) = delete;
    TNetCommands& operator=(const TNetCommands&) = delete;

    void SetView(INetCommandsView* view) { FView = view; }

    // The folder browse dialog: the chosen folder, or empty when the choice
    // was cancelled. Without it no folder is chosen.
    std::function<std::string()> ChooseFolder;
    // Makes the formula builder start dialog of the data access; without it
    // the dialog without a window is used.
    std::function<std::unique_ptr<TStartFormula>()> CreateStartFormula;
    // Prints the net of the panel (the window opens the panel's print
    // preview); without it nothing is printed.
    std::function<void()> PrintNet;
    // Shows the net information dialog over the texts; true with OK.
    // Without it nothing is shown and nothing changes.
    std::function<bool(TNetInformation& texts)> ShowNetInformation;
    // The two condition identifiers of "Change Ancestor"
    // (GraphDataAncestorChange1): the places standing for OldAncestor stand
    // for NewAncestor afterwards.
    std::int32_t OldAncestor = 0;
    std::int32_t NewAncestor = 0;

    // --- Net state ---------------------------------------------------------------
    // True when the net in the panel may be left (a changed one after
    // "Save last Graphic?"); the selected node's member becomes the net
    // member.
    bool CanLeaveCurrentNet();
    // The local working folder with a trailing separator; empty when there
    // is none and none was chosen.
    std::string GetLocalWorkingFolder();

    // --- Commands --------------------------------------------------------------------
    void GraphFileLoad1Execute();
    // Stores GRAPHIC and STRUCTURE (with the net check's result) of the net
    // member together: when either write fails neither is stored.
    void GraphSave1Execute();
    void actPrapCloseExecute();
    void actClearGraphicPanelExecute();
    // One of the net editor actions by its name, with the window's
    // additions; false for a name that is none of them.
    bool ExecuteAction(const std::string& name);

    // --- Events ------------------------------------------------------------------------
    void NetPanel1GraphIsChanged();
    void NetInterface1StateChange();
    void NetInterface1StatusInformation(TGraphFlags kind, const std::string& text);
    void NetInterface1DataChange(TNetInterfaceState state, TInterField* field, bool& accept);
    void NetInterface1UpdateData(void* sender);
    void NetPanel1HintInformation(TInterField* object, TGraphicNodeType nodeType,
                                  std::string& text);
    void NetPanel1RightButtonDown(TInterField* object, TPoint position,
                                  TGraphicTypes graphicTypes, bool& accept, bool forcedAccess);
    void PopupObjectPopup();

    // --- Data access -------------------------------------------------------------------
    // The net object the data-access, launch-operation and delete commands
    // apply to; none when nullptr.
    TInterField* DataAccessObject() const { return FDataAccessObject; }
    void SetDataAccessObject(TInterField* object) { FDataAccessObject = object; }
    // The hint text of the data-access object.
    void DataAccessList(const std::string& filter, std::string& text);
    // The description lines of a variable of the member's list.
    void AddVariableDescription(TStringList& lines, TListType listKind,
                                const TVariableRow& variable);
    // The data access of the object through the formula builder start
    // dialog; forDelete: asked by "Delete Object", which then runs only when
    // Globals().ObjectToDelete is left false.
    void popDataAccessClick(bool forDelete);
    // The start dialog's OnDisconnectOpVar: the variable it disconnected is
    // no longer executed by any operation of the panel's net model.
    void ResetDisconnectedOpVar(void* sender);

    // --- Net information -------------------------------------------------------------
    // The net information dialog over the panel's header texts; OK with a
    // change writes them back.
    void OrderInformationExecute();
    // The dialog's texts from the panel (the project text by its rules).
    TNetInformation NetInformation();

private:
    // The pop-up of a connector without object: only its items enabled.
    void ConnectorPopup(TPoint position);
    void SetEnabled(const std::string& name, bool enabled);
    // Stores both texts; false when one of them failed (neither is kept).
    bool StoreNetTexts(const TStringList& graphic, const TStringList& structure);

    TDesignManager& FDesign;
    INetCommandsView* FView = nullptr;
    TInterField* FDataAccessObject = nullptr;
    // The start dialog while the data access runs.
    TStartFormula* FStartFormula = nullptr;
};

}  // namespace zelk
