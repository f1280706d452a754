// The PLCopen XML project of ST Phoenix: written by save to file from
// stored Structured Text and XML declarations as the Phoenix program entry
// leaves them, and checked with xmllint.

#include "translator/targets/st/plcopen_xml.h"

#include "projectdb/temp_folder.h"
#include "shared/clock.h"
#include "shared/exception.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/string_list.h"
#include "translator/memory_compiler.h"
#include "translator/phoenix_compiler.h"
#include "translator/source_list.h"
#include "translator/targets/st/plcopen_xml_text.h"
#include "translator/targets/st/xml_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace zelk;
using namespace zelk::fixtures;
using zelk::test::Tc6;
using zelk::test::XPath;

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

const char kProcessor[] = "ILC350PN,ARM_L40";

const char kPair[] = "TYPE  \r\nPair:\r\n  STRUCT\r\n   x : INT ;\r\n  END_STRUCT;\r\nEND_TYPE\r\n";

const char kCounter[] =
    "FUNCTION_BLOCK  Counter\r\n"
    "{ DATE & TIME :  04.03.2026 05:06:07 }\r\n"
    "VAR_INPUT\r\n"
    "a : INT;\r\n"
    "END_VAR\r\n"
    "\t\t(* Set of initial state *)\r\n"
    "IF a < b AND c > d THEN\r\n"
    "  x := a <= b & 'q<r';\r\n"
    "END_IF;\r\n"
    "END_FUNCTION_BLOCK\r\n"
    "\r\n";
const char kCounterXml[] =
    "<pou name=\"Counter\" pouType=\"functionBlock\"><interface><inputVars><variable "
    "name=\"a\"><type><INT/></type></variable></inputVars></interface>";

const char kMain[] =
    "PROGRAM  Main  (*main program*)\r\n"
    "VAR\r\n"
    "Cnt : INT := 5; (*a<b & c*)\r\n"
    "Text : STRING[20] := 'Mixed Case'; (*text*)\r\n"
    "Flag : BOOL := true;\r\n"
    "Switch AT %IX0.1 : BOOL; (*switch*)\r\n"
    "Cnt1 : Counter;\r\n"
    "Pt : Pair;\r\n"
    "END_VAR\r\n"
    "VAR_EXTERNAL\r\n"
    "Speed : INT;\r\n"
    "END_VAR\r\n"
    "OffSetRsce:=0;\r\n"
    "Cnt1(a := Cnt);\r\n"
    "IF a < b AND c > d THEN Cnt := Cnt + 1; END_IF;\r\n"
    "END_PROGRAM\r\n";
const char kMainXml[] = "<pou name=\"Main\" pouType=\"program\"><interface>";

const char kResource[] =
    "RESOURCE Res ON ILC350PN  (*the plant*)\r\n"
    "(* DATE & TIME :  04.03.2026 05:06:07 *)\r\n"
    "VAR_GLOBAL\r\n"
    "Lamp AT %QX1.0 : BOOL; (*lamp*)\r\n"
    "Speed : INT := 5; (*speed*)\r\n"
    "END_VAR\r\n"
    "(* Declaration of Tasks *)\r\n"
    "TASK Fast(INTERVAL := 100, PRIORITY := 1);\r\n"
    "TASK Idle(INTERVAL := 0, PRIORITY := 9);\r\n"
    "  (* Call of the Programme Instances *)\r\n"
    "inst  WITH Fast: Main;\r\n"
    "spare  WITH Idle: Main;\r\n"
    "END_RESOURCE\r\n"
    "\r\n";

// The resource text of a Phoenix resource with online presentation.
const char kSenderResource[] =
    "TYPE \r\n"
    " TONLPRES_ARRAY : ARRAY[0..99] OF BYTE;\r\n"
    "END_TYPE\r\n"
    "\r\n"
    "PROGRAM Send_OnlPres\r\n"
    "VAR\r\n"
    "IP_CONNECT_Inst:IP_CONNECT;\r\n"
    "ConnValid:BOOL;\r\n"
    "Count:INT;\r\n"
    "END_VAR\r\n"
    "VAR_EXTERNAL\r\n"
    "ONLPRES_ARRAY:TONLPRES_ARRAY;\r\n"
    "END_VAR\r\n"
    "(*Header SEND*)\r\n"
    "ONLPRES_ARRAY[0]:=100;\r\n"
    "IF ConnValid THEN Count:=Count+1; END_IF;\r\n"
    "IF Count > 1 THEN Count:=0; END_IF;\r\n"
    "END_PROGRAM\r\n"
    "\r\n"
    "RESOURCE Res ON ILC350PN  (**)\r\n"
    "VAR_GLOBAL\r\n"
    "Speed : INT := 5; (*speed*)\r\n"
    "END_VAR\r\n"
    "TASK Fast(INTERVAL := 100, PRIORITY := 1);\r\n"
    "TASK ONLPRS(INTERVAL := 50, PRIORITY := 10);\r\n"
    "inst  WITH Fast: Main;\r\n"
    "Send_OnlPres_Inst WITH ONLPRS: Send_OnlPres;\r\n"
    "END_RESOURCE\r\n"
    "\r\n";

class PhoenixProjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        Globals().Reset();
        Globals().ProjectLanguage = Lng_ST_Phoenix;
        Globals().MakeXML_File = true;
        Globals().ProcessorType = kProcessor;
        Compiler.SetRepository(Folder.Path().string());
    }
    void TearDown() override { Globals().Reset(); }

    // A member with a stored result: its Structured Text and its XML
    // declaration.
    TMemoryMember& Stored(const std::string& name, std::int32_t key, TMemberType type,
                          std::int32_t parent, std::int32_t typeKey, std::int32_t position,
                          const std::string& text = "", const std::string& xml = "") {
        TMemoryMember& member = Compiler.Add(name, key, type, parent, typeKey, position);
        member.Implementation = text;
        member.Declaration = "\r\n" + xml;
        member.CompileDate = 10;
        return member;
    }

    // A resource with the program Main calling an instance of the block
    // Counter, and the structure type Pair.
    void Project(const std::string& resource = kResource, bool structure = true) {
        Stored("Res", 1, etResource, 0, 1, 100, resource).Language = strLanguage[Lng_ST_Phoenix];
        if (structure) Stored("Pair", 2, etTypeStructure, 1, 2, 1, kPair);
        Stored("Counter", 3, etTypePrapFB, 0, 3, 2, kCounter, kCounterXml);
        Stored("Cnt1", 4, etInstanceFB, 5, 3, 3);
        Stored("Main", 5, etTypeProgram, 1, 5, 4, kMain, kMainXml);
        Stored("inst", 6, etInstanceProgram, 1, 5, 5);
    }

    // Saves the resource (or the member root) and gives the project file.
    fs::path Save(std::int32_t root = 1, const std::string& name = "Res") {
        Compiler.SaveGenerated(1, 0, root, false, true, {}, name, false);
        return Folder.Path() / (Compiler.Member(root).Name + ".xml");
    }

    // The file is well-formed and begins with the declaration of its
    // encoding.
    void ExpectWellFormed(const fs::path& file) const {
        EXPECT_EQ(test::XmlWellFormedErrors(file), "");
        EXPECT_EQ(ReadFile(file).rfind(kXmlDeclaration, 0), 0U);
    }

    test::TTempFolder Folder;
    TPhoenixCompiler Compiler;
    TScriptedUserInteraction Boxes;
};

#define REQUIRE_XMLLINT() \
    if (!test::XmllintInstalled()) GTEST_SKIP() << "xmllint is not installed"

// A resource with a program, a function block and a structure type: one
// well-formed project beside the Structured Text file, whatever the
// comments and bodies hold, with the types, POUs, task and variables as
// the texts declare them.
TEST_F(PhoenixProjectTest, ResourceWithProgramAndBlockGivesAWellFormedProject) {
    REQUIRE_XMLLINT();
    const TFixedClock clock({2026, 3, 4, 5, 6, 7});
    Project();
    const fs::path file = Save();
    ASSERT_TRUE(fs::exists(Folder.Path() / "Res.ST"));
    ExpectWellFormed(file);

    const std::string pou = "//" + Tc6("pou");
    const std::string main = "//" + Tc6("pou") + "[@name='Main']";
    const auto variable = [](const std::string& scope, const std::string& name) {
        return scope + "//" + Tc6("variable") + "[@name='" + name + "']";
    };
    const std::string task = "//" + Tc6("task");
    const std::string resource = "//" + Tc6("resource");
    const struct {
        std::string Expression;
        std::string Value;
    } cases[] = {
        {"count(/" + Tc6("project") + ")", "1"},
        {"string(//" + Tc6("fileHeader") + "/@creationDateTime)", "2026-03-04T05:06:07"},
        {"string(//" + Tc6("contentHeader") + "/@name)", "Res"},
        {"count(" + pou + ")", "2"},
        {"count(//" + Tc6("datatypeWorksheet") + ")", "1"},
        {"contains(string(//" + Tc6("datatypeWorksheet") + "), 'Pair:')", "true"},
        {"count(" + pou + "[@name='Counter'][@pouType='functionBlock'])", "1"},
        // The block's body begins at its first section comment.
        {"contains(string(" + pou + "[@name='Counter']//" + Tc6("ST") +
             "), 'IF a < b AND c > d THEN')",
         "true"},
        {"contains(string(" + pou + "[@name='Counter']//" + Tc6("ST") + "), \"a <= b & 'q<r'\")",
         "true"},
        {"contains(string(" + pou + "[@name='Counter']//" + Tc6("ST") + "), 'VAR_INPUT')",
         "false"},
        {"contains(string(" + pou + "[@name='Counter']//" + Tc6("ST") + "), 'END_FUNCTION')",
         "false"},
        {"string(" + pou + "[@name='Counter']//" + Tc6("worksheet") + "/@name)", "Counter"},
        // The program's interface from its text.
        {"string(" + variable(main, "Cnt") + "/" + Tc6("initialValue") + "/" +
             Tc6("simpleValue") + "/@value)",
         "5"},
        {"string(" + variable(main, "Cnt") + "/@group)", "LocalVars"},
        {"normalize-space(string(" + variable(main, "Cnt") + "/" + Tc6("documentation") + "))",
         "ab c"},
        {"string(" + variable(main, "Text") + "/" + Tc6("type") + "/" + Tc6("string") +
             "/@length)",
         "20"},
        {"string(" + variable(main, "Text") + "//" + Tc6("simpleValue") + "/@value)",
         "'Mixed Case'"},
        {"string(" + variable(main, "Flag") + "//" + Tc6("simpleValue") + "/@value)", "TRUE"},
        {"string(" + variable(main, "Pt") + "/" + Tc6("type") + "/" + Tc6("derived") + "/@name)",
         "Pair"},
        {"string(" + main + "//" + Tc6("externalPgVars") + "/" + Tc6("variable") + "/@group)",
         "AddrInput"},
        {"string(" + variable(main, "Switch") + "/@address)", "%IX0.1"},
        {"string(" + main + "//" + Tc6("externalVars") + "/" + Tc6("variable") + "/@name)",
         "Speed"},
        // The body begins at the offset before the first block call.
        {"contains(string(" + main + "//" + Tc6("ST") + "), 'OffSetRsce:=0;')", "true"},
        {"contains(string(" + main + "//" + Tc6("ST") + "), 'Cnt : INT')", "false"},
        {"contains(string(" + main + "//" + Tc6("ST") + "), 'IF a < b AND c > d THEN Cnt')",
         "true"},
        // The resource.
        {"string(//" + Tc6("configuration") + "/@plcType)", "ARM_L40"},
        {"string(" + resource + "/@name)", "Res"},
        {"string(" + resource + "/@procType)", "ILC350PN"},
        {"count(" + task + ")", "1"},
        {"string(" + task + "/@name)", "Fast"},
        {"string(" + task + "/@interval)", "00:00:00.100"},
        {"string(" + task + "/@priority)", "1"},
        {"count(" + task + "/" + Tc6("pouInstance") + ")", "1"},
        {"string(" + task + "/" + Tc6("pouInstance") + "/@name)", "inst:Main"},
        // The instance of a task that runs neither cyclic nor on an event.
        {"string(" + resource + "/" + Tc6("pouInstance") + "/@name)", "spare:Main"},
        {"count(" + resource + "/" + Tc6("globalVars") + ")", "1"},
        {"string(" + variable(resource, "Speed") + "//" + Tc6("simpleValue") + "/@value)", "5"},
        {"string(" + variable(resource, "Lamp") + "/@group)", "AddrOutput"},
        {"string(" + variable(resource, "Lamp") + "/@address)", "%QX1.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(XPath(file, c.Expression), c.Value) << c.Expression;
    EXPECT_TRUE(Boxes.Shown().empty());
    EXPECT_EQ(Globals().ProcessorType, kProcessor);
}

// A processor of no family the vendor's tool imports: the error box, and
// a well-formed file whose configuration and resource name no processor;
// the process-wide processor text stays as it was.
TEST_F(PhoenixProjectTest, RefusedProcessorShowsTheBoxAndKeepsTheFileWellFormed) {
    REQUIRE_XMLLINT();
    for (const char* processor : {"CPU315,ARM", "ILC350PN", ""}) {
        SCOPED_TRACE(processor);
        Globals().ProcessorType = processor;
        Boxes.ClearShown();
        Compiler.Members.clear();
        Project();
        const fs::path file = Save();
        ExpectWellFormed(file);
        ASSERT_EQ(Boxes.Shown().size(), 1U);
        EXPECT_EQ(Boxes.Shown()[0].Text.rfind("The xml file will become wrong, not importable", 0),
                  0U);
        EXPECT_EQ(Boxes.Shown()[0].Kind, mtError);
        EXPECT_EQ(XPath(file, "string(//" + Tc6("resource") + "/@procType)"), "");
        EXPECT_EQ(XPath(file, "string(//" + Tc6("task") + "/@interval)"), "00:00:00.100");
        EXPECT_EQ(Globals().ProcessorType, processor);
    }
}

// The resource with online presentation: its type block goes to the type
// worksheet (and first into the Structured Text file), the program
// Send_OnlPres becomes a POU and the resource's instances follow it.
TEST_F(PhoenixProjectTest, OnlinePresentationResourceIsSplit) {
    REQUIRE_XMLLINT();
    for (bool structure : {false, true}) {
        SCOPED_TRACE(structure ? "after a structure type" : "without a structure type");
        Compiler.Members.clear();
        Project(kSenderResource, structure);
        const fs::path file = Save();
        ExpectWellFormed(file);
        const std::string sender = "//" + Tc6("pou") + "[@name='Send_OnlPres']";
        const std::string worksheet = "string(//" + Tc6("datatypeWorksheet") + ")";
        EXPECT_EQ(XPath(file, "count(//" + Tc6("pou") + ")"), "3");
        EXPECT_EQ(XPath(file, "count(//" + Tc6("datatypeWorksheet") + ")"), "1");
        EXPECT_EQ(XPath(file, "contains(" + worksheet +
                                  ", 'TONLPRES_ARRAY : ARRAY[0..99] OF BYTE;')"),
                  "true");
        EXPECT_EQ(XPath(file, "contains(" + worksheet + ", 'Pair:')"),
                  structure ? "true" : "false");
        EXPECT_EQ(XPath(file, "string(" + sender + "//" + Tc6("externalVars") + "//" +
                                  Tc6("derived") + "/@name)"),
                  "TONLPRES_ARRAY");
        EXPECT_EQ(XPath(file, "count(" + sender + "//" + Tc6("localVars") + "/" +
                                  Tc6("variable") + ")"),
                  "3");
        EXPECT_EQ(XPath(file, "contains(string(" + sender + "//" + Tc6("ST") +
                                  "), 'IF Count > 1 THEN')"),
                  "true");
        EXPECT_EQ(XPath(file, "contains(string(" + sender + "//" + Tc6("ST") +
                                  "), 'ConnValid:BOOL')"),
                  "false");
        EXPECT_EQ(XPath(file, "string(//" + Tc6("task") + "[@name='ONLPRS']/" + Tc6("pouInstance") +
                                  "/@name)"),
                  "Send_OnlPres_Inst:Send_OnlPres");
        EXPECT_EQ(XPath(file, "string(//" + Tc6("task") + "[@name='ONLPRS']/@interval)"),
                  "00:00:00.050");
        // The globals of the resource part.
        EXPECT_EQ(XPath(file, "string(//" + Tc6("globalVars") + "/" + Tc6("variable") + "/@name)"),
                  "Speed");
        EXPECT_EQ(XPath(file, "count(//" + Tc6("instances") + ")"), "1");

        const std::string st = ReadFile(Folder.Path() / "Res.ST");
        // One type block, first in the file when no structure type went
        // before.
        EXPECT_EQ(st.find("END_TYPE"), st.rfind("END_TYPE")) << st;
        if (!structure) {
            EXPECT_EQ(st.rfind("TYPE", 0), 0U) << st;
        }
        EXPECT_TRUE(Holds(st, "TONLPRES_ARRAY : ARRAY[0..99] OF BYTE;")) << st;
        EXPECT_LT(st.find("PROGRAM  Send_OnlPres"), st.find("RESOURCE Res ON")) << st;
    }
}

// Texts that hold markup characters wherever they stand, a program that
// calls nothing and one whose program entry stored no XML declaration:
// the project stays well-formed and keeps the texts.
TEST_F(PhoenixProjectTest, MarkupInEveryTextKeepsTheProjectWellFormed) {
    REQUIRE_XMLLINT();
    Stored("Res", 1, etResource, 0, 1, 100,
           "RESOURCE R&D ON ILC350PN  (*<&>*)\r\n"
           "VAR_GLOBAL\r\n"
           "Msg : STRING[5] := '<&\">'; (* ]]> & <!-- *)\r\n"
           "Odd AT %I\"&1 : BOOL;\r\n"
           "END_VAR\r\n"
           "TASK T<1>(SINGLE := a&b, PRIORITY := 2\"3);\r\n"
           "i\"1  WITH T<1>: Lone&;\r\n"
           "END_RESOURCE\r\n")
        .Language = strLanguage[Lng_ST_Phoenix];
    Stored("Lone&", 5, etTypeProgram, 1, 5, 4,
           "PROGRAM  Lone&  (*calls <nothing>*)\r\n"
           "VAR\r\n"
           "N'x : ARRAY[0..9] OF INT; (*--\x07*)\r\n"
           "END_VAR\r\n"
           "IF N'x[0] < 1 THEN N'x[1] := 2 > 1; END_IF; (* ]]> *)\r\n"
           "END_PROGRAM\r\n");
    Stored("i\"1", 6, etInstanceProgram, 1, 5, 5);
    const fs::path file = Save();
    ExpectWellFormed(file);
    const std::string lone = "//" + Tc6("pou") + "[@name='Lone&']";
    const struct {
        std::string Expression;
        std::string Value;
    } cases[] = {
        {"string(" + lone + "/@pouType)", "program"},
        {"string(" + lone + "//" + Tc6("variable") + "/@name)", "N'x"},
        {"string(" + lone + "//" + Tc6("dimension") + "/@upper)", "9"},
        {"contains(string(" + lone + "//" + Tc6("ST") +
             "), \"IF N'x[0] < 1 THEN N'x[1] := 2 > 1; END_IF; (* ]]> *)\")",
         "true"},
        {"contains(string(" + lone + "//" + Tc6("ST") + "), 'END_VAR')", "false"},
        {"string(//" + Tc6("resource") + "/@name)", "R&D"},
        {"string(//" + Tc6("task") + "/@name)", "T<1>"},
        {"string(//" + Tc6("task") + "/@single)", "a&b"},
        {"string(//" + Tc6("task") + "/" + Tc6("pouInstance") + "/@name)", "i\"1:Lone&"},
        {"string(//" + Tc6("variable") + "[@name='Msg']//" + Tc6("simpleValue") + "/@value)",
         "'<&\">'"},
        {"string(//" + Tc6("variable") + "[@name='Odd']/@address)", "%I\"&1"},
    };
    for (const auto& c : cases) EXPECT_EQ(XPath(file, c.Expression), c.Value) << c.Expression;
}

// What the texts declare reaches the project whole: a function's body is
// everything after its last END_VAR line (a name or comment holding END_VAR
// is no such line); a STRING value holding "(*", ";" or an escaped quote
// stays the value; a program's inputs and outputs are part of its
// interface; a typed literal of the variable's type is its value.
TEST_F(PhoenixProjectTest, DeclarationsAndBodiesReachTheProjectWhole) {
    REQUIRE_XMLLINT();
    Stored("Res", 1, etResource, 0, 1, 100, kResource).Language = strLanguage[Lng_ST_Phoenix];
    Stored("Scale", 2, etFunction, 0, 2, 1,
           "FUNCTION Scale : INT\r\n"
           "VAR_INPUT\r\n"
           "SEND_VARIANT : INT; (* no END_VAR here *)\r\n"
           "END_VAR\r\n"
           "\t\t(* The pre calculation list *)\r\n"
           "Scale := SEND_VARIANT + 1;\r\n"
           "END_FUNCTION\r\n",
           "<pou name=\"Scale\" pouType=\"function\"><interface><returnType><INT/></returnType>"
           "</interface>");
    Stored("Main", 5, etTypeProgram, 1, 5, 4,
           "PROGRAM  Main\r\n"
           "VAR_INPUT\r\n"
           "PIn : INT;\r\n"
           "END_VAR\r\n"
           "VAR_OUTPUT\r\n"
           "POut : BOOL := FALSE;\r\n"
           "END_VAR\r\n"
           "VAR\r\n"
           "Cnt : INT := INT#5;\r\n"
           "Txt : STRING := 'Mix (*c*) d; e'; (*text*)\r\n"
           "Msg : STRING := 'it$'s'; (**)\r\n"
           "END_VAR\r\n"
           "Cnt := Scale(SEND_VARIANT := PIn);\r\n"
           "END_PROGRAM\r\n",
           kMainXml);
    Stored("inst", 6, etInstanceProgram, 1, 5, 5);
    Compiler.Add("Scale", 7, etCallFunction, 5, 2, 6);
    const fs::path file = Save();
    ExpectWellFormed(file);
    const std::string pou = "//" + Tc6("pou");
    const auto value = [&](const std::string& name) {
        return XPath(file, "string(" + pou + "[@name='Main']//" + Tc6("variable") + "[@name='" +
                               name + "']//" + Tc6("simpleValue") + "/@value)");
    };
    const struct {
        std::string Expression;
        std::string Value;
    } cases[] = {
        {"contains(string(" + pou + "[@name='Scale']//" + Tc6("ST") +
             "), 'Scale := SEND_VARIANT + 1;')",
         "true"},
        {"string(" + pou + "[@name='Main']//" + Tc6("inputVars") + "/" + Tc6("variable") +
             "/@name)",
         "PIn"},
        {"string(" + pou + "[@name='Main']//" + Tc6("outputVars") + "/" + Tc6("variable") +
             "/@group)",
         "OutputVars"},
        {"count(" + pou + "[@name='Main']//" + Tc6("variable") + "/" + Tc6("documentation") + ")",
         "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(XPath(file, c.Expression), c.Value) << c.Expression;
    EXPECT_EQ(value("Cnt"), "5");
    EXPECT_EQ(value("POut"), "FALSE");
    EXPECT_EQ(value("Txt"), "'Mix (*c*) d; e'");
    EXPECT_EQ(value("Msg"), "'it$'s'");
}

// A save below a program type has no resource: the project's instances are
// an empty configuration list.
TEST_F(PhoenixProjectTest, WithoutResourceTheProjectHasNoInstances) {
    REQUIRE_XMLLINT();
    Project();
    const fs::path file = Save(5);
    ExpectWellFormed(file);
    EXPECT_TRUE(Holds(ReadFile(file), "<instances><configurations /></instances>"));
    EXPECT_EQ(XPath(file, "count(//" + Tc6("pou") + ")"), "2");
}

// The document as the writer collects it, member by member.
class PhoenixXmlWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Globals().Reset();
        Globals().ProcessorType = kProcessor;
    }
    void TearDown() override { Globals().Reset(); }

    void Write(const std::string& text, const std::string& xml = "") {
        Implementation.Add(text);
        Declaration.Add(xml);
        WriteXML_PhoenixContact(Sources, "0.0", "Res", Implementation.Count() - 1, Implementation,
                                Declaration, Pous, TypeName, InstanceName, Instances);
    }
    int IndexOf(const std::string& item) const { return Pous.IndexOf(item); }

    TSourceList Sources;
    TStringList Implementation, Declaration, Pous;
    std::string TypeName, InstanceName, Instances;
};

// Structure types that come first open the type worksheet and merge into
// one type block; the first POU closes it.
TEST_F(PhoenixXmlWriterTest, FirstStructureTypesFillTheWorksheet) {
    Write("TYPE  \r\nPair : INT;\r\nEND_TYPE\r\n");
    Write("TYPE  \r\nLess : BOOL; (* a<b *)\r\nEND_TYPE\r\n");
    Write(kCounter, kCounterXml);
    ASSERT_GE(IndexOf("<types><dataTypes>"), 2);
    EXPECT_EQ(Pous[IndexOf("<types><dataTypes>") + 1].rfind("<datatypeWorksheet>", 0), 0U);
    EXPECT_EQ(Pous[IndexOf("<types><dataTypes>") + 2],
              "TYPE  <br/>Pair : INT;<br/>Less : BOOL; (* a&lt;b *)<br/>END_TYPE<br/>");
    EXPECT_EQ(IndexOf("</div></html></datatypeWorksheet>"), IndexOf("<types><dataTypes>") + 3);
    EXPECT_EQ(IndexOf("</dataTypes><pous>"), IndexOf("<types><dataTypes>") + 4);
    EXPECT_EQ(Pous[IndexOf("</dataTypes><pous>") + 1], kCounterXml);
    EXPECT_EQ(IndexOf("<types><dataTypes />"), -1);
}

// Without a type first: an empty data-type list, then the POUs; a type
// that follows a POU opens the worksheet before them.
TEST_F(PhoenixXmlWriterTest, TypeAfterAPouGoesBeforeThePous) {
    Write(kCounter, kCounterXml);
    EXPECT_EQ(IndexOf("<pous>"), IndexOf("<types><dataTypes />") + 1);
    Write(kPair);
    EXPECT_EQ(IndexOf("<types><dataTypes />"), -1);
    EXPECT_EQ(IndexOf("<pous>"), -1);
    const int types = IndexOf("<types><dataTypes>");
    ASSERT_GE(types, 0);
    EXPECT_EQ(Pous[types + 2].rfind("TYPE  <br/>Pair:", 0), 0U);
    EXPECT_EQ(IndexOf("</div></html></datatypeWorksheet>"), types + 3);
    EXPECT_EQ(IndexOf("</dataTypes><pous>"), types + 4);
    EXPECT_EQ(Pous[types + 5], kCounterXml);
}

// Every markup character of a body line is escaped, not only the first
// comparison; empty lines stay empty, the others end with a break.
TEST_F(PhoenixXmlWriterTest, BodyLinesAreEscapedWhole) {
    const struct {
        const char* Line;
        const char* Written;
    } cases[] = {
        {"IF a <= b THEN", "IF a &lt;= b THEN<br/>"},
        {"IF a < b AND c > d THEN", "IF a &lt; b AND c &gt; d THEN<br/>"},
        {"x := a <> b AND b < c;", "x := a &lt;&gt; b AND b &lt; c;<br/>"},
        {"s := 'x&y<z>';", "s := &apos;x&amp;y&lt;z&gt;&apos;;<br/>"},
        {"", ""},
    };
    std::string text = "FUNCTION_BLOCK  Fb\r\nVAR\r\nx : BOOL;\r\nEND_VAR\r\n";
    for (const auto& c : cases) text += std::string(c.Line) + "\r\n";
    text += "END_FUNCTION_BLOCK\r\n";
    Write(text, "<pou name=\"Fb\" pouType=\"functionBlock\">");
    TStringList body;
    body.SetText(Pous[Pous.Count() - 1]);
    ASSERT_EQ(body.Count(), static_cast<int>(std::size(cases)) + 4) << Pous[Pous.Count() - 1];
    EXPECT_EQ(body[0].rfind("<body><ST><worksheet name=\"Fb\">", 0), 0U);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        EXPECT_EQ(body[i + 1], cases[i].Written);
    EXPECT_EQ(body[body.Count() - 3], "</p></html></worksheet></ST></body>");
    EXPECT_EQ(body[body.Count() - 1], "</pou>");
}

}  // namespace
