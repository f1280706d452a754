/*
 * Holds the shared behaviour of the elements in a net drawing: contents, selection, links between
 * nodes, colours, sizes, hit tests and the common steps of painting. Positions are kept in the
 * element, and PaintingRect turns them into a view rectangle while storing the painted width and
 * height; OwnRect, the selection handles and the text checks read that stored size, so they depend
 * on the last PaintingRect call. Links between objects are not owning: a target keeps a list of
 * its referrers, and its destructor makes them let go. Selection changes run through the virtual
 * Select and UnSelect, which also keep an element's entry in the list's selection marks up to
 * date.
 */
#include "neteditor/elements/net_element.h"

#include "neteditor/surface/net_geometry.h"
#include "shared/controller/inter_field.h"
#include "shared/interaction/user_interaction.h"

#include <algorithm>
#include <cstdlib>

namespace zelk {

namespace {

constexpr std::size_t MaxLineLength = 25;
constexpr std::size_t FirstCutPosition = 15;

// Elements of other kinds get object size 0 and have no text of their own to paint or hit.
bool IsDrawnKind(TKindOfNet kind) { return kind == knPetri || kind == knPRAP; }

// The length of the next piece of a long line.
std::size_t PieceLength(const std::string& rest) {
    // Looks for the first space from character 15 to character 25 and cuts just behind it, so the
    // space stays at the end of the piece. A space as character 18 gives 18; if the only space is
    // character 5, the piece is 25 long and may split a word.
    std::size_t length = MaxLineLength;
    for (std::size_t pos = FirstCutPosition; pos <= MaxLineLength && pos <= rest.size(); ++pos)
        if (rest[pos - 1] == ' ') {
            length = pos;
            break;
        }
    // The last piece may be shorter than 25. A rest of 20 characters is still cut at a space: with
    // one as character 16 it becomes pieces of 16 and 4.
    return std::min(length, rest.size());
}

}  // namespace

// Half the side of a handle in view units, so handles grow in steps and not in proportion to the
// zoom. The limits 0.6 and 1.5 themselves still give 4.
std::int32_t HandleHalfSize(double zoom) {
    if (zoom < 0.6) return 2;
    if (zoom > 1.5) return 6;
    return 4;
}

// --- TNetElement -------------------------------------------------------------------

TNetElement::TNetElement(TGraphPaintBox& paintBox, const TNetColorsRect& colors, std::int32_t size,
                         TKindOfNet netKind)
    : FPosition(paintBox, -1, -1),
      FRelTextPosition(paintBox, size + 1, -(size / 2)),
      FObjectSize(IsDrawnKind(netKind) ? size : 0),
      FNetKind(netKind),
      FPaintBox(&paintBox),
      FColors(colors) {}

// The entries are positional and are looked up by the nc constants, so their order must match
// those constants.
TNetColorsRect TNetElement::GetInitialColors() {
    return {clBlack, clGray, clGreen, clRed,                  // texts
            clWhite, clYellow, clSilver, clRed, clRed,        // backgrounds
            clBlack, clGray, clGreen, clRed,                  // lines
            clWhite};                                         // erase
}

// The argument must not be FContents itself, which is emptied before the lines are read. Lines of
// up to 25 characters, empty ones included, are taken over whole.
void TNetElement::SetContents(const TStringList& lines) {
    FContents.Clear();
    for (const std::string& line : lines.Lines()) {
        if (line.size() <= MaxLineLength) {
            FContents.Add(line);
            continue;
        }
        std::string rest = line;
        // A piece of a non-empty rest has at least one character, so the rest shrinks on every
        // pass and the loop ends.
        while (!rest.empty()) {
            const std::size_t length = PieceLength(rest);
            FContents.Add(rest.substr(0, length));
            rest.erase(0, length);
        }
    }
}

// The marks hold a pointer to this element, so it must be withdrawn here; the marks have to
// outlive the elements that joined them.
TNetElement::~TNetElement() {
    if (FMarks) FMarks->Leave(FListRank, this);
}

void TNetElement::Select() {
    FSelected = true;
    FSelectionSaved = false;
    NoteSelection();
}

// A saved selection is not cleared here, so an element with one stays in the marks and can still
// be restored.
void TNetElement::UnSelect() {
    FSelected = false;
    NoteSelection();
}

// Takes the selection away but remembers it for RestoreSelection. UnSelect has already dropped the
// mark, as nothing was saved at that moment; the second NoteSelection enters it again.
void TNetElement::RemoveSelection() {
    if (!FSelected) return;
    UnSelect();
    FSelectionSaved = true;
    NoteSelection();
}

// The old marks must be left under the old rank, before both fields are overwritten, or their
// entry could no longer be found.
void TNetElement::JoinList(TSelectionMarks& marks, std::uint64_t rank) {
    if (FMarks) FMarks->Leave(FListRank, this);
    FMarks = &marks;
    FListRank = rank;
    NoteSelection();
}

// Keeps one rule: an element is in the marks exactly while it is selected or has a saved
// selection. Any change to either flag must be followed by this call.
void TNetElement::NoteSelection() {
    if (!FMarks) return;
    if (FSelected || FSelectionSaved) FMarks->Enter(FListRank, this);
    else FMarks->Leave(FListRank, this);
}

void TNetElement::RestoreSelection() {
    if (FSelectionSaved) Select();
}

void TNetElement::SetInvalidated(bool value) {
    FInvalidated = value;
    if (!value) MakeSnapshot();
}

// --- TNetObject ----------------------------------------------------------------------

TNetObject::TNetObject(TGraphPaintBox& paintBox, const TNetColorsRect& colors, std::int32_t size,
                       const TGetPictureEvent& pictureEvent, TKindOfNet netKind)
    : TNetElement(paintBox, colors, size, netKind),
      FTextField(paintBox, colors[ncText], colors[ncErase], colors[ncBackground], FContents),
      FPictureEvent(pictureEvent) {
    FTextField.SetColors(GetTextColor(false), GetEraseColor(true), GetBgColor(false));
    // Only PRAP nodes get output slots here, two of them; for a node without slots GetOutputAccess
    // finds nothing.
    if (netKind == knPRAP) FOutputAccess.assign(2, nullptr);
}

TNetObject::~TNetObject() {
    FPaintBox->RemoveOverlay(this);
    PreObjects.Clear();
    PostObjects.Clear();
    // The node's own references go first, so that no living target keeps it in its referrer list.
    for (TNetObject*& entry : FOutputAccess) SetReference(entry, nullptr);
    // Each referrer drops all its references at once; the copy stays valid
    // while they unrefer.
    std::vector<TNetObject*> referrers = FReferrers;
    // A referrer is listed once per reference, so one that holds this node in two slots appears
    // twice. Sorting brings equal pointers together, as unique removes only neighbours.
    std::sort(referrers.begin(), referrers.end());
    referrers.erase(std::unique(referrers.begin(), referrers.end()), referrers.end());
    for (TNetObject* referrer : referrers) referrer->ForgetReferencesTo(this);
}

// --- References ---------------------------------------------------------------------

void TNetObject::Refer(TNetObject* target) {
    // Adds one entry per reference, duplicates included. Two slots with the same target give two
    // entries, and Unrefer takes back one at a time.
    if (target) target->FReferrers.push_back(this);
}

void TNetObject::Unrefer(TNetObject* target) {
    if (!target) return;
    std::vector<TNetObject*>& referrers = target->FReferrers;
    const auto found = std::find(referrers.begin(), referrers.end(), this);
    if (found != referrers.end()) referrers.erase(found);
}

// Every change of a reference slot should come through here, so that slot and referrer list agree.
// The old target is unreferred before the slot is overwritten, since the slot is the only way to
// reach it; null on either side is fine.
void TNetObject::SetReference(TNetObject*& slot, TNetObject* target) {
    if (slot == target) return;
    GeometryChanged();
    Unrefer(slot);
    slot = target;
    Refer(target);
}

// Called from the destructor of the node. A class with further reference slots must override this
// and clear them too, or they would point to freed memory.
void TNetObject::ForgetReferencesTo(const TNetObject* node) {
    PreObjects.RemoveAll(node);
    PostObjects.RemoveAll(node);
    for (TNetObject*& entry : FOutputAccess)
        if (entry == node) SetReference(entry, nullptr);
}

// --- Outputs ------------------------------------------------------------------------

TNetObject* TNetObject::GetOutputAccess(int index) const {
    if (index < 0 || index >= static_cast<int>(FOutputAccess.size())) return nullptr;
    return FOutputAccess[static_cast<std::size_t>(index)];
}

void TNetObject::ResetOutputAccess(int index) {
    if (index >= 0 && index < static_cast<int>(FOutputAccess.size()))
        SetReference(FOutputAccess[static_cast<std::size_t>(index)], nullptr);
}

// False means only that the slot is already taken, even by the same object; ResetOutputAccess
// frees it first. An index without a slot gives true although nothing is stored.
bool TNetObject::SetOutputAccess(int index, TNetObject* object) {
    if (index < 0 || index >= static_cast<int>(FOutputAccess.size())) return true;
    TNetObject*& entry = FOutputAccess[static_cast<std::size_t>(index)];
    if (entry) return false;
    SetReference(entry, object);
    return true;
}

void TNetObject::SetAncestor(TInterField* field) {
    if (field && field->FieldType() != FFieldType)
        MessageDlg("Ancestor has other FieldType!", mtCustom, mbOKOnly());
    FAncestor = field;
}

// --- Colours ---------------------------------------------------------------------------

TColor TNetObject::GetEraseColor(bool) const { return FColors[ncErase]; }

// The tests run from strongest to weakest: erasing, then a paint box that is not logical, then
// offline, and only then the online states. Active path and signaled together have a colour of
// their own.
TColor TNetObject::GetBgColor(bool erase) const {
    if (erase) return FColors[ncErase];
    if (!FPaintBox->GetIsLogical()) return clWhite;
    if (!FStatus.Get(flOnline)) return FColors[ncBackground];
    const bool active = FStatus.Get(flActivePath), signaled = FStatus.Get(flSignaled);
    if (active && signaled) return FColors[ncBackgroundActiveSignaled];
    if (active) return FColors[ncBackgroundActivePath];
    if (signaled) return FColors[ncBackgroundSignaled];
    return FColors[ncBackgroundOnline];
}

// Unlike the background there is no colour for both states at once: the active path wins over
// signaled. GetTextColor ranks them the same way.
TColor TNetObject::GetLineColor(bool erase) const {
    if (erase) return FColors[ncErase];
    if (!FPaintBox->GetIsLogical()) return FColors[ncLine];
    if (!FStatus.Get(flOnline)) return FColors[ncLine];
    if (FStatus.Get(flActivePath)) return FColors[ncLineActivePath];
    if (FStatus.Get(flSignaled)) return FColors[ncLineSignaled];
    return FColors[ncLineOnline];
}

TColor TNetObject::GetTextColor(bool erase) const {
    if (erase) return FColors[ncErase];
    if (!FPaintBox->GetIsLogical()) return FColors[ncText];
    if (!FStatus.Get(flOnline)) return FColors[ncText];
    if (FStatus.Get(flActivePath)) return FColors[ncTextActivePath];
    if (FStatus.Get(flSignaled)) return FColors[ncTextSignaled];
    return FColors[ncTextOnline];
}

// An online element on the active path ranks above a merely selected one; offline elements stay on
// drwLy0 even when selected.
TDrawingLayer TNetObject::GetDrawingLayer() const {
    if (FStatus.Get(flOnline) && FStatus.Get(flActivePath)) return drwLy2;
    if (FStatus.Get(flOnline) && GetSelected()) return drwLy1;
    return drwLy0;
}

// --- Selection handles -------------------------------------------------------------------

void TNetObject::Select() { ChangeSelection(true); }

void TNetObject::UnSelect() { ChangeSelection(false); }

void TNetObject::ChangeSelection(bool on) {
    if (GetSelected() == on) return;
    const std::int32_t h = HandleHalfSize(FPaintBox->Zoom);
    // Called for its side effect: it stores the current FWidth and FHeight, from which the handles
    // are placed.
    PaintingRect(true);
    const std::int32_t hw = FWidth / 2, hh = FHeight / 2;
    if (on) TNetElement::Select();
    else TNetElement::UnSelect();
    if (!HasNodeHandles()) return;
    if (!on) return FPaintBox->RemoveOverlay(this);
    const std::int32_t x = FPosition.rX(), y = FPosition.rY();
    TOverlayShape handle;
    handle.Brush = {RGB(222, 222, 222), bsSolid};
    handle.Pen = {clBlack, 1, psSolid};
    // The owner ties all four squares to this object, so a single RemoveOverlay(this) takes them
    // away on deselection or destruction.
    handle.Owner = this;
    // Squares centred on the middles of the top, left, right and bottom sides. With the centre at
    // (100, 100), size 40 by 20 and h = 4, the top one spans (96, 86) to (104, 94) and the right
    // one (116, 96) to (124, 104).
    for (const TRect& square : {TRect{x - h, y - hh - h, x + h, y - hh + h},
                                TRect{x - hw - h, y - h, x - hw + h, y + h},
                                TRect{x + hw - h, y - h, x + hw + h, y + h},
                                TRect{x - h, y + hh - h, x + h, y + hh + h}}) {
        handle.Bounds = square;
        FPaintBox->AddOverlay(handle);
    }
}

// --- Sizes -----------------------------------------------------------------------------

TRect TNetObject::PaintingRect(bool flag) {
    const TGraphPaintBox& v = *FPaintBox;
    const std::int32_t x = FPosition.rX(), y = FPosition.rY();
    if (FNetKind == knPetri) {
        // The halves are whole numbers, so an odd size loses one unit in the rectangle: 25 is
        // stored as the size, but the rectangle reaches 12 to each side.
        const std::int32_t s = v.InZoom(FObjectSize);
        SetPaintingSize(s, s);
        return {x - s / 2, y - s / 2, x + s / 2, y + s / 2};
    }
    // Other kinds get an empty rectangle and keep the size stored before.
    if (FNetKind != knPRAP) return {};
    const std::int32_t lineHeight = v.TextLineHeight(FTextField.Text());
    const std::int32_t h = (lineHeight + v.InZoom(2)) * FTextField.GetLines() + v.InZoom(1) + v.InZoom(1);
    std::int32_t w = ContentsWidth(lineHeight);
    w += v.InZoom(1);
    if (flag) w += v.InZoom(h);
    SetPaintingSize(w, h);
    return {x - w / 2, y - h / 2, x + w / 2, y + h / 2};
}

std::int32_t TNetObject::ContentsWidth(std::int32_t lineHeight) {
    // The width is kept for the same paint box, line height and lines; only a new measurement goes
    // on to report a geometry change.
    if (const auto kept = FMeasured.Find(*FPaintBox, lineHeight, FContents.Lines())) return *kept;
    std::int32_t w = 1;
    // The added "100" leaves room beside the text as wide as those three digits. Without any lines
    // the width stays 1.
    for (const std::string& line : FContents.Lines())
        w = std::max(w, FPaintBox->TextLineWidth(line + "100"));
    FMeasured.Keep(*FPaintBox, lineHeight, FContents.Lines(), w);
    GeometryChanged();
    return w;
}

TRect TNetObject::PaintingRect() {
    // A square of twice the object size plus 2, so size 10 gives 22 world units. It replaces the
    // stored size too, so a following OwnRect reports this square and not the shape from
    // PaintingRect(bool).
    const std::int32_t side = FPaintBox->InZoom(2.0 * FObjectSize + 2);
    SetPaintingSize(side, side);
    const std::int32_t x = FPosition.rX(), y = FPosition.rY();
    return {x - side / 2, y - side / 2, x + side / 2, y + side / 2};
}

// World rectangle: the stored size is in view units and is converted back, while the position is
// already in world units.
TRect TNetObject::OwnRect() {
    const std::int32_t a = FPaintBox->ZoomSplit(FWidth) / 2, b = FPaintBox->ZoomSplit(FHeight) / 2;
    const std::int32_t x = FPosition.X(), y = FPosition.Y();
    return {x - a, y - b, x + a, y + b};
}

// --- Hit tests ---------------------------------------------------------------------------

bool TNetObject::IsAssigned(const TRect& rect) { return IntersectRect(OwnRect(), rect); }

bool TNetObject::IsAssigned(const TPoint& point) { return PtInRect(OwnRect(), point); }

// The size is in view units with its corner at the origin. For kinds that are not drawn the
// rectangle is left as the caller passed it.
void TNetObject::OwnText(TRect& rect) {
    if (!IsDrawnKind(FNetKind)) return;
    rect = {0, 0, FTextField.GetWidth(), FTextField.GetHeight()};
}

TRect TNetObject::TextWorldRect() {
    TRect text;
    OwnText(text);
    // The text offset is in world units, so it is added unscaled; only the measured width and
    // height need converting.
    const std::int32_t dx = FPosition.X() + FRelTextPosition.X();
    const std::int32_t dy = FPosition.Y() + FRelTextPosition.Y();
    return {text.Left + dx, text.Top + dy, FPaintBox->ZoomSplit(text.Right) + dx,
            FPaintBox->ZoomSplit(text.Bottom) + dy};
}

bool TNetObject::IsMyText(const TRect& rect) { return IntersectRect(TextWorldRect(), rect); }

bool TNetObject::IsMyText(const TPoint& point) { return PtInRect(TextWorldRect(), point); }

// Stretches the rectangle towards the text, but only when the offset reaches beyond half the node.
// With a world height of 20, an offset of -30 moves a top of 100 to 70, while an offset of 8
// changes nothing.
TRect TNetObject::ChangeText2World(const TRect& rect) const {
    TRect r = rect;
    const std::int32_t relX = FRelTextPosition.X(), relY = FRelTextPosition.Y();
    if (std::abs(relY) > FPaintBox->ZoomSplit(FHeight) / 2) {
        if (relY < 0) r.Top += relY;
        else r.Bottom += relY;
    }
    if (std::abs(relX) > FPaintBox->ZoomSplit(FWidth) / 2) {
        if (relX < 0) r.Left += relX;
        else r.Right += relX;
    }
    return r;
}

// --- Painting ----------------------------------------------------------------------------

void TNetObject::Paint(bool erase) {
    // Erasing also wipes the grid under the element, so the grid is asked to paint that area
    // again.
    if (erase && FPaintBox->OnPaintGrid) FPaintBox->OnPaintGrid(OwnRect());
}

bool TNetObject::NodeTouchesView(const TRect& shape, const TRect& view) {
    return IntersectRect(NodeViewArea(shape), view);
}

TRect TNetObject::NodeViewArea(const TRect& shape) {
    TRect area = shape;
    // Petri nets draw the texts at their own place beside the node.
    if (FNetKind == knPetri && FPaintBox->gcShowText && !FContents.Empty()) {
        const std::int32_t left = FPosition.rX() + FPaintBox->InZoom(FRelTextPosition.X());
        const std::int32_t top = FPosition.rY() + FPaintBox->InZoom(FRelTextPosition.Y());
        area = UnionRect(area, {left, top, left + FTextField.GetWidth() + 1,
                                top + FTextField.GetHeight() + 1});
    }
    // The fixed part keeps a margin even when the zoomed part shrinks to nothing.
    const std::int32_t margin = FPaintBox->InZoom(4) + 4;
    return InflateRect(area, margin, margin);
}

// The arguments are view coordinates. Erasing must come before the position changes, because Paint
// works at the current position and the old image would otherwise remain.
void TNetObject::Move(std::int32_t x, std::int32_t y) {
    Paint(true);
    FPosition.SetrX(x);
    FPosition.SetrY(y);
    Paint(false);
}

// When erasing, all three colours become the erase colour, so painting the text again at the same
// place wipes it out.
void TNetObject::PlaceTextField(bool erase) {
    FTextField.Left = FPosition.rX() + FPaintBox->InZoom(FRelTextPosition.X());
    FTextField.Top = FPosition.rY() + FPaintBox->InZoom(FRelTextPosition.Y());
    FTextField.SetColors(GetTextColor(erase), GetEraseColor(erase), GetBgColor(erase));
}

// The name becomes an ordinary contents line; once it is there, a later change of the name does
// not alter it.
void TNetObject::EnsureContents() {
    if (FContents.Empty()) FContents.Add(FObjName);
}

bool TNetObject::PaintPicture(const TRect& rect) {
    if (!FPictureEvent) return false;
    const TPicture* picture = FPictureEvent(FFieldType);
    if (!picture) return false;
    // A copy is changed because the picture belongs to the event's side and is const. When false
    // is returned, the caller has to draw its own shape.
    TPicture transparent = *picture;
    transparent.Transparent = true;
    FPaintBox->PaintStretchDraw(rect, transparent);
    return true;
}

void TNetObject::PaintPetriNode(bool erase, TColor penColor, const TRect& square,
                                const std::function<void()>& shape) {
    TCanvas* canvas = FPaintBox->GetCanvas();
    if (!canvas) return;
    canvas->Brush = {GetBgColor(erase), bsSolid};
    canvas->Pen.Color = penColor;
    canvas->Pen.Style = psSolid;
    // Erasing covers the whole square, whether a picture or the shape was drawn there.
    if (erase) FPaintBox->PaintRectangle(square.Left, square.Top, square.Right, square.Bottom);
    else if (!PaintPicture(square)) shape();
    PlaceTextField(erase);
    if (FPaintBox->gcShowText) FTextField.Paint(erase);
    // The qualified call runs the base step alone; a virtual call would enter the derived Paint.
    // It comes last so that the grid is restored over the erased area.
    TNetObject::Paint(erase);
}

std::string TNetObject::IdentifierText() const {
    return FAncestor ? FAncestor->GetIDAsString() : std::string();
}

void TNetObject::PaintBoxTexts(bool erase, std::int32_t left, std::int32_t top,
                               const TPoint& identifier) {
    FTextField.Left = left;
    FTextField.Top = top;
    FTextField.SetColors(GetTextColor(erase), GetEraseColor(erase), GetBgColor(erase));
    TCanvas* canvas = FPaintBox->GetCanvas();
    if (!FPaintBox->gcShowText || !canvas) return;
    FTextField.Paint(erase);
    // On silver; erasing leaves the brush as it is.
    const TBrush saved = canvas->Brush;
    if (!erase) canvas->Brush = {clSilver, bsSolid};
    FPaintBox->PaintTextOut(identifier.X, identifier.Y, IdentifierText());
    canvas->Brush = saved;
}

TPoint TNetObject::MeetOwnRectangle(const TPoint& point) const {
    return MeetRectangle(point, {FPosition.X(), FPosition.Y()}, FPaintBox->ZoomSplit(FWidth / 2),
                         FPaintBox->ZoomSplit(FHeight / 2));
}

void TNetObject::PaintTextOnly(bool erase) {
    if (!IsDrawnKind(FNetKind)) return;
    PlaceTextField(erase);
    FTextField.Paint(erase);
}

void RemoveValue(TIntegerList& list, std::int32_t value) {
    for (int i = list.where(value); i >= 0; i = list.where(value)) list.Delete(i);
}

}  // namespace zelk
