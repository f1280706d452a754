/*
 * Carries the values of the member dialog into the project database when the user confirms it.
 * Execute chooses the work by the member's kind, then writes the STEP 7 numbers, and last the name
 * and description with the renames they bring about. The work runs in steps, each under its own
 * savepoint, and a refused check raises EAbort, which undoes the current step and ends the run.
 * The steps share the field values, the definitions held in memory and the one member data set,
 * which some of them move to other rows. EditMember brings that data set back to the dialog's
 * member, and StoreDefinitions copies the definitions into its row.
 */
#include "projectui/member/member_write_back.h"

#include "projectdb/records/configuration_record.h"
#include "projectdb/records/data_set_row.h"
#include "projectdb/records/formula_record.h"
#include "projectdb/records/member_record.h"
#include "projectdb/records/resource_record.h"
#include "projectdb/work_query.h"
#include "projectui/access/access_table.h"
#include "projectui/language_definitions.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/language_facts.h"
#include "shared/tools.h"
#include "shared/user_interaction.h"

#include <utility>

namespace zelk {

namespace {

// The kinds whose name can stand as the data type of a variable. RenameDependants changes the data
// type of the instances' variables for these kinds alone.
const TMemberTypes TypeKinds{etTypeForeignFB, etTypePrapFB, etTypeSystemFB, etTypeProgram,
                             etTypeStructure, etFunction};

// Writes the value, or deletes the key when the value is empty.
void WriteOrDelete(TMappedIniFile& definitions, const std::string& section,
                   const std::string& key, const std::string& value) {
    if (value.empty())
        definitions.DeleteKey(section, key);
    else
        definitions.WriteString(section, key, value);
}

}  // namespace

// Keeps the name and type key as they were before any step writes, so that later steps can still
// find variables under the old name. A negative MemberID reads nothing, which leaves the stored
// name empty and makes HasMember false.
TMemberWriteBack::TMemberWriteBack(TDBZelkData& data, TMappedIniFile& definitions,
                                   TMemberFields fields)
    : FData(data), FDefinitions(definitions), FFields(std::move(fields)) {
    if (FFields.MemberID < 0)
        return;
    FData.Sets().GetMemberSelectSQL(FFields.MemberID);
    const TProjectDataSet& member = FData.Q_MEMBER();
    if (member.RecNo() >= 0) {
        const TMemberRecord row = ReadMemberRow(member);
        FStoredName = row.Name;
        FStoredTypeKey = row.TypeKey;
    }
}

// --- Steps ----------------------------------------------------------------------------

template <class Work>
void TMemberWriteBack::Step(Work work) {
    // The savepoint has to exist before the work starts, since the rollback goes back to this
    // point. Steps released earlier in the same run are not undone by it, and neither are changes
    // to the fields or to the definitions in memory.
    TSavepoint savepoint(FData.Transaction());
    try {
        work();
        // The work may leave the member row in edit. Posting it here, before the release, keeps a
        // failing post inside the step, so that it is undone with the rest.
        PostMember();
        savepoint.Release();
    } catch (...) {
        // Only this step's work is undone; the row left in edit is given up
        // so that nothing of it is posted later.
        CancelEdits();
        savepoint.Rollback();
        // Passed on so that the steps after this one do not run on a half-written member.
        throw;
    }
}

// Turns the findings of a check into a decision: an empty list passes silently, otherwise the
// OnFindings handler, or ShowFindings when none is set, says whether to go on. A refusal becomes
// EAbort, so inside a step it takes back what the step has already posted.
void TMemberWriteBack::Apply(const TCheckFindings& findings) {
    if (findings.empty())
        return;
    const bool passed = OnFindings ? OnFindings(findings) : ShowFindings(findings);
    if (!passed)
        throw EAbort();
}

void TMemberWriteBack::Status(const std::string& text) {
    if (OnStatusInformation)
        OnStatusInformation(flInfo, text);
}

// The stored name is empty when the constructor found no row, so a valid key alone is not enough.
// Steps ask this first where a missing row is allowed, because EditMember throws for one.
bool TMemberWriteBack::HasMember() const { return FFields.MemberID >= 0 && !FStoredName.empty(); }

// Returns the shared data set on the dialog's member, in edit. It can be called repeatedly within
// a step: once the row is current and in edit, nothing is selected or posted again. Call it afresh
// after anything that selects another member instead of relying on the data set's position.
TProjectDataSet& TMemberWriteBack::EditMember() {
    TProjectDataSet& member = FData.Q_MEMBER();
    const bool onNode = member.Active() && member.RecNo() >= 0 &&
                        CurrentKey(member) == FFields.MemberID;
    if (!onNode) {
        // The data set stands on another row with changes pending; they are posted before the
        // select below replaces that row.
        if (member.State() == dsEdit || member.State() == dsInsert)
            member.Post();
        FData.Sets().GetMemberSelectSQL(FFields.MemberID);
    }
    if (member.State() == dsBrowse && member.RecNo() >= 0)
        member.Edit();
    // Reached without an edit state when the select found no row. Throwing here prevents the
    // setters from writing to a row that is not there.
    if (member.State() != dsEdit && member.State() != dsInsert)
        throw EDatabaseError(Format("The member %d cannot be read.", FFields.MemberID));
    return member;
}

// Changes to FDefinitions stay in memory until this writes the whole text into the member row; the
// row itself is posted later, at the latest by the end of the step.
void TMemberWriteBack::StoreDefinitions() {
    SetMemberLanguageDefinitions(EditMember(), LanguageDefinitionsText(FDefinitions));
}

void TMemberWriteBack::PostMember() {
    TProjectDataSet& member = FData.Q_MEMBER();
    if (member.State() == dsEdit || member.State() == dsInsert)
        member.Post();
}

// Covers the three data sets that the steps put into edit. Inactive ones are passed over, as a
// step may fail before it has opened them.
void TMemberWriteBack::CancelEdits() {
    for (TProjectDataSet* rows : {&FData.Q_MEMBER(), &FData.Q_RESOURCE(), &FData.Q_CONFIGURATION()})
        if (rows->Active() && (rows->State() == dsEdit || rows->State() == dsInsert))
            rows->Cancel();
}

// Worked out at each call because UpDateResource can change the language; the steps after it then
// use the section of the new one.
std::string TMemberWriteBack::Section() const { return LanguageShortCut(FFields.Language); }

// A type chosen in the dialog goes before the one read from the row: with TypeKey 0 and a stored
// key of 12 the result is 12, with TypeKey 15 it is 15.
std::int32_t TMemberWriteBack::StoredTypeKey() const {
    return FFields.TypeKey > 0 ? FFields.TypeKey : FStoredTypeKey;
}

// --- OK --------------------------------------------------------------------------------

void TMemberWriteBack::Execute() {
    // The order of the calls matters. The kind's own step comes first because it can correct
    // values used later: UpDateResource may change the language, and UpDateTasks may change the OB
    // number that UpDate_S7_LangDefs writes.
    switch (FFields.Kind) {
        case etResource: UpDateResource(); break;
        case etconfiguration: UpDateConfiguration(); break;
        case etProjectRoot: break;
        case etTypeStructure:
            // Structures, foreign function blocks and functions are renumbered in the one list
            // ltVar, while PRAP function blocks and programs have two lists, ltPVar and ltOVar,
            // which are renumbered one after the other.
            UpDateMSRIndex(ltVar);
            UpDateStructureDefinition();
            UpDateAllStructInstanceVariable();
            break;
        case etTypeForeignFB:
        case etFunction:
            UpDateTypes();
            UpDateMSRIndex(ltVar);
            break;
        case etTypePrapFB:
        case etTypeProgram:
            UpDateTypes();
            UpDateMSRIndex(ltPVar);
            UpDateMSRIndex(ltOVar);
            break;
        case etTypeSystemFB: UpDateTypes(); break;
        case etTask: UpDateTasks(DeleteSpace(FFields.TypeText)); break;
        case etInstanceFB:
        case etInstanceProgram:
        case etInstanceStructure: UpDateInstances(); break;
        default: UpDateTypeKey(); break;
    }
    UpDate_S7_LangDefs();
    UpDateDescription();
}

// Runs without the kind's step, so an instance's new name is not yet in the database here, and
// RenameDependants has to rename its variable in the parent. After Execute that has already been
// done by UpDateInstances.
void TMemberWriteBack::ExecuteDescription() { UpDateDescription(); }

void TMemberWriteBack::UpDateConfiguration() {
    Step([&] {
        // A configuration without a row of its own is passed over and the member is still renamed;
        // UpDateResource, by contrast, throws when its row is missing.
        FData.Sets().GetConfigurationSelectSQL(FFields.ConfigurationKey);
        TProjectDataSet& configuration = FData.Q_CONFIGURATION();
        if (configuration.RecNo() >= 0) {
            configuration.Edit();
            SetConfigurationName(configuration, FFields.Identification);
            configuration.Post();
        }
        if (HasMember()) {
            SetMemberName(EditMember(), FFields.Identification);
            SetMemberDescription(EditMember(), FFields.Description);
        }
    });
}

void TMemberWriteBack::UpDateResource() {
    Step([&] {
        FData.Sets().GetResourceSelectSQL(FFields.ResourceID);
        TProjectDataSet& resource = FData.Q_RESOURCE();
        if (resource.RecNo() < 0)
            throw EDatabaseError(Format("The resource %d cannot be read.", FFields.ResourceID));
        // The resource row stays in edit until its Post below, because the language may still have
        // to go into it. Step posts the member row only, so this row must be posted here.
        resource.Edit();
        SetResourceName(resource, FFields.Identification);
        SetMemberType(EditMember(), etResource);
        SetMemberName(EditMember(), FFields.Identification);
        SetMemberDescription(EditMember(), FFields.Description);
        const TProcessorEntry entry =
            AcceptProcessorEntry(FDefinitions, FFields.TypeField, FFields.Language);
        // A processor entry can bring another language with it. The fields, the project setting
        // and the resource row are changed together, so that the following steps and the stored
        // resource agree.
        if (entry.LanguageChanged) {
            FFields.Language = entry.Language;
            Globals().ProjectLanguage = entry.Language;
            SetResourceLanguage(resource, entry.Language);
        }
        FFields.TypeField = entry.Field;
        resource.Post();
        // "Processor" was written by the processor entry.
        StoreDefinitions();
        // The check needs the name and data type of the resource's variables. It runs after the
        // rows are written, and a refusal rolls those writes back with the step.
        std::vector<TAccessVarRow> variables;
        for (const TVariableRow& row : FData.Variables().GetAccessVarByMemID(FFields.MemberID))
            variables.push_back({row.Name, row.DataType});
        Apply(CheckResource(FFields.Identification, FFields.Language, entry.Field, variables,
                            FDefinitions.ReadString(S7Section, ldDBNumber, "")));
    });
}

void TMemberWriteBack::UpDateMSRIndex(TListType listType) {
    Step([&] {
        for (const TMsrGridRow& row : FFields.GridRows) {
            // A grid row with a negative key has no variable behind it to renumber.
            if (row.VariablesKey < 0)
                continue;
            const std::vector<TRenumberedVariable> changed = FData.Variables().UpDateMSRIndex(
                FFields.MemberID, row.VariablesKey, row.Index, listType);
            // The status line reports a row only when exactly one variable changed and its new
            // index is not 0. A variable that had no index before is shown with the old value 0.
            if (changed.size() == 1 && changed.front().NewValue != 0)
                Status(Format(MSRIndexChangedFormat, row.Name,
                              changed.front().OldValue.value_or(0), row.Index));
            // Keeps the user interface responding during a long list. Messages are handled while
            // the step's savepoint is still open.
            UserInteraction().ProcessMessages();
        }
    });
}

void TMemberWriteBack::UpDateTypes() {
    Step([&] {
        const std::string section = Section();
        FDefinitions.WriteString(section, strMemberType[FFields.Kind], FFields.Identification);
        const TMemberNumberFields& n = FFields.Numbers;
        // FB_FC decides the key under which the number goes. With 0 it is stored as the FB number,
        // with 1 the same edFBNumber field is stored as the FC number, and the other key is
        // deleted so that the block has a single number. For example, FB_FC 1 with "20" in the
        // field leaves FC 20 and no FB number.
        switch (FFields.FB_FC) {
            case 0:
                FDefinitions.WriteString(S7Section, ldFBNumber, n.edFBNumber);
                FDefinitions.DeleteKey(S7Section, ldFCNumber);
                break;
            case 1:
                FDefinitions.DeleteKey(S7Section, ldFBNumber);
                FDefinitions.WriteString(S7Section, ldFCNumber, n.edFBNumber);
                break;
            default:
                // The S7-200 subroutine number is written by the STEP 7
                // step, once the processor accepted it.
                if (LanguageFacts(FFields.Language).StepSeven()) {
                    // Both fields count here, each under its own key, and an emptied field removes
                    // its number.
                    WriteOrDelete(FDefinitions, S7Section, ldFBNumber, n.edFBNumber);
                    WriteOrDelete(FDefinitions, S7Section, ldFCNumber, n.edFCNumber);
                } else if (LanguageFacts(FFields.Language).PhoenixTool() &&
                           (FFields.Kind == etTypePrapFB || FFields.Kind == etTypeForeignFB)) {
                    Apply(CheckPhoenixTypeName(FFields.Identification));
                }
                break;
        }
        // The one field edSFCNumber serves three sorts of system block, and the checked one
        // selects the key. With none of the three checked, key stays null and the stored numbers
        // are left alone.
        const std::string& block = FFields.CheckedSystemBlock;
        const char* key = block == "IfSFC"      ? ldSFCNumber
                          : block == "ifSystFC" ? ldFCSyNumber
                          : block == "ifSystFB" ? ldFBSyNumber
                                                : nullptr;
        if (key)
            FDefinitions.WriteString(S7Section, key, n.edSFCNumber);
        StoreDefinitions();
    });
}

void TMemberWriteBack::UpDateTasks(const std::string& text) {
    Step([&] {
        const std::string section = Section();
        // The timing goes into the definitions in memory first; the priority follows, and an empty
        // task text leaves the stored priority as it is.
        Apply(StoreTaskTiming(FDefinitions, section, text, FFields.Identification, SingleText,
                              IntervalText));
        if (!FFields.TaskText.empty())
            FDefinitions.WriteString(section, ldPriority, FFields.TaskText);
        StoreDefinitions();
        if (LanguageFacts(FFields.Language).StepSeven()) {
            // The check works on a copy and may alter it. The field takes the result once the
            // findings have passed, and UpDate_S7_LangDefs later writes that value as the OB
            // number.
            std::string ob = FFields.Numbers.edOBNumber;
            Apply(CheckTaskOBNumber(ob, FFields.TaskText, SingleText, IntervalText));
            FFields.Numbers.edOBNumber = ob;
        } else if (LanguageFacts(FFields.Language).PhoenixTool()) {
            Apply(CheckPhoenixTaskName(FFields.Identification));
        }
    });
}

void TMemberWriteBack::UpDateInstances() {
    Step([&] {
        const std::string section = Section();
        if (FFields.TypesEnabled && FFields.TypeKey > 0)
            SetMemberTypeKey(EditMember(), FFields.TypeKey);
        // A task text of "0" counts as no task, just like an empty one; without a type text there
        // is no task assignment either.
        const bool withTask =
            !FFields.TypeText.empty() && !FFields.TaskText.empty() && FFields.TaskText != "0";
        // Reads the definitions of the instance's type, not of the instance. A type that cannot be
        // found gives an empty text, which reads as empty definitions.
        const auto typeDefinitionsText = [&] {
            const std::optional<TMemberRecord> type =
                FData.Members().GetMembersByIndex(StoredTypeKey());
            return type ? type->LanguageDefinitions : std::string();
        };
        const auto checkProgram = [&] {
            Apply(CheckProgramInstance(FFields.Language, FFields.Identification, FStoredName,
                                       FFields.TypeText, typeDefinitionsText(), FFields.TaskText,
                                       FFields.Numbers.edDBNumber));
        };
        if (withTask) {
            if (FFields.TasksEnabled && FFields.TaskKey > 0) {
                SetMemberTask(EditMember(), FFields.TaskKey);
                if (FFields.Kind == etInstanceFB && LanguageFacts(FFields.Language).StructuredText()) {
                    FDefinitions.WriteString(section, ldFBInstTask, FFields.TaskText);
                    StoreDefinitions();
                } else if (FFields.Kind == etInstanceProgram) {
                    // Checked before the numbers and the task are written, so a refusal stops the
                    // step at this point and the task key set above is rolled back.
                    checkProgram();
                    // With subroutine numbering the instance takes over the number of its program
                    // type; with STEP 7 it has a data block number of its own from the dialog.
                    if (LanguageFacts(FFields.Language).BlockNumbering() ==
                        TBlockNumbering::Subroutines)
                        FDefinitions.WriteString(S7_200Section, ldSubRoutNumber,
                                                 TypeSubRoutNumber(*ReadLanguageDefinitions(typeDefinitionsText())));
                    else if (LanguageFacts(FFields.Language).StepSeven())
                        FDefinitions.WriteString(S7Section, ldDBNumber,
                                                 FFields.Numbers.edDBNumber);
                    FDefinitions.WriteString(section, ldProgInstTask, FFields.TaskText);
                    StoreDefinitions();
                }
            }
        } else if (FFields.Kind == etInstanceProgram) {
            // A program instance is checked even without a task, but neither its definitions nor
            // its task key are changed in this case.
            checkProgram();
        } else if (FFields.Kind == etInstanceFB && LanguageFacts(FFields.Language).StructuredText()) {
            // A structured text FB instance without a task loses both traces of it: the key in the
            // definitions and the task in the row. The row's task is cleared only if one is set.
            FDefinitions.DeleteKey(section, ldFBInstTask);
            if (ReadMemberTask(EditMember(), 0) > 0)
                SetMemberTask(EditMember(), std::nullopt);
            StoreDefinitions();
        }

        // The instance's global variable in its parent.
        const std::vector<TVariableRow> variables = FData.Variables().GetAccessVarByMemID(FFields.ParentKey);
        // The new name is looked for first, then the stored one, and the first match ends the
        // search. When "Pump1" becomes "Pump2" and the parent has no "Pump2" yet, the second pass
        // finds "Pump1", which is then renamed below.
        int found = -1;
        for (const std::string& name : {FFields.Identification, FStoredName}) {
            for (int row = 0; row < static_cast<int>(variables.size()) && found < 0; ++row)
                if (!name.empty() && variables[row].Name == name)
                    found = row;
            if (found >= 0)
                break;
        }
        if (HasMember())
            SetMemberName(EditMember(), FFields.Identification);
        if (found >= 0) {
            // An empty type text keeps the variable's data type, so a mere rename does not clear
            // it.
            const std::string dataType = FFields.TypeText.empty()
                                             ? variables[found].DataType
                                             : FFields.TypeText;
            // Writes only when the name or data type differs; the address is passed on unchanged.
            if (variables[found].Name != FFields.Identification ||
                variables[found].DataType != dataType)
                if (!FData.Variables().UpDateVariables(
                        variables[found].VariablesKey, FFields.Identification,
                        variables[found].Address, dataType, nullptr))
                    throw EAbort();
        } else if (FFields.ParentKey > 0 && !FFields.TypeText.empty()) {
            // The parent has no variable under either name, so one is created as a local static
            // variable of the instance's type. A result below 0 means that the insert failed.
            if (FData.Variables().Insert2Variables(FFields.Identification, FFields.Description, "",
                                                   FFields.TypeText, false, ioLocalStatic,
                                                   FFields.ParentKey, false, ltVar) < 0)
                throw EAbort();
        }
    });
    // Runs after the step has posted the row, because the list of FB instances is built from the
    // names and tasks stored in the database.
    UpDate_ST_LangDefs();
}

void TMemberWriteBack::UpDateTypeKey() {
    // Serves the kinds without a step of their own; a type key of 0 or less leaves the stored one
    // in place.
    Step([&] {
        if (FFields.TypeKey > 0 && HasMember())
            SetMemberTypeKey(EditMember(), FFields.TypeKey);
    });
}

// Builds the list of FB instances directly below the program type that have a task, for example
// "Pump1 WITH Fast,Pump2 WITH Slow". Each entry is added with a leading comma, and the first comma
// is cut off at the end; no entries give an empty text.
std::string TMemberWriteBack::FBInstanceList(std::int32_t programType) {
    std::string list;
    for (const TMemberRecord& instance :
         FData.Members().GetMembersByType(TMemberTypes{etInstanceFB})) {
        // A task of none is NULL (-1 here).
        const std::int32_t task = instance.Task;
        if (instance.ParentKey != programType || task <= 0)
            continue;
        std::string taskName;
        FData.Members().GetMemberNameByIndx(task, taskName);
        list += "," + instance.Name + " WITH " + taskName;
    }
    return list.empty() ? list : list.substr(1);
}

// An FB instance hangs below a program type, but the list belongs in the definitions of that
// type's program instance. This moves the shared member data set there, rewrites the list and
// comes back. Without a program instance nothing is stored.
void TMemberWriteBack::StoreFBInstanceListOfProgram() {
    // The program instance of the FB instance's program type: the last one.
    std::int32_t program = -1;
    for (const TMemberRecord& typed : FData.Members().GetMemberInstancesByTypeID(FFields.ParentKey))
        if (typed.Type() == etInstanceProgram)
            program = typed.Key;
    if (program < 0)
        return;
    // The node's own edits are posted before the data set leaves its row.
    PostMember();
    FData.Sets().GetMemberSelectSQL(program);
    TProjectDataSet& member = FData.Q_MEMBER();
    if (member.RecNo() >= 0) {
        // The program instance's definitions are parsed into a separate object, since FDefinitions
        // belongs to the dialog's member.
        auto definitions = ReadLanguageDefinitions(ReadMemberLanguageDefinitions(member));
        definitions->WriteString(Section(), ldFBInst, FBInstanceList(FFields.ParentKey));
        member.Edit();
        SetMemberLanguageDefinitions(member, LanguageDefinitionsText(*definitions));
        member.Post();
    }
    // Returns the data set to the dialog's member, so that whatever follows in the step does not
    // work on the program instance.
    EditMember();
}

void TMemberWriteBack::UpDate_ST_LangDefs() {
    if (!LanguageFacts(FFields.Language).StructuredText())
        return;
    Step([&] {
        // A program instance keeps the list in its own definitions; a change to an FB instance has
        // to reach the program instance instead.
        if (FFields.Kind == etInstanceProgram) {
            FDefinitions.WriteString(Section(), ldFBInst, FBInstanceList(StoredTypeKey()));
            StoreDefinitions();
        } else if (FFields.Kind == etInstanceFB) {
            StoreFBInstanceListOfProgram();
        }
    });
}

// Gives the node's variable in the parent the address of its data block: number "12" becomes
// "DB12". The variable is looked up by the stored name, and unless exactly one matches nothing is
// written.
void TMemberWriteBack::SetDataBlockAddress() {
    const std::vector<TVariableRow> variables =
        FData.Variables().GetVarData(FFields.ParentKey, FStoredName);
    if (variables.size() != 1)
        return;
    const TVariableRow& variable = variables.front();
    if (!FData.Variables().UpDateVariables(variable.VariablesKey, variable.Name,
                                           "DB" + FFields.Numbers.edDBNumber, variable.DataType,
                                           nullptr))
        throw EAbort();
}

void TMemberWriteBack::UpDate_S7_LangDefs() {
    const TLanguage language = FFields.Language;
    const TBlockNumbering numbering = LanguageFacts(language).BlockNumbering();
    if (numbering == TBlockNumbering::None)
        return;
    Step([&] {
        const TMemberType kind = FFields.Kind;
        const TMemberNumberFields& n = FFields.Numbers;
        // Languages with subroutine numbering keep their numbers in S7_200Section; the other
        // numbering uses S7Section and the block keys FB, FC, OB, UDT and DB.
        if (numbering == TBlockNumbering::Subroutines) {
            if (kind == etTypePrapFB || kind == etTypeProgram || kind == etFunction) {
                bool accepted = false;
                const TCheckFindings findings =
                    CheckSubRoutineNumber(Globals().ProcessorType, n.SubRoutNo, accepted);
                Apply(findings);
                // There are three outcomes: an empty field removes the number, an accepted one is
                // stored, and one that was not accepted, although the findings let the step go on,
                // leaves the stored number unchanged.
                if (n.SubRoutNo.empty())
                    FDefinitions.DeleteKey(S7_200Section, ldSubRoutNumber);
                else if (accepted)
                    FDefinitions.WriteString(S7_200Section, ldSubRoutNumber, n.SubRoutNo);
            } else if (kind == etInstanceFB) {
                FDefinitions.WriteString(S7_200Section, ldSubRoutNumber, "");
            } else if (kind == etResource) {
                const std::string processor = ProcessorOf(FDefinitions, language);
                // The placeholder means that no processor has been chosen, and the global
                // processor type then keeps its value. Both sides are compared without spaces.
                if (processor != DeleteSpace(ProcessorPlaceholder))
                    Globals().ProcessorType = processor;
                FDefinitions.WriteString(S7_200Section, ldDBNumber, n.edDBNumber);
                SetDataBlockAddress();
            }
        } else {
            std::string processor;
            // The limits depend on the processor of the resource, which is read from that
            // resource's definitions. It is looked up only for the kinds that are checked against
            // it; a missing resource gives empty definitions.
            const auto resourceProcessor = [&] {
                const std::optional<TMemberRecord> resource =
                    FData.Members().GetMembersByIndex(FFields.GlobalResourceKey);
                return ProcessorOf(
                    *ReadLanguageDefinitions(resource ? resource->LanguageDefinitions : ""),
                    language);
            };
            switch (kind) {
                case etTypeForeignFB:
                case etTypePrapFB:
                case etTypeProgram:
                    // The number itself was stored by UpDateTypes; here it is only checked. A
                    // program or block stored as an FC is covered too, since its number also comes
                    // from edFBNumber.
                    Apply(CheckS7BlockNumber(resourceProcessor(), n.edFBNumber));
                    break;
                case etTypeSystemFB:
                    Apply(CheckS7BlockNumber(resourceProcessor(), n.edSFCNumber));
                    break;
                case etFunction:
                    Apply(CheckS7BlockNumber(resourceProcessor(), n.edFCNumber));
                    break;
                case etTask: FDefinitions.WriteString(S7Section, ldOBNumber, n.edOBNumber); break;
                case etTypeStructure:
                    FDefinitions.WriteString(S7Section, ldUDTNumber, n.edUDTNumber);
                    break;
                case etInstanceStructure:
                    // A structure instance passes two checks of its own and then shares the
                    // storing of the data block number with the resource.
                    Apply(CheckStructureInstanceDB(FFields.Identification, n.edDBNumber));
                    Apply(CheckS7Identification(FFields.Identification));
                    [[fallthrough]];
                case etResource:
                    // A resource's name was checked with the resource.
                    FDefinitions.WriteString(S7Section, ldDBNumber, n.edDBNumber);
                    SetDataBlockAddress();
                    break;
                default: break;
            }
        }
        if (HasMember())
            StoreDefinitions();
    });
}

// --- Description and renames ---------------------------------------------------------

bool TMemberWriteBack::New_NameByDataTypeOrKey_ToDataBase(const std::string& name,
                                                           const std::string& dataType,
                                                           bool access, std::int32_t key) {
    // The key names a variable when access is true and a member otherwise. For a variable an empty
    // dataType keeps the present one, and the address stays. False means that nothing was renamed,
    // which the callers turn into EAbort.
    if (key < 0)
        return false;
    if (access) {
        const std::optional<TVariableRow> variable = FData.Variables().GetAccessVar(key);
        if (!variable)
            return false;
        return FData.Variables().UpDateVariables(
            key, name, variable->Address, dataType.empty() ? variable->DataType : dataType,
            nullptr);
    }
    // The shared data set moves to the other member and stays there, so the node's edits are
    // posted first and the caller needs EditMember to get back.
    PostMember();
    FData.Sets().GetMemberSelectSQL(key);
    TProjectDataSet& member = FData.Q_MEMBER();
    if (member.RecNo() < 0)
        return false;
    member.Edit();
    SetMemberName(member, name);
    member.Post();
    return true;
}

// Carries a new name to the places that hold a copy of the old one: the variable in the parent, a
// function's own variable and formula, the calls, and the data types of instances. It runs inside
// the step of UpDateDescription, so a failure at any point takes back the renames already made.
void TMemberWriteBack::RenameDependants(const std::string& oldName) {
    const std::string& name = FFields.Identification;
    const TMemberType kind = FFields.Kind;
    if (kind == etInstanceFB || kind == etInstanceStructure) {
        for (const TVariableRow& variable :
             FData.Variables().GetVarData(FFields.ParentKey, ltNotSpecified))
            if (variable.Name == oldName) {
                if (!New_NameByDataTypeOrKey_ToDataBase(name, "", true, variable.VariablesKey))
                    throw EAbort();
                break;
            }
    } else if (kind == etFunction) {
        const std::vector<TVariableRow> variables = FData.Variables().GetAccessVarByMemID(FFields.MemberID);
        std::int32_t formula = -1;
        // A function has a variable of its own name, which is renamed with it. The same pass picks
        // up the formula key; if several variables have one, the last counts.
        for (int row = 0; row < static_cast<int>(variables.size()); ++row) {
            if (variables[row].Name == oldName &&
                !New_NameByDataTypeOrKey_ToDataBase(name, "", true,
                                                    variables[row].VariablesKey))
                throw EAbort();
            if (variables[row].FormulaKey > 0)
                formula = variables[row].FormulaKey;
        }
        if (formula > 0) {
            // Called to place the compartment data set on the formula; the text is then taken from
            // that data set, not from this call's result.
            FData.Formulas().GetFormulaAsString(formula);
        }
        const std::optional<TFormulaRecord> current =
            formula > 0 ? CurrentFormula(FData.Q_FCOMPARTMENT()) : std::nullopt;
        if (current) {
            // The text as stored, its lines kept; only whole names change.
            const std::string& stored = current->Formula;
            // Renaming "Scale" to "Norm" turns "Scale := Scale1 + 2" into "Norm := Scale1 + 2".
            // The formula is written back only if something changed.
            const std::string renamed = ReplaceIdentifier(stored, oldName, name);
            if (renamed != stored)
                FData.Formulas().SetFormulaAsString(formula, renamed);
        }
    }
    // The calls of the node take its name; its instances' global variables
    // take it as their data type.
    for (const TMemberRecord& row : FData.Members().GetMemberInstancesByTypeID(FFields.MemberID)) {
        const std::int32_t key = row.Key;
        // The node's own row is left to UpDateDescription, which sets its name afterwards.
        if (key == FFields.MemberID)
            continue;
        const std::string member = row.Name;
        const TMemberType dependant = row.Type();
        if (dependant == etCallFunction) {
            if (member != name && !New_NameByDataTypeOrKey_ToDataBase(name, "", false, key))
                throw EAbort();
        } else if (TypeKinds.Contains(kind)) {
            // Here the instance keeps its name and the variable gets the new data type: when type
            // "Valve" becomes "Valve2", the variable V1 of type Valve becomes V1 of type Valve2.
            // Variables with another data type are left alone.
            const std::vector<TVariableRow> variables =
                FData.Variables().GetAccessVarByMemIDAndName(row.ParentKey, member);
            for (int v = 0; v < static_cast<int>(variables.size()); ++v)
                if (variables[v].DataType == oldName &&
                    !New_NameByDataTypeOrKey_ToDataBase(member, name, true,
                                                        variables[v].VariablesKey))
                    throw EAbort();
        }
    }
}

void TMemberWriteBack::UpDateDescription() {
    Step([&] {
        // This check comes before the test for a member, so it also runs when there is no row to
        // write to.
        Apply(CheckS7Description(Section(), FFields.Description, DescriptionWarned));
        if (!HasMember())
            return;
        EditMember();
        // A call has no name of its own; it bears the name of the function chosen as its type.
        if (FFields.Kind == etCallFunction)
            FFields.Identification = FFields.TypeText;
        // The name the row holds in the database, which the dependants copy.
        const std::optional<TMemberRecord> stored =
            FData.Members().GetMembersByIndex(FFields.MemberID);
        // The row is read again because a step before this one may already have written the new
        // name. In that case the two names are equal and the dependants are not renamed a second
        // time.
        const std::string oldName = stored ? stored->Name : FStoredName;
        if (!oldName.empty() && oldName != FFields.Identification)
            RenameDependants(oldName);
        // The renames may have moved the data set to another member, hence the fresh EditMember.
        SetMemberName(EditMember(), FFields.Identification);
        if (FFields.Kind != etCallFunction) {
            // Calls are left out because they share their function's name. The other nodes are
            // compared with the members of the resource; the rows include the node itself, and
            // SerialNo carries its key. A refusal here also undoes the renames above.
            std::vector<TMemberCheckRow> rows;
            for (const TMemberRecord& member :
                 FData.Members().GetMembersByResourcKey(FFields.ResourceID))
                rows.push_back(
                    {member.Key, member.Name, member.MemberType, member.LanguageDefinitions});
            TMemberCheckNode node;
            node.Name = FFields.Identification;
            node.SerialNo = FFields.MemberID;
            node.TypeKey = FStoredTypeKey;
            node.Kind = FFields.Kind;
            node.ProgramAsFC = FFields.Kind == etTypeProgram && FFields.FB_FC == 1;
            node.Numbers = FFields.Numbers;
            Apply(CheckNameAndNumbersAsSingleInProject(node, rows, FFields.Language));
        }
        SetMemberDescription(EditMember(), FFields.Description);
    });
}

// Works out which kind of derived type the two fields describe, checks the definition and stores
// it in upper case under the kind's name. The fields are passed by reference and can be exchanged
// on the way. Findings are returned, not raised, so the definitions are already changed when the
// caller decides.
TCheckFindings StoreStructureDefinition(TMappedIniFile& definitions, const std::string& section,
                                        const std::string& identification, std::string& typeField,
                                        std::string& typeText, bool hasStructVariable) {
    static constexpr TDataType kinds[] = {dtArray, dtStruct, dtString, dtEnum};
    TCheckFindings findings;
    std::string key;
    std::string value;
    const TDataType named = Str2DataType(UpperCase(typeField));
    // Holds only when the whole field is the name of a kind, in any case of letters; the
    // definition is then in the other field.
    if (named != dtNotSpecified && UpperCase(typeField) == strDataType[named]) {
        key = typeField;
        value = typeText;
    } else if (typeField.empty()) {
        findings.push_back({"No DDT choosed!", mtWarning, 0, false});
        return findings;
    } else if (const std::size_t open = typeField.find('['); open == std::string::npos) {
        // Without a bracket, a field equal to the type's own name means a structure; other text is
        // taken as an enumeration.
        key = typeField == identification ? strDataType[dtStruct] : strDataType[dtEnum];
        // An enumeration typed into the TYPE field with its kind chosen in
        // cboTypes is the definition itself, not the kind's name.
        value = key == strDataType[dtEnum] && typeText == key ? typeField : typeText;
    } else {
        // The kind is the part before the bracket and the whole field is the definition:
        // "ARRAY[1..10] OF INT" gives the key "ARRAY".
        key = typeField.substr(0, open);
        value = typeField;
    }
    const auto check = [&](const std::string& text) {
        const TCheckFindings found = CheckStructureDefinition(key, text, hasStructVariable);
        findings.insert(findings.end(), found.begin(), found.end());
    };
    const std::string stored = definitions.ReadString(section, key, "");
    if (!stored.empty()) {
        // With "ARRAY" in the type field, "ARRAY[1..5] OF INT" in the type text and another array
        // stored, the new text is checked and the fields change places, so that the type field
        // holds the definition written below. If the fields already hold the stored text and its
        // kind, no check is made.
        if (stored != typeField || typeText != key) {
            check(typeText);
            typeField = typeText;
            typeText = key;
        }
        definitions.WriteString(section, key, UpperCase(typeField));
    } else {
        check(value);
        // The type changes its kind, so the definition under the former kind is deleted: a type
        // that was a structure and becomes an enumeration keeps the enumeration only.
        for (const TDataType kind : kinds)
            if (key != strDataType[kind] &&
                !definitions.ReadString(section, strDataType[kind], "").empty())
                definitions.DeleteKey(section, strDataType[kind]);
        definitions.WriteString(section, key, UpperCase(value));
    }
    return findings;
}

void TMemberWriteBack::UpDateStructureDefinition() {
    Step([&] {
        // Passes on whether the grid has rows, which the check of the definition takes into
        // account. The definitions are stored before the findings are applied; a refusal rolls the
        // row back with the step.
        const TCheckFindings findings = StoreStructureDefinition(
            FDefinitions, Section(), FFields.Identification, FFields.TypeField, FFields.TypeText,
            !FFields.GridRows.empty());
        StoreDefinitions();
        Apply(findings);
    });
}

void TMemberWriteBack::UpDateAllStructInstanceVariable() {
    // The handler is optional. It is called inside a step, so an exception from it cancels the
    // open edits and rolls back to the savepoint as for the other steps.
    Step([&] {
        if (OnUpDateAllStructInstanceVariable)
            OnUpDateAllStructInstanceVariable();
    });
}

}  // namespace zelk
