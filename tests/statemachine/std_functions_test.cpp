/*
 * Checks how a function call node is set up from its name, how arguments are bound to its
 * parameters, and what text and data type come out. A call starts with unbound parameters; binding
 * an expression checks its type, records the conversion path and may settle the type of the call.
 * The tests build such calls from small leaves, read back types, conversions and formula text, and
 * count freed leaves to check ownership. The last group wraps a call of a user function as an
 * operand, whose name is the call text and whose missing arguments are reported in message boxes.
 */
#include "statemachine/std_functions.h"

#include "shared/exception.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "statemachine/binary_operator.h"
#include "statemachine/msr_list.h"
#include "statemachine/operand.h"
#include "statemachine/statements.h"

#include "statemachine/node_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zelk;

namespace {

using namespace zelk::fixtures;

using zelk::fixtures::Text;

// Walks the types in enum order, so two sets with the same members give the same text however they
// were filled; an empty set gives "". The using-declaration above is needed because this overload
// would otherwise hide the fixtures' Text, which the tests use for conversion lists.
std::string Text(const TDataTypes& set) {
    std::string s;
    // The upper bound is dtPointer, so a type placed after it in the enum would be missing from
    // the text.
    for (int t = dtNotSpecified; t <= dtPointer; ++t)
        if (set.Contains(static_cast<TDataType>(t)))
            s += (s.empty() ? "" : ", ") + DataTypeText(static_cast<TDataType>(t));
    return s;
}

class StdFunctionsTest : public CountedTreeTest {
protected:
    // The -1 asks the constructor to set the call up from its name; with another number, such as
    // 3, the call stays without parameters.
    static std::unique_ptr<TAriFunction> Call(const std::string& name) {
        return std::make_unique<TAriFunction>(name, "", dtNotSpecified, -1);
    }
};

// --- Set-up by name ---------------------------------------------------------

struct FamilyCase {
    const char* Name;
    // Its size is also the expected parameter count; an empty string stands for a parameter
    // without a name.
    std::vector<std::string> ParamNames;
    TDataTypes Allowed;  // of every parameter
    TDataType Result;    // DataType after the set-up
    // The conversion steps in order, ending in Result where the list is not empty. DWORD_TO_REAL,
    // for example, goes DWORD, DINT, REAL.
    TConversionVector Forced;
    // Decides how arguments are written: with names as in "ROL( IN := a, N := n)", without as in
    // "SQRT( x)".
    bool Named;
};

// The ranges here follow the order of the TDataType enum, so moving or inserting a type there
// changes what these sets hold.
const TDataTypes Abs = TDataTypes::Range(dtSINT, dtLREAL);
const TDataTypes Real = {dtREAL, dtLREAL};
const TDataTypes Shift = TDataTypes::Range(dtBYTE, dtBCD);
// Starts one bound lower than Shift, at BOOL instead of BYTE; this is the only difference between
// the rows for rotating and those for shifting.
const TDataTypes Rotate = TDataTypes::Range(dtBOOL, dtBCD);
const std::vector<std::string> One = {""};
const std::vector<std::string> InN = {"IN", "N"};

// The rows copy the constants above, which must stay defined before the table: objects in one
// source file are initialised in order of definition.
const FamilyCase Families[] = {
    {"ABS", One, Abs, dtNotSpecified, {}, false},
    {"SQRT", One, Real, dtNotSpecified, {}, false},
    {"LN", One, Real, dtNotSpecified, {}, false},
    {"LOG", One, Real, dtNotSpecified, {}, false},
    {"EXP", One, Real, dtNotSpecified, {}, false},
    {"SIN", One, Real, dtNotSpecified, {}, false},
    {"COS", One, Real, dtNotSpecified, {}, false},
    {"TAN", One, Real, dtNotSpecified, {}, false},
    {"ASIN", One, Real, dtNotSpecified, {}, false},
    {"ACOS", One, Real, dtNotSpecified, {}, false},
    {"ATAN", One, Real, dtNotSpecified, {}, false},
    {"TRUNC", One, Real, dtNotSpecified, {}, false},
    {"SHL", InN, Shift, dtNotSpecified, {}, true},
    {"SHR", InN, Shift, dtNotSpecified, {}, true},
    {"ROR", InN, Rotate, dtNotSpecified, {}, true},
    {"ROL", InN, Rotate, dtNotSpecified, {}, true},
    {"BYTE_TO_SINT", One, {dtBYTE}, dtSINT, {dtSINT}, false},
    {"DINT_TO_DWORD", One, {dtDINT}, dtDWORD, {dtDINT, dtDWORD}, false},
    {"DINT_TO_INT", One, {dtDINT}, dtINT, {dtDINT, dtINT}, false},
    {"DWORD_TO_BOOL", One, {dtDWORD}, dtBOOL, {dtDWORD, dtWORD, dtBYTE, dtBOOL}, false},
    {"DWORD_TO_BYTE", One, {dtDWORD}, dtBYTE, {dtDWORD, dtWORD, dtBYTE}, false},
    {"DWORD_TO_DINT", One, {dtDWORD}, dtDINT, {dtDWORD, dtDINT}, false},
    {"DWORD_TO_REAL", One, {dtDWORD}, dtREAL, {dtDWORD, dtDINT, dtREAL}, false},
    {"DWORD_TO_WORD", One, {dtDWORD}, dtWORD, {dtDWORD, dtWORD}, false},
    {"INT_TO_WORD", One, {dtINT}, dtWORD, {dtINT, dtWORD}, false},
    {"REAL_TO_DINT", One, {dtREAL}, dtDINT, {dtREAL, dtDINT}, false},
    {"REAL_TO_DWORD", One, {dtREAL}, dtDWORD, {dtREAL, dtDINT, dtDWORD}, false},
    {"REAL_TO_INT", One, {dtREAL}, dtINT, {dtREAL, dtDINT, dtINT}, false},
    {"TIME_TO_REAL", One, {dtTIME}, dtREAL, {dtTIME, dtDINT, dtREAL}, false},
    {"WORD_TO_BOOL", One, {dtWORD}, dtBOOL, {dtWORD, dtBYTE, dtBOOL}, false},
    {"WORD_TO_BYTE", One, {dtWORD}, dtBYTE, {dtWORD, dtBYTE}, false},
    {"WORD_TO_INT", One, {dtWORD}, dtINT, {dtWORD, dtINT}, false},
    {"USINT_TO_UINT", One, {dtUSINT}, dtUINT, {dtUINT}, false},
    {"UINT_TO_UDINT", One, {dtUINT}, dtUDINT, {dtUDINT}, false},
    {"UDINT_TO_ULINT", One, {dtUDINT}, dtULINT, {dtULINT}, false},
    {"USINT_TO_INT", One, {dtUSINT}, dtINT, {dtINT}, false},
    {"UINT_TO_DINT", One, {dtUINT}, dtDINT, {dtDINT}, false},
    {"UDINT_TO_LINT", One, {dtUDINT}, dtLINT, {dtLINT}, false},
    {"SINT_TO_BYTE", One, {dtSINT}, dtBYTE, {dtBYTE}, false},
    {"SINT_TO_INT", One, {dtSINT}, dtINT, {dtSINT, dtINT}, false},
    {"INT_TO_DINT", One, {dtINT}, dtDINT, {dtINT, dtDINT}, false},
    {"DINT_TO_LINT", One, {dtDINT}, dtLINT, {dtDINT, dtLINT}, false},
    {"INT_TO_SINT", One, {dtINT}, dtSINT, {dtINT, dtSINT}, false},
    {"LINT_TO_DINT", One, {dtLINT}, dtDINT, {dtLINT, dtDINT}, false},
    {"DINT_TO_REAL", One, {dtDINT}, dtREAL, {dtDINT, dtREAL}, false},
    {"LINT_TO_LREAL", One, {dtLINT}, dtLREAL, {dtLINT, dtLREAL}, false},
    {"LREAL_TO_LINT", One, {dtLREAL}, dtLINT, {dtLREAL, dtLINT}, false},
    {"SINT_TO_BCD_BYTE", One, {dtSINT}, dtBYTE, {dtSINT, dtBYTE}, false},
    {"INT_TO_BCD_WORD", One, {dtINT}, dtWORD, {dtINT, dtWORD}, false},
    {"DINT_TO_BCD_DWORD", One, {dtDINT}, dtDWORD, {dtDINT, dtDWORD}, false},
    {"BYTE_BCD_TO_SINT", One, {dtBYTE}, dtSINT, {dtBYTE, dtSINT}, false},
    {"WORD_BCD_TO_INT", One, {dtWORD}, dtINT, {dtWORD, dtINT}, false},
    {"DWORD_BCD_TO_DINT", One, {dtDWORD}, dtDINT, {dtDWORD, dtDINT}, false},
};

// The size check compares the number of rows with the enum value of fctDWORD_BCD_TO_DINT. A
// function inserted before that one shifts the value, and the test then fails until the table gets
// a row for it.
TEST_F(StdFunctionsTest, EveryStandardFunctionIsSetUpFromItsName) {
    // Every standard function of the formula language is in the table.
    ASSERT_EQ(std::size(Families), static_cast<std::size_t>(fctDWORD_BCD_TO_DINT));
    for (const FamilyCase& c : Families) {
        SCOPED_TRACE(c.Name);
        auto f = Call(c.Name);
        // Looks the name up again through the enum value, so the enum and the name table have to
        // agree on the position.
        EXPECT_EQ(strTIEC1131StdFct[f->StdFct], std::string(c.Name));
        EXPECT_EQ(f->NodeType, ndFunction);
        EXPECT_EQ(f->DataType, c.Result);
        // Compared as text, so the order of the steps counts and a failure prints type names
        // instead of numbers.
        EXPECT_EQ(Text(f->ForcedConversion), Text(c.Forced));
        EXPECT_EQ(f->NamedParams, c.Named);
        // Has to be an ASSERT, because the loop below uses the same index for ParamNames. A
        // mismatch ends the whole test, leaving the later rows unchecked.
        ASSERT_EQ(f->ParamCount(), static_cast<std::int32_t>(c.ParamNames.size()));
        for (std::int32_t i = 0; i < f->ParamCount(); ++i) {
            const TAriParam& p = *f->GetParams(i);
            EXPECT_EQ(p.Name, c.ParamNames[static_cast<std::size_t>(i)]);
            EXPECT_EQ(Text(p.AllowedTypes), Text(c.Allowed));
            EXPECT_EQ(p.ParamStorage, ioNotSpecified);
            EXPECT_EQ(p.NodeType, ndParam);
            EXPECT_FALSE(p.GetIsAssigned());
            EXPECT_EQ(p.GetDataType(), dtNotSpecified);
        }
        // The call's own type follows its first parameter where it has no result type.
        EXPECT_EQ(f->GetDataType(), c.Result);
        // With nothing bound the brackets close at once, without the blank that comes before a
        // first argument.
        EXPECT_EQ(f->GetFormula(""), std::string(c.Name) + "()");
    }
}

TEST_F(StdFunctionsTest, StandardFunctionNamesAreFreeInSpellingExceptForTheGenericConversions) {
    auto sqrt = Call("sqrt");
    EXPECT_EQ(sqrt->StdFct, fctSQRT);
    EXPECT_EQ(sqrt->ParamCount(), 1);
    // The generic set-up looks for "_TO_" as written: no parameter, no result.
    auto lower = Call("byte_to_sint");
    // The name is recognised whatever its case, while the parameter and result are derived from
    // the text around "_TO_". Hence the function is known here and still has no parameter.
    EXPECT_EQ(lower->StdFct, fctBYTE_TO_SINT);
    EXPECT_EQ(lower->ParamCount(), 0);
    EXPECT_EQ(lower->GetDataType(), dtNotSpecified);
    auto upper = Call("BYTE_TO_SINT");
    // Guards the next line, since GetParams throws on an index out of range.
    ASSERT_EQ(upper->ParamCount(), 1);
    EXPECT_EQ(Text(upper->GetParams(0)->AllowedTypes), "BYTE");
}

TEST_F(StdFunctionsTest, UserFunctionsTakeTheirTypeFromTheNameOrTheGivenType) {
    auto fc = std::make_unique<TAriFunction>("FC", "DB3", dtINT, -1);
    EXPECT_EQ(fc->StdFct, fctUnknown);
    EXPECT_TRUE(fc->NamedParams);
    EXPECT_EQ(fc->ParamCount(), 0);
    EXPECT_EQ(fc->GetDataType(), dtINT);
    // A given type becomes the single forced step.
    EXPECT_EQ(Text(fc->ForcedConversion), "INT");
    EXPECT_EQ(fc->Address, "DB3");

    // The given list replaces the parameter the set-up made; binding by position.
    TAriParamList list;
    list.push_back(std::make_unique<TAriParam>("X", TDataTypes{dtDINT}, ioIn));
    auto conv = std::make_unique<TAriFunction>("DINT_TO_TIME", "", dtBOOL, -1, std::move(list));
    // The name is not a standard function, yet its target type is still read from it: TIME wins
    // over the dtBOOL passed in.
    EXPECT_EQ(conv->StdFct, fctUnknown);
    EXPECT_FALSE(conv->NamedParams);
    EXPECT_EQ(conv->GetDataType(), dtTIME);
    EXPECT_EQ(Text(conv->ForcedConversion), "TIME");
    ASSERT_EQ(conv->ParamCount(), 1);
    EXPECT_EQ(conv->GetNextParam()->Name, "X");

    auto trunc = std::make_unique<TAriFunction>("TRUNC_INT", "", dtNotSpecified, -1);
    // The type comes from the name alone here, as the one passed in is dtNotSpecified.
    EXPECT_EQ(trunc->GetDataType(), dtINT);
    ASSERT_EQ(trunc->ParamCount(), 1);
    EXPECT_EQ(Text(trunc->GetParams(0)->AllowedTypes), "REAL");

    // A number other than -1 leaves the call unset.
    auto raw = std::make_unique<TAriFunction>("ABS", "", dtNotSpecified, 3);
    EXPECT_EQ(raw->ParamCount(), 0);
    EXPECT_EQ(raw->StdFct, fctUnknown);
}

// --- Binding parameters ------------------------------------------------------

TEST_F(StdFunctionsTest, SqrtOfAnIntIsComputedAsReal) {
    // The language decides the path from INT to REAL: the S7-300 goes through DINT, the two
    // structured text languages convert directly.
    struct {
        TLanguage Language;
        const char* Conversion;
    } const cases[] = {{Lng_S7_300, "INT, DINT, REAL"},
                       {Lng_Structured_Text, "INT, REAL"},
                       {Lng_ST_BuR, "INT, REAL"}};
    for (const auto& c : cases) {
        // Set before the call is built and bound, because binding records the path in Conversion.
        Globals().ProjectLanguage = c.Language;
        auto f = Call("SQRT");
        f->GetNextParam()->SetExpression(Leaf("x", dtINT));
        const TAriParam& p = *f->GetParams(0);
        // The parameter takes the converted type, not the INT of its argument, and the call then
        // follows the parameter.
        EXPECT_EQ(p.GetDataType(), dtREAL);
        EXPECT_EQ(Text(p.Conversion), c.Conversion);
        EXPECT_EQ(f->GetDataType(), dtREAL);
        EXPECT_EQ(f->GetFormula(""), "SQRT( x)");
        EXPECT_TRUE(f->HasFunctions());
        // A second argument finds no unbound parameter.
        EXPECT_EQ(f->GetNextParam(), nullptr);
    }
}

TEST_F(StdFunctionsTest, AnAllowedTypeIsTakenAsItIs) {
    auto f = Call("ABS");
    f->GetNextParam()->SetExpression(Leaf("i", dtDINT));
    EXPECT_EQ(f->GetDataType(), dtDINT);
    // A type that is already allowed needs no step, so the list holds just that type.
    EXPECT_EQ(Text(f->GetParams(0)->Conversion), "DINT");

    auto t = Call("TRUNC");
    EXPECT_EQ(t->GetDataType(), dtNotSpecified);
    t->GetNextParam()->SetExpression(Leaf("l", dtLREAL));
    // TRUNC does not take over the type of its parameter: LREAL gives LINT and REAL gives DINT.
    // Until an argument is bound, the type stays unspecified.
    EXPECT_EQ(t->GetDataType(), dtLINT);
    auto r = Call("TRUNC");
    r->GetNextParam()->SetExpression(Leaf("r", dtREAL));
    EXPECT_EQ(r->GetDataType(), dtDINT);
}

TEST_F(StdFunctionsTest, ConversionFunctionsAcceptOnlyArgumentsTheyCanConvertWithoutLoss) {
    // A smaller type is first widened to the type the function expects. A BYTE given to
    // WORD_TO_BYTE is bound as BYTE, WORD, and the forced WORD, BYTE then follows; a DWORD would
    // have to be cut and is refused.
    struct {
        const char* Function;
        TDataType Argument;
        const char* Error;       // "" when accepted
        const char* Conversion;  // of the parameter when accepted
    } const cases[] = {
        {"INT_TO_DINT", dtINT, "", "INT"},
        {"INT_TO_DINT", dtSINT, "", "SINT, INT"},
        {"INT_TO_DINT", dtANY, "", "INT"},  // an untyped literal
        // Taken as DINT the forced INT -> DINT would cut the value.
        {"INT_TO_DINT", dtDINT, "Datatype \"DINT\" not supported", ""},
        {"DINT_TO_INT", dtREAL, "Datatype \"REAL\" not supported", ""},
        {"WORD_TO_BYTE", dtDWORD, "Datatype \"DWORD\" not supported", ""},
        {"WORD_TO_BYTE", dtBYTE, "", "BYTE, WORD"},
        {"BYTE_TO_SINT", dtWORD, "Datatype \"WORD\" not supported", ""},
        {"ABS", dtBOOL, "Datatype \"BOOL\" not supported", ""},
        {"SQRT", dtString, "Datatype \"STRING\" not supported", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Function) + " over " + DataTypeText(c.Argument));
        auto f = Call(c.Function);
        TAriParam& p = *f->GetNextParam();
        // Reset for each row, because the leaf accepted in an earlier row was counted when that
        // row's call was freed.
        Destroyed = 0;
        // Message returns the text of the exception the lambda throws, or "(no exception)" when it
        // throws none.
        const std::string error = Message([&] { p.SetExpression(Leaf("a", c.Argument)); });
        if (*c.Error) {
            EXPECT_EQ(error, c.Error);
            EXPECT_FALSE(p.GetIsAssigned());
            EXPECT_EQ(Destroyed, 1);  // the refused expression is freed
        } else {
            EXPECT_EQ(error, "(no exception)");
            EXPECT_EQ(Text(p.Conversion), c.Conversion);
        }
    }
}

TEST_F(StdFunctionsTest, AParameterIsBoundOnce) {
    auto rol = Call("ROL");
    // GetParamByName also returns a parameter that is already bound, unlike GetNextParam, so the
    // second binding reaches SetExpression and is refused there. The first expression stays in
    // place.
    rol->GetParamByName("IN")->SetExpression(Leaf("a", dtWORD));
    EXPECT_EQ(Message([&] { rol->GetParamByName("IN")->SetExpression(Leaf("b", dtWORD)); }),
              "Try to override parameter \"IN\" with \"b\"");
    EXPECT_EQ(rol->GetParamByName("IN")->Expression->Name, "a");
    EXPECT_EQ(rol->GetParamByName("in"), nullptr);  // names compare exactly
    rol->GetParamByName("N")->SetExpression(Leaf("n", dtBYTE));
    EXPECT_EQ(rol->GetFormula(""), "ROL( IN := a, N := n)");
    // The type follows IN, the first parameter; the BYTE bound to N has no influence.
    EXPECT_EQ(rol->GetDataType(), dtWORD);
    EXPECT_EQ(Text(rol->GetParams(1)->Conversion), "BYTE");
    // The argument replaces the ":=" written between name and value by default.
    EXPECT_EQ(rol->GetParams(0)->GetFormula("=>"), "IN => a");
}

TEST_F(StdFunctionsTest, AMissingActualParameterIsRefused) {
    auto abs = Call("ABS");
    // The wording depends on the parameter: one without a name gets this general text, a named one
    // is quoted in the message, as for SHL below.
    EXPECT_EQ(Message([&] { abs->GetNextParam()->SetExpression(nullptr); }),
              "There is a non valid formal variable!");
    auto shl = Call("SHL");
    EXPECT_EQ(Message([&] { shl->GetNextParam()->SetExpression(nullptr); }),
              "Formal Parameter: IN :=There is no actual parameter.");
    // SHL has the indexes 0 and 1. An index outside them throws, whereas an unknown name just
    // gives nullptr.
    EXPECT_THROW(shl->GetParams(2), EListError);
    EXPECT_THROW(shl->GetParams(-1), EListError);
}

TEST_F(StdFunctionsTest, FormulaOfACallOverAnExpression) {
    auto abs = Call("ABS");
    abs->GetNextParam()->SetExpression(
        std::make_unique<TBinaryOperator>(opPLUS, Leaf("a", dtINT), Leaf("b", dtINT)));
    // The brackets of the call are enough; the sum gets none of its own.
    EXPECT_EQ(abs->GetFormula(""), "ABS( a + b)");
    // Only the bound parameters are written.
    auto shr = Call("SHR");
    shr->GetParamByName("N")->SetExpression(Leaf("n", dtINT));
    // The skipped IN leaves no comma or gap behind.
    EXPECT_EQ(shr->GetFormula(""), "SHR( N := n)");
    auto half = Call("SHL");
    half->GetParamByName("IN")->SetExpression(Leaf("w", dtWORD));
    EXPECT_EQ(half->GetFormula(""), "SHL( IN := w)");
}

// The conversion a function forces stays with the call; an assignment of
// its value converts from the result type, as for any other value.
TEST_F(StdFunctionsTest, AnAssignmentConvertsTheValueOfAConversion) {
    auto f = Call("DINT_TO_INT");
    f->GetNextParam()->SetExpression(Leaf("d", dtDINT));
    // Taken before the move, which leaves f empty. The node itself lives on, owned by the
    // assignment, so the reference stays valid.
    const TAriFunction& call = *f;
    TBinaryOperator assign(opAssign, Leaf("e", dtDINT), std::move(f));
    EXPECT_EQ(Text(call.ForcedConversion), "DINT, INT");
    // The value thus runs DINT, INT inside the call and INT, DINT on its way into e.
    EXPECT_EQ(Text(assign.RightConversion), "INT, DINT");
    EXPECT_EQ(assign.GetFormula(""), "e := DINT_TO_INT( d)");
}

TEST_F(StdFunctionsTest, TheTreeIsFreedWithTheCall) {
    {
        // The inner block frees the call before the count is read. The two leaves a and n make 2;
        // the call itself is not counted.
        auto rol = Call("ROL");
        rol->GetParamByName("IN")->SetExpression(Leaf("a", dtWORD));
        rol->GetParamByName("N")->SetExpression(Leaf("n", dtINT));
    }
    EXPECT_EQ(Destroyed, 2);
}

// --- Value of a user function as operand -------------------------------------

class FunctionReturnTest : public StdFunctionsTest {
protected:
    // A user function FC with input A, output Q, in-out C and its own value FC.
    std::unique_ptr<TMsrFunctionBlock> Function() {
        auto params = std::make_unique<TMsrList>("FC", "", etFunction, "", false, false, false);
        // Q is declared before A, so a text that lists A first shows grouping by direction rather
        // than by order of declaration.
        struct {
            const char* Name;
            TDataType DataType;
            TStorageType Storage;
        } const decl[] = {{"Q", dtBOOL, ioOut},
                          {"A", dtINT, ioIn},
                          {"C", dtINT, ioInAndOut},
                          {"FC", dtINT, ioOut}};
        // Numbers the parameters in order of declaration, from 1 for Q to 4 for FC.
        std::int32_t key = 1;
        for (const auto& d : decl)
            params->Add(std::make_unique<TMsrParam>(nullptr, "FC", d.Name, "", d.DataType,
                                                    d.Storage, key++));
        // The block takes over the parameter list.
        return std::make_unique<TMsrFunctionBlock>("FC", "FC3", "", dtBlock_FC, "FC",
                                                   ioLocalStatic, 40, etFunction, "", false,
                                                   std::move(params));
    }
};

TEST_F(FunctionReturnTest, NamesTheCallWithItsParametersByDirection) {
    auto fc = Function();
    // The call refers to the block, as the check of Msr below shows, so fc has to outlive both
    // call and value.
    TFunctionBlock call(*fc);
    call.GetParamByName("Q")->SetExpression(Leaf("y", dtBOOL));
    call.GetParamByName("A")->SetExpression(Leaf("x", dtINT));
    call.GetParamByName("C")->SetExpression(Leaf("z", dtINT));
    TAriFunctionReturn value(call);
    // Inputs come first, then outputs, then in-outs; outputs are written with "=>", the others
    // with ":=".
    EXPECT_EQ(value.Name, "FC(A := x,Q => y,C := z)");
    EXPECT_EQ(value.NodeType, ndVariable);
    // The operand has the type of the block, not the INT declared for the function's own value.
    EXPECT_EQ(value.GetDataType(), dtBlock_FC);
    EXPECT_EQ(value.TypeText, "BLOCK_FC");
    EXPECT_EQ(value.Msr, fc.get());
    EXPECT_EQ(value.GetFormula(""), value.Name);
    // The parameter carrying the function's value needs no actual one.
    EXPECT_TRUE(Boxes.Shown().empty());
}

TEST_F(FunctionReturnTest, AMissingActualParameterIsReportedAndLeftOut) {
    auto fc = Function();
    TFunctionBlock call(*fc);
    call.GetParamByName("A")->SetExpression(Leaf("x", dtINT));
    TAriFunctionReturn value(call);
    EXPECT_EQ(value.Name, "FC(A := x)");
    // Q and C are missing, one box each; the parameter FC causes none. The ASSERT protects the
    // indexing below.
    ASSERT_EQ(Boxes.Shown().size(), 2u);
    EXPECT_EQ(Boxes.Shown()[0].Text,
              "Regarding the function call \"FC(A := x,Q... )\"\n\r"
              "The formal parameter \"Q\" does not exist in your formula,\n\r"
              "because there is no actual parameter assigned to!");
    EXPECT_EQ(Boxes.Shown()[0].Kind, mtWarning);
    EXPECT_EQ(Boxes.Shown()[0].Buttons, mbOKOnly());
    // Each message quotes the text built so far. Q was left out of it, so C follows directly after
    // A.
    EXPECT_NE(Boxes.Shown()[1].Text.find("\"FC(A := x,C... )\""), std::string::npos);

    TFunctionBlock bare(*fc);
    // Drops the two boxes from above, so that the count below covers the bare call alone: one box
    // each for A, Q and C.
    Boxes.ClearShown();
    EXPECT_EQ(TAriFunctionReturn(bare).Name, "FC()");
    EXPECT_EQ(Boxes.Shown().size(), 3u);
}

}  // namespace
