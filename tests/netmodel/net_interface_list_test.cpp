/*
 * Exercises TNetInterfaceList, a net script held as text lines, on fixture scripts and on lists
 * built with Add. ReadAll asks for counts, turns positions into node numbers and uses those
 * numbers to fetch fields and raw data; Describe and Joined flatten the answers so that one string
 * comparison covers a whole script. Other tests pin line searches and their ranges, the lines
 * written for fields and raw data, the check trailer, and the state with its handlers. Positions
 * and node numbers are kept apart throughout, and -1 is the usual answer for one that does not
 * exist.
 */
#include "netmodel/net_interface_list.h"
#include "netmodel/script_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace zelk {
namespace {

using namespace zelk::fixtures;

// Order is ID, name, type, condition ID, condition state, source. A null field gives "nil", which
// keeps it apart from a field that exists with nothing read into it: that one prints
// "-1|||-1|FALSE|nsoNotSpecified".
std::string Describe(const TInterField* field) {
    if (!field) return "nil";
    return field->GetIDAsString() + "|" + field->Name() + "|" + StrFieldTypes[field->FieldType()] +
           "|" + field->GetCondIdAsString() + "|" + field->GetCondStateAsString() + "|" +
           field->GetSOURCEAsStr();
}

// The values of a raw-data list joined by ";", "nil" for no list.
std::string Joined(const TStringList* list) {
    if (!list) return "nil";
    std::string out;
    // The separator is added only once there is text, so an empty list gives "" and not "nil". In
    // the expected strings " X S" therefore means two lists that exist and are empty, while "Enil"
    // means no list came back.
    for (const auto& line : *list) out += (out.empty() ? "" : ";") + line;
    return out;
}

// Everything a reader of a PRAP script asks, in the order the model asks it.
std::string ReadAll(TNetInterfaceList& list) {
    std::string out;
    // Modules are counted from 0, but conditions, operations and destinations from 1, which is why
    // the inner loops run up to and including their count.
    for (int i = 0; i < list.GetNumOfPetriNets(); ++i) {
        // The position i is not the module number: in prefix_numbers.mtx position 0 holds module
        // 12 and position 1 holds module 1. The calls below take the number m. A number of -1 is
        // passed on as it is, so such a module shows up as "M-1:nil".
        const std::int32_t m = list.ModulAdressNumber(i);
        out += "M" + std::to_string(m) + ":" + Describe(list.ReadInterfaceField(m, 0, gntModul, 0).get());
        for (int k = 1; k <= list.GetNumofConditions(m); ++k)
            out += " C" + Describe(list.ReadInterfaceField(m, 0, gntCondition, k).get());
        for (int j = 1; j <= list.GetNumofOperation(m); ++j) {
            // Likewise j is a position and n the operation's number; the raw data and the
            // destinations are looked up by n.
            const std::int32_t n = list.OperationAdressNumber(m, j);
            out += " O" + std::to_string(n) + ":" +
                   Describe(list.ReadInterfaceField(m, n, gntOperation, 1).get());
            // X marks the occupancy, S the stability path, D a destination number with its
            // transition path, and E the equal lines of the module. "X3,4 S1 D1:-1" is thus
            // occupancy 3,4, stability path 1 and path -1 to destination 1.
            out += " X" + Joined(list.ReadRawData(m, n, 0, gntOccupancy).get());
            out += " S" + Joined(list.ReadRawData(m, n, 0, gntStabilityPath).get());
            for (int k = 1; k <= list.GetNumofDestination(m, n); ++k) {
                const std::int32_t d = list.DestinationAdressNumber(m, n, k);
                out += " D" + std::to_string(d) + ":" +
                       Joined(list.ReadRawData(m, n, d, gntTransitionPath).get());
            }
        }
        out += " E" + Joined(list.ReadRawData(m, 0, 0, gntEqual).get()) + ";";
    }
    return out;
}

TEST(NetInterfaceListTest, ReadsTheExampleScript) {
    Script s("prap_example.mtx");
    auto& l = s.list;
    EXPECT_EQ(l.GetNetKind(), knPRAP);
    EXPECT_EQ(l.GetNumOfPetriNets(), 1);
    EXPECT_EQ(ReadAll(l),
              "M0:-1||INITIAL_OPERATION|-1|FALSE|nsoNotSpecified"
              " C1|PV Nr. 1|CONDITION|-1|FALSE|nsoNotSpecified"
              " C2|PV Nr. 2|CONDITION|-1|FALSE|nsoNotSpecified"
              " O0:0|Op Nr. 10000|OPERATION|-1|FALSE|nsoNotSpecified X S D1:1"
              " O1:1|Op Nr. 10001|OPERATION|-1|FALSE|nsoNotSpecified X S2 D0:-2 E;");
    // The script has two operations and one module. Operation positions start at 1, so 3 is the
    // first one past the end; module positions start at 0, so there it is 1.
    EXPECT_EQ(l.OperationAdressNumber(0, 3), -1);
    EXPECT_EQ(l.ModulAdressNumber(1), -1);
    EXPECT_TRUE(l.GetNetChecked());
    EXPECT_TRUE(s.messages.empty());

    auto field = l.ReadInterfaceField(0, 1, gntOperation, 1);
    // The position text joins the module and the second argument, not the index: condition 3 read
    // with (0, 0) in the next test reports "0:0".
    EXPECT_EQ(field->CurrentPos(), "0:1");
    EXPECT_EQ(field->NodeType(), gntOperation);
}

TEST(NetInterfaceListTest, RawDataOfUnknownKindsAndSections) {
    Script s("prap_example.mtx");
    // A kind without raw data and an unknown module both give null.
    EXPECT_EQ(s.list.ReadRawData(0, 1, 0, gntModul), nullptr);
    EXPECT_EQ(s.list.ReadRawData(5, 1, 0, gntOccupancy), nullptr);
    // An unknown operation inside an existing module gives an empty list instead of null, so a
    // caller has to handle both answers.
    auto missing = s.list.ReadRawData(0, 7, 0, gntStabilityPath);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->Count(), 0);
    EXPECT_EQ(s.list.ReadInterfaceField(0, 0, gntEdge, 1), nullptr);
    EXPECT_EQ(s.list.ReadInterfaceField(3, 0, gntModul, 0), nullptr);
    // A missing entry leaves the field with its defaults and its position.
    auto field = s.list.ReadInterfaceField(0, 0, gntCondition, 3);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(Describe(field.get()), "-1|||-1|FALSE|nsoNotSpecified");
    EXPECT_EQ(field->CurrentPos(), "0:0");
}

// Section and ID searches match whole lines: module 12 stands before module 1,
// operation 10 before operation 1, "ID = 10" before "ID = 1".
TEST(NetInterfaceListTest, SectionsAndIdsMatchWholeLines) {
    Script s("prefix_numbers.mtx");
    auto& l = s.list;
    EXPECT_EQ(ReadAll(l),
              "M12:10|Launch of twelve|INITIAL_OPERATION|-1|FALSE|nsoNotSpecified"
              " C10|PV ten|CONDITION|-1|FALSE|nsoNotSpecified"
              " O10:10|Op ten|OPERATION|1|TRUE|nsoNotSpecified X7 S D11:10 D1:-10 E;"
              "M1:1|Launch of one|INITIAL_OPERATION|-1|FALSE|nsoNotSpecified"
              " C1|PV one|CONDITION|-1|FALSE|nsoNotSpecified"
              " O1:1|Op one|OPERATION|-1|FALSE|nsoNotSpecified X3,4 S1 D1:-1 E;");

    // The first four rows would count too much if module 1 were taken for module 12. "[MODUL] 1"
    // as a whole line stands at 27, while the containment search stops at 3, where "[MODUL] 12"
    // contains the text. With the range 0 to 23 the search for "ID = 1" fails because its first
    // whole line is 28.
    const struct {
        const char* what;
        int got;
        int want;
    } cases[] = {
        {"operations of module 1", l.GetNumofOperation(1), 1},
        {"conditions of module 1", l.GetNumofConditions(1), 1},
        {"destinations of op 1 in module 1", l.GetNumofDestination(1, 1), 1},
        {"destinations of op 10 in module 12", l.GetNumofDestination(12, 10), 2},
        {"destination 1 of op 1 in module 1", l.DestinationAdressNumber(1, 1, 1), 1},
        {"op 1 is not in module 12", l.GetNumofDestination(12, 1), 0},
        {"line of [MODUL] 1", l.LineOfSection("[MODUL] 1"), 27},
        {"line of ID = 1", l.LineOfSection("ID = 1"), 28},
        {"ID line of field 1", l.LineOfSection("ID = 1", 0, 23), -1},
        {"containment still finds [MODUL] 12", l.LineOfStr("[MODUL] 1"), 3},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;

    auto field = l.FindField(1);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Name(), "Launch of one");
    EXPECT_EQ(l.FindField(99), nullptr);
}

// A block without CONDID keeps -1 even when a later block has one; a NAME
// holding other keys is read as the name only.
TEST(NetInterfaceListTest, FieldReadsStayInsideTheirBlock) {
    Script s("in_block.mtx");
    auto& l = s.list;
    EXPECT_EQ(l.GetNetKind(), knPetri);
    EXPECT_EQ(l.GetNumofSteps(0), 2);
    // Steps are picked by the index in the last argument, with 0 as the second argument. The name
    // contains "CONDID = 9", yet the condition ID stays -1.
    EXPECT_EQ(Describe(l.ReadInterfaceField(0, 0, gntStep, 1).get()),
              "1|Plain TYPE = STEP CONDID = 9|STEP|-1|FALSE|nsoNotSpecified");
    EXPECT_EQ(Describe(l.ReadInterfaceField(0, 0, gntStep, 2).get()),
              "2|Guarded|STEP|7|TRUE|nsoTemplateComponent");
    EXPECT_EQ(Describe(l.ReadInterfaceField(0, 0, gntModul, 0).get()),
              "0|Module|START|-1|FALSE|nsoNotSpecified");
    // A transition is picked by its number in the second argument, and the index is 0. That
    // number, 3, is what TransitionAdressNumber gives for position 1. The type printed comes from
    // the field block, so it can read STEP here.
    EXPECT_EQ(Describe(l.ReadInterfaceField(0, 3, gntTransition, 0).get()),
              "3|T3|STEP|-1|FALSE|nsoNotSpecified");
    EXPECT_EQ(l.TransitionAdressNumber(0, 1), 3);
    EXPECT_EQ(l.GetNumofPrePlaces(0, 3), 1);
    EXPECT_EQ(l.GetNumofPostPlaces(0, 3), 2);
    EXPECT_EQ(Describe(l.ReadInterfaceField(0, 3, gntPostPlace, 2).get()),
              "4|Other|STEP|-1|FALSE|nsoNotSpecified");
    EXPECT_TRUE(l.ExistPrePlace(0, 3));
    EXPECT_FALSE(l.ExistPostPlace(0, 4));

    // A search that starts inside a block reads that block.
    TInterField field;
    const int last = l.SetField(field, l.LineOfSection("NAME = Guarded"));
    EXPECT_EQ(field.ID(), 2);
    // The result is the line of the last key that belongs to the block, not the line after it. A
    // caller that wants to go on reading starts one further.
    EXPECT_EQ(last, l.LineOfSection("[SOURCE] = nsoTemplateComponent"));
    EXPECT_EQ(l.FindField("Other")->ID(), 4);
    EXPECT_EQ(l.FindField(ft_start)->Name(), "Module");
}

TEST(NetInterfaceListTest, MalformedScriptsGiveClearErrors) {
    // Each row has the fixture, the flattened reading and the messages that must turn up. In
    // huge_numbers.mtx a module and an operation read as -1 and the walk still goes on to the next
    // ones. The value 99999999999 survives in the occupancy because raw data is handed back as
    // text.
    const struct {
        const char* fixture;
        const char* read;
        std::vector<std::string> errors;
    } cases[] = {
        {"truncated.mtx", "M0:nil Enil;", {}},
        {"missing_equals.mtx",
         "M0:-1|||-1|FALSE|nsoNotSpecified O0:0|||-1|FALSE|nsoNotSpecified X S E;",
         {"\"NAME\" Reading Error: Position=12 Net Error!"}},
        {"huge_numbers.mtx",
         "M-1:nil Enil;M0:-1|||-1|FALSE|nsoNotSpecified O-1:-1|||-1|FALSE|nsoNotSpecified X S"
         " O2:2|Op two|OPERATION|-1|FALSE|nsoNotSpecified X1,99999999999 S D-1: E;",
         {"\"ID\" Reading Error: Position=8 Net Error!"}},
        {"empty_lines.mtx",
         "M0:-1||INITIAL_OPERATION|-1|FALSE|nsoNotSpecified"
         " C1|PV Nr. 1|CONDITION|-1|FALSE|nsoNotSpecified"
         " O0:0|Op Nr. 10000|OPERATION|-1|FALSE|nsoNotSpecified X S1 D0: E;",
         {}},
    };
    for (const auto& c : cases) {
        Script s(c.fixture);
        // The messages are looked up after ReadAll has walked the whole script, so whatever its
        // reads reported has been collected by then.
        EXPECT_EQ(ReadAll(s.list), c.read) << c.fixture;
        for (const auto& e : c.errors) EXPECT_TRUE(s.Said(e)) << c.fixture << ": " << e;
        // Messages beyond the listed ones are allowed, as long as they are errors.
        for (const auto& m : s.messages) EXPECT_EQ(m.kind, flError) << m.text;
    }
}

TEST(NetInterfaceListTest, TruncatedScriptCountsNothingUnbounded) {
    Script s("truncated.mtx");
    auto& l = s.list;
    EXPECT_EQ(l.GetNumOfPetriNets(), 1);
    EXPECT_EQ(l.ModulAdressNumber(0), 0);
    // The module's number 0 is still found, but both counts are 0 and the field is null. A valid
    // module number is therefore no proof that there is a field to read.
    EXPECT_EQ(l.GetNumofOperation(0), 0);
    EXPECT_EQ(l.GetNumofConditions(0), 0);
    EXPECT_EQ(l.ReadInterfaceField(0, 0, gntModul, 0), nullptr);
    EXPECT_FALSE(l.GetNetChecked());
    // Reading past the end of the script stops with an error.
    TInterField field;
    EXPECT_EQ(l.SetField(field, l.Count() - 1), -1);
    EXPECT_EQ(l.SetField(field, 1000), -1);
    EXPECT_EQ(l.SetField(field, -5), l.LineOfSection("TYPE = INITIAL_OPERATION"));
}

TEST(NetInterfaceListTest, LineSearchRanges) {
    TNetInterfaceList l;
    l.Add("[MODUL] 0");
    EXPECT_EQ(l.LineOfStr("[MODUL]"), -1);  // a one-line script has no range
    l.Add("ID = 4");
    l.Add("NAME = x");
    const struct {
        int from, to;
        const char* text;
        int want;
    } cases[] = {
        {0, 0, "[MODUL]", -1},   {0, -1, "[MODUL]", -1}, {-3, 1, "[MODUL]", 0},
        {1, 0, "ID", -1},        {0, 99, "NAME", 2},     {1, 2, "MODUL", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(l.LineOfStr(c.from, c.to, c.text), c.want) << c.from << ".." << c.to << " " << c.text;
    EXPECT_EQ(l.LineOfEqualStr(0, 2, "ID = 4"), 1);
    EXPECT_EQ(l.LineOfEqualStr(0, 2, "ID = "), -1);
    EXPECT_EQ(l.GetNextKeyPosition("ID", 0), 1);
    EXPECT_EQ(l.GetNextKeyPosition("NAME", 0), -1);  // the last line is never searched
    EXPECT_EQ(l.GetNextKeyPosition("", 0), -1);
    EXPECT_EQ(l.GetNextKeyPosition("ID", -1), -1);

    int from = 0, to = 2;
    EXPECT_EQ(l.GetValues(from, to, "NAME"), "x");
    EXPECT_EQ(from, 3);
    // Nothing is left between 3 and 2, so the value is empty, yet the start still moves on to 4.
    // An unchanged start is no sign of a miss.
    EXPECT_EQ(l.GetValues(from, to, "NAME"), "");
    EXPECT_EQ(from, 4);
}

TEST(NetInterfaceListTest, NetCheckTrailer) {
    // Setting the flag has to work on a trailer in any condition. A missing one is appended as two
    // lines; a header without a value line gets one directly below it, even when another section
    // follows; an existing value is overwritten, not added a second time. Without "Value = True"
    // the script counts as not checked.
    const struct {
        std::vector<std::string> lines;
        bool checked;
        bool set;
        std::vector<std::string> after;
    } cases[] = {
        {{"[END MODUL] 0"}, false, true, {"[END MODUL] 0", "[NetCheck]", "Value = True"}},
        {{"[NetCheck]"}, false, true, {"[NetCheck]", "Value = True"}},
        {{"[NetCheck]", "Value = False"}, false, true, {"[NetCheck]", "Value = True"}},
        {{"[NetCheck]", "Value = True"}, true, false, {"[NetCheck]", "Value = False"}},
        {{"[NetCheck]", "[MODUL] 0"}, false, false, {"[NetCheck]", "Value = False", "[MODUL] 0"}},
    };
    for (const auto& c : cases) {
        TNetInterfaceList l;
        for (const auto& line : c.lines) l.Add(line);
        EXPECT_EQ(l.GetNetChecked(), c.checked) << c.lines.back();
        l.SetNetChecked(c.set);
        // Comparing the whole list also shows that the other lines kept their place.
        EXPECT_EQ(l.Lines().Lines(), c.after);
        EXPECT_EQ(l.GetNetChecked(), c.set);
    }
}

TEST(NetInterfaceListTest, NetCheckSurvivesSaveAndLoad) {
    Script s("prap_example.mtx");
    s.list.SetNetChecked(false);
    const std::string file = ::testing::TempDir() + "net_check.mtx";
    s.list.SaveToFile(file);
    TNetInterfaceList back;
    back.LoadFromFile(file);
    std::remove(file.c_str());
    // A list without the trailer reads as unchecked too, so this alone would not show that the
    // file was loaded. The count and the last line below do.
    EXPECT_FALSE(back.GetNetChecked());
    EXPECT_EQ(back.Count(), s.list.Count());
    EXPECT_EQ(back.Strings(back.Count() - 1), "Value = False");
}

TEST(NetInterfaceListTest, FieldBlocks) {
    TInterField plain;
    plain.SetID(3);
    plain.SetFieldType(ft_Operation);
    TInterField full;
    full.SetID(4);
    full.SetName("Valve");
    full.SetFieldType(ft_Condition);
    full.SetCondID(2);
    full.SetCondState(true);
    full.SetSOURCE(nsoEquipmentParameter);
    // The condition lines and the source line are left out for a field that has none of them set,
    // but an empty name still writes its "NAME = " line. That gives three lines for the plain
    // field and six for the full one.
    EXPECT_EQ(TNetInterfaceList::FieldLines(plain, true),
              (std::vector<std::string>{"ID = 3", "NAME = ", "TYPE = OPERATION"}));
    EXPECT_EQ(TNetInterfaceList::FieldLines(full, true),
              (std::vector<std::string>{"ID = 4", "NAME = Valve", "TYPE = CONDITION", "CONDID = 2",
                                        "CONDSTATE = TRUE", "[SOURCE] = nsoEquipmentParameter"}));

    // The net kind line decides how much of a field is written. The script starts with one line: a
    // Petri net adds all six lines (1 + 6 = 7), the other kind the first three (1 + 3 = 4), and an
    // unknown kind adds nothing although AddField still returns true.
    const struct {
        const char* netKind;
        int lines;
    } kinds[] = {{"NETKIND = PETRI-NET", 7}, {"NETKIND = ZUVI-ZEZ", 4}, {"VERSION = 1", 1}};
    for (const auto& k : kinds) {
        TNetInterfaceList l;
        l.Add(k.netKind);
        EXPECT_TRUE(l.AddField(full));
        EXPECT_EQ(l.Count(), k.lines) << k.netKind;
    }

    TNetInterfaceList l;
    l.Add("[STEP] 0");
    l.Add("[END STEP] 0");
    int pos = 1;
    // The position is updated to the last line written: six lines from 1 on end at 6, and the end
    // mark moves from 1 to 7.
    EXPECT_TRUE(l.InsertFieldAtPos(pos, full));
    EXPECT_EQ(pos, 6);
    EXPECT_EQ(l.Strings(7), "[END STEP] 0");
    pos = 99;  // beyond the end: appended
    l.InsertFieldAtPos(pos, plain);
    EXPECT_EQ(pos, l.Count() - 1);

    TInterField back;
    // Reading the block back returns 6, the same line the insertion reported.
    EXPECT_EQ(l.SetField(back, 1), 6);
    EXPECT_EQ(Describe(&back), "4|Valve|CONDITION|2|TRUE|nsoEquipmentParameter");
    // Steps are counted by section, not by type: the CONDITION block between the two marks is the
    // one step, and the block appended after the end mark is left out.
    EXPECT_EQ(l.GetNumofSteps(0), 1);
}

TEST(NetInterfaceListTest, WriteRawDataReplacesLinesInsideTheSection) {
    Script s("prap_example.mtx");
    auto& l = s.list;
    TIntListList stability;
    auto a = std::make_unique<TIntegerList>();
    a->Add(1);
    a->Add(-2);
    // The outer list takes ownership, so the pointer is null after the move and must not be used
    // again.
    stability.Add(std::move(a));
    // The empty inner list writes no line of its own; otherwise the joined text below would end in
    // ";".
    stability.Add(std::make_unique<TIntegerList>());
    EXPECT_TRUE(l.WriteRawData(0, 1, gntStabilityPath, &stability));
    // Operation 0 had no stability path while operation 1 had "2". Both must end up with the same
    // single line, so a write has to insert as well as replace.
    EXPECT_TRUE(l.WriteRawData(0, 0, gntStabilityPath, &stability));
    EXPECT_TRUE(l.WriteRawData(0, 0, gntOccupancy, &stability));
    EXPECT_TRUE(l.WriteRawData(0, 1, gntTransitionPath, &stability, 0));
    EXPECT_TRUE(l.WriteRawData(0, 0, gntEqual, &stability));
    // The refusals are a null list, an unknown operation, an unknown destination and a kind
    // without raw data. Reading from an unknown operation gives an empty list, but writing to one
    // fails.
    EXPECT_FALSE(l.WriteRawData(0, 1, gntEqual, nullptr));
    EXPECT_FALSE(l.WriteRawData(0, 9, gntOccupancy, &stability));
    EXPECT_FALSE(l.WriteRawData(0, 1, gntTransitionPath, &stability, 5));
    EXPECT_FALSE(l.WriteRawData(0, 1, gntModul, &stability));

    EXPECT_EQ(Joined(l.ReadRawData(0, 1, 0, gntStabilityPath).get()), "1,-2");
    EXPECT_EQ(Joined(l.ReadRawData(0, 0, 0, gntStabilityPath).get()), "1,-2");
    EXPECT_EQ(Joined(l.ReadRawData(0, 0, 0, gntOccupancy).get()), "1,-2");
    EXPECT_EQ(Joined(l.ReadRawData(0, 1, 0, gntTransitionPath).get()), "1,-2");
    EXPECT_EQ(Joined(l.ReadRawData(0, 0, 0, gntEqual).get()), "1,-2");
    // The inserted lines must not break the structure around them: both operations are still
    // counted and the first one's field reads as before.
    EXPECT_EQ(l.GetNumofOperation(0), 2);
    EXPECT_EQ(Describe(l.ReadInterfaceField(0, 0, gntOperation, 1).get()),
              "0|Op Nr. 10000|OPERATION|-1|FALSE|nsoNotSpecified");
}

TEST(NetInterfaceListTest, StateAndHandlers) {
    TNetInterfaceList l;
    std::vector<std::pair<TNetInterfaceState, TNetInterfaceState>> seen;
    l.OnStateChange = [&](TNetInterfaceState s) { seen.push_back({s, l.State()}); };
    l.SetState(piDelete);
    EXPECT_EQ(l.State(), piDelete);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, piDelete);
    EXPECT_EQ(seen[0].second, piInactive);  // the handler sees the new state first

    const std::pair<TNetInterfaceState, const char*> texts[] = {
        {piInactive, "Inactive"}, {piChange, "Edit"},   {piUpDate, "Update"},
        {piDelete, "Delete"},     {piInsert, "Insert"}, {piOnline, ""}};
    for (const auto& [state, text] : texts) EXPECT_EQ(TNetInterfaceList::StateAsString(state), text);

    bool accept = false;
    // Without a handler the change is accepted, even though the flag came in as false. Once a
    // handler is set, its answer stands.
    l.DoOnDataChange(piChange, nullptr, accept);
    EXPECT_TRUE(accept);
    l.OnDataChange = [](TNetInterfaceState, TInterField*, bool& a) { a = false; };
    l.DoOnDataChange(piChange, nullptr, accept);
    EXPECT_FALSE(accept);

    // Reading a field switches to piChange without the state handler.
    l.Add("ID = 1");
    l.Add("NAME = a");
    l.Add("TYPE = STEP");
    TInterField field;
    seen.clear();
    l.SetField(field, 0);
    EXPECT_TRUE(seen.empty());
    // piDelete comes from the SetState call above, so the read leaves the state as it found it.
    EXPECT_EQ(l.State(), piDelete);
}

}  // namespace
}  // namespace zelk
