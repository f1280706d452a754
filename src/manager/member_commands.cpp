// The design manager's member commands: the unique member name, the members
// a formula inserts, and the delete of the selected member as one unit.

#include "manager/design_manager.h"

#include "projectdb/work_query.h"
#include "projectui/box_text.h"
#include "projectui/project_tree.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/tools.h"
#include "shared/user_interaction.h"

#include <exception>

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
constexpr char DeleteUndone[] = "[Error] The member was not deleted: nothing of it has changed.";
constexpr char TimerFunction[] = "TIM_S5TI";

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

}  // namespace

void TDesignManager::CheckUniqueMemberName(const std::string& name, std::int32_t exceptKey) {
    const TWorkQueryPtr members = DBZelkData.GetAllMembers();
    for (int row = 0; row < members->RecordCount(); ++row)
        if (members->AsInteger(row, "SERIALNO") != exceptKey &&
            members->FieldByName(row, "MEMBER") == name)
            throw EAccessViolation(
                Format("ERROR: The Name \"%s\" exists already. Choose an other one.", name));
}

void TDesignManager::InsertSubMember(TMemberType kind, const std::string& name,
                                     const std::string& typeName, std::int32_t ownerKey,
                                     std::int32_t& newMemberKey) {
    if (kind == etNotSpecified)
        return;
    ZelkTree.BuildTree();
    const TSelectedKeys keys = SelectedKeys();
    if (ownerKey != keys.Member && name != TimerFunction) {
        std::string selected;
        DBZelkData.GetMemberNameByIndx(keys.Member, selected);
        MessageDlg(BoxLines({"There is a SELECTION ERROR within a subsystem of the "
                             "project tree:",
                             "The main-member \"" + selected + "\" is not selected!",
                             "It must be so because the sub-member \"" + name +
                                 "\" should be inserted to be called.",
                             "Click Ok and select the main-member."}),
                   mtError, {mbOK}, 0);
        ZelkTree.BuildTree();
        return;
    }
    const TWorkQueryPtr members = DBZelkData.GetMembersByType({etInstanceFB, etCallFunction});
    for (int row = 0; row < members->RecordCount(); ++row)
        if (Str2MemberType(members->FieldByName(row, "MEMBERTYPE")) == kind &&
            members->AsInteger(row, "PARENTKEY") == keys.Member &&
            members->FieldByName(row, "MEMBER") == name) {
            // An existing member is reported by its key negated.
            newMemberKey = -members->AsInteger(row, "SERIALNO");
            ZelkTree.BuildTree();
            return;
        }
    if (kind == etInstanceFB)
        ZelkTree.InsertMember(kind, name, typeName, keys.Resource, newMemberKey);
    else if (kind == etCallFunction)
        ZelkTree.InsertMember(kind, name, "", keys.Resource, newMemberKey);
    ZelkTree.BuildTree();
}

void TDesignManager::actDeleteMemberExecute() {
    const TSelectedKeys keys = SelectedKeys();
    const TMemberType kind = ZelkTree.GetSelectedType();
    DBZelkData.SetLockMode(lmUser);
    bool deleted = false;
    bool failed = false;
    try {
        // Every step of the delete or none: the savepoint undoes what the
        // earlier steps did when a later one fails or is refused.
        TSavepoint unit(DBZelkData.Transaction());
        deleted = DeleteSelectedMember(kind, keys, failed);
        if (deleted)
            unit.Release();
        else
            unit.Rollback();
    } catch (const std::exception& e) {
        deleted = false;
        failed = true;
        AddMessage(flError, std::string("[Error] ") + e.what());
    }
    if (failed)
        AddMessage(flError, DeleteUndone);
    DBZelkData.SetLockMode(lmUnlocked);
    if (DBZelkData.InTransaction())
        DBZelkData.Transaction().CommitRetaining();
    if (deleted) {
        MessageDlg(MemberRemoved, mtInformation, {mbOK}, 0);
        ZelkTree.BuildTree();
    }
}

bool TDesignManager::DeleteSelectedMember(TMemberType kind, const TSelectedKeys& keys,
                                          bool& failed) {
    const auto done = [&failed](bool ok) {
        failed = !ok;
        return ok;
    };
    if (kind == etResource || kind == etconfiguration) {
        const std::int32_t key = kind == etResource ? keys.Resource : keys.Configuration;
        if (key < 0)
            return false;
        if (ZelkTree.SelectedNodeHasChild()) {
            Refuse(DeleteChildrenFirst);
            return false;
        }
        return done(kind == etResource ? DBZelkData.DeleteResource(key)
                                       : DBZelkData.DeleteConfiguration(key));
    }
    if (keys.Member < 0)
        return false;
    if (keys.Member == NetMemberKey) {
        Refuse(CloseGraphicFirst);
        return false;
    }
    if (ZelkTree.SelectedNodeHasChild()) {
        Refuse(DeleteChildrenFirst);
        return false;
    }
    if (IsTypeKind(kind) &&
        DBZelkData.GetMemberInstancesByTypeID(keys.Member)->RecordCount() >= 2) {
        Refuse(DeleteInstancesFirst);
        return false;
    }
    const TWorkQueryPtr member = DBZelkData.GetMembersByIndex(keys.Member);
    if (member->RecordCount() == 0)
        return false;
    const std::string name = member->FieldByName(0, "MEMBER");
    if (kind == etInstanceFB || kind == etInstanceProgram || kind == etCallFunction) {
        const std::int32_t parent = member->AsInteger(0, "PARENTKEY");
        std::string typeName;
        DBZelkData.GetMemberNameByIndx(member->AsInteger(0, "TYPEKEY"), typeName);
        const TWorkQueryPtr variables = DBZelkData.GetAccessVarByMemID(parent);
        for (int row = 0; row < variables->RecordCount(); ++row)
            if (variables->FieldByName(row, "VARDATATYPE") == typeName &&
                variables->FieldByName(row, "VARNAME") == name &&
                !DBZelkData.DeleteVariablesByAccessID(variables->AsInteger(row, "ACCESSKEY")))
                return done(false);
    } else if (kind == etInstanceStructure) {
        if (!DBZelkData.DeleteVariables(ZelkTree.GetParentIDofSelectedNode(), name))
            return done(false);
        DBZelkData.DeleteStructureInstance(keys.Member, name, member->FieldByName(0, "MEMBERTYPE"));
    }
    return done(DBZelkData.DeleteMember(keys.Member, true));
}

}  // namespace zelk
