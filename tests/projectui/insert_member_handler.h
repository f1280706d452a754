#pragma once
// The answer to OnInsertMember that the formula tests give in place of the
// main window's: the call member found below the calling member (its key
// negated), or created there with the type found by name in the resource.
// Member type 0 only counts a refresh of the tree.

#include "projectdb/db_zelk_data.h"
#include "shared/domain_enums.h"

#include <cstdint>
#include <string>

namespace zelk::test {

class TInsertMemberHandler {
public:
    // The resource key is read when a member is made (fixtures set it up
    // after the handler exists).
    TInsertMemberHandler(TDBZelkData& data, const std::int64_t& resourceKey)
        : FData(data), FResourceKey(resourceKey) {}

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
        const TWorkQueryPtr below = FData.GetMemberByParentIndex(owner);
        for (int row = 0; row < below->RecordCount(); ++row)
            if (below->FieldByName(row, "MEMBER") == name) {
                newKey = -below->AsInteger(row, "SERIALNO");
                return;
            }
        const auto resource = static_cast<std::int32_t>(FResourceKey);
        const bool instance = kind == etInstanceFB;
        const TWorkQueryPtr types = FData.GetMembersByResourcKeyAndTypeAndName(
            resource, instance ? etTypePrapFB : etFunction, instance ? type : name);
        if (types->RecordCount() > 0)
            newKey = FData.InsertInMember(name, ">double click here<", kind, resource, 0, 0,
                                          owner, types->AsInteger(0, "SERIALNO"));
    }

    int Refreshes = 0;

private:
    TDBZelkData& FData;
    const std::int64_t& FResourceKey;
};

}  // namespace zelk::test
