// The drawing written into the net model and the net check of a PRAP
// drawing; status lines compared line by line.

#include "neteditor/net_panel.h"

#include "neteditor/net_panel_fixture.h"
#include "shared/exception.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zelk {
namespace {

// Reads the file byte for byte, so line ends and blanks reach the caller as they are stored. A
// file that can't be opened gives an empty string and no error; a wrong name therefore shows up as
// a failure further on.
std::string Script(const std::string& name) {
    std::ifstream in(std::string(ZELK_TEST_DATA_DIR) + "/neteditor/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lets TStringList cut the text, so scripts are divided by the same class that holds the model's
// lines. The result is a copy and outlives the local list.
std::vector<std::string> Split(const std::string& text) {
    TStringList lines;
    lines.SetText(text);
    return lines.Lines();
}

// Four operations (1 the launch operation) and four conditions without
// paths: the drawing gives them.
class NetPanelCheckTest : public NetPanelFixture {
protected:
    // The status handler is set last, so Status starts empty whatever showing the panel and
    // binding the script may report. The script is cut into lines first because Bind takes the
    // lines, not the text.
    NetPanelCheckTest() {
        ShowInView();
        Bind(knPRAP, Split(Script("prap_four_ops.mtx")));
        // Keeps the text and drops the flags. The tests therefore tell an error from a hint by the
        // bracketed prefix of the line alone.
        Interface.OnStatusInformation = [this](TGraphFlags, const std::string& text) {
            Status.push_back(text);
        };
    }
    // Asks the interface for its model on each call, so a test that binds the script again doesn't
    // go on with a reference from before.
    TNetDataFieldGraph& M() { return *Interface.DataFieldGraph(); }
    // Draws operation n of module 0 and ties it to its field in the model. The drawn number is
    // shifted by OperationNumberBase, while model lookups and status lines use the bare n:
    // "(Op2)(2)". The drawn name "Op2" also differs from the model's name "Heat", so a message
    // shows which of the two it was built from.
    TNetTransition* Op(std::int32_t n, std::int32_t x, std::int32_t y) {
        TNetTransition* t = At(AddTransition(OperationNumberBase + n), x, y, "Op" + std::to_string(n));
        t->SetAncestor(M().GeTInterFieldFromTransition(0, n));
        // Operation 1 is the launch operation.
        t->SetFieldType(n == 1 ? ft_Initial_Operation : ft_Operation);
        return t;
    }
    // The place number and the condition number in the model are the same here. Calling it twice
    // with one id draws two places that share one ancestor, which FieldNamesAndAncestors uses.
    TNetPlace* Cond(std::int32_t id, std::int32_t x, std::int32_t y) {
        return At(AddPlace(id, M().GeTInterFieldFromSteps(0, id)), x, y, "PV" + std::to_string(id));
    }
    // An edge with its Yes/No meaning.
    void Edge(TNetObject* from, TNetObject* to, bool yes = false) {
        // Takes the highest edge number plus one, so a new edge never shares a number with one in
        // the drawing. In an empty drawing the three edges of Step become 1, 2 and 3. Without the
        // last argument the edge means No.
        Link(from, to, Panel.Drawing().Edges.GetMaxNumber() + 1)->SetEdgeProp(yes);
    }
    // Operation n followed by its condition, which leads on Yes to next and
    // on No back to n.
    TNetPlace* Step(TNetTransition* op, std::int32_t condition, TNetTransition* next,
                    bool noMeaning = false) {
        // The condition is drawn 100 below its operation: for an operation at (100, 100) it stands
        // at (100, 200). AWrongPathLeavesTheModelAsItWas starts its loose edge at just that point.
        TNetPlace* p = Cond(condition, op->Position().X(), op->Position().Y() + 100);
        Edge(op, p);
        Edge(p, next, true);
        // The edge back is added last and so has the highest number of the three. Passing
        // noMeaning as true turns it into a second Yes edge, which makes the condition ambiguous
        // on purpose.
        Edge(p, op, noMeaning);
        return p;
    }
    // Compares whole lines, so a different operation number or blank counts as missing. A test
    // that expects false must therefore spell the line exactly, or it proves nothing.
    bool Has(const std::string& line) const {
        return std::find(Status.begin(), Status.end(), line) != Status.end();
    }
    std::vector<std::string> Status;
};

// The smallest net that passes: both branches of condition 1 lead back to operation 1. Since
// neither branch leaves the operation, both count as stability paths and there is no destination.
TEST_F(NetPanelCheckTest, OneOperationWithAYesAndANoEdgeBackPasses) {
    TNetTransition* fill = Op(1, 100, 100);
    Step(fill, 1, fill);
    EXPECT_TRUE(Panel.GetGraphIsCorrect());
    EXPECT_EQ(Status.front(), "[CHECK] Graph Checking...");
    EXPECT_TRUE(Has("[CHECK] Launch Operation No. 1 found."));
    EXPECT_TRUE(Has("[CHECK] Process Variable passed..."));
    EXPECT_TRUE(Has("[HINT] The PRAP is strongly connected."));
    EXPECT_EQ(Status.back(), "[INFO] !! CHECK SUCCESSFULLY PASSED !!");
    // The model took the two stability paths, condition numbers signed.
    const TNetOperation* op = M().GetobjOperationByID(0, 1);
    // The assertions here and on the count end the test before a null operation or a missing path
    // is used below.
    ASSERT_NE(op, nullptr);
    ASSERT_EQ(op->StabilityPaths->Count(), 2);
    std::vector<std::int32_t> firsts;
    for (int i = 0; i < 2; ++i) firsts.push_back(op->StabilityPaths->GetPath(i)->GetValue(0));
    // Sorted, so that the test doesn't depend on which branch the path search follows first. The
    // Yes edge gives 1 and the No edge gives -1.
    std::sort(firsts.begin(), firsts.end());
    EXPECT_EQ(firsts, (std::vector<std::int32_t>{-1, 1}));
}

// The verdict on nets that must fail, with every error line in order and
// the elements selected, and on nets that must pass.
TEST_F(NetPanelCheckTest, Verdicts) {
    const std::string connected = "[HINT] The PRAP is strongly connected.";
    const std::string passed = "[INFO] !! CHECK SUCCESSFULLY PASSED !!";
    const std::string notConnected =
        "[ERROR] The PRAP is not strongly connected, with regard to Operation(s): ";
    // One net and its expected report. The errors are compared as a complete list in order, so an
    // unexpected error line fails the case too, while the entries in lines may stand anywhere in
    // the report.
    struct Case {
        const char* name;
        std::function<void()> draw;
        bool passes;
        std::vector<std::string> errors;
        // Lines the report holds besides.
        std::vector<std::string> lines;
        // Shown in status panel 5; -1: a check that ends at once leaves it.
        int selected;
    };
    const Case cases[] = {
        {"the launch operation alone",
         [&] {
             // The one case that passes in spite of an [ERROR] line: with a single operation there
             // is nowhere else to go, and the missing destination path doesn't turn the verdict.
             TNetTransition* fill = Op(1, 100, 100);
             Step(fill, 1, fill);
         },
         true, {"[ERROR]  For Operation (Op1)(1) no Destination Path found!"},
         {connected, passed}, 0},
        {"a ring through the launch operation",
         [&] {
             // The Yes edges run 1, 2, 3 and back to 1, and each No edge stays at its operation.
             // Every operation thus has one stability path and one destination, and the step from
             // 3 to 1 brings the hint about a direct path.
             TNetTransition* fill = Op(1, 100, 100);
             TNetTransition* heat = Op(2, 300, 100);
             TNetTransition* drain = Op(3, 500, 100);
             Step(fill, 1, heat);
             Step(heat, 2, drain);
             Step(drain, 3, fill);
         },
         true, {},
         {"[HINT] For Operation \"Op3\", (No.3), a direct Path to the Launch Operation No.1 "
          "exists.",
          connected, passed},
         0},
        {"two groups that never reach one another",
         [&] {
             // Operations 1 and 2 lead to each other, and so do 3 and 4, with no edge between the
             // pairs. The error names 3 and 4, the pair without the launch operation.
             TNetTransition* fill = Op(1, 100, 100);
             TNetTransition* heat = Op(2, 300, 100);
             TNetTransition* drain = Op(3, 500, 100);
             TNetTransition* stir = Op(4, 700, 100);
             Step(fill, 1, heat);
             Step(heat, 2, fill);
             Step(drain, 3, stir);
             Step(stir, 4, drain);
         },
         false, {notConnected + "3,4", "[ERROR] Graph is not correct!"}, {}, 0},
        {"an operation that only stays where it is",
         [&] {
             // Both operations have stability paths but no destination, so each gets its own line.
             // Those lines alone would not fail the net, as the first case shows; the missing
             // connection to operation 2 does.
             TNetTransition* fill = Op(1, 100, 100);
             TNetTransition* heat = Op(2, 300, 100);
             Step(fill, 1, fill);
             Step(heat, 2, heat);
         },
         false,
         {"[ERROR]  For Operation (Op1)(1) no Destination Path found!",
          "[ERROR]  For Operation (Op2)(2) no Destination Path found!", notConnected + "2",
          "[ERROR] Graph is not correct!"},
         {}, 0},
        {"operations nobody returns from",
         [&] {
             // Operation 1 reaches 2 and 3, but these two lead just to each other. Being reachable
             // from the launch operation is not enough: there must be a way back as well.
             TNetTransition* fill = Op(1, 100, 100);
             TNetTransition* heat = Op(2, 300, 100);
             TNetTransition* drain = Op(3, 500, 100);
             Step(fill, 1, heat);
             Step(heat, 2, drain);
             Step(drain, 3, heat);
         },
         false, {notConnected + "2,3", "[ERROR] Graph is not correct!"}, {}, 0},
        {"a loop of conditions",
         [&] {
             // Tank full leads on Yes to Tank empty, whose No leads back to
             // Tank full: the path search runs into a condition it passed.
             TNetTransition* fill = Op(1, 100, 100);
             TNetPlace* full = Cond(1, 100, 200);
             TNetPlace* empty = Cond(2, 300, 200);
             Edge(fill, full);
             Edge(full, empty, true);
             Edge(full, fill);
             Edge(empty, fill, true);
             // This edge closes the loop: the search goes from condition 1 on Yes to condition 2
             // and on No back to condition 1. The check ends there, so no later error follows and
             // the selection isn't compared.
             Edge(empty, full);
         },
         false,
         {"[ERROR] Situation unclear with Operation No: 1, Name: Op1",
          "[ERROR] A stability path of operation 1 is wrong!", "[ERROR] Graph is not correct!"},
         {}, -1},
        {"no launch operation",
         [&] {
             TNetTransition* heat = Op(2, 100, 100);
             Step(heat, 2, heat);
             // Operation 3 gets no condition at all, which accounts for three of the lines: no
             // stability path, no destination path, and the demand for a process variable after
             // it.
             Op(3, 300, 100);
         },
         false,
         {"[ERROR]  For Operation (Op2)(2) no Destination Path found!",
          "[ERROR] For Operation (Op3)(3) no Stability Path found!",
          "[ERROR]  For Operation (Op3)(3) no Destination Path found!",
          "[ERROR] No Launch Operation found",
          "[ERROR]  After (Op3)(3) a Process Variable is required!",
          "[ERROR] Graph is not correct!"},
         {}, 1},
        {"two Yes edges",
         [&] {
             TNetTransition* fill = Op(1, 100, 100);
             // With the last argument both edges mean Yes, so two paths back to operation 1 start
             // with the same signed condition 1. That is reported for the operation as unclear and
             // for the condition as two edges of equal meaning.
             Step(fill, 1, fill, true);
         },
         false,
         {"[ERROR] Situation unclear with Operation No: 1, Name: Op1",
          "[ERROR]  For Operation (Op1)(1) no Destination Path found!",
          "[ERROR] For (PV1 ) (1) Post-Edges have to be a different Meaning (Yes and No)!",
          "[ERROR] Graph is not correct!"},
         {}, 1},
        {"a condition without predecessor",
         [&] {
             TNetTransition* fill = Op(1, 100, 100);
             Step(fill, 1, fill);
             // Condition 2 has proper Yes and No edges but nothing leads into it, so the missing
             // predecessor is its sole defect. The line about operation 1 is the harmless one from
             // the first case.
             TNetPlace* loose = Cond(2, 300, 200);
             Edge(loose, fill, true);
             Edge(loose, fill);
         },
         false,
         {"[ERROR]  For Operation (Op1)(1) no Destination Path found!",
          "[ERROR] Transition (PV2)(2) has no Predecessor!", "[ERROR] Graph is not correct!"},
         {}, 0},
        {"a cycle found by the model",
         [&] {
             // Both operations go on when condition 1 holds, each to the
             // other: the model's cycle analysis finds 1, 2, 1.
             TNetTransition* fill = Op(1, 100, 100);
             TNetTransition* heat = Op(2, 300, 100);
             Step(fill, 1, heat);
             // The place has its own number 11 but the ancestor and name of condition 1. Step
             // can't be used here, because the same process variable has to stand behind both
             // operations as two separate places.
             TNetPlace* again = At(AddPlace(11, M().GeTInterFieldFromSteps(0, 1)), 300, 200, "PV1");
             Edge(heat, again);
             Edge(again, fill, true);
             // The drawing is strongly connected, since 1 leads to 2 and 2 to 1, so that hint
             // still appears. The net fails later, when both steps turn out to depend on condition
             // 1 being true.
             Edge(again, heat);
         },
         false,
         {"[ERROR] 1)-->2)-->1)", "[ERROR] Cycle deteced: ", "[ERROR] From Root:[1]",
          "[ERROR] End of Path",
          "[ERROR] !! CHECK PASSED WITH ERRORS !! Look above this message or in COMPILER NOTES.",
          "[ERROR] Graph is not correct!"},
         {connected}, 0},
    };
    for (const Case& c : cases) {
        // Each case on the model as read (a check writes the drawing into it).
        Bind(knPRAP, Split(Script("prap_four_ops.mtx")));
        // Starts the count from zero, so the number compared at the end of the loop belongs to
        // this case and not to the one before.
        Panel.Tools().EditState.SelectionCount = 0;
        c.draw();
        // Cleared after drawing and just before the check, so lines reported while binding or
        // drawing can't slip into the comparison.
        Status.clear();
        EXPECT_EQ(Panel.GetGraphIsCorrect(), c.passes) << c.name;
        std::vector<std::string> errors;
        for (const std::string& line : Status)
            if (line.rfind("[ERROR]", 0) == 0) errors.push_back(line);
        EXPECT_EQ(errors, c.errors) << c.name;
        for (const std::string& line : c.lines) EXPECT_TRUE(Has(line)) << c.name << ": " << line;
        // Tested in both directions: the hint must also be missing where it isn't expected. Among
        // the failing nets the cycle case is the one with entries in lines, and it expects the
        // hint.
        EXPECT_EQ(Has(connected), c.passes || !c.lines.empty()) << c.name;
        EXPECT_EQ(Has(passed), c.passes) << c.name;
        // A case with one selected element must not report its process variables as passed. The
        // reverse isn't demanded: a case with 0 selected may or may not hold that line.
        EXPECT_FALSE(Has("[CHECK] Process Variable passed...") && c.selected == 1) << c.name;
        if (c.selected >= 0) {
            EXPECT_EQ(Panel.StatusPanel(spSelection).Text, std::to_string(c.selected)) << c.name;
        }
    }
}

TEST_F(NetPanelCheckTest, TheLaunchOperationMovesInDrawingScriptAndModel) {
    TNetTransition* fill = Op(1, 100, 100);
    TNetTransition* heat = Op(2, 300, 100);
    // A copy of the model's field, so the panel has to find the drawn operation and the script
    // block by what the copy says, not by its address.
    TInterField field(*M().GeTInterFieldFromTransition(0, 2));
    Panel.SetObjectAdjective(&field);
    EXPECT_EQ(fill->GetFieldType(), ft_Operation);
    EXPECT_EQ(heat->GetFieldType(), ft_Initial_Operation);
    // The module's ID holds the number of its launch operation, so it has to change together with
    // the field types in the drawing.
    EXPECT_EQ(M().GetobjModulByIndx(0)->ID(), 2);
    EXPECT_EQ(field.FieldType(), ft_Operation);
    EXPECT_EQ(Interface.State(), piInactive);
    EXPECT_EQ(Status.back(), "[Hint] Editing: (Heat)");
    // The script holds one launch block, operation 2's, in the module head.
    const std::vector<std::string> lines = M().Lines().Lines();
    // One block and not two: the mark of operation 1 must be gone, not just a new one added for
    // operation 2.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "TYPE = INITIAL_OPERATION"), 1);
    const auto type = std::find(lines.begin(), lines.end(), "TYPE = INITIAL_OPERATION");
    // The two lines read below stand before the TYPE line, so there must be at least two of them.
    ASSERT_GE(type - lines.begin(), 2);
    EXPECT_EQ(*(type - 2), "ID = 2");
    EXPECT_EQ(*(type - 1), "NAME = Heat");
    // Read back, the model's module names operation 2 as launch operation.
    TNetDataFieldGraph reread(knPRAP);
    // A second model reads nothing but the text, which proves that the script carries the change
    // and not merely the objects in memory.
    reread.Assign(M().Lines());
    ASSERT_TRUE(reread.ReadInterface(knPRAP));
    EXPECT_EQ(reread.GetobjModulByIndx(0)->ID(), 2);

    // An operation the drawing does not show changes nothing.
    const std::string before = M().Lines().Text();
    TInterField stranger(field);
    // Operations 1 and 2 are the ones drawn, so number 9 has no element. The call must then report
    // the error without touching script or drawing.
    stranger.SetID(9);
    Panel.SetObjectAdjective(&stranger);
    EXPECT_EQ(Status.back(), "[ERROR] Access Violation!");
    EXPECT_EQ(M().Lines().Text(), before);
    EXPECT_EQ(heat->GetFieldType(), ft_Initial_Operation);

    // Without a script the user must save first.
    M().Assign(TStringList());
    try {
        // Must throw because the script has just been emptied. The next line is reached only if it
        // doesn't.
        Panel.SetObjectAdjective(&field);
        ADD_FAILURE() << "no error raised";
    } catch (const ERangeError& e) {
        EXPECT_EQ(e.Message(), "To Change Initial Operation, please save first!");
    }
}

TEST_F(NetPanelCheckTest, TheGraphFileHeaderAndItsDeletion) {
    Panel.Document().SetCurrentEditor("Anna");
    Panel.Document().SetCurrentOrder("A-17");
    // An object of two lines is stored as a count and entries numbered from zero: ObjectCount=2,
    // Object0, Object1.
    Panel.Document().SetCurrentObject(Lines({"Mixer", "Line 2"}));
    Panel.GraphFile().Forget();
    Panel.StoreGraphicInformation();
    ASSERT_NE(Panel.GraphFile().File(), nullptr);
    TStringList text;
    Panel.GraphFile().GetPlexorFile(&text);
    const std::vector<std::string> lines = text.Lines();
    for (const char* line : {"NetKind=PRAP", "Editor=Anna", "Order=A-17", "ObjectCount=2",
                             "Object0=Mixer", "Object1=Line 2"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    EXPECT_FALSE(Panel.GraphFile().LastAccess.empty());

    // Deleting the file lays the net out from the model again (the layout
    // stores its own file): the one operation drawn by hand is gone.
    Op(1, 100, 100);
    // Puts the drawing with its one operation into the file. Without this step, the deletion would
    // have no outdated content to get rid of.
    Panel.StoreData();
    Panel.DeleteGraphfile();
    EXPECT_EQ(Panel.Drawing().Transitions.Count(), 4);
    // Loading again must still give the four operations of the model. One operation would mean
    // that the file stored before the deletion had survived.
    Panel.RetrieveData();
    EXPECT_EQ(Panel.Drawing().Transitions.Count(), 4);
}

TEST_F(NetPanelCheckTest, AWrongPathLeavesTheModelAsItWas) {
    TNetTransition* fill = Op(1, 100, 100);
    // Step numbers its edges 1 to 3 and adds the No edge last, so the last edge in the list is
    // number 3.
    TNetPlace* full = Step(fill, 1, fill);
    // The No branch leads along an edge that ends nowhere.
    Panel.Drawing().Edges.Delete(Panel.Drawing().Edges.Count() - 1);
    // Deleting the edge is followed by taking its number and target out of the condition's own
    // lists, so that the condition is left with the Yes edge until edge 9 is entered.
    RemoveValue(full->PostLines, 3);
    full->PostObjects.Remove(fill);
    auto loose = std::make_unique<TNetEdge>(Panel.PaintBox(), Panel.View().EdgeColors(), 16, 4, knPRAP,
                                            nullptr);
    loose->SetObjNr(9);
    loose->WayPoints.Add("100 200");
    loose->WayPoints.Add("300 300");
    // Only the start is set. The edge begins at the condition at (100, 200) and ends at (300,
    // 300), where no element stands, so the path has no operation to arrive at.
    loose->SetPreObject(full);
    // The number must match the one given to the edge, since the condition refers to its edges by
    // number. It is done before the edge is moved into the drawing, after which loose is empty.
    full->PostLines.Add(9);
    Panel.Drawing().Edges.Add(std::move(loose));
    const std::string before = M().Lines().Text();
    EXPECT_FALSE(Panel.GraphicNet2IntModel());
    EXPECT_TRUE(Has("[ERROR] A stability path of operation 1 is wrong!"));
    // The Yes branch alone would be a valid path back to operation 1, yet it isn't kept either:
    // one wrong path means that none is taken over.
    EXPECT_EQ(M().GetobjOperationByID(0, 1)->StabilityPaths->Count(), 0);
    // The script is written anew from the model's objects. Without this the comparison would look
    // at the old text and miss a change in the model.
    M().WriteDataFieldGraph();
    std::vector<std::string> a = Split(before), b = M().Lines().Lines();
    // Only the time stamp differs.
    const auto stamp = [](std::vector<std::string>& v) {
        v.erase(std::remove_if(v.begin(), v.end(),
                               [](const std::string& l) { return l.rfind("TIME STAMP", 0) == 0; }),
                v.end());
    };
    stamp(a);
    stamp(b);
    EXPECT_EQ(a, b);
}

TEST_F(NetPanelCheckTest, TheConvertedScriptReadsBackUnchanged) {
    TNetTransition* fill = Op(1, 100, 100);
    TNetTransition* heat = Op(2, 300, 100);
    Step(fill, 1, heat);
    Step(heat, 2, fill);
    // First the drawing goes into the model's objects, then the objects go into the script. The
    // order matters, as the reading below starts from the script.
    ASSERT_TRUE(Panel.GraphicNet2IntModel());
    ASSERT_TRUE(M().WriteDataFieldGraph());
    const TNetOperation* op = M().GetobjOperationByID(0, 1);
    // On No operation 1 stays, which gives the stability path -1; on Yes it goes to operation 2,
    // which gives a destination with the path 1.
    ASSERT_EQ(op->StabilityPaths->Count(), 1);
    EXPECT_EQ(op->StabilityPaths->GetPath(0)->GetValue(0), -1);
    ASSERT_EQ(op->Destinations->Count(), 1);
    EXPECT_EQ(op->Destinations->GetDestOpEntry(0)->OpNr, 2);
    EXPECT_EQ(op->Destinations->GetDestOpEntry(0)->Paths->GetPath(0)->GetValue(0), 1);

    TNetDataFieldGraph reread(knPRAP);
    reread.Assign(M().Lines());
    ASSERT_TRUE(reread.ReadInterface(knPRAP));
    ASSERT_TRUE(reread.WriteInterface(knPRAP));
    std::vector<std::string> a = M().Lines().Lines(), b = reread.Lines().Lines();
    // Equal length is required before the lines are compared by index. The time stamp is skipped,
    // as the two scripts are written at different moments.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].rfind("TIME STAMP", 0) != 0) EXPECT_EQ(a[i], b[i]) << i;
}

TEST_F(NetPanelCheckTest, AConditionOnBothBranchesIsADeathPathInCheckMode) {
    // The place is needed for the message, which takes the name "Tank full" from the condition's
    // ancestor and not the drawn name "PV1".
    Cond(1, 100, 100);
    TPath path;
    for (std::int32_t v : {1, -1}) path.Add(v);
    // The path asks for condition 1 to be both true and false, so it can never be taken. Outside a
    // complete check this stays silent.
    Panel.CorrectPathID(&path);
    EXPECT_TRUE(Status.empty());
    Panel.Tools().EditState.CompleteCheck = true;
    Panel.CorrectPathID(&path);
    ASSERT_FALSE(Status.empty());
    EXPECT_EQ(Status.front(), "[Warning] Death-Path with Process Variable :Tank full in Path (1,-1)");
}

TEST_F(NetPanelCheckTest, TheWaysAfterAnOperation) {
    TNetTransition* fill = Op(1, 100, 100);
    TNetTransition* drain = Op(3, 300, 100);
    Step(fill, 1, drain);
    Panel.GetOperationInfo();
    EXPECT_EQ(Boxes.LastText(), "Only for Operations!");
    // An index into the drawn transitions, not an operation number: 1 is drain, operation 3, which
    // has no condition behind it.
    Panel.Tools().EditState.LastTransition = 1;
    Panel.GetOperationInfo();
    EXPECT_EQ(Boxes.LastText(), "This Operation has no following Process Variable!");
    // Clears the two refusals, so that the boxes counted below are the ways alone.
    Boxes.ClearShown();
    Panel.Tools().EditState.LastTransition = 0;
    Panel.GetOperationInfo();
    ASSERT_EQ(Boxes.Shown().size(), 2u);
    std::vector<std::string> captions{Boxes.Shown()[0].Caption, Boxes.Shown()[1].Caption};
    // Sorted, because the order of the ways isn't part of the test. Operation 1 itself is among
    // the targets, through the No edge that leads back to it.
    std::sort(captions.begin(), captions.end());
    EXPECT_EQ(captions, (std::vector<std::string>{"Way to Target Operation 001",
                                                  "Way to Target Operation 003"}));
    // Operation 1 is still chosen, so the refusal can come from the kind of net alone.
    Panel.SetNetKind(knPetri);
    Panel.GetOperationInfo();
    EXPECT_EQ(Boxes.LastText(), "Only for PRAP nets!");
}

TEST_F(NetPanelCheckTest, FieldNamesAndAncestors) {
    // The separator is a backslash followed by the letter n, two characters and not a line break.
    // The blank after it is dropped.
    EXPECT_EQ(TNetPanel::SplitFieldName("Fill tank\\n start pump"),
              (std::vector<std::string>{"Fill tank", "start pump"}));
    EXPECT_EQ(TNetPanel::SplitFieldName("Fill tank"), (std::vector<std::string>{"Fill tank"}));

    TNetPlace* a = Cond(1, 100, 100);
    TNetPlace* b = Cond(1, 200, 100);
    TNetPlace* c = Cond(2, 300, 100);
    TInterField* old = M().GeTInterFieldFromSteps(0, 1);
    // Every place of condition 1 changes over to condition 2, here a and b, while c already has
    // it. The model's own field for condition 1 stays, as the next checks show.
    Panel.ChangeAncestor(1, 2);
    for (const TNetPlace* p : {a, b, c}) EXPECT_EQ(p->GetAncestor(), c->GetAncestor());
    EXPECT_EQ(M().GeTInterFieldFromSteps(0, 1), old);
    EXPECT_EQ(old->Name(), "Tank full");
    Panel.ChangeAncestor(5, 9);
    EXPECT_EQ(Boxes.LastText(), "The choosen Variable is not bind to a Process Variable!");

    // An edited operation field: its drawing takes the name as two lines,
    // the model's operation its variables; the editing state ends inactive.
    TNetTransition* fill = Op(1, 100, 300);
    // Edits a copy, as the drawing and the model must take the changes from DataAccess and not
    // through a shared field.
    TInterField field(*fill->GetAncestor());
    field.SetName("Fill tank\\n start pump");
    field.Numbers().Add(101);
    bool modified = false;
    Panel.DataAccess(&field, &modified);
    EXPECT_EQ(fill->GetContents().Lines(), (std::vector<std::string>{"Fill tank", "start pump"}));
    EXPECT_TRUE(modified);
    EXPECT_TRUE(M().GetobjOperationByID(0, 1)->OpVarList->has(101));
    EXPECT_EQ(Interface.State(), piInactive);
}

}  // namespace
}  // namespace zelk
