// Formula objects of the project database component: operands numbered in
// their order, the formula text on one line, a failed operand that keeps
// its formula object, the default entry, and the readers of formulas.

#include "projectdb/component_fixture.h"
#include "projectdb/records/formula_record.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zelk {
namespace {

using test::Column;
using test::TMessageLine;

// The fixture's member with the operands A, B and C.
class FormulasTest : public test::VariableComponentTest {
protected:
    // The base class goes first, as it provides the member that the variables are added to. A
    // fatal failure in SetUp keeps the test body from running, so no test works with an invalid
    // key.
    void SetUp() override {
        VariableComponentTest::SetUp();
        A = AddVariable(Member, "A");
        B = AddVariable(Member, "B");
        C = AddVariable(Member, "C");
        ASSERT_GT(C, 0);
    }
    // VARIABLESKEY:PARAMNBR of the formula's operands.
    std::vector<std::string> Operands(std::int32_t formula) {
        // Sorted by SERIALNO, the order of insertion, and not by PARAMNBR. Wrong numbering thus
        // shows up in the result instead of being hidden by the sort.
        std::vector<std::string> operands;
        for (const TFbRow& row : Rows("SELECT VARIABLESKEY || ':' || PARAMNBR FROM "
                                      "FORMULAVARIABLES WHERE FORMULAKEY = ? ORDER BY SERIALNO",
                                      {std::int64_t{formula}}))
            operands.push_back(row.at(0));
        return operands;
    }
    // Reads the stored text straight from the table, so it can be compared with
    // GetFormulaAsString, which changes line breaks and replaces empty texts.
    std::string Formula(std::int32_t formula) {
        return Value("SELECT FORMULA FROM FORMULACOMPARTMENT WHERE SERIALNO = ?",
                     {std::int64_t{formula}});
    }

    std::int32_t A = 0, B = 0, C = 0;
};

// Builds the text that Operands returns for a row: key 7 as second operand gives "7:2".
std::string Operand(std::int32_t key, int number) {
    return std::to_string(key) + ":" + std::to_string(number);
}

TEST_F(FormulasTest, OperandsAreNumberedInTheirOrder) {
    // The operands are passed in another order than they were created, so numbers taken from the
    // keys instead of the list would be noticed.
    const std::int32_t formula = Data.Formulas().InsertFormula({C, A, B}, "Q := C AND A OR B;");
    EXPECT_EQ(formula, 2);  // the first after the default entry
    EXPECT_EQ(Operands(formula),
              (std::vector<std::string>{Operand(C, 1), Operand(A, 2), Operand(B, 3)}));
    // An empty operand list is valid: the formula gets its key and text, but no rows in
    // FORMULAVARIABLES.
    const std::int32_t empty = Data.Formulas().InsertFormula({}, "nothing to count");
    EXPECT_GT(empty, formula);
    EXPECT_TRUE(Operands(empty).empty());
    EXPECT_EQ(Formula(empty), "nothing to count");
    EXPECT_TRUE(Lines.empty());
}

TEST_F(FormulasTest, TheFormulaTextIsReadOnOneLine) {
    // The doubled quote has to come back doubled, which shows that the text is neither unescaped
    // nor escaped once more on its way.
    const std::int32_t formula = Data.Formulas().InsertFormula({A}, "msg := 'it''s';");
    EXPECT_EQ(Formula(formula), "msg := 'it''s';");  // stored as given
    EXPECT_EQ(Data.Formulas().GetFormulaAsString(formula), "msg := 'it''s';");
    struct Case {
        std::string Stored;
        std::string Read;
    };
    // A pair of carriage return and line feed, in either order, is removed without a replacement:
    // "x := 1;", a pair and "y := 2;" read as "x := 1;y := 2;". If nothing is left, the reader
    // answers "none". The stored text keeps its line breaks in each case.
    const Case cases[] = {
        {"x := A + B;\r\ny := C;\r\n", "x := A + B;y := C;"},
        {"x := 1;\n\ry := 2;", "x := 1;y := 2;"},
        {"\r\n", "none"},
        {"\n\r", "none"},
        {"", "none"},
        {"a\nb", "a\nb"},  // no pair: as it is
        {"it's \"quoted\"", "it's \"quoted\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Stored);
        Data.Formulas().SetFormulaAsString(formula, c.Stored);
        EXPECT_EQ(Formula(formula), c.Stored);  // committed at once
        EXPECT_EQ(Data.Formulas().GetFormulaAsString(formula), c.Read);
        // GetFormulaAsString leaves the data set on the formula it has read, and CurrentFormula
        // takes the record from there. The check is fatal because the optional is dereferenced
        // next.
        ASSERT_TRUE(CurrentFormula(Data.Q_FCOMPARTMENT()).has_value());
        EXPECT_EQ(CurrentFormula(Data.Q_FCOMPARTMENT())->Key, formula);
    }
    // The default entry stands for no formula; an unknown key has none.
    EXPECT_EQ(Data.Formulas().GetFormulaAsString(1), "none");
    // An unknown key leaves the data set without a row, so CurrentFormula has nothing to return
    // afterwards.
    EXPECT_EQ(Data.Formulas().GetFormulaAsString(9999), "none");
    EXPECT_FALSE(CurrentFormula(Data.Q_FCOMPARTMENT()).has_value());
    // No key: nothing written. A text too long reaches the caller.
    Data.Formulas().SetFormulaAsString(0, "lost");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM FORMULACOMPARTMENT WHERE FORMULA = 'lost'"), "0");
    // Here the error is thrown to the caller, whereas InsertFormula answers the same length with
    // -1 and a message.
    EXPECT_THROW(Data.Formulas().SetFormulaAsString(formula, std::string(5001, 'x')),
                 EDatabaseError);
    // The text of the last case is still there, so the failed write changed nothing.
    EXPECT_EQ(Data.Formulas().GetFormulaAsString(formula), "it's \"quoted\"");
}

// A failing operand costs only its own row, and a failing formula only itself. Whatever the same
// open transaction had written before has to survive both.
TEST_F(FormulasTest, AFailingOperandOrFormulaUndoesOnlyItself) {
    Data.SetLockMode(lmUser);  // a dialog holds its changes
    // Written before the failures, so it would vanish if either of them rolled back the whole
    // transaction.
    const std::int32_t pending = AddVariable(Member, "Pending");
    // No variable has the key 999999, so the operand in the middle fails while its neighbours are
    // stored.
    const std::int32_t formula = Data.Formulas().InsertFormula({A, 999999, B}, "A OR B");
    ASSERT_GT(formula, 0);
    EXPECT_EQ(Data.Formulas().InsertFormula({A}, std::string(5001, 'x')), -1);
    EXPECT_EQ(Lines,
              (std::vector<TMessageLine>{{flError, "[Error] Formula Variable not integrated!"},
                                         {flError, "[Error] Formula or FUNCTION resp. not "
                                                   "integrated!"}}));
    // The changes are held until the lock ends, so the tables are read only after this.
    Data.SetLockMode(lmUnlocked);
    // Numbers follow the place in the list, not the count of stored rows: the failed operand
    // leaves a gap at 2, and the last one keeps 3.
    EXPECT_EQ(Operands(formula), (std::vector<std::string>{Operand(A, 1), Operand(B, 3)}));
    EXPECT_EQ(Formula(formula), "A OR B");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM VARIABLES WHERE SERIALNO = ?", {std::int64_t{pending}}),
              "1");
    // The default entry and the first formula; the one with the overlong text left no row.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM FORMULACOMPARTMENT"), "2");
}

TEST_F(FormulasTest, TheDefaultEntryComesBackInAnyLockMode) {
    const std::int32_t formula = Data.Formulas().InsertFormula({A}, "A");
    // A formula in use keeps the table from becoming empty.
    const std::int32_t owner =
        Data.Variables().InsertInVariables("Owner", "owner", "", "", "", dtBOOL, false, ioLocalTemp,
                                           Member, false, -1, ltVar, fcCompare, formula, -1);
    ASSERT_GT(owner, 0);
    // Held by no variable, so the clean-up below should remove it and keep the formula of "Owner".
    const std::int32_t unused = Data.Formulas().InsertFormula({}, "unused");
    Run("DELETE FROM FORMULACOMPARTMENT WHERE SERIALNO = 1");
    Connect();
    Data.SetLockMode(lmUser);
    // One call does two things: it deletes formulas that no variable holds and puts the missing
    // default entry back under key 1.
    EXPECT_TRUE(Data.Formulas().DeleteUnusedFormulaObject());
    // Seen from outside while the dialog still holds the transaction.
    EXPECT_EQ(Rows("SELECT SERIALNO, NAME, FORMULA, REFERENCECOUNTER FROM FORMULACOMPARTMENT "
                   "ORDER BY SERIALNO"),
              (std::vector<TFbRow>{{"1", "Default Entry", "nothing", "0"},
                                   {std::to_string(formula), "", "A", "-1"}}));
    // Confirms that the second row above belongs to the formula in use, and not to the one meant
    // to disappear.
    EXPECT_NE(unused, formula);
    EXPECT_TRUE(Data.Formulas().InsertDefaultFormulaEntry());  // there: nothing to do
    EXPECT_TRUE(Lines.empty());
}

TEST_F(FormulasTest, ReadersFindOperandsOwnersAndFunctions) {
    // The operands are chosen for the checks below. Both formulas use A and B, only the first uses
    // C, and they end in different operands: C in the first, A in the second.
    const std::int32_t formula = Data.Formulas().InsertFormula({A, B, C}, "A AND B AND C");
    const std::int32_t second = Data.Formulas().InsertFormula({B, A}, "B OR A");
    // Makes "Flag" the single owner of the first formula. The readers of type, owner, comment and
    // member function all find their answer through it.
    const std::int32_t flag = Data.Variables().InsertInVariables(
        "Flag", "Function Flag of the member", "", "", "", dtBOOL, false, ioOut, Member, false, -1,
        ltVar, fcCompare, formula, -1);
    const std::int32_t step = AddVariable(Member, "Step", ltOVar, 3, ioLocalTemp);
    // The function is set directly in the table. It is what makes "Step" the only variable
    // GetVariables4Formula returns further down.
    Run("UPDATE VARIABLES SET VARFUNCTION = 'Raising Edge' WHERE SERIALNO = ?",
        {std::int64_t{step}});
    Connect();

    TFormulaType type = fcNotSpecified;
    // The variable's key is optional, since a formula without operands still yields a row; 0
    // stands in for the missing key.
    const auto OperandVariable = [](const TFormulaOperand& o) {
        return o.VariablesKey.value_or(0);
    };
    // A formula's rows are those of the schema's procedure FORMULAOBJECTBYID.
    const auto sameAsProcedure = [&](std::int32_t key) {
        SCOPED_TRACE(key);
        // The procedure has no column for the type, so it is left out of this comparison.
        TFormulaType ignored = fcNotSpecified;
        std::vector<TFbNullableRow> read;
        // Each operand is turned into text in the procedure's column order. A missing variable key
        // stays a null and does not become an empty text, so the two can be told apart.
        for (const TFormulaOperand& o : Data.Formulas().GetFormula(key, ignored))
            read.push_back(
                {std::to_string(o.ReferenceCounter), o.Formula,
                 o.VariablesKey ? std::optional(std::to_string(*o.VariablesKey)) : std::nullopt,
                 std::to_string(o.FormulaVariablesID), std::to_string(o.ParamIndex)});
        TFbTransaction outside(Db);
        TFbStatement procedure(outside, "SELECT * FROM FORMULAOBJECTBYID(?)");
        std::vector<std::string> procedureNames;
        for (const TFbField& field : procedure.Columns()) procedureNames.push_back(field.Name);
        // The rows are compared by position only, so the names and order of the columns are pinned
        // first.
        EXPECT_EQ(procedureNames,
                  (std::vector<std::string>{"REFERENCECOUNTER", "FORMULA", "VARIABLESKEY",
                                            "FORMULAVARIABLESID", "PARAMINDEX"}));
        EXPECT_EQ(read, procedure.QueryNullable({std::int64_t{key}}));
    };
    // Covers three operands, two operands, the default entry without operands, and a key that no
    // formula has.
    for (const std::int32_t key : {formula, second, 1, -1})
        sameAsProcedure(key);
    EXPECT_EQ(Column(Data.Formulas().GetFormula(formula, type), OperandVariable),
              (std::vector<std::string>{std::to_string(A), std::to_string(B), std::to_string(C)}));
    // The type is no part of the formula; it is taken from the variable that owns it, here "Flag".
    EXPECT_EQ(type, fcCompare);
    EXPECT_EQ(Column(Data.Formulas().GetFormula(second, type),
                     [](const TFormulaOperand& o) { return o.ParamIndex; }),
              (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(type, fcNotSpecified);  // nobody owns it
    EXPECT_EQ(Column(Data.Formulas().GetFormulaStrByVarID(C),
                     [](const TFormulaText& t) { return t.Text; }),
              (std::vector<std::string>{"A AND B AND C"}));
    EXPECT_EQ(Column(Data.Formulas().GetVariablesIDByFormulaIDID(formula),
                     [](std::int32_t key) { return key; }),
              (std::vector<std::string>{std::to_string(flag)}));
    EXPECT_EQ(Column(Data.Formulas().GetFormulaFlags(formula),
                     [](const TFormulaFlag& f) { return f.Comment; }),
              (std::vector<std::string>{"Function Flag of the member"}));
    // One row for each formula that has operands, naming its last one: C for the first, A for the
    // second. The default entry has none and is missing from the list.
    const std::vector<TFormulaLastOperand> check = Data.Formulas().GetAllFormulasForCheck();
    EXPECT_EQ(Column(check, [](const TFormulaLastOperand& o) { return o.FormulaKey; }),
              (std::vector<std::string>{std::to_string(formula), std::to_string(second)}));
    EXPECT_EQ(Column(check, [](const TFormulaLastOperand& o) { return o.VarName; }),
              (std::vector<std::string>{"C", "A"}));
    EXPECT_EQ(Column(check, [](const TFormulaLastOperand& o) { return o.Member; }),
              (std::vector<std::string>{"Conveyor", "Conveyor"}));
    EXPECT_EQ(Column(Data.Formulas().GetVariables4Formula(),
                     [](const TFormulaFlag& f) { return f.VarName; }),
              (std::vector<std::string>{"Step"}));
    EXPECT_EQ(Data.Formulas().GetFunctionByMember(Member), formula);
    // A member without a function gives -1, which no formula uses as its key.
    EXPECT_EQ(Data.Formulas().GetFunctionByMember(Member + 1000), -1);
    // Held by two variables: no function of its own.
    const std::int32_t shared = Data.Formulas().InsertFormula({A}, "A;");
    for (const char* name : {"Up1", "Up2"})
        Data.Variables().InsertInVariables(name, "", "", "", "", dtBOOL, false, ioOut, Member,
                                           false, -1, ltVar, fcCounterFrontEntry, shared, -1);
    // Set to another value beforehand, so the expected fcNotSpecified must have been written by
    // the call and cannot be left over.
    type = fcCompare;
    EXPECT_EQ(Data.Formulas().GetFormula(shared, type).size(), 1u);
    EXPECT_EQ(type, fcNotSpecified);
    const auto key = [](std::int32_t formulaKey) { return formulaKey; };
    // Only the last place counts. A ends the second formula and is the sole operand of the shared
    // one, but stands first in the first formula, which is therefore not listed. B ends none of
    // them.
    EXPECT_EQ(Column(Data.Formulas().GetFormulasOnLastOperand(A), key),
              (std::vector<std::string>{std::to_string(second), std::to_string(shared)}));
    EXPECT_EQ(Column(Data.Formulas().GetFormulasOnLastOperand(C), key),
              (std::vector<std::string>{std::to_string(formula)}));
    EXPECT_TRUE(Data.Formulas().GetFormulasOnLastOperand(B).empty());

    // Removes the operand with number 2, which is B, and leaves its neighbours in their order.
    EXPECT_TRUE(Data.Formulas().DeleteFormulaVariablesByParamNbr(formula, 2));
    EXPECT_EQ(Column(Data.Formulas().GetFormula(formula, type), OperandVariable),
              (std::vector<std::string>{std::to_string(A), std::to_string(C)}));
    EXPECT_TRUE(Data.Formulas().DeleteFormulaObject(second));
    EXPECT_TRUE(Data.Formulas().DeleteFormulaObject(1));  // the default entry stays
    // Left are the default entry, the first formula and the shared one. Deleting key 1 reported
    // success but removed nothing.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM FORMULACOMPARTMENT"), "3");
    EXPECT_TRUE(Lines.empty());
}

}  // namespace
}  // namespace zelk
