#pragma once
// A member for the STEP 7 writer tests: a variable list to which a test adds
// variables and formulas, a writer without state machine over it, and the
// written lines without the empty ones.

#include "shared/global_settings.h"
#include "shared/integer_list.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/string_list.h"
#include "statemachine/msr_list.h"
#include "statemachine/node_fixture.h"
#include "translator/targets/step7/step7_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zelk::fixtures {

using Lines = std::vector<std::string>;

// The lines written, without empty ones.
inline Lines Written(const TStringList& out) {
    Lines lines;
    for (const std::string& line : out)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

class Step7Test : public ::testing::Test {
protected:
    void SetUp() override {
        Globals().Reset();
        Globals().ProjectLanguage = Lng_S7_300;
        for (int k = 0; k < 100; ++k) Keys.Add(-1);  // any variable
    }
    void TearDown() override { Globals().Reset(); }

    TMsr& Var(const std::string& name, TDataType type, TStorageType storage = ioLocalStatic,
              const std::string& comment = "", const std::string& initial = "") {
        const std::int32_t key = Msr.GetNextLocalVarKey();
        Msr.AddMsr(name, "", initial, comment, comment.empty() ? "" : "M " + comment, storage, type,
                   strDataType[type], key, etNotSpecified);
        return *Msr.GetMsrByVarKey(key);
    }

    TStep7& Writer() {
        if (!FWriter) FWriter = std::make_unique<TStep7>(Msr, Out, nullptr);
        return *FWriter;
    }

    // Writes the formula as the member's post-statements, prepared as a
    // build prepares them; gives the lines of the formula (without the
    // closing CLR of the list).
    Lines Write(const std::string& formula) {
        Msr.AddToPostStatementList(formula, Keys);
        Writer().OptimizePrap();
        Writer().WriteFunction();
        Lines lines = Written(Out);
        if (!lines.empty() && lines.back() == "\tCLR;") lines.pop_back();
        return lines;
    }

    // Forgets the lines and formulas written so far.
    void Clear() {
        Out.Clear();
        Msr.PostStatements->Statements.clear();
    }

    // The message of the Exception that writing the formula raises.
    std::string Failure(const std::string& formula) {
        return Message([&] { Write(formula); });
    }

    TMsrList Msr{"Member", "", etTypeForeignFB, "", false, false, false};
    TStringList Out;
    TIntegerList Keys;
    TScriptedUserInteraction UI;

private:
    std::unique_ptr<TStep7> FWriter;
};

}  // namespace zelk::fixtures
