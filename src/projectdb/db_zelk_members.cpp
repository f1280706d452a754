// Members, configurations and resources: the readers of the project tree,
// the inserts, moves and deletes, and the five texts of a member row.

#include "projectdb/db_zelk_data.h"

#include "shared/format.h"
#include "shared/user_interaction.h"

#include <array>
#include <filesystem>

namespace zelk {

namespace {

// The member columns of TMemoInMember, in its order; mNothing has none.
constexpr std::array<const char*, mNothing + 1> MemoColumns = {
    "GRAPHIC", "STRUCTURE", "LANGUAGEDEFINITIONS", "DECLARATION", "IMPLEMENTATION",
    "DATECOMPILAT", "DATESTRUCTURE", ""};

// This relies on the enum order that MemoColumns mirrors: the five texts come first, then the two
// dates, then mNothing. For example, mDateCompilat stands at index 5, behind mImplementation at 4,
// so it is no text. A new text column has to be put before mImplementation in both the enum and
// the array.
bool IsTextColumn(TMemoInMember column) { return column <= mImplementation; }

// The columns of a member row that are no texts, with its language definitions.
constexpr char SelectMemberDefinitions[] =
    "SELECT SERIALNO, MEMBER, MEMBERTYPE, DESCRIPTION, RESOURCEKEY, DATESTRUCTURE, "
    "DATECOMPILAT, LASTVARIABLEACCESS, HORICONTALPOS, VERTICALPOS, TASK, TYPEKEY, PARENTKEY, "
    "LANGUAGEDEFINITIONS";

// Widens a 32-bit value to the 64-bit integer that the parameter lists here carry. Positions go
// through it as well as keys.
std::int64_t Key(std::int32_t value) { return value; }

// What the shown name of a member (m) is made of: its resource (r) and
// that resource's configuration (c).
constexpr char MemberNameColumns[] =
    "SELECT m.MEMBER, m.MEMBERTYPE, r.NAME AS RESOURCENAME, c.NAME AS CONFIGURATIONNAME";
// Left joins keep a member whose resource or configuration is not found. Its RESOURCENAME or
// CONFIGURATIONNAME is then NULL, but the row is still delivered.
constexpr char MemberNameFrom[] =
    " FROM MEMBER m LEFT JOIN RESOURCE r ON r.SERIALNO = m.RESOURCEKEY "
    "LEFT JOIN CONFIGURATION c ON c.SERIALNO = r.CONFIGURATIONKEY";

// Both kinds of slash count as a delimiter on every platform, so a stored path that ends in either
// one does not get a second.
bool EndsWithDelimiter(const std::string& path) {
    return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

}  // namespace

// --- Helpers ---------------------------------------------------------------------------

TWorkQueryPtr TDBZelkData::OpenWorkQuery(const std::string& sql, const TFbParams& params) {
    // Opens the query and hands it to the caller, who owns it. With no project open it throws, so
    // callers use the result without a null check. The transaction is left as it is: callers that
    // need only a value or two call RestartTransaction themselves, while those that pass the query
    // on do not.
    TWorkQueryPtr query = CreateWorkQuery();
    if (!query)
        throw EDatabaseError("No project is open");
    // The SQL text and its parameters have to be set before Open, which runs the statement. The
    // parameters stand in the order of the question marks.
    query->SQL = sql;
    query->Params = params;
    TBusyCursor busy;
    query->Open();
    return query;
}

// Tells "no row" from "a row whose first column is NULL": the former gives nullopt, the latter an
// empty string. Further rows are ignored, so the ORDER BY of the statement decides which one
// counts.
std::optional<std::string> TDBZelkData::FirstValue(const std::string& sql,
                                                   const TFbParams& params) {
    TWorkQueryPtr query = OpenWorkQuery(sql, params);
    // The transaction is restarted before the result is looked at, and on both ways out. This
    // works because the query still delivers its fetched rows afterwards; the other readers of
    // single values rely on the same.
    RestartTransaction();
    if (query->RecordCount() == 0)
        return std::nullopt;
    return query->Rows().front().at(0).value_or(std::string());
}

// No row, a NULL and a text that is no number all end as -1, so a caller can't tell them apart. A
// value such as " 17 " is trimmed and gives 17.
std::int32_t TDBZelkData::FirstKey(const std::string& sql, const TFbParams& params) {
    const auto value = FirstValue(sql, params);
    return value ? StrToIntDef(Trim(*value), -1) : -1;
}

// Runs the writer and reads the new key from the first column of the row it returns. An empty row,
// a value that is no number and an EDatabaseError all lead to the common end: report, restart and
// -1. Other exceptions pass through to the caller.
std::int32_t TDBZelkData::InsertedKey(const std::function<TFbRow()>& writer,
                                      const char* failure) {
    try {
        TBusyCursor busy;
        const TFbRow row = writer();
        std::int32_t key = -1;
        if (!row.empty() && TryStrToInt(row.front(), key))
            return key;
    } catch (const EDatabaseError&) {
        // Undone by the writer; reported below.
    }
    // A null failure text means the caller wants no message; the restart and the -1 happen all the
    // same.
    if (failure != nullptr)
        DoOnStatusInformation(flError, failure);
    RestartTransaction();
    return -1;
}

// Always commits what is pending first (the true argument), so a failing insert can only take back
// itself. The procedure has to return the new key in its first column, since InsertedKey reads
// nothing else.
std::int32_t TDBZelkData::InsertThroughProcedure(const std::string& sql, const TFbParams& params,
                                                 const char* failure) {
    return InsertedKey([&] { return WriteInSavepoint(sql, params, true); }, failure);
}

// The one place where a single statement gets its savepoint and its commits. If Execute throws,
// Release is not reached, the savepoint ends with its block and the exception goes on to the
// caller, InsertedKey or WriteWithSavepoint, which turns it into a result and a message.
TFbRow TDBZelkData::WriteInSavepoint(const std::string& sql, const TFbParams& params,
                                     bool commitBefore) {
    if (commitBefore)
        CommitUnlessUser();
    TFbTransaction& transaction = Transaction();
    TFbRow row;
    {
        // The inner block ends the savepoint before the commit that follows. Release marks the
        // statement as kept and must come after Execute, because leaving the block without it
        // undoes the statement.
        TSavepoint savepoint(transaction);
        row = Statement(sql)->Execute(params);
        savepoint.Release();
    }
    CommitUnlessUser();
    return row;
}

// Wraps WriteInSavepoint for callers that need only success or failure and no returned row. The
// savepoint has already been unwound when the handler runs, so the report and the restart find the
// failed write undone.
bool TDBZelkData::WriteWithSavepoint(const std::string& sql, const TFbParams& params,
                                     const char* failure, bool commitBefore) {
    try {
        WriteInSavepoint(sql, params, commitBefore);
        return true;
    } catch (const EDatabaseError&) {
        // Only this write was undone; what else is pending stays.
        DoOnStatusInformation(flError, failure);
        RestartTransaction();
        return false;
    }
}

// Unlike WriteWithSavepoint, this neither commits nor restarts the transaction. The caller decides
// when the work ends, which suits several statements that belong together.
bool TDBZelkData::ExecuteReported(const std::string& sql, const TFbParams& params,
                                  const char* failure) {
    // A failed statement leaves nothing of itself (the engine undoes it) and
    // the transaction with its other pending work goes on.
    try {
        Statement(sql)->Execute(params);
        return true;
    } catch (const EDatabaseError&) {
        DoOnStatusInformation(flError, failure);
        return false;
    }
}

// A result of -1 means the number of uses is not known, because the query failed or gave no usable
// value; it must not be read as 0. The procedure name is joined into the SQL, as a name can't be a
// parameter, so it has to be a constant of the program.
int TDBZelkData::CountUses(const char* procedure, std::int32_t key, const char* failure) {
    try {
        const std::vector<TFbRow> rows =
            Statement(std::string("SELECT INSTANCENBRS FROM ") + procedure + "(?)")
                ->Query({Key(key)});
        return rows.empty() ? -1 : StrToIntDef(rows.front().at(0), -1);
    } catch (const EDatabaseError&) {
        DoOnStatusInformation(flError, failure);
        return -1;
    }
}

// --- Readers -----------------------------------------------------------------------------

TWorkQueryPtr TDBZelkData::GetAllMembers() {
    return OpenWorkQuery("SELECT * FROM MEMBER ORDER BY SERIALNO");
}

TWorkQueryPtr TDBZelkData::GetMembersByIndex(std::int32_t memberKey) {
    return OpenWorkQuery("SELECT * FROM MEMBER WHERE SERIALNO = ?", {Key(memberKey)});
}

TWorkQueryPtr TDBZelkData::GetMembersByType(const TMemberTypes& types) {
    return MembersOfTypes("*", types);
}

TWorkQueryPtr TDBZelkData::GetMemberNamesByType(const TMemberTypes& types) {
    return MembersOfTypes("SERIALNO, MEMBER, MEMBERTYPE, PARENTKEY", types);
}

TWorkQueryPtr TDBZelkData::GetLanguagefilesByType(const TMemberTypes& types) {
    return MembersOfTypes("SERIALNO, MEMBER, MEMBERTYPE, LANGUAGEDEFINITIONS", types);
}

// An empty set of types selects the members of every kind, not none. With two types the statement
// ends in "WHERE MEMBERTYPE IN (?, ?) ORDER BY SERIALNO + 0". The columns argument is joined into
// the SQL as it stands and has to come from the code.
TWorkQueryPtr TDBZelkData::MembersOfTypes(const char* columns, const TMemberTypes& types) {
    TFbParams params;
    // This call also fills params, so it has to run before params.empty() is asked below.
    const std::string marks = MemberTypeMarks(types, params);
    // The members of some kinds are sorted by the value of their key: walking
    // the primary key in order would pass over every member of the project
    // instead of taking those of the kinds (through their index where the
    // schema has one).
    const std::string rows = params.empty() ? " ORDER BY SERIALNO"
                                            : " WHERE MEMBERTYPE IN (" + marks +
                                                  ") ORDER BY SERIALNO + 0";
    return OpenWorkQuery(std::string("SELECT ") + columns + " FROM MEMBER" + rows, params);
}

// Builds the question marks of an IN list and appends the matching type names to params in the
// same pass, so that marks and values agree in number and order. Three types give "?, ?, ?".
// Values already in params stay in front of the new ones.
std::string TDBZelkData::MemberTypeMarks(const TMemberTypes& types, TFbParams& params) {
    std::string marks;
    // Walks the enum by number, so its values from etNotSpecified to etCallFunction have to be
    // contiguous and match the indexes of strMemberType. A type added behind etCallFunction would
    // be left out of the list without a message.
    for (int type = etNotSpecified; type <= etCallFunction; ++type) {
        if (!types.Contains(static_cast<TMemberType>(type)))
            continue;
        marks += marks.empty() ? "?" : ", ?";
        params.emplace_back(std::string(strMemberType[static_cast<std::size_t>(type)]));
    }
    return marks;
}

// Members are delivered in their order in the tree; SERIALNO decides between members with the same
// VERTICALPOS, so the order is the same at each call.
TWorkQueryPtr TDBZelkData::GetMembersByResourcKey(std::int32_t resourceKey) {
    return OpenWorkQuery(
        "SELECT * FROM MEMBER WHERE RESOURCEKEY = ? ORDER BY VERTICALPOS, SERIALNO",
        {Key(resourceKey)});
}

TWorkQueryPtr TDBZelkData::GetMembersByResourcKeyAndType(std::int32_t resourceKey,
                                                         TMemberType type) {
    return OpenWorkQuery("SELECT * FROM MEMBER WHERE RESOURCEKEY = ? AND MEMBERTYPE = ? "
                         "ORDER BY VERTICALPOS, SERIALNO",
                         {Key(resourceKey), std::string(strMemberType[type])});
}

TWorkQueryPtr TDBZelkData::GetMemberNamesByResourcKeyAndType(std::int32_t resourceKey,
                                                             TMemberType type) {
    // UPPERNAME comes along beside the unchanged name, so that names can be compared without
    // regard to case and still be shown as written.
    return OpenWorkQuery("SELECT SERIALNO, MEMBER, UPPER(MEMBER) AS UPPERNAME FROM MEMBER "
                         "WHERE RESOURCEKEY = ? AND MEMBERTYPE = ? ORDER BY VERTICALPOS, SERIALNO",
                         {Key(resourceKey), std::string(strMemberType[type])});
}

TWorkQueryPtr TDBZelkData::GetMembersByResourcKeyAndTypeAndName(std::int32_t resourceKey,
                                                                TMemberType type,
                                                                const std::string& name) {
    // Compared for equality: "%" and "_" in a name are only themselves.
    return OpenWorkQuery("SELECT * FROM MEMBER WHERE RESOURCEKEY = ? AND MEMBERTYPE = ? "
                         "AND MEMBER = ? ORDER BY VERTICALPOS, SERIALNO",
                         {Key(resourceKey), std::string(strMemberType[type]), name});
}

// Starts from the resources of the configuration, so the members come grouped by resource and in
// tree order within each. A resource without members gives no row. The member's key is delivered
// twice, as MEMID and as SERIALNO.
TWorkQueryPtr TDBZelkData::GetMembersByConfigurationID(std::int32_t configurationKey) {
    return OpenWorkQuery(
        "SELECT r.CONFIGURATIONKEY AS CONFID, m.MEMBER, m.MEMBERTYPE, m.DESCRIPTION, "
        "m.STRUCTURE, m.GRAPHIC, m.DECLARATION, m.IMPLEMENTATION, m.RESOURCEKEY, "
        "m.SERIALNO AS MEMID, m.DATESTRUCTURE, m.DATECOMPILAT, m.HORICONTALPOS, m.VERTICALPOS, "
        "m.TASK, m.TYPEKEY, m.SERIALNO "
        "FROM RESOURCE r JOIN MEMBER m ON m.RESOURCEKEY = r.SERIALNO "
        "WHERE r.CONFIGURATIONKEY = ? ORDER BY r.SERIALNO, m.VERTICALPOS, m.SERIALNO",
        {Key(configurationKey)});
}

// TASK and TYPEKEY hold keys of other members, so MEMBER is joined to itself twice to get their
// names. The left joins keep members that have neither, and COALESCE gives these an empty text
// instead of NULL.
TWorkQueryPtr TDBZelkData::GetMembersListByConfigurationID(std::int32_t configurationKey) {
    return OpenWorkQuery(
        "SELECT m.MEMBER AS NAME, m.MEMBERTYPE AS KIND, COALESCE(t.MEMBER, '') AS TASK, "
        "COALESCE(y.MEMBER, '') AS RELATED "
        "FROM RESOURCE r JOIN MEMBER m ON m.RESOURCEKEY = r.SERIALNO "
        "LEFT JOIN MEMBER t ON t.SERIALNO = m.TASK "
        "LEFT JOIN MEMBER y ON y.SERIALNO = m.TYPEKEY "
        "WHERE r.CONFIGURATIONKEY = ? ORDER BY r.SERIALNO, m.VERTICALPOS, m.SERIALNO",
        {Key(configurationKey)});
}

// The type and the parent are inner joins, so a member lacking either is not listed, while a
// missing task only gives an empty text. A member "Motor1" of type "Motor" is listed; a member
// "Motor" of type "Motor" only if that type's own kind is etCallFunction.
TWorkQueryPtr TDBZelkData::GetInstanceListByResourceID(std::int32_t resourceKey) {
    // A member named like its type is a call of that type and listed only
    // when the type is a function call.
    return OpenWorkQuery(
        "SELECT m.MEMBER AS NAME, m.MEMBERTYPE AS KIND, m.SERIALNO AS FB_ID, "
        "COALESCE(t.MEMBER, '') AS TASK, y.MEMBER AS RELATED, y.SERIALNO AS FB_TYPE_ID, "
        "p.MEMBER AS PARENT "
        "FROM MEMBER m JOIN MEMBER y ON y.SERIALNO = m.TYPEKEY "
        "JOIN MEMBER p ON p.SERIALNO = m.PARENTKEY "
        "LEFT JOIN MEMBER t ON t.SERIALNO = m.TASK "
        "WHERE m.RESOURCEKEY = ? AND (m.MEMBER <> y.MEMBER OR y.MEMBERTYPE = ?) "
        "ORDER BY m.VERTICALPOS, m.SERIALNO",
        {Key(resourceKey), std::string(strMemberType[etCallFunction])});
}

// Delivers the direct children only; for a whole subtree the caller has to repeat the call with
// the key of each child.
TWorkQueryPtr TDBZelkData::GetMemberByParentIndex(std::int32_t memberKey) {
    return OpenWorkQuery("SELECT * FROM MEMBER WHERE PARENTKEY = ? ORDER BY VERTICALPOS, SERIALNO",
                         {Key(memberKey)});
}

// Adds the structure and graphic texts to the definitions. DECLARATION and IMPLEMENTATION are not
// among the columns and have to be read through their own getters.
TWorkQueryPtr TDBZelkData::GetMemberSourcesByIndex(std::int32_t memberKey) {
    return OpenWorkQuery(std::string(SelectMemberDefinitions) +
                             ", STRUCTURE, GRAPHIC FROM MEMBER WHERE SERIALNO = ?",
                         {Key(memberKey)});
}

// Leaves out the structure and graphic texts, so that callers who need only the definitions don't
// fetch them.
TWorkQueryPtr TDBZelkData::GetMemberDefinitionsByIndex(std::int32_t memberKey) {
    return OpenWorkQuery(std::string(SelectMemberDefinitions) + " FROM MEMBER WHERE SERIALNO = ?",
                         {Key(memberKey)});
}

TWorkQueryPtr TDBZelkData::GetMemberDefinitionsByParentIndex(std::int32_t memberKey) {
    return OpenWorkQuery(std::string(SelectMemberDefinitions) +
                             " FROM MEMBER WHERE PARENTKEY = ? ORDER BY VERTICALPOS, SERIALNO",
                         {Key(memberKey)});
}

TWorkQueryPtr TDBZelkData::GetMemberInstancesByTypeID(std::int32_t typeKey) {
    return OpenWorkQuery("SELECT * FROM MEMBER WHERE TYPEKEY = ? ORDER BY SERIALNO",
                         {Key(typeKey)});
}

// Returns the query prepared but not opened, so the caller has to open it before reading rows.
// Also unlike the other readers, it answers with null when no project is open or the statement
// can't be prepared, and callers must check for that.
TWorkQueryPtr TDBZelkData::GetAllMembersForCompilation(std::int32_t resourceKey) {
    TWorkQueryPtr query = CreateWorkQuery();
    if (!query)
        return nullptr;
    query->SQL =
        "SELECT DATECOMPILAT, DATESTRUCTURE, LANGUAGEDEFINITIONS, MEMBER, MEMBERTYPE, PARENTKEY, "
        "RESOURCEKEY, SERIALNO, TASK, TYPEKEY, LASTVARIABLEACCESS, VERTICALPOS FROM MEMBER "
        "WHERE RESOURCEKEY = ? ORDER BY VERTICALPOS, SERIALNO";
    query->Params = {Key(resourceKey)};
    try {
        query->Prepare();
    } catch (const EDatabaseError&) {
        return nullptr;
    }
    return query;
}

TWorkQueryPtr TDBZelkData::GetResourceQuery(std::int32_t resourceKey) {
    return OpenWorkQuery("SELECT * FROM RESOURCE WHERE SERIALNO = ?", {Key(resourceKey)});
}

TWorkQueryPtr TDBZelkData::GetConfiguration(std::int32_t configurationKey) {
    return OpenWorkQuery("SELECT * FROM CONFIGURATION WHERE SERIALNO = ?",
                         {Key(configurationKey)});
}

TWorkQueryPtr TDBZelkData::GetResourceProject(std::int32_t resourceKey) {
    return OpenWorkQuery("SELECT PROJECT, NAME FROM RESOURCE WHERE SERIALNO = ?",
                         {Key(resourceKey)});
}

TWorkQueryPtr TDBZelkData::GetConfigurationProject(std::int32_t configurationKey) {
    return OpenWorkQuery("SELECT PROJECT, NAME FROM CONFIGURATION WHERE SERIALNO = ?",
                         {Key(configurationKey)});
}

// --- Single values --------------------------------------------------------------------------

std::int32_t TDBZelkData::GetConfigurationIndex(const std::string& name) {
    // Should several configurations share the name, the one with the lowest key is taken, because
    // the rows are sorted by SERIALNO and only the first is read. An unknown name gives -1.
    const auto key =
        FirstValue("SELECT SERIALNO FROM CONFIGURATION WHERE NAME = ? ORDER BY SERIALNO", {name});
    return key ? StrToIntDef(*key, -1) : -1;
}

std::int32_t TDBZelkData::GetResourceIndex(const std::string& name) {
    const auto key =
        FirstValue("SELECT SERIALNO FROM RESOURCE WHERE NAME = ? ORDER BY SERIALNO", {name});
    return key ? StrToIntDef(*key, -1) : -1;
}

// Gives the resource with the lowest key of the configuration, which need not be the first one by
// VERTICALPOS. A configuration without resources gives -1.
std::int32_t TDBZelkData::GetResourceIndex(std::int32_t configurationKey) {
    const auto key = FirstValue(
        "SELECT SERIALNO FROM RESOURCE WHERE CONFIGURATIONKEY = ? ORDER BY SERIALNO",
        {Key(configurationKey)});
    return key ? StrToIntDef(*key, -1) : -1;
}

// A key without a row gives ptNotSpecified. A NULL type is a different case: it reaches
// str2ProjectType as an empty text.
TProjectType TDBZelkData::GetConfigurationType(std::int32_t configurationKey) {
    const auto type = FirstValue("SELECT CONFTYPES FROM CONFIGURATION WHERE SERIALNO = ?",
                                 {Key(configurationKey)});
    return type ? str2ProjectType(*type) : ptNotSpecified;
}

TProjectType TDBZelkData::GetResourceType(std::int32_t resourceKey) {
    const auto type =
        FirstValue("SELECT RESTYPES FROM RESOURCE WHERE SERIALNO = ?", {Key(resourceKey)});
    return type ? str2ProjectType(*type) : ptNotSpecified;
}

// Derives the level of the open project from two types. If the resource is not ptGlobalEntry, the
// level is the resource; if only the resource is ptGlobalEntry, it is the configuration; if both
// are, it is the project. Without an active view or a row it falls back to itResource.
TIndicatorType TDBZelkData::GetProjectIndicator() {
    if (!FViewActualProject.Active() || FViewActualProject.RecordCount() == 0)
        return itResource;
    // An unreadable key becomes -1. If no resource has that key, its type is ptNotSpecified and
    // the answer below is itResource.
    const std::int32_t resource = StrToIntDef(FViewActualProject.FieldByName(0, "RESSERIAL"), -1);
    const std::int32_t configuration =
        StrToIntDef(FViewActualProject.FieldByName(0, "CONFSERIAL"), -1);
    if (GetResourceType(resource) != ptGlobalEntry)
        return itResource;
    return GetConfigurationType(configuration) == ptGlobalEntry ? itProject : itConfiguration;
}

void TDBZelkData::GetResourceDescription(std::int32_t resourceKey, std::string& name) {
    TWorkQueryPtr query =
        OpenWorkQuery("SELECT NAME FROM RESOURCE WHERE SERIALNO = ?", {Key(resourceKey)});
    RestartTransaction();
    // Cleared before the check, so that name never keeps an old value: after any result but
    // exactly one row, it is empty and an error is reported.
    name.clear();
    if (query->RecordCount() == 1) {
        name = query->FieldByName(0, "NAME");
        return;
    }
    DoOnStatusInformation(flError, "[Error] Ambiguous Resource Description found!");
}

// A missing member gives an empty name without a message.
void TDBZelkData::GetMemberNameByIndx(std::int32_t memberKey, std::string& name) {
    TWorkQueryPtr query = OpenWorkQuery(
        std::string(MemberNameColumns) + MemberNameFrom + " WHERE m.SERIALNO = ?",
        {Key(memberKey)});
    RestartTransaction();
    name = query->RecordCount() == 0 ? std::string() : MemberDisplayName(*query, 0);
}

// For the kinds etResource and etconfiguration the shown name is that of the joined resource or
// configuration; for the others it is the member's own. The query has to carry the columns of
// MemberNameColumns, as those of GetMemberNameByIndx and GetAllMembersWithNames do. Blanks at the
// end are cut off.
std::string TDBZelkData::MemberDisplayName(const TWorkQuery& query, int row) {
    switch (Str2MemberType(query.FieldByName(row, "MEMBERTYPE"))) {
    case etResource:
        return TrimRight(query.FieldByName(row, "RESOURCENAME"));
    case etconfiguration:
        return TrimRight(query.FieldByName(row, "CONFIGURATIONNAME"));
    default:
        return TrimRight(query.FieldByName(row, "MEMBER"));
    }
}

// Reads the whole tree in one query, with the columns MemberDisplayName needs, so that the names
// of all members can be formed row by row without a further query for each.
TWorkQueryPtr TDBZelkData::GetAllMembersWithNames() {
    return OpenWorkQuery(std::string(MemberNameColumns) +
                         ", m.SERIALNO, m.RESOURCEKEY, m.PARENTKEY, m.TYPEKEY, m.VERTICALPOS, "
                         "r.CONFIGURATIONKEY" +
                         MemberNameFrom + " ORDER BY m.SERIALNO");
}

// The inner join gives no row for a member that is missing or has no resource; name is then empty
// and nothing is reported.
void TDBZelkData::GetResourceNameByMemberIndx(std::int32_t memberKey, std::string& name) {
    TWorkQueryPtr query = OpenWorkQuery(
        "SELECT r.NAME FROM MEMBER m JOIN RESOURCE r ON r.SERIALNO = m.RESOURCEKEY "
        "WHERE m.SERIALNO = ?",
        {Key(memberKey)});
    RestartTransaction();
    name = query->RecordCount() == 1 ? query->FieldByName(0, "NAME") : std::string();
}

// The folder is filled only when the directory exists, and then ends in a delimiter, so a file
// name can be appended directly. An unknown resource returns silently with an empty folder; a
// blank or missing directory is also reported.
void TDBZelkData::GetResourceRepository(std::int32_t resourceKey, std::string& folder) {
    folder.clear();
    const auto repository = FirstValue("SELECT LOCALREPOSITORY FROM RESOURCE WHERE SERIALNO = ?",
                                       {Key(resourceKey)});
    if (!repository)
        return;
    std::string path = *repository;
    // A resource without a folder has none: the file system's root is not it.
    std::error_code error;
    // Trim serves only for the test; the path itself keeps its blanks. On a system whose separator
    // is "/", "/data/repo" becomes "/data/repo/".
    if (!Trim(path).empty() && !EndsWithDelimiter(path))
        path += static_cast<char>(std::filesystem::path::preferred_separator);
    // The overload with an error code is used so that an unreadable path counts as no directory
    // instead of throwing. The blank test comes first and spares the call.
    if (Trim(path).empty() || !std::filesystem::is_directory(path, error)) {
        DoOnStatusInformation(flError, "[Error] Shared repository does not exist!");
        return;
    }
    folder = path;
}

// Appends the children of one parent that can serve as structured types to a list the caller may
// already have filled. The first entry with a name wins: a later child whose name SameText finds
// equal is skipped, so the order of calls decides which key a name gets.
void TDBZelkData::AddStructureTypes(std::vector<TKeyedName>& list, std::int32_t parentKey) {
    TFbParams params{Key(parentKey)};
    // The parent's key is already the first parameter, and the six kinds follow it. The IN list
    // below has one mark for each, so a new kind here needs another mark there.
    for (TMemberType type : {etTypeStructure, etTypePrapFB, etTypeProgram, etFunction,
                             etTypeSystemFB, etTypeForeignFB})
        params.emplace_back(std::string(strMemberType[type]));
    TWorkQueryPtr query = OpenWorkQuery(
        "SELECT MEMBER, SERIALNO FROM MEMBER WHERE PARENTKEY = ? "
        "AND MEMBERTYPE IN (?, ?, ?, ?, ?, ?) ORDER BY VERTICALPOS, SERIALNO",
        params);
    RestartTransaction();
    for (int row = 0; row < query->RecordCount(); ++row) {
        const std::string& name = query->FieldByName(row, "MEMBER");
        const bool listed = std::any_of(list.begin(), list.end(), [&](const TKeyedName& entry) {
            return SameText(entry.Name, name);
        });
        if (!listed)
            list.push_back({name, query->AsInteger(row, "SERIALNO")});
    }
}

// --- Writers ----------------------------------------------------------------------------------

std::int32_t TDBZelkData::InsertInConfiguration(const std::string& name, TProjectType type,
                                                std::int32_t verticalPos) {
    // The data set is closed before the insert, and stays closed when the insert fails.
    FConfiguration.Close();
    return InsertThroughProcedure("EXECUTE PROCEDURE INSCONFIGURATION(?, ?, ?)",
                                  {std::string(strProjectType[type]), Key(verticalPos), name},
                                  "[Error] Configuration not integrated!");
}

std::int32_t TDBZelkData::InsertInResource(std::int32_t configurationKey,
                                           std::int32_t verticalPos, const std::string& name,
                                           const std::string& repository, TProjectType type,
                                           TLanguage language) {
    FResource.Close();
    // The values follow the parameter order of the procedure, not that of this method: the name
    // comes before the configuration's key, and the repository last.
    return InsertThroughProcedure("EXECUTE PROCEDURE INSRESOURCE(?, ?, ?, ?, ?, ?)",
                                  {name, Key(configurationKey), std::string(strProjectType[type]),
                                   Key(verticalPos), std::string(strLanguage[language]),
                                   repository},
                                  "[Error] Resource not integrated!");
}

std::int32_t TDBZelkData::InsertInResource(const std::string& resourceName,
                                           TProjectType resourceType,
                                           std::int32_t resourceVerticalPos, TLanguage language,
                                           const std::string& repository,
                                           TProjectType configurationType,
                                           std::int32_t configurationVerticalPos,
                                           const std::string& configurationName) {
    // Resource and configuration go into one procedure call and therefore one savepoint, so a
    // failure takes back whatever the call had written for either.
    return InsertThroughProcedure(
        "EXECUTE PROCEDURE INSRESOVERCONF(?, ?, ?, ?, ?, ?, ?, ?)",
        {resourceName, std::string(strProjectType[resourceType]), Key(resourceVerticalPos),
         std::string(strLanguage[language]), repository,
         std::string(strProjectType[configurationType]), Key(configurationVerticalPos),
         configurationName},
        "[Error] Resource not integrated!");
}

std::int32_t TDBZelkData::InsertInMember(const std::string& name, const std::string& description,
                                         TMemberType type, std::int32_t resourceKey,
                                         std::int32_t verticalPos, std::int32_t horizontalPos,
                                         std::int32_t parentKey, std::int32_t typeKey) {
    // The procedure takes the type key before the positions and the vertical position before the
    // horizontal one, unlike this method. All of them are plain integers, so the compiler would
    // not notice a swap.
    return InsertThroughProcedure(
        "EXECUTE PROCEDURE INSMEMBER(?, ?, ?, ?, ?, ?, ?, ?)",
        {name, description, std::string(strMemberType[type]), Key(resourceKey), Key(typeKey),
         Key(verticalPos), Key(horizontalPos), Key(parentKey)},
        "[Error] Member not integrated!");
}

std::int32_t TDBZelkData::InsertInMember(const std::string& name, const std::string& description,
                                         TMemberType type, std::int32_t verticalPos,
                                         std::int32_t horizontalPos, std::int32_t parentKey,
                                         std::int32_t typeKey, const std::string& resourceName,
                                         TProjectType resourceType,
                                         std::int32_t resourceVerticalPos, TLanguage language,
                                         const std::string& repository,
                                         std::int32_t configurationKey) {
    // The resource's values come first, then the key of an existing configuration, then the
    // member's. As it is one call, a member that fails does not leave its resource behind.
    return InsertThroughProcedure(
        "EXECUTE PROCEDURE INSMEMBEROVERRES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {resourceName, std::string(strProjectType[resourceType]), Key(resourceVerticalPos),
         std::string(strLanguage[language]), repository, Key(configurationKey), name,
         description, std::string(strMemberType[type]), Key(typeKey), Key(verticalPos),
         Key(horizontalPos), Key(parentKey)},
        "[Error] Member not integrated!");
}

std::int32_t TDBZelkData::InsertInMember(
    const std::string& name, const std::string& description, TMemberType type,
    std::int32_t verticalPos, std::int32_t horizontalPos, std::int32_t parentKey,
    std::int32_t typeKey, const std::string& resourceName, TProjectType resourceType,
    std::int32_t resourceVerticalPos, TLanguage language, const std::string& repository,
    TProjectType configurationType, std::int32_t configurationVerticalPos,
    const std::string& configurationName) {
    // Takes the values of resource, configuration and member in that order. Here the failure text
    // is null: InsertedKey reports nothing and the caller learns of the failure only from the -1.
    return InsertThroughProcedure(
        "EXECUTE PROCEDURE INSMEMOVERRESOVERCONF(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {resourceName, std::string(strProjectType[resourceType]), Key(resourceVerticalPos),
         std::string(strLanguage[language]), repository,
         std::string(strProjectType[configurationType]), Key(configurationVerticalPos),
         configurationName, name, description, std::string(strMemberType[type]), Key(typeKey),
         Key(verticalPos), Key(horizontalPos), Key(parentKey)},
        nullptr);
}

// Moves a single member as a list of one place, so that commits, savepoint and messages are the
// same as for many.
bool TDBZelkData::UpdateProject(std::int32_t memberKey, std::int32_t horizontalPos,
                                std::int32_t verticalPos, std::int32_t parentKey) {
    return UpdateProjectPlaces({{memberKey, horizontalPos, verticalPos, parentKey}}) == 1;
}

// Reads the place of each member in the form that UpdateProjectPlaces takes, so a caller can
// compare or change places and hand them back.
std::vector<TMemberPlace> TDBZelkData::GetMemberPlaces() {
    const TWorkQueryPtr query = OpenWorkQuery(
        "SELECT SERIALNO, HORICONTALPOS, VERTICALPOS, PARENTKEY FROM MEMBER ORDER BY SERIALNO");
    std::vector<TMemberPlace> places;
    places.reserve(static_cast<std::size_t>(query->RecordCount()));
    for (int row = 0; row < query->RecordCount(); ++row)
        places.push_back({query->AsInteger(row, "SERIALNO"), query->AsInteger(row, "HORICONTALPOS"),
                          query->AsInteger(row, "VERTICALPOS"),
                          query->AsInteger(row, "PARENTKEY")});
    return places;
}

// Writes many places between one commit before and one after, instead of committing for each. Each
// place has its own savepoint, so a failing one is reported and skipped while the others go on. Of
// three places with a bad second one, the result is 2; a result below the size of the list means
// some were not written.
int TDBZelkData::UpdateProjectPlaces(const std::vector<TMemberPlace>& places) {
    if (places.empty())
        return 0;
    CommitUnlessUser();
    int written = 0;
    for (const TMemberPlace& place : places) {
        try {
            TFbTransaction& transaction = Transaction();
            // Declared inside the try block, so it has ended, and undone an unreleased update,
            // before the handler below reports and restarts.
            TSavepoint savepoint(transaction);
            transaction.Execute("EXECUTE PROCEDURE UPDATEMEMBER(?, ?, ?, ?)",
                                {Key(place.MemberKey), Key(place.HorizontalPos),
                                 Key(place.VerticalPos), Key(place.ParentKey)});
            savepoint.Release();
            ++written;
        } catch (const EDatabaseError&) {
            DoOnStatusInformation(flError, "[Error] Project update failed!");
            RestartTransaction();
        }
    }
    CommitUnlessUser();
    return written;
}

bool TDBZelkData::UpdateMembers(std::int32_t memberKey, std::int32_t resourceKey) {
    // The procedure takes the new resource first and the member second, the reverse of this
    // method's parameters; both are keys, so a mix-up would still compile.
    return WriteWithSavepoint("EXECUTE PROCEDURE UPDATEMEMBER2(?, ?)",
                              {Key(resourceKey), Key(memberKey)}, "[Error] Member update failed!",
                              true);
}

bool TDBZelkData::UpdateResources(std::int32_t resourceKey, std::int32_t configurationKey) {
    // Here too the new owner, the configuration, comes before the resource that is moved.
    return WriteWithSavepoint("EXECUTE PROCEDURE UPDATERESOURCE(?, ?)",
                              {Key(configurationKey), Key(resourceKey)},
                              "[Error] Resource update failed!", true);
}

bool TDBZelkData::DeleteConfiguration(std::int32_t configurationKey) {
    // Unlike the moves above, the deletions do not ask for a commit beforehand but leave
    // commitBefore at its default.
    return WriteWithSavepoint("EXECUTE PROCEDURE DELCONFIG(?)", {Key(configurationKey)},
                              "[Error] Configuration can not be deleted!");
}

bool TDBZelkData::DeleteResource(std::int32_t resourceKey) {
    return WriteWithSavepoint("EXECUTE PROCEDURE DELRESOURCE(?)", {Key(resourceKey)},
                              "[Error] Resource can not be deleted!");
}

// Works on the FMember data set instead of a plain statement, so that the guard attached to the
// member runs. False means that there was no such member, that the deletion was refused or that it
// failed; only the last is reported as an error.
bool TDBZelkData::DeleteMember(std::int32_t memberKey, bool report) {
    try {
        GetMemberSelectSQL(memberKey);
        // A key below 1 is treated like no row at all, so that nothing is deleted on the strength
        // of an empty record.
        if (FMember.IsEmpty() || FMember.AsInteger("SERIALNO") < 1)
            return false;
        // The name has to be read while the row is still the current one, so the message comes
        // before the deletion.
        if (report)
            DoOnStatusInformation(flInfo,
                                  Format("Delete %s", TrimRight(FMember.FieldByName("MEMBER"))));
        // The member's guard asks first; what it deleted is undone with the
        // member when the deletion fails.
        FMember.Delete();
        // Runs only after the member was deleted, as an exception from Delete skips it. If it
        // throws itself, the handlers below make the result false.
        FInstanceStore.DeleteInstancesByMemberID_isNULL();
        return true;
    } catch (const EAbort&) {
        // An abort is a refusal and not an error, so it ends without a message. Its handler stands
        // before the general one, which would report it.
        FMember.Close();
        return false;
    } catch (const Exception&) {
        FMember.Close();
        DoOnStatusInformation(flError, "[Error] Member can not be deleted!");
        RestartTransaction();
        return false;
    }
}

// --- Member texts ------------------------------------------------------------------------------

void TDBZelkData::GetBlobFromMemberTable(std::int32_t memberKey, const std::string& columnName,
                                         TStringList& lines) {
    // The column is one of the member's texts, never a name from outside.
    const std::string column = UpperCase(Trim(columnName));
    // Tests the first five entries, up to and including IMPLEMENTATION; the dates and the empty
    // entry are left out. " structure " becomes "STRUCTURE" and passes, while "DATECOMPILAT"
    // throws. The test has to come before the query, because the column is joined into its SQL.
    if (std::none_of(MemoColumns.begin(), MemoColumns.begin() + mImplementation + 1,
                     [&](const char* text) { return column == text; }))
        throw EDatabaseError(Format("\"%s\" is no text of a member", columnName));
    TWorkQueryPtr query =
        OpenWorkQuery("SELECT " + column + " FROM MEMBER WHERE SERIALNO = ?", {Key(memberKey)});
    // For a missing member or a NULL text, lines keeps its former content. A caller that reuses a
    // list has to clear it first if it wants an empty result.
    if (query->RecordCount() > 0 && !query->IsNull(0, column))
        lines.SetText(query->FieldByName(0, column));
    RestartTransaction();
}

// Stores one text and, through dateColumn, stamps one of the two dates; mNothing stamps neither. A
// column that is no text is reported and gives false, whereas GetBlobFromMemberTable throws for
// it.
bool TDBZelkData::SetBlobInMemberTable(std::int32_t memberKey, TMemoInMember column,
                                       TMemoInMember dateColumn, const TStringList& lines) {
    FMember.Close();
    if (!IsTextColumn(column)) {
        DoOnStatusInformation(flError,
                              Format("[Error] %s is no text of a member!", MemoColumns.at(column)));
        return false;
    }
    return WriteMemberTexts(memberKey, {{column, &lines}}, dateColumn);
}

// Stores both generated texts in a single update with one DATECOMPILAT, so a failure can't leave a
// new implementation beside an old declaration.
bool TDBZelkData::SetCodefiles(std::int32_t memberKey, const TStringList& implementation,
                               const TStringList& declaration) {
    FMember.Close();
    return WriteMemberTexts(memberKey,
                            {{mImplementation, &implementation}, {mDeclaration, &declaration}},
                            mDateCompilat);
}

// Builds one UPDATE from the given texts. For SetCodefiles it reads "UPDATE MEMBER SET
// IMPLEMENTATION = ?, DECLARATION = ?, DATECOMPILAT = CURRENT_TIMESTAMP WHERE SERIALNO = ?
// RETURNING SERIALNO". There must be at least one text, and the lists behind the pointers have to
// live until the call returns.
bool TDBZelkData::WriteMemberTexts(
    std::int32_t memberKey,
    std::initializer_list<std::pair<TMemoInMember, const TStringList*>> texts,
    TMemoInMember dateColumn) {
    // One statement, so one new version of the row however many texts.
    std::string sql = "UPDATE MEMBER SET ";
    TFbParams params;
    for (const auto& [column, lines] : texts) {
        // Each text adds exactly one parameter, so an empty params marks the first text, which
        // needs no comma. This holds only as long as the member's key is appended after the loop.
        if (!params.empty()) sql += ", ";
        sql += std::string(MemoColumns[column]) + " = ?";
        params.emplace_back(lines->Text());
    }
    // Only the two date columns are accepted; any other value adds nothing. The time is that of
    // the database server, so it needs no parameter and does not depend on the client's clock.
    if (dateColumn == mDateCompilat || dateColumn == mDateStructure)
        sql += std::string(", ") + MemoColumns[dateColumn] + " = CURRENT_TIMESTAMP";
    // An UPDATE that matches no row is no error to the engine. The returned key is what shows that
    // the member exists.
    sql += " WHERE SERIALNO = ? RETURNING SERIALNO";
    params.emplace_back(Key(memberKey));
    try {
        TFbTransaction& transaction = Transaction();
        TSavepoint savepoint(transaction);
        const TFbRow row = Statement(sql)->Execute(params);
        // Thrown inside the try block on purpose: a missing member takes the same way as a failed
        // write, with the savepoint undone, a message and false.
        if (row.empty() || row.front().empty())
            throw EDatabaseError(Format("No member %d", memberKey));
        savepoint.Release();
        // Commits at once only in the mode lmUnlocked; in the others the write stays pending in
        // the transaction, to be ended elsewhere. CommitRetaining makes the change permanent but
        // keeps the transaction open.
        if (FLockMode == lmUnlocked)
            transaction.CommitRetaining();
        return true;
    } catch (const EDatabaseError& e) {
        // Only this write was undone; other pending work stays. The report
        // names the first text.
        const std::string changed = ChangedByAnotherUser(e, memberKey);
        // A text from ChangedByAnotherUser takes the place of the general message. It is fetched
        // before the restart below, while the failed transaction is still the current one.
        DoOnStatusInformation(flError,
                              changed.empty() ? Format("[Error] %s of member %d not stored!",
                                                       MemoColumns[texts.begin()->first],
                                                       memberKey)
                                              : "[Error] " + changed);
        RestartTransaction();
        return false;
    }
}

void TDBZelkData::GetStructurefile(std::int32_t memberKey, TStringList& lines) {
    GetBlobFromMemberTable(memberKey, MemoColumns[mStructure], lines);
}

// Stamps DATESTRUCTURE in the same statement, so the text and its date can't differ in age.
bool TDBZelkData::SetStructurefile(std::int32_t memberKey, const TStringList& lines) {
    return SetBlobInMemberTable(memberKey, mStructure, mDateStructure, lines);
}

void TDBZelkData::GetGraphicfile(std::int32_t memberKey, TStringList& lines) {
    GetBlobFromMemberTable(memberKey, MemoColumns[mGraphic], lines);
}

// Stamps no date: storing the graphic alone leaves both DATESTRUCTURE and DATECOMPILAT as they
// were.
bool TDBZelkData::SetGraphicfile(std::int32_t memberKey, const TStringList& lines) {
    return SetBlobInMemberTable(memberKey, mGraphic, mNothing, lines);
}

void TDBZelkData::GetDeclarationfile(std::int32_t memberKey, TStringList& lines) {
    GetBlobFromMemberTable(memberKey, MemoColumns[mDeclaration], lines);
}

// Of the setters for a single text, this is the one that stamps DATECOMPILAT.
bool TDBZelkData::SetDeclarationfile(std::int32_t memberKey, const TStringList& lines) {
    return SetBlobInMemberTable(memberKey, mDeclaration, mDateCompilat, lines);
}

void TDBZelkData::GetImplementationfile(std::int32_t memberKey, TStringList& lines) {
    GetBlobFromMemberTable(memberKey, MemoColumns[mImplementation], lines);
}

// Leaves DATECOMPILAT alone. A caller that stores the implementation by itself gets no new date;
// SetCodefiles or SetDeclarationfile sets it.
bool TDBZelkData::SetImplementationfile(std::int32_t memberKey, const TStringList& lines) {
    return SetBlobInMemberTable(memberKey, mImplementation, mNothing, lines);
}

void TDBZelkData::GetLanguagefile(std::int32_t memberKey, TStringList& lines) {
    GetBlobFromMemberTable(memberKey, MemoColumns[mLanguage], lines);
}

// Stamps no date either, so new language definitions can't be recognised by the dates of the row.
bool TDBZelkData::SetLanguageFile(std::int32_t memberKey, const TStringList& lines) {
    return SetBlobInMemberTable(memberKey, mLanguage, mNothing, lines);
}

}  // namespace zelk
