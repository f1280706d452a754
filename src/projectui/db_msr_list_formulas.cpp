// The variable functions of a member's variables, turned into Structured
// Text statements of the list: the formula object of a variable (its text
// and its operands in parameter order) is filled into the template of its
// function and parsed into the pre- or post-statements.

#include "projectui/db_msr_list.h"

#include "projectdb/db_zelk_data.h"
#include "projectui/box_text.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/integer_list.h"
#include "shared/user_interaction.h"
#include "statemachine/statements.h"

namespace zelk {

namespace {

// The box of an unassigned operand in a comparison or a function body.
std::string UnassignedOperandText(const std::string& formula) {
    return "SORRY, THE BUG IS FOUND NOT YET:" + std::string(BoxLineBreak) +
           BoxLines({"The formula", formula, "possibly contains an unassigned variable.",
                      "HINT: Click ZeLk Manager \"View\" and choose \"Variables\"",
                      "      Click Membertype and look for a correct one.",
                      "      Now check all variables, if there exists a wrong one and delete it."});
}

// The same for a calculation.
std::string UnassignedCalculationOperandText(const std::string& formula) {
    return BoxLines({"The formula", formula, "possibly contains an unassigned variable.",
                      "HINT 1: Click ZeLk Manager \"View\" and choose \"Variables\"",
                      "        Click Membertype and look for a correct one.",
                      "        Now check all variables, if there exists a wrong one and delete it.",
                      "HINT 2: IF YOU INSERTED THE MEMBER BY IMPORT:",
                      "        Open that member and afterwards the concerning formula,",
                      "        it contains a constant which is not declared. Click OK and",
                      "        close the member by OK Button Click and \"Safe Graph\""});
}

}  // namespace

// Adds a formula that depends on an owner variable. A formula without rows or with fcNotSpecified
// adds nothing, while a function other than fcArithmetic raises an exception, so such a formula
// can't drop out of the list unnoticed.
void TDBMsrList::ReadFormulaFromDB(std::int32_t formulaKey, std::int32_t ownerKey) {
    TFormulaType function = fcNotSpecified;
    const TWorkQueryPtr formula = FDatabase.GetFormula(formulaKey, function);
    if (formula->RecordCount() < 1) return;
    switch (function) {
        case fcNotSpecified: return;
        case fcArithmetic: AddFormulaArithmetic(*formula, ownerKey, formulaKey); return;
        default:
            throw Exception(Format("The variable function \"%s\" (formula %d) is not available: "
                                   "its template is not part of this version.",
                                   strFormulaType[function], formulaKey));
    }
}

// Adds a formula without an owner condition. A function other than the two tested here is passed
// over silently, unlike in the two-key form, which raises.
void TDBMsrList::ReadFormulaFromDB(std::int32_t formulaKey) {
    TFormulaType function = fcNotSpecified;
    const TWorkQueryPtr formula = FDatabase.GetFormula(formulaKey, function);
    if (formula->RecordCount() > 0 && (function == fcArithmetic || function == fcSingleArithmetic))
        AddFormulaArithmetic(*formula, formulaKey);
}

// Appends the operand keys to the given list in row order, which is the parameter order, and keeps
// what the caller put there. The statement is used only for the exception text; calculation only
// selects the box shown.
void TDBMsrList::OperandKeys(const TWorkQuery& formula, std::int32_t formulaKey,
                             const std::string& statement, bool calculation,
                             TIntegerList& keys) {
    for (int row = 0; row < formula.RecordCount(); ++row) {
        const std::int32_t key = formula.AsInteger(row, "VARIABLESKEY", 0);
        // A row without a VARIABLESKEY reads as 0 by the default passed, so absent, zero and
        // negative keys all count as unassigned.
        if (key < 1) {
            const std::string& text = formula.FieldByName(row, "FORMULA");
            // The box explains the problem to the user, and the exception after it stops the
            // formula, so no statement with a missing operand reaches the list.
            MessageDlg(calculation ? UnassignedCalculationOperandText(text)
                                   : UnassignedOperandText(text),
                       mtError, mbOKOnly());
            throw Exception(Format(" Unassigned Variable in Formula (%d): \"%s\"", formulaKey,
                                   statement));
        }
        CalledMemberInFormula(key);
        keys.Add(key);
    }
}

void TDBMsrList::AddFormulaArithmetic(const TWorkQuery& formula, std::int32_t ownerKey,
                                      std::int32_t formulaKey) {
    try {
        // With an owner named Run and the text "A := B;" this gives "IF Run THEN A := B; END_IF;".
        const std::string statement = Format("IF %s THEN %s END_IF;",
                                             GetMsrByVarKey(ownerKey)->Name,
                                             formula.FieldByName(0, "FORMULA"));
        TIntegerList keys;
        // The owner's name is the first variable in the statement, so its key has to come before
        // the operand keys.
        keys.Add(ownerKey);
        OperandKeys(formula, formulaKey, statement, true, keys);
        AddToPostStatementList(statement, keys);
    } catch (const EVarKeyNotFound& e) {
        // EVarKeyNotFound knows only the variable; rethrowing adds the formula it was met in. The
        // exception for an unassigned operand is not caught here and passes through unchanged.
        throw EFormulaException(e.VarKey, formulaKey, fcArithmetic);
    }
}

void TDBMsrList::AddFormulaArithmetic(const TWorkQuery& formula, std::int32_t formulaKey) {
    try {
        const std::string body = formula.FieldByName(0, "FORMULA");
        TIntegerList keys;
        // There is no owner here, so the list starts with the key of the first operand.
        OperandKeys(formula, formulaKey, body, false, keys);
        AddToPostStatementList(body, keys);
    } catch (const EVarKeyNotFound& e) {
        throw EFormulaException(e.VarKey, formulaKey, fcArithmetic);
    }
}

}  // namespace zelk
