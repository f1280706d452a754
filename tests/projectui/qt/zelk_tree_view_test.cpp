#include "projectui/qt/zelk_tree_view.h"

#include "projectui/project_tree_fixture.h"
#include "shared/qt/qt_test_environment.h"

#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zelk {
namespace {

// The two-resource project shown in a real tree view, offscreen.
class TreeViewTest : public test::TwoResourcesTest {
protected:
    void SetUp() override {
        TwoResourcesTest::SetUp();
        View = std::make_unique<TZelkTreeView>();
        UseTree(View->Tree());
        View->resize(300, 400);
        View->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(View.get()));
    }
    void TearDown() override {
        View.reset();
        TwoResourcesTest::TearDown();
    }

    QModelIndex IndexOf(const std::string& name) { return View->Model().IndexOf(Node(name)); }
    QPoint Centre(const std::string& name) {
        View->expandAll();
        return View->visualRect(IndexOf(name)).center();
    }
    void Click(const std::string& name) {
        QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, Centre(name));
    }
    // As the window system sends it: a click, then the double click.
    void DoubleClick(QPoint at) {
        QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(View->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(View->viewport(), Qt::LeftButton, {}, at);
    }
    void DoubleClick(const std::string& name) { DoubleClick(Centre(name)); }
    QPoint RootCentre() {
        return View->visualRect(View->Model().IndexOf(Tree->Items().Item(0))).center();
    }

    // The text of the child at the row below the named node, as the view's
    // model gives it.
    QString ChildText(const std::string& name, int row) {
        return View->Model().data(View->Model().index(row, 0, IndexOf(name))).toString();
    }

    std::unique_ptr<TZelkTreeView> View;
};

TEST_F(TreeViewTest, AClickMakesTheMembersResourceAndConfigurationCurrent) {
    Open();
    EXPECT_EQ(View->Model().rowCount(), 1);  // the root
    EXPECT_EQ(View->Model().data(IndexOf("N1")).toString(), QStringLiteral("N1 (d)"));

    Click("N1");
    EXPECT_EQ(Tree->Selected(), Node("N1"));
    EXPECT_EQ(Data.Sets().CurrentResID, R2);
    EXPECT_EQ(Data.Sets().CurrentConfID, C2);
    for (const auto& [name, state] : std::vector<std::pair<std::string, int>>{
             {"Conf1", 0}, {"Res1", 0}, {"Conf2", 1}, {"Res2", 1}, {"N1", 0}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Node(name)->StateIndex(), state);
        EXPECT_EQ(View->Model().data(IndexOf(name), TProjectTreeModel::StateIndexRole), state);
    }

    // The root makes the first configuration and resource current.
    QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, RootCentre());
    EXPECT_EQ(Data.Sets().CurrentResID, R1);
    EXPECT_EQ(Node("Res1")->StateIndex(), 1);
    EXPECT_EQ(Node("Res2")->StateIndex(), 0);
}

TEST_F(TreeViewTest, ADoubleClickOpensTheMemberDialogOfAMemberNotOfTheRoot) {
    Open();
    std::vector<TMemberDialogArgs> opened;
    Tree->ShowMemberDialog = [&](const TMemberDialogArgs& args) {
        opened.push_back(args);
        // What the dialog changes shows after the rebuild.
        Data.Members().InsertInMember("Added", "", etTypePrapFB, args.ResourceKey, 100, 0, args.ParentKey,
                            0);
        return true;
    };

    DoubleClick(RootCentre());
    EXPECT_TRUE(opened.empty());

    DoubleClick("N1");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].MemberKey, N1);
    EXPECT_EQ(opened[0].ResourceKey, R2);
    EXPECT_EQ(opened[0].ConfigurationKey, C2);
    EXPECT_EQ(opened[0].ParentKey, Res2);
    // Rebuilt and shown: the new member, the same place selected in the view
    // and its branch still open.
    EXPECT_EQ(View->Model().rowCount(IndexOf("Res2")), 2);
    EXPECT_EQ(View->currentIndex(), IndexOf("N1"));
    EXPECT_TRUE(View->isExpanded(IndexOf("Res2")));

    // Return opens the dialog of the selected node too.
    QTest::keyClick(View.get(), Qt::Key_Return);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].MemberKey, N1);
}

TEST_F(TreeViewTest, AFailingMemberDialogIsShownInAMessageBox) {
    Open();
    Tree->ShowMemberDialog = [](const TMemberDialogArgs&) -> bool {
        throw EDatabaseError("lock conflict");
    };
    DoubleClick("M1");
    ASSERT_FALSE(Ui.Shown().empty());
    EXPECT_EQ(Ui.LastText(), "lock conflict");
    EXPECT_EQ(Ui.Shown().back().Kind, mtError);
}

TEST_F(TreeViewTest, AClickedMemberMovedDownStandsBelowItsNextSiblingOnScreenAndStored) {
    Open();
    Click("M1");
    ASSERT_EQ(Tree->Selected(), Node("M1"));
    Tree->MoveItem(dirForward);
    EXPECT_EQ(ChildText("Res1", 0), QStringLiteral("M2 (d)"));
    EXPECT_EQ(ChildText("Res1", 1), QStringLiteral("M1 (d)"));
    EXPECT_EQ(View->currentIndex(), IndexOf("M1"));
    EXPECT_TRUE(View->isExpanded(IndexOf("Res1")));

    Data.Disconnect();
    Db.Detach();
    const std::string output = test::RunIsql(
        Folder, Path,
        "SELECT MEMBER, VERTICALPOS FROM MEMBER WHERE MEMBER IN ('M1', 'M2') ORDER BY "
        "VERTICALPOS;");
    Db.Attach(Path);
    EXPECT_EQ(test::ListValues(output, "MEMBER"), (std::vector<std::string>{"M2", "M1"}))
        << output;
    EXPECT_EQ(test::ListValues(output, "VERTICALPOS"), (std::vector<std::string>{"3", "4"}));
}

TEST_F(TreeViewTest, ADropGoesThroughTheModelWithTheMimeDataOfTheSelection) {
    Open();
    Click("M1");
    const std::unique_ptr<QMimeData> dragged(
        View->Model().mimeData(View->selectionModel()->selectedIndexes()));
    ASSERT_TRUE(dragged);
    TProjectTreeModel& model = View->Model();
    // A PRAP type goes below a resource, never into a configuration.
    EXPECT_FALSE(model.canDropMimeData(dragged.get(), Qt::MoveAction, -1, -1, IndexOf("Conf2")));
    EXPECT_FALSE(model.canDropMimeData(dragged.get(), Qt::MoveAction, -1, -1, IndexOf("M1")));
    EXPECT_FALSE(model.canDropMimeData(dragged.get(), Qt::CopyAction, -1, -1, IndexOf("Res2")));
    ASSERT_TRUE(model.dropMimeData(dragged.get(), Qt::MoveAction, -1, -1, IndexOf("Res2")));

    // Rebuilt and unfolded: M1 is the first member of Res2 and belongs to it.
    EXPECT_EQ(model.rowCount(IndexOf("Res1")), 1);
    EXPECT_EQ(ChildText("Res2", 0), QStringLiteral("M1 (d)"));
    EXPECT_EQ(ChildText("Res2", 1), QStringLiteral("N1 (d)"));
    EXPECT_TRUE(View->isExpanded(IndexOf("Res2")));
    EXPECT_EQ(Value("SELECT RESOURCEKEY FROM MEMBER WHERE SERIALNO = ?", {std::int64_t{M1}}),
              std::to_string(R2));

    // Data that no longer names the selected node are refused.
    Click("N1");
    EXPECT_FALSE(model.canDropMimeData(dragged.get(), Qt::MoveAction, -1, -1, IndexOf("Res1")));
    QMimeData foreign;
    foreign.setData(TProjectTreeModel::NodeMimeType, "1 2 3");
    EXPECT_FALSE(model.canDropMimeData(&foreign, Qt::MoveAction, -1, -1, IndexOf("Res1")));
}

}  // namespace
}  // namespace zelk
