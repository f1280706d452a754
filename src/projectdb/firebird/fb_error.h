#pragma once
// The errors of the Firebird layer: a failure of the database layer, and a
// failure Firebird reported with its message text, error codes and SQL state.

#include "shared/exception.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zelk {

// A failure of the database layer (the class library's database error).
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
};

// A failure reported by Firebird.
class EFbError : public EDatabaseError {
public:
    EFbError(const std::string& message, std::vector<std::int64_t> codes, std::string sqlState);
    // The first error code of the status (the InterBase error code), 0 when none.
    std::int64_t ErrorCode() const { return FCodes.empty() ? 0 : FCodes.front(); }
    // Every error code of the status, outermost first.
    const std::vector<std::int64_t>& Codes() const { return FCodes; }
    bool HasCode(std::int64_t code) const;
    const std::string& SqlState() const { return FSqlState; }
    // The engine refused the statement for lack of a privilege.
    bool IsPermissionError() const;
    // A write met a row that another transaction changed: one that is
    // changing it now, or one that committed the change after the writing
    // transaction (of isolation "concurrency") began.
    bool IsUpdateConflict() const;

private:
    std::vector<std::int64_t> FCodes;
    std::string FSqlState;
};

}  // namespace zelk
