/*
 * Pairs each net panel command's caption with the one call it makes, in a table of macro lines
 * that generate the constructors and Run bodies. Control enters at ExecuteTarget, which finds the
 * panel behind the given window and hands it to the virtual Run. Commands with parameters read
 * public members of the action, such as Field or OldAncestor, so the host must fill these before
 * it calls ExecuteTarget. The data access command also hands out the address of its Modified
 * member, through which a result comes back to the host.
 */
#include "neteditor/qt/net_actions.h"

#include "neteditor/net_panel.h"
#include "neteditor/qt/graph_paint_box_widget.h"
#include "neteditor/qt/net_panel_widget.h"

namespace zelk {

// The caption's bytes are read as Latin-1, so a UTF-8 literal with an umlaut would show two
// characters in its place.
TNetPanelAction::TNetPanelAction(const char* caption, QObject* owner)
    : QAction(QString::fromLatin1(caption), owner) {
    setEnabled(true);
    setVisible(true);
}

// The cast is also the filter: a null target or an object of another class gives a null window,
// and the call ends without effect. An exception from Run is not caught here and reaches the
// caller.
void TNetPanelAction::ExecuteTarget(QObject* Target) {
    if (auto* window = dynamic_cast<TNetPanelWidget*>(Target)) Run(window->Panel());
}

// Call is pasted as text into Run's body, so it can use the parameter panel and the action's own
// members. A comma in Call must stand inside parentheses, or the preprocessor takes it for the
// start of another argument.
#define ZELK_NET_PANEL_ACTION_OF(Base, Name, Caption, Call)                   \
    Name::Name(QObject* owner) : Base(Caption, owner) {}                       \
    void Name::Run(TNetPanel& panel) { Call; }
#define ZELK_NET_PANEL_ACTION(Name, Caption, Call) \
    ZELK_NET_PANEL_ACTION_OF(TNetPanelAction, Name, Caption, Call)
#define ZELK_NET_PANEL_FIELD_ACTION(Name, Caption, Call) \
    ZELK_NET_PANEL_ACTION_OF(TNetPanelFieldAction, Name, Caption, Call)

// A new command needs a line here and a declaration in the header with the same name and the same
// base, plain or field.
ZELK_NET_PANEL_ACTION(TGraphInfo, "Element-Info", panel.StoreGraphicInformation())
ZELK_NET_PANEL_ACTION(TGraphSave, "Save Graphic", panel.StoreData())
ZELK_NET_PANEL_ACTION(TGraphCheck, "Check Graphic", panel.ModelLink().CheckGraph())
ZELK_NET_PANEL_ACTION(TGraphInterfaceSave, "Save Graphic Interface", panel.ModelLink().StoreInterface())
ZELK_NET_PANEL_ACTION(TGraphEditor, "Graphic Editor", panel.Tools().ElementEditor())
ZELK_NET_PANEL_ACTION(TGraphConfiguration, "Configuration", panel.Tools().KonfiEdit())
// Without a printer the refusal is shown, not passed on.
ZELK_NET_PANEL_ACTION(TGraphPrint, "Print", RunEventGuarded([&panel] {
                          // The widget is preferred because its PrintWithPreView can put a PDF
                          // printer in place first; another kind of window goes straight to the
                          // panel's preview.
                          if (auto* window = dynamic_cast<TNetPanelWidget*>(panel.Window()))
                              window->PrintWithPreView();
                          else
                              panel.Printing().DoOnPrintPreView();
                      }))
ZELK_NET_PANEL_ACTION(TGraphMemoryLoad, "Memory Load", panel.View().DoOnPaint())
ZELK_NET_PANEL_ACTION(TGraphFileLoad, "File Load", panel.RetrieveData())
ZELK_NET_PANEL_ACTION(TGraphInterfaceLoad, "Interface Load", panel.Layout().GetStaProData())
ZELK_NET_PANEL_ACTION(TGraph25Zoom, "Zoom (25%)", panel.Tools().Resize25())
ZELK_NET_PANEL_ACTION(TGraph50Zoom, "Zoom (50%)", panel.Tools().Resize50())
ZELK_NET_PANEL_ACTION(TGraph75Zoom, "Zoom (75%)", panel.Tools().Resize75())
ZELK_NET_PANEL_ACTION(TGraph100Zoom, "Zoom (100%)", panel.Tools().Resize100())
ZELK_NET_PANEL_ACTION(TGraph150Zoom, "Zoom (150%)", panel.Tools().Resize150())
ZELK_NET_PANEL_ACTION(TGraph200Zoom, "Zoom (200%)", panel.Tools().Resize200())
ZELK_NET_PANEL_ACTION(TGraphRouteInformation, "Route Information", panel.ModelLink().GetOperationInfo())
ZELK_NET_PANEL_FIELD_ACTION(TGraphObjectAdjective, "Object Adjective", panel.ModelLink().SetObjectAdjective(Field))
ZELK_NET_PANEL_FIELD_ACTION(TGraphObjectDelete, "Delete Object", panel.Tools().Edits().KillObject())
ZELK_NET_PANEL_FIELD_ACTION(TGraphDataAccess, "Data Access", panel.ModelLink().DataAccess(Field, &Modified))
ZELK_NET_PANEL_ACTION(TGraphDataAncestorChange, "Ancestor Change",
                      panel.ModelLink().ChangeAncestor(OldAncestor, NewAncestor))
ZELK_NET_PANEL_ACTION(TGraphConnectorConnect, "Connect to Connector", panel.Tools().Edits().ConnectConnector())
ZELK_NET_PANEL_ACTION(TGraphConnectorDisconnect, "Disconnect Connector", panel.Tools().Edits().KillConnection())
ZELK_NET_PANEL_ACTION(TGraphNodeDelete, "Delete Node", panel.Tools().Edits().KillNode())
ZELK_NET_PANEL_ACTION(TGraphNodeInsert, "Insert Node", panel.Tools().Edits().InsertNode())
ZELK_NET_PANEL_ACTION(TGraphEdgeDelete, "Delete Edge", panel.Tools().Edits().KillLine())
ZELK_NET_PANEL_ACTION(TGraphEdgeKindChange, "Change Kind", panel.Tools().Edits().ChangeKindOfEdge())
ZELK_NET_PANEL_ACTION(TGraphUpDateNet, "Update Graph", panel.UpDateData())
ZELK_NET_PANEL_ACTION(TGraphFileDelete, "Delete Graphfile", panel.DeleteGraphfile())
ZELK_NET_PANEL_ACTION(TGraphKillAllNodes, "Delete All Nodes", panel.Tools().Edits().KillAllNodes())
ZELK_NET_PANEL_ACTION(TGraphCopy2Clip, "Copy to ClipBoard", panel.Copy2ClipBoard())

#undef ZELK_NET_PANEL_FIELD_ACTION
#undef ZELK_NET_PANEL_ACTION
#undef ZELK_NET_PANEL_ACTION_OF

}  // namespace zelk
