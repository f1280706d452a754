// The tools' keyboard (scrolling, deleting, the operation number typed over
// an operation), the hints, the zoom steps with the configuration dialog and
// the element editor window.

#include "neteditor/tools/net_tools.h"

#include "shared/controller/inter_field.h"
#include "shared/format.h"
#include "shared/interaction/user_interaction.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace zelk {

namespace {

// The zoom the smallest step sets (a little less than a quarter).
constexpr double SmallestZoom = 0.2475;
// The digit buffer holds two key codes and Enter: at most 9 characters.
constexpr std::size_t DigitBufferLimit = 9;
// What Enter adds to the buffer, with the "." before it.
constexpr std::size_t EnterCodeLength = 4;

// The pieces of the text between the separators.
std::vector<std::string> Split(const std::string& text, char separator) {
    // The result has at least one piece: an empty text gives one empty piece, and a text ending in
    // the separator gives an empty last piece. "49.50" gives "49" and "50".
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos;
         at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

}  // namespace

// --- Keys ----------------------------------------------------------------------------

bool TNetTools::DoOnApplicationMessage(std::uint16_t key, TShiftState shift) {
    // Escape and the operation digits are handled before the focus test, so they count even when
    // another of the panel's controls has the focus. The result is then still false, and the key
    // remains for that control.
    if (key == VK_ESCAPE) EditState.EscapeHeld = true;
    if (EditState.PointerTag == OperationEntryTag && key != 0) TypeOperationDigit(key);
    IGraphPanelView* view = FGraphPanel.View();
    if (!view || !view->GraphPanelFocused()) return false;
    // The four arrow keys have consecutive codes in the order left, up, right, down, so one range
    // test covers them.
    if (key >= VK_LEFT && key <= VK_DOWN) {
        FGraphPanel.DoOnGraphPanelkeyDown(key, shift);
    } else if (key == VK_DELETE) {
        FEdits.RemoveSelectedEdges();
        FEdits.RemoveSelectedPlaces();
        FEdits.RemoveSelectedTRansitions();
    }
    return true;
}

void TNetTools::DoOnKeyUp(std::uint16_t key) {
    if (key == VK_ESCAPE) EditState.EscapeHeld = false;
}

// Each key is stored as its decimal code and a dot, so a digit key takes three characters. Typing
// 1, 2 and Enter gives "49.50.13.", exactly the limit of 9. A third digit still fits, but the
// Enter after it makes 12 characters, and the buffer is emptied with the error message.
void TNetTools::TypeOperationDigit(std::uint16_t key) {
    std::string& buffer = EditState.DigitBuffer;
    buffer += IntToStr(key) + ".";
    if (key == VK_RETURN && buffer.size() <= DigitBufferLimit) {
        // Cutting four characters takes ".13." off "49.50.13." and leaves "49.50". With Enter
        // alone the buffer is just "13.", too short for the cut, and the keys are empty.
        const std::string keys =
            buffer.size() > EnterCodeLength ? buffer.substr(0, buffer.size() - EnterCodeLength)
                                            : std::string();
        // The keys were copied out first, since buffer refers to the edit state itself. Emptying
        // it before the box opens lets the next number start afresh.
        buffer.clear();
        ShowSelectedOpVar(keys);
    } else if (buffer.size() > DigitBufferLimit) {
        buffer.clear();
        MessageBox("Only two digits accepted!", "ERROR", mtError, mbOKOnly());
    }
}

// --- Hints and the operation variables -------------------------------------------------

void TNetTools::ShowVariablesHint(const std::string& Text) { FHost.SetHint(Text); }

void TNetTools::DoOnHintInformation(TInterField* Field, TPoint Point, TGraphicNodeType Kind) {
    // A missing handler or field leaves the hint as it was; DoOnMouseMove has already blanked it.
    if (!FHost.HintInformationEvent() || !Field) return;
    std::string text;
    FHost.HintInformationEvent()(Field, Point, Kind, text);
    if (text.empty()) text = "      No Variable Name";
    if (Kind == gntTransition) text = "++ Marked Operation Variables ++\n\r" + text;
    else if (Kind == gntCondition) text = "----- Process Variable -----\n\r" + text;
    ShowVariablesHint(text);
}

void TNetTools::ShowSelectedOpVar(const std::string& Keys) {
    // Each key code less the code of "0" is one digit.
    std::string number;
    // "49.50" becomes 49 - 48 = 1 and 50 - 48 = 2, joined to "12". A piece that is no number is
    // skipped, so empty keys give an empty number.
    for (const std::string& code : Split(Keys, '.')) {
        const std::int32_t value = StrToIntDef(code, -1);
        if (value >= 0) number += IntToStr(value - '0');
    }
    std::string text;
    if (FHost.HintInformationEvent()) {
        // The text goes both ways: the handler receives the typed number in it and leaves its
        // answer in the same string.
        text = number;
        FHost.HintInformationEvent()(GetInterFieldAtPosition(), PanelOrigin(),
                                     gntTransition, text);
    }
    if (text.empty()) {
        text = "There is no variable\n\rwith that number";
    } else if (text.find("Formula") != std::string::npos) {
        // A formula shows one statement a line.
        std::vector<std::string> pieces = Split(text, ';');
        // A closing ";" yields an empty last piece, which would otherwise show as a line with a
        // lone semicolon: "a;b;" has to give two lines, not three.
        if (pieces.size() > 1 && pieces.back().empty()) pieces.pop_back();
        text.clear();
        for (const std::string& piece : pieces) text += piece + ";\n\r";
    }
    MessageBox(text, "Operation Variable Nr.: " + number, mtInformation, mbOKOnly());
}

// --- Zoom ----------------------------------------------------------------------------

void TNetTools::SetZoomStep(double zoom, bool grid25) {
    // The grid is settled before box.Zoom changes, because the test for being at a quarter already
    // needs the old zoom. SmallestZoom is 0.0025 from 0.25 and so within the 0.01: choosing the
    // smallest step twice does not overwrite the saved grid setting with the hidden one.
    TGraphPaintBox& box = PaintBox();
    if (!grid25) {
        FView.SwitchPaintGrid(EditState.SavedPaintGrid);
    } else if (std::abs(box.Zoom - 0.25) > 0.01) {
        // At a quarter the grid would cover the drawing.
        EditState.SavedPaintGrid = FView.PaintGrid();
        FView.SwitchPaintGrid(false);
    }
    box.Zoom = zoom;
    if (IGraphPanelView* view = FGraphPanel.View(); view && view->GraphPanelVisible())
        FGraphPanel.Adapting();
    // The marks are off during the repaint and come back after it, when the new zoom is in force.
    FView.RemoveMarks();
    FView.Repaint();
    FView.RestoreMarks();
    FHost.ShowZoom();
}

void TNetTools::Resize25() { SetZoomStep(SmallestZoom, true); }
void TNetTools::Resize50() { SetZoomStep(0.5, false); }
void TNetTools::Resize75() { SetZoomStep(0.75, false); }
void TNetTools::Resize100() { SetZoomStep(1.0, false); }
void TNetTools::Resize150() { SetZoomStep(1.5, false); }
void TNetTools::Resize200() { SetZoomStep(2.0, false); }

void TNetTools::KonfiEdit() {
    const double zoom = PaintBox().Zoom;
    // The bounds lie between the zoom steps, so a zoom slightly off a step still finds its entry:
    // 0.2475 gives 0, 0.5 gives 1, 0.75 gives 2 and 2.0 gives 5.
    const int index = zoom < 0.3   ? 0
                      : zoom < 0.6 ? 1
                      : zoom < 0.8 ? 2
                      : zoom < 1.1 ? 3
                      : zoom < 1.6 ? 4
                                   : 5;
    // The callback holds this object by pointer, so the tools must live as long as the dialog can
    // report a choice.
    FHost.ShowKonfiEditor(index, [this](const TChoiceList& sender) {
        LoadKonfiData(sender);
    });
}

void TNetTools::LoadKonfiData(const TChoiceList& Sender) {
    if (Sender.Tag != ZoomBoxTag) return;
    const int index = Sender.ItemIndex;
    // An index of -1, with nothing chosen, or one past the table is ignored.
    if (index < 0 || index >= static_cast<int>(ZoomFactors.size())) return;
    const double zoom = ZoomFactors[static_cast<std::size_t>(index)];
    if (std::abs(zoom - PaintBox().Zoom) <= 0.05) return;
    SetZoomStep(zoom, index == 0);
}

// --- Element editor window --------------------------------------------------------------

void TNetTools::ElementEditor() {
    if (!FElementEditor) return;
    if (FElementEditor->Visible()) {
        FElementEditor->Hide();
        return;
    }
    FElementEditor->Show();
    DoOnEditorShow();
}

void TNetTools::DoOnEditorBtnChange(std::int32_t Tag) {
    ClearFeedback();
    // The point (-1, -1) marks that no mouse gesture is under way; DoOnMouseUp then acts on
    // nothing.
    EditState.LastPoint = {-1, -1};
    const TEditSelection tool =
        Tag > esNothing && Tag < esChecked ? static_cast<TEditSelection>(Tag) : esNothing;
    // The tool has to be stored before SetBS_Mode runs, which reads ToolMode to decide where a
    // neutral mode leads.
    EditState.ToolMode = tool;
    if (tool != esClose) {
        SetBS_Mode(tool);
        return;
    }
    if (FElementEditor) FElementEditor->Hide();
    FView.Repaint();
}

void TNetTools::DoOnEditorShow() {
    if (!FElementEditor) return;
    FElementEditor->MoveTo(EditState.MouseDownScreen);
    // The report comes back through DoOnEditorBtnChange, which brings ToolMode, mode and cursor in
    // line with the button that is down.
    FElementEditor->ReportTool();
}

}  // namespace zelk
