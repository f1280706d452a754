#pragma once
// The expression node of every operator with two operands and of the
// assignment ":=". Its constructor types the operation: it checks each
// operand's type against the operator, determines the result type and the
// operand type in which the operation is carried out, builds the conversion
// vector of each operand, rewrites untyped literals for Structured Text and
// refuses assignments that would narrow a value.

#include "statemachine/expression.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zelk {

// An assignment that would narrow its value.
class EWrongAssignement : public Exception {
public:
    using Exception::Exception;
};

class TBinaryOperator : public TExpression {
public:
    // Takes over both operands and types the node; every failure raises out
    // of the constructor and frees both operands. Raises EAccessViolation
    // when an operand is missing.
    TBinaryOperator(TOperators anOperator, std::unique_ptr<TExpression> left,
                    std::unique_ptr<TExpression> right);

    void Optimize() override;
    bool HasFunctions() const override;
    // "<left> <operator> <right>".
    std::string GetFormula(const std::string& assignmentSymbol) const override;

    // Check an operand against the operator and put it in place; give back
    // the operand it replaces (nullptr in the constructor), which the caller
    // now owns. Writers use them to put a temporary in place of an operand
    // they moved into a statement of their own; Init is not repeated then.
    virtual std::unique_ptr<TExpression> SetLeftNode(std::unique_ptr<TExpression> node);
    virtual std::unique_ptr<TExpression> SetRightNode(std::unique_ptr<TExpression> node);
    // Determines OperandType and both conversion vectors.
    virtual void Init();

    // The type two operands meet in: one of the two, dtNotSpecified when
    // they are not compatible. Also used by function parameters.
    static TDataType GetCommonDataType(TDataType a, TDataType b);
    // Gives an untyped literal the type of the other operand for Structured
    // Text ("5" against an INT becomes "INT#5").
    static void DataTypeLiteral_ST(TDataType dataType, const TExpression& other,
                                   TExpression& literal);
    // Whether the operator accepts an operand of this type.
    bool CheckValidDataType(TDataType dataType) const;
    // 1 (OR) .. 8 (**); raises Exception for ":=" and the other operators.
    std::int32_t GetPrecedence() const;
    // Whether the result does not depend on the order of the operands.
    bool GetCanSwapNodes() const;
    // Exchanges the operands and their conversion vectors; raises Exception
    // when GetCanSwapNodes is false.
    void SwapNodes();

    // Destroyed in reverse order, so the left operand is freed before the right.
    std::unique_ptr<TExpression> RightNode;
    std::unique_ptr<TExpression> LeftNode;  // for ":=" the target
    TOperators Operator;
    TConversionVector LeftConversion;
    TConversionVector RightConversion;
    TDataType OperandType = dtNotSpecified;

private:
    TDataType DetermineResultDataType();
    void CheckStringLength(const TExpression& left, const TExpression& right) const;
    void CheckAssignment() const;
};

}  // namespace zelk
