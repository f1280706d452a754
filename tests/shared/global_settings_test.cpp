// The one settings object of the process: Reset gives every setting its
// start value, and drops the list it keeps.

#include "shared/global_settings.h"

#include <gtest/gtest.h>

#include <memory>

namespace zelk {
namespace {

TEST(GlobalSettingsTest, ResetGivesTheStartValues) {
    TGlobalSettings& g = Globals();
    TStringList ddt;
    g.ProjectLanguage = Lng_S7_300;
    g.ProcessorType = "CPU315-2DP";
    g.AddressPlaceHolder = true;
    g.DDT_Inst = &ddt;
    g.MultipleVars = std::make_unique<TStringList>(TStringList{"Motor.Speed"});
    g.S7.SoftwareConfig = 21;
    g.CurrentPage = {2, 1};

    g.Reset();
    EXPECT_EQ(g.ProjectLanguage, spr_none_Language);
    EXPECT_EQ(g.ProcessorType, "");
    EXPECT_FALSE(g.AddressPlaceHolder);
    EXPECT_EQ(g.DDT_Inst, nullptr);
    EXPECT_EQ(g.MultipleVars, nullptr);  // freed: the leak check would see it
    EXPECT_EQ(g.S7.SoftwareConfig, 0);
    EXPECT_EQ(g.CurrentPage, (TPageArray{0, 0}));
}

class GlobalSettingsLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { Globals().Reset(); }
    void TearDown() override { Globals().Reset(); }
};

TEST_F(GlobalSettingsLayoutTest, ConversionsReadTheCurrentPageLayout) {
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

TEST_F(GlobalSettingsLayoutTest, ZeroResolutionOrDividerGivesZero) {
    TGlobalSettings& g = Globals();
    g.XResolution = 0;
    g.Divider = 0;
    EXPECT_EQ(XDotsInMetric(100), 0);
    EXPECT_EQ(XMetricInDots(100), 0);
    EXPECT_EQ(YMetricInDots(100), 0);
}

}  // namespace
}  // namespace zelk
