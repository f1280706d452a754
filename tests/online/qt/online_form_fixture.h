#pragma once
// The live display's main window, offscreen, for a window test: its
// settings in a folder of the test, the online data files the test writes,
// and opening one through File / Open and the open dialog. UserInteraction
// answers the window's message boxes: a scripted one, or the Qt boxes
// themselves (TQtUserInteraction) where the test answers them.

#include "online/qt/online_view_form.h"

#include "runtimelink/online_fixture.h"
#include "runtimelink/qt/plc_link.h"
#include "shared/global_settings.h"

#include <QAction>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace zelk::fixtures {

template <typename UserInteraction>
class OnlineFormFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Dir.path());
        Form = std::make_unique<TOnlineViewForm>(TOnlineLinks{PlcLinkFactory(), {}, {}});
        Form->show();
    }
    void TearDown() override {
        Form.reset();
        Globals().AddressPlaceHolder = false;
    }

    // Opens the file through File / Open and the open dialog.
    void OpenThroughDialog(const std::string& file) {
        Form->OpenDialog1 = [file] { return std::optional<std::string>(file); };
        Form->actOpenFileExecute();
    }
    TResource& Res() { return *Form->View().OnlineResource(); }
    void Trigger(const char* action) { Form->findChild<QAction*>(action)->trigger(); }

    QTemporaryDir Dir;
    UserInteraction UI;
    TOnlFixture Fx;
    std::unique_ptr<TOnlineViewForm> Form;
};

}  // namespace zelk::fixtures
