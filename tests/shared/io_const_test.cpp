#include "shared/io_const.h"

#include "shared/global_settings.h"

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
    const struct {
        std::int32_t low, high, value, expected;
    } cases[] = {
        {0, 10, 15, 10}, {0, 10, -5, 0}, {0, 10, 4, 4}, {0, 10, 10, 10}, {0, 10, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValueBetween(c.low, c.high, c.value), c.expected)
            << c.low << " " << c.high << " " << c.value;
}

class IOConstLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { Globals().Reset(); }
    void TearDown() override { Globals().Reset(); }
};

TEST_F(IOConstLayoutTest, ConversionsReadTheCurrentPageLayout) {
    TGlobalSettings& g = Globals();
    // Start values: 300 dpi, Inch and Divider 1000.
    EXPECT_EQ(XDotsInMetric(300), 7200);
    EXPECT_EQ(YDotsInMetric(1), 24);
    EXPECT_EQ(XMetricInDots(1000), 300);
    EXPECT_EQ(YMetricInDots(mm10), 300);

    g.Divider = 254;
    g.YResolution = 600;
    // (2540 * 1000 div 254) * 300 div 254 = 10000 * 300 div 254
    EXPECT_EQ(XMetricInDots(2540), 11811);
    EXPECT_EQ(YMetricInDots(2540), 23622);
    EXPECT_EQ(YDotsInMetric(600), 7200);

    // Truncation toward zero, in the order of operations.
    g.Divider = 1000;
    g.XResolution = 7000;
    EXPECT_EQ(XDotsInMetric(-1), -1);
    EXPECT_EQ(XDotsInMetric(1), 1);
    g.Inch = 999;
    EXPECT_EQ(XMetricInDots(1), 0);  // 1 * 999 div 1000 = 0 before the resolution counts
}

TEST_F(IOConstLayoutTest, ZeroResolutionOrDividerGivesZero) {
    TGlobalSettings& g = Globals();
    g.XResolution = 0;
    g.Divider = 0;
    EXPECT_EQ(XDotsInMetric(100), 0);
    EXPECT_EQ(XMetricInDots(100), 0);
    EXPECT_EQ(YMetricInDots(100), 0);
}

}  // namespace
}  // namespace zelk
