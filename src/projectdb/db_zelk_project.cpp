// The open, new and close commands of the project database component, and
// the load and creation they start.

#include "projectdb/db_zelk_data.h"
#include "projectdb/db_zelk_threads.h"

#include "shared/interaction/user_interaction.h"

#include <exception>

namespace zelk {

namespace {

// The caption of the action that starts the wizard on the back-up.
constexpr char BackUpCaption[] = "&Back UP";

}  // namespace

bool IsLinuxPath(const std::string& name) { return !name.empty() && name.front() == '/'; }

std::string JoinDatabaseFile(const std::string& directory, const std::string& name) {
    if (directory.empty())
        return name;
    if (directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}

void TDBZelkData::DoOnTerminateDataBaseThread(void* sender) {
    std::exception_ptr raised;
    try {
        if (OnTerminateDataBaseThread)
            OnTerminateDataBaseThread(sender);
    } catch (...) {
        raised = std::current_exception();
    }
    FDataBaseThread.reset();
    DoOnStatusInformation(flHint, "[Hint] Database unlocked");
    if (raised)
        std::rethrow_exception(raised);
}

void TDBZelkData::EndDataBaseThread(TDataBaseThread* thread) {
    if (thread != FDataBaseThread.get())
        return;  // ended already
    // Nothing may leave an event of the event loop.
    try {
        DoOnTerminateDataBaseThread(thread->Sender());
    } catch (const std::exception& e) {
        DoOnStatusInformation(flError, std::string("[Error] ") + e.what());
    } catch (...) {
        DoOnStatusInformation(flError, "[Error] unknown error");
    }
}

bool TDBZelkData::RefusedWhileLocked() {
    if (!FDataBaseThread)
        return false;
    DoOnStatusInformation(flError, "[Error] Database locked: a project is being loaded or "
                                   "created, please wait until it has finished!");
    return true;
}

void TDBZelkData::StartDataBaseThread(std::unique_ptr<TDataBaseThread> thread) {
    FDataBaseThread = std::move(thread);
    FDataBaseThread->Start();
    UserInteraction().ProcessMessages();
}

void TDBZelkData::DeactivateTransaction() {
    FSets.CloseDataSets();
    FViewActualProject.Close();
    FSession.Rollback();
}

void TDBZelkData::LoadProject() {
    if (RefusedWhileLocked())
        return;
    DoOnStatusInformation(flHint, "[Hint] Database locked");
    StartDataBaseThread(std::make_unique<TLoadStandardBaseThread>(*this));
}

void TDBZelkData::Closeproject() {
    Disconnect();
    UserName.clear();
    AliasName.clear();
    DatabaseName.clear();
    Password.clear();
    Protocol = Local;
    if (OnTerminateDataBaseThread)
        OnTerminateDataBaseThread(this);
    DoOnStatusInformation(flHint, "[Hint] DataBase closed...");
}

void TDBZelkData::CloseProjectExecute(void*) { Closeproject(); }

void TDBZelkData::LoadProjectExecute(void*) {
    if (RefusedWhileLocked())
        return;
    FProjectRegistry.UpDateDataBaseList();
    // An open project stays as it is: the dialog refuses to load another
    // until it is closed, and Cancel leaves it open and usable.
    if (!(FDatabase.Connected() && CheckIn()))
        DeactivateTransaction();
    if (!AliasDialog)
        return;
    TAliasChoice choice;
    if (!AliasDialog(*this, choice))
        return;
    UserName = choice.UserName;
    DatabaseName = choice.DatabaseName;
    Password = choice.Password;
    AliasName = choice.AliasName;
    ServerName = choice.ServerName;
    Protocol = choice.Protocol;
    if (!AliasName.empty() && CheckUser(UserName, Password))
        LoadProject();
}

void TDBZelkData::NewProjectExecute(const std::string& SenderCaption) {
    if (RefusedWhileLocked() || !NewProjectDialog)
        return;
    TNewProjectValues values;
    if (CheckIn()) {
        values.FromProject = true;
        values.UserName = UserName;
        values.DatabaseName = DatabaseName;
        values.Password = Password;
        values.AliasName = AliasName;
        values.ServerName = ServerName;
        values.Protocol = Protocol;
        if (SenderCaption == BackUpCaption) {
            values.AccessKind = dbGenerateBackUp;
            values.BackUpFile = DatabaseName;
        }
    }
    if (!NewProjectDialog(*this, values) || RefusedWhileLocked())
        return;
    DoOnStatusInformation(flHint, "[Hint] Database locked");
    const std::string file = values.Protocol == Local && !IsLinuxPath(values.DatabaseName)
                                 ? JoinDatabaseFile(values.Directory, values.DatabaseName)
                                 : values.DatabaseName;
    StartDataBaseThread(std::make_unique<TCreateNewDataBaseThread>(
        *this, file, values.UserName, values.Password, values.ServerName, values.AliasName,
        values.Protocol, values.CreateNew));
}

}  // namespace zelk
