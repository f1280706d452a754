// The editing feedback as overlay shapes of the paint box, and the text
// fields of the elements.

#include "neteditor/tools/net_feedback.h"

#include <cstdint>
#include <initializer_list>

namespace zelk {

void TNetFeedback::ToggleShape(TOverlayKind kind, const TRect& bounds, TColor penColor,
                            TPenStyle style, TColor brushColor) {
    TOverlayShape shape;
    shape.Kind = kind;
    shape.Bounds = bounds;
    shape.Pen = {penColor, 1, style, pmNotXor};
    shape.Brush = {brushColor, bsSolid};
    // The owner is the key by which RemoveShapes finds these shapes again.
    shape.Owner = this;
    FPaintBox.ToggleOverlay(shape);
}

// Removal goes by owner, so no earlier position has to be known. The drawn flags in the edit state
// are not changed here.
void TNetFeedback::RemoveShapes() { FPaintBox.RemoveOverlay(this); }

void TNetFeedback::MakeLine(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
    if (X1 == -1 || Y1 == -1 || X2 == -1 || Y2 == -1) return;
    ToggleShape(okLine, {X1, Y1, X2, Y2}, RubberLinePenColor, psSolid, RubberLineBrushColor);
}

int TNetFeedback::PaintOneBox(std::int32_t cx, std::int32_t cy, std::int32_t halfWidth,
                           std::int32_t halfHeight, const TIsNetObject& target,
                           const TNetObject* moved) {
    // The bounds are centred on the point: cx 100 with halfWidth 15 spans 85 to 115.
    const TRect box{cx - halfWidth, cy - halfHeight, cx + halfWidth, cy + halfHeight};
    const TGraphPaintBox& view = FPaintBox;
    // This exit toggles nothing, so a caller may get BoxOccupied without any box on the screen.
    // Only the left and top edges are tested.
    if (view.XLogic2World(box.Left) < 0 || view.YLogic2World(box.Top) < 0) return BoxOccupied;
    const TNetObject* element = FHits.HitElement(target);
    // Connectors never block a position.
    const bool occupied = (target.Kind == esPlaceDetect || target.Kind == esTransitionDetect) &&
                          element && !element->GetSelected() && element != moved;
    if (occupied)
        ToggleShape(okRectangle, box, OccupiedBoxPenColor, psDot, OccupiedBoxBrushColor);
    else
        ToggleShape(okRectangle, box, FreeBoxPenColor, psDot, FreeBoxBrushColor);
    return occupied ? BoxOccupied : BoxFree;
}

int TNetFeedback::PaintBlackBox(std::int32_t X, std::int32_t Y) {
    const TEditSelection mode = FState.Mode;
    if (mode != esObjectMove && mode != esTextFieldMove && mode != esMultiSelect) return BoxFree;
    // Tested on the raw pointer, before the grab offset is taken off. A point that turns negative
    // afterwards is left to the origin test in PaintOneBox.
    if (X < 0 || Y < 0) return BoxFree;
    X -= FState.GrabOffset.X;
    Y -= FState.GrabOffset.Y;
    const TGraphPaintBox& box = FPaintBox;
    // The mouse-down point is kept in world units.
    const TPoint down{box.XWorld2Logic(FState.MouseDown.X),
                      box.YWorld2Logic(FState.MouseDown.Y)};
    if (mode == esMultiSelect) {
        int result = BoxFree;
        // A last point of (-1, -1) means no shift yet, so the boxes appear at the elements' own
        // positions. Otherwise the shift is the distance from the mouse-down point: from (100,
        // 100) to (130, 90) it is 30 and -10 for every selected element.
        const bool shifted =
            FState.LastPoint.X != -1 || FState.LastPoint.Y != -1;
        const std::int32_t dx = shifted ? X - down.X : 0, dy = shifted ? Y - down.Y : 0;
        for (TGraphicItemList* list : {static_cast<TGraphicItemList*>(&Drawing().Places),
                                       static_cast<TGraphicItemList*>(&Drawing().Transitions),
                                       static_cast<TGraphicItemList*>(&Drawing().Connectors)}) {
            for (int i = 0; i < list->Count(); ++i) {
                TNetObject& element = *list->GetItem(i);
                if (!element.GetSelected()) continue;
                const std::int32_t cx = element.Position().rX() + dx;
                const std::int32_t cy = element.Position().rY() + dy;
                TIsNetObject target;
                // Passing the element keeps it from being reported as the obstacle at its own
                // position.
                FHits.IsAssigned(cx, cy, target, &element);
                if (PaintOneBox(cx, cy, element.GetWidth() / 2, element.GetHeight() / 2, target,
                                &element) == BoxOccupied)
                    result = BoxOccupied;
            }
        }
        return result;
    }
    TIsNetObject movedHit;
    // What lay under the mouse-down point supplies both the moved element and the box size. For a
    // text field that is the element owning the text, with the size of the element.
    FHits.IsAssigned(down.X, down.Y, movedHit);
    TNetObject* moved = FHits.HitElement(movedHit);
    TIsNetObject target;
    // With no moved element this call leaves the target as constructed, since that overload does
    // nothing for null.
    FHits.IsAssigned(X, Y, target, moved);
    // The painting size is in pixels already, at every zoom.
    return PaintOneBox(X, Y, movedHit.Width / 2, movedHit.Height / 2, target, moved);
}

bool TNetFeedback::PaintBlackBox(const TRect& Rect) {
    if (FState.Mode != esMultiSelect) return false;
    ToggleShape(okRectangle, Rect, FreeBoxPenColor, psDot, OccupiedBoxBrushColor);
    // The flag flips together with the toggle, so the two stay in step only if each call draws or
    // erases exactly once.
    FState.SelectionBoxDrawn = !FState.SelectionBoxDrawn;
    return true;
}

void TNetFeedback::PaintMoveBox(std::int32_t X, std::int32_t Y, std::int32_t Number) {
    if (X == -1 || Y == -1) return;
    TRect rect;
    // X and Y only decide whether to draw; the place comes from the element's current text offset.
    // To erase a box, call this again before ChangeRelatives alters that offset, or a second box
    // appears elsewhere.
    DeliverTextRect(Number, rect);
    ToggleShape(okRectangle, rect, MoveBoxPenColor, psDot, MoveBoxBrushColor);
    FState.MoveBoxDrawn = !FState.MoveBoxDrawn;
}

bool TNetFeedback::PaintMaskRectangle(std::int32_t X, std::int32_t Y, bool Highlight) {
    if (FState.Mode != esMask || X == -1 || Y == -1) return false;
    const TGraphPaintBox& box = FPaintBox;
    // The fixed corner is converted from world units on every call, while the other follows the
    // pointer in pixels. The corners are not sorted, so dragging left or up gives Right below Left
    // or Bottom below Top.
    const TRect rect{box.XWorld2Logic(FState.MouseDown.X),
                     box.YWorld2Logic(FState.MouseDown.Y), X, Y};
    if (Highlight)
        ToggleShape(okRectangle, rect, OccupiedBoxPenColor, psDot, FreeBoxBrushColor);
    else
        ToggleShape(okRectangle, rect, FreeBoxPenColor, psDot, OccupiedBoxBrushColor);
    FState.RubberRectangleDrawn = !FState.RubberRectangleDrawn;
    return FState.RubberRectangleDrawn;
}

// --- Text fields -----------------------------------------------------------------------

template <class F>
void TNetFeedback::ForTextOwners(std::int32_t number, F action) {
    // The search does not stop at the first match: a number found in two lists would run the
    // action for both, and DeliverTextRect would keep the later rectangle.
    if (TNetObject* place = Drawing().Places.FindObject(number)) action(*place);
    if (TNetObject* connector = Drawing().Connectors.FindObject(number)) action(*connector);
    if (TNetObject* transition = Drawing().Transitions.FindObject(number)) action(*transition);
}

void TNetFeedback::DeliverTextRect(std::int32_t Number, TRect& Rect) {
    // Cleared first, so that an unknown number gives an empty rectangle and not the caller's old
    // values.
    Rect = {};
    const TGraphPaintBox& box = FPaintBox;
    ForTextOwners(Number, [&](TNetObject& element) {
        TRect text;
        element.OwnText(text);
        // The position is in pixels already, but the text offset is stored independent of zoom and
        // must be scaled. With position 200 and an offset of 10 that InZoom turns into 20, a text
        // spanning 0 to 30 lands at 220 to 250.
        const std::int32_t dx = element.Position().rX() + box.InZoom(element.RelTextPosition().X());
        const std::int32_t dy = element.Position().rY() + box.InZoom(element.RelTextPosition().Y());
        Rect = {text.Left + dx, text.Top + dy, text.Right + dx, text.Bottom + dy};
    });
}

void TNetFeedback::PaintText(std::int32_t Number, bool Highlighted) {
    ForTextOwners(Number, [&](TNetObject& element) { element.PaintTextOnly(Highlighted); });
}

void TNetFeedback::ChangeRelatives(std::int32_t Number, std::int32_t DX, std::int32_t DY) {
    const TGraphPaintBox& box = FPaintBox;
    ForTextOwners(Number, [&](TNetObject& element) {
        TWayPoint& offset = element.RelTextPosition();
        // ZoomSplit takes the pixel distance back to the unzoomed units of the stored offset, the
        // reverse of the InZoom step in DeliverTextRect.
        offset.SetX(offset.X() + box.ZoomSplit(DX));
        offset.SetY(offset.Y() + box.ZoomSplit(DY));
    });
}

}  // namespace zelk
