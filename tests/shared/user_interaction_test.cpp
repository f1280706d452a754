// Message boxes with a caption of their own: recorded by the scripted
// interaction, forwarded without the caption where a box shows none.

#include "shared/interaction/scripted_user_interaction.h"
#include "shared/interaction/user_interaction.h"

#include <gtest/gtest.h>

#include <string>

namespace zelk {
namespace {

// The queued mrCancel must come back from the captioned box, and a box shown through MessageDlg
// must record an empty caption.
TEST(UserInteractionTest, ACaptionedBoxIsRecordedWithItsCaption) {
    TScriptedUserInteraction ui;
    ui.Answer(mrCancel);
    EXPECT_EQ(MessageBox("Object can not be moved", "Refused!", mtWarning, mbOKCancel()), mrCancel);
    MessageDlg("plain", mtInformation, mbOKOnly());
    ASSERT_EQ(ui.Shown().size(), 2u);
    EXPECT_EQ(ui.Shown()[0].Text, "Object can not be moved");
    EXPECT_EQ(ui.Shown()[0].Caption, "Refused!");
    EXPECT_EQ(ui.Shown()[0].Kind, mtWarning);
    EXPECT_EQ(ui.Shown()[1].Caption, "");
}

TEST(UserInteractionTest, WithoutCaptionsTheBoxGoesToMessageDlg) {
    // Handles only plain boxes and the busy calls, so a captioned box has to fall back to its
    // MessageDlg. It keeps what arrives there and answers mrNo, which shows that the answer also
    // travels back to the caller.
    class TPlainBoxes final : public IUserInteraction {
    public:
        TModalResult MessageDlg(const std::string& text, TMsgDlgType kind, TMsgDlgButtons,
                                std::int32_t helpContext) override {
            Seen = text;
            Kind = kind;
            Help = helpContext;
            return mrNo;
        }
        void BeginBusy() override {}
        void EndBusy() override {}
        std::string Seen;
        TMsgDlgType Kind = mtCustom;
        std::int32_t Help = 0;
    } plain;
    // The former handler is kept and put back before the test ends, because the global pointer
    // would otherwise outlive this local object.
    IUserInteraction* before = SetUserInteraction(&plain);
    EXPECT_EQ(MessageBox("Should never be seen", "Error?", mtError, mbYesNo(), 7), mrNo);
    SetUserInteraction(before);
    EXPECT_EQ(plain.Seen, "Should never be seen");
    EXPECT_EQ(plain.Kind, mtError);
    EXPECT_EQ(plain.Help, 7);
}

}  // namespace
}  // namespace zelk
