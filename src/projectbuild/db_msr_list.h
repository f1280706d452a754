#pragma once
// TDBMsrList: the variable list of one member, read from the project
// database. It fills the inherited TMsrList through its own adding
// operations: the member's variables, the plain variables of its parent
// (named "<parent>.<name>") where the member needs them, the fields of a
// structure type, the body and the variables of a function, the parameter
// lists of called functions and function blocks, and the Structured Text
// statements of the variables' functions.
//
// The database compiler makes one list per member it translates, the
// formula editor one to check a formula. Everything a list looks up by
// name (structure types, functions, block types, instances, formal
// parameters, the variables of other members) is read once per list and
// kept, so that reading a member costs a fixed number of queries, not one
// per variable. The only write is the completion of a STRING structure
// type's entry for the current language.
//
// Findings that do not stop the reading (an operation or process variable
// that is not BOOL) go to the project database's message event; message
// boxes, which come before an exception, go through the user interaction.

#include "projectdb/stores/variable_store.h"
#include "projectdb/work_query.h"
#include "projectbuild/variable_function_templates.h"
#include "statemachine/msr_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zelk {

class TDBZelkData;
struct TDBMsrListLookups;
struct TMsrFormulaObject;

// The name of the flag variable that a foreign block type or a function
// gets with its body formula: it owns the body and is no variable of it.
inline constexpr char FunctionFlagName[] = "DummyFlag";

class TDBMsrList : public TMsrList {
public:
    // Reads the member at once, by its type: a foreign block type or a
    // function through ReadFunctionFromDB, a structure type through
    // ReadAllStructFieldsFromDB, every other member through
    // ReadVarDataFromDB. parentKey above 0 adds the parent's plain variables
    // with parentName and "." in front. Every failure leaves the constructor.
    TDBMsrList(const std::string& memberName, std::int32_t memberKey, std::int32_t parentKey,
               const std::string& parentName, TDBZelkData& database,
               const std::string& languageDefinitions, TMemberType memberType,
               const std::string& description, bool insertBySection, bool sortBySize,
               bool caseSensitive);
    // An empty list of the member without parent, language definitions and
    // description; the caller reads it with ReadFunctionFromDB or
    // ReadVarDataFromDB.
    TDBMsrList(const std::string& memberName, std::int32_t memberKey, TDBZelkData& database,
               TMemberType memberType, bool insertBySection, bool sortBySize,
               bool caseSensitive);
    ~TDBMsrList() override;

    // The member's variables of every list kind, then, with a parent key
    // above 0 (given, or found through a "DummyFlag"), the parent's plain
    // variables with the parent's name in front; then the statements of
    // the member's variable functions and of the parent's.
    void ReadVarDataFromDB();
    // A function or foreign block type: its body (the formula of its
    // function flag), then its variables, of which only those named in the
    // body are kept. Raises EFormulaException when the member has no
    // function flag, and after an error box when the body has no operands.
    void ReadFunctionFromDB();
    // A structure type: its plain variables as local static fields with
    // generated keys.
    void ReadAllStructFieldsFromDB();
    // Adds the rows of a variables query (names with the prefix in front),
    // then the statements of their variable functions: a function's body
    // once, and the own function of every variable in the list.
    void VarData(const std::vector<TVariableRow>& rows, const std::string& prefix);

    // The parameter list of a variable whose type is a block type, a program
    // type, a function or a structure type of the project (a structure's
    // fields are added to this list instead, and none is given); memberKind
    // tells the kind of its instance (etNotSpecified when there is none).
    std::unique_ptr<TMsrList> AddDerivedMemberParams(std::int32_t varKey,
                                                     const std::string& typeName,
                                                     TMemberType& memberKind);
    // A list named name of the member's formal parameters, each named
    // "<name>.<parameter>" with a key of the new list; none when the member
    // has no variables.
    std::unique_ptr<TMsrList> AddFormalParams(std::int32_t memberKey, const std::string& name,
                                              TMemberType memberType);
    // Adds the member's variables to this list as "<name>.<variable>" under
    // their own keys.
    void AddActualParams(std::int32_t memberKey, const std::string& name,
                         TMemberType memberType);
    // A formula operand that is the result of a called function (a variable
    // of another member named like that member) enters the list under a
    // generated key.
    void CalledMemberInFormula(std::int32_t operandKey);

    // --- Variable functions (db_msr_list_formulas.cpp) ----------------------
    // The statements of the variable function the owner carries, with the
    // variables they need; nothing for a formula without operands or without
    // a function (also one held by several variables). A formula whose
    // operand rows do not fit its function, or whose owner or operand the
    // list does not hold, raises EFormulaException with the function.
    void ReadFormulaFromDB(std::int32_t formulaKey, std::int32_t ownerKey);
    // The body of a function, owned by the variable (its flag): added only
    // when the formula is a calculation.
    void ReadFunctionBodyFromDB(std::int32_t formulaKey, std::int32_t ownerKey);
    // A formula object (db_msr_list_lookups.h).
    using TFormulaObject = TMsrFormulaObject;
    // The function body as stored into the post-statements.
    void AddFormulaArithmetic(const TFormulaObject& formula, std::int32_t formulaKey);

    const std::string& FunctionBody() const { return FFunctionBody; }

private:
    using TLookups = TDBMsrListLookups;

    // The two halves of VarData: the variables of the rows, and the
    // statements of their functions.
    void AddRows(const std::vector<TVariableRow>& rows, const std::string& prefix);
    void AddVariableFunctions(const std::vector<TVariableRow>& rows);
    // One row of AddRows. A "DummyFlag" is not added: it names the body
    // formula and, when the parent is not known, the parent.
    void AddVariable(const TVariableRow& row, const std::string& prefix);
    // The structure types named like the variable's type decide its type
    // name, data type and comment.
    void LookUpStructureType(const std::string& varDataType, std::string& typeName,
                             TDataType& dataType, std::string& comment);
    // Completes a STRING structure type's missing entry for the current
    // language from another language's and stores it; the type name found,
    // "x" when no language has one.
    std::string CompleteStringEntry(std::size_t structure);
    // The stored DECLARATION of the project's function of that name; null
    // when there is none.
    const std::string* FunctionDeclaration(const std::string& functionName);
    // Reports a wrongly typed operation or process variable.
    void ReportNotBool(const std::string& name, const std::string& varDataType,
                       TDataType dataType);
    // Notes that the variables of the query belong to the member.
    void NoteMemberOfRows(const std::vector<TVariableRow>& rows, std::int32_t memberKey);
    // The templates of the variable functions. A timer: both operands
    // assigned and named apart from the owner. A timer output: its timer
    // assigned. A counter: the functions using the counter in an order that
    // fits. Every other function has no check of its own.
    void AddFormulaCreateTimer(const TFormulaObject& formula, std::int32_t ownerKey,
                               std::int32_t formulaKey);
    void AddFormulaTimerGoneOff(const TFormulaObject& formula, std::int32_t ownerKey,
                                std::int32_t formulaKey);
    void AddFormulaInitCounter(const TFormulaObject& formula, std::int32_t ownerKey,
                               std::int32_t formulaKey);
    // The statements of the function's template with its generated
    // variables added once (a name the list holds already is taken when its
    // data type fits, else reading stops). The operands of a comparison or a
    // calculation are checked here.
    std::vector<TFunctionStatement> FormulaStatements(const TFormulaObject& formula,
                                                      TFormulaType function,
                                                      std::int32_t ownerKey,
                                                      std::int32_t formulaKey);
    // Hands the statements to the function's statement list.
    void AddStatements(TFormulaType function, const std::vector<TFunctionStatement>& statements);
    // The operands of a comparison, a calculation or a function body: an
    // unassigned one shows its box and raises; with calledMembers each
    // passes through CalledMemberInFormula.
    void CheckOperands(const TFormulaObject& formula, std::int32_t formulaKey,
                       const std::string& statement, bool calculation, bool calledMembers);
    // The functions using the counter, in the order of their formulas; a
    // sequence that does not fit shows its box and raises.
    void CheckCounterUses(std::int32_t counterKey, std::int32_t formulaKey,
                          const std::string& statement);
    // The variables of a member (all list kinds), read once.
    const std::vector<TVariableRow>& VariablesOf(std::int32_t memberKey);
    // The formula owned by the variable: the formulas of the owner's member
    // are read together the first time one of them is asked for (one query
    // per member); a formula of an owner the list has not read comes on its
    // own. Null when the formula has no operands.
    const TFormulaObject* FormulaOf(std::int32_t formulaKey, std::int32_t ownerKey);

    TDBZelkData& FDatabase;
    std::int32_t FMemberKey;
    std::int32_t FParentKey;
    std::string FParentName;
    std::string FMemberName;
    std::string FFunctionBody;
    // The formula of the function body (found through the "DummyFlag"),
    // and whether its statements are in the list.
    std::int32_t FFunctionFormulaKey = -1;
    bool FBodyAdded = false;
    std::unique_ptr<TLookups> FLookups;
};

}  // namespace zelk
