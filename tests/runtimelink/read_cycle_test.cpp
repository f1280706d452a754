// The read cycle of a resource on the tests' own link: what logging and live
// display keep of a cycle, what a failing link leaves, and the records of
// the online data file.

#include "runtimelink/resource.h"

#include "runtimelink/online_fixture.h"
#include "shared/exception.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <utility>
#include <vector>

namespace zelk {
namespace {

using namespace fixtures;

using TMessages = std::vector<std::pair<TProjectMsgFlags, std::string>>;

// A resource of three bytes: the BOOL "go" at bit 0 and the INT "level"
// (initial value 5) from byte 1, read by the local provider of the link.
class ReadCycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        TOnlSpec spec;
        spec.ResourceVariables =
            VarText({Var(ioAddrIn, "BOOL", "go", 1), Var(ioLocalStatic, "INT", "level", 2, "5")});
        Path = Fx.Write(spec);
        Open();
    }

    void Open() {
        Resource.reset();
        Resource = CreateResource<TTestResource>(Path);
        Resource->OnNewVisuDataAvail = [this](TResource* sender) {
            EXPECT_EQ(sender, Resource.get());
            ++Refreshes;
            if (OnRefresh) OnRefresh();
        };
        Resource->OnMessages = [this](TProjectMsgFlags kind, const std::string& text) {
            Messages.emplace_back(kind, text);
        };
    }

    TTestProvider& Link() { return *Resource->LocalProvider; }

    // One cycle in which the controller holds go and level.
    bool Cycle(bool go, std::int16_t level) {
        const auto l = static_cast<std::uint16_t>(level);
        Link().Hardware = {static_cast<std::uint8_t>(go ? 1 : 0),
                           static_cast<std::uint8_t>(l & 0xFF), static_cast<std::uint8_t>(l >> 8)};
        return Resource->ReadData();
    }

    std::int16_t ShownLevel() {
        return Resource->Instances.GetInstances(0)->GetVarByName("level")->GetINT();
    }

    TOnlFixture Fx;
    std::string Path;
    std::unique_ptr<TTestResource> Resource;
    int Refreshes = 0;
    std::function<void()> OnRefresh;
    TMessages Messages;
};

TEST_F(ReadCycleTest, LoggingAndLiveDisplayDecideWhatACycleKeeps) {
    // Idle: the cycle reads into the logging record only.
    EXPECT_TRUE(Cycle(true, 300));
    EXPECT_EQ(Resource->LoggingRecord.Data, (TData{1, 0x2C, 0x01}));
    EXPECT_EQ(ShownLevel(), 5);
    EXPECT_EQ(Resource->GetDataCount(), 0);
    EXPECT_EQ(Refreshes, 0);
    EXPECT_GT(Resource->GetLoggingTimeStamp(), 40000.0);

    // Live display shows the last cycle at once, and every cycle after it.
    Resource->SetVisuOnline(true);
    EXPECT_EQ(Refreshes, 1);
    EXPECT_EQ(ShownLevel(), 300);
    Cycle(false, 301);
    EXPECT_EQ(Refreshes, 2);
    EXPECT_EQ(ShownLevel(), 301);
    EXPECT_EQ(Resource->GetVisuTimeStamp(), Resource->GetLoggingTimeStamp());
    EXPECT_EQ(Resource->GetDataCount(), 0);

    // Logging appends every cycle with the next sequence number.
    Resource->SetLogging(true);
    for (std::int16_t level : {10, 11, 12}) Cycle(level % 2 == 0, level);
    EXPECT_EQ(Resource->GetDataCount(), 3);
    EXPECT_EQ(Resource->GetLoggingSequence(), 2);
    EXPECT_EQ(Resource->GetVisuSequence(), 2);

    // Stepping leaves live display; the record shown again or one past the
    // last changes nothing.
    Resource->SetVisuSequence(1);
    EXPECT_FALSE(Resource->VisuOnline());
    EXPECT_EQ(ShownLevel(), 11);
    EXPECT_EQ(Resource->GetOnlineSequenceNumber(), 1);
    const int refreshes = Refreshes;
    for (std::int32_t index : {1, 3, -1}) Resource->SetVisuSequence(index);
    EXPECT_EQ(Refreshes, refreshes);
    EXPECT_EQ(ShownLevel(), 11);

    // While reviewing, cycles are still logged but not shown.
    Cycle(true, 99);
    EXPECT_EQ(Resource->GetDataCount(), 4);
    EXPECT_EQ(ShownLevel(), 11);
    EXPECT_EQ(Refreshes, refreshes);
    EXPECT_TRUE(Messages.empty());
}

TEST_F(ReadCycleTest, ALinkDataErrorKeepsTheRecordsAndSwitchesLoggingAndDisplayOff) {
    Resource->SetLogging(true);
    Resource->SetVisuOnline(true);
    Cycle(true, 1);
    Cycle(true, 2);
    const TData logged = Resource->LoggingRecord.Data;
    const int refreshes = Refreshes;

    Link().Fail = TTestProvider::FailData;
    EXPECT_TRUE(Cycle(false, 0x7777));
    EXPECT_EQ(Messages,
              (TMessages{{flError, "area unreadable"}, {flInfo, "disabel hardwarelink"}}));
    EXPECT_FALSE(Resource->Logging());
    EXPECT_FALSE(Resource->VisuOnline());
    EXPECT_EQ(Resource->GetDataCount(), 2);
    // Nothing of the half-read cycle is kept or shown.
    EXPECT_EQ(Resource->LoggingRecord.Data, logged);
    EXPECT_EQ(ShownLevel(), 2);
    EXPECT_EQ(Refreshes, refreshes);

    Link().Fail = TTestProvider::FailNone;
    Cycle(true, 3);
    EXPECT_EQ(Resource->GetDataCount(), 2);
    EXPECT_EQ(ShownLevel(), 2);
}

TEST_F(ReadCycleTest, AnyOtherLinkErrorIsOneLineAndTheCycleKeepsNothing) {
    Resource->SetLogging(true);
    Resource->SetVisuOnline(true);
    Cycle(true, 1);
    const TDataContainer before = Resource->LoggingRecord;
    const int refreshes = Refreshes;

    Link().Fail = TTestProvider::FailLink;
    Cycle(false, 2);
    EXPECT_EQ(Messages, (TMessages{{flError, "link lost"}}));
    EXPECT_TRUE(Resource->Logging());
    EXPECT_TRUE(Resource->VisuOnline());
    EXPECT_EQ(Resource->GetDataCount(), 1);
    EXPECT_EQ(Resource->LoggingRecord.Data, before.Data);
    EXPECT_EQ(Resource->GetLoggingTimeStamp(), before.Header.TimeStamp);
    EXPECT_EQ(Refreshes, refreshes);

    // Other errors pass to the caller; the record stays as well.
    Link().Fail = TTestProvider::FailOther;
    EXPECT_THROW(Cycle(false, 3), Exception);
    EXPECT_EQ(Resource->LoggingRecord.Data, before.Data);
    EXPECT_EQ(Resource->GetDataCount(), 1);

    Link().Fail = TTestProvider::FailNone;
    Cycle(true, 4);
    EXPECT_EQ(Resource->GetDataCount(), 2);
    EXPECT_EQ(ShownLevel(), 4);
}

TEST_F(ReadCycleTest, SavingTheDisplayedRecordOnlyWhileNotLogging) {
    Resource->SetVisuOnline(true);
    Cycle(true, 7);
    Resource->SetLogging(true);
    const int refreshes = Refreshes;
    Resource->SaveVisuData();
    EXPECT_EQ(Resource->GetDataCount(), 0);
    EXPECT_EQ(Refreshes, refreshes + 1);

    Resource->SetLogging(false);
    Resource->SaveVisuData();
    EXPECT_EQ(Resource->GetDataCount(), 1);
    EXPECT_EQ(Refreshes, refreshes + 2);
    Open();
    EXPECT_EQ(ShownLevel(), 7);
}

TEST_F(ReadCycleTest, ACycleDuringTheRefreshOfAnotherIsNotRun) {
    Resource->SetVisuOnline(true);
    bool nested = true;
    OnRefresh = [&] { nested = Cycle(false, 2); };
    EXPECT_TRUE(Cycle(true, 1));
    EXPECT_FALSE(nested);
    EXPECT_EQ(Link().Reads, 1);
    EXPECT_EQ(ShownLevel(), 1);
    OnRefresh = nullptr;
    EXPECT_TRUE(Cycle(true, 3));
    EXPECT_EQ(ShownLevel(), 3);
}

TEST_F(ReadCycleTest, ARecordThatCannotBeReadIsReportedAndTheShownOneStays) {
    Resource->SetLogging(true);
    for (std::int16_t level : {1, 2, 3}) Cycle(true, level);
    Resource->SetVisuSequence(0);
    EXPECT_EQ(ShownLevel(), 1);
    // Record 1 claims two data bytes in a file of three-byte records.
    {
        const std::int64_t at = Resource->OnlineFile->RecordPos(1) + 273;
        std::fstream file(Path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(at);
        const std::int32_t two = 2;
        file.write(reinterpret_cast<const char*>(&two), 4);
    }
    const int refreshes = Refreshes;
    Resource->SetVisuSequence(1);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].first, flError);
    EXPECT_EQ(Messages[0].second.rfind("The recorded cycle 1 cannot be shown: ", 0), 0u)
        << Messages[0].second;
    EXPECT_EQ(Resource->GetVisuSequence(), 0);
    EXPECT_EQ(ShownLevel(), 1);
    EXPECT_EQ(Refreshes, refreshes);
    Resource->SetVisuSequence(2);
    EXPECT_EQ(ShownLevel(), 3);
}

TEST_F(ReadCycleTest, DeletingRecordsAndTheOtherRecordsOfTheFile) {
    Resource->SetLogging(true);
    for (std::int16_t level : {1, 2, 3, 4}) Cycle(true, level);
    Resource->DeleteLoggedData(1, 2);
    EXPECT_EQ(Resource->GetDataCount(), 2);
    Resource->SetVisuSequence(1);
    EXPECT_EQ(ShownLevel(), 4);

    TStringList hardware;
    Resource->ReadHardware(0, hardware);
    EXPECT_EQ(hardware.Text(), "Res\r\n");
    // New settings are taken at once: the link writes the initial values.
    hardware.Clear();
    hardware.Add("[Hardware]");
    hardware.Add("MPI=2");
    Resource->ChangeHardware(0, hardware);
    EXPECT_EQ(ShownLevel(), 5);
    TStringList read;
    Resource->ReadHardware(0, read);
    EXPECT_EQ(read, hardware);
}

TEST(ReadCycleTypes, TheTextsOfAFunctionBlockType) {
    TOnlFixture fx;
    TOnlSpec spec;
    spec.Blocks.push_back({200, "Valve", VarText({Var(ioIn, "BOOL", "x", 1)}), {{"V1", 10}}});
    auto r = CreateResource<TTestResource>(fx.Write(spec));
    TStringList graph, script, variables;
    r->ReadPrapType(200, graph, script, variables);
    EXPECT_EQ(graph.Text(), "graph of Valve\r\n");
    EXPECT_EQ(script.Text(), "script of Valve\r\n");
    EXPECT_EQ(variables[0], "variables count: 1");
    EXPECT_THROW(r->ReadPrapType(201, graph, script, variables), Exception);
}

// A file another live display has open for writing is opened for reading
// only: its records are shown, but nothing is written into it, and the
// refusals say why.
TEST_F(ReadCycleTest, AFileAnotherLiveDisplayWritesIsOpenedReadOnly) {
    EXPECT_FALSE(Resource->ReadOnly());
    ASSERT_TRUE(Resource->Claim->Held());
    auto second = CreateResource<TTestResource>(Path);
    TMessages messages;
    second->OnMessages = [&](TProjectMsgFlags kind, const std::string& text) {
        messages.emplace_back(kind, text);
    };
    ASSERT_TRUE(second->ReadOnly());
    const std::string refusal = second->ReadOnlyText();
    EXPECT_NE(refusal.find(Path), std::string::npos) << refusal;
    second->SetLogging(true);
    EXPECT_FALSE(second->Logging());
    EXPECT_EQ(messages, (TMessages{{flError, refusal}}));
    const struct {
        const char* What;
        std::function<void()> Write;
    } writes[] = {
        {"saving the shown record", [&] { second->SaveVisuData(); }},
        {"deleting records", [&] { second->DeleteLoggedData(0, 0); }},
        {"the hardware settings", [&] { second->ChangeHardware(0, TStringList{"[Hardware]"}); }},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.What);
        try {
            w.Write();
            ADD_FAILURE() << "written";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), refusal);
        }
    }
    // The first one logs; the second one sees the records.
    Resource->SetLogging(true);
    ASSERT_TRUE(Cycle(true, 7));
    ASSERT_TRUE(Cycle(false, 8));
    EXPECT_EQ(second->GetDataCount(), 2);
    second->SetVisuSequence(1);
    EXPECT_EQ(second->Instances.GetInstances(0)->GetVarByName("level")->GetINT(), 8);
    // Once the first one closed it, the file opens for writing again.
    Resource.reset();
    second.reset();
    Open();
    EXPECT_FALSE(Resource->ReadOnly());
}

}  // namespace
}  // namespace zelk
