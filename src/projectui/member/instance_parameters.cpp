// The member dialog's instances and calls: their type and task lists, the
// grid of the type's formal parameters with the actual variables bound to
// them, binding and unbinding, and the fields of structure instances with
// their addresses in the instance's data block.

#include "projectui/member/member_dialog.h"

#include "projectdb/work_query.h"
#include "projectui/access/access_table.h"
#include "projectui/language_definitions.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/language_facts.h"
#include "shared/user_interaction.h"

namespace zelk {

namespace {

constexpr char CallWithoutGrid[] = "TIME_S5TI";

// The parents in which an instance's parameters are assigned in formulas.
const TMemberTypes FormulaParents{etTypeForeignFB, etTypePrapFB, etFunction};

}  // namespace

std::string FindStructFieldAddress(TLanguage language, const std::string& dbNumber,
                                   TDataType dataType, std::int32_t& position) {
    if (LanguageFacts(language).StepSeven())
        return Format("DB%s.%s", dbNumber, CalculateBitPosition(dataType, language, position));
    return CalculateBitPosition(dataType, spr_none_Language, position);
}

// --- Type and task lists --------------------------------------------------------------

std::int32_t TMemberDialog::GetMemberTypeID() const {
    return cboTypes.ItemIndex < 0 ? -1 : cboTypes.Key();
}

void TMemberDialog::FillTypes(const TMemberTypes& kinds) {
    const TWorkQueryPtr rows = GetDataModule().GetMembersByResourcKey(ResourceID);
    cboTypes.Clear();
    const std::int32_t typeKey = GetDataModule().Q_MEMBER().RecNo() >= 0
                                     ? GetDataModule().Q_MEMBER().AsInteger("TYPEKEY")
                                     : -1;
    for (int row = 0; row < rows->RecordCount(); ++row) {
        if (!kinds.Contains(Str2MemberType(rows->FieldByName(row, "MEMBERTYPE"))))
            continue;
        const std::int32_t key = rows->AsInteger(row, "SERIALNO");
        const int item = cboTypes.Add(rows->FieldByName(row, "MEMBER"), key);
        if (key == typeKey && key != MemberID)
            cboTypes.Select(item);
    }
}

void TMemberDialog::FillFBTasks() {
    const TWorkQueryPtr rows = GetDataModule().GetMembersByResourcKeyAndType(ResourceID, etTask);
    cboTASKS.Clear();
    const std::int32_t taskKey = GetDataModule().Q_MEMBER().RecNo() >= 0
                                     ? GetDataModule().Q_MEMBER().AsInteger("TASK")
                                     : -1;
    for (int row = 0; row < rows->RecordCount(); ++row) {
        const std::int32_t key = rows->AsInteger(row, "SERIALNO");
        const int item = cboTASKS.Add(rows->FieldByName(row, "MEMBER"), key);
        if (key == taskKey)
            cboTASKS.Select(item);
    }
}

void TMemberDialog::InitInstanceFB() {
    FillTypes(TMemberTypes{etTypeForeignFB, etTypePrapFB, etTypeSystemFB});
    if (LanguageShortCut(ResourceLanguage) == S7Section) {
        // STEP 7 FB instances run in the task of their program.
        cboTASKS.Clear();
        cboTASKS.Enabled = false;
    } else {
        FillFBTasks();
    }
    btnShowParameter.Enabled = true;
    GridMenu = gmInstanceMenue;
    ClearAllParams();
}

void TMemberDialog::InitInstanceProgram() {
    FillTypes(TMemberTypes{etTypeProgram});
    FillFBTasks();
    btnShowParameter.Enabled = false;
    GridMenu = gmInstanceMenue;
    ClearAllParams();
}

void TMemberDialog::InitCallFunction() {
    FillTypes(TMemberTypes{etFunction, etTypeSystemFB});
    btnShowParameter.Enabled = true;
    DBIdentification.Enabled = false;
    GridMenu = gmInstanceMenue;
    ClearAllParams();
    if (LanguageFacts(ResourceLanguage).StepSeven()) {
        if (DBIdentification.Text == CallWithoutGrid)
            btnShowParameter.Enabled = GridEnabled = false;
        ShowFindings(CheckS7CallFunctionName(DBIdentification.Text));
    }
}

void TMemberDialog::InitInstanceStructure() {
    FillTypes(TMemberTypes{etTypeStructure});
    cboTASKS.Enabled = false;
    btnShowParameter.Enabled = false;
    GridMenu = gmStructInstances;
    ClearAllParams();
}

void TMemberDialog::InitTypeStructure() {
    btnShowParameter.Enabled = btnlocalVariables.Enabled = false;
    GridMenu = gmUDTs;
    cboTASKS.Enabled = false;
    ShowPrapTypeParameters(false);
    if (cbParams1.RowCount() > 2) {
        cboTypes.Text = DBmemberType.Text = strDataType[dtStruct];
        cboTypes.Enabled = false;
        cboTypes.Color = clInfo;
        btnShowParameter.Enabled = true;
    } else {
        cboTypes.Enabled = true;
        Label4 = "DDTYPES";
        btnShowParameter.Enabled = cboTypes.Text == strDataType[dtStruct];
    }
}

// --- The grid of an instance ------------------------------------------------------------

std::string TMemberDialog::BoundText(std::int32_t formalVariablesKey, std::int32_t& accessKey,
                                     std::int32_t& variablesKey, std::int32_t& actualMember) {
    TDBZelkData& data = GetDataModule();
    accessKey = variablesKey = actualMember = -1;
    const TWorkQueryPtr bindings = data.ParameterExists(MemberID, formalVariablesKey);
    if (bindings->RecordCount() == 1) {
        variablesKey = bindings->AsInteger(0, "ACTUALVARID");
        actualMember = bindings->AsInteger(0, "ACTUALMEMBERID");
        const TWorkQueryPtr actual = data.GetAccessVar(variablesKey);
        if (actual->RecordCount() == 1) {
            accessKey = actual->AsInteger(0, "ACCESSID");
            return ActualText(actual->AsInteger(0, "MEMBERID"), actualMember,
                              actual->FieldByName(0, "VARNAME"));
        }
        return {};
    }
    if (!ConnectedInputs(formalVariablesKey).empty())
        return IsConnectedText;
    return {};
}

std::string TMemberDialog::ActualText(std::int32_t owner, std::int32_t actualMember,
                                      const std::string& varName) {
    TDBZelkData& data = GetDataModule();
    std::string member;
    data.GetMemberNameByIndx(actualMember >= 0 ? actualMember : owner, member);
    std::string prefix;
    const TWorkQueryPtr ownerRow = data.GetMembersByIndex(owner);
    if (ownerRow->RecordCount() > 0 &&
        Str2MemberType(ownerRow->FieldByName(0, "MEMBERTYPE")) == etInstanceStructure &&
        ownerRow->AsInteger(0, "PARENTKEY") > 0)
        data.GetMemberNameByIndx(ownerRow->AsInteger(0, "PARENTKEY"), prefix);
    return (prefix.empty() ? std::string() : prefix + ".") + member + "." + varName;
}

std::vector<std::string> TMemberDialog::ConnectedInputs(std::int32_t formalVariablesKey) {
    TDBZelkData& data = GetDataModule();
    std::vector<std::string> inputs;
    const TWorkQueryPtr bindings = data.GetInstancesbyMemID_VarID(MemberID, formalVariablesKey);
    for (int row = 0; row < bindings->RecordCount(); ++row) {
        const TWorkQueryPtr formal = data.GetAccessVar(bindings->AsInteger(row, "FORMALVARKEY"));
        if (formal->RecordCount() == 0 ||
            formal->FieldByName(0, "VARSTORAGETYPE") != strStorageType[ioIn])
            continue;
        std::string member;
        data.GetMemberNameByIndx(bindings->AsInteger(row, "MEMBERKEY"), member);
        inputs.push_back(member + "." + formal->FieldByName(0, "VARNAME"));
    }
    return inputs;
}

void TMemberDialog::ChangeParameterList() {
    if (!cbParams1.ShowsActuals() && MemberKind != etInstanceStructure)
        return;
    TChange change(*this);
    TDBZelkData& data = GetDataModule();
    ClearAllParams();
    const std::int32_t typeKey = GetMemberTypeID();
    if (typeKey <= 0 || MemberKind == etInstanceProgram || !GridEnabled)
        return;
    if (MemberKind == etInstanceStructure) {
        UpDateStructInstance(typeKey);
        return;
    }
    std::string formulaParent;
    if (ParentKey > 0) {
        const TWorkQueryPtr parent = data.GetMembersByIndex(ParentKey);
        if (parent->RecordCount() > 0 &&
            FormulaParents.Contains(Str2MemberType(parent->FieldByName(0, "MEMBERTYPE"))))
            formulaParent = "By Formula in " + parent->FieldByName(0, "MEMBER");
    }
    const TWorkQueryPtr formals = data.GetParameterFromMember(typeKey, akFormalVariable);
    for (int usage = ioNotSpecified; usage <= ioExternal; ++usage)
        for (int row = 0; row < formals->RecordCount(); ++row) {
            if (str2StorageType(formals->FieldByName(row, "VARSTORAGETYPE")) != usage)
                continue;
            const std::string name = formals->FieldByName(row, "VARNAME");
            const std::int32_t formalKey = formals->AsInteger(row, "VARIABLESID");
            std::int32_t accessKey = -1, variablesKey = -1, actualMember = -1;
            std::string shown = BoundText(formalKey, accessKey, variablesKey, actualMember);
            if (shown.empty())
                shown = formulaParent.empty() ? "none" : formulaParent;
            // A formal name is shown once.
            bool known = false;
            for (int r = 1; r < cbParams1.RowCount() && !known; ++r)
                known = cbParams1.Row(r).Object && cbParams1.Cell(1, r) == name;
            if (known)
                continue;
            const int added = cbParams1.SetcbParams(
                {shown, name, formals->FieldByName(row, "VARDATATYPE"),
                 formals->FieldByName(row, "VARSTORAGETYPE"), ""},
                accessKey, variablesKey, formals->AsInteger(row, "ACCESSID"), formalKey,
                formals->AsInteger(row, "MSRINDEX"));
            cbParams1.SetSingleSelection(added);
            cbParams1.SetActualMemID(actualMember);
        }
    cbParams1.ClearSelection();
}

// --- Binding ------------------------------------------------------------------------------

void TMemberDialog::BindActualParameter(std::int32_t accessKey, TStorageParams& params) {
    TChange change(*this);
    TDBZelkData& data = GetDataModule();
    TSerialNoObject* row = cbParams1.Selected();
    if (!row || accessKey <= 0)
        return;
    const int gridRow = cbParams1.SelectionTop();
    // A structure instance's row shows its field (the formal) first and may
    // show another name there once bound.
    const bool structure = MemberKind == etInstanceStructure;
    std::string formalName = cbParams1.Cell(1, gridRow);
    std::string formalType = cbParams1.Cell(2, gridRow);
    if (structure) {
        const TWorkQueryPtr formal = data.GetAccessVar(row->FormalVariablesID);
        formalName = formal->RecordCount() > 0 ? formal->FieldByName(0, "VARNAME")
                                               : cbParams1.Cell(0, gridRow);
        formalType = cbParams1.Cell(1, gridRow);
    }

    // The chosen variable's uses: the first list kind that has any.
    TWorkQueryPtr uses;
    TListType listKind = ltNotSpecified;
    for (const TListType kind : {ltOVar, ltPVar, ltVar}) {
        uses = data.GetVar(accessKey, kind);
        listKind = kind;
        if (uses->RecordCount() > 0)
            break;
    }
    if (!uses || uses->RecordCount() == 0) {
        MessageDlg("Error, formal Variable not set!", mtError, mbOKOnly());
        return;
    }
    // The use: the only one, else the one in the member the frame shows.
    int use = 0;
    for (int r = 0; r < uses->RecordCount() && uses->RecordCount() > 1; ++r)
        if (uses->AsInteger(r, "MEMBERID") == data.VarFilters.MemberKey)
            use = r;
    const std::int32_t owner = uses->AsInteger(use, "MEMBERID");
    const std::string varName = uses->FieldByName(use, "VARNAME");
    const TWorkQueryPtr parent = data.GetMembersByIndex(ParentKey);
    if (parent->RecordCount() > 0 &&
        Str2MemberType(parent->FieldByName(0, "MEMBERTYPE")) == etTypePrapFB) {
        MessageDlg("The parent of the opened instance is a Prap as a function block type.\n\rAll "
                   "assignments of actual parameters must be located within the formulas of that "
                   "function block\n\rand not in the member dialog.",
                   mtInformation, mbOKOnly());
        if (varName.rfind(strFirstrun, 0) != 0)
            return;
    }

    // The instance the frame's member filter names (FB_ID): its variables
    // are bound with it as the actual member.
    const std::string memberFilter = AccessTblFrame1.FilterMembers.Text();
    std::int32_t fbId = -1;
    std::int32_t fbType = -1;
    if (!memberFilter.empty()) {
        const TWorkQueryPtr list = data.GetInstanceListByResourceID(ResourceID);
        for (int r = 0; r < list->RecordCount() && fbId < 0; ++r) {
            const TMemberType kind = Str2MemberType(list->FieldByName(r, "KIND"));
            if ((kind == etInstanceFB || kind == etCallFunction) &&
                memberFilter.rfind(list->FieldByName(r, "NAME"), 0) == 0) {
                fbId = list->AsInteger(r, "FB_ID");
                fbType = list->AsInteger(r, "FB_TYPE_ID");
            }
        }
    }
    if (fbId >= 0) {
        // Only what the other instance writes may drive the parameter.
        const TStorageType usage = str2StorageType(uses->FieldByName(use, "VARSTORAGETYPE"));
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
    const TWorkQueryPtr ownerRow = data.GetMembersByIndex(owner);
    const TMemberType ownerKind =
        ownerRow->RecordCount() > 0 ? Str2MemberType(ownerRow->FieldByName(0, "MEMBERTYPE"))
                                    : etNotSpecified;
    const std::int32_t ownerParent =
        ownerRow->RecordCount() > 0 ? ownerRow->AsInteger(0, "PARENTKEY") : -1;
    const bool derivedField = ownerKind == etInstanceStructure &&
                              (ownerParent == ParentKey || ownerParent == GlobalResourceKey);
    const bool ofInstance = fbId >= 0 && (owner == fbId || owner == fbType);
    if (!structure && owner != GlobalResourceKey && owner != ParentKey && !derivedField &&
        !ofInstance) {
        std::string member, resource, program;
        data.GetMemberNameByIndx(owner, member);
        data.GetMemberNameByIndx(GlobalResourceKey, resource);
        data.GetMemberNameByIndx(ParentKey, program);
        MessageDlg("The variable \"" + varName + "\" belongs to the member \"" + member +
                       "\".\n\rIt must belong to \n\reither the RESOURCE \"" + resource +
                       "\" or the PROGRAM \"" + program +
                       "\"\n\r  or, the PROGRAM calls the instance \"" + MemberField("MEMBER") +
                       "\" of " + member + "\n\r  or, " + varName +
                       " is a Variable of a valid DERIVED DATA TYPE.",
                   mtError, mbOKOnly());
        throw EAccessViolation(Format("The variable \"%s\" is not correctly assigned.", varName));
    }

    // What the row shows once bound. A structure instance shows the
    // variable's name, or its own field under its name when the frame holds
    // another name for the variable than the one stored.
    std::string frameName = varName;
    TProjectDataSet& frame = data.Q_ACCESS();
    if (frame.Active() && frame.RecNo() >= 0 && frame.AsInteger("SERIALNO") == accessKey)
        frameName = frame.FieldByName("VARNAME");
    const std::string shown =
        structure ? (frameName != varName ? MemberField("MEMBER") + "." + formalName : varName)
                  : ActualText(owner, fbId, varName);

    // The row's own variable again: only its usage changes.
    if (row->AccessID == accessKey && row->ActualMemID == fbId) {
        if (row->VariablesID > 0) {
            TSavepoint savepoint(data.Transaction());
            data.UpDateVarstorage(row->VariablesID, strStorageType[params.StorageType]);
            savepoint.Release();
        }
        if (structure) {
            cbParams1.SetCell(0, gridRow, frameName);
            if (!LanguageFacts(ResourceLanguage).StepSeven())
                cbParams1.SetCell(2, gridRow, strStorageType[params.StorageType]);
        }
        return;
    }

    const std::string dataType = uses->FieldByName(use, "VARDATATYPE");
    if (dataType != formalType && dataType != strDataType[dtANY]) {
        MessageDlg("Wrong Data Type! (" + formalName + ")", mtError, mbOKOnly());
        return;
    }
    const std::int32_t variablesKey = uses->AsInteger(use, "VARIABLESID");
    // A row bound before gives up its binding first.
    if (row->VariablesID > 0 && !structure)
        DisconnectSingleVariable(gridRow);
    row = cbParams1.Selected();
    const std::int32_t bound =
        data.InsertInInstances(MemberID, variablesKey, GetMemberTypeID(), row->FormalVariablesID, fbId);
    if (bound < 0) {
        // Bound before (a structure instance's field keeps its row): the
        // node's bindings of the formal take the new actual.
        const TWorkQueryPtr existing =
            data.GetInstanceIDByVarKey(MemberID, row->FormalVariablesID, akFormalVariable);
        if (existing->RecordCount() == 0)
            return;  // the component has said why
        TSavepoint savepoint(data.Transaction());
        TProjectDataSet& instances = data.Q_INSTANCES();
        for (int r = 0; r < existing->RecordCount(); ++r) {
            data.GetInstancesSelectSQL(existing->AsInteger(r, "SERIALNO"));
            if (instances.RecNo() < 0)
                continue;
            instances.Edit();
            instances.SetFieldValue("ACTUALVARKEY", IntToStr(variablesKey));
            instances.Post();
        }
        savepoint.Release();
    }
    row->AccessID = accessKey;
    row->VariablesID = variablesKey;
    row->ActualMemID = fbId;
    cbParams1.SetCell(0, gridRow, shown);
    Status(flInfo, "New actual parameter assigned.");
}

void TMemberDialog::DisconnectSingleVariable(int gridRow) {
    TDBZelkData& data = GetDataModule();
    if (gridRow <= 0 || gridRow >= cbParams1.RowCount() || !cbParams1.Row(gridRow).Object)
        return;
    cbParams1.SetSingleSelection(gridRow);
    TSerialNoObject& row = *cbParams1.Selected();
    if (row.VariablesID <= 0)
        return;
    const TWorkQueryPtr bindings =
        data.GetInstanceIDByVarKey(MemberID, row.VariablesID, akActualVariable);
    if (bindings->RecordCount() != 1) {
        MessageDlg("There is a problem: The variable \"" + cbParams1.Cell(0, gridRow) +
                       "\" could not be disconnected.\n\rFirst try to connect with another "
                       "variable, it must belong to another instance or to nothing.",
                   mtError, mbOKOnly());
        return;
    }
    data.GetInstancesSelectSQL(bindings->AsInteger(0, "SERIALNO"));
    TProjectDataSet& instances = data.Q_INSTANCES();
    if (instances.RecNo() < 0)
        return;
    instances.Delete();
    row.AccessID = row.VariablesID = row.ActualMemID = -1;
    cbParams1.SetCell(0, gridRow,
                      ConnectedInputs(row.FormalVariablesID).empty() ? "none" : IsConnectedText);
    if (cbParams1.Cell(0, gridRow) == IsConnectedText)
        cbParams1.SetCell(0, gridRow, "Is Connected...");
}

void TMemberDialog::actDisconnectActualParamExecute() {
    TChange change(*this);
    if (!cbParams1.ShowsActuals())
        return;
    const int top = cbParams1.SelectionTop();
    const int bottom = cbParams1.SelectionBottom();
    for (int row = top; row > 0 && row <= bottom; ++row)
        DisconnectSingleVariable(row);
}

void TMemberDialog::Connectedwith1Click() {
    const TSerialNoObject* row = cbParams1.Selected();
    if (!row) {
        MessageDlg("Please select the concerning row (\"Is Connected...\") by left mouse click.",
                   mtInformation, mbOKOnly());
        return;
    }
    const int gridRow = cbParams1.SelectionTop();
    if (cbParams1.Cell(3, gridRow) == strStorageType[ioIn]) {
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
    if (cbParams1.Cell(0, gridRow) != "Is Connected...")
        MessageDlg("Additional connectet with " + cbParams1.Cell(0, gridRow), mtInformation,
                   mbOKOnly());
}

// --- Structure fields ----------------------------------------------------------------------

void TMemberDialog::UpDateStructInstance(std::int32_t typeKey) {
    ClearAllParams();
    SyncStructFields(MemberID, typeKey, LanguageDefinitions->ReadString(S7Section, ldDBNumber, ""));
}

void TMemberDialog::SyncStructFields(std::int32_t instanceKey, std::int32_t typeKey,
                                     const std::string& dbNumber) {
    TDBZelkData& data = GetDataModule();
    std::string display;
    data.GetMemberNameByIndx(instanceKey, display);
    const TWorkQueryPtr fields = data.GetParameterFromStructType(typeKey, instanceKey);
    std::int32_t position = 0;
    for (int row = 0; row < fields->RecordCount(); ++row) {
        const std::string name = fields->FieldByName(row, "VARNAME");
        const std::string dataType = fields->FieldByName(row, "VARDATATYPE");
        const std::string address =
            FindStructFieldAddress(ResourceLanguage, dbNumber, Str2DataType(dataType), position);
        std::int32_t actual = fields->AsInteger(row, "ACTUALVARIABLESID", 0);
        if (actual <= 0) {
            actual = data.Insert2Variables(name, Format("Structure Variable (%s)", display), "",
                                           dataType, address, "", false, ioAddrMem, instanceKey,
                                           false, ltVar);
            if (actual > 0)
                Status(flInfo, Format("inserting structure variable \"%s\" with Address \"%s\"",
                                      name, address));
        } else if (fields->FieldByName(row, "ADDRESS") != address &&
                   data.UpDateVariables(actual, name, address, dataType, nullptr)) {
            Status(flInfo, Format("updating structure variable \"%s\" (old Address \"%s\") with "
                                  "Address \"%s\"",
                                  name, fields->FieldByName(row, "ADDRESS"), address));
        }
        if (instanceKey == MemberID)
            cbParams1.SetcbParams({name, name, dataType, strStorageType[ioAddrMem], address},
                                  data.GetAccessByVarIndx(actual), actual,
                                  fields->AsInteger(row, "ACCESSID"),
                                  fields->AsInteger(row, "VARIABLESID"),
                                  fields->AsInteger(row, "MSRINDEX"));
    }
}

void TMemberDialog::UpDateAllStructInstanceVariable() {
    TDBZelkData& data = GetDataModule();
    const TWorkQueryPtr instances = data.GetMemberInstancesByTypeID(MemberID);
    for (int row = 0; row < instances->RecordCount(); ++row) {
        if (Str2MemberType(instances->FieldByName(row, "MEMBERTYPE")) != etInstanceStructure)
            continue;
        const auto definitions =
            ReadLanguageDefinitions(instances->FieldByName(row, "LANGUAGEDEFINITIONS"));
        SyncStructFields(instances->AsInteger(row, "SERIALNO"), MemberID,
                         definitions->ReadString(S7Section, ldDBNumber, ""));
    }
}

void TMemberDialog::actReCalcStructInstanceExecute() {
    TChange change(*this);
    if (MemberKind == etInstanceStructure && GetMemberTypeID() > 0)
        UpDateStructInstance(GetMemberTypeID());
    else if (MemberKind == etTypeStructure)
        ShowPrapTypeParameters(false);
}

void TMemberDialog::actShowStructfieldsExecute() {
    if (!cbParams1.SingleSelection() || !OnShowStructFields)
        return;
    OnShowStructFields(DBIdentification.Text, cboTypes.Text, GetMemberTypeID());
}

}  // namespace zelk
