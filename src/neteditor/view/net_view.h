#pragma once
// TNetView: how a net panel shows its drawing. It holds the view settings
// (raster, object size, arrow size, layout distance, grid, scroll room,
// scroll bar thickness, texts shown) and its colours (Colors()), and
// paints the document's drawing through the graph panel's paint box: the
// whole surface, one world rectangle of it, the grid, the selection marks.
//
// The view knows the drawing surface and the document below it; what lies
// above (the panel's status bar, the page lines of printing, routing the
// edges anew) it reaches through its events, wired by the panel.

#include "neteditor/document/net_document.h"
#include "neteditor/elements/net_drawing.h"
#include "neteditor/elements/net_element.h"
#include "neteditor/surface/graph_panel.h"
#include "neteditor/view/element_grid.h"
#include "neteditor/view/net_colors.h"
#include "shared/canvas.h"
#include "shared/enum_set.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace zelk {

// The grid step: 2, 4, 8, 16, 32 or 64 world units.
enum TRasterValue : std::uint8_t { Raster2, Raster4, Raster8, Raster16, Raster32, Raster64 };

// Routing options of automatic edges.
enum TEdgeConstraint : std::uint8_t { ec_direct, ec_easy, ec_downIn };
using TEdgeConstraints = EnumSet<TEdgeConstraint, 4>;

class TNetView {
public:
    TNetView(TGraphPanel& panel, TNetDocument& document);
    TNetView(const TNetView&) = delete;
    TNetView& operator=(const TNetView&) = delete;

    // --- Events (wired by the panel) ---
    // A whole repaint ended with elements: the zoom text is shown anew.
    std::function<void()> OnShowZoom;
    // The page boundaries over the visible world rectangle, painted on the
    // screen after the grid; none: no printer.
    std::function<void(const TRect&)> OnPaintPageLines;
    // The element positions or sizes changed: the edges are routed anew.
    std::function<void()> OnRebuildEdges;
    // PaintGrid was set (the zoom keeps what it restores).
    std::function<void(bool)> OnPaintGridSet;

    // The surface the drawing paints through.
    TGraphPanel& Panel() { return FPanel; }
    const TGraphPanel& Panel() const { return FPanel; }
    // The drawing holds a place, transition or connector.
    bool HasNodes() const;
    // The zoom text shown anew (OnShowZoom).
    void ShowZoom() {
        if (OnShowZoom) OnShowZoom();
    }

    // --- Settings ---
    TRasterValue Raster() const { return FRaster; }
    void SetRaster(TRasterValue value);
    // 2, 4, 8, 16, 32 or 64.
    std::int32_t GetRasterAsInteger() const;
    std::uint8_t ArrowSize() const { return FArrowSize; }
    // Above 32 stored as 8, 0 as 1; existing edges take it.
    void SetArrowSize(std::uint8_t value);
    std::uint8_t AutoDistance() const { return FAutoDistance; }
    // Layout distance in raster steps, within 3..50.
    void SetAutoDistance(std::uint8_t value);
    std::uint8_t ObjectSize() const { return FObjectSize; }
    // Object size in raster steps, within 1..5.
    void SetObjectSize(std::uint8_t value);
    // Raster x object size, world units.
    std::int32_t ElementSize() const { return GetRasterAsInteger() * FObjectSize; }
    bool ShowText() const { return FShowText; }
    void SetShowText(bool value);
    // Extra scroll room beyond the drawing in raster steps.
    std::uint8_t Overhead() const { return FOverhead; }
    void SetOverhead(std::uint8_t value);
    bool PaintGrid() const { return FPaintGrid; }
    void SetPaintGrid(bool value);
    // PaintGrid without a repaint (the zoom switches it off and on).
    void SwitchPaintGrid(bool value) { FPaintGrid = value; }
    bool FitOnGrid() const { return FFitOnGrid; }
    void SetFitOnGrid(bool value);
    // Thickness of the scroll bars (0 keeps the previous one).
    std::uint8_t ScrollerWidth() const { return FScrollerWidth; }
    void SetScrollerWidth(std::uint8_t value);
    TEdgeConstraints EdgeConstraints() const { return FEdgeConstraints; }
    void SetEdgeConstraints(TEdgeConstraints value) { FEdgeConstraints = value; }

    // --- Colours ---
    TNetColors& Colors() { return FColors; }
    const TNetColors& Colors() const { return FColors; }

    // --- Painting ---
    // The whole drawing anew, on the screen or a bitmap (not on a printer or
    // a recorded picture): marks off, the background, the font at the zoom,
    // on the screen the grid and the page lines, then the places,
    // transitions, connectors and edges in view, the zoom text, the marks
    // back.
    void DoOnPaint();
    // The visible part of the drawing, world units.
    TRect DoOnViewRect() const;
    // One pixel in the grid colour at every raster point of the world
    // rectangle, handed to the canvas at once; on the screen or a bitmap only.
    void DoOnPaintGrid(const TRect& Rect);
    // Hide and show again the selection marks of every element (those of
    // the selected elements alone are visited: the lists keep them).
    void RemoveMarks();
    void RestoreMarks();
    // The drawing's largest x and y, world units (the edges measured anew).
    void CalculateMaxPos(std::int32_t& X, std::int32_t& Y);
    // The world probe rectangle around the pixel point: Petri net, half of
    // raster x object size each way; PRAP net, half the element's painting
    // size, or 1 without an element. Other net kinds leave it as it is.
    void RectInWorld(std::int32_t X, std::int32_t Y, TRect& Rect, const TNetObject* Element) const;
    // Repaints the whole drawing.
    void Repaint();
    // Repaints the elements over the world rectangle (the grid within it,
    // then every place, transition, connector and edge; texts lying in the
    // rectangle again); the element with the object number without its text.
    void PaintARect(const TRect& Rect, std::int32_t ObjectNr);
    // The live display's repaint after a cycle: the grid within the world
    // rectangle, then every element that reaches into the surface.
    void PaintMarked(const TRect& Rect);
    // The drawing's part within the world rectangle of a printed page, on
    // the paint box's printer or picture canvas.
    void PaintPage(const TRect& page);
    // The whole drawing on the paint box's printer or picture canvas.
    void PaintAll();
    // The list indexes of the places, transitions and edges that the element
    // grids find near the world rectangle (the grids brought up to date
    // first); what is painted of an area is chosen from these.
    std::vector<int> PlacesNear(const TRect& world);
    std::vector<int> TransitionsNear(const TRect& world);
    std::vector<int> EdgesNear(const TRect& world);

private:
    TGraphPaintBox& PaintBox() { return FPanel.PaintBox; }
    const TGraphPaintBox& PaintBox() const { return FPanel.PaintBox; }
    TNetDrawing& Drawing() { return FDocument.Drawing(); }
    // Places, transitions, connectors and edges, in this order.
    std::array<TGraphicItemList*, 4> ElementLists();
    // The element grids built anew when the drawing, its geometry, the zoom,
    // the font or the canvas changed since they were built.
    void UpdateGrids();
    // The places, transitions, connectors and edges reaching into the view
    // rectangle (view units) of the world rectangle, in painting order.
    void PaintNear(const TRect& view, const TRect& world);
    // PaintARect with the elements reaching into the view rectangle reach.
    void PaintReaching(const TRect& Rect, std::int32_t ObjectNr, const TRect& reach);
    // The view rectangle of a world rectangle, and back.
    TRect WorldToView(const TRect& world) const;
    TRect ViewToWorld(const TRect& view) const;

    // What the grids were built for.
    struct TGridKey {
        const TNetDrawing* Drawing = nullptr;
        std::uint64_t Revision = 0;
        double Zoom = 0;
        std::int32_t FontSize = 0;
        const TCanvas* Canvas = nullptr;
        bool ShowText = false;
        bool operator==(const TGridKey&) const = default;
    };

    TGraphPanel& FPanel;
    TNetDocument& FDocument;

    TRasterValue FRaster = Raster16;
    std::uint8_t FArrowSize = 4;
    std::uint8_t FAutoDistance = 8;
    std::uint8_t FObjectSize = 2;
    bool FShowText = false;
    std::uint8_t FOverhead = 10;
    bool FPaintGrid = true;
    bool FFitOnGrid = true;
    std::uint8_t FScrollerWidth = 16;
    TEdgeConstraints FEdgeConstraints;

    TNetColors FColors;

    TElementGrid FPlaceGrid;
    TElementGrid FTransitionGrid;
    TElementGrid FEdgeGrid;
    TGridKey FGridKey;
};

}  // namespace zelk
