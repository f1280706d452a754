// The instruction-list layer: the state machine laid out with labels and
// jumps, the init section and its FirstRun checks, the variables it creates,
// and the compile pass over statement lists.

#include "translator/instruction_list.h"

#include "shared/exception.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/string_list.h"
#include "statemachine/msr_list.h"
#include "statemachine/state_machine.h"
#include "statemachine/statements.h"
#include "statemachine/std_functions.h"

#include "translator/echo_target.h"
#include "translator/member_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

using Lines = std::vector<std::string>;

// Supplies a member, an output list and a box recorder to writers that are built with a state
// machine. Tests change the globals, the variables or the relation before they call CreateWriter,
// because the state machine and its variables are made there and not when the lines are written.
class InstructionListTest : public ::testing::Test {
protected:
    void SetUp() override {
        Globals().Reset();
        Globals().ProjectLanguage = Lng_S7_300;
    }
    void TearDown() override { Globals().Reset(); }

    // Line progress is dropped, so Messages.back() is the last status or error text and not a line
    // count.
    std::unique_ptr<TEchoTarget> CreateWriter() {
        return TReadSprache0::Create<TEchoTarget>(
            Member.Msr, Out, Member.Graph, Member.Relation, Member.LaunchOp,
            [this](TCompilerFlags kind, const std::string& text) {
                if (kind != flBuilderLines) Messages.emplace_back(kind, text);
            },
            false);
    }

    // The labels in the order written and the targets of all jumps.
    static Lines Labels(const TStringList& out) {
        Lines labels;
        for (const std::string& line : out) {
            // A label is the text before the first colon and tab on a line that starts at the
            // margin: "Z01:\tUN st_Mfz_001" gives Z01. The test for an empty line must stay in
            // front of line[0].
            const auto colon = line.find(":\t");
            if (!line.empty() && line[0] != '\t' && colon != std::string::npos)
                labels.push_back(line.substr(0, colon));
        }
        return labels;
    }
    // Returns the targets in writing order and keeps repeats. A label in front of an instruction
    // is cut off first, since "Z01:\tSPB Z02" would otherwise not begin with the jump. Both
    // mnemonics need their trailing blank.
    static Lines JumpTargets(const TStringList& out, const std::string& conditional,
                             const std::string& always) {
        Lines targets;
        for (const std::string& statement : Statements(out)) {
            std::string s = statement.substr(statement.find(":\t") == std::string::npos
                                                 ? 0
                                                 : statement.find(":\t") + 2);
            // The target ends at the tab before a comment: in "SPB AUSG\t// x" the tab is at 8,
            // and 8 - 4 leaves the four characters of AUSG. Without a tab the length is huge and
            // substr stops at the string's end.
            for (const std::string& jump : {conditional, always})
                if (s.compare(0, jump.size(), jump) == 0)
                    targets.push_back(s.substr(jump.size(), s.find('\t') - jump.size()));
        }
        return targets;
    }

    TMemberFixture Member;
    TStringList Out;
    std::vector<std::pair<TCompilerFlags, std::string>> Messages;
    TScriptedUserInteraction UI;
};

// ---------------------------------------------------------------- state machine

TEST_F(InstructionListTest, StateMachineLabelsAndJumps) {
    Member.AddVariable("FirstRun", ioIn);
    auto writer = CreateWriter();
    writer->WritePrap();
    const Lines labels = Labels(Out);
    EXPECT_EQ(labels, (Lines{"Z01", "Z02", "Z03", "Z04", "Z05", "AVOR", "SM03", "AUSG"}));
    const std::set<std::string> defined(labels.begin(), labels.end());
    const Lines targets = JumpTargets(Out, "SPB ", "SPA ");
    EXPECT_EQ(targets.size(), 19U);
    for (const auto& target : targets) EXPECT_TRUE(defined.count(target)) << target;

    // The init section: FirstRun loaded as an input, the initial state 2
    // (operation 4) set, every other state and operation reset.
    const Lines init(Out.begin(), Out.begin() + 15);
    // The sets, the resets and the jump all hang on the one FirstRun load. In the initialising
    // cycle the jump passes over the state machine, so no transition can leave state 2 in that
    // cycle.
    EXPECT_EQ(init, (Lines{"\t\t// Set of initial state",
                           "\tU     #FirstRun",
                           "\tS st_Mfz_002\t// Zustand 002 als Mfz",
                           "\tS op_2_004\t// Operation 004 in Mfz 2",
                           "\tR st_Mfz_001\t// Zustand 001 als Mfz",
                           "\tR op_1_002\t// Operation 002 in Mfz 1",
                           "\tR op_1_003\t// Operation 003 in Mfz 1",
                           "\tR st_Mfz_003\t// Zustand 003 als Mfz",
                           "\tR op_3_006\t// Operation 006 in Mfz 3",
                           "\tR op_3_007\t// Operation 007 in Mfz 3",
                           "\tR st_Efz_004_001\t// Zustand 004 als Efz Operation 001",
                           "\tR st_Efz_005_005\t// Zustand 005 als Efz Operation 005",
                           "\tSPB AUSG",
                           "\t\t// The state machine",
                           "Z01:\tUN st_Mfz_001\t// Zustand 001 als Mfz"}));
}

// In this graph only the init section jumps to AUSG. The label is still written, so the label list
// equals that of the test above, while the first line is already the state machine's comment.
TEST_F(InstructionListTest, WithoutFirstRunNoInitAndNoJumpsToTheOutputs) {
    auto writer = CreateWriter();
    writer->WritePrap();
    EXPECT_EQ(Out[0], "\t\t// The state machine");
    EXPECT_EQ(Labels(Out), (Lines{"Z01", "Z02", "Z03", "Z04", "Z05", "AVOR", "SM03", "AUSG"}));
    for (const auto& target : JumpTargets(Out, "SPB ", "SPA ")) EXPECT_NE(target, "AUSG");
}

TEST_F(InstructionListTest, WithoutPreparationEntriesEveryJumpHasItsLabel) {
    // Every operation a class of its own: the states that lead to a class
    // state jump to the preparation part, but no state holds two operations,
    // so there is no preparation part and the jumps go to the output part
    // that follows.
    Member.Relation.Clear();
    // One class for each entry leaves no operations grouped. This must happen before CreateWriter,
    // which builds the state machine and its AvorDict from the relation.
    for (int i = 0; i < Member.Graph.Count(); ++i) {
        auto cls = std::make_unique<TEquivalenceClass>();
        cls->Add(Member.Graph.GetSrcOpEntry(i)->OpNr);
        Member.Relation.Add(std::move(cls));
    }
    // The order false, true matters: Member lives through both passes, and a FirstRun once added
    // stays in it.
    for (bool firstRun : {false, true}) {
        SCOPED_TRACE(firstRun);
        if (firstRun) Member.AddVariable("FirstRun", ioIn);
        Out.Clear();
        auto writer = CreateWriter();
        ASSERT_EQ(writer->StateMachine->AvorDict->Count(), 0);
        writer->WritePrap();
        const Lines labels = Labels(Out);
        const std::set<std::string> defined(labels.begin(), labels.end());
        EXPECT_FALSE(defined.count("AVOR"));
        const Lines targets = JumpTargets(Out, "SPB ", "SPA ");
        EXPECT_FALSE(targets.empty());
        for (const auto& target : targets) EXPECT_TRUE(defined.count(target)) << target;
    }
}

// A static variable keeps its value between calls, so the init section has to clear FirstRun
// itself or it would run in every cycle. The reset must stand before SPB AUSG: that jump is taken
// when FirstRun holds, and a reset behind it would be skipped.
TEST_F(InstructionListTest, StaticFirstRunIsResetAfterTheInit) {
    Member.AddVariable("FirstRun", ioLocalStatic);
    auto writer = CreateWriter();
    writer->WriteInit();
    const Lines statements = Statements(Out);
    ASSERT_GE(statements.size(), 3U);
    EXPECT_EQ(statements[1], "U FirstRun");
    EXPECT_EQ(statements[statements.size() - 2], "R FirstRun");
    EXPECT_EQ(statements.back(), "SPB AUSG");
}

// The init section is written only when the FirstRun variable has a usage
// the target accepts; a refused one is shown, and when none is left the
// member fails rather than setting its initial state in every cycle.
TEST_F(InstructionListTest, FirstRunUsageOfTheTarget) {
    // WriteInit also takes names that merely begin with FirstRun as candidates, even for S7-300:
    // FirstRunOld as an output costs one box, then FirstRun is accepted. An input passes on S7-300
    // but is refused on CPU 22x, where no other candidate is left, so that case fails.
    struct Case {
        const char* name;
        TLanguage language;
        const char* processor;
        std::vector<std::pair<std::string, TStorageType>> variables;
        int boxes;
        const char* load;  // "" when the member fails
    } cases[] = {
        {"S7-300 input", Lng_S7_300, "", {{"FirstRun", ioIn}}, 0, "U     #FirstRun"},
        {"S7-300 refused one before",
         Lng_S7_300,
         "",
         {{"FirstRunOld", ioOut}, {"FirstRun", ioIn}},
         1,
         "U     #FirstRun"},
        {"S7-200 CPU 22x in-out", Lng_S7_200, "CPU 224 XP", {{"FirstRun", ioInAndOut}}, 0,
         "LD FirstRun"},
        {"S7-200 CPU 22x input", Lng_S7_200, "CPU 224 XP", {{"FirstRun", ioIn}}, 1, ""},
        {"S7-200 CPU 21x memory", Lng_S7_200, "CPU 214", {{"FirstRunX", ioAddrMem}}, 0,
         "LD "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Globals().Reset();
        Globals().ProjectLanguage = c.language;
        Globals().ProcessorType = c.processor;
        TMemberFixture member;
        for (const auto& [name, storage] : c.variables) member.AddVariable(name, storage);
        Out.Clear();
        Messages.clear();
        auto writer = TReadSprache0::Create<TEchoTarget>(
            member.Msr, Out, member.Graph, member.Relation, member.LaunchOp,
            [this](TCompilerFlags kind, const std::string& text) {
                if (kind != flBuilderLines) Messages.emplace_back(kind, text);
            },
            false);
        writer->Style = c.language == Lng_S7_200 ? TEchoStyle::S7_200 : TEchoStyle::Step7;
        // Creating the writer runs a FirstRun search of its own; clearing here makes the count
        // cover WriteInit only.
        UI.ClearShown();
        if (*c.load == 0) {
            EXPECT_THROW(writer->WriteInit(), Exception);
            ASSERT_FALSE(Messages.empty());
            EXPECT_EQ(Messages.back().first, flError);
            EXPECT_EQ(Messages.back().second, UI.LastText());
        } else {
            writer->WriteInit();
            // Statement 0 is the section's comment, so the load is statement 1. The memory case
            // gives "LD " with nothing behind it, because a memory variable is written by its
            // address and this one was added without any.
            EXPECT_EQ(Statements(Out)[1], c.load);
        }
        ASSERT_EQ(static_cast<int>(UI.Shown().size()), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(UI.Shown()[0].HelpContext, 31);
            EXPECT_NE(UI.LastText().find("\n\rThe \"Set of initial state\" will be incorrect."),
                      std::string::npos);
        }
    }
}

// For S7-200 the jump goes to the number 255 instead of the name AUSG, and a comment tells what
// the number stands for.
TEST_F(InstructionListTest, S7_200InitJumpsToTheOutputLabelNumber) {
    Globals().ProjectLanguage = Lng_S7_200;
    Globals().ProcessorType = "CPU 224 XP";
    Member.AddVariable("FirstRun", ioInAndOut);
    auto writer = CreateWriter();
    writer->Style = TEchoStyle::S7_200;
    writer->WriteInit();
    EXPECT_EQ(Statements(Out).back(), "JMPC 255\t// Output of Automaton");
}

// ---------------------------------------------------------------- variables

TEST_F(InstructionListTest, StateVariablesByLanguage) {
    {
        // Creating the writer is enough to make the state variables. For S7-300 they are local
        // statics without an address and their description lies in Measurement; the S7-200 part
        // below expects an address and the description in Comment.
        auto writer = CreateWriter();
        const TMsr& state = *Member.Msr.GetMsrByName("st_Mfz_001");
        EXPECT_EQ(state.DataType, dtBOOL);
        EXPECT_EQ(state.StorageType, ioLocalStatic);
        EXPECT_EQ(state.Address, "");
        EXPECT_EQ(state.Comment, "");
        EXPECT_EQ(state.Measurement, "Zustand 001 als Mfz");
        EXPECT_GT(state.VarKey, TMsrList::FirstLocalVarKey);
    }
    Globals().ProjectLanguage = Lng_S7_200;
    Globals().ProcessorType = "CPU 224 XP";
    TMemberFixture member;
    auto writer = TReadSprache0::Create<TEchoTarget>(member.Msr, Out, member.Graph,
                                                     member.Relation, member.LaunchOp, nullptr,
                                                     false);
    std::set<std::string> addresses;
    int generated = 0;
    for (std::int32_t i = 0; i < member.Msr.Count(); ++i) {
        const TMsr& v = *member.Msr.GetMsr(i);
        if (v.Name.compare(0, 3, "st_") != 0 && v.Name.compare(0, 3, "op_") != 0) continue;
        ++generated;
        EXPECT_EQ(v.StorageType, ioAddrMem) << v.Name;
        EXPECT_EQ(v.Address.substr(0, 1), "V") << v.Name;
        EXPECT_EQ(v.Measurement, "") << v.Name;
        EXPECT_NE(v.Comment, "") << v.Name;
        addresses.insert(v.Address);
    }
    // Ten is three st_Mfz, five op_ and two st_Efz variables, as in the init lines of the first
    // test. Ten entries in the set as well prove that no two variables share an address.
    EXPECT_EQ(generated, 10);
    EXPECT_EQ(addresses.size(), 10U);
}

// The storage type picks the operand: the input is written by name although it has the address
// I1.0, the memory variable by its address M2.0, and the constant with an empty operand. The jump
// adds no line, so four calls give three statements.
TEST_F(InstructionListTest, InstructionsWithAVariableWriteItsOperand) {
    TEchoTarget writer(Member.Msr, Out, nullptr);
    TMsr in("In1", "I1.0", "", "", "in comment", dtBOOL, "BOOL", ioIn, 1, etNotSpecified, -1,
            ltNotSpecified);
    TMsr address("Addr", "M2.0", "", "", "", dtBOOL, "BOOL", ioAddrMem, 2, etNotSpecified, -1,
                 ltNotSpecified);
    TMsr constant("K", "", "1", "", "", dtBOOL, "BOOL", ioConstant, 3, etNotSpecified, -1,
                  ltNotSpecified);
    writer.AusgabeBef(_LOAD_, in);
    writer.AusgabeBef(_NAND_, address);
    writer.AusgabeBef(_SET_, constant);
    writer.AusgabeBef(_JP_, in);  // no line for other instructions
    EXPECT_EQ(Statements(Out), (Lines{"U In1\t// in comment", "UN M2.0", "S "}));
}

TEST_F(InstructionListTest, UnknownNodeIsAnInternalError) {
    TEchoTarget writer(Member.Msr, Out, nullptr);
    TAriNode node("x", ndUnknown, "", "", ioNotSpecified);
    try {
        writer.WriteAriNode(node);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "internal error: Cannot handle an unknown task.");
    }
}

// ---------------------------------------------------------------- compile pass

class CompilePassTest : public InstructionListTest {
protected:
    void SetUp() override {
        InstructionListTest::SetUp();
        for (const char* name : {"p", "q"}) Member.AddVariable(name, ioLocalStatic, dtBOOL);
        for (const char* name : {"i", "x", "y", "a", "b", "c"})
            Member.AddVariable(name, ioLocalStatic, dtINT);
        for (int k = 0; k < 100; ++k) Keys.Add(-1);  // any variable
    }

    std::unique_ptr<TStatementList> Parse(const std::string& formula) {
        auto list = std::make_unique<TStatementList>();
        Member.Msr.AddToStatementList(formula, Keys, *list);
        return list;
    }
    static Lines Formulas(const TStatementList& list) {
        Lines result;
        for (const auto& s : list.Statements) {
            const auto* assignment = dynamic_cast<const TAssignmentStatement*>(s.get());
            result.push_back(assignment ? assignment->Assignment->GetFormula("") : s->Name);
        }
        return result;
    }

    // Constructed before SetUp sets the language. A test that changes the language, or needs the
    // counters to start afresh for each case, makes a writer of its own.
    TEchoTarget Writer{Member.Msr, Out, nullptr};
    TIntegerList Keys;
};

// Without an ELSE the false branch and the end coincide, so Name and GetElseLabel agree. Each
// language gets a new writer, which numbers from 0; after two IFs LabelCounter is 2. S7-200 labels
// are bare three-digit numbers.
TEST_F(CompilePassTest, TwoIfsGetLabelsOfTheLanguage) {
    struct Case {
        TLanguage language;
        const char *first, *second;
    } cases[] = {{Lng_S7_300, "B0", "B1"}, {Lng_S7_400, "B0", "B1"}, {Lng_S7_200, "000", "001"}};
    for (const auto& c : cases) {
        Globals().ProjectLanguage = c.language;
        TEchoTarget writer(Member.Msr, Out, nullptr);
        auto list = Parse("IF p THEN x := 1; END_IF; IF q THEN y := 2; END_IF;");
        EXPECT_EQ(writer.CompileStatementList(*list), c.second);  // the last IF's label
        ASSERT_EQ(list->Count(), 2);
        const auto& first = dynamic_cast<const TIfStatement&>(*list->GetStatement(0));
        const auto& second = dynamic_cast<const TIfStatement&>(*list->GetStatement(1));
        EXPECT_EQ(first.Name, c.first);
        EXPECT_EQ(first.GetElseLabel(), c.first);
        EXPECT_EQ(second.Name, c.second);
        EXPECT_EQ(second.GetElseLabel(), c.second);
        EXPECT_EQ(writer.LabelCounter, 2);
    }
}

TEST_F(CompilePassTest, ElseAndElsifLabels) {
    auto list = Parse("IF p THEN x := 1; ELSIF q THEN x := 2; ELSE x := 3; END_IF;");
    Writer.CompileStatementList(*list);
    const auto& first = dynamic_cast<const TIfStatement&>(*list->GetStatement(0));
    ASSERT_NE(first.ElsIf, nullptr);
    // The first part jumps to B0 when p does not hold; the ELSIF part to B1
    // when q does not hold; both end at the ELSE's end B2.
    EXPECT_EQ(first.GetElseLabel(), "B0");
    EXPECT_EQ(first.ElsIf->GetElseLabel(), "B1");
    // The ELSIF part has an else label of its own, but its Name must equal the outer one so that
    // both leave the chain at the same place. With p false and q true the path is B0, x := 2, B2.
    EXPECT_EQ(first.ElsIf->Name, "B2");
    EXPECT_EQ(first.Name, "B2");
}

TEST_F(CompilePassTest, ExitInsideForSharesItsLabelWithTheLoopEnd) {
    auto list = Parse("FOR i := 1 TO 10 DO IF p THEN EXIT; END_IF; x := x + 1; END_FOR;");
    Writer.CompileStatementList(*list);
    const auto& loop = dynamic_cast<const TForStatement&>(*list->GetStatement(0));
    EXPECT_EQ(loop.GetForLabel(), "B0");
    const auto& branch = dynamic_cast<const TIfStatement&>(*loop.Body->GetStatement(0));
    const auto& exit = dynamic_cast<const TExitStatement&>(*branch.Branch->GetStatement(0));
    EXPECT_EQ(exit.GetEXITLabel(), "1");
    // The EXIT got number 1, and the loop's Name is that number with a minus sign. ExitMark and
    // ExitLabelNr are back at 0, so a later loop does not inherit them.
    EXPECT_EQ(loop.Name, "-1");
    EXPECT_EQ(Writer.ExitMark, 0);
    EXPECT_EQ(Writer.ExitLabelNr, 0);
}

// SplitOperator inserts the assignment in front of the current statement and advances the index,
// so temporaries are computed first. The operands of a sum may change places: in a + ABS(b) the
// call moves to the front and a waits in TMP_1. Those of a difference may not, so a - ABS(b)
// stores the call instead.
TEST_F(CompilePassTest, OperandsThatMustWaitGoThroughTemporaries) {
    struct Case {
        const char* formula;
        Lines expected;
    } cases[] = {
        // The right operand holds a call: it goes first, a waits in a temporary.
        {"y := a + ABS(b);", {"TMP_1 := a", "y := ABS( b) + TMP_1"}},
        // A product needs no temporary for a plain variable.
        {"y := a + (b * c);", {"y := (b * c) + a"}},
        {"y := a + b * c;", {"y := b * c + a"}},
        {"y := (a * b) + ABS(c);", {"TMP_1 := (a * b)", "y := ABS( c) + TMP_1"}},
        // Not swappable: the right operand becomes a statement of its own.
        {"y := (a - b) - (b - c);", {"TMP_1 := (a - b)", "TMP_2 := (b - c)", "y := TMP_1 - TMP_2"}},
        {"y := a - ABS(b);", {"TMP_1 := ABS( b)", "y := a - TMP_1"}},
        {"y := a + b;", {"y := a + b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        // A new writer starts TempCount at 0, so the first temporary of a case is TMP_1. The names
        // therefore repeat in the shared variable table; SplitOperator fetches its variable by
        // key, so a repeated name cannot give it the wrong one.
        TEchoTarget writer(Member.Msr, Out, nullptr);
        auto list = Parse(c.formula);
        writer.CompileStatementList(*list);
        EXPECT_EQ(Formulas(*list), c.expected);
    }
}

TEST_F(CompilePassTest, ACallNamedLikeAVariableGetsAResultTemporary) {
    Member.AddVariable("MYFUNC", ioLocalStatic, dtINT);
    auto list = std::make_unique<TStatementList>();
    auto call = std::make_unique<TAriFunction>("MYFUNC", "", dtINT, -1);
    list->Add(std::make_unique<TAssignmentStatement>(std::make_unique<TBinaryOperator>(
        opAssign, std::make_unique<TAriVariable>(*Member.Msr.GetMsrByName("y")),
        std::move(call))));
    Writer.CompileStatementList(*list);
    const TMsr* result = Member.Msr.GetMsrByName("FC_Result_0");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->DataType, dtINT);
    EXPECT_EQ(result->StorageType, ioLocalTemp);
    // \xFC is one byte, the Latin-1 u with diaeresis, and not a UTF-8 sequence. The escape ends
    // before r, which is no hexadecimal digit.
    EXPECT_EQ(result->Comment, "Zwischenspeicher f\xFCr RET_VAL");
    // The temporary is numbered with the count before it rises, so FC_Result_0 leaves the count at
    // 1.
    EXPECT_EQ(Writer.FCResultCount, 1);
}

}  // namespace
