#pragma once
// An editable data set over one project table: the cursor through which the
// table frames, the project tree and the dialogs browse and edit single rows,
// and the rows that the grids show through its view (the table model of
// projectdb/qt).
//
// It reads the rows of its select statement (":name" parameters, all bound;
// the statement side is data_set_statements.h, which it derives from) into a
// buffer, moves a cursor over them, and inserts, edits, posts and
// deletes the current row through statements it builds from its table and
// its written columns. A posted row is read back from the table (forced
// refresh), so that what triggers changed is seen. The component that owns
// it attaches the checks, defaults, questions and events through the
// handlers; the data set itself knows nothing of the project's rules.
//
// Texts are ISO-8859-1 bytes; the view converts them at its edge.

#include "projectdb/data_set_statements.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelk {

enum TDataSetState : std::uint8_t { dsInactive, dsBrowse, dsEdit, dsInsert };

// What a view over the rows of a data set is told: the rows read anew, a row
// inserted or removed (before and after), and the columns of a row changed.
class IDataSetView {
public:
    virtual ~IDataSetView() = default;
    virtual void BeginReset() = 0;
    virtual void EndReset() = 0;
    virtual void BeginInsertRow(int row) = 0;
    virtual void EndInsertRow() = 0;
    virtual void BeginRemoveRow(int row) = 0;
    virtual void EndRemoveRow() = 0;
    virtual void RowChanged(int row, int firstColumn, int lastColumn) = 0;
};

class TProjectDataSet : public TDataSetStatements {
public:
    using TDataSetEvent = std::function<void(TProjectDataSet& dataSet)>;
    using TFilterRecordEvent = std::function<void(TProjectDataSet& dataSet, bool& accept)>;
    // A field is about to receive the value; raising refuses it.
    using TFieldValidateEvent =
        std::function<void(TProjectDataSet& dataSet, const TFieldValue& value)>;
    // A text typed for a field; the handler decides what the field receives.
    using TFieldSetTextEvent =
        std::function<void(TProjectDataSet& dataSet, const std::string& text)>;
    // The text shown for a field's value.
    using TFieldGetTextEvent = std::function<std::string(const std::string& value)>;
    // An edit through the model failed (the model cannot raise).
    using TEditErrorEvent = std::function<void(TProjectDataSet& dataSet, const Exception& error)>;
    // Writing the row failed in the database (the row still in its edit
    // state): the handler may raise an error that says it better, which
    // then takes the place of the database's.
    using TPostErrorEvent =
        std::function<void(TProjectDataSet& dataSet, const EDatabaseError& error)>;

    TProjectDataSet(std::string name, TTransactionSource transaction);
    ~TProjectDataSet();
    TProjectDataSet(const TProjectDataSet&) = delete;
    TProjectDataSet& operator=(const TProjectDataSet&) = delete;

    const std::string& Name() const { return FName; }

    // --- Statements ----------------------------------------------------------
    // The select statement with ":name" parameters; replacing it closes the
    // data set and drops the parameters. The parameters, the table and its
    // written and required columns are set through TDataSetStatements.
    void SetSelectSQL(const std::string& sql);

    // --- Handlers --------------------------------------------------------------
    TDataSetEvent BeforeOpen, AfterOpen, AfterClose, AfterScroll, AfterEdit, AfterInsert,
        OnNewRecord, BeforePost, AfterPost, BeforeDelete, AfterDelete;
    TFilterRecordEvent OnFilterRecord;
    std::map<std::string, TFieldValidateEvent> OnValidate;
    std::map<std::string, TFieldSetTextEvent> OnSetText;
    std::map<std::string, TFieldGetTextEvent> OnGetText;
    TEditErrorEvent OnEditError;
    TPostErrorEvent OnPostError;

    // --- Cursor ----------------------------------------------------------------
    void Open();
    // Cancels an open edit; nothing when closed.
    void Close();
    bool Active() const { return FState != dsInactive; }
    TDataSetState State() const { return FState; }
    // Rows that pass the filter.
    int RecordCount() const { return static_cast<int>(FVisible.size()); }
    bool IsEmpty() const { return FVisible.empty(); }
    // Index of the current row from 0; -1 when there is none.
    int RecNo() const { return FCurrent; }
    bool Eof() const { return FEof; }
    void First();
    void Next();
    void Last();
    // Makes the row current; false when there is no such row.
    bool MoveTo(int row);
    // Makes the first row whose field has the value (the text compared as
    // it is) current.
    bool Locate(const std::string& field, const std::string& value);
    void SetFiltered(bool filtered);
    bool Filtered() const { return FFiltered; }
    // While controls are disabled, the owner's scroll listeners are not told.
    void DisableControls() { ++FDisabled; }
    void EnableControls() { if (FDisabled > 0) --FDisabled; }
    bool ControlsDisabled() const { return FDisabled > 0; }

    // --- Editing ---------------------------------------------------------------
    // A new row before the current one (Append: after the last). It gets its
    // key from the generator and its defaults from OnNewRecord, and is written
    // by Post.
    void Insert();
    void Append();
    void Edit();
    // Writes the row and reads it back. A failed write leaves the row in
    // its edit state and raises.
    void Post();
    void Cancel();
    // Deletes the current row. What BeforeDelete and the delete statement
    // changed is undone together when either fails.
    void Delete();

    // --- Fields ----------------------------------------------------------------
    int FieldCount() const { return static_cast<int>(FFields.size()); }
    const std::string& FieldName(int index) const;
    // -1 when the data set has no such column (compared without regard to
    // letter case).
    int FieldIndex(const std::string& name) const;
    // The most characters the column's texts take (the project's texts are
    // one byte a character); 0 for a column that is no text of a width, or
    // that the data set does not have.
    int TextWidth(const std::string& name) const;
    // The current row's value, the empty text for NULL. EDatabaseError for a
    // column it does not have or when there is no current row.
    std::string FieldByName(const std::string& name) const;
    bool IsNull(const std::string& name) const;
    // The current row's value at the column's place (NULL as std::nullopt),
    // for readers that found the place once by FieldIndex.
    const TFieldValue& CurrentValue(int column) const;
    std::int32_t AsInteger(const std::string& name, std::int32_t def = -1) const;
    // Sets a field of the row being edited or inserted, through its
    // validation; the empty text is NULL.
    void SetFieldValue(const std::string& name, const TFieldValue& value);
    // A text typed for the field: through its set-text handler when it has
    // one, else as SetFieldValue.
    void SetFieldText(const std::string& name, const std::string& text);
    // The shown text of the field: through its get-text handler.
    std::string FieldText(const std::string& name) const;
    // A default of a new row, written without validation.
    void InitFieldValue(const std::string& name, const TFieldValue& value);

    // --- Rows for a view ----------------------------------------------------------
    // The view told of the changes of the rows, owned by the data set (the
    // table model of projectdb/qt); nullptr when none is attached.
    IDataSetView* View() const { return FView.get(); }
    void SetView(std::unique_ptr<IDataSetView> view);
    // The value shown at the row and column: the edited value on the row
    // being edited or inserted.
    const TFieldValue& ShownValue(int row, int column) const;
    // The column is written by the data set's table.
    bool Writable(int column) const;
    // A new row at the row, as Insert makes one before the current row.
    void InsertAt(int row);
    // The new row is still being set up (its OnNewRecord and AfterInsert to
    // come): a view that moves onto the row meanwhile must not post it.
    bool SettingUpNewRow() const;
    // An edit through a view failed (a view cannot raise): told to
    // OnEditError unless it is a silent abort.
    void ReportEditError(const Exception& error);

private:
    void CheckActive() const;
    void CheckBrowse();
    int CheckedFieldIndex(const std::string& name) const;
    const TRecord& CurrentRecord() const;
    void RebuildVisible();
    void Scrolled();
    void NewRecord(int position);
    // Takes the current row out of the buffer; the next row becomes current.
    void RemoveCurrentRow();
    void Notify(const TDataSetEvent& event) { if (event) event(*this); }
    void RowChanged(int firstColumn, int lastColumn) {
        if (FView)
            FView->RowChanged(FCurrent, firstColumn, lastColumn);
    }

    std::string FName;

    TDataSetState FState = dsInactive;
    std::vector<TFbField> FFields;
    std::vector<TRecord> FRecords;
    // Indexes into FRecords of the rows that pass the filter, in order.
    std::vector<std::size_t> FVisible;
    int FCurrent = -1;
    bool FEof = true;
    bool FFiltered = false;
    int FDisabled = 0;
    // The row being edited or inserted, and its key as read.
    TRecord FBuffer;
    TFieldValue FOldKey;
    // The record a filter is asked about.
    const TRecord* FFilterRecord = nullptr;
    std::unique_ptr<IDataSetView> FView;
};

}  // namespace zelk
