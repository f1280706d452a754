/*
 * Turns rows of the MEMBER, RESOURCE and CONFIGURATION tables into plain records and writes
 * changes back through stored procedures. A reader opens a work query on the session and copies
 * its rows out before the query is released; readers of member records share MemberRecords, which
 * copes with any selection of columns. Inserts go through InsertThroughProcedure, and simple
 * updates and deletions through the session's savepoint helper. Moving members and deleting one
 * member handle their errors here. The session is shared state: some methods restart or commit its
 * transaction, and others close, refill or read its data sets, so callers must not count on those
 * staying as they were.
 */
#include "projectdb/stores/member_store.h"

#include "projectdb/stores/instance_store.h"
#include "projectdb/stores/row_reader.h"

#include "shared/format.h"
#include "shared/interaction/user_interaction.h"

#include <filesystem>

namespace zelk {

namespace {

// The columns of a member row that are no texts, with its language definitions.
constexpr char SelectMemberDefinitions[] =
    "SELECT SERIALNO, MEMBER, MEMBERTYPE, DESCRIPTION, RESOURCEKEY, DATESTRUCTURE, "
    "DATECOMPILAT, LASTVARIABLEACCESS, HORICONTALPOS, VERTICALPOS, TASK, TYPEKEY, PARENTKEY, "
    "LANGUAGEDEFINITIONS";

// Widens a key or position to the 64-bit integer that the parameter lists here are built with. The
// value itself is kept, so -1 is still sent as -1.
std::int64_t Key(std::int32_t value) { return value; }

// What the shown name of a member (m) is made of: its resource (r) and
// that resource's configuration (c).
constexpr char MemberNameColumns[] =
    "SELECT m.MEMBER, m.MEMBERTYPE, r.NAME AS RESOURCENAME, c.NAME AS CONFIGURATIONNAME";
// The left joins keep the member's row even when it has no resource, or its resource no
// configuration; only the joined names are missing then.
constexpr char MemberNameFrom[] =
    " FROM MEMBER m LEFT JOIN RESOURCE r ON r.SERIALNO = m.RESOURCEKEY "
    "LEFT JOIN CONFIGURATION c ON c.SERIALNO = r.CONFIGURATIONKEY";

// Accepts both kinds of slash whatever the platform. The test for an empty path comes first
// because back() on an empty string is undefined.
bool EndsWithDelimiter(const std::string& path) {
    return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

}  // namespace

// Shared by the insert methods. The write is handed over as a callable, so InsertedKey decides
// when it runs; sql and params are captured by reference and therefore must be used before this
// call returns. The failure text may be a null pointer, as the longest InsertInMember overload
// passes it.
std::int32_t TMemberStore::InsertThroughProcedure(const std::string& sql, const TFbParams& params,
                                                  const char* failure) {
    return FSession.InsertedKey([&] { return FSession.WriteInSavepoint(sql, params, true); },
                                failure);
}

// Fills records from whatever columns the query happens to select. Each column is looked up once
// by its result name, and a field whose column was not selected keeps the default of
// TMemberRecord. A caller must therefore know which columns its query named before trusting a
// field. noValue is passed on to rows.Int for every number column.
std::vector<TMemberRecord> TMemberStore::MemberRecords(const TWorkQuery& query,
                                                      std::int32_t noValue) {
    const TRowReader rows(query);
    // Asks the query itself and not rows.Column, since a missing column is normal here: a negative
    // index marks it, and the two helpers below skip it.
    const auto column = [&](const char* name) { return query.FieldIndex(name); };
    const int key = column("SERIALNO"), name = column("MEMBER"), type = column("MEMBERTYPE"),
              description = column("DESCRIPTION"), resource = column("RESOURCEKEY"),
              structure = column("STRUCTURE"), graphic = column("GRAPHIC"),
              declaration = column("DECLARATION"), implementation = column("IMPLEMENTATION"),
              definitions = column("LANGUAGEDEFINITIONS"),
              dateStructure = column("DATESTRUCTURE"), dateCompilat = column("DATECOMPILAT"),
              lastAccess = column("LASTVARIABLEACCESS"), horizontal = column("HORICONTALPOS"),
              vertical = column("VERTICALPOS"), task = column("TASK"), typeKey = column("TYPEKEY"),
              parent = column("PARENTKEY");
    // Leaves the field alone when the column is absent, so a short select does not overwrite
    // defaults.
    const auto text = [&](int row, int at, std::string& field) {
        if (at >= 0)
            field = rows.Text(row, at);
    };
    // Same rule for numbers. An absent column gives the record's default and not noValue, which
    // matters for the callers that pass 0.
    const auto number = [&](int row, int at, std::int32_t& field) {
        if (at >= 0)
            field = rows.Int(row, at, noValue);
    };
    return rows.Rows([&](int row) {
        TMemberRecord member;
        number(row, key, member.Key);
        text(row, name, member.Name);
        text(row, type, member.MemberType);
        text(row, description, member.Description);
        number(row, resource, member.ResourceKey);
        text(row, structure, member.Structure);
        text(row, graphic, member.Graphic);
        text(row, declaration, member.Declaration);
        text(row, implementation, member.Implementation);
        text(row, definitions, member.LanguageDefinitions);
        text(row, dateStructure, member.DateStructure);
        text(row, dateCompilat, member.DateCompilat);
        text(row, lastAccess, member.LastVariableAccess);
        number(row, horizontal, member.HorizontalPos);
        number(row, vertical, member.VerticalPos);
        number(row, task, member.Task);
        number(row, typeKey, member.TypeKey);
        number(row, parent, member.ParentKey);
        // True only when both source columns were selected and both are null. A query that leaves
        // out STRUCTURE or GRAPHIC gives false, so false can also mean that the sources were not
        // read.
        member.SourcesNull = structure >= 0 && graphic >= 0 && rows.IsNull(row, structure) &&
                             rows.IsNull(row, graphic);
        return member;
    });
}

// Converts all rows and keeps the first, so it suits queries by primary key, which give one row at
// most. No row gives nullopt.
std::optional<TMemberRecord> TMemberStore::FirstMemberRecord(const TWorkQuery& query,
                                                             std::int32_t noValue) {
    std::vector<TMemberRecord> members = MemberRecords(query, noValue);
    if (members.empty())
        return std::nullopt;
    // The vector is local and about to go, so its first record is moved out; this spares a copy of
    // the long source texts.
    return std::move(members.front());
}

// --- Readers -----------------------------------------------------------------------------

std::vector<TMemberRecord> TMemberStore::GetAllMembers() {
    // The work query is a temporary that lives until the end of the full expression, long enough
    // for MemberRecords to copy every row. The records hold their own strings and do not depend on
    // the query afterwards. The other one-statement readers below rely on the same lifetime.
    return MemberRecords(*FSession.OpenWorkQuery("SELECT * FROM MEMBER ORDER BY SERIALNO"));
}

std::optional<TMemberRecord> TMemberStore::GetMembersByIndex(std::int32_t memberKey) {
    return FirstMemberRecord(
        *FSession.OpenWorkQuery("SELECT * FROM MEMBER WHERE SERIALNO = ?", {Key(memberKey)}));
}

// Loads every column, source texts included; GetMemberNamesByType is the light variant for lists.
std::vector<TMemberRecord> TMemberStore::GetMembersByType(const TMemberTypes& types) {
    return MembersOfTypes("*", types);
}

// Only the key, name, kind and parent are filled. Other fields hold defaults, so these records
// must not be taken for complete members.
std::vector<TMemberRecord> TMemberStore::GetMemberNamesByType(const TMemberTypes& types) {
    return MembersOfTypes("SERIALNO, MEMBER, MEMBERTYPE, PARENTKEY", types);
}

// An empty set of kinds means no filter, so it gives every member and not none. With two kinds the
// statement becomes "SELECT * FROM MEMBER WHERE MEMBERTYPE IN (?, ?) ORDER BY SERIALNO + 0". The
// columns text is pasted into the SQL as it stands and must be a fixed list from the code, never
// input.
std::vector<TMemberRecord> TMemberStore::MembersOfTypes(const char* columns, const TMemberTypes& types) {
    TFbParams params;
    // Has to run before the WHERE clause is chosen, because this call also fills params, and
    // params being empty is what selects the unfiltered form.
    const std::string marks = MemberTypeMarks(types, params);
    // The members of some kinds are sorted by the value of their key: walking
    // the primary key in order would pass over every member of the project
    // instead of taking those of the kinds (through their index where the
    // schema has one).
    const std::string rows = params.empty()
                                 ? " ORDER BY SERIALNO"
                                 : " WHERE MEMBERTYPE IN (" + marks + ") ORDER BY SERIALNO + 0";
    return MemberRecords(
        *FSession.OpenWorkQuery(std::string("SELECT ") + columns + " FROM MEMBER" + rows, params));
}

// Builds the list of question marks and appends the matching kind texts to params in the same
// pass, so marks and values cannot differ in number. Three kinds in the set give "?, ?, ?" and
// three values.
std::string TMemberStore::MemberTypeMarks(const TMemberTypes& types, TFbParams& params) {
    std::string marks;
    // Walks the enumeration by number, and the same number indexes strMemberType. The order of
    // both must agree, and a kind placed after etCallFunction would not be found unless this bound
    // moves with it.
    for (int type = etNotSpecified; type <= etCallFunction; ++type) {
        if (!types.Contains(static_cast<TMemberType>(type)))
            continue;
        marks += marks.empty() ? "?" : ", ?";
        params.emplace_back(std::string(strMemberType[static_cast<std::size_t>(type)]));
    }
    return marks;
}

// Sorted by vertical position; the key breaks ties, so members at the same position come in the
// same order on each read.
std::vector<TMemberRecord> TMemberStore::GetMembersByResourcKey(std::int32_t resourceKey) {
    return MemberRecords(*FSession.OpenWorkQuery(
        "SELECT * FROM MEMBER WHERE RESOURCEKEY = ? ORDER BY VERTICALPOS, SERIALNO",
        {Key(resourceKey)}));
}

// The kind is compared as its text from strMemberType, the same text the insert methods store.
std::vector<TMemberRecord> TMemberStore::GetMembersByResourcKeyAndType(std::int32_t resourceKey,
                                                                       TMemberType type) {
    return MemberRecords(*FSession.OpenWorkQuery(
        "SELECT * FROM MEMBER WHERE RESOURCEKEY = ? AND MEMBERTYPE = ? "
        "ORDER BY VERTICALPOS, SERIALNO",
        {Key(resourceKey), std::string(strMemberType[type])}));
}

std::vector<TMemberRecord> TMemberStore::GetMembersByResourcKeyAndTypeAndName(
    std::int32_t resourceKey, TMemberType type, const std::string& name) {
    // Compared for equality: "%" and "_" in a name are only themselves.
    return MemberRecords(*FSession.OpenWorkQuery(
        "SELECT * FROM MEMBER WHERE RESOURCEKEY = ? AND MEMBERTYPE = ? "
        "AND MEMBER = ? ORDER BY VERTICALPOS, SERIALNO",
        {Key(resourceKey), std::string(strMemberType[type]), name}));
}

// A member knows only its resource, so the configuration is reached through RESOURCE, and a member
// without a resource is not found. SERIALNO is selected a second time besides MEMID because
// MemberRecords looks for that name. PARENTKEY, LANGUAGEDEFINITIONS and LASTVARIABLEACCESS are not
// selected, so those fields hold defaults.
std::vector<TMemberRecord> TMemberStore::GetMembersByConfigurationID(
    std::int32_t configurationKey) {
    return MemberRecords(*FSession.OpenWorkQuery(
        "SELECT r.CONFIGURATIONKEY AS CONFID, m.MEMBER, m.MEMBERTYPE, m.DESCRIPTION, "
        "m.STRUCTURE, m.GRAPHIC, m.DECLARATION, m.IMPLEMENTATION, m.RESOURCEKEY, "
        "m.SERIALNO AS MEMID, m.DATESTRUCTURE, m.DATECOMPILAT, m.HORICONTALPOS, m.VERTICALPOS, "
        "m.TASK, m.TYPEKEY, m.SERIALNO "
        "FROM RESOURCE r JOIN MEMBER m ON m.RESOURCEKEY = r.SERIALNO "
        "WHERE r.CONFIGURATIONKEY = ? ORDER BY r.SERIALNO, m.VERTICALPOS, m.SERIALNO",
        {Key(configurationKey)}));
}

// Joins MEMBER to itself twice: t is the member that TASK points to and y the one that TYPEKEY
// points to. Both are left joins with COALESCE, so a member without a task or type is still
// listed, with an empty text there. Only name, kind, task and related name are set in the entries;
// the keys and the parent are left at their defaults.
std::vector<TInstanceListEntry> TMemberStore::GetMembersListByConfigurationID(
    std::int32_t configurationKey) {
    const TWorkQueryPtr query = FSession.OpenWorkQuery(
        "SELECT m.MEMBER AS NAME, m.MEMBERTYPE AS KIND, COALESCE(t.MEMBER, '') AS TASK, "
        "COALESCE(y.MEMBER, '') AS RELATED "
        "FROM RESOURCE r JOIN MEMBER m ON m.RESOURCEKEY = r.SERIALNO "
        "LEFT JOIN MEMBER t ON t.SERIALNO = m.TASK "
        "LEFT JOIN MEMBER y ON y.SERIALNO = m.TYPEKEY "
        "WHERE r.CONFIGURATIONKEY = ? ORDER BY r.SERIALNO, m.VERTICALPOS, m.SERIALNO",
        {Key(configurationKey)});
    const TRowReader rows(*query);
    const int name = rows.Column("NAME"), kind = rows.Column("KIND"), task = rows.Column("TASK"),
              related = rows.Column("RELATED");
    return rows.Rows([&](int row) {
        TInstanceListEntry entry;
        entry.Name = rows.Text(row, name);
        entry.Kind = Str2MemberType(rows.Text(row, kind));
        entry.Task = rows.Text(row, task);
        entry.Related = rows.Text(row, related);
        return entry;
    });
}

// Type and parent are inner joins, so a member lacking either is left out, while a missing task
// only gives an empty text. For example, a member "Calc" whose type is also named "Calc" appears
// only if that type's kind is etCallFunction; a member "Calc1" of the same type appears in any
// case.
std::vector<TInstanceListEntry> TMemberStore::GetInstanceListByResourceID(
    std::int32_t resourceKey) {
    // A member named like its type is a call of that type and listed only
    // when the type is a function call.
    const TWorkQueryPtr query = FSession.OpenWorkQuery(
        "SELECT m.MEMBER AS NAME, m.MEMBERTYPE AS KIND, m.SERIALNO AS FB_ID, "
        "COALESCE(t.MEMBER, '') AS TASK, y.MEMBER AS RELATED, y.SERIALNO AS FB_TYPE_ID, "
        "p.MEMBER AS PARENT "
        "FROM MEMBER m JOIN MEMBER y ON y.SERIALNO = m.TYPEKEY "
        "JOIN MEMBER p ON p.SERIALNO = m.PARENTKEY "
        "LEFT JOIN MEMBER t ON t.SERIALNO = m.TASK "
        "WHERE m.RESOURCEKEY = ? AND (m.MEMBER <> y.MEMBER OR y.MEMBERTYPE = ?) "
        "ORDER BY m.VERTICALPOS, m.SERIALNO",
        {Key(resourceKey), std::string(strMemberType[etCallFunction])});
    const TRowReader rows(*query);
    const int name = rows.Column("NAME"), kind = rows.Column("KIND"), key = rows.Column("FB_ID"),
              task = rows.Column("TASK"), related = rows.Column("RELATED"),
              typeKey = rows.Column("FB_TYPE_ID"), parent = rows.Column("PARENT");
    return rows.Rows([&](int row) {
        // Filled by position, so the order here must follow the field order of TInstanceListEntry.
        // The two key columns are both integers, and swapping them would still compile.
        return TInstanceListEntry{rows.Text(row, name), Str2MemberType(rows.Text(row, kind)),
            rows.Int(row, key), rows.Text(row, task), rows.Text(row, related),
            rows.Int(row, typeKey), rows.Text(row, parent)};
    });
}

std::vector<TMemberWithOwners> TMemberStore::GetMembersWithOwners() {
    const TWorkQueryPtr query = FSession.CreateWorkQuery();
    // No work query gives an empty list, which a caller cannot tell from a project without
    // members.
    if (!query)
        return {};
    query->SQL =
        "SELECT m.SERIALNO, m.MEMBER, m.MEMBERTYPE, r.NAME AS RESOURCENAME, "
        "c.NAME AS CONFIGURATIONNAME FROM MEMBER m "
        "LEFT JOIN RESOURCE r ON r.SERIALNO = m.RESOURCEKEY "
        "LEFT JOIN CONFIGURATION c ON c.SERIALNO = r.CONFIGURATIONKEY ORDER BY m.SERIALNO";
    query->Open();
    const TRowReader rows(*query);
    const int key = rows.Column("SERIALNO"), name = rows.Column("MEMBER"),
              kind = rows.Column("MEMBERTYPE"), resource = rows.Column("RESOURCENAME"),
              configuration = rows.Column("CONFIGURATIONNAME");
    return rows.Rows([&](int row) {
        return TMemberWithOwners{rows.Int(row, key), rows.Text(row, name),
                                 Str2MemberType(rows.Text(row, kind)),
                                 rows.Text(row, resource), rows.Text(row, configuration)};
    });
}

// Gives the direct children only; a caller that wants a whole subtree has to ask again for each
// child.
std::vector<TMemberRecord> TMemberStore::GetMemberByParentIndex(std::int32_t memberKey) {
    return MemberRecords(*FSession.OpenWorkQuery(
        "SELECT * FROM MEMBER WHERE PARENTKEY = ? ORDER BY VERTICALPOS, SERIALNO",
        {Key(memberKey)}));
}

// Adds the two source columns to the definitions, so SourcesNull is meaningful in this record.
// DECLARATION and IMPLEMENTATION are not selected and keep their defaults.
std::optional<TMemberRecord> TMemberStore::GetMemberSourcesByIndex(std::int32_t memberKey) {
    return FirstMemberRecord(*FSession.OpenWorkQuery(
        std::string(SelectMemberDefinitions) +
            ", STRUCTURE, GRAPHIC FROM MEMBER WHERE SERIALNO = ?",
        {Key(memberKey)}));
}

// Leaves out the source texts, so SourcesNull is always false here. It passes 0 as noValue, unlike
// GetMembersByIndex, so code that tests a key for absence must know which reader filled the
// record.
std::optional<TMemberRecord> TMemberStore::GetMemberDefinitionsByIndex(std::int32_t memberKey) {
    return FirstMemberRecord(*FSession.OpenWorkQuery(
        std::string(SelectMemberDefinitions) + " FROM MEMBER WHERE SERIALNO = ?",
        {Key(memberKey)}), 0);
}

// The same columns and the same 0 as GetMemberDefinitionsByIndex, for the direct children in their
// shown order.
std::vector<TMemberRecord> TMemberStore::GetMemberDefinitionsByParentIndex(
    std::int32_t memberKey) {
    return MemberRecords(*FSession.OpenWorkQuery(
        std::string(SelectMemberDefinitions) +
            " FROM MEMBER WHERE PARENTKEY = ? ORDER BY VERTICALPOS, SERIALNO",
        {Key(memberKey)}), 0);
}

// Finds the members whose TYPEKEY is the given key, in any resource, sorted by their own key and
// not by position.
std::vector<TMemberRecord> TMemberStore::GetMemberInstancesByTypeID(std::int32_t typeKey) {
    return MemberRecords(*FSession.OpenWorkQuery(
        "SELECT * FROM MEMBER WHERE TYPEKEY = ? ORDER BY SERIALNO", {Key(typeKey)}));
}

// Separates two outcomes that must not be mixed up: nullopt when there is no work query or the
// statement cannot be prepared, and an empty vector when the resource has no members.
std::optional<std::vector<TMemberRecord>> TMemberStore::GetAllMembersForCompilation(
    std::int32_t resourceKey) {
    TWorkQueryPtr query = FSession.CreateWorkQuery();
    if (!query)
        return std::nullopt;
    query->SQL =
        "SELECT DATECOMPILAT, DATESTRUCTURE, LANGUAGEDEFINITIONS, MEMBER, MEMBERTYPE, PARENTKEY, "
        "RESOURCEKEY, SERIALNO, TASK, TYPEKEY, LASTVARIABLEACCESS, VERTICALPOS FROM MEMBER "
        "WHERE RESOURCEKEY = ? ORDER BY VERTICALPOS, SERIALNO";
    query->Params = {Key(resourceKey)};
    // Only Prepare is guarded. An error raised by Open below is passed on to the caller and does
    // not become nullopt.
    try {
        query->Prepare();
    } catch (const EDatabaseError&) {
        return std::nullopt;
    }
    query->Open();
    return MemberRecords(*query, 0);
}

// The key selects one row at most, so row 0 is read after the count is checked. An unknown key
// gives nullopt.
std::optional<TResourceRow> TMemberStore::GetResourceQuery(std::int32_t resourceKey) {
    const TWorkQueryPtr query =
        FSession.OpenWorkQuery("SELECT * FROM RESOURCE WHERE SERIALNO = ?", {Key(resourceKey)});
    const TRowReader rows(*query);
    if (rows.Count() == 0)
        return std::nullopt;
    TResourceRow resource;
    resource.Key = rows.Int(0, rows.Column("SERIALNO"));
    resource.Name = rows.Text(0, rows.Column("NAME"));
    resource.Type = rows.Text(0, rows.Column("RESTYPES"));
    resource.Language = rows.Text(0, rows.Column("LANGUAGE"));
    resource.LocalRepository = rows.Text(0, rows.Column("LOCALREPOSITORY"));
    resource.Project = rows.Text(0, rows.Column("PROJECT"));
    resource.ConfigurationKey = rows.Int(0, rows.Column("CONFIGURATIONKEY"));
    resource.VerticalPos = rows.Int(0, rows.Column("VERTICALPOS"));
    return resource;
}

std::optional<TConfigurationRow> TMemberStore::GetConfiguration(std::int32_t configurationKey) {
    const TWorkQueryPtr query = FSession.OpenWorkQuery(
        "SELECT * FROM CONFIGURATION WHERE SERIALNO = ?", {Key(configurationKey)});
    const TRowReader rows(*query);
    if (rows.Count() == 0)
        return std::nullopt;
    TConfigurationRow configuration;
    configuration.Key = rows.Int(0, rows.Column("SERIALNO"));
    configuration.Name = rows.Text(0, rows.Column("NAME"));
    configuration.Type = rows.Text(0, rows.Column("CONFTYPES"));
    configuration.Project = rows.Text(0, rows.Column("PROJECT"));
    configuration.VerticalPos = rows.Int(0, rows.Column("VERTICALPOS"));
    return configuration;
}

// Fills only Project and Name. The key in the result is the record's default and not resourceKey,
// so the record cannot stand in for the one from GetResourceQuery.
std::optional<TResourceRow> TMemberStore::GetResourceProject(std::int32_t resourceKey) {
    const TWorkQueryPtr query = FSession.OpenWorkQuery(
        "SELECT PROJECT, NAME FROM RESOURCE WHERE SERIALNO = ?", {Key(resourceKey)});
    const TRowReader rows(*query);
    if (rows.Count() == 0)
        return std::nullopt;
    TResourceRow resource;
    resource.Project = rows.Text(0, rows.Column("PROJECT"));
    resource.Name = rows.Text(0, rows.Column("NAME"));
    return resource;
}

// Like GetResourceProject, a partly filled record: Key, Type and VerticalPos are not read.
std::optional<TConfigurationRow> TMemberStore::GetConfigurationProject(
    std::int32_t configurationKey) {
    const TWorkQueryPtr query = FSession.OpenWorkQuery(
        "SELECT PROJECT, NAME FROM CONFIGURATION WHERE SERIALNO = ?", {Key(configurationKey)});
    const TRowReader rows(*query);
    if (rows.Count() == 0)
        return std::nullopt;
    TConfigurationRow configuration;
    configuration.Project = rows.Text(0, rows.Column("PROJECT"));
    configuration.Name = rows.Text(0, rows.Column("NAME"));
    return configuration;
}

// --- Single values --------------------------------------------------------------------------

std::int32_t TMemberStore::GetConfigurationIndex(const std::string& name) {
    const auto key = FSession.FirstValue(
        "SELECT SERIALNO FROM CONFIGURATION WHERE NAME = ? ORDER BY SERIALNO", {name});
    return key ? StrToIntDef(*key, -1) : -1;
}

std::int32_t TMemberStore::GetResourceIndex(const std::string& name) {
    const auto key = FSession.FirstValue(
        "SELECT SERIALNO FROM RESOURCE WHERE NAME = ? ORDER BY SERIALNO", {name});
    return key ? StrToIntDef(*key, -1) : -1;
}

// Takes the resource with the lowest key in the configuration, not the one at the top by
// VERTICALPOS, and -1 when it has none.
std::int32_t TMemberStore::GetResourceIndex(std::int32_t configurationKey) {
    const auto key = FSession.FirstValue(
        "SELECT SERIALNO FROM RESOURCE WHERE CONFIGURATIONKEY = ? ORDER BY SERIALNO",
        {Key(configurationKey)});
    return key ? StrToIntDef(*key, -1) : -1;
}

// An unknown key gives ptNotSpecified, so a caller cannot tell it from a configuration stored
// without a type.
TProjectType TMemberStore::GetConfigurationType(std::int32_t configurationKey) {
    const auto type = FSession.FirstValue("SELECT CONFTYPES FROM CONFIGURATION WHERE SERIALNO = ?",
                                          {Key(configurationKey)});
    return type ? str2ProjectType(*type) : ptNotSpecified;
}

TProjectType TMemberStore::GetResourceType(std::int32_t resourceKey) {
    const auto type =
        FSession.FirstValue("SELECT RESTYPES FROM RESOURCE WHERE SERIALNO = ?", {Key(resourceKey)});
    return type ? str2ProjectType(*type) : ptNotSpecified;
}

// Copies the key triples of the session's view as it is now; the view is neither opened nor
// refreshed here. A closed view gives an empty list, and a key that is no number becomes -1.
std::vector<TActualProjectRow> TMemberStore::ActualProjectRows() {
    const TFbQuery& view = FSession.Q_ViewActualproject();
    std::vector<TActualProjectRow> rows;
    if (!view.Active())
        return rows;
    rows.reserve(static_cast<std::size_t>(view.RecordCount()));
    for (int row = 0; row < view.RecordCount(); ++row)
        rows.push_back({StrToIntDef(view.FieldByName(row, "CONFSERIAL"), -1),
                        StrToIntDef(view.FieldByName(row, "RESSERIAL"), -1),
                        StrToIntDef(view.FieldByName(row, "MEMSERIAL"), -1)});
    return rows;
}

// Judges by the first row of the view alone. If its resource is not ptGlobalEntry the answer is
// itResource; if it is, the configuration decides: also ptGlobalEntry gives itProject, any other
// type itConfiguration. A closed or empty view counts as itResource.
TIndicatorType TMemberStore::GetProjectIndicator() {
    const TFbQuery& view = FSession.Q_ViewActualproject();
    if (!view.Active() || view.RecordCount() == 0)
        return itResource;
    const std::int32_t resource = StrToIntDef(view.FieldByName(0, "RESSERIAL"), -1);
    const std::int32_t configuration = StrToIntDef(view.FieldByName(0, "CONFSERIAL"), -1);
    if (GetResourceType(resource) != ptGlobalEntry)
        return itResource;
    return GetConfigurationType(configuration) == ptGlobalEntry ? itProject : itConfiguration;
}

void TMemberStore::GetResourceDescription(std::int32_t resourceKey, std::string& name) {
    TWorkQueryPtr query =
        FSession.OpenWorkQuery("SELECT NAME FROM RESOURCE WHERE SERIALNO = ?", {Key(resourceKey)});
    // The result is still read after the transaction is restarted, so this order works only as
    // long as a work query keeps its rows beyond the transaction. The same holds for the other
    // methods here that restart before reading.
    FSession.RestartTransaction();
    // Emptied before the count is looked at, so the caller gets an empty name, and never its old
    // text, whenever the row count is not exactly one. The message then follows.
    name.clear();
    if (query->RecordCount() == 1) {
        name = query->FieldByName(0, "NAME");
        return;
    }
    FSession.DoOnStatusInformation(flError, "[Error] Ambiguous Resource Description found!");
}

void TMemberStore::GetMemberNameByIndx(std::int32_t memberKey, std::string& name) {
    TWorkQueryPtr query = FSession.OpenWorkQuery(
        std::string(MemberNameColumns) + MemberNameFrom + " WHERE m.SERIALNO = ?",
        {Key(memberKey)});
    FSession.RestartTransaction();
    // An unknown key gives an empty name without a message. Otherwise MemberDisplayName picks
    // among the three names in the row.
    name = query->RecordCount() == 0
               ? std::string()
               : MemberDisplayName(Str2MemberType(query->FieldByName(0, "MEMBERTYPE")),
                                   query->FieldByName(0, "MEMBER"),
                                   query->FieldByName(0, "RESOURCENAME"),
                                   query->FieldByName(0, "CONFIGURATIONNAME"));
}

// Inner join: an unknown member and a member without a resource both give an empty name, and
// neither is reported.
void TMemberStore::GetResourceNameByMemberIndx(std::int32_t memberKey, std::string& name) {
    TWorkQueryPtr query = FSession.OpenWorkQuery(
        "SELECT r.NAME FROM MEMBER m JOIN RESOURCE r ON r.SERIALNO = m.RESOURCEKEY "
        "WHERE m.SERIALNO = ?",
        {Key(memberKey)});
    FSession.RestartTransaction();
    name = query->RecordCount() == 1 ? query->FieldByName(0, "NAME") : std::string();
}

// folder is empty on every way out except the last, so callers can test it alone. A missing value
// returns silently, while a blank path or one that is no directory is reported.
void TMemberStore::GetResourceRepository(std::int32_t resourceKey, std::string& folder) {
    folder.clear();
    const auto repository = FSession.FirstValue(
        "SELECT LOCALREPOSITORY FROM RESOURCE WHERE SERIALNO = ?", {Key(resourceKey)});
    if (!repository)
        return;
    std::string path = *repository;
    // A resource without a folder has none: the file system's root is not it.
    std::error_code error;
    // Adds a delimiter so that callers can append a file name directly: "/srv/lib" becomes
    // "/srv/lib/" on a system with "/", and "/srv/lib/" stays as it is.
    if (!Trim(path).empty() && !EndsWithDelimiter(path))
        path += static_cast<char>(std::filesystem::path::preferred_separator);
    // The overload with an error code gives false instead of throwing when the path cannot be
    // examined, so an unreachable folder ends in the message too.
    if (Trim(path).empty() || !std::filesystem::is_directory(path, error)) {
        FSession.DoOnStatusInformation(flError, "[Error] Shared repository does not exist!");
        return;
    }
    folder = path;
}

// Appends to the list without clearing it, so calls for several parents can be gathered into one.
// A name already listed is skipped, which lets the earlier parent win and keeps its key.
void TMemberStore::AddStructureTypes(std::vector<TKeyedName>& list, std::int32_t parentKey) {
    TFbParams params{Key(parentKey)};
    // Six kinds for the six question marks in the IN list below; adding a kind here needs another
    // mark there. The parent key must stay first in params.
    for (TMemberType type : {etTypeStructure, etTypePrapFB, etTypeProgram, etFunction,
                             etTypeSystemFB, etTypeForeignFB})
        params.emplace_back(std::string(strMemberType[type]));
    TWorkQueryPtr query = FSession.OpenWorkQuery(
        "SELECT MEMBER, SERIALNO FROM MEMBER WHERE PARENTKEY = ? "
        "AND MEMBERTYPE IN (?, ?, ?, ?, ?, ?) ORDER BY VERTICALPOS, SERIALNO",
        params);
    FSession.RestartTransaction();
    for (int row = 0; row < query->RecordCount(); ++row) {
        const std::string& name = query->FieldByName(row, "MEMBER");
        // Checks against the growing list, so duplicates within the same parent are dropped as
        // well: the one with the lower VERTICALPOS, then the lower key, remains.
        const bool listed = std::any_of(list.begin(), list.end(), [&](const TKeyedName& entry) {
            return SameText(entry.Name, name);
        });
        if (!listed)
            list.push_back({name, query->AsInteger(row, "SERIALNO")});
    }
}

// A member of kind etResource or etconfiguration is shown under the name of the resource or
// configuration it belongs to, not under its own MEMBER text. Trailing blanks are cut in every
// case.
std::string MemberDisplayName(TMemberType type, const std::string& member,
                              const std::string& resourceName,
                              const std::string& configurationName) {
    switch (type) {
        case etResource:
            return TrimRight(resourceName);
        case etconfiguration:
            return TrimRight(configurationName);
        default:
            return TrimRight(member);
    }
}

// --- Writers ----------------------------------------------------------------------------------

std::int32_t TMemberStore::InsertInConfiguration(const std::string& name, TProjectType type,
                                                 std::int32_t verticalPos) {
    // The data set is closed before the write and not opened again here; whoever shows it has to
    // reopen it, also after a failed insert.
    FSession.Q_CONFIGURATION().Close();
    // The procedure takes type, position, name, which is not the order of this method's arguments.
    // Parameters are matched by position alone.
    return InsertThroughProcedure("EXECUTE PROCEDURE INSCONFIGURATION(?, ?, ?)",
                                  {std::string(strProjectType[type]), Key(verticalPos), name},
                                  "[Error] Configuration not integrated!");
}

std::int32_t TMemberStore::InsertInResource(std::int32_t configurationKey, std::int32_t verticalPos,
                                            const std::string& name, const std::string& repository,
                                            TProjectType type, TLanguage language) {
    FSession.Q_RESOURCE().Close();
    return InsertThroughProcedure(
        "EXECUTE PROCEDURE INSRESOURCE(?, ?, ?, ?, ?, ?)",
        {name, Key(configurationKey), std::string(strProjectType[type]), Key(verticalPos),
         std::string(strLanguage[language]), repository},
        "[Error] Resource not integrated!");
}

// Hands the data of the resource and its configuration to one procedure, so a single savepoint
// covers both.
std::int32_t TMemberStore::InsertInResource(
    const std::string& resourceName, TProjectType resourceType, std::int32_t resourceVerticalPos,
    TLanguage language, const std::string& repository, TProjectType configurationType,
    std::int32_t configurationVerticalPos, const std::string& configurationName) {
    return InsertThroughProcedure("EXECUTE PROCEDURE INSRESOVERCONF(?, ?, ?, ?, ?, ?, ?, ?)",
                                  {resourceName, std::string(strProjectType[resourceType]),
                                   Key(resourceVerticalPos), std::string(strLanguage[language]),
                                   repository, std::string(strProjectType[configurationType]),
                                   Key(configurationVerticalPos), configurationName},
                                  "[Error] Resource not integrated!");
}

std::int32_t TMemberStore::InsertInMember(const std::string& name, const std::string& description,
                                          TMemberType type, std::int32_t resourceKey,
                                          std::int32_t verticalPos, std::int32_t horizontalPos,
                                          std::int32_t parentKey, std::int32_t typeKey) {
    // The type key comes before the positions, and vertical before horizontal. UPDATEMEMBER, used
    // by UpdateProjectPlaces, takes horizontal first, so the lists must not be copied from one to
    // the other.
    return InsertThroughProcedure(
        "EXECUTE PROCEDURE INSMEMBER(?, ?, ?, ?, ?, ?, ?, ?)",
        {name, description, std::string(strMemberType[type]), Key(resourceKey), Key(typeKey),
         Key(verticalPos), Key(horizontalPos), Key(parentKey)},
        "[Error] Member not integrated!");
}

std::int32_t TMemberStore::InsertInMember(const std::string& name, const std::string& description,
                                          TMemberType type, std::int32_t verticalPos,
                                          std::int32_t horizontalPos, std::int32_t parentKey,
                                          std::int32_t typeKey, const std::string& resourceName,
                                          TProjectType resourceType,
                                          std::int32_t resourceVerticalPos, TLanguage language,
                                          const std::string& repository,
                                          std::int32_t configurationKey) {
    // Thirteen marks: six values for the resource, ending with its configuration's key, then seven
    // for the member. The member values follow the order of INSMEMBER without the resource key.
    return InsertThroughProcedure(
        "EXECUTE PROCEDURE INSMEMBEROVERRES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {resourceName, std::string(strProjectType[resourceType]), Key(resourceVerticalPos),
         std::string(strLanguage[language]), repository, Key(configurationKey), name, description,
         std::string(strMemberType[type]), Key(typeKey), Key(verticalPos), Key(horizontalPos),
         Key(parentKey)},
        "[Error] Member not integrated!");
}

std::int32_t TMemberStore::InsertInMember(
    const std::string& name, const std::string& description, TMemberType type,
    std::int32_t verticalPos, std::int32_t horizontalPos, std::int32_t parentKey,
    std::int32_t typeKey, const std::string& resourceName, TProjectType resourceType,
    std::int32_t resourceVerticalPos, TLanguage language, const std::string& repository,
    TProjectType configurationType, std::int32_t configurationVerticalPos,
    const std::string& configurationName) {
    // Fifteen marks: five values for the resource, three for the configuration and seven for the
    // member. The null pointer means that this overload supplies no failure text, unlike the other
    // inserts.
    return InsertThroughProcedure(
        "EXECUTE PROCEDURE INSMEMOVERRESOVERCONF(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {resourceName, std::string(strProjectType[resourceType]), Key(resourceVerticalPos),
         std::string(strLanguage[language]), repository,
         std::string(strProjectType[configurationType]), Key(configurationVerticalPos),
         configurationName, name, description, std::string(strMemberType[type]), Key(typeKey),
         Key(verticalPos), Key(horizontalPos), Key(parentKey)},
        nullptr);
}

// A list of one place. The count is 1 only if the procedure went through, so a failure, already
// reported there, gives false.
bool TMemberStore::UpdateProject(std::int32_t memberKey, std::int32_t horizontalPos,
                                 std::int32_t verticalPos, std::int32_t parentKey) {
    return UpdateProjectPlaces({{memberKey, horizontalPos, verticalPos, parentKey}}) == 1;
}

// Gives the places in the form UpdateProjectPlaces takes, so a caller can read them, change some
// and write those back.
std::vector<TMemberPlace> TMemberStore::GetMemberPlaces() {
    const TWorkQueryPtr query = FSession.OpenWorkQuery(
        "SELECT SERIALNO, HORICONTALPOS, VERTICALPOS, PARENTKEY FROM MEMBER ORDER BY SERIALNO");
    std::vector<TMemberPlace> places;
    places.reserve(static_cast<std::size_t>(query->RecordCount()));
    for (int row = 0; row < query->RecordCount(); ++row)
        places.push_back({query->AsInteger(row, "SERIALNO"), query->AsInteger(row, "HORICONTALPOS"),
                          query->AsInteger(row, "VERTICALPOS"),
                          query->AsInteger(row, "PARENTKEY")});
    return places;
}

// Writes each place under its own savepoint and goes on after a failure. With three places of
// which the second fails, there is one message and the result is 2. A result below places.size()
// tells that something failed, but not which place. An empty list returns before the transaction
// is touched.
int TMemberStore::UpdateProjectPlaces(const std::vector<TMemberPlace>& places) {
    if (places.empty())
        return 0;
    FSession.CommitUnlessUser();
    int written = 0;
    for (const TMemberPlace& place : places) {
        try {
            // Fetched again on every pass and not kept outside the loop, because a failure in the
            // pass before has restarted the transaction.
            TFbTransaction& transaction = FSession.Transaction();
            TSavepoint savepoint(transaction);
            transaction.Execute("EXECUTE PROCEDURE UPDATEMEMBER(?, ?, ?, ?)",
                                {Key(place.MemberKey), Key(place.HorizontalPos),
                                 Key(place.VerticalPos), Key(place.ParentKey)});
            // Reached only if the procedure raised nothing; on an exception the savepoint goes out
            // of scope unreleased and the place is not counted.
            savepoint.Release();
            ++written;
        } catch (const EDatabaseError&) {
            FSession.DoOnStatusInformation(flError, "[Error] Project update failed!");
            FSession.RestartTransaction();
        }
    }
    FSession.CommitUnlessUser();
    return written;
}

bool TMemberStore::UpdateMembers(std::int32_t memberKey, std::int32_t resourceKey) {
    // The resource key goes first although it is the second argument of this method. Both are
    // integers, so a swap would not be noticed by the compiler. UpdateResources below turns its
    // arguments round in the same way.
    return FSession.WriteWithSavepoint("EXECUTE PROCEDURE UPDATEMEMBER2(?, ?)",
                                       {Key(resourceKey), Key(memberKey)},
                                       "[Error] Member update failed!", true);
}

bool TMemberStore::UpdateResources(std::int32_t resourceKey, std::int32_t configurationKey) {
    return FSession.WriteWithSavepoint("EXECUTE PROCEDURE UPDATERESOURCE(?, ?)",
                                       {Key(configurationKey), Key(resourceKey)},
                                       "[Error] Resource update failed!", true);
}

bool TMemberStore::DeleteConfiguration(std::int32_t configurationKey) {
    return FSession.WriteWithSavepoint("EXECUTE PROCEDURE DELCONFIG(?)", {Key(configurationKey)},
                                       "[Error] Configuration can not be deleted!");
}

bool TMemberStore::DeleteResource(std::int32_t resourceKey) {
    return FSession.WriteWithSavepoint("EXECUTE PROCEDURE DELRESOURCE(?)", {Key(resourceKey)},
                                       "[Error] Resource can not be deleted!");
}

// Deletes through the session's Q_MEMBER and not by a direct statement, so that the data set's
// guard takes part. The shared set is pointed at this member on the way, and any earlier selection
// in it is lost.
bool TMemberStore::DeleteMember(std::int32_t memberKey, bool report) {
    TProjectDataSet& member = FSession.Q_MEMBER();
    try {
        FSession.GetMemberSelectSQL(memberKey);
        // A key that finds no row, or a row whose key is below 1, gives false without a message.
        if (member.IsEmpty() || member.AsInteger("SERIALNO") < 1)
            return false;
        // Sent before the guard has asked, so the message appears even if the deletion is then
        // declined.
        if (report)
            FSession.DoOnStatusInformation(
                flInfo, Format("Delete %s", TrimRight(member.FieldByName("MEMBER"))));
        // The member's guard asks first; what it deleted is undone with the
        // member when the deletion fails.
        member.Delete();
        // Comes after the member is gone but inside the same try, so an error in this step also
        // ends in the message and in false.
        FInstances.DeleteInstancesByMemberID_isNULL();
        // True means that both the deletion and the clean-up of instances went through.
        return true;
    } catch (const EAbort&) {
        // A declined deletion is no error: the set is closed and false given, without a message or
        // a restart. This handler stands before the general one so that a cancel is not reported
        // as a failure.
        member.Close();
        return false;
    } catch (const Exception&) {
        // The set is closed before the transaction is restarted, so it does not stay open on the
        // member whose deletion failed. As in the handler above, callers that need Q_MEMBER must
        // open it again.
        member.Close();
        FSession.DoOnStatusInformation(flError, "[Error] Member can not be deleted!");
        FSession.RestartTransaction();
        return false;
    }
}

}  // namespace zelk
