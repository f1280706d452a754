#pragma once
// The Structured Text templates of the variable functions, without a
// database: how many operands each function takes, which statement list
// receives its text, the variables it needs generated (timer and counter
// outputs, edge-detection instances, auxiliary flags), the statement texts
// with the keys of the variables they name in the order they name them, and
// the check of the functions that use one counter.
//
// TDBMsrList reads the formula objects and fills the templates; these
// functions only decide texts, so that they can be checked alone.

#include "shared/domain_enums.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zelk {

// A variable a statement names: its name in the variable list and its key.
struct TStatementVariable {
    std::string Name;
    std::int32_t Key = 0;
};

// The operand rows a function's formula must have: exactly Count, or, with
// AtLeast, Count or more.
struct TOperandCount {
    std::int32_t Count;
    bool AtLeast;
};
TOperandCount OperandCountOf(TFormulaType function);
bool OperandCountFits(TFormulaType function, std::int32_t rows);

// Whether the function's statements go to the post-statements (else the
// pre-statements).
bool IsPostStatement(TFormulaType function);

// Whether the statement text names the operands (timers, counters and edge
// signals) or only takes their keys (comparisons and calculations, whose
// formula text names them).
bool NamesOperands(TFormulaType function);

// A variable a function needs in the list beside its operands.
struct TGeneratedVariable {
    std::string Name;
    std::string TypeName;
    TDataType DataType = dtNotSpecified;
    TStorageType StorageType = ioNotSpecified;
    std::string Comment;
};
// The generated variables of the function, in the order they are added, for
// the owner's name and the operands' names (those of NamesOperands; the
// others may be empty). The owner's two flags of a raising and falling edge
// come once, with the first operand's instances; the caller adds a variable
// only when the list holds none of its name. language decides where the
// flag of a single calculation lives.
std::vector<TGeneratedVariable> GeneratedVariables(TFormulaType function,
                                                   const std::string& owner,
                                                   const std::vector<std::string>& operands,
                                                   TLanguage language);

// One statement text and the keys of the variables it names, in order.
struct TFunctionStatement {
    std::string Text;
    std::vector<std::int32_t> Keys;
};
// The key of a generated variable, by its name.
using TGeneratedKey = std::function<std::int32_t(const std::string&)>;
// The statements of the function for its owner, its operands in parameter
// order and its formula text: one text, or for a raising and falling edge one
// per operand, each with keys of its own. The operand count is not checked
// here.
std::vector<TFunctionStatement> FunctionStatements(TFormulaType function,
                                                   const TStatementVariable& owner,
                                                   const std::vector<TStatementVariable>& operands,
                                                   const std::string& formula,
                                                   const TGeneratedKey& generatedKey);

// The check of a counter's functions, in the order of the formulas that use
// the counter: the position of the function that does not fit, none when the
// sequence passes. An output (QU or QD) must come last; counting in one
// direction may be followed by its own output and by counting in the other
// direction. last is the position from which an entry ends the sequence
// (the number of formulas on the counter less one). An empty sequence
// passes.
std::optional<std::size_t> CounterSequenceFault(const std::vector<TFormulaType>& sequence,
                                                std::int64_t last);

}  // namespace zelk
