#pragma once
// What the tests of the member variable list share: a project database with
// members, variables and formula objects made through the component, and
// the statements and variables of a list as texts.

#include "projectdb/component_fixture.h"
#include "projectbuild/db_msr_list.h"
#include "shared/global_settings.h"
#include "statemachine/binary_operator.h"
#include "statemachine/statements.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zelk::test {

// The statements of a list as text: assignments as "a := b", IF statements
// as "IF c THEN ..." with their branch, block calls as "B(P := a, Q => b)"
// with their bound parameters.
inline std::vector<std::string> Statements(const TStatementList& list) {
    std::vector<std::string> texts;
    for (const auto& node : list.Statements) {
        if (const auto* a = dynamic_cast<const TAssignmentStatement*>(node.get())) {
            texts.push_back(a->Assignment->GetFormula(":="));
        } else if (const auto* i = dynamic_cast<const TIfStatement*>(node.get())) {
            std::string text = "IF " + i->Condition->GetFormula(":=") + " THEN";
            for (const std::string& inner : Statements(*i->Branch)) text += " " + inner;
            texts.push_back(text);
        } else if (const auto* call = dynamic_cast<const TFunctionBlock*>(node.get())) {
            std::string text;
            for (const auto& p : call->Params)
                if (p->GetIsAssigned())
                    text += (text.empty() ? "" : ", ") +
                            p->GetFormula(p->ParamStorage == ioOut ? "=>" : ":=");
            texts.push_back(call->Name + "(" + text + ")");
        } else {
            texts.push_back("<" + node->Name + ">");
        }
    }
    return texts;
}

// Names of the list's variables in list order.
inline std::vector<std::string> Names(const TMsrList& list) {
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < list.Count(); ++i) names.push_back(list.GetMsr(i)->Name);
    return names;
}

class DBMsrListTest : public VariableComponentTest {
protected:
    void SetUp() override {
        VariableComponentTest::SetUp();
        Globals().Reset();
        Globals().ProjectLanguage = Lng_Structured_Text;
    }
    void TearDown() override { Globals().Reset(); }

    std::int32_t Var(std::int32_t member, const std::string& name, const std::string& dataType,
                     TStorageType usage = ioLocalStatic, TListType listType = ltVar,
                     std::int32_t listIndex = -1, const std::string& comment = "comment",
                     TFormulaType function = fcNotSpecified, std::int32_t formula = -1) {
        const std::int32_t key = Data.Variables().InsertInVariables(
            name, comment, "", "", "", dataType, false, usage, member, false, listIndex, listType,
            function, formula, -1);
        EXPECT_GT(key, 0) << name;
        return key;
    }
    // A variable owning a formula of the function over the operands.
    std::int32_t Owner(std::int32_t member, const std::string& name, TFormulaType function,
                       const std::string& formula, const std::vector<std::int32_t>& operands) {
        return Var(member, name, "BOOL", ioLocalTemp, ltVar, -1, "comment", function,
                   Data.Formulas().InsertFormula(operands, formula));
    }
    // A function member with its flag, as the project tree makes one; the
    // body is set with Body once its variables exist.
    std::int32_t Function(const std::string& name, std::int32_t parent = 0) {
        const std::int32_t member = AddMember(name, etFunction, parent);
        BodyKey = Data.Formulas().InsertFormula({}, "");
        Var(member, "DummyFlag", "BOOL", ioLocalTemp, ltVar, -1, "Function Flag", fcArithmetic,
            BodyKey);
        return member;
    }
    void Body(const std::string& text, const std::vector<std::int32_t>& operands) {
        Data.Formulas().SetFormulaAsString(BodyKey, text);
        for (std::size_t i = 0; i < operands.size(); ++i)
            Data.Formulas().InsertVariableInFormula(operands[i], BodyKey,
                                                    static_cast<std::int32_t>(i + 1));
    }
    // A structure type with its language definitions text.
    std::int32_t Structure(const std::string& name, const std::string& definitions) {
        const std::int32_t member = AddMember(name, etTypeStructure);
        TStringList lines;
        lines.SetText(definitions);
        EXPECT_TRUE(Data.MemberTexts().SetLanguageFile(member, lines));
        return member;
    }
    std::unique_ptr<TDBMsrList> Read(std::int32_t member, const std::string& name,
                                     TMemberType type, bool caseSensitive = false) {
        return std::make_unique<TDBMsrList>(name, member, -1, "", Data, "", type, name, true,
                                            false, caseSensitive);
    }

    // Runs isql on the database, the component disconnected meanwhile (what
    // it holds pending is rolled back) and logged in again afterwards.
    std::string Isql(const std::string& script) {
        Data.Disconnect();
        Db.Detach();
        const std::string output = RunIsql(Folder, Path, script);
        Db.Attach(Path);
        Connect();
        return output;
    }

    std::int32_t BodyKey = -1;
};

}  // namespace zelk::test
