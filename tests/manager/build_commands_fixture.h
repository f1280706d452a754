#pragma once
// A project database with resources of given languages (made through the
// fixture's own component) and a design manager logged in to it over its
// own component, with a recording window, the project tree built and the
// program's version facts fixed. ManagerOver puts the manager over any
// fixture of the database side of a build.

#include "manager/design_manager.h"
#include "manager/recording_view.h"

#include "neteditor/net_panel.h"
#include "projectbuild/db_compiler_fixture.h"
#include "projectui/tree/project_tree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zelk::test {

inline constexpr char TestVersion[] = "9.9";
inline constexpr char TestDate[] = "01.12.2026 10:00";

template <class Base>
class ManagerOver : public Base {
protected:
    void TearDown() override {
        Design.reset();
        Base::TearDown();
    }

    // The manager logged in as the owner; the tree built.
    TDesignManager& Open() {
        Design = std::make_unique<TDesignManager>(Tree, Panel);
        Design->SetView(&View);
        Design->PreventOnlinePresentation = true;
        Design->ReadVersionFacts = [] { return TVersionFacts{TestVersion, TestDate}; };
        TDesignManager& design = *Design;
        design.DBCompiler1.OnCompilerMessages = [&design](TProjectMsgFlags kind,
                                                          const std::string& text, void* sender) {
            design.DBCompiler1CompilerMessages(kind, text, sender);
        };
        TDBZelkData& data = Design->DBZelkData;
        data.UserName = "OWNER";
        data.Password = "pw";
        data.DatabaseName = this->Path;
        data.AliasName = "project";
        data.ServerName = "Local_Server";
        data.Protocol = Local;
        EXPECT_TRUE(data.LoadStandardDataBase(data.DatabaseName, data.UserName, data.Password,
                                              data.ServerName, data.Protocol));
        data.SetLockMode(lmUnlocked);
        Tree.BuildTree();
        return *Design;
    }
    // Selects the tree node of the member.
    void Select(std::int32_t memberKey) {
        TTreeNodes& nodes = Tree.Items();
        for (int index = 0; index < nodes.Count(); ++index) {
            const TMemberShip* keys = TZelkProjectTree::MemberShipOfNode(nodes.Item(index));
            if (keys != nullptr && keys->MemberKey == memberKey) {
                Tree.SetSelected(nodes.Item(index));
                return;
            }
        }
        ADD_FAILURE() << "no node of member " << memberKey;
    }
    void SetOptions(std::int32_t resourceKey, const std::string& text) {
        this->Data.Session().ExecuteWriter("UPDATE RESOURCE SET PROJECT = ? WHERE SERIALNO = ?",
                           {text, std::int64_t{resourceKey}});
    }
    // The resource row's column as another connection reads it.
    std::string ResourceColumn(std::int32_t resourceKey, const std::string& column) {
        return this->Value("SELECT " + column + " FROM RESOURCE WHERE SERIALNO = ?",
                     {std::int64_t{resourceKey}});
    }

    TZelkProjectTree Tree;
    TNetPanel Panel;
    TRecordingView View;
    std::unique_ptr<TDesignManager> Design;
};

class BuildCommandsTest : public ManagerOver<DBCompilerTest> {};

}  // namespace zelk::test
