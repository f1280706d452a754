#pragma once
// Typed expression nodes of the formula language: the common TExpression,
// the leaves over member variables and literals, the parenthesis and the
// unary operator. A node owns its child nodes; the TMsr a leaf stands for
// belongs to the member's variable list and is never freed with a tree.

#include "statemachine/ari_node.h"

#include <memory>
#include <string>
#include <vector>

namespace zelk {

class TMsr;

// Chain of implicit conversions of one operand: element 0 is the type the
// operand has, each further element the next type it is converted to, the
// last one the type it ends in. One element means no conversion.
using TConversionVector = std::vector<TDataType>;

class TExpression : public TAriNode {
public:
    TExpression(const std::string& name, TDataType dataType, TAriNodeType nodeType,
                const std::string& address, const std::string& value, const std::string& typeText,
                TStorageType storageType);

    // The node's data type; DataType unless a subclass computes it.
    virtual TDataType GetDataType() const;
    // Whether a function call occurs in the subtree.
    virtual bool HasFunctions() const;
    // The node as formula text. The assignment symbol (":=" or "=>") is used
    // only by function parameters; every other node passes "" to its children.
    virtual std::string GetFormula(const std::string& assignmentSymbol) const;

    // Builds the conversion vector from one type to another by walking the
    // implicit conversion table; messages name this node's formula. Raises
    // Exception when no implicit path exists. For the Structured Text
    // languages a longer path is cut to [from, to]. (Defined with the typing
    // rules in binary_operator.cpp.)
    void SetConversionVector(TConversionVector& vector, TDataType from, TDataType to) const;

    TDataType DataType;
    // Declared type as text: the type's text, "STRING[<n>]" for strings,
    // "<type name>::=<array declaration> OF <element type>" for arrays.
    std::string TypeText;
};

// A leaf standing for a variable of the member (or a temporary a writer
// created). Msr is not owned.
class TAriVariable : public TExpression {
public:
    // Node type ndLiteral for a variable with storage ioConstant, else ndVariable.
    explicit TAriVariable(TMsr& msr);

    bool HasFunctions() const override;
    std::string GetFormula(const std::string& assignmentSymbol) const override;

    TMsr* Msr;

protected:
    // For leaves whose texts are not the variable's own (the value of a user
    // function call stands in for the function block's variable).
    TAriVariable(const std::string& name, TDataType dataType, TAriNodeType nodeType,
                 const std::string& address, const std::string& value, const std::string& typeText,
                 TStorageType storageType, TMsr* msr);
};

// A literal or named constant: a leaf over a variable with storage ioConstant.
class TAriConstant : public TAriVariable {
public:
    using TAriVariable::TAriVariable;
};

// A parenthesised expression; owns Inner. Its data type is the inner's at
// construction.
class TAriParanthesis : public TExpression {
public:
    // Raises EAccessViolation when inner is missing.
    TAriParanthesis(std::unique_ptr<TExpression> inner, const std::string& name);

    void Optimize() override;
    bool HasFunctions() const override;
    std::string GetFormula(const std::string& assignmentSymbol) const override;

    std::unique_ptr<TExpression> Inner;
};

// A prefix operator: opNOT, opMINUS or opPLUS. Owns its operand; its data
// type is the operand's at construction. No type check is made here.
class TUnaryOperator : public TExpression {
public:
    // Raises EAccessViolation when operand is missing.
    TUnaryOperator(TOperators anOperator, std::unique_ptr<TExpression> operand);

    void Optimize() override;
    bool HasFunctions() const override;
    std::string GetFormula(const std::string& assignmentSymbol) const override;

    // Whether the operand, looking through further unary operators, is a
    // function call or a parenthesis (such an operand is evaluated first).
    bool NextIsFctOrParan() const;

    std::unique_ptr<TExpression> Operand;
    TOperators Operator;
};

// Text of an operator from strOperators; "" for a value outside the table.
std::string OperatorText(TOperators anOperator);
// Text of a data type from strDataType; "" for a value outside the table.
std::string DataTypeText(TDataType dataType);

}  // namespace zelk
