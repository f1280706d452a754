/*
 * Runs the opening or creation of a project database as a chain of queued steps. Start lets
 * Execute fill the thread's own step list, and Continue then posts one call at a time to the
 * shared step queue: the next step, or the end handler once the list is empty. Because a step may
 * append others while it runs, the chain grows as results come in. Status text passes between
 * steps through InfoText, so it must be set before the reporting step runs.
 */
#include "projectdb/db_zelk_threads.h"

#include "shared/step_queue.h"

namespace zelk {

// --- The run of steps ----------------------------------------------------------

TDataBaseThread::TDataBaseThread(TDBZelkData& data) : FData(data) {}

// Steps still queued are dropped with the object.
TDataBaseThread::~TDataBaseThread() = default;

// Only appends to the list and posts nothing; the step runs when Continue reaches it, after the
// current step has returned.
void TDataBaseThread::Synchronize(std::function<void()> step) {
    FSteps.push_back(std::move(step));
}

void TDataBaseThread::Start() {
    Execute();
    Continue();
}

void TDataBaseThread::Continue() {
    if (!FSteps.empty()) {
        Post([this] { RunNextStep(); });
        return;
    }
    // The end releases the thread: it runs in a turn of its own, never
    // inside one of the thread's steps.
    Post([this] {
        if (FOnEnd)
            FOnEnd(this);
    });
}

void TDataBaseThread::Post(std::function<void()> call) {
    // The posted call captures a bare this, so the weak pointer is checked at the moment of
    // running, before the call can touch a destroyed object.
    StepQueue().Post([alive = std::weak_ptr<bool>(FAlive), call = std::move(call)] {
        if (alive.lock())
            call();
    });
}

void TDataBaseThread::RunNextStep() {
    if (!FSteps.empty()) {
        // The step is moved out and removed before it runs, since it may append to the list and a
        // raise clears it.
        std::function<void()> step = std::move(FSteps.front());
        FSteps.pop_front();
        try {
            step();
        } catch (const std::exception& e) {
            Raised(e.what());
        } catch (...) {
            Raised("unknown error");
        }
    }
    // Also reached after a raise, so steps queued by StepFailed still run and the end is posted
    // after them.
    Continue();
}

void TDataBaseThread::Raised(const std::string& reason) {
    FSteps.clear();
    // When the failure handling raises in its turn, the run just ends.
    if (FRaised)
        return;
    // Set before StepFailed, so a raise in a step it queued goes straight to the end instead of
    // queueing failure steps again.
    FRaised = true;
    StepFailed(reason);
}

// --- Loading ---------------------------------------------------------------------

void TLoadStandardBaseThread::Execute() { Synchronize([this] { Loading(); }); }

void TLoadStandardBaseThread::Loading() {
    TDBZelkData& data = Data();
    Loaded = data.LoadStandardDataBase(data.DatabaseName, data.UserName, data.Password,
                                       data.ServerName, data.Protocol);
    if (!Loaded) {
        Fail();
        // Returning here leaves only the report queued by Fail; the refresh and Reading never
        // enter the list.
        return;
    }
    InfoText = "Database loaded...";
    Synchronize([this] { SetInformation(); });
    Synchronize([this] { RefreshActualProject(); });
    Synchronize([this] { Reading(); });
}

void TLoadStandardBaseThread::SetInformation() {
    if (Failed)
        Data().DoOnMessages(flError, "Error " + InfoText, Sender());
    else
        Data().DoOnMessages(flHint, "[Hint] " + InfoText, Sender());
}

void TLoadStandardBaseThread::RefreshActualProject() { Data().DoOnChangeActualProject(Sender()); }

void TLoadStandardBaseThread::Reading() {
    if (Data().OnReadDataBasis)
        Data().OnReadDataBasis(Loaded);
}

void TLoadStandardBaseThread::Fail() {
    Loaded = false;
    Failed = true;
    InfoText = "Database not loaded...";
    Synchronize([this] { SetInformation(); });
}

void TLoadStandardBaseThread::StepFailed(const std::string& reason) {
    Data().DoOnMessages(flError, "[Error] " + reason, Sender());
    // Adds a second, general line after the reason just reported, and resets Loaded in case the
    // raise came after a successful load.
    Fail();
}

// --- Creating ----------------------------------------------------------------------

TCreateNewDataBaseThread::TCreateNewDataBaseThread(TDBZelkData& data, std::string databaseFile,
                                                   std::string userName, std::string password,
                                                   std::string server, std::string alias,
                                                   TProtocol protocol, bool create)
    : TDataBaseThread(data),
      Password(std::move(password)),
      Server(std::move(server)),
      Alias(std::move(alias)),
      DatabaseFile(std::move(databaseFile)),
      UserName(std::move(userName)),
      Protocol(protocol),
      Create(create) {}

void TCreateNewDataBaseThread::Execute() { Synchronize([this] { SetDataBase(); }); }

void TCreateNewDataBaseThread::SetDataBase() {
    FOk = true;
    InfoText = Data().Creation().CreateNewProject(Server, DatabaseFile, UserName, Password, Alias, Protocol,
                                       Create);
    if (!InfoText.empty())
        Synchronize([this] { SetInformation(); });
    // Queued even when the result text is empty or an error; only a raise in this step prevents
    // it.
    Synchronize([this] { Reading(); });
}

void TCreateNewDataBaseThread::SetInformation() {
    Data().DoOnMessages(InfoText == CreatingDatabaseFinished ? flInfo : flError, InfoText,
                        Sender());
}

void TCreateNewDataBaseThread::Reading() {
    // The new database is closed again: no project is open.
    FOk = false;
    if (Data().OnReadDataBasis)
        Data().OnReadDataBasis(FOk);
}

void TCreateNewDataBaseThread::StepFailed(const std::string& reason) {
    Data().DoOnMessages(flError, "[Error] " + reason, Sender());
}

}  // namespace zelk
