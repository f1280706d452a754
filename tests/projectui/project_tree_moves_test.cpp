#include "projectui/tree/project_tree.h"

#include "project_tree_fixture.h"
#include "shared/global_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zelk {
namespace {

using Strings = std::vector<std::string>;
using test::ListValues;
using test::RunIsql;

// A project of two configurations, read from outside with isql:
//   Conf1 > Res1 > T1 (task), P1 (program type) > I1 (program instance),
//                  F1 (FB instance); P2 (program type); S1 (system FB type)
//                  > X1 (FB instance)
//   Conf2 > Res2 > N1 (program type)
// Every update of a MEMBER row is logged with its transaction.
class TreeMovesTest : public test::TwoConfigurationsTest {
protected:
    // Parents are added before their children, whose rows need the parent's key. Each Add also
    // takes the next position, so the twelve members get the places 1 to 12 in the order shown
    // here, for example P1 4, P2 7 and N1 12. The expected places in the tests build on this
    // order.
    void SetUp() override {
        TwoConfigurationsTest::SetUp();
        AddNodes(1);
        T1 = Add("T1", R1, Res1, "Task");
        P1 = Add("P1", R1, Res1, "Program (Type)");
        I1 = Add("I1", R1, P1, "Program Instance");
        F1 = Add("F1", R1, P1, "FB Instance");
        P2 = Add("P2", R1, Res1, "Program (Type)");
        S1 = Add("S1", R1, Res1, "System FB (Type)");
        X1 = Add("X1", R1, S1, "FB Instance");
        AddNodes(2);
        N1 = Add("N1", R2, Res2, "Program (Type)");
        Run("CREATE TABLE MOVES (MEMBERKEY INTEGER, TRANSACTIONID BIGINT)");
        // The trigger's insert runs on behalf of the user who updates MEMBER, so that user needs
        // rights on the log table.
        Run("GRANT ALL ON MOVES TO PUBLIC");
        Run("CREATE TRIGGER MEMBER_MOVES FOR MEMBER AFTER UPDATE AS BEGIN "
            "INSERT INTO MOVES VALUES (NEW.SERIALNO, CURRENT_TRANSACTION); END");
    }

    // Opens the project with the stored shape already the tree's.
    void OpenWritten() {
        // Building the tree comes first, then its levels and places are written, and the log is
        // emptied last. Otherwise a test's first look at the log would include rows written by
        // this preparation.
        Open();
        Tree->Actualizing();
        Run("DELETE FROM MOVES");
    }

    // Runs isql on the database, the component disconnected meanwhile and
    // logged in again afterwards (the tree keeps its nodes).
    std::string Isql(const std::string& script) {
        // Both attachments let go of the database before isql opens it. Afterwards the fixture's
        // attachment returns first, then the component logs in and gets the same lock mode as in
        // Open.
        Data.Disconnect();
        Db.Detach();
        const std::string output = RunIsql(Folder, Path, script);
        Db.Attach(Path);
        EXPECT_TRUE(Login("OWNER"));
        Data.SetLockMode(lmUnlocked);
        return output;
    }
    // Joins the columns with single spaces, so a row T1, 3, 3 becomes "T1 3 3". No separator is
    // put in front of the first value.
    static std::string Text(const TFbRow& row) {
        std::string text;
        for (const std::string& value : row)
            text += (text.empty() ? "" : " ") + value;
        return text;
    }
    // Each member as "name level place parent resource", by key, as another
    // attachment sees it.
    Strings Shape() {
        // The left join keeps members without a parent, which show "-" in that column. Sorting by
        // key makes the list follow the order of creation, independent of where a member sits now.
        Strings shape;
        for (const TFbRow& row :
             Rows("SELECT m.MEMBER, m.HORICONTALPOS, m.VERTICALPOS, COALESCE(p.MEMBER, '-'), "
                  "m.RESOURCEKEY FROM MEMBER m LEFT JOIN MEMBER p ON p.SERIALNO = m.PARENTKEY "
                  "ORDER BY m.SERIALNO"))
            shape.push_back(Text(row));
        return shape;
    }
    // The names of the members updated since the last look, and the count
    // of the transactions they were written in.
    Strings Moved(int* transactions = nullptr) {
        // Looking empties the log, so each call covers only what happened since the one before.
        // The transactions are counted before the rows are deleted. A member updated twice would
        // be listed twice, so an exact match also proves that each row was written once.
        Strings moved;
        for (const TFbRow& row : Rows("SELECT m.MEMBER FROM MOVES v JOIN MEMBER m ON "
                                      "m.SERIALNO = v.MEMBERKEY ORDER BY m.SERIALNO"))
            moved.push_back(row.at(0));
        if (transactions)
            *transactions = std::stoi(Value("SELECT COUNT(DISTINCT TRANSACTIONID) FROM MOVES"));
        Run("DELETE FROM MOVES");
        return moved;
    }
    // Cuts each node text at its first space, turning "P1 (d)" into "P1 ". Expected strings
    // therefore end in a space.
    std::string Children(const std::string& name) {
        std::string texts;
        for (const TTreeNode* child : Node(name)->Children())
            texts += child->Text().substr(0, child->Text().find(' ')) + " ";
        return texts;
    }
    // A drag of the node onto the target as the tree view does it.
    bool Drop(const std::string& dragged, TTreeNode* target) {
        // The dragged node is passed on as the selection. The drop runs only if the drag-over call
        // accepts the target, as a refused target gets no drop in the view either.
        Tree->SetSelected(Node(dragged));
        if (!Tree->DoOnDragOver(Tree, target))
            return false;
        Tree->DoOnDragDrop(Tree, target);
        return true;
    }
    bool Drop(const std::string& dragged, const std::string& target) {
        return Drop(dragged, Node(target));
    }

    std::int32_t T1 = 0, P1 = 0, I1 = 0, F1 = 0, P2 = 0, S1 = 0, X1 = 0, N1 = 0;
};

TEST_F(TreeMovesTest, TheDropTableDecidesAndTheShapeIsWrittenBack) {
    OpenWritten();
    const Strings before = Shape();

    // Refused: nothing moves, nothing is written.
    EXPECT_FALSE(Drop("T1", "Conf1"));
    EXPECT_FALSE(Drop("I1", "F1"));
    EXPECT_FALSE(Drop("P1", "P1"));
    EXPECT_FALSE(Drop("S1", "X1"));  // below itself: the kinds would allow it
    // Item 0 is the root node above the configurations; it stands for no member.
    EXPECT_FALSE(Drop("S1", Tree->Items().Item(0)));
    Tree->SetSelected(Tree->Items().Item(0));
    EXPECT_FALSE(Tree->DoOnDragOver(Tree, Node("Conf2")));
    // Called although the drag was refused, with the root still selected: the drop has to do
    // nothing by itself.
    Tree->DoOnDragDrop(Tree, Node("Conf2"));
    // A drop without its drag-over rule still never makes a cycle.
    Tree->SetSelected(Node("S1"));
    // Sets the mode by hand to skip the drag-over decision. X1 is a child of S1, so attaching S1
    // below it would cut both off from the tree.
    Tree->AttachMode = naAddChild;
    Tree->DoOnDragDrop(Tree, Node("X1"));
    EXPECT_EQ(Shape(), before);
    EXPECT_TRUE(Moved().empty());

    // A program instance becomes the first child of another program type.
    ASSERT_TRUE(Drop("I1", "P2"));
    EXPECT_EQ(Tree->AttachMode, naAddChildFirst);
    EXPECT_EQ(Children("P1"), "F1 ");
    EXPECT_EQ(Children("P2"), "I1 ");
    // The second number is the place counted through the whole tree from top to bottom, the first
    // is the depth. With I1 below P2 the order runs P1 4, F1 5, P2 6, I1 7, S1 8.
    EXPECT_EQ(Shape(), (Strings{"Conf1 1 1 - " + std::to_string(R1),
                               "Res1 2 2 Conf1 " + std::to_string(R1),
                               "T1 3 3 Res1 " + std::to_string(R1),
                               "P1 3 4 Res1 " + std::to_string(R1),
                               "I1 4 7 P2 " + std::to_string(R1),
                               "F1 4 5 P1 " + std::to_string(R1),
                               "P2 3 6 Res1 " + std::to_string(R1),
                               "S1 3 8 Res1 " + std::to_string(R1),
                               "X1 4 9 S1 " + std::to_string(R1),
                               "Conf2 1 10 - " + std::to_string(R2),
                               "Res2 2 11 Conf2 " + std::to_string(R2),
                               "N1 3 12 Res2 " + std::to_string(R2)}));
    // Only the rows whose place changed, in one transaction.
    int transactions = 0;
    // Before the drop I1, F1 and P2 stood at 5, 6 and 7, now they stand at 7, 5 and 6. From S1 on
    // nothing shifts, so no other row may be touched.
    EXPECT_EQ(Moved(&transactions), (Strings{"I1", "F1", "P2"}));
    EXPECT_EQ(transactions, 1);

    // A system FB type goes before its target.
    ASSERT_TRUE(Drop("S1", "T1"));
    EXPECT_EQ(Tree->AttachMode, naInsert);
    EXPECT_EQ(Children("Res1"), "S1 T1 P1 P2 ");
    // X1 was not dragged itself but has to travel with its parent.
    EXPECT_EQ(Node("X1")->Parent(), Node("S1"));
}

TEST_F(TreeMovesTest, DroppedInAnotherResourceTheMemberTakesItWithEveryMemberBelow) {
    OpenWritten();
    // The target is a resource in the other configuration, so more than places change: the
    // resource key of P1 and of both its instances must change as well.
    ASSERT_TRUE(Drop("P1", "Res2"));
    // Rebuilt from the database: the program with its instances is the
    // first child of Res2 and belongs to its resource.
    EXPECT_EQ(Children("Res2"), "P1 N1 ");
    EXPECT_EQ(Children("P1"), "I1 F1 ");
    EXPECT_EQ(Tree->GetMemberShips(Node("I1")->AbsoluteIndex())->ResourceKey, R2);
    const std::string r2 = std::to_string(R2);
    const Strings rows = Shape();
    // Rows are indexed by creation, so 3, 4 and 5 are P1, I1 and F1. Seven nodes from Conf1 to
    // Conf2 and then Res2 at 8 precede them, giving the places 9 to 11.
    EXPECT_EQ(rows.at(3), "P1 3 9 Res2 " + r2);
    EXPECT_EQ(rows.at(4), "I1 4 10 P1 " + r2);
    EXPECT_EQ(rows.at(5), "F1 4 11 P1 " + r2);
    EXPECT_EQ(rows.at(2), "T1 3 3 Res1 " + std::to_string(R1));
    const std::string output =
        Isql("SELECT MEMBER FROM MEMBER WHERE RESOURCEKEY = " + r2 + " ORDER BY SERIALNO;");
    // The names come in key order, which puts the three moved members ahead of Conf2 although they
    // now stand below it.
    EXPECT_EQ(ListValues(output, "MEMBER"), (Strings{"P1", "I1", "F1", "Conf2", "Res2", "N1"}))
        << output;

    // A task onto a resource: its first child.
    ASSERT_TRUE(Drop("T1", "Res2"));
    EXPECT_EQ(Children("Res2"), "T1 P1 N1 ");
}

TEST_F(TreeMovesTest, AResourceDroppedInAnotherConfigurationTakesItOver) {
    OpenWritten();
    // A resource lands beside the target resource, not inside it. Its own row in RESOURCE must
    // then point to the other configuration.
    ASSERT_TRUE(Drop("Res1", "Res2"));
    const std::string output =
        Isql("SELECT CONFIGURATIONKEY FROM RESOURCE WHERE SERIALNO = " + std::to_string(R1) +
             ";");
    EXPECT_EQ(ListValues(output, "CONFIGURATIONKEY"), Strings{std::to_string(C2)}) << output;
    EXPECT_EQ(Children("Conf2"), "Res1 Res2 ");
    EXPECT_TRUE(Node("Conf1")->Children().empty());
    // The key kept with the tree node has to agree with the database, not just the node's
    // position.
    EXPECT_EQ(Tree->GetMemberShips(Node("Res1")->AbsoluteIndex())->ConfigurationKey, C2);

    // Configurations move before each other; no key changes.
    ASSERT_TRUE(Drop("Conf2", "Conf1"));
    // Item 1 is the first node below the root, so Conf2 now leads.
    EXPECT_EQ(Tree->Items().Item(1)->Text(), "Conf2 (d)");
    EXPECT_EQ(Value("SELECT CONFIGURATIONKEY FROM RESOURCE WHERE SERIALNO = ?", {R2}),
              std::to_string(C2));
}

TEST_F(TreeMovesTest, OnePlaceUpOrDownAmongSiblingsOnlyWhereThereIsOne) {
    OpenWritten();
    const Strings before = Shape();
    struct TCase {
        const char* Name;
        TDirection Direction;
    };
    // The first sibling up, the last down, a top-level member either way.
    for (const TCase& c : {TCase{"T1", dirBackward}, TCase{"S1", dirForward},
                           TCase{"F1", dirForward}, TCase{"I1", dirBackward},
                           TCase{"Conf1", dirForward}, TCase{"Conf2", dirBackward}}) {
        SCOPED_TRACE(c.Name);
        Tree->SetSelected(Node(c.Name));
        Tree->MoveItem(c.Direction);
        EXPECT_EQ(Shape(), before);
        EXPECT_TRUE(Moved().empty());
    }

    Tree->SetSelected(Node("T1"));
    Tree->MoveItem(dirForward);
    EXPECT_EQ(Children("Res1"), "P1 T1 P2 S1 ");
    // T1 passes P1 together with its two instances: T1 goes from place 3 to 6, while P1, I1 and F1
    // each move up by one. P2 keeps place 7 and is not written.
    EXPECT_EQ(Moved(), (Strings{"T1", "P1", "I1", "F1"}));
    Tree->MoveItem(dirForward);
    Tree->MoveItem(dirForward);  // before the last, then the last
    EXPECT_EQ(Children("Res1"), "P1 P2 S1 T1 ");
    Tree->MoveItem(dirBackward);
    EXPECT_EQ(Children("Res1"), "P1 P2 T1 S1 ");
    // Moving must not lose the selection, since each further step acts on the selected node.
    EXPECT_EQ(Tree->Selected(), Node("T1"));
    Open();  // read back from the database
    EXPECT_EQ(Children("Res1"), "P1 P2 T1 S1 ");
}

TEST_F(TreeMovesTest, HitTestsChooseTheModeAndTheRootCannotBeMoved) {
    OpenWritten();
    // A hit on the label puts P2 in front of T1. P2 goes from place 7 to 3 and the four nodes it
    // passes shift down by one, which makes five written rows.
    Tree->MoveItem(Node("P2"), Node("T1"), THitTests{htOnLabel});
    EXPECT_EQ(Children("Res1"), "P2 T1 P1 S1 ");
    EXPECT_EQ(Moved(), (Strings{"T1", "P1", "I1", "F1", "P2"}));
    // A hit to the right puts P2 behind S1 and its child X1. P2 goes from 3 to 9 and the other six
    // each move up by one, so all seven are written.
    Tree->MoveItem(Node("P2"), Node("S1"), THitTests{htOnRight});
    EXPECT_EQ(Children("Res1"), "T1 P1 S1 P2 ");
    EXPECT_EQ(Moved(), (Strings{"T1", "P1", "I1", "F1", "P2", "S1", "X1"}));
    // This hit test selects no way of attaching, so neither the tree nor the database changes.
    Tree->MoveItem(Node("P2"), Node("T1"), THitTests{htBelow});
    EXPECT_EQ(Children("Res1"), "T1 P1 S1 P2 ");
    EXPECT_TRUE(Moved().empty());

    Sent.clear();
    // The root is refused with a warning that names the tree as its sender.
    Tree->MoveItem(Tree->Items().Item(0), Node("T1"), THitTests{htOnItem});
    ASSERT_EQ(Sent.size(), 1u);
    EXPECT_EQ(Sent[0].Text, "[Warning] Item can not be moved in this Direction!");
    EXPECT_EQ(Sent[0].Kind, flWarning);
    EXPECT_EQ(Sent[0].Sender, Tree);
}

TEST_F(TreeMovesTest, TheReadOnlyUserMovesTheTreeButWritesNothing) {
    Open();
    // The owner stores the tree's shape first, so the later comparison starts from rows that
    // already match the tree. The log is emptied only after the guest's tree is built.
    Tree->Actualizing();
    const Strings before = Shape();
    Data.Disconnect();
    ASSERT_TRUE(Login("GUEST"));
    Tree->BuildTree();
    Run("DELETE FROM MOVES");
    ASSERT_TRUE(Drop("P1", "Res2"));
    Tree->SetSelected(Node("T1"));
    Tree->MoveItem(dirForward);
    // The node has moved on screen even though the target belongs to another resource and nothing
    // reached the database.
    EXPECT_EQ(Node("P1")->Parent(), Node("Res2"));
    EXPECT_EQ(Shape(), before);
    EXPECT_TRUE(Moved().empty());
}

// --- New members -------------------------------------------------------------------------

class InsertMemberTest : public TreeMovesTest {
protected:
    void SetUp() override {
        TreeMovesTest::SetUp();
        // Takes the place of the dialog. It records the arguments, looks for the new member's node
        // while the insertion is still waiting for the answer, and returns Confirm. A new member
        // has no description, so either form of node text for that is accepted.
        Tree->ShowMemberDialog = [this](const TMemberDialogArgs& args) {
            Opened.push_back(args);
            // The new node shows while the dialog is open.
            std::string name;
            Data.Members().GetMemberNameByIndx(args.MemberKey, name);
            ShownWhileOpen.push_back(Tree->GetNodesTextAsList()->IndexOf(name + " ()") >= 0 ||
                                     Tree->GetNodesTextAsList()->IndexOf(name +
                                                                         " (no Description)") >=
                                         0);
            return Confirm;
        };
    }
    void TearDown() override {
        // The language is a global setting that one test changes, so it is reset here to keep
        // later tests from inheriting it.
        Globals().ProjectLanguage = spr_none_Language;
        TreeMovesTest::TearDown();
    }
    // "name level place parent resource description"
    std::string MemberRow(std::int32_t key) {
        // Joining text with a null gives null for the whole expression, so the nullable columns
        // are replaced: a missing parent reads -1 and a missing description leaves an empty end.
        return Value("SELECT MEMBER || ' ' || HORICONTALPOS || ' ' || VERTICALPOS || ' ' || "
                     "COALESCE(PARENTKEY, -1) || ' ' || RESOURCEKEY || ' ' || "
                     "COALESCE(DESCRIPTION, '') FROM MEMBER WHERE SERIALNO = ?",
                     {std::int64_t{key}});
    }
    std::string TypeKey(std::int32_t key) {
        return Value("SELECT TYPEKEY FROM MEMBER WHERE SERIALNO = ?", {std::int64_t{key}});
    }
    std::string Variables(std::int32_t member) {
        // Goes through Isql and so logs the component out and in again. Name and data type live in
        // ACCESS, the remaining columns in VARIABLES.
        return Isql("SELECT a.VARNAME, a.VARDATATYPE, v.VARLISTCOMMENT, v.VARSTORAGETYPE, "
                    "v.VARFUNCTION, v.KINDOF, v.FORMULAKEY FROM VARIABLES v JOIN ACCESS a "
                    "ON a.SERIALNO = v.ACCESSKEY WHERE v.MEMBERKEY = " +
                    std::to_string(member) + ";");
    }

    bool Confirm = true;
    std::vector<TMemberDialogArgs> Opened;
    std::vector<bool> ShownWhileOpen;
};

TEST_F(InsertMemberTest, TheDefaultNameIsOneNoMemberOfTheKindHas) {
    // The two names are stored in both orders. With Task_4 stored first, counting on from the last
    // stored row would give Task_4 again, which is taken; 5 is right in either case.
    for (const bool fourFirst : {true, false}) {
        SCOPED_TRACE(fourFirst);
        // Removes T1 in the first round and the Task_5 made by the first round in the second, so
        // both start with exactly two tasks.
        Run("DELETE FROM MEMBER WHERE MEMBERTYPE = 'Task'");
        Add(fourFirst ? "Task_4" : "Task_3", R1, Res1, "Task");
        Add(fourFirst ? "Task_3" : "Task_4", R1, Res1, "Task");
        Data.Disconnect();
        Open();
        Tree->SetSelected(Node("Res1"));
        const std::int32_t key = Tree->InsertMember(etTask);
        ASSERT_GT(key, 0);
        // Below the resource node: its level, one place after it.
        EXPECT_EQ(MemberRow(key),
                  "Task_5 2 3 " + std::to_string(Res1) + " " + std::to_string(R1) + " ");
        ASSERT_FALSE(Opened.empty());
        EXPECT_TRUE(Opened.back().NewMember);
        EXPECT_EQ(Opened.back().ResourceKey, R1);
        // The dialog is given the parent of the selected node here, while the stored row hangs
        // below the selected node Res1 itself.
        EXPECT_EQ(Opened.back().ParentKey, Conf1);
        EXPECT_EQ(Opened.back().ConfigurationKey, C1);
        EXPECT_TRUE(ShownWhileOpen.back());
        EXPECT_NO_THROW(Node("Task_5"));
    }
}

TEST_F(InsertMemberTest, InstancesGoOneLevelDeeperAndStructureTypesHaveTheirOwnName) {
    Open();
    Tree->SetSelected(Node("P2"));
    const std::int32_t instance = Tree->InsertMember(etInstanceFB);
    // Two FB instances exist, F1 and X1, and the new one is number 3 although neither of their
    // names has a number. P2 has level 3 and place 7, which gives 4 and 8.
    EXPECT_EQ(MemberRow(instance),
              "FB_Instance_3 4 8 " + std::to_string(P2) + " " + std::to_string(R1) + " ");
    EXPECT_EQ(Opened.back().ParentKey, P2);
    Tree->SetSelected(Node("P2"));
    const std::int32_t structure = Tree->InsertMember(etTypeStructure);
    // The first 22 characters cover the name and the level. A structure type stays on the selected
    // node's level 3, whereas the instance above went one deeper.
    EXPECT_EQ(MemberRow(structure).substr(0, 22), "Derived_Data_Type_1 3 ");
    // For an instance the dialog's parent is the selected node; for a type it is that node's
    // parent.
    EXPECT_EQ(Opened.back().ParentKey, Res1);

    // No node selected: no resource, nothing made.
    Tree->SetSelected(nullptr);
    // Without a selection the result is -1, and the count below shows that the dialog was not
    // opened either.
    EXPECT_EQ(Tree->InsertMember(etTask), -1);
    EXPECT_EQ(Opened.size(), 2u);
}

TEST_F(InsertMemberTest, ANewFunctionOrForeignTypeGetsItsFlagVariable) {
    struct TCase {
        TMemberType Kind;
        TLanguage Language;
        const char* Comment;
        const char* Usage;
        const char* Function;
    };
    // The second case differs from the first only in the language, which turns the storage from
    // temporary to static. The third differs in kind, which changes the comment and the function.
    for (const TCase& c :
         {TCase{etFunction, spr_none_Language, "Function Flag", "Local Temporary",
                "Calculate(multiple)"},
          TCase{etFunction, Lng_ST_Phoenix, "Function Flag", "Local Static",
                "Calculate(multiple)"},
          TCase{etTypeForeignFB, spr_none_Language, "ForeignFB Function Flag",
                "Local Temporary", "Calculate(single)"}}) {
        SCOPED_TRACE(c.Comment + std::string(" ") + c.Usage);
        // Must be set before the member is inserted, since the flag variable is created along with
        // it.
        Globals().ProjectLanguage = c.Language;
        Data.Disconnect();
        Open();
        Tree->SetSelected(Node("Res1"));
        const std::int32_t key = Tree->InsertMember(c.Kind);
        const std::string variables = Variables(key);
        EXPECT_EQ(ListValues(variables, "VARNAME"), Strings{"DummyFlag"});
        EXPECT_EQ(ListValues(variables, "VARDATATYPE"), Strings{"BOOL"});
        EXPECT_EQ(ListValues(variables, "VARLISTCOMMENT"), Strings{c.Comment});
        EXPECT_EQ(ListValues(variables, "VARSTORAGETYPE"), Strings{c.Usage});
        EXPECT_EQ(ListValues(variables, "VARFUNCTION"), Strings{c.Function});
        EXPECT_EQ(ListValues(variables, "KINDOF"), Strings{"Variable"});
        const std::string formula = ListValues(variables, "FORMULAKEY").at(0);
        // The variable must refer to an existing formula row. A null or empty formula gives an
        // empty text, while a missing row would give "<no row>".
        EXPECT_EQ(Value("SELECT COALESCE(FORMULA, '') FROM FORMULACOMPARTMENT WHERE SERIALNO = " +
                        formula),
                  "");
    }
}

TEST_F(InsertMemberTest, AMemberWhoseDialogIsCancelledIsGoneAgain) {
    Open();
    Confirm = false;
    Tree->SetSelected(Node("Res1"));
    const std::int32_t key = Tree->InsertMember(etFunction);
    // The key is returned even after a cancel, so a positive result does not mean that the member
    // still exists.
    ASSERT_GT(key, 0);
    EXPECT_TRUE(ShownWhileOpen.back());
    EXPECT_EQ(MemberRow(key), "<no row>");
    // A function gets a flag variable on insertion, and this must disappear together with the
    // member.
    EXPECT_TRUE(ListValues(Variables(key), "VARNAME").empty());
    // Twelve members and the root node make thirteen, so the cancelled node has left the tree too.
    EXPECT_EQ(Tree->GetNodesTextAsList()->Count(), 13);
    // A failing dialog takes the member with it too.
    Tree->SetSelected(Node("Res1"));
    Tree->ShowMemberDialog = [](const TMemberDialogArgs&) -> bool {
        throw std::runtime_error("dialog failed");
    };
    // The dialog's exception reaches the caller unchanged, but only after the member has been
    // taken out: the count is back at twelve.
    EXPECT_THROW(Tree->InsertMember(etTask), std::runtime_error);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM MEMBER"), "12");
}

TEST_F(InsertMemberTest, ByNameACallFindsAFunctionOrElseASystemTypeAnInstanceItsType) {
    // Both exists as a function and as a system type, Sys as a system type only. Elsewhere is a
    // type in the other resource. These decide which row each lookup below has to find.
    const std::int32_t function = Add("Both", R1, Res1, "Function (FC)", "the function");
    Add("Both", R1, Res1, "System FB (Type)", "the system block of both");
    const std::int32_t system = Add("Sys", R1, Res1, "System FB (Type)", "the system block");
    const std::int32_t prap = Add("Drive", R1, Res1, "Prap FB (Type)", "a PRAP block");
    Add("Elsewhere", R2, Res2, "Prap FB (Type)");
    Open();
    Tree->SetSelected(Node("P2"));
    // Below the selected program type, one level deeper, one place after it.
    const std::string parent = " 4 8 " + std::to_string(P2) + " " + std::to_string(R1) + " ";

    std::int32_t key = 0;
    Tree->InsertMember(etCallFunction, "Sys", "", -1, key);
    // A call copies the description of what it calls and keeps that member's key in TYPEKEY. Place
    // 8 follows from P2 at 7 and is expected for each insertion, because P2 itself does not move.
    EXPECT_EQ(MemberRow(key), "Sys" + parent + "the system block");
    EXPECT_EQ(TypeKey(key), std::to_string(system));
    EXPECT_EQ(Value("SELECT MEMBERTYPE FROM MEMBER WHERE SERIALNO = ?", {std::int64_t{key}}),
              "Function Call");
    Tree->InsertMember(etCallFunction, "Both", "", -1, key);
    EXPECT_EQ(MemberRow(key), "Both" + parent + "the function");
    EXPECT_EQ(TypeKey(key), std::to_string(function));
    // An instance carries its own name, so its type is found by the second name. Its description
    // is a fixed prompt and not the text of the type.
    Tree->InsertMember(etInstanceFB, "fb1", "Drive", -1, key);
    EXPECT_EQ(MemberRow(key), "fb1" + parent + ">double click here<");
    EXPECT_EQ(TypeKey(key), std::to_string(prap));
    Tree->InsertMember(etInstanceFB, "fb2", "Sys", -1, key);
    EXPECT_EQ(MemberRow(key), "fb2" + parent + ">double click here<");
    EXPECT_EQ(TypeKey(key), std::to_string(system));
    // Inserting by name runs without the member dialog and without any message to the user.
    EXPECT_TRUE(Ui.Shown().empty());
    EXPECT_TRUE(Opened.empty());

    // Other kinds make nothing; neither does a type of another resource.
    const std::string count = Value("SELECT COUNT(*) FROM MEMBER");
    // A marker value: if it is still there after the call, the key was left untouched.
    key = 77;
    Tree->InsertMember(etTask, "t", "", -1, key);
    EXPECT_EQ(key, 77);
    EXPECT_TRUE(Ui.Shown().empty());
    // Drive was found because it shares the selected node's resource. Elsewhere exists too, but in
    // R2, so the lookup fails and the user is told, whereas the unsupported kind above was passed
    // over silently.
    Tree->InsertMember(etInstanceFB, "fb3", "Elsewhere", -1, key);
    EXPECT_EQ(key, 77);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM MEMBER"), count);
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.LastText(),
              "!Errors supposed in connection with an import of a member!\n\r"
              "Look for the following possibilities:\n\r"
              "Did you enter the correct NAME and TYPE?\n\r"
              "Did you insert the type or function, resp., of the member fb3 into the project "
              "tree?\n\r"
              "No insertion will take place, but it is necessary for a correct compilat.");
}

}  // namespace
}  // namespace zelk
