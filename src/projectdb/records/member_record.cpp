/*
 * Maps MEMBER rows to typed values and prepares work data sets for that table. A work data set
 * gets its writing side from WriteMemberTable and its rows from one of the selects, which close it
 * first and leave opening to the caller. The single-column writers expect a row already being
 * edited or inserted and do not post it.
 */
#include "projectdb/records/member_record.h"

#include "projectdb/records/data_set_row.h"

namespace zelk {

// The long texts are left out and have readers of their own. Number columns that are NULL or not
// selected become -1.
TMemberRecord ReadMemberRow(const TProjectDataSet& member) {
    const TDataSetRow row(member);
    TMemberRecord record;
    record.Key = row.Int("SERIALNO");
    record.Name = row.Text("MEMBER");
    record.MemberType = row.Text("MEMBERTYPE");
    record.Description = row.Text("DESCRIPTION");
    record.ResourceKey = row.Int("RESOURCEKEY");
    record.VerticalPos = row.Int("VERTICALPOS");
    record.Task = row.Int("TASK");
    record.TypeKey = row.Int("TYPEKEY");
    record.ParentKey = row.Int("PARENTKEY");
    return record;
}

std::string ReadMemberLanguageDefinitions(const TProjectDataSet& member) {
    return TDataSetRow(member).Text("LANGUAGEDEFINITIONS");
}

// Keeps NULL apart from a stored empty text, which Text alone would merge. A kind for which
// MemberTextColumn has no column gives none as well.
std::optional<std::string> ReadMemberText(const TProjectDataSet& member, TMemoInMember text) {
    const char* column = MemberTextColumn(text);
    if (column == nullptr)
        return std::nullopt;
    const TDataSetRow row(member);
    if (row.IsNull(column))
        return std::nullopt;
    return row.Text(column);
}

std::int32_t ReadMemberTask(const TProjectDataSet& member, std::int32_t def) {
    return TDataSetRow(member).Int("TASK", def);
}

void WriteMemberTable(TProjectDataSet& members) {
    members.SetTable("MEMBER",
                     {"SERIALNO", "MEMBER", "MEMBERTYPE", "DESCRIPTION", "RESOURCEKEY", "STRUCTURE",
                      "GRAPHIC", "DECLARATION", "IMPLEMENTATION", "LANGUAGEDEFINITIONS",
                      "DATESTRUCTURE", "DATECOMPILAT", "LASTVARIABLEACCESS", "HORICONTALPOS",
                      "VERTICALPOS", "TASK", "TYPEKEY", "PARENTKEY"},
                     "GEN_MEMBERID");
    members.SetRequired({"MEMBER", "RESOURCEKEY", "TYPEKEY", "SERIALNO"});
}

// SERIALNO as second sort key gives members of equal name or kind a fixed order.
void SelectAllMembers(TProjectDataSet& members, bool byKind) {
    members.Close();
    members.SetSelectSQL(byKind ? "SELECT * FROM MEMBER ORDER BY MEMBERTYPE, SERIALNO"
                                : "SELECT * FROM MEMBER ORDER BY MEMBER, SERIALNO");
}

// The inner join drops members whose RESOURCEKEY matches no resource. The alias RESOURCE is the
// name that TMemberColumns::ResourceName looks for.
void SelectMembersWithResource(TProjectDataSet& members, std::optional<std::int32_t> key) {
    const std::string select =
        "SELECT m.MEMBER, m.MEMBERTYPE, m.SERIALNO, m.DESCRIPTION, r.NAME AS RESOURCE "
        "FROM MEMBER m JOIN RESOURCE r ON r.SERIALNO = m.RESOURCEKEY";
    members.Close();
    if (!key) {
        members.SetSelectSQL(select + " ORDER BY m.SERIALNO");
    } else {
        members.SetSelectSQL(select + " WHERE m.SERIALNO = :aNo");
        // The parameter belongs to the statement set just above, so it is given after it.
        members.SetParam("aNo", std::int64_t{*key});
    }
}

void SetMemberName(TProjectDataSet& member, const std::string& name) {
    member.SetFieldValue("MEMBER", name);
}

void SetMemberType(TProjectDataSet& member, TMemberType type) {
    member.SetFieldValue("MEMBERTYPE", std::string(strMemberType[type]));
}

void SetMemberDescription(TProjectDataSet& member, const std::string& description) {
    member.SetFieldValue("DESCRIPTION", description);
}

void SetMemberLanguageDefinitions(TProjectDataSet& member, const std::string& definitions) {
    member.SetFieldValue("LANGUAGEDEFINITIONS", definitions);
}

// The number is written as it is: -1 is stored as -1, not as NULL.
void SetMemberParentKey(TProjectDataSet& member, std::int32_t parentKey) {
    member.SetFieldValue("PARENTKEY", std::to_string(parentKey));
}

void SetMemberVerticalPos(TProjectDataSet& member, std::int32_t verticalPos) {
    member.SetFieldValue("VERTICALPOS", std::to_string(verticalPos));
}

void SetMemberResourceKey(TProjectDataSet& member, std::int32_t resourceKey) {
    member.SetFieldValue("RESOURCEKEY", std::to_string(resourceKey));
}

void SetMemberTypeKey(TProjectDataSet& member, std::int32_t typeKey) {
    member.SetFieldValue("TYPEKEY", std::to_string(typeKey));
}

// Clearing the task takes std::nullopt, which becomes the empty text and so NULL. The -1 that
// ReadMemberRow gives for a NULL task would be written back as the number -1.
void SetMemberTask(TProjectDataSet& member, std::optional<std::int32_t> task) {
    member.SetFieldValue("TASK", task ? std::to_string(*task) : std::string());
}

}  // namespace zelk
