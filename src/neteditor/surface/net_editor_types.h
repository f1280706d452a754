#pragma once
// Types the whole net editor shares: the edit modes of the panel and the
// events through which elements ask the panel for pictures, arrows, the
// visible rectangle and the grid.

#include "shared/canvas.h"
#include "shared/io_const.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zelk {

class TGraphPaintBox;

// The largest distance from the origin a drawing reaches in either
// direction, world units: coordinates within it stay inside 32 bits through
// every sum and difference the drawing takes of them, at any zoom.
inline constexpr std::int32_t MaxWorldCoordinate = 1 << 28;

// The edit modes of the net panel, in this order.
enum TEditSelection : std::uint8_t {
    esNothing, esPlace, esTransition, esEdgeStart, esEdgeContinue, esConnector, esClose, esArrow,
    esCross, esObjectMove, esMoveNode, esMoveEndNode, esTextFieldMove, esEdgeDetect,
    esTextFieldDetect, esPlaceDetect, esTransitionDetect, esConnectorDetect, esMask,
    esMultiSelect, esChecked
};

// The status bar "PetriGraphStatusbar": seven panels, left to right.
inline constexpr int StatusPanelCount = 7;
struct TStatusPanel {
    std::string Text;
    std::int32_t Width = 0;
};
enum TStatusPanelIndex : std::uint8_t {
    spX, spY, spZoomLabel, spZoom, spSelectionLabel, spSelection, spName
};

// The picture drawn for nodes of a field type; none (null) when there is
// none. The picture stays owned by whoever answers.
using TGetPictureEvent = std::function<const TPicture*(TFieldTypes TypeOf)>;
// Whether an arrow belongs at the way point (X, Y) of edge Objectnr.
using TOnDetectFitNodes =
    std::function<void(std::int32_t X, std::int32_t Y, std::int32_t Objectnr, bool& Accept)>;
// The visible part of the drawing in world units.
using TOnViewRect = std::function<TRect(TGraphPaintBox* Sender)>;
// Repaints the background grid inside a world rectangle.
using TOnPaintGrid = std::function<void(const TRect& aRect)>;

}  // namespace zelk
