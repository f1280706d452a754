// Save to file: the stored results of a resource's members as the files of
// its language with the online data file, and what the save refuses before
// it writes anything. The members' results are set as a build stores them.

#include "translator/compiler.h"

#include "projectdb/temp_folder.h"
#include "shared/exception.h"
#include "shared/global_settings.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"
#include "translator/language_files.h"
#include "translator/memory_compiler.h"
#include "onlinefile/online_file.h"
#include "translator/phoenix_compiler.h"
#include "translator/source_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The names in a folder, sorted.
Names FilesIn(const fs::path& folder) {
    Names names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The memory compiler handing save to file its texts whole, or, when
// ThroughLists is set, through the list forms (the compiler's own text
// forms over GetSrcLists and GetCodeLists).
class TTextsOrListsCompiler : public TMemoryCompiler {
public:
    bool ThroughLists = false;

protected:
    void GetSrcTexts(std::int32_t ID, std::string& Graphic, std::string& Structure,
                     std::string& LanguageDefinitions) override {
        if (ThroughLists)
            TCompiler::GetSrcTexts(ID, Graphic, Structure, LanguageDefinitions);
        else
            TMemoryCompiler::GetSrcTexts(ID, Graphic, Structure, LanguageDefinitions);
    }
    void GetCodeTexts(std::int32_t ID, TStringList& Implementation, TStringList& Declaration,
                      std::string& Variables) override {
        if (ThroughLists)
            TCompiler::GetCodeTexts(ID, Implementation, Declaration, Variables);
        else
            TMemoryCompiler::GetCodeTexts(ID, Implementation, Declaration, Variables);
    }
};

class SaveGeneratedTest : public ::testing::Test {
protected:
    void SetUp() override {
        Globals().Reset();
        Compiler.EchoLanguages.clear();
        Compiler.SetRepository(Folder.Path().string());
    }
    void TearDown() override { Globals().Reset(); }

    // The resource (key 1) of the language with its stored text.
    TMemoryMember& Resource(TLanguage language, const std::string& name = "Res") {
        Globals().ProjectLanguage = language;
        TMemoryMember& resource = Stored(name, 1, etResource, 0, 1, 100,
                                         "RESOURCE " + name + "\r\nEND_RESOURCE\r\n", "");
        resource.Language = strLanguage[language];
        return resource;
    }

    // A member with the result a build stored: its implementation text, and
    // its declaration text under the comma text of its variables.
    TMemoryMember& Stored(const std::string& name, std::int32_t key, TMemberType type,
                          std::int32_t parent, std::int32_t typeKey, std::int32_t position,
                          const std::string& implementation, const std::string& declaration,
                          const std::string& variables = "") {
        TMemoryMember& member = Compiler.Add(name, key, type, parent, typeKey, position);
        member.Implementation = implementation;
        member.Declaration = variables + "\r\n" + declaration;
        member.CompileDate = 10;
        return member;
    }

    // A structure type of the resource.
    TMemoryMember& Structure(const std::string& name, std::int32_t key) {
        return Stored(name, key, etTypeStructure, 1, key, key, "/* " + name + " */\r\n",
                      "/* " + name + " declared */\r\n");
    }

    void Save(std::int32_t resourceCount = 0, const std::string& name = "Res",
              bool preventOnline = false, const TStringList& onlineVariables = {}) {
        Compiler.SaveGenerated(1, resourceCount, 1, false, true, onlineVariables, name,
                               preventOnline);
    }

    // The save raises; gives its message.
    std::string SaveFails(std::int32_t resourceCount = 0, const std::string& name = "Res") {
        try {
            Save(resourceCount, name);
        } catch (const Exception& e) {
            return e.Message();
        }
        ADD_FAILURE() << "the save did not fail";
        return std::string();
    }

    // A failed save released the project through the break path.
    void ExpectBrokenOff() const {
        EXPECT_EQ(Compiler.Breaks, 1);
        EXPECT_EQ(Compiler.Dones, 0);
        EXPECT_FALSE(Compiler.Locked);
        const Names info = Compiler.Texts(flInfo);
        EXPECT_TRUE(std::none_of(info.begin(), info.end(), [](const std::string& text) {
            return text.rfind("Save to File: Done", 0) == 0;
        }));
    }

    test::TTempFolder Folder;
    TTextsOrListsCompiler Compiler;
};

TEST(SetRepository, EndsInOneDelimiter) {
    const struct {
        const char* Path;
        const char* Repository;
    } cases[] = {{"/data/out", "/data/out/"}, {"/data/out/", "/data/out/"}, {"", ""},
                 {"out", "out/"}};
    TMemoryCompiler compiler;
    for (const auto& c : cases) {
        compiler.SetRepository(c.Path);
        EXPECT_EQ(compiler.Repository(), c.Repository) << c.Path;
    }
}

// C: every type member and the resource in files of their own, named by at
// most 32 characters of the member's name; the members that write no file
// (instances) add nothing to them.
TEST_F(SaveGeneratedTest, CWritesEachTypeMemberAndTheResource) {
    Resource(Lng_C);
    Stored("P1", 2, etInstanceProgram, 1, 3, 1, "", "");
    Stored("Main", 3, etTypeProgram, 1, 3, 2, "/* Main */\r\nvoid Main(void);\r\n",
           "#ifndef Main_H\r\n#endif\r\n", "x");
    Stored("F1", 4, etInstanceFB, 3, 5, 3, "", "");
    Stored("Press", 5, etTypePrapFB, 0, 5, 4, "/* Press */\r\n", "/* Press.h */\r\n");
    Structure("A_structure_type_with_a_long_name_Z", 6);
    WriteFile(Folder.Path() / "Main.c", "an earlier Main.c, longer than the new one\r\n");

    Save();
    EXPECT_EQ(FilesIn(Folder.Path()),
              (Names{"A_structure_type_with_a_long_nam.c", "A_structure_type_with_a_long_nam.h",
                     "Main.c", "Main.h", "Press.c", "Press.h", "Res.c", "Res.h", "Res.onl"}));
    EXPECT_EQ(ReadFile(Folder.Path() / "Main.c"), "/* Main */\r\nvoid Main(void);\r\n");
    EXPECT_EQ(ReadFile(Folder.Path() / "Main.h"), "#ifndef Main_H\r\n#endif\r\n");
    EXPECT_EQ(ReadFile(Folder.Path() / "Res.c"), "RESOURCE Res\r\nEND_RESOURCE\r\n");
    EXPECT_EQ(Compiler.Texts(flInfo).back(), "Save to File: Done=> Res");
    EXPECT_EQ(Compiler.Dones, 1);
    EXPECT_FALSE(Compiler.Locked);
}

// Names that agree in the 32 characters that name C files would write one
// file twice: the save names both and writes nothing.
TEST_F(SaveGeneratedTest, CMembersSharingTheirFileNameAreRefusedBeforeAnyWrite) {
    Resource(Lng_C);
    Structure("Conveyor_Belt_Segment_Controller_North", 2);
    Structure("Conveyor_Belt_Segment_Controller_South", 3);
    const std::string message = SaveFails();
    EXPECT_NE(message.find("member \"Conveyor_Belt_Segment_Controller_North\" and member "
                           "\"Conveyor_Belt_Segment_Controller_South\" would both be saved as "
                           "\"Conveyor_Belt_Segment_Controller.c\""),
              std::string::npos)
        << message;
    EXPECT_TRUE(FilesIn(Folder.Path()).empty());
    ExpectBrokenOff();
}

TEST_F(SaveGeneratedTest, RepositoriesThatCannotTakeTheFilesAreRefused) {
    WriteFile(Folder.Path() / "plain", "a file");
    const struct {
        std::string Repository;
        const char* Why;
    } cases[] = {
        {"", "is empty"},
        {"/", "is the root of the file system"},
        {"//", "is the root of the file system"},
        {(Folder.Path() / "missing").string(), "does not exist"},
        {(Folder.Path() / "plain").string(), "is no folder"},
        // Not even root can create a file here.
        {"/proc", "is not writable"},
    };
    for (const auto& c : cases) {
        TMemoryCompiler compiler;
        compiler.EchoLanguages.clear();
        Globals().ProjectLanguage = Lng_S7_300;
        compiler.Add("Res", 1, etResource, 0, 1, 0).Language = strLanguage[Lng_S7_300];
        compiler.Member(1).CompileDate = 10;
        compiler.SetRepository(c.Repository);
        try {
            compiler.SaveGenerated(1, 0, 1, false, true, {}, "Res", false);
            ADD_FAILURE() << c.Repository << " was taken";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find(c.Why), std::string::npos) << e.Message();
        }
        EXPECT_EQ(compiler.Texts(flError),
                  Names{"Save to File: FAILED=> Wrong Repository of Res"});
        EXPECT_EQ(compiler.Breaks, 1) << c.Repository;
        EXPECT_FALSE(compiler.Locked) << c.Repository;
    }
    EXPECT_EQ(FilesIn(Folder.Path()), Names{"plain"});
    EXPECT_FALSE(fs::exists("/Res.onl"));
}

TEST_F(SaveGeneratedTest, UnwritableFolderIsRefused) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    fs::permissions(Folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    Resource(Lng_S7_300);
    EXPECT_NE(SaveFails().find("is not writable"), std::string::npos);
    fs::permissions(Folder.Path(), fs::perms::owner_all);
    ExpectBrokenOff();
}

// A name that is no plain file name never becomes a path: the save stops
// before it writes anything, also files of members before it.
TEST_F(SaveGeneratedTest, NamesThatWouldLeaveTheRepositoryAreRefused) {
    const struct {
        TLanguage Language;
        const char* Resource;
        const char* Member;  // a structure type before the resource
        const char* Configuration;
        const char* Refused;
    } cases[] = {
        {Lng_S7_300, "../x", "S", "Res", "../x"},
        {Lng_S7_300, "..", "S", "Res", ".."},
        {Lng_S7_300, "a\\b", "S", "Res", "a\\b"},
        {Lng_C, "Res", "../../evil", "Res", "../../evil"},
        {Lng_C, "Res", "line\nbreak", "Res", "line\nbreak"},
        {Lng_Structured_Text, "Res", "S", "../conf", "../conf"},
    };
    for (const auto& c : cases) {
        const fs::path repository = Folder.Path() / "repository";
        fs::create_directories(repository);
        TMemoryCompiler compiler;
        compiler.EchoLanguages.clear();
        compiler.SetRepository(repository.string());
        Globals().ProjectLanguage = c.Language;
        for (auto [name, key, type] :
             {std::tuple{c.Member, 2, etTypeStructure}, std::tuple{c.Resource, 1, etResource}}) {
            TMemoryMember& member = compiler.Add(name, key, type, key == 1 ? 0 : 1, key, key);
            member.Implementation = "RESOURCE x\r\n";
            member.CompileDate = 10;
        }
        compiler.Member(1).Language = strLanguage[c.Language];
        try {
            compiler.SaveGenerated(1, 1, 1, false, true, {}, c.Configuration, false);
            ADD_FAILURE() << c.Refused << " was taken";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message().find("The name \"" + std::string(c.Refused) +
                                       "\" cannot name a file in the repository"),
                      0U)
                << e.Message();
        }
        EXPECT_TRUE(FilesIn(repository).empty()) << c.Refused;
        EXPECT_EQ(FilesIn(Folder.Path()), Names{"repository"}) << c.Refused;
        EXPECT_FALSE(compiler.Locked);
        fs::remove_all(repository);
    }
}

// The third member in build order is out of date: the save stops there with
// the two messages. Files written on their own before it are whole, no
// file of the failed save is left half written or under a temporary name,
// and the earlier online data file stays as it was.
TEST_F(SaveGeneratedTest, OutOfDateMemberStopsTheSave) {
    const struct {
        TLanguage Language;
        Names Files;
    } cases[] = {
        {Lng_C, {"Res.onl", "S1.c", "S1.h", "S2.c", "S2.h"}},
        {Lng_S7_300, {"Res.onl"}},
    };
    for (const auto& c : cases) {
        fs::remove_all(Folder.Path());
        fs::create_directories(Folder.Path());
        WriteFile(Folder.Path() / "Res.onl", "the online data file of the last save");
        TMemoryCompiler& compiler = Compiler;
        compiler.Members.clear();
        compiler.Messages.clear();
        compiler.Breaks = 0;
        Resource(c.Language);
        Structure("S1", 2);
        Structure("S2", 3);
        Structure("S3", 4).StructureDate = 20;
        EXPECT_EQ(SaveFails(), "Cannot export generated code");
        EXPECT_EQ(compiler.Texts(flError),
                  (Names{"!!! \"S3\" OUT OF DATE !!!\n\rThere is any incorrectness.",
                         "Try to translate it separately. Afterwords do \"Safe To File\" "
                         "again."}));
        EXPECT_EQ(FilesIn(Folder.Path()), c.Files);
        if (c.Language == Lng_C) {
            EXPECT_EQ(ReadFile(Folder.Path() / "S2.c"), "/* S2 */\r\n");
        }
        EXPECT_EQ(ReadFile(Folder.Path() / "Res.onl"), "the online data file of the last save");
        ExpectBrokenOff();
    }
}

// The online data file cannot take its name (a folder of that name): the
// failure is reported, the root's files are not written, the rest is as
// after any failure.
TEST_F(SaveGeneratedTest, OnlineDataFileThatCannotBeWrittenFailsTheSave) {
    Resource(Lng_C);
    Structure("S1", 2);
    fs::create_directories(Folder.Path() / "Res.onl" / "inside");
    EXPECT_NE(SaveFails().find("Cannot create online data file"), std::string::npos);
    EXPECT_EQ(FilesIn(Folder.Path()), (Names{"Res.onl", "S1.c", "S1.h"}));
    EXPECT_TRUE(fs::is_directory(Folder.Path() / "Res.onl"));
    ExpectBrokenOff();
}

// STEP 7: one source and one symbol table named after the root, holding
// every member's text in build order, but the resource's global data block
// first: the blocks that use its variables follow it.
TEST_F(SaveGeneratedTest, Step7WritesOneSourceAndOneSymbolTable) {
    TMemoryMember& resource = Resource(Lng_S7_300);
    resource.Implementation = "DATA_BLOCK  \"Res\"\r\nEND_DATA_BLOCK\r\nORGANIZATION_BLOCK OB1\r\n"
                              "END_ORGANIZATION_BLOCK\r\n";
    resource.Declaration = "\r\n\"Res\",\"DB 2\"\r\n";
    Stored("P1", 4, etInstanceProgram, 1, 3, 1, "", "");
    Structure("S1", 2);
    Stored("Main", 3, etTypeProgram, 1, 3, 3, "FUNCTION_BLOCK Main\r\nEND_FUNCTION_BLOCK\r\n",
           "\"Main\",\"FB 3\"\r\n");
    Save();
    EXPECT_EQ(FilesIn(Folder.Path()), (Names{"Res.awl", "Res.onl", "Res.sdf"}));
    EXPECT_EQ(ReadFile(Folder.Path() / "Res.awl"),
              "DATA_BLOCK  \"Res\"\r\nEND_DATA_BLOCK\r\nFUNCTION_BLOCK Main\r\nEND_FUNCTION_BLOCK\r\n"
              "/* S1 */\r\nORGANIZATION_BLOCK OB1\r\nEND_ORGANIZATION_BLOCK\r\n");
    EXPECT_EQ(ReadFile(Folder.Path() / "Res.sdf"),
              "\"Main\",\"FB 3\"\r\n/* S1 declared */\r\n\"Res\",\"DB 2\"\r\n");
}

// The texts handed on whole give every file byte for byte as the lines
// did: stored texts with every kind of line break, without a final one,
// quoted variable items, a STEP 7 data block split off.
TEST_F(SaveGeneratedTest, TextsHandedOnWholeGiveTheFilesOfTheLines) {
    for (const TLanguage language : {Lng_S7_300, Lng_C, Lng_Structured_Text}) {
        SCOPED_TRACE(strLanguage[language]);
        Compiler.Members.clear();
        TMemoryMember& resource = Resource(language);
        resource.Implementation = "DATA_BLOCK  \"Res\"\nEND_DATA_BLOCK\r\nRESOURCE Res\rEND";
        resource.Declaration = "\"a b\",c,\r\n\"Res\",\"DB 2\"\n";
        resource.LanguageDefinitions = "[S7]\nPROCESSOR=CPU 315-2 PN/DP\r[C]\r\nX=1";
        Stored("P1", 2, etInstanceProgram, 1, 3, 1, "", "").LanguageDefinitions = "[S7]\rDB=1";
        Stored("Main", 3, etTypeProgram, 1, 3, 2, "FUNCTION_BLOCK Main\rEND\n", "decl\n\n",
               "m1, \"m \"\"2\"\"\",");
        TMemoryMember& pump =
            Stored("Pump", 5, etTypePrapFB, 0, 5, 4, "FB Pump\r\n", "\rd", "p1");
        pump.Graphic = "g1\ng2\r\n\r\n";
        pump.Script = "s1\rs2";
        Stored("F1", 4, etInstanceFB, 3, 5, 3, "", "");

        std::vector<std::pair<std::string, std::string>> files[2];
        for (const bool throughLists : {false, true}) {
            Compiler.ThroughLists = throughLists;
            Save(0, "Res", false, TStringList{"onl1"});
            for (const std::string& name : FilesIn(Folder.Path())) {
                files[throughLists].emplace_back(name, ReadFile(Folder.Path() / name));
                fs::remove(Folder.Path() / name);
            }
        }
        EXPECT_EQ(files[0].size(), language == Lng_S7_300 ? 3U : language == Lng_C ? 7U : 2U);
        EXPECT_EQ(files[0], files[1]);
    }
}

// S7-200: the resource's text comes first; only the 22x processors get the
// symbol file.
TEST_F(SaveGeneratedTest, S7_200SymbolFileOnlyFor22xProcessors) {
    const struct {
        const char* Processor;
        Names Files;
    } cases[] = {{"CPU 224", {"Res.awl", "Res.onl", "Res.txt"}},
                 {"CPU 216", {"Res.awl", "Res.onl"}}};
    Resource(Lng_S7_200);
    Stored("P1", 2, etInstanceProgram, 1, 3, 1, "", "");
    Stored("Main", 3, etTypeProgram, 1, 3, 3, "SUBROUTINE_BLOCK Main\r\n", "Main SBR0\r\n");
    for (const auto& c : cases) {
        for (const std::string& name : FilesIn(Folder.Path())) fs::remove(Folder.Path() / name);
        Globals().ProcessorType = c.Processor;
        Save();
        EXPECT_EQ(FilesIn(Folder.Path()), c.Files) << c.Processor;
        EXPECT_EQ(ReadFile(Folder.Path() / "Res.awl"),
                  "RESOURCE Res\r\nEND_RESOURCE\r\nSUBROUTINE_BLOCK Main\r\n");
    }
}

// Structured Text: the resource's file holds every member's text; saved for
// a configuration, the file is named after the configuration and wraps the
// resource's text. A resource saved alone has no configuration around it,
// which IEC 61131-3 tools need: the save's messages say so, after its done
// message.
TEST_F(SaveGeneratedTest, StructuredTextWithAndWithoutItsConfiguration) {
    const struct {
        std::int32_t ResourceCount;
        const char* File;
        const char* Text;
        Names Info;
    } cases[] = {
        {0, "Res.ST", "TYPE  \r\nS1 : INT;\r\nEND_TYPE\r\nRESOURCE Res\r\nEND_RESOURCE\r\n",
         {"Save to File: Done=> Res",
          "Save to File: \"Res.ST\" holds the RESOURCE Res without a CONFIGURATION, and IEC "
          "61131-3 tools load a resource only inside one. For a file they load, save the "
          "configuration."}},
        {1, "Conf.ST",
         "TYPE  \r\nS1 : INT;\r\nEND_TYPE\r\nCONFIGURATION  Conf\r\n\r\nRESOURCE Res\r\n"
         "END_RESOURCE\r\nEND_CONFIGURATION\r\n",
         {"Save to File: Done=> Conf /  / IEC 61131-3 Structured Text"}},
    };
    Resource(Lng_Structured_Text);
    Structure("S1", 2).Implementation = "TYPE  \r\nS1 : INT;\r\nEND_TYPE\r\n";
    for (const auto& c : cases) {
        for (const std::string& name : FilesIn(Folder.Path())) fs::remove(Folder.Path() / name);
        Compiler.Messages.clear();
        Save(c.ResourceCount, c.ResourceCount > 0 ? "Conf" : "Res");
        EXPECT_EQ(FilesIn(Folder.Path()), (Names{c.File, "Res.onl"}));
        EXPECT_EQ(ReadFile(Folder.Path() / c.File), c.Text);
        EXPECT_EQ(Compiler.Texts(flInfo), c.Info);
    }
}

// ST Phoenix: the type blocks merged in the Structured Text file; without
// the project asked for, an earlier project file is removed; with it, the
// project is written beside the Structured Text file.
TEST_F(SaveGeneratedTest, StPhoenixMergesTypesAndWritesTheProjectWhenAskedFor) {
    Globals().ProjectLanguage = Lng_ST_Phoenix;
    TPhoenixCompiler compiler;
    compiler.SetRepository(Folder.Path().string());
    for (auto [name, key, type, text] :
         {std::tuple{"S1", 2, etTypeStructure, "TYPE  \r\nS1 : INT;\r\nEND_TYPE\r\n"},
          std::tuple{"S2", 3, etTypeStructure,
                     "TYPE  \r\n S2 : ARRAY [1..9] OF INT; \r\nEND_TYPE\r\n"},
          std::tuple{"Res", 1, etResource, "RESOURCE Res\r\nEND_RESOURCE\r\n"}}) {
        TMemoryMember& member = compiler.Add(name, key, type, key == 1 ? 0 : 1, key, key);
        member.Implementation = text;
        member.CompileDate = 10;
    }
    compiler.Member(1).Language = strLanguage[Lng_ST_Phoenix];
    WriteFile(Folder.Path() / "Res.xml", "an earlier project");
    const std::string merged =
        "TYPE  \r\nS1 : INT;\r\nS2 : ARRAY [1..9] OF INT;\r\nEND_TYPE\r\nRESOURCE Res\r\n"
        "END_RESOURCE\r\n";

    compiler.SaveGenerated(1, 0, 1, false, true, {}, "Res", false);
    EXPECT_EQ(FilesIn(Folder.Path()), (Names{"Res.ST", "Res.onl"}));
    EXPECT_EQ(ReadFile(Folder.Path() / "Res.ST"), merged);

    Globals().MakeXML_File = true;
    Globals().ProcessorType = "ILC350PN,ARM_L40";
    compiler.Member(2).Implementation = "TYPE  \r\nS1 : DINT;\r\nEND_TYPE\r\n";
    compiler.SaveGenerated(1, 0, 1, false, true, {}, "Res", false);
    EXPECT_EQ(FilesIn(Folder.Path()), (Names{"Res.ST", "Res.onl", "Res.xml"}));
    EXPECT_EQ(ReadFile(Folder.Path() / "Res.ST"),
              "TYPE  \r\nS1 : DINT;\r\nS2 : ARRAY [1..9] OF INT;\r\nEND_TYPE\r\nRESOURCE Res\r\n"
              "END_RESOURCE\r\n");
    const std::string project = ReadFile(Folder.Path() / "Res.xml");
    EXPECT_NE(project.find("S1 : DINT;<br/> S2 : ARRAY [1..9] OF INT; <br/>END_TYPE"),
              std::string::npos)
        << project;
    EXPECT_NE(project.find("<resource name=\"Res\" procType=\"ILC350PN\">"), std::string::npos)
        << project;
    EXPECT_FALSE(compiler.Locked);
}

// The online data file holds one container per member that the live
// display shows, the resource as two, with their texts.
TEST_F(SaveGeneratedTest, OnlineDataFileHoldsTheMembers) {
    TMemoryMember& resource = Resource(Lng_S7_300);
    resource.ParentKey = 90;
    resource.LanguageDefinitions = "[S7]\r\nPROCESSOR=CPU 315-2 PN/DP\r\n";
    resource.Declaration = "r1\r\n";
    Stored("P1", 2, etInstanceProgram, 1, 3, 1, "", "").LanguageDefinitions = "[S7]\r\nDB=1\r\n";
    Stored("Main", 3, etTypeProgram, 1, 3, 2, "", "", "m1,m2");
    Stored("F1", 4, etInstanceFB, 3, 5, 3, "", "");
    TMemoryMember& pump = Stored("Pump", 5, etTypePrapFB, 0, 5, 4, "", "", "p1");
    pump.Graphic = "graph";
    pump.Script = "script";
    Stored("T1", 6, etInstanceFB, 3, 7, 5, "", "");
    Stored("TON", 7, etTypeSystemFB, 0, 7, 6, "", "");
    Structure("S", 8).Declaration = "s1\r\n";
    Stored("SI", 9, etInstanceStructure, 1, 8, 9, "", "");

    Save(0, "Res", false, TStringList{"onl1"});
    TOnlineFile onl((Folder.Path() / "Res.onl").string(), omRead, true);
    EXPECT_EQ(onl.GetResName(), "Res");
    EXPECT_EQ(onl.GetResLanguage(), Lng_S7_300);
    EXPECT_EQ(onl.GetResKey(), 1);
    EXPECT_EQ(onl.GetConfigKey(), 90);
    const struct {
        TContainerType Area;
        std::int32_t Count;
    } counts[] = {{cntHardware, 1},     {cntFBType, 1},     {cntProgType, 1},
                  {cntFunction, 0},     {cntStructureType, 1}, {cntProgInstance, 1},
                  {cntFBInstance, 1},   {cntCallFunction, 0},  {cntStructureInstance, 1},
                  {cntResource, 2},     {cntData, 0}};
    for (const auto& c : counts) EXPECT_EQ(onl.GetCount(c.Area), c.Count) << c.Area;

    const TTypeContainer fb = onl.ReadPrapType(5);
    EXPECT_EQ(fb.Header.Name, "Pump");
    EXPECT_EQ(fb.Text1 + fb.Text2 + fb.Text3, "graph\r\nscript\r\np1\r\n");
    EXPECT_EQ(onl.ReadProgType(3).Text3, "m1\r\nm2\r\n");
    EXPECT_EQ(onl.ReadStructureType(8).Text3, "s1\r\n");
    std::int32_t parent = 0, type = 0;
    std::string name;
    TStringList lines;
    onl.ReadInstance(0, cntFBInstance, parent, type, name, lines);
    EXPECT_EQ(name + ":" + std::to_string(parent) + ":" + std::to_string(type), "F1:3:5");
    onl.ReadInstance(0, cntProgInstance, parent, type, name, lines);
    EXPECT_EQ(lines.Text(), "[S7]\r\nDB=1\r\n");
    onl.ReadInstance(0, cntStructureInstance, parent, type, name, lines);
    EXPECT_EQ(name + ":" + std::to_string(type), "SI:8");
    onl.ReadInstance(0, cntResource, parent, type, name, lines);
    EXPECT_EQ(onl.ResourceText(), "onl1\r\nr1\r\n");
    EXPECT_EQ(parent, 90);
}

// "EnableOnline" in the resource's section of the online data file, as the
// target decides it, "false" whenever the user prevents online presentation.
TEST_F(SaveGeneratedTest, EnableOnlineAsTheTargetDecides) {
    const struct {
        TLanguage Language;
        const char* Definitions;
        bool Prevent;
        const char* Section;
        const char* Value;
    } cases[] = {
        {Lng_S7_300, "[S7]\r\nPROCESSOR=CPU 315-2 PN/DP\r\n", false, "S7", "true"},
        {Lng_S7_300, "[S7]\r\nPROCESSOR=CPU 315-2 PN/DP\r\n", true, "S7", "false"},
        {Lng_S7_400, "[S7]\r\nPROCESSOR=CPU 414-2\r\n", false, "S7", "false"},
        {Lng_C, "", false, "C", "true"},
        {Lng_Cpp, "[Cpp]\r\nX=1\r\n", true, "Cpp", "false"},
        {Lng_Structured_Text, "", true, "ST", "none"},
    };
    for (const auto& c : cases) {
        TMemoryCompiler compiler;
        compiler.EchoLanguages.clear();
        compiler.SetRepository(Folder.Path().string());
        Globals().ProjectLanguage = c.Language;
        TMemoryMember& resource = compiler.Add("Res", 1, etResource, 0, 1, 0);
        resource.Language = strLanguage[c.Language];
        resource.LanguageDefinitions = c.Definitions;
        resource.CompileDate = 10;
        compiler.SaveGenerated(1, 0, 1, false, true, {}, "Res", c.Prevent);
        TOnlineFile onl((Folder.Path() / "Res.onl").string(), omRead, true);
        std::int32_t parent = 0, type = 0;
        std::string name;
        TStringList lines;
        onl.ReadInstance(0, cntResource, parent, type, name, lines);
        EXPECT_EQ(TMappedIniFile(lines).ReadString(c.Section, "EnableOnline", "none"), c.Value)
            << strLanguage[c.Language] << " " << c.Definitions << " " << c.Prevent;
    }
}

// A target of the tests' own, which save to file does not know: one source
// named after the root, and beside it a further file of the target's.
class TOwnFiles : public TLanguageFiles {
public:
    using TLanguageFiles::TLanguageFiles;
    void Plan(std::int32_t position, const TSourceEntry& member) override {
        TLanguageFiles::Plan(position, member);
        FWriter.Claim(FWriter.PathOf(member.Name) + ".further",
                      TRepositoryFileWriter::MemberOwner(member.Name));
    }
    std::optional<bool> EnableOnline(const TCustomIniFile&) const override { return true; }

protected:
    void Write(const TSourceEntry& member, const TMemberFiles& files, TStringList& implementation,
               TStringList& declaration) override {
        TLanguageFiles::Write(member, files, implementation, declaration);
        FWriter.Write(FWriter.PathOf(member.Name) + ".further", files.Owner,
                      TStringList{"further of " + member.Name});
    }
};

class TOwnFilesEntry : public TEchoEntry {
public:
    using TEchoEntry::TEchoEntry;
    std::string FormatImplementationFileName(const std::string& path) const override {
        return path + ".src";
    }
    std::string FormatDeclarationFileName(const std::string&) const override { return ""; }
    bool SeparateFiles() const override { return false; }
    std::unique_ptr<TLanguageFiles> CreateLanguageFiles(
        TRepositoryFileWriter& writer) const override {
        return std::make_unique<TOwnFiles>(*this, writer);
    }
};

class TOwnFilesCompiler : public TMemoryCompiler {
public:
    const TProgramEntryClass& GetProgramEntrySprachClass() const override {
        static const TProgramEntryClass own = TProgramEntryClass::Of<TOwnFilesEntry>();
        return own;
    }
};

// Save to file writes what the program entry's files of the language write,
// through the writer it hands them, and takes "EnableOnline" from them.
TEST_F(SaveGeneratedTest, TheFilesOfTheLanguageAreTheTargets) {
    Globals().ProjectLanguage = Lng_S7_300;
    TOwnFilesCompiler compiler;
    compiler.SetRepository(Folder.Path().string());
    for (auto [name, key, type] : {std::tuple{"S1", 2, etTypeStructure},
                                   std::tuple{"Res", 1, etResource}}) {
        TMemoryMember& member = compiler.Add(name, key, type, key == 1 ? 0 : 1, key, key);
        member.Implementation = std::string(name) + "\r\n";
        member.CompileDate = 10;
    }
    compiler.Member(1).Language = strLanguage[Lng_S7_300];
    compiler.SaveGenerated(1, 0, 1, false, true, {}, "Res", false);
    EXPECT_EQ(FilesIn(Folder.Path()), (Names{"Res.further", "Res.onl", "Res.src"}));
    EXPECT_EQ(ReadFile(Folder.Path() / "Res.src"), "S1\r\nRes\r\n");
    EXPECT_EQ(ReadFile(Folder.Path() / "Res.further"), "further of Res\r\n");
    TOnlineFile onl((Folder.Path() / "Res.onl").string(), omRead, true);
    std::int32_t parent = 0, type = 0;
    std::string name;
    TStringList lines;
    onl.ReadInstance(0, cntResource, parent, type, name, lines);
    EXPECT_EQ(TMappedIniFile(lines).ReadString("S7", "EnableOnline", "none"), "true");
}

}  // namespace
