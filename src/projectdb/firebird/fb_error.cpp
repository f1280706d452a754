/*
 * Sorts Firebird failures into kinds by searching the whole code list, since the telling code may
 * stand behind a more general one. The SQL state is matched by its two-character class, so "28000"
 * counts.
 */
#include "projectdb/firebird/fb_error.h"

#include <ibase.h>

#include <algorithm>
#include <utility>

namespace zelk {

EFbError::EFbError(const std::string& message, std::vector<std::int64_t> codes,
                   std::string sqlState)
    : EDatabaseError(message), FCodes(std::move(codes)), FSqlState(std::move(sqlState)) {}

bool EFbError::HasCode(std::int64_t code) const {
    return std::find(FCodes.begin(), FCodes.end(), code) != FCodes.end();
}

bool EFbError::IsPermissionError() const {
    return FSqlState.starts_with("28") || HasCode(isc_no_priv) || HasCode(isc_dsql_grant_failed);
}

bool EFbError::IsUpdateConflict() const {
    return HasCode(isc_update_conflict) || HasCode(isc_lock_conflict);
}

}  // namespace zelk
