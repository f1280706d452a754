// The variable function dialog's logic: the row shown and its changes
// posted at once, the access variable connected, the formula object made
// and opened by the function, OK and Cancel.

#include "projectui/formula/var_function.h"

#include "projectdb/db_zelk_data.h"
#include "projectdb/records/access_record.h"
#include "projectdb/records/formula_record.h"
#include "projectdb/records/variables_record.h"
#include "projectdb/work_query.h"
#include "shared/box_text.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"

#include <algorithm>

namespace zelk {

namespace {

constexpr char NoneCaption[] = "none";
constexpr char PlaceholderOperandText[] = "Parameter not integrated!";
constexpr char NotAssignedYetText[] = "This Variable is not assigned yet!";
constexpr char FormulaFailureText[] =
    "Failure in Formula!\n\rIt is recommended to delete the Formula\n\r and to create a new one!";
constexpr char ChangeFunctionText[] =
    "You are going to change the function.\n\rIf You are sure, the existing formulaobject must be "
    "deleted before. (Click Yes)\n\rIf not, there will be no changes.";
constexpr std::int32_t ChangeFunctionHelp = 86;
constexpr std::int32_t WrongUsageHelp = 403;
// A row whose formula key is 1 counts as having no formula: RowFormulaKey turns this value into
// -1, so the callers' test for a key above zero fails for it.
constexpr std::int32_t DefaultFormulaKey = 1;

bool IsEdgeFunction(TFormulaType f) {
    return f == fcRaisingEdge || f == fcFallingEdge || f == fcRaiseFallEdge;
}

// These functions read one existing timer or counter variable. btnFormulaClick therefore opens no
// dialog for them but lets PickOperand offer the operand in the access table.
bool IsOutputFunction(TFormulaType f) {
    return f == fcTimerGoneOff || f == fcCounterUpOff || f == fcCounterDownOff ||
           f == fcCounterBackEntry || f == fcCounterFrontEntry || f == fcCounterReset;
}

}  // namespace

// The order matters: FunctionIndex is a position in this list, and ChosenFunction turns it back
// into a function through the same list. Position 1 is fcCreateTimer for ltOVar but fcTimerGoneOff
// for ltPVar, so an index means nothing without its list.
std::vector<TFormulaType> OfferedFunctions(TListType kind) {
    switch (kind) {
    case ltOVar:
        return {fcNotSpecified, fcCreateTimer,      fcInitCounter, fcCounterBackEntry,
                fcCounterFrontEntry, fcCounterReset, fcArithmetic,  fcSingleArithmetic};
    case ltPVar:
        return {fcNotSpecified,     fcTimerGoneOff,      fcCounterUpOff, fcCounterDownOff,
                fcCounterBackEntry, fcCounterFrontEntry, fcCompare,      fcRaisingEdge,
                fcFallingEdge,      fcRaiseFallEdge};
    default: {
        std::vector<TFormulaType> all;
        // The cast is valid only while the enumerators from fcNotSpecified to fcSingleArithmetic
        // follow each other without gaps; a function added after fcSingleArithmetic would not be
        // offered here.
        for (int f = fcNotSpecified; f <= fcSingleArithmetic; ++f)
            all.push_back(static_cast<TFormulaType>(f));
        return all;
    }
    }
}

// Usages that run against the direction of the list are left out, and later ones move up. A
// position in the result is thus not the enumerator's value and must be translated by ChosenUsage.
// ioNotSpecified is kept for every kind and comes first, which DoOnSingleResult relies on when it
// tests for index 0.
std::vector<TStorageType> OfferedUsages(TListType kind) {
    std::vector<TStorageType> usages;
    for (int u = ioNotSpecified; u <= ioExternal; ++u) {
        const auto usage = static_cast<TStorageType>(u);
        if (kind == ltOVar && (usage == ioIn || usage == ioAddrIn || usage == ioExternal))
            continue;
        if (kind == ltPVar && (usage == ioOut || usage == ioAddrOut || usage == ioExternal))
            continue;
        usages.push_back(usage);
    }
    return usages;
}

// Tells a statement the program filled in from one the user wrote, so that actAssumeExecute
// replaces only the former. The comparison is exact after trimming: a proposal with one word added
// counts as the user's own, while an empty or blank text counts as proposed.
bool IsProposedStatement(const std::string& statement) {
    const std::string text = Trim(statement);
    for (const char* proposal :
         {NewVarStatementText, NewPVarStatementText, PrapDefinedStatementText,
          UnspecifiedStatementText, UnspecifiedInFBStatementText, NewInFunctionStatementText,
          OperationVariableStatementText, ProcessVariableStatementText,
          LocalVariableStatementText})
        if (text == proposal)
            return true;
    return text.empty();
}

std::string FormulaCaption(const std::string& formula) {
    std::string text = formula;
    // Line ends are removed before the cut, so they use up none of the caption's length: "A\r\n"
    // gives "A". Line ends inside the text stay.
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text.substr(0, FormulaCaptionLength);
}

// --- Life -------------------------------------------------------------------------

TVarFunction::TVarFunction() = default;

TVarFunction::~TVarFunction() = default;

void TVarFunction::SetFrame(TAccessTable* frame) { FPicking.SetFrame(frame); }

// The frame must be set before this call, because the delete callback is stored in it. The
// callback keeps a pointer to this dialog and must not run after the dialog is gone.
void TVarFunction::SetDataModule(TDBZelkData* dataModule) {
    TDataModuleRef::SetDataModule(dataModule);
    FPicking.SetDataModule(dataModule);
    HookOperandDialog(*this, dataModule, FPicking, FHooks);
    if (dataModule)
        FPicking.Frame().OnDeleteAccessID = [this](void* sender, std::int32_t accessKey,
                                                   TStorageParams& params) {
            DoOnDeleteAccessID(sender, accessKey, params);
        };
}

// Moves the whole dialog to another VARIABLES row: later calls of Row and WriteRow work on the key
// found. When the row does not exist the key becomes -1, after which Row gives an empty record and
// WriteRow writes nothing.
std::int32_t TVarFunction::GetVariableID(std::int32_t key) {
    TDBZelkData& data = GetZelkData();
    data.Sets().GetVariablesSelectSQL(key);
    const TProjectDataSet& row = data.Q_VARIABLES();
    const std::int32_t found = row.IsEmpty() ? -1 : ReadVariablesRecord(row).Key;
    FVariableKey = found > 0 ? found : -1;
    return FVariableKey;
}

// Called for its effects: Q_VARIABLES is selected anew for the key, and the member of the row
// found goes into the shared filter state. The result is -1 in either case. Other calls move
// Q_VARIABLES to other rows, so it is selected again before each use.
std::int32_t TVarFunction::FilterVariablesProc(std::int32_t key) {
    TDBZelkData& data = GetZelkData();
    data.Sets().GetVariablesSelectSQL(key);
    const TProjectDataSet& row = data.Q_VARIABLES();
    if (!row.IsEmpty())
        data.Sets().VarFilters.MemberKey = ReadVariablesRecord(row).MemberKey;
    return -1;
}

// An index outside the list, such as the -1 that FormShow sets for a stored function that is not
// offered, reads as fcNotSpecified.
TFormulaType TVarFunction::ChosenFunction() const {
    return FunctionIndex >= 0 && FunctionIndex < static_cast<int>(Functions.size())
               ? Functions[static_cast<std::size_t>(FunctionIndex)]
               : fcNotSpecified;
}

TStorageType TVarFunction::ChosenUsage() const {
    return UsageIndex >= 0 && UsageIndex < static_cast<int>(Usages.size())
               ? Usages[static_cast<std::size_t>(UsageIndex)]
               : ioNotSpecified;
}

bool TVarFunction::Write(const std::function<void()>& write) { return FPicking.WriteShown(write); }

// The row is selected again inside the write, because Q_VARIABLES may stand on an operand or
// another variable by now. If the selection does not give exactly one row, the inner return leaves
// without posting and without an exception.
bool TVarFunction::WriteRow(const TVariablesChange& change) {
    if (FVariableKey <= 0)
        return false;
    return Write([&] {
        TDBZelkData& data = GetZelkData();
        FilterVariablesProc(FVariableKey);
        TProjectDataSet& row = data.Q_VARIABLES();
        if (row.RecordCount() != 1)
            return;
        row.Edit();
        WriteVariablesChange(row, change);
        row.Post();
    });
}

// Reads the row afresh on every call and leaves Q_VARIABLES on it, so the result reflects earlier
// writes. The record is a copy: values needed after the row is deleted or FVariableKey changes
// must be taken beforehand.
TVariablesRecord TVarFunction::Row() {
    if (FVariableKey <= 0)
        return {};
    FilterVariablesProc(FVariableKey);
    const TProjectDataSet& row = GetZelkData().Q_VARIABLES();
    return row.IsEmpty() ? TVariablesRecord() : ReadVariablesRecord(row);
}

std::int32_t TVarFunction::RowFormulaKey() {
    const std::int32_t value = Row().FormulaKey.value_or(-1);
    return value == DefaultFormulaKey ? -1 : value;
}

// --- Showing -----------------------------------------------------------------------

void TVarFunction::SelectUsage(const std::string& text) {
    // The text must survive the way to the enumerator and back. A text that str2StorageType maps
    // to some usage with a different name gives -1 instead of selecting that usage, and so does a
    // usage missing from the list, such as ioIn for ltOVar.
    const TStorageType usage = str2StorageType(TrimRight(text));
    const auto at = std::find(Usages.begin(), Usages.end(), usage);
    UsageIndex = at == Usages.end() || strStorageType[usage] != TrimRight(text)
                     ? -1
                     : static_cast<int>(at - Usages.begin());
}

void TVarFunction::ClearAccessFields() {
    VarName.clear();
    VarAddress.clear();
    Generated.clear();
    Measurement.clear();
}

// Besides filling the fields, this brings FAccessKey in line with the stored binding. Without a
// binding the fields are emptied but FAccessKey keeps its value.
void TVarFunction::ShowAccessVariable() {
    const std::optional<TVariableRow> bound = GetZelkData().Variables().GetAccessVar(FVariableKey);
    if (!bound) {
        ClearAccessFields();
        return;
    }
    VarAddress = TrimRight(bound->Address);
    VarName = TrimRight(bound->Name);
    FAccessKey = bound->AccessKey;
    Generated = bound->AutoGenerated;
    Measurement = bound->Measurement;
}

void TVarFunction::FormShow() {
    TDBZelkData& data = GetZelkData();
    // The lock is held while the dialog shows; FormClose sets it back to lmUnlocked.
    data.SetLockMode(lmUser);
    FPicking.PrepareFrame(FParentKey);
    SetAccessFormWidth(false);
    AssumeEnabled = false;
    FilterVariablesProc(FVariableKey);
    const TVariablesRecord shown = Row();
    const TListType kind = str2ListType(shown.KindOf);
    // The lists are built only when empty, so lists already filled, by an earlier showing for
    // instance, stay and keep their positions.
    if (Functions.empty())
        Functions = OfferedFunctions(kind);
    if (Usages.empty())
        Usages = OfferedUsages(kind);

    const std::string function = TrimRight(shown.Function);
    const auto chosen = std::find(Functions.begin(), Functions.end(), Str2FormulaType(function));
    FunctionIndex = chosen == Functions.end() ? -1 : static_cast<int>(chosen - Functions.begin());
    const std::string usage = TrimRight(shown.StorageType);
    // An unbound row shows its own statement; a bound one shows the comment delivered with its
    // access variable. The usage is selected after the lists exist, since SelectUsage searches
    // Usages.
    if (!shown.AccessKey) {
        Statement = shown.Statement;
        ClearAccessFields();
        SelectUsage(usage);
    } else {
        const std::optional<TVariableRow> bound = data.Variables().GetAccessVar(FVariableKey);
        if (bound.has_value())
            Statement = bound->Comment;
        ShowAccessVariable();
        SelectUsage(usage);
        // For a bound row an unselectable usage is reported: an ltOVar row stored with the text of
        // ioIn ends with UsageIndex -1 and an empty box. An unbound row gets no message.
        if (UsageIndex < 0)
            MessageDlg("ATTENTION: The Field USAGE is EMPTY in the following form because\n\r\"" +
                           usage +
                           "\" is a wrong usage in the access table! Change it immediatly.",
                       mtError, {mbOK, mbHelp}, WrongUsageHelp);
    }
    // Kept for btnCancelClick, which puts this text back. The revision is raised because the
    // statement was set here and not typed.
    FStatementBefore = Statement;
    ++StatementRevision;

    TGlobalSettings& globals = Globals();
    // With ObjectToDelete set and a formula present, the user is shown the formula that has to go
    // first, and the flag stays set. Otherwise the flag is cleared, so that it cannot affect a
    // later showing.
    if (RowFormulaKey() > 0 && globals.ObjectToDelete) {
        data.Formulas().GetFormulaAsString(RowFormulaKey());
        const std::optional<TFormulaRecord> stored = CurrentFormula(data.Q_FCOMPARTMENT());
        MessageDlg("DELETE the existing FORMULA first:\n\r\n\r" +
                       (stored ? stored->Formula : std::string()),
                   mtWarning, mbOKOnly());
    } else {
        globals.ObjectToDelete = false;
        ShowReference();
    }
    UpdateView();
}

// The caption is rebuilt from the stored row rather than from what the dialog believes, so after a
// failed deletion it still shows the formula.
void TVarFunction::ShowReference() {
    const std::int32_t formula = RowFormulaKey();
    if (formula <= 0) {
        FormulaButtonCaption = NoneCaption;
        return;
    }
    TDBZelkData& data = GetZelkData();
    data.Formulas().GetFormulaAsString(formula);
    const std::optional<TFormulaRecord> stored = CurrentFormula(data.Q_FCOMPARTMENT());
    FormulaButtonCaption = FormulaCaption(stored ? stored->Formula : std::string());
    FormulaEnabled = true;
}

// --- The left panel -------------------------------------------------------------

void TVarFunction::PanelClick() {
    // FChanged decides whether btnReturnClick checks the usage and writes the fields again. A
    // click into the panel is enough to set it, even when no field is altered.
    FChanged = true;
    if (AccessTableVisible && SelectVariableCaption == "<<<")
        btnSelectVariableClick();
}

void TVarFunction::edStatementChange(const std::string& text) {
    FChanged = true;
    Statement = text;
    WriteRow({.Statement = text});
}

// The measurement belongs to the access row, not to the VARIABLES row. It is stored only when an
// access key is known and the edited row is bound; otherwise the text just stays in the field.
void TVarFunction::edMeasurementChange(const std::string& text) {
    Measurement = text;
    if (FAccessKey <= 0 || !Row().AccessKey)
        return;
    Write([&] {
        TDBZelkData& data = GetZelkData();
        data.Sets().GetAccessSelectSQL(FAccessKey);
        TProjectDataSet& access = data.Q_ACCESS();
        if (access.IsEmpty())
            return;
        access.Edit();
        SetAccessMeasurement(access, text);
        access.Post();
    });
}

void TVarFunction::cbStorageTypeChange(int index) {
    UsageIndex = index;
    WriteRow({.StorageType = strStorageType[ChosenUsage()]});
}

void TVarFunction::cbVarFunctionChange(int index) {
    const int before = FunctionIndex;
    // A formula fits only the function it was made for, so it must go before the function changes.
    // Any answer but Yes leaves the index, the row and the formula as they were.
    if (RowFormulaKey() > 0) {
        if (MessageDlg(ChangeFunctionText, mtConfirmation, {mbYes, mbNo, mbHelp},
                       ChangeFunctionHelp) != mrYes) {
            FunctionIndex = before;
            return;
        }
        actDeleteFormulaExecute();
    }
    FunctionIndex = index;
    WriteRow({.Function = strFormulaType[ChosenFunction()]});
}

// --- The access table ------------------------------------------------------------

void TVarFunction::SetAccessFormWidth(bool show) {
    // The table allows writes, so showing it makes sure a transaction is there. Hiding it ends
    // none: that is left to btnReturnClick and btnCancelClick.
    AccessTableVisible = show;
    if (show && !GetZelkData().InTransaction())
        GetZelkData().Transaction();
}

// With compareName the test runs only if the table's current row is the variable shown on the
// left, so that another row is not judged by this dialog's usage. Without withInitial an empty
// initial value is passed, whatever the row holds.
void TVarFunction::RunUsageTest(bool compareName, bool withInitial) {
    TAccessTable& frame = FPicking.Frame();
    if (!FPicking.HasCurrentAccessRow())
        return;
    const TAccessRecord access = ReadAccessRecord(GetZelkData().Q_ACCESS());
    const std::string name = TrimRight(access.VarName);
    if (compareName && VarName != name)
        return;
    TStorageParams params;
    params.StorageType = ChosenUsage();
    params.Section = frame.SectionText;
    frame.UsageTest(name, access.Address, withInitial ? access.Initial : std::string(), params);
}

// The button caption doubles as state: btnSelectVariableClick opens on ">>>" and otherwise closes,
// and PanelClick looks for "<<<". Whoever changes these texts has to change all three places.
void TVarFunction::CloseAccessTable() {
    FPicking.EndPicking();
    SetAccessFormWidth(false);
    SelectVariableCaption = ">>>";
}

void TVarFunction::btnSelectVariableClick() {
    AssumeEnabled = false;
    TAccessTable& frame = FPicking.Frame();
    if (SelectVariableCaption == ">>>") {
        actShowVariableExecute();
        frame.Tag = FListKind;
        SelectVariableCaption = "<<<";
        SetAccessFormWidth(true);
        RunUsageTest(true, true);
    } else {
        // The test needs the row the user is leaving, so it runs before the picking ends and the
        // table is hidden.
        RunUsageTest(false, true);
        CloseAccessTable();
    }
    UpdateView();
}

void TVarFunction::actShowVariableExecute() {
    TDBZelkData& data = GetZelkData();
    TAccessTable& frame = FPicking.Frame();
    FilterVariablesProc(FVariableKey);
    TVarFilterState& filter = data.Sets().VarFilters;
    filter.Options = TVarFilters();
    // An unbound row is offered only BOOL variables; a bound one sees the unfiltered table, so
    // that its own variable can be found whatever its type.
    const bool unbound = !Row().AccessKey;
    if (unbound) {
        filter.Options.Include(vfDatatype);
        filter.DataType = dtBOOL;
    }
    frame.ShowVariables();
    // The action toggles, so it runs only if the switch differs from what is wanted. Unbound with
    // the filter off switches it on, bound with the filter on switches it off, and in the two
    // other cases a call would do the opposite.
    if (frame.GetFilterSwitch() != unbound)
        frame.frmActToggleFilterExecute(frame.Sender());
    // Moves to the bound variable last, once the set of visible rows is settled.
    frame.Navigate(frame.Sender(), FAccessKey);
}

// --- The formula -----------------------------------------------------------------

bool TVarFunction::CreateFormulaObject(TFormulaType function) {
    // True means the caller may go on to edit the formula. An existing formula is only checked, by
    // its number of operands; a new one is made after the user agrees and is then linked to the
    // row.
    TDBZelkData& data = GetZelkData();
    const std::int32_t formula = RowFormulaKey();
    if (formula > 0) {
        TFormulaType owner = fcNotSpecified;
        const int operands = static_cast<int>(data.Formulas().GetFormula(formula, owner).size());
        // A fcTimerGoneOff formula with two operands is refused, a fcCreateTimer formula with one
        // or two is accepted. Functions in neither branch, such as fcCounterReset, pass with any
        // number.
        bool fits = true;
        if (function == fcTimerGoneOff || function == fcCounterUpOff ||
            function == fcCounterDownOff || IsEdgeFunction(function))
            fits = operands == 1;
        else if (function == fcCreateTimer || function == fcInitCounter || function == fcCompare)
            fits = operands >= 1;
        // A calculation is made without operands: its editor adds them.
        if (!fits) {
            MessageDlg(FormulaFailureText, mtError, mbOKOnly());
            return false;
        }
        return true;
    }
    if (MessageDlg(CreateFormulaObjectText, mtConfirmation, mbYesNo()) != mrYes)
        return false;
    if (function == fcNotSpecified)
        return true;
    // Each placeholder is an operand with key -1, to be bound later. fcCompare inserts two of
    // them, an edge or fcTimerGoneOff one, a calculation none.
    std::size_t placeholders = 1;
    if (function == fcCreateTimer || function == fcInitCounter || function == fcCompare)
        placeholders = 2;
    else if (function == fcArithmetic || function == fcSingleArithmetic)
        placeholders = 0;
    std::int32_t created = -1;
    if (!Write([&] {
            created =
                data.Formulas().InsertFormula(std::vector<std::int32_t>(placeholders, -1), "");
            // Throwing turns the negative key into a failed write, so that the row is not linked
            // to a formula that does not exist.
            if (created < 0)
                throw EDatabaseError("[Error] Formula or FUNCTION resp. not integrated!");
        }))
        return false;
    return WriteRow({.FormulaKey = created});
}

// Works on FFormulaKey, so PickOperand has to set that first; parameter numbers start at 1.
bool TVarFunction::SetParameterIndx(std::int32_t paramNbr, std::int32_t variablesKey) {
    return Write([&] { FPicking.SetOperand(FFormulaKey, paramNbr, variablesKey); });
}

// Starts the operand mode for a formula with one operand and returns at once. The choice arrives
// later in DoOnSingleResult, which finds the operand in FOperandKey and the formula in
// FFormulaKey.
void TVarFunction::PickOperand(TFormulaType function) {
    TDBZelkData& data = GetZelkData();
    FFormulaKey = RowFormulaKey();
    TFormulaType owner = fcNotSpecified;
    const std::vector<TFormulaOperand> operands = data.Formulas().GetFormula(FFormulaKey, owner);
    if (operands.size() == 1) {
        const std::optional<std::int32_t> key = operands.front().VariablesKey;
        if (!key) {
            // An operand without a variable gets a temporary row in the member, bound as parameter
            // 1, so that actAssumeExecute has a row to connect. If the insertion fails the mode is
            // not entered and the access table stays closed.
            const std::int32_t inserted = data.Variables().InsertInVariables(
                "", -1, ioLocalTemp, FMemberKey, -1, ltVar, function, -1, -1);
            if (inserted == -1) {
                data.DoOnStatusInformation(flError, PlaceholderOperandText);
                return;
            }
            FOperandKey = inserted;
            SetParameterIndx(1, inserted);
        } else {
            FOperandKey = *key;
        }
    }
    // FAccessKey now stands for the operand's access row instead of the edited variable's.
    FAccessKey = data.Variables().GetAccessByVarIndx(FOperandKey);
    // This flag is the mode itself: while it is set, actAssumeExecute binds the operand and leaves
    // the edited row's binding alone.
    SingleFormulaVisible = true;

    TAccessTable& frame = FPicking.Frame();
    TVarFilterState& filter = data.Sets().VarFilters;
    filter.Options = TVarFilters();
    filter.Options.Include(vfMember);
    filter.Options.Include(vfDatatype);
    filter.MemberKey = FMemberKey;
    // Only variables of this member with the matching type are offered: TON for fcTimerGoneOff,
    // CTUD for the counter functions.
    filter.DataType = function == fcTimerGoneOff ? dtTON : dtCTUD;
    filter.DataTypeName.clear();
    frame.ShowVariables();
    if (!frame.GetFilterSwitch())
        frame.frmActToggleFilterExecute(frame.Sender());
    // The other ways into the access table are blocked while an operand is picked;
    // actHideSingleFormulaExecute opens them again.
    SelectVariableEnabled = false;
    FormulaEnabled = false;
    FlagVariablesEnabled = false;
    SetAccessFormWidth(true);
}

void TVarFunction::btnFormulaClick() {
    if (VarName.empty()) {
        MessageDlg(InsertVariableNameFirstText, mtInformation, mbOKOnly());
        return;
    }
    if (AccessTableVisible)
        CloseAccessTable();
    // The function comes from the stored row, not from the box. FFormulaType holds it during this
    // call because the defaults for new rows depend on it: DoOnNewAccessRecord then proposes no
    // name, and DoOnNewVariablesRecord enters the function.
    FFormulaType = Str2FormulaType(TrimRight(Row().Function));
    const TFormulaType function = FFormulaType;
    if (function == fcCreateTimer || function == fcInitCounter || IsEdgeFunction(function)) {
        if (CreateFormulaObject(function)) {
            const std::string caption = RunTimerDialog(function, RowFormulaKey());
            if (!caption.empty())
                FormulaButtonCaption = caption;
        }
    } else if (IsOutputFunction(function)) {
        if (CreateFormulaObject(function))
            PickOperand(function);
    } else if (function == fcCompare || function == fcArithmetic ||
               function == fcSingleArithmetic) {
        if (CreateFormulaObject(function)) {
            const std::string caption = RunFormulaEditor(function, RowFormulaKey());
            if (!caption.empty())
                FormulaButtonCaption = caption;
        }
    }
    if (function == fcCreateTimer)
        HelpContext = 231;
    else if (function == fcInitCounter)
        HelpContext = 111;
    else if (IsEdgeFunction(function))
        HelpContext = 212;
    FPicking.Frame().FormulaHelpType = function;
    // Reset so that rows inserted afterwards get the defaults of a plain variable again.
    FFormulaType = fcNotSpecified;
    UpdateView();
}

// An empty result tells btnFormulaClick to keep the button's caption; RunFormulaEditor follows the
// same rule.
std::string TVarFunction::RunTimerDialog(TFormulaType, std::int32_t) { return std::string(); }

std::string TVarFunction::RunFormulaEditor(TFormulaType, std::int32_t) { return std::string(); }

void TVarFunction::actDeleteFormulaExecute() {
    const std::int32_t formula = RowFormulaKey();
    if (formula <= 0)
        return;
    Write([&] {
        // A refusal reported by the return value is turned into an exception, so that Write treats
        // it as a failure.
        if (!GetZelkData().Formulas().DeleteFormulaObject(formula))
            throw EDatabaseError("[Error] Formula Object not deleted!");
    });
    ShowReference();
    UpdateView();
}

// --- Connecting --------------------------------------------------------------------

std::int32_t TVarFunction::VarIndxExists(std::int32_t accessKey, const TStorageParams& params) {
    // Compares the section the table delivered with this member's name. It therefore has to run
    // before DoOnSingleResult overwrites params.Section with that name.
    if (params.Section != FMemberName)
        return -1;
    return FPicking.MemberVariable(accessKey, FMemberKey, ltNotSpecified);
}

void TVarFunction::DoOnSingleResult(void* sender, std::int32_t accessKey,
                                    TStorageParams& params) {
    TDBZelkData& data = GetZelkData();
    TAccessTable& frame = FPicking.Frame();
    // Results meant for another user of the frame are ignored.
    if (sender != frame.Sender())
        return;
    // 1. A variable used in more than one member, or in another member, is
    // refused. Its uses in one member (a declaration and the operation or
    // process variable that reuses it) are one use.
    std::vector<std::int32_t> users;
    // Collects each member once, over all list kinds. Uses in members 4, 4 and 7 give {4, 7} and
    // are refused; 4 and 4 give {4}, accepted if this is member 4. An unused variable gives an
    // empty list and passes both tests.
    for (int kind = ltNotSpecified; kind <= ltVar; ++kind) {
        const std::vector<TVariableRow> rows = data.Variables().GetVar(accessKey, static_cast<TListType>(kind));
        for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
            const std::int32_t member = rows[row].MemberKey;
            if (std::find(users.begin(), users.end(), member) == users.end())
                users.push_back(member);
        }
    }
    if (users.size() > 1) {
        MessageDlg(MultipleUsageText, mtError, mbOKOnly());
        return;
    }
    if (users.size() == 1 && users.front() != FMemberKey) {
        const std::int32_t user = users.front();
        const std::optional<TMemberRecord> member = data.Members().GetMembersByIndex(user);
        MessageDlg(std::string(UsageInMemberText) + " " +
                       (member ? TrimRight(member->Name) : std::string()),
                   mtError, mbOKOnly());
        return;
    }
    // 2. The usage chosen on the left goes with it.
    AssumeEnabled = true;
    FAccessKey = accessKey;
    // Index 0 is ioNotSpecified: the user is told, but the connection goes on with the usage the
    // table supplied. The same usage is kept for -1, without a message.
    if (UsageIndex == 0)
        MessageDlg(SuitableUsageText, mtError, mbOKOnly());
    else if (UsageIndex > 0)
        params.StorageType = ChosenUsage();
    // 3. While an operand is picked, a variable of the member replaces it.
    if (!params.Section.empty() && params.StorageType != ioNotSpecified) {
        const std::int32_t existing = VarIndxExists(accessKey, params);
        // The variable may already have a row in the member. That row becomes the operand and the
        // placeholder is deleted, so that the member does not list the variable twice. If the
        // deletion fails, FOperandKey stays on the placeholder.
        if (existing > 0 && existing != FOperandKey && SingleFormulaVisible) {
            const std::int32_t placeholder = FOperandKey;
            if (Write([&] {
                    if (placeholder > 0 && !data.Variables().DeleteVariables(placeholder))
                        throw EDatabaseError("[Error] Variable not deleted!");
                })) {
                FOperandKey = existing;
                SetParameterIndx(1, existing);
            }
        } else {
            data.DoOnStatusInformation(flInfo, NotAssignedYetText);
        }
    }
    // 4. Taken over.
    FUsageText = strStorageType[params.StorageType];
    params.Section = FMemberName;
    FAccessName = TrimRight(FPicking.CurrentAccess().VarName);
    // The order is fixed: actAssumeExecute reads SingleFormulaVisible, which
    // actHideSingleFormulaExecute clears. The other way round, the picked operand would be bound
    // to the edited variable.
    actAssumeExecute();
    actHideSingleFormulaExecute();
}

void TVarFunction::actAssumeExecute() {
    TDBZelkData& data = GetZelkData();
    // In operand mode the picked variable is the whole formula: its name plus a line end is stored
    // as the text and shown on the button. Q_VARIABLES is then put back on the edited row.
    if (SingleFormulaVisible) {
        if (FOperandKey > 0)
            Write([&] {
                data.Sets().GetVariablesSelectSQL(FOperandKey);
                TProjectDataSet& operand = data.Q_VARIABLES();
                if (operand.IsEmpty())
                    return;
                operand.Edit();
                WriteVariablesChange(operand, {.AccessKey = FAccessKey});
                operand.Post();
            });
        FormulaButtonCaption = FAccessName + strLineEnd;
        Write([&] { data.Formulas().SetFormulaAsString(FFormulaKey, FormulaButtonCaption); });
        FilterVariablesProc(FVariableKey);
        return;
    }
    AssumeEnabled = true;
    if (FVariableKey <= 0)
        return;
    // Already bound to this variable: the fields are refreshed and no question about reuse is
    // asked.
    if (Row().AccessKey == FAccessKey) {
        ShowAccessVariable();
        SelectUsage(FUsageText);
        return;
    }
    TVariablesChange fields;
    const std::string indicator = Row().ListIndicator;
    // Looks for another use of the variable in this member. A use whose list number equals the
    // row's own is skipped: with indicator "3" a use numbered 3 is passed over, one numbered 5
    // leads to the question. A missing number compares as an empty text.
    for (const TVariableRow& use :
         data.Variables().GetVarData(FAccessKey, FMemberKey, ltNotSpecified)) {
        if ((use.ListIndex ? IntToStr(*use.ListIndex) : std::string()) == indicator)
            continue;
        const std::string name = TrimRight(use.Name);
        // Retry stands for reuse. After No the rows stay separate, and the edited row is still
        // bound to the variable below.
        if (MessageDlg(BoxLines({"Variable \"" + name + "\" already used!", "Reuse this Variable?"}),
                       mtConfirmation, {mbNo, mbRetry}) == mrRetry) {
            const std::int32_t other = use.VariablesKey;
            // Both rows belong to the same list, so one is enough: the edited row is deleted and
            // the dialog continues on the existing one, which the write below then updates.
            if (use.Kind == FListKind) {
                const std::int32_t edited = FVariableKey;
                if (Write([&] {
                        if (!data.Variables().DeleteVariables(edited))
                            throw EDatabaseError("[Error] Variable not deleted!");
                    }))
                    GetVariableID(other);
            } else if (use.Kind == ltVar) {
                // The member's declaration of the variable becomes the
                // operation's or condition's variable under the edited row's
                // kind and number, so that the variable stays declared once;
                // the edited row goes. The statement the user wrote stays.
                const std::int32_t edited = FVariableKey;
                // Everything wanted from the edited row is read before it is deleted. The three
                // references point into this local record and stay valid; a later Row() would read
                // the row taken over.
                const TVariablesRecord typedRow = Row();
                const std::string& typed = typedRow.Statement;
                const std::string& kind = typedRow.KindOf;
                const std::string& function = typedRow.Function;
                const std::int32_t formula = RowFormulaKey();
                // GetVariableID runs only after a successful deletion. If it finds nothing,
                // FVariableKey is -1 and the write at the end does nothing.
                if (Write([&] {
                        if (!data.Variables().DeleteVariables(edited))
                            throw EDatabaseError("[Error] Variable not deleted!");
                    }) &&
                    GetVariableID(other) > 0) {
                    fields.KindOf = kind;
                    fields.ListIndicator = indicator;
                    Statement = IsProposedStatement(typed) ? use.Comment : typed;
                    ++StatementRevision;
                    fields.Statement = Statement;
                    // The formula moves along with its function, but only if the row taken over
                    // has none of its own, so that an existing formula is not cut off.
                    if (formula > 0 && RowFormulaKey() <= 0) {
                        fields.Function = function;
                        fields.FormulaKey = formula;
                    }
                }
            } else {
                // An operation's and a condition's variable over one
                // variable: each stays in its own list under its number; the
                // row takes over the other's statement only where the user
                // wrote none.
                const std::string otherStatement = use.Comment;
                if (IsProposedStatement(Row().Statement) &&
                    !IsProposedStatement(otherStatement)) {
                    Statement = otherStatement;
                    ++StatementRevision;
                    fields.Statement = Statement;
                }
            }
        }
        // Only the first foreign use counts, so the user is asked at most once.
        break;
    }
    // FVariableKey may have changed above, so these fields go to the surviving row. An empty usage
    // text leaves the stored usage untouched.
    fields.AccessKey = FAccessKey;
    if (!FUsageText.empty())
        fields.StorageType = FUsageText;
    WriteRow(fields);
    ShowAccessVariable();
    // The usage is read back from the row, so the box shows what is stored even if the write
    // failed.
    SelectUsage(Row().StorageType);
}

// Common end of both kinds of connection: it releases what PickOperand blocked and does no harm
// when no operand was being picked.
void TVarFunction::actHideSingleFormulaExecute() {
    AssumeEnabled = false;
    FilterVariablesProc(FVariableKey);
    SelectVariableEnabled = true;
    SingleFormulaVisible = false;
    FormulaEnabled = true;
    FlagVariablesEnabled = true;
    CloseAccessTable();
    UpdateView();
}

void TVarFunction::DoOnScrollAccessTable(void* /*sender*/) {
    AssumeEnabled = false;
    if (!FPicking.HasCurrentAccessRow())
        return;
    // The table's current row supplies the usage that actAssumeExecute will store. AssumeEnabled
    // stays off when there is no such row, so nothing can be taken over from an empty table.
    FPicking.ShowCurrentUsage(FMemberKey, FAccessKey);
    AssumeEnabled = true;
    FUsageText = strStorageType[FPicking.Frame().ChosenStorageType()];
    UpdateView();
}

void TVarFunction::DoOnDeleteAccessID(void* /*sender*/, std::int32_t accessKey,
                                      TStorageParams& /*params*/) {
    // Reacts only if the deleted access variable had exactly one use in this list and that use is
    // the edited row. The key is then dropped, which turns later calls of WriteRow into no-ops.
    const std::vector<TVariableRow> uses = GetZelkData().Variables().GetVar(accessKey, FListKind);
    if (static_cast<int>(uses.size()) != 1 || uses.front().VariablesKey != FVariableKey)
        return;
    FVariableKey = -1;
    ClearAccessFields();
    FormulaButtonCaption.clear();
    UpdateView();
}

void TVarFunction::DoOnNewAccessRecord(TNewAccessRecord& record) const {
    if (FFormulaType != fcNotSpecified)
        return;
    if (FListKind == ltOVar)
        record.VarName = "OpVar";
    else if (FListKind == ltPVar)
        record.VarName = "PVar";
}

void TVarFunction::DoOnNewVariablesRecord(TNewVariablesRecord& record) const {
    // Operation variables start as outputs, process variables as inputs, and all others as local
    // statics.
    record.VarStorageType = strStorageType[FListKind == ltOVar   ? ioOut
                                           : FListKind == ltPVar ? ioIn
                                                                 : ioLocalStatic];
    record.VarFunction = strFormulaType[FFormulaType];
    record.VarListComment =
        FFormulaType == fcNotSpecified ? "PRAP defined" : strFormulaType[FFormulaType];
}

// --- OK, Cancel, closing --------------------------------------------------------

bool TVarFunction::btnReturnClick() {
    // Without a change the checks and writes are skipped and only the transaction is committed.
    // With one, the usage is checked before anything is written, so a refusal leaves the
    // transaction open and the row as it was.
    FCloseAllowed = true;
    TDBZelkData& data = GetZelkData();
    if (FChanged) {
        if (AccessTableVisible)
            CloseAccessTable();
        FilterVariablesProc(FVariableKey);
        if (data.Q_VARIABLES().RecordCount() == 1) {
            const TStorageType usage = ChosenUsage();
            // ioNotSpecified also covers an empty usage box, since ChosenUsage gives it for index
            // -1. Other list kinds may keep either usage.
            if ((FListKind == ltOVar || FListKind == ltPVar) &&
                (usage == ioNotSpecified || usage == ioConstant)) {
                // Such a usage is refused: the dialog stays open for another.
                MessageDlg(std::string("Choose an other USAGE than \"") + strStorageType[usage] +
                               "\"! For more Information press the HELP button.",
                           mtError, {mbOK, mbHelp}, HelpContext);
                FCloseAllowed = false;
                UpdateView();
                return false;
            }
            // Only a constant is tested with its initial value, and only if the table stands on
            // the variable shown; for other usages the current row is tested without one.
            RunUsageTest(usage == ioConstant, usage == ioConstant);
            WriteRow({.Statement = Statement, .StorageType = strStorageType[usage]});
            if (Row().AccessKey)
                edMeasurementChange(Measurement);
        }
    }
    // If the commit fails the dialog stays open, so the user can try again or cancel. With no
    // transaction running there is nothing to store and the dialog closes.
    try {
        if (data.InTransaction())
            data.Transaction().Commit();
    } catch (const Exception& error) {
        MessageDlg(error.Message(), mtError, mbOKOnly());
        FCloseAllowed = false;
        return false;
    }
    return true;
}

void TVarFunction::btnCancelClick() {
    FCloseAllowed = true;
    Statement = FStatementBefore;
    ++StatementRevision;
    TDBZelkData& data = GetZelkData();
    // Rows still being edited or inserted are given up before the rollback, so that no data set
    // keeps a half-finished record that could be posted later.
    for (TProjectDataSet* set : {&data.Q_VARIABLES(), &data.Q_FVARIABLES(), &data.Q_ACCESS()})
        if (set->Active() && (set->State() == dsEdit || set->State() == dsInsert))
            set->Cancel();
    try {
        if (data.InTransaction())
            data.Transaction().Rollback();
    } catch (const Exception&) {
        // A transaction that cannot be rolled back ends with the connection.
    }
    UpdateView();
}

void TVarFunction::FormClose() {
    if (HasDataModule()) {
        TAccessTable& frame = FPicking.Frame();
        // The filter set for this dialog is removed from the shared frame before the hooks are
        // given back and the lock from FormShow is released. Without a data module none of this
        // was set up.
        frame.frmactClearFilterExecute(frame.Sender());
        FHooks.Unhook();
        GetZelkData().SetLockMode(lmUnlocked);
    }
}

}  // namespace zelk
