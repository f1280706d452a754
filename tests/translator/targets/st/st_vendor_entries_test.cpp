// The Phoenix and B&R program entries: the PLCopen XML interface of function
// blocks and functions (checked with xmllint, as the engineering tool reads
// it), the resource line of both variants, and the byte range of a function
// block translated on its own. (The B&R variant's calls: st_statements_test.)

#include "translator/targets/st/st_vendor_entries.h"

#include "shared/exception.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"
#include "statemachine/instances.h"
#include "statemachine/msr_list.h"
#include "statemachine/operand.h"
#include "translator/targets/st/plcopen_xml_text.h"
#include "translator/targets/st/st_fixture.h"
#include "translator/targets/st/st_resource_fixture.h"
#include "translator/targets/st/xml_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

using Lines = std::vector<std::string>;

// The static result means xmllint is probed for once per test process. The tests that feed
// declarations to it call this first and skip when it is absent.
bool HaveXmllint() {
    static const bool have = test::XmllintInstalled();
    return have;
}

// The declaration lines of a unit as a document of their own: the pou the
// project writer closes, inside a root element.
class TXmlFragment {
public:
    // Writes the file completely before the constructor returns: the stream is a local, so leaving
    // the body flushes and closes it, and xmllint can then open FPath from another process.
    explicit TXmlFragment(const TStringList& declaration) {
        // The counter separates fragments of one process, the process id separates test binaries
        // running in parallel over the same temporary directory.
        static int number = 0;
        FPath = std::filesystem::temp_directory_path() /
                ("zelk_vendor_" + std::to_string(::getpid()) + "_" + std::to_string(++number) +
                 ".xml");
        std::ofstream out(FPath, std::ios::binary);
        // A function block's or function's declaration opens its pou but stops at the closing
        // interface tag, so the closing pou tag is supplied here. A declaration that closed its
        // own pou would make the document malformed.
        out << kXmlDeclaration << "\r\n<root>\r\n"
            << declaration.Text() << "</pou>\r\n</root>\r\n";
    }
    // The object owns the file, so the XPath queries of a test have to run while the fragment is
    // alive.
    ~TXmlFragment() { std::filesystem::remove(FPath); }

    // An empty error text counts as success. The caller's string is overwritten on each call and
    // then serves as the failure message.
    bool WellFormed(std::string& errors) const {
        errors = test::XmlWellFormedErrors(FPath);
        return errors.empty();
    }
    // The text of an XPath expression over the document.
    std::string XPath(const std::string& expression) const {
        return test::XPath(FPath, expression);
    }

private:
    std::filesystem::path FPath;
};

// The entry receives pointers into the member's list, graph and relation, so the member must
// outlive it. noOnline chooses at creation whether online presentation is left out, and the tests
// pass the same value to TranslatePrAP.
std::unique_ptr<TProgramEntry_PhoenixContactST> PhoenixEntry(TSTMember& member, bool noOnline) {
    return TProgramEntry::Create<TProgramEntry_PhoenixContactST>(
        member.Msr.MemberType, &member.Msr, &member.Graph, nullptr, &member.Relation, 1, "1.0",
        nullptr, noOnline);
}

// The ring function block with variables whose names, comments and values
// the XML must carry safely.
void AddAwkwardVariables(TSTMember& member) {
    // The less-than sign and the ampersand would break the XML if copied raw, so they appear in
    // comments here and in a variable name below.
    member.Add("Cnt", ioLocalStatic, dtINT, "5", "a<b & c");
    // The initial value comes without quotes and holds an apostrophe. It has to leave as a quoted
    // literal with the apostrophe escaped by a dollar sign, while Greeting below arrives quoted
    // and must not be quoted twice.
    member.Msr.AddMsr("Msg", "", "it's", "text \"quoted\"", "", ioLocalStatic, dtString,
                      "STRING[20]", 40, etNotSpecified);
    member.Add("Greeting", ioLocalStatic, dtString, "'Hello World'");
    // The bounds and the element type exist just in the type text: ARRAY[0..9] OF INT must be
    // taken apart into a dimension with upper bound 9 and a base type INT.
    member.Msr.AddMsr("Table", "", "", "", "", ioLocalStatic, dtArray, "ARRAY[0..9] OF INT", 41,
                      etNotSpecified);
    member.Msr.AddMsr("Point", "", "", "a<b & c", "", ioLocalStatic, dtStruct, "TPoint", 42,
                      etInstanceStructure);
    // A timer has no elementary type element in the interface; it is expected as a derived type
    // named TON.
    member.Add("Delay", ioLocalStatic, dtTON, "", "the timer");
    member.Add("a<b & c", ioIn, dtBOOL);
    member.Add("Mode", ioInAndOut, dtINT);
}

TEST(PhoenixInterface, FunctionBlockFragmentIsWellFormedAndTyped) {
    if (!HaveXmllint()) GTEST_SKIP() << "xmllint is not installed";
    TSTMember member;
    AddAwkwardVariables(member);
    Globals().ProjectLanguage = Lng_ST_Phoenix;
    // With noOnline set, the block needs no stream array, which is why the cases below expect no
    // externalVars. The byte range test passes false and finds ONLPRES_ARRAY there.
    auto entry = PhoenixEntry(member, true);
    entry->Compile();
    entry->TranslatePrAP(true);

    const TStringList& declaration = *entry->Declaration;
    EXPECT_EQ(declaration[0],
              "<pou name=\"Ring\" pouType=\"functionBlock\" lastChange=\"2024-03-05T07:08:09\">");
    EXPECT_EQ(declaration[1], "<interface>");
    EXPECT_EQ(declaration[declaration.Count() - 1], "</interface>");
    EXPECT_EQ((*entry->Implementation)[0], "FUNCTION_BLOCK  Ring");

    const TXmlFragment xml(declaration);
    std::string errors;
    ASSERT_TRUE(xml.WellFormed(errors)) << errors << declaration.Text();
    // Each expression yields text, so counts are compared as strings too. A path that matches
    // nothing yields an empty string and fails against its expected value. The five output
    // variables belong to the ring fixture itself, since AddAwkwardVariables adds no output.
    struct Case {
        const char* expression;
        const char* value;
    } cases[] = {
        {"string(//localVars/variable[@name='Cnt']/initialValue/simpleValue/@value)", "5"},
        {"string(//localVars/variable[@name='Msg']/type/string/@length)", "20"},
        // A STRING's initial value as its literal, whether it came as one or not.
        {"string(//variable[@name='Msg']/initialValue/simpleValue/@value)", "'it$'s'"},
        {"string(//variable[@name='Greeting']/initialValue/simpleValue/@value)", "'Hello World'"},
        {"string(//variable[@name='Table']/type/array/dimension/@upper)", "9"},
        {"name(//variable[@name='Table']/type/array/baseType/*)", "INT"},
        {"string(//variable[@name='Delay']/type/derived/@name)", "TON"},
        {"string(//variable[@name='Point']/type/derived/@name)", "TPoint"},
        // A structure instance's comment is not cleaned of characters.
        {"normalize-space(//variable[@name='Point']/documentation)", "a<b & c"},
        {"string(//inputVars/variable[@name='a<b & c']/@group)", "InputVars"},
        {"string(//inOutVars/variable[@name='Mode']/@group)", "InOutVars"},
        {"count(//outputVars/variable)", "5"},
        {"count(//externalVars)", "0"},
        {"count(//variable[contains(@name, '.')])", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xml.XPath(c.expression), c.value) << c.expression << "\n" << declaration.Text();
    // No type became an element named after its text.
    EXPECT_EQ(declaration.Text().find("<STRING"), std::string::npos);
    EXPECT_EQ(declaration.Text().find("<ARRAY"), std::string::npos);
}

TEST(PhoenixInterface, FunctionFragmentIsWellFormedAndTyped) {
    if (!HaveXmllint()) GTEST_SKIP() << "xmllint is not installed";
    TScriptedUserInteraction ui;
    TFixedClock clock{{2024, 3, 5, 7, 8, 9}};
    // The settings are shared by the whole process. The test resets them before use and again at
    // its end, so that the Phoenix language does not leak into the next test.
    Globals().Reset();
    Globals().ProjectLanguage = Lng_ST_Phoenix;
    TMsrList msr("Scale", "", etFunction, "scales", false, false, false);
    // An output bearing the function's own name is its result. Its type REAL becomes the
    // returnType element, and the variable itself must not be listed again.
    msr.AddMsr("Scale", "", "", "", "", ioOut, dtREAL, "REAL", 1, etNotSpecified);
    msr.AddMsr("a<b & c", "", "", "x > y", "", ioIn, dtINT, "INT", 2, etNotSpecified);
    // The length stands in round brackets here and in square ones in the function block test; both
    // spellings must end up as the length attribute, here 8.
    msr.AddMsr("Name", "", "", "", "", ioIn, dtString, "STRING(8)", 3, etNotSpecified);
    msr.AddMsr("Tmp", "", "", "a<b & c", "", ioLocalStatic, dtINT, "INT", 4, etNotSpecified);
    // A function has no sequence graph, instances or relation to hand over, so those pointers are
    // null and TranslateFunction is called without a preceding Compile.
    auto entry = TProgramEntry::Create<TProgramEntry_PhoenixContactST>(
        etFunction, &msr, nullptr, nullptr, nullptr, -1, "1.0", nullptr, true);
    entry->TranslateFunction(true);

    const TStringList& declaration = *entry->Declaration;
    EXPECT_EQ(declaration[0],
              "<pou name=\"Scale\" pouType=\"function\" lastChange=\"2024-03-05T07:08:09\">");
    EXPECT_EQ(declaration[1], "<interface><returnType><REAL/></returnType>");
    const TXmlFragment xml(declaration);
    std::string errors;
    ASSERT_TRUE(xml.WellFormed(errors)) << errors << declaration.Text();
    EXPECT_EQ(xml.XPath("string(//inputVars/variable[1]/@name)"), "a<b & c");
    EXPECT_EQ(xml.XPath("string(//inputVars/variable[@name='Name']/type/string/@length)"), "8");
    EXPECT_EQ(xml.XPath("string(//localVars/variable/@name)"), "Tmp");
    // The result is the return type, not a variable; the local group comes
    // first.
    EXPECT_EQ(xml.XPath("count(//variable[@name='Scale'])"), "0");
    // The first child of the interface is returnType, so the second is the first group of
    // variables.
    EXPECT_EQ(xml.XPath("name(//interface/*[2])"), "localVars");
    EXPECT_TRUE(ui.Shown().empty()) << ui.LastText();
    Globals().Reset();
}

TEST(PhoenixInterface, ProgramHeadOpensThePouBeforeItsStructuredText) {
    TScriptedUserInteraction ui;
    TFixedClock clock{{2024, 3, 5, 7, 8, 9}};
    Globals().Reset();
    Globals().ProjectLanguage = Lng_ST_Phoenix;
    // The ampersand shows which output escapes: the XML head must carry P&amp;Q, the Structured
    // Text head the plain P&Q.
    TMsrList msr("P&Q", "", etTypeProgram, "", false, false, false);
    msr.AddMsr("Count", "", "", "", "", ioLocalStatic, dtINT, "INT", 1, etNotSpecified);
    TInstancesDict instances;
    TProgramEntry_PhoenixContactST entry(etTypeProgram, &msr, &instances, "1.0", nullptr);
    entry.TranslateTypeProgram(true);
    // For a program the declaration ends with the interface still open, so the two lines are
    // compared directly. TXmlFragment closes just the pou and could not make a well-formed
    // document of them.
    EXPECT_EQ(entry.Declaration->Lines(),
              (Lines{"<pou name=\"P&amp;Q\" pouType=\"program\" "
                     "lastChange=\"2024-03-05T07:08:09\">",
                     "<interface>"}));
    EXPECT_EQ((*entry.Implementation)[0], "PROGRAM  P&Q  (**)");
    EXPECT_EQ(entry.FormatDeclarationFileName("/out/R"), "/out/R.xml");
    Globals().Reset();
}

// A function block with online presentation translated on its own takes its
// byte range from its last translation within the resource; without one it
// warns and starts at byte 0.
TEST(PhoenixInterface, FunctionBlockByteRangeOfASingleTranslation) {
    if (!HaveXmllint()) GTEST_SKIP() << "xmllint is not installed";
    struct Case {
        bool stored;   // a range stored by an earlier translation
        bool changed;  // the block's length differs from the stored range
        const char* box;  // the start of the box shown, empty for none
    } cases[] = {
        {false, false, "You are translating the FB member Ring as a single one"},
        {true, false, ""},
        {true, true, "Did you change the FB Ring?"},
    };
    // Negative until the first case has measured the block. The later cases build their stored
    // range and their expectations from it, so the case without a stored range has to stay first.
    std::int32_t length = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        TSTMember member;
        member.Add("Level", ioLocalStatic, dtINT);
        Globals().ProjectLanguage = Lng_ST_Phoenix;
        // The stored end is the byte after the block. An unchanged block gets 40 to 40 + length;
        // the changed one gets 40 to 41, a single byte, which the INT Level alone already exceeds.
        if (c.stored) {
            member.Msr.LanguageDefinitions->WriteString("ST-Phoenix", "FirstByteCount", "40");
            member.Msr.LanguageDefinitions->WriteString(
                "ST-Phoenix", "LastByteCount", std::to_string(c.changed ? 41 : 40 + length));
        }
        auto entry = PhoenixEntry(member, false);
        entry->Compile();
        entry->TranslatePrAP(false);

        const std::string shown = member.UI.LastText();
        // Searching backwards from position 0 can match just at the start, so this tests that the
        // box begins with the text. The null character of an empty box text selects the other
        // branch, where no box may appear.
        if (*c.box)
            EXPECT_EQ(shown.rfind(c.box, 0), 0u) << shown;
        else
            EXPECT_TRUE(member.UI.Shown().empty()) << shown;
        TMappedIniFile& definitions = *member.Msr.LanguageDefinitions;
        const std::int32_t first = definitions.ReadInteger("ST-Phoenix", "FirstByteCount", 0);
        const std::int32_t last = definitions.ReadInteger("ST-Phoenix", "LastByteCount", -1);
        // The first case starts at byte 0, so its end is the length. Words are aligned to even
        // bytes, and 40 is even like 0, so the padding and therefore the length hold for the later
        // cases as well.
        if (length < 0) {
            EXPECT_EQ(first, 0);
            length = last;
            EXPECT_GT(length, 0);
        } else {
            // Both stored cases keep the start 40. The end is written anew from the real length,
            // so the wrong 41 of the changed case must be gone afterwards.
            EXPECT_EQ(first, 40);
            EXPECT_EQ(last, 40 + length);
        }
        const TStringList& implementation = *entry->Implementation;
        EXPECT_NE(implementation.IndexOf("(*Communication Data of Online Presentation*)"), -1);
        EXPECT_EQ(implementation[implementation.Count() - 1], "END_FUNCTION_BLOCK");

        const TXmlFragment xml(*entry->Declaration);
        std::string errors;
        ASSERT_TRUE(xml.WellFormed(errors)) << errors;
        EXPECT_EQ(xml.XPath("string(//externalVars/variable[@name='ONLPRES_ARRAY']/type/"
                            "derived/@name)"),
                  "TONLPRES_ARRAY");
        // This group name is spelled with a blank, unlike InputVars and InOutVars, and the
        // comparison is exact.
        EXPECT_EQ(xml.XPath("string(//variable[@name='ByteIndex']/@group)"), "Local Static");
        EXPECT_EQ(xml.XPath("name(//inOutVars/variable[@name='OffSet']/type/*)"), "INT");
    }
}

// The working variables of the attachment are declared in the interface
// also when the list's last variable is no local one (a foreign function
// block's last variable is its generated in-out OffSet).
TEST(PhoenixInterface, ForeignFunctionBlockDeclaresTheWorkingVariables) {
    if (!HaveXmllint()) GTEST_SKIP() << "xmllint is not installed";
    TScriptedUserInteraction ui;
    TFixedClock clock{{2024, 3, 5, 7, 8, 9}};
    Globals().Reset();
    Globals().ProjectLanguage = Lng_ST_Phoenix;
    // The shared stream counter stands at 30 when the block is translated, and that is the start
    // the test expects to find recorded at the end.
    Globals().ByteCount = 30;
    TMsrList msr("Valve", "", etTypeForeignFB, "", false, false, false);
    msr.AddMsr("Open", "", "", "", "", ioIn, dtBOOL, "BOOL", 1, etNotSpecified);
    msr.AddMsr("Flow", "", "", "", "", ioOut, dtINT, "INT", 2, etNotSpecified);
    auto entry = TProgramEntry::Create<TProgramEntry_PhoenixContactST>(
        etTypeForeignFB, &msr, nullptr, nullptr, nullptr, -1, "1.0", nullptr, false);
    entry->TranslateFunction(false);
    // Makes sure the situation under test exists: translation has appended OffSet, an in-out,
    // behind the variables added above. If the last variable were a local one, the checks below
    // would prove nothing about this case.
    ASSERT_EQ(msr.GetMsr(msr.Count() - 1)->Name, "OffSet");

    const TXmlFragment xml(*entry->Declaration);
    std::string errors;
    ASSERT_TRUE(xml.WellFormed(errors)) << errors;
    // Every variable the attachment declared for itself is in the interface.
    const std::string marker = "(*automatically inserted*)";
    int declared = 0;
    // The Structured Text serves as the list of what to expect. From a line such as
    // OnlPres16BitChange:WORD; with the marker, the name before the colon is taken and looked up
    // in the XML. ONLPRES_ARRAY carries the marker too but is an external, so it is passed over.
    for (const std::string& line : entry->Implementation->Lines()) {
        const std::size_t colon = line.find(':');
        if (line.find(marker) == std::string::npos || colon == std::string::npos ||
            line.rfind("ONLPRES_ARRAY", 0) == 0)
            continue;
        ++declared;
        const std::string name = line.substr(0, colon);
        // Exactly one is required, so a variable declared twice in the interface fails as well as
        // a forgotten one.
        EXPECT_EQ(xml.XPath("count(//localVars/variable[@name='" + name + "'])"), "1") << name;
    }
    // Keeps the loop from passing without having compared anything, for instance if the marker
    // text changed.
    EXPECT_GE(declared, 2);
    EXPECT_EQ(msr.LanguageDefinitions->ReadString("ST-Phoenix", "FirstByteCount", ""), "30");
    Globals().Reset();
}

// The name is cut at the first comma and then loses its blanks, inner ones included, while a
// hyphen stays: " ILC 390 PN 2TX-IB , ARM Cortex" gives ILC390PN2TX-IB.
TEST(PhoenixResource, ProcessorLineIsTheFirstFieldWithoutBlanks) {
    struct Case {
        const char* processor;
        const char* line;  // null: refused
    } cases[] = {
        {"ILC 350 PN, x", "RESOURCE Plant ON ILC350PN  (*the plant*)"},
        {" ILC 390 PN 2TX-IB , ARM Cortex", "RESOURCE Plant ON ILC390PN2TX-IB  (*the plant*)"},
        // Only a processor name can stand behind ON.
        {"ILC 350; END_RESOURCE", nullptr},
        {"ILC (*350*)", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.processor);
        // The plain ST section names another processor on purpose. PLC1 must not turn up in the
        // line, nor be used as a fallback when the Phoenix entry is empty, which has to throw.
        TSTResource resource(Lng_ST_Phoenix,
                             std::string("[ST]\r\nProcessor=PLC1\r\n[ST-Phoenix]\r\nProcessor=") +
                                 c.processor + "\r\n");
        TProgramEntry_PhoenixContactST entry(etResource, &resource.Msr, &resource.Instances, "1.0",
                                             nullptr);
        if (!c.line) {
            EXPECT_THROW(entry.WriteImplementationRes(), Exception);
            continue;
        }
        entry.WriteImplementationRes();
        EXPECT_EQ((*entry.Implementation)[0], c.line);
        EXPECT_EQ((*entry.Implementation)[1], "(* DATE & TIME :  05.03.2024 07:08:09 *)");
    }
}

TEST(BernUndRainResource, ReadsThePhoenixProcessorAndSendsNothing) {
    TScriptedUserInteraction ui;
    TSTResource resource(Lng_ST_BuR,
                         "[ST]\r\nProcessor=PLC1\r\n[ST-Phoenix]\r\nProcessor=X20 CP 1484, "
                         "ARM\r\n");
    // The task's properties are stored under the ST-BuR section, whereas the processor is read
    // from the ST-Phoenix one; the test covers both lookups in one resource.
    const std::int32_t task = resource.Task("Fast", "ST-BuR", "INTERVAL=T#10ms\r\nPRIORITY=3\r\n");
    resource.Instance("PI", "P", etInstanceProgram, task);
    // In the Phoenix variant an INT static of the resource would be written into the stream. Here
    // it gives the translation a value that it must leave out.
    resource.Var("Level", dtINT, ioLocalStatic);
    TProgramEntry_BernUndRain_ST entry(etResource, &resource.Msr, &resource.Instances, "1.0",
                                       nullptr);
    // Online presentation is not switched off by the caller, so the absence of the send call and
    // of the array comes from the variant itself.
    bool noOnline = false;
    entry.TranslateResource(noOnline);
    const Lines& lines = entry.Implementation->Lines();
    EXPECT_EQ(lines[0], "RESOURCE Plant ON X20CP1484  (*the plant*)");
    // The task line is searched for in the whole text because its position is not part of the
    // check, unlike the resource line, which must come first.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "TASK Fast(INTERVAL := T#10ms, PRIORITY := 3);"),
              lines.end());
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("Send_OnlPres"), std::string::npos) << line;
        EXPECT_EQ(line.find("ONLPRES"), std::string::npos) << line;
    }
    // This variant must also leave the request for an XML file unset once the resource is
    // translated.
    EXPECT_FALSE(Globals().MakeXML_File);
    EXPECT_TRUE(ui.Shown().empty()) << ui.LastText();
}

}  // namespace
