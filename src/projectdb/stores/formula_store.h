#pragma once
// The formula objects of a project: a FORMULACOMPARTMENT row with the
// formula text and the FORMULAVARIABLES rows of its operands, numbered from
// 1. Creating them, reading and replacing the text, listing operands and
// owners, deleting them, and keeping the default entry (key 1, which stands
// for no formula). Readers give typed rows; writers follow the commit policy
// of the session's lock mode.

#include "projectdb/stores/store_session.h"
#include "shared/domain_enums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelk {

// An operand of a formula object with the object's text, in the order of
// the operands (PARAMINDEX). Read for one formula, the owner is none (-1);
// read for a member's formulas, OwnerKey is the member's variable holding it
// and OwnerFunction the function of that variable, none when several
// variables of the project hold the formula.
struct TFormulaOperand {
    std::int32_t FormulaKey = -1;
    std::int32_t OwnerKey = -1;
    std::optional<TFormulaType> OwnerFunction;
    std::int32_t ReferenceCounter = -1;
    std::string Formula;
    // The operand's variable; none when the operand has lost it.
    std::optional<std::int32_t> VariablesKey;
    std::int32_t FormulaVariablesID = -1;
    std::int32_t ParamIndex = -1;
};

// A formula object's key with its stored text.
struct TFormulaText {
    std::int32_t FormulaKey = -1;
    std::string Text;
};

// A variable that holds a formula object (or, with a function, should):
// its key, the formula, its function and list kind as stored, its
// statement, its list index (0 for none), and its access name and member
// name where the reader joins them.
struct TFormulaFlag {
    std::int32_t VariablesKey = -1;
    std::int32_t FormulaKey = -1;
    std::string Function;
    std::string Kind;
    std::string Comment;
    std::int32_t ListIndex = 0;
    std::string VarName;
    std::string Member;
};

// The last operand of a formula object with its variable and that
// variable's member: key (-1 for none), name, function and list kind as
// stored, and the operand's number (0 for none).
struct TFormulaLastOperand {
    std::int32_t FormulaKey = -1;
    std::int32_t VariablesKey = -1;
    std::int32_t ParamNbr = 0;
    std::string Function;
    std::string Kind;
    std::string VarName;
    std::int32_t MemberKey = -1;
    std::string Member;
};

// A FORMULACOMPARTMENT row: its key, name, text as stored (its lines kept)
// and reference counter (-1 for none).
struct TFormulaRecord {
    std::int32_t Key = -1;
    std::string Name;
    std::string Formula;
    std::int32_t ReferenceCounter = -1;
};

// The formula object the compartment data set stands on; none when it is
// closed or empty.
std::optional<TFormulaRecord> CurrentFormula(const TProjectDataSet& compartment);

class TFormulaStore {
public:
    explicit TFormulaStore(IStoreSession& session) : FSession(session) {}
    TFormulaStore(const TFormulaStore&) = delete;
    TFormulaStore& operator=(const TFormulaStore&) = delete;

    // A formula object with its operands numbered from 1 in their order; its
    // key, -1 when it could not be inserted (reported). A failing operand is
    // reported and keeps the formula object.
    std::int32_t InsertFormula(const std::vector<std::int32_t>& operands,
                               const std::string& formula);
    // The operand's key, -1 (reported).
    std::int32_t InsertVariableInFormula(std::int32_t variablesKey, std::int32_t formulaKey,
                                         std::int32_t paramNbr);
    // The formula text on one line; "none" for no text, for an unknown key
    // and for the default entry (key 1, which stands for no formula).
    // Leaves Q_FCOMPARTMENT on the formula's row.
    std::string GetFormulaAsString(std::int32_t formulaKey);
    // A stored formula text as GetFormulaAsString gives it: its lines run
    // together, "none" for no text and for the default entry (key 1).
    static std::string FormulaOnOneLine(std::int32_t formulaKey, const std::string& stored);
    // Replaces the text (keys above 0); a failure reaches the caller after
    // the commit policy ran.
    void SetFormulaAsString(std::int32_t formulaKey, const std::string& formula);

    // Readers; database errors reach the caller.
    //
    // The formula's operands, the rows of the schema's FORMULAOBJECTBYID;
    // type: the function of the variable that owns it (fcNotSpecified when
    // none or several do).
    std::vector<TFormulaOperand> GetFormula(std::int32_t formulaKey, TFormulaType& type);
    // The operands of the formulas of the member's variables, in one query
    // and in no order (a formula held by two of them comes once with each).
    // Formulas without operands have no rows.
    std::vector<TFormulaOperand> GetMemberFormulas(std::int32_t memberKey);
    // The formulas that have the variable as an operand.
    std::vector<TFormulaText> GetFormulaStrByVarID(std::int32_t variablesKey);
    // The keys of the variables that own the formula.
    std::vector<std::int32_t> GetVariablesIDByFormulaIDID(std::int32_t formulaKey);
    // The variables that own the formula, in key order.
    std::vector<TFormulaFlag> GetFormulaFlags(std::int32_t formulaKey);
    // The variables that own a formula, by formula key and key.
    std::vector<TFormulaFlag> GetAllFormulaFlags();
    // Every formula object's text, in key order.
    std::vector<TFormulaText> GetAllFormulaTexts();
    // The last operand of every formula with its variable and member.
    std::vector<TFormulaLastOperand> GetAllFormulasForCheck();
    // The formulas whose last operand is the variable, in formula key order
    // (0 for a formula without key).
    std::vector<std::int32_t> GetFormulasOnLastOperand(std::int32_t variablesKey);
    // List variables with a function but without formula object, by member
    // and key.
    std::vector<TFormulaFlag> GetVariables4Formula();
    // The formula of the member's function flag; -1 when none.
    std::int32_t GetFunctionByMember(std::int32_t memberKey);

    // Commit after unless lmUser. The default entry (key 1) is kept.
    bool DeleteFormulaObject(std::int32_t formulaKey);
    bool DeleteFormulaVariablesByParamNbr(std::int32_t formulaKey, std::int32_t paramNbr);
    // These leave the transaction to the caller.
    bool DeleteFormulaVariablesByAccessID(std::int32_t accessKey);
    // The formula objects no variable uses; then the default entry.
    bool DeleteUnusedFormulaObject();
    // Puts the default entry back when it is missing and commits it in any
    // lock mode.
    bool InsertDefaultFormulaEntry();

private:
    std::vector<TFormulaOperand> Operands(const TWorkQuery& query, std::int32_t formulaKey);
    std::vector<TFormulaFlag> Flags(const TWorkQuery& query);
    std::vector<TFormulaText> Texts(const TWorkQuery& query, const char* key, const char* text);

    IStoreSession& FSession;
};

}  // namespace zelk
