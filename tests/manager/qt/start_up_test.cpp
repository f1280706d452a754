// The start of the design manager with FIREBIRD naming a folder without
// the database engine, and the reading of its command line.

#include "manager/qt/start_up.h"

#include "projectdb/settings_folder.h"
#include "projectdb/temp_folder.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/qt/qt_test_environment.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace zelk {
namespace {

// A Firebird root whose engine would lie in its own plugin folder, as in an
// installation kept in one folder, but does not. The client reads FIREBIRD
// once, when it is first used: the variable is set before any test runs.
class TFolderWithoutEngine {
public:
    TFolderWithoutEngine() {
        std::ofstream(Folder.File("plugins.conf"))
            << "Plugin = Engine12 {\n\tModule = $(root)/plugins/engine12\n}\n";
        setenv("FIREBIRD", Folder.Path().c_str(), 1);
    }
    test::TTempFolder Folder;
};
const TFolderWithoutEngine WithoutEngine;

TEST(StartUpTest, WithoutTheEngineTheErrorBoxComesAndTheWindowWorks) {
    test::TSettingsFolder settings;
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(settings.File("data")));
    TScriptedUserInteraction ui;
    std::unique_ptr<TMainForm> form = StartDesignManager();
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].Text,
              "[Error]Firebird Library not found (only for local Servers)! Please install Server "
              "or Client before!\n\rUnpredictable Errors may happen, but nothing goes wrong in "
              "case of remote Servers!");
    EXPECT_EQ(ui.Shown()[0].Kind, mtError);

    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_F1);
    EXPECT_EQ(ui.HelpShown(), std::vector<std::int32_t>{251});
    EXPECT_TRUE(form->close());
    EXPECT_EQ(ui.Shown().size(), 1u);
    form.reset();
    qunsetenv("XDG_DATA_HOME");
}

TEST(StartUpTest, TheCommandLineNamesWhenToQuit) {
    struct TCase {
        QStringList Arguments;
        std::optional<int> QuitAfter;
        bool Error;
    };
    const TCase cases[] = {
        {{"zelk"}, std::nullopt, false},
        {{"zelk", "--quit-after", "3000"}, 3000, false},
        {{"zelk", "--quit-after=0"}, 0, false},
        {{"zelk", "project.prj", "--quit-after", "5"}, 5, false},
        {{"zelk", "--quit-after"}, std::nullopt, true},
        {{"zelk", "--quit-after", "soon"}, std::nullopt, true},
        {{"zelk", "--quit-after=-1"}, std::nullopt, true},
        {{"zelk", "--quit-after", "99999999999"}, std::nullopt, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Arguments.join(' ').toStdString());
        const TStartArguments read = ReadStartArguments(c.Arguments);
        EXPECT_EQ(read.QuitAfter, c.QuitAfter);
        EXPECT_EQ(!read.Error.empty(), c.Error);
    }
}

}  // namespace
}  // namespace zelk
