// The member dialog's instances and calls: their type and task lists, the
// grid of the type's formal parameters with the actual variables bound to
// them, binding and unbinding, and the fields of structure instances with
// their addresses in the instance's data block.

#include "projectui/member/instance_parameters.h"

#include "projectdb/records/instance_record.h"
#include "projectui/member/member_dialog_state.h"
#include "projectui/member/member_variables.h"
#include "projectdb/records/access_record.h"
#include "projectdb/records/data_set_row.h"
#include "projectdb/records/member_record.h"
#include "projectdb/work_query.h"
#include "projectui/access/access_table.h"
#include "projectui/language_definitions.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/language_facts.h"
#include "shared/interaction/user_interaction.h"

namespace zelk {

namespace {

// The call name for which InitCallFunction switches off the parameter button and the grid under
// STEP 7.
constexpr char CallWithoutGrid[] = "TIME_S5TI";

// The parents in which an instance's parameters are assigned in formulas.
const TMemberTypes FormulaParents{etTypeForeignFB, etTypePrapFB, etFunction};

}  // namespace

// The position is the caller's running place in the data block, handed on by reference, so fields
// must be asked for in their declared order. With data block number "12" a STEP 7 address starts
// with "DB12."; an empty number leaves "DB." in front.
std::string FindStructFieldAddress(TLanguage language, const std::string& dbNumber,
                                   TDataType dataType, std::int32_t& position) {
    if (LanguageFacts(language).StepSeven())
        return Format("DB%s.%s", dbNumber, CalculateBitPosition(dataType, language, position));
    // Other languages get the bare position, computed without a language of their own; the data
    // block number plays no part.
    return CalculateBitPosition(dataType, spr_none_Language, position);
}

// --- Type and task lists --------------------------------------------------------------

std::int32_t TInstanceParameters::GetMemberTypeID() const {
    // The key is read only when an item is selected. Callers take a result of zero or less as no
    // type chosen.
    return FDialog.cboTypes.ItemIndex < 0 ? -1 : FDialog.cboTypes.Key();
}

// Lists the resource's members of the given kinds and selects the one the open member's row names
// as its type. Filling and selecting happen in one pass, so the list is complete even when nothing
// matches.
void TInstanceParameters::FillTypes(const TMemberTypes& kinds) {
    const std::vector<TMemberRecord> members =
        FDialog.GetDataModule().Members().GetMembersByResourcKey(FDialog.ResourceID);
    FDialog.cboTypes.Clear();
    // Without a current row the key is -1 and the list stays without a selection from here.
    const std::int32_t typeKey = FDialog.GetDataModule().Q_MEMBER().RecNo() >= 0
                                     ? ReadMemberRow(FDialog.GetDataModule().Q_MEMBER()).TypeKey
                                     : -1;
    for (const TMemberRecord& member : members) {
        if (!kinds.Contains(member.Type()))
            continue;
        const std::int32_t key = member.Key;
        const int item = FDialog.cboTypes.Add(member.Name, key);
        // The open member may stand in the list but is not selected as its own type.
        if (key == typeKey && key != FDialog.MemberID)
            FDialog.cboTypes.Select(item);
    }
}

// Works as FillTypes does, with the tasks of the resource and the task key of the open member's
// row.
void TInstanceParameters::FillFBTasks() {
    const std::vector<TMemberRecord> tasks =
        FDialog.GetDataModule().Members().GetMembersByResourcKeyAndType(FDialog.ResourceID, etTask);
    FDialog.cboTASKS.Clear();
    const std::int32_t taskKey = FDialog.GetDataModule().Q_MEMBER().RecNo() >= 0
                                     ? ReadMemberRow(FDialog.GetDataModule().Q_MEMBER()).Task
                                     : -1;
    for (const TMemberRecord& task : tasks) {
        const std::int32_t key = task.Key;
        const int item = FDialog.cboTASKS.Add(task.Name, key);
        if (key == taskKey)
            FDialog.cboTASKS.Select(item);
    }
}

void TInstanceParameters::InitInstanceFB() {
    FillTypes(TMemberTypes{etTypeForeignFB, etTypePrapFB, etTypeSystemFB});
    // Compares the section name and not the STEP 7 fact, so it holds just for the language whose
    // short cut is "S7".
    if (LanguageShortCut(FDialog.ResourceLanguage) == S7Section) {
        // STEP 7 FB instances run in the task of their program.
        FDialog.cboTASKS.Clear();
        FDialog.cboTASKS.Enabled = false;
    } else {
        FillFBTasks();
    }
    FDialog.btnShowParameter.Enabled = true;
    FDialog.GridMenu = gmInstanceMenue;
    // The grid is left empty here; ChangeParameterList fills it once a type is known.
    FDialog.ClearAllParams();
}

void TInstanceParameters::InitInstanceProgram() {
    FillTypes(TMemberTypes{etTypeProgram});
    FillFBTasks();
    // ChangeParameterList shows no formal parameters for a program instance, so the button has
    // nothing to open.
    FDialog.btnShowParameter.Enabled = false;
    FDialog.GridMenu = gmInstanceMenue;
    FDialog.ClearAllParams();
}

void TInstanceParameters::InitCallFunction() {
    FillTypes(TMemberTypes{etFunction, etTypeSystemFB});
    FDialog.btnShowParameter.Enabled = true;
    FDialog.DBIdentification.Enabled = false;
    FDialog.GridMenu = gmInstanceMenue;
    FDialog.ClearAllParams();
    if (LanguageFacts(FDialog.ResourceLanguage).StepSeven()) {
        // With the grid disabled ChangeParameterList stops right after clearing it, so this call
        // shows no parameters. The test comes after the button was enabled above and must stay
        // there to have the last word.
        if (FDialog.DBIdentification.Text == CallWithoutGrid)
            FDialog.btnShowParameter.Enabled = FDialog.GridEnabled = false;
        ShowFindings(CheckS7CallFunctionName(FDialog.DBIdentification.Text));
    }
}

void TInstanceParameters::InitInstanceStructure() {
    FillTypes(TMemberTypes{etTypeStructure});
    FDialog.cboTASKS.Enabled = false;
    FDialog.btnShowParameter.Enabled = false;
    FDialog.GridMenu = gmStructInstances;
    FDialog.ClearAllParams();
}

void TInstanceParameters::InitTypeStructure() {
    FDialog.btnShowParameter.Enabled = FDialog.btnlocalVariables.Enabled = false;
    FDialog.GridMenu = gmUDTs;
    FDialog.cboTASKS.Enabled = false;
    FVariables.ShowPrapTypeParameters(false);
    // Counted after ShowPrapTypeParameters, so the number reflects what that call leaves in the
    // grid. With more than two rows, row 0 included, the type is fixed as a structure and its
    // choice is locked; otherwise the choice is open and the button follows it.
    if (FDialog.cbParams1.RowCount() > 2) {
        FDialog.cboTypes.Text = FDialog.DBmemberType.Text = strDataType[dtStruct];
        FDialog.cboTypes.Enabled = false;
        FDialog.cboTypes.Color = clInfo;
        FDialog.btnShowParameter.Enabled = true;
    } else {
        FDialog.cboTypes.Enabled = true;
        FDialog.Label4 = "DDTYPES";
        FDialog.btnShowParameter.Enabled = FDialog.cboTypes.Text == strDataType[dtStruct];
    }
}

// --- The grid of an instance ------------------------------------------------------------

std::string TInstanceParameters::BoundText(std::int32_t formalVariablesKey, std::int32_t& accessKey,
                                     std::int32_t& variablesKey, std::int32_t& actualMember) {
    TDBZelkData& data = FDialog.GetDataModule();
    // The outputs are reset first, so a caller reads -1 for whatever the lookup does not find.
    accessKey = variablesKey = actualMember = -1;
    const std::vector<TInstanceBinding> bindings =
        data.Instances().ParameterExists(FDialog.MemberID, formalVariablesKey);
    // Only a single binding is shown as the actual. None or several fall through to the test for
    // connected inputs.
    if (bindings.size() == 1) {
        variablesKey = bindings.front().ActualVariableID;
        actualMember = bindings.front().LocalInstanceMemberID.value_or(-1);
        // When the bound variable cannot be read, the text is empty and the access key stays -1,
        // but the variable and member keys of the binding are still handed back.
        const std::optional<TVariableRow> actual = data.Variables().GetAccessVar(variablesKey);
        if (actual.has_value()) {
            accessKey = actual->AccessKey;
            return ActualText(actual->MemberKey, actualMember,
                              actual->Name);
        }
        return {};
    }
    // The formal has no single actual of its own but may feed inputs elsewhere; the row then says
    // so instead of reading as unbound.
    if (!ConnectedInputs(formalVariablesKey).empty())
        return IsConnectedText;
    return {};
}

// Builds "member.variable", with the parent in front for a field of a structure instance: a field
// Speed of the instance Motor under Main reads "Main.Motor.Speed".
std::string TInstanceParameters::ActualText(std::int32_t owner, std::int32_t actualMember,
                                      const std::string& varName) {
    TDBZelkData& data = FDialog.GetDataModule();
    std::string member;
    // An actual member names the instance through which the variable is reached. It takes the
    // owner's place because the owner may be that instance's type.
    data.Members().GetMemberNameByIndx(actualMember >= 0 ? actualMember : owner, member);
    std::string prefix;
    const std::optional<TMemberRecord> ownerRow = data.Members().GetMembersByIndex(owner);
    if (ownerRow && ownerRow->Type() == etInstanceStructure && ownerRow->ParentKey > 0)
        data.Members().GetMemberNameByIndx(ownerRow->ParentKey, prefix);
    return (prefix.empty() ? std::string() : prefix + ".") + member + "." + varName;
}

// Looks from the other side: collects the bindings that the query finds for this instance and
// formal, and names each as the binding member plus its own formal. BoundText and
// DisconnectSingleVariable use it as a yes or no, Connectedwith1Click shows the list.
std::vector<std::string> TInstanceParameters::ConnectedInputs(std::int32_t formalVariablesKey) {
    TDBZelkData& data = FDialog.GetDataModule();
    std::vector<std::string> inputs;
    for (const TInstanceRecord& binding :
         data.Instances().GetInstancesbyMemID_VarID(FDialog.MemberID, formalVariablesKey)) {
        // A binding whose formal is gone or is not an input is left out, so the count in the
        // message is one of inputs alone.
        const std::optional<TVariableRow> formal =
            data.Variables().GetAccessVar(binding.FormalVariableKey);
        if (!formal ||
            formal->Usage != strStorageType[ioIn])
            continue;
        std::string member;
        data.Members().GetMemberNameByIndx(binding.MemberKey, member);
        inputs.push_back(member + "." + formal->Name);
    }
    return inputs;
}

// Rebuilds the grid from the chosen type. Structure instances take their own path through
// UpDateStructInstance, which can also write to the database; for the other kinds the formals are
// read and each is looked up with BoundText.
void TInstanceParameters::ChangeParameterList() {
    if (!FDialog.cbParams1.ShowsActuals() && FDialog.MemberKind != etInstanceStructure)
        return;
    TMemberDialogState::TChange change(FDialog);
    TDBZelkData& data = FDialog.GetDataModule();
    // Cleared before the tests below, so a member without a type, a program instance or a disabled
    // grid ends with an empty grid and not with old rows.
    FDialog.ClearAllParams();
    const std::int32_t typeKey = GetMemberTypeID();
    if (typeKey <= 0 || FDialog.MemberKind == etInstanceProgram || !FDialog.GridEnabled)
        return;
    if (FDialog.MemberKind == etInstanceStructure) {
        UpDateStructInstance(typeKey);
        return;
    }
    std::string formulaParent;
    if (FDialog.ParentKey > 0) {
        const std::optional<TMemberRecord> parent =
            data.Members().GetMembersByIndex(FDialog.ParentKey);
        // Under such a parent an unbound parameter reads "By Formula in" and the parent's name in
        // place of "none".
        if (parent && FormulaParents.Contains(parent->Type()))
            formulaParent = "By Formula in " + parent->Name;
    }
    const std::vector<TTypeParameter> formals =
        data.Instances().GetParameterFromMember(typeKey, akFormalVariable);
    // The outer loop sorts the rows by usage and keeps the order of the formals within one usage.
    // A formal whose usage lies outside this range gets no row.
    for (int usage = ioNotSpecified; usage <= ioExternal; ++usage)
        for (const TTypeParameter& formal : formals) {
            if (str2StorageType(formal.Usage) != usage)
                continue;
            const std::string& name = formal.VarName;
            const std::int32_t formalKey = formal.VariablesKey;
            std::int32_t accessKey = -1, variablesKey = -1, actualMember = -1;
            std::string shown = BoundText(formalKey, accessKey, variablesKey, actualMember);
            if (shown.empty())
                shown = formulaParent.empty() ? "none" : formulaParent;
            // A formal name is shown once.
            bool known = false;
            // Searches column 1 from row 1 on, skipping rows without an object. The first row with
            // a name stays, which is the one with the lowest usage value.
            for (int r = 1; r < FDialog.cbParams1.RowCount() && !known; ++r)
                known = FDialog.cbParams1.Row(r).Object && FDialog.cbParams1.Cell(1, r) == name;
            if (known)
                continue;
            // The columns are actual, formal, data type, usage and address. BindActualParameter
            // and Connectedwith1Click read cells by these positions, so a new order here must be
            // followed there.
            const int added = FDialog.cbParams1.SetcbParams(
                {shown, name, formal.DataType, formal.Usage, ""}, accessKey, variablesKey,
                formal.AccessKey, formalKey, formal.MsrIndex.value_or(-1));
            // SetActualMemID takes no row number, so the new row is selected first. The selection
            // is dropped after the loop.
            FDialog.cbParams1.SetSingleSelection(added);
            FDialog.cbParams1.SetActualMemID(actualMember);
        }
    FDialog.cbParams1.ClearSelection();
}

// --- Binding ------------------------------------------------------------------------------

void TInstanceParameters::BindActualParameter(std::int32_t accessKey, TStorageParams& params) {
    // Runs in a fixed order: find the chosen variable's use, check its usage, owner and data type,
    // give up the old binding, store the new one, then update the row. The checks stand before the
    // first change of a binding, so a refused variable leaves the old one in place.
    TMemberDialogState::TChange change(FDialog);
    TDBZelkData& data = FDialog.GetDataModule();
    TSerialNoObject* row = FDialog.cbParams1.Selected();
    if (!row || accessKey <= 0)
        return;
    const int gridRow = FDialog.cbParams1.SelectionTop();
    // A structure instance's row shows its field (the formal) first and may
    // show another name there once bound.
    const bool structure = FDialog.MemberKind == etInstanceStructure;
    std::string formalName = FDialog.cbParams1.Cell(1, gridRow);
    std::string formalType = FDialog.cbParams1.Cell(2, gridRow);
    if (structure) {
        const std::optional<TVariableRow> formal = data.Variables().GetAccessVar(row->FormalVariablesID);
        formalName = formal.has_value() ? formal->Name
                                               : FDialog.cbParams1.Cell(0, gridRow);
        formalType = FDialog.cbParams1.Cell(1, gridRow);
    }

    // The chosen variable's uses: the first list kind that has any.
    std::vector<TVariableRow> uses;
    TListType listKind = ltNotSpecified;
    // The order sets the precedence when a variable has uses of several kinds. The kind that
    // matched is kept because the usage check further down treats outputs found as ltPVar
    // differently.
    for (const TListType kind : {ltOVar, ltPVar, ltVar}) {
        uses = data.Variables().GetVar(accessKey, kind);
        listKind = kind;
        if (!uses.empty())
            break;
    }
    if (uses.empty()) {
        MessageDlg("Error, formal Variable not set!", mtError, mbOKOnly());
        return;
    }
    // The use: the only one, else the one in the member the frame shows.
    std::size_t use = 0;
    // With several uses and no match the first one stays; with several matches the last one
    // counts. A single use skips the loop.
    for (std::size_t r = 0; r < uses.size() && uses.size() > 1; ++r)
        if (uses[r].MemberKey == data.Sets().VarFilters.MemberKey)
            use = r;
    const std::int32_t owner = uses[use].MemberKey;
    const std::string varName = uses[use].Name;
    const std::optional<TMemberRecord> parent = data.Members().GetMembersByIndex(FDialog.ParentKey);
    if (parent && parent->Type() == etTypePrapFB) {
        MessageDlg("The parent of the opened instance is a Prap as a function block type.\n\rAll "
                   "assignments of actual parameters must be located within the formulas of that "
                   "function block\n\rand not in the member dialog.",
                   mtInformation, mbOKOnly());
        // The message appears for every variable under such a parent, but one whose name begins
        // with strFirstrun is bound all the same.
        if (varName.rfind(strFirstrun, 0) != 0)
            return;
    }

    // The instance the frame's member filter names (FB_ID): its variables
    // are bound with it as the actual member.
    const std::string memberFilter = FDialog.AccessTblFrame1.FilterMembers.Text();
    // Stays -1 when the filter names no instance. This value is stored as the actual member, so -1
    // there means the variable is not reached through an instance.
    std::int32_t fbId = -1;
    std::int32_t fbType = -1;
    if (!memberFilter.empty()) {
        for (const TInstanceListEntry& instance :
             data.Members().GetInstanceListByResourceID(FDialog.ResourceID)) {
            // The filter text has to begin with the instance's name, so text after the name does
            // no harm. The first instance in the list that fits is taken.
            if ((instance.Kind == etInstanceFB || instance.Kind == etCallFunction) &&
                memberFilter.rfind(instance.Name, 0) == 0) {
                fbId = instance.Key;
                fbType = instance.TypeKey;
                break;
            }
        }
    }
    if (fbId >= 0) {
        // Only what the other instance writes may drive the parameter.
        const TStorageType usage = str2StorageType(uses[use].Usage);
        // In-out and address memory usages pass for every list kind, an output only when it was
        // not found as ltPVar. A pure input is refused, since the other instance does not write
        // it.
        const bool allowed = usage == ioInAndOut || usage == ioAddrMem ||
                             (listKind != ltPVar && usage == ioOut);
        if (!allowed)
            throw EAccessViolation(Format("Do not assign a variable \"%s\" as an actual parameter "
                                          "regarding to USAGE = %s.",
                                          varName, strStorageType[usage]));
    }

    // The variable must belong to the resource, the program (the parent),
    // the instance the filter names, or be a field of a structure instance
    // of the program or the resource (a derived data type).
    const std::optional<TMemberRecord> ownerRow = data.Members().GetMembersByIndex(owner);
    // An owner that cannot be read counts as no kind and no parent, so it cannot pass as a derived
    // field.
    const TMemberType ownerKind = ownerRow ? ownerRow->Type() : etNotSpecified;
    const std::int32_t ownerParent = ownerRow ? ownerRow->ParentKey : -1;
    const bool derivedField =
        ownerKind == etInstanceStructure &&
        (ownerParent == FDialog.ParentKey || ownerParent == FDialog.GlobalResourceKey);
    // A variable reached through an instance may belong to the instance itself or to its type, so
    // both keys are accepted.
    const bool ofInstance = fbId >= 0 && (owner == fbId || owner == fbType);
    // Fields of a structure instance are exempt from the owner rule and may take a variable of
    // another member.
    if (!structure && owner != FDialog.GlobalResourceKey && owner != FDialog.ParentKey &&
        !derivedField && !ofInstance) {
        std::string member, resource, program;
        data.Members().GetMemberNameByIndx(owner, member);
        data.Members().GetMemberNameByIndx(FDialog.GlobalResourceKey, resource);
        data.Members().GetMemberNameByIndx(FDialog.ParentKey, program);
        MessageDlg("The variable \"" + varName + "\" belongs to the member \"" + member +
                       "\".\n\rIt must belong to \n\reither the RESOURCE \"" + resource +
                       "\" or the PROGRAM \"" + program +
                       "\"\n\r  or, the PROGRAM calls the instance \"" +
                       FDialog.MemberRow().Name + "\" of " + member + "\n\r  or, " + varName +
                       " is a Variable of a valid DERIVED DATA TYPE.",
                   mtError, mbOKOnly());
        // Raised after the message, so the caller sees this refusal as an exception, while a wrong
        // data type further down just returns.
        throw EAccessViolation(Format("The variable \"%s\" is not correctly assigned.", varName));
    }

    // What the row shows once bound. A structure instance shows the
    // variable's name, or its own field under its name when the frame holds
    // another name for the variable than the one stored.
    std::string frameName = varName;
    TProjectDataSet& frame = data.Q_ACCESS();
    // The frame's name counts only when its current row is the chosen variable; otherwise the
    // stored name stays.
    if (frame.Active() && frame.RecNo() >= 0 && CurrentKey(frame) == accessKey)
        frameName = ReadAccessRecord(frame).VarName;
    const std::string shown =
        structure
            ? (frameName != varName ? FDialog.MemberRow().Name + "." + formalName : varName)
            : ActualText(owner, fbId, varName);

    // The row's own variable again: only its usage changes.
    if (row->AccessID == accessKey && row->ActualMemID == fbId) {
        if (row->VariablesID > 0) {
            TSavepoint savepoint(data.Transaction());
            data.Variables().UpDateVarstorage(row->VariablesID, strStorageType[params.StorageType]);
            savepoint.Release();
        }
        if (structure) {
            FDialog.cbParams1.SetCell(0, gridRow, frameName);
            // STEP 7 structure rows do not show the usage in this column, so the cell is left as
            // it is.
            if (!LanguageFacts(FDialog.ResourceLanguage).StepSeven())
                FDialog.cbParams1.SetCell(2, gridRow, strStorageType[params.StorageType]);
        }
        // Leaves before the binding code, which would otherwise delete and insert the same binding
        // again.
        return;
    }

    const std::string dataType = uses[use].DataType;
    // Types are compared as text. An actual of type dtANY fits every formal.
    if (dataType != formalType && dataType != strDataType[dtANY]) {
        MessageDlg("Wrong Data Type! (" + formalName + ")", mtError, mbOKOnly());
        return;
    }
    const std::int32_t variablesKey = uses[use].VariablesKey;
    // A row bound before gives up its binding first.
    if (row->VariablesID > 0 && !structure)
        DisconnectSingleVariable(gridRow);
    // DisconnectSingleVariable sets the selection to this same row, so the row object is fetched
    // anew after it.
    row = FDialog.cbParams1.Selected();
    const std::int32_t bound = data.Instances().InsertInInstances(
        FDialog.MemberID, variablesKey, GetMemberTypeID(), row->FormalVariablesID, fbId);
    // A negative key means that no new binding was inserted.
    if (bound < 0) {
        // Bound before (a structure instance's field keeps its row): the
        // node's bindings of the formal take the new actual.
        const std::vector<TInstanceRecord> existing =
            data.Instances().GetInstanceIDByVarKey(FDialog.MemberID, row->FormalVariablesID, akFormalVariable);
        if (existing.empty())
            return;  // the component has said why
        // One savepoint spans the loop and is released after the last binding, so the bindings of
        // the formal change as a group.
        TSavepoint savepoint(data.Transaction());
        TProjectDataSet& instances = data.Q_INSTANCES();
        for (const TInstanceRecord& binding : existing) {
            // Puts Q_INSTANCES on the binding to be changed; a binding that no longer yields a row
            // is passed over.
            data.Sets().GetInstancesSelectSQL(binding.Key);
            if (instances.RecNo() < 0)
                continue;
            SetActualVariable(instances, variablesKey);
        }
        savepoint.Release();
    }
    // The row object follows the database and not the other way round. The next call compares
    // these keys to tell a repeated choice from a new one.
    row->AccessID = accessKey;
    row->VariablesID = variablesKey;
    row->ActualMemID = fbId;
    FDialog.cbParams1.SetCell(0, gridRow, shown);
    FDialog.Status(flInfo, "New actual parameter assigned.");
}

// Deletes the one binding behind a grid row and sets the row back to unbound. Row 0, a row past
// the end and a row without an object or a bound variable are left alone without a message.
void TInstanceParameters::DisconnectSingleVariable(int gridRow) {
    TDBZelkData& data = FDialog.GetDataModule();
    if (gridRow <= 0 || gridRow >= FDialog.cbParams1.RowCount() ||
        !FDialog.cbParams1.Row(gridRow).Object)
        return;
    // The row object is reached through the selection, so the row must be selected first. It stays
    // selected, and BindActualParameter relies on that.
    FDialog.cbParams1.SetSingleSelection(gridRow);
    TSerialNoObject& row = *FDialog.cbParams1.Selected();
    if (row.VariablesID <= 0)
        return;
    const std::vector<TInstanceRecord> bindings =
        data.Instances().GetInstanceIDByVarKey(FDialog.MemberID, row.VariablesID, akActualVariable);
    // Deletes only when the variable has exactly one binding in this instance; with none or
    // several it is unclear which one the row means, so nothing changes.
    if (bindings.size() != 1) {
        MessageDlg("There is a problem: The variable \"" + FDialog.cbParams1.Cell(0, gridRow) +
                       "\" could not be disconnected.\n\rFirst try to connect with another "
                       "variable, it must belong to another instance or to nothing.",
                   mtError, mbOKOnly());
        return;
    }
    data.Sets().GetInstancesSelectSQL(bindings.front().Key);
    TProjectDataSet& instances = data.Q_INSTANCES();
    if (instances.RecNo() < 0)
        return;
    instances.Delete();
    // The formal's key is kept, so the row can be bound again.
    row.AccessID = row.VariablesID = row.ActualMemID = -1;
    // Asked after the delete: the formal may still feed inputs of other members, and the row must
    // then not read "none".
    FDialog.cbParams1.SetCell(0, gridRow,
                      ConnectedInputs(row.FormalVariablesID).empty() ? "none" : IsConnectedText);
    // Connectedwith1Click compares the cell with this very text, so the two must change together.
    if (FDialog.cbParams1.Cell(0, gridRow) == IsConnectedText)
        FDialog.cbParams1.SetCell(0, gridRow, "Is Connected...");
}

void TInstanceParameters::actDisconnectActualParamExecute() {
    TMemberDialogState::TChange change(FDialog);
    if (!FDialog.cbParams1.ShowsActuals())
        return;
    // Both ends are read before the loop because DisconnectSingleVariable moves the selection to
    // the row it works on.
    const int top = FDialog.cbParams1.SelectionTop();
    const int bottom = FDialog.cbParams1.SelectionBottom();
    // A selection that starts at row 0 or does not exist ends the loop at once, and nothing is
    // disconnected.
    for (int row = top; row > 0 && row <= bottom; ++row)
        DisconnectSingleVariable(row);
}

void TInstanceParameters::Connectedwith1Click() {
    const TSerialNoObject* row = FDialog.cbParams1.Selected();
    if (!row) {
        MessageDlg("Please select the concerning row (\"Is Connected...\") by left mouse click.",
                   mtInformation, mbOKOnly());
        return;
    }
    const int gridRow = FDialog.cbParams1.SelectionTop();
    // Column 3 holds the usage. An input is fed by one actual and drives nothing, so it has no
    // list to show.
    if (FDialog.cbParams1.Cell(3, gridRow) == strStorageType[ioIn]) {
        MessageDlg("A connection in the sence of coupling variables, events, resp.\n\ryou can "
                   "only get from an output!\n\rSelect a row with an output variable.",
                   mtInformation, mbOKOnly());
        return;
    }
    const std::vector<std::string> inputs = ConnectedInputs(row->FormalVariablesID);
    if (inputs.empty()) {
        MessageDlg("Please select the concerning row (\"Is Connected...\") by left mouse click.",
                   mtInformation, mbOKOnly());
        return;
    }
    std::string list;
    for (const std::string& input : inputs)
        list += (list.empty() ? "" : "\n\r") + input;
    MessageDlg("The variable is connected with " + std::to_string(inputs.size()) +
                   " inputs:\n\r" + list,
               mtInformation, mbOKOnly());
    // A bound output: what it is bound to besides.
    if (FDialog.cbParams1.Cell(0, gridRow) != "Is Connected...")
        MessageDlg("Additional connectet with " + FDialog.cbParams1.Cell(0, gridRow), mtInformation,
                   mbOKOnly());
}

// --- Structure fields ----------------------------------------------------------------------

void TInstanceParameters::UpDateStructInstance(std::int32_t typeKey) {
    FDialog.ClearAllParams();
    // Takes the data block number from the dialog's own definitions object, while
    // UpDateAllStructInstanceVariable reads it from each instance's record.
    SyncStructFields(FDialog.MemberID, typeKey,
                     FDialog.LanguageDefinitions->ReadString(S7Section, ldDBNumber, ""));
}

// Brings the variables of a structure instance in line with the fields of its type: a missing one
// is inserted, one with another address is updated, and one that agrees is not written. A data
// block number changed from 5 to 7 turns the STEP 7 addresses from "DB5." to "DB7." and so updates
// each field.
void TInstanceParameters::SyncStructFields(std::int32_t instanceKey, std::int32_t typeKey,
                                     const std::string& dbNumber) {
    TDBZelkData& data = FDialog.GetDataModule();
    std::string display;
    data.Members().GetMemberNameByIndx(instanceKey, display);
    // One position runs through the whole structure, so the loop must not leave out a field before
    // its address is computed; the later addresses would shift.
    std::int32_t position = 0;
    for (const TStructFieldParameter& field :
         data.Instances().GetParameterFromStructType(typeKey, instanceKey)) {
        const std::string& name = field.VarName;
        const std::string& dataType = field.DataType;
        const std::string address = FindStructFieldAddress(FDialog.ResourceLanguage, dbNumber,
                                                           Str2DataType(dataType), position);
        // A key of zero or less means that the instance has no variable for this field yet.
        std::int32_t actual = field.ActualVariablesKey;
        if (actual <= 0) {
            actual = data.Variables().Insert2Variables(
                name, Format("Structure Variable (%s)", display), "", dataType, address, "", false,
                ioAddrMem, instanceKey, false, ltVar);
            // The status reports an insert only when a key came back; without one the loop goes on
            // with the next field.
            if (actual > 0)
                FDialog.Status(
                    flInfo, Format("inserting structure variable \"%s\" with Address \"%s\"", name,
                                   address));
        } else if (field.Address != address &&
                   data.Variables().UpDateVariables(actual, name, address, dataType, nullptr)) {
            FDialog.Status(flInfo,
                           Format("updating structure variable \"%s\" (old Address \"%s\") with "
                                  "Address \"%s\"",
                                  name, field.Address, address));
        }
        // The grid belongs to the open member. Called for another instance, the method changes
        // just the database.
        if (instanceKey == FDialog.MemberID)
            FDialog.cbParams1.SetcbParams(
                {name, name, dataType, strStorageType[ioAddrMem], address},
                data.Variables().GetAccessByVarIndx(actual), actual,
                field.AccessKey, field.VariablesKey, field.MsrIndex);
    }
}

// Carries a changed structure type over to its instances. The open member is the type here, so its
// key is passed as the type and each instance brings its own key and data block number.
void TInstanceParameters::UpDateAllStructInstanceVariable() {
    TDBZelkData& data = FDialog.GetDataModule();
    for (const TMemberRecord& instance :
         data.Members().GetMemberInstancesByTypeID(FDialog.MemberID)) {
        // Only structure instances keep a variable for each field, so instances of another kind
        // are passed over.
        if (instance.Type() != etInstanceStructure)
            continue;
        const auto definitions = ReadLanguageDefinitions(instance.LanguageDefinitions);
        SyncStructFields(instance.Key, FDialog.MemberID,
                         definitions->ReadString(S7Section, ldDBNumber, ""));
    }
}

void TInstanceParameters::actReCalcStructInstanceExecute() {
    TMemberDialogState::TChange change(FDialog);
    // An instance without a chosen type has no fields to compute and is left as it is. For a
    // structure type the parameters are shown again, and its instances are not touched here.
    if (FDialog.MemberKind == etInstanceStructure && GetMemberTypeID() > 0)
        UpDateStructInstance(GetMemberTypeID());
    else if (FDialog.MemberKind == etTypeStructure)
        FVariables.ShowPrapTypeParameters(false);
}

void TInstanceParameters::actShowStructfieldsExecute() {
    // The callback is optional and is called only when set, with exactly one row selected.
    if (!FDialog.cbParams1.SingleSelection() || !FDialog.OnShowStructFields)
        return;
    FDialog.OnShowStructFields(FDialog.DBIdentification.Text, FDialog.cboTypes.Text,
                               GetMemberTypeID());
}

}  // namespace zelk
