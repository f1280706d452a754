// The design manager's build commands over a real project database: Build
// on a configuration and on single resources with the address place holder
// question, and Show Compilat.

#include "manager/build_commands_fixture.h"

#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zelk {
namespace {

using Strings = std::vector<std::string>;

constexpr char PlaceHolderOn[] = "[Debugger]\r\nAddress Place Holder=on\r\nVersion=1\r\n";
constexpr char PlaceHolderOff[] = "[Debugger]\r\nAddress Place Holder=off\r\n";

class BuildTest : public test::BuildCommandsTest {
protected:
    // A configuration member "Conf" with the resource members below it.
    std::int32_t Configuration(const std::vector<std::int32_t>& resourceMembers) {
        const std::int32_t configuration =
            Data.Members().InsertInMember("Conf", "", etconfiguration, ResourceKey, 0, 0, 0, 0);
        EXPECT_GT(configuration, 0);
        for (const std::int32_t member : resourceMembers)
            Data.Session().ExecuteWriter("UPDATE MEMBER SET PARENTKEY = ? WHERE SERIALNO = ?",
                               {std::int64_t{configuration}, std::int64_t{member}});
        return configuration;
    }
    // The member's code is stored, as another connection sees it.
    bool Built(std::int32_t member) {
        return Value("SELECT COUNT(*) FROM MEMBER WHERE SERIALNO = ? AND IMPLEMENTATION IS NOT "
                     "NULL",
                     {std::int64_t{member}}) == "1";
    }
};

// Each resource of the project is built with its own options: the one
// whose place holder does not suit its language asks, and Yes skips it
// alone.
TEST_F(BuildTest, AConfigurationBuildsEveryResourceWithItsOwnOptions) {
    const std::int32_t asking = NewResource("Asking", Lng_C);
    const std::int32_t askingKey = ResourceKey;
    const std::int32_t quiet = NewResource("Quiet", Lng_C);
    SetOptions(askingKey, PlaceHolderOn);
    SetOptions(ResourceKey, PlaceHolderOff);
    const std::int32_t configuration = Configuration({asking, quiet});
    Open();
    // The options of a resource keep its place holder while the project's
    // language is its own.
    Globals().ProjectLanguage = Lng_C;
    Select(configuration);
    Ui.Answer(mrYes);
    Design->actBuildExecute();
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.Shown()[0].Text,
              "CURRENT LANGUAGE: C - simple C\n\rYou are recommended to disable the address "
              "place holder!\n\rClick YES and Open the OPTIONS of the resource and uncheck it.\n\r"
              "Click NO and the precompiler will translate by using place holders instead of "
              "correct addresses.");
    EXPECT_FALSE(Built(asking));
    EXPECT_TRUE(Built(quiet)) << testing::PrintToString(View.Notes);

    // No: the asking one is built with place holders.
    Ui.ClearShown();
    Globals().ProjectLanguage = Lng_C;
    Ui.Answer(mrNo);
    Design->actBuildExecute();
    EXPECT_TRUE(Built(asking));
}

// A language Build does not translate: no question, no message, nothing
// stored; a language the setting suits: no question.
TEST_F(BuildTest, ConceptIsNotBuiltAndASuitingSettingAsksNothing) {
    const std::int32_t plc = NewResource("Plc", Lng_Concept);
    SetOptions(ResourceKey, PlaceHolderOn);
    const std::int32_t phoenix = NewResource("Phx", Lng_ST_Phoenix);
    SetOptions(ResourceKey, PlaceHolderOn);
    Definitions(phoenix, "[ST-Phoenix]\r\nProcessor=ILC390PN\r\n");
    Open();
    Select(plc);
    View.Calls.clear();
    Design->actBuildExecute();
    EXPECT_TRUE(Ui.Shown().empty());
    EXPECT_TRUE(View.Entries.empty());
    EXPECT_FALSE(Built(plc));

    Select(phoenix);
    Design->actBuildExecute();
    EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
    EXPECT_EQ(Globals().ProjectLanguage, Lng_ST_Phoenix);
}

TEST_F(BuildTest, ShowCompilatListsTheStoredCode) {
    const std::int32_t s7 = NewResource("S7", Lng_S7_300);
    const std::int32_t st = NewResource("Text", Lng_Structured_Text);
    TStringList declaration{"list"};
    TStringList code{"NETWORK", "A I 0.0"};
    for (const std::int32_t member : {s7, st}) {
        ASSERT_TRUE(Data.MemberTexts().SetDeclarationfile(member, declaration));
        ASSERT_TRUE(Data.MemberTexts().SetImplementationfile(member, code));
    }
    const std::int32_t configuration = Configuration({s7});
    Open();
    const std::string declarationBanner =
        "//############################### DECLARATION #################################";

    Select(s7);
    Design->actShowCompilatExecute(true);
    EXPECT_EQ(View.Code, (Strings{declarationBanner, "No declarations.",
                                  "//############################# IMPLEMENTATION "
                                  "################################",
                                  "", "NETWORK", "A I 0.0"}));
    EXPECT_EQ(View.Pages.back(), pgCode);

    Select(st);
    Design->actShowCompilatExecute(true);
    EXPECT_EQ(View.Code, (Strings{"", "NETWORK", "A I 0.0"}));

    Select(configuration);
    Design->actShowCompilatExecute(true);
    ASSERT_FALSE(View.Code.empty());
    EXPECT_EQ(View.Code.front(), "CONFIGURATION   Conf");
    EXPECT_EQ(View.Code.back(), "END_CONFIGURATION");
    EXPECT_NE(std::find(View.Code.begin(), View.Code.end(), "RESOURCE  S7  ON PROCESSOR zero"),
              View.Code.end())
        << testing::PrintToString(View.Code);

    // A disabled command leaves the editor empty.
    Design->actShowCompilatExecute(false);
    EXPECT_TRUE(View.Code.empty());
}

// Build Sooner and Later move the selected member among its siblings in
// the tree and store its place, which is its place in the build order.
TEST_F(BuildTest, BuildSoonerAndLaterMoveTheMemberInTheTreeAndTheDatabase) {
    const std::int32_t resource = NewResource("Res", Lng_C);
    const std::int32_t first = Add("First", etTypeProgram, resource, 0, 2);
    const std::int32_t second = Add("Second", etTypeProgram, resource, 0, 3);
    Open();
    const auto children = [&] {
        std::string names;
        TTreeNodes& nodes = Tree.Items();
        for (int index = 0; index < nodes.Count(); ++index) {
            const TMemberShip* keys = TZelkProjectTree::MemberShipOfNode(nodes.Item(index));
            if (keys != nullptr && keys->MemberKey == resource)
                for (const TTreeNode* child : nodes.Item(index)->Children())
                    names += child->Text().substr(0, child->Text().find(' ')) + " ";
        }
        return names;
    };
    // The stored order as another connection reads it.
    const auto stored = [&] {
        return Value("SELECT LIST(MEMBER, ' ') FROM (SELECT MEMBER FROM MEMBER WHERE "
                     "PARENTKEY = ? ORDER BY VERTICALPOS)",
                     {std::int64_t{resource}});
    };
    ASSERT_EQ(children(), "First Second ");

    Select(second);
    Design->actBuildSoonerExecute();
    EXPECT_EQ(children(), "Second First ");
    EXPECT_EQ(stored(), "Second First");

    Select(second);
    Design->actBuildLaterExecute();
    EXPECT_EQ(children(), "First Second ");
    EXPECT_EQ(stored(), "First Second");
    (void)first;
}

}  // namespace
}  // namespace zelk
