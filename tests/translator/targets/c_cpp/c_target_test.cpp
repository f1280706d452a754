// The C target: what it writes for statements, calls, members and addresses,
// proven by gcc against the runtime and, where the meaning matters, by
// running the written code.

#include "translator/targets/c_cpp/c_program_entry.h"

#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/integer_list.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/string_list.h"
#include "statemachine/msr_list.h"
#include "statemachine/prap_fixture.h"
#include "translator/member_fixture.h"
#include "translator/targets/c_cpp/c_compile.h"
#include "translator/targets/c_cpp/c_member_fixture.h"
#include "translator/targets/c_cpp/c_resource_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

class CTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        Globals().Reset();
        Globals().ProjectLanguage = Lng_C;
    }
    void TearDown() override { Globals().Reset(); }

    // Saves the members and the harness, links them with the runtime and
    // runs the program; gives what it printed.
    std::string Run(const std::vector<TCMember*>& members, const TStringList& harness) {
        return SaveLinkAndRun(members, harness, Folder, "harness.c", LinkC);
    }

    TScriptedUserInteraction UI;
    TTempFolder Folder;
};

// ---------------------------------------------------------------- expressions

// The operators and functions whose ST forms are no C: what the written
// statements compute when they run.
TEST_F(CTargetTest, ExpressionsComputeWhatTheFormulasSay) {
    TCMember calc("Calc", etFunction);
    for (const char* name : {"a", "b", "n"})
        calc.Var(name, ioIn, dtINT);
    for (const char* name : {"r", "s"})
        calc.Var(name, ioIn, dtREAL);
    calc.Var("w", ioIn, dtWORD);
    calc.Var("d", ioIn, dtDINT);
    for (const char* name : {"o1", "o4", "o6"})
        calc.Var(name, ioOut, dtINT);
    for (const char* name : {"o2", "o5", "o7"})
        calc.Var(name, ioOut, dtREAL);
    calc.Var("o3", ioOut, dtWORD);
    calc.Var("o8", ioOut, dtWORD);
    for (const char* name : {"x1", "x2"})
        calc.Var(name, ioOut, dtBOOL);
    calc.Var("MAX", ioConstant, dtINT, "100");
    calc.Formula("o1 := -a + b MOD 4;");
    calc.Formula("o2 := r ** 2.0 + SQRT(s);");
    calc.Formula("o3 := SHL(IN := w, N := 4) OR w;");
    calc.Formula("o4 := 0; FOR n := 10 TO 1 BY -2 DO o4 := o4 + n; END_FOR;");
    calc.Formula("o5 := DINT_TO_REAL(d) / 4.0;");
    calc.Formula("o6 := REAL_TO_INT(r * 2.5) * 2;");
    calc.Formula("x1 := (a < b) XOR (b < a);");
    calc.Formula("x2 := a < MAX AND NOT (b > MAX);");
    calc.Formula("o7 := r / 2.0 MOD 1.0;");
    calc.Formula("o8 := NOT w AND SHR(IN := w, N := 1);");
    calc.Formula("x2 := x1 XOR x2 AND FALSE;");
    calc.Translate();

    const std::string code = calc.CodeText();
    for (const char* part :
         {"-Data->a", "Data->b % 4", "pow(Data->r, 2.0)", "sqrt(Data->s)", "(Data->w << 4)",
          "for(Data->n = 10;Data->n >= 1;Data->n = Data->n+(-2)){", "((float)Data->d)",
          "((INT)lround(Data->r * 2.5))", "((Data->a < Data->b) != (Data->b < Data->a))",
          "(Data->x1 != (Data->x2 && false))", "Data->a < MAX", "#define MAX (100) //", "~Data->w",
          "fmod(Data->r / 2.0, 1.0)"})
        EXPECT_TRUE(Has(code, part)) << part << "\n" << code;

    const TStringList harness{
        "#include <stdio.h>",
        "#include \"Calc.h\"",
        "int main(void) {",
        "  struct CalcData d = {0};",
        "  d.a = 3; d.b = 10; d.r = 3.0f; d.s = 16.0f; d.w = 3; d.d = 10;",
        "  Calc(&d);",
        "  printf(\"%d %g %u %d %g %d %d %d %g %u\\n\", d.o1, d.o2, (unsigned)d.o3, d.o4, d.o5,",
        "         d.o6, d.x1, d.x2, d.o7, (unsigned)d.o8);",
        "  return 0;",
        "}"};
    // -3 + 10 MOD 4; 3 ** 2 + 4; 48 OR 3; 10 + 8 + 6 + 4 + 2; 10 / 4; INT(7.5) * 2
    // (rounded by the conversion); TRUE XOR FALSE; 3 < 100 AND NOT FALSE;
    // 1.5 MOD 1; NOT 3 AND 1; then TRUE XOR (TRUE AND FALSE).
    EXPECT_EQ(Run({&calc}, harness), "-1 13 51 30 2.5 16 1 1 0.5 0\n");
}

// ---------------------------------------------------------------- calls

// A user function "f", a foreign block "Pump" and a member "User" that calls
// f in an ELSIF condition, calls Pump through its variable Pump1 and a
// timer with an output parameter; the program "Plant" hands its inputs of
// several types to an instance of Pump.
class CCallsTest : public CTargetTest {
protected:
    void SetUp() override {
        CTargetTest::SetUp();
        f.Var("a", ioIn, dtINT);
        f.Var("b", ioOut, dtINT);
        f.Var("f", ioOut, dtINT);
        f.Var("calls", ioLocalStatic, dtINT);
        f.Formula("f := a * 2; b := a + 1; calls := calls + 1;");

        pump.Var("start", ioIn, dtBOOL);
        pump.Var("level", ioIn, dtBYTE);
        pump.Var("offset", ioIn, dtSINT);
        pump.Var("mask", ioIn, dtWORD);
        pump.Var("running", ioOut, dtBOOL);
        pump.Var("calls", ioLocalStatic, dtINT);
        pump.Formula("running := start; calls := calls + 1;");

        for (const char* name : {"x"})
            user.Var(name, ioIn, dtINT);
        for (const char* name : {"y", "z"})
            user.Var(name, ioOut, dtINT);
        user.Var("go", ioIn, dtBOOL);
        for (const char* name : {"on", "done"})
            user.Var(name, ioOut, dtBOOL);
        user.Var("T1", ioLocalStatic, dtTON);
        user.BlockVar("Pump1", "Pump", etInstanceFB,
                      {{"start", dtBOOL, ioIn},
                       {"level", dtBYTE, ioIn},
                       {"offset", dtSINT, ioIn},
                       {"mask", dtWORD, ioIn},
                       {"running", dtBOOL, ioOut}});
        user.BlockVar("f", "f", etCallFunction,
                      {{"a", dtINT, ioIn}, {"b", dtINT, ioOut}, {"f", dtINT, ioOut}}, dtINT);
        user.Instance("Pump1", "Pump", etInstanceFB);
        user.Instance("f", "f", etCallFunction);
        user.Formula("IF x > 100 THEN y := 0; ELSIF f(a := x, b => z) > 5 THEN y := z; END_IF;");
        user.Formula("Pump1(start := go, running => on);");
        user.Formula("T1(IN := go, PT := TIME#0, Q => done);");

        const TMsr& vb = plant.Var("vb", ioIn, dtBYTE);
        const TMsr& vs = plant.Var("vs", ioIn, dtSINT);
        const TMsr& vw = plant.Var("vw", ioIn, dtWORD);
        const TMsr& go = plant.Var("go", ioIn, dtBOOL);
        const TMsr& on = plant.Var("on", ioOut, dtBOOL);
        TInstanceEntry& p = plant.Instance("P", "Pump", etInstanceFB);
        plant.Bind(p, "level", dtBYTE, ioIn, vb);
        plant.Bind(p, "offset", dtSINT, ioIn, vs);
        // Named by its text, as an actual of another member may be.
        p.Add(std::make_unique<TFormalParam>("mask", 99, dtWORD, "WORD", TFormalParam::ActualByName,
                                             0, ioIn, vw.Name));
        plant.Bind(p, "start", dtBOOL, ioIn, go);
        plant.Bind(p, "running", dtBOOL, ioOut, on);

        for (TCMember* member : {&f, &pump, &user, &plant})
            member->Translate();
    }

    TCMember f{"f", etFunction};
    TCMember pump{"Pump", etTypeForeignFB};
    TCMember user{"User", etTypeForeignFB};
    TCMember plant{"Plant", etTypeProgram};
};

TEST_F(CCallsTest, AFunctionInAConditionIsCalledBeforeItsStatementOnlyWhenReached) {
    const std::vector<std::string> code = user.Code();
    const auto at = [&code](const std::string& line) {
        return std::find(code.begin(), code.end(), line) - code.begin();
    };
    // Inside the ELSE, ahead of the ELSIF's condition: inputs, call, outputs.
    const auto input = at("Data->f.a = Data->x;");
    ASSERT_LT(input, static_cast<long>(code.size())) << user.CodeText();
    EXPECT_EQ(code[input - 1], "else {");
    EXPECT_EQ(code[input + 1], "f(&Data->f);");
    EXPECT_EQ(code[input + 2], "Data->z = Data->f.b;");
    EXPECT_EQ(code[input + 3], "if (Data->f.f > 5){");

    const TStringList harness{
        "#include <stdio.h>",
        "#include \"User.h\"",
        "int main(void) {",
        "  static struct UserData d;",
        "  User_cold_start(&d);",
        "  d.x = 3; d.go = 1; User(&d);",
        "  printf(\"%d %d %d %d %d %d\\n\", d.y, d.z, d.f.calls, d.on, d.done, d.Pump1.calls);",
        "  d.x = 200; User(&d);",
        "  printf(\"%d %d\\n\", d.y, d.f.calls);",
        "  return 0;",
        "}"};
    // f(3) is 6 with b = 4, read in this cycle; with x = 200 f is not called.
    EXPECT_EQ(Run({&f, &pump, &user, &plant}, harness), "4 4 1 1 1 1\n0 1\n");
}

TEST_F(CCallsTest, AnAssignmentCallsEachFunctionCallOnceBeforeItsLine) {
    TCMember twice("Twice", etFunction);
    twice.Var("x", ioIn, dtINT);
    twice.Var("y", ioOut, dtINT);
    twice.Var("z", ioOut, dtINT);
    twice.BlockVar("f", "f", etCallFunction,
                   {{"a", dtINT, ioIn}, {"b", dtINT, ioOut}, {"f", dtINT, ioOut}}, dtINT);
    twice.Formula("y := f(a := x, b => z) + f(a := x, b => z);");
    twice.Translate();
    const std::vector<std::string> code = twice.Code();
    const auto at = std::find(code.begin(), code.end(), "Data->f.a = Data->x;");
    ASSERT_NE(at, code.end()) << twice.CodeText();
    EXPECT_EQ(*(at - 1), "// y := f(a := x,b => z) + f(a := x,b => z)");
    EXPECT_EQ(
        std::vector<std::string>(at, at + 4),
        (std::vector<std::string>{"Data->f.a = Data->x;", "f(&Data->f);", "Data->z = Data->f.b;",
                                  "Data->y = Data->f.f + Data->f.f;"}));
}

TEST_F(CCallsTest, BlocksAreCalledByTheirTypeAndTheirOutputsReadFromThem) {
    const std::string code = user.CodeText();
    for (const char* line :
         {"Data->Pump1.start = Data->go;", "Pump(&Data->Pump1);", "Data->on = Data->Pump1.running;",
          "Data->T1.IN = Data->go;", "ton(&Data->T1);", "Data->done = Data->T1.Q;"})
        EXPECT_TRUE(Has(code, std::string("\n") + line + "\n")) << line << "\n" << code;
    EXPECT_TRUE(Has(user.HeaderText(), "#include \"Pump.h\" //Pump1\n"));
    EXPECT_TRUE(Has(user.HeaderText(), "struct PumpData Pump1;\n"));
}

TEST_F(CCallsTest, AProgramCastsWhatItHandsToAnInstance) {
    const std::string code = plant.CodeText();
    for (const char* line :
         {"Data->P.level = (unsigned char)Data->vb;", "Data->P.offset = (signed char)Data->vs;",
          "Data->P.mask = (unsigned short)Data->vw;", "Data->P.start = Data->go;",
          "Pump(&Data->P);", "Data->on = Data->P.running;", "Pump_cold_start(&Data->P);"})
        EXPECT_TRUE(Has(code, std::string("\n") + line + "\n")) << line << "\n" << code;
    const std::string source = SaveMember(*plant.Entry, Folder);
    SaveMember(*pump.Entry, Folder);
    const TRunResult compiled = CompileC(source);
    EXPECT_EQ(compiled.Status, 0) << compiled.Output;
}

TEST_F(CTargetTest, ForLoopsCountTheWayTheirStepSays) {
    struct Case {
        const char* Formula;
        const char* Header;
    } cases[] = {
        {"FOR i := 1 TO 10 DO a := i; END_FOR;", "for(Data->i = 1;Data->i <= 10;++Data->i){"},
        // Without a step a loop counts up, and does not run from 10 to 1.
        {"FOR i := 10 TO 1 DO a := i; END_FOR;", "for(Data->i = 10;Data->i <= 1;++Data->i){"},
        {"FOR i := 10 TO 1 BY -1 DO a := i; END_FOR;",
         "for(Data->i = 10;Data->i >= 1;Data->i = Data->i+(-1)){"},
        {"FOR i := a TO b BY 2 DO a := i; END_FOR;",
         "for(Data->i = Data->a;Data->i <= Data->b;Data->i = Data->i+2){"},
        {"FOR i := 1 TO a + b BY s DO a := i; END_FOR;",
         "for(Data->i = 1;(Data->s < 0 ? Data->i >= (Data->a + Data->b) : Data->i <= (Data->a + "
         "Data->b));Data->i = Data->i+Data->s){"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Formula);
        TCMember member("Loop", etFunction);
        for (const char* name : {"i", "a", "b", "s"})
            member.Var(name, ioLocalStatic, dtINT);
        member.Formula(c.Formula);
        member.Translate();
        EXPECT_TRUE(Has(member.CodeText(), std::string("\n") + c.Header + "\n"))
            << member.CodeText();
    }
}

// ---------------------------------------------------------------- members

// Every file of a PRAP function-block type, a program and a resource, and of
// a function, compiles; each header also compiles on its own.
TEST_F(CTargetTest, EveryMemberKindsFilesCompile) {
    TCResourceBuild build;
    ASSERT_TRUE(build.Translate()) << UI.LastText();
    ASSERT_EQ(build.Sources.size(), 3u);
    for (const std::string& source : build.Sources) {
        const TRunResult compiled = CompileC(source);
        EXPECT_EQ(compiled.Status, 0) << source << "\n" << compiled.Output;
    }
    for (const char* header : {"Press.h", "Main.h", "Res.h"}) {
        const TRunResult compiled = CompileHeader(build.Folder, header);
        EXPECT_EQ(compiled.Status, 0) << header << "\n" << compiled.Output;
    }
    const std::string& resource = build.Implementation(TCResourceBuild::kRes);
    EXPECT_TRUE(Has(resource, "  ioplc_readIO();/*reading process IO*/"));
    EXPECT_TRUE(Has(resource, "int main(int argc, char* argv[]) {"));
    const std::string& program = build.Implementation(TCResourceBuild::kMain);
    EXPECT_FALSE(Has(program, "main(") || Has(program, "ioplc_readIO"));

    // A function without variables of its own.
    TCMember empty("Nothing", etFunction);
    empty.Translate();
    const TRunResult compiled = CompileC(SaveMember(*empty.Entry, Folder));
    EXPECT_EQ(compiled.Status, 0) << compiled.Output;
}

// The fixture net: multi-operation states with their preparation part, a
// FirstRun part, pre- and post-statements with a counter whose count-up
// input is given twice.
TEST_F(CTargetTest, APrapBlockWithPreparationAndCounterCompiles) {
    TMemberFixture member;
    member.Msr.AddMsr("FirstRun", "", "TRUE", "", "", ioLocalStatic, dtBOOL, "BOOL", 900,
                      etNotSpecified);
    member.Msr.AddMsr("C1", "", "", "parts", "", ioLocalStatic, dtCTUD, "CTUD", 901,
                      etNotSpecified);
    member.Msr.AddMsr("Count", "", "", "", "", ioOut, dtINT, "INT", 902, etNotSpecified);
    TIntegerList keys;
    for (int i = 0; i < 100; ++i)
        keys.Add(-1);
    member.Msr.AddToPreStatementList("IF p1 AND NOT p2 THEN Count := 0; END_IF;", keys);
    member.Msr.AddToPostStatementList("C1(CU := Out10, PV := 5);", keys);
    member.Msr.AddToPostStatementList("C1(CU := Out11, CV => Count);", keys);
    auto entry = TProgramEntry::Create<TProgramEntry_C>(etTypePrapFB, &member.Msr, &member.Graph,
                                                        nullptr, &member.Relation, member.LaunchOp,
                                                        "1.0", nullptr, true);
    entry->Compile();
    entry->TranslatePrAP(true);
    const std::string code = entry->Implementation->Text();
    for (const char* part : {"if (Data->AVOR){", "switch (Data->StatusEnum) {",
                             "Data->C1.CU = Data->Out10 || Data->Out11;", "ctud(&Data->C1);",
                             "Data->Count = Data->C1.CV;", "// The pre-state-machine list"})
        EXPECT_TRUE(Has(code, part)) << part << "\n" << code;
    EXPECT_TRUE(Has(entry->Declaration->Text(), "BOOL AVOR:1; // Avor Marke"));
    const TRunResult compiled = CompileC(SaveMember(*entry, Folder));
    EXPECT_EQ(compiled.Status, 0) << compiled.Output;
}

// One state and no preparation: no switch over the states, no AVOR, and the
// initial operation is the no-operation member.
TEST_F(CTargetTest, AOneStateNetIsWrittenWithoutStateMachine) {
    TMemberFixture member;
    member.Msr.AddMsr("FirstRun", "", "TRUE", "", "", ioLocalStatic, dtBOOL, "BOOL", 900,
                      etNotSpecified);
    TPrapSrcOpDict graph;
    TEquivalenceRelation relation;
    MakeGraph({{1, {10}, {}, {}}}, {}, graph, relation);
    auto entry = TProgramEntry::Create<TProgramEntry_C>(etTypePrapFB, &member.Msr, &graph, nullptr,
                                                        &relation, 1, "1.0", nullptr, true);
    entry->TranslatePrAP(true);
    const std::string code = entry->Implementation->Text();
    EXPECT_FALSE(Has(code, "switch") || Has(code, "AVOR")) << code;
    EXPECT_TRUE(Has(code, "Data->OperationEnum = op_none_Fixture;")) << code;
    EXPECT_TRUE(Has(code, "// Set of initial operation")) << code;
    const TRunResult compiled = CompileC(SaveMember(*entry, Folder));
    EXPECT_EQ(compiled.Status, 0) << compiled.Output;
}

// A FirstRun variable the C target cannot reset would set the initial state
// in every cycle: the member fails instead.
TEST_F(CTargetTest, AFirstRunThatIsNoLocalStaticFailsTheMember) {
    TMemberFixture member;
    member.Msr.AddMsr("FirstRun", "", "TRUE", "", "", ioIn, dtBOOL, "BOOL", 900, etNotSpecified);
    std::vector<std::string> errors;
    auto entry = TProgramEntry::Create<TProgramEntry_C>(
        etTypePrapFB, &member.Msr, &member.Graph, nullptr, &member.Relation, member.LaunchOp, "1.0",
        [&errors](TCompilerFlags kind, const std::string& text) {
            if (kind == flError) errors.push_back(text);
        },
        true);
    EXPECT_EQ(Message([&] { entry->TranslatePrAP(true); }),
              "The member Fixture has no LOCAL STATIC FirstRun variable, which C and C++ need to "
              "set the initial state.");
    EXPECT_TRUE(Has(UI.Shown().at(0).Text, "must be declared LOCAL  STATIC"));
    ASSERT_FALSE(errors.empty());
}

// A resource assigns its variables around each program instance, only the
// lines the instance's own type left: "Main" is no part of "MainB".
TEST_F(CTargetTest, AResourceHandsItsVariablesToTheProgramsThatUseThem) {
    TCMember main("Main", etTypeProgram), mainB("MainB", etTypeProgram), res("Res", etResource);
    for (TCMember* program : {&main, &mainB}) {
        const TMsr& in = program->Var("Level", ioLocalStatic, dtINT);
        const TMsr& out = program->Var("Alarm", ioLocalStatic, dtBOOL);
        program->Msr.GetMsrByVarKey(in.VarKey)->MemberType = etResource;
        program->Msr.GetMsrByVarKey(out.VarKey)->MemberType = etResource;
        TInstanceEntry& f = program->Instance("F", "Tank", etInstanceFB);
        program->Bind(f, "level", dtINT, ioIn, in);
        program->Bind(f, "alarm", dtBOOL, ioOut, out);
        program->Translate();
        EXPECT_FALSE(Has(program->CodeText(), "Data->F.level")) << program->CodeText();
    }
    res.Var("Level", ioLocalStatic, dtINT);
    res.Var("Alarm", ioLocalStatic, dtBOOL);
    res.Instance("P1", "Main", etInstanceProgram);
    res.Instance("P2", "MainB", etInstanceProgram);
    res.Translate();
    const std::string code = res.CodeText();
    const std::string expected = "Data->P1.F.level = Data->Level;\n\nMain(&Data->P1);\n\n"
                                 "Data->Alarm = Data->P1.F.alarm;\n\n"
                                 "Data->P2.F.level = Data->Level;\n\nMainB(&Data->P2);\n\n"
                                 "Data->Alarm = Data->P2.F.alarm;\n";
    EXPECT_TRUE(Has(code, expected)) << code;
    // The lists are the resource's: freed with its source.
    EXPECT_EQ(Globals().C_Cpp_InputVariable_ResAss, nullptr);
    EXPECT_EQ(Globals().C_Cpp_OutputVariable_ResAss, nullptr);
}

// ---------------------------------------------------------------- user data types

TEST_F(CTargetTest, AStructureTypeIsUsedByItsInstances) {
    TCMember motor("Motor", etTypeStructure);
    motor.Msr.LanguageDefinitions->SetStrings(TStringList{"[C]", "STRUCTURE (TYPE)=STRUCT"});
    motor.Var("on", ioLocalStatic, dtBOOL);
    motor.Var("speed", ioLocalStatic, dtINT);
    motor.Translate();
    EXPECT_TRUE(
        Has(motor.HeaderText(), "struct Motor {\nBOOL on:1; // \nINT speed; // \n} Motor;"));
    TCMember user("Drive", etTypeProgram);
    user.Instance("m", "Motor", etTypeStructure);
    user.Translate();
    EXPECT_TRUE(Has(user.HeaderText(), "#include \"Motor.h\"\n"));
    EXPECT_TRUE(Has(user.HeaderText(), "struct Motor m;"));
    SaveMember(*motor.Entry, Folder);
    const TRunResult compiled = CompileC(SaveMember(*user.Entry, Folder));
    EXPECT_EQ(compiled.Status, 0) << compiled.Output;
}

TEST_F(CTargetTest, ArraysThatCWouldGetWrongAreRefused) {
    for (const char* definition :
         {"ARRAY=ARRAY[1..9] OF INT", "ARRAY=ARRAY[0..1,0..1,0..1] OF INT"}) {
        SCOPED_TRACE(definition);
        UI.ClearShown();
        TCMember type("Speed", etTypeStructure);
        type.Msr.LanguageDefinitions->SetStrings(TStringList{"[C]", definition});
        const std::string failure = Message([&] { type.Translate(); });
        ASSERT_EQ(UI.Shown().size(), 1u);
        EXPECT_EQ(failure, UI.Shown()[0].Text);
    }
    EXPECT_TRUE(Has(UI.LastText(), "Multidimensional Arrays higher than two"));
}

// ---------------------------------------------------------------- addresses

TEST_F(CTargetTest, AddressesInTheProcessImage) {
    struct Case {
        TStorageType Storage;
        TDataType Type;
        const char* Address;
        const char* Access; // or the failure
        const char* AddressText;
    } cases[] = {
        {ioAddrIn, dtBOOL, "I10.3", "ioplc_data.I.X[10].Bit3", "IX10.3"},
        {ioAddrIn, dtBOOL, "E10.3", "ioplc_data.I.X[10].Bit3", "IX10.3"},
        {ioAddrOut, dtINT, "Q4.0", "ioplc_data.Q.W[4]", "QW4"},
        {ioAddrOut, dtREAL, "A8.0", "ioplc_data.Q.D[8]", "QD8"},
        {ioAddrMem, dtBYTE, "M 2 . 0", "ioplc_data.M.B[2]", "MB2"},
        {ioAddrMem, dtTON, "T5.0", "ioplc_data.M.TON[5]", "MTON5"},
        {ioAddrOut, dtINT, "QW4", "No or wrong address QW4 given for variable \"v\"", ""},
        {ioAddrIn, dtBOOL, "", "No or wrong address  given for variable \"v\"", ""},
        {ioAddrIn, dtBOOL, "IX10.3", "No or wrong byteaddress (IX10.3) given for variable \"v\"",
         ""},
        {ioAddrIn, dtBOOL, "I10.8", "No or wrong bitaddress (I10.8) given for variable \"v\"", ""},
        {ioAddrIn, dtUSINT, "I1.0", "Datatype USINT not implemented", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Address);
        TCMember member("Io", etTypeProgram);
        const TMsr& v = member.Var("v", c.Storage, c.Type, "", c.Address);
        std::string address;
        std::string access;
        const std::string failure =
            Message([&] { access = TProgramEntry_C::AccessText(v, address); });
        if (failure == "(no exception)") {
            EXPECT_EQ(access, c.Access);
            EXPECT_EQ(address, c.AddressText);
        } else {
            EXPECT_EQ(failure, c.Access);
        }
        // The test a build asks first gives the same failure.
        EXPECT_EQ(TProgramEntry_C::AddressRefusal(v),
                  failure == "(no exception)" ? std::string() : failure);
    }
    // With place holders the addresses are still open: byte 9999.
    Globals().AddressPlaceHolder = true;
    TCMember member("Io", etTypeProgram);
    std::string address;
    EXPECT_EQ(TProgramEntry_C::AccessText(member.Var("v", ioAddrIn, dtBOOL, "", "I1.0"), address),
              "ioplc_data.I.X[9999].Bitxx");
}

// ---------------------------------------------------------------- file names

TEST_F(CTargetTest, LongNamesAreCutAlikeInFileNamesAndIncludes) {
    const std::string name = "AVeryLongPressNameOfFortyCharacters12345";
    const std::string cut = name.substr(0, 32);
    TCMember press(name, etTypeForeignFB);
    press.Var("on", ioIn, dtBOOL);
    press.Translate();
    TCMember main("Main", etTypeProgram);
    main.Instance("P", name, etInstanceFB);
    main.Translate();
    EXPECT_EQ(press.Entry->FormatDeclarationFileName("/out/" + name), "/out/" + cut + ".h");
    EXPECT_EQ(press.Entry->FormatImplementationFileName("C:\\out\\" + name + ".x"),
              "C:\\out\\" + cut + ".c");
    EXPECT_EQ(press.Entry->Implementation->Strings(0), "#include \"" + cut + ".h\"");
    EXPECT_TRUE(Has(main.HeaderText(), "#include \"" + cut + ".h\" //P\n"));
    const std::string pressSource = SaveMember(*press.Entry, Folder);
    for (const std::string& source : {pressSource, SaveMember(*main.Entry, Folder)}) {
        const TRunResult compiled = CompileC(source);
        EXPECT_EQ(compiled.Status, 0) << compiled.Output;
    }
}

TEST_F(CTargetTest, MembersWhoseCutNamesMeetAreRefused) {
    const std::string stem(32, 'A');
    // A build keeps the list sorted; beside the stem's line stand names
    // that begin like it.
    for (const bool sorted : {false, true}) {
        SCOPED_TRACE(sorted ? "sorted" : "in the order added");
        TStringList names;
        names.SetSorted(sorted);
        names.Add(stem.substr(1) + "=Shorter");
        names.Add(stem + "_=Longer");
        Globals().C_Cpp_FileNames = &names;
        TCMember first(stem + "_one", etFunction);
        first.Translate();
        first.Translate(); // the same member again
        TCMember second(LowerCase(stem) + "_two", etFunction);
        EXPECT_EQ(Message([&] { second.Translate(); }),
                  "The files of member \"" + LowerCase(stem) + "_two\" would have the name \"" +
                      LowerCase(stem) + "\" of the files of member \"" + stem +
                      "_one\": C and C++ file names keep the first 32 characters of a member "
                      "name, in which the two must differ.");
        EXPECT_EQ(names.Count(), 3);
    }
}

// ---------------------------------------------------------------- refusals

// What C cannot express fails the member: no error text goes into code.
TEST_F(CTargetTest, WhatCCannotExpressFailsTheMember) {
    struct Case {
        const char* Formula;
        const char* Failure;
    } cases[] = {
        {"w := INT_TO_BCD_WORD(a);", "There is no BCD-Conversion by C and Cpp."},
        {"w := ROL(IN := w, N := 1);", "Rol left currently not supported"},
        {"s := t;", "Not supported"},
        {"a := K;", "The value \"maybe\" of \"K\" cannot be written in C or C++."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Formula);
        TCMember member("Bad", etFunction);
        member.Var("a", ioIn, dtINT);
        member.Var("w", ioIn, dtWORD);
        member.Var("x", ioOut, dtBOOL);
        member.Var("s", ioOut, dtString);
        member.Var("t", ioIn, dtString);
        if (Has(c.Formula, "K")) member.Var("K", ioConstant, dtINT, "maybe");
        member.Formula(c.Formula);
        EXPECT_EQ(Message([&] { member.Translate(); }), c.Failure);
    }
}

// Comments and string literals made of the engineer's texts cannot change
// the code around them.
TEST_F(CTargetTest, CommentsCannotEndEarly) {
    TCMember member("Notes", etFunction);
    member.Var("a", ioIn, dtINT, "", "", "first line\r\nsecond line \\");
    member.Var("b", ioOut, dtINT, "", "", "ends with */ and ??/");
    member.Formula("b := a;");
    member.Translate();
    EXPECT_TRUE(Has(member.HeaderText(), "INT a; // first line  second line /\n"));
    const TRunResult compiled = CompileC(SaveMember(*member.Entry, Folder));
    EXPECT_EQ(compiled.Status, 0) << compiled.Output;
    EXPECT_FALSE(Has(compiled.Output, "warning")) << compiled.Output;
}

} // namespace
