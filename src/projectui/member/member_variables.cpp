// The member dialog's variables: the parameter grid of types, functions,
// resources, configurations and structure types, connecting access
// variables to the node and disconnecting them, the proposals of new
// records, the FirstRun variable, the I/O list and the search in the grid.

#include "projectui/member/member_dialog.h"

#include "projectdb/work_query.h"
#include "projectui/access/access_table.h"
#include "projectui/formula/var_function.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/language_facts.h"
#include "shared/string_list.h"
#include "shared/user_interaction.h"

#include <algorithm>
#include <set>

namespace zelk {

namespace {

bool IsOwnVariableKind(TMemberType kind) {
    return kind == etTypeProgram || kind == etResource || kind == etconfiguration;
}

// Kinds whose grid lists formal parameters with their formal keys.
bool IsFormalKind(TMemberType kind) {
    return kind == etTypeForeignFB || kind == etTypePrapFB || kind == etTypeSystemFB ||
           kind == etFunction || kind == etTypeStructure;
}

bool IsElementary(const std::string& dataType) {
    const TDataType type = Str2DataType(dataType);
    return type >= dtBOOL && type <= dtRF_Trig;
}

constexpr char UsageNotSetFormat[] =
    "USAGE not set !\n\rThere is a mismatch between the marked NAME of variable in\n\rthe "
    "PARAMETER of MEMBER and the ACCESS TABLE with NAME: %s\n\rHINT: The line in the access "
    "table must be YELLOW coloured. Press HELP!";

// The rows of the query grouped by usage in the order of the usages, each
// group in the query's order.
std::vector<int> RowsByUsage(const TWorkQuery& rows) {
    std::vector<int> order;
    for (int usage = ioNotSpecified; usage <= ioExternal; ++usage)
        for (int row = 0; row < rows.RecordCount(); ++row)
            if (str2StorageType(rows.FieldByName(row, "VARSTORAGETYPE")) == usage)
                order.push_back(row);
    return order;
}

}  // namespace

// --- The grid --------------------------------------------------------------------------

void TMemberDialog::ClearAllParams() {
    cbParams1.InitializeAllParams(MemberKind, ResourceLanguage);
}

std::vector<TMsrGridRow> TMemberDialog::MSRGridRows() { return cbParams1.MSRRows(); }

bool TMemberDialog::CheckGlobalVariables(bool orderByName) {
    if (MemberKind != etTypeProgram && MemberKind != etResource)
        return true;
    TChange change(*this);
    ClearAllParams();
    TDBZelkData& data = GetDataModule();
    const TWorkQueryPtr rows = orderByName ? data.GetOrderByVarnameVarData(MemberID, ltNotSpecified)
                                           : data.GetVarData(MemberID, ltNotSpecified);
    bool elementary = false;
    for (const int row : RowsByUsage(*rows)) {
        const std::string dataType = rows->FieldByName(row, "VARDATATYPE");
        elementary = elementary || IsElementary(dataType);
        cbParams1.SetcbParams({rows->FieldByName(row, "VARNAME"), "", dataType,
                               rows->FieldByName(row, "VARSTORAGETYPE"), ""},
                              rows->AsInteger(row, "ACCESSKEY"),
                              rows->AsInteger(row, "VARIABLESID"), -1, -1,
                              rows->AsInteger(row, "MSRINDEX"));
    }
    return elementary;
}

void TMemberDialog::ShowPrapTypeParameters(bool orderByName) {
    TChange change(*this);
    TDBZelkData& data = GetDataModule();
    TWorkQueryPtr rows;
    std::string keyColumn = "ACCESSKEY";
    switch (MemberKind) {
        case etTypeForeignFB:
        case etTypeSystemFB: rows = data.GetVarData(MemberID, ltNotSpecified); break;
        case etTypePrapFB:
        case etFunction:
            rows = orderByName ? data.GetOrderByVarnameVarData(MemberID, ltNotSpecified)
                               : data.GetVarData(MemberID, ltNotSpecified);
            break;
        case etTypeStructure: rows = data.GetVarData(MemberID, ltVar); break;
        default:
            rows = orderByName ? data.GetParameterFromMemberOrderedByVarName(MemberID, akFormalVariable)
                               : data.GetParameterFromMember(MemberID, akFormalVariable);
            keyColumn = "ACCESSID";
            break;
    }
    ClearAllParams();
    Globals().MultipleVars = std::make_unique<TStringList>();
    // The names in the grid: a second use of one is listed, not shown.
    std::set<std::string> shown;
    std::int32_t bitPosition = 0;
    int count = 0;
    bool renumber = false;
    const bool structure = MemberKind == etTypeStructure || MemberKind == etInstanceStructure;
    for (const int row : RowsByUsage(*rows)) {
        ++count;
        const std::string name = rows->FieldByName(row, "VARNAME");
        const std::string dataType = rows->FieldByName(row, "VARDATATYPE");
        const std::string usage = rows->FieldByName(row, "VARSTORAGETYPE");
        if (!shown.insert(name).second) {
            Globals().MultipleVars->Add("No: " + rows->FieldByName(row, keyColumn) + " - " +
                                        name + ",  " + dataType + ",  " + usage + ",  " +
                                        (rows->FieldIndex("VARLISTCOMMENT") >= 0
                                             ? rows->FieldByName(row, "VARLISTCOMMENT")
                                             : std::string()));
        } else {
            const std::string address =
                structure ? CalculateBitPosition(Str2DataType(dataType), spr_none_Language,
                                                 bitPosition)
                          : std::string();
            cbParams1.SetcbParams({"none", name, dataType, usage, address}, -1, -1,
                                  rows->AsInteger(row, keyColumn),
                                  rows->AsInteger(row, "VARIABLESID"),
                                  rows->AsInteger(row, "MSRINDEX"));
        }
        if (MemberKind == etTypePrapFB && rows->AsInteger(row, "MSRINDEX", 0) != count)
            renumber = true;
    }
    if (renumber) {
        cbParams1.RenumberRows();
        Dirty = true;
    }
}

void TMemberDialog::cbParams1RowMoved(int from, int to) {
    TChange change(*this);
    cbParams1.MoveRow(from, to);
    Dirty = true;
}

// --- The FirstRun variable ------------------------------------------------------------

void TMemberDialog::SetFirstRun() {
    if (!NewMember || MemberKind != etTypePrapFB)
        return;
    TDBZelkData& data = GetDataModule();
    if (data.GetAccessVarByMemIDAndName(MemberID, strFirstrun)->RecordCount() > 0)
        return;
    TStorageType usage = ioLocalStatic;
    std::string initial = "true";
    const TLanguageFacts& facts = LanguageFacts(Globals().ProjectLanguage);
    if (facts.BlockNumbering() == TBlockNumbering::Subroutines) {
        initial.clear();
        if (Globals().ProcessorType.find("22") != std::string::npos) {
            usage = ioInAndOut;
        } else {
            usage = ioAddrMem;
            const std::string symbol = std::string(strFirstrun) + "_" + MemberField("MEMBER");
            if (symbol.size() > S7_200NameLength)
                MessageDlg("Special Feature of CPU 212 bis 216:\n\r1. The FirstRun variable of "
                           "the Member \"" + MemberField("MEMBER") +
                               "\"\n\r   is shortened to the first 23 characters: " +
                               symbol.substr(0, S7_200NameLength) +
                               "\n\r   (IMPORTANT for symbol list!)\n\r2. Assign to FirstRun "
                               "an Address!",
                           mtInformation, mbOKOnly());
        }
    } else if (facts.FirstRunAsInput()) {
        usage = ioIn;
        initial = "TRUE";
    }
    if (data.InsertInVariables(strFirstrun, "First Run Variable", "", initial, "", dtBOOL, false,
                               usage, MemberID, false, -1, ltVar, fcNotSpecified, -1, -1) >= 0)
        FirstRunInserted = true;
}

// --- Connecting ------------------------------------------------------------------------

void TMemberDialog::DoOnSingleResult(void* /*sender*/, std::int32_t accessKey,
                                     TStorageParams& params) {
    TChange change(*this);
    if (MemberKind == etInstanceFB || MemberKind == etCallFunction ||
        MemberKind == etInstanceStructure) {
        if (cbParams1.SingleSelection())
            BindActualParameter(accessKey, params);
        return;
    }
    if (!IsFormalKind(MemberKind) && !IsOwnVariableKind(MemberKind))
        return;
    LastUsage = params.StorageType;
    if (cbParams1.MultipleSelection()) {
        if (MessageDlg("Change Usage for selected variables?", mtConfirmation, mbYesNo()) != mrYes)
            return;
        TDBZelkData& data = GetDataModule();
        for (int row = cbParams1.SelectionTop(); row <= cbParams1.SelectionBottom(); ++row)
            if (const auto& object = cbParams1.Row(row).Object) {
                const std::int32_t key =
                    IsFormalKind(MemberKind) ? object->FormalVariablesID : object->VariablesID;
                if (key < 0)
                    continue;
                TSavepoint savepoint(data.Transaction());
                data.UpDateVarstorage(key, strStorageType[params.StorageType]);
                savepoint.Release();
                cbParams1.SetCell(2, row, strStorageType[params.StorageType]);
            }
        return;
    }
    InsertGlobalVariables(accessKey, params);
}

bool TMemberDialog::CheckVariable(std::int32_t memberKey, std::int32_t accessKey,
                                  TListType listType) {
    TDBZelkData& data = GetDataModule();
    const TWorkQueryPtr rows = data.GetVarData(accessKey, memberKey, listType);
    if (rows->RecordCount() == 0)
        return false;
    const TProjectDataSet& access = data.Q_ACCESS();
    if (!access.Active() || access.RecNo() < 0 || access.AsInteger("SERIALNO") != accessKey)
        return false;
    const std::string usage = strStorageType[AccessTblFrame1.ChosenStorageType()];
    const std::pair<const char*, const char*> columns[] = {
        {"VARNAME", "VARNAME"},         {"VARDATATYPE", "VARDATATYPE"},
        {"VARADDRESS", "VARADDRESS"},   {"MEASUREMENT", "MEASUREMENT"},
        {"ACCESSINITIAL", "ACCESSINITIAL"}};
    for (int row = 0; row < rows->RecordCount(); ++row) {
        if (rows->FieldByName(row, "VARSTORAGETYPE") != usage)
            return true;
        for (const auto& [own, frame] : columns)
            if (access.FieldIndex(frame) >= 0 && rows->FieldByName(row, own) != access.FieldByName(frame))
                return true;
    }
    return false;
}

void TMemberDialog::InsertGlobalVariables(std::int32_t accessKey, TStorageParams& params) {
    TDBZelkData& data = GetDataModule();
    if (MemberKind == etTypePrapFB) {
        if (CheckVariable(MemberID, accessKey, ltPVar)) {
            MessageDlg("Changing Process-Variable Attributes only in Graphic Mode allowed!",
                       mtInformation, mbOKOnly());
            return;
        }
        if (CheckVariable(MemberID, accessKey, ltOVar)) {
            MessageDlg("Changing Operation-Variable Attributes only in Graphic Mode allowed!",
                       mtInformation, mbOKOnly());
            return;
        }
    }
    if (MemberKind == etTypeStructure) {
        // A variable renamed in the frame: its old name is the one the
        // selected row still shows.
        const TSerialNoObject* selected = cbParams1.Selected();
        const int top = cbParams1.SelectionTop();
        const std::string oldName =
            selected && selected->FormalAccessID == accessKey
                ? cbParams1.Cell(cbParams1.ShowsActuals() ? 1 : 0, top)
                : std::string();
        if (!oldName.empty() && !params.Text2.empty() && params.Text2 != oldName)
            WarnOldStructureVariable(oldName, params.Text2);
        else if (!StructuresDeclaredBefore(accessKey))
            return;
    }
    if (MemberKind == etFunction && AccessTblFrame1.FunctionRenamed && !params.Section.empty()) {
        // The frame renamed the function after its result variable.
        AccessTblFrame1.FunctionRenamed = false;
        DBIdentification.Text = params.Section;
    }
    const TWorkQueryPtr uses = data.GetVarData(accessKey, MemberID, ltNotSpecified);
    if (uses->RecordCount() > 1) {
        MessageDlg("Please select only one variable to change their usage!", mtInformation,
                   mbOKOnly());
        return;
    }
    const TStorageType usage = params.StorageType;
    if (uses->RecordCount() == 1) {
        // UpdateVariable: the usage of the node's use.
        const std::int32_t key = uses->AsInteger(0, "VARIABLESID");
        const TWorkQueryPtr owner = data.GetAccessVar(key);
        if (owner->RecordCount() == 0 || owner->AsInteger(0, "ACCESSID") != accessKey)
            throw EAccessViolation(Format(UsageNotSetFormat, uses->FieldByName(0, "VARNAME")));
        {
            TSavepoint savepoint(data.Transaction());
            data.UpDateVarstorage(key, strStorageType[usage]);
            savepoint.Release();
        }
        const int row = cbParams1.SingleSelection() ? cbParams1.SelectionTop() : -1;
        if (row > 0 && cbParams1.Row(row).Object)
            cbParams1.SetCell(2, row, strStorageType[usage]);
        return;
    }
    // A new use: the access variable's name.
    std::string name = params.Text2;
    const TProjectDataSet& access = data.Q_ACCESS();
    if (access.Active() && access.RecNo() >= 0 && access.AsInteger("SERIALNO") == accessKey)
        name = access.FieldByName("VARNAME");
    if (!name.empty() && data.GetVarData(MemberID, name)->RecordCount() > 0) {
        MessageDlg(Format("Variable (%s) always exists in member (%s)! Try other name", name,
                          MemberField("MEMBER")),
                   mtInformation, mbOKOnly());
        return;
    }

    // InsertNewVariable: the usage the kind expects.
    const auto confirm = [](const char* question) {
        return MessageDlg(question, mtConfirmation, mbYesNo()) == mrYes;
    };
    std::int32_t coupled = -1;
    switch (MemberKind) {
        case etTypeForeignFB:
        case etTypePrapFB:
        case etFunction: {
            const TWorkQueryPtr children = data.GetMemberByParentIndex(MemberID);
            bool parentOfInstances = false;
            for (int row = 0; row < children->RecordCount(); ++row) {
                const TMemberType kind = Str2MemberType(children->FieldByName(row, "MEMBERTYPE"));
                parentOfInstances = parentOfInstances || kind == etInstanceFB ||
                                    kind == etCallFunction || kind == etInstanceStructure;
            }
            if (parentOfInstances) {
                if ((usage < ioConstant || usage > ioAddrMem) &&
                    !confirm("Suitable Usage expected!\n\rContinue Assignment ?"))
                    return;
            } else if ((usage < ioConstant || usage > ioLocalTemp) &&
                       !confirm("Usage of Constant, Input, Output, Input/Output or Local "
                                "Static/Temporary expected!\n\rContinue Assignment ?")) {
                return;
            }
            break;
        }
        case etTypeSystemFB:
            if ((usage < ioConstant || usage > ioLocalTemp) &&
                !confirm("Usage of Constant, Input, Output, Input/Output or Local "
                         "Static/Temporary expected!\n\rContinue Assignment?"))
                return;
            break;
        case etTypeProgram:
        case etResource: {
            // RetryID: an existing single use is taken over.
            const TWorkQueryPtr existing = data.GetVar(accessKey, ltVar);
            if (existing->RecordCount() > 1) {
                MessageDlg("Assignement not possible, because of multiple usage!", mtInformation,
                           mbOKOnly());
                return;
            }
            if (existing->RecordCount() == 1)
                coupled = existing->AsInteger(0, "VARIABLESID");
            break;
        }
        case etconfiguration:
            if ((usage < ioAddrIn || usage > ioAddrMem) &&
                !confirm("Usage for Address expected!\n\rContinue Assignment?"))
                return;
            break;
        default: break;
    }
    const std::string comment =
        name.rfind(strFirstrun, 0) == 0 ? "Variable sets Initial State" : "global Variable";
    if (data.InsertInVariables(comment, accessKey, usage, MemberID, -1, ltVar, fcNotSpecified,
                               -1, coupled) < 0)
        return;
    LastComment = comment;
    LastUsage = usage;
    if (IsOwnVariableKind(MemberKind))
        CheckGlobalVariables(OrderByVarName);
    else
        ShowPrapTypeParameters(OrderByVarName);
}

bool TMemberDialog::StructuresDeclaredBefore(std::int32_t accessKey) {
    TDBZelkData& data = GetDataModule();
    const TWorkQueryPtr types = data.GetMembersByResourcKeyAndType(ResourceID, etTypeStructure);
    if (types->RecordCount() <= 1)
        return true;
    // The data types of the type's variables and of the one connected.
    std::vector<std::string> dataTypes;
    const TWorkQueryPtr variables = data.GetVarData(MemberID, ltVar);
    for (int row = 0; row < variables->RecordCount(); ++row)
        dataTypes.push_back(variables->FieldByName(row, "VARDATATYPE"));
    const TProjectDataSet& access = data.Q_ACCESS();
    if (access.Active() && access.RecNo() >= 0 && access.AsInteger("SERIALNO") == accessKey)
        dataTypes.push_back(access.FieldByName("VARDATATYPE"));
    std::int32_t ownPosition = -1;
    for (int row = 0; row < types->RecordCount(); ++row)
        if (types->AsInteger(row, "SERIALNO") == MemberID)
            ownPosition = types->AsInteger(row, "VERTICALPOS");
    for (const std::string& dataType : dataTypes) {
        const TDataType type = Str2DataType(dataType);
        if (type >= dtBOOL && type <= dtString)
            continue;
        for (int row = 0; row < types->RecordCount(); ++row)
            if (types->FieldByName(row, "MEMBER") == dataType &&
                types->AsInteger(row, "VERTICALPOS") > ownPosition) {
                MessageDlg("Within the project tree\n\rthe member " + dataType +
                               "\n\rmust be deklared before the member " +
                               MemberField("MEMBER") +
                               ".\n\rHINT: Use Drag and Drop to shift the members to a correct "
                               "position.",
                           mtError, mbOKOnly());
                return false;
            }
    }
    return true;
}

void TMemberDialog::DoOnSetVariableUsage(void* /*sender*/, std::int32_t /*accessKey*/,
                                         TStorageParams& /*params*/) {}

void TMemberDialog::WarnOldStructureVariable(const std::string& oldName,
                                             const std::string& newName) {
    TDBZelkData& data = GetDataModule();
    std::vector<std::string> lines;
    const TWorkQueryPtr instances = data.GetMemberInstancesByTypeID(MemberID);
    for (int row = 0; row < instances->RecordCount(); ++row) {
        if (Str2MemberType(instances->FieldByName(row, "MEMBERTYPE")) != etInstanceStructure)
            continue;
        const TWorkQueryPtr fields =
            data.GetVarData(instances->AsInteger(row, "SERIALNO"), oldName);
        for (int field = 0; field < fields->RecordCount(); ++field) {
            const TWorkQueryPtr uses =
                data.GetInstancesByAccessID(fields->AsInteger(field, "ACCESSKEY"));
            for (int use = 0; use < uses->RecordCount(); ++use)
                lines.push_back(Format(">> Used in instance  \"%s\" (Member type: %s, TypeID: %s)",
                                       uses->FieldByName(use, "MEMBERNAME"),
                                       uses->FieldByName(use, "MEMBERTYPE"),
                                       uses->FieldByName(use, "ACTUALSOURCEKEY")));
        }
    }
    const std::string head = "Old DDT-Variable \"" + oldName + "\"  was ";
    if (lines.empty()) {
        MessageDlg(head + "0 times found in instances.", mtWarning, mbOKOnly(), 242);
        return;
    }
    std::string text = head + std::to_string(lines.size()) + " times found:\n";
    for (const std::string& line : lines)
        text += line + "\n";
    MessageDlg(text + "\n\rChange in the named inctance(s) to new variable \"" + newName +
                   "\" manually!",
               mtWarning, mbOKOnly(), 242);
}

void TMemberDialog::DoOnScrollAccessTable(void* /*sender*/) {
    TChange change(*this);
    ScrolledRowBound = false;
    TDBZelkData& data = GetDataModule();
    const TProjectDataSet& access = data.Q_ACCESS();
    if (!access.Active() || access.FieldIndex("SERIALNO") < 0 || access.RecNo() < 0)
        return;
    const TSerialNoObject* row = cbParams1.SingleSelection() ? cbParams1.Selected() : nullptr;
    if (row) {
        const bool actual = cbParams1.ShowsActuals() || MemberKind == etTypeProgram ||
                            MemberKind == etResource || MemberKind == etconfiguration;
        ScrolledRowBound =
            access.AsInteger("SERIALNO") == (actual ? row->AccessID : row->FormalAccessID);
    }
    // The frame shows the scrolled variable's usage and owner (for the
    // frame, the component scrolled, whoever moved it).
    AccessTblFrame1.DoOnScrollAccessTable(&data);
}

// --- Disconnecting --------------------------------------------------------------------

void TMemberDialog::DisconnectSingleGlobalVariable(int row) {
    if (row <= 0 || row >= cbParams1.RowCount() || !cbParams1.Row(row).Object)
        return;
    TDBZelkData& data = GetDataModule();
    const TSerialNoObject keys = *cbParams1.Row(row).Object;
    const std::string name = cbParams1.Cell(0, row);
    std::int32_t variables = -1;
    if (keys.FormalVariablesID >= 0) {
        const std::string formalName =
            cbParams1.ShowsActuals() ? cbParams1.Cell(1, row) : cbParams1.Cell(0, row);
        if (MemberKind == etTypeStructure) {
            // CheckStructures: kept while an instance of the type has it.
            const TWorkQueryPtr instances = data.GetMemberInstancesByTypeID(MemberID);
            for (int i = 0; i < instances->RecordCount(); ++i) {
                const std::int32_t key = instances->AsInteger(i, "SERIALNO");
                if (key != MemberID && data.GetVarData(key, formalName)->RecordCount() > 0)
                    return;
            }
        } else if (MemberKind == etTypeForeignFB || MemberKind == etTypePrapFB ||
                   MemberKind == etFunction) {
            if (data.GetVarData(keys.FormalAccessID, MemberID, ltPVar)->RecordCount() > 0) {
                MessageDlg("Please delete Process-Variable Object in Graph first!",
                           mtInformation, mbOKOnly());
                return;
            }
            if (data.GetVarData(keys.FormalAccessID, MemberID, ltOVar)->RecordCount() > 0) {
                MessageDlg("Please delete Operation-Variable Object in Graph first!",
                           mtInformation, mbOKOnly());
                return;
            }
        }
        variables = keys.FormalVariablesID;
    } else if (keys.VariablesID >= 0 &&
               (IsOwnVariableKind(MemberKind) || MemberKind == etTypeStructure)) {
        // The clicked row's own variable, by its name and data type (a
        // data type's text has no structure instances).
        data.DeleteStructureInstance(MemberID, name, cbParams1.Cell(1, row));
        variables = keys.VariablesID;
    }
    if (variables < 0 || !data.DeleteVariables(variables))
        return;
    Dirty = true;
    if (IsOwnVariableKind(MemberKind))
        CheckGlobalVariables(OrderByVarName);
    else
        ShowPrapTypeParameters(OrderByVarName);
}

void TMemberDialog::actDeleteVarExecute() {
    TChange change(*this);
    const int top = cbParams1.SelectionTop();
    if (top <= 0)
        return;
    // Rows move up as one is removed: the first selected row is taken once
    // per selected row.
    const int count = cbParams1.SelectionBottom() - top + 1;
    for (int i = 0; i < count && top < cbParams1.RowCount(); ++i)
        DisconnectSingleGlobalVariable(top);
}

void TMemberDialog::DoOnDeleteAccessID(void* /*sender*/, std::int32_t /*accessKey*/,
                                       TStorageParams& params) {
    TChange change(*this);
    for (int row = 1; row < cbParams1.RowCount(); ++row)
        if (!params.Section.empty() && SameText(cbParams1.Cell(0, row), params.Section)) {
            cbParams1.SetSingleSelection(row);
            DisconnectSingleGlobalVariable(row);
            return;
        }
}

// --- Clicks and commands ----------------------------------------------------------------

void TMemberDialog::cbParamsClick() {
    TChange change(*this);
    const TSerialNoObject* keys = cbParams1.Selected();
    if (!keys)
        return;
    TDBZelkData& data = GetDataModule();
    const bool instanceLike = cbParams1.ShowsActuals();
    data.VarFilters.MemberKey = instanceLike ? ParentKey : MemberID;
    const std::int32_t accessKey = IsFormalKind(MemberKind) ? keys->FormalAccessID : keys->AccessID;
    if (!instanceLike) {
        if (accessKey >= 0)
            AccessTblFrame1.Navigate(this, accessKey);
    } else if (keys->VariablesID <= 0) {
        AccessTblFrame1.DoOnInformation("Variable not yet bound to member! By click OK it will be.");
    } else if (keys->AccessID >= 0) {
        AccessTblFrame1.Navigate(this, keys->AccessID);
    }
}

void TMemberDialog::cbParamsDblClick() {
    TChange change(*this);
    if (MemberKind != etTypeProgram && MemberKind != etResource)
        return;
    if (!cbParams1.SingleSelection() || cbParams1.SelectionTop() <= 0)
        return;
    TDBZelkData& data = GetDataModule();
    // The members of the resource of any kind named like the row.
    const std::string name = cbParams1.Cell(0, cbParams1.SelectionTop());
    const TWorkQueryPtr members = data.GetMembersByResourcKey(ResourceID);
    std::vector<std::int32_t> named;
    for (int row = 0; row < members->RecordCount(); ++row)
        if (members->FieldByName(row, "MEMBER") == name)
            named.push_back(members->AsInteger(row, "SERIALNO"));
    if (named.size() == 1 && OnShowMemberDialog) {
        btnlocalVariablesClick();
        OnShowMemberDialog(named.front());
        // The second dialog had the component: its events and the user
        // transaction are this dialog's again.
        TDBZelkData& database = data;
        SetDataModule(&database);
        database.SetLockMode(lmUser);
    }
}

void TMemberDialog::btnlocalVariablesClick() {
    TChange change(*this);
    const bool show = btnlocalVariables.Text == OpenTableText;
    btnlocalVariables.Text = show ? CloseTableText : OpenTableText;
    AccessFrameVisible = show;
    if (show && FDataModule)
        FDataModule->VarFilters.MemberKey = MemberID;
}

void TMemberDialog::btnShowParameterClick() {
    TChange change(*this);
    const bool show = btnShowParameter.Text == OpenTableText;
    btnShowParameter.Text = show ? CloseTableText : OpenTableText;
    AccessFrameVisible = show;
    if (show && FDataModule)
        FDataModule->VarFilters.MemberKey = cbParams1.ShowsActuals() ? ParentKey : MemberID;
    cbParams1.ClearSelection();
}

void TMemberDialog::actSearchVariableExecute() {
    TChange change(*this);
    TDBZelkData& data = GetDataModule();
    if (!data.SearchVariablesDialog)
        return;
    TSearchVariablesRequest request;
    request.Values = data.SearchHistory();
    const TModalResult result = data.SearchVariablesDialog(data, request);
    if (result != mrOk && result != mrRetry)
        return;
    if (request.SearchType != stName) {
        MessageDlg("Only searching for variable names!", mtInformation, mbOKOnly());
        return;
    }
    int start = 0;
    if (result == mrRetry) {
        if (!cbParams1.SingleSelection())
            cbParams1.SetSingleSelection(1);
        start = cbParams1.SelectionTop() + 1;
    }
    const int found = cbParams1.FindcbParamsIndex(request.Value, start, request.CaseSensitive);
    if (found > 0)
        cbParams1.SetSingleSelection(found);
    else
        cbParams1.ClearSelection();
}

void TMemberDialog::ShowINOUTParameters1Click() {
    if (OnShowIOParameters)
        OnShowIOParameters("I/O Variables from " + DBIdentification.Text, cbParams1.InOutLines());
}

void TMemberDialog::actOrderByVarnameExecute() {
    TChange change(*this);
    OrderByVarName = !OrderByVarName;
    if (MemberKind == etTypePrapFB || MemberKind == etFunction)
        ShowPrapTypeParameters(OrderByVarName);
    else if (MemberKind == etTypeProgram || MemberKind == etResource)
        CheckGlobalVariables(OrderByVarName);
}

// --- New records ------------------------------------------------------------------------

void TMemberDialog::DoOnNewAccessRecord(TNewAccessRecord& record) {
    switch (MemberKind) {
        case etTypeForeignFB:
        case etTypePrapFB:
        case etTypeSystemFB:
        case etFunction: record.VarName = "foVar"; break;
        case etTypeProgram:
        case etTask:
        case etInstanceFB:
        case etInstanceProgram:
        case etResource:
        case etconfiguration:
        case etCallFunction: record.VarName = "acVar"; break;
        default: return;
    }
    record.VarDataType = strDataType[dtBOOL];
}

void TMemberDialog::DoOnNewVariablesRecord(TNewVariablesRecord& record) {
    record.VarStorageType = strStorageType[ioNotSpecified];
    record.VarFunction = strFormulaType[fcNotSpecified];
    record.VarListComment = UnspecifiedStatementText;
    switch (MemberKind) {
        case etTypeForeignFB:
        case etTypeSystemFB:
        case etFunction:
            record.VarStorageType = strStorageType[LastUsage];
            record.VarListComment = NewInFunctionStatementText;
            break;
        case etTypePrapFB: {
            const TProjectDataSet& access = GetDataModule().Q_ACCESS();
            const bool firstRun = access.Active() && access.RecNo() >= 0 &&
                                  access.FieldByName("VARNAME").rfind(strFirstrun, 0) == 0;
            if (firstRun) {
                record.VarStorageType = strStorageType[AccessTblFrame1.ChosenStorageType()];
                record.VarListComment = "Variable sets Initial State";
                record.VarListIndicator = -1;
            } else {
                record.VarStorageType = strStorageType[LastUsage];
                record.VarListComment = UnspecifiedInFBStatementText;
            }
            break;
        }
        case etTypeProgram:
        case etResource:
        case etTypeStructure:
            record.VarStorageType = strStorageType[LastUsage];
            record.VarListComment = LastComment;
            break;
        default: break;
    }
}

}  // namespace zelk
