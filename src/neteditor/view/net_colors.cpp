/*
 * Keeps the colour sets of a net view and passes changes on. A setter for an element colour writes
 * into one set, or into all five for a shared colour, and ColorsChanged then hands the four
 * element sets to the drawing's lists before the repaint. The signaled and background colours are
 * only stored, while the page marker and grid colours repaint without touching the lists. The base
 * set goes to no list here.
 */
#include "neteditor/view/net_colors.h"

#include "neteditor/elements/net_drawing.h"

namespace zelk {

namespace {

constexpr TColor InitialPageMarkerColor = 16384000;
constexpr TColor InitialGridColor = 250;

}  // namespace

TNetColors::TNetColors(TGraphPaintBox& box, TNetDocument& document) : FBox(box), FDocument(document) {
    InitColors();
}

// Fills the sets without handing them to the lists or repainting; the constructor runs this before
// OnRepaint can be wired.
void TNetColors::InitColors() {
    FPlaceColors = TNetPlace::GetInitialColors();
    FTransitionColors = TNetTransition::GetInitialColors();
    FEdgeColors = TNetEdge::GetInitialColors();
    FConnectorColors = TNetConnector::GetInitialColors();
    FBaseColors = TNetElement::GetInitialColors();
    FPageMarkerColor = InitialPageMarkerColor;
    FBox.GridColor = InitialGridColor;
}

// The set passed in has to be one of the members, since ColorsChanged hands on the members and not
// this argument.
void TNetColors::SetColorOf(TNetColorsRect& colors, TNetColorIndex index, TColor value) {
    colors[index] = value;
    ColorsChanged();
}

void TNetColors::ColorsChanged() {
    FDocument.Drawing().Places.ChangeColors(FPlaceColors);
    FDocument.Drawing().Transitions.ChangeColors(FTransitionColors);
    FDocument.Drawing().Connectors.ChangeColors(FConnectorColors);
    FDocument.Drawing().Edges.ChangeColors(FEdgeColors);
    Repaint();
}

void TNetColors::SetPlaceColor(TColor value) { SetColorOf(FPlaceColors, ncBackground, value); }

void TNetColors::SetPlacePenColor(TColor value) { SetColorOf(FPlaceColors, ncLine, value); }

void TNetColors::SetTransitionColor(TColor value) {
    SetColorOf(FTransitionColors, ncBackground, value);
}

void TNetColors::SetTransitionPenColor(TColor value) {
    SetColorOf(FTransitionColors, ncLine, value);
}

void TNetColors::SetEdgeColor(TColor value) { SetColorOf(FEdgeColors, ncLine, value); }

void TNetColors::SetConnectColor(TColor value) { SetColorOf(FConnectorColors, ncBackground, value); }

void TNetColors::SetConnectPenColor(TColor value) { SetColorOf(FConnectorColors, ncLine, value); }

void TNetColors::SetSignaledColor(TColor value) { FBaseColors[ncBackgroundSignaled] = value; }

// Neither hands the sets on nor repaints; the new erase colours reach the lists with the next
// setter that calls ColorsChanged.
void TNetColors::SetBackgroundColor(TColor value) {
    for (TNetColorsRect* set :
         {&FPlaceColors, &FTransitionColors, &FEdgeColors, &FConnectorColors, &FBaseColors})
        (*set)[ncErase] = value;
    FBaseColors[ncBackground] = value;
}

void TNetColors::SetPageMarkerColor(TColor value) {
    FPageMarkerColor = value;
    Repaint();
}

void TNetColors::SetGridColor(TColor value) {
    FBox.GridColor = value;
    Repaint();
}

void TNetColors::SetBTextColor(TColor value) {
    for (TNetColorsRect* set :
         {&FPlaceColors, &FTransitionColors, &FEdgeColors, &FConnectorColors, &FBaseColors})
        (*set)[ncText] = value;
    ColorsChanged();
}

// Box and line entries get the same value, so ActivePathColor needs to read just one of them.
void TNetColors::SetActivePathColor(TColor value) {
    for (TNetColorsRect* set :
         {&FPlaceColors, &FTransitionColors, &FEdgeColors, &FConnectorColors, &FBaseColors}) {
        (*set)[ncBackgroundActivePath] = value;
        (*set)[ncLineActivePath] = value;
    }
    ColorsChanged();
}

}  // namespace zelk
