// Instances and parameters: the formal parameters of a type member, the
// bindings of an instance's formal parameters to actual variables (INSTANCES
// rows), their faults for the project check, and writing and deleting them.

#include "projectdb/db_zelk_data.h"

#include "projectdb/instance_bindings_sql.h"
#include "shared/format.h"
#include "shared/user_interaction.h"

namespace zelk {

namespace {

// Widens a key to the 64-bit integer used in the parameter lists here, so that a braced list can
// mix keys with text without a cast at each place.
std::int64_t Key(std::int32_t value) { return value; }

// The kind is used directly as an index into the name table, so it must be an enumerator that the
// table covers.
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

TWorkQueryPtr TDBZelkData::GetFormalParameterFromMember(std::int32_t memberKey) {
    // ltNotSpecified as the list kind asks for the variables of every list kind. The statement has
    // no ORDER BY, so callers must not rely on the row order; the ordered variant below sorts but
    // leaves out ACCESSKEY.
    return OpenWorkQuery(std::string(FormalParameterColumns) +
                             ", ACCESSKEY FROM VARIABLESBYMEMBERID(?, ?)",
                         {Key(memberKey), std::string(strListType[ltNotSpecified])});
}

TWorkQueryPtr TDBZelkData::GetOrderedFormalParameterFromMember(std::int32_t memberKey) {
    // VARIABLESID breaks ties between equal names, which keeps the order the same from one call to
    // the next.
    return OpenWorkQuery(std::string(FormalParameterColumns) +
                             " FROM VARIABLESBYMEMBERID(?, ?) ORDER BY VARNAME, VARIABLESID",
                         {Key(memberKey), std::string(strListType[ltNotSpecified])});
}

TWorkQueryPtr TDBZelkData::GetParameterFromMember(std::int32_t memberKey, TAccessKind kind) {
    return OpenWorkQuery("SELECT * FROM FORMALTYPEPARAMS(?, ?)", {Key(memberKey), KindText(kind)});
}

TWorkQueryPtr TDBZelkData::GetParameterFromMemberOrderedByVarName(std::int32_t memberKey,
                                                                  TAccessKind kind) {
    // Reads the same rows as GetParameterFromMember. Only the order is added, with the variable's
    // key deciding between equal names.
    return OpenWorkQuery("SELECT * FROM FORMALTYPEPARAMS(?, ?) ORDER BY VARNAME, VARIABLESID",
                         {Key(memberKey), KindText(kind)});
}

TWorkQueryPtr TDBZelkData::GetAssignedActualToFormalParams(std::int32_t memberKey) {
    // The kind is fixed to formal variables, and the filter drops the parameters that have no
    // coupled variable yet. An empty result therefore means that nothing is assigned, not that the
    // member has no parameters.
    return OpenWorkQuery(
        "SELECT * FROM FORMALTYPEPARAMS(?, ?) WHERE COUPLEDVARIABLEID IS NOT NULL",
        {Key(memberKey), KindText(akFormalVariable)});
}

TWorkQueryPtr TDBZelkData::GetParameterFromStructType(std::int32_t memberKey,
                                                      std::int32_t parentKey) {
    // MSRINDEX decides the order of the fields; VARIABLESID makes it definite where two fields
    // share an index.
    return OpenWorkQuery(
        "SELECT * FROM STRUCTFIELDSASFORMALPARAM(?, ?, '') ORDER BY MSRINDEX, VARIABLESID",
        {Key(memberKey), Key(parentKey)});
}

TWorkQueryPtr TDBZelkData::ParameterExists(std::int32_t memberKey) {
    // The answer is a row set, not a flag: callers test the record count. Each row is one binding
    // of the member.
    return OpenWorkQuery("SELECT * FROM INSTANCESBYMEMBERID(?)", {Key(memberKey)});
}

TWorkQueryPtr TDBZelkData::ParameterExists(std::int32_t memberKey, std::int32_t formalKey) {
    // Narrows the member's bindings to one formal parameter. InsertInInstances reads
    // ACTUALMEMBERID from this result, so that column has to stay in it.
    return OpenWorkQuery("SELECT * FROM INSTANCESBYMEMBERID(?) WHERE FORMALVARID = ?",
                         {Key(memberKey), Key(formalKey)});
}

TWorkQueryPtr TDBZelkData::GetActualAndFormalVarData(std::int32_t memberKey) {
    // The quoted aliases are case-sensitive and contain spaces, so readers must spell them exactly
    // as here. GetActualAndFormalVarDataByResource uses the same names, and a change to one
    // belongs in both.
    return OpenWorkQuery(
        "SELECT ACTUALVARID AS \"Actual VariableID\", ACTUALVARNAME AS \"Actual Variable\", "
        "ACTUALVARSTORAGETYPE AS \"Usage\", ACTUALVARDATATYPE AS \"DataType\", "
        "ACTUALMEMBER AS \"Actual Member\", FORMALVARID AS \"Formal VariableID\", "
        "MEMBERTYPEID AS \"MemberTypeID\", FORMALVARNAME AS \"Formal Variable\", "
        "STORAGETYPE AS \"Formal Usage\", ACTUALMEMBERID AS \"local InstanceMemID\" "
        "FROM INSTANCESBYMEMBERID(?)",
        {Key(memberKey)});
}

// MEMBERKEY comes on top of the columns of GetActualAndFormalVarData so that the caller can split
// the result by member. The sort by position and then by member key keeps the rows of one member
// together even when two members share a position. The aliases im, i, av, aa, am, fv and fa must
// agree with those in InstanceBindingsJoin.
TWorkQueryPtr TDBZelkData::GetActualAndFormalVarDataByResource(std::int32_t resourceKey) {
    // The rows of INSTANCESBYMEMBERID for every member at once, through the
    // procedure's own join.
    return OpenWorkQuery(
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
}

// Gives one row for each type used by a member of the resource, leaving out members that are their
// own type. PARAMETERS counts rows, while FORMALS counts distinct names among inputs, outputs and
// in-outs. A type with two input rows named A and one address output B thus gets PARAMETERS 3 and
// FORMALS 1. Types without parameters still appear, with zeros.
TWorkQueryPtr TDBZelkData::GetFormalParameterCounts(std::int32_t resourceKey) {
    // The formal parameters as GetFormalParameterFromMember reads them:
    // the type's variables of every list kind that have an access row.
    constexpr char parameters[] =
        "FROM VARIABLES v JOIN ACCESS a ON a.SERIALNO = v.ACCESSKEY "
        "WHERE v.MEMBERKEY = t.SERIALNO AND v.KINDOF IN (?, ?, ?)";
    // The placeholders are filled by position, so this list must follow the statement text: values
    // 1 to 3 are the list kinds of the first count, 4 to 6 the same kinds for the second, 7 to 9
    // the usages and 10 the resource.
    TFbParams params;
    // Two rounds, because the parameters fragment with its three placeholders occurs twice in the
    // statement.
    for (int count = 0; count < 2; ++count)
        for (const TListType kind : {ltOVar, ltPVar, ltVar})
            params.emplace_back(std::string(strListType[kind]));
    // The usages restrict only the second count, whose extra condition stands after its copy of
    // the fragment.
    for (const TStorageType usage : {ioIn, ioOut, ioInAndOut})
        params.emplace_back(std::string(strStorageType[usage]));
    params.emplace_back(Key(resourceKey));
    return OpenWorkQuery(
        std::string("SELECT t.SERIALNO AS TYPEKEY, t.MEMBERTYPE, (SELECT COUNT(*) ") +
            parameters + ") AS PARAMETERS, (SELECT COUNT(DISTINCT a.VARNAME) " + parameters +
            " AND v.VARSTORAGETYPE IN (?, ?, ?)) AS FORMALS "
            "FROM (SELECT DISTINCT m.TYPEKEY FROM MEMBER m "
            "WHERE m.RESOURCEKEY = ? AND m.TYPEKEY <> m.SERIALNO) k "
            "JOIN MEMBER t ON t.SERIALNO = k.TYPEKEY ORDER BY t.SERIALNO",
        params);
}

TWorkQueryPtr TDBZelkData::GetInstancesByAccessID(std::int32_t accessKey) {
    return OpenWorkQuery("SELECT * FROM INSTANCESBYACCESSID(?)", {Key(accessKey)});
}

TWorkQueryPtr TDBZelkData::GetInstancesbyMemID_VarID(std::int32_t memberKey,
                                                     std::int32_t variablesKey) {
    return OpenWorkQuery("SELECT * FROM INSTANCESBYMEMIDVARID(?, ?)",
                         {Key(memberKey), Key(variablesKey)});
}

TWorkQueryPtr TDBZelkData::GetInstanceIDByVarKey(std::int32_t firstKey, std::int32_t secondKey,
                                                 TAccessKind kind) {
    // The kind decides what the first key means: for a formal variable it is the actual source,
    // for an actual variable it is the member that holds the binding.
    if (kind == akFormalVariable)
        return OpenWorkQuery("SELECT * FROM INSTANCES WHERE ACTUALSOURCEKEY = ? AND "
                             "FORMALVARKEY = ? ORDER BY SERIALNO",
                             {Key(firstKey), Key(secondKey)});
    if (kind == akActualVariable)
        return OpenWorkQuery(
            "SELECT * FROM INSTANCES WHERE MEMBERKEY = ? AND ACTUALVARKEY = ? ORDER BY SERIALNO",
            {Key(firstKey), Key(secondKey)});
    // Any other kind gives a null pointer instead of an empty result, so a caller that passes a
    // variable kind must test for it.
    return nullptr;
}

TWorkQueryPtr TDBZelkData::GetInstancefailures() {
    // Finds formal parameters bound more than once in the same member. Every row of such a group
    // is returned, not just the surplus: if bindings 5 and 9 both join member 3 to formal 7, both
    // come out. Rows with a null member or formal key do not match each other, as SQL equality is
    // not true for nulls.
    return OpenWorkQuery(
        "SELECT i.MEMBERKEY, i.FORMALVARKEY, i.SERIALNO FROM INSTANCES i "
        "WHERE EXISTS (SELECT 1 FROM INSTANCES j WHERE j.MEMBERKEY = i.MEMBERKEY "
        "AND j.FORMALVARKEY = i.FORMALVARKEY AND j.SERIALNO <> i.SERIALNO) "
        "ORDER BY i.MEMBERKEY, i.SERIALNO");
}

TWorkQueryPtr TDBZelkData::GetDoubleAddressOutPutAsView() {
    // The subquery collects the names with more than one binding as address output, counting
    // bindings and not variables, so one variable bound twice qualifies. The outer query then
    // lists every binding under such a name, whatever its usage. DECLARATION is the member that
    // owns the variable and IMPLEMENTATION the one that holds the binding; the outer joins keep
    // rows where either is absent. The search covers all resources.
    return OpenWorkQuery(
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
}

// --- Single values -------------------------------------------------------------------

std::int32_t TDBZelkData::GetInstanceIDByFormalVarKey(std::int32_t firstKey,
                                                      std::int32_t secondKey, TAccessKind kind) {
    // A column name cannot be a statement parameter, so it is picked from two fixed literals and
    // only the keys are bound. Unlike GetInstanceIDByVarKey, the first key is the actual source
    // for both kinds.
    const char* column = kind == akFormalVariable   ? "FORMALVARKEY"
                         : kind == akActualVariable ? "ACTUALVARKEY"
                                                    : nullptr;
    if (column == nullptr)
        return -1;
    // The sort makes FIRST 1 pick the binding with the lowest key when several match.
    return FirstKey(std::string("SELECT FIRST 1 SERIALNO FROM INSTANCES WHERE ACTUALSOURCEKEY = ? "
                                "AND ") +
                        column + " = ? ORDER BY SERIALNO",
                    {Key(firstKey), Key(secondKey)});
}

bool TDBZelkData::ActualVariableExistsInInstances(std::int32_t variablesKey) {
    // Only the presence of a row matters, so the query stops at the first one.
    return FirstValue("SELECT FIRST 1 SERIALNO FROM INSTANCES WHERE ACTUALVARKEY = ?",
                      {Key(variablesKey)})
        .has_value();
}

// Compares the number of distinct address output names in use with the number of their bindings to
// formal outputs. With A and B bound once each, 2 equals 2 and the result is false; with A alone
// bound twice, 1 differs from 2 and the result is true.
bool TDBZelkData::GetDoubleAddressOutput(std::int32_t resourceKey) {
    // The order matches the placeholders of BoundAddressOutputs: usage first, then resource.
    const TFbParams params = {std::string(strStorageType[ioAddrOut]), Key(resourceKey)};
    // The address outputs bound at all, and their bindings to formal outputs.
    const std::int32_t outputs =
        FirstKey(std::string("SELECT COUNT(DISTINCT a.VARNAME) ") + BoundAddressOutputs, params);
    // The second query appends its EXISTS condition after the shared text, so its extra value goes
    // at the end of a copy.
    TFbParams boundParams = params;
    boundParams.emplace_back(std::string(strStorageType[ioOut]));
    const std::int32_t bindings =
        FirstKey(std::string("SELECT COUNT(*) ") + BoundAddressOutputs +
                     " AND EXISTS (SELECT 1 FROM VARIABLES f WHERE f.SERIALNO = i.FORMALVARKEY "
                     "AND f.VARSTORAGETYPE = ?)",
                 boundParams);
    return outputs != bindings;
}

// --- Writing ---------------------------------------------------------------------------

std::int32_t TDBZelkData::InsertInInstances(std::int32_t memberKey, std::int32_t actualKey,
                                            std::int32_t actualSourceKey, std::int32_t formalKey,
                                            std::int32_t actualMemberKey) {
    TBusyCursor busy;
    try {
        // The lookup goes by member and formal parameter only; the actual variable plays no part
        // in deciding whether a binding exists.
        TWorkQueryPtr bindings = ParameterExists(memberKey, formalKey);
        if (bindings->RecordCount() == 1) {
            // Bound once already: only a new actual member is written.
            if (actualMemberKey >= 1 &&
                actualMemberKey != bindings->AsInteger(0, "ACTUALMEMBERID")) {
                // An actual member below 1 or equal to the stored one needs no write. Otherwise
                // the update runs under a savepoint that is released only once the statement has
                // succeeded, and the commit comes after that.
                TFbTransaction& transaction = Transaction();
                TSavepoint savepoint(transaction);
                // UpdateInstances takes its keys in another order than this method. All are plain
                // integers, so the compiler does not notice a swap.
                UpdateInstances(actualSourceKey, actualKey, formalKey, memberKey, actualMemberKey);
                savepoint.Release();
                CommitUnlessUser();
            }
            // -1 says that no new row was made. It is returned here even after a successful
            // update, so callers cannot read it as a failure by itself.
            return -1;
        }
    } catch (const EDatabaseError&) {
        // Reached when the lookup or the update fails. The insert is then not attempted, and the
        // transaction is restarted before returning.
        DoOnStatusInformation(flError, "[Error] Instance not integrated!");
        RestartTransaction();
        return -1;
    }
    // Stands outside the try block: the insert's outcome and its error message are left to
    // InsertedKey, which runs the lambda.
    return InsertedKey(
        [&] {
            return WriteInSavepoint("EXECUTE PROCEDURE INSINSTANCES(?, ?, ?, ?, ?)",
                                    {Key(memberKey), Key(actualKey), Key(actualSourceKey),
                                     Key(formalKey), Key(actualMemberKey)},
                                    true);
        },
        "[Error] Instance not integrated!");
}

void TDBZelkData::UpdateInstances(std::int32_t actualSourceKey, std::int32_t actualKey,
                                  std::int32_t formalKey, std::int32_t memberKey,
                                  std::int32_t actualMemberKey) {
    // All four keys must match, so a binding with another actual variable or source keeps its
    // member. There is no savepoint or commit here; the caller provides both, as InsertInInstances
    // does.
    Transaction().Execute("UPDATE INSTANCES SET ACTUALMEMBERID = ? WHERE ACTUALSOURCEKEY = ? "
                          "AND ACTUALVARKEY = ? AND FORMALVARKEY = ? AND MEMBERKEY = ?",
                          {Key(actualMemberKey), Key(actualSourceKey), Key(actualKey),
                           Key(formalKey), Key(memberKey)});
}

bool TDBZelkData::DeleteInstancesByVarID(std::int32_t variablesKey) {
    // The lookup serves only to name the variable in the warning. If it does not find exactly one
    // row, the warning is left out and the deletion goes ahead all the same.
    if (TWorkQueryPtr access = GetAccessVar(variablesKey); access && access->RecordCount() == 1)
        DoOnStatusInformation(flWarning, Format("[Warning] Trying to delete all references of %s!",
                                                access->FieldByName(0, "VARNAME")));
    // The variable may stand on either side of a binding, so the same key is bound twice.
    return WriteWithSavepoint("DELETE FROM INSTANCES WHERE ACTUALVARKEY = ? OR FORMALVARKEY = ?",
                              {Key(variablesKey), Key(variablesKey)},
                              "[Error] Instances not deleted!");
}

// Rows without a formal variable need a statement of their own, because comparing a null column
// with = is never true and a bound -1 would not find them.
bool TDBZelkData::DeleteInstancesByformalVarID(std::int32_t formalKey) {
    // -1 stands for no formal variable.
    if (formalKey == -1)
        return WriteWithSavepoint("DELETE FROM INSTANCES WHERE FORMALVARKEY IS NULL", {},
                                  "[Error] Instances not deleted!");
    return WriteWithSavepoint("DELETE FROM INSTANCES WHERE FORMALVARKEY = ?", {Key(formalKey)},
                              "[Error] Instances not deleted!");
}

bool TDBZelkData::DeleteInstancesByAccKey_isNull() {
    // The test is on the actual variable's key, not on an access key. It clears such rows from the
    // whole table, whichever member they belong to.
    return WriteWithSavepoint("DELETE FROM INSTANCES WHERE ACTUALVARKEY IS NULL", {},
                              "[Error] Instances not deleted!");
}

bool TDBZelkData::DeleteInstancesByMemberID_isNULL() {
    // Removes bindings that belong to no member. The deletions by variable key can also reach such
    // rows, but only for the variable they are given.
    return WriteWithSavepoint("DELETE FROM INSTANCES WHERE MEMBERKEY IS NULL", {},
                              "[Error] Instances not deleted!");
}

}  // namespace zelk
