// Edge lists drawn into images: edges on the active path lie on top.

#include "neteditor/elements/element_lists.h"
#include "neteditor/qt/qt_canvas.h"
#include "rendered_image.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace zelk {
namespace {

TEST(ElementListsRenderTest, TheActivePathIsPaintedOverTheOtherEdges) {
    for (const bool byLayer : {false, true}) {
        QImage image = White(160, 40);
        auto canvas = std::make_unique<TQtCanvas>(image);
        TGraphPaintBox box;
        box.SetLogicalCanvas(canvas.get());
        TEdgeList edges;
        // The active edge comes first; the plain one, later in the list,
        // runs over the same line.
        for (const bool active : {true, false}) {
            auto edge = std::make_unique<TNetEdge>(box, TNetEdge::GetInitialColors(), 2, 4, knPetri,
                                                   nullptr);
            edge->WayPoints.Add(active ? "10 20" : "40 20");
            edge->WayPoints.Add(active ? "120 20" : "150 20");
            edge->Status().Set(flOnline, active);
            edge->Status().Set(flActivePath, active);
            edges.Add(std::move(edge));
        }
        if (byLayer) edges.PaintC(false);
        else edges.Paint(false);
        box.SetLogicalCanvas(nullptr);
        canvas.reset();
        EXPECT_EQ(image.pixel(80, 20), Rgb(clRed)) << byLayer;    // both edges
        EXPECT_EQ(image.pixel(140, 20), Rgb(clBlack)) << byLayer;  // the plain one alone
    }
}

}  // namespace
}  // namespace zelk
