// The build fed from a real project database: the members of a resource
// read and built, what is stored in each member's row (seen from outside
// with isql), the lock mode around a build, a net without a passed check,
// the stream length of the online presentation, the language definitions
// written back, and the stored code read back for saving.

#include "projectbuild/db_compiler.h"

#include "db_compiler_fixture.h"
#include "projectdb/project_db_fixture.h"
#include "shared/global_settings.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"
#include "statemachine/msr_list.h"
#include "translator/translator_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace zelk {
namespace {

using test::DBCompilerTest;
using test::ListValues;
using Texts = std::vector<std::string>;

// A database compiler whose members are written by the tests' echo entry,
// which adds the bytes a program type's "Echo" section names to the online
// presentation stream; the steps of a build can be called one by one.
class TEchoDBCompiler : public TDBCompiler {
public:
    const TProgramEntryClass& GetProgramEntrySprachClass() const override {
        static const TProgramEntryClass echo = TProgramEntryClass::Of<fixtures::TEchoEntry>();
        return echo;
    }
    void Prepare(std::int32_t resource, std::int32_t root) {
        SetResID(resource);
        SetRootID(root);
        BuildSourceTree(true);
    }
    void Resource(std::int32_t ID, const std::string& Mode) {
        bool noOnline = false;
        TCompiler::TranslateResource(ID, Mode, noOnline);
    }
};

class DBCompilerBuildTest : public DBCompilerTest {
protected:
    void SetUp() override {
        DBCompilerTest::SetUp();
        Compiler.SetDBZelkData(&Data);
        Compiler.OnCompilerMessages = [this](TProjectMsgFlags kind, const std::string& text,
                                             void*) {
            Messages.push_back({kind, text});
            LockModes.push_back(Data.GetLockMode());
        };
    }
    Texts MessagesOf(TProjectMsgFlags kind) const {
        std::vector<std::string> texts;
        for (const auto& m : Messages)
            if (m.Kind == kind) texts.push_back(m.Text);
        return texts;
    }
    // The value of the key in the section of the member's stored
    // definitions; none when the key is missing.
    std::optional<std::string> Stored(std::int32_t member, const std::string& section,
                                      const std::string& key) {
        TStringList lines;
        Data.MemberTexts().GetLanguagefile(member, lines);
        const std::string value = TMappedIniFile(lines).ReadString(section, key, "\x01");
        return value == "\x01" ? std::nullopt : std::optional<std::string>(value);
    }

    TDBCompiler Compiler;
    std::vector<test::TMessageLine> Messages;
    std::vector<TDBLockMode> LockModes;
};

// An S7-300 resource with its global data (the variable Alarm in data block
// 2) and the task Cycle in OB 1, which runs the program type Main through
// its instance P1; Main calls F1, an instance of the PRAP type Press.
struct TSmallResource {
    std::int32_t Res, Main, P1, Press, F1, Cycle;
};

class DBCompilerResourceTest : public DBCompilerBuildTest {
protected:
    TSmallResource SmallResource(bool checked = true) {
        Globals().ProjectLanguage = Lng_S7_300;
        TSmallResource r{};
        r.Res = NewResource("Res", Lng_S7_300);
        Definitions(r.Res, "[S7]\r\nPROCESSOR=CPU 315-2 DP\r\nDBNumber=2\r\n");
        Var(r.Res, "Alarm", "BOOL", ioLocalStatic);
        r.Cycle = Add("Cycle", etTask, r.Res, 0, 1);
        Definitions(r.Cycle, "[S7]\r\nOBNumber=1\r\nPRIORITY=1\r\n");
        r.Press = RingType("Press", "[S7]\r\nFBNumber=30\r\n", 3, 2, checked);
        r.Main = Add("Main", etTypeProgram, r.Res, 0, 3);
        Definitions(r.Main, "[S7]\r\nFBNumber=20\r\n");
        r.P1 = Add("P1", etInstanceProgram, r.Res, r.Main, 2);
        Definitions(r.P1, "[S7]\r\nDBNumber=10\r\n");
        Task(r.P1, r.Cycle);
        r.F1 = Add("F1", etInstanceFB, r.Main, r.Press, 4);
        Definitions(r.F1, "[S7]\r\nDBNumber=21\r\n");
        return r;
    }
};

// ---------------------------------------------------------------- a build

TEST_F(DBCompilerResourceTest, ABuildStoresEachMembersCodeUnderTheLock) {
    const TSmallResource r = SmallResource();
    ASSERT_TRUE(Compiler.TranslateTree(ResourceKey, r.Res, true, true, "Press"))
        << testing::PrintToString(MessagesOf(flError)) << Ui.LastText();

    EXPECT_EQ(MessagesOf(flInfo), (Texts{"Compiling  Press", "Compiling  Main", "Compiling  Res"}));
    EXPECT_FALSE(LockModes.empty());
    for (TDBLockMode mode : LockModes) EXPECT_EQ(mode, lmCompiler);
    EXPECT_EQ(Data.GetLockMode(), lmUnlocked);
    EXPECT_EQ(Compiler.ProjectCaption(), "The resource");
    // Instances are reached, not built.
    EXPECT_EQ(Text(r.F1, "DECLARATION"), "<null>");
    EXPECT_EQ(Text(r.P1, "IMPLEMENTATION"), "<null>");

    // Saved to file, the resource's data block comes first.
    TStringList implementation, declaration;
    Compiler.GetCodeLists(r.Res, implementation, declaration, nullptr);
    ASSERT_EQ(implementation.Count(), 2);
    EXPECT_EQ(implementation[0].rfind("DATA_BLOCK  \"Res\"\r\n", 0), 0u) << implementation[0];
    EXPECT_TRUE(implementation[0].ends_with("\r\nEND_DATA_BLOCK\r\n")) << implementation[0];
    EXPECT_NE(implementation[1].find("ORGANIZATION_BLOCK"), std::string::npos)
        << implementation[1];
    EXPECT_EQ(implementation[1].find("DATA_BLOCK  \"Res\""), std::string::npos);

    // What another program sees: line 0 of each declaration is the
    // member's variable list as one comma text, the code is stored.
    Data.Disconnect();
    Db.Detach();
    const std::string output = test::RunIsql(
        Folder, Path,
        "SELECT MEMBER AS NAME, CAST(SUBSTRING(DECLARATION FROM 1 FOR "
        "POSITION(ASCII_CHAR(13) IN DECLARATION) - 1) AS VARCHAR(8000)) AS LINE0, "
        "IIF(CHAR_LENGTH(IMPLEMENTATION) > 0, 'filled', 'empty') AS CODE, "
        "DATECOMPILAT IS NOT NULL AS DATED "
        "FROM MEMBER WHERE DECLARATION IS NOT NULL ORDER BY MEMBER;");
    EXPECT_EQ(ListValues(output, "NAME"), (Texts{"Main", "Press", "Res"})) << output;
    EXPECT_EQ(ListValues(output, "CODE"), (Texts{"filled", "filled", "filled"}));
    EXPECT_EQ(ListValues(output, "DATED"), (Texts{"<true>", "<true>", "<true>"}));
    const Texts lines = ListValues(output, "LINE0");
    ASSERT_EQ(lines.size(), 3u);
    // The count, then one comma text per variable: usage, data type, name.
    TStringList variables;
    variables.SetCommaText(lines[1]);
    ASSERT_GT(variables.Count(), 5) << lines[1];
    EXPECT_EQ(variables[0], "variables count: " + std::to_string(variables.Count() - 1));
    Texts parameters;
    for (int i = 1; i < variables.Count(); ++i) {
        TStringList fields;
        fields.SetCommaText(variables[i]);
        ASSERT_GT(fields.Count(), 2) << variables[i];
        if (fields[0] == "Input" || fields[0] == "Output")
            parameters.push_back(fields[0] + " " + fields[1] + " " + fields[2]);
    }
    std::sort(parameters.begin(), parameters.end());
    EXPECT_EQ(parameters, (Texts{"Input BOOL p1", "Input BOOL p2", "Output BOOL Out1",
                            "Output BOOL Out2", "Output BOOL Out3"}));
}

// The dates the build stores decide what the next build takes.
TEST_F(DBCompilerResourceTest, ARebuildTakesOnlyWhatChangedSinceTheLastBuild) {
    const TSmallResource r = SmallResource();
    const Texts all = {"Compiling  Press", "Compiling  Main", "Compiling  Res"};
    ASSERT_TRUE(Compiler.TranslateTree(ResourceKey, r.Res, false, true, "Press"));
    EXPECT_EQ(MessagesOf(flInfo), all);
    Messages.clear();
    ASSERT_TRUE(Compiler.TranslateTree(ResourceKey, r.Res, false, true, "Press"));
    EXPECT_EQ(MessagesOf(flInfo), Texts{});
    // A net saved again: its type and the members that call it.
    Script(r.Press, fixtures::RingScript(3, 2));
    Messages.clear();
    ASSERT_TRUE(Compiler.TranslateTree(ResourceKey, r.Res, false, true, "Press"));
    EXPECT_EQ(MessagesOf(flInfo), all);
}

TEST_F(DBCompilerResourceTest, ANetWithoutAPassedCheckStopsTheBuildAndStoresNothing) {
    const TSmallResource r = SmallResource(false);
    const std::string definitions = Text(r.Press, "LANGUAGEDEFINITIONS");
    EXPECT_FALSE(Compiler.TranslateTree(ResourceKey, r.Res, true, true, "Press"));

    const std::string message =
        "The PRAP \"Press\" probably contains any mistake, please fix it (\"Check Graph\" helps?) "
        "and afterwards use \"Save Graph\"";
    EXPECT_EQ(MessagesOf(flError), (Texts{"Exception Raised: " + message + " in Member \"Press\"",
                                     "Exception Raised: " + message}));
    EXPECT_EQ(Data.GetLockMode(), lmUnlocked);
    EXPECT_EQ(Compiler.BuilderForm().Progress().State(), bsBroken);
    for (std::int32_t member : {r.Press, r.Main, r.Res}) {
        EXPECT_EQ(Text(member, "DECLARATION"), "<null>");
        EXPECT_EQ(Text(member, "IMPLEMENTATION"), "<null>");
    }
    EXPECT_EQ(Text(r.Press, "LANGUAGEDEFINITIONS"), definitions);
}

// A build that fails undoes nothing that was stored before it: neither what
// a dialog held pending when the build began nor the code of an earlier
// build (seen after logging in again, which drops whatever is pending).
TEST_F(DBCompilerResourceTest, AFailingBuildKeepsWhatWasStoredBeforeIt) {
    const TSmallResource r = SmallResource();
    ASSERT_TRUE(Compiler.TranslateTree(ResourceKey, r.Res, true, true, "Press"));
    const Texts columns = {"IMPLEMENTATION", "DECLARATION", "DATECOMPILAT"};
    const auto code = [&] {
        Texts texts;
        for (std::int32_t member : {r.Press, r.Main, r.Res})
            for (const std::string& column : columns) texts.push_back(Text(member, column));
        return texts;
    };
    const Texts built = code();
    ASSERT_EQ(std::count(built.begin(), built.end(), "<null>"), 0);

    // A dialog saves the net without its check and the program type's
    // definitions, and holds both pending while the build runs.
    Data.SetLockMode(lmUser);
    std::string unchecked = fixtures::RingScript(3, 2);
    unchecked.replace(unchecked.find("Value = True"), 12, "Value = False");
    Script(r.Press, unchecked);
    Definitions(r.Main, "[S7]\r\nFBNumber=22\r\n");
    const std::string script = Text(r.Press, "STRUCTURE");
    const std::string definitions = Text(r.Main, "LANGUAGEDEFINITIONS");
    EXPECT_FALSE(Compiler.TranslateTree(ResourceKey, r.Res, true, true, "Press"));
    EXPECT_EQ(Data.GetLockMode(), lmUnlocked);

    Connect();
    EXPECT_EQ(Text(r.Press, "STRUCTURE"), script);
    EXPECT_EQ(Text(r.Main, "LANGUAGEDEFINITIONS"), definitions);
    EXPECT_EQ(code(), built);
}

TEST_F(DBCompilerBuildTest, WithoutItsDatabaseOrItsResourceTheBuildFailsClearly) {
    TDBCompiler lone;
    std::vector<std::string> errors;
    lone.OnCompilerMessages = [&](TProjectMsgFlags kind, const std::string& text, void*) {
        if (kind == flError) errors.push_back(text);
    };
    EXPECT_FALSE(lone.TranslateTree(1, 1, true, true, ""));
    EXPECT_EQ(errors, Texts{"Exception Raised: DataModule not initialized!"});

    EXPECT_FALSE(Compiler.TranslateTree(999, 1, true, true, ""));
    EXPECT_EQ(MessagesOf(flError),
              Texts{"Exception Raised: The resource (key 999) is not in the project."});
    EXPECT_EQ(Data.GetLockMode(), lmUnlocked);
}

// ---------------------------------------------------------------- the stream length

TEST_F(DBCompilerBuildTest, TheStreamLengthIsStoredOnceItIsCounted) {
    struct Case {
        std::int32_t Bytes;       // counted by the writers
        const char* Mode;
        std::int32_t Stream;      // NumberOfBytesInStream; 0: the call fails
        const char* Stored;       // "LengthOfStream" afterwards; null: none
        bool Code;                // the resource's code is stored
    } cases[] = {
        {0, "", 1450, nullptr, true},
        {1000, "", 1100, "1100", true},
        {1000, "EXIT", 1100, "1100", false},
        {0, "EXIT", 1450, nullptr, false},
        {2000, "", 0, nullptr, false},
    };
    Globals().ProjectLanguage = Lng_S7_300;
    const std::int32_t res = NewResource("Res", Lng_S7_300);
    const std::string definitions = "[ST]\r\nNumber=1\r\n[S7]\r\nProcessor=CPU315\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Bytes << " bytes, mode \"" << c.Mode << "\"");
        Definitions(res, definitions);
        Data.Session().ExecuteWriter("UPDATE MEMBER SET IMPLEMENTATION = NULL WHERE SERIALNO = ?",
                           {std::int64_t{res}});
        TEchoDBCompiler compiler;
        compiler.SetDBZelkData(&Data);
        compiler.Prepare(ResourceKey, res);
        TGlobalSettings& g = Globals();
        g.TaskDataDone = false;
        g.NumberOfBytesInStream = 0;
        g.LengthOfStreamAfterTranslation = c.Bytes;
        if (c.Stream == 0) {
            EXPECT_THROW(compiler.Resource(res, c.Mode), Exception);
        } else {
            compiler.Resource(res, c.Mode);
            EXPECT_EQ(g.NumberOfBytesInStream, c.Stream);
        }
        const std::optional<std::string> stored = Stored(res, "S7", "LengthOfStream");
        EXPECT_EQ(stored.has_value(), c.Stored != nullptr);
        if (stored && c.Stored) {
            EXPECT_EQ(*stored, c.Stored);
        }
        EXPECT_EQ(Stored(res, "S7", "Processor"), std::optional<std::string>("CPU315"));
        EXPECT_EQ(Stored(res, "ST", "Number"), std::optional<std::string>("1"));
        EXPECT_EQ(Text(res, "IMPLEMENTATION") == "RESOURCE Res\r\n", c.Code);
    }
}

// The whole road with the online presentation: the pre-pass counts the
// stream, and a stream that cannot be sent ends the build.
TEST_F(DBCompilerBuildTest, AnOnlineBuildSettlesTheStreamOrStops) {
    struct Case {
        std::int32_t Bytes;
        const char* Stored;  // null: the build stops
    } cases[] = {{1000, "1100"}, {2000, nullptr}};
    Globals().ProjectLanguage = Lng_S7_300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Bytes);
        const std::string name = "Res" + std::to_string(c.Bytes);
        const std::int32_t res = NewResource(name, Lng_S7_300);
        Definitions(res, "[S7]\r\nProcessor=CPU315\r\n");
        const std::int32_t prog = Add("Prog", etTypeProgram, res, 0, 2);
        Definitions(prog, "[S7]\r\nNumber=1\r\n[Echo]\r\nStreamBytes=" +
                              std::to_string(c.Bytes) + "\r\n");
        Add("PI", etInstanceProgram, res, prog, 1);
        TEchoDBCompiler compiler;
        compiler.SetDBZelkData(&Data);
        std::vector<std::string> info, errors;
        compiler.OnCompilerMessages = [&](TProjectMsgFlags kind, const std::string& text, void*) {
            (kind == flError ? errors : info).push_back(text);
        };
        Ui.Answer(mrOk);   // the pre-compiler
        Ui.Answer(mrYes);  // PROFINET with UDP
        EXPECT_EQ(compiler.TranslateTree(ResourceKey, res, true, false, ""), c.Stored != nullptr);
        EXPECT_EQ(Data.GetLockMode(), lmUnlocked);
        if (c.Stored) {
            EXPECT_EQ(Stored(res, "S7", "LengthOfStream"), std::optional<std::string>(c.Stored));
            EXPECT_EQ(info.back(), "Length of stream: 1100 Bytes");
            EXPECT_TRUE(errors.empty()) << errors.front();
        } else {
            EXPECT_EQ(Stored(res, "S7", "LengthOfStream"), std::nullopt);
            ASSERT_FALSE(errors.empty());
            EXPECT_EQ(errors.back(), "Exception Raised: The calculated Length of stream results "
                                     "2000 BYTE\n\rIt exceeds the allowed length of 1460 BYTE!");
        }
        Globals().Reset();
        Globals().ProjectLanguage = Lng_S7_300;
    }
}

// ---------------------------------------------------------------- language definitions

TEST_F(DBCompilerBuildTest, TheCurrentSectionIsReplacedAndEveryOtherLineKept) {
    struct Case {
        const char* Name;
        const char* Stored;
        const char* List;      // the list's definitions
        const char* Expected;  // null: unchanged
    } cases[] = {
        {"others kept as written",
         "[ST]\r\nNumber=1\r\n\r\n[S7]\r\nFBNumber=1\r\n\r\n[C]\r\nNumber = 2\r\n; a note\r\n",
         "[S7]\r\nFBNumber=5\r\nDBNumber=7\r\n",
         "[ST]\r\nNumber=1\r\n\r\n[C]\r\nNumber = 2\r\n; a note\r\n"
         "[S7]\r\nFBNumber=5\r\nDBNumber=7\r\n\r\n"},
        {"every section of the language goes, in any spacing and letter case",
         "[S7]\r\nFBNumber = 1\r\n;old\r\n[ST]\r\nNumber=1\r\n[s7]\r\nDBNumber=3\r\n",
         "[S7]\r\nFBNumber=1\r\n",
         "[ST]\r\nNumber=1\r\n[S7]\r\nFBNumber=1\r\n\r\n"},
        {"a key without value disappears", "[S7]\r\nFBNumber=1\r\nDBNumber=2\r\n[ST]\r\nA=1\r\n",
         "[S7]\r\nFBNumber=\r\nDBNumber=7\r\n", "[ST]\r\nA=1\r\n[S7]\r\nDBNumber=7\r\n\r\n"},
        {"no value at all removes the section", "[ST]\r\nA=1\r\n[S7]\r\nFBNumber=1\r\n",
         "[S7]\r\nFBNumber=\r\n", "[ST]\r\nA=1\r\n"},
        {"only the section: nothing else remains", "; head\r\n[S7]\r\nFBNumber=1\r\n",
         "[S7]\r\nFBNumber=2\r\n", "[S7]\r\nFBNumber=2\r\n\r\n"},
        {"a list without the section writes nothing", "[ST]\r\nA=1\r\n[S7]\r\nFBNumber=1\r\n",
         "[ST]\r\nA=2\r\n", nullptr},
        {"a section already at the end stays as it is",
         "[ST]\r\nA=1\r\n[S7]\r\nFBNumber=1\r\n\r\n", "[S7]\r\nFBNumber=1\r\n", nullptr},
    };
    Globals().ProjectLanguage = Lng_S7_300;
    const std::int32_t member = AddMember("F");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Definitions(member, c.Stored);
        const std::string before = Text(member, "LANGUAGEDEFINITIONS");
        TMsrList list("F", c.List, etTypePrapFB, "", true, false, false);
        Compiler.WriteValuesToDataBase(member, before, list);
        EXPECT_EQ(Text(member, "LANGUAGEDEFINITIONS"), c.Expected ? c.Expected : before);
    }
}

// A function keeps its section through a build, as every other member does.
TEST_F(DBCompilerBuildTest, AFunctionKeepsItsSection) {
    Globals().ProjectLanguage = Lng_Structured_Text;
    ResourceKey = static_cast<std::int32_t>(Resource);
    Data.Session().ExecuteWriter("UPDATE RESOURCE SET LANGUAGE = ? WHERE SERIALNO = ?",
                       {std::string(strLanguage[Lng_Structured_Text]), std::int64_t{Resource}});
    const std::int32_t scale = Function("Scale");
    Definitions(scale, "[ST]\r\nNumber=4\r\n[S7]\r\nFCNumber=9\r\n");
    const std::int32_t in = Var(scale, "In1", "INT", ioIn);
    const std::int32_t out = Var(scale, "Scale", "INT", ioOut);
    Body("Scale := In1 * 2;", {out, in});
    ASSERT_TRUE(Compiler.TranslateTree(ResourceKey, scale, true, true, ""))
        << testing::PrintToString(MessagesOf(flError));
    EXPECT_NE(Text(scale, "IMPLEMENTATION"), "<null>");
    EXPECT_EQ(Text(scale, "LANGUAGEDEFINITIONS"),
              "[S7]\r\nFCNumber=9\r\n[ST]\r\nNumber=4\r\n\r\n");
}

// ---------------------------------------------------------------- stored code read back

TEST_F(DBCompilerBuildTest, StoredCodeComesBackForSaving) {
    const std::int32_t res = NewResource("Res", Lng_S7_300);
    const std::int32_t fb = Add("F", etTypePrapFB);
    const std::string dataBlock = "DATA_BLOCK  \"Res\"\r\nSTRUCT\r\nEND_STRUCT\r\nEND_DATA_BLOCK\r\n";
    const std::string rest = "ORGANIZATION_BLOCK OB1\r\nEND_ORGANIZATION_BLOCK\r\n";
    const std::string fbBlock = "DATA_BLOCK  \"F\"\r\nEND_DATA_BLOCK\r\nFUNCTION_BLOCK F\r\n";
    struct Case {
        TLanguage Language;
        std::int32_t Member;
        std::string Code;
        Texts Expected;  // the implementation list after "before"
    } cases[] = {
        {Lng_S7_300, res, dataBlock + rest, {dataBlock, "before", rest}},
        {Lng_S7_400, res, dataBlock + rest, {dataBlock, "before", rest}},
        {Lng_S7_300, res, rest + dataBlock, {"before", rest + dataBlock}},
        {Lng_S7_300, fb, fbBlock, {"before", fbBlock}},
        {Lng_S7_200, res, rest, {rest, "before"}},
        {Lng_Structured_Text, res, dataBlock + rest, {"before", dataBlock + rest}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << strLanguage[c.Language] << " " << c.Code);
        TStringList code;
        code.SetText(c.Code);
        ASSERT_TRUE(Data.MemberTexts().SetImplementationfile(c.Member, code));
        Compiler.SetLanguage(c.Language);
        TStringList implementation{"before"}, declaration;
        Compiler.GetCodeLists(c.Member, implementation, declaration, nullptr);
        EXPECT_EQ(implementation.Lines(), c.Expected);
    }

    // Line 0 of the declaration is the variable list, given or not.
    TStringList stored{"\"variables count: 1\",\"Input,BOOL,p1\"", "FUNCTION_BLOCK F",
                       "END_FUNCTION_BLOCK"};
    ASSERT_TRUE(Data.MemberTexts().SetDeclarationfile(fb, stored));
    TStringList implementation, declaration, variables{"old"};
    Compiler.GetCodeLists(fb, implementation, declaration, &variables);
    EXPECT_EQ(variables.Lines(), (Texts{"variables count: 1", "Input,BOOL,p1"}));
    EXPECT_EQ(declaration.Lines(), Texts{"FUNCTION_BLOCK F\r\nEND_FUNCTION_BLOCK\r\n"});
    declaration.Clear();
    Compiler.GetCodeLists(fb, implementation, declaration, nullptr);
    EXPECT_EQ(declaration.Lines(), Texts{"FUNCTION_BLOCK F\r\nEND_FUNCTION_BLOCK\r\n"});
    // Save to file takes the same as texts.
    std::string variablesText = "old";
    TStringList textDeclaration, textImplementation;
    Compiler.GetCodeTexts(fb, textImplementation, textDeclaration, variablesText);
    EXPECT_EQ(variablesText, "variables count: 1\r\nInput,BOOL,p1\r\n");
    EXPECT_EQ(textDeclaration.Lines(), Texts{"FUNCTION_BLOCK F\r\nEND_FUNCTION_BLOCK\r\n"});
    EXPECT_EQ(textImplementation.Lines(), Texts{implementation[0]});
    // A member never built.
    Compiler.GetCodeLists(res, implementation, declaration, &variables);
    EXPECT_TRUE(variables.Empty());
    Compiler.GetCodeTexts(res, textImplementation, textDeclaration, variablesText);
    EXPECT_EQ(variablesText, "");
}

}  // namespace
}  // namespace zelk
