#pragma once
// The net panel's commands as actions for a host's action list: each runs
// exactly one operation of the panel shown by the TNetPanelWidget given as
// target to ExecuteTarget, and nothing for any other target. A new action
// is enabled and visible and carries its caption; hints, keys, images and
// categories are the host's.

#include "shared/controller/inter_field.h"

#include <QAction>

#include <array>
#include <cstdint>

namespace zelk {

class TNetPanel;

// The categories under which hosts group these actions.
inline constexpr std::array<const char*, 5> NetPanelActionCategories = {
    "NetPanel", "NetPanelLoad", "NetPanelZoom", "NetPanelObject", "NetPanelNode"};

class TNetPanelAction : public QAction {
public:
    // Runs the action's panel operation when Target is a net panel's window.
    void ExecuteTarget(QObject* Target);

protected:
    TNetPanelAction(const char* caption, QObject* owner);
    virtual void Run(TNetPanel& panel) = 0;
};

#define ZELK_NET_PANEL_ACTION(Name)                       \
    class Name : public TNetPanelAction {                 \
    public:                                               \
        explicit Name(QObject* owner = nullptr);          \
                                                          \
    protected:                                            \
        void Run(TNetPanel& panel) override;              \
    }

ZELK_NET_PANEL_ACTION(TGraphInfo);
ZELK_NET_PANEL_ACTION(TGraphSave);
ZELK_NET_PANEL_ACTION(TGraphCheck);
ZELK_NET_PANEL_ACTION(TGraphInterfaceSave);
ZELK_NET_PANEL_ACTION(TGraphEditor);
ZELK_NET_PANEL_ACTION(TGraphConfiguration);
ZELK_NET_PANEL_ACTION(TGraphPrint);
ZELK_NET_PANEL_ACTION(TGraphMemoryLoad);
ZELK_NET_PANEL_ACTION(TGraphFileLoad);
ZELK_NET_PANEL_ACTION(TGraphInterfaceLoad);
ZELK_NET_PANEL_ACTION(TGraph25Zoom);
ZELK_NET_PANEL_ACTION(TGraph50Zoom);
ZELK_NET_PANEL_ACTION(TGraph75Zoom);
ZELK_NET_PANEL_ACTION(TGraph100Zoom);
ZELK_NET_PANEL_ACTION(TGraph150Zoom);
ZELK_NET_PANEL_ACTION(TGraph200Zoom);
ZELK_NET_PANEL_ACTION(TGraphRouteInformation);
ZELK_NET_PANEL_ACTION(TGraphConnectorConnect);
ZELK_NET_PANEL_ACTION(TGraphConnectorDisconnect);
ZELK_NET_PANEL_ACTION(TGraphNodeDelete);
ZELK_NET_PANEL_ACTION(TGraphNodeInsert);
ZELK_NET_PANEL_ACTION(TGraphEdgeDelete);
ZELK_NET_PANEL_ACTION(TGraphEdgeKindChange);
ZELK_NET_PANEL_ACTION(TGraphUpDateNet);
ZELK_NET_PANEL_ACTION(TGraphFileDelete);
ZELK_NET_PANEL_ACTION(TGraphKillAllNodes);
ZELK_NET_PANEL_ACTION(TGraphCopy2Clip);

#undef ZELK_NET_PANEL_ACTION

// An action about one interface field, which the host sets before it runs
// the action (not owned).
class TNetPanelFieldAction : public TNetPanelAction {
public:
    TInterField* Field = nullptr;

protected:
    using TNetPanelAction::TNetPanelAction;
};

#define ZELK_NET_PANEL_FIELD_ACTION(Name)                 \
    class Name : public TNetPanelFieldAction {            \
    public:                                               \
        explicit Name(QObject* owner = nullptr);          \
                                                          \
    protected:                                            \
        void Run(TNetPanel& panel) override;              \
    }

// Field: the operation that is to become the launch operation.
ZELK_NET_PANEL_FIELD_ACTION(TGraphObjectAdjective);
// Field: the element concerned; the panel's delete does not read it.
ZELK_NET_PANEL_FIELD_ACTION(TGraphObjectDelete);

#undef ZELK_NET_PANEL_FIELD_ACTION

// Field: the interface field whose name and texts were edited; Modified
// becomes true when the operation's executed variables differed.
class TGraphDataAccess : public TNetPanelFieldAction {
public:
    explicit TGraphDataAccess(QObject* owner = nullptr);
    bool Modified = false;

protected:
    void Run(TNetPanel& panel) override;
};

// The drawn places of condition OldAncestor stand for NewAncestor instead.
class TGraphDataAncestorChange : public TNetPanelAction {
public:
    explicit TGraphDataAncestorChange(QObject* owner = nullptr);
    std::int32_t OldAncestor = 0;
    std::int32_t NewAncestor = 0;

protected:
    void Run(TNetPanel& panel) override;
};

}  // namespace zelk
