// The Structured Text writer: the layout of a PRAP function block's state
// machine, the line wrap of conditions, the refusal of what Structured Text
// cannot express, and the written code read back and run.

#include "translator/targets/st/st_writer.h"

#include "shared/exception.h"
#include "shared/string_list.h"
#include "statemachine/awl_terms.h"
#include "statemachine/state_machine.h"

#include "translator/targets/st/st_fixture.h"
#include "translator/targets/st/st_readback.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

std::string Golden(const std::string& name) {
    std::ifstream in(std::string(ZELK_TEST_DATA_DIR) + "/translator/targets/st/" + name,
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool ContainsText(const TStringList& lines, const std::string& text) {
    return lines.Text().find(text) != std::string::npos;
}

// The member translated as a PRAP function block without online presentation.
std::unique_ptr<TProgramEntry_ST1131> Translated(TSTMember& member, std::int32_t launchOp = 1) {
    auto entry = member.Entry(launchOp);
    entry->TranslatePrAP(true);
    return entry;
}

TEST(STWriter, ThreeStateMachineIsWrittenAsTheGoldenFile) {
    TSTMember member;
    member.Add("FirstRun", ioInAndOut);
    auto entry = Translated(member);
    EXPECT_EQ(entry->Implementation->Text(), Golden("ring.ST"));
}

TEST(STWriter, RingRunsAsTheNetPrescribes) {
    // Every state is one operation leading to one other: the code change of
    // each has no condition of its own, and yet the state left is reset in
    // the cycle the next one is entered, as in the STEP 7 program.
    TSTMember member;
    member.Add("FirstRun", ioInAndOut);
    auto entry = Translated(member);
    EXPECT_FALSE(ContainsText(*entry->Implementation, "IF  THEN"));
    // Read back over the variables the unit declares; they outlive the trees.
    const auto declared = DeclaredVariables(*entry->Implementation);
    auto program = ReadBack(*entry->Implementation, *declared);

    TSTMachine m;
    m["FIRSTRUN"] = 1;
    struct Cycle {
        std::vector<std::pair<const char*, int>> inputs;
        int state;
    } cycles[] = {
        {{}, 1},                               // the init section
        {{{"P2", 1}}, 1},                      // not the transition of state 1
        {{{"P1", 1}}, 2},
        {{{"P1", 0}, {"P8", 1}}, 2},           // p2 AND NOT p8 does not hold
        {{{"P8", 0}}, 3},
        {{{"P2", 0}}, 3},
        {{{"P8", 1}}, 1},
    };
    for (const auto& cycle : cycles) {
        for (const auto& [name, value] : cycle.inputs) m[name] = value;
        m.Run(*program);
        EXPECT_EQ(m["FIRSTRUN"], 0);
        EXPECT_EQ(m["STATE"], cycle.state);
        for (int s = 1; s <= 3; ++s) {
            const std::string n = std::to_string(s);
            EXPECT_EQ(m["ST_EFZ_00" + n + "_00" + n], s == cycle.state) << "state " << s;
            EXPECT_EQ(m["OUT1" + std::to_string(s - 1)], s == cycle.state) << "output of " << s;
        }
    }
}

TEST(STWriter, WrittenMembersReadBack) {
    // Multi-operation states with direct transitions and preparation, a
    // combinational member, a condition that always holds, each with
    // FirstRun of every accepted usage and without one.
    struct Case {
        const char* name;
        std::vector<OpSpec> net;
        std::vector<Ints> classes;
        std::int32_t launchOp;
    } cases[] = {
        {"fixture", kFixture, kClasses, 4},
        {"combinational", {{1, {10}, {}, {{2, {{1}}}}}, {2, {11}, {}, {{1, {{2}}}}}}, {{1, 2}}, 1},
        {"always", {{1, {10}, {}, {{2, {{}}}}}, {2, {11}, {}, {{1, {{2}}}}}}, {}, 1},
        {"ring", kRing, {}, 1},
    };
    for (const auto& c : cases) {
        for (TStorageType firstRun : {ioNotSpecified, ioIn, ioInAndOut, ioLocalStatic}) {
            SCOPED_TRACE(std::string(c.name) + " " + strStorageType[firstRun]);
            TSTMember member(c.net, c.classes);
            if (firstRun != ioNotSpecified) member.Add("FirstRun", firstRun);
            auto entry = Translated(member, c.launchOp);
            const TStringList& lines = *entry->Implementation;
            EXPECT_NO_THROW(ReadBack(lines, *DeclaredVariables(lines)));
            EXPECT_FALSE(ContainsText(lines, "IF  THEN"));
        }
    }
}

TEST(STWriter, CombinationalMemberHasNoStateCase) {
    TSTMember member({{1, {10}, {}, {{2, {{1}}}}}, {2, {11}, {}, {{1, {{2}}}}}}, {{1, 2}});
    member.Add("FirstRun", ioLocalStatic);
    auto entry = Translated(member);
    const TStringList& lines = *entry->Implementation;
    EXPECT_FALSE(ContainsText(lines, "CASE"));
    EXPECT_FALSE(ContainsText(lines, "STATE"));
    // Its initial operation is set under FirstRun.
    EXPECT_TRUE(ContainsText(lines, "\tIF FirstRun THEN \r\n\t\t\top_1_001 := TRUE;\r\n"));
}

TEST(STWriter, MemberWithoutFirstRunHasNoInitialisation) {
    TSTMember member;
    auto entry = Translated(member);
    const TStringList& lines = *entry->Implementation;
    EXPECT_FALSE(ContainsText(lines, "Set of initial"));
    EXPECT_FALSE(ContainsText(lines, "FirstRun"));
    EXPECT_TRUE(ContainsText(lines, "CASE STATE OF"));
    // One END_IF per transition and code change: three states with one each.
    int endIfs = 0;
    for (const std::string& line : lines) endIfs += line.find("END_IF") != std::string::npos;
    EXPECT_EQ(endIfs, 6);
}

TEST(STWriter, StateNumberIsTheFirstNumberOfTheStateVariable) {
    TSTMember member;
    TStringList out;
    TST1131 writer(member.Msr, out, nullptr);
    struct Case {
        const char* name;
        const char* number;
    } cases[] = {{"st_Efz_004_007", "004"}, {"st_Mfz_012", "012"}, {"st_Efz_1000_002", "1000"}};
    std::int32_t key = 900;
    for (const auto& c : cases) {
        member.Msr.AddMsr(c.name, "", "", "", "", ioLocalStatic, dtBOOL, "BOOL", ++key,
                          etNotSpecified);
        EXPECT_EQ(writer.StateNumber(key), c.number) << c.name;
    }
    // The fixture's state 4 (st_Efz_004_001) gets its label.
    TSTMember fixture(kFixture, kClasses);
    EXPECT_TRUE(ContainsText(*Translated(fixture, 4)->Implementation, "\t004: IF p1 AND p2\r\n"));
}

TEST(STWriter, ConditionBreaksBeforeAnOperandPastColumn69) {
    TSTMember member;
    TStringList out;
    TST1131 writer(member.Msr, out, nullptr);
    TAwlDisjunktionList condition;
    auto term = std::make_unique<TAwlKonjunktionList>();
    std::string expected;
    for (int i = 1; i <= 12; ++i) {
        const std::string name = Format("Sensor%.2d", i);
        member.Msr.AddMsrPVarOpVar(name, "", "", "", "", ioIn, ltPVar, 200 + i, 300 + i);
        term->Add(std::make_unique<TAtom>(200 + i, false));
        expected += (i > 1 ? " AND " : "") + name;
    }
    condition.Add(std::move(term));
    writer.AusgabeBef(_IF_, "", "");
    writer.Disjunktion2S0(&condition, 1);

    std::string joined;
    for (int i = 0; i < out.Count(); ++i) {
        const std::string& line = out[i];
        const std::string text = line.substr(line.find_first_not_of('\t'));
        joined += text;
        if (i + 1 == out.Count()) break;
        // A line is closed once it is past 69, and not before.
        EXPECT_GT(line.size(), 69u) << line;
        EXPECT_LE(line.size() - line.substr(line.rfind(" AND ")).size(), 69u) << line;
    }
    EXPECT_EQ(out.Count(), 2);  // 77 and 79 characters
    EXPECT_EQ(joined, "IF " + expected);
}

TEST(STWriter, InstructionsStructuredTextCannotExpressFailTheMember) {
    TSTMember member;
    for (Befehl b : {_NEQ_, _SET_, _RES_, _SWITCH_, _SWITCH_DEFAULT_, _END_SWITCH_}) {
        TStringList out;
        std::vector<std::pair<TCompilerFlags, std::string>> messages;
        TST1131 writer(member.Msr, out, [&](TCompilerFlags kind, const std::string& text) {
            messages.emplace_back(kind, text);
        });
        EXPECT_THROW(writer.AusgabeBef(b, "x", "why"), Exception) << int(b);
        EXPECT_TRUE(out.Empty()) << int(b);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].first, flError);
        EXPECT_NE(messages[0].second.find("member \"Ring\""), std::string::npos);
    }
}

TEST(STWriter, StatesOfOneEntryShareOneLabelList) {
    TSTMember member(kFixture, kClasses);
    member.Add("FirstRun", ioIn);
    auto entry = member.Entry(4);
    // A preparation entry standing for states 1 and 4.
    TStateMachine& machine = *entry->LanguageObject->StateMachine;
    const std::int32_t state4 = machine.StatusDict->FindByStatusNr(4)->StatusVarKey;
    machine.AvorDict->GetAvorEntry(0)->NextAvorJump->Condition->GetKonjunktionList(0)->Add(
        std::make_unique<TAtom>(state4, true));
    entry->TranslatePrAP(true);
    const TStringList& lines = *entry->Implementation;
    EXPECT_TRUE(ContainsText(lines, "\t001, 004: op_1_002 := p2;"));
    EXPECT_FALSE(ContainsText(lines, "001: 004:"));
    EXPECT_NO_THROW(ReadBack(lines, *DeclaredVariables(lines)));
}

TEST(STWriter, CommentsCannotEndTheirComment) {
    TSTMember member;
    TStringList out;
    TST1131 writer(member.Msr, out, nullptr);
    writer.Ausgabe("x := 1", "*) y := 2; (*\r\nz", true, true);
    EXPECT_EQ(out[0], "\tx := 1;\t(* * ) y := 2; ( *  z *)");
}

}  // namespace
