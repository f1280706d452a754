#pragma once
// Thin RAII layer over the Firebird client's object interface: one database
// attachment, transactions on it, and statements with bound parameters.
//
// A database name that is a local file path opens the database embedded in
// this process (no server); "host:path" reaches a server. Texts travel as
// bytes of the connection character set (ISO8859_1 by default). Statements
// are prepared in SQL dialect 3. Every Firebird failure is raised as
// EFbError with Firebird's message text and error codes.

#include "projectdb/firebird/fb_error.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Firebird {
class IAttachment;
class ITransaction;
class IStatement;
class IMessageMetadata;
}  // namespace Firebird

namespace zelk {

// Providers of the Firebird client: the engine in this process (local
// databases), or a server.
inline constexpr char EmbeddedProvider[] = "Engine12";
inline constexpr char ServerProvider[] = "Remote";

// True when the client can load the embedded engine that local databases
// need, as its configuration (the FIREBIRD root's firebird.conf and
// plugins.conf) names it; the engine stays loaded.
bool EmbeddedEngineInstalled();

// Login settings of a connection.
struct TFbConnectParams {
    std::string UserName = "SYSDBA";
    // Empty: no password is sent (an embedded database needs none).
    std::string Password;
    // Empty: no role.
    std::string RoleName;
    // Character set of the connection: the bytes that texts carry.
    std::string CharacterSet = "ISO8859_1";
    // Providers the client may use for this attachment, as its "Providers"
    // setting ("Engine12": embedded only, "Remote": a server only). Empty:
    // the client's configured providers.
    std::string Providers;
    // SQL dialect of the client: the attachment's and every statement's.
    int SQLDialect = 3;
    // Page buffers of the attachment's cache; 0: the database's own setting.
    int NumBuffers = 0;
};

// Counters of an attachment, as the engine reports them: its memory in
// bytes, its page buffers, and the pages it read and wrote.
struct TFbDatabaseInfo {
    std::int64_t CurrentMemory = 0;
    std::int64_t MaxMemory = 0;
    std::int64_t NumBuffers = 0;
    std::int64_t Reads = 0;
    std::int64_t Writes = 0;
};

// What a prepared statement does, as the engine classifies it.
enum TFbStatementType : std::uint8_t {
    fstUnknown, fstSelect, fstInsert, fstUpdate, fstDelete, fstDDL, fstGetSegment,
    fstPutSegment, fstExecProcedure, fstStartTransaction, fstCommit, fstRollback,
    fstSelectForUpdate, fstSetGenerator, fstSavepoint
};

// Access of a transaction. A read-only transaction costs nearly nothing to
// start and commit: the one to prepare statements in. The latest read-only
// one (isolation "read committed" without record versions) reads what was
// last committed and refuses at once a row that another transaction is
// changing: it tells whether someone holds a row now.
enum TFbTransactionAccess : std::uint8_t { ftaReadWrite, ftaReadOnly, ftaLatestReadOnly };

// A bound parameter value: NULL, a text or an integer. A text bound to a
// BLOB parameter is written as a blob.
using TFbValue = std::variant<std::monostate, std::string, std::int64_t>;
using TFbParams = std::vector<TFbValue>;
// One result row, every column as text; NULL gives the empty text and a blob
// column gives the blob's bytes.
using TFbRow = std::vector<std::string>;
// One result row that keeps NULL apart from the empty text: a column without
// a value is std::nullopt.
using TFbNullableRow = std::vector<std::optional<std::string>>;

// Type of a statement parameter or result column.
enum TFbFieldType : std::uint8_t {
    fftUnknown, fftSmallint, fftInteger, fftBigint, fftFloat, fftDouble, fftChar, fftVarchar,
    fftTextBlob, fftBlob, fftDate, fftTime, fftTimestamp, fftBoolean
};

// One parameter or column of a prepared statement as the engine declared it.
struct TFbField {
    std::string Name;      // column or output name; empty for a parameter
    TFbFieldType Type = fftUnknown;
    unsigned Length = 0;   // bytes (for texts: of the declared character set)
    int Scale = 0;
    bool Nullable = true;

    bool operator==(const TFbField&) const = default;
};

namespace detail {
struct TFbAttachmentRelease {
    void operator()(Firebird::IAttachment* attachment) const noexcept;
};
struct TFbTransactionRelease {
    void operator()(Firebird::ITransaction* transaction) const noexcept;
};
struct TFbStatementRelease {
    void operator()(Firebird::IStatement* statement) const noexcept;
};
struct TFbMetadataRelease {
    void operator()(Firebird::IMessageMetadata* metadata) const noexcept;
};
}  // namespace detail

class TFbTransaction;

// One attachment to a database; detached when destroyed.
class TFbDatabase {
public:
    explicit TFbDatabase(TFbConnectParams params = {});
    ~TFbDatabase();
    TFbDatabase(const TFbDatabase&) = delete;
    TFbDatabase& operator=(const TFbDatabase&) = delete;

    // Creates the database file in SQL dialect 3 and stays attached to it.
    void CreateDatabase(const std::string& path, const std::string& charset = "ISO8859_1",
                        int pageSize = 4096);
    // Creates the database file by a CREATE DATABASE statement whose clauses
    // after the file name (USER, PASSWORD, PAGE_SIZE, DEFAULT CHARACTER SET
    // ...) are given, in the client's SQL dialect, and stays attached to it.
    void ExecuteCreateDatabase(const std::string& path, const std::string& clauses);
    void Attach(const std::string& path);
    void Detach();
    // Removes the attached database's file; afterwards nothing is attached.
    void Drop();
    bool Connected() const { return FAttachment != nullptr; }
    // Tells attachments apart: a number of its own for every attach or
    // create in the process, 0 while nothing is attached.
    std::uint64_t AttachmentSerial() const { return FAttachment ? FAttachmentSerial : 0; }
    // The file (or "host:path") last attached or created.
    const std::string& DatabaseName() const { return FDatabaseName; }
    const TFbConnectParams& Params() const { return FParams; }
    // Login settings of the next attach or create.
    void SetParams(TFbConnectParams params) { FParams = std::move(params); }
    // The client's SQL dialect: 1 to 3, and while attached not above the
    // database's own; EDatabaseError for any other.
    void SetSQLDialect(int dialect);
    int SQLDialect() const { return FParams.SQLDialect; }
    // The attachment's counters.
    TFbDatabaseInfo Info() const;

    // Runs one statement without parameters (DDL) in a transaction of its
    // own and commits it.
    void ExecuteImmediate(const std::string& sql);

    // The client's attachment, for the other classes of this layer (events,
    // statements); raises EDatabaseError when nothing is attached.
    Firebird::IAttachment* Attachment() const;

private:
    TFbConnectParams FParams;
    std::string FDatabaseName;
    std::unique_ptr<Firebird::IAttachment, detail::TFbAttachmentRelease> FAttachment;
    std::uint64_t FAttachmentSerial = 0;
    // Gives the attachment just made its serial.
    void NumberAttachment();
};

// A transaction on an attached database, isolation "concurrency" with lock
// resolution "nowait": a write that meets another transaction's uncommitted
// change fails at once with a lock conflict, and so does a write of a row
// that another transaction changed and committed after this one started (an
// update conflict). Rolled back when destroyed while still active. The
// database must outlive it.
class TFbTransaction {
public:
    // Starts the transaction.
    explicit TFbTransaction(TFbDatabase& database, TFbTransactionAccess access = ftaReadWrite);
    ~TFbTransaction();
    TFbTransaction(const TFbTransaction&) = delete;
    TFbTransaction& operator=(const TFbTransaction&) = delete;

    // Starts it again after a commit or rollback; an error while active.
    void Start();
    void Commit();
    // Commits and keeps the transaction context open.
    void CommitRetaining();
    void Rollback();
    bool Active() const { return FTransaction != nullptr; }
    // True once a statement that may change data ran in it since it started
    // or was last committed or rolled back: any statement but a query. A
    // query of a procedure that writes is marked by its caller.
    bool Changed() const { return FChanged; }
    void MarkChanged() { FChanged = true; }

    // Savepoints inside the transaction; the name must be a plain identifier.
    void Savepoint(const std::string& name);
    void ReleaseSavepoint(const std::string& name);
    void RollbackToSavepoint(const std::string& name);

    // Runs one statement without parameters (DDL).
    void ExecuteImmediate(const std::string& sql);
    // Runs a statement with its "?" parameters bound in order; gives its
    // output values (EXECUTE PROCEDURE, RETURNING), an empty row when it has
    // none.
    TFbRow Execute(const std::string& sql, const TFbParams& params = {});
    // Runs a query with its "?" parameters bound in order; every row.
    std::vector<TFbRow> Query(const std::string& sql, const TFbParams& params = {});
    // The same, NULL kept apart.
    std::vector<TFbNullableRow> QueryNullable(const std::string& sql,
                                              const TFbParams& params = {});

    TFbDatabase& Database() const { return FDatabase; }
    // The client's transaction, for the other classes of this layer; raises
    // EDatabaseError when it is not active.
    Firebird::ITransaction* Transaction() const;

private:
    TFbDatabase& FDatabase;
    TFbTransactionAccess FAccess;
    bool FChanged = false;
    // The open savepoints by name, each with Changed as it was when it was
    // set, which a rollback to it gives back.
    std::vector<std::pair<std::string, bool>> FSavepoints;
    std::unique_ptr<Firebird::ITransaction, detail::TFbTransactionRelease> FTransaction;
};

// A statement prepared once in a transaction and run any number of times with
// new parameter values, also after the transaction was committed and started
// again. Transaction and database must outlive it.
class TFbStatement {
public:
    TFbStatement(TFbTransaction& transaction, const std::string& sql);
    ~TFbStatement();
    TFbStatement(const TFbStatement&) = delete;
    TFbStatement& operator=(const TFbStatement&) = delete;

    // The parameters and result columns as the engine declared them.
    const std::vector<TFbField>& Params() const { return FParams; }
    const std::vector<TFbField>& Columns() const { return FColumns; }
    TFbStatementType Type() const;
    // The engine's plan; empty when the statement has none.
    std::string Plan() const;

    // Runs the statement without parameters in the transaction (any of the
    // same database) and keeps no result: a query's cursor is opened and
    // fetched to its end, so that a selectable procedure does all its work
    // and a row that fails is raised. Gives the rows it inserted, updated or
    // deleted, for a query the rows it fetched.
    std::int64_t Run(TFbTransaction& transaction);

    // See TFbTransaction::Execute and Query.
    TFbRow Execute(const TFbParams& params = {});
    std::vector<TFbRow> Query(const TFbParams& params = {});
    std::vector<TFbNullableRow> QueryNullable(const TFbParams& params = {});

private:
    // A statement that may change data marks the transaction it runs in.
    void MarkChange(TFbTransaction& transaction) const;

    TFbTransaction& FTransaction;
    TFbStatementType FType = fstUnknown;
    std::unique_ptr<Firebird::IStatement, detail::TFbStatementRelease> FStatement;
    std::unique_ptr<Firebird::IMessageMetadata, detail::TFbMetadataRelease> FInputMeta;
    std::unique_ptr<Firebird::IMessageMetadata, detail::TFbMetadataRelease> FOutputMeta;
    std::vector<TFbField> FParams;
    std::vector<TFbField> FColumns;
};

// A read query whose rows are all fetched when it opens; it keeps them until
// it is closed, as the component's read-only data sets do.
class TFbQuery {
public:
    explicit TFbQuery(std::string sql) : FSql(std::move(sql)) {}

    // Runs the query in the transaction and fetches every row; an open query
    // is read again.
    void Open(TFbTransaction& transaction, const TFbParams& params = {});
    void Close();
    bool Active() const { return FActive; }

    const std::vector<TFbField>& Fields() const { return FFields; }
    const std::vector<TFbRow>& Rows() const { return FRows; }
    int RecordCount() const { return static_cast<int>(FRows.size()); }
    // The value of the named column in the row; EDatabaseError for a column
    // the query does not have or a row it does not hold.
    const std::string& FieldByName(int row, const std::string& name) const;

private:
    std::string FSql;
    bool FActive = false;
    std::vector<TFbField> FFields;
    std::vector<TFbRow> FRows;
};

// True when the text is a plain SQL identifier: a letter followed by
// letters, digits, underscores or dollar signs (ASCII only).
bool IsPlainIdentifier(const std::string& text);

}  // namespace zelk
