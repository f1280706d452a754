/*
 * Feeds net scripts to ReadPrapGraph and checks what it fills: the graph of source operations, the
 * equivalence relation and the launch operation number. The scripts come from fixture files, as
 * stored or with text replaced, or are empty. Small helpers flatten the filled objects into
 * strings and number lists, so one comparison covers both content and order. A call replaces the
 * graph but appends to the relation, which is why some tests pass in containers that already hold
 * entries. Without a launch operation the call throws, yet the graph and a launch number of -1 can
 * still be inspected afterwards.
 */
#include "netmodel/prap_export.h"

#include "script_fixture.h"
#include "shared/exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

using fixtures::DataFile;

TStringList Script(const std::string& fixture) {
    TStringList lines;
    lines.LoadFromFile(DataFile(fixture));
    return lines;
}

// The fixture's text with every listed replacement made.
TStringList Edited(const std::vector<std::pair<std::string, std::string>>& edits) {
    // The edits run in order on one text, each seeing the result of those before it. A search text
    // that does not occur changes nothing and gives no notice, so it must match the fixture
    // exactly, including the \r\n between lines.
    std::string text = Script("prap_handover.mtx").Text();
    for (const auto& [from, to] : edits) {
        // The search resumes behind the inserted text, so a replacement that contains its own
        // search text is not matched again.
        for (auto pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
            text.replace(pos, from.size(), to);
    }
    TStringList lines;
    lines.SetText(text);
    return lines;
}

// Brackets keep path borders visible: two paths -1 and 3 give "[-1][3]", one path holding both
// gives "[-1,3]". A null list gives the same empty string as a list without paths.
std::string BracketedPaths(const TPathList* paths) {
    std::string text;
    for (int i = 0; paths && i < paths->Count(); ++i)
        text += "[" + paths->GetPath(i)->GetValuesAsString() + "]";
    return text;
}

std::vector<std::int32_t> OpNrs(const TPrapSrcOpDict& graph) {
    std::vector<std::int32_t> numbers;
    for (int i = 0; i < graph.Count(); ++i) numbers.push_back(graph.GetSrcOpEntry(i)->OpNr);
    return numbers;
}

// Members keep their stored order, so "7,2" and "2,7" count as different classes.
std::vector<std::string> Classes(const TEquivalenceRelation& relation) {
    std::vector<std::string> classes;
    for (int i = 0; i < relation.Count(); ++i)
        classes.push_back(relation.GetItem(i)->GetValuesAsString());
    return classes;
}

TEST(PrapExport, HandsOverOperationsInScriptOrderWithLaunchAndStoredClasses) {
    TPrapSrcOpDict graph;
    TEquivalenceRelation relation;
    std::int32_t launch = 0;
    ReadPrapGraph(Script("prap_handover.mtx"), graph, relation, launch);

    EXPECT_EQ(launch, 5);
    // The numbers are not ascending, so a graph sorted by operation number would fail here.
    EXPECT_EQ(OpNrs(graph), (std::vector<std::int32_t>{5, 2, 7}));
    // The classes as stored in the script, not computed anew.
    EXPECT_EQ(Classes(relation), (std::vector<std::string>{"7,2", "5"}));

    struct Expected {
        std::int32_t op;
        const char* variables;
        const char* stability;
        std::vector<std::pair<std::int32_t, const char*>> destinations;
    };
    const Expected table[] = {
        {5, "101,102", "[1,-2]", {{2, "[-1][3]"}, {7, "[2]"}}},
        {2, "103", "[-1][3]", {{5, "[1,-2]"}}},
        {7, "", "[2]", {{5, "[1,-2]"}}},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.op);
        const TPrapSrcOpEntry* entry = graph.FindEntryByOpNr(e.op);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->OpVarKey, -1);
        EXPECT_EQ(entry->StatusVarKey, -1);
        EXPECT_EQ(entry->StatusNr, -1);
        EXPECT_EQ(entry->OpVarList->GetValuesAsString(), e.variables);
        EXPECT_EQ(BracketedPaths(entry->StabilityPaths.get()), e.stability);
        // This must stop the test on a mismatch, because the loop below indexes the expected
        // destinations by the entry's own count.
        ASSERT_EQ(entry->Destinations->Count(), static_cast<int>(e.destinations.size()));
        for (int k = 0; k < entry->Destinations->Count(); ++k) {
            const TDestOpEntry* dest = entry->Destinations->GetDestOpEntry(k);
            EXPECT_EQ(dest->OpNr, e.destinations[k].first);
            // Compares pointers: the lookup by number must return the very object found by index,
            // not an equal copy.
            EXPECT_EQ(entry->Destinations->FindByDestOpNr(e.destinations[k].first), dest);
            EXPECT_EQ(BracketedPaths(dest->Paths.get()), e.destinations[k].second);
        }
    }
}

TEST(PrapExport, ReplacesTheGraphAndAppendsToTheRelation) {
    TPrapSrcOpDict graph;
    // Operation 99 is not among the numbers expected below, so its absence proves that the old
    // content was dropped.
    graph.Add(std::make_unique<TPrapSrcOpEntry>(99));
    TEquivalenceRelation relation;
    auto earlier = std::make_unique<TEquivalenceClass>();
    earlier->ImportList("1,3");
    relation.Add(std::move(earlier));
    std::int32_t launch = 0;
    ReadPrapGraph(Script("prap_handover.mtx"), graph, relation, launch);
    // The second call meets a filled graph and relation. The graph still ends with three
    // operations, while the relation grows to 1 + 2 + 2 = 5 classes, repeated ones included.
    ReadPrapGraph(Script("prap_handover.mtx"), graph, relation, launch);
    EXPECT_EQ(OpNrs(graph), (std::vector<std::int32_t>{5, 2, 7}));
    EXPECT_EQ(Classes(relation), (std::vector<std::string>{"1,3", "7,2", "5", "7,2", "5"}));
}

// The operations and classes are compared for a stopped hand-over too, so a case with launch -1
// states what the call leaves behind when it throws.
struct VariantCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> edits;
    std::vector<std::int32_t> ops;
    std::int32_t launch;  // -1: the hand-over stops
    std::vector<std::string> classes;
};

TEST(PrapExport, ScriptVariants) {
    // Opening and closing markers need separate edits, since "[MODUL] 0" does not occur inside
    // "[END MODUL] 0". The launch edit spans three lines, so an "ID = 5" followed by another name
    // or type stays untouched.
    const std::vector<VariantCase> cases = {
        {"first module not numbered 0: no stored classes",
         {{"[MODUL] 0", "[MODUL] 3"},
          {"[END MODUL] 0", "[END MODUL] 3"},
          {"[CONDITIONS] 0", "[CONDITIONS] 3"},
          {"[END CONDITIONS] 0", "[END CONDITIONS] 3"}},
         {5, 2, 7},
         5,
         {}},
        {"no equivalence lines: an empty relation",
         {{"EQUIVALENCE RELATIONS = 7,2\r\n", ""}, {"EQUIVALENCE RELATIONS = 5\r\n", ""}},
         {5, 2, 7},
         5,
         {}},
        {"no launch operation",
         {{"ID = 5\r\nNAME = Op Start\r\nTYPE = INITIAL_OPERATION", "ID = -1\r\nNAME = \r\nTYPE = INITIAL_OPERATION"}},
         {5, 2, 7},
         -1,
         {}},
        {"a Petri net gives no module", {{"NETKIND = ZUVI-ZEZ", "NETKIND = PETRI-NET"}}, {}, -1, {}},
        {"no module lines at all",
         {{"[MODUL] 0", "[MODULE] 0"}, {"[END MODUL] 0", "[END MODULE] 0"}},
         {},
         -1,
         {}},
    };
    for (const VariantCase& c : cases) {
        SCOPED_TRACE(c.what);
        TPrapSrcOpDict graph;
        graph.Add(std::make_unique<TPrapSrcOpEntry>(99));
        TEquivalenceRelation relation;
        // No case expects 0, so a launch number the call never wrote would show up.
        std::int32_t launch = 0;
        if (c.launch == -1) {
            // Catching by hand allows the message text to be compared. ADD_FAILURE only records
            // the missing exception, so the checks after the branch still run.
            try {
                ReadPrapGraph(Edited(c.edits), graph, relation, launch);
                ADD_FAILURE() << "no exception";
            } catch (const Exception& e) {
                EXPECT_STREQ(e.what(), "No Launch Operation found!");
            }
        } else {
            ReadPrapGraph(Edited(c.edits), graph, relation, launch);
        }
        EXPECT_EQ(launch, c.launch);
        EXPECT_EQ(OpNrs(graph), c.ops);
        EXPECT_EQ(Classes(relation), c.classes);
    }
}

TEST(PrapExport, StoredScriptWithoutLaunchOperationIsReadButRefused) {
    TPrapSrcOpDict graph;
    TEquivalenceRelation relation;
    std::int32_t launch = 0;
    EXPECT_THROW(ReadPrapGraph(Script("prap_example.mtx"), graph, relation, launch), Exception);
    // The launch number is written before the exception leaves the call.
    EXPECT_EQ(launch, -1);
    EXPECT_EQ(OpNrs(graph), (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(BracketedPaths(graph.FindEntryByOpNr(1)->StabilityPaths.get()), "[2]");
    EXPECT_EQ(relation.Count(), 0);
}

TEST(PrapExport, EmptyScriptStopsWithoutLaunchOperation) {
    TPrapSrcOpDict graph;
    TEquivalenceRelation relation;
    // Starts at a value other than -1 to show that even an empty script overwrites it.
    std::int32_t launch = 7;
    EXPECT_THROW(ReadPrapGraph(TStringList(), graph, relation, launch), Exception);
    EXPECT_EQ(launch, -1);
    EXPECT_EQ(graph.Count(), 0);
}

}  // namespace
}  // namespace zelk
