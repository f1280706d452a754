/*
 * Runs the variables table view: a data set of variable rows, a second one with the access row
 * belonging to the current variable, and the filter lists, memo and edit lists around them. Ticked
 * filter boxes are kept in VarFilterOptions of the component's sets, while FFilter and FOrdered
 * hold what the open rows really use. Changes of filter or order go through OpenRows, which
 * rereads the rows, restores the position and refreshes the access detail. FormShow has to create
 * the data sets first; without them the row methods do nothing. Revision is raised before
 * UpdateView when the view has to be redrawn.
 */
#include "projectui/tables/variables_table.h"

#include "projectdb/records/access_record.h"
#include "projectdb/records/data_set_row.h"
#include "projectdb/records/variables_record.h"
#include "projectui/access/pickers.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/interaction/user_interaction.h"

#include <algorithm>

namespace zelk {

// Fills the lists from the type name tables. The three filter lists start disabled and are enabled
// by their check boxes. Sorted lists need not keep the order of those tables, so later code takes
// the chosen entry by its text or key and not by its index.
TVariablesTable::TVariablesTable() {
    for (TDropDownList* list : {&KindValues, &FunctionValues, &MemberValues}) {
        list->Sorted = true;
        list->Enabled = false;
    }
    for (const char* kind : strListType)
        KindValues.Add(kind);
    for (const char* function : strFormulaType)
        FunctionValues.Add(function);
    FunctionEdit.Sorted = true;
    for (const char* function : strFormulaType)
        FunctionEdit.Add(function);
    for (const char* usage : strStorageType)
        UsageEdit.Add(usage);
}

TVariablesTable::~TVariablesTable() = default;

void TVariablesTable::Information(const std::string& line) {
    Memo.insert(Memo.begin(), line);
}

std::string TVariablesTable::SelectText() const {
    return FRows ? FRows->SelectSQL() : std::string();
}

// Gives -1 when the rows are closed or there is no current row. The zelk:: prefix is needed in the
// body because this method hides the free function of the same name.
std::int32_t TVariablesTable::CurrentKey() const {
    if (!RowsOpen() || FRows->RecNo() < 0)
        return -1;
    return zelk::CurrentKey(*FRows);
}

void TVariablesTable::FormShow() {
    TDBZelkData& data = GetDataModule();
    if (!ActivateTransaction(data)) {
        data.DoOnMessages(flInfo, NoSessionText, this);
        ++Revision;
        UpdateView();
        return;
    }
    // Both data sets are needed together. If either cannot be made, both are dropped, so later
    // tests of FRows alone are enough to know that the view has its rows.
    FRows = data.Sets().CreateWorkDataSet();
    FAccess = data.Sets().CreateWorkDataSet();
    if (!FRows || !FAccess) {
        FRows.reset();
        FAccess.reset();
        data.DoOnMessages(flInfo, NoSessionText, this);
        return;
    }
    WriteVariablesTable(*FRows);
    FRows->OnEditError = [&data](TProjectDataSet&, const Exception& error) {
        data.DoOnStatusInformation(flError, "[Error] " + error.Message());
    };
    // Keeps the access detail in step while the user moves through the rows. It is set before
    // OpenRows so that it is in place from the first opening.
    FRows->AfterScroll = [this](TProjectDataSet&) { AccessDetail(); };
    // Posted rows follow the component's commit policy: at once unless a
    // dialog holds the transaction.
    FRows->AfterPost = [&data](TProjectDataSet&) {
        // While the lock mode is lmUser the post stays uncommitted, so the dialog that holds the
        // transaction can still roll it back. CommitRetaining keeps the transaction context going
        // after the commit.
        if (data.GetLockMode() != lmUser && data.InTransaction())
            data.Transaction().CommitRetaining();
    };
    SelectAccessDetail(*FAccess);
    FFilter = {};
    FOrdered = false;
    OpenRows();
    FRows->First();
    // Has to follow the opening of the rows, because the member preselected in the filter list is
    // taken from the current row.
    SetVariablesFilter();
    // The switch starts off and sets the caption to FilterOffCaption, even when stored options
    // have just ticked some boxes. Those ticks only prepare the next actSetFilterExecute.
    SetFilterSwitch(false);
}

// Rereads the rows with the present FFilter and FOrdered. With a key in keep it tries to return to
// that row; if the row has gone or is filtered out, the first row becomes current. Controls are
// disabled during the reopening so that the grid does not follow the intermediate states.
void TVariablesTable::OpenRows(std::optional<std::int32_t> keep) {
    if (!FRows)
        return;
    FRows->DisableControls();
    OpenVariablesRows(*FRows, FFilter.Member, FFilter.Kind, FFilter.Function, FOrdered);
    FRows->EnableControls();
    if (!keep || !LocateKey(*FRows, *keep))
        FRows->First();
    // Called directly so that the detail fits the row finally reached, however the position was
    // set.
    AccessDetail();
    ++Revision;
    UpdateView();
}

void TVariablesTable::AccessDetail() {
    if (!FAccess)
        return;
    FAccess->Close();
    // The value -1 covers two cases: no current row, and a row whose AccessKey is null. The old
    // detail is closed before either is looked up.
    const std::int32_t key = RowsOpen() && FRows->RecNo() >= 0
                                 ? ReadVariablesRecord(*FRows).AccessKey.value_or(-1)
                                 : -1;
    OpenAccessDetail(*FAccess, key);
}

void TVariablesTable::SearchNewMember() {
    TDBZelkData& data = GetDataModule();
    MemberValues.Clear();
    for (const TMemberWithOwners& member : data.Members().GetMembersWithOwners()) {
        std::string text;
        // The shown name depends on the kind of member: resources and configurations are listed
        // under their own names, the others under the member name. The member key is stored with
        // the text, so a choice stays clear even when two names are equal.
        switch (member.Kind) {
        case etResource:
            text = Trim(member.ResourceName);
            break;
        case etconfiguration:
            text = Trim(member.ConfigurationName);
            break;
        default:
            text = Trim(member.Name);
            break;
        }
        MemberValues.Add(text, member.Key);
    }
}

// Carries the stored filter options over to the boxes and lists. It only switches things on; boxes
// without a stored option are left as they are.
void TVariablesTable::SetVariablesFilter() {
    TDBZelkData& data = GetDataModule();
    SearchNewMember();
    const TVarFilters& options = data.Sets().VarFilterOptions;
    if (options.Empty()) {
        FilterCaption = FilterOffCaption;
        return;
    }
    FilterCaption = FilterOnCaption;
    if (options.Contains(vfMember)) {
        MemberValues.Enabled = true;
        FilterChecks[fiMember] = true;
        // The member of the current row is preselected; without a current row the search is made
        // for -1.
        const std::int32_t member =
            RowsOpen() && FRows->RecNo() >= 0 ? ReadVariablesRecord(*FRows).MemberKey : -1;
        MemberValues.ItemIndex = MemberValues.IndexOfKey(member);
    }
    if (options.Contains(vfKind)) {
        KindValues.Enabled = true;
        FilterChecks[fiKind] = true;
    }
    if (options.Contains(vfFunction)) {
        FunctionValues.Enabled = true;
        FilterChecks[fiFunction] = true;
    }
}

// Changes only the switch, the caption and the memo. It does not touch FFilter or the rows, so
// callers have to reopen the rows themselves.
void TVariablesTable::SetFilterSwitch(bool on) {
    FFilterOn = on;
    FilterCaption = on ? FilterOnCaption : FilterOffCaption;
    Information(on ? FilteredMemoText : UnfilteredMemoText);
    ++Revision;
    UpdateView();
}

void TVariablesTable::frmchkFilterOptionsClickCheck() {
    TVarFilters& options = GetDataModule().Sets().VarFilterOptions;
    KindValues.Enabled = FilterChecks[fiKind];
    FunctionValues.Enabled = FilterChecks[fiFunction];
    MemberValues.Enabled = FilterChecks[fiMember];
    // Pairs each check box with its option, so the two enumerations need not share the same order.
    // The rows are not reread here: a tick takes effect when actSetFilterExecute builds the next
    // FFilter.
    const std::pair<TVarFilterItem, TVarFilter> items[] = {
        {fiKind, vfKind}, {fiFunction, vfFunction}, {fiMember, vfMember}};
    for (const auto& [item, option] : items) {
        if (FilterChecks[item])
            options.Include(option);
        else
            options.Exclude(option);
    }
    ++Revision;
    UpdateView();
}

// A new choice first removes the filter and order in use and shows all rows. The chosen value is
// only remembered in the list until actSetFilterExecute reads it. The function and member lists
// work the same way.
void TVariablesTable::fvKindChange(int index) {
    KindValues.ItemIndex = index;
    actDeleteFilterExecute();
}

void TVariablesTable::fvFunctionChange(int index) {
    FunctionValues.ItemIndex = index;
    actDeleteFilterExecute();
}

void TVariablesTable::fvMemberChange(int index) {
    MemberValues.ItemIndex = index;
    actDeleteFilterExecute();
    // Without a selected entry there is no key to read, so the shared ActiveMemberID keeps its
    // former value.
    if (MemberValues.ItemIndex >= 0)
        GetDataModule().Sets().ActiveMemberID = MemberValues.Key();
}

void TVariablesTable::fvValueClick() {
    actDeleteFilterExecute();
    SetFilterSwitch(false);
}

void TVariablesTable::actDeleteFilterExecute() {
    GetDataModule();
    FFilter = {};
    FOrdered = false;
    // CurrentKey is evaluated before OpenRows closes anything, so the selected row stays current
    // in the unfiltered list.
    OpenRows(CurrentKey());
}

// Works as a toggle: when the switch is on, the filter is removed and the method ends. Otherwise
// the switch goes on, and with no option ticked the rows stay as they are.
void TVariablesTable::actSetFilterExecute() {
    const TVarFilters options = GetDataModule().Sets().VarFilterOptions;
    if (FFilterOn) {
        actDeleteFilterExecute();
        SetFilterSwitch(false);
        return;
    }
    SetFilterSwitch(true);
    if (options.Empty()) {
        AccessDetail();
        return;
    }
    FFilter = {};
    FOrdered = false;
    // A condition needs both a ticked option and a selected entry. With kind and function ticked
    // but only a kind selected, FFilter.Kind is set, FFilter.Function stays unset, and the rows
    // are limited by kind alone.
    if (options.Contains(vfMember) && MemberValues.ItemIndex >= 0)
        FFilter.Member = MemberValues.Key();
    if (options.Contains(vfKind) && KindValues.ItemIndex >= 0)
        FFilter.Kind = KindValues.Text();
    if (options.Contains(vfFunction) && FunctionValues.ItemIndex >= 0)
        FFilter.Function = FunctionValues.Text();
    OpenRows(CurrentKey());
}

void TVariablesTable::actOrderByListIndicatorExecute() {
    GetDataModule();
    if (!FFilterOn) {
        MessageDlg(SetFiltersBeforeText, mtInformation, mbOKOnly());
        return;
    }
    // FFilter is kept, so the order applies to the filtered rows. Removing the filter or building
    // a new one resets FOrdered.
    FOrdered = true;
    OpenRows(CurrentKey());
}

// --- Rows -----------------------------------------------------------------------------

std::optional<std::int32_t> TVariablesTable::PickAccess(std::int32_t) { return std::nullopt; }

// Gives no key, which ViewMemberKeyActionExecute treats like a cancelled choice: the row is not
// put into edit state.
std::optional<std::string> TVariablesTable::PickMember(const std::string&) {
    return std::nullopt;
}

std::unique_ptr<IVarFunctionRunner> TVariablesTable::CreateVarFunction() {
    return CreatePlainVarFunction();
}

// Unlike the member key, a chosen access key is posted and committed at once. Without a choice the
// row stays unchanged, but the transaction and the detail are still renewed.
void TVariablesTable::ViewAccessKeyActionExecute() {
    TDBZelkData& data = GetDataModule();
    if (!RowsOpen() || FRows->RecNo() < 0)
        return;
    try {
        const std::optional<std::int32_t> key =
            PickAccess(ReadVariablesRecord(*FRows).AccessKey.value_or(-1));
        if (key) {
            FRows->Edit();
            WriteVariablesChange(*FRows, {.AccessKey = *key});
            FRows->Post();
            if (data.InTransaction())
                data.Transaction().CommitRetaining();
        }
    } catch (...) {
        // After a failure the access selection is reset, a transaction is made available and the
        // detail is reread before the exception goes on to the caller.
        data.Sets().GetAccessSelectSQL(-1);
        ActivateTransaction(data);
        AccessDetail();
        throw;
    }
    SelectAccessRowOfKey(data.Q_ACCESS());
    ActivateTransaction(data);
    AccessDetail();
    ++Revision;
    UpdateView();
}

void TVariablesTable::ViewMemberKeyActionExecute() {
    GetDataModule();
    if (!RowsOpen() || FRows->RecNo() < 0)
        return;
    const std::int32_t memberKey = ReadVariablesRecord(*FRows).MemberKey;
    // A member key of -1 means none and is passed as an empty text; a key of 17 is passed as "17".
    const std::optional<std::string> key =
        PickMember(memberKey == -1 ? std::string() : IntToStr(memberKey));
    if (!key)
        return;
    // Left in edit state: the navigator posts it.
    FRows->Edit();
    WriteVariablesChange(*FRows, {.MemberKeyText = *key});
    ++Revision;
    UpdateView();
}

void TVariablesTable::actVarFctDlgExecute() {
    TDBZelkData& data = GetDataModule();
    if (!RowsOpen() || FRows->RecNo() < 0)
        return;
    const TVariablesRecord row = ReadVariablesRecord(*FRows);
    const std::int32_t memberKey = row.MemberKey;
    const std::int32_t listIndicator = row.ListIndicatorNumber();
    const TListType kind = str2ListType(Trim(row.KindOf));
    // Only these two kinds have a dialog here; for other rows the action ends before any shared
    // state is changed.
    if (kind != ltOVar && kind != ltPVar)
        return;
    std::string memberName;
    std::int32_t resourceKey = -1;
    std::int32_t parentKey = -1;
    {
        const std::optional<TMemberRecord> member = data.Members().GetMembersByIndex(memberKey);
        if (!member)
            return;
        memberName = member->Name;
        resourceKey = member->ResourceKey;
        parentKey = member->ParentKey;
    }
    // The row key and copies of the filter settings are taken before the dialog opens, because
    // restore needs them to rebuild the same view afterwards.
    data.Sets().VariablesBookmark = CurrentKey();
    const TVarFilters options = data.Sets().VarFilterOptions;
    const TFilter filter = FFilter;
    const bool ordered = FOrdered;
    // Runs on the normal and on the failing path. The lock is released first, so later posts
    // commit at once again, and a transaction is activated before the rows are reopened.
    auto restore = [&]() {
        data.SetLockMode(lmUnlocked);
        data.Sets().VarFilterOptions = options;
        FFilter = filter;
        FOrdered = ordered;
        ActivateTransaction(data);
        OpenRows(data.Sets().VariablesBookmark);
    };
    try {
        // Must be set before the dialog works, since it stops the AfterPost handler from
        // committing rows that Cancel should still undo.
        data.SetLockMode(lmUser);
        std::unique_ptr<IVarFunctionRunner> runner = CreateVarFunction();
        TVarFunction& dialog = runner->Dialog();
        dialog.SetDataModule(&data);
        dialog.GetVariableID(data.Variables().VariablesExist(memberKey, listIndicator, kind));
        // The variable was not found. This is reported for ltOVar, while ltPVar ends without a
        // message; the dialog is shown in neither case.
        if (dialog.FVariableKey == -1) {
            if (kind == ltOVar)
                MessageDlg(OpVariableMissingText, mtError, mbOKOnly());
        } else {
            dialog.FParentKey = parentKey;
            SetVarFunctionRow(*runner, kind, memberKey, memberName, resourceKey, listIndicator);
            const bool ok = runner->ShowModal();
            // OK commits and Cancel rolls back everything done under the lock. Both end the
            // transaction, which is why restore activates one again.
            if (data.InTransaction()) {
                if (ok)
                    data.Transaction().Commit();
                else
                    data.Transaction().Rollback();
            }
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

// Collects the texts for the delete question: formulas using the variable as operand, then members
// binding it. A formula whose VarName is blank is named by its statement, so key 7 with statement
// a+b gives: Formula 7 of "a+b".
std::vector<std::string> TVariablesTable::VariableUses(std::int32_t variablesKey) {
    TDBZelkData& data = GetDataModule();
    std::vector<std::string> uses;
    for (const TFormulaOwner& formula : data.Variables().GetFormulaOwnersOfOperand(variablesKey)) {
        std::string owner = Trim(formula.VarName);
        if (owner.empty())
            owner = Trim(formula.Statement);
        uses.push_back(Format("Formula %d of \"%s\"", formula.FormulaKey, owner));
    }
    for (const std::string& member : data.Variables().GetMembersBindingVariable(variablesKey))
        uses.push_back(Format("Binding in member \"%s\"", Trim(member)));
    return uses;
}

void TVariablesTable::actDeleteVariableExecute() {
    TDBZelkData& data = GetDataModule();
    if (!data.InTransaction() || !RowsOpen() || FRows->RecNo() < 0)
        return;
    // Read once before the question, so the text shown, the listed uses and the deletion all
    // concern the same row.
    const std::int32_t key = CurrentKey();
    std::string question = Format("Delete Variable %d (\"%s\")?", key,
                                  Trim(ReadVariablesRecord(*FRows).Statement));
    const std::vector<std::string> uses = VariableUses(key);
    if (!uses.empty()) {
        question += "\r\nThese lose the variable as operand (left empty):";
        for (const std::string& use : uses)
            question += "\r\n" + use;
    }
    // Any answer other than Yes leaves the variable alone.
    if (MessageDlg(question, mtConfirmation, {mbYes, mbNo}) != mrYes)
        return;
    if (!data.Variables().DeleteVariables(key))
        MessageDlg(VariableNotDeletedText, mtError, mbOKOnly());
    ActivateTransaction(data);
    // The rows are reread after success and failure alike. When the deleted row can no longer be
    // located, OpenRows moves to the first one.
    BtnLoadVariablesClick();
}

void TVariablesTable::btnDelUnusedFormulaClick() {
    TDBZelkData& data = GetDataModule();
    try {
        // A false result and a database error lead to the same message; other exceptions go on to
        // the caller.
        if (!data.Formulas().DeleteUnusedFormulaObject())
            data.DoOnMessages(flError, NotAllFormulasDeletedText, this);
    } catch (const EDatabaseError&) {
        data.DoOnMessages(flError, NotAllFormulasDeletedText, this);
    }
}

void TVariablesTable::BtnLoadVariablesClick() {
    GetDataModule();
    OpenRows(CurrentKey());
}

void TVariablesTable::frmHlpBtnClick() {
    UserInteraction().ShowHelp(VariablesTableHelpContext);
}

// Searches only the rows that are open under the present filter, so a variable hidden by it is not
// found and gives false.
bool TVariablesTable::Navigate(std::int32_t variablesKey) {
    GetDataModule();
    if (!FRows)
        return false;
    if (!FRows->Active())
        OpenRows();
    FRows->DisableControls();
    const bool found = LocateKey(*FRows, variablesKey);
    FRows->EnableControls();
    AccessDetail();
    ++Revision;
    UpdateView();
    return found;
}

// --- The current row's edits and the navigator --------------------------------------

bool TVariablesTable::RowFieldEditable(const TDataSetColumn& column) {
    using C = TVariablesColumns;
    // These five columns may be typed into directly. The member and access keys are not among them
    // and change through their own picker actions.
    for (const TDataSetColumn& editable :
         {C::Statement, C::Function, C::FormulaKey, C::CoupledVariable, C::StorageType})
        if (column == editable)
            return true;
    return false;
}

// Leaves the row in edit state until Post or Cancel. A column that is not editable, or a missing
// current row, is ignored without a message.
void TVariablesTable::SetRowField(const TDataSetColumn& column, const std::string& text) {
    GetDataModule();
    if (!RowFieldEditable(column) || !RowsOpen() || FRows->RecNo() < 0)
        return;
    FRows->Edit();
    column.SetValue(*FRows, text);
    ++Revision;
    UpdateView();
}

void TVariablesTable::FunctionEditChange(int index) {
    FunctionEdit.ItemIndex = index;
    if (FunctionEdit.ItemIndex >= 0)
        SetRowField(TVariablesColumns::Function, FunctionEdit.Text());
}

void TVariablesTable::UsageEditChange(int index) {
    UsageEdit.ItemIndex = index;
    if (UsageEdit.ItemIndex >= 0)
        SetRowField(TVariablesColumns::StorageType, UsageEdit.Text());
}

bool TVariablesTable::Post() {
    TDBZelkData& data = GetDataModule();
    if (!RowsOpen())
        return false;
    // Stays false unless the post returns normally. An EAbort is swallowed silently, while another
    // Exception is reported; in both cases the detail and the view are still refreshed.
    bool posted = false;
    try {
        FRows->Post();
        posted = true;
    } catch (const EAbort&) {
    } catch (const Exception& error) {
        data.DoOnMessages(flError, "[Error] " + error.Message(), this);
    }
    AccessDetail();
    ++Revision;
    UpdateView();
    return posted;
}

void TVariablesTable::Cancel() {
    GetDataModule();
    if (!RowsOpen())
        return;
    FRows->Cancel();
    AccessDetail();
    ++Revision;
    UpdateView();
}

}  // namespace zelk
