#pragma once
// The open, new and close commands of the project database component, and
// the load or creation they start. A load or a creation runs as steps
// posted to the process's step queue (db_zelk_threads.h) and holds the
// database until it ends, so that a second one is refused meanwhile. The
// commands show the component's alias dialog and set-up wizard and work on
// its connection fields.

#include <memory>
#include <string>

namespace zelk {

class TDBZelkData;
class TDataBaseThread;

// A database name that is a path of this system's kind: it begins with "/".
bool IsLinuxPath(const std::string& name);
// The database file of a folder and a name in it, joined by "/" (a folder
// that ends with one keeps it); the name alone without a folder.
std::string JoinDatabaseFile(const std::string& directory, const std::string& name);

class TProjectCommands {
public:
    // The commands of the component (not owned).
    explicit TProjectCommands(TDBZelkData& data);
    // A load or creation that still runs ends here, its steps dropped.
    ~TProjectCommands();
    TProjectCommands(const TProjectCommands&) = delete;
    TProjectCommands& operator=(const TProjectCommands&) = delete;

    // Loads the project of the connection fields: "[Hint] Database locked",
    // then the load runs as steps posted to the process's step queue
    // (see TLoadStandardBaseThread) and ends in DoOnTerminateDataBaseThread.
    // While a load or a creation runs, another is refused with an error
    // line. The steps run from the program's event loop, or by
    // RunPostedSteps where none is installed.
    void LoadProject();
    // Disconnects, clears user, alias, database name and password, sets the
    // protocol Local, raises OnTerminateDataBaseThread with the component
    // and reports "[Hint] DataBase closed...".
    void Closeproject();
    // The open command: the alias dialog, then the login, then LoadProject.
    // Until the user confirms a registration, the connection fields (and an
    // open project) stay as they are.
    void LoadProjectExecute(void* Sender);
    // The new-project command: the set-up wizard (pre-set to the back-up of
    // the open project when the caption of the command that sent it is
    // "&Back UP"; empty: no command), then with OK the creation or
    // registration as queued steps (TCreateNewDataBaseThread).
    void NewProjectExecute(const std::string& SenderCaption);
    // The close command: Closeproject.
    void CloseProjectExecute(void* Sender);
    // The load or creation that runs, nullptr when none does. The main
    // window reads Failed of a load in its OnTerminateDataBaseThread handler.
    TDataBaseThread* DataBaseThread() const { return FDataBaseThread.get(); }
    // The end of a database thread: raises the component's
    // OnTerminateDataBaseThread with the sender, releases the thread and
    // with it the database, then reports "[Hint] Database unlocked". The
    // thread is released also when the handler raises, which then reaches
    // the caller.
    void DoOnTerminateDataBaseThread(void* sender);

private:
    // While a load or a creation runs: reports the refusal and gives true.
    bool RefusedWhileLocked();
    // Takes the database for the thread and starts it.
    void StartDataBaseThread(std::unique_ptr<TDataBaseThread> thread);
    // The end of the thread's last step, when it is still the one that runs.
    void EndDataBaseThread(TDataBaseThread* thread);

    TDBZelkData& FData;
    // The load or creation that runs: it holds the database until it ends.
    std::unique_ptr<TDataBaseThread> FDataBaseThread;
};

}  // namespace zelk
