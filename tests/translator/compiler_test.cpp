// The build driver: the walk in build order with and without the online
// presentation, its questions, the message sink and cancel, the reports of
// failures and the break path, the stream length, and the language switch.

#include "translator/compiler.h"

#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "translator/language_switch.h"
#include "translator/source_list.h"
#include "translator/translator_windows.h"

#include "translator/memory_compiler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

using Texts = std::vector<std::string>;

const char kAllSections[] = "[S7]\r\nNumber=1\r\n[ST]\r\nNumber=1\r\n[ST-Phoenix]\r\nNumber=1\r\n";

// Keys of the members of the test resource.
enum : std::int32_t { kRes = 1, kProgInst = 2, kProg = 3, kFBInst = 4, kFB = 5, kCall = 6, kFC = 7 };

// A resource R with one program instance of the program type P, which
// calls an instance of the PRAP function-block type F (a ring of three
// operations) and the function FC. Build order: F, FBI, FC, Call, P, PI, R;
// translated: F, FC, P, R.
void AddResource(TMemoryCompiler& compiler, TLanguage language) {
    TMemoryMember& resource = compiler.Add("R", kRes, etResource, 0, kRes, 0);
    resource.Description = "The resource";
    resource.Language = strLanguage[language];
    resource.LanguageDefinitions = kAllSections;
    compiler.Add("PI", kProgInst, etInstanceProgram, kRes, kProg, 1);
    compiler.Add("P", kProg, etTypeProgram, kRes, kProg, 2).LanguageDefinitions = kAllSections;
    compiler.Add("FBI", kFBInst, etInstanceFB, kProg, kFB, 3);
    TMemoryMember& fb = compiler.Add("F", kFB, etTypePrapFB, 0, kFB, 4);
    fb.LanguageDefinitions = kAllSections;
    fb.Script = RingScript(3, 2);
    fb.Variables = [](TMsrList& list) { AddRingVariables(list, 3, 2); };
    compiler.Add("Call", kCall, etCallFunction, kProg, kFC, 5);
    TMemoryMember& fc = compiler.Add("FC", kFC, etFunction, 0, kFC, 6);
    fc.LanguageDefinitions = kAllSections;
    fc.Variables = [](TMsrList& list) {
        list.AddMsr("In1", "", "", "", "", ioIn, dtBOOL, "BOOL", 1, etNotSpecified);
        list.AddMsr("In2", "", "", "", "", ioIn, dtBOOL, "BOOL", 2, etNotSpecified);
        list.AddMsr("Out", "", "", "", "", ioOut, dtBOOL, "BOOL", 3, etNotSpecified);
    };
    fc.Formulas = {{"Out := In1 AND In2;", {"Out", "In1", "In2"}}};
}

// A compiler of its own over the test resource in the language, with its
// own scripted answers: one case of a table.
struct TFreshBuild {
    explicit TFreshBuild(TLanguage language) {
        Globals().Reset();
        Globals().ProjectLanguage = language;
        AddResource(Compiler, language);
    }
    TScriptedUserInteraction UI;
    TMemoryCompiler Compiler;
};

class CompilerTest : public ::testing::Test {
protected:
    void SetUp() override { Globals().Reset(); }
    void TearDown() override { Globals().Reset(); }

    // A resource of the language, built from its root.
    bool Build(TLanguage language, bool noOnline, std::int32_t root = kRes) {
        Globals().ProjectLanguage = language;
        AddResource(Compiler, language);
        return Compiler.TranslateTree(kRes, root, true, noOnline, "Mode");
    }
    Texts Errors() const { return Compiler.Texts(flError); }
    // The texts of the boxes shown, in order.
    Texts Boxes() const {
        Texts texts;
        for (const auto& box : UI.Shown()) texts.push_back(box.Text);
        return texts;
    }
    // The build ended through the break path, once, and left no lock.
    void ExpectBroken() const {
        EXPECT_EQ(Compiler.Breaks, 1);
        EXPECT_EQ(Compiler.Dones, 0);
        EXPECT_FALSE(Compiler.Locked);
        EXPECT_EQ(Compiler.BuilderForm().Progress().State(), bsBroken);
    }

    TScriptedUserInteraction UI;
    TMemoryCompiler Compiler;
};

const Texts kCompiling = {"Compiling  F", "Compiling  FC", "Compiling  P", "Compiling  R"};
const Texts kCompilingOnline = {"Compiling inclusive Online Presentation:  F",
                                "Compiling inclusive Online Presentation:  FC",
                                "Compiling inclusive Online Presentation:  P",
                                "Compiling inclusive Online Presentation:  R"};

// ---------------------------------------------------------------- the walk

TEST_F(CompilerTest, NoOnlineAsksNothingAndCompilesEveryMemberInBuildOrder) {
    ASSERT_TRUE(Build(Lng_S7_300, true)) << testing::PrintToString(Errors());

    EXPECT_TRUE(UI.Shown().empty()) << UI.LastText();
    EXPECT_EQ(Compiler.Texts(flInfo), kCompiling);
    EXPECT_EQ(Compiler.StoredKeys, (std::vector<std::int32_t>{kFB, kFC, kProg, kRes}));
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(Compiler.Starts, 1);
    EXPECT_EQ(Compiler.Dones, 1);
    EXPECT_EQ(Compiler.Breaks, 0);
    EXPECT_FALSE(Compiler.Locked);
    EXPECT_EQ(Compiler.BuilderForm().Progress().State(), bsDone);
    EXPECT_EQ(Compiler.SourceList().Count(), 0);
    EXPECT_EQ(Compiler.ProjectCaption(), "The resource");

    // Each member's lines as its program entry wrote them, the declaration
    // under the variable list text.
    const TMemoryMember& fb = Compiler.Member(kFB);
    EXPECT_NE(fb.Declaration.find("FUNCTION_BLOCK F"), std::string::npos);
    EXPECT_EQ(fb.Declaration.rfind("\"variables count: ", 0), 0U) << fb.Declaration;
    EXPECT_NE(fb.Implementation.find("Z03:\tUN st_Mfz_003"), std::string::npos) << fb.Implementation;
    EXPECT_NE(Compiler.Member(kFC).Implementation.find("Out := In1 AND In2"), std::string::npos);
    EXPECT_EQ(Compiler.Member(kProg).Implementation, "PROGRAM P\r\n");
    EXPECT_EQ(Compiler.Member(kRes).Implementation, "RESOURCE R\r\n");
    EXPECT_EQ(Compiler.Member(kFBInst).Stored, 0);
}

// A database side that stores only the list form gets the texts the
// build hands on whole, byte for byte (STEP 7 through the echo entry, C
// through its writer).
class TListStoringCompiler : public TMemoryCompiler {
protected:
    void SetCodeTexts(std::int32_t ID, std::string Implementation,
                      std::string Declaration) override {
        TCompiler::SetCodeTexts(ID, std::move(Implementation), std::move(Declaration));
    }
};

TEST(CompilerStore, TheListFormStoresTheWholeTextsByteForByte) {
    for (const TLanguage language : {Lng_S7_300, Lng_C}) {
        SCOPED_TRACE(strLanguage[language]);
        TMemoryCompiler whole;
        TListStoringCompiler lists;
        for (TMemoryCompiler* compiler : {&whole, static_cast<TMemoryCompiler*>(&lists)}) {
            Globals().Reset();
            Globals().ProjectLanguage = language;
            AddResource(*compiler, language);
            for (const auto& member : compiler->Members)
                if (!member->LanguageDefinitions.empty())
                    member->LanguageDefinitions += "[C]\r\nNumber=1\r\n";
            // A comment with a comma, a quote and a line break.
            compiler->Member(kFC).Variables = [](TMsrList& list) {
                list.AddMsr("In1", "", "", "one, \"two\"\r\nthree", "", ioIn, dtBOOL, "BOOL", 1,
                            etNotSpecified);
                list.AddMsr("In2", "", "", "", "", ioIn, dtBOOL, "BOOL", 2, etNotSpecified);
                list.AddMsr("Out", "", "", "", "", ioOut, dtBOOL, "BOOL", 3, etNotSpecified);
                list.AddMsr("FC", "", "", "", "", ioOut, dtBOOL, "BOOL", 4, etNotSpecified);
            };
            ASSERT_TRUE(compiler->TranslateTree(kRes, kRes, true, true, ""))
                << testing::PrintToString(compiler->Texts(flError));
        }
        for (const std::int32_t key : {kFB, kFC, kProg, kRes}) {
            EXPECT_EQ(lists.Member(key).Implementation, whole.Member(key).Implementation);
            EXPECT_EQ(lists.Member(key).Declaration, whole.Member(key).Declaration);
            EXPECT_EQ(lists.Member(key).Stored, 1);
        }
        EXPECT_NE(whole.Member(kFC).Declaration.find("\"\"one, \"\"\"\"two\"\"\"\"  three\"\","),
                  std::string::npos)
            << whole.Member(kFC).Declaration;
    }
    Globals().Reset();
}

TEST_F(CompilerTest, OnlinePresentationRunsThePrePassAndReportsTheStreamLength) {
    UI.Answer(mrOk);   // the pre-compiler
    UI.Answer(mrYes);  // PROFINET with UDP
    ASSERT_TRUE(Build(Lng_S7_300, false)) << testing::PrintToString(Errors());

    Texts info = Compiler.Texts(flInfo);
    ASSERT_EQ(info.size(), 5U);
    EXPECT_EQ(info.back(), "Length of stream: 1450 Bytes");
    info.pop_back();
    EXPECT_EQ(info, kCompilingOnline);
    // The pre-pass: resource, program type, FB type, the resource's EXIT
    // call (which stores nothing); then the main pass.
    EXPECT_EQ(Compiler.StoredKeys,
              (std::vector<std::int32_t>{kRes, kProg, kFB, kFB, kFC, kProg, kRes}));
    // The link is asked once for the whole build.
    ASSERT_EQ(UI.Shown().size(), 2U);
    EXPECT_EQ(UI.Shown()[0].HelpContext, 331);
    EXPECT_EQ(UI.Shown()[1].Text.rfind("The current Language: S7-300\n\rallowes two", 0), 0U);
    // Nothing was counted: the default length is not stored.
    EXPECT_EQ(Compiler.Member(kRes).LanguageDefinitions.find("LengthOfStream"),
              std::string::npos);
    // The pre-pass marked the program type as the first with stream data.
    EXPECT_NE(Compiler.Member(kProg).LanguageDefinitions.find("OnlPresCode=YES_1"),
              std::string::npos);
}

TEST_F(CompilerTest, RefusingTheOnlinePresentation) {
    struct Case {
        TModalResult second;
        bool built;
    } cases[] = {{mrOk, true}, {mrNo, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.built ? "Cancel, OK" : "Cancel, No");
        TFreshBuild build(Lng_S7_300);
        TScriptedUserInteraction& ui = build.UI;
        TMemoryCompiler& compiler = build.Compiler;
        ui.Answer(mrCancel);
        ui.Answer(c.second);
        EXPECT_EQ(compiler.TranslateTree(kRes, kRes, true, false, ""), c.built);

        ASSERT_EQ(ui.Shown().size(), 2U);  // no link question without online presentation
        EXPECT_EQ(ui.Shown()[1].Text,
                  "Do you intend to translate \n\rwithout online presentation then click "
                  "OK,\n\rotherwise no translation will occur.");
        EXPECT_FALSE(compiler.Locked);
        if (c.built) {
            EXPECT_EQ(compiler.Texts(flInfo), kCompiling);
            EXPECT_EQ(compiler.Texts(flError), Texts{});
        } else {
            EXPECT_EQ(compiler.Texts(flInfo), Texts{});
            EXPECT_EQ(compiler.Texts(flError),
                      Texts{"Exception Raised: Termination by User"});
            EXPECT_TRUE(compiler.StoredKeys.empty());
            EXPECT_EQ(compiler.Breaks, 1);
        }
    }
}

TEST_F(CompilerTest, ASingleMemberRunsNoPrePassButCountsAsOnline) {
    ASSERT_TRUE(Build(Lng_S7_300, false, kFC)) << testing::PrintToString(Errors());
    EXPECT_EQ(Compiler.Texts(flInfo),
              (Texts{"Compiling inclusive Online Presentation:  FC", "Length of stream: 0 Bytes"}));
    // No pre-compiler question; the link is asked at the member.
    ASSERT_EQ(UI.Shown().size(), 1U);
    EXPECT_EQ(UI.Shown()[0].Text.rfind("The current Language: ", 0), 0U);
}

// The questions of a language are asked at most once per build and their
// answers do not outlive it.
TEST_F(CompilerTest, LanguageQuestionsOncePerBuild) {
    struct Case {
        TLanguage language;
        int boxes;
        std::int32_t outputStyle;
    } cases[] = {{Lng_Structured_Text, 1, 2}, {Lng_ST_Phoenix, 0, 2}, {Lng_S7_300, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(strLanguage[c.language]);
        TFreshBuild build(c.language);
        TScriptedUserInteraction& ui = build.UI;
        TMemoryCompiler& compiler = build.Compiler;
        std::int32_t seen = -1;
        compiler.OnCompilerMessages = [&seen](TProjectMsgFlags kind, const std::string&, void*) {
            if (kind == flInfo) seen = Globals().AusgangInParamList;
        };
        ui.Answer(mrYes);
        ASSERT_TRUE(compiler.TranslateTree(kRes, kRes, true, true, ""));
        EXPECT_EQ(static_cast<int>(ui.Shown().size()), c.boxes);
        if (c.boxes == 1) {
            EXPECT_EQ(ui.Shown()[0].HelpContext, 252);
        }
        EXPECT_EQ(seen, c.outputStyle);
        EXPECT_EQ(Globals().AusgangInParamList, 0);
    }
}

// A function without a section of the language is skipped on the S7
// targets and translated on the others.
TEST_F(CompilerTest, FunctionWithoutLanguageSection) {
    for (TLanguage language : {Lng_S7_300, Lng_Structured_Text}) {
        SCOPED_TRACE(strLanguage[language]);
        TFreshBuild build(language);
        TMemoryCompiler& compiler = build.Compiler;
        compiler.Member(kFC).LanguageDefinitions.clear();
        ASSERT_TRUE(compiler.TranslateTree(kRes, kRes, true, true, ""));
        EXPECT_EQ(compiler.Member(kFC).Stored, language == Lng_S7_300 ? 0 : 1);
        EXPECT_TRUE(compiler.Texts(flError).empty());
    }
}

// ---------------------------------------------------------------- failures

TEST_F(CompilerTest, ParseErrorReportsTheFormulaAndStopsTheBuild) {
    Globals().ProjectLanguage = Lng_S7_300;
    AddResource(Compiler, Lng_S7_300);
    Compiler.Member(kFC).Formulas = {{"Out := In1 AND ) In2;", {"Out", "In1", "In2"}}};
    EXPECT_FALSE(Compiler.TranslateTree(kRes, kRes, true, true, ""));

    const Texts errors = Errors();
    ASSERT_EQ(errors.size(), 6U) << testing::PrintToString(errors);
    EXPECT_EQ(errors[0].rfind("parse exception raised: \"", 0), 0U);
    EXPECT_EQ(errors[1], "Out := In1 AND ");
    EXPECT_EQ(errors[2], "!!!! token found: \")\"!!!!!");
    EXPECT_EQ(errors[3], " In2;");
    EXPECT_EQ(errors[4], "End of parse exception");
    EXPECT_EQ(errors[5].rfind("Exception Raised: ", 0), 0U);
    EXPECT_EQ(Compiler.BuilderForm().Progress().ErrorCount(), 6);
    // F was built before FC; nothing after FC.
    EXPECT_EQ(Compiler.StoredKeys, std::vector<std::int32_t>{kFB});
    EXPECT_EQ(Compiler.Texts(flInfo), (Texts{"Compiling  F", "Compiling  FC"}));
    ExpectBroken();
    // The build's state does not outlive it.
    EXPECT_EQ(Globals().InValueList, nullptr);
    EXPECT_EQ(Globals().FB_FC_DB_Test, nullptr);
    EXPECT_FALSE(Globals().TaskDataDone);
}

// Cancel is seen at the next message: the member being built and all after
// it are not stored, and the cancel is reported once, by the build.
TEST_F(CompilerTest, CancelEndsTheBuildAtTheNextMessage) {
    bool pressed = false;
    UI.OnProcessMessages = [&] {
        if (!pressed && !Compiler.StoredKeys.empty()) {
            pressed = true;
            Compiler.BuilderForm().btnCancelClick();
        }
    };
    EXPECT_FALSE(Build(Lng_S7_300, true));
    EXPECT_EQ(Errors(), Texts{"Exception Raised: Termination by User"});
    EXPECT_EQ(Compiler.StoredKeys, std::vector<std::int32_t>{kFB});
    EXPECT_FALSE(Compiler.IsCanceling());
    ExpectBroken();
}

// Whatever fails, the build ends through the break path, says so, and gives
// false; an exception outside the Exception family passes on after it.
TEST_F(CompilerTest, EveryFailureEndsThroughTheBreakPath) {
    struct Case {
        const char* name;
        std::int32_t root;
        std::function<void(TMemoryCompiler&)> spoil;
        Texts errors;
    } cases[] = {
        {"root not in the tree", 99, [](TMemoryCompiler&) {},
         {"Exception Raised: The root member (key 99) of the build is not in the source list"}},
        {"no section of the language", kRes,
         [](TMemoryCompiler& c) { c.Member(kFB).LanguageDefinitions = "[C]\r\nNumber=1\r\n"; },
         {"Exception Raised: The MEMBER \"F\" makes trouble:It does exist in project tree but "
          "not registered by OK CLICK in MEMBER DIALOG with the present language \"S7\". in "
          "Member \"F\"",
          "Exception Raised: The MEMBER \"F\" makes trouble:It does exist in project tree but "
          "not registered by OK CLICK in MEMBER DIALOG with the present language \"S7\"."}},
        {"net check not passed", kRes,
         [](TMemoryCompiler& c) {
             std::string& script = c.Member(kFB).Script;
             script.replace(script.find("Value = True"), 12, "Value = False");
         },
         {"Exception Raised: The PRAP \"F\" probably contains any mistake, please fix it "
          "(\"Check Graph\" helps?) and afterwards use \"Save Graph\" in Member \"F\"",
          "Exception Raised: The PRAP \"F\" probably contains any mistake, please fix it "
          "(\"Check Graph\" helps?) and afterwards use \"Save Graph\""}},
        {"no launch operation", kRes,
         [](TMemoryCompiler& c) { c.Member(kFB).Script = "[NetCheck]\r\nValue = True\r\n"; },
         {"Exception Raised: No Launch Operation found! in Member \"F\"",
          "Exception Raised: No Launch Operation found!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFreshBuild build(Lng_S7_300);
        TMemoryCompiler& compiler = build.Compiler;
        c.spoil(compiler);
        EXPECT_FALSE(compiler.TranslateTree(kRes, c.root, true, true, ""));
        EXPECT_EQ(compiler.Texts(flError), c.errors);
        EXPECT_EQ(compiler.Breaks, 1);
        EXPECT_FALSE(compiler.Locked);
        EXPECT_TRUE(compiler.StoredKeys.empty());
    }

    AddResource(Compiler, Lng_S7_300);
    Compiler.Member(kFC).Variables = [](TMsrList&) { throw std::logic_error("not an Exception"); };
    EXPECT_THROW(Compiler.TranslateTree(kRes, kRes, true, true, ""), std::logic_error);
    ExpectBroken();
}

// ---------------------------------------------------------------- stream length

// The stream is never longer than the 1460 bytes allowed; a data length
// that cannot fit stops the build.
TEST_F(CompilerTest, StreamLengthStaysWithinTheAllowedLength) {
    struct Case {
        std::int32_t bytes;
        std::int32_t config;  // as the resource writer settles it
        std::int32_t expected;  // 0: the build stops
    } cases[] = {
        {0, 0, 1450},    {1000, 0, 1100}, {1400, 0, 1460}, {1450, 0, 1460}, {1451, 0, 1460},
        {1460, 0, 1460}, {2000, 0, 0},    {1461, 0, 0},    {5, 0, 6},       {15, 0, 16},
        {1454, 21, 1460}, {1455, 23, 0},  {1455, 22, 1460},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bytes << " bytes, configuration " << c.config);
        TFreshBuild build(Lng_S7_300);
        TScriptedUserInteraction& ui = build.UI;
        TMemoryCompiler& compiler = build.Compiler;
        compiler.Member(kProg).LanguageDefinitions +=
            "[Echo]\r\nStreamBytes=" + std::to_string(c.bytes) + "\r\n";
        compiler.Member(kRes).LanguageDefinitions +=
            "[Echo]\r\nSoftwareConfig=" + std::to_string(c.config) + "\r\n";
        ui.Answer(mrOk);
        ui.Answer(mrYes);
        const bool built = compiler.TranslateTree(kRes, kRes, true, false, "");
        EXPECT_EQ(built, c.expected != 0);
        if (built) {
            EXPECT_EQ(Globals().NumberOfBytesInStream, c.expected);
            EXPECT_EQ(compiler.Texts(flInfo).back(),
                      "Length of stream: " + std::to_string(c.expected) + " Bytes");
        } else {
            const std::string length = std::to_string(c.bytes + (c.config == 23 ? 6 : 0));
            const std::string message = "The calculated Length of stream results " + length +
                                        " BYTE\n\rIt exceeds the allowed length of 1460 BYTE!";
            EXPECT_EQ(compiler.Texts(flError),
                      (Texts{"Exception Raised: " + message + " in Member \"R\"",
                             "Exception Raised: " + message}));
            EXPECT_TRUE(compiler.Texts(flInfo).empty());  // no member of the main pass
            EXPECT_FALSE(compiler.Locked);
        }
    }
}

// ---------------------------------------------------------------- language switch

TEST(LanguageSwitch, EveryLanguageHasAClassOrAClearError) {
    struct Case {
        TLanguage language;
        const char* error;  // null: available
    } cases[] = {
        {spr_none_Language, "Choose a language!"},
        {Lng_S5_135U_155U, "The language \"S5-135U,S5-155U\" has no program entry: members "
                           "cannot be built in it."},
        {Lng_S5_90U_115U, "has no program entry"},
        {Lng_S7_200, nullptr},
        {Lng_S7_300, nullptr},
        {Lng_S7_400, nullptr},
        {Lng_DOLOG_AKF, "has no program entry"},
        {Lng_MELSEC, "has no program entry"},
        {Lng_Instruction_List, "has no program entry"},
        {Lng_Structured_Text, nullptr},
        {Lng_ST_Phoenix, nullptr},
        {Lng_ST_BuR, nullptr},
        {Lng_Concept, "The language \"Concept - Instruction List\" cannot be built: its "
                      "program entry (TProgramEntry_Concept) has no translate operations."},
        {Lng_Cpp, nullptr},
        {Lng_C, nullptr},
        {static_cast<TLanguage>(200), "has no program entry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        if (!c.error) {
            EXPECT_NO_THROW(GetProgramEntryClass(c.language));
            continue;
        }
        try {
            GetProgramEntryClass(c.language);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find(c.error), std::string::npos) << e.Message();
        }
    }
}

// A resource in a language that cannot be built stops at its first member
// with a clear error: nothing is constructed, asked or stored.
TEST_F(CompilerTest, BuildInALanguageThatCannotBeBuilt) {
    struct Case {
        const char* languageText;
        std::string error;
        std::int32_t root = kRes;
        const char* member = "F";
    } cases[] = {
        {"no such language", "Choose a language!"},
        {"S5-135U,S5-155U", "The language \"S5-135U,S5-155U\" has no program entry: members "
                            "cannot be built in it."},
        // Concept has an entry, but nothing to translate with.
        {"Concept - Instruction List",
         "The language \"Concept - Instruction List\" cannot be built: its program entry "
         "(TProgramEntry_Concept) has no translate operations."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languageText);
        TFreshBuild build(spr_none_Language);
        TScriptedUserInteraction& ui = build.UI;
        TMemoryCompiler& compiler = build.Compiler;
        compiler.EchoLanguages.clear();
        compiler.Member(kRes).Language = c.languageText;
        EXPECT_FALSE(compiler.TranslateTree(kRes, c.root, true, true, ""));
        EXPECT_EQ(compiler.Texts(flError),
                  (Texts{"Exception Raised: " + c.error + " in Member \"" + c.member + "\"",
                         "Exception Raised: " + c.error}));
        EXPECT_TRUE(ui.Shown().empty()) << ui.LastText();
        EXPECT_TRUE(compiler.StoredKeys.empty());
        EXPECT_EQ(compiler.Breaks, 1);
    }
}

// ---------------------------------------------------------------- message sink

TEST_F(CompilerTest, MessageSinkCountsShowsAndForwards) {
    struct Case {
        TCompilerFlags kind;
        const char* text;
        bool forwarded;
    } cases[] = {
        {flInfo, "info", true},        {flHint, "hint", true},
        {flWarning, "warning", true},  {flError, "error", true},
        {flBuilderStatus, "status", false}, {flBuilderLines, "12", false},
        {flBuilderCaption, "project", true}, {flRedraw, "redraw", false},
        {flBuilderLines, "no number", false},
    };
    for (const Case& c : cases) Compiler.DoOnCompilerMessages(c.kind, c.text);
    std::vector<std::string> forwarded;
    for (const Case& c : cases)
        if (c.forwarded) forwarded.push_back(c.text);
    std::vector<std::string> seen;
    for (const auto& m : Compiler.Messages) seen.push_back(m.Text);
    EXPECT_EQ(seen, forwarded);
    const TBuilderProgress& progress = Compiler.BuilderForm().Progress();
    EXPECT_EQ(progress.HintCount(), 1);
    EXPECT_EQ(progress.WarningCount(), 1);
    EXPECT_EQ(progress.ErrorCount(), 1);
    EXPECT_EQ(progress.StateText(), "status");
    EXPECT_EQ(progress.ProjectText(), "project");
    EXPECT_EQ(progress.TotalLines(), 12);

    // Cancel: the next message raises once and is not shown.
    Compiler.BuilderForm().btnCancelClick();
    EXPECT_TRUE(Compiler.IsCanceling());
    EXPECT_THROW(Compiler.DoOnCompilerMessages(flError, "lost"), EUserBreakException);
    EXPECT_NO_THROW(Compiler.DoOnCompilerMessages(flInfo, "after"));
    EXPECT_EQ(Compiler.Messages.back().Text, "after");
}

}  // namespace
