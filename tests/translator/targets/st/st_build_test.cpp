// Structured Text through the build: the language switch gives its program
// entry, and a PRAP function-block type is compiled and stored; a resource
// with a program and its instance is built, and for the Phoenix variant with
// online presentation one cycle of the stream its members write is read
// back by the stream's layout, and each unit's declaration opens its pou.

#include "projectdb/temp_folder.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/string_list.h"

#include "statemachine/instances.h"
#include "statemachine/operand.h"
#include "translator/memory_compiler.h"
#include "translator/scripted_prompts.h"
#include "translator/targets/st/st_plant.h"
#include "translator/targets/st/st_program_entry.h"
#include "translator/targets/st/st_readback.h"
#include "translator/targets/st/st_stream_machine.h"
#include "translator/targets/stream_layout.h"
#include "translator/targets/st/xml_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

// A Structured Text resource R (key 1) with a PRAP function-block type F
// (key 2) over a ring of three operations, built through the language switch.
TMemoryMember& RingFunctionBlock(TMemoryCompiler& compiler) {
    compiler.EchoLanguages.clear();
    TMemoryMember& resource = compiler.Add("R", 1, etResource, 0, 1, 0);
    resource.Language = strLanguage[Lng_Structured_Text];
    TMemoryMember& fb = compiler.Add("F", 2, etTypePrapFB, 0, 2, 1);
    fb.LanguageDefinitions = "[ST]\r\nNumber=1\r\n";
    fb.Script = RingScript(3, 2);
    return fb;
}

TEST(STBuild, PrapFunctionBlockIsCompiledAndStored) {
    Globals().Reset();
    TScriptedUserInteraction ui;
    TMemoryCompiler compiler;
    TMemoryMember& fb = RingFunctionBlock(compiler);
    fb.Variables = [](TMsrList& list) {
        AddRingVariables(list, 3, 2);
        list.AddMsr("FirstRun", "", "", "", "", ioIn, dtBOOL, "BOOL", 100, etNotSpecified);
    };
    ASSERT_TRUE(compiler.TranslateTree(1, 2, true, true, "")) << ui.LastText();
    ASSERT_EQ(compiler.StoredKeys, (std::vector<std::int32_t>{2}));

    TStringList lines;
    lines.SetText(fb.Implementation);
    EXPECT_EQ(lines[0], "FUNCTION_BLOCK  F");
    EXPECT_EQ(lines[lines.Count() - 1], "END_FUNCTION_BLOCK");
    EXPECT_NE(fb.Implementation.find("\tCASE STATE OF\r\n"), std::string::npos);
    // The body reads back over the variables the unit declares.
    EXPECT_NO_THROW(ReadBack(lines, *DeclaredVariables(lines)));
    Globals().Reset();
}

TEST(STBuild, FunctionBlockWithFormulasIsCompiledAndStored) {
    // The formulas of a PRAP function block, parsed by the build, are written
    // before and after its state machine; its timer is called once, at the end.
    Globals().Reset();
    Globals().ProjectLanguage = Lng_Structured_Text;  // as the host sets it
    TScriptedUserInteraction ui;
    TMemoryCompiler compiler;
    TMemoryMember& fb = RingFunctionBlock(compiler);
    fb.Variables = [](TMsrList& list) {
        AddRingVariables(list, 3, 2);
        list.AddMsr("Count", "", "", "", "", ioLocalStatic, dtINT, "INT", 100, etNotSpecified);
        list.AddMsr("Ratio", "", "", "", "", ioOut, dtREAL, "REAL", 101, etNotSpecified);
        list.AddMsr("Delay", "", "", "", "", ioIn, dtTIME, "TIME", 102, etNotSpecified);
        list.AddMsr("T1", "", "", "", "", ioLocalStatic, dtTON, "TON", 103, etNotSpecified);
    };
    fb.Formulas = {
        {"IF p1 THEN Count := Count + 1; ELSIF p2 THEN Count := 0; END_IF;",
         {"p1", "Count", "Count", "p2", "Count"}},
        {"Ratio := Count / 2; T1(IN := p1, PT := Delay);",
         {"Ratio", "Count", "T1", "p1", "Delay"},
         true},
    };
    // Outputs inside the calls, as the build asks once.
    ui.Answer(mrOk);
    ASSERT_TRUE(compiler.TranslateTree(1, 2, true, true, "")) << ui.LastText();

    TStringList lines;
    lines.SetText(fb.Implementation);
    const std::string& text = fb.Implementation;
    EXPECT_NE(text.find("\tIF p1\r\n\tTHEN Count  :=  Count+INT#1;\r\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\tRatio  :=  INT_TO_REAL(Count/INT#2);\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\tT1(IN:=p1,PT:=Delay);\r\n\r\nEND_FUNCTION_BLOCK"), std::string::npos)
        << text;
    Globals().Reset();
}

using Lines = std::vector<std::string>;

Lines LinesOf(const std::string& text) {
    TStringList lines;
    lines.SetText(text);
    return Lines(lines.begin(), lines.end());
}

// The lines from the first that begins with from up to the first after it
// that begins with to (not included).
Lines Segment(const Lines& lines, const std::string& from, const std::string& to) {
    const auto begins = [](const std::string& prefix) {
        return [prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; };
    };
    const auto first = std::find_if(lines.begin(), lines.end(), begins(from));
    EXPECT_NE(first, lines.end()) << from;
    return Lines(first, std::find_if(first, lines.end(), begins(to)));
}

TEST(STBuild, ResourceWithProgramAndInstance) {
    Globals().Reset();
    Globals().ProjectLanguage = Lng_Structured_Text;  // as the host sets it
    TScriptedUserInteraction ui;
    TMemoryCompiler compiler;
    FillResource(compiler, Lng_Structured_Text);
    ASSERT_TRUE(compiler.TranslateTree(1, 1, true, true, ""))
        << testing::PrintToString(compiler.Texts(flError));
    const Lines resource = LinesOf(compiler.Member(1).Implementation);
    EXPECT_EQ(resource.front(), "RESOURCE R ON ILC350PN  (**)");
    for (const char* line :
         {"TASK Main(INTERVAL := T#20ms, PRIORITY := 5);", "PROGRAM PI WITH Main : P;"})
        EXPECT_NE(std::find(resource.begin(), resource.end(), line), resource.end()) << line;
    const Lines program = LinesOf(compiler.Member(3).Implementation);
    EXPECT_NE(std::find(program.begin(), program.end(), "FBI("), program.end());
    Globals().Reset();
}

// The resource of FillResource in the Phoenix variant with online
// presentation: the link's address and the sender's task answered.
struct TPhoenixResource {
    TPhoenixResource() {
        Globals().Reset();
        Globals().ProjectLanguage = Lng_ST_Phoenix;
        Prompts.Connections = {{"5000", "127.0.0.1"}};
        Prompts.Values["Task for Online Presentation"] = {"100", "15"};
        FillResource(Compiler, Lng_ST_Phoenix);
    }
    ~TPhoenixResource() { Globals().Reset(); }

    TScriptedUserInteraction Ui;
    TScriptedPrompts Prompts;
    TMemoryCompiler Compiler;
};

TEST(STBuild, PhoenixStreamOfOneCycleReadsBackByItsLayout) {
    TPhoenixResource phoenix;
    TMemoryCompiler& compiler = phoenix.Compiler;
    ASSERT_TRUE(compiler.TranslateTree(1, 1, true, false, ""))
        << testing::PrintToString(compiler.Texts(flError));
    // The questions are asked once, in the pre-pass.
    EXPECT_EQ(phoenix.Prompts.Asked.size(), 3u);

    const Lines resource = LinesOf(compiler.Member(1).Implementation);
    const Lines program = LinesOf(compiler.Member(3).Implementation);
    EXPECT_NE(std::find(resource.begin(), resource.end(), "TASK ONLPRS(INTERVAL := 50, PRIORITY := 15);"),
              resource.end());
    const std::string arrayType = Segment(resource, " TONLPRES_ARRAY", "END_TYPE").front();
    const int length = std::stoi(arrayType.substr(arrayType.find("..") + 2));

    // One cycle: the program starts its instances' chain and writes its
    // values, the sender writes the header and the resource's values.
    TOnlPresMachine machine(static_cast<std::size_t>(length) + 1);
    machine.Values = {{"Ok", 1}, {"Count", 0x0102}, {"Level", 0x0A0B}, {"Alarm", 1}};
    machine.Run(Segment(program, "OffSetRsce:=", "FBI("));
    machine.Run(Segment(program, "(*Communication Data", "END_PROGRAM"));
    machine.Run(Segment(resource, "(*Header SEND*)", "IP_CONNECT_Inst("));

    const TDatagramReader reader(machine.Array, TDatagramReader::StructuredText);
    EXPECT_EQ(reader.HeaderWord(0), length);
    std::int32_t end = 0;
    const std::vector<TPlace> resourcePlaces =
        TStreamLayout::Member(reader.DataStart(), {{}, {}, {16, 1}}, end, false);
    EXPECT_EQ(reader.Value(resourcePlaces[0]), 0x0A0B);
    EXPECT_EQ(reader.Value(resourcePlaces[1]), 1);
    TStringList stored;
    stored.SetText(compiler.Member(3).LanguageDefinitions);
    const auto key = [&](const std::string& name) {
        for (const std::string& line : stored)
            if (line.rfind(name + "=", 0) == 0) return std::stoi(line.substr(name.size() + 1));
        return -1;
    };
    EXPECT_EQ(key("FirstByteCount"), end);
    const std::vector<TPlace> programPlaces =
        TStreamLayout::Member(end, {{}, {1}, {16}}, end, false);
    EXPECT_EQ(reader.Value(programPlaces[0]), 1);
    EXPECT_EQ(reader.Value(programPlaces[1]), 0x0102);
    EXPECT_EQ(key("LastByteCount"), end);
    // The instances begin where the header says, right after the programs.
    EXPECT_EQ(reader.InstanceOffset(), end);
    EXPECT_EQ(machine.Values.at("OffSetPgm"), end);
    for (std::int32_t i = 0; i < end; ++i) EXPECT_NE(reader.Byte(i), 0xEE) << "byte " << i;

    // Each unit's stored declaration opens its pou for the project writer;
    // the function block's holds its whole interface.
    const Lines programDeclaration = LinesOf(compiler.Member(3).Declaration);
    const Lines blockDeclaration = LinesOf(compiler.Member(5).Declaration);
    ASSERT_GE(programDeclaration.size(), 3u);
    EXPECT_EQ(programDeclaration[1].rfind("<pou name=\"P\" pouType=\"program\" lastChange=\"", 0),
              0u);
    EXPECT_EQ(programDeclaration[2], "<interface>");
    ASSERT_GE(blockDeclaration.size(), 3u);
    EXPECT_EQ(blockDeclaration[1].rfind("<pou name=\"F\" pouType=\"functionBlock\"", 0), 0u);
    EXPECT_EQ(blockDeclaration.back(), "</interface>");
    EXPECT_NE(compiler.Member(5).Declaration.find("<externalVars retain=\"false\">"),
              std::string::npos);
    // The attachment of the block stands in its body.
    EXPECT_NE(compiler.Member(5).Implementation.find("OffSet := OffSet+"), std::string::npos);
    Globals().Reset();
}

// A Phoenix build saved to file: the Structured Text file and beside it the
// PLCopen XML project, which xmllint reads whatever the comparisons of a
// body and the comments hold, with one pou for each unit of the text.
TEST(STBuild, PhoenixBuildSavesTheTextAndAWellFormedProject) {
    if (!test::XmllintInstalled()) GTEST_SKIP() << "xmllint is not installed";
    TPhoenixResource phoenix;
    TMemoryCompiler& compiler = phoenix.Compiler;
    TMemoryMember& fb = compiler.Member(5);
    fb.Variables = [](TMsrList& list) {
        AddRingVariables(list, 3, 2);
        list.AddMsr("a", "", "", "a<b & c", "", ioIn, dtINT, "INT", 100, etNotSpecified);
        list.AddMsr("b", "", "", "", "", ioIn, dtINT, "INT", 101, etNotSpecified);
        list.AddMsr("c", "", "", "", "", ioIn, dtINT, "INT", 102, etNotSpecified);
        list.AddMsr("d", "", "", "", "", ioIn, dtINT, "INT", 103, etNotSpecified);
        list.AddMsr("Hit", "", "", "\"x\" > 'y'", "", ioOut, dtBOOL, "BOOL", 104,
                    etNotSpecified);
    };
    fb.Formulas = {{"IF a < b AND c > d THEN Hit := TRUE; END_IF;", {"a", "b", "c", "d", "Hit"}}};
    compiler.Member(3).Variables = [](TMsrList& list) {
        list.AddMsr("Ok", "Q0.0", "", "", "", ioAddrOut, dtBOOL, "BOOL", 1, etNotSpecified);
        list.AddMsr("Count", "", "", "", "", ioLocalStatic, dtINT, "INT", 2, etNotSpecified);
        list.AddMsr("Cnt", "", "5", "counter", "", ioLocalStatic, dtINT, "INT", 3,
                    etNotSpecified);
        list.AddMsr("PIn", "", "", "", "", ioIn, dtINT, "INT", 4, etNotSpecified);
    };
    ASSERT_TRUE(compiler.TranslateTree(1, 1, true, false, ""))
        << testing::PrintToString(compiler.Texts(flError));

    // The host sets the processor of the resource, as its language
    // initialisation does.
    Globals().ProcessorType = "ILC350PN,ARM";
    phoenix.Ui.ClearShown();
    test::TTempFolder folder;
    compiler.SetRepository(folder.Path().string());
    compiler.SaveGenerated(1, 0, 1, false, true, {}, "R", false);
    for (const auto& shown : phoenix.Ui.Shown()) ADD_FAILURE() << shown.Text;
    EXPECT_EQ(Globals().ProcessorType, "ILC350PN,ARM");
    const std::filesystem::path text = folder.Path() / "R.ST";
    const std::filesystem::path project = folder.Path() / "R.xml";
    ASSERT_TRUE(std::filesystem::exists(text));
    ASSERT_TRUE(std::filesystem::exists(project));
    EXPECT_EQ(test::XmlWellFormedErrors(project), "");

    std::ifstream in(text, std::ios::binary);
    const Lines st = LinesOf(std::string(std::istreambuf_iterator<char>(in), {}));
    int units = 0;
    std::string condition;
    for (const std::string& line : st) {
        for (const char* head : {"FUNCTION_BLOCK ", "FUNCTION ", "PROGRAM "})
            if (line.rfind(head, 0) == 0) ++units;
        if (condition.empty() && line.find(" AND ") != std::string::npos &&
            line.find('<') != std::string::npos)
            condition = line;
    }
    EXPECT_EQ(units, 3);  // F, P and the sender Send_OnlPres
    EXPECT_EQ(test::XPath(project, "count(//" + test::Tc6("pou") + ")"), std::to_string(units));
    // The condition stands in the block's body as the text file has it.
    ASSERT_FALSE(condition.empty());
    EXPECT_EQ(test::XPath(project, "contains(string(//" + test::Tc6("pou") + "[@name='F']//" +
                                       test::Tc6("body") + "), '" + Trim(condition) + "')"),
              "true")
        << condition;
    // Comments are documented as names are cleaned: what a name cannot hold is dropped.
    EXPECT_EQ(test::XPath(project, "string(//" + test::Tc6("variable") + "[@name='a']//" +
                                       test::Tc6("p") + ")"),
              "ab  c");
    EXPECT_EQ(test::XPath(project, "string(//" + test::Tc6("task") + "[@name='Main']/@interval)"),
              "00:00:00.020");
    EXPECT_EQ(test::XPath(project, "string(//" + test::Tc6("task") + "[@name='Main']/" +
                                       test::Tc6("pouInstance") + "/@name)"),
              "PI:P");
    // The program's interface as its text declares it.
    const std::string program = "//" + test::Tc6("pou") + "[@name='P']//";
    EXPECT_EQ(test::XPath(project, "string(" + program + test::Tc6("variable") +
                                       "[@name='Cnt']//" + test::Tc6("simpleValue") + "/@value)"),
              "5");
    EXPECT_EQ(test::XPath(project, "string(" + program + test::Tc6("inputVars") + "/" +
                                       test::Tc6("variable") + "/@name)"),
              "PIn");
    EXPECT_EQ(test::XPath(project, "string(//" + test::Tc6("resource") + "/@procType)"),
              "ILC350PN");
    EXPECT_EQ(test::XPath(project, "string(//" + test::Tc6("configuration") + "/@plcType)"),
              "ARM");
}

}  // namespace
