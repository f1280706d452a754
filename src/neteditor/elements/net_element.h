#pragma once
// What every drawable element of a net shares: TNetElement (number, name,
// position, texts, size, colours, selection, invalidation) and TNetObject,
// the connectable element with its text block, model field, online display
// state (drawing_status.h), outputs, neighbours, selection handles, sizes and
// hit tests.
//
// In a Petri net a place is a circle and a transition a bar; in a PRAP net
// a place is a condition and a transition an operation, both boxes around
// their texts. An element of an unspecified net kind has object size 0 and
// no text placement. Positions are world coordinates; painting and the
// painting rectangle use the view coordinates of the element's paint box.

#include "neteditor/surface/graph_paint_box.h"
#include "neteditor/elements/drawing_status.h"
#include "neteditor/elements/graphic_reference_list.h"
#include "neteditor/elements/selection_marks.h"
#include "neteditor/surface/net_editor_types.h"
#include "neteditor/elements/text_graphic_field.h"
#include "neteditor/elements/way_points.h"
#include "shared/canvas.h"
#include "shared/integer_list.h"
#include "shared/io_const.h"
#include "shared/string_list.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zelk {

class TGraphFileSection;
class TInterField;
class TMappedIniFile;
class TNetObject;

// The 14 colours of an element, indexed by TNetColorIndex.
enum TNetColorIndex : std::uint8_t {
    ncText, ncTextOnline, ncTextSignaled, ncTextActivePath,
    ncBackground, ncBackgroundOnline, ncBackgroundSignaled, ncBackgroundActivePath,
    ncBackgroundActiveSignaled,
    ncLine, ncLineOnline, ncLineSignaled, ncLineActivePath,
    ncErase
};
using TNetColorsRect = std::array<TColor, ncErase + 1>;

enum TDrawingLayer : std::uint8_t { drwLy0, drwLy1, drwLy2 };

// The outputs of a PRAP element by channel (not owned).
using TOutPutAccess = std::vector<TNetObject*>;

// Half the side of a selection handle at a zoom.
std::int32_t HandleHalfSize(double zoom);

class TNetElement {
public:
    TNetElement(TGraphPaintBox& paintBox, const TNetColorsRect& colors, std::int32_t size,
                TKindOfNet netKind);
    TNetElement(const TNetElement&) = delete;
    TNetElement& operator=(const TNetElement&) = delete;
    // Leaves its list's selection marks.
    virtual ~TNetElement();

    // The defaults of every element's colours.
    static TNetColorsRect GetInitialColors();

    std::int32_t GetObjNr() const { return FObjNr; }
    void SetObjNr(std::int32_t number) { FObjNr = number; }
    const std::string& GetObjName() const { return FObjName; }
    void SetObjName(const std::string& name) { FObjName = name; }

    // World position of the element's centre.
    TWayPoint& Position() { return FPosition; }
    const TWayPoint& Position() const { return FPosition; }
    // Offset of the text block from the position, world units.
    TWayPoint& RelTextPosition() { return FRelTextPosition; }
    const TWayPoint& RelTextPosition() const { return FRelTextPosition; }

    const TStringList& GetContents() const { return FContents; }
    // Replaces the contents. A line longer than 25 characters is cut into
    // pieces: each ends at the first blank from the 15th to the 25th
    // character (the blank kept), else after the 25th.
    void SetContents(const TStringList& lines);

    std::int32_t GetObjectSize() const { return FObjectSize; }
    void NewObjectSize(std::int32_t size) {
        FObjectSize = size;
        GeometryChanged();
    }
    TKindOfNet GetNetKind() const { return FNetKind; }
    TGraphPaintBox& PaintBox() const { return *FPaintBox; }

    const TNetColorsRect& GetColors() const { return FColors; }
    void SetColors(const TNetColorsRect& colors) { FColors = colors; }

    virtual TColor GetBgColor(bool erase) const = 0;
    virtual TColor GetLineColor(bool erase) const = 0;
    virtual TColor GetTextColor(bool erase) const = 0;
    virtual TColor GetEraseColor(bool erase) const = 0;
    virtual TDrawingLayer GetDrawingLayer() const = 0;
    virtual void MakeSnapshot() = 0;
    virtual bool GetIsToRedraw() const { return true; }

    // Writes (reads) the element's section of the net graph file.
    virtual void WriteToFile(TMappedIniFile& ini) const = 0;
    virtual void ReadFromFile(const TMappedIniFile& ini) = 0;

    bool GetSelected() const { return FSelected; }
    bool GetSelectionSaved() const { return FSelectionSaved; }
    virtual void Select();
    virtual void UnSelect();
    // Hides the selection while the element is painted without it, and
    // shows it again afterwards.
    virtual void RemoveSelection();
    virtual void RestoreSelection();
    // Set by the list that owns the element: the list's selection marks,
    // which the element enters while it is selected or its selection is
    // saved, and its rank there (growing with its place in the list).
    void JoinList(TSelectionMarks& marks, std::uint64_t rank);
    std::uint64_t ListRank() const { return FListRank; }

    // The rectangle in view coordinates; also sets the painting size.
    virtual TRect PaintingRect(bool flag) { return {}; }
    virtual TRect PaintingRect() { return {}; }

    // Must be repainted (invalidated, or the online state changed since the
    // last paint). Setting it false takes a snapshot.
    bool GetInvalidated() const { return FInvalidated || GetIsToRedraw(); }
    void SetInvalidated(bool value);
    void Invalidate() { SetInvalidated(true); }

protected:
    std::int32_t FObjNr = 0;
    std::string FObjName;
    TWayPoint FPosition;
    TWayPoint FRelTextPosition;
    TStringList FContents;
    std::int32_t FObjectSize;
    TKindOfNet FNetKind;
    bool FInvalidated = false;
    TGraphPaintBox* FPaintBox;
    TNetColorsRect FColors;

private:
    // Enters or leaves the list's selection marks as the selection is now.
    void NoteSelection();

    bool FSelected = false;
    bool FSelectionSaved = false;
    TSelectionMarks* FMarks = nullptr;
    std::uint64_t FListRank = 0;
};

class TNetObject : public TNetElement {
public:
    TNetObject(TGraphPaintBox& paintBox, const TNetColorsRect& colors, std::int32_t size,
               const TGetPictureEvent& pictureEvent, TKindOfNet netKind);
    // Takes its selection handles back from the paint box, drops the
    // references it holds and is taken out of every element that refers to
    // it (pre and post objects, output slots, edge ends), so that no element
    // keeps a freed one.
    ~TNetObject() override;

    TTextGraphicField& TextField() { return FTextField; }
    const TTextGraphicField& TextField() const { return FTextField; }
    const TGetPictureEvent& PictureEvent() const { return FPictureEvent; }

    // --- Outputs by channel (PRAP) ---
    const TOutPutAccess& OutputAccess() const { return FOutputAccess; }
    // The entry, null when the index is outside the array.
    TNetObject* GetOutputAccess(int index) const;
    // Clears the entry when the index is inside.
    void ResetOutputAccess(int index);
    // Stores the object in an empty entry (true); a taken entry is kept
    // (false); an index outside stores nothing (true).
    bool SetOutputAccess(int index, TNetObject* object);

    // --- Model field ---
    // The net-model field the element draws (not owned). A field of another
    // type than the element's is reported ("Ancestor has other FieldType!")
    // and kept all the same.
    void SetAncestor(TInterField* field);
    TInterField* GetAncestor() const { return FAncestor; }
    TFieldTypes GetFieldType() const { return FFieldType; }
    void SetFieldType(TFieldTypes type) { FFieldType = type; }

    // Painting size in view units, as the last painting rectangle left it.
    std::int32_t GetWidth() const { return FWidth; }
    std::int32_t GetHeight() const { return FHeight; }

    // --- Online display ---
    TDrawingStatus& Status() { return FStatus; }
    const TDrawingStatus& Status() const { return FStatus; }

    TColor GetBgColor(bool erase) const override;
    TColor GetLineColor(bool erase) const override;
    TColor GetTextColor(bool erase) const override;
    TColor GetEraseColor(bool erase) const override;
    // 2 online on the active path; 1 online and selected; else 0.
    TDrawingLayer GetDrawingLayer() const override;
    void MakeSnapshot() override { FStatus.MakeSnapshot(); }
    bool GetIsToRedraw() const override { return FStatus.Changed(); }

    // The node's section, named by its number: name, positions, contents,
    // edges, model field and the numbers of its pre and post nodes.
    void WriteToFile(TMappedIniFile& ini) const override;
    // Reads the section named by the node's number: the values as they
    // are, the field type from NodeType, the ancestor's ID, type and name
    // (through its change handler) when it has one. The pre and post nodes
    // are not read here: the whole drawing must exist first.
    void ReadFromFile(const TMappedIniFile& ini) override;

    // Shows or takes back the selection handles around the element.
    void Select() override;
    void UnSelect() override;

    // Petri net: the square of the object size; PRAP net: the box around the
    // texts, wider by its own height with flag true (conditions).
    TRect PaintingRect(bool flag) override;
    // The square of side 2 x object size + 2 (connectors and edges).
    TRect PaintingRect() override;

    // The rectangle in world coordinates, from the painting size.
    virtual TRect OwnRect();
    // Whether painting the element may reach into the view rectangle given;
    // brings the painting size up to date as painting does. Elements that
    // cannot tell say yes.
    virtual bool TouchesView(const TRect& view) { return true; }
    // The view rectangle that painting the element may reach into, as
    // TouchesView tests it (brought up to date the same way); false for
    // elements that cannot tell.
    virtual bool ViewArea(TRect& area) { return false; }
    // Erasing asks the paint box to repair the grid under the element;
    // subclasses paint their shapes and call it last.
    virtual void Paint(bool erase);
    // Erases the parts next to a way point (edges); nothing for nodes.
    virtual void Paint(std::int32_t index) {}
    // The text block's rectangle at (0, 0) in view units; other net kinds
    // leave the rectangle as given.
    virtual void OwnText(TRect& rect);
    // Where the line from the world point to the element's centre crosses its
    // outline; (-1, -1) when it does not. Nodes answer; others never meet.
    virtual TPoint CalcMeeting(const TPoint& point) { return {-1, -1}; }

    // The element's rectangle meets the world rectangle, or holds the world
    // point (right and bottom edges outside).
    bool IsAssigned(const TRect& rect);
    bool IsAssigned(const TPoint& point);
    // The text block meets the world rectangle, or holds the world point.
    virtual bool IsMyText(const TRect& rect);
    virtual bool IsMyText(const TPoint& point);
    // The world rectangle widened towards a text block lying outside it.
    TRect ChangeText2World(const TRect& rect) const;
    // Erases the element, moves it to the view point (x, y) and paints it.
    void Move(std::int32_t x, std::int32_t y);
    // Paints (or erases) the text block alone at its place.
    void PaintTextOnly(bool erase);

    bool Instance = false;
    // Numbers of the incoming and outgoing edges.
    TIntegerList PreLines;
    TIntegerList PostLines;
    // The nodes before and after this one.
    TGraphicReferencList PreObjects{this};
    TGraphicReferencList PostObjects{this};

    // The number of references other elements hold to this one.
    int ReferrerCount() const { return static_cast<int>(FReferrers.size()); }

protected:
    // Name, position, text position and contents into (from) the section.
    void WriteElementKeys(TMappedIniFile& ini, const std::string& section) const;
    void ReadElementKeys(const TGraphFileSection& section);

    // Every reference one element holds to another is noted on the element
    // referred to: Refer when a reference is stored, Unrefer when it goes.
    void Refer(TNetObject* target);
    void Unrefer(TNetObject* target);
    // Stores target in a reference slot, noting the change.
    void SetReference(TNetObject*& slot, TNetObject* target);
    // Drops every reference this element holds to the node (which is being
    // freed). Subclasses with reference slots of their own clear them too.
    virtual void ForgetReferencesTo(const TNetObject* node);

    // Edges draw the handles of their way points themselves.
    virtual bool HasNodeHandles() const { return true; }
    // The text block's world rectangle.
    TRect TextWorldRect();
    // Places the text block at the view point plus the zoomed text offset and
    // colours it for painting or erasing.
    void PlaceTextField(bool erase);
    // Empty contents become the object name.
    void EnsureContents();
    // The picture of the element's field type, made transparent by its
    // bottom-left pixel and stretched into the rectangle; false when there is
    // none (then the shape is drawn).
    bool PaintPicture(const TRect& rect);
    // A Petri-net node: erasing clears its square, painting draws its picture
    // or its shape; then its text block, and the grid under an erased node.
    void PaintPetriNode(bool erase, TColor penColor, const TRect& square,
                        const std::function<void()>& shape);
    // A PRAP box's texts: the text block at (left, top) and the identifier of
    // the model field at its point, on silver (painted only while texts are
    // shown).
    void PaintBoxTexts(bool erase, std::int32_t left, std::int32_t top, const TPoint& identifier);
    // The identifier of the model field the element draws (empty without one).
    std::string IdentifierText() const;
    // Where the line from the point meets the painting rectangle's outline.
    TPoint MeetOwnRectangle(const TPoint& point) const;

    TTextGraphicField FTextField;
    // For TouchesView of a node: its shape (in view coordinates) and the
    // texts drawn beside it, with room for pens and the identifier tab.
    bool NodeTouchesView(const TRect& shape, const TRect& view);
    TRect NodeViewArea(const TRect& shape);
    // The painting size; a change counts as a change of the geometry.
    void SetPaintingSize(std::int32_t width, std::int32_t height) {
        if (FWidth == width && FHeight == height) return;
        FWidth = width;
        FHeight = height;
        GeometryChanged();
    }
    TGetPictureEvent FPictureEvent;
    TOutPutAccess FOutputAccess;
    TInterField* FAncestor = nullptr;
    TFieldTypes FFieldType = ft_not_specified;
    std::int32_t FWidth = 0;
    std::int32_t FHeight = 0;
    TDrawingStatus FStatus;

private:
    friend class TGraphicReferencList;
    void ChangeSelection(bool on);
    // The widest line of the contents (with room for a number) in the box's
    // font; measured again only when the lines or the font changed.
    std::int32_t ContentsWidth(std::int32_t lineHeight);

    // What ContentsWidth measured last.
    TMeasuredWidth FMeasured;

    // The elements holding a reference to this one, once per reference.
    std::vector<TNetObject*> FReferrers;
};

// Removes every occurrence of the value (an edge number from the lines of a node).
void RemoveValue(TIntegerList& list, std::int32_t value);

}  // namespace zelk
