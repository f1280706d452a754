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

}  // namespace
}  // namespace zelk
