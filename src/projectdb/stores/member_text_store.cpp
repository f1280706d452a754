// The texts of a member row, read and written by the commit policy of the
// session's lock mode.

#include "projectdb/stores/member_text_store.h"

#include "shared/format.h"

#include <algorithm>
#include <array>

namespace zelk {

namespace {

// The member columns of TMemoInMember, in its order; mNothing has none.
constexpr std::array<const char*, mNothing + 1> MemoColumns = {
    "GRAPHIC",        "STRUCTURE",    "LANGUAGEDEFINITIONS", "DECLARATION",
    "IMPLEMENTATION", "DATECOMPILAT", "DATESTRUCTURE",       ""};

// Relies on the order of TMemoInMember: the five texts, mGraphic to mImplementation, come before
// the dates and mNothing. A text added after mImplementation would be refused here.
bool IsTextColumn(TMemoInMember column) { return column <= mImplementation; }

std::int64_t Key(std::int32_t value) { return value; }

}  // namespace

const char* MemberTextColumn(TMemoInMember text) {
    // The test comes before the lookup because the table also names date columns: mDateCompilat
    // gives nullptr, not DATECOMPILAT.
    return IsTextColumn(text) ? MemoColumns[text] : nullptr;
}

// Unlike the writers, which report and return false, this reader throws for a bad column name and
// lets database errors through.
void TMemberTextStore::GetBlobFromMemberTable(std::int32_t memberKey,
                                              const std::string& columnName, TStringList& lines) {
    // The column is one of the member's texts, never a name from outside.
    const std::string column = UpperCase(Trim(columnName));
    // A column name cannot be bound as a parameter and is joined into the SQL below, so only the
    // first five table entries pass. " graphic" is accepted as GRAPHIC, while DATECOMPILAT is
    // refused.
    if (std::none_of(MemoColumns.begin(), MemoColumns.begin() + mImplementation + 1,
                     [&](const char* text) { return column == text; }))
        throw EDatabaseError(Format("\"%s\" is no text of a member", columnName));
    TWorkQueryPtr query = FSession.OpenWorkQuery(
        "SELECT " + column + " FROM MEMBER WHERE SERIALNO = ?", {Key(memberKey)});
    // A missing row or a NULL leaves the list alone, whereas a stored empty text does replace its
    // content.
    if (query->RecordCount() > 0 && !query->IsNull(0, column))
        lines.SetText(query->FieldByName(0, column));
    // Reached only after the text has been copied into the list; an exception above skips it.
    FSession.RestartTransaction();
}

bool TMemberTextStore::SetBlobInMemberTable(std::int32_t memberKey, TMemoInMember column,
                                            TMemoInMember dateColumn,
                                            const TStringList& lines) {
    // Closed before the column is checked, so Q_MEMBER ends up closed even when the write is
    // refused.
    FSession.Q_MEMBER().Close();
    if (!IsTextColumn(column)) {
        FSession.DoOnStatusInformation(
            flError, Format("[Error] %s is no text of a member!", MemoColumns.at(column)));
        return false;
    }
    return WriteMemberTexts(memberKey, {{column, &lines}}, dateColumn);
}

bool TMemberTextStore::SetCodefiles(std::int32_t memberKey, const TStringList& implementation,
                                    const TStringList& declaration) {
    FSession.Q_MEMBER().Close();
    // IMPLEMENTATION stands first because a failure report names the first entry.
    return WriteMemberTexts(memberKey,
                            {{mImplementation, &implementation}, {mDeclaration, &declaration}},
                            mDateCompilat);
}

// Needs at least one text, for the SET list and for the failure report. SetCodefiles yields
// "UPDATE MEMBER SET IMPLEMENTATION = ?, DECLARATION = ?, DATECOMPILAT = CURRENT_TIMESTAMP WHERE
// SERIALNO = ? RETURNING SERIALNO" with three parameters: both texts, then the key.
bool TMemberTextStore::WriteMemberTexts(
    std::int32_t memberKey,
    std::initializer_list<std::pair<TMemoInMember, const TStringList*>> texts,
    TMemoInMember dateColumn) {
    // One statement, so one new version of the row however many texts.
    std::string sql = "UPDATE MEMBER SET ";
    TFbParams params;
    for (const auto& [column, lines] : texts) {
        if (!params.empty()) sql += ", ";
        sql += std::string(MemoColumns[column]) + " = ?";
        // Parameters are bound by position, so each text is appended together with its mark and
        // the key follows last.
        params.emplace_back(lines->Text());
    }
    // The server supplies the time, so the stamp adds no parameter; any other dateColumn adds
    // nothing.
    if (dateColumn == mDateCompilat || dateColumn == mDateStructure)
        sql += std::string(", ") + MemoColumns[dateColumn] + " = CURRENT_TIMESTAMP";
    // An UPDATE that matches no row is no SQL error; the returned key is what tells a stored text
    // from a missing member.
    sql += " WHERE SERIALNO = ? RETURNING SERIALNO";
    params.emplace_back(Key(memberKey));
    try {
        TFbTransaction& transaction = FSession.Transaction();
        // Scoped to the try block, so an exception destroys it before the handler reports.
        TSavepoint savepoint(transaction);
        const TFbRow row = FSession.Statement(sql)->Execute(params);
        if (row.empty() || row.front().empty())
            throw EDatabaseError(Format("No member %d", memberKey));
        savepoint.Release();
        FSession.CommitWhenUnlocked();
        return true;
    } catch (const EDatabaseError& e) {
        // Only this write was undone; other pending work stays. The report
        // names the first text.
        const std::string changed = FSession.ChangedByAnotherUser(e, memberKey);
        // With no text from ChangedByAnotherUser the general message is used, such as "[Error]
        // IMPLEMENTATION of member 12 not stored!" for SetCodefiles on member 12.
        FSession.DoOnStatusInformation(
            flError, changed.empty() ? Format("[Error] %s of member %d not stored!",
                                              MemoColumns[texts.begin()->first], memberKey)
                                     : "[Error] " + changed);
        FSession.RestartTransaction();
        return false;
    }
}

void TMemberTextStore::GetStructurefile(std::int32_t memberKey, TStringList& lines) {
    GetBlobFromMemberTable(memberKey, MemoColumns[mStructure], lines);
}

bool TMemberTextStore::SetStructurefile(std::int32_t memberKey, const TStringList& lines) {
    return SetBlobInMemberTable(memberKey, mStructure, mDateStructure, lines);
}

void TMemberTextStore::GetGraphicfile(std::int32_t memberKey, TStringList& lines) {
    GetBlobFromMemberTable(memberKey, MemoColumns[mGraphic], lines);
}

bool TMemberTextStore::SetGraphicfile(std::int32_t memberKey, const TStringList& lines) {
    return SetBlobInMemberTable(memberKey, mGraphic, mNothing, lines);
}

void TMemberTextStore::GetDeclarationfile(std::int32_t memberKey, TStringList& lines) {
    GetBlobFromMemberTable(memberKey, MemoColumns[mDeclaration], lines);
}

bool TMemberTextStore::SetDeclarationfile(std::int32_t memberKey, const TStringList& lines) {
    return SetBlobInMemberTable(memberKey, mDeclaration, mDateCompilat, lines);
}

void TMemberTextStore::GetImplementationfile(std::int32_t memberKey, TStringList& lines) {
    GetBlobFromMemberTable(memberKey, MemoColumns[mImplementation], lines);
}

// Leaves DATECOMPILAT unchanged; SetDeclarationfile and SetCodefiles are the ones that stamp it.
bool TMemberTextStore::SetImplementationfile(std::int32_t memberKey, const TStringList& lines) {
    return SetBlobInMemberTable(memberKey, mImplementation, mNothing, lines);
}

void TMemberTextStore::GetLanguagefile(std::int32_t memberKey, TStringList& lines) {
    GetBlobFromMemberTable(memberKey, MemoColumns[mLanguage], lines);
}

bool TMemberTextStore::SetLanguageFile(std::int32_t memberKey, const TStringList& lines) {
    return SetBlobInMemberTable(memberKey, mLanguage, mNothing, lines);
}

}  // namespace zelk
