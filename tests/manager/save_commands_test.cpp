// Save to file through the design manager over a real project database: the
// C resource of c_press_resource.h built and saved into its repository (the
// files compile and link against the runtime, the online data file starts
// its resource container with the online variable list), a configuration
// saving each resource into its own repository, a missing repository
// writing nothing, and the online presentation choice reaching the save.

#include "manager/build_commands_fixture.h"
#include "manager/online_variable_list.h"

#include "projectbuild/c_press_resource.h"
#include "shared/global_settings.h"
#include "onlinefile/online_file.h"
#include "translator/targets/c_cpp/c_compile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace zelk {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using test::TTempFolder;

constexpr char PlaceHolderOff[] = "[Debugger]\r\nAddress Place Holder=off\r\n";

Strings FilesIn(const fs::path& folder) {
    Strings names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

Strings ListLines(const TStringList& list) {
    Strings lines;
    for (int index = 0; index < list.Count(); ++index)
        lines.push_back(list[index]);
    return lines;
}

class SaveTest : public test::ManagerOver<test::CPressResourceTest> {
protected:
    void SetUp() override {
        ManagerOver::SetUp();
        Globals().ProjectLanguage = Lng_C;
    }
    // The C resource with a processor and the variables r (REAL), t (TIME)
    // and b (BOOL) of its own.
    void MakeResource() {
        MakePressResource();
        SetOptions(ResourceKey, PlaceHolderOff);
        Definitions(Res, "[C]\r\nProcessor=Host\r\n");
        Var(Res, "r", "REAL");
        Var(Res, "t", "TIME");
        Var(Res, "b", "BOOL");
    }
    void SetRepository(std::int32_t resourceKey, const std::string& folder) {
        Data.Session().ExecuteWriter("UPDATE RESOURCE SET LOCALREPOSITORY = ? WHERE SERIALNO = ?",
                           {folder, std::int64_t{resourceKey}});
    }
    // Builds the selected node as the user does; no error.
    void Build() {
        Ui.ClearShown();
        Design->actBuildExecute();
        for (const std::string& note : View.Notes)
            EXPECT_EQ(note.find("[Error]"), std::string::npos) << note;
    }
    // The online data file's resource: the text of its first container
    // (the online variable list, then its variables) and its definitions.
    struct TResource {
        Strings Text;
        Strings Definitions;
    };
    TResource ReadResource(const std::string& file) {
        TOnlineFile onl(file, omRead, true);
        std::int32_t parent = 0, type = 0;
        std::string name;
        TStringList definitions, text;
        onl.ReadInstance(0, cntResource, parent, type, name, definitions);
        text.SetText(onl.ResourceText());
        return {ListLines(text), ListLines(definitions)};
    }
};

// The list over the project database: the resource's shown variables, and
// a program instance without an instance variable under its own name.
TEST_F(SaveTest, TheListOverTheProjectDatabase) {
    MakeResource();
    TProjectOnlineQueries queries(Data);
    const Strings list = ListLines(BuildOnlineVariableList(queries, ResourceKey));
    ASSERT_GE(list.size(), 6u) << testing::PrintToString(list);
    EXPECT_EQ(Strings(list.begin(), list.begin() + 6),
              (Strings{"Res.r", "Res.r,0.0", "Res.b", "Res.b,False", "P1.a1", "Main.a1,False"}));
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.Shown()[0].Text.substr(0, 45), "There is a mistake within the RESOURCE  Res\n\r");
    // F1 binds every formal of Press: its pairs, no unbound ones.
    EXPECT_NE(std::find(list.begin(), list.end(), "F1.Out3"), list.end());
    EXPECT_EQ(std::count_if(list.begin(), list.end(),
                            [](const std::string& line) { return line.rfind("F1.", 0) == 0; }),
              5);

    // With the instance variable in the resource the instance is named by it.
    Var(Res, "Prog1", "Main");
    TProjectOnlineQueries again(Data);
    const Strings named = ListLines(BuildOnlineVariableList(again, ResourceKey));
    EXPECT_NE(std::find(named.begin(), named.end(), "Prog1.a1"), named.end())
        << testing::PrintToString(named);
}

// Build, then Save to file: every member's .c and .h in the repository,
// compiling and linking against the runtime, and the online data file whose
// resource container starts with the list.
TEST_F(SaveTest, ACResourceIsSavedIntoItsRepository) {
    MakeResource();
    TTempFolder repository;
    SetRepository(ResourceKey, repository.Path().string());
    Open();
    Select(Res);
    Build();
    Design->with1Click();
    Design->actSaveToFileExecute();
    // The program instance without its variable in the resource: its box
    // alone, no processor warning.
    ASSERT_EQ(Ui.Shown().size(), 1u) << Ui.LastText();
    EXPECT_EQ(Ui.Shown()[0].Text.rfind("There is a mistake", 0), 0u);
    EXPECT_EQ(FilesIn(repository.Path()),
              (Strings{"Main.c", "Main.h", "Press.c", "Press.h", "Res.c", "Res.h", "Res.onl"}));
    EXPECT_EQ(Globals().ProcessorType, "Host");
    EXPECT_FALSE(Design->OnlineVariableList);

    const TResource saved = ReadResource(repository.File("Res.onl"));
    const Strings& container = saved.Text;
    ASSERT_GE(container.size(), 4u);
    EXPECT_EQ(Strings(container.begin(), container.begin() + 4),
              (Strings{"Res.r", "Res.r,0.0", "Res.b", "Res.b,False"}));
    const Strings& definitions = saved.Definitions;
    EXPECT_NE(std::find(definitions.begin(), definitions.end(), "EnableOnline=true"),
              definitions.end())
        << testing::PrintToString(definitions);

    Strings sources;
    for (const char* name : {"Press.c", "Main.c", "Res.c"})
        sources.push_back(repository.File(name));
    const auto link = fixtures::LinkC(sources, repository.File("program"));
    EXPECT_EQ(link.Status, 0) << link.Output;

    // "Prevention" reaches the save.
    Design->Prevent1Click();
    EXPECT_TRUE(Design->PreventOnlinePresentation);
    Design->actSaveToFileExecute();
    const Strings prevented = ReadResource(repository.File("Res.onl")).Definitions;
    EXPECT_NE(std::find(prevented.begin(), prevented.end(), "EnableOnline=false"), prevented.end())
        << testing::PrintToString(prevented);

    // Without a processor the warning; the save goes on with none.
    Ui.ClearShown();
    EXPECT_EQ(Design->ReadResourceProcessor("[C]\r\n"), "");
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.Shown()[0].Kind, mtWarning);
    EXPECT_EQ(Ui.Shown()[0].Text,
              "You choosed the language C - simple C but\n\ryou forgot to enter "
              "a processor\n\r"
              "into the concerning field of the resource\n\rand to click OK.");
}

// On a configuration every resource goes into its own repository; a
// resource whose repository does not exist is not saved, and nothing is
// written anywhere else.
TEST_F(SaveTest, AConfigurationSavesEachResourceIntoItsOwnRepository) {
    MakeResource();
    const std::int32_t firstKey = ResourceKey;
    const std::int32_t second = NewResource("Second", Lng_C);
    SetOptions(ResourceKey, PlaceHolderOff);
    Definitions(second, "[C]\r\nProcessor=Host\r\n");
    Var(second, "s", "INT");
    const std::int32_t configuration =
        Data.Members().InsertInMember("Conf", "", etconfiguration, firstKey, 0, 0, 0, 0);
    for (const std::int32_t member : {Res, second})
        Data.Session().ExecuteWriter("UPDATE MEMBER SET PARENTKEY = ? WHERE SERIALNO = ?",
                           {std::int64_t{configuration}, std::int64_t{member}});
    TTempFolder one, two;
    SetRepository(firstKey, one.Path().string());
    SetRepository(ResourceKey, two.Path().string());
    Open();
    Select(configuration);
    Build();
    Design->actSaveToFileExecute();
    const Strings firstFiles = FilesIn(one.Path());
    EXPECT_NE(std::find(firstFiles.begin(), firstFiles.end(), "Res.c"), firstFiles.end())
        << testing::PrintToString(firstFiles);
    EXPECT_EQ(FilesIn(two.Path()), (Strings{"Second.c", "Second.h", "Second.onl"}));
    EXPECT_EQ(ReadResource(two.File("Second.onl")).Text.front(), "Second.s");

    // The first repository gone: the second is saved all the same, the
    // first is written nowhere.
    const fs::path missing = one.Path() / "gone";
    SetRepository(firstKey, missing.string());
    fs::remove_all(two.Path() / "Second.c");
    const Strings here = FilesIn(fs::current_path());
    Design->actSaveToFileExecute();
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_TRUE(fs::exists(two.Path() / "Second.c"));
    EXPECT_EQ(FilesIn(fs::current_path()), here);
    EXPECT_FALSE(fs::exists("/Res.c"));
}

}  // namespace
}  // namespace zelk
