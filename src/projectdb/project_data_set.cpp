#include "projectdb/project_data_set.h"

#include "shared/format.h"

#include <algorithm>
#include <utility>

namespace zelk {

namespace {

// The data set whose new row is being set up (its OnNewRecord and
// AfterInsert still to come): a view that moves onto the row meanwhile
// does not post it half made.
const TProjectDataSet* RowBeingInserted = nullptr;

bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '$';
}

// The statement with every ":name" outside quotes replaced by "?", and the
// names in their order.
std::string PositionalParams(const std::string& sql, std::vector<std::string>& names) {
    std::string result;
    result.reserve(sql.size());
    char quote = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
            result += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            result += c;
        } else if (c == ':' && i + 1 < sql.size() && IsNameChar(sql[i + 1])) {
            std::size_t end = i + 1;
            while (end < sql.size() && IsNameChar(sql[end]))
                ++end;
            names.push_back(UpperCase(sql.substr(i + 1, end - i - 1)));
            result += '?';
            i = end - 1;
        } else {
            result += c;
        }
    }
    return result;
}

bool IsNumeric(TFbFieldType type) {
    switch (type) {
    case fftSmallint:
    case fftInteger:
    case fftBigint:
    case fftFloat:
    case fftDouble:
    case fftDate:
    case fftTime:
    case fftTimestamp:
    case fftBoolean:
        return true;
    default:
        return false;
    }
}

TFbValue ToParam(const TFieldValue& value) {
    return value ? TFbValue(*value) : TFbValue(std::monostate{});
}

}  // namespace

TProjectDataSet::TProjectDataSet(std::string name, TTransactionSource transaction)
    : FName(std::move(name)), FTransaction(std::move(transaction)) {}

TProjectDataSet::~TProjectDataSet() = default;

void TProjectDataSet::SetSelectSQL(const std::string& sql) {
    Close();
    FSelectSQL = sql;
    FParams.clear();
}

void TProjectDataSet::SetParam(const std::string& name, TFbValue value) {
    FParams[UpperCase(name)] = std::move(value);
}

void TProjectDataSet::SetTable(const std::string& table, std::vector<std::string> writtenColumns,
                               const std::string& generator) {
    FTable = table;
    FTableColumns.clear();
    FWritten = std::move(writtenColumns);
    FGenerator = generator;
}

// --- Cursor --------------------------------------------------------------------

void TProjectDataSet::Open() {
    if (Active())
        return;
    Notify(BeforeOpen);
    std::vector<std::string> names;
    const std::string sql = FParamCheck ? PositionalParams(FSelectSQL, names) : FSelectSQL;
    TFbParams params;
    // A parameter without a value is NULL.
    for (const std::string& name : names) {
        const auto found = FParams.find(name);
        params.push_back(found == FParams.end() ? TFbValue(std::monostate{}) : found->second);
    }
    std::unique_ptr<TFbStatement> oneOff;
    TFbStatement& statement = PreparedStatement(sql, oneOff);
    std::vector<TFbNullableRow> rows;
    try {
        rows = statement.QueryNullable(params);
    } catch (...) {
        // A statement that failed is prepared again next time.
        FKept = {};
        throw;
    }
    if (FView)
        FView->BeginReset();
    FFields = statement.Columns();
    FRecords = std::move(rows);
    FState = dsBrowse;
    RebuildVisible();
    FCurrent = FVisible.empty() ? -1 : 0;
    FEof = FVisible.empty();
    if (FView)
        FView->EndReset();
    Notify(AfterOpen);
    if (!FVisible.empty())
        Notify(AfterScroll);
}

void TProjectDataSet::SetKeepPrepared(bool keep) {
    FKeepPrepared = keep;
    if (!keep)
        FKept = {};
}

TFbStatement& TProjectDataSet::PreparedStatement(const std::string& sql,
                                                 std::unique_ptr<TFbStatement>& oneOff) {
    TFbTransaction& transaction = Transaction();
    const std::uint64_t attachment = transaction.Database().AttachmentSerial();
    if (FKept.Statement && FKept.Sql == sql && FKept.Transaction == &transaction &&
        FKept.Attachment == attachment && attachment != 0)
        return *FKept.Statement;
    FKept = {};
    oneOff = std::make_unique<TFbStatement>(transaction, sql);
    if (!FKeepPrepared)
        return *oneOff;
    FKept = {sql, &transaction, attachment, std::move(oneOff)};
    return *FKept.Statement;
}

void TProjectDataSet::Close() {
    if (!Active())
        return;
    if (FView)
        FView->BeginReset();
    FState = dsInactive;
    FRecords.clear();
    FVisible.clear();
    FBuffer.clear();
    FCurrent = -1;
    FEof = true;
    if (FView)
        FView->EndReset();
    Notify(AfterClose);
}

void TProjectDataSet::CheckActive() const {
    if (!Active())
        throw EDatabaseError(Format("%s: Cannot perform this operation on a closed dataset",
                                    FName));
}

void TProjectDataSet::CheckBrowse() {
    CheckActive();
    if (FState == dsEdit || FState == dsInsert)
        Post();
}

void TProjectDataSet::RebuildVisible() {
    FVisible.clear();
    for (std::size_t i = 0; i < FRecords.size(); ++i) {
        bool accept = true;
        if (FFiltered && OnFilterRecord) {
            FFilterRecord = &FRecords[i];
            try {
                OnFilterRecord(*this, accept);
            } catch (...) {
                FFilterRecord = nullptr;
                throw;
            }
            FFilterRecord = nullptr;
        }
        if (accept)
            FVisible.push_back(i);
    }
}

void TProjectDataSet::SetFiltered(bool filtered) {
    if (FFiltered == filtered)
        return;
    FFiltered = filtered;
    if (!Active())
        return;
    CheckBrowse();
    if (FView)
        FView->BeginReset();
    RebuildVisible();
    FCurrent = FVisible.empty() ? -1 : 0;
    FEof = FVisible.empty();
    if (FView)
        FView->EndReset();
    if (!FVisible.empty())
        Notify(AfterScroll);
}

void TProjectDataSet::Scrolled() { Notify(AfterScroll); }

bool TProjectDataSet::MoveTo(int row) {
    CheckActive();
    if (row < 0 || row >= RecordCount())
        return false;
    if (row == FCurrent) {
        FEof = false;
        return true;
    }
    CheckBrowse();
    FCurrent = row;
    FEof = false;
    Scrolled();
    return true;
}

void TProjectDataSet::First() {
    CheckActive();
    if (IsEmpty()) {
        FEof = true;
        return;
    }
    MoveTo(0);
}

void TProjectDataSet::Next() {
    CheckActive();
    if (FCurrent + 1 >= RecordCount()) {
        CheckBrowse();
        FEof = true;
        return;
    }
    MoveTo(FCurrent + 1);
}

void TProjectDataSet::Last() {
    CheckActive();
    if (!IsEmpty())
        MoveTo(RecordCount() - 1);
}

bool TProjectDataSet::Locate(const std::string& field, const std::string& value) {
    CheckActive();
    const auto column = static_cast<std::size_t>(CheckedFieldIndex(field));
    for (int row = 0; row < RecordCount(); ++row) {
        const TFieldValue& cell = FRecords[FVisible[static_cast<std::size_t>(row)]][column];
        if (cell.value_or(std::string()) == value)
            return MoveTo(row);
    }
    return false;
}

// --- Editing -------------------------------------------------------------------

void TProjectDataSet::NewRecord(int position) {
    CheckBrowse();
    if (ReadOnly())
        throw EDatabaseError(Format("%s: Cannot modify a read-only dataset", FName));
    TRecord record(FFields.size());
    // The key comes from the table's generator as soon as the row exists.
    const int key = FieldIndex("SERIALNO");
    if (key >= 0 && !FGenerator.empty())
        record[static_cast<std::size_t>(key)] =
            Transaction().Execute("SELECT GEN_ID(" + FGenerator + ", 1) FROM RDB$DATABASE").at(0);
    position = std::clamp(position, 0, RecordCount());
    const std::size_t at =
        position < RecordCount() ? FVisible[static_cast<std::size_t>(position)] : FRecords.size();
    struct TInserting {
        const TProjectDataSet* Before;
        ~TInserting() { RowBeingInserted = Before; }
    } inserting{std::exchange(RowBeingInserted, this)};
    if (FView)
        FView->BeginInsertRow(position);
    FRecords.insert(FRecords.begin() + static_cast<std::ptrdiff_t>(at), record);
    for (std::size_t& index : FVisible)
        if (index >= at)
            ++index;
    FVisible.insert(FVisible.begin() + position, at);
    FCurrent = position;
    FEof = false;
    FBuffer = record;
    FOldKey.reset();
    FState = dsInsert;
    if (FView)
        FView->EndInsertRow();
    try {
        Notify(OnNewRecord);
    } catch (...) {
        Cancel();
        throw;
    }
    Notify(AfterInsert);
    RowBeingInserted = inserting.Before;
    Scrolled();
}

void TProjectDataSet::Insert() { NewRecord(FCurrent < 0 ? 0 : FCurrent); }

void TProjectDataSet::Append() { NewRecord(RecordCount()); }

void TProjectDataSet::Edit() {
    CheckActive();
    if (FState == dsEdit || FState == dsInsert)
        return;
    if (ReadOnly())
        throw EDatabaseError(Format("%s: Cannot modify a read-only dataset", FName));
    if (FCurrent < 0)
        throw EDatabaseError(Format("%s: no row to edit", FName));
    FBuffer = CurrentRecord();
    const int key = FieldIndex("SERIALNO");
    FOldKey = key >= 0 ? FBuffer[static_cast<std::size_t>(key)] : std::nullopt;
    FState = dsEdit;
    Notify(AfterEdit);
}

TFieldValue TProjectDataSet::ReadBack(const TFieldValue& key) {
    // A selection may join columns of other tables or procedures (a member's
    // variables with their uses): only the table's own are read back, the
    // others keep what the row showed.
    if (FTableColumns.empty())
        FTableColumns = TFbStatement(Transaction(), "SELECT * FROM " + FTable).Columns();
    std::string columns;
    std::vector<std::size_t> read;
    for (std::size_t i = 0; i < FFields.size(); ++i) {
        const bool inTable =
            std::any_of(FTableColumns.begin(), FTableColumns.end(),
                        [&](const TFbField& column) { return SameText(column.Name, FFields[i].Name); });
        if (!inTable)
            continue;
        columns += (columns.empty() ? "" : ", ") + FFields[i].Name;
        read.push_back(i);
    }
    const std::vector<TFbNullableRow> rows = Transaction().QueryNullable(
        "SELECT " + columns + " FROM " + FTable + " WHERE SERIALNO = ?", {ToParam(key)});
    if (rows.size() == 1)
        for (std::size_t i = 0; i < read.size(); ++i)
            FBuffer[read[i]] = rows.front()[i];
    return key;
}

void TProjectDataSet::Post() {
    CheckActive();
    if (FState != dsEdit && FState != dsInsert)
        return;
    Notify(BeforePost);
    for (const std::string& name : FRequired) {
        const int index = FieldIndex(name);
        if (index >= 0 && !FBuffer[static_cast<std::size_t>(index)])
            throw EDatabaseError(Format("Field '%s' must have a value", name));
    }
    TFbParams params;
    std::string sql;
    for (const std::string& column : FWritten) {
        const int index = FieldIndex(column);
        params.push_back(index >= 0 ? ToParam(FBuffer[static_cast<std::size_t>(index)])
                                    : TFbValue(std::monostate{}));
    }
    if (FState == dsInsert) {
        std::string columns;
        std::string marks;
        for (const std::string& column : FWritten) {
            columns += (columns.empty() ? "" : ", ") + column;
            marks += marks.empty() ? "?" : ", ?";
        }
        sql = "INSERT INTO " + FTable + " (" + columns + ") VALUES (" + marks + ")";
    } else {
        std::string assignments;
        for (const std::string& column : FWritten)
            assignments += (assignments.empty() ? "" : ", ") + column + " = ?";
        sql = "UPDATE " + FTable + " SET " + assignments + " WHERE SERIALNO = ?";
        params.push_back(ToParam(FOldKey));
    }
    try {
        Transaction().Execute(sql, params);
    } catch (const EDatabaseError& error) {
        if (OnPostError)
            OnPostError(*this, error);
        throw;
    }
    const int key = FieldIndex("SERIALNO");
    if (key >= 0)
        ReadBack(FBuffer[static_cast<std::size_t>(key)]);
    const std::size_t at = FVisible[static_cast<std::size_t>(FCurrent)];
    FRecords[at] = FBuffer;
    FBuffer.clear();
    FState = dsBrowse;
    RowChanged(0, std::max(0, FieldCount() - 1));
    Notify(AfterPost);
}

void TProjectDataSet::RemoveCurrentRow() {
    const int row = FCurrent;
    const std::size_t at = FVisible[static_cast<std::size_t>(row)];
    if (FView)
        FView->BeginRemoveRow(row);
    FRecords.erase(FRecords.begin() + static_cast<std::ptrdiff_t>(at));
    FVisible.erase(FVisible.begin() + row);
    for (std::size_t& index : FVisible)
        if (index > at)
            --index;
    FCurrent = std::min(row, RecordCount() - 1);
    FEof = FCurrent < 0;
    if (FView)
        FView->EndRemoveRow();
}

void TProjectDataSet::Cancel() {
    if (FState == dsEdit) {
        FBuffer.clear();
        FState = dsBrowse;
        RowChanged(0, std::max(0, FieldCount() - 1));
    } else if (FState == dsInsert) {
        FBuffer.clear();
        FState = dsBrowse;
        RemoveCurrentRow();
        if (FCurrent >= 0)
            Scrolled();
    }
}

void TProjectDataSet::Delete() {
    CheckActive();
    if (FState == dsInsert) {
        Cancel();
        return;
    }
    if (FState == dsEdit)
        Cancel();
    if (FCurrent < 0)
        throw EDatabaseError(
            Format("%s: Cannot perform this operation on an empty dataset", FName));
    if (ReadOnly())
        throw EDatabaseError(Format("%s: Cannot modify a read-only dataset", FName));
    {
        TSavepoint savepoint(Transaction());
        Notify(BeforeDelete);
        const int key = CheckedFieldIndex("SERIALNO");
        Transaction().Execute("DELETE FROM " + FTable + " WHERE SERIALNO = ?",
                              {ToParam(CurrentRecord()[static_cast<std::size_t>(key)])});
        savepoint.Release();
    }
    RemoveCurrentRow();
    Notify(AfterDelete);
    if (FCurrent >= 0)
        Scrolled();
}

// --- Fields --------------------------------------------------------------------

const std::string& TProjectDataSet::FieldName(int index) const {
    return FFields.at(static_cast<std::size_t>(index)).Name;
}

int TProjectDataSet::FieldIndex(const std::string& name) const {
    for (std::size_t i = 0; i < FFields.size(); ++i)
        if (SameText(FFields[i].Name, name))
            return static_cast<int>(i);
    return -1;
}

int TProjectDataSet::CheckedFieldIndex(const std::string& name) const {
    const int index = FieldIndex(name);
    if (index < 0)
        throw EDatabaseError(Format("%s: Field '%s' not found", FName, name));
    return index;
}

const TProjectDataSet::TRecord& TProjectDataSet::CurrentRecord() const {
    if (FFilterRecord != nullptr)
        return *FFilterRecord;
    if (FState == dsEdit || FState == dsInsert)
        return FBuffer;
    CheckActive();
    if (FCurrent < 0)
        throw EDatabaseError(Format("%s: no current row", FName));
    return FRecords[FVisible[static_cast<std::size_t>(FCurrent)]];
}

int TProjectDataSet::TextWidth(const std::string& name) const {
    const int index = FieldIndex(name);
    if (index < 0)
        return 0;
    const TFbField& field = FFields[static_cast<std::size_t>(index)];
    return field.Type == fftChar || field.Type == fftVarchar ? static_cast<int>(field.Length) : 0;
}

std::string TProjectDataSet::FieldByName(const std::string& name) const {
    const int index = CheckedFieldIndex(name);
    return CurrentRecord()[static_cast<std::size_t>(index)].value_or(std::string());
}

bool TProjectDataSet::IsNull(const std::string& name) const {
    const int index = CheckedFieldIndex(name);
    return !CurrentRecord()[static_cast<std::size_t>(index)].has_value();
}

std::int32_t TProjectDataSet::AsInteger(const std::string& name, std::int32_t def) const {
    std::int32_t value = def;
    return TryStrToInt(Trim(FieldByName(name)), value) ? value : def;
}

void TProjectDataSet::SetFieldValue(const std::string& name, const TFieldValue& value) {
    const int index = CheckedFieldIndex(name);
    if (FState != dsEdit && FState != dsInsert)
        throw EDatabaseError(Format("%s: Dataset not in edit or insert mode", FName));
    // As the class library's fields do, an empty text clears the field.
    TFieldValue stored = value && value->empty() ? std::nullopt : value;
    const auto validate = OnValidate.find(UpperCase(name));
    if (validate != OnValidate.end() && validate->second)
        validate->second(*this, stored);
    FBuffer[static_cast<std::size_t>(index)] = std::move(stored);
    RowChanged(index, index);
}

void TProjectDataSet::InitFieldValue(const std::string& name, const TFieldValue& value) {
    const int index = CheckedFieldIndex(name);
    if (FState != dsEdit && FState != dsInsert)
        throw EDatabaseError(Format("%s: Dataset not in edit or insert mode", FName));
    const bool numeric = IsNumeric(FFields[static_cast<std::size_t>(index)].Type);
    FBuffer[static_cast<std::size_t>(index)] =
        value && value->empty() && numeric ? std::nullopt : value;
}

void TProjectDataSet::SetFieldText(const std::string& name, const std::string& text) {
    const auto handler = OnSetText.find(UpperCase(name));
    if (handler != OnSetText.end() && handler->second)
        handler->second(*this, text);
    else
        SetFieldValue(name, text);
}

std::string TProjectDataSet::FieldText(const std::string& name) const {
    const std::string value = FieldByName(name);
    const auto handler = OnGetText.find(UpperCase(name));
    return handler != OnGetText.end() && handler->second ? handler->second(value) : value;
}

// --- Rows for a view ------------------------------------------------------------

void TProjectDataSet::SetView(std::unique_ptr<IDataSetView> view) { FView = std::move(view); }

const TFieldValue& TProjectDataSet::ShownValue(int row, int column) const {
    const auto at = static_cast<std::size_t>(column);
    const bool editing = (FState == dsEdit || FState == dsInsert) && row == FCurrent;
    return editing ? FBuffer[at] : FRecords[FVisible[static_cast<std::size_t>(row)]][at];
}

bool TProjectDataSet::Writable(int column) const {
    const std::string& name = FieldName(column);
    return !ReadOnly() && std::find(FWritten.begin(), FWritten.end(), name) != FWritten.end();
}

void TProjectDataSet::InsertAt(int row) { NewRecord(row); }

bool TProjectDataSet::SettingUpNewRow() const { return RowBeingInserted == this; }

void TProjectDataSet::ReportEditError(const Exception& error) {
    if (OnEditError && dynamic_cast<const EAbort*>(&error) == nullptr)
        OnEditError(*this, error);
}

}  // namespace zelk
