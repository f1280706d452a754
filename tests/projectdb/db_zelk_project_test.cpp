// Opening, creating and closing a project through the component: the load
// and the creation as queued steps with their lines and events in order,
// the lock that refuses a second run and is released on every path, the
// open command with its dialogs, the wizard's pre-set for a back-up, and
// closing.

#include "projectdb/db_zelk_threads.h"

#include "projectdb/component_fixture.h"
#include "projectdb/process_events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace zelk::test {
namespace {

// The whole line as the component sends it, "[Error] " included, since it is compared for
// equality. The two literals join without a separator, so the blank after "has" belongs to the
// text.
constexpr char LockedRefusal[] =
    "[Error] Database locked: a project is being loaded or created, please wait until it has "
    "finished!";

// Searching backwards from position 0 can match at index 0 alone, so a later occurrence of start
// does not count. An empty start matches every text.
bool StartsWith(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

// Handlers of different kinds write into the one Events list, so a test can check their order
// against each other as well as their number. A test that assigns its own handler replaces the
// recording one and gets no entry unless it adds it itself.
class ProjectFlowTest : public ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        Data.OnMessages = RecordMessages(Lines, &Senders);
        Data.OnChangeActualProject = [this](void* sender) {
            Events.push_back("change");
            ChangeSender = sender;
        };
        // The flag is written into the entry because it tells the two runs apart: the load below
        // arrives with true, the creation with false.
        Data.OnReadDataBasis = [this](bool& ok) {
            Events.push_back(ok ? "read true" : "read false");
        };
        // Closing a project calls this handler with the component as sender, while a load or
        // creation passes itself. In the second case the sender must still be the object that
        // Commands holds, so it has to be alive and registered during the call.
        Data.OnTerminateDataBaseThread = [this](void* sender) {
            Events.push_back("terminate");
            TerminateSender = sender;
            if (sender != &Data)
                EXPECT_EQ(sender, static_cast<void*>(Commands.DataBaseThread()));
            // Failed is copied here because DataBaseThread() is null by the time RunToEnd returns.
            // For an object of another type, or none, the cast gives null and Failed keeps its
            // earlier value.
            if (auto* load = dynamic_cast<TLoadStandardBaseThread*>(Commands.DataBaseThread()))
                Failed = load->Failed;
        };
    }

    // Sets the fields a load works from and connects nothing. The alias and server are the same
    // for all callers; the path and protocol vary.
    void Fields(const std::string& database, TProtocol protocol = Local) {
        Data.UserName = ProjectOwner;
        Data.Password = "pw";
        Data.DatabaseName = database;
        Data.AliasName = "project";
        Data.ServerName = "Local_Server";
        Data.Protocol = protocol;
    }

    // Lets the load or creation that runs end.
    void RunToEnd() {
        // The steps run while events are processed, so a test sees no progress before this call.
        // The ASSERT leaves this helper alone: if the wait fails, the test is marked as failed but
        // its body goes on.
        ASSERT_TRUE(ProcessEventsUntil([this] { return Commands.DataBaseThread() == nullptr; }));
    }

    // Drops the kinds so that a whole run can be compared as a plain list. Tests that care about
    // the kind look at Lines.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const TMessageLine& line : Lines)
            texts.push_back(line.Text);
        return texts;
    }

    // Runs parallel to Lines: Senders[i] sent Lines[i]. A test that clears Lines and then looks up
    // a sender by index must clear this list too.
    std::vector<void*> Senders;
    std::vector<std::string> Events;
    void* ChangeSender = nullptr;
    void* TerminateSender = nullptr;
    bool Failed = false;
};

TEST_F(ProjectFlowTest, AMissingLocalFileFailsInOrderAndASecondLoadIsRefused) {
    Fields(Folder.File("missing.fdb"));
    Commands.LoadProject();
    // The refusal is reported inside this call. It therefore stands at index 1, after the lock
    // line of the first load but before "DataBase loading...", which waits for the first step in
    // RunToEnd.
    Commands.LoadProject();  // while the first runs
    RunToEnd();

    // An ASSERT, because the checks below index up to Lines[5] and would read past the end of a
    // shorter list.
    ASSERT_EQ(Lines.size(), 6u) << ::testing::PrintToString(Texts());
    EXPECT_EQ(Lines[0], (TMessageLine{flHint, "[Hint] Database locked"}));
    EXPECT_EQ(Lines[1], (TMessageLine{flError, LockedRefusal}));
    EXPECT_EQ(Lines[2], (TMessageLine{flHint, "[Hint] DataBase loading..."}));
    EXPECT_EQ(Lines[3].Kind, flError);
    // The text in the brackets comes from the database layer, so the checks cover the fixed
    // opening and the part that introduces the error code.
    EXPECT_TRUE(StartsWith(Lines[3].Text, "Database not available (")) << Lines[3].Text;
    EXPECT_NE(Lines[3].Text.find(" with Errorcode "), std::string::npos) << Lines[3].Text;
    EXPECT_EQ(Lines[4], (TMessageLine{flError, "Error Database not loaded..."}));
    EXPECT_EQ(Lines[5], (TMessageLine{flHint, "[Hint] Database unlocked"}));
    // The failure line comes from the load, the others from the component.
    EXPECT_EQ(Senders[4], TerminateSender);
    EXPECT_EQ(Senders[3], &Data);

    // One entry although LoadProject was called twice: the refused call starts no run and so has
    // no end to report.
    EXPECT_EQ(Events, std::vector<std::string>{"terminate"});  // no OnReadDataBasis
    EXPECT_TRUE(Failed);
    EXPECT_FALSE(Data.Connected());
}

TEST_F(ProjectFlowTest, AnEmptyProjectLoadsWithItsGlobalContainerThenReadsAndEnds) {
    Data.SetLockMode(lmUnlocked);
    Events.clear();
    Fields(Path);
    // An event that arrives during a step runs before the next step.
    Data.OnChangeActualProject = [this](void* sender) {
        Events.push_back("change");
        ChangeSender = sender;
        // Posted from inside a step, this lands between "change" and "read true". If the load ran
        // both steps without going back to the queue, "event" would come after "read true".
        StepQueue().Post([this] { Events.push_back("event"); });
    };
    Commands.LoadProject();
    RunToEnd();

    EXPECT_EQ(Events, (std::vector<std::string>{"change", "event", "read true", "terminate"}));
    // Both handlers get the load object as sender, not the component, which is what closing
    // passes.
    EXPECT_EQ(ChangeSender, TerminateSender);
    EXPECT_NE(ChangeSender, static_cast<void*>(&Data));
    EXPECT_FALSE(Failed);
    EXPECT_TRUE(Data.CheckIn());
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "[Hint] Database locked", "[Hint] DataBase loading...",
                           "[Hint] Database connected", "CONNECTED", "[Hint] Database loaded...",
                           "[Hint] Database unlocked"}));

    // The embedded engine opens a database for one process only.
    Data.Disconnect();
    // Both connections have to go, the component's above and the fixture's own here, before isql
    // can open the file as a second process.
    Db.Detach();
    // The column aliases are the names ListValues looks for in the output. Comparing with lists of
    // one element also proves that each table holds exactly one row.
    const std::string seen = RunIsql(Folder, Path,
                                      "SELECT NAME CONF, CONFTYPES CONFTYPE FROM CONFIGURATION;"
                                      "SELECT NAME RES, RESTYPES RESTYPE FROM RESOURCE;");
    EXPECT_EQ(ListValues(seen, "CONF"), std::vector<std::string>{"global Project Configuration"});
    EXPECT_EQ(ListValues(seen, "CONFTYPE"), std::vector<std::string>{"global Container"});
    EXPECT_EQ(ListValues(seen, "RES"), std::vector<std::string>{"global Project Resource"});
    EXPECT_EQ(ListValues(seen, "RESTYPE"), std::vector<std::string>{"global Container"});
}

TEST_F(ProjectFlowTest, TheLockIsReleasedWhenAStepOrTheEndHandlerRaises) {
    Fields(Path);
    // This replaces the recording handler, so "change" is missing from Events below. "read true"
    // is missing too, because the steps after a failed one are not run.
    Data.OnChangeActualProject = [](void*) { throw std::runtime_error("tree not built"); };
    Commands.LoadProject();
    RunToEnd();
    EXPECT_TRUE(Failed);
    EXPECT_EQ(Events, std::vector<std::string>{"terminate"});
    const std::vector<std::string> texts = Texts();
    // Guards the iterator arithmetic below, which needs at least three lines.
    ASSERT_GE(texts.size(), 3u);
    // The order matters: the text of the exception first, then the load's own failure line, and
    // the release of the lock last.
    EXPECT_EQ(std::vector<std::string>(texts.end() - 3, texts.end()),
              (std::vector<std::string>{"[Error] tree not built", "Error Database not loaded...",
                                        "[Hint] Database unlocked"}));

    // The next load is not refused; its end handler raises.
    Lines.clear();
    Data.OnChangeActualProject = nullptr;
    // The recorder that sets Failed is gone from here on, so Failed still holds true from the
    // first load and says nothing about this one.
    Data.OnTerminateDataBaseThread = [](void*) { throw std::runtime_error("status bar gone"); };
    Commands.LoadProject();
    RunToEnd();
    EXPECT_EQ(Lines.front(), (TMessageLine{flHint, "[Hint] Database locked"}));
    // The unlock line stands before the error, so the lock is already free when the exception of
    // the end handler is reported. A handler that raises cannot keep it.
    EXPECT_EQ(std::vector<TMessageLine>(Lines.end() - 2, Lines.end()),
              (std::vector<TMessageLine>{{flHint, "[Hint] Database unlocked"},
                                         {flError, "[Error] status bar gone"}}));
    // An exception in the end handler does not undo the load; the connection stays open.
    EXPECT_TRUE(Data.Connected());
}

TEST_F(ProjectFlowTest, TheWizardsDatabaseIsCreatedRegisteredAndReportedAsInformation) {
    std::vector<TNewProjectValues> given;
    // The values go both ways: they come in with the presets, which are copied first for the
    // checks below, and go out with what the user entered. True stands for OK.
    Data.NewProjectDialog = [&](TDBZelkData& data, TNewProjectValues& values) {
        given.push_back(values);
        // The wizard registers the server before it closes with OK.
        EXPECT_TRUE(data.Registry().RegisterServer("Local_Server", "Local_Server", ProjectOwner, "", Local));
        // With the registration's lines gone, the lock line of the creation is the first one, as
        // Lines.front() expects below.
        Lines.clear();  // the wizard's own
        Senders.clear();
        values.UserName = ProjectOwner;
        values.Password = "pw";
        values.ServerName = "Local_Server";
        values.AliasName = "fresh";
        values.Directory = Folder.Path().string();
        values.DatabaseName = "fresh.fdb";
        values.Protocol = Local;
        values.CreateNew = true;
        return true;
    };
    Commands.NewProjectExecute({});
    RunToEnd();

    ASSERT_EQ(given.size(), 1u);
    EXPECT_FALSE(given[0].FromProject);
    EXPECT_FALSE(given[0].AccessKind.has_value());
    const std::string file = Folder.File("fresh.fdb");
    // Finding the table MEMBER shows that the schema was created and not just an empty file. The
    // match includes the padding that isql prints between the column name and the value.
    EXPECT_NE(RunIsql(Folder, file, "SELECT COUNT(*) TABLES FROM RDB$RELATIONS "
                                    "WHERE RDB$RELATION_NAME = 'MEMBER';")
                  .find("TABLES                          1"),
              std::string::npos);
    // The list is read again before the look-up. AliasExists gives the index for GetItem, or a
    // negative number if there is no such alias.
    Data.Registry().UpDateDataBaseList();
    ASSERT_GE(Data.Registry().AliasExists("fresh"), 0);
    EXPECT_EQ(Data.Registry().DataBaseList().GetItem(Data.Registry().AliasExists("fresh"))->DatabaseFile, file);

    EXPECT_EQ(Lines.front(), (TMessageLine{flHint, "[Hint] Database locked"}));
    // Searched for rather than expected at a fixed index, so the number of progress lines before
    // it may change.
    const auto finished = std::find(Lines.begin(), Lines.end(),
                                    TMessageLine{flInfo, CreatingDatabaseFinished});
    ASSERT_NE(finished, Lines.end()) << ::testing::PrintToString(Texts());
    // The distance from the start of Lines is also the index in Senders, because the dialog
    // cleared both lists together.
    EXPECT_EQ(Senders[finished - Lines.begin()], TerminateSender);
    EXPECT_EQ(Lines.back(), (TMessageLine{flHint, "[Hint] Database unlocked"}));
    for (const TMessageLine& line : Lines)
        EXPECT_NE(line.Kind, flError) << line.Text;
    // No "change" here: creating a database does not make it the open project, and the component
    // stays unconnected.
    EXPECT_EQ(Events, (std::vector<std::string>{"read false", "terminate"}));
    EXPECT_FALSE(Data.Connected());
}

TEST_F(ProjectFlowTest, TheWizardsFolderAndNameMakeTheRegisteredFile) {
    struct TCase {
        const char* Alias;
        const char* Directory;
        const char* Name;
        TProtocol Protocol;
        const char* Registered;
    };
    // A folder without a final delimiter gets one, "/data" and "p.fdb" giving "/data/p.fdb", and
    // "/data/" gets no second. A name that is a full path wins over the folder. From
    // "srv:/data/t.fdb" the server part is dropped and the folder is not put in front.
    const TCase cases[] = {
        {"folder", "/data", "p.fdb", Local, "/data/p.fdb"},
        {"delimited", "/data/", "q.fdb", Local, "/data/q.fdb"},
        {"path", "/elsewhere/", "/data/r.fdb", Local, "/data/r.fdb"},
        {"nofolder", "", "s.fdb", Local, "s.fdb"},
        {"server", "/data/", "srv:/data/t.fdb", TCP, "/data/t.fdb"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Alias);
        Data.NewProjectDialog = [&](TDBZelkData& data, TNewProjectValues& values) {
            const std::string server = c.Protocol == Local ? "Local_Server" : "srv";
            // "Local_Server" is registered again in four of the rounds, and a repeat with the same
            // values must also return true.
            EXPECT_TRUE(data.Registry().RegisterServer(server, server, ProjectOwner, "", c.Protocol));
            values.UserName = ProjectOwner;
            values.ServerName = server;
            values.AliasName = c.Alias;
            values.Directory = c.Directory;
            values.DatabaseName = c.Name;
            values.Protocol = c.Protocol;
            values.CreateNew = false;  // register only
            return true;
        };
        // Without this the finished line of the previous round would satisfy the check below.
        Lines.clear();
        Commands.NewProjectExecute({});
        RunToEnd();
        EXPECT_NE(std::find(Lines.begin(), Lines.end(),
                            TMessageLine{flInfo, CreatingDatabaseFinished}),
                  Lines.end());
        Data.Registry().UpDateDataBaseList();
        const int index = Data.Registry().AliasExists(c.Alias);
        ASSERT_GE(index, 0);
        EXPECT_EQ(Data.Registry().DataBaseList().GetItem(index)->DatabaseFile, c.Registered);
    }
}

TEST_F(ProjectFlowTest, TheBackUpCommandPresetsTheWizardOnlyForAnOpenProject) {
    // The caption of the command that sends it; empty: no command.
    struct TCase {
        const char* Name;
        bool Open;
        const char* Sender;
        bool FromProject;
        bool BackUp;
    };
    // An open project is enough for its path and user to be preset. The back-up kind and file need
    // the "&Back UP" caption as well, and without an open project that caption presets nothing.
    const TCase cases[] = {
        {"back-up of the open project", true, "&Back UP", true, true},
        {"new with a project open", true, "&New Project", true, false},
        {"no sender", true, "", true, false},
        {"back-up without a project", false, "&Back UP", false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Brings every round to the same start, whether or not the one before left a project open.
        Commands.Closeproject();
        if (c.Open)
            ASSERT_TRUE(Login(ProjectOwner));
        TNewProjectValues given;
        Data.NewProjectDialog = [&](TDBZelkData&, TNewProjectValues& values) {
            given = values;
            return false;  // Close
        };
        Lines.clear();
        Commands.NewProjectExecute(c.Sender);
        EXPECT_EQ(given.FromProject, c.FromProject);
        // AccessKind is optional, and an empty one compares unequal to any value, so a round
        // without a preset gives false here.
        EXPECT_EQ(given.AccessKind == dbGenerateBackUp, c.BackUp);
        EXPECT_EQ(given.BackUpFile, c.BackUp ? Path : "");
        EXPECT_EQ(given.DatabaseName, c.FromProject ? Path : "");
        EXPECT_EQ(given.UserName, c.FromProject ? ProjectOwner : "");
        // Closed without OK: nothing starts.
        EXPECT_EQ(Commands.DataBaseThread(), nullptr);
        EXPECT_TRUE(Lines.empty());
    }
}

TEST_F(ProjectFlowTest, TheOpenCommandLoadsTheChosenAliasAfterTheLogin) {
    TAliasChoice choice;
    choice.DatabaseName = Path;
    choice.AliasName = "project";
    choice.ServerName = "Local_Server";
    choice.Protocol = Local;
    // Captures choice by reference, as the later dialog does, so both hand out the same alias.
    Data.AliasDialog = [&](TDBZelkData& data, TAliasChoice& chosen) {
        EXPECT_EQ(&data, &Data);
        chosen = choice;
        return true;
    };
    std::vector<std::string> captions;
    Data.LoginDialog = [&](const std::string& caption, std::string& user, std::string& password) {
        captions.push_back(caption);
        user = ProjectOwner;
        password = "pw";
        return true;
    };
    Commands.LoadProjectExecute(nullptr);
    RunToEnd();
    // The login is asked for once, with the alias as its caption.
    EXPECT_EQ(captions, std::vector<std::string>{"project"});
    EXPECT_EQ(Events, (std::vector<std::string>{"change", "read true", "terminate"}));
    EXPECT_EQ(Data.UserName, ProjectOwner);
    EXPECT_TRUE(Data.CheckIn());

    // With a project open, cancelling the dialog leaves it open and usable.
    Data.AliasDialog = [](TDBZelkData&, TAliasChoice&) { return false; };
    Commands.LoadProjectExecute(nullptr);
    EXPECT_EQ(Data.DatabaseName, Path);
    EXPECT_EQ(Data.AliasName, "project");
    EXPECT_EQ(Data.Password, "pw");
    EXPECT_TRUE(Data.CheckIn());

    // A login that is cancelled loads nothing.
    Commands.Closeproject();
    // Drops what closing recorded, so the check for no events at the end speaks of the cancelled
    // login alone.
    Events.clear();
    Data.AliasDialog = [&](TDBZelkData&, TAliasChoice& chosen) {
        chosen = choice;
        return true;
    };
    Data.LoginDialog = [](const std::string&, std::string&, std::string&) { return false; };
    Commands.LoadProjectExecute(nullptr);
    EXPECT_EQ(Commands.DataBaseThread(), nullptr);
    // The path of the chosen alias stays in the component although nothing was loaded; a filled
    // DatabaseName is no sign of an open project.
    EXPECT_EQ(Data.DatabaseName, Path);
    EXPECT_FALSE(Data.Connected());
    EXPECT_TRUE(Events.empty());
}

TEST_F(ProjectFlowTest, ClosingClearsTheLoginAndReportsWithOrWithoutAHandler) {
    for (const bool handler : {true, false}) {
        SCOPED_TRACE(handler);
        // Each round logs in anew because the one before closed the project.
        ASSERT_TRUE(Login(ProjectOwner));
        Lines.clear();
        Senders.clear();
        Events.clear();
        if (!handler)
            Data.OnTerminateDataBaseThread = nullptr;
        else
            Data.OnTerminateDataBaseThread = [this](void* sender) {
                Events.push_back("terminate");
                TerminateSender = sender;
            };
        Commands.CloseProjectExecute(nullptr);
        EXPECT_EQ(Data.UserName, "");
        EXPECT_EQ(Data.AliasName, "");
        EXPECT_EQ(Data.DatabaseName, "");
        EXPECT_EQ(Data.Password, "");
        // Protocol and server go back to the local defaults instead of being emptied.
        EXPECT_EQ(Data.Protocol, Local);
        EXPECT_EQ(Data.ServerName, "Local_Server");
        EXPECT_FALSE(Data.Connected());
        EXPECT_EQ(Events, handler ? std::vector<std::string>{"terminate"}
                                  : std::vector<std::string>{});
        if (handler)
            EXPECT_EQ(TerminateSender, static_cast<void*>(&Data));
        // The same four lines are expected in both rounds, so the reports do not depend on a
        // handler being set.
        EXPECT_EQ(Texts(), (std::vector<std::string>{
                               "Database connection closed!", "[Hint] Database disconnected",
                               "DISCONNECTED", "[Hint] DataBase closed..."}));
        EXPECT_EQ(Lines.back().Kind, flHint);
    }
}

}  // namespace
}  // namespace zelk::test
