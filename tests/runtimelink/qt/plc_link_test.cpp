// The PC resource on real UDP (127.0.0.1, a free port): datagrams as the
// generated controller code writes them, built and run by the tests'
// controller machines, read back through the online variables; logging and
// stepping through the records; datagrams and ports that are refused.

#include "runtimelink/qt/plc_link.h"

#include "projectdb/temp_folder.h"
#include "runtimelink/cpp_datagrams.h"
#include "runtimelink/cpp_resource.h"
#include "runtimelink/online_fixture.h"
#include "runtimelink/qt/listening_resource.h"
#include "runtimelink/qt/writer_streams.h"
#include "shared/global_settings.h"
#include "shared/qt/qt_test_environment.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/tools.h"
#include "onlinefile/onl_reader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QSignalSpy>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zelk {
namespace {

using namespace fixtures;

// --- Datagrams of built resources ---------------------------------------------------

// A value the machine gives a variable, and what the online variable shows.
struct TGiven {
    // The instance's MemberName, by which InstanceNamed finds it again in the listening resource;
    // that one is another object than the model the values were given through.
    std::string Instance;
    std::string Variable;
    // The raw number that goes into the machine, for a dtTON variable the coded S5TIME word and
    // not its milliseconds.
    std::int64_t Value;
    // The exact text GetValue has to return once the datagram has been read.
    std::string Shown;
};

// Lower-case digits without prefix or leading zeros, as the online variable shows a BYTE: 0x1A
// gives "1a".
std::string Hex(std::int64_t v) {
    char text[32];
    std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(v));
    return text;
}

// A value for every variable of an instance that the resource places,
// seed telling instances apart; give(variable, value) hands it to the
// machine.
template <class Give>
void GiveValues(const TInstance& instance, int seed, Give give, std::vector<TGiven>& given) {
    // Position i and seed both go into each value, so that a variable read from a neighbour's
    // offset or from another instance's block mostly shows a wrong text.
    for (std::int32_t i = 0; i < instance.Count(); ++i) {
        const TOnlineVariable& v = *instance.GetOnlineVariable(i);
        // A variable without a place in the stream could not be read back, so it gets no value and
        // no expectation.
        if (!v.IsPlaced()) continue;
        std::int64_t value = 0;
        std::string shown;
        switch (v.DataType) {
        case dtBOOL:
            value = (i + seed) % 2;
            shown = value ? "True" : "False";
            break;
        case dtBYTE:
            value = 0x10 + i + seed;
            shown = Hex(value);
            break;
        case dtINT:
            // The seed fills the high byte and the position the low one, so swapped bytes show:
            // seed 1 and i 3 give 0x0203, shown as "515". This holds while i stays below 256.
            value = 0x0100 * (seed + 1) + i;
            shown = std::to_string(value);
            break;
        case dtDINT:
            value = 0x01000000LL * (seed + 1) + i;
            shown = std::to_string(value);
            break;
        case dtTIME:
            value = 1000 * (seed + 1) + i;
            shown = TIME2IECstring(value, false);
            break;
        case dtTON:  // an S5TIME of time base 100 ms
            // The three digits are BCD: seed + 1 is the tens and i % 10 the units. Seed 1 and i 13
            // give 0x1023, that is 23 steps of 100 ms, and the next line expects the text of 2300
            // ms. Seed must stay below 9, or the tens are no decimal digit.
            value = 0x1000 | (seed + 1) << 4 | i % 10;
            shown = TIME2IECstring(100 * ((seed + 1) * 10 + i % 10), false);
            break;
        default:
            // A type without a case fails the test but does not end it: the variable is skipped,
            // and the others are still given and compared.
            ADD_FAILURE() << "no value for " << v.Name << " of " << strDataType[v.DataType];
            continue;
        }
        give(v, value);
        given.push_back({instance.MemberName, v.Name, value, shown});
    }
}

TEST(PlcLinkTest, DatagramsOfEveryWriterFormReadBackThroughTheVariables) {
    // Declared before the forms because their files lie in this folder and are opened further
    // down.
    test::TTempFolder folder;
    std::vector<std::pair<std::string, TWriterStream>> forms;
    forms.emplace_back("STEP 7, code 21", Step7Stream(folder, false));
    forms.emplace_back("STEP 7, code 22", Step7Stream(folder, true));
    forms.emplace_back("Structured Text", PhoenixStream(folder));
    for (auto& [name, form] : forms) {
        SCOPED_TRACE(name);
        std::vector<TGiven> given;
        // Runs the generated code of one cycle; on the way the callback notes in given what each
        // instance was handed, so datagram and expectations come from the same values.
        const std::vector<std::uint8_t> datagram =
            form.Cycle([&given](const TInstance& instance, int seed, const auto& give) {
                GiveValues(instance, seed, give, given);
            });
        // Each builder resets the global settings, so after the three builds those of the last
        // form are in force. This form's own must be back before the resource opens its file.
        StreamSettings(form);
        // Without this, a form that placed no variable would pass, as the loop below would compare
        // nothing.
        ASSERT_FALSE(given.empty());
        TListeningResource listening(form.File);
        TCppResource& r = *listening.Resource;
        r.SetVisuOnline(true);
        ASSERT_TRUE(listening.Send(datagram));
        EXPECT_TRUE(listening.Messages.empty()) << testing::PrintToString(listening.Messages);
        // One refresh comes before the datagram and one from it.
        EXPECT_EQ(listening.Refreshes, 2);
        // The six address bytes go before any offset is taken.
        EXPECT_EQ(r.PlcLink->Data.size(), datagram.size() - form.Prefix);
        for (const TGiven& g : given) {
            TOnlineVariable* v = InstanceNamed(r, g.Instance).GetVarByName(g.Variable);
            ASSERT_NE(v, nullptr) << g.Instance << "." << g.Variable;
            EXPECT_EQ(v->GetValue(), g.Shown) << g.Instance << "." << g.Variable;
        }
    }
    Globals().Reset();
}

// --- Logging, records and refused input ---------------------------------------------

std::string Hex2(std::int16_t level) {
    char text[8];
    // Low byte first, as the record holds it: 100 gives "6400". The masks keep each byte at two
    // digits, also for a negative level, which would otherwise be sign-extended.
    std::snprintf(text, sizeof text, "%02x%02x", level & 0xFF, level >> 8 & 0xFF);
    return text;
}

TEST(PlcLinkTest, CyclesLoggedStepsThroughThemAndAReopenedFileKeepsThem) {
    TOnlFixture fx;
    TOnlSpec spec = CppSpec();
    // The initial value "9" of rm differs from the 77 that the datagrams carry, so the two cannot
    // be mistaken for each other.
    spec.ResourceVariables = VarText({Var(ioLocalStatic, "BYTE", "rm", 1, "9"),
                                      Var(ioAddrIn, "BOOL", "go", 2, "", "I0.0"),
                                      Var(ioAddrOut, "INT", "level", 3, "", "QW0")});
    const std::string file = fx.Write(spec);
    {
        // The inner block ends this resource before the file is read by RunOnlReader and opened
        // again.
        TListeningResource listening(file);
        TCppResource& r = *listening.Resource;
        TInstance& res = *r.Instances.GetInstances(0);
        EXPECT_EQ(res.GetVarByName("rm")->GetValue(), "9");
        r.SetLogging(true);
        r.SetVisuOnline(true);
        // Levels 100 to 104 become records 0 to 4, with go true for the even ones.
        for (std::int16_t level = 100; level < 105; ++level)
            ASSERT_TRUE(listening.Send(CppDatagram(level % 2 == 0, level)));
        EXPECT_EQ(r.GetDataCount(), 5);
        EXPECT_EQ(listening.Refreshes, 6);
        EXPECT_EQ(res.GetVarByName("level")->GetValue(), "104");

        // Sequences count from 0, so 2 is the third record, with level 102 and go true. Choosing a
        // record also ends the online display.
        r.SetVisuSequence(2);
        EXPECT_EQ(listening.Refreshes, 7);
        EXPECT_FALSE(r.VisuOnline());
        EXPECT_EQ(res.GetVarByName("level")->GetValue(), "102");
        EXPECT_EQ(res.GetVarByName("go")->GetValue(), "True");
        // Choosing the record already shown causes no further refresh.
        r.SetVisuSequence(2);
        EXPECT_EQ(listening.Refreshes, 7);
        EXPECT_TRUE(listening.Messages.empty()) << testing::PrintToString(listening.Messages);
    }
    // Five records of the resource's 44 bytes, read by the file's reader.
    std::vector<std::string> records;
    for (const std::string& line : RunOnlReader(file))
        if (line.rfind("record ", 0) == 0) records.push_back(line);
    // An ASSERT, because the loop below indexes five records.
    ASSERT_EQ(records.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NE(records[i].find(Format("seq=%d size=321 length=44 data=", i)), std::string::npos)
            << records[i];
        // go, level: the first three data bytes.
        EXPECT_NE(records[i].find("data=0" + std::to_string(i % 2 == 0 ? 1 : 0) +
                                  Hex2(static_cast<std::int16_t>(100 + i)) + "77"),
                  std::string::npos)
            << records[i];
    }

    // Reopened, the file shows its first record and no initial value.
    TListeningResource reopened(file);
    EXPECT_EQ(reopened.Resource->GetDataCount(), 5);
    TInstance& res = *reopened.Resource->Instances.GetInstances(0);
    EXPECT_EQ(res.GetVarByName("rm")->GetValue(), "77");
    EXPECT_EQ(res.GetVarByName("level")->GetValue(), "100");
}

TEST(PlcLinkTest, RefusedDatagramsAreOneErrorLineAndLeaveNoRecord) {
    TOnlFixture fx;
    const std::string file = fx.Write(CppSpec());
    TListeningResource listening(file);
    TCppResource& r = *listening.Resource;
    // Logging is on so that an accepted datagram would leave a record; otherwise the count of 0
    // below would prove nothing.
    r.SetLogging(true);
    r.SetVisuOnline(true);
    // Taken after going online, so that only refreshes caused by the datagrams count against it.
    const int refreshes = listening.Refreshes;
    const struct {
        const char* What;
        // The largest case has 65507 bytes, the most UDP over IPv4 can carry: 65535 less 20 bytes
        // of IP header and 8 of UDP header.
        std::vector<std::uint8_t> Datagram;
        // Error lines expected; the empty datagram is passed over without one.
        std::size_t Lines;
    } cases[] = {
        {"empty", {}, 0},
        {"three bytes", {1, 2, 3}, 1},
        {"a length beyond the end", Words(4, {10, 10, 10, 60}, 64), 1},
        {"a negative length", Words(4, {10, -10, 10, 34}, 64), 1},
        {"64 KiB of 0xFF", std::vector<std::uint8_t>(65507, 0xFF), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        listening.Messages.clear();
        // True only says that the socket signalled the arrival; whether the content was refused is
        // seen from the checks that follow.
        ASSERT_TRUE(listening.Send(c.Datagram));
        ASSERT_EQ(listening.Messages.size(), c.Lines) << testing::PrintToString(listening.Messages);
        if (c.Lines > 0) EXPECT_EQ(listening.Messages[0].first, flError);
        EXPECT_EQ(r.GetDataCount(), 0);
        EXPECT_EQ(listening.Refreshes, refreshes);
        // A refused datagram ends neither the logging nor the connection.
        EXPECT_TRUE(r.Logging());
        EXPECT_TRUE(r.GetConnectionActive());
    }
    // The next good one reads.
    listening.Messages.clear();
    ASSERT_TRUE(listening.Send(CppDatagram(true, 7)));
    EXPECT_TRUE(listening.Messages.empty());
    // The first record at all, so none of the refused datagrams was counted.
    EXPECT_EQ(r.GetDataCount(), 1);
    EXPECT_EQ(r.Instances.GetInstances(0)->GetVarByName("level")->GetValue(), "7");
}

TEST(PlcLinkTest, APortInUseOrNoPortGivesAnErrorLineAndNoConnection) {
    TOnlFixture fx;
    const std::string file = fx.Write(CppSpec());
    TListeningResource first(file);
    // The first resource must hold its port, or the case of the port in use would not be tested.
    ASSERT_TRUE(first.Resource->GetConnectionActive());
    auto second = CreateResource<TCppResource>(file, PlcLinkFactory());
    TMessages messages;
    second->OnMessages = [&](TProjectMsgFlags kind, const std::string& text) {
        messages.emplace_back(kind, text);
    };
    const std::string port = std::to_string(first.Port);
    const struct {
        std::string Port;
        std::string Address;
        // Only the beginning of the message: for the port in use, the system's own reason follows
        // the colon.
        std::string Error;
    } cases[] = {
        {port, "127.0.0.1", "Cannot listen for the online data on 127.0.0.1, port " + port + ": "},
        {"0", "127.0.0.1", "The port \"0\" of the online data is no number from 1 to 65535."},
        {"70000", "", "The port \"70000\" of the online data is no number from 1 to 65535."},
        {"x", "", "The port \"x\" of the online data is no number from 1 to 65535."},
        {port, "localhost",
         "Cannot listen for the online data on localhost, port " + port +
             ": \"localhost\" is no IP address."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Port + " " + c.Address);
        messages.clear();
        EXPECT_FALSE(second->Connect(c.Port, c.Address));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].first, flError);
        // rfind with position 0 matches at the start only, so this compares a prefix.
        EXPECT_EQ(messages[0].second.rfind(c.Error, 0), 0u) << messages[0].second;
        EXPECT_FALSE(second->GetConnectionActive());
    }
    // The first still reads.
    EXPECT_TRUE(first.Send(CppDatagram(true, 5)));
    // Byte 0 is go and byte 1 the low byte of level. The record is checked because this resource
    // was never set online.
    EXPECT_EQ(first.Resource->LoggingRecord.Data[1], 5);
}

TEST(PlcLinkTest, ADatagramArrivingDuringARefreshRunsNoNestedCycle) {
    TOnlFixture fx;
    const std::string file = fx.Write(CppSpec());
    TListeningResource listening(file);
    TCppResource& r = *listening.Resource;
    // Goes online before the handler is replaced, so that cycles counts only the refreshes that
    // datagrams cause.
    r.SetVisuOnline(true);
    int depth = 0;
    int deepest = 0;
    int cycles = 0;
    r.OnNewVisuDataAvail = [&](TResource*) {
        ++depth;
        deepest = std::max(deepest, depth);
        // Only the first cycle sends; otherwise each refresh would bring on another datagram.
        if (++cycles == 1) {
            // A modal box's event loop while the second datagram arrives.
            SendTo(listening.Port, CppDatagram(false, 2));
            QElapsedTimer waited;
            waited.start();
            // Waits until the second datagram lies unread at the socket, or gives up after WaitMs,
            // handling events meanwhile as a modal box would.
            while (!listening.Socket()->hasPendingDatagrams() && waited.elapsed() < WaitMs)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            // One more pass with the datagram already there, the moment at which a nested cycle
            // would raise depth to 2.
            QCoreApplication::processEvents();
        }
        --depth;
    };
    ASSERT_TRUE(listening.Send(CppDatagram(true, 1)));
    EXPECT_EQ(deepest, 1);
    // The second one was read after the first cycle had ended.
    EXPECT_EQ(cycles, 2);
    // Level 2 comes from the second datagram, so it was delayed and not dropped.
    EXPECT_EQ(r.Instances.GetInstances(0)->GetVarByName("level")->GetValue(), "2");
}

}  // namespace
}  // namespace zelk
