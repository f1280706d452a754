#pragma once
// The five texts of a member row (its net, structure, language
// definitions, declaration and implementation): read into a string list
// and written from one byte for byte, with the date of the structure or
// the compilation stamped where the text asks for it. Writers follow the
// commit policy of the session's lock mode.

#include "projectdb/stores/store_session.h"
#include "shared/string_list.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace zelk {

// The texts and dates of a member row, in the order of the columns GRAPHIC,
// STRUCTURE, LANGUAGEDEFINITIONS, DECLARATION, IMPLEMENTATION, DATECOMPILAT,
// DATESTRUCTURE, and no column.
enum TMemoInMember : std::uint8_t {
    mGraphic, mStructure, mLanguage, mDeclaration, mImplementation, mDateCompilat,
    mDateStructure, mNothing
};

// The column of a member row that holds the text (mGraphic to
// mImplementation); nullptr for a date or no column.
const char* MemberTextColumn(TMemoInMember text);

class TMemberTextStore {
public:
    explicit TMemberTextStore(IStoreSession& session) : FSession(session) {}
    TMemberTextStore(const TMemberTextStore&) = delete;
    TMemberTextStore& operator=(const TMemberTextStore&) = delete;

    // Read into the caller's list (left as it was when the member or its
    // text does not exist), written from it byte for byte. A write commits
    // only in lmUnlocked; a failed write (a member that does not exist, a
    // database error) undoes only itself, is reported and gives false.
    void GetBlobFromMemberTable(std::int32_t memberKey, const std::string& columnName,
                                TStringList& lines);
    bool SetBlobInMemberTable(std::int32_t memberKey, TMemoInMember column,
                              TMemoInMember dateColumn, const TStringList& lines);
    void GetStructurefile(std::int32_t memberKey, TStringList& lines);
    bool SetStructurefile(std::int32_t memberKey, const TStringList& lines);
    void GetGraphicfile(std::int32_t memberKey, TStringList& lines);
    bool SetGraphicfile(std::int32_t memberKey, const TStringList& lines);
    void GetDeclarationfile(std::int32_t memberKey, TStringList& lines);
    bool SetDeclarationfile(std::int32_t memberKey, const TStringList& lines);
    void GetImplementationfile(std::int32_t memberKey, TStringList& lines);
    bool SetImplementationfile(std::int32_t memberKey, const TStringList& lines);
    // IMPLEMENTATION and DECLARATION in one update of the row, stamped as
    // SetDeclarationfile stamps; both are written or neither. A failure is
    // reported under IMPLEMENTATION.
    bool SetCodefiles(std::int32_t memberKey, const TStringList& implementation,
                      const TStringList& declaration);
    void GetLanguagefile(std::int32_t memberKey, TStringList& lines);
    bool SetLanguageFile(std::int32_t memberKey, const TStringList& lines);

private:
    // The member's texts in one UPDATE of its row (the date column stamped
    // when it is mDateCompilat or mDateStructure), as SetBlobInMemberTable
    // writes one.
    bool WriteMemberTexts(std::int32_t memberKey,
                          std::initializer_list<std::pair<TMemoInMember, const TStringList*>> texts,
                          TMemoInMember dateColumn);

    IStoreSession& FSession;
};

}  // namespace zelk
