/*
 * Builds, measures and paints the node kinds of a net: places, transitions and connectors. The
 * constructors of places and transitions add output limits and a field type for PRAP nets alone,
 * so the paint code branches on the net kind first. A paint clears the invalidated flag, stops
 * without a canvas, takes the node's rectangle, then either erases it or draws a picture, falling
 * back to the shape, and finishes with the texts. Places and transitions fill empty contents
 * before measuring, since a PRAP box is sized by its texts.
 */
#include "neteditor/elements/net_nodes.h"

#include "neteditor/surface/net_geometry.h"
#include "shared/format.h"
#include "shared/controller/inter_field.h"

namespace zelk {

namespace {

void PaintLine(TGraphPaintBox& box, std::int32_t x1, std::int32_t y1, std::int32_t x2,
               std::int32_t y2) {
    box.PaintMoveTo(x1, y1);
    box.PaintLineTo(x2, y2);
}

// The silver tab at the top right of a PRAP box holding the identifier:
// filled from x0 to fillRight, framed on its left and bottom (up to
// lineRight).
void PaintIdentifierTab(TGraphPaintBox& box, TCanvas& canvas, std::int32_t x0, std::int32_t top,
                        std::int32_t fillRight, std::int32_t lineRight, std::int32_t th) {
    // The brush is put back because the caller goes on drawing with it; the frame lines below use
    // the caller's pen.
    const TBrush saved = canvas.Brush;
    canvas.Brush = {clSilver, bsSolid};
    box.PaintFillRect({x0, top + 1, fillRight, top + th});
    canvas.Brush = saved;
    PaintLine(box, x0, top, x0, top + th);
    PaintLine(box, x0, top + th, lineRight, top + th);
}

}  // namespace

// --- TNetPlace ---------------------------------------------------------------------

TNetPlace::TNetPlace(TGraphPaintBox& paintBox, const TNetColorsRect& colors, std::int32_t size,
                     const TGetPictureEvent& pictureEvent, TKindOfNet netKind)
    : TNetObject(paintBox, colors, size, pictureEvent, netKind) {
    if (netKind != knPRAP) return;
    SetupPrap();
    FFieldType = ft_Condition;
}

// Takes over colours, size, picture event and net kind, plus the field type in a PRAP net. Number,
// name, position, contents and source operation are not copied, so the caller must set them.
TNetPlace::TNetPlace(TGraphPaintBox& paintBox, const TNetPlace& source)
    : TNetObject(paintBox, source.GetColors(), source.GetObjectSize(), source.PictureEvent(),
                 source.GetNetKind()) {
    if (FNetKind != knPRAP) return;
    SetupPrap();
    FFieldType = source.GetFieldType();
}

// In a PRAP net an operation is numbered field ID plus OperationNumberBase and a condition by its
// plain ID; a field of another type leaves the number unset here.
TNetPlace::TNetPlace(TGraphPaintBox& paintBox, const TNetColorsRect& colors, std::int32_t size,
                     const TGetPictureEvent& pictureEvent, TKindOfNet netKind, TInterField& field)
    : TNetObject(paintBox, colors, size, pictureEvent, netKind) {
    if (netKind != knPRAP) return;
    SetupPrap();
    FObjName = field.Name();
    FFieldType = field.FieldType();
    if (FFieldType == ft_Initial_Operation || FFieldType == ft_Operation)
        FObjNr = field.ID() + OperationNumberBase;
    else if (FFieldType == ft_Condition)
        FObjNr = field.ID();
    // Must follow the assignment of FFieldType: SetAncestor compares the field's type with the
    // element's and reports a difference.
    SetAncestor(&field);
    FPosition.SetX(0);
    FPosition.SetY(0);
}

// Releases the reference while this class's slot still exists; the base destructor cannot reach
// it, and the operation would keep a freed place among its referrers.
TNetPlace::~TNetPlace() { SetSourceOperation(nullptr); }

void TNetPlace::SetupPrap() { PostObjects.SetLimit(2); }

// The slot is a plain TNetObject pointer so that SetReference can take it; the cast back relies on
// the setter accepting only transitions.
TNetTransition* TNetPlace::GetSourceOperation() const {
    return static_cast<TNetTransition*>(FSourceOperation);
}

void TNetPlace::SetSourceOperation(TNetTransition* operation) {
    SetReference(FSourceOperation, operation);
}

// Runs when a node is being freed: the base drops the references it knows, then the slot added
// here is cleared.
void TNetPlace::ForgetReferencesTo(const TNetObject* node) {
    TNetObject::ForgetReferencesTo(node);
    if (FSourceOperation == node) SetReference(FSourceOperation, nullptr);
}

// The values are positional and must follow TNetColorIndex: four texts, five backgrounds, four
// lines, then erase.
TNetColorsRect TNetPlace::GetInitialColors() {
    return {clBlack, clBlack, clBlack, clBlack,                 // texts
            clWhite, clWhite, clSilver, clWhite, clGray,       // backgrounds
            clOlive, clGray, clGreen, clRed,                    // lines
            clWhite};                                           // erase
}

// The outline is a straight middle part with round ends. Painted 100 wide and 40 high, it has a
// half middle of (100 - 40) / 2 = 30 and a radius of 20, before ZoomSplit takes both to world
// units. Equal width and height give a circle. The size is the one the last painting rectangle
// left.
TPoint TNetPlace::CalcMeeting(const TPoint& point) {
    const TGraphPaintBox& v = *FPaintBox;
    return MeetRoundedBox(point, {FPosition.X(), FPosition.Y()}, v.ZoomSplit((FWidth - FHeight) / 2),
                          v.ZoomSplit(FHeight / 2));
}

bool TNetPlace::TouchesView(const TRect& view) {
    EnsureContents();
    return NodeTouchesView(GetMyRect(), view);
}

bool TNetPlace::ViewArea(TRect& area) {
    EnsureContents();
    area = NodeViewArea(GetMyRect());
    return true;
}

void TNetPlace::Paint(bool erase) {
    // Also takes the status snapshot, and does so before the canvas test, so a node without a
    // canvas counts as painted too.
    SetInvalidated(false);
    EnsureContents();
    TGraphPaintBox& box = *FPaintBox;
    TCanvas* canvas = box.GetCanvas();
    if (!canvas) return;
    const TRect r = GetMyRect();
    if (FNetKind == knPetri)
        return PaintPetriNode(erase, GetTextColor(erase), r,
                              [&] { box.PaintEllipse(r.Left, r.Top, r.Right, r.Bottom); });
    if (FNetKind != knPRAP) return;

    // h2 is the radius of the round ends and rx the x where the right one begins: for a box from 0
    // to 100, 40 high, they are 20 and 80.
    const std::int32_t h = FHeight, h2 = h / 2, rx = r.Right - h2;
    const bool onScreen = box.GetIsLogical();
    canvas->Brush = {GetBgColor(erase), bsSolid};
    canvas->Pen = {GetLineColor(erase), 2, psSolid};
    const std::string id = IdentifierText();
    std::int32_t tw = 0;
    if (erase) {
        // One row more than the rectangle, because the bottom edge is drawn on r.Top + h.
        box.PaintRectangle(r.Left, r.Top, r.Right, r.Bottom + 1);
        TNetObject::Paint(true);
    } else if (!PaintPicture(r)) {
        // With the pen in the fill colour the two full circles show no outline; the arcs below
        // trace just their outer halves in the line colour.
        canvas->Pen.Color = canvas->Brush.Color;
        box.PaintEllipse(r.Left, r.Top, r.Left + h, r.Top + h);
        box.PaintEllipse(r.Right - h, r.Top, r.Right, r.Top + h);
        if (!onScreen) canvas->Brush = {GetBgColor(erase), bsSolid};
        box.PaintFillRect({r.Left + h2, r.Top, rx, r.Bottom});
        canvas->Pen.Color = GetLineColor(erase);
        // Arcs run counterclockwise from the first point to the second, so the left one goes from
        // top to bottom and the right one from bottom to top. Swapped points would draw the inner
        // halves.
        box.PaintArc(r.Left, r.Top, r.Left + h, r.Top + h, r.Left + h2, r.Top, r.Left + h2, r.Top + h);
        box.PaintArc(r.Right - h, r.Top, r.Right, r.Top + h, rx, r.Top + h, rx, r.Top);
        if (!onScreen) canvas->Pen.Width = m35;
        PaintLine(box, r.Left + h2, r.Top, rx, r.Top);
        PaintLine(box, r.Left + h2, r.Top + h, rx, r.Top + h);
        if (!onScreen) canvas->Pen.Width = m1;
        // The height comes from a fixed sample text, so the tab is equally high for each
        // identifier, even an empty one.
        const std::int32_t th = box.TextLineHeight("TPS") + box.InZoom(2);
        tw = box.TextLineWidth(id) + box.InZoom(2);
        // With rx 80, a text 20 wide and InZoom(2) giving 2, tw is 22, the tab starts at 56 and
        // the identifier at 58.
        const std::int32_t x0 = rx - tw - box.InZoom(2);
        PaintIdentifierTab(box, *canvas, x0, r.Top, rx - 1, rx - 1, th);
        // The box continues into the round end beyond rx, so the tab needs a right edge of its
        // own; a transition's tab ends at the box's border.
        PaintLine(box, rx, r.Top, rx, r.Top + th);
    }
    PaintBoxTexts(erase, r.Left + h2, r.Top + box.InZoom(1), {rx - tw, r.Top + box.InZoom(1)});
}

// --- TNetTransition --------------------------------------------------------------------

TNetTransition::TNetTransition(TGraphPaintBox& paintBox, const TNetColorsRect& colors,
                               std::int32_t size, const TGetPictureEvent& pictureEvent,
                               TKindOfNet netKind)
    : TNetObject(paintBox, colors, size, pictureEvent, netKind) {
    if (netKind != knPRAP) return;
    SetupPrap();
    FFieldType = ft_Operation;
}

// Only the field type is taken from the field; unlike the place's counterpart, this sets no
// number, name or ancestor.
TNetTransition::TNetTransition(TGraphPaintBox& paintBox, const TNetColorsRect& colors,
                               std::int32_t size, const TGetPictureEvent& pictureEvent,
                               TKindOfNet netKind, const TInterField& field)
    : TNetObject(paintBox, colors, size, pictureEvent, netKind) {
    if (netKind != knPRAP) return;
    SetupPrap();
    FFieldType = field.FieldType();
}

// Gives channel 0 an empty entry, without which SetOutputAccess stores nothing. The assignment
// overwrites entries without Unrefer, so call it only while no output is stored.
void TNetTransition::SetupPrap() {
    FOutputAccess.assign(1, nullptr);
    PostObjects.SetLimit(1);
}

TNetColorsRect TNetTransition::GetInitialColors() {
    TNetColorsRect colors = TNetElement::GetInitialColors();
    colors[ncTextOnline] = colors[ncTextSignaled] = colors[ncTextActivePath] = clBlack;
    colors[ncLineActivePath] = clBlack;
    return colors;
}

std::int32_t TNetTransition::GetFieldID() const { return FAncestor ? FAncestor->ID() : -1; }

// Ignores the flag, as only conditions are widened by their height. An initial operation gets
// three zoomed units more at the bottom for its inner frame.
TRect TNetTransition::PaintingRect(bool) {
    TRect r = TNetObject::PaintingRect(false);
    if (IsInitial()) r.Bottom += FPaintBox->InZoom(3);
    return r;
}

TRect TNetTransition::OwnRect() {
    TRect r = TNetObject::OwnRect();
    if (IsInitial()) r.Bottom += FPaintBox->InZoom(3);
    r.Right += FPaintBox->InZoom(1);
    return r;
}

TPoint TNetTransition::CalcMeeting(const TPoint& point) { return MeetOwnRectangle(point); }

bool TNetTransition::TouchesView(const TRect& view) {
    EnsureContents();
    return NodeTouchesView(GetMyRect(), view);
}

bool TNetTransition::ViewArea(TRect& area) {
    EnsureContents();
    area = NodeViewArea(GetMyRect());
    return true;
}

void TNetTransition::Paint(bool erase) {
    SetInvalidated(false);
    EnsureContents();
    TGraphPaintBox& box = *FPaintBox;
    TCanvas* canvas = box.GetCanvas();
    if (!canvas) return;
    const TRect r = GetMyRect();
    if (FNetKind == knPetri) {
        // The bar is as wide as the zoomed size and half as high: s = 40 reaches 20 to each side
        // and 10 up and down.
        const std::int32_t x = FPosition.rX(), y = FPosition.rY(), s = box.InZoom(FObjectSize);
        return PaintPetriNode(erase, GetLineColor(erase), r, [&] {
            box.PaintRectangle(x - s / 2, y - s / 4, x + s / 2, y + s / 4);
        });
    }
    if (FNetKind != knPRAP) return;

    canvas->Brush = {GetBgColor(erase), bsSolid};
    canvas->Pen = {GetLineColor(erase), 2, psSolid};
    const std::int32_t z1 = box.InZoom(1), z2 = box.InZoom(2), z3 = box.InZoom(3);
    const std::string id = IdentifierText();
    std::int32_t tw = 0;
    if (erase) {
        box.PaintRectangle(r.Left, r.Top, r.Right + z1, r.Bottom + z1);
        TNetObject::Paint(true);
    } else if (!PaintPicture(r)) {
        box.PaintRectangle(r.Left, r.Top, r.Right, r.Bottom);
        // The second frame, inset by three units, marks an initial operation.
        if (IsInitial()) box.PaintRectangle(r.Left + z3, r.Top + z3, r.Right - z3, r.Bottom - z3);
        const std::int32_t th = box.TextLineHeight("TPS") + z2;
        tw = box.TextLineWidth(id) + z2;
        PaintIdentifierTab(box, *canvas, r.Right - tw - z2, r.Top, r.Right - 2, r.Right - 1, th);
    }
    // Four units clear the inner frame of an initial operation, which lies at three.
    const std::int32_t k = box.InZoom(IsInitial() ? 4 : 2);
    PaintBoxTexts(erase, r.Left + k, r.Top + k, {r.Right - tw, r.Top + z1});
}

// --- TNetConnector ------------------------------------------------------------------------

TNetConnector::TNetConnector(TGraphPaintBox& paintBox, const TNetColorsRect& colors,
                             std::int32_t size, const TGetPictureEvent& pictureEvent,
                             TKindOfNet netKind)
    : TNetObject(paintBox, colors, size, pictureEvent, netKind) {
    FTextField.SetColors(colors[ncText], colors[ncErase], colors[ncBackground]);
}

TPoint TNetConnector::CalcMeeting(const TPoint& point) { return MeetOwnRectangle(point); }

void TNetConnector::Paint(bool erase) {
    SetInvalidated(false);
    TGraphPaintBox& box = *FPaintBox;
    TCanvas* canvas = box.GetCanvas();
    if (!canvas) return;
    const TRect r = GetMyRect();
    const std::int32_t z1 = box.InZoom(1);
    // Silver shows a connector with an opponent number; otherwise, and when erasing, its own
    // background is used.
    canvas->Brush = {erase || OpponentNr == 0 ? GetBgColor(erase) : clSilver, bsSolid};
    canvas->Pen = {GetLineColor(erase), 2, psSolid};
    if (erase) {
        box.PaintRectangle(r.Left - z1, r.Top - z1, r.Right + z1, r.Bottom + z1);
        TNetObject::Paint(true);
    } else if (!PaintPicture(r)) {
        box.PaintRectangle(r.Left, r.Top, r.Right, r.Bottom);
        canvas->Font.Color = GetTextColor(false);
        // The number shown is relative: ConnectorNumberBase + 3 appears as 3.
        box.PaintTextOut(r.Left + z1, r.Top + z1, IntToStr(FObjNr - ConnectorNumberBase));
    }
    // The contents are rebuilt at each paint, so lines set elsewhere are lost. The text depends on
    // Opponent but the fill on OpponentNr, so set both together.
    FContents.Clear();
    FContents.Add(Opponent.empty() ? "No Opposite"
                                   : "Opposite: " + IntToStr(OpponentNr - ConnectorNumberBase));
    FTextField.Left = FPosition.rX() + box.InZoom(FRelTextPosition.X());
    FTextField.Top = FPosition.rY() + box.InZoom(FRelTextPosition.Y());
    FTextField.SetColors(GetTextColor(false), GetTextColor(true), GetTextColor(true));
    if (box.gcShowText) FTextField.Paint(erase);
}

}  // namespace zelk
