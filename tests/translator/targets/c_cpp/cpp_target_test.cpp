// The C++ target: PRAP blocks, programs and resources as classes, functions
// and foreign blocks in C form, and the access texts of variables and of
// the process image; proven by g++ against the runtime, without a warning,
// and, where the meaning matters, by running the written code.

#include "translator/targets/c_cpp/cpp_program_entry.h"

#include "shared/exception.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/string_list.h"
#include "statemachine/msr_list.h"
#include "translator/targets/c_cpp/c_compile.h"
#include "translator/targets/c_cpp/c_member_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

class CppTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        Globals().Reset();
        Globals().ProjectLanguage = Lng_Cpp;
    }
    void TearDown() override { Globals().Reset(); }

    // Saves the members, compiles each, links them with the harness and the
    // runtime and runs the program; gives what it printed.
    std::string Run(const std::vector<TCppMember*>& members, const TStringList& harness) {
        return SaveLinkAndRun(members, harness, Folder, "harness.cpp", LinkCpp, CompileCpp);
    }

    TScriptedUserInteraction UI;
    TTempFolder Folder;
};

// ---------------------------------------------------------------- access texts

TEST_F(CppTargetTest, AccessTextsOfVariablesAndOfTheProcessImage) {
    struct Case {
        TStorageType Storage;
        TDataType Type;
        const char* Name;
        const char* Address;
        const char* Access; // or the failure
        const char* AddressText;
    } cases[] = {
        // The image is indexed by element: a word's index is its byte halved.
        {ioAddrIn, dtINT, "v", "I4.0", "ioplc.Data.I.W[2]", "IW4"},
        {ioAddrIn, dtINT, "v", "IW4", "ioplc.Data.I.W[2]", "IW4"},
        {ioAddrIn, dtINT, "v", "I5.0", "Byteindex of \"v\" must be aligned on WORD boundary !", ""},
        {ioAddrOut, dtREAL, "v", "Q8", "ioplc.Data.Q.D[2]", "QD8"},
        {ioAddrOut, dtREAL, "v", "QD8", "No or wrong byteaddress (QD8) given for variable \"v\"",
         ""},
        {ioAddrOut, dtDINT, "v", "Q6.0", "Byteindex of \"v\" must be aligned on DWORD boundary !",
         ""},
        {ioAddrIn, dtBOOL, "v", "I10.3", "ioplc.Data.I.X[10].Bit3", "IX10.3"},
        {ioAddrIn, dtBOOL, "v", "E10.3", "ioplc.Data.I.X[10].Bit3", "IX10.3"},
        {ioAddrIn, dtINT, "v", "DB1.DBW4", "ioplc.Data.I.W[2]", "IW4"},
        {ioAddrIn, dtBOOL, "v", "I10.8", "No or wrong bitaddress (I10.8) given for variable \"v\"",
         ""},
        {ioAddrIn, dtBOOL, "v", "", "No or wrong address  given for variable \"v\"", ""},
        {ioAddrMem, dtUSINT, "v", "M 2 . 0", "ioplc.Data.M.B[2]", "MB2"},
        {ioAddrMem, dtTON, "v", "T5", "ioplc.Data.M.TON[5]", "MTON5"},
        {ioAddrIn, dtLINT, "v", "I8.0", "Datatype LINT not implemented", ""},
        // A BOOL named Q keeps its name; a timer's output is in the timer's data.
        {ioIn, dtBOOL, "Q", "", "Data.Q", ""},
        {ioLocalStatic, dtBOOL, "T1.Q", "", "Data.T1.Data.Q", ""},
        {ioLocalTemp, dtINT, "t", "", "t", ""},
        {ioConstant, dtINT, "MAX", "", "MAX", ""},
        {ioExternal, dtINT, "e", "", "Storagetype of variable e is \"External\" ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Address + std::string(" ") + c.Name);
        TCppMember member("Io", etTypeProgram);
        const TMsr& v = member.Var(c.Name, c.Storage, c.Type, "", c.Address);
        std::string address, access;
        const std::string failure = Message(
            [&] { access = TProgramEntry_Cpp::AccessText(v, member.Msr, "Data.", address); });
        if (failure == "(no exception)") {
            EXPECT_EQ(access, c.Access);
            EXPECT_EQ(address, c.AddressText);
        } else {
            EXPECT_EQ(failure, c.Access);
        }
        // The test a build asks first gives the address's failure alone.
        const bool addressed = c.Storage == ioAddrIn || c.Storage == ioAddrOut ||
                               c.Storage == ioAddrMem;
        EXPECT_EQ(TProgramEntry_Cpp::AddressRefusal(v),
                  addressed && failure != "(no exception)" ? failure : std::string());
    }

    TCppMember member("Io", etFunction);
    std::string address;
    const auto access = [&](const TMsr& v, const char* data) {
        return TProgramEntry_Cpp::AccessText(v, member.Msr, data, address);
    };
    // A literal is its value; a member of C form reaches its data by pointer.
    TMsr& literal = member.Var("INT#5", ioConstant, dtINT, "INT#5");
    literal.Measurement = "NumericalLiteral";
    EXPECT_EQ(access(literal, "Data."), "5");
    EXPECT_EQ(access(member.Var("x", ioIn, dtINT), "Data->"), "Data->x");
    // The parameters of a class are in its data, those of a block of C form
    // in the block itself.
    auto& timer = dynamic_cast<TMsrFunctionBlock&>(member.Var("T1", ioLocalStatic, dtTON));
    EXPECT_EQ(access(*timer.GetParamByName("Q"), "Data."), "Data.T1.Data.Q");
    auto& pump = dynamic_cast<TMsrFunctionBlock&>(member.BlockVar(
        "P", "Pump", etInstanceFB, {{"start", dtBOOL, ioIn}}, dtNotSpecified, etTypeForeignFB));
    EXPECT_EQ(access(*pump.GetParamByName("start"), "Data->"), "Data->P.start");
    // Place holders stand for addresses still to be given.
    Globals().AddressPlaceHolder = true;
    EXPECT_EQ(access(member.Var("w", ioAddrIn, dtINT, "", "I5.0"), "Data."), "ioplc.Data.I.W[0]");
}

// The build's overlap test reads the addresses in one form: two variables
// on one word are reported, however their addresses are written.
TEST_F(CppTargetTest, AVariableOnAnAddressTakenIsReported) {
    TStringList in, out, memory;
    Globals().InValueList = &in;
    Globals().OutValueList = &out;
    Globals().MemValueList = &memory;
    Globals().DisplayInput = true;
    TCppMember member("Io", etTypeProgram);
    member.Var("a", ioAddrIn, dtINT, "", "I4.0");
    member.Var("b", ioAddrIn, dtINT, "", "IW4");
    member.Var("c", ioAddrIn, dtINT, "", "I6.0");
    std::vector<std::string> warnings;
    member.Translate([&warnings](TCompilerFlags kind, const std::string& text) {
        if (kind == flWarning) warnings.push_back(text);
    });
    EXPECT_EQ(warnings, (std::vector<std::string>{"ATTENTION: Variable b with its Address IW4 is "
                                                  "crossing another variable address."}));
}

// ---------------------------------------------------------------- calls

// A function "f" and a foreign block "Pump" in C form; a PRAP block "User"
// (a class) that calls f in an ELSIF condition, Pump through its variable
// Pump1, a timer with an output parameter and a counter whose count-up
// input is given twice; the program "Plant" runs an instance of each class
// and of Pump.
class CppCallsTest : public CppTargetTest {
protected:
    void SetUp() override {
        CppTargetTest::SetUp();
        f.Var("a", ioIn, dtINT);
        f.Var("b", ioOut, dtINT);
        f.Var("f", ioOut, dtINT);
        f.Var("calls", ioLocalStatic, dtINT);
        f.Formula("f := a * 2; b := a + 1; calls := calls + 1;");

        pump.Var("start", ioIn, dtBOOL);
        pump.Var("level", ioIn, dtBYTE);
        pump.Var("running", ioOut, dtBOOL);
        pump.Var("calls", ioLocalStatic, dtINT);
        pump.Formula("running := start; calls := calls + 1;");

        user.Var("x", ioIn, dtINT);
        user.Var("go", ioIn, dtBOOL);
        for (const char* name : {"y", "z", "count"})
            user.Var(name, ioOut, dtINT);
        for (const char* name : {"on", "done"})
            user.Var(name, ioOut, dtBOOL);
        user.Var("FirstRun", ioLocalStatic, dtBOOL); // no initial value
        user.Var("T1", ioLocalStatic, dtTON);
        user.Var("C1", ioLocalStatic, dtCTUD);
        user.BlockVar("Pump1", "Pump", etInstanceFB,
                      {{"start", dtBOOL, ioIn},
                       {"level", dtBYTE, ioIn},
                       {"running", dtBOOL, ioOut}},
                      dtNotSpecified, etTypeForeignFB);
        user.BlockVar("f", "f", etCallFunction,
                      {{"a", dtINT, ioIn}, {"b", dtINT, ioOut}, {"f", dtINT, ioOut}}, dtINT,
                      etFunction);
        user.Instance("Pump1", "Pump", etInstanceFB);
        user.Instance("f", "f", etCallFunction);
        user.Formula("IF x > 100 THEN y := 0; ELSIF f(a := x, b => z) > 5 THEN y := z; END_IF;");
        user.Formula("Pump1(start := go, running => on);");
        user.Formula("T1(IN := go, PT := TIME#0, Q => done);");
        user.Formula("C1(CU := go, PV := 5);");
        user.Formula("C1(CU := on, CV => count);");

        const TMsr& vi = plant.Var("vi", ioIn, dtINT);
        const TMsr& vb = plant.Var("vb", ioIn, dtBYTE);
        const TMsr& go = plant.Var("go", ioIn, dtBOOL);
        const TMsr& lamp = plant.Var("lamp", ioOut, dtBOOL);
        const TMsr& n = plant.Var("n", ioOut, dtINT);
        TInstanceEntry& u = plant.Instance("U", "User", etInstanceFB);
        plant.Bind(u, "x", dtINT, ioIn, vi);
        plant.Bind(u, "go", dtBOOL, ioIn, go);
        plant.Bind(u, "done", dtBOOL, ioOut, lamp);
        plant.Bind(u, "count", dtINT, ioOut, n);
        plant.BlockVar("P", "Pump", etInstanceFB,
                       {{"start", dtBOOL, ioIn}, {"level", dtBYTE, ioIn}}, dtNotSpecified,
                       etTypeForeignFB);
        TInstanceEntry& p = plant.Instance("P", "Pump", etInstanceFB);
        // Named by its text, as an actual of another member may be.
        p.Add(std::make_unique<TFormalParam>("level", 99, dtBYTE, "BYTE",
                                             TFormalParam::ActualByName, 0, ioIn, vb.Name));
        plant.Bind(p, "start", dtBOOL, ioIn, go);

        f.Translate();
        pump.Translate();
        user.TranslateOneStateBlock();
        plant.Translate();
    }

    TCppMember f{"f", etFunction};
    TCppMember pump{"Pump", etTypeForeignFB};
    TCppMember user{"User", etTypePrapFB};
    TCppMember plant{"Plant", etTypeProgram};
};

TEST_F(CppCallsTest, AFunctionGivesItsResultAndAForeignBlockHasTheCForm) {
    EXPECT_TRUE(Has(f.HeaderText(), "\nINT f(struct fData *Data);\n")) << f.HeaderText();
    const std::vector<std::string> code = f.Code();
    ASSERT_GE(code.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(code.end() - 3, code.end()),
              (std::vector<std::string>{"return Data->f;", "}", ""}));
    EXPECT_FALSE(Has(f.CodeText(), "return 0;"));
    EXPECT_TRUE(Has(f.CodeText(), "\nINT f(struct fData *Data){\n"));

    for (const char* line : {"void Pump(struct PumpData *Data);",
                             "void Pump_cold_start(struct PumpData *Data);"})
        EXPECT_TRUE(Has(pump.HeaderText(), std::string("\n") + line + "\n")) << line;
    for (const char* line : {"Data->running = Data->start;", "Data->calls = 0;",
                             "void Pump(struct PumpData *Data){"})
        EXPECT_TRUE(Has(pump.CodeText(), std::string("\n") + line + "\n")) << line;
}

TEST_F(CppCallsTest, AClassCallsBlocksByTheirFormAndReadsTheirOutputsFromThem) {
    const std::string code = user.CodeText();
    for (const char* line :
         {"Data.f.a = Data.x;", "f(&Data.f);", "Data.z = Data.f.b;", "if (Data.f.f > 5){",
          " Data.Pump1.start = Data.go;", "Pump(&Data.Pump1);", "Data.on = Data.Pump1.running;",
          " Data.T1.Data.IN = Data.go;", "Data.T1.Run();", "Data.done = Data.T1.Data.Q;",
          " Data.C1.Data.CU = Data.go || Data.on;", "Data.count = Data.C1.Data.CV;",
          "void User::Init(){\nPump_cold_start(&Data.Pump1);\nData.FirstRun = true;\n};"})
        EXPECT_TRUE(Has(code, std::string("\n") + line + "\n")) << line << "\n" << code;
    EXPECT_FALSE(Has(code, "= ;"));
    for (const char* line : {"struct PumpData Pump1;", "struct fData f;", "TON T1; // ",
                             "class User{", "struct UserData Data;", "extern IOPLC ioplc;"})
        EXPECT_TRUE(Has(user.HeaderText(), std::string("\n") + line + "\n")) << line;

    // Each class runs its instances after their inputs, through their data.
    const std::string program = plant.CodeText();
    const std::string calls = "Data.U.Data.x = (short int)Data.vi;\n"
                              "Data.U.Data.go = Data.go;\n\nData.U.Run();\n\n"
                              "Data.lamp = Data.U.Data.done;\nData.n = Data.U.Data.count;\n\n"
                              "Data.P.level = (unsigned char)Data.vb;\nData.P.start = Data.go;\n\n"
                              "Pump(&Data.P);\n";
    EXPECT_TRUE(Has(program, calls)) << program;
    EXPECT_TRUE(Has(program, "void Plant::Init(){\nData.U.Init();\nPump_cold_start(&Data.P);\n"));
    EXPECT_TRUE(Has(plant.HeaderText(), "\nUser U;\nstruct PumpData P;\n"));

    const TStringList harness{
        "#include <stdio.h>",
        "#include \"Plant.h\"",
        "int main() {",
        "  Plant p;",
        "  p.Data.vi = 3; p.Data.go = true; p.Data.vb = 7;",
        "  p.Run();",
        "  printf(\"%d %d %d %d %d %d %d %d\\n\", p.Data.U.Data.y, p.Data.U.Data.z,",
        "         p.Data.U.Data.f.calls, p.Data.lamp, p.Data.n, p.Data.U.Data.on, p.Data.P.calls,",
        "         p.Data.P.level);",
        "  p.Data.vi = 200; p.Run();",
        "  printf(\"%d %d\\n\", p.Data.U.Data.y, p.Data.U.Data.f.calls);",
        "  return 0;",
        "}"};
    // f(3) is 6 with b = 4, read in this cycle; the timer of 0 ms is done at
    // once; the counter counts go's rising edge once. With x = 200 f is not
    // called.
    EXPECT_EQ(Run({&f, &pump, &user, &plant}, harness), "4 4 1 1 1 1 1 7\n0 1\n");
}

} // namespace
