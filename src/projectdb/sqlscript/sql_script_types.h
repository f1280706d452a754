#pragma once
// What the SQL script executor takes and reports: the start values of a run,
// the kinds of its events, the values they carry, the statistics of its last
// statement, and its exception with the code of the step that failed.

#include "shared/exception.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <variant>

namespace zelk {

// What an executed statement was.
enum TSQLEvent : std::uint8_t {
    evntDrop, evntAlter, evntConnect, evntCreate, evntTransaction, evntUnk, evntDialect,
    evntRows, evntISQL
};

// The object it concerned.
enum TSQLSubEvent : std::uint8_t {
    seTable, seTrigger, seProcedure, seDomain, seFilter, seFunction, seException, seDatabase,
    seUnk, seView, seRole, seGenerator, seDialect1, seDialect2, seDialect3, seAutoDDL
};

// The interactive-SQL command a statement is.
enum TISQLAction : std::uint8_t {
    actInput, actOutput, actCount, actEcho, actList, actNames, actPlan, actStats, actTime,
    actUnk, actUnSup, actDialect, actAutoDDL
};

// The step of a run that failed.
enum TISQLExceptionCode : std::uint8_t {
    eeInitialization, eeInvDialect, eeFOpen, eeParse, eeCreate, eeConnect, eeStatement,
    eeCommit, eeRollback, eeDDL, eeDML, eeQuery, eeFree, eeUnsupt
};

// The error numbers a run fails with: a file that cannot be read, and every
// other failure.
inline constexpr int ISQLErrorFile = 61;
inline constexpr int ISQLErrorStatement = 48;

// The failure of a script run: its error number, the step that failed and
// what it concerned (the statement, the file or the database name).
class EISQLException : public Exception {
public:
    EISQLException(int errorCode, std::string data, TISQLExceptionCode code,
                   const std::string& message)
        : Exception(message), FErrorCode(errorCode), FExceptionCode(code),
          FExceptionData(std::move(data)) {}

    int ErrorCode() const { return FErrorCode; }
    TISQLExceptionCode ExceptionCode() const { return FExceptionCode; }
    const std::string& ExceptionData() const { return FExceptionData; }

private:
    int FErrorCode;
    TISQLExceptionCode FExceptionCode;
    std::string FExceptionData;
};

// The value an event carries: a database name, a number (rows, dialect) or
// a switch (AutoDDL; False after a commit or rollback).
using TISQLEventData = std::variant<std::monostate, std::string, std::int64_t, bool>;

// The start values of every run: its first statement terminator, its SQL
// dialect and its client character set (for CONNECT).
struct TAppSettings {
    std::string ISQLTerminator = ";";
    int DefaultDialect = 3;
    std::string CharacterSet = "ISO8859_1";

    void Reset() { *this = TAppSettings(); }
};

// Timing, memory and result of the last measured statement; kept from one
// statement and one run to the next.
struct TQueryStats {
    std::string Plan;
    std::string Statement;
    std::chrono::milliseconds PrepareTime{0};
    std::chrono::milliseconds ExecuteTime{0};
    // Records the last query fetched, or rows the last data change affected.
    std::int64_t Rows = 0;
    std::int64_t NumBuffers = 0;
    std::int64_t Reads = 0;
    std::int64_t Writes = 0;
    std::int64_t MaxMemory = 0;
    std::int64_t StartingMemory = 0;
    std::int64_t CurrentMemory = 0;
};

}  // namespace zelk
