// The language definitions text: keys per member kind, the processor entry
// of a resource with its language question, the placeholder of a new
// resource, sections added on their first key, the numbers a type gives
// its instances, and the language page per language and kind.

#include "projectui/language_definitions.h"

#include "shared/interaction/scripted_user_interaction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

using TStrings = std::vector<std::string>;

// The lists are compared as whole vectors, so the order of the keys counts as well as their
// presence. A key added to a kind needs its expected place here for each language that has it.
TEST(LanguageDefinitions, KeysPerMemberKindAndLanguage) {
    struct Case {
        TMemberType Kind;
        TLanguage Language;
        TStrings Keys;
    };
    // The pairs are chosen so that one kind appears under several languages: an FB type has
    // FBNumber in S7-400 but SubRoutNumber and VarAddress in S7-200, and a task loses OBNumber
    // when the language is Cpp. The last row expects an empty list rather than an error.
    const Case cases[] = {
        {etResource, Lng_S7_300, {"Processor", "DBNumber", "LengthOfStream"}},
        {etResource, Lng_S7_200, {"Processor", "DBNumber"}},
        {etResource, Lng_ST_BuR, {"Processor"}},
        {etTypePrapFB, Lng_S7_400, {"FBNumber", "Prap FB (Type)"}},
        {etTypePrapFB, Lng_S7_200, {"SubRoutNumber", "VarAddress", "Prap FB (Type)"}},
        {etTypeProgram, Lng_S7_300, {"FBNumber", "FCNumber", "Program (Type)"}},
        {etTypeSystemFB, Lng_S7_300,
         {"SFCNumber", "FCSyNumber", "FBSyNumber", "System FB (Type)"}},
        {etTask, Lng_S7_300, {"OBNumber", "PRIORITY", "INTERVAL", "SINGLE"}},
        {etTask, Lng_Cpp, {"PRIORITY", "INTERVAL", "SINGLE"}},
        {etInstanceFB, Lng_ST_Phoenix, {"FB_Inst_Task"}},
        {etInstanceFB, Lng_S7_200, {"SubRoutNumber"}},
        {etInstanceProgram, Lng_Structured_Text, {"PROG_INST_Task", "FB_INST"}},
        {etTypeStructure, Lng_S7_300,
         {"UDTNumber", "ARRAY", "STRING", "STRUCTURE (TYPE)", "ENUMERATION"}},
        {etCallFunction, Lng_S7_400, {"TIME_S5Time"}},
        {etResource, Lng_Instruction_List, {}},
    };
    for (const Case& c : cases) {
        // Both name tables are indexed by the enum values, so a new enumerator needs its text at
        // the same position or the trace names the wrong case.
        SCOPED_TRACE(std::string(strMemberType[c.Kind]) + " / " + strLanguage[c.Language]);
        EXPECT_EQ(LanguageDefinitionKeys(c.Kind, c.Language), c.Keys);
    }
}

// A processor of another family leads to a question, and only mrYes changes the language. The
// typed processor is stored whatever the answer, with its blanks removed: "CPU 314C-2 DP" becomes
// CPU314C-2DP.
TEST(LanguageDefinitions, AProcessorEntryOffersTheLanguageOfItsFamily) {
    struct Case {
        std::string Field;
        TLanguage Language;
        TModalResult Answer;
        std::string Question;  // empty: none asked
        TLanguage Result;
        // After an accepted change the field falls back to the placeholder although the typed
        // processor is stored. After mrNo, or without a question, it keeps the typed text with its
        // blanks; an empty entry shows the placeholder too.
        std::string ShownField;
        // The section is that of the resulting language: CPU 224 XP typed under Structured Text
        // lands in [S7_2], not in the section of the old language. S7-300 and S7-400 share [S7],
        // so there the answer makes no difference to the text.
        std::string Stored;
    };
    const Case cases[] = {
        {"CPU 314C-2 DP", Lng_S7_400, mrYes,
         "Should the language change\n\rfrom  S7-400  to  S7-300?", Lng_S7_300,
         "PROCESSOR zero", "[S7]\r\nProcessor=CPU314C-2DP\r\n\r\n"},
        {"CPU 314C-2 DP", Lng_S7_400, mrNo,
         "Should the language change\n\rfrom  S7-400  to  S7-300?", Lng_S7_400,
         "CPU 314C-2 DP", "[S7]\r\nProcessor=CPU314C-2DP\r\n\r\n"},
        {"CPU 412-2", Lng_S7_400, mrYes, "", Lng_S7_400, "CPU 412-2",
         "[S7]\r\nProcessor=CPU412-2\r\n\r\n"},
        {"CPU 224 XP", Lng_Structured_Text, mrYes,
         "Should the language change\n\rfrom  IEC 61131-3 Structured Text to  S7-200?\n\r"
         "(S7-200 not yet completely implemented.)",
         Lng_S7_200, "PROCESSOR zero", "[S7_2]\r\nProcessor=CPU224XP\r\n\r\n"},
        {"ilc 390 PN", Lng_Structured_Text, mrYes,
         "Should the language change\n\rfrom  IEC 61131-3 Structured Text to  "
         "IEC 61131-3 ST: PhoenixContact?",
         Lng_ST_Phoenix, "PROCESSOR zero", "[ST-Phoenix]\r\nProcessor=ilc390PN\r\n\r\n"},
        {"CPU 315", Lng_S7_300, mrYes, "", Lng_S7_300, "CPU 315",
         "[S7]\r\nProcessor=CPU315\r\n\r\n"},
        {"", Lng_Cpp, mrYes, "", Lng_Cpp, "PROCESSOR zero", "[Cpp]\r\nProcessor=\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Field + " in " + strLanguage[c.Language]);
        // The ui is not passed to AcceptProcessorEntry, yet its boxes are read from it below, so
        // it has to be alive before the call.
        TScriptedUserInteraction ui;
        // An answer is queued in every case, also where no question is expected; it then simply
        // stays unused.
        ui.Answer(c.Answer);
        const auto definitions = ReadLanguageDefinitions("");
        const TProcessorEntry entry = AcceptProcessorEntry(*definitions, c.Field, c.Language);
        // For an empty Question this relies on LastText being empty as long as no box was shown.
        EXPECT_EQ(ui.LastText(), c.Question);
        EXPECT_EQ(entry.Language, c.Result);
        EXPECT_EQ(entry.LanguageChanged, c.Result != c.Language);
        EXPECT_EQ(entry.Field, c.ShownField);
        // Each case starts from empty definitions, so the comparison covers the whole text,
        // including the CRLF line ends and the blank line that closes a section.
        EXPECT_EQ(LanguageDefinitionsText(*definitions), c.Stored);
    }
}

// The part after the comma is the PLC type. "ILC 390 PN," has the comma but nothing behind it and
// is warned of; with ARL_M_40 behind it no box appears.
TEST(LanguageDefinitions, APhoenixProcessorWithoutItsPlcTypeIsWarnedOf) {
    for (const auto& [field, warned] :
         std::vector<std::pair<std::string, bool>>{{"ILC 390 PN,", true},
                                                   {"ILC 390 PN,ARL_M_40", false}}) {
        SCOPED_TRACE(field);
        TScriptedUserInteraction ui;
        // The definitions and the entry are both Phoenix, so no language question can add to the
        // number of boxes counted below.
        const auto definitions = ReadLanguageDefinitions("[ST-Phoenix]\r\nProcessor=x\r\n");
        AcceptProcessorEntry(*definitions, field, Lng_ST_Phoenix);
        ASSERT_EQ(ui.Shown().size(), warned ? 1u : 0u);
        if (warned)
            EXPECT_EQ(ui.LastText(), "Please type in the associated PLC type, ARL_M_40 for "
                                     "processor ILC 390 PN, for example.");
    }
}

// Reading and writing differ when a processor is missing: InitResourceDefinitions stores the
// placeholder, while ResourceProcessorField only shows it.
TEST(LanguageDefinitions, ANewResourceGetsThePlaceholderAndSectionsComeOnTheirFirstKey) {
    // Without definitions: the placeholder, stored without its blank.
    const auto fresh = ReadLanguageDefinitions("");
    EXPECT_TRUE(InitResourceDefinitions(*fresh, Lng_S7_300));
    EXPECT_EQ(LanguageDefinitionsText(*fresh), "[S7]\r\nProcessor=PROCESSRORzero\r\n\r\n");
    EXPECT_EQ(ResourceProcessorField(*fresh, Lng_S7_300), "PROCESSRORzero");
    // There is no Cpp section in the text, so the field shows the placeholder with its blank. The
    // line before reads the stored entry, which has lost the blank.
    EXPECT_EQ(ResourceProcessorField(*fresh, Lng_Cpp), "PROCESSROR zero");

    // With definitions nothing is written; another language's section is
    // appended on its first key, after the ones there.
    const auto text = "[ST]\r\nFB_Inst_Task=Fast\r\n\r\n";
    const auto existing = ReadLanguageDefinitions(text);
    // The result tells whether anything was written. One entry in any section is enough to hold
    // the placeholder back, even if the section of the asked language is missing.
    EXPECT_FALSE(InitResourceDefinitions(*existing, Lng_S7_300));
    EXPECT_EQ(LanguageDefinitionsText(*existing), text);
    TScriptedUserInteraction ui;
    AcceptProcessorEntry(*existing, "CPU 315-2 DP", Lng_S7_300);
    EXPECT_EQ(LanguageDefinitionsText(*existing),
              "[ST]\r\nFB_Inst_Task=Fast\r\n\r\n[S7]\r\nProcessor=CPU315-2DP\r\n\r\n");
    // The value was entered for S7-300 and is found for S7-400 because both languages read the
    // [S7] section.
    EXPECT_EQ(ProcessorOf(*existing, Lng_S7_400), "CPU315-2DP");
    EXPECT_EQ(ProcessorOf(*existing, Lng_ST_BuR), "");

    const auto options = ReadLanguageDefinitions("[Debugger]\r\nAddress Place Holder=on\r\n");
    EXPECT_TRUE(AddressPlaceHolderOf(*options));
    EXPECT_FALSE(AddressPlaceHolderOf(*ReadLanguageDefinitions("")));
}

TEST(LanguageDefinitions, InstancesReadTheirTypesNumbersByKey) {
    // Other sections hold the same keys first; three-digit numbers are read
    // whole.
    const auto type = ReadLanguageDefinitions(
        "[ST]\r\nFBNumber=7\r\nSubRoutNumber=5\r\n\r\n"
        "[S7_2]\r\nVarAddress=VB100\r\nSubRoutNumber=127\r\n\r\n"
        "[S7]\r\nFBNumber=105 \r\n\r\n");
    // The search is bound to the [S7_2] section: the 5 in [ST] comes earlier in the text and must
    // not be returned. The key is also the second one in its section, so it is found by name, not
    // by position.
    EXPECT_EQ(TypeSubRoutNumber(*type), "127");
    // The blank behind 105 is dropped, and the 7 of the [ST] section is passed over.
    EXPECT_EQ(TypeFBNumber(*type, "S7"), "105");
    EXPECT_EQ(TypeFBNumber(*type, "Cpp"), "");
    // The key exists, but only in [S7]; without an [S7_2] section the result is empty.
    EXPECT_EQ(TypeSubRoutNumber(*ReadLanguageDefinitions("[S7]\r\nSubRoutNumber=3\r\n")), "");
}

// One text holds numbers for many kinds, so each case also shows which key the page picks and that
// the others are left out.
TEST(LanguageDefinitions, TheLanguagePagePerLanguageAndKind) {
    const auto definitions = ReadLanguageDefinitions(
        "[S7]\r\nFBNumber=12\r\nFCNumber=40\r\nDBNumber=3\r\nOBNumber=35\r\nPRIORITY=11\r\n"
        "UDTNumber=8\r\nFCSyNumber=20\r\nFBSyNumber=21\r\n\r\n"
        "[S7_2]\r\nSubRoutNumber=100\r\nVarAddress=VB200\r\n\r\n");
    const auto fcOnly = ReadLanguageDefinitions("[S7]\r\nFCNumber=40\r\n");
    using TFields = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        TLanguage Language;
        TMemberType Kind;
        // These are plain pointers into the objects created above, which must stay alive until the
        // loop has run.
        const TMappedIniFile* Definitions;
        // Only the program instance needs the definitions of its type. With a type that has an
        // FCNumber it gets no page, even if an FBNumber stands beside it.
        const TMappedIniFile* Type;
        // The chosen structure kind decides whether there is a page: STRUCTURE (TYPE) shows the
        // UDT number, ARRAY gives an empty page although UDTNumber=8 is present.
        std::string Choice;
        std::string Name;
        std::string Caption;
        TFields Fields;
        std::string Label;
        std::string Item;
    };
    const Case cases[] = {
        {Lng_S7_200, etTypeProgram, definitions.get(), nullptr, "", "SubRoutine", "Subroutine",
         {{"SubRoutNo", "100"}, {"MaxVariable", "VB200"}}, "", ""},
        {Lng_S7_300, etTypePrapFB, definitions.get(), nullptr, "", "FB/FC Settings",
         "Function Block", {{"edFBNumber", "12"}}, "FBNumber", ""},
        // Both numbers: the FB wins; only an FC number: the FC.
        {Lng_S7_400, etTypeProgram, definitions.get(), nullptr, "", "FB/FC Settings",
         "FB/FC Settings", {{"edFBNumber", "12"}}, "FB Number", "FB"},
        {Lng_S7_400, etTypeProgram, fcOnly.get(), nullptr, "", "FB/FC Settings",
         "FB/FC Settings", {{"edFBNumber", "40"}}, "FC Number", "FC"},
        // The later system block key with a value wins.
        {Lng_S7_300, etTypeSystemFB, definitions.get(), nullptr, "", "SFC/SFB", "SystFB",
         {{"edSFCNumber", "21"}}, "", "ifSystFB"},
        {Lng_S7_300, etTypeStructure, definitions.get(), nullptr, "STRUCTURE (TYPE)",
         "UDT Settings", "UDT Settings", {{"edUDTNumber", "8"}}, "", ""},
        {Lng_S7_300, etTypeStructure, definitions.get(), nullptr, "ARRAY", "", "", {}, "", ""},
        {Lng_S7_300, etFunction, definitions.get(), nullptr, "", "FC Settings", "Function",
         {{"edFCNumber", "40"}}, "", ""},
        {Lng_S7_300, etResource, definitions.get(), nullptr, "", "DB Settings", "DB Settings",
         {{"edDBNumber", "3"}}, "", ""},
        {Lng_S7_300, etInstanceProgram, definitions.get(), definitions.get(), "", "", "", {},
         "", ""},
        {Lng_S7_300, etTask, definitions.get(), nullptr, "", "OB Settings", "OB Settings",
         {{"edOBNumber", "35"}, {"cboTASKS", "11"}}, "", ""},
        {Lng_Structured_Text, etTask, definitions.get(), nullptr, "", "", "", {}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strMemberType[c.Kind]) + " / " + strLanguage[c.Language]);
        const TLanguagePage page =
            LanguagePage(c.Language, c.Kind, *c.Definitions, c.Type, c.Choice);
        EXPECT_EQ(page.Name, c.Name);
        EXPECT_EQ(page.Caption, c.Caption);
        EXPECT_EQ(page.Fields, c.Fields);
        EXPECT_EQ(page.Label, c.Label);
        EXPECT_EQ(page.CheckedItem, c.Item);
    }
    // A program instance whose type is no FC has its data block.
    EXPECT_EQ(LanguagePage(Lng_S7_300, etInstanceProgram, *definitions,
                           ReadLanguageDefinitions("[S7]\r\nFBNumber=1\r\n").get())
                  .Name,
              "DB Settings");

    // Both the label and the stored keys decide. The label "FC Number" gives FCNumber when only
    // that key is stored, but FBNumber when the FB number exists as well; any change to the label
    // texts therefore affects where a number is written.
    EXPECT_EQ(FBNumberFieldKey(*fcOnly, "FC Number"), "FCNumber");
    EXPECT_EQ(FBNumberFieldKey(*fcOnly, "FBNumber"), "FBNumber");
    EXPECT_EQ(FBNumberFieldKey(*definitions, "FC Number"), "FBNumber");
}

}  // namespace
}  // namespace zelk
