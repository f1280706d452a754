/*
 * Loads line scripts into a TNetDataFieldGraph, has it build modules, operations, steps and
 * transitions from them, and checks the objects, the reported messages and the lines written back.
 * Lines and objects are two separate stores: loading or assigning fills the lines, ReadInterface
 * or ReadDataFieldGraph turns them into objects, and WriteInterface or WriteDataFieldGraph
 * replaces the lines from the objects. The tests therefore read before they query or write. Model
 * wraps a graph and records its callbacks, so a test can check what was reported as well as what
 * was returned.
 */
#include "netmodel/net_data_field_graph.h"

#include "script_fixture.h"

#include <gtest/gtest.h>

namespace zelk {
namespace {

using fixtures::DataFile;
using fixtures::Message;

// A model with its messages, states and build calls recorded.
struct Model {
    TNetDataFieldGraph graph;
    std::vector<Message> messages;
    std::vector<TGraphFlags> builds;

    explicit Model(TKindOfNet kind = knPRAP, const std::string& fixture = "") : graph(kind) {
        // Both handlers keep the address of this Model, so it has to stay where it was
        // constructed; a copy would go on recording into the first object.
        graph.OnStatusInformation = [this](TGraphFlags f, const std::string& s) {
            messages.push_back({f, s});
        };
        graph.OnBuild = [this](void*, TGraphFlags f) { builds.push_back(f); };
        // Loading comes after the handlers are set, so messages raised while loading are recorded
        // too. It fills the lines but builds no modules; a test still has to call one of the read
        // methods.
        if (!fixture.empty()) graph.LoadFromFile(DataFile(fixture));
    }
    // Replaces the whole script through Assign, which also empties modules built earlier, so a
    // read has to follow before any query.
    void SetLines(const std::vector<std::string>& lines) {
        TStringList list;
        for (const auto& l : lines) list.Add(l);
        graph.Assign(list);
    }
    // Compares flag and full text, so a change in the wording or severity of a message breaks the
    // tests that use it.
    bool Said(TGraphFlags kind, const std::string& text) const {
        for (const auto& m : messages)
            if (m.kind == kind && m.text == text) return true;
        return false;
    }
    // Ignores the flag and looks at the beginning of the text. Used with EXPECT_FALSE on "[Error]"
    // it does not cover "[ERROR]", because the comparison is case-sensitive.
    bool SaidStartingWith(const std::string& head) const {
        for (const auto& m : messages)
            if (m.text.rfind(head, 0) == 0) return true;
        return false;
    }
};

// Copies the lines, so the snapshot stays as it was when the graph is written again afterwards.
std::vector<std::string> LinesOf(const TNetInterfaceList& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
    return lines;
}

// Joins the paths with a bar: the two paths "4" and "-3,4" become "4|-3,4". A null list and an
// empty one both give an empty string, so a test that must tell them apart has to check the
// pointer itself.
std::string Paths(const TPathList* paths) {
    std::string text;
    for (int i = 0; paths && i < paths->Count(); ++i)
        text += (i ? "|" : "") + paths->GetPath(i)->GetValuesAsString();
    return text;
}

// Writes the model back, restores the net-check verdict as the design manager
// stores it on saving, and compares with the lines read: equal but for the
// time stamp.
void ExpectRoundTrip(Model& model) {
    const auto before = LinesOf(model.graph);
    // The verdict has to be fetched before the write, since it is put back afterwards to make the
    // lines comparable.
    const bool checked = model.graph.GetNetChecked();
    // A failing ASSERT leaves this helper but not the calling test, which carries on with its next
    // statement.
    ASSERT_TRUE(model.graph.WriteDataFieldGraph());
    if (checked) model.graph.SetNetChecked(true);
    const auto after = LinesOf(model.graph);
    // Stops on a different number of lines, because the loop below uses the same index for both
    // lists.
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        // The stamp may change with every write, so the check is that the line keeps its place and
        // its value is not empty.
        if (before[i].rfind("TIME STAMP = ", 0) == 0) {
            EXPECT_EQ(after[i].rfind("TIME STAMP = ", 0), 0u) << after[i];
            EXPECT_NE(after[i], "TIME STAMP = ");
            continue;
        }
        EXPECT_EQ(before[i], after[i]) << "line " << i;
    }
}

// Follows a small model through reading, querying and writing back. The round trip comes last
// because it replaces the lines.
TEST(NetDataFieldGraph, PrapExampleIsReadAsWritten) {
    Model model(knPRAP, "prap_example.mtx");
    EXPECT_TRUE(model.graph.GetNetChecked());
    ASSERT_TRUE(model.graph.ReadDataFieldGraph(flRedraw));
    // The build handler is called twice for one read: first to clear what was shown, then with the
    // flag the caller passed in.
    EXPECT_EQ(model.builds, (std::vector<TGraphFlags>{flClear, flRedraw}));
    EXPECT_TRUE(model.Said(flHint, "[Hint] Reading Interface and Modelbuilding..."));
    EXPECT_TRUE(model.Said(flHint, "[Hint] Modelbuilding ready...."));
    EXPECT_EQ(model.graph.State(), piInactive);

    TNetDataFieldGraph& g = model.graph;
    ASSERT_EQ(g.GetNrofModuls(), 1);
    EXPECT_EQ(g.ModulNumbers(), std::vector<std::int32_t>{0});
    const TModuls* modul = g.GetobjModulByIndx(0);
    EXPECT_EQ(modul->ID(), -1);
    EXPECT_EQ(modul->Name(), "");
    EXPECT_EQ(modul->FieldType(), ft_Initial_Operation);
    ASSERT_EQ(g.GetNrofSteps(0), 2);
    // The second argument is not a zero-based index: with two steps, 2 is still valid.
    // GeTInterField, in contrast, counts conditions from 0.
    EXPECT_EQ(g.GeTInterFieldFromSteps(0, 1)->Name(), "PV Nr. 1");
    EXPECT_EQ(g.GeTInterFieldFromSteps(0, 2)->FieldType(), ft_Condition);
    ASSERT_EQ(g.GetNrofTransition(0), 2);

    // Index and ID coincide for the operations of this fixture. The test with two modules
    // separates them: there the operation with ID 6 has index 1.
    const TNetOperation* op0 = g.GetobjOperationByIndx(0, 0);
    EXPECT_EQ(op0->OpNr, 0);
    EXPECT_EQ(op0->Field().Name(), "Op Nr. 10000");
    EXPECT_EQ(op0->Field().CurrentPos(), "0:0");
    EXPECT_EQ(op0->OpVarList->Count(), 0);
    EXPECT_EQ(op0->StabilityPaths->Count(), 0);
    // The arguments are module, source operation and destination operation; the result holds the
    // alternative condition paths between the two. A minus sign, as in "-2" further down, is part
    // of the entry.
    EXPECT_EQ(Paths(g.foundDestinations(0, 0, 1)), "1");

    const TNetOperation* op1 = g.GetobjOperationByID(0, 1);
    EXPECT_EQ(op1->Field().Name(), "Op Nr. 10001");
    EXPECT_EQ(Paths(op1->StabilityPaths.get()), "2");
    EXPECT_EQ(Paths(g.foundDestinations(0, 1, 0)), "-2");
    EXPECT_EQ(g.GetNrofPrePlaces(0, 1), 1);
    EXPECT_EQ(g.GetNrofPostPlaces(0, 1), 0);

    ExpectRoundTrip(model);
}

TEST(NetDataFieldGraph, TwoModulesKeepTheirOwnClassesOnARoundTrip) {
    Model model(knPRAP, "two_modules.mtx");
    // The flag is passed on to the build handler; the objects checked here do not depend on a
    // handler doing anything with it.
    ASSERT_TRUE(model.graph.ReadDataFieldGraph(flRedraw));
    // The stored classes of module 0 agree with the computed ones.
    EXPECT_FALSE(model.SaidStartingWith("[Error]"));
    EXPECT_FALSE(model.SaidStartingWith("[Warning]"));
    ExpectRoundTrip(model);

    // Reads once more from the lines just written, so the checks below apply to the written text
    // and not to objects left over from the first read.
    ASSERT_TRUE(model.graph.ReadInterface(knPRAP));
    ASSERT_EQ(model.graph.GetNrofModuls(), 2);
    const TIntListList& first = *model.graph.GetobjModulByIndx(0)->Equivalences;
    const TIntListList& second = *model.graph.GetobjModulByIndx(1)->Equivalences;
    // Classes belong to their module: the first has the single class 1,2 and the second has 5,6
    // and 6. Mixing them up on writing would change these counts.
    ASSERT_EQ(first.Count(), 1);
    EXPECT_EQ(first.GetIntegerList(0)->GetValuesAsString(), "1,2");
    ASSERT_EQ(second.Count(), 2);
    EXPECT_EQ(second.GetIntegerList(0)->GetValuesAsString(), "5,6");
    EXPECT_EQ(second.GetIntegerList(1)->GetValuesAsString(), "6");
    // Condition fields keep their full blocks, executed variables their lists.
    const TInterField* high = model.graph.GeTInterFieldFromSteps(0, 2);
    EXPECT_EQ(high->CondID(), 7);
    EXPECT_TRUE(high->CondState());
    EXPECT_EQ(high->SOURCE(), nsoTemplateParameter);
    // The same variables can be reached in two ways, through the operation's executables and
    // through the numbers of its field, and both must give 11,12.
    EXPECT_EQ(model.graph.GetExecutablesByOpID(0, 1)->GetValuesAsString(), "11,12");
    EXPECT_EQ(model.graph.GetobjOperationByID(0, 1)->Field().Numbers().GetValuesAsString(),
              "11,12");
    EXPECT_EQ(Paths(model.graph.foundDestinations(1, 5, 6)), "4|-3,4");
}

// Stored equivalence classes are compared with those computed from the model. A differing class
// gives a warning, a missing one an error, and in both cases the read still returns true.
TEST(NetDataFieldGraph, StoredClassesThatDifferAreReported) {
    Model model(knPRAP, "two_modules.mtx");
    // Shortens the stored class from 1,2 to 1. The computed class is still 1,2, so the reported
    // difference is 2, in relation 0 because relations are counted from zero.
    model.graph.SetStrings(model.graph.LineOfSection("EQUIVALENCE RELATIONS = 1,2"),
                           "EQUIVALENCE RELATIONS = 1");
    ASSERT_TRUE(model.graph.ReadDataFieldGraph(flRedraw));
    EXPECT_TRUE(model.Said(flWarning, "[Warning] Problem in 0. Relation -> Difference: 2"));
    EXPECT_FALSE(model.SaidStartingWith("[Error]"));

    Model missing(knPRAP, "two_modules.mtx");
    missing.graph.Delete(missing.graph.LineOfSection("EQUIVALENCE RELATIONS = 1,2"));
    ASSERT_TRUE(missing.graph.ReadDataFieldGraph(flRedraw));
    EXPECT_TRUE(missing.Said(flError, "[Error] BUILDING EQUIVALENCE RELATIONS"));
    // The stored classes are not changed.
    EXPECT_EQ(missing.graph.GetobjModulByIndx(0)->Equivalences->Count(), 0);
}

// Three ways to end up without modules: a handler that refuses, a script of another net kind, and
// a graph whose own kind is not specified. The second counts as a successful read, the other two
// as failures.
TEST(NetDataFieldGraph, ReadingEndsWithoutModelWhenRefusedOrOfAnotherKind) {
    Model refused(knPRAP, "prap_example.mtx");
    std::vector<TNetInterfaceState> states;
    // Set after the file has been loaded, so the recorded states come from the read alone.
    refused.graph.OnStateChange = [&](TNetInterfaceState s) { states.push_back(s); };
    refused.graph.OnDataChange = [](TNetInterfaceState, TInterField*, bool& a) { a = false; };
    EXPECT_FALSE(refused.graph.ReadDataFieldGraph(flRedraw));
    EXPECT_TRUE(refused.Said(flError, "[ERROR] None Model existing..."));
    EXPECT_EQ(refused.graph.GetNrofModuls(), 0);
    // A refused read must still return to piInactive; otherwise the graph would stay in the insert
    // state.
    EXPECT_EQ(states, (std::vector<TNetInterfaceState>{piInsert, piInactive}));

    Model petriText(knPRAP);
    // The graph expects knPRAP but the script says PETRI-NET. The module block is passed over, and
    // reading ends normally with no module.
    petriText.SetLines({"NETKIND = PETRI-NET", "[MODUL] 0", "[END MODUL] 0"});
    EXPECT_TRUE(petriText.graph.ReadDataFieldGraph(flRedraw));
    EXPECT_EQ(petriText.graph.GetNrofModuls(), 0);
    EXPECT_TRUE(petriText.Said(flHint, "[Hint] Modelbuilding ready...."));

    Model none(knNotSpecified, "prap_example.mtx");
    EXPECT_FALSE(none.graph.ReadDataFieldGraph(flRedraw));
    EXPECT_TRUE(none.Said(flError, "[ERROR] None Model existing..."));
    EXPECT_FALSE(none.graph.WriteDataFieldGraph());
    // A refused write must leave the script alone; clearing the lines before checking the net kind
    // would lose the loaded model.
    EXPECT_EQ(none.graph.Count(), 37);  // lines untouched
}

// Repeated entries follow two rules: for conditions the later block replaces the earlier one,
// while for operations and destinations the first is kept and the later one reported.
TEST(NetDataFieldGraph, RepeatedIdsAndMalformedBlocksAreReportedNotFatal) {
    Model model(knPRAP);
    // Operations are identified by their ID line and not by the number in the header: [SOURCE] 4
    // carries ID = 3 and so repeats the operation of [SOURCE] 3.
    model.SetLines({"VERSION = 1.1.1.0", "NETKIND = ZUVI-ZEZ", "[MODUL] 0", "ID = -1", "NAME = ",
                    "TYPE = INITIAL_OPERATION", "[CONDITIONS] 0", "ID = 1", "NAME = early",
                    "TYPE = CONDITION", "ID = 1", "NAME = late", "TYPE = CONDITION",
                    "[END CONDITIONS] 0", "[SOURCE] 3", "ID = 3", "NAME = first",
                    "TYPE = OPERATION", "EXECUTED VARIABLES IN OPERATION = 4,x,5",
                    "[DESTINATION] 4", "TRANSITION PATH = 1", "[END DESTINATION] 4",
                    "[DESTINATION] 4", "TRANSITION PATH = 2", "[END DESTINATION] 4",
                    "[END SOURCE] 3", "[SOURCE] 4", "ID = 3", "NAME = second",
                    "TYPE = OPERATION", "[END SOURCE] 4", "[SOURCE] 5", "ID = oops",
                    "NAME = bad", "TYPE = OPERATION", "[END SOURCE] 5", "[END MODUL] 0"});
    ASSERT_TRUE(model.graph.ReadInterface(knPRAP));
    TNetDataFieldGraph& g = model.graph;
    ASSERT_EQ(g.GetNrofSteps(0), 1);
    EXPECT_EQ(g.GeTInterFieldFromSteps(0, 1)->Name(), "late");
    // Three source blocks give two operations: the second is dropped as a repeat of 3, and the
    // third stays with the default ID -1 because "oops" is no number.
    ASSERT_EQ(g.GetNrofTransition(0), 2);
    EXPECT_EQ(g.GetobjOperationByID(0, 3)->Field().Name(), "first");
    // The entry that is no number is skipped and its neighbours are kept, so 4,x,5 becomes 4,5.
    EXPECT_EQ(g.GetExecutablesByOpID(0, 3)->GetValuesAsString(), "4,5");
    EXPECT_EQ(Paths(g.foundDestinations(0, 3, 4)), "1");
    EXPECT_TRUE(model.Said(flError, "[ERROR] Destination 4 of Operation 3 is written twice in "
                                    "Modul 0: the later one is not read"));
    EXPECT_TRUE(model.Said(flError,
                           "[ERROR] Operation 3 is written twice in Modul 0: the later one is not read"));
    // The block without a valid ID is reported and read with the defaults.
    EXPECT_TRUE(model.SaidStartingWith("\"ID\" Reading Error: Position="));
    EXPECT_EQ(g.GetobjOperationByIndx(0, 1)->OpNr, -1);
    EXPECT_EQ(g.GetobjOperationByIndx(0, 1)->Field().FieldType(), ft_Operation);
}

// The value -2147483648 is the smallest 32-bit integer and has no positive counterpart, so it
// cannot be a negated condition number. The whole path goes, including its valid entries, since a
// shortened path would state a different condition.
TEST(NetDataFieldGraph, PathEntryWithoutConditionNumberDropsThePath) {
    Model model(knPRAP);
    model.SetLines({"VERSION = 1.1.1.0", "NETKIND = ZUVI-ZEZ", "[MODUL] 0", "ID = -1", "NAME = ",
                    "TYPE = INITIAL_OPERATION", "[SOURCE] 3", "ID = 3", "NAME = first",
                    "TYPE = OPERATION", "STABILITY PATH = -2147483648,2", "STABILITY PATH = -1",
                    "[DESTINATION] 4", "TRANSITION PATH = 5,-2147483648", "TRANSITION PATH = 6",
                    "[END DESTINATION] 4", "[END SOURCE] 3", "[END MODUL] 0"});
    ASSERT_TRUE(model.graph.ReadInterface(knPRAP));
    TNetDataFieldGraph& g = model.graph;
    // Of the two stability paths, the one holding the bad entry is gone and the other moves to the
    // front. The same happens to the transition paths, where 6 remains.
    EXPECT_EQ(Paths(g.GetobjStability(0, 0)), "-1");
    // Returns the condition number without its sign: the first path is -1 and the answer is 1.
    EXPECT_EQ(g.FirstOpInFirstStabiltyPath(0, 0), 1);
    EXPECT_EQ(Paths(g.foundDestinations(0, 3, 4)), "6");
    EXPECT_TRUE(model.Said(flError, "[ERROR] Path entry -2147483648 of Operation 3 in Modul 0 is "
                                    "no condition number: the path is not read"));
}

// Damaged input has to pass through reading, writing and the cycle search without an exception.
// The return values are not checked, so a fixture may be refused or partly read.
TEST(NetDataFieldGraph, MalformedFixturesGiveClearErrors) {
    const char* cases[] = {"missing_equals.mtx", "truncated.mtx", "huge_numbers.mtx",
                           "empty_lines.mtx", "prefix_numbers.mtx"};
    for (const char* name : cases) {
        SCOPED_TRACE(name);
        Model model(knPRAP, name);
        EXPECT_NO_THROW(model.graph.ReadDataFieldGraph(flRedraw));
        EXPECT_NO_THROW(model.graph.WriteDataFieldGraph());
        TGraphFlags flag = flClear;
        EXPECT_NO_THROW(model.graph.GetCycles(0, flag));
    }
    // The models of the loop are gone by now, so the fixture is read again to look at the message
    // it causes.
    Model model(knPRAP, "missing_equals.mtx");
    model.graph.ReadDataFieldGraph(flRedraw);
    EXPECT_TRUE(model.SaidStartingWith("\"NAME\" Reading Error: Position="));
}

// The NAME line of a module header is looked up when writing: it comes from the launch operation
// if the module has one with that ID, otherwise from the header field itself.
TEST(NetDataFieldGraph, ModuleHeaderIsWrittenFromTheLaunchOperation) {
    Model model(knPRAP, "two_modules.mtx");
    ASSERT_TRUE(model.graph.ReadInterface(knPRAP));
    // Renaming operation 1 alone is enough to change the header of module 0 below, without
    // touching the module's own field.
    model.graph.GetobjOperationByID(0, 1)->Field().SetName("Fill tank");
    TInterField launch;
    launch.SetID(2);
    launch.SetName("whatever");
    launch.SetFieldType(ft_Initial_Operation);
    // The launch field is accepted with gntInitialOperation but refused with gntOperation, so the
    // kind passed in matters as well as the field's type.
    EXPECT_FALSE(model.graph.SetOperationAdjective(0, 0, gntOperation, launch));
    ASSERT_TRUE(model.graph.SetOperationAdjective(1, 0, gntInitialOperation, launch));
    ASSERT_TRUE(model.graph.WriteInterface(knPetri));  // the argument is not consulted
    EXPECT_EQ(model.graph[0], "VERSION = 1.1.1.0");
    EXPECT_EQ(model.graph[1], "NETKIND = ZUVI-ZEZ");
    const int m0 = model.graph.LineOfSection("[MODUL] 0");
    // Offsets from the section line: ID is at +1 and NAME at +2.
    EXPECT_EQ(model.graph[m0 + 2], "NAME = Fill tank");
    const int m1 = model.graph.LineOfSection("[MODUL] 1");
    EXPECT_EQ(model.graph[m1 + 1], "ID = 2");
    EXPECT_EQ(model.graph[m1 + 2], "NAME = whatever");  // no operation 2 in module 1

    // A module without launch operation is written as INITIAL_OPERATION.
    Model plain(knPRAP, "prap_example.mtx");
    ASSERT_TRUE(plain.graph.ReadInterface(knPRAP));
    plain.graph.GetobjModulByIndx(0)->SetFieldType(ft_not_specified);
    ASSERT_TRUE(plain.graph.WriteDataFieldGraph());
    EXPECT_EQ(plain.graph[6], "TYPE = INITIAL_OPERATION");
    EXPECT_EQ(plain.graph[5], "NAME = ");
}

// A Petri net stores places per transition instead of paths per operation. Writing it leaves out
// the version line and the module's own field, so a second read returns the net but not the
// module's ID.
TEST(NetDataFieldGraph, PetriNetKeepsStepsTransitionsAndPlaces) {
    Model model(knPetri);
    std::vector<std::string> notified;
    model.graph.OnModulNotification = [&](TGraphFlags, const std::string& s) {
        notified.push_back(s);
    };
    model.SetLines({"VERSION = 1.1.1.0", "NETKIND = PETRI-NET", "[MODUL] 0", "ID = 9",
                    "NAME = Module", "TYPE = START", "[STEP] 0", "ID = 1", "NAME = Start",
                    "TYPE = START", "ID = 2", "NAME = Run", "TYPE = STEP", "[END STEP] 0",
                    "[TRANSITION] 3", "ID = 3", "NAME = T3", "TYPE = STEP", "[PRE PLACES] 3",
                    "ID = 1", "NAME = Start", "TYPE = START", "[END PRE] 3", "[POST PLACES] 3",
                    "ID = 2", "NAME = Run", "TYPE = STEP", "[END POST] 3", "[END TRANSITION] 3",
                    "[END MODUL] 0"});
    ASSERT_TRUE(model.graph.ReadDataFieldGraph(flRedraw));
    // The module notification carries the module ID from the script, 9, and not the section number
    // 0.
    EXPECT_EQ(notified, std::vector<std::string>{"9"});
    TNetDataFieldGraph& g = model.graph;
    EXPECT_EQ(g.GetStartPlaceID(0)->ID(), 1);
    EXPECT_EQ(g.GetNrofPrePlaces(0, 0), 1);
    // Answers for 0, the index of the only transition, although that transition has the ID 3.
    // GeTInterFieldFromTransition, two lines further down, takes the ID.
    EXPECT_EQ(g.GetNrofPostPlacesByID(0, 0), 1);
    EXPECT_EQ(g.GeTInterField(0, 0, gntPostPlace, 0)->Name(), "Run");
    EXPECT_EQ(g.GeTInterFieldFromTransition(0, 3)->Name(), "T3");
    // Operations and conditions belong to the other net kind, so there is no highest ID and the
    // answer is -1.
    EXPECT_EQ(g.GetMaxAncestorID(0, gntCondition), -1);
    EXPECT_EQ(g.GetMaxAncestorID(0, gntOperation), -1);

    ASSERT_TRUE(g.WriteDataFieldGraph());
    EXPECT_EQ(g[0], "[MODUL] 0");
    EXPECT_EQ(g[1], "[STEP] 0");
    EXPECT_EQ(g.LineOfSection("VERSION = 1.1.1.0"), -1);
    ASSERT_TRUE(g.ReadInterface(knPetri));
    EXPECT_EQ(g.GetobjModulByIndx(0)->ID(), -1);  // module header not written
    EXPECT_EQ(g.GetNrofSteps(0), 2);
    ASSERT_EQ(g.GetNrofTransition(0), 1);
    // Names are found regardless of case: "start" finds "Start". The next lookup goes by ID
    // instead.
    EXPECT_EQ(g.GetobjTransitionByIndx(0, 0)->PrePlaces->find("start")->ID(), 1);
    EXPECT_EQ(g.GetobjTransitionByIndx(0, 0)->PostPlaces->find(std::int32_t{2})->Name(), "Run");
}

TEST(NetDataFieldGraph, QueriesOfAPrapModel) {
    Model model(knPRAP, "two_modules.mtx");
    ASSERT_TRUE(model.graph.ReadInterface(knPRAP));
    TNetDataFieldGraph& g = model.graph;
    // Highest ID of the given kind in the module; a kind that this net does not have gives -1, as
    // for gntStep.
    EXPECT_EQ(g.GetMaxAncestorID(0, gntOperation), 2);
    EXPECT_EQ(g.GetMaxAncestorID(0, gntCondition), 2);
    EXPECT_EQ(g.GetMaxAncestorID(0, gntStep), -1);
    EXPECT_EQ(g.GetobjOperationIndx(1, 6), 1);
    EXPECT_EQ(g.GetobjOperationIndx(1, 7), -1);
    EXPECT_EQ(g.FirstOpInFirstStabiltyPath(1, 0), 3);
    EXPECT_EQ(g.GetAllOperationAsList(1)->GetValuesAsString(), "5,6");
    EXPECT_EQ(g.GetALLExecutablesAsList(0)->GetIntegerList(1)->GetValuesAsString(), "13");
    EXPECT_EQ(g.GeTInterField(0, 1, gntOperation, 0)->Name(), "Drain");
    EXPECT_EQ(g.GeTInterField(0, 0, gntCondition, 1)->Name(), "Level high");
    EXPECT_EQ(g.GeTInterField(1, 0, gntInitialOperation, 0)->ID(), -1);
    // A node kind this query does not serve gives null, so callers have to check the pointer
    // before using it.
    EXPECT_EQ(g.GeTInterField(0, 0, gntModul, 0), nullptr);
    EXPECT_EQ(g.GeTInterFieldFromTransition(1, 6)->Name(), "Cool");

    // Missing modules and indexes give nothing.
    EXPECT_EQ(g.GetobjModulByIndx(2), nullptr);
    EXPECT_EQ(g.GetNrofSteps(-1), 0);
    EXPECT_EQ(g.GetobjOperationByIndx(0, 2), nullptr);
    EXPECT_EQ(g.GetAllOperationAsList(5), nullptr);
    EXPECT_EQ(g.GetobjStability(0, 9), nullptr);

    // One row per node kind, asked for operation 1 of module 0. A row fills the list or the paths,
    // never both, and gntStep fills neither. The last field is the value expected in d after the
    // call.
    struct Case {
        TGraphicNodeType kind;
        std::int32_t d;
        std::string list;
        std::string paths;
        std::int32_t dAfter;
    } cases[] = {
        {gntOccupancy, 0, "11,12", "", 0},
        {gntStabilityPath, 0, "", "1", 0},
        {gntTransitionPath, 0, "", "2", 2},
        {gntTransitionPath, 1, "", "", 1},
        {gntEqual, 0, "1,2", "", 0},
        {gntAllConditions, 0, "1,2", "", 0},
        {gntFirstCondition, 0, "1", "", 0},
        {gntStep, 0, "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(StrGraphicNodeType[c.kind]);
        // The call may write to d, so it gets a copy. For gntTransitionPath it changes 0 to 2 when
        // a path is found and leaves 1 as it is when there is none.
        std::int32_t d = c.d;
        auto raw = g.GetRawDataList(0, 1, c.kind, d);
        EXPECT_EQ(TIntegerList::GetOnlyValuesAsString(raw.List), c.list);
        EXPECT_EQ(Paths(raw.Paths), c.paths);
        EXPECT_EQ(d, c.dAfter);
    }
    std::int32_t d = 0;
    auto all = g.GetRawDataList(1, 5, gntAllConditions, d);
    // Condition numbers come without sign and without repeats: the paths 4 and -3,4 from operation
    // 5 to 6 add just 3 and 4.
    EXPECT_EQ(TIntegerList::GetOnlyValuesAsString(all.List), "3,4");

    // Takes one variable out of the executables; the operation and its other variable stay.
    g.ResetExecutableInOperations(0, 12);
    EXPECT_EQ(g.GetExecutablesByOpID(0, 1)->GetValuesAsString(), "11");

    // Clearing the lines, also by assigning new ones, empties the modules.
    g.Assign(TStringList());
    EXPECT_EQ(g.GetNrofModuls(), 0);
    ASSERT_TRUE(model.graph.ReadInterface(knPRAP));
    g.ClearInterfaceOnly();
    EXPECT_EQ(g.GetNrofModuls(), 0);
}

TEST(NetDataFieldGraph, ObjectListsAndDictionaries) {
    TInterField field;
    field.SetID(4);
    field.SetName("Op");
    TCustomObjectList list;
    // Add returns the new index, or -1 when an operation with that ID is already in the list.
    // Transitions are not checked this way: two with ID 4 are both accepted.
    EXPECT_EQ(list.Add(std::make_unique<TNetOperation>(field)), 0);
    EXPECT_EQ(list.Add(std::make_unique<TNetOperation>(field)), -1);
    EXPECT_EQ(list.Add(std::make_unique<TTransition>(field)), 1);
    EXPECT_EQ(list.Add(std::make_unique<TTransition>(field)), 2);
    EXPECT_EQ(list.findIndxByKey(knPRAP, 4), 0);
    EXPECT_EQ(list.findIndxByKey(knPetri, 4), -1);
    // The typed getters return null when the entry at that index is of the other type, so a mixed
    // list can be walked with them.
    EXPECT_EQ(list.GetNetOperation(1), nullptr);
    EXPECT_NE(list.GetTransition(1), nullptr);
    // A field ID changed after adding is still found.
    list.GetNetOperation(0)->Field().SetID(8);
    EXPECT_EQ(list.findIndxByKey(knPRAP, 8), 0);
    EXPECT_EQ(list.findIndxByKey(knPRAP, 4), -1);

    // IDs changed by SetID or Copy: the first operation (list order) with
    // the ID answers, and adding checks the IDs as they are now.
    TCustomObjectList ops;
    for (std::int32_t id : {4, 5, 6}) {
        field.SetID(id);
        ASSERT_GE(ops.Add(std::make_unique<TNetOperation>(field)), 0);
    }
    // The list now holds the IDs 4, 5 and 4. A search for 4 gives the first, index 0, and 6 is no
    // longer found.
    field.SetID(4);
    ops.GetNetOperation(2)->Field().Copy(field);
    EXPECT_EQ(ops.findIndxByKey(knPRAP, 4), 0);
    EXPECT_EQ(ops.findIndxByKey(knPRAP, 6), -1);
    // With the IDs now 7, 5 and 4, a search for 4 moves on to index 2. Adding 4 or 7 is refused,
    // while 6 has become free again and gets index 3.
    ops.GetNetOperation(0)->Field().SetID(7);
    EXPECT_EQ(ops.findIndxByKey(knPRAP, 4), 2);
    EXPECT_EQ(ops.Add(std::make_unique<TNetOperation>(field)), -1);
    field.SetID(6);
    EXPECT_EQ(ops.Add(std::make_unique<TNetOperation>(field)), 3);
    field.SetID(7);
    EXPECT_EQ(ops.Add(std::make_unique<TNetOperation>(field)), -1);
    field.SetID(4);

    TNetDict dict;
    field.SetFieldType(ft_step);
    // The dictionary holds one field per ID: the second Add replaces the first, so the count stays
    // 1 and the new name is found.
    dict.Add(std::make_unique<TInterField>(field));
    field.SetName("Replaced");
    dict.Add(std::make_unique<TInterField>(field));
    ASSERT_EQ(dict.Count(), 1);
    EXPECT_EQ(dict.find(std::int32_t{4})->Name(), "Replaced");
    EXPECT_EQ(dict.find(ft_step)->ID(), 4);
    EXPECT_EQ(dict.find(ft_start), nullptr);
    EXPECT_EQ(dict.find("REPLACED")->ID(), 4);
    EXPECT_EQ(dict.GeTInterField(1), nullptr);

    TModuls modul(knPRAP, field);
    TIntListList classes;
    // Copying a null list still appends an entry, which gives the count of 1 checked at the end.
    classes.CopyIntList(nullptr);
    modul.AddEquivalence(classes);
    modul.AddEquivalence(*modul.Equivalences);  // replacing by itself keeps them
    EXPECT_EQ(modul.Equivalences->Count(), 1);
}

}  // namespace
}  // namespace zelk
