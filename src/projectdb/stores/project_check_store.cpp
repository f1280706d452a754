/*
 * Turns set-wide SQL statements into typed rows for the project check. Each method opens a work
 * query through the session, looks up its columns by name once, then copies every row into a
 * struct, so the results outlive the query. Values are bound by position, so wherever marks are
 * assembled from pieces, the parameters must be added in the order their "?" appear in the text.
 * UpDateCounterByResource is the one method that also writes, in the session's transaction.
 */
#include "projectdb/stores/project_check_store.h"

#include "projectdb/stores/member_store.h"
#include "projectdb/stores/row_reader.h"

namespace zelk {

namespace {

// Widens without loss, so that keys and the counter value are bound as 64-bit integers.
std::int64_t Key(std::int32_t value) { return value; }

// The marks of the list kinds a variable reader takes (every kind of list
// for ltNotSpecified), their values added to the parameters.
std::string ListKindMarks(TListType listType, TFbParams& params) {
    // A given kind yields one mark and one value; the caller puts the marks inside IN (...), so
    // the same SQL frame serves both cases.
    if (listType != ltNotSpecified) {
        params.emplace_back(std::string(strListType[listType]));
        return "?";
    }
    // The three values pushed here must match the three marks returned. Adding a kind to the loop
    // needs another "?" as well.
    for (const TListType kind : {ltOVar, ltPVar, ltVar})
        params.emplace_back(std::string(strListType[kind]));
    return "?, ?, ?";
}

}  // namespace

std::vector<TCheckedMember> TProjectCheckStore::GetAllMembersWithNames() {
    // The left joins keep members whose resource or configuration is absent: their joined names
    // read as empty texts and their ConfigurationKey as -1.
    const TWorkQueryPtr query = FSession.OpenWorkQuery(
        "SELECT m.MEMBER, m.MEMBERTYPE, r.NAME AS RESOURCENAME, c.NAME AS CONFIGURATIONNAME, "
        "m.SERIALNO, m.RESOURCEKEY, m.PARENTKEY, m.TYPEKEY, m.VERTICALPOS, r.CONFIGURATIONKEY "
        "FROM MEMBER m LEFT JOIN RESOURCE r ON r.SERIALNO = m.RESOURCEKEY "
        "LEFT JOIN CONFIGURATION c ON c.SERIALNO = r.CONFIGURATIONKEY ORDER BY m.SERIALNO");
    const TRowReader rows(*query);
    const int name = rows.Column("MEMBER"), type = rows.Column("MEMBERTYPE"),
              resourceName = rows.Column("RESOURCENAME"),
              configurationName = rows.Column("CONFIGURATIONNAME"), key = rows.Column("SERIALNO"),
              resource = rows.Column("RESOURCEKEY"), parent = rows.Column("PARENTKEY"),
              typeKey = rows.Column("TYPEKEY"), vertical = rows.Column("VERTICALPOS"),
              configuration = rows.Column("CONFIGURATIONKEY");
    std::vector<TCheckedMember> members;
    members.reserve(static_cast<std::size_t>(rows.Count()));
    for (int row = 0; row < rows.Count(); ++row) {
        TCheckedMember& member = members.emplace_back();
        member.Key = rows.Int(row, key);
        member.ResourceKey = rows.Int(row, resource);
        member.ConfigurationKey = rows.Int(row, configuration);
        member.ParentKey = rows.Int(row, parent);
        member.TypeKey = rows.Int(row, typeKey);
        // The usual default of -1 would place an empty position after a stored -5; INT_MIN stays
        // below every other value.
        member.VerticalPos = rows.Int(row, vertical, INT_MIN);
        member.Type = Str2MemberType(rows.Text(row, type));
        member.Name =
            MemberDisplayName(member.Type, rows.Text(row, name), rows.Text(row, resourceName),
                              rows.Text(row, configurationName));
    }
    return members;
}

std::vector<TBoundVariable> TProjectCheckStore::GetVarDataWithBindings(std::int32_t resourceKey,
                                                                       const TMemberTypes& types,
                                                                       TListType listType) {
    // The rows of VARIABLESBYMEMBERID for every member at once.
    TFbParams params = {Key(resourceKey)};
    // The calls run in mark order: the resource key is already first, the list kinds follow, the
    // member types come last. For ltVar the kind is parameter two and the types start at three;
    // swapping the calls would bind kinds as member types.
    const std::string kinds = ListKindMarks(listType, params);
    const std::string marks = TMemberStore::MemberTypeMarks(types, params);
    // Bindings are counted in a subquery, so a variable bound three times stays one row with 3 and
    // an unbound one stays with 0. The inner join to ACCESS drops variables without access row,
    // which GetVariablesWithoutAccess reads instead.
    const TWorkQueryPtr query = FSession.OpenWorkQuery(
        "SELECT m.SERIALNO AS MEMBERKEY, v.SERIALNO AS VARIABLESID, a.VARNAME, a.VARDATATYPE, "
        "v.VARSTORAGETYPE, (SELECT COUNT(*) FROM INSTANCES i "
        "WHERE i.ACTUALVARKEY = v.SERIALNO) AS BINDINGS "
        "FROM MEMBER m JOIN VARIABLES v ON v.MEMBERKEY = m.SERIALNO "
        "JOIN ACCESS a ON a.SERIALNO = v.ACCESSKEY "
        "WHERE m.RESOURCEKEY = ? AND v.KINDOF IN (" +
            kinds + ")" + (marks.empty() ? std::string() : " AND m.MEMBERTYPE IN (" + marks + ")") +
            " ORDER BY m.VERTICALPOS, m.SERIALNO, v.SERIALNO",
        params);
    const TRowReader rows(*query);
    const int member = rows.Column("MEMBERKEY"), key = rows.Column("VARIABLESID"),
              name = rows.Column("VARNAME"), dataType = rows.Column("VARDATATYPE"),
              usage = rows.Column("VARSTORAGETYPE"), bindings = rows.Column("BINDINGS");
    return rows.Rows([&](int row) {
        return TBoundVariable{rows.Int(row, member), rows.Int(row, key), rows.Text(row, name),
            Str2DataType(rows.Text(row, dataType)),
            str2StorageType(rows.Text(row, usage)), rows.Int(row, bindings, 0)};
    });
}

std::vector<TMemberName> TProjectCheckStore::GetMemberNamesByResourcKeyAndType(
    std::int32_t resourceKey, TMemberType type) {
    // Members sharing a VERTICALPOS are ordered by key, which keeps the result stable between
    // runs.
    const TWorkQueryPtr query = FSession.OpenWorkQuery(
        "SELECT SERIALNO, MEMBER, UPPER(MEMBER) AS UPPERNAME FROM MEMBER "
        "WHERE RESOURCEKEY = ? AND MEMBERTYPE = ? ORDER BY VERTICALPOS, SERIALNO",
        {Key(resourceKey), std::string(strMemberType[type])});
    const TRowReader rows(*query);
    const int key = rows.Column("SERIALNO"), name = rows.Column("MEMBER"),
              upper = rows.Column("UPPERNAME");
    return rows.Rows([&](int row) {
        return TMemberName{rows.Int(row, key), rows.Text(row, name), rows.Text(row, upper)};
    });
}

std::vector<TStructureFieldUsage> TProjectCheckStore::GetStructureFieldUsages() {
    // DISTINCT works on the pair of upper-case name and usage: "Motor.Run" and "MOTOR.RUN" with
    // one usage give one row, with two usages two rows. No order is requested, so callers cannot
    // rely on one.
    const TWorkQueryPtr query = FSession.OpenWorkQuery(
        "SELECT DISTINCT UPPER(a.VARNAME) AS FIELD, v.VARSTORAGETYPE "
        "FROM ACCESS a JOIN VARIABLES v ON v.ACCESSKEY = a.SERIALNO "
        "WHERE a.VARNAME CONTAINING '.'");
    const TRowReader rows(*query);
    const int field = rows.Column("FIELD"), usage = rows.Column("VARSTORAGETYPE");
    return rows.Rows([&](int row) {
        return TStructureFieldUsage{rows.Text(row, field), rows.Text(row, usage)};
    });
}

std::vector<TOrphanedVariable> TProjectCheckStore::GetVariablesWithoutAccess() {
    const TWorkQueryPtr query = FSession.OpenWorkQuery(
        "SELECT SERIALNO, MEMBERKEY, KINDOF, VARLISTCOMMENT, VARSTORAGETYPE, "
        "VARLISTINDICATOR FROM VARIABLES WHERE ACCESSKEY IS NULL "
        "ORDER BY MEMBERKEY, VARLISTINDICATOR, SERIALNO");
    const TRowReader rows(*query);
    const int key = rows.Column("SERIALNO"), member = rows.Column("MEMBERKEY"),
              kind = rows.Column("KINDOF"), comment = rows.Column("VARLISTCOMMENT"),
              usage = rows.Column("VARSTORAGETYPE"), index = rows.Column("VARLISTINDICATOR");
    // The list kind is converted to its enum while the usage stays the stored text; a NULL list
    // index becomes -1.
    return rows.Rows([&](int row) {
        return TOrphanedVariable{rows.Int(row, key), rows.Int(row, member),
            str2ListType(rows.Text(row, kind)), rows.Text(row, comment),
            rows.Text(row, usage), rows.Int(row, index)};
    });
}

std::vector<TCorrectedCounter> TProjectCheckStore::UpDateCounterByResource(
    std::int32_t resourceKey, std::int32_t newCounter) {
    // What UPDATEACCESSCOUNTER does member by member, for all at once.
    constexpr char uses[] =
        "FROM MEMBER m JOIN VARIABLES v ON v.MEMBERKEY = m.SERIALNO "
        "JOIN ACCESS a ON a.SERIALNO = v.ACCESSKEY "
        "WHERE m.RESOURCEKEY = ? AND a.ACCESSCOUNTER = 0";
    // This must run before the update, which changes the very counters the condition tests for 0.
    // The new value is bound first because its mark stands in the select list, ahead of the
    // resource key.
    const TWorkQueryPtr query = FSession.OpenWorkQuery(
        std::string("SELECT a.SERIALNO AS ACCESSKEY, a.VARNAME, m.SERIALNO AS MEMBERKEY, "
                    "CAST(? AS INTEGER) AS NEWVALUE ") +
            uses + " ORDER BY m.VERTICALPOS, m.SERIALNO, v.SERIALNO",
        {Key(newCounter), Key(resourceKey)});
    // Nothing found means nothing to write. EXISTS picks the same access rows as the joins above,
    // but touches each once: a variable used by three members is updated once and reported three
    // times. One shared with another resource changes for that resource too.
    if (query->RecordCount() > 0)
        FSession.Transaction().Execute(
            "UPDATE ACCESS a SET ACCESSCOUNTER = ? WHERE a.ACCESSCOUNTER = 0 AND EXISTS "
            "(SELECT 1 FROM VARIABLES v JOIN MEMBER m ON m.SERIALNO = v.MEMBERKEY "
            "WHERE v.ACCESSKEY = a.SERIALNO AND m.RESOURCEKEY = ?)",
            {Key(newCounter), Key(resourceKey)});
    // The rows were all fetched when the query was opened, so they still show what matched before
    // the update.
    const TRowReader rows(*query);
    const int access = rows.Column("ACCESSKEY"), name = rows.Column("VARNAME"),
              member = rows.Column("MEMBERKEY"), value = rows.Column("NEWVALUE");
    return rows.Rows([&](int row) {
        return TCorrectedCounter{rows.Int(row, access), rows.Text(row, name), rows.Int(row, member),
            rows.Int(row, value, 0)};
    });
}

std::vector<TMemberLanguage> TProjectCheckStore::GetLanguagefilesByType(const TMemberTypes& types) {
    TFbParams params;
    // Fills params too, and the choice below depends on it: with no parameters the WHERE is left
    // out, since an empty IN () is not valid SQL.
    const std::string marks = TMemberStore::MemberTypeMarks(types, params);
    // The members of some kinds are sorted by the value of their key, taken
    // through their index where the schema has one (see MembersOfTypes).
    const std::string where = params.empty()
                                  ? " ORDER BY SERIALNO"
                                  : " WHERE MEMBERTYPE IN (" + marks + ") ORDER BY SERIALNO + 0";
    const TWorkQueryPtr query = FSession.OpenWorkQuery(
        "SELECT SERIALNO, MEMBER, MEMBERTYPE, LANGUAGEDEFINITIONS FROM MEMBER" + where, params);
    const TRowReader rows(*query);
    const int key = rows.Column("SERIALNO"), name = rows.Column("MEMBER"),
              type = rows.Column("MEMBERTYPE"), definitions = rows.Column("LANGUAGEDEFINITIONS");
    return rows.Rows([&](int row) {
        return TMemberLanguage{rows.Int(row, key), rows.Text(row, name),
            Str2MemberType(rows.Text(row, type)), rows.Text(row, definitions)};
    });
}

}  // namespace zelk
