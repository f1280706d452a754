/*
 * Lets the user edit an operation's statement and choose the variables it sets, or edit the one
 * variable behind a process statement. FormulaCreate takes the caller's number list, keeps a copy
 * and branches on Mode. For ltOVar the check list is filled and shown, and the handlers record
 * edits in Items, Statement and Changed. FormClose then writes the checked numbers back when
 * Changed is set and otherwise restores the copy. For ltPVar the variable dialog opens directly
 * and its statement is taken over. Both ways set the user lock at the start and release it at the
 * end.
 */
#include "projectui/formula/start_formula.h"

#include "projectdb/records/variables_record.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/user_interaction.h"

#include <algorithm>

namespace zelk {

TStartFormula::~TStartFormula() { FormDestroy(); }

// When the caller passes a null list for ltOVar, FormClose makes one and the caller's pointer is
// set to it. This object owns that list, so the pointer must not be used after the object is gone.
bool TStartFormula::FormulaCreate(TIntegerList*& opVarList, bool caseSensitive) {
    TDBZelkData& data = GetDataModule();
    data.SetLockMode(lmUser);
    FOpVarList = opVarList;
    FEntryCopy = std::make_unique<TIntegerList>(opVarList);
    if (Mode == ltOVar) {
        OFormula(caseSensitive);
        opVarList = FOpVarList;
    } else if (Mode == ltPVar) {
        PFormula(caseSensitive);
    }
    return false;
}

// Raises when no list was given, so callers never get a null reference.
TIntegerList& TStartFormula::GetOpVarList() const {
    if (!FOpVarList)
        throw EAccessViolation(NoOpVarListText);
    return *FOpVarList;
}

void TStartFormula::OFormula(bool caseSensitive) {
    CaseSensitive = caseSensitive;
    FillCheckList();
    ShowModal();
}

void TStartFormula::FormShow() {
    TDBZelkData& data = GetDataModule();
    // Kept so that Cancel can bring back the statement as it was when the window opened.
    FSavedStatement = Statement;
    CloseAllowed = false;
    // The handler captures this object, so it has to be taken off the data module before the
    // object ends; FormDestroy does that.
    data.OnNewVariablesRecord = [this](TNewVariablesRecord& record) {
        DoOnNewVariablesRecord(record);
    };
    FHooked = true;
}

// Runs from the destructor too; FHooked keeps a second call from clearing a handler that someone
// else has set since.
void TStartFormula::FormDestroy() {
    if (FHooked && HasDataModule())
        GetDataModule().OnNewVariablesRecord = nullptr;
    FHooked = false;
}

// Chooses usage and statement of a new row by the list being edited. In any other mode both stay
// as they came in, and only the function is reset.
void TStartFormula::DoOnNewVariablesRecord(TNewVariablesRecord& record) const {
    switch (Mode) {
    case ltOVar:
        record.VarStorageType = strStorageType[ioOut];
        record.VarListComment = OperationVariableStatementText;
        break;
    case ltPVar:
        record.VarStorageType = strStorageType[ioIn];
        record.VarListComment = ProcessVariableStatementText;
        break;
    case ltVar:
        record.VarStorageType = strStorageType[ioLocalStatic];
        record.VarListComment = LocalVariableStatementText;
        break;
    default:
        break;
    }
    record.VarFunction = strFormulaType[fcNotSpecified];
}

bool TStartFormula::FillCheckList() {
    TDBZelkData& data = GetDataModule();
    Items.clear();
    ItemIndex = -1;
    edComment = Statement;
    // True once the list is read (a read that fails raises).
    bool difference = true;
    std::vector<std::int32_t> numbers;
    for (const TVariableRow& row : data.Variables().GetListVariables(MemberKey, ltOVar)) {
        // A row without a list index counts as -1: it is remembered in numbers but gets no line in
        // the list.
        const std::int32_t number = row.ListIndex.value_or(-1);
        numbers.push_back(number);
        if (number <= 0)
            continue;
        Items.push_back({IntToStr(number) + ": " + row.Comment, number,
                         FOpVarList != nullptr && FOpVarList->has(number)});
    }
    if (FOpVarList) {
        // Drops numbers whose variable no longer exists: with 1, 3, 5 in the list and rows 1 and
        // 5, the 3 goes. Counting down keeps a deletion from shifting entries that are still to be
        // checked.
        for (int i = FOpVarList->Count() - 1; i >= 0; --i) {
            if (std::find(numbers.begin(), numbers.end(), FOpVarList->GetValue(i)) ==
                numbers.end()) {
                FOpVarList->Delete(i);
                difference = true;
            }
        }
    }
    ++Revision;
    UpdateView();
    return difference;
}

// Statement follows each change of the text at once; Cancel relies on FSavedStatement to undo it.
void TStartFormula::edCommentChange(const std::string& text) {
    edComment = text;
    Statement = text;
    Changed = true;
}

void TStartFormula::cbOpVarListeClickCheck(int index, bool checked) {
    if (index < 0 || index >= static_cast<int>(Items.size()))
        return;
    Items[index].Checked = checked;
    Changed = true;
}

void TStartFormula::btnInsertOVariableClick() {
    TDBZelkData& data = GetDataModule();
    // The new number is one above the highest shown, so 1, 2, 5 gives 6 and gaps are not filled;
    // an empty list gives 1.
    std::int32_t highest = 0;
    for (const TCheckItem& item : Items)
        highest = std::max(highest, item.Number);
    const std::int32_t number = highest + 1;
    const std::int32_t key = data.Variables().InsertInVariables(
        NewVarStatementText, -1, ioNotSpecified, MemberKey, number, ltOVar, fcNotSpecified, -1, -1);
    if (key <= 0) {
        MessageDlg(CreateOpVarErrorText, mtError, mbOKOnly());
        return;
    }
    // Added only after the row was stored, so a failed insert leaves the list unchanged. The new
    // variable starts unchecked: the operation does not set it until the user ticks it.
    Items.push_back({NewOperationVariableText, number, false});
    ++Revision;
    UpdateView();
}

void TStartFormula::PrepareVarFunction(IVarFunctionRunner& runner, std::int32_t key) {
    TVarFunction& dialog = runner.Dialog();
    dialog.OnInsertMember = OnInsertMember;
    dialog.SetDataModule(&GetDataModule());
    dialog.FParentKey = ParentKey;
    dialog.FCaseSensitive = CaseSensitive;
    // Comes last so that the variable is looked up with the data module, parent key and case
    // setting already in place.
    dialog.GetVariableID(key);
}

void TStartFormula::btnEditVariableClick() {
    TDBZelkData& data = GetDataModule();
    ListIndicator = -1;
    if (ItemIndex < 0 || ItemIndex >= static_cast<int>(Items.size())) {
        MessageDlg(ChooseVariableText, mtInformation, mbOKOnly(), 1);
        return;
    }
    // Number and check mark are copied now because FillCheckList rebuilds Items after the dialog,
    // and a reference into it would no longer hold.
    const std::int32_t number = Items[ItemIndex].Number;
    const bool checked = Items[ItemIndex].Checked;
    ListIndicator = number;
    // The window is hidden while the variable dialog is open; both the normal end and the error
    // path have to show it again.
    HideWindow();
    try {
        std::unique_ptr<IVarFunctionRunner> runner = CreateVarFunction();
        PrepareVarFunction(*runner, data.Variables().VariablesExist(MemberKey, number, ltOVar));
        TVarFunction& dialog = runner->Dialog();
        if (dialog.FVariableKey == -1) {
            MessageDlg(EditedVariableMissingText, mtError, mbOKOnly());
        } else {
            SetVarFunctionRow(*runner, ltOVar, MemberKey, MemberName, ResourceKey, number);
            if (runner->ShowModal()) {
                Changed = FillCheckList();
                // Reusing another operation variable of the member made that
                // one the edited row: the operation sets it in its stead.
                const std::optional<TVariableRow> row =
                    data.Variables().GetVariablesByIndex(dialog.FVariableKey);
                // A row that is gone or has no index gives -1 and ticks nothing. If the ticked
                // variable 2 was edited and the dialog ended on variable 4, then 4 is ticked as
                // well.
                const std::int32_t reused = row ? row->ListIndex.value_or(-1) : -1;
                if (checked && reused > 0 && reused != number)
                    for (TCheckItem& item : Items)
                        if (item.Number == reused && !item.Checked) {
                            item.Checked = true;
                            Changed = true;
                            ++Revision;
                            UpdateView();
                        }
            }
        }
    } catch (...) {
        ShowWindow();
        throw;
    }
    // The dialog took the new-row hook while it was open.
    if (FHooked)
        data.OnNewVariablesRecord = [this](TNewVariablesRecord& record) {
            DoOnNewVariablesRecord(record);
        };
    ShowWindow();
}

void TStartFormula::actDeleteOVarExecute() {
    TDBZelkData& data = GetDataModule();
    if (ItemIndex < 0 || ItemIndex >= static_cast<int>(Items.size())) {
        MessageDlg(NoVariableSelectedText, mtInformation, mbOKOnly());
        return;
    }
    const std::int32_t number = Items[ItemIndex].Number;
    const std::int32_t key = data.Variables().VariablesExist(MemberKey, number, ltOVar);
    // Without a stored row nothing is deleted and the list stays as it is.
    if (key < 1)
        return;
    data.SetLockMode(lmUser);
    data.Variables().DeleteVariables(key);
    // The number is stored before OnDisconnectOpVar runs, so its handler can read which variable
    // was removed.
    DisconnectedOpVar = number;
    Items.erase(Items.begin() + ItemIndex);
    // The erased entry moved the later ones up, so the old index would point at a different
    // variable.
    ItemIndex = -1;
    ++Revision;
    UpdateView();
    if (OnDisconnectOpVar)
        OnDisconnectOpVar(this);
}

void TStartFormula::btnReturnClick() {
    // Set even when nothing was edited, so that FormClose takes the numbers from the check marks
    // and not from the copy made on entry.
    Changed = true;
    CloseAllowed = true;
    GetDataModule().SetLockMode(lmUnlocked);
}

void TStartFormula::btnCancelClick() {
    TDBZelkData& data = GetDataModule();
    CloseAllowed = true;
    Statement = FSavedStatement;
    edComment = Statement;
    // Makes FormClose restore the number list from the copy; the rollback below undoes the rows
    // inserted or deleted in the open transaction.
    Changed = false;
    try {
        if (data.InTransaction())
            data.Transaction().Rollback();
    } catch (const Exception&) {
        // A transaction that cannot be rolled back ends with the connection.
    }
}

void TStartFormula::FormClose() {
    if (!FOpVarList) {
        // The operation had no list yet. The new one is kept in FOwnList, and FormulaCreate hands
        // its address to the caller.
        FOwnList = std::make_unique<TIntegerList>();
        FOpVarList = FOwnList.get();
    }
    if (Changed) {
        // The list is rebuilt from the check marks, in the order in which they are shown.
        FOpVarList->Clear();
        for (const TCheckItem& item : Items)
            if (item.Checked)
                FOpVarList->Add(item.Number);
    } else if (FEntryCopy) {
        FOpVarList->Copy(FEntryCopy.get());
    }
    if (HasDataModule())
        GetDataModule().SetLockMode(lmUnlocked);
    // The copy serves one showing only; the next FormulaCreate makes a new one.
    FEntryCopy.reset();
}

// An empty result means that nothing was chosen, and PFormula then ends without opening the
// variable dialog.
std::optional<std::int32_t> TStartFormula::PickRetry(const std::vector<TKeyedName>&) {
    return std::nullopt;
}

void TStartFormula::PFormula(bool caseSensitive) {
    TDBZelkData& data = GetDataModule();
    CaseSensitive = caseSensitive;
    bool shown = false;
    // Declared outside the try block because the statement is read from its dialog after the
    // block.
    std::unique_ptr<IVarFunctionRunner> runner;
    try {
        runner = CreateVarFunction();
        PrepareVarFunction(*runner,
                           data.Variables().VariablesExist(MemberKey, ListIndicator, ltPVar));
        TVarFunction& dialog = runner->Dialog();
        // -1 means that no variable exists under ListIndicator. The user may then create one, pick
        // another or give up; goOn stays false when no variable results.
        bool goOn = dialog.FVariableKey != -1;
        if (!goOn) {
            switch (MessageDlg(PVarMissingText, mtConfirmation, {mbYes, mbNo, mbRetry})) {
            case mrYes: {
                const std::int32_t key = data.Variables().InsertInVariables(
                    NewPVarStatementText, -1, ioIn, MemberKey, ListIndicator, ltPVar,
                    fcNotSpecified, -1, -1);
                dialog.GetVariableID(key);
                goOn = true;
                break;
            }
            case mrRetry: {
                const std::vector<TVariableRow> rows = data.Variables().GetVarData(MemberKey, ltPVar);
                if (rows.empty()) {
                    MessageDlg(NoVariablesYetText, mtInformation, mbOKOnly());
                    break;
                }
                std::vector<TKeyedName> entries;
                // Variables without a list index are left out of the choice, since the number of
                // the chosen one becomes ListIndicator.
                for (const TVariableRow& row : rows)
                    if (row.ListIndex.value_or(-1) != -1)
                        entries.push_back({row.Comment, row.VariablesKey});
                const std::optional<std::int32_t> chosen = PickRetry(entries);
                if (!chosen)
                    break;
                dialog.GetVariableID(*chosen);
                data.Sets().GetVariablesSelectSQL(*chosen);
                // The statement now refers to the chosen variable, so its number has to replace
                // the one that was not found before the dialog gets its row.
                ListIndicator = ReadVariablesRecord(data.Q_VARIABLES()).ListIndicatorNumber();
                goOn = true;
                break;
            }
            default:
                break;
            }
        }
        if (goOn) {
            SetVarFunctionRow(*runner, ltPVar, MemberKey, MemberName, ResourceKey, ListIndicator);
            // With this setting on, the dialog's show step is run without opening it for input,
            // and it still counts as shown.
            if (Globals().ObjectToDelete)
                dialog.FormShow();
            else
                runner->ShowModal();
            shown = true;
        }
    } catch (...) {
        // The lock is released on the error path too; otherwise the user lock set in FormulaCreate
        // would stay on.
        data.SetLockMode(lmUnlocked);
        throw;
    }
    // The statement is taken whatever result the dialog returned; if it was not shown, the old
    // statement is kept.
    if (shown)
        Statement = runner->Dialog().Statement;
    data.SetLockMode(lmUnlocked);
}

}  // namespace zelk
