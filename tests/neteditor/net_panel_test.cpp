// The net panel without a window: its properties and clamps, the texts it
// keeps, the binding to a real net model and what it reads of it, the
// look-ups in its drawing.

#include "neteditor/net_panel.h"

#include "neteditor/fixed_metrics_canvas.h"
#include "netmodel/net_data_field_graph.h"
#include "netmodel/net_interface.h"
#include "shared/inter_field.h"
#include "shared/scripted_user_interaction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zelk {
namespace {

TStringList Lines(const std::vector<std::string>& lines) {
    TStringList list;
    for (const std::string& line : lines) list.Add(line);
    return list;
}

// Two operations (10000 initial, 10001) and two conditions (1, 2).
const std::vector<std::string> PrapScript = {
    "VERSION = 1.1.1.0", "NETKIND = ZUVI-ZEZ", "[MODUL] 0", "ID = -1", "NAME = ",
    "TYPE = INITIAL_OPERATION", "[CONDITIONS] 0", "ID = 1", "NAME = PV Nr. 1",
    "TYPE = CONDITION", "ID = 2", "NAME = PV Nr. 2", "TYPE = CONDITION", "[END CONDITIONS] 0",
    "[SOURCE] 0", "ID = 0", "NAME = Op Nr. 10000", "TYPE = OPERATION",
    "EXECUTED VARIABLES IN OPERATION = ", "[DESTINATION] 1", "TRANSITION PATH = 1",
    "[END DESTINATION] 1", "[END SOURCE] 0", "[SOURCE] 1", "ID = 1", "NAME = Op Nr. 10001",
    "TYPE = OPERATION", "EXECUTED VARIABLES IN OPERATION = ", "STABILITY PATH = 2",
    "[DESTINATION] 0", "TRANSITION PATH = -2", "[END DESTINATION] 0", "[END SOURCE] 1",
    "[END MODUL] 0"};

// Start step 1 and step 2, transition 3 from 1 to 2.
const std::vector<std::string> PetriScript = {
    "VERSION = 1.1.1.0", "NETKIND = PETRI-NET", "[MODUL] 0", "ID = 9", "NAME = Module",
    "TYPE = START", "[STEP] 0", "ID = 1", "NAME = Start", "TYPE = START", "ID = 2", "NAME = Run",
    "TYPE = STEP", "[END STEP] 0", "[TRANSITION] 3", "ID = 3", "NAME = T3", "TYPE = STEP",
    "[PRE PLACES] 3", "ID = 1", "NAME = Start", "TYPE = START", "[END PRE] 3", "[POST PLACES] 3",
    "ID = 2", "NAME = Run", "TYPE = STEP", "[END POST] 3", "[END TRANSITION] 3", "[END MODUL] 0"};

class NetPanelTest : public ::testing::Test {
protected:
    NetPanelTest() {
        Panel.PaintBox().SetLogicalCanvas(&Screen);
        // The host accepts every change of the script.
        Interface.OnDataChange = [](TNetInterfaceState, TInterField*, bool& accept) {
            accept = true;
        };
    }

    // Binds the panel with the net kind and reads the script into the model.
    void Bind(TKindOfNet kind, const std::vector<std::string>& script) {
        Panel.SetNetKind(kind);
        Panel.SetNetInterface(&Interface);
        Interface.DataFieldGraph()->Assign(Lines(script));
        ASSERT_TRUE(Interface.DataFieldGraph()->ReadDataFieldGraph(flBuild));
    }

    TNetPlace* AddPlace(std::int32_t number, TInterField* ancestor = nullptr) {
        auto place = std::make_unique<TNetPlace>(Panel.PaintBox(), Panel.PlaceColors(), 16,
                                                 Panel.PictureEvent(), Panel.NetKind());
        place->SetObjNr(number);
        if (ancestor) {
            place->SetFieldType(ancestor->FieldType());
            place->SetAncestor(ancestor);
        }
        return Panel.Drawing().Places.Add(std::move(place));
    }
    TNetTransition* AddTransition(std::int32_t number) {
        auto t = std::make_unique<TNetTransition>(Panel.PaintBox(), Panel.TransitionColors(), 16,
                                                  Panel.PictureEvent(), Panel.NetKind());
        t->SetObjNr(number);
        return Panel.Drawing().Transitions.Add(std::move(t));
    }
    TNetConnector* AddConnector(std::int32_t number) {
        auto c = std::make_unique<TNetConnector>(Panel.PaintBox(), Panel.ConnectorColors(), 16,
                                                 Panel.PictureEvent(), Panel.NetKind());
        c->SetObjNr(number);
        return Panel.Drawing().Connectors.Add(std::move(c));
    }

    TScriptedUserInteraction Boxes;
    TFixedMetricsCanvas Screen;
    TNetInterface Interface;
    TNetPanel Panel;
};

TEST_F(NetPanelTest, ANewPanelHasItsStatusTextsColoursAndTerms) {
    const std::vector<std::pair<std::string, std::int32_t>> status = {
        {"X:0", 60}, {"Y:0", 60}, {"Zoom:", 60}, {"100%", 80}, {"Sel.:", 40}, {"", 60},
        {"Name:", 100}};
    for (int i = 0; i < StatusPanelCount; ++i) {
        EXPECT_EQ(Panel.StatusPanel(i).Text, status[i].first) << i;
        EXPECT_EQ(Panel.StatusPanel(i).Width, status[i].second) << i;
    }
    EXPECT_EQ(Panel.PageMarkerColor(), 16384000);
    EXPECT_EQ(Panel.GridColor(), 250);
    EXPECT_EQ(Panel.PlaceColors(), TNetPlace::GetInitialColors());
    EXPECT_EQ(Panel.EdgeColors(), TNetEdge::GetInitialColors());
    EXPECT_EQ(Panel.BaseColors(), TNetElement::GetInitialColors());
    EXPECT_EQ(Panel.ProjectTerm(), "PRAP - Project");
    EXPECT_FALSE(Panel.LogoTerm().empty());
    EXPECT_EQ(Panel.PaintBox().Zoom, 1.0);
    EXPECT_EQ(Panel.EditState.Mode, esArrow);
    EXPECT_EQ(Panel.EditState.ToolMode, esNothing);
    EXPECT_EQ(Panel.PopUpMenu2.Find("Insert Node")->Caption, "Insert Node");
    EXPECT_EQ(Panel.Editorfenster1()->Caption, "Editor");
    EXPECT_NE(Panel.PopUpMenu1.Find("200%"), nullptr);
}

TEST_F(NetPanelTest, PropertiesAreClamped) {
    const struct {
        const char* property;
        std::uint8_t value, stored;
    } cases[] = {
        {"ArrowSize", 0, 1},     {"ArrowSize", 40, 8},    {"ArrowSize", 33, 8},
        {"ArrowSize", 32, 32},   {"ObjectSize", 0, 1},    {"ObjectSize", 9, 5},
        {"ObjectSize", 3, 3},    {"AutoDistance", 1, 3},  {"AutoDistance", 200, 50},
        {"AutoDistance", 12, 12},
    };
    for (const auto& c : cases) {
        const std::string p = c.property;
        if (p == "ArrowSize") {
            Panel.SetArrowSize(c.value);
            EXPECT_EQ(Panel.ArrowSize(), c.stored) << p << " " << int(c.value);
        } else if (p == "ObjectSize") {
            Panel.SetObjectSize(c.value);
            EXPECT_EQ(Panel.ObjectSize(), c.stored) << p << " " << int(c.value);
        } else {
            Panel.SetAutoDistance(c.value);
            EXPECT_EQ(Panel.AutoDistance(), c.stored) << p << " " << int(c.value);
        }
    }
    const std::int32_t rasters[] = {2, 4, 8, 16, 32, 64};
    for (int r = Raster2; r <= Raster64; ++r) {
        Panel.SetRaster(static_cast<TRasterValue>(r));
        EXPECT_EQ(Panel.GetRasterAsInteger(), rasters[r]);
    }
}

TEST_F(NetPanelTest, PropertiesReachTheGraphPanelTheBoxAndTheElements) {
    Panel.GraphPanel().SetSize(400, 300);
    Panel.SetRaster(Raster8);
    Panel.SetObjectSize(1);
    Panel.SetOverhead(6);
    EXPECT_EQ(Panel.GraphPanel().Overhead(), 48);
    Panel.SetScrollerWidth(8);
    EXPECT_EQ(Panel.GraphPanel().ScrollerWidth(), 8);
    Panel.GraphPanel().Adapting();
    EXPECT_EQ(Panel.GraphPanel().HorizontalUnit(), 8);
    Panel.SetShowText(true);
    EXPECT_TRUE(Panel.PaintBox().gcShowText);

    TNetPlace* place = AddPlace(1);
    Panel.SetPlaceColor(clYellow);
    Panel.SetPlacePenColor(clBlue);
    Panel.SetBTextColor(clMaroon);
    EXPECT_EQ(place->GetColors()[ncBackground], clYellow);
    EXPECT_EQ(place->GetColors()[ncLine], clBlue);
    EXPECT_EQ(place->GetColors()[ncText], clMaroon);
    Panel.SetBackgroundColor(clSilver);
    EXPECT_EQ(Panel.BackgroundColor(), clSilver);
    for (const TNetColorsRect* set : {&Panel.PlaceColors(), &Panel.TransitionColors(),
                                      &Panel.EdgeColors(), &Panel.ConnectorColors()})
        EXPECT_EQ((*set)[ncErase], clSilver);
    EXPECT_EQ(Panel.PlaceColor(), clYellow);
}

TEST_F(NetPanelTest, TermsKeepTheirFirstCharacters) {
    Panel.SetLogoTerm("ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(Panel.LogoTerm(), "ABCDEFGHIJKL");
    Panel.SetProjectTerm(std::string(40, 'p') + "q");
    EXPECT_EQ(Panel.ProjectTerm(), std::string(40, 'p'));
    Panel.SetProjectTerm("Short");
    EXPECT_EQ(Panel.ProjectTerm(), "Short");
}

TEST_F(NetPanelTest, GraphFileTextIsHeldAndHandedOut) {
    TStringList list = Lines({"kept"});
    Panel.GetPlexorFile(&list);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Strings(0), "kept");
    Panel.GetPlexorFile(nullptr);

    const TStringList file = Lines({"[Main]", "Editor=Someone", "ObjectCount=1", "Object0=Tank"});
    Panel.SetPlexorFile(&file);
    Panel.GetPlexorFile(&list);
    EXPECT_EQ(list.Strings(1), "[Main]");
    EXPECT_EQ(Panel.GraphFile().Editor, "Someone");
    EXPECT_EQ(Panel.GraphFile().Objects.Strings(0), "Tank");

    Panel.SetCurrentEditor("E");
    Panel.SetCurrentOrder("O");
    Panel.SetCurrentProject("P");
    Panel.SetCurrentLastAccess("L");
    Panel.SetCurrentObject(Lines({"a", "b"}));
    EXPECT_EQ(Panel.GraphFile().Editor + Panel.GraphFile().Order + Panel.GraphFile().Project +
                  Panel.GraphFile().LastAccess,
              "EOPL");
    EXPECT_EQ(Panel.GraphFile().Objects.Count(), 2);
}

TEST_F(NetPanelTest, UnboundThePanelIsAViewerWithoutModel) {
    AddPlace(1);
    Panel.EditState.LastPlace = 0;
    EXPECT_EQ(Panel.GetInterfaceComponent(0, TI_all, 0), nullptr);
    EXPECT_EQ(Panel.GetInterfaceComponent(0, TI_1step, 0), nullptr);
    EXPECT_EQ(Panel.GetInterfaceCount(TI_all, 0), 0);
    EXPECT_EQ(Panel.GetInterfaceCountByID(TI_post, 3), 0);
    EXPECT_EQ(Panel.GetInterFieldAtPosition(), nullptr);
    Panel.DoOnStatusInformation(flHint, "nobody hears");
    Panel.LoadInterfaceList(nullptr);
    EXPECT_EQ(Panel.Drawing().Places.Count(), 1);

    Panel.Loaded();
    ASSERT_EQ(Boxes.Shown().size(), 1u);
    EXPECT_EQ(Boxes.Shown()[0].Text, "Datainterface not loaded!");
    EXPECT_EQ(Boxes.Shown()[0].Caption, "Error");

    Panel.SetNetInterface(&Interface);
    Panel.Loaded();
    EXPECT_EQ(Boxes.Shown().size(), 1u);
}

TEST_F(NetPanelTest, BindingHandsTheModelThePanelsNetKindAndItsNotifications) {
    Panel.SetNetKind(knPRAP);
    Panel.SetNetInterface(&Interface);
    EXPECT_EQ(Panel.GetNetInterface(), &Interface);
    EXPECT_EQ(Interface.DataFieldGraph()->KindOfNet(), knPRAP);

    std::vector<std::string> lines;
    Interface.OnStatusInformation = [&](TGraphFlags, const std::string& s) { lines.push_back(s); };
    Panel.DoOnStatusInformation(flHint, "[Hint] Hello");
    EXPECT_EQ(lines, std::vector<std::string>{"[Hint] Hello"});

    // The model's flClear empties the drawing.
    AddPlace(1);
    AddTransition(10000);
    ASSERT_TRUE(Interface.DataFieldGraph()->OnBuild);
    Interface.DataFieldGraph()->OnBuild(Interface.DataFieldGraph(), flClear);
    EXPECT_EQ(Panel.Drawing().Places.Count(), 0);
    EXPECT_EQ(Panel.Drawing().Transitions.Count(), 0);
    // Other kinds change nothing.
    AddPlace(1);
    Interface.DataFieldGraph()->OnBuild(Interface.DataFieldGraph(), flError);
    EXPECT_EQ(Panel.Drawing().Places.Count(), 1);
}

TEST_F(NetPanelTest, UnbindingLeavesNoHandlerAndNoDrawingOfTheOldModel) {
    Bind(knPRAP, PrapScript);
    AddPlace(1, Interface.DataFieldGraph()->GeTInterFieldFromSteps(0, 1));

    TNetInterface other;
    Panel.SetNetInterface(&other);
    EXPECT_EQ(Panel.Drawing().Places.Count(), 0);
    EXPECT_FALSE(Interface.DataFieldGraph()->OnBuild);
    EXPECT_TRUE(other.DataFieldGraph()->OnBuild);

    AddPlace(1);
    Panel.SetNetInterface(nullptr);
    EXPECT_EQ(Panel.Drawing().Places.Count(), 0);
    EXPECT_FALSE(other.DataFieldGraph()->OnBuild);

    // A freed panel leaves nothing behind in the model it was bound to.
    {
        TNetPanel shortLived;
        shortLived.SetNetInterface(&other);
    }
    EXPECT_FALSE(other.DataFieldGraph()->OnBuild);
}

TEST_F(NetPanelTest, PrapModelAccess) {
    Bind(knPRAP, PrapScript);
    EXPECT_EQ(Panel.GetInterfaceCount(TI_all, 0), 2);
    EXPECT_EQ(Panel.GetInterfaceCount(TI_operations, 0), 2);
    EXPECT_EQ(Panel.GetInterfaceCount(TI_conditions, 0), 2);
    EXPECT_EQ(Panel.GetInterfaceCount(TI_equivalence, 0), 0);
    // Destinations of operation index 0 (one), and by operation ID 1 (one).
    EXPECT_EQ(Panel.GetInterfaceCount(TI_destinations, 0), 1);
    EXPECT_EQ(Panel.GetInterfaceCountByID(TI_destinations, 1), 1);
    EXPECT_EQ(Panel.GetInterfaceCountByID(TI_step, 1), 0);
    ASSERT_NE(Panel.GetInterfaceComponent(1, TI_all, 0), nullptr);
    EXPECT_EQ(Panel.GetInterfaceComponent(1, TI_all, 0)->Name(), "Op Nr. 10001");
    EXPECT_EQ(Panel.GetInterfaceComponent(1, TI_step, 0)->Name(), "PV Nr. 2");
    EXPECT_EQ(Panel.GetInterfaceComponent(0, TI_condition_content, 1)->Name(), "PV Nr. 2");
    EXPECT_EQ(Panel.GetInterfaceComponent(0, TI_operations_content, 0)->Name(), "Op Nr. 10000");
    EXPECT_EQ(Panel.GetInterfaceComponent(0, TI_initial_operation, 0)->FieldType(),
              ft_Initial_Operation);
    EXPECT_EQ(Panel.GetInterfaceComponent(0, TI_equivalence, 0), nullptr);
}

TEST_F(NetPanelTest, PetriModelAccess) {
    Bind(knPetri, PetriScript);
    EXPECT_EQ(Panel.GetInterfaceCount(TI_all, 0), 1);
    EXPECT_EQ(Panel.GetInterfaceCount(TI_pre, 0), 1);
    EXPECT_EQ(Panel.GetInterfaceCount(TI_post, 0), 1);
    EXPECT_EQ(Panel.GetInterfaceCount(TI_step, 0), 2);
    EXPECT_EQ(Panel.GetInterfaceCount(TI_1step, 0), 2);
    EXPECT_EQ(Panel.GetInterfaceCountByID(TI_post, 0), 1);
    EXPECT_EQ(Panel.GetInterfaceComponent(0, TI_all, 0)->Name(), "T3");
    EXPECT_EQ(Panel.GetInterfaceComponent(0, TI_pre, 0)->Name(), "Start");
    EXPECT_EQ(Panel.GetInterfaceComponent(0, TI_post, 0)->Name(), "Run");
    EXPECT_EQ(Panel.GetInterfaceComponent(0, TI_1step, 0)->ID(), 1);
    EXPECT_EQ(Panel.GetInterfaceComponent(5, TI_all, 0), nullptr);
}

TEST_F(NetPanelTest, TheFieldOfTheElementLastHit) {
    Bind(knPRAP, PrapScript);
    AddPlace(7, Interface.DataFieldGraph()->GeTInterFieldFromSteps(0, 2));
    AddTransition(10001);
    AddConnector(20001);
    const struct {
        const char* name;
        int place, transition, connector;
        const char* field;
    } cases[] = {
        {"nothing hit", -1, -1, -1, nullptr},
        {"a PRAP connector gives none", 0, 0, 0, nullptr},
        {"an operation: its number less 10000", 0, 0, -1, "Op Nr. 10001"},
        {"a condition: its ancestor's ID", 0, -1, -1, "PV Nr. 2"},
        {"an index outside the list", 3, -1, -1, nullptr},
    };
    for (const auto& c : cases) {
        Panel.EditState.LastPlace = c.place;
        Panel.EditState.LastTransition = c.transition;
        Panel.EditState.LastConnector = c.connector;
        const TInterField* field = Panel.GetInterFieldAtPosition();
        if (!c.field) {
            EXPECT_EQ(field, nullptr) << c.name;
        } else {
            ASSERT_NE(field, nullptr) << c.name;
            EXPECT_EQ(field->Name(), c.field) << c.name;
        }
    }
}

TEST_F(NetPanelTest, PetriFieldsByObjectNumber) {
    Bind(knPetri, PetriScript);
    AddPlace(2);
    AddTransition(3);
    Panel.EditState.LastTransition = 0;
    EXPECT_EQ(Panel.GetInterFieldAtPosition()->Name(), "T3");
    Panel.EditState.LastTransition = -1;
    Panel.EditState.LastPlace = 0;
    EXPECT_EQ(Panel.GetInterFieldAtPosition()->Name(), "Run");
}

TEST_F(NetPanelTest, LoadingAndClearingTheModel) {
    Bind(knPRAP, PrapScript);
    TNetDataFieldGraph source(knPRAP);
    source.Assign(Lines(PrapScript));
    Panel.ClearGraphicPanel();
    EXPECT_EQ(Interface.DataFieldGraph()->Count(), 0);
    EXPECT_EQ(Panel.GetInterfaceCount(TI_all, 0), 0);

    AddPlace(1);
    Panel.LoadInterfaceList(&source);
    EXPECT_EQ(Interface.DataFieldGraph()->Lines().Text(), source.Lines().Text());
    EXPECT_EQ(Panel.GetInterfaceCount(TI_all, 0), 2);
    Panel.LoadInterfaceList(nullptr);
    EXPECT_EQ(Interface.DataFieldGraph()->Count(), 0);
    EXPECT_EQ(Panel.GetInterfaceCount(TI_all, 0), 0);
}

TEST_F(NetPanelTest, LookUpsByObjectNumber) {
    AddPlace(5);
    AddPlace(6);
    AddTransition(10000);
    AddConnector(20001);
    EXPECT_EQ(Panel.GetStelleByNumber(6), 1);
    EXPECT_EQ(Panel.GetStelleByNumber(10000), -1);
    EXPECT_EQ(Panel.GetTransitionByNumber(10000), 0);
    EXPECT_EQ(Panel.GetConnectorByNumber(20001), 0);
    EXPECT_EQ(Panel.GetKanteByNumber(1), -1);
    for (const std::int32_t n : {5, 6, 10000, 20001}) EXPECT_TRUE(Panel.CheckObjectNumber(n)) << n;
    EXPECT_FALSE(Panel.CheckObjectNumber(7));

    Panel.ClearAll();
    EXPECT_EQ(Panel.Drawing().Places.Count() + Panel.Drawing().Transitions.Count() +
                  Panel.Drawing().Connectors.Count(),
              0);
}

TEST_F(NetPanelTest, PicturesComeFromTheFirstItemOfTheFieldType) {
    TImages images;
    images.add().KindOf = ft_Operation;
    TImageItem& condition = images.add();
    condition.KindOf = ft_Condition;
    condition.Picture.Data = {1, 2, 3};
    images.add().KindOf = ft_Condition;
    EXPECT_EQ(Panel.GetPicture(ft_Condition), nullptr);
    Panel.SetNetImages(&images);
    EXPECT_EQ(Panel.GetPicture(ft_Condition), &images.Items[1].Picture);
    EXPECT_EQ(Panel.PictureEvent()(ft_Condition), &images.Items[1].Picture);
    EXPECT_EQ(Panel.GetPicture(ft_start), nullptr);
    Panel.SetNetImages(nullptr);
    EXPECT_EQ(Panel.GetPicture(ft_Condition), nullptr);
}

}  // namespace
}  // namespace zelk
