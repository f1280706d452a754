// The options of a resource: the option text, and the options dialog's
// logic over a real project database, read back through another
// connection.

#include "manager/options_editor.h"
#include "manager/resource_options.h"

#include "manager/build_commands_fixture.h"
#include "shared/global_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

using Strings = std::vector<std::string>;

// The two display switches count as on when their line is missing, the other two as off. A text
// without description lines gives an empty list, not a list with one empty string.
TEST(ResourceOptionsTest, MissingSwitchesAndTheirTexts) {
    TResourceOptions empty;
    EXPECT_TRUE(empty.Hints());
    EXPECT_TRUE(empty.Warnings());
    EXPECT_FALSE(empty.CaseSensitive());
    EXPECT_FALSE(empty.AddressPlaceHolder());
    EXPECT_TRUE(empty.Description().empty());

    // Description1 holds a second equals sign: the value runs from the first one to the end of the
    // line, so it reads back as "a=b".
    TResourceOptions options("[Debugger]\r\nHints=off\r\nCase Sensitive=on\r\n[Project]\r\n"
                             "Description0=first\r\nDescription1=a=b\r\n");
    EXPECT_FALSE(options.Hints());
    EXPECT_TRUE(options.Warnings());
    EXPECT_TRUE(options.CaseSensitive());
    EXPECT_EQ(options.Description(), (Strings{"first", "a=b"}));
    // One line replaces two here. Description1 has to go from the text as well, or the list read
    // back would still end with "a=b".
    options.WriteDescription({"only"});
    options.WriteDebugger(true, false, false, true);
    const TResourceOptions back(options.Text());
    EXPECT_EQ(back.Description(), Strings{"only"});
    EXPECT_TRUE(back.Hints());
    EXPECT_FALSE(back.Warnings());
    EXPECT_TRUE(back.AddressPlaceHolder());

    // The second value is the place holder setting a language brings with it; nullopt stands for a
    // language that has no preset.
    const std::pair<TLanguage, std::optional<bool>> presets[] = {
        {Lng_S7_200, false}, {Lng_S7_300, false}, {Lng_Instruction_List, false},
        {Lng_Structured_Text, false}, {Lng_Cpp, false}, {Lng_C, false},
        {Lng_ST_Phoenix, true}, {Lng_ST_BuR, std::nullopt}, {Lng_Concept, std::nullopt},
        {spr_none_Language, std::nullopt}};
    for (const auto& [language, preset] : presets)
        EXPECT_EQ(AddressPlaceHolderDefault(language), preset) << strLanguage[language];
}

// A null data module is refused in the constructor, before any form method can run. ADD_FAILURE is
// needed because a constructor that returns quietly would otherwise let the test pass.
TEST(OptionsEditorWithoutComponentTest, RaisesThatTheDataModuleIsMissing) {
    try {
        TOptionsEditor editor(nullptr, -1, -1, {});
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "DataModule not initialized!");
    }
}

class OptionsEditorTest : public test::BuildCommandsTest {
protected:
    // The editor is built directly in the caller's variable, so returning it by value needs
    // neither copy nor move.
    TOptionsEditor Editor(std::int32_t resourceKey) {
        return TOptionsEditor(&Design->DBZelkData, -1, resourceKey, Design->ReadVersionFacts);
    }
    // The dialog from showing to its OK; true when the row was written.
    bool Ok(TOptionsEditor& editor) {
        // The calls keep the order of a real dialog. The answer is held back until the form is
        // closed and destroyed, and the tests go on reading the editor's public fields after that.
        editor.FormShow();
        const bool written = editor.btnOKClick();
        editor.FormClose();
        editor.FormDestroy();
        return written;
    }
};

// An empty option text shows its defaults, and OK stores all of them.
TEST_F(OptionsEditorTest, AnEmptyOptionTextShowsAndStoresItsDefaults) {
    NewResource("Res", Lng_S7_300);
    SetOptions(ResourceKey, "");
    Open();
    TOptionsEditor editor = Editor(ResourceKey);
    // The order is hints, warnings, case sensitive, address place holder, the same four values an
    // empty TResourceOptions gives.
    EXPECT_EQ(editor.Checks, (std::array<bool, 4>{true, true, false, false}));
    EXPECT_EQ(editor.VersionLines, (Strings{"Version=9.9", "Date=01.12.2026 10:00"}));
    EXPECT_EQ(editor.DescriptionLines, Strings{"Here you can add your information"});
    // Selection has one entry for each radio group and -1 where nothing is chosen. S7-300 is item
    // 1 of the first group.
    EXPECT_EQ(editor.Selection, (std::array<int, 4>{1, -1, -1, -1}));
    EXPECT_EQ(editor.ResourceName, "Res");
    ASSERT_TRUE(Ok(editor));
    EXPECT_TRUE(editor.HintsResult);
    EXPECT_FALSE(editor.CaseResult);

    // The lines are searched for one by one, so the test does not depend on their order in the
    // stored text.
    const TResourceOptions stored(ResourceColumn(ResourceKey, "PROJECT"));
    for (const char* line : {"Hints=on", "Warnings=on", "Case Sensitive=off",
                             "Address Place Holder=off", "Version=9.9",
                             "Date=01.12.2026 10:00",
                             "Description0=Here you can add your information"})
        EXPECT_NE(stored.Text().find(line), std::string::npos) << line;
    EXPECT_EQ(ResourceColumn(ResourceKey, "LANGUAGE"), "S7-300");
    // OK must leave the database unlocked, or the next editor would start on a locked one.
    EXPECT_EQ(Design->DBZelkData.GetLockMode(), lmUnlocked);

    // Nothing changed: nothing is written.
    const std::string before = ResourceColumn(ResourceKey, "PROJECT");
    // The row now holds the defaults in full, so showing them again makes no difference to the
    // text and OK returns false.
    TOptionsEditor again = Editor(ResourceKey);
    EXPECT_FALSE(again.Changed);
    EXPECT_FALSE(Ok(again));
    EXPECT_EQ(ResourceColumn(ResourceKey, "PROJECT"), before);
}

// Another repository folder alone is a change that OK stores; the folder
// the row holds typed again is none.
TEST_F(OptionsEditorTest, AnotherRepositoryAloneIsStored) {
    NewResource("Res", Lng_C);
    SetOptions(ResourceKey, "[Versioning]\r\nVersion=1\r\nDate=2\r\n[Project]\r\n"
                            "Description0=x\r\n");
    Open();
    const struct {
        const char* Folder;
        bool Written;
    } cases[] = {{"/plant/shared", true}, {"/plant/shared", false}, {"/plant/other", true}};
    // The passes share one row and build on each other: the second finds "/plant/shared" already
    // stored by the first, and therefore writes nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Folder);
        TOptionsEditor editor = Editor(ResourceKey);
        editor.SharedDirChange(c.Folder);
        EXPECT_EQ(Ok(editor), c.Written);
        EXPECT_EQ(ResourceColumn(ResourceKey, "LOCALREPOSITORY"), c.Folder);
    }
}

// A language without a radio item keeps its language on OK.
TEST_F(OptionsEditorTest, ALanguageWithoutARadioItemIsKept) {
    NewResource("Res", Lng_ST_BuR);
    Open();
    TOptionsEditor editor = Editor(ResourceKey);
    EXPECT_EQ(editor.Selection, (std::array<int, 4>{-1, -1, -1, -1}));
    // The changed description gives OK a reason to write. Without it the row would stay untouched
    // and the language check below would prove nothing.
    editor.DescriptionChange({"changed"});
    ASSERT_TRUE(Ok(editor));
    EXPECT_EQ(ResourceColumn(ResourceKey, "LANGUAGE"), strLanguage[Lng_ST_BuR]);
    EXPECT_EQ(TResourceOptions(ResourceColumn(ResourceKey, "PROJECT")).Description(),
              Strings{"changed"});
}

// A changed language takes its address place holder default.
TEST_F(OptionsEditorTest, ALanguageChangeSetsThePlaceHolderDefault) {
    NewResource("Res", Lng_S7_300);
    Open();
    TOptionsEditor toPhoenix = Editor(ResourceKey);
    // Item 1 of the IEC group is Lng_ST_Phoenix, whose preset is true, so the place holder goes on
    // without a click on its own box.
    toPhoenix.LanguageGroupClick(grpIEC, 1);
    EXPECT_EQ(toPhoenix.GetSelectedLanguage(), Lng_ST_Phoenix);
    ASSERT_TRUE(Ok(toPhoenix));
    EXPECT_TRUE(toPhoenix.Checks[ocAddressPlaceHolder]);
    EXPECT_EQ(ResourceColumn(ResourceKey, "LANGUAGE"), strLanguage[Lng_ST_Phoenix]);
    EXPECT_TRUE(TResourceOptions(ResourceColumn(ResourceKey, "PROJECT")).AddressPlaceHolder());
    // OK also carries the new language and its place holder into the global settings, not just
    // into the row.
    EXPECT_TRUE(Globals().AddressPlaceHolder);
    EXPECT_EQ(Globals().ProjectLanguage, Lng_ST_Phoenix);

    // A new editor starts from the row just stored, with the place holder on. The S7-300 preset is
    // false, so the way back has to switch it off again.
    TOptionsEditor back = Editor(ResourceKey);
    back.LanguageGroupClick(grpSiemens, 1);
    ASSERT_TRUE(Ok(back));
    EXPECT_FALSE(TResourceOptions(ResourceColumn(ResourceKey, "PROJECT")).AddressPlaceHolder());
    EXPECT_EQ(ResourceColumn(ResourceKey, "LANGUAGE"), "S7-300");
}

}  // namespace
}  // namespace zelk
