#pragma once
// Test helpers for expression and statement trees: a leaf that counts its
// destruction (to show who frees what), a fixture whose leaves are such
// variables, the text of a conversion vector and the message of an expected
// exception.

#include "shared/exception.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/language_facts.h"
#include "statemachine/binary_operator.h"
#include "statemachine/expression.h"
#include "statemachine/operand.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zelk::fixtures {

// Destructions counted by TCountedVariable; a test resets it.
inline int Destroyed = 0;

class TCountedVariable : public TAriVariable {
public:
    explicit TCountedVariable(TMsr& msr) : TAriVariable(msr) {}
    ~TCountedVariable() override { ++Destroyed; }
};

// Trees in an S7-300 project over variables the test makes, as counted
// leaves; the destructions counted from zero, message boxes recorded.
class CountedTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Globals().Reset();
        Globals().ProjectLanguage = Lng_S7_300;
        Destroyed = 0;
    }
    void TearDown() override { Globals().Reset(); }

    TMsr& Var(const std::string& name, TDataType dataType) {
        Vars.push_back(std::make_unique<TMsr>(name, "", "", "", "", dataType, strDataType[dataType],
                                              ioLocalStatic, 7, etNotSpecified, -1,
                                              ltNotSpecified));
        return *Vars.back();
    }
    std::unique_ptr<TExpression> Leaf(const std::string& name, TDataType dataType = dtINT) {
        return std::make_unique<TCountedVariable>(Var(name, dataType));
    }

    std::vector<std::unique_ptr<TMsr>> Vars;
    TScriptedUserInteraction Boxes;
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
