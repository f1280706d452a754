#pragma once
// Test helpers for expression and statement trees: a leaf that counts its
// destruction (to show who frees what), the text of a conversion vector and
// the message of an expected exception.

#include "shared/exception.h"
#include "statemachine/binary_operator.h"
#include "statemachine/expression.h"

#include <functional>
#include <string>

namespace zelk::fixtures {

// Destructions counted by TCountedVariable; a test resets it.
inline int Destroyed = 0;

class TCountedVariable : public TAriVariable {
public:
    explicit TCountedVariable(TMsr& msr) : TAriVariable(msr) {}
    ~TCountedVariable() override { ++Destroyed; }
};

// "INT, DINT, REAL"
inline std::string Text(const TConversionVector& v) {
    std::string s;
    for (TDataType t : v) s += (s.empty() ? "" : ", ") + DataTypeText(t);
    return s;
}

// The message of the exception the action raises, "(no exception)" if none.
inline std::string Message(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "(no exception)";
}

}  // namespace zelk::fixtures
