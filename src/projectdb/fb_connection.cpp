/*
 * Wraps Firebird's object interface so that attachments, transactions, statements and cursors end
 * by themselves and Firebird failures surface as Exception. The transaction's methods first fetch
 * the live interface pointers, which raises when there are none, and then make their Firebird
 * calls inside Guarded with a TStatus of their own. Values go in through BindParams as VARCHAR or
 * BIGINT, and result columns come back as text through TextColumns and ReadRow. A closing call
 * that succeeds has used up its interface, so the owning pointer must then let go of it without
 * running its deleter.
 */
#include "projectdb/fb_connection.h"

#include "shared/exception.h"
#include "shared/format.h"

#include <firebird/Interface.h>

#include <cstring>
#include <type_traits>

namespace zelk {

using namespace Firebird;

namespace {

IMaster* Master() { return fb_get_master_interface(); }

// A status for one sequence of calls: a failing call throws FbException.
class TStatus {
public:
    // The master hands out a status object that belongs to the caller; the destructor disposes it,
    // also when a failing call throws out of the block.
    TStatus() : FWrapper(Master()->getStatus()) {}
    ~TStatus() { FWrapper.dispose(); }
    TStatus(const TStatus&) = delete;
    TStatus& operator=(const TStatus&) = delete;
    ThrowStatusWrapper* get() { return &FWrapper; }

private:
    ThrowStatusWrapper FWrapper;
};

[[noreturn]] void RaiseFirebirdError(const FbException& e) {
    // The array is zero-filled and its last byte is held back from formatStatus, so the message is
    // terminated however long it is.
    char text[4096] = {};
    Master()->getUtilInterface()->formatStatus(text, sizeof text - 1, e.getStatus());
    std::string message(text);
    // Line ends are cut at the back of the message; those between the lines of a longer message
    // stay.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    throw Exception(message);
}

// Runs body; a Firebird failure leaves it as Exception with Firebird's text.
template <class F>
auto Guarded(F&& body) -> decltype(body()) {
    // An Exception raised inside body passes through unchanged, as the handler takes FbException
    // alone. RaiseFirebirdError does not return, so no path leaves here without a result or a
    // throw.
    try {
        return body();
    } catch (const FbException& e) {
        RaiseFirebirdError(e);
    }
}

// Ends an object with its closing call (detach, rollback, free, close), which
// releases it on success; when the call fails the reference is released alone.
template <class T, class Close>
void CloseOrRelease(T* object, Close close) noexcept {
    // The checking wrapper records an error instead of throwing it, which is needed because this
    // function is noexcept and runs in deleters.
    CheckStatusWrapper status(Master()->getStatus());
    close(object, &status);
    if (status.getState() & IStatus::STATE_ERRORS)
        object->release();
    status.dispose();
}

template <class T>
struct TRelease {
    void operator()(T* object) const noexcept { object->release(); }
};
template <class T>
using TRef = std::unique_ptr<T, TRelease<T>>;

// Parameter block builders are not reference counted; they end with dispose instead of release.
struct TDispose {
    void operator()(IXpbBuilder* builder) const noexcept { builder->dispose(); }
};

struct TStatementFree {
    void operator()(IStatement* statement) const noexcept {
        CloseOrRelease(statement, [](IStatement* s, CheckStatusWrapper* st) { s->free(st); });
    }
};
// Closes the cursor when a fetch throws. On the normal path Query closes it by hand, so that a
// failing close is raised.
struct TResultSetClose {
    void operator()(IResultSet* rs) const noexcept {
        CloseOrRelease(rs, [](IResultSet* r, CheckStatusWrapper* st) { r->close(st); });
    }
};
using TStatementPtr = std::unique_ptr<IStatement, TStatementFree>;
using TResultSetPtr = std::unique_ptr<IResultSet, TResultSetClose>;

// Connection parameter block of an attach or a create.
std::unique_ptr<IXpbBuilder, TDispose> MakeDpb(ThrowStatusWrapper* status,
                                                const TFbConnectParams& params) {
    std::unique_ptr<IXpbBuilder, TDispose> dpb(
        Master()->getUtilInterface()->getXpbBuilder(status, IXpbBuilder::DPB, nullptr, 0));
    dpb->insertString(status, isc_dpb_user_name, params.UserName.c_str());
    if (!params.Password.empty())
        dpb->insertString(status, isc_dpb_password, params.Password.c_str());
    // This set decides which bytes the engine expects in texts and hands back, so it must match
    // what callers put into their strings.
    dpb->insertString(status, isc_dpb_lc_ctype, params.CharacterSet.c_str());
    return dpb;
}

// A message (metadata and buffer) of statement parameters or result columns.
struct TMessage {
    // Gives the offsets and lengths by which Buffer is laid out, so the two belong together. Both
    // stay empty for a statement without parameters.
    TRef<IMessageMetadata> Meta;
    std::vector<unsigned char> Buffer;
};

// Longest text bound as a VARCHAR; it also fits the two-byte length stored in front of the text.
constexpr unsigned MaxVarcharBytes = 32765;

// The statement's parameters described as our values (texts as VARCHAR,
// integers as BIGINT); Firebird converts them to the parameter types.
TMessage BindParams(ThrowStatusWrapper* status, IStatement* statement, const TFbParams& params) {
    TRef<IMessageMetadata> declared(statement->getInputMetadata(status));
    const unsigned count = declared->getCount(status);
    // The loops below index params by the statement's own count, so the two numbers must agree
    // before anything is built.
    if (count != params.size())
        throw Exception(Format("The statement has %u parameters, %zu values were given", count,
                               params.size()));
    TMessage message;
    if (count == 0)
        return message;

    // The builder starts from the declared description. A NULL therefore keeps its declared type
    // and needs nothing but its flag in the buffer.
    TRef<IMetadataBuilder> builder(declared->getBuilder(status));
    for (unsigned i = 0; i < count; ++i) {
        if (const auto* text = std::get_if<std::string>(&params[i])) {
            if (text->size() > MaxVarcharBytes)
                throw Exception(Format("Parameter %u is longer than %u bytes", i + 1,
                                       MaxVarcharBytes));
            builder->setType(status, i, SQL_VARYING);
            builder->setLength(status, i, static_cast<unsigned>(text->size()));
            builder->setScale(status, i, 0);
        } else if (std::holds_alternative<std::int64_t>(params[i])) {
            builder->setType(status, i, SQL_INT64);
            builder->setLength(status, i, sizeof(std::int64_t));
            builder->setScale(status, i, 0);
        }
    }
    // Types and lengths must be final here, because the metadata made from them fixes the offsets
    // by which the buffer is filled.
    message.Meta.reset(builder->getMetadata(status));
    message.Buffer.assign(message.Meta->getMessageLength(status), 0);

    unsigned char* buffer = message.Buffer.data();
    for (unsigned i = 0; i < count; ++i) {
        // The flag is -1 for NULL and 0 for a value. Copying it as bytes asks no alignment of the
        // buffer.
        const std::int16_t null = std::holds_alternative<std::monostate>(params[i]) ? -1 : 0;
        std::memcpy(buffer + message.Meta->getNullOffset(status, i), &null, sizeof null);
        unsigned char* field = buffer + message.Meta->getOffset(status, i);
        if (const auto* text = std::get_if<std::string>(&params[i])) {
            // A VARCHAR field is a two-byte length followed by the bytes: "AB" is stored as the
            // length 2 and two characters. The cast loses nothing, as longer texts were refused
            // above.
            const auto length = static_cast<std::uint16_t>(text->size());
            std::memcpy(field, &length, sizeof length);
            std::memcpy(field + sizeof length, text->data(), text->size());
        } else if (const auto* value = std::get_if<std::int64_t>(&params[i])) {
            std::memcpy(field, value, sizeof *value);
        }
    }
    return message;
}

// Every result column described as VARCHAR: Firebird formats the values.
TMessage TextColumns(ThrowStatusWrapper* status, IStatement* statement) {
    TRef<IMessageMetadata> declared(statement->getOutputMetadata(status));
    const unsigned count = declared->getCount(status);
    TRef<IMetadataBuilder> builder(declared->getBuilder(status));
    for (unsigned i = 0; i < count; ++i) {
        const unsigned type = declared->getType(status, i);
        // The message would carry just an id for these types, so they are refused before a cursor
        // is opened.
        if (type == SQL_BLOB || type == SQL_ARRAY)
            throw Exception(Format("Column %s cannot be read as text",
                                   declared->getField(status, i)));
        const bool isText = type == SQL_TEXT || type == SQL_VARYING;
        builder->setType(status, i, SQL_VARYING);
        // Text columns keep their declared length, other types get 64 bytes for their formatted
        // value. The scale is 0 because the text already holds the decimal point, as in "12.50".
        builder->setLength(status, i, isText ? declared->getLength(status, i) : 64);
        builder->setScale(status, i, 0);
    }
    TMessage message;
    message.Meta.reset(builder->getMetadata(status));
    message.Buffer.assign(message.Meta->getMessageLength(status), 0);
    return message;
}

// Decodes the message filled by the latest fetch, so it must run before the next fetch overwrites
// the buffer. A NULL leaves its text empty, and callers cannot tell it from an empty string.
TFbRow ReadRow(ThrowStatusWrapper* status, const TMessage& message) {
    const unsigned count = message.Meta->getCount(status);
    const unsigned char* buffer = message.Buffer.data();
    TFbRow row(count);
    for (unsigned i = 0; i < count; ++i) {
        std::int16_t null = 0;
        std::memcpy(&null, buffer + message.Meta->getNullOffset(status, i), sizeof null);
        if (null != 0)
            continue;
        const unsigned char* field = buffer + message.Meta->getOffset(status, i);
        std::uint16_t length = 0;
        std::memcpy(&length, field, sizeof length);
        row[i].assign(reinterpret_cast<const char*>(field + sizeof length), length);
    }
    return row;
}

}  // namespace

namespace detail {

void TFbAttachmentRelease::operator()(IAttachment* attachment) const noexcept {
    CloseOrRelease(attachment, [](IAttachment* a, CheckStatusWrapper* st) { a->detach(st); });
}

// Work that was neither committed nor rolled back is undone when its owner goes away.
void TFbTransactionRelease::operator()(ITransaction* transaction) const noexcept {
    CloseOrRelease(transaction, [](ITransaction* t, CheckStatusWrapper* st) { t->rollback(st); });
}

}  // namespace detail

// --- TFbDatabase -----------------------------------------------------------

TFbDatabase::TFbDatabase(TFbConnectParams params) : FParams(std::move(params)) {}

// The member's deleter detaches without raising; call Detach first where a failure must be seen.
TFbDatabase::~TFbDatabase() = default;

void TFbDatabase::CreateDatabase(const std::string& path, const std::string& charset,
                                 int pageSize) {
    // If this detach fails, the old attachment is kept and no database is created.
    Detach();
    Guarded([&] {
        TStatus status;
        auto dpb = MakeDpb(status.get(), FParams);
        dpb->insertInt(status.get(), isc_dpb_page_size, pageSize);
        dpb->insertInt(status.get(), isc_dpb_sql_dialect, SQL_DIALECT_V6);
        // Default character set of the new database, set apart from the connection's own set that
        // MakeDpb puts in.
        dpb->insertString(status.get(), isc_dpb_set_db_charset, charset.c_str());
        TRef<IProvider> provider(Master()->getDispatcher());
        FAttachment.reset(provider->createDatabase(status.get(), path.c_str(),
                                                   dpb->getBufferLength(status.get()),
                                                   dpb->getBuffer(status.get())));
    });
}

void TFbDatabase::Attach(const std::string& path) {
    Detach();
    Guarded([&] {
        TStatus status;
        auto dpb = MakeDpb(status.get(), FParams);
        TRef<IProvider> provider(Master()->getDispatcher());
        FAttachment.reset(provider->attachDatabase(status.get(), path.c_str(),
                                                   dpb->getBufferLength(status.get()),
                                                   dpb->getBuffer(status.get())));
    });
}

// Does nothing when nothing is attached. If the call throws, the pointer has not let go, so
// Connected stays true.
void TFbDatabase::Detach() {
    if (!FAttachment)
        return;
    Guarded([&] {
        TStatus status;
        FAttachment->detach(status.get());
        // A successful detach has released the interface.
        [[maybe_unused]] IAttachment* released = FAttachment.release();
    });
}

void TFbDatabase::Drop() {
    IAttachment* attachment = Attachment();
    Guarded([&] {
        TStatus status;
        attachment->dropDatabase(status.get());
        // A successful drop has released the interface.
        [[maybe_unused]] IAttachment* released = FAttachment.release();
    });
}

// If the statement throws, Commit is skipped and the local transaction rolls back as it is
// destroyed.
void TFbDatabase::ExecuteImmediate(const std::string& sql) {
    TFbTransaction transaction(*this);
    transaction.ExecuteImmediate(sql);
    transaction.Commit();
}

// The pointer is lent; FAttachment keeps the ownership.
IAttachment* TFbDatabase::Attachment() const {
    if (!FAttachment)
        throw Exception("No database is attached");
    return FAttachment.get();
}

// --- TFbTransaction --------------------------------------------------------

TFbTransaction::TFbTransaction(TFbDatabase& database) : FDatabase(database) {
    IAttachment* attachment = database.Attachment();
    Guarded([&] {
        TStatus status;
        // With no parameter block the engine starts the transaction with its own defaults.
        FTransaction.reset(attachment->startTransaction(status.get(), 0, nullptr));
    });
}

TFbTransaction::~TFbTransaction() = default;

// A failed commit throws before the pointer lets go, so the transaction stays active and can still
// be rolled back.
void TFbTransaction::Commit() {
    ITransaction* transaction = Transaction();
    Guarded([&] {
        TStatus status;
        transaction->commit(status.get());
        // A successful commit has released the interface.
        [[maybe_unused]] ITransaction* released = FTransaction.release();
    });
}

void TFbTransaction::Rollback() {
    ITransaction* transaction = Transaction();
    Guarded([&] {
        TStatus status;
        transaction->rollback(status.get());
        [[maybe_unused]] ITransaction* released = FTransaction.release();
    });
}

void TFbTransaction::ExecuteImmediate(const std::string& sql) {
    ITransaction* transaction = Transaction();
    IAttachment* attachment = FDatabase.Attachment();
    Guarded([&] {
        TStatus status;
        // Parses and runs the text in one call without a prepared statement; the null arguments
        // stand for no input and no output.
        attachment->execute(status.get(), transaction, 0, sql.c_str(), SQL_DIALECT_V6, nullptr,
                            nullptr, nullptr, nullptr);
    });
}

void TFbTransaction::Execute(const std::string& sql, const TFbParams& params) {
    ITransaction* transaction = Transaction();
    IAttachment* attachment = FDatabase.Attachment();
    Guarded([&] {
        TStatus status;
        TStatementPtr statement(attachment->prepare(status.get(), transaction, 0, sql.c_str(),
                                                    SQL_DIALECT_V6,
                                                    IStatement::PREPARE_PREFETCH_METADATA));
        TMessage input = BindParams(status.get(), statement.get(), params);
        // Without parameters both the metadata and the buffer are null. The two last nulls mean
        // that returned columns are not delivered.
        statement->execute(status.get(), transaction, input.Meta.get(),
                           input.Buffer.empty() ? nullptr : input.Buffer.data(), nullptr, nullptr);
    });
}

std::vector<TFbRow> TFbTransaction::Query(const std::string& sql, const TFbParams& params) {
    ITransaction* transaction = Transaction();
    IAttachment* attachment = FDatabase.Attachment();
    return Guarded([&] {
        TStatus status;
        TStatementPtr statement(attachment->prepare(status.get(), transaction, 0, sql.c_str(),
                                                    SQL_DIALECT_V6,
                                                    IStatement::PREPARE_PREFETCH_METADATA));
        TMessage input = BindParams(status.get(), statement.get(), params);
        TMessage output = TextColumns(status.get(), statement.get());
        // Declared after the statement so that, when a fetch throws, the cursor is closed before
        // the statement is freed.
        TResultSetPtr cursor(statement->openCursor(
            status.get(), transaction, input.Meta.get(),
            input.Buffer.empty() ? nullptr : input.Buffer.data(), output.Meta.get(), 0));
        std::vector<TFbRow> rows;
        // One buffer serves all rows, as ReadRow copies each before the next fetch. Running out of
        // rows ends the loop, while an error throws through the status.
        while (cursor->fetchNext(status.get(), output.Buffer.data()) == IStatus::RESULT_OK)
            rows.push_back(ReadRow(status.get(), output));
        // Closed by hand so that a failure reaches the caller. The pointer then lets go, or its
        // deleter would close the cursor a second time.
        cursor->close(status.get());
        [[maybe_unused]] IResultSet* released = cursor.release();
        return rows;
    });
}

// Raises once Commit or Rollback has succeeded, which keeps later statements from running on an
// ended transaction.
ITransaction* TFbTransaction::Transaction() const {
    if (!FTransaction)
        throw Exception("The transaction is not active");
    return FTransaction.get();
}

}  // namespace zelk
