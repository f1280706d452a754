// The readers of the project check over the access variables and their
// uses: each reads in one statement what the check needs of a resource or
// of the whole project.

#include "projectdb/db_zelk_data.h"

namespace zelk {

namespace {

std::int64_t Key(std::int32_t value) { return value; }

std::string ListText(TListType listType) { return strListType[listType]; }

// The marks of the list kinds a variable reader takes (every kind of list
// for ltNotSpecified), their values added to the parameters.
std::string ListKindMarks(TListType listType, TFbParams& params) {
    if (listType != ltNotSpecified) {
        params.emplace_back(ListText(listType));
        return "?";
    }
    for (const TListType kind : {ltOVar, ltPVar, ltVar})
        params.emplace_back(ListText(kind));
    return "?, ?, ?";
}

}  // namespace

TWorkQueryPtr TDBZelkData::GetVarDataWithBindings(std::int32_t resourceKey,
                                                  const TMemberTypes& types,
                                                  TListType listType) {
    // The rows of VARIABLESBYMEMBERID for every member at once.
    TFbParams params = {Key(resourceKey)};
    const std::string kinds = ListKindMarks(listType, params);
    const std::string marks = MemberTypeMarks(types, params);
    return OpenWorkQuery(
        "SELECT m.SERIALNO AS MEMBERKEY, v.SERIALNO AS VARIABLESID, a.VARNAME, a.VARDATATYPE, "
        "v.VARSTORAGETYPE, (SELECT COUNT(*) FROM INSTANCES i "
        "WHERE i.ACTUALVARKEY = v.SERIALNO) AS BINDINGS "
        "FROM MEMBER m JOIN VARIABLES v ON v.MEMBERKEY = m.SERIALNO "
        "JOIN ACCESS a ON a.SERIALNO = v.ACCESSKEY "
        "WHERE m.RESOURCEKEY = ? AND v.KINDOF IN (" + kinds + ")" +
            (marks.empty() ? std::string() : " AND m.MEMBERTYPE IN (" + marks + ")") +
            " ORDER BY m.VERTICALPOS, m.SERIALNO, v.SERIALNO",
        params);
}

TWorkQueryPtr TDBZelkData::GetStructureFieldUsages() {
    return OpenWorkQuery("SELECT DISTINCT UPPER(a.VARNAME) AS FIELD, v.VARSTORAGETYPE "
                         "FROM ACCESS a JOIN VARIABLES v ON v.ACCESSKEY = a.SERIALNO "
                         "WHERE a.VARNAME CONTAINING '.'");
}

TWorkQueryPtr TDBZelkData::GetVariablesWithoutAccess() {
    return OpenWorkQuery("SELECT SERIALNO, MEMBERKEY, KINDOF, VARLISTCOMMENT, VARSTORAGETYPE, "
                         "VARLISTINDICATOR FROM VARIABLES WHERE ACCESSKEY IS NULL "
                         "ORDER BY MEMBERKEY, VARLISTINDICATOR, SERIALNO");
}

TWorkQueryPtr TDBZelkData::UpDateCounterByResource(std::int32_t resourceKey,
                                                   std::int32_t newCounter) {
    // What UPDATEACCESSCOUNTER does member by member, for all at once.
    constexpr char uses[] = "FROM MEMBER m JOIN VARIABLES v ON v.MEMBERKEY = m.SERIALNO "
                            "JOIN ACCESS a ON a.SERIALNO = v.ACCESSKEY "
                            "WHERE m.RESOURCEKEY = ? AND a.ACCESSCOUNTER = 0";
    TWorkQueryPtr corrected = OpenWorkQuery(
        std::string("SELECT a.SERIALNO AS ACCESSKEY, a.VARNAME, m.SERIALNO AS MEMBERKEY, "
                    "CAST(? AS INTEGER) AS NEWVALUE ") +
            uses + " ORDER BY m.VERTICALPOS, m.SERIALNO, v.SERIALNO",
        {Key(newCounter), Key(resourceKey)});
    if (corrected->RecordCount() > 0)
        Transaction().Execute(
            "UPDATE ACCESS a SET ACCESSCOUNTER = ? WHERE a.ACCESSCOUNTER = 0 AND EXISTS "
            "(SELECT 1 FROM VARIABLES v JOIN MEMBER m ON m.SERIALNO = v.MEMBERKEY "
            "WHERE v.ACCESSKEY = a.SERIALNO AND m.RESOURCEKEY = ?)",
            {Key(newCounter), Key(resourceKey)});
    return corrected;
}

}  // namespace zelk
