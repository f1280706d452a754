/*
 * Checks what the nodes of an expression tree take over from their variable or operand, which
 * formula text they print and who owns the children. Trees grow from the leaves up: the unique
 * pointer of a finished subtree is moved into its parent, so the root frees the whole tree.
 * Variables stay outside this ownership; a leaf only points to one, which therefore has to outlive
 * the tree. The shared counter Destroyed, raised by counted leaves and by the stand-alone call
 * node, shows whether nodes are released once.
 */
#include "statemachine/expression.h"

#include "shared/exception.h"
#include "statemachine/binary_operator.h"
#include "statemachine/operand.h"

#include "statemachine/node_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zelk;

namespace {

using namespace zelk::fixtures;

// Builds a variable that belongs to no list. The type text is read from strDataType by the enum
// value, so dataType must be a valid index of that table.
std::unique_ptr<TMsr> Var(const std::string& name, TDataType dataType,
                          TStorageType storage = ioLocalStatic, const std::string& address = "",
                          const std::string& initialValue = "") {
    return std::make_unique<TMsr>(name, address, initialValue, "", "", dataType,
                                  strDataType[dataType], storage, 7, etNotSpecified, -1,
                                  ltNotSpecified);
}

// Stands for a function call: its own node kind, a call in the subtree.
class TRecordingCall : public TExpression {
public:
    // REAL by default, which matches the REAL variable r that the calls are combined with in the
    // trees below.
    explicit TRecordingCall(const std::string& name, TDataType dataType = dtREAL)
        : TExpression(name, dataType, ndFunction, "", "", "", ioNotSpecified) {}
    // Shares its counter with the counted leaves, so a test that reads Destroyed must set it to 0
    // first.
    ~TRecordingCall() override { ++Destroyed; }
    bool HasFunctions() const override { return true; }
    // The argument is fixed and the operator text is ignored; parents only need a recognisable
    // piece of text to embed.
    std::string GetFormula(const std::string&) const override { return Name + "( x)"; }
};

// The variables are members and the trees are locals of the test bodies, so the trees go first and
// their leaves never point to a dead variable.
class ExpressionTest : public ::testing::Test {
protected:
    // Returned as the base type, so that a leaf can be moved straight into any operand slot. The
    // variable is taken by reference and stays with the caller.
    std::unique_ptr<TExpression> Leaf(TMsr& msr) { return std::make_unique<TCountedVariable>(msr); }

    std::unique_ptr<TMsr> a = Var("a", dtINT);
    std::unique_ptr<TMsr> b = Var("b", dtINT);
    std::unique_ptr<TMsr> x = Var("x", dtBOOL);
};

TEST_F(ExpressionTest, VariableLeafTakesTheVariablesTextsAndKindByStorage) {
    struct Row {
        TStorageType Storage;
        TAriNodeType Expected;
    };
    const std::vector<Row> rows = {{ioConstant, ndLiteral},      {ioLocalStatic, ndVariable},
                                   {ioIn, ndVariable},           {ioOut, ndVariable},
                                   {ioNotSpecified, ndVariable}, {ioAddrMem, ndVariable}};
    // Only constant storage turns the leaf into a literal; the five other storage types listed
    // give a variable node.
    for (const Row& row : rows) {
        auto msr = Var("v", dtDINT, row.Storage, "%MD10", "42");
        {
            // The inner block ends the leaf before msr is read again. Had the leaf freed the
            // variable, that read would touch released memory.
            TAriVariable node(*msr);
            EXPECT_EQ(node.NodeType, row.Expected) << row.Storage;
            EXPECT_EQ(node.Name, "v");
            EXPECT_EQ(node.Address, "%MD10");
            EXPECT_EQ(node.Value, "42");
            EXPECT_EQ(node.TypeText, "DINT");
            EXPECT_EQ(node.StorageType, row.Storage);
            EXPECT_EQ(node.GetDataType(), dtDINT);
            EXPECT_EQ(node.Msr, msr.get());
            EXPECT_EQ(node.GetFormula(""), "v");
            EXPECT_FALSE(node.HasFunctions());
        }
        // The variable outlives its leaf.
        EXPECT_EQ(msr->Name, "v");
    }
    auto literal = Var("INT#5", dtINT, ioConstant);
    TAriConstant constant(*literal);
    EXPECT_EQ(constant.NodeType, ndLiteral);
    EXPECT_EQ(constant.GetFormula(""), "INT#5");
}

TEST_F(ExpressionTest, FormulaTexts) {
    auto sum = std::make_unique<TBinaryOperator>(opPLUS, Leaf(*a), Leaf(*b));
    // The node's name is just the opening bracket; GetFormula adds the closing one, giving "(a +
    // b)".
    TAriParanthesis paren(std::move(sum), "(");
    EXPECT_EQ(paren.GetFormula(""), "(a + b)");
    EXPECT_EQ(paren.Name, "(");
    EXPECT_EQ(paren.NodeType, ndParanthesis);

    TUnaryOperator notX(opNOT, Leaf(*x));
    EXPECT_EQ(notX.GetFormula(""), "NOT x");
    TUnaryOperator minusA(opMINUS, Leaf(*a));
    EXPECT_EQ(minusA.GetFormula(""), "- a");
    EXPECT_EQ(minusA.NodeType, ndUnaryOperator);
    TUnaryOperator plusA(opPLUS, Leaf(*a));
    EXPECT_EQ(plusA.GetFormula(""), "+ a");

    // The base class prints nothing, even when an assignment symbol is passed in.
    TExpression plain("p", dtINT, ndUnknown, "", "", "", ioNotSpecified);
    EXPECT_EQ(plain.GetFormula(":="), "");
    EXPECT_FALSE(plain.HasFunctions());
}

// A bracket copies type, address and value of its content but leaves type text and storage unset.
// A unary operator copies type and storage and leaves address and value empty.
TEST_F(ExpressionTest, ParenthesisAndUnaryTakeTheOperandsStateAtConstruction) {
    auto inner = Var("m", dtWORD, ioIn, "%IW4", "16#FF");
    TAriParanthesis paren(Leaf(*inner), "(");
    EXPECT_EQ(paren.GetDataType(), dtWORD);
    EXPECT_EQ(paren.Address, "%IW4");
    EXPECT_EQ(paren.Value, "16#FF");
    EXPECT_EQ(paren.TypeText, "");
    EXPECT_EQ(paren.StorageType, ioNotSpecified);

    TUnaryOperator neg(opMINUS, Leaf(*inner));
    EXPECT_EQ(neg.GetDataType(), dtWORD);
    EXPECT_EQ(neg.StorageType, ioIn);
    EXPECT_EQ(neg.Address, "");
    EXPECT_EQ(neg.Value, "");
    // Not followed later.
    neg.Operand->DataType = dtINT;
    EXPECT_EQ(neg.GetDataType(), dtWORD);
    // No type check for unary operators.
    TUnaryOperator notNumber(opNOT, Leaf(*a));
    EXPECT_EQ(notNumber.GetDataType(), dtINT);
}

TEST_F(ExpressionTest, NextIsFctOrParan) {
    // The outer NOT has another NOT as its operand, which is neither call nor bracket. The answer
    // is true only because the search goes on through the inner one.
    auto notNotCall = std::make_unique<TUnaryOperator>(
        opNOT, std::make_unique<TUnaryOperator>(opNOT, std::make_unique<TRecordingCall>("ABS")));
    EXPECT_TRUE(notNotCall->NextIsFctOrParan());

    TUnaryOperator notVar(opNOT, Leaf(*x));
    EXPECT_FALSE(notVar.NextIsFctOrParan());

    TUnaryOperator minusParen(opMINUS, std::make_unique<TAriParanthesis>(Leaf(*a), "("));
    EXPECT_TRUE(minusParen.NextIsFctOrParan());

    TUnaryOperator minusCall(opMINUS, std::make_unique<TRecordingCall>("SQRT"));
    EXPECT_TRUE(minusCall.NextIsFctOrParan());
}

TEST_F(ExpressionTest, HasFunctionsLooksThroughTheSubtree) {
    auto r = Var("r", dtREAL);
    // The call stands once on the right and once on the left, so a search of just one side would
    // fail.
    TBinaryOperator sumWithCall(opPLUS, Leaf(*r), std::make_unique<TRecordingCall>("ABS"));
    EXPECT_TRUE(sumWithCall.HasFunctions());
    TBinaryOperator callLeft(opPLUS, std::make_unique<TRecordingCall>("ABS"), Leaf(*r));
    EXPECT_TRUE(callLeft.HasFunctions());

    TAriParanthesis parenSum(std::make_unique<TBinaryOperator>(opPLUS, Leaf(*a), Leaf(*b)), "(");
    EXPECT_FALSE(parenSum.HasFunctions());
    TUnaryOperator minusCall(opMINUS, std::make_unique<TRecordingCall>("ABS"));
    EXPECT_TRUE(minusCall.HasFunctions());
    TAriParanthesis parenCall(std::make_unique<TRecordingCall>("ABS"), "(");
    EXPECT_TRUE(parenCall.HasFunctions());
}

TEST_F(ExpressionTest, OptimizeLeavesTheTreeUnchanged) {
    auto r = Var("r", dtREAL);
    auto tree = std::make_unique<TBinaryOperator>(
        opPLUS,
        std::make_unique<TAriParanthesis>(std::make_unique<TUnaryOperator>(opMINUS, Leaf(*r)), "("),
        std::make_unique<TRecordingCall>("SQRT"));
    // The text is taken before Optimize and also compared with a written-out one below, so two
    // equally wrong texts cannot pass.
    const std::string before = tree->GetFormula("");
    tree->Optimize();
    EXPECT_EQ(tree->GetFormula(""), before);
    EXPECT_EQ(before, "(- r) + SQRT( x)");
    EXPECT_EQ(tree->GetDataType(), dtREAL);
}

TEST_F(ExpressionTest, DestroyingTheRootFreesEveryNodeOnce) {
    auto r = Var("r", dtREAL);
    Destroyed = 0;
    {
        // A numeric tree with parentheses, unary operators and calls.
        auto product = std::make_unique<TBinaryOperator>(opMULTIPLY, Leaf(*r),
                                                         std::make_unique<TRecordingCall>("SQRT"));
        auto neg = std::make_unique<TUnaryOperator>(
            opMINUS, std::make_unique<TAriParanthesis>(std::move(product), "("));
        auto sum = std::make_unique<TBinaryOperator>(opPLUS, std::move(neg),
                                                     std::make_unique<TRecordingCall>("ABS"));
        TBinaryOperator root(opMINUS, std::move(sum), Leaf(*r));
        EXPECT_EQ(root.GetFormula(""), "- (r * SQRT( x)) + ABS( x) - r");
        // Moving subtrees into their parents must not destroy or copy a counted node, so the count
        // is still 0 with the tree complete.
        EXPECT_EQ(Destroyed, 0);
    }
    EXPECT_EQ(Destroyed, 4);  // two leaves, two calls
    EXPECT_EQ(r->Name, "r");
}

TEST_F(ExpressionTest, MissingOperandIsRefused) {
    EXPECT_THROW(TAriParanthesis(nullptr, "("), EAccessViolation);
    EXPECT_THROW(TUnaryOperator(opNOT, nullptr), EAccessViolation);
    Destroyed = 0;
    // The left leaf has already been handed over when the missing right operand is refused. It
    // must still be freed, hence the count of 1.
    EXPECT_THROW(TBinaryOperator(opPLUS, Leaf(*a), nullptr), EAccessViolation);
    EXPECT_EQ(Destroyed, 1);
}

TEST_F(ExpressionTest, OperatorAndDataTypeTexts) {
    EXPECT_EQ(OperatorText(opNOT), "NOT");
    EXPECT_EQ(OperatorText(opMODULO), "MOD");
    // 250 lies outside the enumerators; such a value has to give an empty text instead of a read
    // beyond the table.
    EXPECT_EQ(OperatorText(static_cast<TOperators>(250)), "");
    EXPECT_EQ(DataTypeText(dtTIME), "TIME");
    EXPECT_EQ(DataTypeText(static_cast<TDataType>(250)), "");
}

}  // namespace
