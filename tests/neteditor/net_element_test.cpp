/*
 * Checks what the elements of a net share: wrapped text, colours and layer by online state, output
 * slots, selection handles, sizes, hit tests and the repair of the grid after an erase. Positions
 * are in world units and painted sizes in view units; the box's zoom and scroll offset convert
 * between them. PaintingRect keeps the size it worked out, and OwnRect and the hit tests build on
 * it, so the tests call it before they ask for a hit. The canvas has fixed character metrics,
 * which lets text sizes be worked out by hand.
 */
#include "neteditor/elements/net_element.h"

#include "neteditor/fixed_metrics_canvas.h"
#include "shared/controller/inter_field.h"
#include "shared/interaction/scripted_user_interaction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

constexpr std::int32_t W = TFixedMetricsCanvas::CharWidth;
constexpr std::int32_t H = TFixedMetricsCanvas::LineHeight;

class NetElementTest : public ::testing::Test {
protected:
    // Text is measured on the box's canvas, so the canvas is set before an element is made.
    NetElementTest() { Box.SetLogicalCanvas(&Screen); }

    // The element is placed at world (100, 100), and the expected rectangles in the tests below
    // are worked out from that point.
    std::unique_ptr<TNetObject> Make(TKindOfNet kind, std::int32_t size = 20,
                                     const TNetColorsRect& colors = TNetElement::GetInitialColors()) {
        auto object = std::make_unique<TNetObject>(Box, colors, size, nullptr, kind);
        object->Position().SetX(100);
        object->Position().SetY(100);
        return object;
    }

    // Declared before Box, so the canvas that Box points to is destroyed after it.
    TFixedMetricsCanvas Screen;
    TGraphPaintBox Box;
};

std::vector<std::string> Lines(const TNetElement& e) { return e.GetContents().Lines(); }

TEST_F(NetElementTest, LongLinesAreWrappedAt25Characters) {
    const std::string noBlank(40, 'x');
    // The blank is the 18th of 26 characters. The cut comes right after it, so the first line
    // keeps the blank and has 18 characters, and 8 go to the second.
    std::string blankAt18(26, 'y');
    blankAt18[17] = ' ';
    std::string blankAt10(30, 'z');
    blankAt10[9] = ' ';
    struct Case {
        std::string line;
        std::vector<std::string> expected;
    } const cases[] = {
        {noBlank, {std::string(25, 'x'), std::string(15, 'x')}},
        {blankAt18, {blankAt18.substr(0, 18), blankAt18.substr(18)}},
        // A blank before the 15th character does not count.
        {blankAt10, {blankAt10.substr(0, 25), blankAt10.substr(25)}},
        {std::string(25, 'a'), {std::string(25, 'a')}},
        {"", {""}},
    };
    auto e = Make(knPRAP);
    for (const Case& c : cases) {
        // The second line shows that the pieces of a wrapped line are put in its place, ahead of
        // what follows. An empty line remains a line of its own.
        e->SetContents(TStringList{c.line, "next"});
        std::vector<std::string> expected = c.expected;
        expected.push_back("next");
        EXPECT_EQ(Lines(*e), expected) << c.line;
    }
}

TEST_F(NetElementTest, ColoursFollowTheOnlineFlags) {
    TNetColorsRect numbered;
    // Each colour is 100 plus its index, so a result tells which entry of the table was taken.
    for (std::size_t i = 0; i < numbered.size(); ++i) numbered[i] = static_cast<TColor>(100 + i);
    struct Case {
        TFlags4DrawingTypes flags;
        int background, line, text;
    } const cases[] = {
        {{}, 4, 9, 0},
        {{flOnline}, 5, 10, 1},
        {{flOnline, flSignaled}, 6, 11, 2},
        {{flOnline, flActivePath}, 7, 12, 3},
        {{flOnline, flSignaled, flActivePath}, 8, 12, 3},
        {{flSignaled, flActivePath}, 4, 9, 0},  // not online: the normal colours
    };
    auto e = Make(knPRAP, 20, numbered);
    for (const Case& c : cases) {
        // All three flags are set or cleared each time because one element runs through all the
        // cases. With flActivePath, line and text take the same entries whether or not flSignaled
        // is set; only the background tells the two apart, with 7 and 8.
        for (const TFlags4DrawingType f : {flOnline, flSignaled, flActivePath})
            e->Status().Set(f, c.flags.Contains(f));
        EXPECT_EQ(e->GetBgColor(false), 100 + c.background) << c.background;
        EXPECT_EQ(e->GetLineColor(false), 100 + c.line) << c.line;
        EXPECT_EQ(e->GetTextColor(false), 100 + c.text) << c.text;
        // Erasing takes entry 13 for background, line and text alike, in each of the flag states.
        for (const TColor erase : {e->GetBgColor(true), e->GetLineColor(true), e->GetTextColor(true),
                                   e->GetEraseColor(false)})
            EXPECT_EQ(erase, 113);
    }
}

TEST_F(NetElementTest, APrinterGetsWhiteAndBlackWhateverTheFlags) {
    TFixedMetricsCanvas printer;
    Box.SetPrintCanvas(&printer);
    auto e = Make(knPRAP);
    // On the screen these three flags together would choose entries 8, 12 and 3; with a print
    // canvas set they are passed over.
    for (const TFlags4DrawingType f : {flOnline, flSignaled, flActivePath})
        e->Status().Set(f, true);
    EXPECT_EQ(e->GetBgColor(false), clWhite);
    EXPECT_EQ(e->GetLineColor(false), clBlack);
    EXPECT_EQ(e->GetTextColor(false), clBlack);
}

TEST_F(NetElementTest, DrawingLayer) {
    auto e = Make(knPetri);
    EXPECT_EQ(e->GetDrawingLayer(), drwLy0);
    e->Select();
    EXPECT_EQ(e->GetDrawingLayer(), drwLy0);
    // The steps build on each other: the element is still selected when online lifts it to layer
    // 1, and still online when the active path lifts it to layer 2.
    e->Status().Set(flOnline, true);
    EXPECT_EQ(e->GetDrawingLayer(), drwLy1);
    e->Status().Set(flActivePath, true);
    EXPECT_EQ(e->GetDrawingLayer(), drwLy2);
}

TEST_F(NetElementTest, OutputAccessKeepsTakenEntries) {
    auto condition = Make(knPRAP);
    auto a = Make(knPRAP), b = Make(knPRAP);
    ASSERT_EQ(condition->OutputAccess().size(), 2u);
    EXPECT_TRUE(condition->SetOutputAccess(1, a.get()));
    // False means that the slot is taken, and a stays in it. An index outside 0..1 also returns
    // true, so true alone does not prove that the node was stored.
    EXPECT_FALSE(condition->SetOutputAccess(1, b.get()));
    EXPECT_EQ(condition->GetOutputAccess(1), a.get());
    EXPECT_TRUE(condition->SetOutputAccess(2, b.get()));  // outside: nothing stored
    EXPECT_TRUE(condition->SetOutputAccess(-1, b.get()));
    EXPECT_EQ(condition->GetOutputAccess(2), nullptr);
    EXPECT_EQ(condition->GetOutputAccess(0), nullptr);
    condition->ResetOutputAccess(1);
    // Resetting a slot that does not exist does nothing.
    condition->ResetOutputAccess(7);
    EXPECT_EQ(condition->GetOutputAccess(1), nullptr);
    EXPECT_TRUE(Make(knPetri)->OutputAccess().empty());
}

TEST_F(NetElementTest, AnAncestorOfAnotherTypeIsReportedAndKept) {
    TScriptedUserInteraction ui;
    auto e = Make(knPRAP);
    e->SetFieldType(ft_Condition);
    TInterField condition, operation;
    condition.SetFieldType(ft_Condition);
    operation.SetFieldType(ft_Operation);
    e->SetAncestor(&condition);
    EXPECT_TRUE(ui.Shown().empty());
    // The box is only a warning: the ancestor of the other type is set all the same. Null has no
    // type to compare, so it adds no second box.
    e->SetAncestor(&operation);
    EXPECT_EQ(ui.LastText(), "Ancestor has other FieldType!");
    EXPECT_EQ(e->GetAncestor(), &operation);
    e->SetAncestor(nullptr);
    EXPECT_EQ(ui.Shown().size(), 1u);
}

TEST_F(NetElementTest, APaintTakesASnapshotOfTheOnlineState) {
    auto e = Make(knPetri);
    EXPECT_FALSE(e->GetInvalidated());
    e->Status().Set(flOnline, true);
    EXPECT_TRUE(e->GetIsToRedraw());
    EXPECT_TRUE(e->GetInvalidated());
    // Clearing the mark takes the present flags as the painted state. flOnline is still set
    // afterwards but no longer differs from that state, so no redraw is asked for until Invalidate
    // or another change.
    e->SetInvalidated(false);
    EXPECT_FALSE(e->GetInvalidated());
    e->Invalidate();
    EXPECT_TRUE(e->GetInvalidated());
}

TEST_F(NetElementTest, SelectionHandlesSitOnTheFourSides) {
    struct Case {
        double zoom;
        std::int32_t h;
    } const cases[] = {{0.5, 2}, {1.0, 4}, {1.5, 4}, {2.0, 6}};
    for (const Case& c : cases) {
        Box.Zoom = c.zoom;
        auto e = Make(knPetri, 20);
        e->Select();
        // The second call must leave the handles as they are; drawing them again would toggle them
        // off.
        e->Select();
        const std::int32_t x = Box.XWorld2Logic(100), y = Box.YWorld2Logic(100);
        const std::int32_t s2 = Box.InZoom(20) / 2;
        // The order is top, left, right, bottom. At zoom 2 the centre is (200, 200), s2 is 20 and
        // h is 6, which puts the top handle at 194, 174, 206, 186.
        const std::vector<TRect> expected = {
            {x - c.h, y - s2 - c.h, x + c.h, y - s2 + c.h},
            {x - s2 - c.h, y - c.h, x - s2 + c.h, y + c.h},
            {x + s2 - c.h, y - c.h, x + s2 + c.h, y + c.h},
            {x - c.h, y + s2 - c.h, x + c.h, y + s2 + c.h},
        };
        std::vector<TRect> drawn;
        for (const TOverlayShape& s : Box.Overlay()) drawn.push_back(s.Bounds);
        EXPECT_EQ(drawn, expected) << c.zoom;
        e->UnSelect();
        EXPECT_TRUE(Box.Overlay().empty()) << c.zoom;
    }
}

TEST_F(NetElementTest, RemoveAndRestoreSelection) {
    auto e = Make(knPetri);
    // Without a selection there is nothing to save, so a later restore would have nothing to bring
    // back.
    e->RemoveSelection();
    EXPECT_FALSE(e->GetSelectionSaved());
    e->Select();
    e->RemoveSelection();
    EXPECT_FALSE(e->GetSelected());
    EXPECT_TRUE(e->GetSelectionSaved());
    EXPECT_TRUE(Box.Overlay().empty());
    e->RestoreSelection();
    EXPECT_TRUE(e->GetSelected());
    EXPECT_FALSE(e->GetSelectionSaved());
    EXPECT_EQ(Box.Overlay().size(), 4u);
    e.reset();  // a freed element takes its handles along
    EXPECT_TRUE(Box.Overlay().empty());
}

TEST_F(NetElementTest, PaintingRectanglesAndSizes) {
    Box.Zoom = 2.0;
    Box.CoordX = 50;
    auto petri = Make(knPetri, 20);
    // (100 - 50) * 2 = 100; s = 40.
    EXPECT_EQ(petri->PaintingRect(true), (TRect{80, 180, 120, 220}));
    EXPECT_EQ(petri->GetWidth(), 40);
    // The size form: InZoom(2 * 20 + 2) = 84.
    EXPECT_EQ(petri->PaintingRect(), (TRect{58, 158, 142, 242}));
    EXPECT_EQ(petri->GetWidth(), 84);
    EXPECT_EQ(petri->OwnRect(), (TRect{79, 79, 121, 121}));  // ZoomSplit(84) div 2 = 21

    Box.Zoom = 1.0;
    Box.CoordX = 0;
    auto prap = Make(knPRAP, 2);
    prap->SetContents(TStringList{"Start"});
    // One line counts as two: H = (12 + 2) * 2 + 1 + 1; W = width("Start100") + 1.
    const std::int32_t h = (H + 2) * 2 + 2, w = 8 * W + 1;
    const TRect transition = prap->PaintingRect(false);
    // The rectangle takes half the width to each side of the centre, so an odd width loses one
    // unit: 49 gives 48, while GetWidth still says 49.
    EXPECT_EQ(transition.Right - transition.Left, w / 2 * 2);
    EXPECT_EQ(prap->GetWidth(), w);
    EXPECT_EQ(prap->GetHeight(), h);
    prap->PaintingRect(true);
    // With true, a PRAP element is wider by its own height: 49 + 30 = 79.
    EXPECT_EQ(prap->GetWidth(), w + h);

    // A kind that is not specified drops the size of 20 it was given and paints an empty
    // rectangle.
    auto none = Make(knNotSpecified, 20);
    EXPECT_EQ(none->GetObjectSize(), 0);
    EXPECT_EQ(none->PaintingRect(true), TRect{});
}

TEST_F(NetElementTest, SizesAboveAByteDoNotWrap) {
    // Raster 64 times object size 4.
    auto e = Make(knPetri, 256);
    EXPECT_EQ(e->GetObjectSize(), 256);
    e->PaintingRect(true);
    EXPECT_EQ(e->GetWidth(), 256);
    e->PaintingRect();
    // 2 * 256 + 2 = 514 at zoom 1. Held in one byte, 256 would turn into 0 and this width into 2.
    EXPECT_EQ(e->GetWidth(), 514);
}

TEST_F(NetElementTest, HitTestsInWorldCoordinates) {
    Box.Zoom = 2.0;
    auto e = Make(knPetri, 20);
    e->PaintingRect(true);  // 40 view units: 20 world units
    EXPECT_EQ(e->OwnRect(), (TRect{90, 90, 110, 110}));
    EXPECT_TRUE(e->IsAssigned(TPoint{90, 90}));
    EXPECT_FALSE(e->IsAssigned(TPoint{110, 100}));  // the right edge is outside
    EXPECT_TRUE(e->IsAssigned(TRect{105, 105, 200, 200}));
    EXPECT_FALSE(e->IsAssigned(TRect{110, 0, 200, 200}));

    // Text "abc": 18 x 24 view units (two lines at least), 9 x 12 world units,
    // at the position plus the offset (21, -10).
    e->SetContents(TStringList{"abc"});
    EXPECT_EQ(e->RelTextPosition().X(), 21);
    EXPECT_EQ(e->RelTextPosition().Y(), -10);
    TRect text;
    e->OwnText(text);
    EXPECT_EQ(text, (TRect{0, 0, 3 * W, 2 * H}));
    EXPECT_TRUE(e->IsMyText(TPoint{121, 90}));
    EXPECT_TRUE(e->IsMyText(TPoint{129, 101}));
    // The text covers 121 to 130 and 90 to 102; its right and lower edges are outside, as they are
    // for the element.
    EXPECT_FALSE(e->IsMyText(TPoint{130, 95}));
    EXPECT_TRUE(e->IsMyText(TRect{0, 0, 122, 91}));

    // An offset beyond half the element (10 world units) widens the
    // rectangle towards the text.
    EXPECT_EQ(e->ChangeText2World(TRect{90, 90, 110, 110}), (TRect{90, 90, 131, 110}));
    e->RelTextPosition().SetY(-15);
    // -15 exceeds the half size of 10, so the whole offset is added and the top goes from 90 to
    // 75. The -10 before was exactly half and changed nothing.
    EXPECT_EQ(e->ChangeText2World(TRect{90, 90, 110, 110}), (TRect{90, 75, 131, 110}));
    e->RelTextPosition().SetX(-12);
    e->RelTextPosition().SetY(15);
    EXPECT_EQ(e->ChangeText2World(TRect{90, 90, 110, 110}), (TRect{78, 90, 110, 125}));
}

TEST_F(NetElementTest, MoveTakesViewCoordinates) {
    Box.Zoom = 2.0;
    Box.CoordX = 10;
    Box.CoordY = 20;
    auto e = Make(knPetri);
    std::vector<TRect> erased;
    Box.OnPaintGrid = [&](const TRect& r) { erased.push_back(r); };
    // Gives the element its size; the erase in Move needs it to know which area to repair.
    e->PaintingRect(true);
    e->Move(40, 60);
    // The view point is turned back into world units: 40 / 2 + 10 = 30 and 60 / 2 + 20 = 50.
    EXPECT_EQ(e->Position().X(), 30);
    EXPECT_EQ(e->Position().Y(), 50);
    // The erase repaired the grid under the old place.
    ASSERT_EQ(erased.size(), 1u);
    EXPECT_EQ(erased[0], (TRect{90, 90, 110, 110}));
}

TEST_F(NetElementTest, ErasedTextRepairsTheGridUnderItsWorldRectangle) {
    Box.Zoom = 2.0;
    Box.CoordX = 100;
    Box.CoordY = 100;
    auto e = Make(knPetri, 20);
    e->Position().SetX(150);
    e->Position().SetY(150);
    e->SetContents(TStringList{"ab"});
    std::vector<TRect> repaired;
    Box.OnPaintGrid = [&](const TRect& r) { repaired.push_back(r); };
    e->PaintTextOnly(true);
    ASSERT_EQ(repaired.size(), 1u);
    // The text block starts at world (150 + 21, 150 - 10).
    EXPECT_EQ(repaired[0].Left, 171);
    EXPECT_EQ(repaired[0].Top, 140);
    // Two characters and a margin of 2 are 14 view units, so 7 world units. The callback gets
    // world coordinates: in view units the left side would be (171 - 100) * 2 = 142.
    EXPECT_EQ(repaired[0].Right, 171 + Box.ZoomSplit(2 * W + 2));
}

}  // namespace
}  // namespace zelk
