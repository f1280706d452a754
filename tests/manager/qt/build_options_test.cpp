// The resource options dialog and the build from the main window, offscreen
// over real embedded project databases (read back through another
// connection): language changes and their address place holder, OK
// without a change, a language without a radio item, the case-sensitive
// option read again, and a C resource built from the window whose stored
// code compiles and links with gcc against the runtime.

#include "manager/qt/main_form.h"
#include "manager/qt/main_form_fixture.h"

#include "manager/qt/options_dlg.h"
#include "manager/resource_options.h"
#include "projectbuild/c_press_resource.h"
#include "translator/targets/c_cpp/c_compile.h"

#include <QAction>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zelk {
namespace {

using test::ClickMember;
using test::RegisterProject;
using test::ReopenEntry;
using test::TFormHolder;

class WindowBuildTest : public test::CPressResourceTest {
protected:
    void TearDown() override {
        Window.reset();
        CPressResourceTest::TearDown();
    }
    TMainForm& OpenLoaded() {
        RegisterProject("project", Path);
        TMainForm& form = Window->Open();
        ReopenEntry(form);
        EXPECT_TRUE(Window->Data().Connected());
        return form;
    }
    std::string ResourceColumn(std::int32_t resourceKey, const std::string& column) {
        return Value("SELECT " + column + " FROM RESOURCE WHERE SERIALNO = ?",
                     {std::int64_t{resourceKey}});
    }
    // Opens the options of the selected resource; the step works the dialog.
    void Options(TMainForm& form, const std::function<void(QWidget&)>& step) {
        TPromptScript script({{"OptionsDlg", step}});
        form.Action("actOptions")->trigger();
        EXPECT_TRUE(script.Done());
        EXPECT_TRUE(form.isVisible());
    }
    static void Click(QWidget& dialog, const char* name) {
        FindChild<QAbstractButton>(dialog, name)->click();
    }

    std::unique_ptr<TFormHolder> Window = std::make_unique<TFormHolder>(Folder);
};

TEST_F(WindowBuildTest, TheOptionsDialogWritesWhatTheUserChose) {
    const std::int32_t s7 = NewResource("S7", Lng_S7_300);
    const std::int32_t s7Key = ResourceKey;
    const std::int32_t bur = NewResource("Bur", Lng_ST_BuR);
    const std::int32_t burKey = ResourceKey;
    TMainForm& form = OpenLoaded();
    ASSERT_TRUE(ClickMember(form, s7));

    std::string title;
    Options(form, [&](QWidget& dialog) {
        title = dialog.windowTitle().toStdString();
        EXPECT_TRUE(FindChild<QRadioButton>(dialog, "grpSiemens1")->isChecked());
        EXPECT_FALSE(FindChild<QWidget>(dialog, "grpOtherConv")->isEnabled());
        Click(dialog, "grpIEC1");
        Click(dialog, "btnOK");
    });
    EXPECT_EQ(title, "Language Choice, Explanation to Resource");
    EXPECT_EQ(ResourceColumn(s7Key, "LANGUAGE"), "IEC 61131-3 ST: PhoenixContact");
    EXPECT_NE(ResourceColumn(s7Key, "PROJECT").find("Address Place Holder=on"), std::string::npos);

    Options(form, [&](QWidget& dialog) {
        EXPECT_TRUE(FindChild<QRadioButton>(dialog, "grpIEC1")->isChecked());
        Click(dialog, "grpSiemens1");
        Click(dialog, "btnOK");
    });
    EXPECT_EQ(ResourceColumn(s7Key, "LANGUAGE"), "S7-300");
    const std::string stored = ResourceColumn(s7Key, "PROJECT");
    EXPECT_NE(stored.find("Address Place Holder=off"), std::string::npos);

    // OK without a change writes nothing.
    Options(form, [&](QWidget& dialog) { Click(dialog, "btnOK"); });
    EXPECT_EQ(ResourceColumn(s7Key, "PROJECT"), stored);

    // "Case Sensitive Variables " saved is read again.
    Options(form, [&](QWidget& dialog) {
        auto* checks = FindChild<QListWidget>(dialog, "CheckListBox1");
        ASSERT_EQ(checks->item(2)->text(), "Case Sensitive Variables ");
        checks->item(2)->setCheckState(Qt::Checked);
        Click(dialog, "btnOK");
    });
    EXPECT_TRUE(form.Design().CaseSensitive);
    form.Design().CaseSensitive = false;
    form.Design().GetOptions();
    EXPECT_TRUE(form.Design().CaseSensitive);
    Options(form, [&](QWidget& dialog) {
        EXPECT_EQ(FindChild<QListWidget>(dialog, "CheckListBox1")->item(2)->checkState(),
                  Qt::Checked);
        Click(dialog, "btnCancel");
    });

    // A language without a radio item stays.
    ASSERT_TRUE(ClickMember(form, bur));
    Options(form, [&](QWidget& dialog) {
        for (const char* group : {"grpSiemens", "grpIEC", "grpOtherStandard"})
            for (QRadioButton* radio : FindChild<QWidget>(dialog, group)
                                           ->findChildren<QRadioButton*>())
                EXPECT_FALSE(radio->isChecked()) << group;
        FindChild<QTabWidget>(dialog, "PageControl1")->setCurrentIndex(1);
        auto* description = FindChild<QPlainTextEdit>(dialog, "memDescription");
        description->setPlainText(QStringLiteral("The press line"));
        Click(dialog, "btnOK");
    });
    EXPECT_EQ(ResourceColumn(burKey, "LANGUAGE"), "IEC 61131-1 ST: Bernecke + Rainer");
    EXPECT_EQ(TResourceOptions(ResourceColumn(burKey, "PROJECT")).Description(),
              std::vector<std::string>{"The press line"});
}

// The C resource of c_press_resource.h, built with Ctrl+Shift+F10 on its
// tree node.
TEST_F(WindowBuildTest, ACResourceBuiltFromTheWindowCompilesAgainstTheRuntime) {
    MakePressResource();
    TMainForm& form = OpenLoaded();
    form.findChild<QAction*>(QStringLiteral("Prevent1"))->trigger();
    ASSERT_TRUE(ClickMember(form, Res));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.ZelkTree()->setFocus();
    QTest::keyClick(form.ZelkTree(), Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(Window->Ui.Shown().empty()) << Window->Ui.LastText();
    const std::string notes = form.CompilerNotesEditor()->toPlainText().toStdString();
    EXPECT_NE(notes.find("Compiling"), std::string::npos) << notes;

    // The stored code, read through another connection, saved and linked.
    Connect();
    TDBCompiler compiler;
    compiler.SetDBZelkData(&Data);
    const std::vector<std::string> sources = SaveStoredCode(compiler);
    ASSERT_EQ(sources.size(), 3u);
    const fixtures::TRunResult link = fixtures::LinkC(sources, Folder.File("Res"));
    EXPECT_EQ(link.Status, 0) << link.Output << notes;
}

}  // namespace
}  // namespace zelk
