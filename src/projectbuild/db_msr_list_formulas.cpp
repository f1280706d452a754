// The variable functions of a member's variables, turned into Structured
// Text statements of the list: the formula object of a variable (its text
// and its operands in parameter order) is filled into the template of its
// function (variable_function_templates.h), the variables the template
// needs are added, and the texts are parsed into the pre- or
// post-statements. Timers, timer outputs and counters are checked first.

#include "projectbuild/db_msr_list.h"

#include "projectdb/db_zelk_data.h"
#include "shared/box_text.h"
#include "projectbuild/db_msr_list_lookups.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/integer_list.h"
#include "shared/interaction/user_interaction.h"
#include "statemachine/statements.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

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

// No bounds check: row must lie below OperandCount. The timer handlers read rows 0 and 1 directly
// and rely on the row count that ReadFormulaFromDB has tested before calling them.
std::int32_t OperandKey(const TDBMsrList::TFormulaObject& formula, int row) {
    return formula.Operands[static_cast<std::size_t>(row)];
}

int OperandCount(const TDBMsrList::TFormulaObject& formula) {
    return static_cast<int>(formula.Operands.size());
}

// The formula objects of a reader's rows (GetFormula, GetMemberFormulas;
// perRow: the rows of a member's formulas, each with its owner), by formula
// key; owned gives the function when the rows have none.
void AddFormulaObjects(const std::vector<TFormulaOperand>& rows,
                       std::unordered_map<std::int32_t, TDBMsrList::TFormulaObject>& formulas,
                       bool perRow, TFormulaType owned) {
    // The rows of a member's formulas come in no order: by formula, owner
    // and parameter.
    std::vector<const TFormulaOperand*> order;
    // Pointers are sorted instead of the rows, so rows must stay alive and unchanged until the
    // function returns.
    order.reserve(rows.size());
    for (const TFormulaOperand& row : rows)
        order.push_back(&row);
    if (perRow) {
        // Arrays compare element by element, so rows group by formula first, then by owner, then
        // follow the parameter order. FormulaVariablesID only breaks ties, which keeps the result
        // the same on each run when two rows share a parameter index.
        const auto rank = [](const TFormulaOperand* row) {
            return std::array<std::int32_t, 4>{row->FormulaKey, row->OwnerKey, row->ParamIndex,
                                               row->FormulaVariablesID};
        };
        std::sort(order.begin(), order.end(),
                  [&rank](const TFormulaOperand* a, const TFormulaOperand* b) {
                      return rank(a) < rank(b);
                  });
    }
    // A formula read before (through another member) stays as it was; one
    // held by two variables of the member takes the rows of the first.
    std::unordered_map<std::int32_t, std::int32_t> fresh;  // formula -> owner
    // Example: formula 7 is held by owners 20 and 31 with two operands each. Sorted, the rows of
    // owner 20 come first: the first creates the object, the second is appended because fresh
    // holds 20 for 7, and both rows of owner 31 are skipped. The object ends with two operands,
    // not four. A formula without rows gets no object at all.
    for (const TFormulaOperand* row : order) {
        const std::int32_t key = row->FormulaKey;
        const std::int32_t owner = row->OwnerKey;
        auto [at, added] = formulas.try_emplace(key);
        if (!added) {
            // A key that exists in formulas but not in fresh comes from an earlier call. Appending
            // to it would repeat its operands and make the later operand count check fail for
            // functions with a fixed count.
            const auto reading = fresh.find(key);
            if (reading == fresh.end() || reading->second != owner) continue;
        }
        TDBMsrList::TFormulaObject& formula = at->second;
        if (added) {
            // Text and function are taken from the first row alone; the rows that follow add
            // nothing but operands.
            fresh.emplace(key, owner);
            formula.Text = row->Formula;
            formula.Function = row->OwnerFunction.value_or(owned);
        }
        // A row without a variable still takes its place as 0. Dropping it would shift the later
        // operands to wrong positions and hide the gap from CheckOperands, which looks for keys
        // below 1.
        formula.Operands.push_back(row->VariablesKey.value_or(0));
    }
}

}  // namespace

// Looks in the cache first, then reads all formulas of the owner's member at once, and reads a
// single formula only when the owner's member is not known. The pointer returned leads into the
// Formulas map; later insertions leave it valid, since an unordered_map does not move its
// elements, but erasing the entry would not. Returns null when the formula has no rows.
const TDBMsrList::TFormulaObject* TDBMsrList::FormulaOf(std::int32_t formulaKey,
                                                        std::int32_t ownerKey) {
    TLookups& l = *FLookups;
    auto found = l.Formulas.find(formulaKey);
    if (found != l.Formulas.end()) return &found->second;
    const auto member = l.MemberOfVariable.find(ownerKey);
    // insert reports true only for a member not yet in the set, so a member is read once even if
    // it turns out to hold no formulas or not the wanted one.
    if (member != l.MemberOfVariable.end() && l.FormulasReadOf.insert(member->second).second) {
        AddFormulaObjects(FDatabase.Formulas().GetMemberFormulas(member->second), l.Formulas, true,
                          fcNotSpecified);
        found = l.Formulas.find(formulaKey);
        if (found != l.Formulas.end()) return &found->second;
    }
    // With the member known, its read has already had the chance to deliver the formula, so no
    // further query is made for a key that was not among the rows.
    if (member != l.MemberOfVariable.end()) return nullptr;  // read with its member
    TFormulaType function = fcNotSpecified;
    AddFormulaObjects(FDatabase.Formulas().GetFormula(formulaKey, function), l.Formulas, false,
                      function);
    found = l.Formulas.find(formulaKey);
    return found != l.Formulas.end() ? &found->second : nullptr;
}

// Turns one formula into statements of the list. A formula that is not found, or one without a
// function, is passed over silently; a wrong operand count or an unknown variable ends in an
// EFormulaException that names the formula and its function.
void TDBMsrList::ReadFormulaFromDB(std::int32_t formulaKey, std::int32_t ownerKey) {
    const TFormulaObject* const formula = FormulaOf(formulaKey, ownerKey);
    if (!formula || formula->Function == fcNotSpecified) return;
    const TFormulaType function = formula->Function;
    try {
        // This must come before the switch, because the handlers index operands without testing
        // the size. A timer with one row stops here, while a calculation with three rows passes,
        // as its count is only a minimum.
        if (!OperandCountFits(function, OperandCount(*formula)))
            throw EFormulaException(formulaKey, function);
        // Only these three functions have conditions of their own to test. The others,
        // calculations included, go straight through FormulaStatements, which also does the
        // operand check for comparisons and calculations.
        switch (function) {
            case fcCreateTimer: AddFormulaCreateTimer(*formula, ownerKey, formulaKey); break;
            case fcTimerGoneOff: AddFormulaTimerGoneOff(*formula, ownerKey, formulaKey); break;
            case fcInitCounter: AddFormulaInitCounter(*formula, ownerKey, formulaKey); break;
            default:
                // The argument is evaluated before the call, so the generated variables are added
                // to the list before the text that names them is parsed.
                AddStatements(function,
                              FormulaStatements(*formula, function, ownerKey, formulaKey));
                break;
        }
    } catch (const EVarKeyNotFound& e) {
        throw EFormulaException(e.VarKey, formulaKey, function);
    }
}

// Takes the formula as the body of a function: the text is added bare, without the IF on the owner
// that FunctionStatements puts around a calculation. Formulas of other functions are ignored
// without a message.
void TDBMsrList::ReadFunctionBodyFromDB(std::int32_t formulaKey, std::int32_t ownerKey) {
    const TFormulaObject* const formula = FormulaOf(formulaKey, ownerKey);
    if (formula &&
        (formula->Function == fcArithmetic || formula->Function == fcSingleArithmetic))
        AddFormulaArithmetic(*formula, formulaKey);
}

// The keys are those of the operands alone, in parameter order. The owner is left out because the
// bare text has no condition that names it.
void TDBMsrList::AddFormulaArithmetic(const TFormulaObject& formula, std::int32_t formulaKey) {
    try {
        const std::string& body = formula.Text;
        // Checked before the keys are collected, so that no key below 1 reaches the statement
        // list. The last argument also has each assigned operand passed to CalledMemberInFormula.
        CheckOperands(formula, formulaKey, body, false, true);
        TIntegerList keys;
        for (int row = 0; row < OperandCount(formula); ++row) keys.Add(OperandKey(formula, row));
        AddToPostStatementList(body, keys);
    } catch (const EVarKeyNotFound& e) {
        throw EFormulaException(e.VarKey, formulaKey, fcArithmetic);
    }
}

// Operand 0 is the timer and operand 1 its time value; the owner is the flag that starts it. Both
// checks run before FormulaStatements, so a rejected timer adds nothing to the statements.
void TDBMsrList::AddFormulaCreateTimer(const TFormulaObject& formula, std::int32_t ownerKey,
                                       std::int32_t formulaKey) {
    const std::int32_t timerKey = OperandKey(formula, 0);
    const std::int32_t valueKey = OperandKey(formula, 1);
    if (timerKey <= 0 || valueKey <= 0) {
        // The timer's call cannot be written without both: the build stops
        // here rather than going on without it.
        MessageDlg(BoxLines({"Please complete the TIMER \"" +
                                 FDatabase.Formulas().GetFormulaAsString(formulaKey) + "\" first!",
                             "In all probability an import was not yet finished. Now an "
                             "exception will follow."}),
                   mtError, mbOKOnly());
        throw EFormulaException(formulaKey, fcCreateTimer);
    }
    const std::string owner = GetMsrByVarKey(ownerKey)->Name;
    const std::string timer = GetMsrByVarKey(timerKey)->Name;
    const std::string value = GetMsrByVarKey(valueKey)->Name;
    // Without CaseSensitive, "Start" and "START" count as one name.
    const auto same = [this](const std::string& a, const std::string& b) {
        return CaseSensitive ? a == b : UpperCase(a) == UpperCase(b);
    };
    // The call is written with names only, as in "T1(IN:= M, PT:= V);". If the flag had the name
    // of the timer or of the value, one identifier would have to stand for two variables.
    if (same(owner, timer) || same(owner, value)) {
        MessageDlg(BoxLines({"Regarding the TIMER \"" + timer + "\":", "There are equal names",
                             "               flag name " + owner,
                             "               time value " + value,
                             "Change them to different one another!"}),
                   mtError, mbOKOnly());
        throw EFormulaException(timerKey, formulaKey, fcCreateTimer);
    }
    AddStatements(fcCreateTimer, FormulaStatements(formula, fcCreateTimer, ownerKey, formulaKey));
}

// The key is tested here because FormulaStatements looks the timer up by key to get its name.
// Testing first lets the user read the hint about the import instead of a bare lookup error.
void TDBMsrList::AddFormulaTimerGoneOff(const TFormulaObject& formula, std::int32_t ownerKey,
                                        std::int32_t formulaKey) {
    const std::int32_t timerKey = OperandKey(formula, 0);
    if (timerKey < 1) {
        MessageDlg("In all probability you have to open the TIMER Q-output after an import of a "
                   "member that becomes compiled.",
                   mtCustom, mbOKOnly());
        throw EFormulaException(timerKey, formulaKey, fcTimerGoneOff);
    }
    AddStatements(fcTimerGoneOff,
                  FormulaStatements(formula, fcTimerGoneOff, ownerKey, formulaKey));
}

// The statement is built before the check because the check quotes its text in the message. It is
// added only after the check has passed, and building it generates no variables for this function,
// so a failing counter leaves the list as it was.
void TDBMsrList::AddFormulaInitCounter(const TFormulaObject& formula, std::int32_t ownerKey,
                                       std::int32_t formulaKey) {
    const std::vector<TFunctionStatement> statements =
        FormulaStatements(formula, fcInitCounter, ownerKey, formulaKey);
    CheckCounterUses(OperandKey(formula, 0), formulaKey, statements.front().Text);
    AddStatements(fcInitCounter, statements);
}

// Works in a fixed order: collect the operands, add the generated variables, build the texts,
// check the operands. The texts need the keys of the generated variables, and the check quotes the
// finished text. Besides returning the statements it can therefore extend the variable list.
std::vector<TFunctionStatement> TDBMsrList::FormulaStatements(const TFormulaObject& formula,
                                                              TFormulaType function,
                                                              std::int32_t ownerKey,
                                                              std::int32_t formulaKey) {
    const TStatementVariable owner{GetMsrByVarKey(ownerKey)->Name, ownerKey};
    // Comparisons and calculations name their operands in the formula text:
    // the parser binds them, and an operand may stand in the list under
    // another key (the result of a called function).
    const bool named = NamesOperands(function);
    std::vector<TStatementVariable> operands;
    std::vector<std::string> names;
    for (int row = 0; row < OperandCount(formula); ++row) {
        const std::int32_t key = OperandKey(formula, row);
        // Where the formula text already names the operands, the name stays empty and no lookup is
        // made, so an operand missing from the list under this key raises no error here.
        operands.push_back({named ? GetMsrByVarKey(key)->Name : std::string(), key});
        names.push_back(operands.back().Name);
    }

    // Example: a raising edge on "Start" needs "Start_R". The first formula adds it; a second one
    // on the same signal finds it in the list and shares it. A variable of that name with another
    // data type cannot serve as the instance, so the build stops with a request to rename it.
    for (const TGeneratedVariable& v :
         GeneratedVariables(function, owner.Name, names, Globals().ProjectLanguage)) {
        if (const TMsr* there = GetMsrByName(v.Name)) {
            if (there->DataType != v.DataType)
                throw Exception(Format("The function \"%s\" (formula %d) needs the variable "
                                       "\"%s\" of type %s, but the member declares \"%s\" of "
                                       "type %s. Rename the declared variable.",
                                       strFormulaType[function], formulaKey, v.Name, v.TypeName,
                                       there->Name, there->TypeName));
            continue;
        }
        // The new key matters beyond this call: the lookup by name below returns it and it goes
        // into the statement's keys.
        AddMsr(v.Name, "", "", v.Comment, "", v.StorageType, v.DataType, v.TypeName,
               GetNextLocalVarKey(), etNotSpecified);
    }

    std::vector<TFunctionStatement> statements = FunctionStatements(
        function, owner, operands, formula.Text,
        [this](const std::string& name) {
            const TMsr* generated = GetMsrByName(name);
            return generated ? generated->VarKey : 0;
        });
    // Only comparisons and calculations arrive here, and each of them yields exactly one text, so
    // front() has an element. For a comparison both flags are false: it gets the shorter message
    // and its operands are not passed to CalledMemberInFormula.
    if (!named)
        CheckOperands(formula, formulaKey, statements.front().Text, function != fcCompare,
                      function != fcCompare);
    return statements;
}

void TDBMsrList::AddStatements(TFormulaType function,
                               const std::vector<TFunctionStatement>& statements) {
    for (const TFunctionStatement& statement : statements) {
        // Each statement gets a key list of its own. An edge function on two signals gives two
        // texts, and joining their keys would break the match between a text and the variables it
        // names.
        TIntegerList keys;
        for (const std::int32_t key : statement.Keys) keys.Add(key);
        if (IsPostStatement(function))
            AddToPostStatementList(statement.Text, keys);
        else
            AddToPreStatementList(statement.Text, keys);
    }
}

void TDBMsrList::CheckOperands(const TFormulaObject& formula, std::int32_t formulaKey,
                               const std::string& statement, bool calculation,
                               bool calledMembers) {
    // Stops at the first unassigned operand. With keys 12, 0 and 9, operand 12 may already have
    // been passed to CalledMemberInFormula, the second one throws, and 9 is never reached.
    for (int row = 0; row < OperandCount(formula); ++row) {
        const std::int32_t key = OperandKey(formula, row);
        if (key < 1) {
            const std::string& text = formula.Text;
            // The box shows the user the formula as entered, while the exception carries the whole
            // statement and the formula key.
            MessageDlg(calculation ? UnassignedCalculationOperandText(text)
                                   : UnassignedOperandText(text),
                       mtError, mbOKOnly());
            throw Exception(Format(" Unassigned Variable in Formula (%d): \"%s\"", formulaKey,
                                   statement));
        }
        if (calledMembers) CalledMemberInFormula(key);
    }
}

void TDBMsrList::CheckCounterUses(std::int32_t counterKey, std::int32_t formulaKey,
                                  const std::string& statement) {
    TLookups& l = *FLookups;
    // Built at the first counter and kept for the later ones. A formula can belong to several
    // variables, hence a list of functions per key; variables without a formula are left out.
    if (!l.OwnerFunctions) {
        auto& functions = l.OwnerFunctions.emplace();
        for (const TVariableRow& variable : VariablesOf(FMemberKey))
            if (variable.FormulaKey > 0)
                functions[variable.FormulaKey].push_back(variable.Function);
    }

    // The formulas of the project whose last operand is the counter, and the
    // functions of the member's variables that own them.
    const std::vector<std::int32_t> on = FDatabase.Formulas().GetFormulasOnLastOperand(counterKey);
    // Both lists grow together, so a position reported for sequence also picks the stored function
    // text for the message. Their order is that of the formulas returned above, which is what the
    // sequence check judges.
    std::vector<std::string> texts;
    std::vector<TFormulaType> sequence;
    for (const std::int32_t onKey : on) {
        const auto owners = l.OwnerFunctions->find(onKey);
        // A formula that no variable of this member owns adds nothing to the sequence, though it
        // still counts in on.size() below.
        if (owners == l.OwnerFunctions->end()) continue;
        for (const std::string& text : owners->second) {
            texts.push_back(text);
            sequence.push_back(Str2FormulaType(text));
        }
    }
    // The size is made signed before one is taken off: with no formula on the counter, last
    // becomes -1 instead of wrapping to a huge number.
    const auto fault = CounterSequenceFault(sequence, static_cast<std::int64_t>(on.size()) - 1);
    if (!fault) return;
    MessageDlg(BoxLines({"The Expression of Counter \"" + statement + "\"",
                         "contains a mistake connected with \"" + texts[*fault] + "\"."}),
               mtError, mbOKOnly());
    throw EFormulaException(formulaKey, fcInitCounter);
}

}  // namespace zelk
