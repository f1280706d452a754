// The runtime the generated C and C++ code links with: its standard function
// blocks behave as IEC 61131-3 describes them, checked by a C program of its
// own; the C++ process image is indexed by element and follows its script;
// the sender of the online presentation stream delivers what it is given
// and never stops the program.

#include "translator/targets/c_cpp/c_compile.h"
#include "translator/targets/c_cpp/udp_receiver.h"
#include "shared/format.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

using zelk::TStringList;
using namespace zelk::fixtures;

TEST(CRuntime, StandardBlocksFollowTheirDescription) {
    TTempFolder folder;
    const std::string check = std::string(ZELK_TEST_DATA_DIR) + "/runtime/std_fb_check.c";
    const std::string program = folder.File("std_fb_check");
    const TRunResult link = LinkC({check}, program);
    ASSERT_EQ(link.Status, 0) << link.Output;
    EXPECT_EQ(link.Output, ""); // not even a warning
    const TRunResult run = RunCommand(Quoted(program));
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Output, "");
}

TEST(CppRuntime, TheImageIsIndexedByElementAndFollowsItsScript) {
    TTempFolder folder;
    const std::string check = std::string(ZELK_TEST_DATA_DIR) + "/runtime/ioplc_check.cpp";
    const std::string program = folder.File("ioplc_check");
    const TRunResult link = LinkCpp({check}, program);
    ASSERT_EQ(link.Status, 0) << link.Output;
    EXPECT_EQ(link.Output, "");
    TStringList{"print QW6 QD8 Q1.2", "at 0 IW4=7 IB5=3 I0.3=1", "at 1 IW4=9",
                "at 2 I0.3=0"}
        .SaveToFile(folder.File("script"));
    const TRunResult run =
        RunCommand("IOPLC_SCRIPT=" + Quoted(folder.File("script")) + " " + Quoted(program));
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Output, "cycle 0: QW6=8 QD8=6 Q1.2=1\n"
                          "cycle 1: QW6=10 QD8=6 Q1.2=0\n"
                          "cycle 2: QW6=10 QD8=6 Q1.2=0\n");
}

// The cycles keep their pace: a cycle starts the cycle time after the one
// before (10 ms, or IOPLC_CYCLE_MS); a cycle time that is none is told once
// and the 10 ms kept. The check's three cycles take at least two paces.
TEST(CppRuntime, TheCyclesKeepTheirPace) {
    TTempFolder folder;
    const std::string check = std::string(ZELK_TEST_DATA_DIR) + "/runtime/ioplc_check.cpp";
    const std::string program = folder.File("ioplc_check");
    ASSERT_EQ(LinkCpp({check}, program).Status, 0);
    static constexpr char refused[] =
        "ioplc: IOPLC_CYCLE_MS \"%s\" is no number of milliseconds from 0 "
        "to 60000; a cycle starts every 10 ms\n";
    const struct {
        const char* Setting;  // null: not set
        int AtLeastMs;
        bool Told;
    } cases[] = {
        {nullptr, 20, false}, {"150", 300, false}, {"0", 0, false},
        {"60001", 20, true},  {"-5", 20, true},    {"12x", 20, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Setting ? c.Setting : "not set");
        const std::string command =
            (c.Setting ? "IOPLC_CYCLE_MS=" + Quoted(c.Setting) + " " : std::string("env -u IOPLC_CYCLE_MS ")) +
            Quoted(program);
        const auto start = std::chrono::steady_clock::now();
        const TRunResult run = RunCommand(command);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count();
        EXPECT_EQ(run.Status, 0);
        EXPECT_EQ(run.Output, c.Told ? zelk::Format(refused, c.Setting) : std::string());
        EXPECT_GE(ms, c.AtLeastMs);
    }
}

// The sender of the online presentation stream: each call one datagram, its
// values little-endian, to the address of the code or of IOPLC_ONLPRES.
TEST(CRuntime, TheStreamGoesAsOneDatagramPerSendToTheAddressGiven) {
    TTempFolder folder;
    const std::string check = std::string(ZELK_TEST_DATA_DIR) + "/runtime/ioplc_stream_check.c";
    const std::string program = folder.File("ioplc_stream_check");
    const TRunResult link = LinkC({check}, program);
    ASSERT_EQ(link.Status, 0) << link.Output;
    EXPECT_EQ(link.Output, "");
    const std::vector<std::uint8_t> expected = {0, 0, 0, 0, 4, 3, 2, 1, 0, 0, 0xC0, 0x3F};

    TUdpReceiver receiver;
    ASSERT_NE(receiver.Port, 0);
    const std::string port = std::to_string(receiver.Port);
    const struct {
        const char* Name;
        std::string Command;
    } runs[] = {
        {"the code's address", Quoted(program) + " 127.0.0.1 " + port + " 3"},
        // The code's port 1 is nobody's: the variable's address wins.
        {"IOPLC_ONLPRES", "IOPLC_ONLPRES=127.0.0.1:" + port + " " + Quoted(program) +
                              " 127.0.0.1 1 3"},
    };
    for (const auto& run : runs) {
        const TRunResult sent = RunCommand(run.Command);
        EXPECT_EQ(sent.Status, 0) << run.Name;
        EXPECT_EQ(sent.Output, "not sent: 0\n") << run.Name;
        for (std::uint8_t i = 0; i < 3; ++i) {
            std::vector<std::uint8_t> datagram = expected;
            datagram[0] = i;
            EXPECT_EQ(receiver.Receive(), datagram) << run.Name << ", datagram " << int(i);
        }
    }
    EXPECT_TRUE(receiver.Receive(50).empty());
}

// Nothing the sender meets ends the program or holds it up: without a
// receiver, to an unreachable host, without an address; an address it
// cannot take is told once, and every datagram not sent is counted.
TEST(CRuntime, ASendThatCannotGoIsCountedAndTheProgramGoesOn) {
    TTempFolder folder;
    const std::string check = std::string(ZELK_TEST_DATA_DIR) + "/runtime/ioplc_stream_check.c";
    const std::string program = folder.File("ioplc_stream_check");
    ASSERT_EQ(LinkC({check}, program).Status, 0);
    const struct {
        const char* Environment;
        const char* Address;
        const char* Told;  // the message on standard error, empty for none
        bool Counted;
    } cases[] = {
        {"", "192.0.2.1 9", "", false},  // a test network address: no host answers
        {"", "127.0.0.1 0", "ioplc: the online presentation address \"127.0.0.1\" port 0", true},
        {"", "300.1.2.3 4951", "ioplc: the online presentation address \"300.1.2.3\"", true},
        {"IOPLC_ONLPRES=localhost ", "127.0.0.1 4951", "ioplc: IOPLC_ONLPRES \"localhost\"", true},
        {"IOPLC_ONLPRES=127.0.0.1: ", "127.0.0.1 4951", "ioplc: IOPLC_ONLPRES \"127.0.0.1:\"",
         true},
        {"IOPLC_ONLPRES=127.0.0.1:70000 ", "127.0.0.1 4951", "ioplc: IOPLC_ONLPRES", true},
        {"IOPLC_ONLPRES=1.2.3:80 ", "127.0.0.1 4951", "ioplc: IOPLC_ONLPRES \"1.2.3:80\"", true},
    };
    for (const auto& c : cases) {
        const std::string command =
            std::string(c.Environment) + Quoted(program) + " " + c.Address + " 50";
        const TRunResult run = RunCommand(command);
        EXPECT_EQ(run.Status, 0) << command;
        const std::string told = c.Told;
        if (told.empty()) {
            // Sent, or refused by the network at once and counted.
            EXPECT_EQ(run.Output.rfind("not sent: ", 0), 0u) << command << "\n" << run.Output;
        } else {
            EXPECT_EQ(run.Output.rfind(told, 0), 0u) << command << "\n" << run.Output;
            EXPECT_EQ(run.Output.find("ioplc:", 1), std::string::npos) << "told once: " << command;
        }
        if (c.Counted) {
            EXPECT_NE(run.Output.find("not sent: 50\n"), std::string::npos) << command;
        }
    }
    // Without a receiver the datagrams leave all the same.
    int port = 0;
    {
        const TUdpReceiver gone;
        port = gone.Port;
    }
    const TRunResult unread =
        RunCommand(Quoted(program) + " 127.0.0.1 " + std::to_string(port) + " 50");
    EXPECT_EQ(unread.Status, 0);
    EXPECT_EQ(unread.Output, "not sent: 0\n");
}
