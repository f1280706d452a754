#pragma once
// A project database with configurations, resources and members written
// from outside before the component logs in, and a project tree over it.

#include "projectdb/component_fixture.h"
#include "projectui/tree/project_tree.h"
#include "shared/interaction/scripted_user_interaction.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zelk::test {

struct TSentMessage {
    TProjectMsgFlags Kind;
    std::string Text;
    void* Sender;
};

class ProjectTreeTest : public ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        Data.OnMessages = [this](TProjectMsgFlags kind, const std::string& text, void* sender) {
            Sent.push_back({kind, text, sender});
        };
        UseTree(OwnTree);
    }

    // The tree the test works on: its own, or the one of a view.
    void UseTree(TZelkProjectTree& tree) {
        Tree = &tree;
        tree.SetDataModule(&Data);
        // Every kind its own image: 100 + kind.
        for (std::size_t kind = 0; kind < tree.KindImageIndex.size(); ++kind)
            tree.KindImageIndex[kind] = 100 + static_cast<std::int32_t>(kind);
        tree.OpenStateIndex = 33;
    }

    // A member written from outside; position orders it among its siblings.
    std::int32_t Add(const std::string& name, std::int64_t resource, std::int64_t parent,
                     const std::string& type = "Prap FB (Type)",
                     const std::string& description = "d") {
        return static_cast<std::int32_t>(
            NewKey("EXECUTE PROCEDURE INSMEMBER(?, ?, ?, ?, ?, ?, ?, ?)",
                   {name, description, type, resource, std::int64_t{0},
                    std::int64_t{++Position}, std::int64_t{0}, parent}));
    }
    std::int64_t Configuration(std::int64_t resource) {
        return std::stoll(
            Value("SELECT CONFIGURATIONKEY FROM RESOURCE WHERE SERIALNO = ?", {resource}));
    }

    // Logs in as the owner, writers committing at once, and builds the tree.
    void Open() {
        ASSERT_TRUE(Login("OWNER"));
        Data.SetLockMode(lmUnlocked);
        Sent.clear();
        Tree->BuildTree();
    }

    // The node whose text begins with the name followed by " (".
    TTreeNode* Node(const std::string& name) const {
        for (int i = 0; i < Tree->Items().Count(); ++i)
            if (Tree->Items().Item(i)->Text().rfind(name + " (", 0) == 0)
                return Tree->Items().Item(i);
        ADD_FAILURE() << "no node " << name;
        return nullptr;
    }
    std::vector<std::string> Texts() const { return Tree->GetNodesTextAsList()->Lines(); }
    std::vector<std::int32_t> States() const {
        std::vector<std::int32_t> states;
        for (int i = 0; i < Tree->Items().Count(); ++i)
            states.push_back(Tree->Items().Item(i)->StateIndex());
        return states;
    }

    TZelkProjectTree OwnTree;
    TZelkProjectTree* Tree = nullptr;
    std::vector<TSentMessage> Sent;
    TScriptedUserInteraction Ui;
    int Position = 0;
};

// Two configurations, each with one resource; their nodes Conf1 > Res1 and
// Conf2 > Res2 are added by AddNodes.
class TwoConfigurationsTest : public ProjectTreeTest {
protected:
    void SetUp() override {
        ProjectTreeTest::SetUp();
        R1 = NewResource("Res1");
        R2 = NewResource("Res2");
        C1 = Configuration(R1);
        C2 = Configuration(R2);
    }
    // The configuration node and the resource node below it of resource 1
    // or 2.
    void AddNodes(int which) {
        const std::string n = std::to_string(which);
        const std::int64_t resource = which == 1 ? R1 : R2;
        std::int32_t& conf = which == 1 ? Conf1 : Conf2;
        conf = Add("Conf" + n, resource, 0, "Configuration");
        (which == 1 ? Res1 : Res2) = Add("Res" + n, resource, conf, "Resource");
    }

    std::int64_t R1 = 0, R2 = 0, C1 = 0, C2 = 0;
    std::int32_t Conf1 = 0, Res1 = 0, Conf2 = 0, Res2 = 0;
};

// The two configurations with members:
//   Conf1 > Res1 > M1, M2
//   Conf2 > Res2 > N1
class TwoResourcesTest : public TwoConfigurationsTest {
protected:
    void SetUp() override {
        TwoConfigurationsTest::SetUp();
        AddNodes(1);
        M1 = Add("M1", R1, Res1);
        M2 = Add("M2", R1, Res1);
        AddNodes(2);
        N1 = Add("N1", R2, Res2);
    }

    std::int32_t M1 = 0, M2 = 0, N1 = 0;
};

}  // namespace zelk::test
