/*
 * Keeps the rows of a select in memory and lets callers walk, filter and edit them, writing
 * changes through TDataSetStatements. FRecords holds the fetched rows, FVisible the indexes of
 * those the filter accepts, and FCurrent is a position in FVisible, or -1 for no row. Edit and
 * NewRecord fill FBuffer with the row being changed; Post writes it and then stores it in
 * FRecords, while Cancel drops it. Moving to another row posts a pending change first. A view, if
 * set, is told before and after rows come or go.
 */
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

// Dates, times and booleans belong here as well: the test is for types that cannot hold an empty
// text, which InitFieldValue turns into null.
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

}  // namespace

TProjectDataSet::TProjectDataSet(std::string name, TTransactionSource transaction)
    : TDataSetStatements(std::move(transaction)), FName(std::move(name)) {}

TProjectDataSet::~TProjectDataSet() = default;

// The rows and fields held belong to the old statement, so the data set is closed first; a pending
// edit is dropped, not posted.
void TProjectDataSet::SetSelectSQL(const std::string& sql) {
    Close();
    TDataSetStatements::SetSelectSQL(sql);
}

// --- Cursor --------------------------------------------------------------------

void TProjectDataSet::Open() {
    if (Active())
        return;
    Notify(BeforeOpen);
    // The select runs before anything is changed. If it throws, the data set is still closed and
    // the view has seen no reset.
    TSelection selection = Select();
    if (FView)
        FView->BeginReset();
    FFields = std::move(selection.Columns);
    FRecords = std::move(selection.Rows);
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

// Discards the rows and any pending edit without posting it. FFields stays, so field names can
// still be looked up afterwards.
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

// Ends a pending edit by posting it. If Post throws, the caller's move or insert does not take
// place and the edit stays open.
void TProjectDataSet::CheckBrowse() {
    CheckActive();
    if (FState == dsEdit || FState == dsInsert)
        Post();
}

// Collects the indexes of the accepted rows: with four records of which the second is refused,
// FVisible is 0, 2, 3. FCurrent is not adapted here; the caller sets it afterwards.
void TProjectDataSet::RebuildVisible() {
    FVisible.clear();
    for (std::size_t i = 0; i < FRecords.size(); ++i) {
        bool accept = true;
        if (FFiltered && OnFilterRecord) {
            // While the handler runs, CurrentRecord gives this record, so the field readers see
            // the row being tested. It is reset on an exception too, or later reads would go on
            // seeing it.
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
    // On a closed data set only the flag is kept; Open applies it. On an open one the position
    // goes back to the first visible row.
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
    // Staying on the same row is no move: a pending edit stays open and AfterScroll is not raised.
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
    // On the last row the position stays and only FEof is set, which ends a loop that runs until
    // the end. A pending edit of that row is posted here, as no move will do it.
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
        // Compares with the stored rows, so an edit not yet posted is not found. A null cell
        // matches an empty value.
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
    if (key >= 0 && HasGenerator())
        record[static_cast<std::size_t>(key)] = NextKey();
    position = std::clamp(position, 0, RecordCount());
    // The index in FRecords of the row now shown at this position, or the end of FRecords when
    // appending. With FVisible 0, 2, 3 and position 1, at is 2; the indexes from 2 on move up and
    // the new one goes in, giving 0, 2, 3, 4.
    const std::size_t at =
        position < RecordCount() ? FVisible[static_cast<std::size_t>(position)] : FRecords.size();
    // Puts the former value back on every way out, exceptions included. The value is kept because
    // a handler may insert into another data set while this row is being set up.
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
    // The view is told only once buffer, state and position are set, because ShownValue reads the
    // new row from FBuffer.
    if (FView)
        FView->EndInsertRow();
    // The row exists in memory only so far, so Cancel is enough to take it away again.
    try {
        Notify(OnNewRecord);
    } catch (...) {
        Cancel();
        throw;
    }
    Notify(AfterInsert);
    // Ended before scrolling, so that SettingUpNewRow no longer holds for this row when the
    // AfterScroll handlers run.
    RowBeingInserted = inserting.Before;
    Scrolled();
}

// The new row goes in front of the current one, or to the top when there is none.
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
    // The key as it was before editing; Post hands it to WriteRow, as the key in the buffer may
    // have been changed by then.
    FOldKey = key >= 0 ? FBuffer[static_cast<std::size_t>(key)] : std::nullopt;
    FState = dsEdit;
    Notify(AfterEdit);
}

void TProjectDataSet::Post() {
    CheckActive();
    if (FState != dsEdit && FState != dsInsert)
        return;
    // Until the row is written, state and buffer stay as they are: if BeforePost, the check of
    // required fields or the write throws, the edit is still open to be corrected or cancelled.
    Notify(BeforePost);
    CheckRequired(FFields, FBuffer);
    try {
        WriteRow(FFields, FBuffer, FState == dsInsert, FOldKey);
    } catch (const EDatabaseError& error) {
        // Called for errors of the write only, not for a missing required field. The error goes on
        // to the caller in either case.
        if (OnPostError)
            OnPostError(*this, error);
        throw;
    }
    // The buffer is read back before it is copied into FRecords, so what ReadBack puts there shows
    // in the row. The filter is not run again: a row that no longer meets it stays visible until
    // the next rebuild.
    const int key = FieldIndex("SERIALNO");
    if (key >= 0)
        ReadBack(FFields, FBuffer, FBuffer[static_cast<std::size_t>(key)]);
    const std::size_t at = FVisible[static_cast<std::size_t>(FCurrent)];
    FRecords[at] = FBuffer;
    FBuffer.clear();
    FState = dsBrowse;
    RowChanged(0, std::max(0, FieldCount() - 1));
    Notify(AfterPost);
}

// Takes the row out of memory only. With FVisible 0, 2, 3 and the row at position 1, record 2 goes
// and the rest becomes 0, 2. FCurrent then stands on the row that followed, on the new last row if
// there was none, or at -1 when no row is left.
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

// An edited row needs only its buffer dropped, as FRecords was not touched; an inserted one has to
// leave the rows as well. In other states nothing happens.
void TProjectDataSet::Cancel() {
    if (FState == dsEdit) {
        FBuffer.clear();
        FState = dsBrowse;
        RowChanged(0, std::max(0, FieldCount() - 1));
    } else if (FState == dsInsert) {
        FBuffer.clear();
        // The state changes before the row is removed, since ShownValue would otherwise read the
        // emptied buffer for it.
        FState = dsBrowse;
        RemoveCurrentRow();
        if (FCurrent >= 0)
            Scrolled();
    }
}

void TProjectDataSet::Delete() {
    CheckActive();
    // A row never posted is not in the database, so it is only cancelled, without BeforeDelete or
    // AfterDelete.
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
        // Covers what the BeforeDelete handlers write together with the deletion itself; Release
        // is reached only if both went through. The row leaves memory after this block, so a
        // failed deletion keeps it in view.
        TSavepoint savepoint(Transaction());
        Notify(BeforeDelete);
        const int key = CheckedFieldIndex("SERIALNO");
        DeleteRow(CurrentRecord()[static_cast<std::size_t>(key)]);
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
    return ColumnIndexOf(FFields, name);
}

int TProjectDataSet::CheckedFieldIndex(const std::string& name) const {
    const int index = FieldIndex(name);
    if (index < 0)
        throw EDatabaseError(Format("%s: Field '%s' not found", FName, name));
    return index;
}

const TProjectDataSet::TRecord& TProjectDataSet::CurrentRecord() const {
    // The record under the filter comes first, because FCurrent may still belong to the earlier
    // set of rows while the filter runs. The reference is good only until the rows or the buffer
    // change.
    if (FFilterRecord != nullptr)
        return *FFilterRecord;
    if (FState == dsEdit || FState == dsInsert)
        return FBuffer;
    CheckActive();
    if (FCurrent < 0)
        throw EDatabaseError(Format("%s: no current row", FName));
    return FRecords[FVisible[static_cast<std::size_t>(FCurrent)]];
}

// An unknown field gives 0 just as one that is not text does, without raising an error.
int TProjectDataSet::TextWidth(const std::string& name) const {
    const int index = FieldIndex(name);
    if (index < 0)
        return 0;
    const TFbField& field = FFields[static_cast<std::size_t>(index)];
    return field.Type == fftChar || field.Type == fftVarchar ? static_cast<int>(field.Length) : 0;
}

std::string TProjectDataSet::FieldByName(const std::string& name) const {
    const int index = CheckedFieldIndex(name);
    // A null reads as an empty text here; IsNull tells the two apart.
    return CurrentRecord()[static_cast<std::size_t>(index)].value_or(std::string());
}

const TFieldValue& TProjectDataSet::CurrentValue(int column) const {
    return CurrentRecord().at(static_cast<std::size_t>(column));
}

bool TProjectDataSet::IsNull(const std::string& name) const {
    const int index = CheckedFieldIndex(name);
    return !CurrentRecord()[static_cast<std::size_t>(index)].has_value();
}

std::int32_t TProjectDataSet::AsInteger(const std::string& name, std::int32_t def) const {
    std::int32_t value = def;
    // Text that is no number gives def, even if the failed conversion has altered value.
    return TryStrToInt(Trim(FieldByName(name)), value) ? value : def;
}

void TProjectDataSet::SetFieldValue(const std::string& name, const TFieldValue& value) {
    const int index = CheckedFieldIndex(name);
    if (FState != dsEdit && FState != dsInsert)
        throw EDatabaseError(Format("%s: Dataset not in edit or insert mode", FName));
    // As the class library's fields do, an empty text clears the field.
    TFieldValue stored = value && value->empty() ? std::nullopt : value;
    // The validator runs before the buffer is touched, so one that throws keeps the old value in
    // place. Handlers are looked up by the field name in upper case.
    const auto validate = OnValidate.find(UpperCase(name));
    if (validate != OnValidate.end() && validate->second)
        validate->second(*this, stored);
    FBuffer[static_cast<std::size_t>(index)] = std::move(stored);
    RowChanged(index, index);
}

// Sets a value without the validator and without telling the view. Unlike SetFieldValue it keeps
// an empty text in a text field; only the types of IsNumeric get null for it.
void TProjectDataSet::InitFieldValue(const std::string& name, const TFieldValue& value) {
    const int index = CheckedFieldIndex(name);
    if (FState != dsEdit && FState != dsInsert)
        throw EDatabaseError(Format("%s: Dataset not in edit or insert mode", FName));
    const bool numeric = IsNumeric(FFields[static_cast<std::size_t>(index)].Type);
    FBuffer[static_cast<std::size_t>(index)] =
        value && value->empty() && numeric ? std::nullopt : value;
}

void TProjectDataSet::SetFieldText(const std::string& name, const std::string& text) {
    // A handler takes the place of SetFieldValue, so it has to store the value itself.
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

// Row and column are not checked; the row must be a position in FVisible. The row being edited is
// shown from the buffer, with changes not yet posted.
const TFieldValue& TProjectDataSet::ShownValue(int row, int column) const {
    const auto at = static_cast<std::size_t>(column);
    const bool editing = (FState == dsEdit || FState == dsInsert) && row == FCurrent;
    return editing ? FBuffer[at] : FRecords[FVisible[static_cast<std::size_t>(row)]][at];
}

bool TProjectDataSet::Writable(int column) const {
    const std::string& name = FieldName(column);
    return !ReadOnly() && Writes(name);
}

void TProjectDataSet::InsertAt(int row) { NewRecord(row); }

bool TProjectDataSet::SettingUpNewRow() const { return RowBeingInserted == this; }

void TProjectDataSet::ReportEditError(const Exception& error) {
    // An EAbort ends an edit silently and is not passed on.
    if (OnEditError && dynamic_cast<const EAbort*>(&error) == nullptr)
        OnEditError(*this, error);
}

}  // namespace zelk
