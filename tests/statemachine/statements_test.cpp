/*
 * Builds statement nodes and function block calls by hand, the way a parser would, and checks
 * their node types, labels, parameters and ownership. Ownership is measured with the shared
 * counter Destroyed, which counted leaves and counted lists raise when they are freed; a test sets
 * it to 0 just before the part it measures. Statements and operators do not raise it themselves,
 * so the expected sums contain leaves and lists alone. The last tests compare exception texts and
 * the warning box that one exception shows when it is constructed.
 */
#include "statemachine/statements.h"

#include "shared/exception.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "statemachine/msr_list.h"
#include "statemachine/operand.h"

#include "statemachine/node_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace zelk;

namespace {

using namespace zelk::fixtures;

// The base destructor is virtual, so the counter also rises when the list is freed through a
// pointer to TStatementList, which is how the statements hold it.
class TCountedList : public TStatementList {
public:
    ~TCountedList() override { ++Destroyed; }
};

class StatementsTest : public CountedTreeTest {
protected:
    // "<target> := <source>" over two counted leaves.
    std::unique_ptr<TAssignmentStatement> Assign(const std::string& target,
                                                 const std::string& source) {
        // The statement owns the operator and the operator owns both leaves, so freeing one
        // assignment adds 2 to Destroyed.
        return std::make_unique<TAssignmentStatement>(
            std::make_unique<TBinaryOperator>(opAssign, Leaf(target), Leaf(source)));
    }
    // A counted list holding one assignment.
    std::unique_ptr<TStatementList> List(const std::string& target, const std::string& source) {
        // Freeing the result adds 3 to Destroyed: the list itself and the two leaves of its
        // assignment. The sums in the tests below build on this.
        auto list = std::make_unique<TCountedList>();
        list->Add(Assign(target, source));
        return list;
    }
};

// --- Statements ---------------------------------------------------------------

TEST_F(StatementsTest, AssignmentAndEmptyStatement) {
    auto a = Assign("x", "y");
    EXPECT_EQ(a->NodeType, ndAssignmentStatement);
    EXPECT_EQ(a->Assignment->Operator, opAssign);
    EXPECT_EQ(a->Assignment->GetFormula(""), "x := y");
    // The operator is required: a null one is refused in the constructor, so no half-built
    // statement can exist.
    EXPECT_THROW(TAssignmentStatement(nullptr), EAccessViolation);

    TStatement empty;
    EXPECT_EQ(empty.NodeType, ndNilStatement);
    EXPECT_EQ(empty.Name, "");
}

TEST_F(StatementsTest, IfChainAsTheParserBuildsIt) {
    // IF a THEN x := 1; ELSIF b THEN x := 2; ELSE x := 3; END_IF;
    auto last = std::make_unique<TIfStatement>(Leaf("b", dtBOOL), List("x", "two"),
                                               List("x", "three"), nullptr);
    // The chain is built from its end, since each part takes the following one as an argument. The
    // meaning of the two lists depends on the fourth argument: with an ELSIF part, the second is
    // null and the third becomes Branch; without one, the second is Branch and the third
    // ElseBranch.
    auto first = std::make_unique<TIfStatement>(Leaf("a", dtBOOL), nullptr, List("x", "one"),
                                                std::move(last));
    // The node type tells whether an ELSIF part follows. The first node has one and is
    // ndELSIfStatement; the last node of the chain is a plain ndIfStatement, even though it came
    // from the ELSIF.
    EXPECT_EQ(first->NodeType, ndELSIfStatement);
    EXPECT_EQ(first->Condition->Name, "a");
    ASSERT_NE(first->Branch, nullptr);
    EXPECT_EQ(first->Branch->Count(), 1);
    EXPECT_EQ(first->ElseBranch, nullptr);
    const TIfStatement& next = *first->ElsIf;
    EXPECT_EQ(next.NodeType, ndIfStatement);
    EXPECT_EQ(next.Condition->Name, "b");
    EXPECT_EQ(next.ElsIf, nullptr);
    ASSERT_NE(next.ElseBranch, nullptr);
    auto* elseAssign = dynamic_cast<TAssignmentStatement*>(next.ElseBranch->GetStatement(0));
    ASSERT_NE(elseAssign, nullptr);
    EXPECT_EQ(elseAssign->Assignment->GetFormula(""), "x := three");

    // IF c THEN ... END_IF;
    TIfStatement plain(Leaf("c", dtBOOL), List("x", "y"), nullptr, nullptr);
    EXPECT_EQ(plain.NodeType, ndIfStatement);
    EXPECT_EQ(plain.ElseBranch, nullptr);
    // Without an ELSE list the default list name is returned. Setting the label then writes it
    // into the name of the THEN list, so the label needs no field of its own.
    EXPECT_EQ(plain.GetElseLabel(), TStatementList::DefaultName);
    plain.SetElseLabel("M001");
    EXPECT_EQ(plain.Branch->Name, "M001");

    // Every node and list of the chain is freed with its first part:
    // 3 conditions, 6 assignment leaves and 3 lists.
    Destroyed = 0;
    first.reset();
    // Conditions a and b, three assignments with two leaves each, and three lists make 11. The
    // statement named plain is still alive here and adds nothing.
    EXPECT_EQ(Destroyed, 2 + 6 + 3);
}

TEST_F(StatementsTest, ElseAndElsifTogetherAreRefusedAndFreed) {
    auto elsIf = std::make_unique<TIfStatement>(Leaf("b", dtBOOL), List("x", "y"), nullptr, nullptr);
    Destroyed = 0;
    // The constructor throws, so the destructor of bad does not run. The parts must still be freed
    // by whoever holds them at that moment, and the ELSIF part was moved in, so it counts too.
    EXPECT_EQ(Message([&] {
                  TIfStatement bad(Leaf("a", dtBOOL), List("x", "y"), List("x", "z"),
                                   std::move(elsIf));
              }),
              "internal Error \"ELSIF\" and \"ELSE\" are used !!!");
    // a; two lists with two leaves each; the ELSIF part with b, a list and two leaves.
    EXPECT_EQ(Destroyed, 1 + 2 * 3 + 4);
}

TEST_F(StatementsTest, ForLoopWithAndWithoutStep) {
    struct {
        bool WithStep;
    } const cases[] = {{true}, {false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.WithStep ? "BY" : "no BY");
        // Reset in every round, as the counter would otherwise carry over the nodes of the round
        // before.
        Destroyed = 0;
        {
            // Without BY no leaf is created at all and the step is a null pointer, which is why
            // the count below is one lower.
            TForStatement loop(Assign("i", "one"), Leaf("ten"), c.WithStep ? Leaf("two") : nullptr,
                               List("x", "i"));
            EXPECT_EQ(loop.NodeType, ndForStatement);
            EXPECT_EQ(loop.Init->Assignment->GetFormula(""), "i := one");
            EXPECT_EQ(loop.Limit->Name, "ten");
            EXPECT_EQ(loop.Step != nullptr, c.WithStep);
            EXPECT_EQ(loop.Body->Count(), 1);
            // The label is kept as the name of the body list, so until one is set the list's
            // default name comes back.
            EXPECT_EQ(loop.GetForLabel(), "Statement List");
            loop.SetForLabel("FOR_1");
            EXPECT_EQ(loop.GetForLabel(), "FOR_1");
            EXPECT_EQ(loop.Body->Name, "FOR_1");
        }
        // The inner block has ended, so the loop is gone. With a step these are the leaves i, one,
        // ten, two, x and i plus the body list, 7 in all; without it 6.
        EXPECT_EQ(Destroyed, (c.WithStep ? 6 : 5) + 1);
    }
}

// A loop without a start assignment is not built further: it keeps the type ndUnknown, and limit,
// step and body stay null even though they were passed in. Code that walks the tree has to check
// the node type before it follows these pointers.
TEST_F(StatementsTest, ForLoopWithoutStartAssignmentStaysEmpty) {
    Destroyed = 0;
    TForStatement loop(nullptr, Leaf("ten"), Leaf("two"), List("x", "i"));
    EXPECT_EQ(loop.NodeType, ndUnknown);
    EXPECT_EQ(loop.Limit, nullptr);
    EXPECT_EQ(loop.Step, nullptr);
    EXPECT_EQ(loop.Body, nullptr);
    EXPECT_EQ(loop.GetForLabel(), "");
    // The arguments it did not take over are freed, not lost.
    EXPECT_EQ(Destroyed, 5);
}

TEST_F(StatementsTest, ExitKeepsItsLabelInItsOwnHolder) {
    Destroyed = 0;
    {
        // The list holds no statements; it serves just as a place for the label, which is stored
        // in its name as with the loops.
        TExitStatement exit(std::make_unique<TCountedList>());
        EXPECT_EQ(exit.NodeType, ndExitStatement);
        EXPECT_EQ(exit.Value, "EXIT");
        EXPECT_EQ(exit.GetEXITLabel(), "Statement List");
        exit.SetEXITLabel("EX_3");
        EXPECT_EQ(exit.LabelHolder->Name, "EX_3");
        EXPECT_EQ(exit.GetEXITLabel(), "EX_3");
    }
    EXPECT_EQ(Destroyed, 1);  // the holder goes with the statement
}

TEST_F(StatementsTest, ReturnCarriesTheInstruction) {
    struct {
        const char* Name;
        const char* Address;
        const char* Value;
    } const cases[] = {{"RETURN", "", "RETURN"}, {"X", "M10.0", "AUF DB10"}};
    // The second case shows that name, address and value are stored as given, without being
    // checked against each other or replaced by "RETURN".
    for (const auto& c : cases) {
        TFBReturn r(c.Name, c.Address, c.Value);
        EXPECT_EQ(r.NodeType, ndFunction);
        EXPECT_EQ(r.Name, c.Name);
        EXPECT_EQ(r.Address, c.Address);
        EXPECT_EQ(r.Value, c.Value);
    }
}

TEST_F(StatementsTest, AStatementListOwnsNestedStatements) {
    Destroyed = 0;
    {
        TStatementList list;
        auto inner = std::make_unique<TIfStatement>(Leaf("c", dtBOOL), List("x", "y"), nullptr,
                                                    nullptr);
        // The FOR body is a plain TStatementList on purpose: it is not counted, so the loop
        // contributes its three leaves and nothing else.
        list.Add(std::make_unique<TForStatement>(Assign("i", "one"), Leaf("ten"), nullptr,
                                                 std::make_unique<TStatementList>()));
        list.Add(std::move(inner));
        list.Add(std::make_unique<TExitStatement>(std::make_unique<TCountedList>()));
        // The return and the empty statement raise no counter. They are here to show that a list
        // takes and frees any kind of statement.
        list.Add(std::make_unique<TFBReturn>("RETURN", "", "RETURN"));
        list.Add(std::make_unique<TStatement>());
    }
    // FOR: 2 + 1 leaves; IF: 1 + 2 leaves and a list; EXIT: its holder.
    EXPECT_EQ(Destroyed, 3 + 4 + 1);
}

// --- Function-block calls -------------------------------------------------------

class FunctionBlockTest : public StatementsTest {
protected:
    // The call keeps a plain pointer to the block, so the fixture has to own it; as a member it
    // outlives the calls declared in the test body. Ton may be used once per test: a second use
    // would free the block an earlier call still points to.
    TMsrFunctionBlock& Ton() {
        Timer = std::make_unique<TMsrFunctionBlock>("T1", "", "", dtTON, "TON", ioLocalStatic, 9,
                                                    etNotSpecified, "", false, nullptr);
        return *Timer;
    }
    std::unique_ptr<TMsrFunctionBlock> Timer;
};

TEST_F(FunctionBlockTest, TonCallHasItsFourParameters) {
    TFunctionBlock call(Ton());
    EXPECT_EQ(call.NodeType, ndFB);
    EXPECT_EQ(call.Name, "T1");
    EXPECT_EQ(call.Block, Timer.get());
    EXPECT_EQ(call.BlockType, dtTON);
    struct {
        const char* Name;
        TDataType DataType;
        TStorageType Storage;
    } const expected[] = {
        {"IN", dtBOOL, ioIn}, {"PT", dtTIME, ioIn}, {"Q", dtBOOL, ioOut}, {"ET", dtTIME, ioOut}};
    ASSERT_EQ(call.Count(), 4);
    // Count and RawParamCount cover all declared parameters, ParamCount just those with an actual
    // expression. It rises from 0 to 2 once IN and PT are set, while Count stays 4.
    EXPECT_EQ(call.RawParamCount(), 4);
    EXPECT_EQ(call.ParamCount(), 0);
    for (std::int32_t i = 0; i < 4; ++i) {
        const auto& e = expected[i];
        const TAriParam& p = *call.GetParams(i);
        EXPECT_EQ(p.Name, e.Name);
        EXPECT_TRUE(p.AllowedTypes == TDataTypes{e.DataType});
        EXPECT_EQ(p.ParamStorage, e.Storage);
        EXPECT_EQ(p.StorageType, e.Storage);
        EXPECT_FALSE(p.GetIsAssigned());
    }
    EXPECT_THROW(call.GetParams(4), EListError);
    // Names are compared with their case, so "pt" does not find "PT". A miss gives null, whereas
    // an index past the end throws.
    EXPECT_EQ(call.GetParamByName("pt"), nullptr);

    // T1(IN := x, PT := t)
    call.GetParamByName("IN")->SetExpression(Leaf("x", dtBOOL));
    call.GetParamByName("PT")->SetExpression(Leaf("t", dtTIME));
    EXPECT_EQ(call.ParamCount(), 2);
    EXPECT_EQ(call.Count(), 4);
    // The parameters type their actual ones: a text is no time.
    EXPECT_EQ(Message([&] { call.GetParamByName("ET")->SetExpression(Leaf("s", dtString)); }),
              "Datatype \"STRING\" not supported");
}

// Inputs take ":=" and outputs "=>". None of the parameters has an expression here, so the check
// looks at the declared direction and the symbol alone.
TEST_F(FunctionBlockTest, ParametersAreAssignedWithTheirDirectionsSymbol) {
    TFunctionBlock call(Ton());
    struct {
        const char* Param;
        const char* Symbol;
        // Compared character by character, including the spelling and the "\n\r" order, so the
        // texts here must change together with those in the code. An empty entry means that no
        // exception is expected.
        const char* Error;
    } const cases[] = {
        {"IN", ":=", ""},
        {"Q", "=>", ""},
        {"Q", ":=",
         "REGARD FUNCTION or FUNCTION BLOCK \"T1\".\n\rThere exists a wrong assignment!\n\r"
         "Actual Output Variables must be assigned by \"=>\":\n\rRigth hand of the variable "
         "\"Q\"!"},
        {"IN", "=>",
         "REGARD FUNCTION or FUNCTION BLOCK \"T1\".\n\rThere exists a wrong assignment!\n\r"
         "Actual Variables must be assigned by \":=\":\n\rRigth hand of the variable \"IN\"!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Param) + " " + c.Symbol);
        // Message returns the text of the exception, or "(no exception)" when the call goes
        // through.
        const std::string error =
            Message([&] { call.CheckParamAssignment(*call.GetParamByName(c.Param), c.Symbol); });
        EXPECT_EQ(error, *c.Error ? c.Error : "(no exception)");
    }
}

TEST_F(FunctionBlockTest, ReplacingAParameterFreesTheOldOne) {
    TFunctionBlock call(Ton());
    call.GetParamByName("IN")->SetExpression(Leaf("x", dtBOOL));
    Destroyed = 0;
    call.SetParam(0, std::make_unique<TAriParam>("IN", TDataTypes{dtBOOL}, ioIn));
    // The old parameter took its expression with it, here the single leaf x.
    EXPECT_EQ(Destroyed, 1);
    // The new parameter starts without an expression, so a replaced input has to be assigned
    // again.
    EXPECT_FALSE(call.GetParams(0)->GetIsAssigned());
    EXPECT_THROW(call.SetParam(4, nullptr), EListError);
}

TEST_F(FunctionBlockTest, CopiedParametersCarryTheActualsNameAndType) {
    TFunctionBlock call(Ton());
    call.GetParamByName("PT")->SetExpression(Leaf("t", dtTIME));
    call.GetParamByName("Q")->SetExpression(Leaf("done", dtBOOL));
    // The copies come in declaration order: IN, PT, Q, ET. Unassigned parameters are copied too,
    // so a position means the same in both lists.
    TAriParamList copies = call.CopyParamList();
    ASSERT_EQ(copies.size(), 4u);
    EXPECT_FALSE(copies[0]->GetIsAssigned());
    const TAriParam& pt = *copies[1];
    ASSERT_TRUE(pt.GetIsAssigned());
    EXPECT_EQ(pt.Name, "PT");
    EXPECT_EQ(pt.Expression->Name, "t");
    EXPECT_EQ(pt.Expression->GetDataType(), dtTIME);
    // The actual expression is rebuilt as a variable node with the same name and type instead of
    // being shared, so call and copy can each free their own.
    EXPECT_EQ(pt.Expression->NodeType, ndVariable);
    EXPECT_EQ(pt.GetDataType(), dtTIME);
    EXPECT_EQ(pt.Conversion, call.GetParams(1)->Conversion);
    EXPECT_EQ(pt.ParamStorage, ioIn);
    EXPECT_EQ(copies[2]->ParamStorage, ioOut);
    // The copy is a node of its own: the call's tree stays as it was.
    EXPECT_NE(pt.Expression.get(), call.GetParams(1)->Expression.get());

    // The parser's call node over the copies.
    TAriFunction function(call.Name, "", call.BlockType, -1, std::move(copies));
    // Here ParamCount gives 4 although just PT and Q are assigned, unlike ParamCount of the
    // function block call, which leaves out the unassigned ones.
    EXPECT_EQ(function.ParamCount(), 4);
    EXPECT_EQ(function.GetParams(1)->Expression->Name, "t");
}

TEST_F(FunctionBlockTest, ParameterAsVariable) {
    TFunctionBlock call(Ton());
    call.GetParamByName("PT")->SetExpression(Leaf("t", dtTIME));
    // Makes a new variable that the caller owns. It takes name, type and storage from the formal
    // parameter, so it is called "PT" and not "t" after the actual one.
    std::unique_ptr<TMsr> msr = TFunctionBlock::GetParamAsMsr(call.GetParamByName("PT"));
    ASSERT_NE(msr, nullptr);
    EXPECT_EQ(msr->Name, "PT");
    EXPECT_EQ(msr->DataType, dtTIME);
    EXPECT_EQ(msr->TypeName, "TIME");
    EXPECT_EQ(msr->StorageType, ioIn);
    // The variable belongs to no list, so its key and number are -1 and must not be used for a
    // lookup.
    EXPECT_EQ(msr->VarKey, -1);
    EXPECT_EQ(msr->Number, -1);
    EXPECT_EQ(msr->ListType, ltNotSpecified);
    EXPECT_EQ(TFunctionBlock::GetParamAsMsr(nullptr), nullptr);
}

// --- Exceptions -------------------------------------------------------------------

TEST_F(StatementsTest, FormulaExceptionTexts) {
    // The variable key comes first in the arguments but last in the text: (12, 34) prints formula
    // 34 before variable 12.
    const EFormulaException full(12, 34, fcCompare);
    EXPECT_EQ(full.Message(),
              "Unexpected Behavior in Formula (" + std::string(strFormulaType[fcCompare]) +
                  ") (34) on Variable (12)!");
    EXPECT_EQ(full.VarKey, 12);
    EXPECT_EQ(full.FormulaKey, 34);

    // With two arguments the number is the formula key, not the variable key, which stays -1. The
    // single-argument form below leaves both at -1.
    const EFormulaException byKey(5, fcCreateTimer);
    EXPECT_EQ(byKey.Message(), "Unexpected Behavior in Formula (Create Timer) (5)");
    EXPECT_EQ(byKey.VarKey, -1);
    EXPECT_EQ(byKey.GetFormulaType(), "Create Timer");

    const EFormulaException byType(fcCreateTimer);
    EXPECT_EQ(byType.Message(),
              "Unexpected Behavior : Function / Formula (Create Timer) excpected!");
    EXPECT_EQ(byType.FormulaKey, -1);
    EXPECT_EQ(byType.VarKey, -1);
}

TEST_F(StatementsTest, OpVarListExceptionWarnsAboveOneHundred) {
    // The exceptions are just constructed here, not thrown, so a warning box can come from nowhere
    // but the constructor. Number 7 shows none.
    const EOpVarListException small(7);
    EXPECT_TRUE(Boxes.Shown().empty());
    EXPECT_EQ(small.Number, 7);
    EXPECT_EQ(small.Message(),
              " Missing Operation Variable (7). If it is really removed, highlight resource and "
              "try by click on button \"Database I/O test\"");

    const EOpVarListException large(101);
    // Asserted, because the lines below read the first box. It is also the sole one, as the
    // exception for 7 added nothing.
    ASSERT_EQ(Boxes.Shown().size(), 1u);
    EXPECT_EQ(Boxes.Shown()[0].Text,
              "A variable could not be found within the corresponding list.\n\r"
              "In all probability it was an operation variable no: 101\n\r"
              "IF IT IS ANOUNCED by an exception text after OK click,\n\r"
              "in this case do the steps:\n\r"
              "1. Open the member >>> Edit Flow Chart (PRAP) of the exception text.\n\r"
              "2. Open each operation and close it by OK.\n\r"
              "(Sorry, the mistake is an internal one and not yet fixed.)");
    EXPECT_EQ(Boxes.Shown()[0].Kind, mtWarning);
    EXPECT_EQ(Boxes.Shown()[0].HelpContext, 0);
    EXPECT_EQ(large.Number, 101);
}

}  // namespace
