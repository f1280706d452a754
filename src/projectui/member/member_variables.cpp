// The member dialog's variables: the parameter grid of types, functions,
// resources, configurations and structure types, connecting access
// variables to the node and disconnecting them, the proposals of new
// records, the FirstRun variable, the I/O list and the search in the grid.

#include "projectui/member/member_variables.h"

#include "projectui/member/member_dialog_state.h"
#include "projectdb/records/access_record.h"
#include "projectdb/records/data_set_row.h"
#include "projectdb/work_query.h"
#include "projectui/access/access_table.h"
#include "projectui/formula/var_function.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/language_facts.h"
#include "shared/string_list.h"
#include "shared/interaction/user_interaction.h"

#include <algorithm>
#include <optional>
#include <set>

namespace zelk {

namespace {

// These kinds keep their row keys in AccessID and VariablesID, while the formal kinds below use
// FormalAccessID and FormalVariablesID. The answer also decides which method rebuilds the grid
// after a change: CheckGlobalVariables for these, ShowPrapTypeParameters for the others.
bool IsOwnVariableKind(TMemberType kind) {
    return kind == etTypeProgram || kind == etResource || kind == etconfiguration;
}

// Kinds whose grid lists formal parameters with their formal keys.
bool IsFormalKind(TMemberType kind) {
    return kind == etTypeForeignFB || kind == etTypePrapFB || kind == etTypeSystemFB ||
           kind == etFunction || kind == etTypeStructure;
}

// A range test, so it depends on the order of TDataType: a type placed between dtBOOL and
// dtRF_Trig counts as elementary.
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
std::vector<const TVariableRow*> RowsByUsage(const std::vector<TVariableRow>& rows) {
    // The pointers refer to the caller's rows, which must stay alive and unchanged while the
    // result is used.
    std::vector<const TVariableRow*> order;
    // One pass per usage keeps the query's order within a group. Rows A (ioExternal), B
    // (ioNotSpecified) and C (ioExternal) come out as B, A, C. A row whose usage falls outside
    // this range is left out.
    for (int usage = ioNotSpecified; usage <= ioExternal; ++usage)
        for (const TVariableRow& row : rows)
            if (str2StorageType(row.Usage) == usage)
                order.push_back(&row);
    return order;
}

}  // namespace

// --- The grid --------------------------------------------------------------------------

bool TMemberVariables::CheckGlobalVariables(bool orderByName) {
    // Fills the grid for programs and resources and tells whether at least one variable has an
    // elementary type. Other kinds get true at once, with the grid untouched.
    if (FDialog.MemberKind != etTypeProgram && FDialog.MemberKind != etResource)
        return true;
    TMemberDialogState::TChange change(FDialog);
    FDialog.ClearAllParams();
    TDBZelkData& data = FDialog.GetDataModule();
    const std::vector<TVariableRow> rows =
        orderByName ? data.Variables().GetOrderByVarnameVarData(FDialog.MemberID, ltNotSpecified)
                    : data.Variables().GetVarData(FDialog.MemberID, ltNotSpecified);
    // Stays false for a node without variables, so an empty grid gives false.
    bool elementary = false;
    for (const TVariableRow* row : RowsByUsage(rows)) {
        const std::string dataType = row->DataType;
        elementary = elementary || IsElementary(dataType);
        // The two keys go into the places of the node's own variable; the formal keys are -1. A
        // missing MsrIndex is passed as -1 too.
        FDialog.cbParams1.SetcbParams({row->Name, "", dataType, row->Usage, ""}, row->AccessKey,
                                      row->VariablesKey, -1, -1, row->MsrIndex.value_or(-1));
    }
    return elementary;
}

// Rebuilds the whole grid from one of two sources: the type kinds read their own variables into
// rows, the remaining kinds read the parameters of the node into formals. Only one of the two
// lists is filled, so the two loops further down never mix.
void TMemberVariables::ShowPrapTypeParameters(bool orderByName) {
    TMemberDialogState::TChange change(FDialog);
    TDBZelkData& data = FDialog.GetDataModule();
    std::vector<TVariableRow> rows;
    std::vector<TTypeParameter> formals;
    switch (FDialog.MemberKind) {
        // The wanted order by name has no effect for these two kinds; their rows keep the order of
        // the query within each usage.
        case etTypeForeignFB:
        case etTypeSystemFB:
            rows = data.Variables().GetVarData(FDialog.MemberID, ltNotSpecified);
            break;
        case etTypePrapFB:
        case etFunction:
            rows = orderByName
                       ? data.Variables().GetOrderByVarnameVarData(FDialog.MemberID, ltNotSpecified)
                       : data.Variables().GetVarData(FDialog.MemberID, ltNotSpecified);
            break;
        // A structure lists only its ltVar entries.
        case etTypeStructure:
            rows = data.Variables().GetVarData(FDialog.MemberID, ltVar);
            break;
        default:
            formals = orderByName ? data.Instances().GetParameterFromMemberOrderedByVarName(
                                        FDialog.MemberID, akFormalVariable)
                                  : data.Instances().GetParameterFromMember(FDialog.MemberID,
                                                                            akFormalVariable);
            break;
    }
    FDialog.ClearAllParams();
    // A fresh list for each rebuild, so repeated names from an earlier fill do not linger.
    Globals().MultipleVars = std::make_unique<TStringList>();
    // The names in the grid: a second use of one is listed, not shown.
    std::set<std::string> shown;
    // Lives outside the lambda so that the position carries over from one structure field to the
    // next. A repeated name is not shown and does not go through the calculation.
    std::int32_t bitPosition = 0;
    int count = 0;
    bool renumber = false;
    const bool structure =
        FDialog.MemberKind == etTypeStructure || FDialog.MemberKind == etInstanceStructure;
    // key: the access row's key, keyText as stored.
    const auto add = [&](const std::string& name, const std::string& dataType,
                         const std::string& usage, const std::string& keyText, std::int32_t key,
                         std::int32_t variablesKey, std::optional<std::int32_t> msrIndex,
                         const std::string& comment) {
        // Counts repeated names as well, because the count is compared with the stored index of
        // every row, shown or not.
        ++count;
        // insert reports false in second when the name is already in the set. The first use gets
        // the grid row, and later ones go to MultipleVars as text.
        if (!shown.insert(name).second) {
            Globals().MultipleVars->Add("No: " + keyText + " - " + name + ",  " + dataType +
                                        ",  " + usage + ",  " + comment);
        } else {
            const std::string address =
                structure ? CalculateBitPosition(Str2DataType(dataType), spr_none_Language,
                                                 bitPosition)
                          : std::string();
            // The mirror image of CheckGlobalVariables: the keys go into the formal places, the
            // actual ones are -1, and "none" stands where an actual variable would be named.
            FDialog.cbParams1.SetcbParams({"none", name, dataType, usage, address}, -1, -1, key,
                                          variablesKey, msrIndex.value_or(-1));
        }
        // The stored indexes of a block should run 1, 2, 3 and so on in display order. With 1, 2,
        // 2 the third row has count 3 against index 2 and asks for renumbering. A missing index
        // counts as 0 and never matches, as count starts at 1.
        if (FDialog.MemberKind == etTypePrapFB && msrIndex.value_or(0) != count)
            renumber = true;
    };
    // A key of -1 is none (NULL).
    for (const TVariableRow* row : RowsByUsage(rows))
        add(row->Name, row->DataType, row->Usage,
            row->AccessKey < 0 ? std::string() : IntToStr(row->AccessKey), row->AccessKey,
            row->VariablesKey, row->MsrIndex, row->Comment);
    // The same grouping as RowsByUsage, for the parameter records.
    for (int usage = ioNotSpecified; usage <= ioExternal; ++usage)
        for (const TTypeParameter& formal : formals)
            if (str2StorageType(formal.Usage) == usage)
                add(formal.VarName, formal.DataType, formal.Usage,
                    std::to_string(formal.AccessKey), formal.AccessKey, formal.VariablesKey,
                    formal.MsrIndex, std::string());
    // Done once after all rows are in the grid. The dialog becomes dirty merely by being filled,
    // so that the new numbers count as a change.
    if (renumber) {
        FDialog.cbParams1.RenumberRows();
        FDialog.Dirty = true;
    }
}

void TMemberVariables::cbParams1RowMoved(int from, int to) {
    TMemberDialogState::TChange change(FDialog);
    FDialog.cbParams1.MoveRow(from, to);
    FDialog.Dirty = true;
}

// --- The FirstRun variable ------------------------------------------------------------

void TMemberVariables::SetFirstRun() {
    // Only a block type that is just being created gets the variable; existing ones are left as
    // they are.
    if (!FDialog.NewMember || FDialog.MemberKind != etTypePrapFB)
        return;
    TDBZelkData& data = FDialog.GetDataModule();
    // A variable of that name already in the node ends the method, so calling it again inserts no
    // second one.
    if (!data.Variables().GetAccessVarByMemIDAndName(FDialog.MemberID, strFirstrun).empty())
        return;
    // The values for languages with no special case below: local static, initially "true".
    TStorageType usage = ioLocalStatic;
    std::string initial = "true";
    const TLanguageFacts& facts = LanguageFacts(Globals().ProjectLanguage);
    if (facts.BlockNumbering() == TBlockNumbering::Subroutines) {
        initial.clear();
        // Looks for "22" anywhere in the processor's text, so "CPU 224" takes this branch.
        if (Globals().ProcessorType.find("22") != std::string::npos) {
            usage = ioInAndOut;
        } else {
            usage = ioAddrMem;
            // Built only to measure its length and to show it shortened in the message; the
            // variable itself is inserted below under strFirstrun alone.
            const std::string symbol =
                std::string(strFirstrun) + "_" + FDialog.MemberRow().Name;
            if (symbol.size() > S7_200NameLength)
                MessageDlg("Special Feature of CPU 212 bis 216:\n\r1. The FirstRun variable of "
                           "the Member \"" + FDialog.MemberRow().Name +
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
    // A negative result means nothing was inserted, and FirstRunInserted is then not set.
    if (data.Variables().InsertInVariables(strFirstrun, "First Run Variable", "", initial, "",
                                           dtBOOL, false, usage, FDialog.MemberID, false, -1, ltVar,
                                           fcNotSpecified, -1, -1) >= 0)
        FDialog.FirstRunInserted = true;
}

// --- Connecting ------------------------------------------------------------------------

void TMemberVariables::DoOnSingleResult(void* /*sender*/, std::int32_t accessKey,
                                     TStorageParams& params) {
    // Handles the result of the access table in three ways: an instance or call binds an actual
    // parameter to the selected row, a multiple selection gets a new usage for all its rows, and
    // everything else connects or updates one variable through InsertGlobalVariables. Kinds
    // outside these groups are ignored.
    TMemberDialogState::TChange change(FDialog);
    if (FDialog.MemberKind == etInstanceFB || FDialog.MemberKind == etCallFunction ||
        FDialog.MemberKind == etInstanceStructure) {
        // An actual parameter belongs to exactly one formal row, so without a single selected row
        // nothing is bound.
        if (FDialog.cbParams1.SingleSelection())
            FDialog.BindActualParameter(accessKey, params);
        return;
    }
    if (!IsFormalKind(FDialog.MemberKind) && !IsOwnVariableKind(FDialog.MemberKind))
        return;
    // Remembered before any question is asked, so even a refused change alters the usage that
    // DoOnNewVariablesRecord proposes next.
    FDialog.LastUsage = params.StorageType;
    if (FDialog.cbParams1.MultipleSelection()) {
        if (MessageDlg("Change Usage for selected variables?", mtConfirmation, mbYesNo()) != mrYes)
            return;
        TDBZelkData& data = FDialog.GetDataModule();
        // SelectionBottom belongs to the selection, hence the inclusive bound. Rows without an
        // object carry no keys and are skipped.
        for (int row = FDialog.cbParams1.SelectionTop(); row <= FDialog.cbParams1.SelectionBottom();
             ++row)
            if (const auto& object = FDialog.cbParams1.Row(row).Object) {
                // The key sits in a different place depending on how the grid was filled:
                // ShowPrapTypeParameters stores it as the formal one, CheckGlobalVariables as the
                // variable's own.
                const std::int32_t key = IsFormalKind(FDialog.MemberKind)
                                             ? object->FormalVariablesID
                                             : object->VariablesID;
                if (key < 0)
                    continue;
                // Each row has a savepoint of its own, released before the cell is changed, so the
                // grid shows the new usage only after the update has gone through.
                TSavepoint savepoint(data.Transaction());
                data.Variables().UpDateVarstorage(key, strStorageType[params.StorageType]);
                savepoint.Release();
                FDialog.cbParams1.SetCell(2, row, strStorageType[params.StorageType]);
            }
        return;
    }
    InsertGlobalVariables(accessKey, params);
}

// Tells whether the record shown in the access table differs from the node's uses of it in the
// given list. False means no difference or nothing to compare: no use in that list, or a table
// standing on another record.
bool TMemberVariables::CheckVariable(std::int32_t memberKey, std::int32_t accessKey,
                                  TListType listType) {
    TDBZelkData& data = FDialog.GetDataModule();
    const std::vector<TVariableRow> rows =
        data.Variables().GetVarData(accessKey, memberKey, listType);
    if (rows.empty())
        return false;
    // The comparison reads the current record of the table, so it makes sense only while that
    // record is the one with accessKey.
    const TProjectDataSet& access = data.Q_ACCESS();
    if (!access.Active() || access.RecNo() < 0 || CurrentKey(access) != accessKey)
        return false;
    const std::string usage = strStorageType[FDialog.AccessTblFrame1.ChosenStorageType()];
    const TAccessRecord shown = ReadAccessRecord(access);
    // One differing attribute in one use is enough. If a use is stored with another usage than the
    // one chosen in the frame, the result is true even when name, type, address, measurement and
    // initial value agree.
    for (const TVariableRow& row : rows)
        if (row.Usage != usage || row.Name != shown.VarName ||
            row.DataType != shown.DataTypeText || row.Address != shown.Address ||
            row.Measurement != shown.Measurement || row.Initial != shown.Initial)
            return true;
    return false;
}

// First come the checks for the node's kind, then the number of existing uses decides: several are
// refused, one gets the new usage, none leads to a new record. Each early return lies before the
// write to the database, so a refusal leaves the stored uses unchanged.
void TMemberVariables::InsertGlobalVariables(std::int32_t accessKey, TStorageParams& params) {
    TDBZelkData& data = FDialog.GetDataModule();
    // Process and operation variables of a block belong to its graph. If the frame shows changed
    // attributes for one of them, the request ends here with a message; unchanged ones go on.
    if (FDialog.MemberKind == etTypePrapFB) {
        if (CheckVariable(FDialog.MemberID, accessKey, ltPVar)) {
            MessageDlg("Changing Process-Variable Attributes only in Graphic Mode allowed!",
                       mtInformation, mbOKOnly());
            return;
        }
        if (CheckVariable(FDialog.MemberID, accessKey, ltOVar)) {
            MessageDlg("Changing Operation-Variable Attributes only in Graphic Mode allowed!",
                       mtInformation, mbOKOnly());
            return;
        }
    }
    if (FDialog.MemberKind == etTypeStructure) {
        // A variable renamed in the frame: its old name is the one the
        // selected row still shows.
        const TSerialNoObject* selected = FDialog.cbParams1.Selected();
        const int top = FDialog.cbParams1.SelectionTop();
        const std::string oldName =
            selected && selected->FormalAccessID == accessKey
                ? FDialog.cbParams1.Cell(FDialog.cbParams1.ShowsActuals() ? 1 : 0, top)
                : std::string();
        // A renaming is only reported, and the method then continues. Every other case has to pass
        // the order check of the structure types, which can end it.
        if (!oldName.empty() && !params.Text2.empty() && params.Text2 != oldName)
            WarnOldStructureVariable(oldName, params.Text2);
        else if (!StructuresDeclaredBefore(accessKey))
            return;
    }
    if (FDialog.MemberKind == etFunction && FDialog.AccessTblFrame1.FunctionRenamed &&
        !params.Section.empty()) {
        // The frame renamed the function after its result variable.
        FDialog.AccessTblFrame1.FunctionRenamed = false;
        FDialog.DBIdentification.Text = params.Section;
    }
    // Looks up uses by access key within this node; the lookup further down goes by name.
    const std::vector<TVariableRow> uses =
        data.Variables().GetVarData(accessKey, FDialog.MemberID, ltNotSpecified);
    if (uses.size() > 1) {
        MessageDlg("Please select only one variable to change their usage!", mtInformation,
                   mbOKOnly());
        return;
    }
    const TStorageType usage = params.StorageType;
    if (uses.size() == 1) {
        // UpdateVariable: the usage of the node's use.
        const std::int32_t key = uses.front().VariablesKey;
        // Reads the use again by its own key and compares the access key. A mismatch throws before
        // anything is written, so the usage of a different variable cannot be changed.
        const std::optional<TVariableRow> owner = data.Variables().GetAccessVar(key);
        if (!owner || owner->AccessKey != accessKey)
            throw EAccessViolation(Format(UsageNotSetFormat, uses.front().Name));
        {
            // The inner block ends the savepoint's life before the grid is touched.
            TSavepoint savepoint(data.Transaction());
            data.Variables().UpDateVarstorage(key, strStorageType[usage]);
            savepoint.Release();
        }
        // Without a single selection the database is updated but no cell is changed. Row 0 is
        // excluded as well, since the variables start at row 1.
        const int row = FDialog.cbParams1.SingleSelection() ? FDialog.cbParams1.SelectionTop() : -1;
        if (row > 0 && FDialog.cbParams1.Row(row).Object)
            FDialog.cbParams1.SetCell(2, row, strStorageType[usage]);
        return;
    }
    // A new use: the access variable's name.
    std::string name = params.Text2;
    // The record of the access table takes precedence over the name in params, but only if the
    // table stands on the wanted key.
    const TProjectDataSet& access = data.Q_ACCESS();
    if (access.Active() && access.RecNo() >= 0 && CurrentKey(access) == accessKey)
        name = ReadAccessRecord(access).VarName;
    // Catches a variable with another access key but the same name: two entries called "acVar" in
    // one node would be indistinguishable by name. An empty name skips the test.
    if (!name.empty() && !data.Variables().GetVarData(FDialog.MemberID, name).empty()) {
        MessageDlg(Format("Variable (%s) always exists in member (%s)! Try other name", name,
                          FDialog.MemberRow().Name),
                   mtInformation, mbOKOnly());
        return;
    }

    // InsertNewVariable: the usage the kind expects.
    const auto confirm = [](const char* question) {
        // Yes lets the unusual usage through; any other answer makes the caller return without
        // inserting.
        return MessageDlg(question, mtConfirmation, mbYesNo()) == mrYes;
    };
    // -1 means no existing use to take over; only programs and resources can change it.
    std::int32_t coupled = -1;
    switch (FDialog.MemberKind) {
        case etTypeForeignFB:
        case etTypePrapFB:
        case etFunction: {
            // Whether the type has instances or calls among its children decides which usages pass
            // without a question: up to ioAddrMem with them, up to ioLocalTemp without. Both
            // ranges start at ioConstant and depend on the order of TStorageType.
            bool parentOfInstances = false;
            for (const TMemberRecord& child :
                 data.Members().GetMemberByParentIndex(FDialog.MemberID)) {
                const TMemberType kind = child.Type();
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
            const std::vector<TVariableRow> existing = data.Variables().GetVar(accessKey, ltVar);
            // This lookup is not limited to the node. One existing use is handed over as coupled;
            // with two or more it would be unclear which one is meant, so the connection is
            // refused.
            if (static_cast<int>(existing.size()) > 1) {
                MessageDlg("Assignement not possible, because of multiple usage!", mtInformation,
                           mbOKOnly());
                return;
            }
            if (static_cast<int>(existing.size()) == 1)
                coupled = existing.front().VariablesKey;
            break;
        }
        // A configuration expects a usage with an address; other usages need the user's consent.
        case etconfiguration:
            if (!IsAddressedStorage(usage) &&
                !confirm("Usage for Address expected!\n\rContinue Assignment?"))
                return;
            break;
        // A structure type arrives here without a usage question, having passed its own checks
        // above.
        default: break;
    }
    // A prefix test at position 0: strFirstrun followed by "_Pump" gets the initial state comment
    // as well, while a name with that text further inside does not.
    const std::string comment =
        name.rfind(strFirstrun, 0) == 0 ? "Variable sets Initial State" : "global Variable";
    // A negative result means nothing was stored; the remembered values and the grid then stay as
    // they were.
    if (data.Variables().InsertInVariables(comment, accessKey, usage, FDialog.MemberID, -1, ltVar,
                                           fcNotSpecified, -1, coupled) < 0)
        return;
    // Comment and usage become the proposal for the next new record, see DoOnNewVariablesRecord.
    FDialog.LastComment = comment;
    FDialog.LastUsage = usage;
    if (IsOwnVariableKind(FDialog.MemberKind))
        FDialog.CheckGlobalVariables(FDialog.OrderByVarName);
    else
        ShowPrapTypeParameters(FDialog.OrderByVarName);
}

// A structure type that uses another one must stand after it in the project tree. Reports the
// first violation with a message and returns false, which makes InsertGlobalVariables stop.
bool TMemberVariables::StructuresDeclaredBefore(std::int32_t accessKey) {
    TDBZelkData& data = FDialog.GetDataModule();
    const std::vector<TMemberRecord> types =
        data.Members().GetMembersByResourcKeyAndType(FDialog.ResourceID, etTypeStructure);
    // With at most one structure type in the resource there is no order to violate.
    if (types.size() <= 1)
        return true;
    // The data types of the type's variables and of the one connected.
    std::vector<std::string> dataTypes;
    for (const TVariableRow& variable : data.Variables().GetVarData(FDialog.MemberID, ltVar))
        dataTypes.push_back(variable.DataType);
    // The variable being connected is not yet among the type's own, so its data type is added from
    // the access table, provided that the table stands on it.
    const TProjectDataSet& access = data.Q_ACCESS();
    if (access.Active() && access.RecNo() >= 0 && CurrentKey(access) == accessKey)
        dataTypes.push_back(ReadAccessRecord(access).DataTypeText);
    // Remains -1 if the node is not among the types found; every structure with a position of zero
    // or more then counts as lying after it.
    std::int32_t ownPosition = -1;
    for (const TMemberRecord& structure : types)
        if (structure.Key == FDialog.MemberID)
            ownPosition = structure.VerticalPos;
    for (const std::string& dataType : dataTypes) {
        const TDataType type = Str2DataType(dataType);
        // The types from dtBOOL to dtString are built in and have no place in the tree.
        if (type >= dtBOOL && type <= dtString)
            continue;
        // With the node at position 3, a variable of a structure type at position 5 is refused,
        // and one at position 2 is accepted.
        for (const TMemberRecord& structure : types)
            if (structure.Name == dataType && structure.VerticalPos > ownPosition) {
                MessageDlg("Within the project tree\n\rthe member " + dataType +
                               "\n\rmust be deklared before the member " +
                               FDialog.MemberRow().Name +
                               ".\n\rHINT: Use Drag and Drop to shift the members to a correct "
                               "position.",
                           mtError, mbOKOnly());
                return false;
            }
    }
    return true;
}

void TMemberVariables::DoOnSetVariableUsage(void* /*sender*/, std::int32_t /*accessKey*/,
                                         TStorageParams& /*params*/) {}

// Only informs the user: no instance is changed, and the caller goes on afterwards. Also reports
// when nothing was found, so a renaming always gets an answer.
void TMemberVariables::WarnOldStructureVariable(const std::string& oldName,
                                             const std::string& newName) {
    TDBZelkData& data = FDialog.GetDataModule();
    std::vector<std::string> lines;
    for (const TMemberRecord& instance :
         data.Members().GetMemberInstancesByTypeID(FDialog.MemberID)) {
        // Other kinds that refer to this type are not searched.
        if (instance.Type() != etInstanceStructure)
            continue;
        // Two steps: the variables of the instance that still bear the old name, then the instance
        // uses of their access records. Each use found makes one line, so an instance can be
        // listed more than once.
        for (const TVariableRow& field : data.Variables().GetVarData(instance.Key, oldName)) {
            for (const TInstanceUse& use : data.Instances().GetInstancesByAccessID(field.AccessKey))
                lines.push_back(Format(">> Used in instance  \"%s\" (Member type: %s, TypeID: %s)",
                                       use.MemberName, use.MemberType,
                                       use.ActualSourceKey ? std::to_string(*use.ActualSourceKey)
                                                           : std::string()));
        }
    }
    const std::string head = "Old DDT-Variable \"" + oldName + "\"  was ";
    if (lines.empty()) {
        MessageDlg(head + "0 times found in instances.", mtWarning, mbOKOnly(), 242);
        return;
    }
    // For two uses the text starts with the old name and "2 times found", followed by one line for
    // each.
    std::string text = head + std::to_string(lines.size()) + " times found:\n";
    for (const std::string& line : lines)
        text += line + "\n";
    MessageDlg(text + "\n\rChange in the named inctance(s) to new variable \"" + newName +
                   "\" manually!",
               mtWarning, mbOKOnly(), 242);
}

void TMemberVariables::DoOnScrollAccessTable(void* /*sender*/) {
    TMemberDialogState::TChange change(FDialog);
    // Reset before the tests, so that every early return leaves the row marked as not bound.
    FDialog.ScrolledRowBound = false;
    TDBZelkData& data = FDialog.GetDataModule();
    const TProjectDataSet& access = data.Q_ACCESS();
    if (!access.Active() || !HasKeyColumn(access) || access.RecNo() < 0)
        return;
    const TSerialNoObject* row =
        FDialog.cbParams1.SingleSelection() ? FDialog.cbParams1.Selected() : nullptr;
    if (row) {
        // Where the row stands for an actual or an own variable, the table's key is compared with
        // AccessID, otherwise with FormalAccessID. Comparing with the wrong one would miss the
        // match, because the unused key is filled with -1.
        const bool actual =
            FDialog.cbParams1.ShowsActuals() || FDialog.MemberKind == etTypeProgram ||
            FDialog.MemberKind == etResource || FDialog.MemberKind == etconfiguration;
        FDialog.ScrolledRowBound =
            CurrentKey(access) == (actual ? row->AccessID : row->FormalAccessID);
    }
    // The frame shows the scrolled variable's usage and owner (for the
    // frame, the component scrolled, whoever moved it).
    FDialog.AccessTblFrame1.DoOnScrollAccessTable(&data);
}

// --- Disconnecting --------------------------------------------------------------------

void TMemberVariables::DisconnectSingleGlobalVariable(int row) {
    // Row 0 and rows without an object carry no variable, so nothing can be disconnected there.
    if (row <= 0 || row >= FDialog.cbParams1.RowCount() || !FDialog.cbParams1.Row(row).Object)
        return;
    TDBZelkData& data = FDialog.GetDataModule();
    const TSerialNoObject keys = *FDialog.cbParams1.Row(row).Object;
    const std::string name = FDialog.cbParams1.Cell(0, row);
    // Stays -1 until one of the branches below finds a key that may be deleted; the test before
    // the deletion relies on it.
    std::int32_t variables = -1;
    if (keys.FormalVariablesID >= 0) {
        // When the grid shows actual variables, column 0 holds the actual name and the formal one
        // moves to column 1.
        const std::string formalName = FDialog.cbParams1.ShowsActuals()
                                           ? FDialog.cbParams1.Cell(1, row)
                                           : FDialog.cbParams1.Cell(0, row);
        if (FDialog.MemberKind == etTypeStructure) {
            // CheckStructures: kept while an instance of the type has it.
            for (const TMemberRecord& instance :
                 data.Members().GetMemberInstancesByTypeID(FDialog.MemberID)) {
                const std::int32_t key = instance.Key;
                // The node itself is left out of the search, since its own variable naturally has
                // that name. One hit in a real instance ends the method without a message.
                if (key != FDialog.MemberID &&
                    !data.Variables().GetVarData(key, formalName).empty())
                    return;
            }
        } else if (FDialog.MemberKind == etTypeForeignFB || FDialog.MemberKind == etTypePrapFB ||
                   FDialog.MemberKind == etFunction) {
            // The graph still shows an object for this variable. Deleting the record first would
            // leave that object without its variable, so the user has to remove it in the graph.
            if (!data.Variables()
                     .GetVarData(keys.FormalAccessID, FDialog.MemberID, ltPVar)
                     .empty()) {
                MessageDlg("Please delete Process-Variable Object in Graph first!",
                           mtInformation, mbOKOnly());
                return;
            }
            // The same rule as for process variables, checked separately so that the message names
            // the right kind of object.
            if (!data.Variables()
                     .GetVarData(keys.FormalAccessID, FDialog.MemberID, ltOVar)
                     .empty()) {
                MessageDlg("Please delete Operation-Variable Object in Graph first!",
                           mtInformation, mbOKOnly());
                return;
            }
        }
        variables = keys.FormalVariablesID;
    } else if (keys.VariablesID >= 0 &&
               (IsOwnVariableKind(FDialog.MemberKind) || FDialog.MemberKind == etTypeStructure)) {
        // The clicked row's own variable, by its name and data type (a
        // data type's text has no structure instances).
        data.Variables().DeleteStructureInstance(FDialog.MemberID, name,
                                                 FDialog.cbParams1.Cell(1, row));
        variables = keys.VariablesID;
    }
    // Only a successful deletion marks the dialog dirty and rebuilds the grid.
    if (variables < 0 || !data.Variables().DeleteVariables(variables))
        return;
    FDialog.Dirty = true;
    // The rebuild moves the following rows up, so row numbers taken before this call no longer fit
    // afterwards.
    if (IsOwnVariableKind(FDialog.MemberKind))
        FDialog.CheckGlobalVariables(FDialog.OrderByVarName);
    else
        ShowPrapTypeParameters(FDialog.OrderByVarName);
}

void TMemberVariables::actDeleteVarExecute() {
    TMemberDialogState::TChange change(FDialog);
    const int top = FDialog.cbParams1.SelectionTop();
    // Covers both a missing selection and one that starts at row 0.
    if (top <= 0)
        return;
    // Rows move up as one is removed: the first selected row is taken once
    // per selected row.
    const int count = FDialog.cbParams1.SelectionBottom() - top + 1;
    // With rows 3 to 5 selected, count is 3 and row 3 is handled three times. The row count is
    // read anew on each pass because the grid shrinks meanwhile.
    for (int i = 0; i < count && top < FDialog.cbParams1.RowCount(); ++i)
        DisconnectSingleGlobalVariable(top);
}

// Finds the row by the name in params.Section and not by the key. Upper and lower case are treated
// alike, and an empty name matches nothing.
void TMemberVariables::DoOnDeleteAccessID(void* /*sender*/, std::int32_t /*accessKey*/,
                                       TStorageParams& params) {
    TMemberDialogState::TChange change(FDialog);
    for (int row = 1; row < FDialog.cbParams1.RowCount(); ++row)
        if (!params.Section.empty() && SameText(FDialog.cbParams1.Cell(0, row), params.Section)) {
            FDialog.cbParams1.SetSingleSelection(row);
            DisconnectSingleGlobalVariable(row);
            // The first match ends the search; the grid may have been rebuilt by now, so going on
            // with the old row number would skip rows.
            return;
        }
}

// --- Clicks and commands ----------------------------------------------------------------

void TMemberVariables::cbParamsClick() {
    // Moves the access table to the variable behind the clicked row. A click changes the filter
    // and the table's position, but no variable of the node.
    TMemberDialogState::TChange change(FDialog);
    const TSerialNoObject* keys = FDialog.cbParams1.Selected();
    if (!keys)
        return;
    TDBZelkData& data = FDialog.GetDataModule();
    const bool instanceLike = FDialog.cbParams1.ShowsActuals();
    // Actual parameters are variables of the surrounding node, so the table is filtered by the
    // parent there and by the node itself otherwise.
    data.Sets().VarFilters.MemberKey = instanceLike ? FDialog.ParentKey : FDialog.MemberID;
    const std::int32_t accessKey =
        IsFormalKind(FDialog.MemberKind) ? keys->FormalAccessID : keys->AccessID;
    // Without actual variables the row leads straight to its access record; a negative key means
    // there is none and the table stays where it is.
    if (!instanceLike) {
        if (accessKey >= 0)
            FDialog.AccessTblFrame1.Navigate(&FDialog, accessKey);
    } else if (keys->VariablesID <= 0) {
        FDialog.AccessTblFrame1.DoOnInformation(
            "Variable not yet bound to member! By click OK it will be.");
    } else if (keys->AccessID >= 0) {
        FDialog.AccessTblFrame1.Navigate(&FDialog, keys->AccessID);
    }
}

void TMemberVariables::cbParamsDblClick() {
    TMemberDialogState::TChange change(FDialog);
    // Only programs and resources list rows whose names may match a member of the resource.
    if (FDialog.MemberKind != etTypeProgram && FDialog.MemberKind != etResource)
        return;
    if (!FDialog.cbParams1.SingleSelection() || FDialog.cbParams1.SelectionTop() <= 0)
        return;
    TDBZelkData& data = FDialog.GetDataModule();
    // The members of the resource of any kind named like the row.
    const std::string name = FDialog.cbParams1.Cell(0, FDialog.cbParams1.SelectionTop());
    std::vector<std::int32_t> named;
    for (const TMemberRecord& member : data.Members().GetMembersByResourcKey(FDialog.ResourceID))
        if (member.Name == name)
            named.push_back(member.Key);
    // The name has to be unique: with no match or several of them nothing opens. A missing handler
    // has the same effect.
    if (named.size() == 1 && FDialog.OnShowMemberDialog) {
        btnlocalVariablesClick();
        FDialog.OnShowMemberDialog(named.front());
        // The second dialog had the component: its events and the user
        // transaction are this dialog's again.
        TDBZelkData& database = data;
        FDialog.SetDataModule(&database);
        database.SetLockMode(lmUser);
    }
}

void TMemberVariables::btnlocalVariablesClick() {
    TMemberDialogState::TChange change(FDialog);
    // The caption of the button doubles as the state: OpenTableText means that the table is
    // closed, so a click opens it. Both texts must therefore be changed together with
    // AccessFrameVisible.
    const bool show = FDialog.btnlocalVariables.Text == OpenTableText;
    FDialog.btnlocalVariables.Text = show ? CloseTableText : OpenTableText;
    FDialog.AccessFrameVisible = show;
    // The filter is set only on opening; closing leaves it as it was.
    if (show && FDialog.FDataModule)
        FDialog.FDataModule->Sets().VarFilters.MemberKey = FDialog.MemberID;
}

void TMemberVariables::btnShowParameterClick() {
    TMemberDialogState::TChange change(FDialog);
    const bool show = FDialog.btnShowParameter.Text == OpenTableText;
    FDialog.btnShowParameter.Text = show ? CloseTableText : OpenTableText;
    FDialog.AccessFrameVisible = show;
    // Differs from btnlocalVariablesClick in the filter: if the grid shows actual variables, the
    // table lists those of the parent, from which the actual parameters are taken.
    if (show && FDialog.FDataModule)
        FDialog.FDataModule->Sets().VarFilters.MemberKey =
            FDialog.cbParams1.ShowsActuals() ? FDialog.ParentKey : FDialog.MemberID;
    // Happens on opening as well as on closing, so no earlier row remains selected as the target
    // of the next choice.
    FDialog.cbParams1.ClearSelection();
}

void TMemberVariables::actSearchVariableExecute() {
    TMemberDialogState::TChange change(FDialog);
    TDBZelkData& data = FDialog.GetDataModule();
    // The search dialog is a hook of the data module; without it the command does nothing.
    if (!data.SearchVariablesDialog)
        return;
    TSearchVariablesRequest request;
    request.Values = data.Search().SearchHistory();
    const TModalResult result = data.SearchVariablesDialog(data, request);
    // mrOk starts a new search and mrRetry continues the last one; every other result counts as
    // cancelled and keeps the selection.
    if (result != mrOk && result != mrRetry)
        return;
    if (request.SearchType != stName) {
        MessageDlg("Only searching for variable names!", mtInformation, mbOKOnly());
        return;
    }
    int start = 0;
    // Continues below the selected row: with row 4 selected the search starts at 5. Without a
    // single selection row 1 is selected first, and the search starts at 2.
    if (result == mrRetry) {
        if (!FDialog.cbParams1.SingleSelection())
            FDialog.cbParams1.SetSingleSelection(1);
        start = FDialog.cbParams1.SelectionTop() + 1;
    }
    const int found =
        FDialog.cbParams1.FindcbParamsIndex(request.Value, start, request.CaseSensitive);
    // Row 0 is no valid hit, so only positive indexes count. If nothing is found the selection is
    // cleared, and a following mrRetry starts near the top again.
    if (found > 0)
        FDialog.cbParams1.SetSingleSelection(found);
    else
        FDialog.cbParams1.ClearSelection();
}

void TMemberVariables::ShowINOUTParameters1Click() {
    if (FDialog.OnShowIOParameters)
        FDialog.OnShowIOParameters("I/O Variables from " + FDialog.DBIdentification.Text,
                                   FDialog.cbParams1.InOutLines());
}

void TMemberVariables::actOrderByVarnameExecute() {
    TMemberDialogState::TChange change(FDialog);
    // The flag is switched for every kind, even if no grid is rebuilt below. Later rebuilds after
    // connecting or disconnecting read it too, so the chosen order persists.
    FDialog.OrderByVarName = !FDialog.OrderByVarName;
    if (FDialog.MemberKind == etTypePrapFB || FDialog.MemberKind == etFunction)
        ShowPrapTypeParameters(FDialog.OrderByVarName);
    else if (FDialog.MemberKind == etTypeProgram || FDialog.MemberKind == etResource)
        FDialog.CheckGlobalVariables(FDialog.OrderByVarName);
}

// --- New records ------------------------------------------------------------------------

void TMemberVariables::DoOnNewAccessRecord(TNewAccessRecord& record) {
    // Proposes a name by kind: "foVar" for types and functions with formal parameters, "acVar" for
    // nodes that work with actual variables.
    switch (FDialog.MemberKind) {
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
        // Returns instead of breaking, so for kinds such as etTypeStructure the record keeps its
        // data type too.
        default: return;
    }
    record.VarDataType = strDataType[dtBOOL];
}

void TMemberVariables::DoOnNewVariablesRecord(TNewVariablesRecord& record) {
    // Defaults for every kind; the cases below overwrite only what differs, and kinds without a
    // case, such as etconfiguration, keep these values.
    record.VarStorageType = strStorageType[ioNotSpecified];
    record.VarFunction = strFormulaType[fcNotSpecified];
    record.VarListComment = UnspecifiedStatementText;
    switch (FDialog.MemberKind) {
        case etTypeForeignFB:
        case etTypeSystemFB:
        case etFunction:
            // LastUsage comes from the latest choice in DoOnSingleResult or the latest insertion,
            // so a series of similar variables needs its usage set only once.
            record.VarStorageType = strStorageType[FDialog.LastUsage];
            record.VarListComment = NewInFunctionStatementText;
            break;
        case etTypePrapFB: {
            const TProjectDataSet& access = FDialog.GetDataModule().Q_ACCESS();
            // Needs an active table standing on a record before it reads the name; otherwise the
            // variable is treated as an ordinary one. As in InsertGlobalVariables, the beginning
            // of the name is what counts.
            const bool firstRun = access.Active() && access.RecNo() >= 0 &&
                                  ReadAccessRecord(access).VarName.rfind(strFirstrun, 0) == 0;
            if (firstRun) {
                // Takes the usage now chosen in the frame instead of LastUsage, which may stem
                // from a different variable.
                record.VarStorageType = strStorageType[FDialog.AccessTblFrame1.ChosenStorageType()];
                record.VarListComment = "Variable sets Initial State";
                record.VarListIndicator = -1;
            } else {
                record.VarStorageType = strStorageType[FDialog.LastUsage];
                record.VarListComment = UnspecifiedInFBStatementText;
            }
            break;
        }
        case etTypeProgram:
        case etResource:
        case etTypeStructure:
            record.VarStorageType = strStorageType[FDialog.LastUsage];
            // The comment follows the variable inserted last, just as the usage does.
            record.VarListComment = FDialog.LastComment;
            break;
        default: break;
    }
}

}  // namespace zelk
