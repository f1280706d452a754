// The writer framework: output primitives, labels, the FirstRun search when
// the state machine is built, and the writing of a member cut short.

#include "translator/language_objects.h"

#include "shared/exception.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/string_list.h"
#include "statemachine/msr_list.h"
#include "statemachine/state_machine.h"

#include "translator/echo_target.h"
#include "translator/member_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

using Lines = std::vector<std::string>;

// Drives the output primitives through a Target that is built directly, without a state machine.
// Line reports are kept in Messages, because a test counts them. Target must stay declared after
// Member, Out and Messages: it is initialised from the first two, and its sink writes into the
// third.
class LanguageObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Globals().Reset();
        Globals().ProjectLanguage = Lng_S7_300;
    }
    void TearDown() override { Globals().Reset(); }

    Lines Written() const { return Out.Lines(); }

    TMemberFixture Member;
    TStringList Out;
    std::vector<std::pair<TCompilerFlags, std::string>> Messages;
    TEchoTarget Target{Member.Msr, Out, [this](TCompilerFlags kind, const std::string& text) {
                           Messages.emplace_back(kind, text);
                       }};
    TScriptedUserInteraction UI;
};

// The third argument of Ausgabe closes the line. The first call leaves it open, so b joins U a
// behind the pending label. An indent of 1 takes effect from the following line, -1 already on its
// own line, and at zero a further -1 changes nothing. Indent ends empty although the lines still
// have one tab, so that base tab is not part of it.
TEST_F(LanguageObjectsTest, AusgabeCompletesThePendingLabelAndIndents) {
    Target.AusgabeLabel("L1");
    Target.AusgabeLabel("L1");  // the same label again: written once
    Target.Ausgabe("U a", "", false, false);
    Target.Ausgabe(" b", "note", true, false);
    Target.Ausgabe("", "", true, false, 1);      // widens after the line
    Target.Ausgabe("O c", "", true, false);
    Target.Ausgabe("U d", "", true, false, -1);  // narrows before the line
    Target.Ausgabe("U e", "", true, false, -1);  // nothing left to narrow
    Target.AusgabeLabel("L2");
    EXPECT_EQ(Written(),
              (Lines{"L1:\tU a b\t// note", "\t", "\t\tO c", "\tU d", "\tU e", "L2:\t"}));
    EXPECT_EQ(Target.Indent, "");
    EXPECT_EQ(Target.LastLabel, "L2");
    // Every Ausgabe reports the line count + 1 as the progress window's line.
    Lines counts;
    for (const auto& [kind, text] : Messages)
        if (kind == flBuilderLines) counts.push_back(text);
    // Six Ausgabe calls give six reports, the labels none. After the first call the open line is
    // the only one, so 1 + 1 = 2; the second closes it and opens an empty one, so 2 + 1 = 3.
    EXPECT_EQ(counts, (Lines{"2", "3", "4", "5", "6", "7"}));
}

// The line is stored with its leading tab, as it went to the output, and it lies in the globals,
// not in the writer.
TEST_F(LanguageObjectsTest, AusgabeKeepsTheTimerConversionLine) {
    Target.Ausgabe("CALL TIM_S5TI", "", true, false);
    EXPECT_EQ(Globals().S7.fTime2S5Time, "\tCALL TIM_S5TI");
}

// One Target serves all cases, so the language has to be read at each call and not kept from
// construction. The empty last entry is the new line opened once the comment's line is closed.
TEST_F(LanguageObjectsTest, S7_200CommentsOfTheMainPartsBeginANetwork) {
    struct Case {
        TLanguage language;
        const char* comment;
        Lines expected;
    } cases[] = {
        {Lng_S7_200, "The state machine", {"NETWORK\t// The state machine", ""}},
        {Lng_S7_200, "The output list", {"NETWORK\t// The output list", ""}},
        {Lng_S7_200, "Code change", {"\t\t// Code change", ""}},
        {Lng_S7_300, "The state machine", {"\t\t// The state machine", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        Globals().ProjectLanguage = c.language;
        Out.Clear();
        Target.Ausgabe("", c.comment, true, false);
        EXPECT_EQ(Written(), c.expected);
    }
}

// The swap works both ways, so negating twice restores the instruction. _LOAD_ stays _LOAD_ even
// with true, although _NLOAD_ exists, so a caller cannot get a negated load this way.
TEST_F(LanguageObjectsTest, NegBefSwapsThePairs) {
    const std::pair<Befehl, Befehl> pairs[] = {
        {_AND_, _NAND_}, {_OR_, _NOR_}, {_EQ_, _NEQ_}, {_JPE_, _JPN_}, {_CALLE_, _CALLN_}};
    for (const auto& [a, b] : pairs) {
        EXPECT_EQ(Target.NegBef(a, true), b);
        EXPECT_EQ(Target.NegBef(b, true), a);
        EXPECT_EQ(Target.NegBef(a, false), a);
    }
    EXPECT_EQ(Target.NegBef(_LOAD_, true), _LOAD_);
}

TEST_F(LanguageObjectsTest, LabelsOfTheStateMachineAndANetworkEvery250Lines) {
    // The number is padded to two digits, 7 to Z07. The two Begin labels carry no number although
    // 12 is passed.
    const std::pair<TLabelType, const char*> labels[] = {
        {ZustMarke, "Z07:\t"}, {AvorMarke, "SM12:\t"}, {BeginAUSG, "AUSG:\t"},
        {BeginAVOR, "AVOR:\t"}, {AUSG_EfZ, ""}, {keineMke_EfZ_Nach_Efz, ""}};
    for (const auto& [type, text] : labels) {
        Out.Clear();
        Target.WriteStmLabel(TStmLabel(type, type == ZustMarke ? 7 : 12));
        EXPECT_EQ(Written(), Out.Empty() ? Lines{} : Lines{text}) << text;
    }
    for (TEchoStyle style : {TEchoStyle::Step7, TEchoStyle::S7_200}) {
        Target.Style = style;
        Target.NextNetworkLine = 0;
        Out.Clear();
        auto networks = [this] {
            int n = 0;
            for (const auto& line : Out) n += line.find("NETWORK") != std::string::npos;
            return n;
        };
        // The open last line counts: 249 closed lines and the open one make 250, which is not past
        // the limit. The first label goes onto the open line, the next instruction closes it, and
        // with 251 lines the second label puts NETWORK in front of itself.
        for (int i = 0; i < 249; ++i) Target.Ausgabe("U a", "", true, false);
        Target.WriteStmLabel(TStmLabel(ZustMarke, 1));  // 250 lines: not yet past 250
        EXPECT_EQ(networks(), 0);
        Target.Ausgabe("U a", "", true, false);
        Target.WriteStmLabel(TStmLabel(ZustMarke, 2));
        EXPECT_EQ(networks(), 1);
        EXPECT_EQ(Out[Out.Count() - 2], "\tNETWORK");
        Target.WriteStmLabel(TStmLabel(AUSG_EfZ, -1));  // jump kinds never begin a network
        for (int i = 0; i < 250; ++i) Target.Ausgabe("U a", "", true, false);
        Target.WriteStmLabel(TStmLabel(ZustMarke, 3));
        EXPECT_EQ(networks(), 2);
    }
}

// ---------------------------------------------------------------- FirstRun search

TEST_F(LanguageObjectsTest, FirstRunSearchByLanguage) {
    // expectedKey is the key of the chosen variable; a fresh member numbers from 1, so 2 is the
    // second one added. -1 means that there was no candidate, which is allowed, while 0 marks the
    // cases in which Create throws. A refused variable alone raises the box; when an accepted one
    // follows, it is passed over silently.
    struct Case {
        const char* name;
        TLanguage language;
        std::vector<std::pair<std::string, TStorageType>> variables;
        std::int32_t expectedKey;  // 0: refused with the box
    } cases[] = {
        {"none", Lng_S7_300, {}, -1},
        {"input", Lng_S7_300, {{"FirstRun", ioIn}}, 1},
        {"static", Lng_S7_400, {{"FirstRun", ioLocalStatic}}, 1},
        {"output refused", Lng_S7_300, {{"FirstRun", ioOut}}, 0},
        {"second one accepted", Lng_S7_300, {{"FirstRun", ioOut}, {"FirstRun", ioInAndOut}}, 2},
        {"longer name no candidate", Lng_S7_300, {{"FirstRunX", ioAddrMem}}, -1},
        {"S7-200 longer name", Lng_S7_200, {{"FirstRunX", ioAddrMem}}, 1},
        {"S7-200 static refused", Lng_S7_200, {{"FirstRun", ioLocalStatic}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Globals().ProjectLanguage = c.language;
        Globals().ProcessorType = "CPU 224 XP";
        TMemberFixture member;
        for (const auto& [name, storage] : c.variables) member.AddVariable(name, storage);
        UI.ClearShown();
        auto create = [&] {
            return TReadSprache0::Create<TEchoTarget>(member.Msr, Out, member.Graph,
                                                      member.Relation, member.LaunchOp, nullptr,
                                                      false);
        };
        if (c.expectedKey == 0) {
            try {
                create();
                FAIL() << "no exception";
            } catch (const EAccessViolation& e) {
                EXPECT_STREQ(e.what(), "Please press Help...");
            }
            ASSERT_EQ(UI.Shown().size(), 1U);
            EXPECT_EQ(UI.Shown()[0].HelpContext, 362);
            // The 30 characters are 27 for the heading with its colon, 2 for the line break and 1
            // for the first letter of the message.
            EXPECT_EQ(UI.LastText().substr(0, 30), "Regarding MEMBER \"Fixture\":\n\rT");
            continue;
        }
        auto writer = create();
        EXPECT_EQ(writer->FirstRunVarKey, c.expectedKey);
        EXPECT_FALSE(writer->IsFunctionOnly);
        EXPECT_EQ(writer->PrapKind, PrapMixedStates);
        EXPECT_EQ(writer->StateMachine->StatusDict->Count(), 5);
        EXPECT_TRUE(UI.Shown().empty()) << UI.LastText();
    }
}

// A writer built without Create has no state machine and counts as a function writer. Its name is
// still known from the variable list.
TEST_F(LanguageObjectsTest, WriterWithoutStateMachine) {
    auto writer = std::make_unique<TEchoTarget>(Member.Msr, Out, nullptr);
    EXPECT_TRUE(writer->IsFunctionOnly);
    EXPECT_EQ(writer->StateMachine, nullptr);
    EXPECT_EQ(writer->GetName(), "Fixture");
}

// ---------------------------------------------------------------- cancel

// The compiler's sink raises EUserBreakException at the first message after
// Cancel; the member's writing ends there and the exception reaches the
// caller, so the lines written so far are never stored as the member's.
TEST_F(LanguageObjectsTest, ACancelWhileWritingIsPassedOn) {
    for (bool prap : {true, false}) {
        SCOPED_TRACE(prap ? "WritePrap" : "WriteFunction");
        TMemberFixture member;
        member.AddVariable("FirstRun", ioIn);
        TIntegerList varKeys;
        for (int i = 0; i < 10; ++i) varKeys.Add(-1);  // any variable
        member.Msr.AddToPostStatementList("FirstRun := FALSE;", varKeys);
        Globals().S7.Klammerfolge = std::make_unique<TStringList>();
        int lines = 0;
        std::vector<std::pair<TCompilerFlags, std::string>> messages;
        // Only line reports count towards the cut, so the flError text that the writer sends
        // afterwards gets through and becomes the last message. Each message is stored before the
        // throw.
        auto sink = [&](TCompilerFlags kind, const std::string& text) {
            messages.emplace_back(kind, text);
            if (kind == flBuilderLines && ++lines == 3) throw EUserBreakException("Termination by User");
        };
        std::unique_ptr<TEchoTarget> writer =
            prap ? TReadSprache0::Create<TEchoTarget>(member.Msr, Out, member.Graph,
                                                      member.Relation, member.LaunchOp, sink,
                                                      false)
                 : std::make_unique<TEchoTarget>(member.Msr, Out, sink);
        if (prap) {
            EXPECT_THROW(writer->WritePrap(), EUserBreakException);
        } else {
            // The post-statements need a statement writer: the echo target
            // writes none, so the cut comes from its comment line.
            lines = 2;
            // With lines already at 2, the first line report is the third and cuts the function
            // short.
            EXPECT_THROW(writer->WriteFunction(), EUserBreakException);
        }
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.front(),
                  std::make_pair(flBuilderStatus, std::string("WRITING : Fixture")));
        EXPECT_EQ(messages.back(),
                  std::make_pair(flError, std::string("Writing of member \"Fixture\" was cut "
                                                      "short by the user; it is not stored.")));
        if (prap) {
            // Klammerfolge is global, so WritePrap has to release it on the way out through an
            // exception too, or the list would outlast the member.
            EXPECT_EQ(Globals().S7.Klammerfolge, nullptr);
        }
    }
}

TEST_F(LanguageObjectsTest, PreparingIsReported) {
    Target.PreparePrap();
    ASSERT_EQ(Messages.size(), 1U);
    EXPECT_EQ(Messages[0], std::make_pair(flBuilderStatus, std::string("PREPARING : Fixture")));
}

}  // namespace
