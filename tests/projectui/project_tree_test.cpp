/*
 * Checks the project tree against a database filled by the fixture: which nodes are built, what
 * texts, keys and images they carry, and what selection and state images become after clicks and
 * rebuilds. Most tests store member rows, call Open, select a node and then run a query or an
 * event handler. Rows stored after Open need another BuildTree before their nodes can be found.
 * Nodes are addressed by name or by absolute index, counted from the top with the root as 0.
 */
#include "projectui/tree/project_tree.h"

#include "project_tree_fixture.h"
#include "shared/exception.h"
#include "shared/global_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zelk {
namespace {

using test::ProjectTreeTest;
using test::TwoResourcesTest;
using Strings = std::vector<std::string>;

// The root has a membership entry at index 0 whose three keys are all -1, and its image is 100
// plus its kind. Index 1 is past the end here and gives null.
TEST_F(ProjectTreeTest, AnEmptyProjectShowsOnlyTheRootTitledWithTheAlias) {
    Open();
    EXPECT_EQ(Texts(), Strings{"project"});
    const TMemberShip* root = Tree->GetMemberShips(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->ConfigurationKey, -1);
    EXPECT_EQ(root->ResourceKey, -1);
    EXPECT_EQ(root->MemberKey, -1);
    EXPECT_EQ(root->MemberType, etProjectRoot);
    EXPECT_EQ(Tree->Items().Item(0)->ImageIndex(), 100 + etProjectRoot);
    EXPECT_EQ(Tree->GetMemberShips(1), nullptr);
}

// The third argument of Add is the parent's key, with 0 for a node directly below the root. So A
// and E stand at level 1, B and D below A, and C below B. An empty description reads "no
// Description" in the node's text.
TEST_F(ProjectTreeTest, LevelsGiveTheShapeAndTheNodesTheirTextsKindsAndImages) {
    const std::int64_t res = NewResource();
    const std::int32_t a = Add("A", res, 0);
    const std::int32_t b = Add("B", res, a, "Resource");
    const std::int32_t c = Add("C", res, b, "Task", "");
    Add("D", res, a, "Resource ");  // no display text: the blank counts
    Add("E", res, 0, "Function (FC)");
    // E now has a null type, while D has a type text that matches no kind. Both must end as
    // etNotSpecified without an image.
    Run("UPDATE MEMBER SET MEMBERTYPE = NULL WHERE MEMBER = 'E'");
    Open();

    // Levels 1, 2, 3, 2, 1 below the root.
    EXPECT_EQ(Texts(), (Strings{"project", "A (d)", "B (d)", "C (no Description)", "D (d)",
                                "E (d)"}));
    const auto parentOf = [&](const std::string& name) {
        const TTreeNode* parent = Node(name)->Parent();
        return parent ? parent->Text() : std::string("none");
    };
    EXPECT_EQ(parentOf("A"), "project");
    EXPECT_EQ(parentOf("B"), "A (d)");
    EXPECT_EQ(parentOf("C"), "B (d)");
    EXPECT_EQ(parentOf("D"), "A (d)");
    EXPECT_EQ(parentOf("E"), "project");
    EXPECT_EQ(Node("C")->Level(), 3);

    struct TCase {
        const char* Name;
        TMemberType Kind;
        std::int32_t Image;
    };
    const std::int32_t noImage = TTreeNode::NoImage;
    for (const TCase& expected : {TCase{"A", etTypePrapFB, 100 + etTypePrapFB},
                                  TCase{"B", etResource, 100 + etResource},
                                  TCase{"C", etTask, 100 + etTask},
                                  TCase{"D", etNotSpecified, noImage},
                                  TCase{"E", etNotSpecified, noImage}}) {
        SCOPED_TRACE(expected.Name);
        EXPECT_EQ(TZelkProjectTree::GetType(Node(expected.Name)), expected.Kind);
        EXPECT_EQ(Node(expected.Name)->ImageIndex(), expected.Image);
    }
    const TMemberShip* keys = TZelkProjectTree::MemberShipOfNode(Node("C"));
    EXPECT_EQ(keys->MemberKey, c);
    EXPECT_EQ(keys->ResourceKey, res);
    EXPECT_EQ(keys->ConfigurationKey, Configuration(res));
}

// Another user's members show when the tree is built anew; while a dialog
// holds the component, its snapshot stays.
TEST_F(ProjectTreeTest, BuildingTheTreeAnewShowsWhatOtherUsersStored) {
    const std::int64_t res = NewResource();
    Add("A", res, 0);
    Open();
    Add("B", res, 0);
    // B is already stored here. Under lmUser BuildTree keeps the list that shows A alone; after
    // lmUnlocked the same call reads the rows again and B appears.
    Data.SetLockMode(lmUser);
    Tree->BuildTree();
    EXPECT_EQ(Texts(), (Strings{"project", "A (d)"}));
    Data.SetLockMode(lmUnlocked);
    Tree->BuildTree();
    EXPECT_EQ(Texts(), (Strings{"project", "A (d)", "B (d)"}));
}

TEST_F(ProjectTreeTest, WithNothingSelectedEveryQueryGivesNone) {
    const std::int64_t res = NewResource();
    // The inner Add runs first, as its key is the parent of A. With rows present, the empty
    // answers below come from the missing selection, not from an empty project.
    Add("A", res, Add("Top", res, 0));
    Open();
    ASSERT_EQ(Tree->Selected(), nullptr);

    // Each variable starts at 7, so a -1 afterwards shows that the call wrote it rather than left
    // it alone.
    std::int32_t level = 7, index = 7, member = 7, resource = 7, configuration = 7;
    Tree->GetPosAndKeysOfSelectedNode(level, index, member, resource, configuration);
    EXPECT_EQ((std::vector<std::int32_t>{level, index, member, resource, configuration}),
              (std::vector<std::int32_t>(5, -1)));
    // The warning does not depend on what the caller's variables held.
    configuration = 3;
    Tree->GetPosAndKeysOfSelectedNode(level, index, member, resource, configuration);
    ASSERT_EQ(Sent.size(), 2u);
    for (const auto& sent : Sent) {
        EXPECT_EQ(sent.Kind, flWarning);
        EXPECT_EQ(sent.Text, "[Warning] Selected Project Node Not Found... ");
        EXPECT_EQ(sent.Sender, Tree);
    }
    EXPECT_EQ(Tree->GetSelectedType(), etNotSpecified);
    EXPECT_EQ(Tree->GetSelectedSiblingType(), etNotSpecified);
    EXPECT_EQ(Tree->GetParentIDofSelectedNode(), -1);
    EXPECT_EQ(Tree->GetSelectedMemberShips(), nullptr);
    EXPECT_FALSE(Tree->SelectedNodeHasChild());
}

// The nodes run root, Conf1, Res1, M1, M2, Conf2, Res2, N1, which puts M2 at level 3 and absolute
// index 4. The sibling asked for is the one before the node under the same parent: M1 for M2,
// Conf1 for Conf2, none for M1.
TEST_F(TwoResourcesTest, SelectedNodeKeysSiblingsParentsAndChildren) {
    Open();
    Tree->SetSelected(Node("M2"));
    std::int32_t level, index, member, resource, configuration;
    Tree->GetPosAndKeysOfSelectedNode(level, index, member, resource, configuration);
    EXPECT_EQ((std::vector<std::int64_t>{level, index, member, resource, configuration}),
              (std::vector<std::int64_t>{3, 4, M2, R1, C1}));
    EXPECT_TRUE(Sent.empty());
    EXPECT_EQ(Tree->GetSelectedType(), etTypePrapFB);
    EXPECT_EQ(Tree->GetSelectedSiblingType(), etTypePrapFB);
    EXPECT_EQ(Tree->GetParentIDofSelectedNode(), Res1);

    Tree->SetSelected(Node("M1"));
    EXPECT_EQ(Tree->GetSelectedSiblingType(), etNotSpecified);  // first child
    Tree->SetSelected(Node("Conf2"));
    EXPECT_EQ(Tree->GetSelectedSiblingType(), etconfiguration);
    EXPECT_EQ(Tree->GetParentIDofSelectedNode(), -1);  // the root has no member key
    Tree->SetSelected(Tree->Items().Item(0));
    EXPECT_EQ(Tree->GetParentIDofSelectedNode(), -1);  // the root has no parent
    EXPECT_EQ(Tree->GetSelectedType(), etProjectRoot);

    // A resource with members has a child, also when another resource follows.
    struct TCase {
        const char* Name;
        bool HasChild;
    };
    // M2 and N1 have no child for different reasons: after M2 comes Conf2, a node nearer the root,
    // while N1 is the last node and nothing follows it.
    for (const TCase& expected : {TCase{"Res1", true}, TCase{"Res2", true}, TCase{"M2", false},
                                  TCase{"N1", false}}) {
        SCOPED_TRACE(expected.Name);
        Tree->SetSelected(Node(expected.Name));
        EXPECT_EQ(Tree->SelectedNodeHasChild(), expected.HasChild);
    }
}

// The selection is restored by absolute index, the net mark by member key. The new row takes index
// 3 and moves M1 to 4, M2 to 5 and N1 from 7 to 8. So the selection passes from M2 to M1, while
// the mark stays with N1.
TEST_F(TwoResourcesTest, ARebuildSelectsTheSamePlaceAndKeepsTheNetMarkOnItsMember) {
    Open();
    Tree->SetSelected(Node("M2"));  // absolute index 4
    Tree->LoadedNetMemberKey = N1;
    Tree->ChangeStateImages();
    ASSERT_EQ(Tree->GraphLoadedIndex(), Node("N1")->AbsoluteIndex());

    // A new member before both changes the shape.
    ASSERT_GT(Data.Members().InsertInMember("New", "", etTypePrapFB, static_cast<std::int32_t>(R1), 0, 0,
                                  Res1, 0),
              0);
    Tree->BuildTree();
    EXPECT_EQ(Texts(), (Strings{"project", "Conf1 (d)", "Res1 (d)", "New (no Description)",
                                "M1 (d)", "M2 (d)", "Conf2 (d)", "Res2 (d)", "N1 (d)"}));
    ASSERT_NE(Tree->Selected(), nullptr);
    EXPECT_EQ(Tree->Selected()->AbsoluteIndex(), 4);
    EXPECT_EQ(Tree->Selected()->Text(), "M1 (d)");
    EXPECT_EQ(Tree->GraphLoadedIndex(), Node("N1")->AbsoluteIndex());
    // Index 7 was N1 before the rebuild and is Res2 now, so a mark restored by index would show up
    // here.
    EXPECT_NE(Node("Res2")->StateIndex(), TZelkProjectTree::NetLoadedStateIndex);
    EXPECT_TRUE(Tree->GetPrapGraphLoaded());

    // The root is found again by its place too; a mark that was gone stays gone.
    Tree->SetSelected(Tree->Items().Item(0));
    // With -1 no member counts as loaded, so the mark is cleared and the rebuild has none to
    // restore.
    Tree->LoadedNetMemberKey = -1;
    Tree->ChangeStateImages();
    Tree->BuildTree();
    EXPECT_EQ(Tree->Selected(), Tree->Items().Item(0));
    EXPECT_FALSE(Tree->GetPrapGraphLoaded());

    // A place beyond the new tree selects nothing.
    Tree->SetSelected(Node("N1"));
    // N1 is the last of nine nodes, at index 8. Without its row the tree ends at index 7, and the
    // remembered place has no node.
    Run("DELETE FROM MEMBER WHERE SERIALNO = ?", {std::int64_t{N1}});
    Data.Disconnect();
    Open();
    EXPECT_EQ(Tree->Selected(), nullptr);
}

TEST_F(TwoResourcesTest, StateImagesFollowTheCurrentKeysAndTheLoadedNet) {
    Open();
    Data.Sets().CurrentResID = static_cast<std::int32_t>(R2);
    Data.Sets().CurrentConfID = static_cast<std::int32_t>(C2);
    Tree->LoadedNetMemberKey = M1;
    // The current resource and configuration get 1, the member of the loaded net gets 3, and the
    // other resources and members get 0. The root and a configuration that is not current are left
    // as they were, unlike after a click, which sets them to 0.
    Tree->ChangeStateImages();
    // Root, Conf1, Res1, M1, M2, Conf2, Res2, N1: the untouched kinds keep -1.
    EXPECT_EQ(States(), (std::vector<std::int32_t>{-1, -1, 0, 3, 0, 1, 1, 0}));
    EXPECT_EQ(Tree->GraphLoadedIndex(), 3);

    // The configuration mark stays when another configuration becomes current.
    Data.Sets().CurrentConfID = static_cast<std::int32_t>(C1);
    Tree->ChangeStateImages();
    EXPECT_EQ(States(), (std::vector<std::int32_t>{-1, 1, 0, 3, 0, 1, 1, 0}));

    // Eight nodes have the indexes 0 to 7. The calls with -1 and 8 lie just outside and must leave
    // the mark on N1 alone.
    Tree->SetPrapGrapLoaded(7);
    Tree->SetPrapGrapLoaded(-1);
    Tree->SetPrapGrapLoaded(8);
    EXPECT_EQ(Tree->Items().Item(7)->StateIndex(), 3);

    // Selecting a node gives it its image as selected image and asks the host
    // to update its actions.
    void* sender = nullptr;
    Tree->OnActivateZelkAction = [&](void* s) { sender = s; };
    Tree->DoOnGetSelectedIndex(Node("Res1"));
    EXPECT_EQ(Node("Res1")->SelectedIndex(), 100 + etResource);
    EXPECT_EQ(sender, Tree);
}

// The refusal has to end the click before it touches settings or nodes: the current resource
// stays, and all eight state images keep their -1.
TEST_F(TwoResourcesTest, AClickWithoutACheckedInProjectChangesNothing) {
    Open();
    Tree->SetSelected(Node("N1"));
    Data.AliasName.clear();  // CheckIn refuses
    const std::int32_t before = Data.Sets().CurrentResID;
    Tree->NavigateActualProject();
    EXPECT_EQ(Data.Sets().CurrentResID, before);
    EXPECT_EQ(States(), std::vector<std::int32_t>(8, -1));
}

TEST_F(TwoResourcesTest, AClickOnANewMemberFindsItInTheActualProject) {
    Open();
    Tree->SetSelected(Node("M1"));
    Tree->NavigateActualProject();  // reads the actual project
    ASSERT_EQ(Data.Sets().CurrentResID, R1);

    // The first click has already read the actual project, so Late is missing from what was read.
    // The next click must still find it and arrive at R2 and C2.
    const std::int32_t added =
        Data.Members().InsertInMember("Late", "", etTypePrapFB, static_cast<std::int32_t>(R2), 0, 0, Res2, 0);
    ASSERT_GT(added, 0);
    Tree->BuildTree();
    Tree->SetSelected(Node("Late"));
    Tree->NavigateActualProject();
    EXPECT_EQ(Data.Sets().CurrentResID, R2);
    EXPECT_EQ(Data.Sets().CurrentConfID, C2);
    EXPECT_EQ(Node("Res2")->StateIndex(), 1);
    // The configuration and resource view is back on its one pair, closed.
    EXPECT_FALSE(Data.Q_ConfResOnly().Active());
    EXPECT_NE(Data.Q_ConfResOnly().SelectSQL().find(":aConfID"), std::string::npos);
}

// Each click leaves every node as if all were set to 0 and imaged again:
// marks set in between by other means go, the former current pair loses its
// mark, and a node added by a rebuild takes the net mark.
TEST_F(TwoResourcesTest, EveryClickLeavesTheStateImagesOfTheNewCurrentKeysOnly) {
    Open();
    Tree->SetSelected(Node("M1"));
    Tree->NavigateActualProject();
    // Root, Conf1, Res1, M1, M2, Conf2, Res2, N1.
    EXPECT_EQ(States(), (std::vector<std::int32_t>{0, 1, 1, 0, 0, 0, 0, 0}));

    Tree->LoadedNetMemberKey = N1;
    // Two stray marks are planted: M2 must fall back to 0, and Res2 must get 1 because the click
    // on N1 makes its resource current. Conf1 and Res1, marked by the click before, return to 0.
    Node("M2")->SetStateIndex(2);
    Node("Res2")->SetStateIndex(TTreeNode::NoImage);
    Tree->SetSelected(Node("N1"));
    Tree->NavigateActualProject();
    EXPECT_EQ(States(), (std::vector<std::int32_t>{0, 0, 0, 0, 0, 1, 1, 3}));

    const std::int32_t late =
        Data.Members().InsertInMember("Late", "", etTypePrapFB, static_cast<std::int32_t>(R1), 0, 0, Res1, 0);
    ASSERT_GT(late, 0);
    Tree->BuildTree();
    // The net key changes after the rebuild, so it is the click that moves the 3 from N1 to Late
    // at index 3.
    Tree->LoadedNetMemberKey = late;
    Tree->SetSelected(Node("M2"));
    Tree->NavigateActualProject();
    // Root, Conf1, Res1, Late, M1, M2, Conf2, Res2, N1.
    EXPECT_EQ(States(), (std::vector<std::int32_t>{0, 1, 1, 3, 0, 0, 0, 0, 0}));
}

TEST_F(TwoResourcesTest, ADoubleClickOpensTheMemberDialogAndRebuildsInEveryCase) {
    Open();
    std::vector<TMemberDialogArgs> opened;
    std::vector<std::int32_t> stateWhileOpen;
    // Replaces the dialog: it keeps the arguments, notes the selected node's state image while
    // open, sends a status text and leaves a list in MultipleVars.
    Tree->ShowMemberDialog = [&](const TMemberDialogArgs& args) {
        opened.push_back(args);
        stateWhileOpen.push_back(Tree->Selected()->StateIndex());
        args.OnStatusInformation(flInfo, "from the dialog");
        Globals().MultipleVars = std::make_unique<TStringList>(TStringList{"12 Motor"});
        return true;
    };
    std::vector<std::string> status;
    Tree->OnStatusInformation = [&](TProjectMsgFlags, const std::string& text) {
        status.push_back(text);
    };
    Tree->DragArmed = true;
    Data.SetLockMode(lmUnlocked);
    // With the transaction ended here, the InTransaction check below shows that the double click
    // leaves a new one open.
    Data.Transaction().Commit();

    Tree->SetSelected(Node("M2"));
    Tree->DoOnDblClick();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(&opened[0].DataModule, &Data);
    EXPECT_EQ((std::vector<std::int64_t>{opened[0].MemberKey, opened[0].ResourceKey,
                                         opened[0].ParentKey, opened[0].ConfigurationKey}),
              (std::vector<std::int64_t>{M2, R1, Res1, C1}));
    EXPECT_FALSE(opened[0].NewMember);
    // The node carries 33 while its dialog is open. The mark goes with the old nodes, so after the
    // rebuild the image is -1 again.
    EXPECT_EQ(stateWhileOpen, std::vector<std::int32_t>{33});
    EXPECT_EQ(status, Strings{"from the dialog"});
    EXPECT_TRUE(Data.InTransaction());
    // The list left by the dialog is shown under the member's name and then released, so it cannot
    // turn up again after a later dialog.
    EXPECT_EQ(Ui.LastText(),
              "Please check the necessity of some multiple variables on No (=ACCESS KEY )\n\r"
              "by VIEW | Variables and Member \"M2\":\n\r\n\r12 Motor\r\n");
    EXPECT_EQ(Globals().MultipleVars, nullptr);
    EXPECT_FALSE(Tree->DragArmed);
    // Rebuilt: new nodes, the same place selected, the open mark gone.
    EXPECT_EQ(Tree->Selected()->Text(), "M2 (d)");
    EXPECT_EQ(Tree->Selected()->StateIndex(), -1);

    // The root opens nothing and rebuilds nothing.
    const TTreeNode* root = Tree->Items().Item(0);
    Tree->SetSelected(Tree->Items().Item(0));
    Tree->DoOnDblClick();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(Tree->Items().Item(0), root);

    // A failing dialog still drops the list, restores the net mark and rebuilds.
    Tree->LoadedNetMemberKey = N1;
    Tree->ChangeStateImages();
    Tree->SetSelected(Node("N1"));
    // This dialog fails after filling the list and arming the drag, so both must be undone while
    // the exception passes to the caller. The list is then dropped without being shown, and N1 has
    // its 3 back.
    Tree->ShowMemberDialog = [&](const TMemberDialogArgs&) -> bool {
        Globals().MultipleVars = std::make_unique<TStringList>(TStringList{"x"});
        Tree->DragArmed = true;
        throw std::runtime_error("dialog failed");
    };
    Ui.ClearShown();
    EXPECT_THROW(Tree->DoOnDblClick(), std::runtime_error);
    EXPECT_TRUE(Ui.Shown().empty());
    EXPECT_EQ(Globals().MultipleVars, nullptr);
    EXPECT_FALSE(Tree->DragArmed);
    EXPECT_EQ(Tree->Selected()->Text(), "N1 (d)");
    EXPECT_EQ(Tree->Selected()->StateIndex(), 3);
}

// ADD_FAILURE is reached when an operation throws nothing, and it lets the loop go on to the next
// one. An exception of another type is not caught here and fails the test.
TEST(ProjectTreeWithoutDataModule, OperationsNeedingTheDatabaseRaise) {
    TZelkProjectTree tree;
    for (const auto& operation : std::vector<std::function<void()>>{
             [&] { tree.BuildTree(); }, [&] { tree.NavigateActualProject(); },
             [&] { tree.DoOnDblClick(); }, [&] { tree.InsertProjectNode(); }}) {
        try {
            operation();
            ADD_FAILURE() << "no exception";
        } catch (const EAccessViolation& e) {
            EXPECT_EQ(e.Message(), "DataModule not initialized!");
        }
    }
    // Reading the selection needs no database and warns nobody.
    std::int32_t level, index, member, resource, configuration;
    tree.GetPosAndKeysOfSelectedNode(level, index, member, resource, configuration);
    EXPECT_EQ(level, -1);
}

}  // namespace
}  // namespace zelk
