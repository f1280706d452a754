// The main window's member commands offscreen over a real embedded project
// database, their dialogs answered as a user would: the tool bar, Change
// Owner moving an FB instance to another program type, and Copy Global
// Variables copying a program type's variables once (rows read back with
// isql-fb).

#include "manager/qt/main_form.h"
#include "manager/qt/main_form_fixture.h"

#include "shared/format.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

using test::ClickMember;
using test::RegisterProject;
using test::ReopenEntry;
using test::ReopenTest;

class MemberCommandsFormTest : public ReopenTest {
protected:
    // Res with the program types Main (place 1) and Other (place 5), the FB
    // type Motor and its instance M1 in Main; Main's variables a (a
    // process variable) and b, Other's variable b.
    TMainForm& OpenProject() {
        const std::int64_t resource = NewResource("Res");
        const std::int64_t configuration = NewMember("Conf", resource, 0, 0, "Configuration");
        const std::int64_t node = NewMember("Res", resource, configuration, 0, "Resource");
        Main = static_cast<std::int32_t>(NewMember("Main", resource, node, 1, "Program (Type)"));
        Other = static_cast<std::int32_t>(NewMember("Other", resource, node, 5, "Program (Type)"));
        const std::int64_t motor = NewMember("Motor", resource, node, 6);
        M1 = static_cast<std::int32_t>(NewMember("M1", resource, Main, 2, "FB Instance"));
        Run("UPDATE MEMBER SET TYPEKEY = ? WHERE SERIALNO = ?", {motor, std::int64_t{M1}});
        const std::int64_t a = NewVariable(Main, "a");
        Run("UPDATE VARIABLES SET KINDOF = 'Process Variable' WHERE SERIALNO = ?", {a});
        NewVariable(Main, "b", "INT");
        NewVariable(Other, "b", "INT");
        RegisterProject("MemberAlias", Path);
        TMainForm& form = Window->Open();
        ReopenEntry(form);
        EXPECT_TRUE(Window->Data().Connected());
        return form;
    }
    // What isql-fb reads, once the window and the test's connection have let
    // go of the database: the values of the column named V.
    std::vector<std::string> Isql(const std::string& select) {
        if (Window->Data().Connected())
            Window->Data().Disconnect();
        if (Db.Connected())
            Db.Detach();
        std::vector<std::string> values;
        for (const std::string& value :
             test::ListValues(test::RunIsql(Folder, Path, select + ";"), "V"))
            values.push_back(TrimRight(value));
        return values;
    }
    // Chooses the entry of the choice dialog and presses OK.
    static void Choose(QWidget& dialog, const QString& entry) {
        auto* list = FindChild<QListWidget>(dialog, "List");
        const QList<QListWidgetItem*> items = list->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        list->setCurrentItem(items.front());
        FindChild<QPushButton>(dialog, "OK")->click();
    }
    // The keys go to the tree of the active window.
    static void Focus(TMainForm& form) {
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.ZelkTree()->setFocus();
    }
    static QStringList Labels(QWidget& dialog) {
        QStringList texts;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            texts << label->text();
        return texts;
    }

    std::int32_t Main = -1, Other = -1, M1 = -1;
};

TEST_F(MemberCommandsFormTest, ChangeOwnerMovesTheFBInstanceToTheChosenProgramType) {
    TMainForm& form = OpenProject();
    auto* bar = form.findChild<QToolBar*>(QStringLiteral("ProjektToolBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->actions().contains(form.Action("actInsertInstanceFB")));
    EXPECT_TRUE(bar->actions().contains(form.Action("actDeleteMember")));

    ASSERT_TRUE(ClickMember(form, M1));
    ASSERT_TRUE(form.Action("actChangeOwner")->isEnabled());
    QString shownName;
    QString preselected;
    TPromptScript script({{"ChooseParentDlg", [&](QWidget& dialog) {
                               shownName = FindChild<QLineEdit>(dialog, "FBInstance")->text();
                               preselected =
                                   FindChild<QListWidget>(dialog, "List")->currentItem()->text();
                               Choose(dialog, "Other");
                           }}});
    Focus(form);
    QTest::keyClick(form.ZelkTree(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(shownName, "M1");
    EXPECT_EQ(preselected, "Main");
    EXPECT_EQ(Isql("SELECT PARENTKEY || ' ' || VERTICALPOS AS V FROM MEMBER WHERE SERIALNO = " +
                   std::to_string(M1)),
              std::vector<std::string>{std::to_string(Other) + " 6"});
}

TEST_F(MemberCommandsFormTest, CopyGlobalVariablesCopiesEachNameOnceAsVariables) {
    TMainForm& form = OpenProject();
    form.Design().ShowHints = true;
    ASSERT_TRUE(ClickMember(form, Main));
    const auto copy = [&] {
        Focus(form);
        TPromptScript script({{"ChooseParentDlg", [](QWidget& dialog) {
                                   EXPECT_EQ(dialog.windowTitle(),
                                             "Copy Program-Type Variables");
                                   const QStringList labels = Labels(dialog);
                                   EXPECT_TRUE(labels.contains("Variable Source"));
                                   EXPECT_TRUE(labels.contains("Variable Destination"));
                                   EXPECT_EQ(FindChild<QLineEdit>(dialog, "FBInstance")->text(),
                                             "Main");
                                   Choose(dialog, "Other");
                               }}});
        QTest::keyClick(form.ZelkTree(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_TRUE(script.Done());
    };
    copy();
    copy();
    int skipped = 0;
    for (int row = 0; row < form.MsgListBox()->count(); ++row)
        skipped += form.MsgListBox()->item(row)->text().contains(
            QStringLiteral("[Hint] Variable \"b\" not copied"));
    // Both copies skip b; the list shows the hint once.
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(Isql("SELECT a.VARNAME || ' ' || a.VARDATATYPE || ' ' || v.KINDOF || ' ' || "
                   "v.VARSTORAGETYPE AS V FROM VARIABLES v JOIN ACCESS a ON a.SERIALNO = "
                   "v.ACCESSKEY WHERE v.MEMBERKEY = " + std::to_string(Other) +
                   " ORDER BY a.VARNAME"),
              (std::vector<std::string>{"a BOOL Variable Input", "b INT Variable Input"}));
}

}  // namespace
}  // namespace zelk
