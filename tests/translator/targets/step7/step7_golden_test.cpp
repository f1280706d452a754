// The function-block body the STEP 7 writer gives for a small PRAP net with
// a formula before and one after the state machine, line by line against a
// golden file; and the rules of STEP 7 on it: every jump has its label in
// the block, every label at most four characters and before an
// instruction, only instructions STEP 7 has. A whole PRAP function block
// without FirstRun against a golden file too, read by the rules of a STEP 7
// source.

#include "translator/targets/step7/step7_writer.h"

#include "shared/global_settings.h"
#include "shared/integer_list.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/string_list.h"
#include "statemachine/msr_list.h"

#include "statemachine/instances.h"
#include "translator/member_fixture.h"
#include "translator/targets/golden_file.h"
#include "translator/targets/step7/step7_entry_fixture.h"
#include "translator/targets/step7/step7_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

class Step7GoldenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Globals().Reset();
        Globals().ProjectLanguage = Lng_S7_300;
    }
    void TearDown() override { Globals().Reset(); }

    TMemberFixture Member;
    TStringList Out;
    TScriptedUserInteraction UI;
};

TEST_F(Step7GoldenTest, FunctionBlockBodyOfAPrapNet) {
    Member.AddVariable("FirstRun", ioIn);
    for (const char* name : {"a", "b"}) Member.AddVariable(name, ioIn);
    Member.AddVariable("x", ioOut);
    for (const char* name : {"y", "z"}) Member.AddVariable(name, ioIn, dtINT);
    Member.AddVariable("i", ioOut, dtINT);
    TIntegerList keys;
    for (int k = 0; k < 20; ++k) keys.Add(-1);
    Member.Msr.AddToPreStatementList("x := a AND NOT b;", keys);
    Member.Msr.AddToPostStatementList("IF x THEN i := y - z; ELSE i := 0; END_IF;", keys);

    auto writer = TReadSprache0::Create<TStep7>(Member.Msr, Out, Member.Graph, Member.Relation,
                                                Member.LaunchOp, nullptr, false);
    writer->PreparePrap();
    writer->WritePrap();
    Lines written(Out.begin(), Out.end());
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back(), "");  // the next line, not begun
    written.pop_back();

    ExpectGolden(written, "step7/step7_prap_fb_body.awl");
    EXPECT_TRUE(UI.Shown().empty());

    // The rules of STEP 7 on the body.
    std::set<std::string> labels;
    Lines jumps;
    for (const std::string& line : written) {
        std::string code = line.substr(0, line.find("\t//"));
        if (const std::size_t colon = code.find(":\t");
            colon != std::string::npos && code[0] != '\t') {
            const std::string label = code.substr(0, colon);
            EXPECT_LE(label.size(), 4U) << line;
            EXPECT_TRUE(labels.insert(label).second) << "label twice: " << line;
            code.erase(0, colon + 1);
        }
        code.erase(0, code.find_first_not_of('\t') == std::string::npos
                          ? code.size()
                          : code.find_first_not_of('\t'));
        if (code.empty()) {
            EXPECT_EQ(line.rfind("\t\t// ", 0), 0U) << "neither comment nor instruction: " << line;
            continue;
        }
        ASSERT_EQ(code.back(), ';') << line;
        code.pop_back();
        const std::string mnemonic = code.substr(0, code.find(' '));
        EXPECT_TRUE(IsStep7Instruction(mnemonic)) << line;
        if (IsJump(mnemonic))
            jumps.push_back(code.substr(code.find_last_of(' ') + 1));
    }
    EXPECT_FALSE(jumps.empty());
    for (const std::string& target : jumps) EXPECT_TRUE(labels.count(target)) << target;
}

class Step7BlockGoldenTest : public Step7EntryTest {
protected:
    // Expects the lines to be the golden file and a source STEP 7 takes.
    static void ExpectGoldenSource(const TStringList& lines, const std::string& golden) {
        const Lines source = LinesOf(lines);
        ExpectGolden(source, golden);
        const TStep7Source read = CheckStep7Source(source);
        EXPECT_TRUE(read.Violations.empty()) << testing::PrintToString(read.Violations);
    }
};

// Without a FirstRun variable no initial state is set, but the state
// machine still tests and resets the first class state: the block declares
// it among its statics.
TEST_F(Step7BlockGoldenTest, PrapFunctionBlockWithoutFirstRun) {
    TMemberFixture member;
    TMsrList& msr = member.Msr;
    msr.MemberName = "FB0";
    msr.Description = "Ring without FirstRun";
    msr.LanguageDefinitions->WriteString("S7", "FBNumber", "10");
    TInstancesDict instances;
    auto entry = TranslatedPrapBlock(member, instances);
    ExpectGoldenSource(*entry->Implementation, "step7/step7_prap_fb_without_firstrun.awl");
    EXPECT_TRUE(UI.Shown().empty()) << UI.LastText();
}

}  // namespace
