#pragma once
// Calls of the IEC 61131-3 standard functions and of user functions: the
// call node with its parameters, each of which checks the type of the
// actual expression against the types the function accepts and builds the
// conversion that brings it there. Type conversion functions also carry the
// conversion the writers emit on the function's value. The value of a user
// function call used as an operand is a leaf of its own.

#include "shared/domain_enums.h"
#include "statemachine/expression.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zelk {

class TFunctionBlock;
class TAriParam;

// An owning list of call parameters, in the order of the formal parameters.
using TAriParamList = std::vector<std::unique_ptr<TAriParam>>;

// One formal parameter of a call and the actual expression bound to it.
class TAriParam : public TExpression {
public:
    TAriParam(const std::string& name, const TDataTypes& allowed, TStorageType storage);

    // A new unbound parameter with the same Name, AllowedTypes, ParamStorage
    // and StrictTypes.
    std::unique_ptr<TAriParam> CopyParameter() const;

    // DataType while an expression is bound, else dtNotSpecified.
    TDataType GetDataType() const override;
    bool GetIsAssigned() const { return Expression != nullptr; }
    bool HasFunctions() const override;
    // The bound expression's formula for an unnamed parameter; "<Name>
    // <symbol> <formula>" for a named one; "" while unbound.
    std::string GetFormula(const std::string& assignmentSymbol) const override;

    // Binds the actual parameter: directly when its type is allowed, else
    // converted to the common type with the first allowed type it meets.
    // Raises Exception when one is already bound, when none is given and
    // when no allowed type fits ("Datatype \"%s\" not supported"); the
    // expression is freed then.
    void SetExpression(std::unique_ptr<TExpression> expression);
    // Builds Conversion from the expression's type to the accepted type.
    void Init();

    std::unique_ptr<TExpression> Expression;  // the actual parameter, owned
    TConversionVector Conversion;
    TDataTypes AllowedTypes;
    TStorageType ParamStorage;
    // The parameter of a type conversion function: the type the argument is
    // converted to must itself be allowed, since the function's forced
    // conversion starts from the allowed type. Otherwise a wider argument
    // would be accepted and narrowed without notice by the writers.
    bool StrictTypes = false;
};

// A call of a standard function (or, built from a function block call, of
// a user function).
class TAriFunction : public TExpression {
public:
    // With number -1 the call is set up from its name: kind, parameters,
    // forced conversion and result type.
    TAriFunction(const std::string& name, const std::string& address, TDataType dataType,
                 std::int32_t number);
    // As above; then a given parameter list replaces the one the set-up made.
    TAriFunction(const std::string& name, const std::string& address, TDataType dataType,
                 std::int32_t number, TAriParamList params);

    // Set-up by name: StdFct from the name in upper case, then the function's
    // parameters, forced conversion and result type.
    void Init(const std::string& name, TDataType dataType);

    // The first parameter's type for the mathematical, shift and rotate
    // functions, DINT or LINT for TRUNC over REAL or LREAL, else DataType.
    TDataType GetDataType() const override;
    bool HasFunctions() const override { return true; }
    // "<Name>( p1, p2)" with each parameter's formula under ":=".
    std::string GetFormula(const std::string& assignmentSymbol) const override;

    // EListError outside the list.
    TAriParam* GetParams(std::int32_t index) const;
    std::int32_t ParamCount() const { return static_cast<std::int32_t>(Params.size()); }
    std::int32_t Count() const { return ParamCount(); }
    // First parameter with exactly this Name, or nullptr.
    TAriParam* GetParamByName(const std::string& name) const;
    // First parameter not yet bound, or nullptr.
    TAriParam* GetNextParam() const;
    void AddForcedConvVec(const TConversionVector& types);

    TAriParamList Params;
    std::int32_t Number;
    TIEC1131StdFct StdFct = fctUnknown;
    TConversionVector ForcedConversion;
    // Actual parameters bound by formal name (false: by position).
    bool NamedParams = true;

private:
    // For user functions and the conversions without a routine of their own.
    void Init_UserDefinedFunction(const std::string& name, TDataType dataType);
    TAriParam& AddParam(const std::string& name, const TDataTypes& allowed);
};

// The value of a user function call standing as an operand. Msr is the
// function block's variable (not owned).
class TAriFunctionReturn : public TAriVariable {
public:
    // Named "<function>(<params>)"; a parameter without an actual one is
    // reported in a warning box (except one named like the function) and
    // left out. Built with the call statement (statements.cpp).
    explicit TAriFunctionReturn(const TFunctionBlock& block);
};

}  // namespace zelk
