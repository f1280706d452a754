/*
 * Builds the leaf, parenthesis and unary nodes of an expression tree and answers questions about
 * them by walking down to the children. A wrapping node first checks that its child exists and
 * then copies the child's data type into itself, so trees have to be built from the leaves upward
 * and a later change of the child's type does not reach the parent. Formula text is put together
 * on demand, from the names of the leaves outward.
 */
#include "statemachine/expression.h"

#include "shared/format.h"
#include "statemachine/operand.h"

namespace zelk {

std::string OperatorText(TOperators anOperator) {
    // The bound keeps an enum value beyond the table from indexing past its end; the caller gets
    // "" and can use it directly as a node name.
    return anOperator < strOperators.size() ? strOperators[anOperator] : "";
}

std::string DataTypeText(TDataType dataType) {
    return dataType < strDataType.size() ? strDataType[dataType] : "";
}

// ---------------------------------------------------------------------------

TExpression::TExpression(const std::string& name, TDataType dataType, TAriNodeType nodeType,
                         const std::string& address, const std::string& value,
                         const std::string& typeText, TStorageType storageType)
    : TAriNode(name, nodeType, address, value, storageType), DataType(dataType),
      TypeText(typeText) {}

TDataType TExpression::GetDataType() const { return DataType; }

bool TExpression::HasFunctions() const { return false; }

std::string TExpression::GetFormula(const std::string&) const { return std::string(); }

// ---------------------------------------------------------------------------

TAriVariable::TAriVariable(TMsr& msr)
    : TAriVariable(msr.Name, msr.DataType, msr.StorageType == ioConstant ? ndLiteral : ndVariable,
                   msr.Address, msr.InitialValue(), msr.TypeName, msr.StorageType, &msr) {}

TAriVariable::TAriVariable(const std::string& name, TDataType dataType, TAriNodeType nodeType,
                           const std::string& address, const std::string& value,
                           const std::string& typeText, TStorageType storageType, TMsr* msr)
    : TExpression(name, dataType, nodeType, address, value, typeText, storageType), Msr(msr) {}

bool TAriVariable::HasFunctions() const { return false; }

std::string TAriVariable::GetFormula(const std::string&) const { return Name; }

// ---------------------------------------------------------------------------

// A child a node cannot do without; the parser hands none over when a
// sub-expression could not be read.
static std::unique_ptr<TExpression> Required(std::unique_ptr<TExpression> node,
                                             const std::string& owner) {
    // Runs inside the initialiser lists, so a missing child raises before the constructor bodies
    // read through the pointer.
    if (!node) throw EAccessViolation(Format("Operand of \"%s\" is missing.", owner));
    return node;
}

TAriParanthesis::TAriParanthesis(std::unique_ptr<TExpression> inner, const std::string& name)
    : TExpression(name, dtNotSpecified, ndParanthesis, std::string(), std::string(), std::string(),
                  ioNotSpecified),
      Inner(Required(std::move(inner), name)) {
    // Copied here rather than handed to the base class, which is constructed before Inner exists.
    DataType = Inner->GetDataType();
    Address = Inner->Address;
    Value = Inner->Value;
}

void TAriParanthesis::Optimize() { Inner->Optimize(); }

bool TAriParanthesis::HasFunctions() const { return Inner->HasFunctions(); }

std::string TAriParanthesis::GetFormula(const std::string&) const {
    // The brackets come from the format and not from Name: over "A + B" the result is "(A + B)".
    return Format("(%s)", Inner->GetFormula(std::string()));
}

// ---------------------------------------------------------------------------

TUnaryOperator::TUnaryOperator(TOperators anOperator, std::unique_ptr<TExpression> operand)
    : TExpression(OperatorText(anOperator), dtNotSpecified, ndUnaryOperator, std::string(),
                  std::string(), std::string(), ioNotSpecified),
      Operand(Required(std::move(operand), OperatorText(anOperator))), Operator(anOperator) {
    DataType = Operand->GetDataType();
    // NOT or a sign before a constant has constant storage too.
    StorageType = Operand->StorageType;
}

void TUnaryOperator::Optimize() { Operand->Optimize(); }

bool TUnaryOperator::HasFunctions() const { return Operand->HasFunctions(); }

std::string TUnaryOperator::GetFormula(const std::string&) const {
    return Format("%s %s", Name, Operand->GetFormula(std::string()));
}

bool TUnaryOperator::NextIsFctOrParan() const {
    // A unary operator over another one passes the question on: for NOT over minus over "(A)" the
    // inner node finds ndParanthesis and the answer is true; over a plain variable it is false.
    if (Operand->NodeType == ndUnaryOperator)
        if (const auto* inner = dynamic_cast<const TUnaryOperator*>(Operand.get()))
            return inner->NextIsFctOrParan();
    return Operand->NodeType == ndFunction || Operand->NodeType == ndParanthesis;
}

}  // namespace zelk
