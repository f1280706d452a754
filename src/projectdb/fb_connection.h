#pragma once
// Thin RAII layer over the Firebird client's object interface: one database
// attachment, transactions on it, and statements with bound parameters.
//
// A database name that is a local file path opens the database embedded in
// this process (no server); "host:path" reaches a server. Texts travel as
// bytes of the connection character set (ISO8859_1 by default). Every
// Firebird failure is raised as zelk::Exception with Firebird's message text.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Firebird {
class IAttachment;
class ITransaction;
}  // namespace Firebird

namespace zelk {

// Login settings of a connection.
struct TFbConnectParams {
    std::string UserName = "SYSDBA";
    // Empty: no password is sent (an embedded database needs none).
    std::string Password;
    // Character set of the connection: the bytes that texts carry.
    std::string CharacterSet = "ISO8859_1";
};

// A bound parameter value: NULL, a text or an integer.
using TFbValue = std::variant<std::monostate, std::string, std::int64_t>;
using TFbParams = std::vector<TFbValue>;
// One result row, every column as text; NULL gives the empty text.
using TFbRow = std::vector<std::string>;

namespace detail {
struct TFbAttachmentRelease {
    void operator()(Firebird::IAttachment* attachment) const noexcept;
};
struct TFbTransactionRelease {
    void operator()(Firebird::ITransaction* transaction) const noexcept;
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

    // Creates the database file and stays attached to it.
    void CreateDatabase(const std::string& path, const std::string& charset = "ISO8859_1",
                        int pageSize = 8192);
    void Attach(const std::string& path);
    void Detach();
    // Removes the attached database's file; afterwards nothing is attached.
    void Drop();
    bool Connected() const { return FAttachment != nullptr; }
    const TFbConnectParams& Params() const { return FParams; }

    // Runs one statement without parameters (DDL) in a transaction of its
    // own and commits it.
    void ExecuteImmediate(const std::string& sql);

private:
    friend class TFbTransaction;
    Firebird::IAttachment* Attachment() const;

    TFbConnectParams FParams;
    std::unique_ptr<Firebird::IAttachment, detail::TFbAttachmentRelease> FAttachment;
};

// A transaction on an attached database; rolled back when destroyed while
// still active. The database must outlive it.
class TFbTransaction {
public:
    explicit TFbTransaction(TFbDatabase& database);
    ~TFbTransaction();
    TFbTransaction(const TFbTransaction&) = delete;
    TFbTransaction& operator=(const TFbTransaction&) = delete;

    void Commit();
    void Rollback();
    bool Active() const { return FTransaction != nullptr; }

    // Runs one statement without parameters (DDL).
    void ExecuteImmediate(const std::string& sql);
    // Runs a statement with its "?" parameters bound in order.
    void Execute(const std::string& sql, const TFbParams& params = {});
    // Runs a query with its "?" parameters bound in order; every row with
    // every column as text.
    std::vector<TFbRow> Query(const std::string& sql, const TFbParams& params = {});

private:
    Firebird::ITransaction* Transaction() const;

    TFbDatabase& FDatabase;
    std::unique_ptr<Firebird::ITransaction, detail::TFbTransactionRelease> FTransaction;
};

}  // namespace zelk
