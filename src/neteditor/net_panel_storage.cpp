// The net panel's drawing between the element lists and the held graph
// file, and its copy onto the clipboard.

#include "neteditor/net_panel.h"

#include "netmodel/net_data_field_graph.h"

namespace zelk {

// Loads the held graph file into the panel. Without a file or a net interface nothing happens, and
// the panel is only touched after the whole drawing has been read.
void TNetPanel::RetrieveData() {
    if (!FDocument.GraphFile().File() || !FDocument.GetNetInterface()) return;
    TGraphLoadSettings settings;
    settings.Raster = View().GetRasterAsInteger();
    settings.ObjectSize = View().ObjectSize();
    settings.ArrowSize = View().ArrowSize();
    settings.PlaceColors = View().Colors().PlaceColors();
    settings.TransitionColors = View().Colors().TransitionColors();
    settings.ConnectorColors = View().Colors().ConnectorColors();
    settings.EdgeColors = View().Colors().EdgeColors();
    settings.PictureEvent = PictureEvent();
    settings.FitNodes = FDocument.FitNodesEvent();
    // Handed to the reader as a local copy, so the document's net kind changes only after a
    // successful load.
    TKindOfNet kind = FDocument.NetKind();
    // The file is read into a drawing of its own: a refused file leaves the
    // panel, the file and the model as they were.
    std::unique_ptr<TNetDrawing> loaded =
        FDocument.GraphFile().RetrieveData(PaintBox(), *FDocument.GetNetInterface(), settings, kind);
    if (!loaded) return;
    FDocument.ReplaceDrawing(std::move(loaded));
    FDocument.SetNetKind(kind);
    // These indexes counted in the old element lists and would point at unrelated elements of the
    // new drawing.
    TPanelEditState& state = FTools->EditState;
    state.SelectionCount = 0;
    state.SelectedEdge = state.ChosenEdge = -1;
    state.LastPlace = state.LastTransition = state.LastConnector = -1;
    // The entries hold pointers to edges of the replaced drawing, so they must go before anything
    // uses the list again.
    FTools->MoveList().clear();
    FModelLink->WriteDrawingToModel();
    View().Repaint();
}

void TNetPanel::StoreData() {
    View().Repaint();
    FDocument.GraphFile().StoreData(Drawing(), FDocument.NetKind());
}

// Forgets the file and then depends on the net kind: PRAP empties the drawing, has the model read
// its interface again and builds; an unspecified kind stops after forgetting; other kinds build
// straight away.
void TNetPanel::DeleteGraphfile() {
    FDocument.GraphFile().Forget();
    if (FDocument.NetKind() == knPRAP) {
        FDocument.ClearAll();
        if (TNetDataFieldGraph* model = FDocument.Model()) model->ReadInterface(knPRAP);
    } else if (FDocument.NetKind() == knNotSpecified) {
        return;
    }
    DoOnBuildEvent(this, flBuild);
}

void TNetPanel::StoreGraphicInformation() { FDocument.GraphFile().StoreGraphicInformation(FDocument.NetKind()); }

void TNetPanel::Copy2ClipBoard() {
    TGraphPaintBox& box = PaintBox();
    // The origin and the screen come back on every way out.
    struct TRestore {
        TGraphPaintBox& Box;
        std::int32_t X, Y;
        ~TRestore() {
            // The canvas belongs to the clipboard callback, so the paint box must not keep it,
            // even when painting throws.
            Box.SetBitMapCanvas(nullptr);
            Box.CoordX = X;
            Box.CoordY = Y;
        }
    } restore{box, box.CoordX, box.CoordY};
    // With the origin at 0 the picture starts at the drawing's top left corner, wherever the view
    // is scrolled to.
    box.CoordX = 0;
    box.CoordY = 0;
    std::int32_t x = 0, y = 0;
    View().CalculateMaxPos(x, y);
    x += View().Overhead();
    y += View().Overhead();
    const TNetDrawing& d = Drawing();
    // Edges alone do not count: without a place, transition or connector no bitmap is made, though
    // the closing hint still appears.
    if (FView && d.Places.Count() + d.Transitions.Count() + d.Connectors.Count() > 0) {
        // For x = 600 and y = 400 the bitmap is 640 by 420: the drawing lies in a frame 620 wide
        // and 400 high, and the logo strip fills the 20 rows below it. The callback uses locals by
        // reference, so it has to run before this call returns.
        FView->CopyBitmapToClipboard(x + 40, y + 20, [&](TCanvas& canvas) {
            box.SetBitMapCanvas(&canvas);
            View().DoOnPaint();
            // Detached before the frame and the logo are drawn, which go straight to the canvas.
            box.SetBitMapCanvas(nullptr);
            canvas.Brush = {clBlack, bsSolid};
            canvas.FrameRect({0, 0, x + 20, y});
            canvas.Brush = {clWhite, bsSolid};
            canvas.Pen = {clBlack, 1, psSolid};
            canvas.Rectangle(0, y, x, y + 20);
            canvas.TextOut(20, y, FLogoTerm);
            canvas.FrameRect({0, y, x, y + 20});
        });
    }
    FDocument.DoOnStatusInformation(flHint, "[Hint] Copying to clip board finished");
}

}  // namespace zelk
