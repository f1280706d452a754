#pragma once
// The answer to OnInsertMember that the formula tests give in place of the
// main window's: the call member found below the calling member (its key
// negated), or created there by the project tree with the calling member
// selected. Member type 0 only counts a refresh of the tree.

#include "projectdb/db_zelk_data.h"
#include "projectui/tree/project_tree.h"
#include "shared/domain_enums.h"

#include <cstdint>
#include <string>

namespace zelk::test {

class TInsertMemberHandler {
public:
    explicit TInsertMemberHandler(TDBZelkData& data) : FData(data) {}

    TNewMember Handler() {
        return [this](TMemberType kind, const std::string& name, const std::string& type,
                      std::int32_t owner, std::int32_t& newKey) {
            InsertMember(kind, name, type, owner, newKey);
        };
    }

    void InsertMember(TMemberType kind, const std::string& name, const std::string& type,
                      std::int32_t owner, std::int32_t& newKey) {
        if (kind == etNotSpecified) {
            ++Refreshes;
            return;
        }
        for (const TMemberRecord& below : FData.Members().GetMemberByParentIndex(owner))
            if (below.Name == name) {
                newKey = -below.Key;
                return;
            }
        TZelkProjectTree tree(&FData);
        tree.BuildTree();
        for (int i = 0; i < tree.Items().Count(); ++i)
            if (const TMemberShip* keys = tree.GetMemberShips(i); keys && keys->MemberKey == owner)
                tree.SetSelected(tree.Items().Item(i));
        tree.InsertMember(kind, name, kind == etInstanceFB ? type : "", -1, newKey);
    }

    int Refreshes = 0;

private:
    TDBZelkData& FData;
};

}  // namespace zelk::test
