#pragma once
// Opening and creating a project database as a run of steps on the main
// thread. No other thread ever touches the database: each step is posted
// to the process's step queue (shared/step_queue.h) and runs in a turn of
// its own, so that the windows stay responsive between the steps. A step
// decides which steps follow it; when the last one has run, the end
// handler of the commands that started it
// (TProjectCommands::DoOnTerminateDataBaseThread, db_zelk_project.h) runs
// with the thread as sender and releases it. A step that raises drops the
// steps after it and ends the run through the thread's own failure
// handling; the end handler runs in every case.
//
// The windowed programs run the steps from their event loop; without one,
// RunPostedSteps runs them. A step still queued when its thread is gone is
// dropped.

#include "projectdb/db_zelk_data.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace zelk {

class TDataBaseThread {
public:
    virtual ~TDataBaseThread();
    TDataBaseThread(const TDataBaseThread&) = delete;
    TDataBaseThread& operator=(const TDataBaseThread&) = delete;

    TDBZelkData& Data() const { return FData; }
    // The sender of the thread's messages and events.
    void* Sender() { return this; }

protected:
    explicit TDataBaseThread(TDBZelkData& data);

    // Queues the first steps.
    virtual void Execute() = 0;
    // Queues a step after those queued so far.
    void Synchronize(std::function<void()> step);
    // A step raised (the steps after it are dropped): the thread's own
    // failure handling, which may queue steps of its own.
    virtual void StepFailed(const std::string& reason) = 0;

private:
    friend class TProjectCommands;
    void Start();
    void RunNextStep();
    void Raised(const std::string& reason);
    // Queues the next step, or the end when none is left.
    void Continue();
    // Posts the call to the step queue; it is dropped when the thread is
    // gone by then.
    void Post(std::function<void()> call);

    TDBZelkData& FData;
    // Lives as long as the thread: what was posted checks it.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
    std::deque<std::function<void()>> FSteps;
    // The end of the run, set by the commands that started it.
    std::function<void(TDataBaseThread*)> FOnEnd;
    bool FRaised = false;
};

// Connects with the component's connection fields and reads the actual
// project: Loading, SetInformation ("[Hint] Database loaded..."),
// RefreshActualProject, Reading (OnReadDataBasis with true). When it cannot
// connect or reading fails: SetInformation with "Error Database not
// loaded...", and OnReadDataBasis is not raised.
class TLoadStandardBaseThread final : public TDataBaseThread {
public:
    explicit TLoadStandardBaseThread(TDBZelkData& data) : TDataBaseThread(data) {}

    // The line SetInformation reports.
    std::string InfoText;
    // The load failed.
    bool Failed = false;
    // The connection was made and the project read.
    bool Loaded = false;

private:
    void Execute() override;
    void StepFailed(const std::string& reason) override;
    void Loading();
    void SetInformation();
    void RefreshActualProject();
    void Reading();
    void Fail();
};

// Creates (or only registers) a project database with CreateNewProject:
// SetDataBase, SetInformation with the result text (information when it is
// "Creating Database finished...", else an error), and Reading
// (OnReadDataBasis with false: the new database is closed again).
class TCreateNewDataBaseThread final : public TDataBaseThread {
public:
    TCreateNewDataBaseThread(TDBZelkData& data, std::string databaseFile, std::string userName,
                             std::string password, std::string server, std::string alias,
                             TProtocol protocol, bool create);

    std::string Password;
    // The result text of the creation.
    std::string InfoText;
    std::string Server;
    std::string Alias;
    std::string DatabaseFile;
    std::string UserName;
    TProtocol Protocol;
    bool Create;

private:
    void Execute() override;
    void StepFailed(const std::string& reason) override;
    void SetDataBase();
    void SetInformation();
    void Reading();

    // What OnReadDataBasis is given.
    bool FOk = false;
};

}  // namespace zelk
