#pragma once
// TNetColors: the colours a net view paints with. It holds the colour sets
// the places, transitions, connectors, edges and the drawing itself take,
// the page marker colour and, through the paint box, the grid colour. A set
// that changes is handed to the element lists at once, then the view
// repaints (OnRepaint).

#include "neteditor/document/net_document.h"
#include "neteditor/elements/net_element.h"
#include "neteditor/surface/graph_panel.h"
#include "shared/canvas.h"

#include <functional>

namespace zelk {

class TNetColors {
public:
    TNetColors(TGraphPaintBox& box, TNetDocument& document);
    TNetColors(const TNetColors&) = delete;
    TNetColors& operator=(const TNetColors&) = delete;

    // The drawing is painted anew (wired by the view).
    std::function<void()> OnRepaint;

    TColor PlaceColor() const { return FPlaceColors[ncBackground]; }
    void SetPlaceColor(TColor value);
    TColor PlacePenColor() const { return FPlaceColors[ncLine]; }
    void SetPlacePenColor(TColor value);
    TColor TransitionColor() const { return FTransitionColors[ncBackground]; }
    void SetTransitionColor(TColor value);
    TColor TransitionPenColor() const { return FTransitionColors[ncLine]; }
    void SetTransitionPenColor(TColor value);
    TColor EdgeColor() const { return FEdgeColors[ncLine]; }
    void SetEdgeColor(TColor value);
    TColor ConnectColor() const { return FConnectorColors[ncBackground]; }
    void SetConnectColor(TColor value);
    TColor ConnectPenColor() const { return FConnectorColors[ncLine]; }
    void SetConnectPenColor(TColor value);
    // Stored only (the online display uses it).
    TColor SignaledColor() const { return FBaseColors[ncBackgroundSignaled]; }
    TColor GetSignaledColor() const { return SignaledColor(); }
    void SetSignaledColor(TColor value);
    // The drawing's background: the erase colour of every set; the next
    // repaint fills the surface with it.
    TColor BackgroundColor() const { return FBaseColors[ncBackground]; }
    void SetBackgroundColor(TColor value);
    TColor PageMarkerColor() const { return FPageMarkerColor; }
    void SetPageMarkerColor(TColor value);
    TColor GridColor() const { return FBox.GridColor; }
    void SetGridColor(TColor value);
    TColor BTextColor() const { return FBaseColors[ncText]; }
    void SetBTextColor(TColor value);
    // The colour of what lies on the active path (lines and boxes).
    TColor ActivePathColor() const { return FBaseColors[ncLineActivePath]; }
    void SetActivePathColor(TColor value);
    // The colour sets the elements take.
    const TNetColorsRect& PlaceColors() const { return FPlaceColors; }
    const TNetColorsRect& TransitionColors() const { return FTransitionColors; }
    const TNetColorsRect& EdgeColors() const { return FEdgeColors; }
    const TNetColorsRect& ConnectorColors() const { return FConnectorColors; }
    const TNetColorsRect& BaseColors() const { return FBaseColors; }

private:
    void InitColors();
    // Every list takes its colour set; then a repaint.
    void ColorsChanged();
    // One colour of a set, then ColorsChanged.
    void SetColorOf(TNetColorsRect& colors, TNetColorIndex index, TColor value);
    void Repaint() {
        if (OnRepaint) OnRepaint();
    }

    TGraphPaintBox& FBox;
    TNetDocument& FDocument;

    TNetColorsRect FPlaceColors{};
    TNetColorsRect FTransitionColors{};
    TNetColorsRect FEdgeColors{};
    TNetColorsRect FConnectorColors{};
    TNetColorsRect FBaseColors{};
    TColor FPageMarkerColor = 0;
};

}  // namespace zelk
