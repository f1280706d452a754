// The design manager's member commands: inserting members, configurations
// and resources, the unique member name, the members a formula inserts, the
// delete of the selected member as one unit, the change of an FB instance's
// owner, the copy of a program type's variables, the formula of a function
// and the member dialog.

#include "manager/member_commands.h"

#include "manager/run_then_finish.h"
#include "projectdb/records/member_record.h"
#include "projectdb/work_query.h"
#include "shared/box_text.h"
#include "projectui/tree/project_tree.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/tools.h"
#include "shared/interaction/user_interaction.h"

#include <exception>
#include <set>

namespace zelk {

namespace {

constexpr char DeleteChildrenFirst[] = "Please delete all associated Members before!";
constexpr char CloseGraphicFirst[] = "Please close the opened graphic before!";
constexpr char DeleteInstancesFirst[] =
    "Please delete all instances of the type or application first!";
constexpr char MemberRemoved[] =
    "The member has been successfully removed from the project tree.\n\rThe "
    "variables joined "
    "with the member have to delete, if necessary, by\n\r\"VIEW|ALL "
    "VARIABLES\" and click \"-\" "
    "for single marked variables or \"delete unused variables\".";
// Added after the message that gives the cause. It holds because the savepoint has taken back the
// steps of the delete by then.
constexpr char DeleteUndone[] = "[Error] The member was not deleted: nothing of it has changed.";
// The one name InsertSubMember accepts although its owner is not the member selected in the tree.
constexpr char TimerFunction[] = "TIM_S5TI";

// The kinds other members can be instances of. DeleteSelectedMember looks for instances only when
// the selected member is one of these.
bool IsTypeKind(TMemberType kind) {
    switch (kind) {
    case etTypeForeignFB:
    case etTypePrapFB:
    case etTypeSystemFB:
    case etTypeProgram:
    case etTypeStructure:
    case etFunction: return true;
    default: return false;
    }
}

void Refuse(const char* text) {
    MessageDlg(text, mtInformation, {mbOK}, 0);
}

// The usage and comment of the variable an instance becomes in the selected
// member; false for the other kinds.
bool InstanceVariable(TMemberType kind, TStorageType& usage, const char*& comment) {
    // The three instance kinds set both outputs. Every other kind leaves them untouched, so the
    // caller gives them their starting values.
    switch (kind) {
    case etInstanceProgram:
        usage = ioLocalStatic;
        comment = "Instance Program";
        return true;
    case etInstanceFB:
        usage = ioLocalStatic;
        comment = "FB-Instance - Variable";
        return true;
    case etInstanceStructure:
        usage = ioAddrMem;
        comment = "Variable of Derivated Data Type";
        return true;
    default: return false;
    }
}

// A database's message on one line.
std::string OneLine(std::string text) {
    // Each character is replaced by itself, so the length stays the same and a "\r\n" pair becomes
    // two blanks.
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    return text;
}

// The program types as choice entries.
std::vector<TKeyedName> KeyedMembers(const std::vector<TMemberRecord>& members) {
    // Keeps the order of the members, so the choice lists them as the database returned them.
    std::vector<TKeyedName> entries;
    for (const TMemberRecord& member : members)
        entries.push_back({member.Name, member.Key});
    return entries;
}

}  // namespace

// Reads all members and compares the names exactly, with upper and lower case distinct. The member
// with exceptKey may have the name. A clash is thrown, not returned, so a caller's insert placed
// after this call is not reached.
void TMemberCommands::CheckUniqueMemberName(const std::string& name, std::int32_t exceptKey) {
    for (const TMemberRecord& member : FData.Members().GetAllMembers())
        if (member.Key != exceptKey && member.Name == name)
            throw EAccessViolation(
                Format("ERROR: The Name \"%s\" exists already. Choose an other one.", name));
}

// The result comes back in newMemberKey: a negated key for a member that was there already, and
// otherwise what the tree's insert puts in. It is left as the caller set it when the kind is
// etNotSpecified, when the wrong member is selected, and for kinds other than etInstanceFB and
// etCallFunction, which insert nothing.
void TMemberCommands::InsertSubMember(TMemberType kind, const std::string& name,
                                     const std::string& typeName, std::int32_t ownerKey,
                                     std::int32_t& newMemberKey) {
    if (kind == etNotSpecified)
        return;
    // The rebuild comes before the keys are read, so that the checks below work with the selection
    // as it is afterwards.
    FTree.BuildTree();
    const TSelectedKeys keys = SelectedKeys();
    // The insert further down is given no owner key, so a mismatch has to be caught here, before
    // the new member could end up under another one than the formula meant.
    if (ownerKey != keys.Member && name != TimerFunction) {
        std::string selected;
        FData.Members().GetMemberNameByIndx(keys.Member, selected);
        MessageDlg(BoxLines({"There is a SELECTION ERROR within a subsystem of the "
                             "project tree:",
                             "The main-member \"" + selected + "\" is not selected!",
                             "It must be so because the sub-member \"" + name +
                                 "\" should be inserted to be called.",
                             "Click Ok and select the main-member."}),
                   mtError, {mbOK}, 0);
        FTree.BuildTree();
        return;
    }
    // Both kinds are fetched but only the same kind counts: an FB instance and a function call of
    // one name under the same parent do not hinder each other.
    for (const TMemberRecord& member :
         FData.Members().GetMembersByType({etInstanceFB, etCallFunction}))
        if (member.Type() == kind && member.ParentKey == keys.Member && member.Name == name) {
            // An existing member is reported by its key negated.
            newMemberKey = -member.Key;
            FTree.BuildTree();
            return;
        }
    // Only an FB instance has a type to name; a function call passes an empty type name.
    if (kind == etInstanceFB)
        FTree.InsertMember(kind, name, typeName, keys.Resource, newMemberKey);
    else if (kind == etCallFunction)
        FTree.InsertMember(kind, name, "", keys.Resource, newMemberKey);
    FTree.BuildTree();
}

// Three outcomes are kept apart by the two flags. Deleted: the savepoint is released and the tree
// rebuilt. Refused: both flags are false, and nothing more is said, since a refusal has shown its
// own box where one was due. Failed: the cause and DeleteUndone go to the messages. Unlocking and
// committing follow in all three.
void TMemberCommands::actDeleteMemberExecute() {
    const TSelectedKeys keys = SelectedKeys();
    const TMemberType kind = FTree.GetSelectedType();
    FData.SetLockMode(lmUser);
    bool deleted = false;
    bool failed = false;
    try {
        // Every step of the delete or none: the savepoint undoes what the
        // earlier steps did when a later one fails or is refused.
        TSavepoint unit(FData.Transaction());
        deleted = DeleteSelectedMember(kind, keys, failed);
        if (deleted)
            unit.Release();
        else
            unit.Rollback();
    } catch (const std::exception& e) {
        // The exception can also come from the release of the savepoint, when deleted is already
        // true, so the flag is taken back here.
        deleted = false;
        failed = true;
        AddMessage(flError, std::string("[Error] ") + e.what());
    }
    if (failed)
        AddMessage(flError, DeleteUndone);
    FData.SetLockMode(lmUnlocked);
    // Runs after a refusal or a failure too. The savepoint has then undone the delete alone, and
    // what the transaction held before it is committed.
    if (FData.InTransaction())
        FData.Transaction().CommitRetaining();
    if (deleted) {
        // The box comes after the unlock and the commit, so the project is not held locked while
        // it waits for the user.
        MessageDlg(MemberRemoved, mtInformation, {mbOK}, 0);
        FTree.BuildTree();
    }
}

// An instance needs two things, the member and a variable for it in the member that was selected;
// the other kinds need only the tree's insert.
void TMemberCommands::actInsertMemberExecute(TMemberType kind) {
    TStorageType usage = ioNotSpecified;
    const char* comment = "";
    if (!InstanceVariable(kind, usage, comment)) {
        FTree.InsertMember(kind);
        return;
    }
    // Read before the insert, because the variable belongs to the member selected at this moment
    // and not to the new instance.
    const TSelectedKeys keys = SelectedKeys();
    if (keys.Level < 0)
        return;
    const std::int32_t instance = FTree.InsertMember(kind);
    if (!FData.Variables().UDTsAsVariable(keys.Member, instance, comment, usage))
        AddMessage(flError, VariableInParentNotAssigned);
}

bool TMemberCommands::AskIdentification(const char* caption, const char* table,
                                       std::string& name) {
    // Proposes a name from the table and its record count: with three records in Resource it is
    // "Resource_3". The inner parentheses are needed, because table and "_" are both plain
    // character pointers and cannot be added to each other.
    name = table + ("_" + std::to_string(FData.Sets().GetRecordCountFromTable(table)));
    // No input window, a cancelled one and a text of blanks all end in the same message and false.
    // Trim serves the test only; name is handed back as it was typed.
    if (InputQuery && InputQuery(caption, IdentificationPrompt, name) && Trim(name) != "")
        return true;
    AddMessage(flError, TextExpected);
    return false;
}

// Without a checked-in project the command ends before it asks for a name. The key of the insert
// goes to ShowIntegrated, which tells success from failure.
void TMemberCommands::actInsertConfigurationExecute() {
    if (!FData.CheckIn())
        return;
    std::string name;
    if (!AskIdentification(InputConfigurationCaption, "Configuration", name))
        return;
    const std::int32_t key = FData.Members().InsertInMember(
        name, "global Member of Configuration", etconfiguration, -1, -1, -1, -1,
        "global Resource in Configuration", ptGlobalEntry, -1, spr_none_Language, "", ptEntry,
        -1, name);
    ShowIntegrated(key);
}

// All conditions are tested before the only insert, so a command that stops early has written
// nothing. A name already taken leaves by the exception of CheckUniqueMemberName.
void TMemberCommands::actInsertResourceExecute() {
    if (!FData.CheckIn())
        return;
    std::string name;
    if (!AskIdentification(InputResourceCaption, "Resource", name))
        return;
    CheckUniqueMemberName(name, FData.Sets().CurrentResID);
    if (FData.Members().GetConfigurationType(FData.Sets().CurrentConfID) != ptEntry)
        return;
    if (FData.Members().GetResourceType(FData.Sets().CurrentResID) != ptGlobalEntry) {
        AddMessage(flError, WrongActiveProjectNode);
        return;
    }
    // Looks for the configuration member that belongs to the current resource, since its key
    // becomes an argument of the insert. The first match ends the command, so one resource at most
    // is inserted; without a match there is none.
    for (const TMemberRecord& configuration : FData.Members().GetMembersByType({etconfiguration})) {
        if (configuration.ResourceKey != FData.Sets().CurrentResID)
            continue;
        const std::int32_t key = FData.Members().InsertInMember(
            name, "global Member of Resource", etResource, -1, -1, configuration.Key, -1, name, ptEntry, -1, spr_none_Language,
            "", FData.Sets().CurrentConfID);
        ShowIntegrated(key);
        return;
    }
}

// Serves both the change of owner and the copy of variables. An empty result means there is
// nothing to choose from, and args is then untouched, because it is filled only after the last
// test.
std::vector<TMemberRecord> TMemberCommands::ProgramTypeChoice(const TSelectedKeys& keys,
                                                             TChooseParentArgs& args) {
    if (keys.Member < 0 || !ChooseParent)
        return {};
    const std::optional<TMemberRecord> member = FData.Members().GetMembersByIndex(keys.Member);
    if (!member)
        return {};
    std::vector<TMemberRecord> types =
        FData.Members().GetMembersByResourcKeyAndType(keys.Resource, etTypeProgram);
    if (types.empty())
        return {};
    args.Name = member->Name;
    args.Entries = KeyedMembers(types);
    // Suits the change of owner, where the present parent is the natural start. The copy command
    // sets its own value afterwards.
    args.Preselected = member->ParentKey;
    return types;
}

void TMemberCommands::actChangeOwnerExecute() {
    const TSelectedKeys keys = SelectedKeys();
    TChooseParentArgs args;
    const std::vector<TMemberRecord> types = ProgramTypeChoice(keys, args);
    if (types.empty())
        return;
    const std::optional<std::int32_t> chosen = ChooseParent(args);
    if (!chosen)
        return;
    // The member is placed one below its new owner: an owner at vertical position 2 gives 3. If
    // the chosen key is not among the types, -1 stays and the position becomes 0.
    std::int32_t verticalPos = -1;
    for (const TMemberRecord& type : types)
        if (type.Key == *chosen)
            verticalPos = type.VerticalPos;
    TProjectDataSet& row = FData.Q_MEMBER();
    try {
        // Loads the member's row into the data set that row refers to, so it has to come before
        // Edit.
        FData.Sets().GetMemberSelectSQL(keys.Member);
        row.Edit();
        SetMemberParentKey(row, *chosen);
        SetMemberVerticalPos(row, verticalPos + 1);
        row.Post();
    } catch (const std::exception& e) {
        // Nothing of the change stays, and the user learns why.
        try {
            // The open edit is dropped first, then the transaction is rolled back. A second
            // exception in here is swallowed so that the message about the first one is still
            // reached.
            if (row.Active())
                row.Cancel();
            if (FData.InTransaction())
                FData.Transaction().Rollback();
        } catch (const std::exception&) {
        }
        AddMessage(flError, Format(OwnerNotChanged, args.Name, OneLine(e.what())));
    }
}

void TMemberCommands::actCopyGlobalVariablesExecute() {
    const TSelectedKeys keys = SelectedKeys();
    // Sets the caption and the two labels only; ProgramTypeChoice adds the name, the entries and
    // the preselection.
    TChooseParentArgs args{CopyVariablesCaption, VariableSourceLabel, VariableDestinationLabel};
    if (ProgramTypeChoice(keys, args).empty())
        return;
    // The source is read before the window opens, so a member without variables ends the command
    // without asking.
    const std::vector<TVariableRow> variables =
        FData.Variables().GetVarData(keys.Member, ltNotSpecified);
    if (variables.empty())
        return;
    args.Preselected = keys.Member;
    const std::optional<std::int32_t> destination = ChooseParent(args);
    // Copying a member onto itself could add nothing, since each name would already be present.
    if (!destination || *destination == keys.Member)
        return;
    // Locked only after the choice is made, so the lock is not held while the window is open. The
    // finishing step below unlocks again.
    FData.SetLockMode(lmUser);
    RunThenFinish(
        [&] {
            // Starts with the names in the destination and grows with each one copied, so it also
            // catches a name that occurs twice in the source. With A in the destination and A, B,
            // B in the source, the first B is copied, while A and the second B each give a hint.
            std::set<std::string> names;
            for (const TVariableRow& present :
                 FData.Variables().GetVarData(*destination, ltNotSpecified))
                names.insert(present.Name);
            for (const TVariableRow& v : variables) {
                const std::string name = v.Name;
                // A second variable of the name would clash in the destination.
                if (!names.insert(name).second) {
                    AddMessage(flHint, Format(VariableNotCopied, name));
                    continue;
                }
                // The list type is set to ltVar whatever it was in the source, and a variable
                // without a list index gets -1.
                FData.Variables().InsertInVariables(
                    name, v.Comment, v.Address, v.Initial, v.Measurement, v.DataType, false,
                    str2StorageType(v.Usage), *destination, false, v.ListIndex.value_or(-1),
                    ltVar, fcNotSpecified, -1, v.CoupledKey);
            }
        },
        [this] { FData.SetLockMode(lmUnlocked); });
}

void TMemberCommands::actEditFunctionExecute() {
    const TSelectedKeys keys = SelectedKeys();
    if (keys.Level < 0)
        return;
    FData.SetLockMode(lmUser);
    // Declared outside both steps so that EditFunction can fill it and the finishing step can free
    // it. A shared_ptr<void> keeps the deleter it was made with, so the type need not be known
    // here.
    std::shared_ptr<void> memberDialog;
    RunThenFinish([&] { EditFunction(keys, memberDialog); },
                  [&] {
                      // What was made is freed, the project unlocked and
                      // what is pending committed.
                      memberDialog.reset();
                      // The dialog is already gone at this point, so anything it wrote while
                      // closing is still part of the commit below.
                      FData.SetLockMode(lmUnlocked);
                      if (FData.InTransaction())
                          FData.Transaction().CommitRetaining();
                  });
}

void TMemberCommands::EditFunction(const TSelectedKeys& keys,
                                  std::shared_ptr<void>& memberDialog) {
    if (keys.Member != -1 || keys.Resource != -1 || keys.Configuration != -1) {
        FData.Transaction();
        FData.Sets().GetMemberSelectSQL(keys.Member);
        const TProjectDataSet& row = FData.Q_MEMBER();
        // An empty row means the member was not found, and -1 then stands for no parent.
        const std::int32_t parent = row.IsEmpty() ? -1 : ReadMemberRow(row).ParentKey;
        // The dialog is optional and stays alive in the caller's pointer while the formula is
        // edited. Its message handler holds this, so the dialog must not outlive the commands
        // object.
        if (CreateHiddenMemberDialog)
            memberDialog = CreateHiddenMemberDialog(
                {FData, keys.Member, keys.Resource, parent, keys.Configuration, false,
                 [this](TProjectMsgFlags kind, const std::string& text) {
                     FTree.DoOnStatusInformation(kind, text);
                 }});
    }
    // Without a formula for the member, no editor opens; the caller's finishing step still frees
    // the dialog and unlocks.
    const std::int32_t formulaKey = FData.Formulas().GetFunctionByMember(keys.Member);
    if (formulaKey == -1)
        return;
    PrepareResourceLanguage(keys.Resource);
    // The tree is rebuilt only when the editor returns true. Members the formula calls come in
    // through the handler, which runs InsertSubMember while the editor is still at work.
    if (EditFunctionFormula &&
        EditFunctionFormula({FData, formulaKey, keys.Member,
                             FTree.GetParentIDofSelectedNode(), fcArithmetic,
                             InsertSubMemberHandler()}))
        FTree.BuildTree();
}

void TMemberCommands::actOpenMemberDlgExecute() { FTree.DoOnDblClick(); }

TNewMember TMemberCommands::InsertSubMemberHandler() {
    // Holds this and passes newMemberKey on by reference, so the caller sees the negated key of an
    // existing member. The handler must not be used after the commands object is gone.
    return [this](TMemberType kind, const std::string& name, const std::string& typeName,
                  std::int32_t ownerKey, std::int32_t& newMemberKey) {
        InsertSubMember(kind, name, typeName, ownerKey, newMemberKey);
    };
}

// Runs inside the savepoint of actDeleteMemberExecute, so it may stop halfway without cleaning up.
// A bare return false means refused or nothing to delete, and failed stays false; a result passed
// through done marks a database step that did not succeed.
bool TMemberCommands::DeleteSelectedMember(TMemberType kind, const TSelectedKeys& keys,
                                          bool& failed) {
    const auto done = [&failed](bool ok) {
        failed = !ok;
        return ok;
    };
    // These two have keys and delete calls of their own and do not go through the member key, so
    // they are handled before it is tested.
    if (kind == etResource || kind == etconfiguration) {
        const std::int32_t key = kind == etResource ? keys.Resource : keys.Configuration;
        if (key < 0)
            return false;
        if (FTree.SelectedNodeHasChild()) {
            Refuse(DeleteChildrenFirst);
            return false;
        }
        return done(kind == etResource ? FData.Members().DeleteResource(key)
                                       : FData.Members().DeleteConfiguration(key));
    }
    if (keys.Member < 0)
        return false;
    // A member whose net is loaded in the panel is refused, since the open graphic would otherwise
    // outlast its member.
    if (keys.Member == LoadedNetMember()) {
        Refuse(CloseGraphicFirst);
        return false;
    }
    if (FTree.SelectedNodeHasChild()) {
        Refuse(DeleteChildrenFirst);
        return false;
    }
    if (IsTypeKind(kind) &&
        FData.Members().GetMemberInstancesByTypeID(keys.Member).size() >= 2) {
        Refuse(DeleteInstancesFirst);
        return false;
    }
    // Read before anything is deleted, because the name, parent and type are needed to find the
    // variables that go with the member.
    const std::optional<TMemberRecord> member = FData.Members().GetMembersByIndex(keys.Member);
    if (!member)
        return false;
    const std::string name = member->Name;
    if (kind == etInstanceFB || kind == etInstanceProgram || kind == etCallFunction) {
        const std::int32_t parent = member->ParentKey;
        std::string typeName;
        FData.Members().GetMemberNameByIndx(member->TypeKey, typeName);
        const std::vector<TVariableRow> variables = FData.Variables().GetAccessVarByMemID(parent);
        // Name and data type must both match, so a variable of the parent that merely shares the
        // instance's name is kept. The first delete that fails ends the whole command as failed.
        for (int row = 0; row < static_cast<int>(variables.size()); ++row)
            if (variables[row].DataType == typeName &&
                variables[row].Name == name &&
                !FData.Variables().DeleteVariablesByAccessID(
                    variables[row].AccessKey))
                return done(false);
    } else if (kind == etInstanceStructure) {
        const std::int32_t parent = FTree.GetParentIDofSelectedNode();
        if (!FData.Variables().DeleteVariables(parent, name))
            return done(false);
        // The instance's fields and the structure instance members of its
        // name belong to the parent; the selected member is one of them.
        FData.Variables().DeleteStructureInstance(parent, name, member->MemberType);
        // The call above may already have removed the selected member along with the others of its
        // name. A member that is no longer found therefore counts as deleted, and a second delete
        // is not tried.
        if (!FData.Members().GetMembersByIndex(keys.Member))
            return done(true);
    }
    return done(FData.Members().DeleteMember(keys.Member, true));
}

void TMemberCommands::ShowIntegrated(std::int32_t key) {
    // A key below 1 means the insert gave no member. The tree is then left as it is and the error
    // reported.
    if (key < 1)
        AddMessage(flError, GlobalMemberNotIntegrated);
    else
        FTree.BuildTree();
}

}  // namespace zelk
