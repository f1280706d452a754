// Formulas that mix a function's value, or a negated number, with operands
// of other types, written by every target and run: C compiled by gcc and
// executed, STEP 7 on the accumulator machine, Structured Text on the machine
// that checks types as an IEC 61131-3 compiler does, S7-200 on its machine.
// Each target must compute what the formula says.

#include "shared/global_settings.h"
#include "shared/integer_list.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/string_list.h"
#include "statemachine/msr_list.h"
#include "statemachine/statements.h"
#include "translator/echo_target.h"
#include "translator/targets/c_cpp/c_compile.h"
#include "translator/targets/c_cpp/c_member_fixture.h"
#include "translator/targets/s7_200/s7_200_machine.h"
#include "translator/targets/s7_200/s7_200_writer.h"
#include "translator/targets/st/st_stream_machine.h"
#include "translator/targets/st/st_writer.h"
#include "translator/targets/step7/step7_stream_reader.h"
#include "translator/targets/step7/step7_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

struct TInputs {
    std::int16_t iA = 0, iB = 0;
    std::int32_t dA = 0, dB = 0;
    float rA = 0, rB = 0;
};

// The formula assigns its value to q<type letter>: qI INT, qD DINT, qR REAL,
// qB BOOL.
struct TRow {
    const char* Formula;
    TInputs In;
    const char* Target;
    double Expected;
};

const std::vector<TRow>& Rows() {
    static const std::vector<TRow> rows = {
        // A call's value converted to the type its operation computes in,
        // the operand beside it widened.
        {"qD := DINT_TO_INT(dB) + dA;", {.dA = 10, .dB = -3}, "qD", 7},
        {"qR := ABS(iA) - rA;", {.iA = -3, .rA = 0.5f}, "qR", 2.5},
        {"qR := iA / SQRT(rA);", {.iA = -6, .rA = 4.0f}, "qR", -3.0},
        {"qD := (iA + iB) / REAL_TO_DINT(rA);", {.iA = -6, .iB = -4, .rA = 2.0f}, "qD", -5},
        {"qR := SQRT(ABS(iA));", {.iA = -9}, "qR", 3.0},
        {"qR := rA + ABS(iA);", {.iA = -2, .rA = 0.5f}, "qR", 2.5},
        {"qD := dA * DINT_TO_INT(dB);", {.dA = 10, .dB = -3}, "qD", -30},
        {"qD := DINT_TO_INT(dB);", {.dB = -3}, "qD", -3},
        // A literal beside a call in the call's type.
        {"qB := 7 = REAL_TO_DINT(rB);", {.rB = 7.2f}, "qB", 1},
        {"qI := 2 * ABS(iA);", {.iA = -4}, "qI", 8},
        // Negated numbers are literals of their own.
        {"qI := iA / -1;", {.iA = 5}, "qI", -5},
        {"qR := rA * - 2.5;", {.rA = 2.0f}, "qR", -5.0},
        {"qR := -1;", {}, "qR", -1.0},
        {"qD := dA - -70000;", {.dA = 10}, "qD", 70010},
    };
    return rows;
}

// The variables of every member: the inputs and the four targets.
const std::vector<std::pair<const char*, TDataType>>& Variables() {
    static const std::vector<std::pair<const char*, TDataType>> variables = {
        {"iA", dtINT},  {"iB", dtINT},   {"dA", dtDINT}, {"dB", dtDINT}, {"rA", dtREAL},
        {"rB", dtREAL}, {"qI", dtINT},   {"qD", dtDINT}, {"qR", dtREAL}, {"qB", dtBOOL}};
    return variables;
}

// The row's inputs into a machine of the S7 targets, whose operands of the
// member's variables read "#<name>".
template <class TMachine> void SetInputs(TMachine& machine, const TInputs& in) {
    machine.SetInt("#iA", in.iA);
    machine.SetInt("#iB", in.iB);
    machine.SetDInt("#dA", in.dA);
    machine.SetDInt("#dB", in.dB);
    machine.SetReal("#rA", in.rA);
    machine.SetReal("#rB", in.rB);
}

// The row's target read from such a machine, a BOOL as the machine gives it.
template <class TMachine> double Output(const TMachine& machine, const TRow& row, bool bit) {
    const std::string target = std::string("#") + row.Target;
    switch (row.Target[1]) {
    case 'R': return machine.Real(target);
    case 'D': return machine.DInt(target);
    case 'I': return machine.Int(target);
    default: return bit ? 1 : 0;
    }
}

class MixedTypesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Globals().Reset();
        for (int k = 0; k < 100; ++k) Keys.Add(-1);  // any variable
    }
    void TearDown() override { Globals().Reset(); }

    // A member of the language over the variables with the row's formula.
    std::unique_ptr<TMsrList> Member(TLanguage language, TStorageType in, TStorageType out) {
        Globals().ProjectLanguage = language;
        auto list = std::make_unique<TMsrList>("Calc", "", etTypeForeignFB, "", false, false,
                                               false);
        for (const auto& [name, type] : Variables())
            list->AddMsr(name, "", "", "", "", name[0] == 'q' ? out : in, type, strDataType[type],
                         list->GetNextLocalVarKey(), etNotSpecified);
        return list;
    }

    static void Expect(double value, const TRow& row, const char* target) {
        EXPECT_NEAR(value, row.Expected, 1e-6) << target << ": " << row.Formula;
    }

    // Runs the check of each row; a row that fails with an exception (the
    // formula refused, the written code not run) is reported and the next
    // one goes on.
    template <class TCheck> static void EachRow(const char* target, TCheck check) {
        for (const TRow& row : Rows()) {
            try {
                check(row);
            } catch (const std::exception& e) {
                ADD_FAILURE() << target << ": " << row.Formula << ": " << e.what();
            }
        }
    }

    TIntegerList Keys;
    TScriptedUserInteraction UI;
};

TEST_F(MixedTypesTest, CompiledCComputesEveryRow) {
    Globals().ProjectLanguage = Lng_C;
    TTempFolder folder;
    std::vector<std::unique_ptr<TCMember>> members;
    std::vector<std::string> sources;
    TStringList harness{"#include <stdio.h>"};
    std::vector<std::string> calls;
    std::vector<const TRow*> written;
    EachRow("C", [&](const TRow& row) {
        const std::string name = "Row" + std::to_string(members.size() + 1);
        members.push_back(std::make_unique<TCMember>(name, etFunction));
        TCMember& member = *members.back();
        for (const auto& [variable, type] : Variables())
            member.Var(variable, variable[0] == 'q' ? ioOut : ioIn, type);
        member.Formula(row.Formula);
        member.Translate();
        sources.push_back(SaveMember(*member.Entry, folder));
        written.push_back(&row);
        harness.Add("#include \"" + name + ".h\"");
        const TInputs& in = row.In;
        calls.push_back("  { struct " + name + "Data d = {0}; d.iA = " + std::to_string(in.iA) +
                        "; d.iB = " + std::to_string(in.iB) + "; d.dA = " + std::to_string(in.dA) +
                        "; d.dB = " + std::to_string(in.dB) + "; d.rA = " +
                        std::to_string(in.rA) + "f; d.rB = " + std::to_string(in.rB) + "f; " +
                        name + "(&d); printf(\"%.6f\\n\", (double)d." + row.Target + "); }");
    });
    harness.Add("int main(void) {");
    for (const std::string& call : calls) harness.Add(call);
    harness.Add("  return 0;");
    harness.Add("}");
    const std::string main = folder.File("harness.c");
    harness.SaveToFile(main);
    sources.push_back(main);
    const TRunResult link = LinkC(sources, folder.File("program"));
    ASSERT_EQ(link.Status, 0) << link.Output;
    const TRunResult run = RunCommand(Quoted(folder.File("program")));
    ASSERT_EQ(run.Status, 0) << run.Output;
    TStringList printed;
    printed.SetText(run.Output);
    ASSERT_EQ(printed.Count(), static_cast<std::int32_t>(written.size())) << run.Output;
    for (std::size_t i = 0; i < written.size(); ++i)
        Expect(std::stod(printed[static_cast<std::int32_t>(i)]), *written[i], "C");
}

TEST_F(MixedTypesTest, Step7ComputesEveryRow) {
    EachRow("STEP 7", [&](const TRow& row) {
        auto list = Member(Lng_S7_300, ioLocalStatic, ioLocalStatic);
        list->AddToPostStatementList(row.Formula, Keys);
        TStringList out;
        TStep7 writer(*list, out, nullptr);
        writer.OptimizePrap();
        writer.WriteFunction();

        TS7Machine machine(0);
        SetInputs(machine, row.In);
        const std::vector<std::string> lines(out.begin(), out.end());
        machine.Run(lines);
        const auto bit = machine.Values.find(std::string("#") + row.Target);
        Expect(Output(machine, row, bit != machine.Values.end() && bit->second != 0), row,
               "STEP 7");
        for (const std::string& line : lines)
            EXPECT_EQ(line.find(": ANY"), std::string::npos) << line;
    });
}

TEST_F(MixedTypesTest, StructuredTextComputesEveryRowWithItsTypes) {
    EachRow("Structured Text", [&](const TRow& row) {
        auto list = Member(Lng_Structured_Text, ioLocalStatic, ioLocalStatic);
        list->AddToPostStatementList(row.Formula, Keys);
        TStringList out;
        TST1131 writer(*list, out, nullptr);
        writer.WriteFunction();

        TOnlPresMachine machine(0);
        for (const auto& [name, type] : Variables()) machine.Declared[name] = strDataType[type];
        const TInputs& in = row.In;
        machine.Values = {{"iA", in.iA}, {"iB", in.iB}, {"dA", in.dA}, {"dB", in.dB}};
        machine.Reals = {{"rA", in.rA}, {"rB", in.rB}};
        machine.Run(std::vector<std::string>(out.begin(), out.end()));
        const double value = row.Target[1] == 'R'
                                 ? machine.Reals.at(row.Target)
                                 : static_cast<double>(machine.Values.at(row.Target));
        Expect(value, row, "Structured Text");
    });
}

TEST_F(MixedTypesTest, S7_200ComputesEveryRow) {
    Globals().ProcessorType = "CPU 224";
    EachRow("S7-200", [&](const TRow& row) {
        auto list = Member(Lng_S7_200, ioIn, ioOut);
        Globals().ProcessorType = "CPU 224";
        TStatementList statements;
        list->AddToStatementList(row.Formula, Keys, statements);
        TStringList out;
        TS7_200 writer(*list, out, nullptr);
        writer.CompileStatementList(statements);
        writer.WriteStatementList(statements);

        TS7_200Machine machine(Statements(out));
        SetInputs(machine, row.In);
        machine.Run();
        EXPECT_EQ(machine.Error, "") << row.Formula << "\n" << out.Text();
        Expect(Output(machine, row, machine.Bit(std::string("#") + row.Target)), row, "S7-200");
    });
}

}  // namespace
