/*
 * Keeps the display settings of a net drawing, passes them on to the panel and paints the drawing.
 * Rectangles come in two systems, world units for the net and view pixels for the canvas, and the
 * painting methods often need the same area in both. DoOnPaint draws the whole panel, while
 * PaintPage, PaintARect and PaintMarked draw a part. For these, grids of places, transitions and
 * edges yield the candidates near a world rectangle; UpdateGrids must run before they are queried
 * and rebuilds them when their key has changed. SetAutoDistance and SetObjectSize alter the nodes
 * and so ask for new edge routes through OnRebuildEdges before they repaint.
 */
#include "neteditor/view/net_view.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zelk {

namespace {

// A place, transition or connector.
bool IsNode(const TNetObject* element) {
    // Null gives false, which RectInWorld relies on when it is called without an element.
    return dynamic_cast<const TNetPlace*>(element) ||
           dynamic_cast<const TNetTransition*>(element) ||
           dynamic_cast<const TNetConnector*>(element);
}

// The first multiple of step at or after value.
std::int32_t FirstRasterPoint(std::int32_t value, std::int32_t step) {
    // Integer division rounds towards zero, so a negative value already lands at or after itself:
    // with step 8, -20 gives -16, while 20 gives 16 first and then 24.
    const std::int32_t down = value / step * step;
    return down < value ? down + step : down;
}

}  // namespace

TNetView::TNetView(TGraphPanel& panel, TNetDocument& document)
    : FPanel(panel), FDocument(document), FColors(panel.PaintBox, document) {
    // The panel receives the starting values here, so that it agrees with the view before any
    // setter is called.
    FPanel.SetRaster(GetRasterAsInteger());
    FPanel.SetObjectSize(FObjectSize);
    FPanel.SetOverhead(FOverhead * GetRasterAsInteger());
    FPanel.ChangeScrollerWidth(FScrollerWidth);
    PaintBox().gcShowText = FShowText;
    // The callback holds the address of this view, so the view must not be moved to another place
    // while FColors can call it.
    FColors.OnRepaint = [this] { Repaint(); };
}

// --- Settings ----------------------------------------------------------------------

std::int32_t TNetView::GetRasterAsInteger() const { return 2 << FRaster; }

// Changes the spacing but not the drawing: nodes keep their positions and edges their way points.
void TNetView::SetRaster(TRasterValue value) {
    FRaster = std::min(value, Raster64);
    FPanel.SetRaster(GetRasterAsInteger());
    Repaint();
}

void TNetView::SetArrowSize(std::uint8_t value) {
    // Zero becomes 1, and values above 32 fall back to 8 rather than to the limit: 32 stays 32, 33
    // becomes 8.
    FArrowSize = value > 32 ? 8 : value == 0 ? 1 : value;
    if (Drawing().Edges.Count() > 0) {
        Drawing().Edges.ChangeArrowSize(FArrowSize);
        Repaint();
    }
}

void TNetView::SetAutoDistance(std::uint8_t value) {
    // The old distance has to be worked out before the member is overwritten, as the positions are
    // converted from d0 to d1.
    const std::int32_t d0 = GetRasterAsInteger() * FAutoDistance;
    FAutoDistance = std::clamp<std::uint8_t>(value, 3, 50);
    const std::int32_t d1 = GetRasterAsInteger() * FAutoDistance;
    // Guards the divisions below; the new distance is already stored by then.
    if (d0 == 0) return;
    TNetDrawing& d = Drawing();
    // The casts give the braced list one element type, without which the loop would not compile.
    // Edges are left out because their way points follow from the nodes and are made anew
    // afterwards.
    for (TGraphicItemList* list : {static_cast<TGraphicItemList*>(&d.Places),
                                   static_cast<TGraphicItemList*>(&d.Transitions),
                                   static_cast<TGraphicItemList*>(&d.Connectors)})
        for (int i = 0; i < list->Count(); ++i) {
            TWayPoint& p = list->GetItem(i)->Position();
            // Dividing first is deliberate in effect: it counts whole distances and drops the
            // rest, so nodes end up on multiples of d1. With raster 8 and a change from 5 to 6, d0
            // is 40 and d1 is 48, and x = 90 becomes 2 * 48 = 96. Multiplying first would keep the
            // offsets.
            p.SetX(p.X() / d0 * d1);
            p.SetY(p.Y() / d0 * d1);
        }
    // Has to follow the moves, since routes are laid between the positions the nodes have at that
    // time.
    if (OnRebuildEdges) OnRebuildEdges();
    Repaint();
}

void TNetView::SetObjectSize(std::uint8_t value) {
    FPanel.SetObjectSize(value);
    FObjectSize = std::clamp<std::uint8_t>(value, 1, 5);
    TNetDrawing& d = Drawing();
    // Without nodes the new size is merely kept; there is nothing to resize, route or repaint.
    if (d.Places.Count() + d.Transitions.Count() + d.Connectors.Count() == 0) return;
    d.Places.NewObjectSize(ElementSize());
    d.Transitions.NewObjectSize(ElementSize());
    d.Connectors.NewObjectSize(ElementSize());
    if (OnRebuildEdges) OnRebuildEdges();
    Repaint();
}

void TNetView::SetShowText(bool value) {
    FShowText = value;
    PaintBox().gcShowText = value;
    Repaint();
}

void TNetView::SetOverhead(std::uint8_t value) {
    FOverhead = value;
    FPanel.SetOverhead(FOverhead * GetRasterAsInteger());
    Repaint();
}

void TNetView::SetPaintGrid(bool value) {
    FPaintGrid = value;
    if (OnPaintGridSet) OnPaintGridSet(value);
    Repaint();
}

void TNetView::SetFitOnGrid(bool value) {
    FFitOnGrid = value;
    Repaint();
}

void TNetView::SetScrollerWidth(std::uint8_t value) {
    FScrollerWidth = value;
    FPanel.ChangeScrollerWidth(value);
}

// --- Painting ------------------------------------------------------------------------

void TNetView::Repaint() { PaintBox().Invalidate(); }

bool TNetView::HasNodes() const {
    const TNetDrawing& d = FDocument.Drawing();
    return d.Places.Count() + d.Transitions.Count() + d.Connectors.Count() > 0;
}

void TNetView::RemoveMarks() {
    for (TGraphicItemList* list : ElementLists()) list->RemoveMarks();
}

void TNetView::RestoreMarks() {
    for (TGraphicItemList* list : ElementLists()) list->RestoreMarks();
}

std::array<TGraphicItemList*, 4> TNetView::ElementLists() {
    TNetDrawing& d = Drawing();
    return {&d.Places, &d.Transitions, &d.Connectors, &d.Edges};
}

// X and Y are input as well as output: the pair passed in is the starting point and is handed from
// list to list.
void TNetView::CalculateMaxPos(std::int32_t& X, std::int32_t& Y) {
    Drawing().Edges.CountWidthHight();
    TPoint p{X, Y};
    p = Drawing().Places.GetMaxXYPos(p);
    p = Drawing().Transitions.GetMaxXYPos(p);
    p = Drawing().Connectors.GetMaxXYPos(p);
    p = Drawing().Edges.GetMaxXYPos(p);
    X = p.X;
    Y = p.Y;
}

void TNetView::DoOnPaint() {
    TGraphPaintBox& box = PaintBox();
    const TCanvasKind kind = box.InternalStatus();
    // Printer and metafile output is not drawn from here; nothing on the box or the marks has been
    // touched yet.
    if (kind == ckPrinter || kind == ckMetaFile) return;
    TCanvas* canvas = box.GetCanvas();
    if (!canvas) return;
    RemoveMarks();
    canvas->Brush = {FColors.BackgroundColor(), bsSolid};
    canvas->FillRect({0, 0, FPanel.Width(), FPanel.Height()});
    // Must come before PaintNear, because the font size is part of the grid key: after a zoom,
    // grids measured with the old font would otherwise be used.
    box.SetBoxFontSize(box.InZoom(FPanel.Font().Size));
    if (kind != ckBitmap && FPaintGrid) DoOnPaintGrid(DoOnViewRect());
    if (kind != ckBitmap && OnPaintPageLines) OnPaintPageLines(DoOnViewRect());
    if (Drawing().Places.Count() + Drawing().Transitions.Count() + Drawing().Connectors.Count() >
        0) {
        // On the screen only what lies near the visible panel is painted. Another canvas, such as
        // a bitmap, can show more than the panel does, so everything is painted there.
        if (kind == ckLogical) {
            const TRect view{0, 0, FPanel.Width(), FPanel.Height()};
            PaintNear(view, ViewToWorld(view));
        } else {
            Drawing().Places.Paint(false);
            Drawing().Transitions.Paint(false);
            Drawing().Connectors.Paint(false);
            Drawing().Edges.Paint(false);
        }
        ShowZoom();
        RestoreMarks();
    }
}

void TNetView::PaintPage(const TRect& page) { PaintNear(page, ViewToWorld(page)); }

TRect TNetView::WorldToView(const TRect& world) const {
    const TGraphPaintBox& box = PaintBox();
    return {box.XWorld2Logic(world.Left), box.YWorld2Logic(world.Top),
            box.XWorld2Logic(world.Right), box.YWorld2Logic(world.Bottom)};
}

TRect TNetView::ViewToWorld(const TRect& view) const {
    const TGraphPaintBox& box = PaintBox();
    return {box.XLogic2World(view.Left), box.YLogic2World(view.Top), box.XLogic2World(view.Right),
            box.YLogic2World(view.Bottom)};
}

void TNetView::UpdateGrids() {
    TGraphPaintBox& box = PaintBox();
    // The key gathers what the measured extents can depend on, including font, zoom and whether
    // texts are shown. A new influence on an element's extent has to be added here, or queries
    // will work on stale grids.
    TGridKey key;
    key.Drawing = &Drawing();
    key.Zoom = box.Zoom;
    key.FontSize = box.GetBoxFontSize();
    key.Canvas = box.GetCanvas();
    key.ShowText = box.gcShowText;
    key.Revision = GeometryRevision();
    if (key == FGridKey) return;
    FPlaceGrid.Build(Drawing().Places, box);
    FTransitionGrid.Build(Drawing().Transitions, box);
    FEdgeGrid.Build(Drawing().Edges, box);
    // Building measured what was not measured yet.
    key.Revision = GeometryRevision();
    // Stored with the revision read after building. If measuring raised it from 5 to 6 and 5 were
    // stored, the next call would find a difference and build all three grids again for nothing.
    FGridKey = key;
}

// The results of the three Near methods are indexes into the lists of the drawing, not object
// numbers, and hold only until the list changes.
std::vector<int> TNetView::PlacesNear(const TRect& world) {
    UpdateGrids();
    return FPlaceGrid.Query(world);
}

std::vector<int> TNetView::TransitionsNear(const TRect& world) {
    UpdateGrids();
    return FTransitionGrid.Query(world);
}

std::vector<int> TNetView::EdgesNear(const TRect& world) {
    UpdateGrids();
    return FEdgeGrid.Query(world);
}

// view and world must describe the same area: world selects the candidates from the grids, view
// goes along to the painting in pixels. Connectors have no grid and are painted in full.
void TNetView::PaintNear(const TRect& view, const TRect& world) {
    UpdateGrids();
    TNetDrawing& d = Drawing();
    d.Places.PaintListed(FPlaceGrid.Query(world), view);
    d.Transitions.PaintListed(FTransitionGrid.Query(world), view);
    d.Connectors.Paint(false);
    d.Edges.PaintListed(FEdgeGrid.Query(world), view);
}

void TNetView::PaintAll() {
    Drawing().Places.Paint(false);
    Drawing().Transitions.Paint(false);
    Drawing().Connectors.Paint(false);
    Drawing().Edges.Paint(false);
}

TRect TNetView::DoOnViewRect() const {
    const TGraphPaintBox& box = PaintBox();
    // The strip taken by the scrollers is subtracted in pixels, before the length is converted to
    // world units.
    const std::int32_t sw = FPanel.ScrollerWidth();
    return {box.CoordX, box.CoordY, box.CoordX + box.ZoomSplit(FPanel.Width() - sw),
            box.CoordY + box.ZoomSplit(FPanel.Height() - sw)};
}

void TNetView::DoOnPaintGrid(const TRect& Rect) {
    TGraphPaintBox& box = PaintBox();
    const TCanvasKind kind = box.InternalStatus();
    if (kind != ckLogical && kind != ckBitmap) return;
    TCanvas* canvas = box.GetCanvas();
    if (!canvas) return;
    const std::int32_t step = GetRasterAsInteger();
    // The loops below run from the smaller to the larger coordinate, so a rectangle with swapped
    // corners would yield no points.
    const TRect r = NormalizeRect(Rect);
    // Below a zoom of 1 / step several raster points fall on one pixel:
    // each pixel is set once.
    std::vector<std::int32_t> columns;
    // Counted in 64 bits, since the last step past a right border near the 32-bit limit would
    // overflow. The cast back is within range because x is below r.Right.
    for (std::int64_t x = FirstRasterPoint(r.Left, step); x < r.Right; x += step) {
        const std::int32_t px = box.XWorld2Logic(static_cast<std::int32_t>(x));
        if (columns.empty() || columns.back() != px) columns.push_back(px);
    }
    std::vector<TPoint> points;
    std::int32_t lastRow = 0;
    // Pixel row 0 equals the initial lastRow; without this flag a first row at 0 would be taken
    // for a repetition and left out.
    bool anyRow = false;
    for (std::int64_t y = FirstRasterPoint(r.Top, step); y < r.Bottom; y += step) {
        const std::int32_t py = box.YWorld2Logic(static_cast<std::int32_t>(y));
        if (anyRow && py == lastRow) continue;
        anyRow = true;
        lastRow = py;
        for (const std::int32_t px : columns) points.push_back({px, py});
    }
    canvas->SetPixels(points, box.GridColor);
}

void TNetView::RectInWorld(std::int32_t X, std::int32_t Y, TRect& Rect,
                           const TNetObject* Element) const {
    const TGraphPaintBox& box = PaintBox();
    // One unit to each side is the fallback for anything in a knPRAP net that is not a node, null
    // included.
    std::int32_t halfWidth = 1, halfHeight = 1;
    if (FDocument.NetKind() == knPetri) {
        // A knPetri node is sized by the settings, not by the element: raster 8 and object size 3
        // give 12 before the zoom is applied.
        halfWidth = halfHeight = box.ZoomSplit(GetRasterAsInteger() * FObjectSize / 2);
    } else if (FDocument.NetKind() == knPRAP) {
        if (IsNode(Element)) {
            halfWidth = box.ZoomSplit(Element->GetWidth() / 2);
            halfHeight = box.ZoomSplit(Element->GetHeight() / 2);
        }
    } else {
        // For other kinds of net the caller's Rect stays as it was.
        return;
    }
    const std::int32_t x = box.XLogic2World(X), y = box.YLogic2World(Y);
    Rect = {x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight};
}

void TNetView::PaintARect(const TRect& Rect, std::int32_t ObjectNr) {
    PaintReaching(Rect, ObjectNr, WorldToView(Rect));
}

void TNetView::PaintMarked(const TRect& Rect) {
    // The reach is the whole panel, so elements are painted well beyond Rect, while the raster
    // points are renewed inside Rect only.
    PaintReaching(Rect, -1, {0, 0, FPanel.Width(), FPanel.Height()});
}

// Rect is in world units, reach in pixels. Rect limits the raster points and the extra text
// painting; reach decides which places, transitions and edges are painted.
void TNetView::PaintReaching(const TRect& Rect, std::int32_t ObjectNr, const TRect& reach) {
    RemoveMarks();
    if (FPaintGrid) DoOnPaintGrid(Rect);
    TNetDrawing& d = Drawing();
    if (d.Places.Count() + d.Transitions.Count() + d.Connectors.Count() == 0) return;
    TGraphPaintBox& box = PaintBox();
    // Only what reaches into the rectangle (connectors: all of them); what
    // lies beside it keeps its pixels.
    UpdateGrids();
    const TRect view = reach;
    const TRect near = ViewToWorld(reach);
    const auto paintNodes = [&](TGraphicItemList& list, const std::vector<int>& indexes,
                                bool near) {
        for (const int i : indexes) {
            TNetObject& element = *list.GetItem(i);
            // The grid query is a first selection in world units; this test in pixels drops
            // candidates that do not touch the area after all.
            if (near && !element.TouchesView(view)) continue;
            if (element.GetObjNr() == ObjectNr) {
                // The element with this number is painted without its text by switching a flag
                // shared by the whole box. It has to be put back at once: the elements after it
                // need it, and it is part of the grid key.
                const bool texts = box.gcShowText;
                box.gcShowText = false;
                element.Paint(false);
                box.gcShowText = texts;
                continue;
            }
            element.Paint(false);
            if (box.gcShowText && element.IsMyText(Rect)) element.PaintTextOnly(false);
        }
    };
    paintNodes(d.Places, FPlaceGrid.Query(near), true);
    paintNodes(d.Transitions, FTransitionGrid.Query(near), true);
    // Connectors have no grid to query, so a full index list is made up, 0, 1, 2 for three of
    // them, and the same lambda can paint them with the pixel test switched off.
    std::vector<int> connectors(static_cast<std::size_t>(d.Connectors.Count()));
    for (int i = 0; i < d.Connectors.Count(); ++i) connectors[static_cast<std::size_t>(i)] = i;
    paintNodes(d.Connectors, connectors, false);
    // Edges come last, as in a full paint, so they lie over the nodes just drawn.
    d.Edges.PaintListed(FEdgeGrid.Query(near), view);
    RestoreMarks();
}

}  // namespace zelk
