/*
 * Checks how TBinaryOperator types its two operands: the common operand type, the conversion
 * vector on either side, the result type, and the errors raised when no match exists. The typing
 * happens while the node is constructed, so most tests build a small node from fixture variables
 * and then read its fields or the text of the exception. The outcome depends on the project
 * language held in Globals(), which has to be set before the node is built. Message boxes are
 * recorded by the fixture's UI member, and the Destroyed counter shows whether operands are
 * released when construction fails.
 */
#include "statemachine/binary_operator.h"

#include "shared/exception.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "statemachine/operand.h"

#include "statemachine/node_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zelk;

namespace {

using namespace zelk::fixtures;

// Stands for a function call of a result type.
class TFakeCall : public TExpression {
public:
    // The result type is handed to the base class as the node's own data type, which is what the
    // operator matches against the other operand. The node is not a TCountedVariable, so its
    // destruction does not show in Destroyed.
    TFakeCall(const std::string& name, TDataType dataType)
        : TExpression(name, dataType, ndFunction, "", "", "", ioNotSpecified) {}
    bool HasFunctions() const override { return true; }
    // The fixed argument text makes calls recognisable in formulas and error texts: a call named F
    // prints as "F( x)".
    std::string GetFormula(const std::string&) const override { return Name + "( x)"; }
};

class BinaryOperatorTest : public ::testing::Test {
protected:
    // Globals() outlives a single test and several tests change ProjectLanguage, so the state is
    // reset on both sides of a test. Without this, a result could depend on which test ran before.
    void SetUp() override { Globals().Reset(); }
    void TearDown() override { Globals().Reset(); }

    // Creates a variable that the fixture owns until the test ends. The returned reference stays
    // valid when Vars grows, because the vector holds pointers and not the objects. Without a
    // typeName the text comes from strDataType; strings and arrays pass their own, such as
    // "STRING[10]", since their length or element type is read from it. Names need not be unique.
    TMsr& Var(const std::string& name, TDataType dataType, const std::string& typeName = "",
              TStorageType storage = ioLocalStatic) {
        Vars.push_back(std::make_unique<TMsr>(name, "", name, "", "", dataType,
                                              typeName.empty() ? strDataType[dataType] : typeName,
                                              storage, 7, etNotSpecified, -1, ltNotSpecified));
        return *Vars.back();
    }
    // An untyped numeric literal, as the parser creates it.
    TMsr& Literal(const std::string& text) { return Var(text, dtANY, "ANY", ioConstant); }
    // Wraps the variable in an operand node that counts its destruction in Destroyed. Several
    // nodes may be built from one variable.
    std::unique_ptr<TExpression> Leaf(TMsr& msr) { return std::make_unique<TCountedVariable>(msr); }

    // Builds the node from two fresh leaves that it then owns. Whatever the constructor raises
    // passes through to the caller.
    std::unique_ptr<TBinaryOperator> Op(TOperators op, TMsr& left, TMsr& right) {
        return std::make_unique<TBinaryOperator>(op, Leaf(left), Leaf(right));
    }

    // The message of the exception the construction raises, "" when none.
    template <class E = Exception> std::string ErrorOf(TOperators op, TMsr& left, TMsr& right) {
        // The node is a temporary, so it is gone again when the statement ends, even if
        // construction succeeds. An exception that is not an E is not caught here and fails the
        // test, which makes ErrorOf<EWrongAssignement> a check of the type as well as of the text.
        try {
            Op(op, left, right);
        } catch (const E& e) {
            return e.what();
        }
        return "";
    }

    // Records the boxes shown during a test. They add up until ClearShown() is called, so a check
    // on the number of boxes covers everything built since then.
    TScriptedUserInteraction UI;
    // Fixture members are destroyed after the locals of the test body, so the variables outlive
    // the nodes built from them.
    std::vector<std::unique_ptr<TMsr>> Vars;
};

// Operand type and both conversion vectors of a + b (or a = b for the
// bit-string rows) by project language.
TEST_F(BinaryOperatorTest, TypingTable) {
    const std::string walkFails = "Please, try to use a type conversion function **_TO_**.";
    struct Row {
        TLanguage Language;
        TOperators Op;
        TDataType Left, Right;
        // Not compared in rows that expect an error. There it only records the common type that
        // was chosen before the conversion failed, or dtNotSpecified when there was none.
        TDataType OperandType;
        const char* LeftConversion;
        const char* RightConversion;
        std::string Error;  // text the construction raises, else empty
    };
    // The S7 languages widen in single steps, while the others listed here jump straight to the
    // target: SINT + REAL gives "SINT, INT, DINT, REAL" for S7_300 but "SINT, REAL" for
    // Structured_Text. A vector starts with the operand's own type and ends with the operand type,
    // so a single entry means no conversion. The failures come in two kinds: WORD = INT finds the
    // common type INT but no path from WORD to it, whereas BYTE = SINT has no common type at all.
    const std::vector<Row> rows = {
        {Lng_S7_300, opPLUS, dtINT, dtDINT, dtDINT, "INT, DINT", "DINT", ""},
        {Lng_Structured_Text, opPLUS, dtINT, dtDINT, dtDINT, "INT, DINT", "DINT", ""},
        {Lng_S7_300, opPLUS, dtSINT, dtREAL, dtREAL, "SINT, INT, DINT, REAL", "REAL", ""},
        {Lng_S7_400, opPLUS, dtSINT, dtREAL, dtREAL, "SINT, INT, DINT, REAL", "REAL", ""},
        {Lng_S7_200, opPLUS, dtSINT, dtREAL, dtREAL, "SINT, INT, DINT, REAL", "REAL", ""},
        {Lng_Structured_Text, opPLUS, dtSINT, dtREAL, dtREAL, "SINT, REAL", "REAL", ""},
        {Lng_ST_Phoenix, opPLUS, dtSINT, dtREAL, dtREAL, "SINT, REAL", "REAL", ""},
        {Lng_ST_BuR, opPLUS, dtSINT, dtREAL, dtREAL, "SINT, REAL", "REAL", ""},
        {Lng_S7_300, opPLUS, dtUSINT, dtREAL, dtREAL, "USINT, UINT, DINT, REAL", "REAL", ""},
        {Lng_Structured_Text, opPLUS, dtUSINT, dtREAL, dtREAL, "USINT, REAL", "REAL", ""},
        {Lng_S7_300, opPLUS, dtTIME, dtDINT, dtTIME, "TIME", "DINT, TIME", ""},
        {Lng_Structured_Text, opPLUS, dtTIME, dtDINT, dtTIME, "TIME", "DINT, TIME", ""},
        {Lng_S7_300, opPLUS, dtTIME, dtREAL, dtREAL, "TIME, DINT, REAL", "REAL", ""},
        {Lng_Structured_Text, opPLUS, dtTIME, dtREAL, dtREAL, "TIME, REAL", "REAL", ""},
        {Lng_S7_300, opEQ, dtBOOL, dtDWORD, dtDWORD, "BOOL, BYTE, WORD, DWORD", "DWORD", ""},
        {Lng_Structured_Text, opEQ, dtBOOL, dtDWORD, dtDWORD, "BOOL, DWORD", "DWORD", ""},
        {Lng_S7_300, opPLUS, dtBCD, dtINT, dtBCD, "BCD", "INT, BCD", ""},
        {Lng_Structured_Text, opPLUS, dtBCD, dtINT, dtBCD, "BCD", "INT, BCD", ""},
        {Lng_S7_300, opEQ, dtWORD, dtINT, dtINT, "", "",
         "Cannot change data type \"WORD\" to \"INT\" in \"a = b\". " + walkFails},
        {Lng_Structured_Text, opEQ, dtWORD, dtINT, dtINT, "", "",
         "Cannot change data type \"WORD\" to \"INT\" in \"a = b\". " + walkFails},
        {Lng_S7_300, opPLUS, dtINT, dtUSINT, dtUSINT, "", "",
         "Cannot change data type \"INT\" to \"USINT\" in \"a + b\". " + walkFails},
        {Lng_S7_300, opEQ, dtBYTE, dtSINT, dtNotSpecified, "", "",
         "Automatic Data Type Match not possible!"},
        {Lng_Structured_Text, opEQ, dtBYTE, dtSINT, dtNotSpecified, "", "",
         "Automatic Data Type Match not possible!"},
    };
    for (const Row& row : rows) {
        // Must precede the construction, since the conversion path is chosen there.
        Globals().ProjectLanguage = row.Language;
        const std::string where = std::string(strLanguage[row.Language]) + " " +
                                  DataTypeText(row.Left) + " " + OperatorText(row.Op) + " " +
                                  DataTypeText(row.Right);
        TMsr& a = Var("a", row.Left);
        TMsr& b = Var("b", row.Right);
        // Nodes of earlier rows have already raised the counter, so it starts again from zero for
        // each row.
        Destroyed = 0;
        if (!row.Error.empty()) {
            EXPECT_EQ(ErrorOf(row.Op, a, b), row.Error) << where;
            EXPECT_EQ(Destroyed, 2) << where;  // both operands freed with the node
            continue;
        }
        auto node = Op(row.Op, a, b);
        EXPECT_EQ(node->OperandType, row.OperandType) << where;
        EXPECT_EQ(Text(node->LeftConversion), row.LeftConversion) << where;
        EXPECT_EQ(Text(node->RightConversion), row.RightConversion) << where;
        // A comparison yields BOOL whatever its operands are matched to: BOOL = DWORD has the
        // operand type DWORD but the data type BOOL.
        EXPECT_EQ(node->GetDataType(), row.Op == opEQ ? dtBOOL : row.OperandType) << where;
    }
}

// A missing common type is reported twice. The box names both operands with their types, while the
// exception that follows carries only a short general text, so the details are lost if the box is
// dropped.
TEST_F(BinaryOperatorTest, MatchingFailureShowsTheBoxFirst) {
    EXPECT_EQ(ErrorOf(opEQ, Var("bt", dtBYTE), Var("si", dtSINT)),
              "Automatic Data Type Match not possible!");
    ASSERT_EQ(UI.Shown().size(), 1u);
    EXPECT_EQ(UI.Shown()[0].Text,
              "The variable \"bt\" with its Data Type \"BYTE\" and\n\r"
              "the variable \"si\" with its Data Type \"SINT\" are\n\r"
              "not able to match the Data Types automatically. Use a **_TO_** form.");
    EXPECT_EQ(UI.Shown()[0].Kind, mtError);
    EXPECT_EQ(UI.Shown()[0].Buttons, mbOKOnly());
}

// The result type follows the operand type except for comparisons, which give BOOL, and for the
// power operator, which gives REAL even for two INT operands.
TEST_F(BinaryOperatorTest, ResultTypeByOperator) {
    struct Row {
        TOperators Op;
        TDataType Left, Right, Result;
    };
    const std::vector<Row> rows = {
        {opLT, dtINT, dtINT, dtBOOL},      {opGTEQ, dtREAL, dtDINT, dtBOOL},
        {opNOTEQ, dtTIME, dtTIME, dtBOOL}, {opPOWER, dtINT, dtINT, dtREAL},
        {opPLUS, dtINT, dtREAL, dtREAL},   {opMODULO, dtDINT, dtINT, dtDINT},
        {opAND, dtWORD, dtWORD, dtWORD},   {opXOR, dtBOOL, dtBOOL, dtBOOL},
        {opAssign, dtDINT, dtINT, dtDINT},
    };
    for (const Row& row : rows) {
        auto node = Op(row.Op, Var("a", row.Left), Var("b", row.Right));
        EXPECT_EQ(node->GetDataType(), row.Result) << OperatorText(row.Op);
        EXPECT_EQ(node->NodeType, ndBinaryOperator);
        EXPECT_EQ(node->Name, OperatorText(row.Op));
        EXPECT_EQ(node->StorageType, ioNotSpecified);
    }
}

TEST_F(BinaryOperatorTest, AssignmentChecks) {
    TMsr& i = Var("x", dtINT);
    TMsr& d = Var("y", dtDINT);
    // Assignment is stricter than matching. INT and DINT have the common type DINT, but the target
    // is INT and would have to be widened itself, so the pair is refused with the dedicated
    // exception type.
    EXPECT_EQ(
        ErrorOf<EWrongAssignement>(opAssign, i, d),
        "Cannot assign automatically data type DINT to INT. Statement: \"x := y\". Try to use "
        "a type conversion **_TO_**.");

    TMsr& target = Var("x", dtDINT);
    TMsr& r = Var("r", dtREAL);
    // A REAL source gets its own wording, because two conversions are possible for a DINT target
    // and the user has to choose between them.
    EXPECT_EQ(
        ErrorOf<EWrongAssignement>(opAssign, target, r),
        "Cannot assign data type \"REAL\" to \"DINT\" in \"x := r\". Please, use either of the "
        "two type conversions REAL_TO_DINT or TRUNC.");

    // Widening passes with the source's vector.
    auto widening = Op(opAssign, target, i);
    EXPECT_EQ(widening->OperandType, dtDINT);
    EXPECT_EQ(Text(widening->RightConversion), "INT, DINT");
    EXPECT_EQ(Text(widening->LeftConversion), "DINT");
    EXPECT_EQ(widening->TypeText, "DINT");
    // Both variables were created with the name "x", one as DINT and one as INT, hence the same
    // name on both sides.
    EXPECT_EQ(widening->GetFormula(""), "x := x");

    // A BYTE target with a WORD source is not refused.
    auto byteWord = Op(opAssign, Var("bt", dtBYTE), Var("w", dtWORD));
    // The vector of the target is widened here, BYTE to WORD, which is the situation that is
    // refused for INT := DINT.
    EXPECT_EQ(Text(byteWord->LeftConversion), "BYTE, WORD");

    // Which pairs reach the check: the typing before it refuses pairs
    // without an implicit path.
    struct Row {
        TDataType Left, Right;
        const char* Begin;  // beginning of the text raised, "" when it passes
        bool Wrong;         // raised as EWrongAssignement
    };
    // Three outcomes are covered. Pairs with a common type and a path, but a target that is too
    // narrow, raise EWrongAssignement. INT := WORD has a common type without a path, and BOOL :=
    // DINT has no common type, so both already fail in the typing with a plain Exception. BCD :=
    // DINT and LREAL := REAL pass.
    const std::vector<Row> rows = {
        {dtSINT, dtINT, "Cannot assign automatically data type INT to SINT.", true},
        {dtTIME, dtREAL, "Cannot assign data type \"REAL\" to \"TIME\"", true},
        {dtINT, dtREAL, "Cannot assign data type \"REAL\" to \"INT\"", true},
        {dtBCD, dtDINT, "", false},
        {dtLREAL, dtREAL, "", false},
        {dtINT, dtWORD, "Cannot change data type \"WORD\" to \"INT\"", false},
        {dtBOOL, dtDINT, "Automatic Data Type Match not possible!", false},
    };
    for (const Row& row : rows) {
        const std::string where = DataTypeText(row.Left) + " := " + DataTypeText(row.Right);
        try {
            Op(opAssign, Var("l", row.Left), Var("r", row.Right));
            // Reached only when nothing was raised, so a row that expects an error text fails
            // here.
            EXPECT_STREQ(row.Begin, "") << where;
        } catch (const Exception& e) {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // test for the prefix. The rest of the text, with its statement and advice, is left
            // out of the table.
            EXPECT_EQ(std::string(e.what()).rfind(row.Begin, 0), 0u) << where << ": " << e.what();
            // EWrongAssignement is also caught as Exception, so the cast is needed to tell the
            // assignment check from the typing errors.
            EXPECT_EQ(dynamic_cast<const EWrongAssignement*>(&e) != nullptr, row.Wrong) << where;
        }
    }
}

TEST_F(BinaryOperatorTest, OperandChecks) {
    TMsr& w = Var("w", dtWORD);
    TMsr& i = Var("i", dtINT);
    // The wording tells the side: "at" stands for the left operand and "of" for the right one.
    EXPECT_EQ(ErrorOf(opPLUS, w, Literal("1")),
              "Wrong datatype \"WORD\" at \"w\" for this operand \"+\"");
    EXPECT_EQ(ErrorOf(opPLUS, i, w), "Wrong datatype \"WORD\" of \"w\" for this operand \"+\"");
    EXPECT_EQ(ErrorOf(opAND, i, Var("r", dtREAL)),
              "Wrong datatype \"REAL\" of \"r\" for this operand \"AND\"");
    // The text shows the bare type "STRING", without the length given in the variable's type name.
    EXPECT_EQ(ErrorOf(opMINUS, Var("s", dtString, "STRING[4]"), i),
              "Wrong datatype \"STRING\" at \"s\" for this operand \"-\"");
    // An untyped literal fits every operator.
    EXPECT_EQ(ErrorOf(opAND, Literal("16#0F"), w), "");

    // dtANY is missing from this list although a sum with an untyped literal can be built, so that
    // permission does not come from CheckValidDataType.
    const std::vector<TDataType> arithmetic = {dtSINT,  dtINT,   dtDINT, dtLINT, dtUSINT, dtUINT,
                                               dtUDINT, dtULINT, dtBCD,  dtREAL, dtLREAL, dtTIME};
    auto plus = Op(opPLUS, i, i);
    auto eq = Op(opEQ, i, i);
    auto bitAnd = Op(opAND, i, i);
    // Walks the enumeration by number so that a type added between the two ends is checked too.
    // The range conditions below rely on the declared order of the types; moving an enumerator can
    // change what they expect.
    for (int t = dtNotSpecified; t <= dtPointer; ++t) {
        const auto type = static_cast<TDataType>(t);
        const bool isArithmetic =
            std::find(arithmetic.begin(), arithmetic.end(), type) != arithmetic.end();
        EXPECT_EQ(plus->CheckValidDataType(type), isArithmetic) << t;
        EXPECT_EQ(eq->CheckValidDataType(type),
                  type == dtANY || (type >= dtBOOL && type <= dtLREAL) || type == dtEnum ||
                      type == dtTIME || type == dtString || type == dtArray)
            << t;
        EXPECT_EQ(bitAnd->CheckValidDataType(type), type >= dtBOOL && type <= dtBCD) << t;
    }
}

TEST_F(BinaryOperatorTest, CommonDataType) {
    struct Row {
        TDataType A, B, Expected;
    };
    // A common type is only a candidate and does not promise a conversion: WORD with INT gives INT
    // and INT with USINT gives USINT, yet building a node from either pair fails in the conversion
    // walk. An untyped side takes the type of the other one. TIME wins over DINT and INT in either
    // order but gives way to REAL.
    const std::vector<Row> rows = {
        {dtANY, dtINT, dtINT},          {dtREAL, dtANY, dtREAL},
        {dtINT, dtREAL, dtREAL},        {dtINT, dtUSINT, dtUSINT},
        {dtTIME, dtDINT, dtTIME},       {dtDINT, dtTIME, dtTIME},
        {dtTIME, dtREAL, dtREAL},       {dtINT, dtTIME, dtTIME},
        {dtTIME, dtTIME, dtTIME},       {dtBYTE, dtSINT, dtNotSpecified},
        {dtWORD, dtINT, dtINT},         {dtEnum, dtEnum, dtEnum},
        {dtString, dtString, dtString}, {dtString, dtINT, dtNotSpecified},
        {dtArray, dtArray, dtArray},    {dtTON, dtBOOL, dtNotSpecified},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TBinaryOperator::GetCommonDataType(row.A, row.B), row.Expected)
            << DataTypeText(row.A) << " " << DataTypeText(row.B);

    // Every pair of types gives one of the two or none, and never reads
    // outside the conversion table.
    for (int a = dtNotSpecified; a <= dtPointer; ++a)
        for (int b = dtNotSpecified; b <= dtPointer; ++b) {
            // The function is static and takes bare types, so pairs that no operator would accept
            // can be tried without building a node.
            const TDataType r = TBinaryOperator::GetCommonDataType(static_cast<TDataType>(a),
                                                                   static_cast<TDataType>(b));
            EXPECT_TRUE(r == a || r == b || r == dtNotSpecified) << a << " " << b;
        }
}

TEST_F(BinaryOperatorTest, ConversionWalk) {
    // The node only lends its method and its formula: "a + b" appears in the error texts below,
    // whatever types are passed in.
    auto node = Op(opPLUS, Var("a", dtINT), Var("b", dtINT));
    TConversionVector v;
    // The vector is replaced and not extended, as the reuse of v shows: after the four entries for
    // SINT to REAL, the next call leaves just "STRING".
    node->SetConversionVector(v, dtSINT, dtREAL);
    EXPECT_EQ(Text(v), "SINT, INT, DINT, REAL");
    node->SetConversionVector(v, dtString, dtString);
    EXPECT_EQ(Text(v), "STRING");
    node->SetConversionVector(v, dtArray, dtANY);
    EXPECT_EQ(Text(v), "ARRAY");
    // An untyped start has no type of its own to list, so the vector holds only the target.
    node->SetConversionVector(v, dtANY, dtINT);
    EXPECT_EQ(Text(v), "INT");

    const auto error = [&](TDataType from, TDataType to) {
        // Starts with a recognisable entry so that a walk that fails halfway and leaves partial
        // steps behind would be noticed.
        TConversionVector vector{dtBOOL};
        try {
            node->SetConversionVector(vector, from, to);
        } catch (const Exception& e) {
            EXPECT_EQ(Text(vector), "BOOL");  // unchanged on failure
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(error(dtString, dtINT),
              "INTERNAL ERROR: Cannot change datatype \"STRING\" to \"INT\" in \"a + b\".");
    // The walk itself allows REAL to DINT. That DINT := REAL is refused all the same is the work
    // of the separate assignment check.
    EXPECT_EQ(error(dtREAL, dtDINT), "");
    EXPECT_EQ(error(dtREAL, dtINT), "Cannot change data type \"REAL\" to \"INT\" in \"a + b\". "
                                    "Please, try to use a type conversion function **_TO_**.");
    // Cells leading from a type back to itself stop the walk with its error.
    EXPECT_EQ(error(dtDINT, dtDWORD), "Cannot change data type \"DINT\" to \"DWORD\" in \"a + b\". "
                                      "Please, try to use a type conversion function **_TO_**.");
    EXPECT_EQ(error(dtUINT, dtWORD), "Cannot change data type \"UINT\" to \"WORD\" in \"a + b\". "
                                     "Please, try to use a type conversion function **_TO_**.");
    EXPECT_EQ(error(dtULINT, dtINT), "Cannot change data type \"ULINT\" to \"INT\" in \"a + b\". "
                                     "Please, try to use a type conversion function **_TO_**.");
}

TEST_F(BinaryOperatorTest, UntypedLiteralsByLanguage) {
    struct Row {
        TLanguage Language;
        const char* Name;
        TDataType DataType;
    };
    // Structured_Text and ST_Phoenix give the literal the type of the other operand and write it
    // as a prefix, so 5 beside an INT becomes INT#5. The remaining languages keep the text and
    // leave the literal at dtANY.
    const std::vector<Row> rows = {{Lng_Structured_Text, "INT#5", dtINT},
                                   {Lng_ST_Phoenix, "INT#5", dtINT},
                                   {Lng_ST_BuR, "5", dtANY},
                                   {Lng_S7_300, "5", dtANY},
                                   {Lng_S7_200, "5", dtANY}};
    for (const Row& row : rows) {
        Globals().ProjectLanguage = row.Language;
        // Both sides are tried because the literal has to take its type from the opposite operand
        // wherever it stands.
        for (bool literalLeft : {false, true}) {
            TMsr& i = Var("i", dtINT);
            TMsr& five = Literal("5");
            auto node = literalLeft ? Op(opPLUS, five, i) : Op(opPLUS, i, five);
            const TExpression& literal = literalLeft ? *node->LeftNode : *node->RightNode;
            EXPECT_EQ(literal.Name, row.Name) << row.Language;
            EXPECT_EQ(literal.Value, row.DataType == dtINT ? row.Name : "5");
            EXPECT_EQ(literal.GetDataType(), row.DataType);
            EXPECT_EQ(node->OperandType, dtINT);
            // One entry on either side means that no conversion is inserted, whether or not the
            // literal was given a type.
            EXPECT_EQ(node->LeftConversion.size(), 1u);
            EXPECT_EQ(node->RightConversion.size(), 1u);
            EXPECT_EQ(five.Name, "5");  // the variable itself is not touched
        }
    }

    Globals().ProjectLanguage = Lng_Structured_Text;
    // For a BOOL target the number is translated as well as prefixed: 1 becomes BOOL#TRUE and not
    // BOOL#1.
    auto boolean = Op(opAssign, Var("x", dtBOOL), Literal("1"));
    EXPECT_EQ(boolean->RightNode->Name, "BOOL#TRUE");
    EXPECT_EQ(boolean->GetFormula(""), "x := BOOL#TRUE");
    // A literal that already carries a prefix is left alone, so it does not turn into INT#INT#7.
    auto typed = Op(opAssign, Var("x", dtINT), Literal("INT#7"));
    EXPECT_EQ(typed->RightNode->Name, "INT#7");
    // Two untyped literals stay as written.
    auto both = Op(opPLUS, Literal("2"), Literal("3"));
    EXPECT_EQ(both->GetFormula(""), "2 + 3");
}

TEST_F(BinaryOperatorTest, StringAssignments) {
    TMsr& s10 = Var("s1", dtString, "STRING[10]");
    TMsr& s20 = Var("s2", dtString, "STRING[20]");
    // Too long a source is reported in a box, but construction goes on and the node is fully
    // typed. The limit of 10 in the text comes from the target's type name "STRING[10]".
    auto longer = Op(opAssign, s10, s20);
    ASSERT_EQ(UI.Shown().size(), 1u);
    // The umlauts are expected as single Latin-1 bytes, so writing them as UTF-8 characters would
    // break the comparison. Each hex escape ends by itself because the letter after it is not a
    // hex digit.
    EXPECT_EQ(UI.Shown()[0].Text,
              "s2 ist l\xE4nger als zul\xE4ssig, da nur \n\r10 zugelassen sind.");
    EXPECT_EQ(UI.Shown()[0].Kind, mtError);
    EXPECT_EQ(longer->OperandType, dtString);
    EXPECT_EQ(Text(longer->LeftConversion), "STRING");
    EXPECT_EQ(Text(longer->RightConversion), "STRING");
    EXPECT_EQ(longer->TypeText, "STRING[10]");

    // Empties the record so that the checks below see only new boxes.
    UI.ClearShown();
    auto shorter = Op(opAssign, s20, s10);
    EXPECT_TRUE(UI.Shown().empty());
    auto compare = Op(opEQ, s10, s20);
    EXPECT_EQ(compare->OperandType, dtString);

    // A non-string source gets the typing error, not a failed number conversion.
    EXPECT_EQ(ErrorOf(opAssign, s10, Var("i", dtINT)), "Automatic Data Type Match not possible!");
    // The single box belongs to the failed assignment. The count therefore also shows that
    // comparing the strings of different length before it raised no box.
    ASSERT_EQ(UI.Shown().size(), 1u);
    EXPECT_NE(UI.LastText().find("\"s1\" with its Data Type \"STRING\""), std::string::npos);
    EXPECT_EQ(ErrorOf(opAssign, s10, Var("r", dtREAL)), "Automatic Data Type Match not possible!");
}

TEST_F(BinaryOperatorTest, ArrayOperands) {
    TMsr& arr = Var("arr", dtArray, "TArr::=ARRAY[0..9] OF INT");
    auto sameElement = Op(opAssign, arr, Var("i", dtINT));
    // The node keeps only the text after "::=", without the name of the array type.
    EXPECT_EQ(sameElement->LeftNode->TypeText, "ARRAY[0..9] OF INT");
    // An array takes part with its element type, here INT, and not as dtArray.
    EXPECT_EQ(sameElement->OperandType, dtINT);
    EXPECT_EQ(Text(sameElement->LeftConversion), "INT");
    EXPECT_EQ(Text(sameElement->RightConversion), "INT");

    auto widerSource = Op(opEQ, Var("arr", dtArray, "TArr::=ARRAY[0..9] OF INT"), Var("d", dtDINT));
    EXPECT_EQ(widerSource->OperandType, dtDINT);
    // The operand type is DINT, yet the array's vector stops at its element type. Code that reads
    // the last entry as the operand type would be wrong for arrays.
    EXPECT_EQ(Text(widerSource->LeftConversion), "INT");  // no walk for arrays

    auto arrayRight =
        Op(opAssign, Var("d", dtDINT), Var("arr", dtArray, "TArr::=ARRAY[0..9] OF INT"));
    EXPECT_EQ(arrayRight->OperandType, dtDINT);
    EXPECT_EQ(Text(arrayRight->RightConversion), "INT");
}

// A call's value is an operand of its result type on either side: it is
// converted to the operand type, and the operand beside it widened.
TEST_F(BinaryOperatorTest, FunctionCallsAreOperandsOfTheirResultType) {
    struct Row {
        TOperators Op;
        bool CallLeft;
        TDataType Call, Other;
        TDataType OperandType;
        const char* CallConversion;
        const char* OtherConversion;
    };
    // Call and Other stay tied to the call and the variable, not to a side. With CallLeft the same
    // expectations are read from the opposite vectors, so INT - REAL with the call on the left
    // still expects "INT, DINT, REAL" for the call.
    const std::vector<Row> rows = {
        {opAssign, false, dtDINT, dtDINT, dtDINT, "DINT", "DINT"},
        {opAssign, false, dtINT, dtDINT, dtDINT, "INT, DINT", "DINT"},
        {opPLUS, false, dtINT, dtREAL, dtREAL, "INT, DINT, REAL", "REAL"},
        {opMINUS, true, dtINT, dtREAL, dtREAL, "INT, DINT, REAL", "REAL"},
        {opDIVIDE, false, dtREAL, dtINT, dtREAL, "REAL", "INT, DINT, REAL"},
        {opPLUS, true, dtINT, dtDINT, dtDINT, "INT, DINT", "DINT"},
    };
    for (const Row& row : rows) {
        std::unique_ptr<TExpression> left = Leaf(Var("v", row.Other));
        std::unique_ptr<TExpression> right = std::make_unique<TFakeCall>("F", row.Call);
        // The swap has to come before the node is built, because the operands are moved into it
        // and typed at once.
        if (row.CallLeft) std::swap(left, right);
        auto node = std::make_unique<TBinaryOperator>(row.Op, std::move(left), std::move(right));
        const std::string where = node->GetFormula("");
        EXPECT_EQ(node->OperandType, row.OperandType) << where;
        EXPECT_EQ(Text(row.CallLeft ? node->LeftConversion : node->RightConversion),
                  row.CallConversion)
            << where;
        EXPECT_EQ(Text(row.CallLeft ? node->RightConversion : node->LeftConversion),
                  row.OtherConversion)
            << where;
    }

    // A value the target would have to be narrowed to is refused as any other.
    try {
        TBinaryOperator narrowing(opAssign, Leaf(Var("i", dtINT)),
                                  std::make_unique<TFakeCall>("REAL_TO_DINT", dtDINT));
        ADD_FAILURE();
    } catch (const EWrongAssignement& e) {
        EXPECT_STREQ(e.what(), "Cannot assign automatically data type DINT to INT. Statement: "
                               "\"i := REAL_TO_DINT( x)\". Try to use a type conversion **_TO_**.");
    }
    // A value that meets no type of the other side.
    Destroyed = 0;
    try {
        TBinaryOperator bad(opEQ, Leaf(Var("b", dtBYTE)),
                            std::make_unique<TFakeCall>("WORD_BCD_TO_SINT", dtSINT));
        ADD_FAILURE();
    } catch (const Exception& e) {
        // BYTE and SINT have no common type here either, but with a call the exception itself
        // names the function and both types, in place of the general text used for two variables.
        EXPECT_STREQ(e.what(), "With WORD_BCD_TO_SINT, the result data type SINT is not equal to "
                               "destination BYTE! \"IN\" is responsible.");
    }
    // Only the variable is counted; the fake call does not touch Destroyed.
    EXPECT_EQ(Destroyed, 1);
}

TEST_F(BinaryOperatorTest, PrecedenceAndSwapping) {
    struct Row {
        TOperators Op;
        std::int32_t Precedence;
        bool CanSwap;
    };
    // A higher number binds tighter. Operators whose result depends on the order of their
    // operands, such as minus, division and the ordering comparisons, must not be swapped, while
    // equality and inequality may be.
    const std::vector<Row> rows = {
        {opOR, 1, true},      {opXOR, 2, true},     {opAND, 3, true},    {opEQ, 4, true},
        {opNOTEQ, 4, true},   {opLT, 5, false},     {opGT, 5, false},    {opLTEQ, 5, false},
        {opGTEQ, 5, false},   {opPLUS, 6, true},    {opMINUS, 6, false}, {opMULTIPLY, 7, true},
        {opDIVIDE, 7, false}, {opMODULO, 7, false}, {opPOWER, 8, false},
    };
    for (const Row& row : rows) {
        TDataType t = row.Op == opOR || row.Op == opXOR || row.Op == opAND ? dtBOOL : dtINT;
        auto node = Op(row.Op, Var("a", t), Var("b", t));
        EXPECT_EQ(node->GetPrecedence(), row.Precedence) << OperatorText(row.Op);
        EXPECT_EQ(node->GetCanSwapNodes(), row.CanSwap) << OperatorText(row.Op);
    }
    auto assign = Op(opAssign, Var("a", dtINT), Var("b", dtINT));
    EXPECT_FALSE(assign->GetCanSwapNodes());
    try {
        // Assignment has no place in the precedence order, so asking for it raises an error
        // instead of returning a number.
        assign->GetPrecedence();
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Wrong operator in binary operation");
    }

    auto minus = Op(opMINUS, Var("a", dtINT), Var("b", dtINT));
    try {
        minus->SwapNodes();
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Internal Error: Cannot swap nodes of near \"a - b\"");
    }

    auto plus = Op(opPLUS, Var("a", dtINT), Var("b", dtDINT));
    // The conversion vectors must move together with their operands. Otherwise b, a DINT, would be
    // left with the path "INT, DINT" that belongs to a. The operand type is common to both sides
    // and stays as it was.
    plus->SwapNodes();
    EXPECT_EQ(plus->GetFormula(""), "b + a");
    EXPECT_EQ(Text(plus->LeftConversion), "DINT");
    EXPECT_EQ(Text(plus->RightConversion), "INT, DINT");
    EXPECT_EQ(plus->OperandType, dtDINT);
}

TEST_F(BinaryOperatorTest, WritersReplaceOperands) {
    auto node = Op(opPLUS, Var("a", dtINT), Var("b", dtDINT));
    // The setter hands the previous operand back to the caller, who then owns it.
    std::unique_ptr<TExpression> old = node->SetRightNode(Leaf(Var("TMP_1", dtDINT)));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->Name, "b");
    EXPECT_EQ(node->GetFormula(""), "a + TMP_1");
    EXPECT_EQ(Text(node->LeftConversion), "INT, DINT");  // not typed again

    try {
        // Since the vectors are not worked out again, a replacement must have the data type of the
        // operand it replaces: REAL for the INT operand a would leave them wrong. The refusal
        // leaves the old operand in place.
        node->SetLeftNode(Leaf(Var("TMP_2", dtREAL)));
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Datatype of TMP_2 differs from initial value: \"a\"");
    }
    EXPECT_EQ(node->LeftNode->Name, "a");
    // The same call succeeds with an INT replacement, also after the refused attempt.
    old = node->SetLeftNode(Leaf(Var("TMP_3", dtINT)));
    EXPECT_EQ(old->Name, "a");
    EXPECT_EQ(node->GetFormula(""), "TMP_3 + TMP_1");
}

}  // namespace
