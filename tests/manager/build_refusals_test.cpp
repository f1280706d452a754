// Build refuses what it cannot translate before it starts: through the
// design manager's Build command over a real project database, each defect
// gives one message naming the member, the field or variable and the form
// expected, and nothing is built; several defects share the one message.

#include "manager/build_commands_fixture.h"

#include "manager/build_refusals.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zelk {
namespace {

// Adds to the build fixture a way to declare an addressed variable and a look at whether code was
// stored for a member.
class BuildRefusalsTest : public test::BuildCommandsTest {
protected:
    std::int32_t Addressed(std::int32_t member, const std::string& name,
                           const std::string& address) {
        // Declares a BOOL with usage ioAddrIn, so the address text is the only thing that differs
        // between the cases using it. The returned key is checked here, so a failed insert is
        // reported with the variable's name.
        const std::int32_t key = Data.Variables().InsertInVariables(
            name, "button", address, "", "", "BOOL", false, ioAddrIn, member, false, -1, ltVar,
            fcNotSpecified, -1, -1);
        EXPECT_GT(key, 0) << name;
        return key;
    }
    bool Built(std::int32_t member) {
        // COUNT gives a row even when nothing matches, so an unknown member reads as "0" and
        // counts as not built.
        return Value("SELECT COUNT(*) FROM MEMBER WHERE SERIALNO = ? AND IMPLEMENTATION IS NOT "
                     "NULL",
                     {std::int64_t{member}}) == "1";
    }
};

// Closes the expected line for a variable without usage. The whole message is compared, so this
// text must match to the letter.
constexpr char CUsages[] =
    "choose one of Constant, Input, Output, Input/Output, Local Static, Local Temporary, "
    "Address Input, Address Output, Address Memory, External.";
constexpr char CForm[] =
    "C - simple C takes the byte and bit of the process image, \"0.0\" or with its area "
    "letter: \"I0.0\", \"Q4.0\", \"M2.0\".";

// The cases run one after another in the same database, and earlier resources stay there with
// their defects. A later case that expects no message therefore also shows that Build judges only
// the selected resource.
TEST_F(BuildRefusalsTest, EachDefectIsNamedInOneMessageAndNothingIsBuilt) {
    struct TCase {
        const char* Name;
        TLanguage Language;
        // Makes the defects in the resource (its member given); the member
        // to look at afterwards.
        std::function<std::int32_t(std::int32_t resource)> Make;
        std::vector<std::string> Lines;  // after the first; none: built
        const char* PlaceHolder = "off";  // as the language wants it: no question comes first
    };
    // Names in the expected lines such as "Res3" or "Res7" come from the position in this table,
    // because the loop numbers the resources from 1. Inserting or moving a case means changing
    // them.
    const TCase cases[] = {
        {"net not checked", Lng_C,
         [&](std::int32_t) { return RingType("Ring", "[C]\r\n", 3, 2, false); },
         {"PRAP FB \"Ring\", its net: not checked correct (\"Graph is not correct!\"); make "
          "\"Check Graph\" pass, then \"Save Graph\"."}},
        {"usage not specified", Lng_C,
         [&](std::int32_t) {
             const std::int32_t main = Add("Main", etTypeProgram);
             Var(main, "Loose", "BOOL", ioNotSpecified);
             return main;
         },
         {std::string("Member \"Main\", variable \"Loose\": usage \"NotSpecified\"; ") + CUsages}},
        {"address of another language", Lng_C,
         [&](std::int32_t resource) {
             Addressed(resource, "StartBtn", "%IX0.0");
             return resource;
         },
         {std::string("Member \"Res3\", variable \"StartBtn\", address \"%IX0.0\": No or wrong "
                      "byteaddress (%IX0.0) given for variable \"StartBtn\"; ") +
          CForm}},
        {"empty processor", Lng_Structured_Text, [&](std::int32_t resource) { return resource; },
         {"RESOURCE \"Res4\", field \"Processor\": The processor \"\" of RESOURCE \"Res4\" (key "
          "\"Processor\" of section \"ST\") is no name that can stand behind ON."}},
        {"two at once", Lng_C,
         [&](std::int32_t resource) {
             // Two defects in two members: the address on the resource itself and the missing
             // usage in a program. The expected lines keep this order, the resource's variable
             // first.
             Addressed(resource, "StopBtn", "IX0.1");
             const std::int32_t main = Add("Main6", etTypeProgram);
             Var(main, "Loose6", "BOOL", ioNotSpecified);
             return main;
         },
         {std::string("Member \"Res5\", variable \"StopBtn\", address \"IX0.1\": No or wrong "
                      "byteaddress (IX0.1) given for variable \"StopBtn\"; ") +
              CForm,
          std::string("Member \"Main6\", variable \"Loose6\": usage \"NotSpecified\"; ") +
              CUsages}},
        {"a taken address", Lng_C,
         [&](std::int32_t resource) {
             // "I0.2" has the form that CForm describes, so Lines stays empty and the resource
             // must be built without a message.
             Addressed(resource, "GoBtn", "I0.2");
             return resource;
         },
         {}},
        {"B&R processor", Lng_ST_BuR, [&](std::int32_t resource) { return resource; },
         {"RESOURCE \"Res7\", field \"Processor\": The processor \"\" of RESOURCE \"Res7\" (key "
          "\"Processor\" of section \"ST-Phoenix\") is no processor name that can stand behind "
          "ON."},
         "on"},
        {"declared twice", Lng_C,
         [&](std::int32_t) {
             const std::int32_t ring = RingType("Ring8", "[C]\r\n");
             Var(ring, "Out1", "BOOL", ioOut);
             return ring;
         },
         {"Member \"Ring8\", variable \"Out1\": declared twice, as a declaration and as an "
          "operation's variable; answer \"Retry\" to \"Reuse this Variable?\" or rename one of "
          "them."}},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::int32_t resource = NewResource("Res" + std::to_string(++n), c.Language);
        // Stored before Build runs, so that no place holder question joins the messages counted
        // below. Only the B&R case needs "on".
        SetOptions(ResourceKey,
                   std::string("[Debugger]\r\nAddress Place Holder=") + c.PlaceHolder + "\r\n");
        // Make has to come before Open, which builds the tree from the database; Select looks the
        // resource up in that tree.
        const std::int32_t member = c.Make(resource);
        Open();
        Select(resource);
        // Drops whatever was shown up to here, so the count below covers this Build alone.
        Ui.ClearShown();
        Design->actBuildExecute();
        if (c.Lines.empty()) {
            EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
            EXPECT_TRUE(Built(member));
        } else {
            // ASSERT leaves the whole test when it fails, which also guards the access to
            // Shown()[0]; the remaining cases then do not run.
            ASSERT_EQ(Ui.Shown().size(), 1u) << Ui.LastText();
            std::string expected = BuildRefusedText;
            // Each defect adds a line break and its line after the common first text, so two
            // defects give one message of three lines.
            for (const std::string& line : c.Lines)
                expected += "\n\r" + line;
            EXPECT_EQ(Ui.Shown()[0].Text, expected);
            EXPECT_EQ(Ui.Shown()[0].Kind, mtError);
            // Both are checked because the defect may sit in a member below the resource: neither
            // that member nor the resource may have stored code.
            EXPECT_FALSE(Built(member));
            EXPECT_FALSE(Built(resource));
        }
        // Ends this case's manager before the next one changes the database; Open then makes a new
        // one. After an early exit TearDown does this instead.
        Design.reset();
    }
}

}  // namespace
}  // namespace zelk
