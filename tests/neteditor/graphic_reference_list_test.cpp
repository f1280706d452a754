/*
 * Checks that a reference list stops taking nodes at its limit and tells the user so, and that
 * replacing an entry reaches no further than the entries present.
 */
#include "neteditor/elements/graphic_reference_list.h"

#include "neteditor/fixed_metrics_canvas.h"
#include "neteditor/elements/net_element.h"
#include "shared/exception.h"
#include "shared/interaction/scripted_user_interaction.h"

#include <gtest/gtest.h>

#include <memory>

namespace zelk {
namespace {

TEST(GraphicReferencListTest, RefusesNodesBeyondItsLimit) {
    TScriptedUserInteraction ui;
    TGraphPaintBox box;
    TNetObject a(box, TNetElement::GetInitialColors(), 2, nullptr, knPRAP);
    TNetObject b(box, TNetElement::GetInitialColors(), 2, nullptr, knPRAP);
    b.SetObjName("Op 2");
    TGraphicReferencList list;
    list.SetLimit(1);
    list.Add(&a);
    list.Add(&b);
    list.Add(nullptr);
    EXPECT_EQ(list.Count(), 1);
    // Each refused add gives its own box: b is named in its text, the null has no name to give.
    ASSERT_EQ(ui.Shown().size(), 2u);
    EXPECT_EQ(ui.Shown()[0].Text, "Limit of List reached! (Op 2)");
    EXPECT_EQ(ui.Shown()[1].Text, "Failure, to many Connections ...");
    EXPECT_TRUE(list.has(&a));
    EXPECT_FALSE(list.has(&b));
    EXPECT_EQ(list.GetItem(1), nullptr);

    list.PutItem(0, &b);
    EXPECT_EQ(list.GetItem(0), &b);
    try {
        // One entry makes 0 the highest index, so 1 throws here, while GetItem(1) above returned
        // null.
        list.PutItem(1, &a);
        FAIL() << "no error";
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "1 is not within the valid range of 0..0");
    }
}

}  // namespace
}  // namespace zelk
