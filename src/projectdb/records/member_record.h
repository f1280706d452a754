#pragma once
// The rows of the member data set (Q_MEMBER, over the table MEMBER) as a
// typed record of the columns that are no texts, the member's language
// definitions read apart, and the writers of the columns that callers set
// on the row being edited.

#include "projectdb/project_data_set.h"
#include "projectdb/records/data_set_row.h"
#include "projectdb/stores/member_store.h"
#include "projectdb/stores/member_text_store.h"
#include "shared/domain_enums.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zelk {

// The columns of the member data sets that the windows show or edit; the
// resource's name where the select joins it (SelectMembersWithResource).
struct TMemberColumns {
    static constexpr TDataSetColumn Key{"SERIALNO"};
    static constexpr TDataSetColumn Name{"MEMBER"};
    static constexpr TDataSetColumn MemberType{"MEMBERTYPE"};
    static constexpr TDataSetColumn Description{"DESCRIPTION"};
    static constexpr TDataSetColumn ResourceKey{"RESOURCEKEY"};
    static constexpr TDataSetColumn TypeKey{"TYPEKEY"};
    static constexpr TDataSetColumn ParentKey{"PARENTKEY"};
    static constexpr TDataSetColumn Task{"TASK"};
    static constexpr TDataSetColumn DateCompilat{"DATECOMPILAT"};
    static constexpr TDataSetColumn DateStructure{"DATESTRUCTURE"};
    static constexpr TDataSetColumn LastVariableAccess{"LASTVARIABLEACCESS"};
    static constexpr TDataSetColumn HorizontalPos{"HORICONTALPOS"};
    static constexpr TDataSetColumn VerticalPos{"VERTICALPOS"};
    static constexpr TDataSetColumn ResourceName{"RESOURCE"};
};

// The current row (the row being edited or inserted while it is), its
// texts left empty.
TMemberRecord ReadMemberRow(const TProjectDataSet& member);
// The current row's language definitions as stored.
std::string ReadMemberLanguageDefinitions(const TProjectDataSet& member);
// The current row's text of the column (mGraphic to mImplementation); none
// when it is NULL or the data set does not select it.
std::optional<std::string> ReadMemberText(const TProjectDataSet& member, TMemoInMember text);
// The current row's task; def for none.
std::int32_t ReadMemberTask(const TProjectDataSet& member, std::int32_t def);

// Makes a work data set write the table MEMBER (its columns, the key's
// generator and the required columns).
void WriteMemberTable(TProjectDataSet& members);
// Points a work data set, closed, at every member with all its columns,
// by name or by kind (the key keeping equal ones in order).
void SelectAllMembers(TProjectDataSet& members, bool byKind);
// Points a work data set, closed, at the members that have a resource, with
// the resource's name: every one by key, or the one of the key.
void SelectMembersWithResource(TProjectDataSet& members, std::optional<std::int32_t> key);

// Writers of the row being edited or inserted, through the columns'
// validation; the empty text is NULL.
void SetMemberName(TProjectDataSet& member, const std::string& name);
void SetMemberType(TProjectDataSet& member, TMemberType type);
void SetMemberDescription(TProjectDataSet& member, const std::string& description);
void SetMemberLanguageDefinitions(TProjectDataSet& member, const std::string& definitions);
void SetMemberParentKey(TProjectDataSet& member, std::int32_t parentKey);
void SetMemberVerticalPos(TProjectDataSet& member, std::int32_t verticalPos);
void SetMemberTypeKey(TProjectDataSet& member, std::int32_t typeKey);
void SetMemberResourceKey(TProjectDataSet& member, std::int32_t resourceKey);
// No task (NULL) for std::nullopt.
void SetMemberTask(TProjectDataSet& member, std::optional<std::int32_t> task);

}  // namespace zelk
