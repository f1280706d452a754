/*
 * Checks the lists that own the places, transitions and edges of a drawing: how they number and
 * find elements, drop references to freed ones, keep selection marks and measure extents. Tests
 * that need a linked drawing build it with PrapDrawing, which makes elements from model fields and
 * adds them to the lists; the mask and extent tests fill a bare place list. Several drawings may
 * share one model condition, and the later tests set up outputs, successors and edges by hand to
 * see which of them a search picks. The table tests build a new drawing for each row, so no row
 * sees another's links.
 */
#include "neteditor/elements/element_lists.h"

#include "neteditor/fixed_metrics_canvas.h"
#include "neteditor/elements/net_drawing.h"
#include "shared/exception.h"
#include "shared/controller/inter_field.h"
#include "shared/interaction/scripted_user_interaction.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zelk {
namespace {

// A small PRAP drawing: conditions and operations drawn from model fields
// that the fixture keeps.
class PrapDrawing {
public:
    PrapDrawing() { Box.SetLogicalCanvas(&Screen); }

    // Fields is a deque because emplace_back leaves references to its earlier elements valid; with
    // a vector, growth could move a field that is still in use. Without a name the field is called
    // after its ID, so 7 becomes "F7".
    TInterField& Field(std::int32_t id, TFieldTypes type, const std::string& name = "") {
        TInterField& field = Fields.emplace_back();
        field.SetID(id);
        field.SetFieldType(type);
        field.SetName(name.empty() ? "F" + std::to_string(id) : name);
        return field;
    }
    TNetPlace* Condition(std::int32_t id) {
        return D.Places.CreateNewPlace(Box, Field(id, ft_Condition), knPRAP, nullptr, 2,
                                       TNetPlace::GetInitialColors());
    }
    // Adds a further drawing of the source's condition to the same list. Both share one ancestor,
    // which the instance searches below rely on.
    TNetPlace* Copy(const TNetPlace* source) { return D.Places.CreateNewPlace(Box, *source); }
    TNetTransition* Operation(std::int32_t id) {
        return D.Transitions.CreateNewTransition(Box, Field(id, ft_Operation), knPRAP, nullptr, 2,
                                                 TNetTransition::GetInitialColors());
    }
    TNetEdge* Edge(TNetObject* from, TNetObject* to) {
        auto edge = std::make_unique<TNetEdge>(Box, TNetEdge::GetInitialColors(), 2, 4, knPRAP,
                                               nullptr);
        // The number is taken before the edge joins the list, so the edges of an empty drawing
        // count 1, 2, 3. After an edge is deleted singly, this could give a number twice.
        edge->SetObjNr(D.Edges.Count() + 1);
        edge->SetPreObject(from);
        edge->SetPostObject(to);
        return D.Edges.Add(std::move(edge));
    }

    // Members are destroyed in reverse order: the drawing, the fields, the box, then the screen.
    // The elements are built with Box, and Box draws on Screen, so both have to outlive the
    // drawing.
    TFixedMetricsCanvas Screen;
    TGraphPaintBox Box;
    // Declared before the drawing: the elements go first.
    std::deque<TInterField> Fields;
    TNetDrawing D;
};

// Numbers, list indexes and model IDs are three different things here. The operation with ID 3 is
// number 10003 at index 0, while the places are numbered 1, 2, 3 in the order they are added.
TEST(ElementListsTest, NumbersAndModelIdentifiers) {
    TScriptedUserInteraction ui;
    PrapDrawing p;
    EXPECT_EQ(p.D.Places.GetMaxNumber(), 0);
    EXPECT_EQ(p.D.Transitions.GetMaxNumber(), 0);

    TNetTransition* op = p.Operation(3);
    EXPECT_EQ(p.D.Transitions.FindObject(10003), op);
    EXPECT_EQ(p.D.Transitions.FindObjectIndex(10003), 0);
    // The search goes by object number, so the model ID 3 finds nothing.
    EXPECT_EQ(p.D.Transitions.FindObject(3), nullptr);
    EXPECT_EQ(op->GetObjName(), "F3");
    EXPECT_EQ(op->GetFieldType(), ft_Operation);
    EXPECT_EQ(op->GetAncestor()->ID(), 3);
    EXPECT_EQ(op->Position().X(), 0);
    EXPECT_EQ(p.D.Transitions.GetMaxNumber(), 10003);

    // Places are numbered on from the count; a further drawing shares the
    // ancestor and is marked as instance.
    TNetPlace* full = p.Condition(7);
    // Condition 8 takes number 2 and index 1. The copy of condition 7 after it therefore gets
    // number 3 and index 2, which gives the indexes 0 and 2 expected below.
    p.Condition(8);
    TNetPlace* again = p.Copy(full);
    EXPECT_EQ(full->GetObjNr(), 1);
    EXPECT_EQ(again->GetObjNr(), 3);
    EXPECT_EQ(again->GetAncestor(), full->GetAncestor());
    EXPECT_EQ(again->GetObjName(), "F7");
    EXPECT_EQ(again->GetFieldType(), ft_Condition);
    EXPECT_TRUE(again->Instance);
    EXPECT_FALSE(full->Instance);
    EXPECT_EQ(p.D.Places.FindAncestorIndx(7).Values(), (std::vector<std::int32_t>{0, 2}));
    EXPECT_EQ(p.D.Places.FindAncestorIndx(9).Count(), 0);
    // Two drawings of condition 7 exist, at 0 and 2, and the later one is returned. A condition
    // without a drawing gives -1.
    EXPECT_EQ(p.D.Places.IndxStelleByAncestorNumber(7), 2);
    EXPECT_EQ(p.D.Places.IndxStelleByAncestorNumber(9), -1);
    EXPECT_EQ(p.D.Places.GetMaxNumber(), 3);
    EXPECT_TRUE(ui.Shown().empty());

    // The node of a number: places before transitions before connectors.
    EXPECT_EQ(p.D.FindNode(3), again);
    EXPECT_EQ(p.D.FindNode(10003), op);
    // The places end at number 3 and the one transition is 10003, so 4 lies in no list and gives
    // null instead of an error.
    EXPECT_EQ(p.D.FindNode(4), nullptr);

    // Reading outside 0..2 returns null, but writing there throws. Index 3 equals the count, so
    // PutItem does not append either.
    EXPECT_EQ(p.D.Places.GetItem(3), nullptr);
    EXPECT_EQ(p.D.Places.GetItem(-1), nullptr);
    try {
        p.D.Places.PutItem(3, std::make_unique<TNetPlace>(p.Box, *full));
        FAIL() << "no error";
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (3)");
    }
}

// A second successor is too many for this operation. Add reports that to the user and goes on,
// while PutItem past the end throws.
TEST(ElementListsTest, ReferenceListsRefuseBeyondTheirLimit) {
    TScriptedUserInteraction ui;
    PrapDrawing p;
    TNetTransition* op = p.Operation(1);
    TNetPlace* a = p.Condition(2);
    TNetPlace* b = p.Condition(3);
    // The message names the refused object, so b gets a name that cannot be mixed up with the
    // default "F3".
    b->SetObjName("Valve open");
    op->PostObjects.Add(a);
    op->PostObjects.Add(b);
    EXPECT_EQ(op->PostObjects.Count(), 1);
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.LastText(), "Limit of List reached! (Valve open)");
    try {
        op->PostObjects.PutItem(1, b);
        FAIL() << "no error";
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "1 is not within the valid range of 0..0");
    }
    // Neither the refused Add nor the failed PutItem has touched the entry that was there first.
    EXPECT_EQ(op->PostObjects.GetItem(0), a);
}

// Nodes and edges point at each other while the lists own them, so a freed element has to vanish
// from whatever refers to it. The test points at one place in each of these ways, then frees it.
TEST(ElementListsTest, FreeingANodeTakesItOutOfEveryReference) {
    PrapDrawing p;
    TNetTransition* op = p.Operation(1);
    TNetPlace* full = p.Condition(2);
    TNetPlace* again = p.Copy(full);
    op->PostObjects.Add(full);
    // SetOutputAccess reports by its result whether the link was made. Without the assertion, a
    // refused link would let the null check after the deletion pass for the wrong reason.
    ASSERT_TRUE(op->SetOutputAccess(0, full));
    full->PreObjects.Add(op);
    again->PreObjects.Add(full);
    again->PostObjects.Add(full);
    again->SetSourceOperation(op);
    TNetEdge* in = p.Edge(op, full);
    TNetEdge* out = p.Edge(full, again);
    // PostLines holds edge numbers, not pointers, unlike the object lists beside it.
    full->PostLines.Add(out->GetObjNr());
    ASSERT_TRUE(full->SetOutputAccess(1, again));

    // Deleted from its list.
    p.D.Places.Delete(p.D.Places.FindObjectIndex(full));
    // Object lists lose the entry itself, so their count falls to 0. Single references such as an
    // output or an edge's end become null instead.
    EXPECT_EQ(op->PostObjects.Count(), 0);
    EXPECT_EQ(op->GetOutputAccess(0), nullptr);
    EXPECT_EQ(again->PreObjects.Count(), 0);
    EXPECT_EQ(again->PostObjects.Count(), 0);
    EXPECT_EQ(in->GetPostObject(), nullptr);
    // Just the end at the freed place is cleared. The edge stays in its list and keeps its other
    // end.
    EXPECT_EQ(in->GetPreObject(), op);
    EXPECT_EQ(out->GetPreObject(), nullptr);
    EXPECT_EQ(out->GetPostObject(), again);

    // Replaced in its list.
    p.D.Transitions.PutItem(0, std::make_unique<TNetTransition>(p.Box, TNetTransition::GetInitialColors(),
                                                                2, nullptr, knPRAP));
    EXPECT_EQ(again->GetSourceOperation(), nullptr);
    EXPECT_EQ(in->GetPreObject(), nullptr);
    // The freed place also referred to this one, through its output 1. A count of 1 shows that
    // this link is gone too and that only the edge is left.
    EXPECT_EQ(again->ReferrerCount(), 1);  // the edge into it

    // An edge freed first leaves nothing behind in the node it ended at.
    p.D.Edges.Clear();
    EXPECT_EQ(again->ReferrerCount(), 0);

    // A whole drawing with references across its lists.
    TNetPlace* x = p.Condition(5);
    // The links run from place to transition, back again, and through an edge. Whichever list
    // ClearAll empties first, elements in another list still refer to the ones it frees.
    TNetTransition* y = p.Operation(6);
    x->PostObjects.Add(y);
    y->PreObjects.Add(x);
    y->PostObjects.Add(again);
    p.Edge(x, y);
    p.D.ClearAll();
    EXPECT_EQ(p.D.Places.Count() + p.D.Transitions.Count() + p.D.Edges.Count(), 0);
}

// The square comes from the centre 50 less and plus half the size, 10. A mask equal to the square
// still selects, and each of the refused masks is one unit short on a different side.
TEST(ElementListsTest, SelectOnMaskTakesWhatLiesInside) {
    // A Petri place of size 20 at (50, 50) paints the square 40..60.
    struct Case {
        TRect mask;
        bool selected;
    } const cases[] = {
        {{40, 40, 60, 60}, true},  {{0, 0, 100, 100}, true}, {{41, 40, 60, 60}, false},
        {{40, 41, 60, 60}, false}, {{40, 40, 59, 60}, false}, {{40, 40, 60, 59}, false},
    };
    for (const Case& c : cases) {
        TFixedMetricsCanvas screen;
        TGraphPaintBox box;
        box.SetLogicalCanvas(&screen);
        TPlaceList places;
        auto place = std::make_unique<TNetPlace>(box, TNetPlace::GetInitialColors(), 20, nullptr,
                                                 knPetri);
        place->Position().SetX(50);
        place->Position().SetY(50);
        TNetPlace* p = places.Add(std::move(place));
        EXPECT_EQ(places.SelectOnMask(c.mask), (c.selected ? 1 : 0)) << c.mask.Left << c.mask.Top;
        EXPECT_EQ(p->GetSelected(), c.selected);
        // The ones are there to be overwritten: with nothing selected the result has to be all
        // zeros, not the rectangle passed in.
        TRect summary{1, 1, 1, 1};
        places.SummarizeSelected(summary);
        EXPECT_EQ(summary, (c.selected ? TRect{40, 40, 60, 60} : TRect{0, 0, 0, 0}));
        places.UnSelect();
        EXPECT_FALSE(p->GetSelected());
    }
}

// The owners of the selection handles on the paint box, each once, in the
// order their handles lie there.
std::vector<const void*> HandleOwners(const TGraphPaintBox& box) {
    // Neighbouring shapes of one owner are folded into one entry. An owner whose handles lie in
    // two separate runs would appear twice, so a comparison with the expected list also catches
    // mixed handles.
    std::vector<const void*> owners;
    for (const TOverlayShape& shape : box.Overlay())
        if (owners.empty() || owners.back() != shape.Owner) owners.push_back(shape.Owner);
    return owners;
}

// Hiding and showing the marks visits the selected elements alone, and
// gives their handles back in list order whatever the order they were
// selected in; an element freed, replaced or selected before it joined
// the list is kept right.
TEST(ElementListsTest, SelectionMarksFollowTheSelectedElementsInListOrder) {
    PrapDrawing p;
    TNetPlace* a = p.Condition(1);
    TNetPlace* b = p.Condition(2);
    TNetPlace* c = p.Condition(3);
    TNetPlace* d = p.Condition(4);
    // Hides the marks, checks that no handle is left on the box, and shows them again.
    const auto hideAndShow = [&] {
        p.D.Places.RemoveMarks();
        EXPECT_TRUE(p.Box.Overlay().empty());
        p.D.Places.RestoreMarks();
    };
    // Selected from the back to the front on purpose: the handles must return as a, b, d, not as
    // d, b, a.
    d->Select();
    b->Select();
    a->Select();
    p.D.Places.RemoveMarks();
    EXPECT_TRUE(p.Box.Overlay().empty());
    // While hidden, the selection is kept in the saved flag, and RestoreMarks brings it back from
    // there. The element c was not selected, so it must have neither flag.
    EXPECT_TRUE(a->GetSelectionSaved() && b->GetSelectionSaved() && d->GetSelectionSaved());
    EXPECT_FALSE(c->GetSelected() || c->GetSelectionSaved());
    p.D.Places.RestoreMarks();
    EXPECT_TRUE(a->GetSelected() && b->GetSelected() && d->GetSelected());
    EXPECT_EQ(HandleOwners(p.Box), (std::vector<const void*>{a, b, d}));

    // Unselected, deleted (ASan: no freed element is visited), replaced by
    // an element selected before it joined the list.
    a->UnSelect();
    p.D.Places.Delete(p.D.Places.FindObjectIndex(b));
    auto fresh = std::make_unique<TNetPlace>(p.Box, *c);
    // Selected while no list knows it yet, so the list has to take over the selection when PutItem
    // hands it the element.
    fresh->Select();
    // The plain pointer is taken before the move empties fresh. The list owns the element
    // afterwards.
    const TNetPlace* e = fresh.get();
    p.D.Places.PutItem(p.D.Places.FindObjectIndex(c), std::move(fresh));
    hideAndShow();
    // With b deleted, the list is a, e, d. The new element took the place of c, so it comes before
    // d although it was selected last.
    EXPECT_EQ(HandleOwners(p.Box), (std::vector<const void*>{e, d}));

    // A mark hidden when the element is freed; then the whole list cleared.
    p.D.Places.RemoveMarks();
    // At this moment d is selected only by its saved flag. Its deletion must drop that as well, or
    // RestoreMarks would visit a freed element.
    p.D.Places.Delete(p.D.Places.FindObjectIndex(d));
    p.D.Places.RestoreMarks();
    EXPECT_EQ(HandleOwners(p.Box), (std::vector<const void*>{e}));
    p.D.Places.Clear();
    // The list was cleared with e still selected and its handles showing. Both have to be gone,
    // and hiding and showing must work on an empty list.
    hideAndShow();
    EXPECT_TRUE(p.Box.Overlay().empty());
}

TEST(ElementListsTest, PositionsOfTheWholeList) {
    TFixedMetricsCanvas screen;
    TGraphPaintBox box;
    box.SetLogicalCanvas(&screen);
    TPlaceList places;
    // With size 20 the first place covers 40..60 by 20..40 and the second 10..30 by 80..100.
    for (const TPoint at : {TPoint{50, 30}, TPoint{20, 90}}) {
        auto place = std::make_unique<TNetPlace>(box, TNetPlace::GetInitialColors(), 20, nullptr,
                                                 knPetri);
        place->Position().SetX(at.X);
        place->Position().SetY(at.Y);
        places.Add(std::move(place))->PaintingRect(false);
    }
    // The largest right edge, 60, comes from the first place and the largest lower edge, 100, from
    // the second. The point passed in takes part for each axis on its own, so a start of 500 stays
    // and one of 5 is raised to 100.
    EXPECT_EQ(places.GetMaxXYPos({0, 0}), (TPoint{60, 100}));
    EXPECT_EQ(places.GetMaxXYPos({500, 5}), (TPoint{500, 100}));
    EXPECT_EQ(places.IsAssigned(TPoint{22, 85}), 1);
    // A partial overlap is enough: the rectangle reaches only the corner 40..45 by 20..25 of the
    // first place.
    EXPECT_EQ(places.IsAssigned(TRect{0, 0, 45, 25}), 0);
    EXPECT_EQ(places.IsAssigned(TPoint{5, 5}), -1);
    // Visible while the centre lies right of and below the view's origin.
    EXPECT_TRUE(places.GetVisibilty(0));
    // The first centre lies at 30, above the new origin of 40, and the second at 90, below it.
    // Index 2 is past the end and counts as not visible.
    box.CoordY = 40;
    EXPECT_FALSE(places.GetVisibilty(0));
    EXPECT_TRUE(places.GetVisibilty(1));
    EXPECT_FALSE(places.GetVisibilty(2));
    places.NewObjectSize(8);
    EXPECT_EQ(places.GetItem(1)->GetObjectSize(), 8);
}

// FoundNextPlace: condition P (5) reached from condition Prev (4) at step 1
// of the path 4, -5, -6, -7 (4, -5, -6 when the next step is the last).
TEST(ElementListsTest, FoundNextPlaceChoosesOrRefusesTheDrawing) {
    // What the call has to return: the place itself, null, or the operation passed as the last
    // argument.
    enum Answer { place, none, taken };
    struct Case {
        const char* name;
        std::function<void(PrapDrawing&, TNetPlace* P, TNetPlace* prev, TNetTransition* D)> setup;
        std::int32_t channel;
        std::int32_t position;
        bool lastStep;
        Answer answer;
    } const cases[] = {
        {"at the path's start", nullptr, it_NoChannel, 0, false, place},
        {"another channel", nullptr, it_OtherChannel, 1, false, place},
        {"the zero channel", nullptr, it_ZeroChannel, 1, false, place},
        {"previous leads on that channel already",
         [](PrapDrawing&, TNetPlace*, TNetPlace* prev, TNetTransition* d) {
             // The output for this channel is occupied by d, and that operation is the expected
             // answer in place of P.
             prev->SetOutputAccess(it_NoChannel, d);
         },
         it_NoChannel, 1, false, taken},
        {"previous has two successors",
         [](PrapDrawing& p, TNetPlace*, TNetPlace* prev, TNetTransition*) {
             prev->PostObjects.Add(p.Condition(8));
             prev->PostObjects.Add(p.Condition(9));
         },
         it_NoChannel, 1, false, place},
        {"previous's one successor is the place itself",
         [](PrapDrawing&, TNetPlace* P, TNetPlace* prev, TNetTransition*) {
             prev->PostObjects.Add(P);
         },
         it_NoChannel, 1, false, none},
        {"a free place",
         [](PrapDrawing& p, TNetPlace*, TNetPlace* prev, TNetTransition*) {
             // Condition 8 is the one successor of prev and not P itself, so the refusal of the
             // row before does not apply. The rows below repeat this line for the same reason.
             prev->PostObjects.Add(p.Condition(8));
         },
         it_NoChannel, 1, false, place},
        {"a place leading on without outputs",
         [](PrapDrawing& p, TNetPlace* P, TNetPlace* prev, TNetTransition*) {
             prev->PostObjects.Add(p.Condition(8));
             P->PostObjects.Add(p.Condition(9));
         },
         it_NoChannel, 1, false, none},
        {"last step: the other output is the operation",
         [](PrapDrawing& p, TNetPlace* P, TNetPlace* prev, TNetTransition* d) {
             prev->PostObjects.Add(p.Condition(8));
             // The No channel is output 0 and the Yes channel output 1, so for it_NoChannel the
             // other output is 1. On the last step it may hold the operation d.
             P->SetOutputAccess(1, d);
         },
         it_NoChannel, 1, true, place},
        {"last step: the other output is another operation",
         [](PrapDrawing& p, TNetPlace* P, TNetPlace* prev, TNetTransition*) {
             prev->PostObjects.Add(p.Condition(8));
             // Here the channel is Yes, so the other output is 0. It holds operation 12 while the
             // path ends at d, which is 11.
             P->SetOutputAccess(0, p.Operation(12));
         },
         it_YesChannel, 1, true, none},
        {"the other output draws the next condition",
         [](PrapDrawing& p, TNetPlace* P, TNetPlace* prev, TNetTransition*) {
             prev->PostObjects.Add(p.Condition(8));
             // The step after -5 is -6, and its sign does not count when it is compared with
             // condition 6.
             P->SetOutputAccess(1, p.Condition(6));
         },
         it_NoChannel, 1, false, place},
        {"the other output draws another condition",
         [](PrapDrawing& p, TNetPlace* P, TNetPlace* prev, TNetTransition*) {
             prev->PostObjects.Add(p.Condition(8));
             // Condition 7 does occur in the path, but two steps on. Only the next step, 6, would
             // let the place stand.
             P->SetOutputAccess(1, p.Condition(7));
         },
         it_NoChannel, 1, false, none},
    };
    for (const Case& c : cases) {
        TScriptedUserInteraction ui;
        PrapDrawing p;
        TNetPlace* prev = p.Condition(4);
        TNetPlace* P = p.Condition(5);
        TNetTransition* d = p.Operation(11);
        // The first rows have no setup, and calling an empty std::function would throw.
        if (c.setup) c.setup(p, P, prev, d);
        TPath path;
        for (const std::int32_t v : {4, -5, -6, -7}) path.Add(v);
        // Index 3 is the -7. Without it the path ends with -6, so the step after position 1 is the
        // last.
        if (c.lastStep) path.Delete(3);
        const TNetObject* expected = nullptr;
        if (c.answer == place) expected = P;
        if (c.answer == taken) expected = d;
        EXPECT_EQ(TPlaceList::FoundNextPlace(P, prev, c.position, path, c.channel, d), expected)
            << c.name;
    }
    // Without a previous node the place stands.
    PrapDrawing p;
    TNetPlace* P = p.Condition(5);
    // The path is empty and position 3 lies outside it, so the answer cannot come from the path.
    EXPECT_EQ(TPlaceList::FoundNextPlace(P, nullptr, 3, TPath(), it_NoChannel, nullptr), P);
}

// WrongPlace takes the place by reference and may point it at another drawing of the same
// condition. The result says whether the place is still wrong, so each row checks both the flag
// and the pointer.
TEST(ElementListsTest, WrongPlaceTurnsToTheDrawingThatMayStandIn) {
    struct Case {
        const char* name;
        // Sets up previous and the drawings; gives the place expected after.
        std::function<TNetPlace*(PrapDrawing&, TNetPlace* P, TNetPlace* prev)> setup;
        bool wrong;
    } const cases[] = {
        {"previous leads to the place on the channel",
         [](PrapDrawing&, TNetPlace* P, TNetPlace* prev) {
             prev->SetOutputAccess(1, P);
             return P;
         },
         false},
        {"the other drawing uses the other channel and follows the place",
         [](PrapDrawing& p, TNetPlace* P, TNetPlace*) {
             TNetPlace* other = p.Copy(P);
             // Asked for the Yes channel, the other drawing has to have the No channel, output 0,
             // in use.
             other->SetOutputAccess(0, p.Operation(20));
             P->PostObjects.Add(p.Operation(21));
             // The order of the two adds matters: the other drawing has to be the last successor
             // of P. The next row swaps the order and is refused.
             P->PostObjects.Add(other);
             return other;
         },
         false},
        {"the other drawing does not follow last",
         [](PrapDrawing& p, TNetPlace* P, TNetPlace*) {
             TNetPlace* other = p.Copy(P);
             other->SetOutputAccess(0, p.Operation(20));
             P->PostObjects.Add(other);
             P->PostObjects.Add(p.Condition(9));
             return P;
         },
         true},
        {"the place has one successor only",
         [](PrapDrawing& p, TNetPlace* P, TNetPlace*) {
             TNetPlace* other = p.Copy(P);
             other->SetOutputAccess(0, p.Operation(20));
             P->PostObjects.Add(other);
             return P;
         },
         true},
        {"the other drawing leaves the other channel free",
         [](PrapDrawing& p, TNetPlace* P, TNetPlace*) {
             TNetPlace* other = p.Copy(P);
             // Output 1 is the channel asked for, so output 0 stays free and this drawing cannot
             // stand in, although it follows P last.
             other->SetOutputAccess(1, p.Operation(20));
             P->PostObjects.Add(p.Operation(21));
             P->PostObjects.Add(other);
             return P;
         },
         true},
    };
    for (const Case& c : cases) {
        TScriptedUserInteraction ui;
        PrapDrawing p;
        TNetPlace* prev = p.Condition(4);
        TNetPlace* P = p.Condition(5);
        TNetPlace* expected = c.setup(p, P, prev);
        // A variable of its own, because the call may change it while P has to keep the original
        // drawing.
        TNetPlace* place = P;
        EXPECT_EQ(p.D.Places.WrongPlace(place, prev, it_YesChannel, it_NoChannel), c.wrong)
            << c.name;
        EXPECT_EQ(place, expected) << c.name;
    }
}

// Sets up s leading to a2 on output 0, and a2 leading to b on output 1. The drawings a and a2
// share condition 5 and lie at indexes 0 and 1; b draws condition 6 at index 2. The expected
// values below follow from these links.
TEST(ElementListsTest, SearchesAmongTheDrawingsOfAModelElement) {
    TScriptedUserInteraction ui;
    PrapDrawing p;
    TNetTransition* s = p.Operation(1);
    TNetPlace* a = p.Condition(5);
    TNetPlace* a2 = p.Copy(a);
    TNetPlace* b = p.Condition(6);
    TNetTransition* d = p.Operation(2);
    a2->SetSourceOperation(s);
    s->PostObjects.Add(a2);
    ASSERT_TRUE(s->SetOutputAccess(0, a2));
    a2->PostObjects.Add(b);
    a2->PostObjects.Add(a);
    ASSERT_TRUE(a2->SetOutputAccess(1, b));
    // PreLines takes a bare number. No edge exists yet, and the search by link below looks for
    // this number 4 only.
    b->PreLines.Add(4);

    EXPECT_EQ(p.D.Places.IndxStelle(5, 1), 1);
    EXPECT_EQ(p.D.Places.IndxStelle(5, 2), -1);
    // The minus sign of a path step is ignored. Of the two drawings of condition 5, the search
    // takes a2 at index 1, because s leads to that one and not to a.
    EXPECT_EQ(p.D.Places.IndxStelleWithCorrectInstance(*s, -5, 2), 1);
    EXPECT_EQ(p.D.Places.IndxStelleWithCorrectInstance(*s, 6, 2), -1);
    EXPECT_EQ(p.D.Places.IndxStelleWithCorrectInstance(*a2, 6, 1), 2);
    EXPECT_EQ(p.D.Places.IndxStelleWithCorrectInstance(*a2, 6, 0), -1);  // "N" output free
    EXPECT_EQ(TPlaceList::FoundPostVar(*a2, *a), a);
    EXPECT_EQ(TPlaceList::FoundPostVar(*a2, *b), b);
    EXPECT_EQ(TPlaceList::FoundPostVar(*b, *a), nullptr);
    // The drawing a2 has output 1 in use and output 0 free, so it is found for 1 and not for 0.
    EXPECT_EQ(p.D.Places.FoundOtherInstance(*a, 1), a2);
    EXPECT_EQ(p.D.Places.FoundOtherInstance(*a, 0), nullptr);
    EXPECT_EQ(p.D.Places.FoundRightAccessPosibility(*a, 0, 1), a);
    // Output 1 of a2 is taken by b, so the search moves on to a, the drawing of the same condition
    // with free outputs.
    EXPECT_EQ(p.D.Places.FoundRightAccessPosibility(*a2, 1, 0), a);
    EXPECT_TRUE(TPlaceList::ChannelInUse(*a2, 1));
    EXPECT_FALSE(TPlaceList::ChannelInUse(*a2, 2));
    // Two drawings of one condition may be merged. A drawing of another condition or an operation
    // may not.
    EXPECT_TRUE(TPlaceList::MergeObjects(a2, a, false));
    EXPECT_FALSE(TPlaceList::MergeObjects(a2, b, false));
    EXPECT_FALSE(TPlaceList::MergeObjects(a2, s, false));
    EXPECT_EQ(p.D.Places.FoundObjecthasPreLink(4, 6), b);
    EXPECT_EQ(p.D.Places.FoundObjecthasPreLink(4, 5), nullptr);

    bool found = false;
    EXPECT_EQ(TPlaceList::foundDestPlace(found, 1, a2, s), a2);
    EXPECT_TRUE(found);  // a2 leads to another drawing of its condition
    // Output 0 of s already leads to a2, which draws the same condition as a, so a2 is the
    // destination. For b there is no such drawing and b itself is returned.
    EXPECT_EQ(TPlaceList::foundDestPlace(found, 0, a, s), a2);
    EXPECT_EQ(TPlaceList::foundDestPlace(found, 0, b, s), b);

    TNetEdge* sa2 = p.Edge(s, a2);
    TNetEdge* a2b = p.Edge(a2, b);
    TNetEdge* bd = p.Edge(b, d);
    EXPECT_EQ(p.D.Edges.SearchEdge(s, a2), sa2);
    // The direction counts: the edge from s to a2 is not found from its far end.
    EXPECT_EQ(p.D.Edges.SearchEdge(a2, s), nullptr);
    EXPECT_EQ(p.D.Edges.SearchEdge(s, a, p.D.Places), sa2);    // to a drawing of condition 5
    EXPECT_EQ(p.D.Edges.SearchEdge(b, d, p.D.Places), bd);
    // Given the place list, the search accepts any drawing of the same condition at either end, so
    // asking for a finds the edge that starts at a2.
    EXPECT_EQ(p.D.Edges.SearchEdge(a, b, p.D.Places), a2b);    // between drawings
    EXPECT_EQ(p.D.Edges.SearchEdge(b, a, p.D.Places), nullptr);
    EXPECT_TRUE(p.D.Edges.Exist(*bd));
    // This edge never joins the list. It is declared after p and so goes before it, while the node
    // d it refers to still exists.
    TNetEdge loose(p.Box, TNetEdge::GetInitialColors(), 2, 4, knPRAP, nullptr);
    loose.SetPreObject(d);
    EXPECT_FALSE(p.D.Edges.Exist(loose));
    p.D.Edges.ChangeArrowSize(9);
    EXPECT_EQ(bd->GetArrowSize(), 9);
}

}  // namespace
}  // namespace zelk
