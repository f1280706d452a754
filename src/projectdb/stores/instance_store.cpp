// Instances and parameters: the formal parameters of a type member, the
// bindings of an instance's formal parameters to actual variables (INSTANCES
// rows), their faults for the project check, and writing and deleting them.

#include "projectdb/stores/instance_store.h"

#include "projectdb/instance_bindings_sql.h"
#include "projectdb/stores/row_reader.h"
#include "shared/format.h"
#include "shared/interaction/user_interaction.h"

namespace zelk {

namespace {

// Store methods here build a statement with positional parameters, run it through the session and
// pass the result to a row reader that finds its columns by name and copies every row into a typed
// struct. Several statements share one reader, so a column alias in the SQL and the name looked up
// in the reader must change together. Writes run through the session's savepoint helpers, except
// UpdateInstances, which leaves savepoint and commit to InsertInInstances. InsertInInstances first
// reads the existing bindings with ParameterExists and then either updates the one found or
// inserts a new one. The store keeps no state besides the session reference.
std::int64_t Key(std::int32_t value) { return value; }

// The kind is used directly as an index, so it must be one the table covers. The resulting text is
// bound as a procedure argument and has to match what the procedure compares with.
std::string KindText(TAccessKind kind) { return strAccessKind[kind]; }

// The formal parameters of a member: its variables of every list kind.
constexpr char FormalParameterColumns[] =
    "SELECT VARNAME AS \"NAME\", VARDATATYPE AS \"DATATYPE\", VARSTORAGETYPE AS \"USAGE\", "
    "VARIABLESID AS \"VARID\"";

// The uses with usage "Address Output" bound as actual variables, with
// their bindings (i), their access rows (a) and their members (m).
constexpr char BoundAddressOutputs[] =
    "FROM INSTANCES i JOIN VARIABLES v ON v.SERIALNO = i.ACTUALVARKEY "
    "JOIN ACCESS a ON a.SERIALNO = v.ACCESSKEY JOIN MEMBER m ON m.SERIALNO = v.MEMBERKEY "
    "WHERE v.VARSTORAGETYPE = ? AND m.RESOURCEKEY = ?";

}  // namespace

// --- Readers -------------------------------------------------------------------------

namespace {

// Serves both formal parameter statements, since it looks only for the four aliases set in
// FormalParameterColumns. Further selected columns, such as ACCESSKEY, do no harm, and the row
// order of the statement is kept.
std::vector<TFormalParameter> FormalParameters(const TWorkQuery& query) {
    const TRowReader rows(query);
    const int name = rows.Column("NAME");
    const int dataType = rows.Column("DATATYPE");
    const int usage = rows.Column("USAGE");
    const int key = rows.Column("VARID");
    return rows.Rows([&](int row) {
        // The values are matched to the struct by position, so their order must follow the field
        // order of TFormalParameter. Swapping two of the three texts would still compile.
        return TFormalParameter{rows.Text(row, name), rows.Text(row, dataType),
                                rows.Text(row, usage), rows.Int(row, key)};
    });
}

// The rows of FORMALTYPEPARAMS.
std::vector<TTypeParameter> TypeParameters(const TWorkQuery& query) {
    const TRowReader rows(query);
    const int usage = rows.Column("VARSTORAGETYPE");
    const int name = rows.Column("VARNAME");
    const int dataType = rows.Column("VARDATATYPE");
    const int access = rows.Column("ACCESSID");
    const int key = rows.Column("VARIABLESID");
    const int coupled = rows.Column("COUPLEDVARIABLEID");
    const int member = rows.Column("MEMBERNAME");
    const int msrIndex = rows.Column("MSRINDEX");
    return rows.Rows([&](int row) {
        // MSRINDEX is read as an optional, so a parameter without a list place stays distinct from
        // one that has a number there. The other numbers are plain integers, matched by position
        // to the fields of TTypeParameter.
        return TTypeParameter{rows.Text(row, usage),      rows.Text(row, name),
                              rows.Text(row, dataType),   rows.Int(row, access),
                              rows.Int(row, key),         rows.Int(row, coupled),
                              rows.Text(row, member),     rows.OptionalInt(row, msrIndex)};
    });
}

// The rows of INSTANCESBYMEMBERID, all of them or those of the parameter
// grid's titles (without ACTUALSOURCEKEY), of the one member given or, without
// one, of the member each row names in its MEMBERKEY.
std::vector<TInstanceBinding> Bindings(const TWorkQuery& query,
                                       std::optional<std::int32_t> memberKey, bool titled) {
    const TRowReader rows(query);
    // With a member key given, the result set need not have a MEMBERKEY column. The -1 is then
    // only a placeholder, because the row code takes the given key and does not use this index.
    const int member = memberKey ? -1 : rows.Column("MEMBERKEY");
    // Each value has two possible column names: the procedure's own and the grid title set as an
    // alias. Choosing here lets one row function serve both forms, provided that each pair below
    // names the same value.
    const auto column = [&](const char* own, const char* title) {
        return rows.Column(titled ? title : own);
    };
    const int actualKey = column("ACTUALVARID", "Actual VariableID");
    const int actual = column("ACTUALVARNAME", "Actual Variable");
    const int usage = column("ACTUALVARSTORAGETYPE", "Usage");
    const int dataType = column("ACTUALVARDATATYPE", "DataType");
    const int actualMember = column("ACTUALMEMBER", "Actual Member");
    const int formalKey = column("FORMALVARID", "Formal VariableID");
    const int typeKey = column("MEMBERTYPEID", "MemberTypeID");
    const int formal = column("FORMALVARNAME", "Formal Variable");
    const int formalUsage = column("STORAGETYPE", "Formal Usage");
    const int local = column("ACTUALMEMBERID", "local InstanceMemID");
    // Titled statements do not select ACTUALSOURCEKEY, so the column is not looked up for them.
    // The -1 makes the row code skip the field, which then keeps its default of -1.
    const int source = titled ? -1 : rows.Column("ACTUALSOURCEKEY");
    return rows.Rows([&](int row) {
        TInstanceBinding b;
        b.MemberKey = memberKey ? *memberKey : rows.Int(row, member);
        b.ActualVariableID = rows.Int(row, actualKey);
        b.ActualVariable = rows.Text(row, actual);
        b.Usage = rows.Text(row, usage);
        b.DataType = rows.Text(row, dataType);
        b.ActualMember = rows.Text(row, actualMember);
        b.FormalVariableID = rows.Int(row, formalKey);
        b.MemberTypeID = rows.Int(row, typeKey);
        b.FormalVariable = rows.Text(row, formal);
        b.FormalUsage = rows.Text(row, formalUsage);
        // Stays empty when the binding names no local member. InsertInInstances relies on this and
        // turns the empty value into -1 before it compares it with the new actual member.
        b.LocalInstanceMemberID = rows.OptionalInt(row, local);
        if (source >= 0)
            b.ActualSourceKey = rows.Int(row, source);
        return b;
    });
}

// INSTANCES rows, or rows of the same columns.
std::vector<TInstanceRecord> InstanceRows(const TWorkQuery& query) {
    // Works for direct selects from INSTANCES and for the procedure INSTANCESBYMEMIDVARID alike,
    // as long as both give these six column names.
    const TRowReader rows(query);
    const int key = rows.Column("SERIALNO");
    const int member = rows.Column("MEMBERKEY");
    const int actual = rows.Column("ACTUALVARKEY");
    const int source = rows.Column("ACTUALSOURCEKEY");
    const int formal = rows.Column("FORMALVARKEY");
    const int actualMember = rows.Column("ACTUALMEMBERID");
    return rows.Rows([&](int row) {
        return TInstanceRecord{rows.Int(row, key),    rows.Int(row, member),
                            rows.Int(row, actual), rows.Int(row, source),
                            rows.Int(row, formal), rows.Int(row, actualMember)};
    });
}

}  // namespace

std::vector<TFormalParameter> TInstanceStore::GetFormalParameterFromMember(
    std::int32_t memberKey) {
    // The list type argument is the text for "not specified", which asks the procedure for
    // variables of every list kind. The query object is a temporary that lives until the end of
    // this statement, so the reader must copy all rows before it returns, as it does.
    return FormalParameters(*FSession.OpenWorkQuery(
        std::string(FormalParameterColumns) + ", ACCESSKEY FROM VARIABLESBYMEMBERID(?, ?)",
        {Key(memberKey), std::string(strListType[ltNotSpecified])}));
}

// Reads the same rows as GetFormalParameterFromMember. VARIABLESID as the second sort key gives
// parameters of equal name a fixed order, so repeated calls list them alike.
std::vector<TFormalParameter> TInstanceStore::GetOrderedFormalParameterFromMember(
    std::int32_t memberKey) {
    return FormalParameters(*FSession.OpenWorkQuery(
        std::string(FormalParameterColumns) +
            " FROM VARIABLESBYMEMBERID(?, ?) ORDER BY VARNAME, VARIABLESID",
        {Key(memberKey), std::string(strListType[ltNotSpecified])}));
}

std::vector<TTypeParameter> TInstanceStore::GetParameterFromMember(std::int32_t memberKey,
                                                                   TAccessKind kind) {
    return TypeParameters(*FSession.OpenWorkQuery("SELECT * FROM FORMALTYPEPARAMS(?, ?)",
                                                  {Key(memberKey), KindText(kind)}));
}

// The outer ORDER BY replaces the order in which the procedure gives its rows, so the list place
// of a parameter no longer decides where it stands. It can still be read from MsrIndex.
std::vector<TTypeParameter> TInstanceStore::GetParameterFromMemberOrderedByVarName(
    std::int32_t memberKey, TAccessKind kind) {
    return TypeParameters(*FSession.OpenWorkQuery(
        "SELECT * FROM FORMALTYPEPARAMS(?, ?) ORDER BY VARNAME, VARIABLESID",
        {Key(memberKey), KindText(kind)}));
}

// The kind is fixed to formal variables, and the statement drops uncoupled ones, so
// CoupledVariableKey is set from a stored value in each row returned.
std::vector<TTypeParameter> TInstanceStore::GetAssignedActualToFormalParams(
    std::int32_t memberKey) {
    return TypeParameters(*FSession.OpenWorkQuery(
        "SELECT * FROM FORMALTYPEPARAMS(?, ?) WHERE COUPLEDVARIABLEID IS NOT NULL",
        {Key(memberKey), KindText(akFormalVariable)}));
}

// The first key is the instance member and the second the structure type, in the order the
// procedure takes them. Both are plain integers, so a swap would go unnoticed by the compiler.
// Fields that share a place are ordered by their variable key.
std::vector<TStructFieldParameter> TInstanceStore::GetParameterFromStructType(
    std::int32_t memberKey, std::int32_t parentKey) {
    const TWorkQueryPtr query = FSession.OpenWorkQuery(
        "SELECT * FROM STRUCTFIELDSASFORMALPARAM(?, ?, '') ORDER BY MSRINDEX, VARIABLESID",
        {Key(memberKey), Key(parentKey)});
    const TRowReader rows(*query);
    const int key = rows.Column("VARIABLESID");
    const int name = rows.Column("VARNAME");
    const int actualAccess = rows.Column("ACTUALACCESSID");
    const int actual = rows.Column("ACTUALVARIABLESID");
    const int access = rows.Column("ACCESSID");
    const int address = rows.Column("ADDRESS");
    const int usage = rows.Column("VARSTORAGETYPE");
    const int dataType = rows.Column("VARDATATYPE");
    const int msrIndex = rows.Column("MSRINDEX");
    return rows.Rows([&](int row) {
        return TStructFieldParameter{rows.Int(row, key),          rows.Text(row, name),
                                     rows.Int(row, actualAccess), rows.Int(row, actual),
                                     rows.Int(row, access),       rows.Text(row, address),
                                     rows.Text(row, usage),       rows.Text(row, dataType),
                                     rows.Int(row, msrIndex)};
    });
}

// The member key is passed on to the reader because it is already known for all rows. The untitled
// form is used so that ActualSourceKey is filled as well.
std::vector<TInstanceBinding> TInstanceStore::ParameterExists(std::int32_t memberKey) {
    return Bindings(
        *FSession.OpenWorkQuery("SELECT * FROM INSTANCESBYMEMBERID(?)", {Key(memberKey)}),
        memberKey, false);
}

// The filter runs on the rows the procedure returns for the member. InsertInInstances depends on
// the number of rows: exactly one means that the formal variable is already bound.
std::vector<TInstanceBinding> TInstanceStore::ParameterExists(std::int32_t memberKey,
                                                              std::int32_t formalKey) {
    return Bindings(
        *FSession.OpenWorkQuery("SELECT * FROM INSTANCESBYMEMBERID(?) WHERE FORMALVARID = ?",
                                {Key(memberKey), Key(formalKey)}),
        memberKey, false);
}

// The quoted aliases must equal the titles in Bindings letter for letter, since quoted names keep
// their case and blanks. A title changed here has to be changed there and in
// GetActualAndFormalVarDataByResource too.
std::vector<TInstanceBinding> TInstanceStore::GetActualAndFormalVarData(std::int32_t memberKey) {
    return Bindings(
        *FSession.OpenWorkQuery(
            "SELECT ACTUALVARID AS \"Actual VariableID\", ACTUALVARNAME AS \"Actual Variable\", "
            "ACTUALVARSTORAGETYPE AS \"Usage\", ACTUALVARDATATYPE AS \"DataType\", "
            "ACTUALMEMBER AS \"Actual Member\", FORMALVARID AS \"Formal VariableID\", "
            "MEMBERTYPEID AS \"MemberTypeID\", FORMALVARNAME AS \"Formal Variable\", "
            "STORAGETYPE AS \"Formal Usage\", ACTUALMEMBERID AS \"local InstanceMemID\" "
            "FROM INSTANCESBYMEMBERID(?)",
            {Key(memberKey)}),
        memberKey, true);
}

// The rows are sorted by tree position, then member key, then formal variable. The member key in
// the middle keeps the rows of two members with the same position from mixing, so a caller can
// walk the result in runs of equal MemberKey.
std::vector<TInstanceBinding> TInstanceStore::GetActualAndFormalVarDataByResource(
    std::int32_t resourceKey) {
    // The rows of INSTANCESBYMEMBERID for every member at once, through the
    // procedure's own join.
    const TWorkQueryPtr query = FSession.OpenWorkQuery(
        std::string("SELECT im.SERIALNO AS MEMBERKEY, av.SERIALNO AS \"Actual VariableID\", "
                    "aa.VARNAME AS \"Actual Variable\", av.VARSTORAGETYPE AS \"Usage\", "
                    "aa.VARDATATYPE AS \"DataType\", am.MEMBER AS \"Actual Member\", "
                    "fv.SERIALNO AS \"Formal VariableID\", im.TYPEKEY AS \"MemberTypeID\", "
                    "fa.VARNAME AS \"Formal Variable\", fv.VARSTORAGETYPE AS \"Formal Usage\", "
                    "i.ACTUALMEMBERID AS \"local InstanceMemID\" ") +
            InstanceBindingsJoin +
        "WHERE im.RESOURCEKEY = ? AND fv.KINDOF IN (?, ?, ?) "
        "ORDER BY im.VERTICALPOS, im.SERIALNO, fv.SERIALNO",
        {Key(resourceKey), std::string(strListType[ltOVar]), std::string(strListType[ltPVar]),
         std::string(strListType[ltVar])});
    // Without a fixed member key the reader takes MemberKey from each row, which is why the
    // statement selects MEMBERKEY in addition to the titled columns.
    return Bindings(*query, std::nullopt, true);
}

// Gives one row per type, however many members use it. Members that are their own type are left
// out, as are those with no type key, because a comparison with null is not true. For example, a
// type with two Input variables named A, an Output B and a fourth variable C of another usage
// gives Parameters 4 and Formals 2, as only A and B count as distinct names.
std::vector<TFormalParameterCount> TInstanceStore::GetFormalParameterCounts(
    std::int32_t resourceKey) {
    // The formal parameters as GetFormalParameterFromMember reads them:
    // the type's variables of every list kind that have an access row.
    constexpr char parameters[] =
        "FROM VARIABLES v JOIN ACCESS a ON a.SERIALNO = v.ACCESSKEY "
        "WHERE v.MEMBERKEY = t.SERIALNO AND v.KINDOF IN (?, ?, ?)";
    // Parameters are bound by position, so they must be added in the order in which the question
    // marks appear in the finished text: three list kinds, three again, three usages and the
    // resource key, ten in all.
    TFbParams params;
    // The shared FROM text is inserted twice, once for each count, and brings its three list kind
    // placeholders each time. Using it a third time would need a third pass here.
    for (int count = 0; count < 2; ++count)
        for (const TListType kind : {ltOVar, ltPVar, ltVar})
            params.emplace_back(std::string(strListType[kind]));
    // These fill the usage filter that follows the second copy of the shared text, so they come
    // after both groups of list kinds.
    for (const TStorageType usage : {ioIn, ioOut, ioInAndOut})
        params.emplace_back(std::string(strStorageType[usage]));
    // The resource key goes last because the derived table that uses it stands behind both
    // counting subqueries in the text.
    params.emplace_back(Key(resourceKey));
    const TWorkQueryPtr query = FSession.OpenWorkQuery(
        std::string("SELECT t.SERIALNO AS TYPEKEY, t.MEMBERTYPE, (SELECT COUNT(*) ") + parameters +
            ") AS PARAMETERS, (SELECT COUNT(DISTINCT a.VARNAME) " + parameters +
            " AND v.VARSTORAGETYPE IN (?, ?, ?)) AS FORMALS "
            "FROM (SELECT DISTINCT m.TYPEKEY FROM MEMBER m "
            "WHERE m.RESOURCEKEY = ? AND m.TYPEKEY <> m.SERIALNO) k "
            "JOIN MEMBER t ON t.SERIALNO = k.TYPEKEY ORDER BY t.SERIALNO",
        params);
    const TRowReader rows(*query);
    const int typeKey = rows.Column("TYPEKEY");
    const int memberType = rows.Column("MEMBERTYPE");
    const int parameterCount = rows.Column("PARAMETERS");
    const int formalCount = rows.Column("FORMALS");
    std::vector<TFormalParameterCount> counts(static_cast<std::size_t>(rows.Count()));
    for (int row = 0; row < rows.Count(); ++row) {
        TFormalParameterCount& c = counts[static_cast<std::size_t>(row)];
        c.TypeKey = rows.Int(row, typeKey);
        c.MemberType = rows.Text(row, memberType);
        c.Parameters = rows.Int(row, parameterCount, 0);
        c.Formals = rows.Int(row, formalCount, 0);
    }
    return counts;
}

// Starts from an access row instead of a member, so the result can span several members and types.
// ActualSourceKey is optional here, unlike in TInstanceRecord, where -1 stands for none.
std::vector<TInstanceUse> TInstanceStore::GetInstancesByAccessID(std::int32_t accessKey) {
    const TWorkQueryPtr query =
        FSession.OpenWorkQuery("SELECT * FROM INSTANCESBYACCESSID(?)", {Key(accessKey)});
    const TRowReader rows(*query);
    const int name = rows.Column("MEMBERNAME");
    const int type = rows.Column("MEMBERTYPE");
    const int source = rows.Column("ACTUALSOURCEKEY");
    const int formal = rows.Column("FORMALVARKEY");
    const int actualMember = rows.Column("ACTUALMEMBERID");
    return rows.Rows([&](int row) {
        return TInstanceUse{rows.Text(row, name), rows.Text(row, type),
                            rows.OptionalInt(row, source), rows.Int(row, formal),
                            rows.Int(row, actualMember)};
    });
}

std::vector<TInstanceRecord> TInstanceStore::GetInstancesbyMemID_VarID(std::int32_t memberKey,
                                                                   std::int32_t variablesKey) {
    return InstanceRows(*FSession.OpenWorkQuery("SELECT * FROM INSTANCESBYMEMIDVARID(?, ?)",
                                                {Key(memberKey), Key(variablesKey)}));
}

std::vector<TInstanceRecord> TInstanceStore::GetInstanceIDByVarKey(std::int32_t firstKey,
                                                                std::int32_t secondKey,
                                                                TAccessKind kind) {
    // For formal variables the first key is matched with the type member in ACTUALSOURCEKEY, so
    // bindings from all instances of that type can be returned.
    if (kind == akFormalVariable)
        return InstanceRows(*FSession.OpenWorkQuery(
            "SELECT * FROM INSTANCES WHERE ACTUALSOURCEKEY = ? AND "
            "FORMALVARKEY = ? ORDER BY SERIALNO",
            {Key(firstKey), Key(secondKey)}));
    // For actual variables the first key is matched with MEMBERKEY, the instance member that holds
    // the binding, and no longer with the type member.
    if (kind == akActualVariable)
        return InstanceRows(*FSession.OpenWorkQuery(
            "SELECT * FROM INSTANCES WHERE MEMBERKEY = ? AND ACTUALVARKEY = ? ORDER BY SERIALNO",
            {Key(firstKey), Key(secondKey)}));
    return {};
}

// Returns each row of a group that shares member and formal variable, not just the surplus ones:
// three rows with the same pair give three results. Rows where either key is null do not appear,
// since null equals nothing, not even another null.
std::vector<TInstanceFailure> TInstanceStore::GetInstancefailures() {
    const TWorkQueryPtr query = FSession.OpenWorkQuery(
        "SELECT i.MEMBERKEY, i.FORMALVARKEY, i.SERIALNO FROM INSTANCES i "
        "WHERE EXISTS (SELECT 1 FROM INSTANCES j WHERE j.MEMBERKEY = i.MEMBERKEY "
        "AND j.FORMALVARKEY = i.FORMALVARKEY AND j.SERIALNO <> i.SERIALNO) "
        "ORDER BY i.MEMBERKEY, i.SERIALNO");
    const TRowReader rows(*query);
    const int member = rows.Column("MEMBERKEY");
    const int formal = rows.Column("FORMALVARKEY");
    const int key = rows.Column("SERIALNO");
    std::vector<TInstanceFailure> failures(static_cast<std::size_t>(rows.Count()));
    for (int row = 0; row < rows.Count(); ++row)
        failures[static_cast<std::size_t>(row)] = {rows.Int(row, member), rows.Int(row, formal),
                                                   rows.Int(row, key)};
    return failures;
}

// The inner select groups by access name over the whole project, so two different variables with
// the same name count together. If Q is bound twice as an address output, its bindings are listed;
// a name bound once is not. The left joins keep a binding in the list even when its declaring or
// binding member has no MEMBER row.
std::vector<TDoubleAddressOutput> TInstanceStore::GetDoubleAddressOutPutAsView() {
    const TWorkQueryPtr query = FSession.OpenWorkQuery(
        "SELECT a.VARNAME AS \"NAME\", a.VARDATATYPE AS \"DATATYPE\", "
        "v.VARSTORAGETYPE AS \"STORAGETYPE\", d.MEMBER AS \"DECLARATION\", "
        "b.MEMBER AS \"IMPLEMENTATION\" "
        "FROM INSTANCES i JOIN VARIABLES v ON v.SERIALNO = i.ACTUALVARKEY "
        "JOIN ACCESS a ON a.SERIALNO = v.ACCESSKEY "
        "LEFT JOIN MEMBER d ON d.SERIALNO = v.MEMBERKEY "
        "LEFT JOIN MEMBER b ON b.SERIALNO = i.MEMBERKEY "
        "WHERE a.VARNAME IN (SELECT x.VARNAME FROM INSTANCES y "
        "JOIN VARIABLES w ON w.SERIALNO = y.ACTUALVARKEY "
        "JOIN ACCESS x ON x.SERIALNO = w.ACCESSKEY WHERE w.VARSTORAGETYPE = ? "
        "GROUP BY x.VARNAME HAVING COUNT(*) > 1) "
        "ORDER BY a.VARNAME, i.SERIALNO",
        {std::string(strStorageType[ioAddrOut])});
    const TRowReader rows(*query);
    const int name = rows.Column("NAME");
    const int dataType = rows.Column("DATATYPE");
    const int storage = rows.Column("STORAGETYPE");
    const int declaration = rows.Column("DECLARATION");
    const int implementation = rows.Column("IMPLEMENTATION");
    std::vector<TDoubleAddressOutput> outputs(static_cast<std::size_t>(rows.Count()));
    for (int row = 0; row < rows.Count(); ++row)
        outputs[static_cast<std::size_t>(row)] = {
            rows.Text(row, name), rows.Text(row, dataType), rows.Text(row, storage),
            rows.Text(row, declaration), rows.Text(row, implementation)};
    return outputs;
}

// --- Single values -------------------------------------------------------------------

std::int32_t TInstanceStore::GetInstanceIDByFormalVarKey(std::int32_t firstKey,
                                                         std::int32_t secondKey, TAccessKind kind) {
    // A column name cannot be bound as a parameter, so it is picked from two fixed literals and
    // joined into the text. The keys themselves are still bound.
    const char* column = kind == akFormalVariable   ? "FORMALVARKEY"
                         : kind == akActualVariable ? "ACTUALVARKEY"
                                                    : nullptr;
    // Other kinds have no column to search, so the answer is -1 without a database call.
    if (column == nullptr)
        return -1;
    // The first key is compared with ACTUALSOURCEKEY for both kinds, unlike in
    // GetInstanceIDByVarKey, which uses MEMBERKEY for actual variables. When several bindings
    // match, the sort makes the lowest key the result.
    return FSession.FirstKey(
        std::string("SELECT FIRST 1 SERIALNO FROM INSTANCES WHERE ACTUALSOURCEKEY = ? "
                    "AND ") +
            column + " = ? ORDER BY SERIALNO",
        {Key(firstKey), Key(secondKey)});
}

// One matching row is enough for the answer, so the statement stops at the first and needs no
// sort.
bool TInstanceStore::ActualVariableExistsInInstances(std::int32_t variablesKey) {
    return FSession
        .FirstValue("SELECT FIRST 1 SERIALNO FROM INSTANCES WHERE ACTUALVARKEY = ?",
                    {Key(variablesKey)})
        .has_value();
}

bool TInstanceStore::GetDoubleAddressOutput(std::int32_t resourceKey) {
    // The order follows BoundAddressOutputs: usage first, then resource key. Both counts start
    // with these two values.
    const TFbParams params = {std::string(strStorageType[ioAddrOut]), Key(resourceKey)};
    // The address outputs bound at all, and their bindings to formal outputs.
    const std::int32_t outputs = FSession.FirstKey(
        std::string("SELECT COUNT(DISTINCT a.VARNAME) ") + BoundAddressOutputs, params);
    TFbParams boundParams = params;
    boundParams.emplace_back(std::string(strStorageType[ioOut]));
    // Counts INSTANCES rows, where the first statement counts distinct names: one output bound to
    // two formal outputs adds 1 there and 2 here. The extra usage is appended last because its
    // placeholder ends the statement.
    const std::int32_t bindings = FSession.FirstKey(
        std::string("SELECT COUNT(*) ") + BoundAddressOutputs +
            " AND EXISTS (SELECT 1 FROM VARIABLES f WHERE f.SERIALNO = i.FORMALVARKEY "
            "AND f.VARSTORAGETYPE = ?)",
        boundParams);
    return outputs != bindings;
}

// --- Writing ---------------------------------------------------------------------------

std::int32_t TInstanceStore::InsertInInstances(std::int32_t memberKey, std::int32_t actualKey,
                                               std::int32_t actualSourceKey, std::int32_t formalKey,
                                               std::int32_t actualMemberKey) {
    TBusyCursor busy;
    try {
        // This lookup decides between update and insert and must come first, as inserting straight
        // away would add a second row for a formal variable that is already bound.
        const std::vector<TInstanceBinding> bindings = ParameterExists(memberKey, formalKey);
        if (bindings.size() == 1) {
            // Bound once already: only a new actual member is written.
            if (actualMemberKey >= 1 &&
                actualMemberKey != bindings.front().LocalInstanceMemberID.value_or(-1)) {
                // An update is made only for an actual member of 1 or above that differs from the
                // stored one. With 7 stored, a new 7 or a -1 writes nothing, while 9 does; a
                // stored none counts as -1, so any valid member replaces it.
                TFbTransaction& transaction = FSession.Transaction();
                TSavepoint savepoint(transaction);
                // The argument order differs from that of InsertInInstances: here the type member
                // comes first and the instance member fourth. All five are of the same integer
                // type, so a mix-up compiles and would simply match other rows or none.
                UpdateInstances(actualSourceKey, actualKey, formalKey, memberKey, actualMemberKey);
                savepoint.Release();
                // Comes after the savepoint is released, so the update is already part of the
                // transaction when the session decides whether to commit.
                FSession.CommitUnlessUser();
            }
            // Here -1 means that no new binding was made, and it is returned after a successful
            // update too. A caller cannot tell this from a failure by the result alone; a failure
            // is reported through the status message.
            return -1;
        }
    } catch (const EDatabaseError&) {
        // Reached by database errors from the lookup and the update, not by those from the insert
        // below, which hands its own message to InsertedKey. The transaction is restarted before
        // returning, so other pending work in it is affected as well.
        FSession.DoOnStatusInformation(flError, "[Error] Instance not integrated!");
        FSession.RestartTransaction();
        return -1;
    }
    // Runs when the formal variable has no binding, and also when it has two or more, since only a
    // count of exactly one returns earlier.
    return FSession.InsertedKey(
        [&] {
            // The procedure takes its values in the order member, actual variable, type member,
            // formal variable, actual member, which is the parameter order of this method but not
            // that of UpdateInstances.
            return FSession.WriteInSavepoint("EXECUTE PROCEDURE INSINSTANCES(?, ?, ?, ?, ?)",
                                             {Key(memberKey), Key(actualKey), Key(actualSourceKey),
                                              Key(formalKey), Key(actualMemberKey)},
                                             true);
        },
        "[Error] Instance not integrated!");
}

// A row changes only if all four keys match. One that differs in a key, or holds null there, stays
// as it is, and matching no row raises no error and is not reported to the caller.
void TInstanceStore::UpdateInstances(std::int32_t actualSourceKey, std::int32_t actualKey,
                                     std::int32_t formalKey, std::int32_t memberKey,
                                     std::int32_t actualMemberKey) {
    // Executes directly in the session's current transaction, so a caller that wants to undo just
    // this step must open a savepoint first, as InsertInInstances does.
    FSession.Transaction().Execute(
        "UPDATE INSTANCES SET ACTUALMEMBERID = ? WHERE ACTUALSOURCEKEY = ? "
        "AND ACTUALVARKEY = ? AND FORMALVARKEY = ? AND MEMBERKEY = ?",
        {Key(actualMemberKey), Key(actualSourceKey), Key(actualKey), Key(formalKey),
         Key(memberKey)});
}

bool TInstanceStore::DeleteInstancesByVarID(std::int32_t variablesKey) {
    // The access name of the variable (ACCESSVARIABLEBYVARKEY gives one row).
    if (const TWorkQueryPtr access = FSession.OpenWorkQuery(
            "SELECT VARNAME FROM ACCESSVARIABLEBYVARKEY(?)", {Key(variablesKey)});
        access && access->RecordCount() == 1)
        FSession.DoOnStatusInformation(flWarning,
                                       Format("[Warning] Trying to delete all references of %s!",
                                              access->FieldByName(0, "VARNAME")));
    // The same key is passed twice because each question mark needs its own value. One statement
    // removes the bindings on both sides, so no half-finished state can remain between two
    // deletes.
    return FSession.WriteWithSavepoint(
        "DELETE FROM INSTANCES WHERE ACTUALVARKEY = ? OR FORMALVARKEY = ?",
        {Key(variablesKey), Key(variablesKey)}, "[Error] Instances not deleted!");
}

bool TInstanceStore::DeleteInstancesByformalVarID(std::int32_t formalKey) {
    // -1 stands for no formal variable.
    if (formalKey == -1)
        return FSession.WriteWithSavepoint("DELETE FROM INSTANCES WHERE FORMALVARKEY IS NULL", {},
                                           "[Error] Instances not deleted!");
    // An ordinary key can use the equals comparison. The -1 case above needs its own statement
    // because a comparison with null is not true, and IS NULL takes no parameter.
    return FSession.WriteWithSavepoint("DELETE FROM INSTANCES WHERE FORMALVARKEY = ?",
                                       {Key(formalKey)}, "[Error] Instances not deleted!");
}

// Despite the name, the test is on the actual variable key of the binding; no access row is
// consulted.
bool TInstanceStore::DeleteInstancesByAccKey_isNull() {
    return FSession.WriteWithSavepoint("DELETE FROM INSTANCES WHERE ACTUALVARKEY IS NULL", {},
                                       "[Error] Instances not deleted!");
}

// Tests the member that holds the binding. A binding whose ACTUALMEMBERID is null is not affected,
// as that is a permitted state for one without a local member.
bool TInstanceStore::DeleteInstancesByMemberID_isNULL() {
    return FSession.WriteWithSavepoint("DELETE FROM INSTANCES WHERE MEMBERKEY IS NULL", {},
                                       "[Error] Instances not deleted!");
}

}  // namespace zelk
