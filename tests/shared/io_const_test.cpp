/*
 * Checks three lookups from text to enum value and one integer clamp, each through a table of
 * inputs and expected results. The lookups compare whole texts, and the loops print the input on
 * failure because the rows have no names.
 */
#include "shared/io_const.h"

#include <gtest/gtest.h>

namespace zelk {
namespace {

TEST(IOConstTest, Str2FieldTypesComparesExactly) {
    const struct {
        const char* text;
        TFieldTypes expected;
    } cases[] = {
        {"OPERATION", ft_Operation},
        {"operation", ft_not_specified},
        {"SYS_TEMPLATE_COORDINATOR", ft_sys_template_coordinator},
        {"CONDITION", ft_Condition},
        {"INITIAL_OPERATION", ft_Initial_Operation},
        {" OPERATION", ft_not_specified},
        {"", ft_not_specified},
    };
    for (const auto& c : cases) EXPECT_EQ(Str2FieldTypes(c.text), c.expected) << c.text;
}

TEST(IOConstTest, Str2GraphicNodeTypeFirstEqualEntryWins) {
    // An empty text counts as a match here: it gives gntEdge, not gntNotSpecified, so the result
    // cannot be used to detect a missing text.
    const struct {
        const char* text;
        TGraphicNodeType expected;
    } cases[] = {
        {"", gntEdge},
        {"[MODUL]", gntModul},
        {"[POST PLACES]", gntPostPlace},
        {"OPERATION", gntOperation},
        {"TIME STAMP", gntTranslation},
        {"[modul]", gntNotSpecified},
        {"[MODUL] 1", gntNotSpecified},
    };
    for (const auto& c : cases) EXPECT_EQ(Str2GraphicNodeType(c.text), c.expected) << c.text;
}

TEST(IOConstTest, Str2StructureTypeComparesWithTheFormats) {
    // The entries are formats and are compared with their "%u" in place, so a line with the number
    // filled in, such as "[MODUL] 3", finds nothing.
    const struct {
        const char* text;
        TStructureType expected;
    } cases[] = {
        {"[MODUL] %u", stMODUL},
        {"[END PRE] %u", stPRE_PLACES_END},
        {"[INITIAL OPERATION] %u", stINITIAL},
        {"[MODUL] 3", stNoStructure},
        {"", stNoStructure},
    };
    for (const auto& c : cases) EXPECT_EQ(Str2StructureType(c.text), c.expected) << c.text;
}

TEST(IOConstTest, ValueBetweenClampsToTheRange) {
    // Both bounds are inclusive: in 0 to 10, 15 becomes 10, -5 becomes 0, and 0 and 10 stay.
    const struct {
        std::int32_t low, high, value, expected;
    } cases[] = {
        {0, 10, 15, 10}, {0, 10, -5, 0}, {0, 10, 4, 4}, {0, 10, 10, 10}, {0, 10, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValueBetween(c.low, c.high, c.value), c.expected)
            << c.low << " " << c.high << " " << c.value;
}

}  // namespace
}  // namespace zelk
