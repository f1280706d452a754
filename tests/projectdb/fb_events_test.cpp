/*
 * Checks that events posted in a database reach a listener, on the right thread and with the right
 * counts. Post() fires events through a stored procedure and commits; Deliver() then waits until
 * the listener has something pending and hands it out on the calling thread. Waiting and
 * delivering are separate steps, so handlers run only when the test asks for it.
 */
#include "projectdb/firebird/fb_events.h"

#include "projectdb/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zelk {
namespace {

using namespace std::chrono_literals;

class FbEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Db.CreateDatabase(Folder.File("events.fdb"));
        // POST_EVENT exists only inside procedural SQL, so a procedure is needed to post a name
        // passed as a parameter.
        Db.ExecuteImmediate(
            "CREATE PROCEDURE POSTER (NAME VARCHAR(31)) AS BEGIN POST_EVENT :NAME; END");
    }
    void TearDown() override {
        if (Db.Connected())
            Db.Drop();
    }

    // Posts the events in one transaction of its own: they fire at commit.
    void Post(const std::vector<std::string>& names) {
        TFbTransaction tr(Db);
        for (const std::string& name : names)
            tr.Execute("EXECUTE PROCEDURE POSTER(?)", {name});
        tr.Commit();
    }

    // Delivers what arrives within the time; the events seen, in order.
    std::vector<std::pair<std::string, std::uint32_t>> Deliver(TFbEvents& events) {
        std::vector<std::pair<std::string, std::uint32_t>> seen;
        events.OnEvent = [&](const std::string& name, std::uint32_t count) {
            EXPECT_EQ(std::this_thread::get_id(), MainThread);
            seen.emplace_back(name, count);
        };
        // Waits in slices of 100 ms and stops after the first delivery that brings an event. After
        // five seconds without one the list stays empty, and the caller's comparison fails instead
        // of hanging.
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (seen.empty() && std::chrono::steady_clock::now() < end)
            if (events.WaitForPending(100ms))
                events.DeliverPending();
        return seen;
    }

    test::TTempFolder Folder;
    TFbDatabase Db;
    // Set when the fixture is constructed, on the thread that runs the test; the handler compares
    // its own thread with it.
    std::thread::id MainThread = std::this_thread::get_id();
};

TEST_F(FbEventsTest, PostedEventsReachTheOwningThreadAfterCommit) {
    TFbEvents events(Db, {"VARNAMECHNG", "VARCOUNTING"});
    // Atomic, so that the count holds whichever thread calls OnPending.
    std::atomic<int> wakes = 0;
    events.OnPending = [&] { ++wakes; };
    events.RegisterEvents();
    ASSERT_TRUE(events.Registered());

    // Nothing is delivered before the posting transaction commits.
    {
        TFbTransaction tr(Db);
        tr.Execute("EXECUTE PROCEDURE POSTER(?)", {std::string("VARNAMECHNG")});
        // A wake-up alone is acceptable here; only one that also delivers an event would be a
        // failure.
        EXPECT_FALSE(events.WaitForPending(200ms) && events.DeliverPending() > 0);
        tr.Rollback();
    }
    // Two posts of one name in a transaction arrive as a single call with count 2. OTHER was not
    // registered and must not show up.
    Post({"VARNAMECHNG", "VARNAMECHNG", "OTHER"});
    EXPECT_EQ(Deliver(events),
              (std::vector<std::pair<std::string, std::uint32_t>>{{"VARNAMECHNG", 2}}));
    EXPECT_GT(wakes.load(), 0);

    // Listening goes on after a delivery.
    Post({"VARCOUNTING"});
    EXPECT_EQ(Deliver(events),
              (std::vector<std::pair<std::string, std::uint32_t>>{{"VARCOUNTING", 1}}));

    events.UnRegisterEvents();
    EXPECT_FALSE(events.Registered());
    Post({"VARCOUNTING"});
    EXPECT_EQ(events.DeliverPending(), 0);
}

TEST_F(FbEventsTest, NamesAreChecked) {
    // Refused are an empty list, an empty name, a name of 256 characters, one more than a length
    // byte can express, and 16 names, one more than a Firebird event block takes.
    EXPECT_THROW(TFbEvents(Db, {}), EDatabaseError);
    EXPECT_THROW(TFbEvents(Db, {""}), EDatabaseError);
    EXPECT_THROW(TFbEvents(Db, {std::string(256, 'A')}), EDatabaseError);
    EXPECT_THROW(TFbEvents(Db, std::vector<std::string>(16, "E")), EDatabaseError);
}

}  // namespace
}  // namespace zelk
