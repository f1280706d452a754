#pragma once
// The main window of a test: the window with its file types going to a data
// folder of the test's own and a scripted user, a project registered for
// the reopen list, and fixtures with and without a project database.

#include "manager/qt/main_form.h"
#include "projectui/qt/zelk_tree_view.h"

#include "projectdb/db_zelk_project.h"
#include "projectdb/project_db_fixture.h"
#include "projectdb/settings_folder.h"
#include "projectdb/temp_folder.h"
#include "projectdb/qt/qt_process_events.h"
#include "shared/qt/clipped_texts.h"
#include "shared/qt/prompt_script.h"
#include "shared/qt/qt_test_environment.h"
#include "shared/interaction/scripted_user_interaction.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace zelk::test {

// The window of a test, with the file types going to a data folder of the
// test's own.
class TFormHolder {
public:
    explicit TFormHolder(const TTempFolder& folder) {
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(folder.File("data")));
    }
    ~TFormHolder() {
        Form.reset();
        qunsetenv("XDG_DATA_HOME");
    }
    TFormHolder(const TFormHolder&) = delete;
    TFormHolder& operator=(const TFormHolder&) = delete;

    TMainForm& Open() {
        Form = std::make_unique<TMainForm>();
        Form->show();
        Form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        return *Form;
    }
    TDBZelkData& Data() { return Form->Design().DBZelkData; }
    TProjectCommands& Commands() { return Form->Design().ProjectCommands; }

    TScriptedUserInteraction Ui;
    std::unique_ptr<TMainForm> Form;
};

// Registers the project file under the alias and puts it in the reopen
// list's place (0: the first), before a window reads both.
inline void RegisterProject(const std::string& alias, const std::string& file,
                            int position = 0) {
    TDBZelkData data;
    ASSERT_TRUE(data.Registry().RegisterServer("Local_Server", "Local_Server", "", "", Local));
    ASSERT_TRUE(data.Registry().RegisterDatabase("Local_Server", alias, "OWNER", "READANDWRITE", file, Local));
    QSettings(QStringLiteral("BRELMARK"), QStringLiteral("ZELK"))
        .setValue(QStringLiteral("SOFTWARE/BRELMARK/ZELK/Alias%1").arg(position),
                  QString::fromStdString(alias));
}

// Opens the project of the Reopen entry at the index with the login's OK
// and waits until the load has ended.
inline void ReopenEntry(TMainForm& form, int index = 0) {
    TPromptScript script({{"PasswordDlg", [](QWidget& login) {
                               QTest::keyClicks(FindChild<QLineEdit>(login, "edPassword"), "pw");
                               FindChild<QPushButton>(login, "OKBtn")->click();
                           }}});
    form.ReopenMenu()->actions().at(index)->trigger();
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(ProcessEventsUntil(
        [&] { return form.Design().ProjectCommands.DataBaseThread() == nullptr; }));
}

// Clicks the first node that passes the test; false when there is none.
inline bool ClickNodeWhere(TMainForm& form, const std::function<bool(const TTreeNode*)>& test) {
    TZelkTreeView& view = *form.ZelkTree();
    view.expandAll();
    const TTreeNodes& nodes = view.Tree().Items();
    for (int index = 0; index < nodes.Count(); ++index) {
        TTreeNode* node = nodes.Item(index);
        if (!test(node))
            continue;
        const QModelIndex item = view.Model().IndexOf(node);
        view.scrollTo(item);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(item).center());
        return view.Tree().Selected() == node;
    }
    return false;
}

// Clicks the first node of the kind.
inline bool ClickNode(TMainForm& form, TMemberType kind) {
    return ClickNodeWhere(form, [kind](const TTreeNode* node) {
        return TZelkProjectTree::GetType(node) == kind;
    });
}

// Clicks the node of the member.
inline bool ClickMember(TMainForm& form, std::int32_t memberKey) {
    return ClickNodeWhere(form, [memberKey](const TTreeNode* node) {
        const TMemberShip* keys = TZelkProjectTree::MemberShipOfNode(node);
        return keys != nullptr && keys->MemberKey == memberKey;
    });
}

// The main window's own size, and the free area of a small screen.
inline constexpr QSize DefaultWindowSize(1000, 700);
inline constexpr QSize SmallScreen(1024, 768);

// What the user sees of the window resized to the room (its own default
// size, or a small screen's free area) once its layout has settled: the
// texts that do not fit (ClippedTexts), and the window itself when what it
// shows makes it wider than the room.
inline std::vector<std::string> CutTextsIn(QWidget& window, const QSize& room) {
    window.resize(room);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    std::vector<std::string> cut = ClippedTexts(window);
    if (window.width() > room.width())
        cut.push_back(window.objectName().toStdString() + " is " +
                      std::to_string(window.width()) + " px wide, the room " +
                      std::to_string(room.width()));
    return cut;
}

struct TFolders {
    TSettingsFolder Settings;
    TTempFolder Folder;
};

// A window without a project database.
class MainFormTest : public ::testing::Test, protected TFolders, public TFormHolder {
protected:
    MainFormTest() : TFormHolder(Folder) {}
};

// A window and a project database of the test's own.
class ReopenTest : public ProjectDbTest {
protected:
    void TearDown() override {
        Window.reset();
        ProjectDbTest::TearDown();
    }
    std::unique_ptr<TFormHolder> Window = std::make_unique<TFormHolder>(Folder);
};

}  // namespace zelk::test
