// The open, new and close commands of the project database component, and
// the load and creation they start.

#include "projectdb/db_zelk_project.h"

#include "projectdb/db_zelk_data.h"
#include "projectdb/db_zelk_threads.h"

#include "shared/interaction/user_interaction.h"

#include <exception>

namespace zelk {

namespace {

// The caption of the action that starts the wizard on the back-up.
constexpr char BackUpCaption[] = "&Back UP";

}  // namespace

// The empty test must come first, because front() on an empty string is undefined. An empty name
// therefore counts as no path.
bool IsLinuxPath(const std::string& name) { return !name.empty() && name.front() == '/'; }

// The folder "/data" and the folder "/data/" both give "/data/a.fdb" for the name "a.fdb".
std::string JoinDatabaseFile(const std::string& directory, const std::string& name) {
    if (directory.empty())
        return name;
    if (directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}

TProjectCommands::TProjectCommands(TDBZelkData& data) : FData(data) {}

TProjectCommands::~TProjectCommands() {
    // The thread itself goes with its member after this body, without passing through
    // DoOnTerminateDataBaseThread, so the mark on the component is taken back here. The component
    // must still exist at this point.
    if (FDataBaseThread)
        FData.SetHeldByRun(false);
}

void TProjectCommands::DoOnTerminateDataBaseThread(void* sender) {
    // The exception is kept rather than let through, so that the release below happens whatever
    // the handler does.
    std::exception_ptr raised;
    try {
        if (FData.OnTerminateDataBaseThread)
            FData.OnTerminateDataBaseThread(sender);
    } catch (...) {
        raised = std::current_exception();
    }
    // The release must follow the handler, which can still read the ended thread through
    // DataBaseThread(). Until this line a new load or creation is refused, even one the handler
    // asks for.
    FDataBaseThread.reset();
    FData.SetHeldByRun(false);
    FData.DoOnStatusInformation(flHint, "[Hint] Database unlocked");
    if (raised)
        std::rethrow_exception(raised);
}

void TProjectCommands::EndDataBaseThread(TDataBaseThread* thread) {
    // Only the addresses are compared, so the test also holds when no thread is left.
    if (thread != FDataBaseThread.get())
        return;  // ended already
    // Nothing may leave an event of the event loop.
    try {
        // This call destroys the thread, so the pointer must not be used after it.
        DoOnTerminateDataBaseThread(thread->Sender());
    } catch (const std::exception& e) {
        FData.DoOnStatusInformation(flError, std::string("[Error] ") + e.what());
    } catch (...) {
        FData.DoOnStatusInformation(flError, "[Error] unknown error");
    }
}

bool TProjectCommands::RefusedWhileLocked() {
    // The owning pointer is itself the lock: it is set exactly while a load or creation is held.
    if (!FDataBaseThread)
        return false;
    FData.DoOnStatusInformation(flError, "[Error] Database locked: a project is being loaded or "
                                         "created, please wait until it has finished!");
    return true;
}

void TProjectCommands::StartDataBaseThread(std::unique_ptr<TDataBaseThread> thread) {
    // The assignment would destroy a thread still held, so callers test RefusedWhileLocked first.
    FDataBaseThread = std::move(thread);
    FData.SetHeldByRun(true);
    // Set before Start, so that an early end is not missed. The captured object owns the thread.
    FDataBaseThread->FOnEnd = [this](TDataBaseThread* ended) { EndDataBaseThread(ended); };
    FDataBaseThread->Start();
    // Steps may run in here, even the last one, so FDataBaseThread can be null afterwards.
    UserInteraction().ProcessMessages();
}

void TProjectCommands::LoadProject() {
    if (RefusedWhileLocked())
        return;
    FData.DoOnStatusInformation(flHint, "[Hint] Database locked");
    StartDataBaseThread(std::make_unique<TLoadStandardBaseThread>(FData));
}

void TProjectCommands::Closeproject() {
    FData.Disconnect();
    FData.UserName.clear();
    FData.AliasName.clear();
    FData.DatabaseName.clear();
    FData.Password.clear();
    FData.Protocol = Local;
    // The handler is called directly, as no thread is released here. It gets the component as
    // sender and finds the connection fields already cleared.
    if (FData.OnTerminateDataBaseThread)
        FData.OnTerminateDataBaseThread(&FData);
    FData.DoOnStatusInformation(flHint, "[Hint] DataBase closed...");
}

void TProjectCommands::CloseProjectExecute(void*) { Closeproject(); }

void TProjectCommands::LoadProjectExecute(void*) {
    if (RefusedWhileLocked())
        return;
    FData.Registry().UpDateDataBaseList();
    // An open project stays as it is: the dialog refuses to load another
    // until it is closed, and Cancel leaves it open and usable.
    if (!(FData.Connected() && FData.CheckIn()))
        FData.DeactivateTransaction();
    if (!FData.AliasDialog)
        return;
    TAliasChoice choice;
    if (!FData.AliasDialog(FData, choice))
        return;
    FData.UserName = choice.UserName;
    FData.DatabaseName = choice.DatabaseName;
    FData.Password = choice.Password;
    FData.AliasName = choice.AliasName;
    FData.ServerName = choice.ServerName;
    FData.Protocol = choice.Protocol;
    // An empty alias skips the login. When the login fails, the fields keep the new choice but no
    // load starts.
    if (!FData.AliasName.empty() && FData.CheckUser(FData.UserName, FData.Password))
        LoadProject();
}

void TProjectCommands::NewProjectExecute(const std::string& SenderCaption) {
    if (RefusedWhileLocked() || !FData.NewProjectDialog)
        return;
    TNewProjectValues values;
    if (FData.CheckIn()) {
        values.FromProject = true;
        values.UserName = FData.UserName;
        values.DatabaseName = FData.DatabaseName;
        values.Password = FData.Password;
        values.AliasName = FData.AliasName;
        values.ServerName = FData.ServerName;
        values.Protocol = FData.Protocol;
        // The caption must match exactly, with its "&". The test stands inside CheckIn because a
        // back-up takes its file from the open project.
        if (SenderCaption == BackUpCaption) {
            values.AccessKind = dbGenerateBackUp;
            values.BackUpFile = FData.DatabaseName;
        }
    }
    // The lock is tested again after the wizard, since a load or creation may have begun while it
    // was open.
    if (!FData.NewProjectDialog(FData, values) || RefusedWhileLocked())
        return;
    FData.DoOnStatusInformation(flHint, "[Hint] Database locked");
    // Only a local name that is no full path is joined: "a.fdb" in "/data" becomes "/data/a.fdb",
    // while "/srv/a.fdb" or a name for another protocol stays as entered.
    const std::string file = values.Protocol == Local && !IsLinuxPath(values.DatabaseName)
                                 ? JoinDatabaseFile(values.Directory, values.DatabaseName)
                                 : values.DatabaseName;
    StartDataBaseThread(std::make_unique<TCreateNewDataBaseThread>(
        FData, file, values.UserName, values.Password, values.ServerName, values.AliasName,
        values.Protocol, values.CreateNew));
}

}  // namespace zelk
