/*
 * Gives attachments, transactions, prepared statements and stored query results over Firebird's
 * object interface. A TFbStatement is prepared in a transaction and keeps the metadata of its
 * parameters and columns; each run builds an input message with BindParams and, where text is
 * wanted, an output message with TextColumns. Transactions also track whether something was
 * changed, in a flag that statements set after they succeed and that savepoints remember and
 * restore. A database must stay attached while its transactions are in use, and a transaction must
 * be active while statements run in it. TFbQuery copies its rows and columns, so they can be read
 * after its statement is gone.
 */
#include "projectdb/firebird/fb_connection.h"

#include "projectdb/firebird/fb_status.h"
#include "shared/format.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>

namespace zelk {

using namespace Firebird;
using namespace zelk::fbdetail;

// Accepts a letter followed by letters, digits, "_" or "$": "S1$x" passes, while "", "1S" and "_S"
// do not. The explicit ranges keep the answer independent of the locale and refuse bytes outside
// ASCII. SavepointName relies on this, as its names go into SQL text unquoted.
bool IsPlainIdentifier(const std::string& text) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (text.empty() || !letter(text.front()))
        return false;
    return std::all_of(text.begin() + 1, text.end(),
                       [&](char c) { return letter(c) || digit(c) || c == '_' || c == '$'; });
}

// Finds out by loading the provider plugin rather than by looking for a file, so an engine that is
// present but cannot be loaded counts as not installed.
bool EmbeddedEngineInstalled() {
    try {
        TStatus status;
        IPluginManager* plugins = Master()->getPluginManager();
        IPluginSet* set =
            plugins->getPlugins(status.get(), IPluginManager::TYPE_PROVIDER, EmbeddedProvider,
                                nullptr);
        if (set == nullptr)
            return false;
        IPluginBase* engine = set->getPlugin(status.get());
        // The set is released before the result is tested, so that both outcomes give it back; the
        // plugin holds a reference of its own.
        set->release();
        if (engine == nullptr)
            return false;
        plugins->releasePlugin(engine);
        return true;
    } catch (const FbException&) {
        // A plugin that fails to load is an answer here, not an error for the caller.
        return false;
    }
}

namespace {

// Connection parameter block of an attach or a create.
TXpbPtr MakeDpb(ThrowStatusWrapper* status, const TFbConnectParams& params) {
    TXpbPtr dpb(Master()->getUtilInterface()->getXpbBuilder(status, IXpbBuilder::DPB, nullptr, 0));
    dpb->insertString(status, isc_dpb_user_name, params.UserName.c_str());
    if (!params.Password.empty())
        dpb->insertString(status, isc_dpb_password, params.Password.c_str());
    // Role, buffer count and providers are sent just when they are set; otherwise the engine's or
    // the server's own settings apply.
    if (!params.RoleName.empty())
        dpb->insertString(status, isc_dpb_sql_role_name, params.RoleName.c_str());
    dpb->insertString(status, isc_dpb_lc_ctype, params.CharacterSet.c_str());
    if (params.NumBuffers > 0)
        dpb->insertInt(status, isc_dpb_num_buffers, params.NumBuffers);
    // Passed as a line of configuration text for this connection: "Remote" becomes
    // "Providers=Remote".
    if (!params.Providers.empty())
        dpb->insertString(status, isc_dpb_config, ("Providers=" + params.Providers).c_str());
    return dpb;
}

// A message (metadata and buffer) of statement parameters or result columns.
struct TMessage {
    // Null when there are no parameters or columns; Firebird takes that null as "no message".
    TRef<IMessageMetadata> Meta;
    std::vector<unsigned char> Buffer;

    // Gives null for an empty message, so that calls without parameters or columns pass null for
    // metadata and buffer alike.
    unsigned char* Data() { return Buffer.empty() ? nullptr : Buffer.data(); }
};

constexpr unsigned MaxVarcharBytes = 32765;
// Size of the pieces in which blobs are written and read; it does not limit the size of a blob.
constexpr unsigned BlobSegmentBytes = 32768;

// Nullability is no part of the type number here; Fields asks for it separately. Types without a
// case, such as arrays, give fftUnknown.
TFbFieldType FieldType(unsigned type, int subType) {
    switch (type) {
    case SQL_SHORT: return fftSmallint;
    case SQL_LONG: return fftInteger;
    case SQL_INT64: return fftBigint;
    case SQL_FLOAT: return fftFloat;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return fftDouble;
    case SQL_TEXT: return fftChar;
    case SQL_VARYING: return fftVarchar;
    // The sub type alone tells text from binary content; a blob of any sub type but text counts as
    // fftBlob.
    case SQL_BLOB: return subType == isc_blob_text ? fftTextBlob : fftBlob;
    case SQL_TYPE_DATE: return fftDate;
    case SQL_TYPE_TIME: return fftTime;
    case SQL_TIMESTAMP: return fftTimestamp;
    case SQL_BOOLEAN: return fftBoolean;
    default: return fftUnknown;
    }
}

// Copies the metadata into plain values, one for each parameter or column in statement order. The
// constructor asks for names just for columns, since parameters are bound by position.
std::vector<TFbField> Fields(ThrowStatusWrapper* status, IMessageMetadata* meta, bool named) {
    const unsigned count = meta->getCount(status);
    std::vector<TFbField> fields(count);
    for (unsigned i = 0; i < count; ++i) {
        TFbField& field = fields[i];
        // The alias is the name the query gives the column, and the column's own name where it
        // gives none. FieldByName searches by it.
        if (named)
            field.Name = meta->getAlias(status, i);
        field.Type = FieldType(meta->getType(status, i), meta->getSubType(status, i));
        field.Length = meta->getLength(status, i);
        // The scale is a power of ten: a NUMERIC(9,2) column has scale -2.
        field.Scale = meta->getScale(status, i);
        field.Nullable = meta->isNullable(status, i);
    }
    return fields;
}

// Writes the text as a new blob of the parameter's sub type and character set.
ISC_QUAD WriteBlob(ThrowStatusWrapper* status, IAttachment* attachment, ITransaction* transaction,
                   IMessageMetadata* declared, unsigned index, const std::string& text) {
    // Blob parameter block: source and target of the same sub type and
    // character set, so that the engine stores the bytes as they are.
    const int subType = declared->getSubType(status, index);
    // A character set has a meaning just for text blobs, so other sub types use 0 on both sides.
    const int charSet =
        subType == isc_blob_text ? static_cast<int>(declared->getCharSet(status, index)) : 0;
    std::vector<unsigned char> bpb{isc_bpb_version1};
    for (const auto& [tag, value] : {std::pair{isc_bpb_source_type, subType},
                                     std::pair{isc_bpb_target_type, subType},
                                     std::pair{isc_bpb_source_interp, charSet},
                                     std::pair{isc_bpb_target_interp, charSet}}) {
        // Each entry is a tag, the length 2 and the value with its low byte first: a value of 260
        // becomes the bytes 4 and 1. A sub type below zero keeps its two's complement form in the
        // two bytes.
        bpb.insert(bpb.end(), {static_cast<unsigned char>(tag), 2,
                               static_cast<unsigned char>(value & 0xFF),
                               static_cast<unsigned char>((value >> 8) & 0xFF)});
    }
    // createBlob fills in the id, which the caller then stores in the parameter's field in place
    // of the content.
    ISC_QUAD id{};
    TBlobPtr blob(attachment->createBlob(status, transaction, &id,
                                         static_cast<unsigned>(bpb.size()), bpb.data()));
    // 70000 bytes go out as pieces of 32768, 32768 and 4464 bytes. An empty text skips the loop
    // and gives an empty blob, not NULL.
    for (std::size_t at = 0; at < text.size(); at += BlobSegmentBytes) {
        const auto length =
            static_cast<unsigned>(std::min<std::size_t>(BlobSegmentBytes, text.size() - at));
        blob->putSegment(status, length, text.data() + at);
    }
    // The blob must be closed before a statement can store its id. Closing by hand lets a failure
    // be raised, and the pointer then lets go so that the blob is not ended twice.
    blob->close(status);
    [[maybe_unused]] IBlob* released = blob.release();
    return id;
}

std::string ReadBlob(ThrowStatusWrapper* status, IAttachment* attachment, ITransaction* transaction,
                     ISC_QUAD id) {
    TBlobPtr blob(attachment->openBlob(status, transaction, &id, 0, nullptr));
    std::string text;
    std::vector<char> segment(BlobSegmentBytes);
    for (;;) {
        unsigned length = 0;
        const int result = blob->getSegment(status, static_cast<unsigned>(segment.size()),
                                            segment.data(), &length);
        // RESULT_SEGMENT means that the segment is longer than the buffer and goes on with the
        // next call, so its bytes count like those of a complete one. Another result, such as the
        // end of the blob, stops the loop.
        if (result != IStatus::RESULT_OK && result != IStatus::RESULT_SEGMENT)
            break;
        // Appends the count the engine reported, as a piece may be shorter than the buffer and may
        // hold zero bytes.
        text.append(segment.data(), length);
    }
    blob->close(status);
    [[maybe_unused]] IBlob* released = blob.release();
    return text;
}

// The parameters described as our values (texts as VARCHAR, integers as
// BIGINT, texts for BLOB parameters as blobs); Firebird converts them to the
// declared types.
TMessage BindParams(ThrowStatusWrapper* status, TFbTransaction& transaction,
                    IMessageMetadata* declared, const TFbParams& params) {
    const unsigned count = declared->getCount(status);
    // The loops below index params by the declared count, so a mismatch must stop here.
    if (count != params.size())
        throw EDatabaseError(Format("The statement has %u parameters, %zu values were given",
                                    count, params.size()));
    TMessage message;
    if (count == 0)
        return message;

    // Starts from the declared description, so NULLs and blob parameters keep their types; just
    // the entries for other texts and integers are rewritten.
    TRef<IMetadataBuilder> builder(declared->getBuilder(status));
    for (unsigned i = 0; i < count; ++i) {
        if (const auto* text = std::get_if<std::string>(&params[i])) {
            // A blob parameter takes an id, whatever the length of the text, so the VARCHAR limit
            // below does not apply to it.
            if (declared->getType(status, i) == SQL_BLOB)
                continue;
            if (text->size() > MaxVarcharBytes)
                throw EDatabaseError(Format("Parameter %u is longer than %u bytes", i + 1,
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
    // The metadata settles the offsets, so it is built after the last type and length are set and
    // before the buffer is filled.
    message.Meta.reset(builder->getMetadata(status));
    message.Buffer.assign(message.Meta->getMessageLength(status), 0);

    unsigned char* buffer = message.Buffer.data();
    for (unsigned i = 0; i < count; ++i) {
        // The flag is -1 for NULL, whose field bytes then stay zero, and 0 for a value.
        const std::int16_t null = std::holds_alternative<std::monostate>(params[i]) ? -1 : 0;
        std::memcpy(buffer + message.Meta->getNullOffset(status, i), &null, sizeof null);
        unsigned char* field = buffer + message.Meta->getOffset(status, i);
        if (const auto* text = std::get_if<std::string>(&params[i])) {
            if (message.Meta->getType(status, i) == SQL_BLOB) {
                // The blob is created in the same transaction as the statement that will store it;
                // its id means nothing to another transaction before then.
                const ISC_QUAD id =
                    WriteBlob(status, transaction.Database().Attachment(),
                              transaction.Transaction(), declared, i, *text);
                std::memcpy(field, &id, sizeof id);
            } else {
                // The length goes in front of the characters: "ABC" takes two bytes for the 3 and
                // then three bytes. It fits 16 bits because longer texts were refused in the first
                // loop.
                const auto length = static_cast<std::uint16_t>(text->size());
                std::memcpy(field, &length, sizeof length);
                std::memcpy(field + sizeof length, text->data(), text->size());
            }
        } else if (const auto* value = std::get_if<std::int64_t>(&params[i])) {
            std::memcpy(field, value, sizeof *value);
        }
    }
    return message;
}

// Every result column described as VARCHAR (Firebird formats the values),
// blobs as blobs (read after the fetch).
TMessage TextColumns(ThrowStatusWrapper* status, IMessageMetadata* declared) {
    const unsigned count = declared->getCount(status);
    TMessage message;
    // A statement without result columns gets an empty message, which Execute recognises by its
    // null Meta.
    if (count == 0)
        return message;
    TRef<IMetadataBuilder> builder(declared->getBuilder(status));
    for (unsigned i = 0; i < count; ++i) {
        const unsigned type = declared->getType(status, i);
        // Left as declared, so the fetched field holds the blob's id and ReadNullableRow can open
        // the blob.
        if (type == SQL_BLOB)
            continue;
        if (type == SQL_ARRAY)
            throw EDatabaseError(Format("Column %s cannot be read as text",
                                        declared->getField(status, i)));
        const bool isText = type == SQL_TEXT || type == SQL_VARYING;
        builder->setType(status, i, SQL_VARYING);
        // A text column keeps its declared length, while numbers, dates and the like get 64 bytes
        // for their formatted value.
        builder->setLength(status, i, isText ? declared->getLength(status, i) : 64);
        // The decimal point is already part of the formatted text, so no scale may be left on the
        // column.
        builder->setScale(status, i, 0);
    }
    message.Meta.reset(builder->getMetadata(status));
    message.Buffer.assign(message.Meta->getMessageLength(status), 0);
    return message;
}

// Copies one fetched message into values of its own, so the buffer can be used for the next row. A
// NULL column stays without a value, whereas an empty text gives a value that is empty. Blobs are
// opened here, which needs the transaction still active.
TFbNullableRow ReadNullableRow(ThrowStatusWrapper* status, TFbTransaction& transaction,
                               const TMessage& message) {
    const unsigned count = message.Meta->getCount(status);
    const unsigned char* buffer = message.Buffer.data();
    TFbNullableRow row(count);
    for (unsigned i = 0; i < count; ++i) {
        std::int16_t null = 0;
        std::memcpy(&null, buffer + message.Meta->getNullOffset(status, i), sizeof null);
        if (null != 0)
            continue;
        const unsigned char* field = buffer + message.Meta->getOffset(status, i);
        if (message.Meta->getType(status, i) == SQL_BLOB) {
            ISC_QUAD id{};
            std::memcpy(&id, field, sizeof id);
            row[i] = ReadBlob(status, transaction.Database().Attachment(),
                              transaction.Transaction(), id);
            continue;
        }
        // The characters have no terminating zero; the two bytes in front of them say how many
        // belong to the value, as the field has room for the longest.
        std::uint16_t length = 0;
        std::memcpy(&length, field, sizeof length);
        row[i].emplace(reinterpret_cast<const char*>(field + sizeof length), length);
    }
    return row;
}

// Flattens the nullable row: NULL and empty text both come out as an empty string. Callers that
// must tell them apart use QueryNullable.
TFbRow ReadRow(ThrowStatusWrapper* status, TFbTransaction& transaction, const TMessage& message) {
    TFbNullableRow values = ReadNullableRow(status, transaction, message);
    TFbRow row(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i])
            row[i] = std::move(*values[i]);
    return row;
}

// Runs the statement's cursor and reads every row with read.
template <class Row, class Read>
std::vector<Row> FetchAll(IStatement* statement, IMessageMetadata* inputMeta,
                          IMessageMetadata* outputMeta, TFbTransaction& transaction,
                          const TFbParams& params, Read read) {
    // Fetched outside Guarded, so an ended transaction raises before messages are built or blobs
    // written.
    ITransaction* tra = transaction.Transaction();
    return Guarded([&] {
        TStatus status;
        TMessage input = BindParams(status.get(), transaction, inputMeta, params);
        TMessage output = TextColumns(status.get(), outputMeta);
        // Passing the output metadata here makes the engine convert each fetched row to the text
        // layout that read expects.
        TResultSetPtr cursor(statement->openCursor(status.get(), tra, input.Meta.get(),
                                                   input.Data(), output.Meta.get(), 0));
        std::vector<Row> rows;
        // The rows share one output buffer, so read has to copy a row before the next fetch.
        while (cursor->fetchNext(status.get(), output.Data()) == IStatus::RESULT_OK)
            rows.push_back(read(status.get(), transaction, output));
        // The explicit close lets its failure reach the caller; if a fetch throws instead, the
        // pointer's deleter ends the cursor.
        cursor->close(status.get());
        [[maybe_unused]] IResultSet* released = cursor.release();
        return rows;
    });
}

}  // namespace

namespace detail {

void TFbAttachmentRelease::operator()(IAttachment* attachment) const noexcept {
    CloseOrRelease(attachment, [](IAttachment* a, CheckStatusWrapper* st) { a->detach(st); });
}

// A transaction whose owner goes away without a commit is rolled back.
void TFbTransactionRelease::operator()(ITransaction* transaction) const noexcept {
    CloseOrRelease(transaction, [](ITransaction* t, CheckStatusWrapper* st) { t->rollback(st); });
}

void TFbStatementRelease::operator()(IStatement* statement) const noexcept {
    CloseOrRelease(statement, [](IStatement* s, CheckStatusWrapper* st) { s->free(st); });
}

// Metadata is plainly reference counted and has no closing call that could fail.
void TFbMetadataRelease::operator()(IMessageMetadata* metadata) const noexcept {
    metadata->release();
}

}  // namespace detail

// --- TFbDatabase -----------------------------------------------------------

TFbDatabase::TFbDatabase(TFbConnectParams params) : FParams(std::move(params)) {}

// The attachment ends through its deleter, which cannot raise; Detach is the way to learn of a
// failure.
TFbDatabase::~TFbDatabase() = default;

// The counter is shared by all databases of the process and starts at 1, so two attachments never
// get the same number, even when one object is attached again. The atomic step keeps numbers
// distinct across threads. Detach does not reset the number.
void TFbDatabase::NumberAttachment() {
    static std::atomic<std::uint64_t> serials{0};
    FAttachmentSerial = ++serials;
}

void TFbDatabase::CreateDatabase(const std::string& path, const std::string& charset,
                                 int pageSize) {
    // A failing detach ends the call with the old attachment, name and number still in place.
    Detach();
    Guarded([&] {
        TStatus status;
        auto dpb = MakeDpb(status.get(), FParams);
        dpb->insertInt(status.get(), isc_dpb_page_size, pageSize);
        // New databases made here get dialect 3, whatever SQLDialect the parameters hold.
        dpb->insertInt(status.get(), isc_dpb_sql_dialect, SQL_DIALECT_V6);
        dpb->insertString(status.get(), isc_dpb_set_db_charset, charset.c_str());
        TRef<IProvider> provider(Master()->getDispatcher());
        FAttachment.reset(provider->createDatabase(status.get(), path.c_str(),
                                                   dpb->getBufferLength(status.get()),
                                                   dpb->getBuffer(status.get())));
    });
    // Name and number are set after Guarded, so a failed creation leaves the former ones while
    // nothing is attached.
    FDatabaseName = path;
    NumberAttachment();
}

// Creates the database from an SQL statement, so page size, character set and login come from
// clauses and not from a parameter block.
void TFbDatabase::ExecuteCreateDatabase(const std::string& path, const std::string& clauses) {
    Detach();
    std::string quoted;
    // Quotes in the path are doubled to stay inside the SQL literal: it's.fdb is written as
    // 'it''s.fdb'.
    for (char c : path)
        quoted += c == '\'' ? std::string("''") : std::string(1, c);
    const std::string sql = "CREATE DATABASE '" + quoted + "' " + clauses;
    Guarded([&] {
        TStatus status;
        FB_BOOLEAN isCreate = FB_FALSE;
        FAttachment.reset(Master()->getUtilInterface()->executeCreateDatabase(
            status.get(), static_cast<unsigned>(sql.size()), sql.c_str(),
            static_cast<unsigned>(FParams.SQLDialect), &isCreate));
    });
    // The call can return null without an error when it does not take the text for a CREATE
    // DATABASE statement.
    if (!FAttachment)
        throw EDatabaseError("The database was not created: " + sql);
    FDatabaseName = path;
    NumberAttachment();
}

void TFbDatabase::Attach(const std::string& path) {
    Detach();
    Guarded([&] {
        TStatus status;
        auto dpb = MakeDpb(status.get(), FParams);
        // Tells the engine the dialect of this connection; statements later pass the same setting
        // along with their text.
        dpb->insertInt(status.get(), isc_dpb_sql_dialect, FParams.SQLDialect);
        TRef<IProvider> provider(Master()->getDispatcher());
        FAttachment.reset(provider->attachDatabase(status.get(), path.c_str(),
                                                   dpb->getBufferLength(status.get()),
                                                   dpb->getBuffer(status.get())));
    });
    FDatabaseName = path;
    NumberAttachment();
}

namespace {

// The integer values of the information items the attachment reports.
std::vector<std::int64_t> DatabaseInfo(IAttachment* attachment,
                                       const std::vector<unsigned char>& items) {
    // The results stand in the order of items, whatever the order of the reply. An item the reply
    // does not contain keeps the value 0.
    std::vector<std::int64_t> values(items.size());
    Guarded([&] {
        TStatus status;
        unsigned char buffer[256] = {};
        attachment->getInfo(status.get(), static_cast<unsigned>(items.size()), items.data(),
                            sizeof buffer, buffer);
        const unsigned char* end = buffer + sizeof buffer;
        // Each entry of the reply is an item byte, a two-byte length and the value, so three bytes
        // must be left to read its head. An entry 4, 0, 16, 0, 0, 0 after its item byte means a
        // length of 4 and the value 16.
        for (const unsigned char* p = buffer; p + 3 <= end && *p != isc_info_end;) {
            const unsigned char item = *p++;
            const auto length = static_cast<short>(isc_portable_integer(p, 2));
            p += 2;
            // A truncated reply or a length that runs past the buffer ends the reading; values
            // found before that are kept.
            if (item == isc_info_truncated || length < 0 || p + length > end)
                break;
            const auto at = std::find(items.begin(), items.end(), item);
            if (at != items.end())
                values[static_cast<std::size_t>(at - items.begin())] =
                    isc_portable_integer(p, length);
            // Items that were not asked for are stepped over by their length as well.
            p += length;
        }
    });
    return values;
}

}  // namespace

void TFbDatabase::SetSQLDialect(int dialect) {
    // Without an attachment dialects 1 to 3 are allowed. With one, the database's own dialect is
    // the limit: on a dialect 1 database, asking for 3 raises with the range 1 to 1.
    int highest = 3;
    if (Connected())
        highest = static_cast<int>(DatabaseInfo(Attachment(), {isc_info_db_sql_dialect}).front());
    if (dialect < 1 || dialect > highest)
        throw EDatabaseError(Format("SQL dialect %d is not valid here (1 to %d)", dialect,
                                    highest));
    // Takes effect for statements prepared or run from now on and for the next Attach; statements
    // already prepared stay as they are.
    FParams.SQLDialect = dialect;
}

TFbDatabaseInfo TFbDatabase::Info() const {
    // The order of these items is the order in which the values fill the result below, so the two
    // lists must change together.
    const auto values = DatabaseInfo(Attachment(), {isc_info_current_memory, isc_info_max_memory,
                                                    isc_info_num_buffers, isc_info_reads,
                                                    isc_info_writes});
    return {values[0], values[1], values[2], values[3], values[4]};
}

// Leaves the database name and the attachment number as they were. If the call throws, the
// attachment is still owned.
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

// Needs a live attachment and raises without one; if the engine refuses, the database stays
// attached.
void TFbDatabase::Drop() {
    IAttachment* attachment = Attachment();
    Guarded([&] {
        TStatus status;
        attachment->dropDatabase(status.get());
        // A successful drop has released the interface.
        [[maybe_unused]] IAttachment* released = FAttachment.release();
    });
}

// An exception from the statement skips Commit, and the local transaction is rolled back on the
// way out.
void TFbDatabase::ExecuteImmediate(const std::string& sql) {
    TFbTransaction transaction(*this);
    transaction.ExecuteImmediate(sql);
    transaction.Commit();
}

IAttachment* TFbDatabase::Attachment() const {
    if (!FAttachment)
        throw EDatabaseError("No database is attached");
    return FAttachment.get();
}

// --- TFbTransaction --------------------------------------------------------

TFbTransaction::TFbTransaction(TFbDatabase& database, TFbTransactionAccess access)
    : FDatabase(database), FAccess(access) {
    // A new transaction object is active at once; if the start fails, the constructor throws and
    // there is no object.
    Start();
}

TFbTransaction::~TFbTransaction() = default;

// Also begins the next transaction on the same object after Commit or Rollback. A second start is
// refused, since storing the new transaction would roll back the running one.
void TFbTransaction::Start() {
    if (FTransaction)
        throw EDatabaseError("The transaction is already active");
    IAttachment* attachment = FDatabase.Attachment();
    Guarded([&] {
        TStatus status;
        TXpbPtr tpb(Master()->getUtilInterface()->getXpbBuilder(status.get(), IXpbBuilder::TPB,
                                                                nullptr, 0));
        // The read-committed kind sees what others commit while it runs; the other kinds work on a
        // snapshot taken at their start.
        if (FAccess == ftaLatestReadOnly) {
            tpb->insertTag(status.get(), isc_tpb_read_committed);
            tpb->insertTag(status.get(), isc_tpb_no_rec_version);
        } else {
            tpb->insertTag(status.get(), isc_tpb_concurrency);
        }
        // A conflict with another transaction's lock fails at once instead of waiting for that
        // transaction to end.
        tpb->insertTag(status.get(), isc_tpb_nowait);
        tpb->insertTag(status.get(), FAccess == ftaReadWrite ? isc_tpb_write : isc_tpb_read);
        FTransaction.reset(attachment->startTransaction(
            status.get(), tpb->getBufferLength(status.get()), tpb->getBuffer(status.get())));
    });
    // Reached after a successful start, so a new transaction begins unchanged and without
    // savepoints.
    FChanged = false;
    FSavepoints.clear();
}

// If the engine refuses, Guarded is left by an exception: the transaction stays active and keeps
// its change flag and savepoints.
void TFbTransaction::Commit() {
    ITransaction* transaction = Transaction();
    Guarded([&] {
        TStatus status;
        transaction->commit(status.get());
        // A successful commit has released the interface.
        [[maybe_unused]] ITransaction* released = FTransaction.release();
    });
    FChanged = false;
    FSavepoints.clear();
}

// Makes the work permanent but goes on with the same interface, so the pointer is not let go and
// prepared statements can be run again.
void TFbTransaction::CommitRetaining() {
    ITransaction* transaction = Transaction();
    Guarded([&] {
        TStatus status;
        transaction->commitRetaining(status.get());
    });
    FChanged = false;
    FSavepoints.clear();
}

void TFbTransaction::Rollback() {
    ITransaction* transaction = Transaction();
    Guarded([&] {
        TStatus status;
        transaction->rollback(status.get());
        [[maybe_unused]] ITransaction* released = FTransaction.release();
    });
    FChanged = false;
    FSavepoints.clear();
}

namespace {

// The check comes before the name is joined to the SQL text, so a name with blanks or quotes
// raises and nothing is executed.
std::string SavepointName(const std::string& name) {
    if (!IsPlainIdentifier(name))
        throw EDatabaseError(Format("\"%s\" is no valid savepoint name", name));
    return name;
}

}  // namespace

void TFbTransaction::Savepoint(const std::string& name) {
    // ExecuteImmediate marks the transaction as changed, but setting a savepoint changes no data,
    // so the flag is put back afterwards.
    const bool changed = FChanged;
    ExecuteImmediate("SAVEPOINT " + SavepointName(name));
    FChanged = changed;
    // Remembers the flag as it was at this point: with no change before "S1" and an insert after
    // it, rolling back to "S1" makes the transaction unchanged again.
    FSavepoints.emplace_back(name, changed);
}

namespace {

// The last savepoint of the name among those of the transaction.
auto LastSavepoint(std::vector<std::pair<std::string, bool>>& savepoints,
                   const std::string& name) {
    auto found = std::find_if(savepoints.rbegin(), savepoints.rend(),
                              [&](const auto& savepoint) { return savepoint.first == name; });
    // The base of a reverse iterator lies one place behind its element. Among S1, S2, S3 the
    // search for S2 has base 2, and one step back gives index 1.
    return found == savepoints.rend() ? savepoints.end() : std::prev(found.base());
}

}  // namespace

void TFbTransaction::ReleaseSavepoint(const std::string& name) {
    // Releasing undoes nothing and changes no data, so the flag keeps the value it had before the
    // statement.
    const bool changed = FChanged;
    ExecuteImmediate("RELEASE SAVEPOINT " + SavepointName(name));
    FChanged = changed;
    // The savepoints after it go with it.
    FSavepoints.erase(LastSavepoint(FSavepoints, name), FSavepoints.end());
}

void TFbTransaction::RollbackToSavepoint(const std::string& name) {
    ExecuteImmediate("ROLLBACK TO SAVEPOINT " + SavepointName(name));
    const auto savepoint = LastSavepoint(FSavepoints, name);
    // A savepoint that was not set through Savepoint has no remembered flag, so the transaction
    // then counts as changed.
    if (savepoint == FSavepoints.end())
        return;
    // What was changed before the savepoint is what stays.
    FChanged = savepoint->second;
    // Savepoints set later are gone, but the one rolled back to stays and can be used again.
    FSavepoints.erase(std::next(savepoint), FSavepoints.end());
}

// The text is not examined, so whatever runs here marks the transaction as changed; Savepoint and
// its companions correct the flag themselves.
void TFbTransaction::ExecuteImmediate(const std::string& sql) {
    ITransaction* transaction = Transaction();
    IAttachment* attachment = FDatabase.Attachment();
    Guarded([&] {
        TStatus status;
        attachment->execute(status.get(), transaction, 0, sql.c_str(),
                            static_cast<unsigned>(FDatabase.SQLDialect()), nullptr, nullptr,
                            nullptr, nullptr);
    });
    FChanged = true;
}

// Prepares the text anew on each call; keep a TFbStatement to run one statement repeatedly with
// different values.
TFbRow TFbTransaction::Execute(const std::string& sql, const TFbParams& params) {
    TFbStatement statement(*this, sql);
    return statement.Execute(params);
}

std::vector<TFbRow> TFbTransaction::Query(const std::string& sql, const TFbParams& params) {
    TFbStatement statement(*this, sql);
    return statement.Query(params);
}

std::vector<TFbNullableRow> TFbTransaction::QueryNullable(const std::string& sql,
                                                          const TFbParams& params) {
    TFbStatement statement(*this, sql);
    return statement.QueryNullable(params);
}

ITransaction* TFbTransaction::Transaction() const {
    if (!FTransaction)
        throw EDatabaseError("The transaction is not active");
    return FTransaction.get();
}

// --- TFbStatement ----------------------------------------------------------

TFbStatement::TFbStatement(TFbTransaction& transaction, const std::string& sql)
    : FTransaction(transaction) {
    // Both getters raise on an ended transaction or a missing attachment before anything is
    // prepared.
    ITransaction* tra = transaction.Transaction();
    IAttachment* attachment = transaction.Database().Attachment();
    Guarded([&] {
        TStatus status;
        FStatement.reset(attachment->prepare(
            status.get(), tra, 0, sql.c_str(),
            static_cast<unsigned>(transaction.Database().SQLDialect()),
            IStatement::PREPARE_PREFETCH_METADATA | IStatement::PREPARE_PREFETCH_TYPE));
        // Read once and kept, so that repeated runs build their messages without asking the engine
        // again.
        FInputMeta.reset(FStatement->getInputMetadata(status.get()));
        FOutputMeta.reset(FStatement->getOutputMetadata(status.get()));
        FParams = Fields(status.get(), FInputMeta.get(), false);
        FColumns = Fields(status.get(), FOutputMeta.get(), true);
        const unsigned type = FStatement->getType(status.get());
        // Numbers up to fstSavepoint are taken over as they are, which ties the order of the
        // enumeration to Firebird's numbering; a higher one becomes fstUnknown.
        FType = type <= fstSavepoint ? static_cast<TFbStatementType>(type) : fstUnknown;
    });
}

TFbStatement::~TFbStatement() = default;

// Called after a run has succeeded. The decision rests on the statement's type, not on the number
// of rows, so an update that matches no row marks the transaction too.
void TFbStatement::MarkChange(TFbTransaction& transaction) const {
    if (FType != fstSelect)
        transaction.MarkChanged();
}

// Runs the statement without a cursor and gives the single row it may return, for example from a
// RETURNING clause; with no result columns the row is empty.
TFbRow TFbStatement::Execute(const TFbParams& params) {
    ITransaction* tra = FTransaction.Transaction();
    TFbRow row = Guarded([&] {
        TStatus status;
        TMessage input = BindParams(status.get(), FTransaction, FInputMeta.get(), params);
        TMessage output = TextColumns(status.get(), FOutputMeta.get());
        FStatement->execute(status.get(), tra, input.Meta.get(), input.Data(), output.Meta.get(),
                            output.Data());
        return output.Meta ? ReadRow(status.get(), FTransaction, output) : TFbRow{};
    });
    // A statement that failed was undone whole by the engine.
    MarkChange(FTransaction);
    return row;
}

TFbStatementType TFbStatement::Type() const { return FType; }

std::string TFbStatement::Plan() const {
    std::string plan = Guarded([&] {
        TStatus status;
        const char* text = FStatement->getPlan(status.get(), false);
        return std::string(text ? text : "");
    });
    // The plan comes with line breaks around it: for a line break, 16 characters and another line
    // break, first is 1 and last is 16, so 16 characters are kept. A plan of blanks alone gives an
    // empty text.
    const auto first = plan.find_first_not_of(" \r\n");
    const auto last = plan.find_last_not_of(" \r\n");
    return first == std::string::npos ? std::string() : plan.substr(first, last - first + 1);
}

// Runs the statement in the given transaction, which may differ from the one it was prepared in,
// and marks that one as changed. The result is the number of rows fetched for a statement with a
// cursor, else the number of records affected.
std::int64_t TFbStatement::Run(TFbTransaction& transaction) {
    ITransaction* tra = transaction.Transaction();
    const std::int64_t rows = Guarded([&] {
        TStatus status;
        // No values are given, so a statement that has parameters raises here.
        TMessage input = BindParams(status.get(), transaction, FInputMeta.get(), {});
        if (FStatement->getFlags(status.get()) & IStatement::FLAG_HAS_CURSOR) {
            // Every row is fetched: a selectable procedure does its work row
            // by row, and a row that fails raises here.
            std::vector<unsigned char> row(FOutputMeta->getMessageLength(status.get()));
            TResultSetPtr cursor(FStatement->openCursor(status.get(), tra, input.Meta.get(),
                                                        input.Data(), FOutputMeta.get(), 0));
            std::int64_t fetched = 0;
            // The rows are counted and dropped, so they are fetched in their declared layout:
            // nothing is converted to text and no blob is opened.
            while (cursor->fetchNext(status.get(), row.data()) == IStatus::RESULT_OK)
                ++fetched;
            cursor->close(status.get());
            [[maybe_unused]] IResultSet* released = cursor.release();
            return fetched;
        } else {
            TMessage output = TextColumns(status.get(), FOutputMeta.get());
            FStatement->execute(status.get(), tra, input.Meta.get(), input.Data(),
                                output.Meta.get(), output.Data());
        }
        // The cast is needed because both returns of the lambda must have the same type.
        return static_cast<std::int64_t>(FStatement->getAffectedRecords(status.get()));
    });
    MarkChange(transaction);
    return rows;
}

std::vector<TFbRow> TFbStatement::Query(const TFbParams& params) {
    std::vector<TFbRow> rows = FetchAll<TFbRow>(FStatement.get(), FInputMeta.get(),
                                                FOutputMeta.get(), FTransaction, params, ReadRow);
    // Reached once all rows are read; a RETURNING or procedure statement run this way counts as a
    // change, a select does not.
    MarkChange(FTransaction);
    return rows;
}

std::vector<TFbNullableRow> TFbStatement::QueryNullable(const TFbParams& params) {
    std::vector<TFbNullableRow> rows =
        FetchAll<TFbNullableRow>(FStatement.get(), FInputMeta.get(), FOutputMeta.get(),
                                 FTransaction, params, ReadNullableRow);
    MarkChange(FTransaction);
    return rows;
}

// --- TFbQuery --------------------------------------------------------------

void TFbQuery::Open(TFbTransaction& transaction, const TFbParams& params) {
    // Empties the query first, so that it stays closed and without rows when the statement fails.
    Close();
    TFbStatement statement(transaction, FSql);
    // Everything is read at once and copied, which lets the statement end with this method and the
    // transaction end before the rows are used.
    FRows = statement.Query(params);
    FFields = statement.Columns();
    FActive = true;
}

// References that FieldByName gave out end here, as the texts they refer to are destroyed.
void TFbQuery::Close() {
    FActive = false;
    FFields.clear();
    FRows.clear();
}

const std::string& TFbQuery::FieldByName(int row, const std::string& name) const {
    if (row < 0 || row >= RecordCount())
        throw EDatabaseError(Format("The query holds no row %d", row));
    // The name must match exactly, including case, and Firebird gives unquoted names in upper
    // case. If two columns share a name, the first one is taken.
    for (std::size_t i = 0; i < FFields.size(); ++i)
        if (FFields[i].Name == name)
            return FRows[static_cast<std::size_t>(row)][i];
    throw EDatabaseError(Format("The query has no column %s", name));
}

}  // namespace zelk
