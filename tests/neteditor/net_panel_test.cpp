// The net panel without a window: its properties and clamps, the texts it
// keeps, the binding to a real net model and what it reads of it, the
// look-ups in its drawing.

#include "neteditor/net_panel.h"

#include "neteditor/elements/net_edge.h"
#include "neteditor/net_panel_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <string>
#include <vector>

namespace zelk {
namespace {

using NetPanelTest = NetPanelFixture;

// Drives one panel through the accessors it hands out (View, Tools, Document, Printing, PaintBox)
// and checks the state each call leaves behind. Drawn elements live in Panel.Drawing() and model
// fields in Interface, so a test can fill either side without the other and see which of them an
// answer comes from. Message boxes arrive in Boxes, grid pixels on a recording canvas and feedback
// shapes in the paint box's overlay, so results are compared as data. Order matters in places: the
// net kind is set before the model is bound, and an element gets its text and position before
// PaintingRect.
TEST_F(NetPanelTest, ANewPanelHasItsStatusTextsColoursAndTerms) {
    const std::vector<std::pair<std::string, std::int32_t>> status = {
        {"X:0", 60}, {"Y:0", 60}, {"Zoom:", 60}, {"100%", 80}, {"Sel.:", 40}, {"", 60},
        {"Name:", 100}};
    // The bound is StatusPanelCount, not the size of the table, so raising that constant needs a
    // further row above, or status[i] reads past the vector.
    for (int i = 0; i < StatusPanelCount; ++i) {
        EXPECT_EQ(Panel.StatusPanel(i).Text, status[i].first) << i;
        EXPECT_EQ(Panel.StatusPanel(i).Width, status[i].second) << i;
    }
    EXPECT_EQ(Panel.View().Colors().PageMarkerColor(), 16384000);
    EXPECT_EQ(Panel.View().Colors().GridColor(), 250);
    EXPECT_EQ(Panel.View().Colors().PlaceColors(), TNetPlace::GetInitialColors());
    EXPECT_EQ(Panel.View().Colors().EdgeColors(), TNetEdge::GetInitialColors());
    EXPECT_EQ(Panel.View().Colors().BaseColors(), TNetElement::GetInitialColors());
    EXPECT_EQ(Panel.Printing().ProjectTerm(), "PRAP - Project");
    // The wording of the default logo term is left open here; it only must not be empty.
    EXPECT_FALSE(Panel.LogoTerm().empty());
    EXPECT_EQ(Panel.PaintBox().Zoom, 1.0);
    EXPECT_EQ(Panel.Tools().EditState.Mode, esArrow);
    EXPECT_EQ(Panel.Tools().EditState.ToolMode, esNothing);
    EXPECT_EQ(Panel.PopUpMenu2.Find("Insert Node")->Caption, "Insert Node");
    EXPECT_EQ(Panel.Editorfenster1()->Caption, "Editor");
    EXPECT_NE(Panel.PopUpMenu1.Find("200%"), nullptr);
}

TEST_F(NetPanelTest, PropertiesAreClamped) {
    // Values out of range do not always go to the nearest bound. ArrowSize 0 becomes 1, yet 33 and
    // 40 both fall back to 8 although 32 is accepted. ObjectSize 9 becomes 5, and AutoDistance
    // turns 1 into 3 and 200 into 50. The rows with equal numbers show that a value in range is
    // stored as it is.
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
        // The name picks the setter and getter. Any name but the first two ends in the
        // AutoDistance branch, so a row for another property needs its own branch as well.
        if (p == "ArrowSize") {
            Panel.View().SetArrowSize(c.value);
            // The value is widened to int for the message, because a std::uint8_t would be
            // streamed as a character.
            EXPECT_EQ(Panel.View().ArrowSize(), c.stored) << p << " " << int(c.value);
        } else if (p == "ObjectSize") {
            Panel.View().SetObjectSize(c.value);
            EXPECT_EQ(Panel.View().ObjectSize(), c.stored) << p << " " << int(c.value);
        } else {
            Panel.View().SetAutoDistance(c.value);
            EXPECT_EQ(Panel.View().AutoDistance(), c.stored) << p << " " << int(c.value);
        }
    }
    const std::int32_t rasters[] = {2, 4, 8, 16, 32, 64};
    // The enumerator doubles as the index into the table, which holds only while Raster2 is 0 and
    // the six values follow one another without a gap.
    for (int r = Raster2; r <= Raster64; ++r) {
        Panel.View().SetRaster(static_cast<TRasterValue>(r));
        EXPECT_EQ(Panel.View().GetRasterAsInteger(), rasters[r]);
    }
}

TEST_F(NetPanelTest, PropertiesReachTheGraphPanelTheBoxAndTheElements) {
    Panel.GraphPanel().SetSize(400, 300);
    Panel.View().SetRaster(Raster8);
    Panel.View().SetObjectSize(1);
    // Overhead is given in raster steps and arrives at the graph panel multiplied: 6 steps at
    // raster 8 and object size 1 make 48.
    Panel.View().SetOverhead(6);
    EXPECT_EQ(Panel.GraphPanel().Overhead(), 48);
    Panel.View().SetScrollerWidth(8);
    EXPECT_EQ(Panel.GraphPanel().ScrollerWidth(), 8);
    Panel.GraphPanel().Adapting();
    EXPECT_EQ(Panel.GraphPanel().HorizontalUnit(), 8);
    Panel.View().SetShowText(true);
    EXPECT_TRUE(Panel.PaintBox().gcShowText);

    // The place is added before the colours change, so the checks show that a new colour reaches
    // elements already in the drawing and not just those made later.
    TNetPlace* place = AddPlace(1);
    Panel.View().Colors().SetPlaceColor(clYellow);
    Panel.View().Colors().SetPlacePenColor(clBlue);
    Panel.View().Colors().SetBTextColor(clMaroon);
    EXPECT_EQ(place->GetColors()[ncBackground], clYellow);
    EXPECT_EQ(place->GetColors()[ncLine], clBlue);
    EXPECT_EQ(place->GetColors()[ncText], clMaroon);
    // The background colour goes into the ncErase slot of the place, transition, edge and
    // connector sets. The last check of this test makes sure that the fill colour of places, set
    // to yellow before, is not overwritten along the way.
    Panel.View().Colors().SetBackgroundColor(clSilver);
    EXPECT_EQ(Panel.View().Colors().BackgroundColor(), clSilver);
    for (const TNetColorsRect* set : {&Panel.View().Colors().PlaceColors(), &Panel.View().Colors().TransitionColors(),
                                      &Panel.View().Colors().EdgeColors(), &Panel.View().Colors().ConnectorColors()})
        EXPECT_EQ((*set)[ncErase], clSilver);
    EXPECT_EQ(Panel.View().Colors().PlaceColor(), clYellow);
}

TEST_F(NetPanelTest, TermsKeepTheirFirstCharacters) {
    // Twelve of the twenty letters are kept, A to L. The project term holds forty characters, so
    // the q in forty-first place is the one dropped below. Setting a short term afterwards must
    // leave nothing of the long one behind.
    Panel.SetLogoTerm("ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(Panel.LogoTerm(), "ABCDEFGHIJKL");
    Panel.Printing().SetProjectTerm(std::string(40, 'p') + "q");
    EXPECT_EQ(Panel.Printing().ProjectTerm(), std::string(40, 'p'));
    Panel.Printing().SetProjectTerm("Short");
    EXPECT_EQ(Panel.Printing().ProjectTerm(), "Short");
}

TEST_F(NetPanelTest, GraphFileTextIsHeldAndHandedOut) {
    // GetPlexorFile appends to the caller's list instead of replacing it. With no text held the
    // list keeps its single line; once a file is set, its first line lands at index 1, behind
    // "kept".
    TStringList list = Lines({"kept"});
    Panel.Document().GetPlexorFile(&list);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Strings(0), "kept");
    // A null list must be accepted and simply gets nothing.
    Panel.Document().GetPlexorFile(nullptr);

    const TStringList file = Lines({"[Main]", "Editor=Someone", "ObjectCount=1", "Object0=Tank"});
    // Setting the file does two things: it keeps the raw lines for handing out and reads them into
    // GraphFile(), where Editor and the objects are found afterwards.
    Panel.Document().SetPlexorFile(&file);
    Panel.Document().GetPlexorFile(&list);
    EXPECT_EQ(list.Strings(1), "[Main]");
    EXPECT_EQ(Panel.GraphFile().Editor, "Someone");
    EXPECT_EQ(Panel.GraphFile().Objects.Strings(0), "Tank");

    // Each setter gets a letter of its own, so the one joined string below catches a value that is
    // missing as well as two that are swapped.
    Panel.Document().SetCurrentEditor("E");
    Panel.Document().SetCurrentOrder("O");
    Panel.Document().SetCurrentProject("P");
    Panel.Document().SetCurrentLastAccess("L");
    // The objects are replaced and not added to: two remain, where "Tank" from the file would have
    // made three.
    Panel.Document().SetCurrentObject(Lines({"a", "b"}));
    EXPECT_EQ(Panel.GraphFile().Editor + Panel.GraphFile().Order + Panel.GraphFile().Project +
                  Panel.GraphFile().LastAccess,
              "EOPL");
    EXPECT_EQ(Panel.GraphFile().Objects.Count(), 2);
}

TEST_F(NetPanelTest, UnboundThePanelIsAViewerWithoutModel) {
    // A place in the drawing together with LastPlace 0 is a complete hit. The null answer of
    // GetInterFieldAtPosition below is therefore due to the unbound model and not to a missing
    // element.
    AddPlace(1);
    Panel.Tools().EditState.LastPlace = 0;
    EXPECT_EQ(Panel.Document().GetInterfaceComponent(0, TI_all, 0), nullptr);
    EXPECT_EQ(Panel.Document().GetInterfaceComponent(0, TI_1step, 0), nullptr);
    EXPECT_EQ(Panel.Document().GetInterfaceCount(TI_all, 0), 0);
    EXPECT_EQ(Panel.Document().GetInterfaceCountByID(TI_post, 3), 0);
    EXPECT_EQ(Panel.Tools().GetInterFieldAtPosition(), nullptr);
    // With no interface bound there is no listener to pass the message to, and the call must
    // return quietly.
    Panel.Document().DoOnStatusInformation(flHint, "nobody hears");
    // Without a model this leaves the drawing alone, so the place is still counted. With a model
    // bound, the same call empties that model.
    Panel.LoadInterfaceList(nullptr);
    EXPECT_EQ(Panel.Drawing().Places.Count(), 1);

    // Loaded complains once when no interface is set. After binding it stays silent, which is why
    // the count is still 1 at the end and not 2.
    Panel.Loaded();
    ASSERT_EQ(Boxes.Shown().size(), 1u);
    EXPECT_EQ(Boxes.Shown()[0].Text, "Datainterface not loaded!");
    EXPECT_EQ(Boxes.Shown()[0].Caption, "Error");

    Panel.SetNetInterface(&Interface);
    Panel.Loaded();
    EXPECT_EQ(Boxes.Shown().size(), 1u);
}

TEST_F(NetPanelTest, BindingHandsTheModelThePanelsNetKindAndItsNotifications) {
    // The kind is set first because binding is the moment at which the model takes it over.
    Panel.SetNetKind(knPRAP);
    Panel.SetNetInterface(&Interface);
    EXPECT_EQ(Panel.GetNetInterface(), &Interface);
    EXPECT_EQ(Interface.DataFieldGraph()->KindOfNet(), knPRAP);

    std::vector<std::string> lines;
    // The listener hangs on the interface, not on the panel: a message given to the panel's
    // document travels through the bound interface to whoever listens there.
    Interface.OnStatusInformation = [&](TGraphFlags, const std::string& s) { lines.push_back(s); };
    Panel.Document().DoOnStatusInformation(flHint, "[Hint] Hello");
    EXPECT_EQ(lines, std::vector<std::string>{"[Hint] Hello"});

    // The model's flClear empties the drawing.
    AddPlace(1);
    AddTransition(10000);
    // Binding installs this handler. The assertion ends the test early if it is unset, since the
    // next line calls it directly in the role of the model.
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
    // This place is made from a field of the bound model, so it must leave the drawing when the
    // panel turns to another model.
    AddPlace(1, Interface.DataFieldGraph()->GeTInterFieldFromSteps(0, 1));

    // A local interface is destroyed before the fixture's Panel. Setting the interface to null
    // further down also ends this binding while the object still exists.
    TNetInterface other;
    Panel.SetNetInterface(&other);
    // Changing the model does three things at once: it empties the drawing, takes the handler off
    // the old graph and installs one on the new graph.
    EXPECT_EQ(Panel.Drawing().Places.Count(), 0);
    EXPECT_FALSE(Interface.DataFieldGraph()->OnBuild);
    EXPECT_TRUE(other.DataFieldGraph()->OnBuild);

    AddPlace(1);
    Panel.SetNetInterface(nullptr);
    EXPECT_EQ(Panel.Drawing().Places.Count(), 0);
    EXPECT_FALSE(other.DataFieldGraph()->OnBuild);

    // A freed panel leaves nothing behind in the model it was bound to.
    {
        // The inner block destroys the panel while the model lives on, so removing the handler
        // falls to the panel's destructor. A handler left behind would call into a dead panel at
        // the next build notification.
        TNetPanel shortLived;
        shortLived.SetNetInterface(&other);
    }
    EXPECT_FALSE(other.DataFieldGraph()->OnBuild);
}

TEST_F(NetPanelTest, PrapModelAccess) {
    Bind(knPRAP, PrapScript);
    EXPECT_EQ(Panel.Document().GetInterfaceCount(TI_all, 0), 2);
    EXPECT_EQ(Panel.Document().GetInterfaceCount(TI_operations, 0), 2);
    EXPECT_EQ(Panel.Document().GetInterfaceCount(TI_conditions, 0), 2);
    EXPECT_EQ(Panel.Document().GetInterfaceCount(TI_equivalence, 0), 0);
    // Destinations of operation index 0 (one), and by operation ID 1 (one).
    EXPECT_EQ(Panel.Document().GetInterfaceCount(TI_destinations, 0), 1);
    EXPECT_EQ(Panel.Document().GetInterfaceCountByID(TI_destinations, 1), 1);
    EXPECT_EQ(Panel.Document().GetInterfaceCountByID(TI_step, 1), 0);
    // With TI_all the first argument is an index into the model, so 1 gives the second operation,
    // Op Nr. 10001. The assertion comes first because the next line dereferences the answer.
    ASSERT_NE(Panel.Document().GetInterfaceComponent(1, TI_all, 0), nullptr);
    EXPECT_EQ(Panel.Document().GetInterfaceComponent(1, TI_all, 0)->Name(), "Op Nr. 10001");
    EXPECT_EQ(Panel.Document().GetInterfaceComponent(1, TI_step, 0)->Name(), "PV Nr. 2");
    EXPECT_EQ(Panel.Document().GetInterfaceComponent(0, TI_condition_content, 1)->Name(), "PV Nr. 2");
    EXPECT_EQ(Panel.Document().GetInterfaceComponent(0, TI_operations_content, 0)->Name(), "Op Nr. 10000");
    EXPECT_EQ(Panel.Document().GetInterfaceComponent(0, TI_initial_operation, 0)->FieldType(),
              ft_Initial_Operation);
    // The count for equivalences is 0 above, and asking for one all the same must answer null.
    EXPECT_EQ(Panel.Document().GetInterfaceComponent(0, TI_equivalence, 0), nullptr);
}

TEST_F(NetPanelTest, PetriModelAccess) {
    Bind(knPetri, PetriScript);
    EXPECT_EQ(Panel.Document().GetInterfaceCount(TI_all, 0), 1);
    EXPECT_EQ(Panel.Document().GetInterfaceCount(TI_pre, 0), 1);
    EXPECT_EQ(Panel.Document().GetInterfaceCount(TI_post, 0), 1);
    EXPECT_EQ(Panel.Document().GetInterfaceCount(TI_step, 0), 2);
    EXPECT_EQ(Panel.Document().GetInterfaceCount(TI_1step, 0), 2);
    EXPECT_EQ(Panel.Document().GetInterfaceCountByID(TI_post, 0), 1);
    EXPECT_EQ(Panel.Document().GetInterfaceComponent(0, TI_all, 0)->Name(), "T3");
    EXPECT_EQ(Panel.Document().GetInterfaceComponent(0, TI_pre, 0)->Name(), "Start");
    EXPECT_EQ(Panel.Document().GetInterfaceComponent(0, TI_post, 0)->Name(), "Run");
    EXPECT_EQ(Panel.Document().GetInterfaceComponent(0, TI_1step, 0)->ID(), 1);
    // TI_all counts a single transition, so 0 is the only valid index; a higher one answers null
    // instead of reading past the list.
    EXPECT_EQ(Panel.Document().GetInterfaceComponent(5, TI_all, 0), nullptr);
}

TEST_F(NetPanelTest, TheFieldOfTheElementLastHit) {
    Bind(knPRAP, PrapScript);
    // The place is number 7 while its field is PV Nr. 2, so a look-up by object number would miss
    // the field expected below.
    AddPlace(7, Interface.DataFieldGraph()->GeTInterFieldFromSteps(0, 2));
    AddTransition(10001);
    AddConnector(20001);
    // The rows fix the order in which the hits are asked: the connector first, then the
    // transition, then the place. With all three set the connector wins and gives no field; with
    // transition and place set the operation wins, 10001 - 10000 = 1 leading to Op Nr. 10001. An
    // index of -1 means that nothing of that sort was hit.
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
        // All three indices are written on every turn, because EditState keeps what the row before
        // has left in it.
        Panel.Tools().EditState.LastPlace = c.place;
        Panel.Tools().EditState.LastTransition = c.transition;
        Panel.Tools().EditState.LastConnector = c.connector;
        const TInterField* field = Panel.Tools().GetInterFieldAtPosition();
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
    // No field is handed over here, so in a Petri net the object number alone finds it: transition
    // 3 gives T3 and place 2 gives Run.
    AddPlace(2);
    AddTransition(3);
    Panel.Tools().EditState.LastTransition = 0;
    EXPECT_EQ(Panel.Tools().GetInterFieldAtPosition()->Name(), "T3");
    // The transition has to be withdrawn before the place is tried, because it is asked first and
    // would answer T3 again.
    Panel.Tools().EditState.LastTransition = -1;
    Panel.Tools().EditState.LastPlace = 0;
    EXPECT_EQ(Panel.Tools().GetInterFieldAtPosition()->Name(), "Run");
}

TEST_F(NetPanelTest, LoadingAndClearingTheModel) {
    Bind(knPRAP, PrapScript);
    // A second graph with the same script, independent of the bound one, is still full after the
    // model has been cleared and serves both as the source and as the expected text.
    TNetDataFieldGraph source(knPRAP);
    source.Assign(Lines(PrapScript));
    // Clearing the panel reaches through to the bound model: its graph is empty afterwards, not
    // just the drawing.
    Panel.ClearGraphicPanel();
    EXPECT_EQ(Interface.DataFieldGraph()->Count(), 0);
    EXPECT_EQ(Panel.Document().GetInterfaceCount(TI_all, 0), 0);

    AddPlace(1);
    // The list goes into the bound model, is laid out there and is then drawn, so the two
    // operations of the script come back as two transitions.
    Panel.LoadInterfaceList(&source);
    // The layout writes the script anew, with its time stamp.
    TStringList written = Interface.DataFieldGraph()->Lines();
    // A reverse search from position 0 can match only at the very start, so a result of 0 means
    // that the line begins with this text.
    ASSERT_EQ(written.Lines()[2].rfind("TIME STAMP = ", 0), 0u);
    // The stamp line is absent from the source, which has not been laid out here, so it is removed
    // before the two texts are compared.
    written.Delete(2);
    EXPECT_EQ(written.Text(), source.Lines().Text());
    EXPECT_EQ(Panel.Drawing().Transitions.Count(), 2);
    EXPECT_EQ(Panel.Document().GetInterfaceCount(TI_all, 0), 2);
    // With a model bound, a null list means an empty one: graph and counts go to 0.
    Panel.LoadInterfaceList(nullptr);
    EXPECT_EQ(Interface.DataFieldGraph()->Count(), 0);
    EXPECT_EQ(Panel.Document().GetInterfaceCount(TI_all, 0), 0);
}

TEST_F(NetPanelTest, LookUpsByObjectNumber) {
    AddPlace(5);
    AddPlace(6);
    AddTransition(10000);
    AddConnector(20001);
    // The answer is the position in the list and not the number itself: 6 is the second place
    // added, hence 1. Each look-up searches its own kind of element, so the transition's number
    // 10000 gives -1 among the places.
    EXPECT_EQ(Panel.Document().GetStelleByNumber(6), 1);
    EXPECT_EQ(Panel.Document().GetStelleByNumber(10000), -1);
    EXPECT_EQ(Panel.Document().GetTransitionByNumber(10000), 0);
    EXPECT_EQ(Panel.Document().GetConnectorByNumber(20001), 0);
    EXPECT_EQ(Panel.Document().GetKanteByNumber(1), -1);
    // True means that the number is already in use, by whichever kind of element.
    for (const std::int32_t n : {5, 6, 10000, 20001}) EXPECT_TRUE(Panel.Document().CheckObjectNumber(n)) << n;
    EXPECT_FALSE(Panel.Document().CheckObjectNumber(7));

    Panel.Document().ClearAll();
    // No count can be negative, so a sum of 0 proves that each of the three lists is empty.
    EXPECT_EQ(Panel.Drawing().Places.Count() + Panel.Drawing().Transitions.Count() +
                  Panel.Drawing().Connectors.Count(),
              0);
}

// --- Painting ------------------------------------------------------------------------

TEST_F(NetPanelTest, TheViewRectangleIsThePaintAreaInWorldUnits) {
    // The scroller width is taken off both sides: 416 - 16 = 400 and 316 - 16 = 300. The
    // coordinates are world units already and are not scaled, while the size is divided by the
    // zoom. At zoom 2 the rectangle thus ends at 64 + 200 = 264 and 32 + 150 = 182.
    Panel.GraphPanel().SetSize(416, 316);
    Panel.View().SetScrollerWidth(16);
    Panel.PaintBox().CoordX = 64;
    Panel.PaintBox().CoordY = 32;
    EXPECT_EQ(Panel.View().DoOnViewRect(), (TRect{64, 32, 464, 332}));
    // The paint box answers its own DoOnViewRect through this handler, so it must be set before
    // the box is asked.
    ASSERT_TRUE(Panel.PaintBox().OnViewRect);
    Panel.PaintBox().Zoom = 2.0;
    EXPECT_EQ(Panel.PaintBox().DoOnViewRect(), (TRect{64, 32, 264, 182}));
}

TEST_F(NetPanelTest, TheGridGoesToTheCanvasAsOneBatchOfDistinctPixels) {
    const struct {
        const char* name;
        TRasterValue raster;
        double zoom;
        // The expected distance of two points in pixels is raster times zoom, but at least 1: 16 *
        // 0.5 = 8, while 2 * 0.25 = 0.5 becomes 1.
        std::int32_t spacing;
    } cases[] = {
        {"raster 16 at 100 %", Raster16, 1.0, 16},
        {"raster 8 at 200 %", Raster8, 2.0, 16},
        {"raster 16 at 50 %", Raster16, 0.5, 8},
        // Four raster points on every pixel: each pixel once.
        {"raster 2 at 25 %", Raster2, 0.25, 1},
    };
    for (const auto& c : cases) {
        // Canvas and panel are new for each row, so the batch count starts at 0. The canvas is
        // declared first and thus outlives the panel that paints on it.
        TFixedMetricsCanvas canvas;
        TNetPanel panel;
        panel.PaintBox().SetLogicalCanvas(&canvas);
        panel.GraphPanel().SetSize(416, 316);
        panel.View().SetScrollerWidth(16);
        panel.View().SetRaster(c.raster);
        panel.PaintBox().Zoom = c.zoom;
        panel.View().DoOnPaint();
        EXPECT_EQ(canvas.SinglePixels, 0) << c.name;
        ASSERT_EQ(canvas.PixelBatches.size(), 1u) << c.name;
        const std::vector<TPoint>& points = canvas.PixelBatches[0];
        std::set<std::pair<std::int32_t, std::int32_t>> distinct;
        std::size_t inside = 0;
        for (const TPoint& p : points) {
            distinct.insert({p.X, p.Y});
            ASSERT_EQ(p.X % c.spacing, 0) << c.name;
            ASSERT_EQ(p.Y % c.spacing, 0) << c.name;
            // The grid may run over the edge of the paint area, so only points within 400 x 300
            // are counted here.
            if (p.X >= 0 && p.X < 400 && p.Y >= 0 && p.Y < 300) ++inside;
        }
        EXPECT_EQ(distinct.size(), points.size()) << c.name;
        // Every raster pixel of the 400 x 300 paint area.
        const std::size_t columns = (400 + c.spacing - 1) / c.spacing;
        // Both counts are rounded up, because pixel 0 carries a point too. At spacing 16 that
        // makes (400 + 15) / 16 = 25 columns and (300 + 15) / 16 = 19 rows, together 475 points.
        const std::size_t rows = (300 + c.spacing - 1) / c.spacing;
        EXPECT_EQ(inside, columns * rows) << c.name;
    }

    // A bitmap gets no grid; a printer gets no painting at all.
    TFixedMetricsCanvas bitmap;
    Panel.GraphPanel().SetSize(100, 100);
    Panel.PaintBox().SetBitMapCanvas(&bitmap);
    Panel.View().DoOnPaint();
    EXPECT_TRUE(bitmap.PixelBatches.empty());
    // The bitmap role is taken off before the same canvas serves as printer, so the second check
    // concerns printing alone.
    Panel.PaintBox().SetBitMapCanvas(nullptr);
    Panel.PaintBox().SetPrintCanvas(&bitmap);
    Panel.View().DoOnPaintGrid({0, 0, 64, 64});
    EXPECT_TRUE(bitmap.PixelBatches.empty());
}

TEST_F(NetPanelTest, TheGridOfARectangleHoldsEveryRasterPointInside) {
    Panel.View().SetRaster(Raster8);
    // The first point is the next raster multiple inside the rectangle: 5 goes up to 8, and -3
    // goes up to 0 rather than down to -8. The last ones are 24 and 16. Comparing whole vectors
    // also fixes the order, row by row from left to right.
    Panel.View().DoOnPaintGrid({5, -3, 30, 17});
    ASSERT_EQ(Screen.PixelBatches.size(), 1u);
    const std::vector<TPoint> expected = {{8, 0},  {16, 0},  {24, 0},  {8, 8},
                                          {16, 8}, {24, 8},  {8, 16}, {16, 16}, {24, 16}};
    EXPECT_EQ(Screen.PixelBatches[0], expected);
}

TEST_F(NetPanelTest, TheExtentCoversNodesAndTheWayPointsOfEdges) {
    TNetPlace* place = AddPlace(1);
    place->Position().SetX(50);
    place->Position().SetY(60);
    auto edge = std::make_unique<TNetEdge>(Panel.PaintBox(), Panel.View().Colors().EdgeColors(), 16, 4, knPetri,
                                           nullptr);
    // The largest x and the largest y stand on different points, 500 on the second and 700 on the
    // third, so the extent must be taken for each axis on its own. The place at (50, 60) lies well
    // within both.
    edge->WayPoints.Add("40 40");
    edge->WayPoints.Add("500 40");
    edge->WayPoints.Add("300 700");
    Panel.Drawing().Edges.Add(std::move(edge));
    std::int32_t x = 0, y = 0;
    Panel.View().CalculateMaxPos(x, y);
    // The bounds leave room for a margin of up to 10 units beyond the outermost way point.
    EXPECT_GE(x, 500);
    EXPECT_LE(x, 510);
    EXPECT_GE(y, 700);
    EXPECT_LE(y, 710);
    // The graph panel asks for it.
    Panel.GraphPanel().SetSize(100, 100);
    Panel.GraphPanel().Adapting();
    // The scroller must range to at least 29, which is 700 / 24 in whole numbers. This extent gets
    // there through Adapting alone.
    EXPECT_GE(Panel.GraphPanel().VertScroller.Max(), 700 / 24);
}

TEST_F(NetPanelTest, ProbeRectanglesByNetKind) {
    Panel.View().SetRaster(Raster8);
    Panel.View().SetObjectSize(2);
    Panel.PaintBox().Zoom = 2.0;
    Panel.PaintBox().CoordX = 100;
    TNetTransition* t = AddTransition(10000);
    // The size is worked out before GetWidth and GetHeight are read below. The halves go through
    // ZoomSplit because the expected rectangle is in world units.
    t->PaintingRect(false);
    const std::int32_t halfWidth = Panel.PaintBox().ZoomSplit(t->GetWidth() / 2);
    const std::int32_t halfHeight = Panel.PaintBox().ZoomSplit(t->GetHeight() / 2);

    TRect r;
    // Only the pixel is divided by the zoom, the offset is not: 100 + 40 / 2 = 120 and 0 + 20 / 2
    // = 10.
    Panel.View().RectInWorld(40, 20, r, nullptr);  // world (120, 10); Petri: 8 pixels = 4 world units
    EXPECT_EQ(r, (TRect{116, 6, 124, 14}));
    Panel.SetNetKind(knPRAP);
    // Without an element a PRAP net probes just one unit around the point. With one, as in the
    // next call, the rectangle takes the size of that element, centred on the point.
    Panel.View().RectInWorld(40, 20, r, nullptr);
    EXPECT_EQ(r, (TRect{119, 9, 121, 11}));
    Panel.View().RectInWorld(40, 20, r, t);
    EXPECT_EQ(r, (TRect{120 - halfWidth, 10 - halfHeight, 120 + halfWidth, 10 + halfHeight}));
    Panel.SetNetKind(knNotSpecified);
    // The rectangle gets recognisable values first, so that a call which leaves it untouched can
    // be told from one which clears it.
    r = {1, 2, 3, 4};
    Panel.View().RectInWorld(40, 20, r, t);
    EXPECT_EQ(r, (TRect{1, 2, 3, 4}));
}

TEST_F(NetPanelTest, HitTestsFindNodesTextsAndEdgesInOrder) {
    Panel.SetNetKind(knPRAP);
    TNetPlace* place = AddPlace(1);
    place->SetContents(TStringList{"Tank"});
    place->Position().SetX(100);
    place->Position().SetY(100);
    place->PaintingRect(true);
    // A connector whose text lies far to the right.
    TNetConnector* connector = AddConnector(20001);
    connector->SetContents(TStringList{"C1"});
    connector->Position().SetX(100);
    connector->Position().SetY(300);
    // The text position is relative to the node: 100 + 200 = 300 across and 300 + 0 down. The
    // probe at (302, 302) therefore meets the text and the one at (100, 300) the connector itself.
    connector->RelTextPosition().SetX(200);
    connector->RelTextPosition().SetY(0);
    connector->PaintingRect();
    auto edge = std::make_unique<TNetEdge>(Panel.PaintBox(), Panel.View().Colors().EdgeColors(), 16, 4, knPRAP,
                                           nullptr);
    // The edge runs level at y = 200 from x = 100 to 400. The point (250, 200) lies on it, and
    // (250, 150) is 50 units away and meets nothing.
    edge->WayPoints.Add("100 200");
    edge->WayPoints.Add("400 200");
    Panel.Drawing().Edges.Add(std::move(edge));

    TIsNetObject hit;
    Panel.Tools().Hits().IsAssigned(100, 100, hit);
    EXPECT_EQ(hit.Kind, esPlaceDetect);
    EXPECT_EQ(hit.Index, 0);
    EXPECT_EQ(hit.Width, place->GetWidth());
    Panel.Tools().Hits().IsAssigned(100, 300, hit);
    EXPECT_EQ(hit.Kind, esConnectorDetect);
    Panel.Tools().Hits().IsAssigned(302, 302, hit);
    EXPECT_EQ(hit.Kind, esTextFieldDetect);
    EXPECT_EQ(hit.Index, 20001);  // the owner's object number
    EXPECT_EQ(Panel.Tools().Hits().HitElement(hit), connector);
    Panel.Tools().Hits().IsAssigned(250, 200, hit);
    EXPECT_EQ(hit.Kind, esEdgeDetect);
    // HitElement answers null for an edge even though the record names one, so callers must check
    // before using the element.
    EXPECT_EQ(Panel.Tools().Hits().HitElement(hit), nullptr);
    Panel.Tools().Hits().IsAssigned(250, 150, hit);
    EXPECT_EQ(hit, NoObject);

    // Excluding the element itself finds nothing there; without an element
    // the record stays.
    Panel.Tools().Hits().IsAssigned(100, 100, hit, place);
    EXPECT_EQ(hit, NoObject);
    Panel.Tools().Hits().IsAssigned(302, 302, hit, connector);
    EXPECT_EQ(hit, NoObject);
    // A search that ran would find the place and write index 0, so a surviving 9 proves that the
    // record was not touched.
    hit.Index = 9;
    Panel.Tools().Hits().IsAssigned(100, 100, hit, nullptr);
    EXPECT_EQ(hit.Index, 9);
}

TEST_F(NetPanelTest, TextFieldsMoveByPixelsAtTheZoom) {
    Panel.SetNetKind(knPRAP);
    TNetPlace* place = AddPlace(3);
    place->SetContents(TStringList{"Tank"});
    place->Position().SetX(100);
    place->Position().SetY(50);
    place->RelTextPosition().SetX(10);
    place->RelTextPosition().SetY(0);
    Panel.PaintBox().Zoom = 2.0;

    TRect before;
    // The rectangle is in pixels: (100 + 10) * 2 = 220 and (50 + 0) * 2 = 100. Its width is four
    // characters of the fixed metrics and is not doubled by the zoom.
    Panel.Tools().Feedback().DeliverTextRect(3, before);
    EXPECT_EQ(before.Left, 220);
    EXPECT_EQ(before.Top, 100);
    EXPECT_EQ(before.Width(), 4 * TFixedMetricsCanvas::CharWidth);

    // At zoom 2 a pixel is half a world unit.
    Panel.Tools().Feedback().ChangeRelatives(3, 10, -6);
    EXPECT_EQ(place->RelTextPosition().X(), 15);
    EXPECT_EQ(place->RelTextPosition().Y(), -3);
    TRect after;
    Panel.Tools().Feedback().DeliverTextRect(3, after);
    EXPECT_EQ(after.Left - before.Left, 10);
    EXPECT_EQ(after.Top - before.Top, -6);

    // No element of that number: nothing moves, the rectangle is empty.
    Panel.Tools().Feedback().ChangeRelatives(4, 10, 10);
    EXPECT_EQ(place->RelTextPosition().X(), 15);
    // The variable still holds the rectangle from before, so the call has to overwrite it with an
    // empty one.
    Panel.Tools().Feedback().DeliverTextRect(4, after);
    EXPECT_EQ(after, TRect{});
}

TEST_F(NetPanelTest, FeedbackShapesOnlyInTheirModes) {
    const auto shapes = [this] { return Panel.PaintBox().Overlay().size(); };
    // The rubber line: nothing at -1, drawn and taken away again.
    Panel.Tools().Feedback().MakeLine(-1, 0, 10, 10);
    EXPECT_EQ(shapes(), 0u);
    Panel.Tools().Feedback().MakeLine(0, 0, 10, 10);
    ASSERT_EQ(shapes(), 1u);
    EXPECT_EQ(Panel.PaintBox().Overlay()[0].Pen.Color, RubberLinePenColor);
    // Giving the same line a second time removes it. Whoever erases a feedback shape must
    // therefore repeat the very coordinates it was drawn with.
    Panel.Tools().Feedback().MakeLine(0, 0, 10, 10);
    EXPECT_EQ(shapes(), 0u);

    // The rubber rectangle only while the mask is drawn.
    EXPECT_FALSE(Panel.Tools().Feedback().PaintMaskRectangle(20, 20, false));
    EXPECT_EQ(shapes(), 0u);
    Panel.Tools().EditState.Mode = esMask;
    // The mouse-down point is the fixed corner; the rectangle spans from there to the point passed
    // in.
    Panel.Tools().EditState.MouseDown = {5, 5};
    EXPECT_FALSE(Panel.Tools().Feedback().PaintMaskRectangle(-1, 20, false));
    EXPECT_TRUE(Panel.Tools().Feedback().PaintMaskRectangle(20, 20, true));
    ASSERT_EQ(shapes(), 1u);
    EXPECT_EQ(Panel.PaintBox().Overlay()[0].Bounds, (TRect{5, 5, 20, 20}));
    EXPECT_EQ(Panel.PaintBox().Overlay()[0].Pen.Color, OccupiedBoxPenColor);
    // The second call takes the rectangle away and answers false, so here the result tells whether
    // one is standing and not whether the call did something.
    EXPECT_FALSE(Panel.Tools().Feedback().PaintMaskRectangle(20, 20, true));
    EXPECT_EQ(shapes(), 0u);

    // The selection rectangle only while a selection moves.
    EXPECT_FALSE(Panel.Tools().Feedback().PaintBlackBox(TRect{0, 0, 5, 5}));
    Panel.Tools().EditState.Mode = esMultiSelect;
    EXPECT_TRUE(Panel.Tools().Feedback().PaintBlackBox(TRect{0, 0, 5, 5}));
    EXPECT_TRUE(Panel.Tools().EditState.SelectionBoxDrawn);
    // This overload answers true for drawing and for removing alike; whether the box stands is
    // kept in SelectionBoxDrawn.
    EXPECT_TRUE(Panel.Tools().Feedback().PaintBlackBox(TRect{0, 0, 5, 5}));
    EXPECT_FALSE(Panel.Tools().EditState.SelectionBoxDrawn);
    EXPECT_EQ(shapes(), 0u);

    // Selection boxes only while objects move.
    Panel.Tools().EditState.Mode = esArrow;
    // The overload for a point answers whether the target is occupied. Outside a move it answers
    // free and adds no shape.
    EXPECT_EQ(Panel.Tools().Feedback().PaintBlackBox(50, 50), BoxFree);
    EXPECT_EQ(shapes(), 0u);
}

TEST_F(NetPanelTest, SelectionBoxesOfAMovedSelection) {
    Panel.SetNetKind(knPRAP);
    // Two selected places move together; an unselected one stands at the
    // place the second is dragged to.
    TNetPlace* a = AddPlace(1);
    TNetPlace* b = AddPlace(2);
    TNetPlace* blocker = AddPlace(3);
    for (auto [p, x] : {std::pair{a, 100}, std::pair{b, 200}, std::pair{blocker, 260}}) {
        p->SetContents(TStringList{"P"});
        p->Position().SetX(x);
        p->Position().SetY(100);
        p->PaintingRect(true);
    }
    a->Select();
    b->Select();
    Panel.PaintBox().CoordX = 40;  // the mouse-down point is kept in world units
    Panel.Tools().EditState.Mode = esMultiSelect;
    Panel.Tools().EditState.MouseDown = {150, 100};
    // This point is in pixels and names the same spot as MouseDown: 150 - 40 = 110.
    Panel.Tools().EditState.LastPoint = {110, 100};
    // Selecting may already have put marks into the overlay, so the boxes are counted from here
    // and not from 0.
    const std::size_t marks = Panel.PaintBox().Overlay().size();
    // Dragged by (60, 0): the second lands on the blocker.
    EXPECT_EQ(Panel.Tools().Feedback().PaintBlackBox(170, 100), BoxOccupied);
    EXPECT_EQ(Panel.PaintBox().Overlay().size(), marks + 2);
    // The reference points into the overlay and is used only up to the next call, which removes
    // the shape. The box centre is in pixels, hence the 40 taken off.
    const TOverlayShape& second = Panel.PaintBox().Overlay().back();
    EXPECT_EQ((second.Bounds.Left + second.Bounds.Right) / 2, 260 - 40);
    EXPECT_EQ(second.Brush.Color, OccupiedBoxBrushColor);
    // Drawn again: both boxes go.
    Panel.Tools().Feedback().PaintBlackBox(170, 100);
    EXPECT_EQ(Panel.PaintBox().Overlay().size(), marks);
    // Dragged by (20, 0): free.
    EXPECT_EQ(Panel.Tools().Feedback().PaintBlackBox(130, 100), BoxFree);
}

}  // namespace
}  // namespace zelk
