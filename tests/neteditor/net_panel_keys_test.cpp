// The net panel's keys, hints, zoom steps and element editor window without
// a window: the operation number typed over an operation, the description
// box of an operation variable, the grid around the smallest zoom, the
// configuration dialog's choice and the tool buttons.

#include "neteditor/net_panel.h"

#include "neteditor/net_panel_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

// The element editor window as the tests play it.
class TEditorWindow final : public IElementEditor {
public:
    bool Visible() const override { return Shown; }
    void Show() override { Shown = true; }
    void Hide() override { Shown = false; }
    void MoveTo(TPoint screenPos) override { Place = screenPos; }
    void ReportTool() override {
        if (OnReport) OnReport();
    }

    bool Shown = false;
    TPoint Place{-1, -1};
    std::function<void()> OnReport;
};

class NetPanelKeysTest : public NetPanelFixture {
protected:
    NetPanelKeysTest() {
        ShowInView();
        Bind(knPRAP, PrapScript);
        At(AddTransition(10001), 300, 100, "Fill");
        Panel.OnHintInformation = [this](TInterField* field, TPoint, TGraphicNodeType kind,
                                         std::string& text) {
            Asked.push_back((field ? field->Name() : std::string("none")) + "/" +
                            std::to_string(kind) + "/" + text);
            text = Answer;
        };
    }

    // Keys typed with the pointer resting on the operation.
    void TypeOverOperation(const std::vector<std::uint16_t>& keys) {
        Panel.Tools().DoOnMouseMove({}, 300, 100);
        for (const std::uint16_t key : keys) Panel.Tools().DoOnApplicationMessage(key, {});
    }

    std::vector<std::string> Asked;
    std::string Answer = "OpVar 12: Ventil auf";
};

TEST_F(NetPanelKeysTest, TwoDigitsAndEnterOverAnOperationShowItsVariable) {
    TypeOverOperation({'1', '2', VK_RETURN});
    ASSERT_EQ(Boxes.Shown().size(), 1u);
    EXPECT_EQ(Boxes.Shown()[0].Caption, "Operation Variable Nr.: 12");
    EXPECT_EQ(Boxes.Shown()[0].Text, "OpVar 12: Ventil auf");
    // Resting on the operation asked for the hint; Enter for number 12.
    ASSERT_EQ(Asked.size(), 2u);
    EXPECT_EQ(Asked[1], "Op Nr. 10001/" + std::to_string(gntTransition) + "/12");
    EXPECT_TRUE(Panel.Tools().EditState.DigitBuffer.empty());

    // One digit is a number as well.
    TypeOverOperation({'7', VK_RETURN});
    EXPECT_EQ(Boxes.Shown().back().Caption, "Operation Variable Nr.: 7");
}

TEST_F(NetPanelKeysTest, AThirdDigitIsRefused) {
    TypeOverOperation({'1', '2', '3'});
    EXPECT_TRUE(Boxes.Shown().empty());
    Panel.Tools().DoOnApplicationMessage(VK_RETURN, {});
    ASSERT_EQ(Boxes.Shown().size(), 1u);
    EXPECT_EQ(Boxes.Shown()[0].Text, "Only two digits accepted!");
    EXPECT_EQ(Boxes.Shown()[0].Caption, "ERROR");
    EXPECT_TRUE(Panel.Tools().EditState.DigitBuffer.empty());
}

TEST_F(NetPanelKeysTest, DigitsCountOnlyOverAnOperationAndGoWhenThePointerLeaves) {
    // Away from the operation keys are not collected.
    Panel.Tools().DoOnMouseMove({}, 500, 500);
    for (const std::uint16_t key : std::vector<std::uint16_t>{'1', '2', VK_RETURN})
        Panel.Tools().DoOnApplicationMessage(key, {});
    EXPECT_TRUE(Boxes.Shown().empty());
    EXPECT_TRUE(Panel.Tools().EditState.DigitBuffer.empty());

    // A digit typed, the pointer leaves the drawing: it is forgotten.
    TypeOverOperation({'1'});
    Panel.Tools().DoOnMouseLeave();
    EXPECT_TRUE(Panel.Tools().EditState.DigitBuffer.empty());
    EXPECT_EQ(Panel.Tools().EditState.PointerTag, 0);
    TypeOverOperation({'2', VK_RETURN});
    EXPECT_EQ(Boxes.Shown().back().Caption, "Operation Variable Nr.: 2");
}

TEST_F(NetPanelKeysTest, TheVariableBoxExplainsMissingVariablesAndSplitsFormulas) {
    const struct {
        const char* answer;
        const char* text;
    } cases[] = {
        {"", "There is no variable\n\rwith that number"},
        {"Formula A := 1;B := 2;", "Formula A := 1;\n\rB := 2;\n\r"},
        {"Formula C := 3", "Formula C := 3;\n\r"},
        {"Timer T1", "Timer T1"},
    };
    for (const auto& c : cases) {
        Answer = c.answer;
        Panel.Tools().ShowSelectedOpVar("49.50");
        EXPECT_EQ(Boxes.LastText(), c.text) << c.answer;
        EXPECT_EQ(Boxes.Shown().back().Caption, "Operation Variable Nr.: 12");
    }
    // Without a handler nobody names the variable.
    Panel.OnHintInformation = nullptr;
    Panel.Tools().ShowSelectedOpVar("53");
    EXPECT_EQ(Boxes.LastText(), "There is no variable\n\rwith that number");
    EXPECT_EQ(Boxes.Shown().back().Caption, "Operation Variable Nr.: 5");
}

TEST_F(NetPanelKeysTest, ArrowsScrollAndKeysOfAnUnfocusedPanelAreLeftAlone) {
    Panel.GraphPanel().SetSize(400, 300);
    Panel.GraphPanel().Adapting();
    EXPECT_TRUE(Panel.Tools().DoOnApplicationMessage(VK_DOWN, {}));
    EXPECT_EQ(Panel.GraphPanel().VertScroller.Position(), 1);
    EXPECT_TRUE(Panel.Tools().DoOnApplicationMessage('A', {}));
    View.Focused = false;
    EXPECT_FALSE(Panel.Tools().DoOnApplicationMessage(VK_DOWN, {}));
    EXPECT_EQ(Panel.GraphPanel().VertScroller.Position(), 1);
}

TEST_F(NetPanelKeysTest, TheSmallestZoomHidesTheGridOnceAndTheOthersBringItBack) {
    Panel.Tools().Resize25();
    EXPECT_EQ(Panel.PaintBox().Zoom, 0.2475);
    EXPECT_FALSE(Panel.View().PaintGrid());
    EXPECT_TRUE(Panel.Tools().EditState.SavedPaintGrid);
    EXPECT_EQ(Panel.StatusPanel(spZoom).Text, "25%");
    // Again at a quarter: the grid's state before stays saved.
    Panel.Tools().Resize25();
    EXPECT_FALSE(Panel.View().PaintGrid());
    EXPECT_TRUE(Panel.Tools().EditState.SavedPaintGrid);
    Panel.Tools().Resize100();
    EXPECT_EQ(Panel.PaintBox().Zoom, 1.0);
    EXPECT_TRUE(Panel.View().PaintGrid());
    EXPECT_EQ(Panel.StatusPanel(spZoom).Text, "100%");

    // The steps of the zoom menu.
    const struct {
        const char* item;
        double zoom;
    } steps[] = {{"50%", 0.5}, {"75%", 0.75}, {"150%", 1.5}, {"200%", 2.0}, {"25%", 0.2475}};
    for (const auto& step : steps) {
        Panel.PopUpMenu1.Find(step.item)->OnClick();
        EXPECT_EQ(Panel.PaintBox().Zoom, step.zoom) << step.item;
    }
    // While the grid is off, an element that erases itself leaves none.
    TNetTransition* operation = Panel.Drawing().Transitions.GetItem(0);
    Panel.Tools().Resize25();
    Screen.PixelBatches.clear();
    operation->Paint(true);
    EXPECT_TRUE(Screen.PixelBatches.empty());
    Panel.Tools().Resize100();
    operation->Paint(true);
    EXPECT_FALSE(Screen.PixelBatches.empty());

    // A grid switched off by the user stays off.
    Panel.Tools().Resize100();
    Panel.View().SetPaintGrid(false);
    Panel.Tools().Resize25();
    Panel.Tools().Resize150();
    EXPECT_FALSE(Panel.View().PaintGrid());
}

TEST_F(NetPanelKeysTest, TheConfigurationDialogChoosesTheZoom) {
    // The dialog opens with the item of the current zoom.
    const struct {
        double zoom;
        int item;
    } preselected[] = {{0.2475, 0}, {0.5, 1}, {0.75, 2}, {1.0, 3}, {1.5, 4}, {2.0, 5}, {3.0, 5}};
    for (const auto& p : preselected) {
        Panel.PaintBox().Zoom = p.zoom;
        Panel.Tools().KonfiEdit();
        EXPECT_EQ(View.KonfiIndex, p.item) << p.zoom;
    }

    Panel.PaintBox().Zoom = 1.0;
    int repaints = 0;
    Panel.PaintBox().OnInvalidate = [&] { ++repaints; };
    TChoiceList zoom = ZoomChoices();
    View.OnKonfiEditor = [&](const TChooseEvent& onChoose) { onChoose(zoom); };
    // "100%" at 100 % changes nothing.
    zoom.ItemIndex = 3;
    Panel.Tools().KonfiEdit();
    EXPECT_EQ(Panel.PaintBox().Zoom, 1.0);
    EXPECT_EQ(repaints, 0);
    // A list of another tag, or no item, is not the zoom.
    TChoiceList other = ZoomChoices();
    other.Tag = 0;
    other.ItemIndex = 1;
    Panel.Tools().LoadKonfiData(other);
    zoom.ItemIndex = -1;
    Panel.Tools().LoadKonfiData(zoom);
    EXPECT_EQ(Panel.PaintBox().Zoom, 1.0);
    // "25%" is a quarter exactly and hides the grid.
    zoom.ItemIndex = 0;
    Panel.Tools().KonfiEdit();
    EXPECT_EQ(Panel.PaintBox().Zoom, 0.25);
    EXPECT_FALSE(Panel.View().PaintGrid());
    EXPECT_EQ(Panel.StatusPanel(spZoom).Text, "25%");
    EXPECT_GT(repaints, 0);
    zoom.ItemIndex = 4;
    Panel.Tools().LoadKonfiData(zoom);
    EXPECT_EQ(Panel.PaintBox().Zoom, 1.5);
    EXPECT_TRUE(Panel.View().PaintGrid());
}

TEST_F(NetPanelKeysTest, TheElementEditorWindowChoosesTheTool) {
    TEditorWindow editor;
    Panel.Tools().ElementEditor();
    EXPECT_FALSE(editor.Shown);
    Panel.Tools().SetElementEditor(&editor);
    editor.OnReport = [this] { Panel.Tools().DoOnEditorBtnChange(esTransition); };
    Panel.Tools().DoOnMouseDown(mbRight, {}, 40, 30);
    Panel.Tools().DoOnMouseUp(mbRight, {}, 40, 30);
    Panel.PopUpMenu1.Find("Editorfenster1")->OnClick();
    EXPECT_TRUE(editor.Shown);
    EXPECT_EQ(editor.Place, (TPoint{1040, 530}));
    EXPECT_EQ(Panel.Tools().EditState.ToolMode, esTransition);
    EXPECT_EQ(Panel.Tools().GetBS_Mode(), esTransition);
    EXPECT_EQ(View.Cursor, crTransitionCursor);

    // The background menu shows the window's state.
    bool accept = true;
    Panel.OnRightButtonDown = [&](TInterField*, TPoint, TGraphicTypes, bool& a, bool) {
        a = accept;
    };
    Panel.Tools().HandlePopupMenu({0, 0});
    EXPECT_TRUE(View.Menus.back().Find("Editorfenster1")->Checked);

    // All buttons up: no tool.
    Panel.Tools().DoOnEditorBtnChange(0);
    EXPECT_EQ(Panel.Tools().EditState.ToolMode, esNothing);
    EXPECT_EQ(Panel.Tools().GetBS_Mode(), esNothing);
    Panel.Tools().DoOnEditorBtnChange(esClose);
    EXPECT_FALSE(editor.Shown);
    Panel.Tools().ElementEditor();
    Panel.Tools().ElementEditor();
    EXPECT_FALSE(editor.Shown);
    Panel.Tools().HandlePopupMenu({0, 0});
    EXPECT_FALSE(View.Menus.back().Find("Editorfenster1")->Checked);
}

}  // namespace
}  // namespace zelk
