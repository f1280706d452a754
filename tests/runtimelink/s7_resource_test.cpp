// The S7 resource over the simulated controller: the packing of a
// function block's data block and the places of address variables, the
// refused peripheral addresses and missing data blocks, the station from
// the hardware settings, big-endian words, the read cycle on the timer
// and its end on a link error.

#include "runtimelink/s7_resource.h"

#include "runtimelink/online_fixture.h"
#include "runtimelink/simulated_s7.h"
#include "shared/exception.h"
#include "shared/interaction/scripted_user_interaction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zelk {
namespace {

using namespace fixtures;
using TMessages = std::vector<std::pair<TProjectMsgFlags, std::string>>;

TEST(S5TimeToMs, TheThousandsDigitIsTheTimeBase) {
    // The lower three digits are multiplied by the base: 0 means 10 ms, 1 means 100 ms, 2 means 1
    // s, 3 means 10 s. So 2127 is 127 * 1000 and 1999 is 999 * 100. A thousands digit of 4 names
    // no base, and 4123 yields its lower digits unscaled.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {2127, 127000}, {50, 500}, {1999, 99900}, {3005, 50000}, {4123, 123}, {0, 0}};
    for (const auto& [value, ms] : cases) EXPECT_EQ(S5TimeToMs(value), ms) << value;
}

// Builds an instance without a resource or a file. The variable lines are read in the constructor,
// so a refused address throws from here. The 5 becomes the instance's data block number.
std::unique_ptr<TS7Instance> S7Instance(const std::vector<std::string>& vars,
                                        TMemberType memberType = etTypePrapFB) {
    TStringList lines;
    TStringList text;
    // The count line is derived from the vector, so a case can list its variables without keeping
    // a number in step.
    text.Add(Format("variables count: %u", static_cast<unsigned>(vars.size())));
    for (const std::string& v : vars) text.Add(v);
    lines.SetText(text.Text());
    return std::make_unique<TS7Instance>("I", cntFBInstance, 1, 2, TStringList(), lines, 5,
                                         memberType);
}

// Collects the hardware places in list order, so that a whole layout can be compared at once.
std::vector<std::int32_t> StartBits(const TInstance& instance) {
    std::vector<std::int32_t> places;
    for (std::int32_t i = 0; i < instance.Count(); ++i)
        places.push_back(instance.GetOnlineVariable(i)->HWStartBit());
    return places;
}

TEST(S7Layout, AFunctionBlockPacksItsDataBlockInDeclarationOrder) {
    const struct {
        const char* What;
        std::vector<std::string> Vars;
        std::vector<std::int32_t> StartBits;
        std::int32_t Size;
    } cases[] = {
        {"bits packed, a byte on a byte, an INT on a word",
         {Var(ioIn, "BOOL", "a", 1), Var(ioIn, "BOOL", "b", 2), Var(ioIn, "BYTE", "c", 3),
          Var(ioIn, "INT", "d", 4)},
         {0, 1, 8, 16},
         32},
        {"another storage starts on a word",
         {Var(ioIn, "BOOL", "a", 1), Var(ioOut, "BOOL", "b", 2)},
         {0, 16},
         32},
        {"bits after a byte of the same storage",
         {Var(ioIn, "BYTE", "a", 1), Var(ioIn, "BOOL", "b", 2), Var(ioIn, "BOOL", "c", 3)},
         {0, 8, 9},
         16},
        {"bits after a word start on a word",
         {Var(ioIn, "INT", "a", 1), Var(ioIn, "BOOL", "b", 2)},
         {0, 16},
         32},
        {"TIME, DINT and TON on words",
         {Var(ioIn, "BOOL", "a", 1), Var(ioIn, "TIME", "t", 2), Var(ioLocalStatic, "DINT", "d", 3),
          Var(ioLocalStatic, "TON", "x", 4)},
         {0, 16, 48, 80},
         96},
        {"REAL, LREAL, WORD and CTUD",
         {Var(ioIn, "REAL", "r", 1), Var(ioOut, "LREAL", "l", 2), Var(ioInAndOut, "WORD", "w", 3),
          Var(ioLocalStatic, "CTUD", "c", 4)},
         {0, 32, 96, 112},
         128},
        {"nothing", {}, {}, 0},
    };
    // The layout needs neither a resource nor a connection, so both pointers are null. One
    // provider serves every case, and each layout must begin at bit 0 again, regardless of the
    // instance before it.
    TS7Provider provider(provLocal, nullptr, 5, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        auto instance = S7Instance(c.Vars);
        provider.LayoutByOrder(*instance);
        // The places follow from three rules: types of 16 bits and more start on a word, a BYTE on
        // a byte, and a change of storage on a word. In the TIME case the BOOL takes bit 0, t
        // moves up to 16 and ends at 48, d ends at 80, and the TON adds 16 bits.
        EXPECT_EQ(StartBits(*instance), c.StartBits);
        // The size is rounded up to whole words: two bits after a byte end at bit 10 and give 16,
        // while one bit after a word ends at 17 and gives 32.
        EXPECT_EQ(instance->SizeInBit, c.Size);
        EXPECT_EQ(instance->Alignment, 16);
    }
    // A type without a known size stops the layout instead of being given a guessed place, since
    // every later variable would shift with it.
    auto text = S7Instance({Var(ioIn, "BOOL", "a", 1), Var(ioIn, "STRING", "s", 2)});
    try {
        provider.LayoutByOrder(*text);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Cannot get Size of DataType, since not in ZeLk implemented. STRING");
    }
}

TEST(S7Layout, AddressVariablesLieAtTheirAddresses) {
    const struct {
        TStorageType Storage;
        const char* Type;
        const char* Address;
        std::int32_t Place;
        std::int32_t Size;
    } cases[] = {
        {ioAddrMem, "INT", "MW 12", 96, 16},  {ioAddrMem, "TON", "T 5", 80, 16},
        {ioAddrIn, "BOOL", "E 1.3", 11, 1},   {ioAddrOut, "BOOL", "a2.0", 16, 1},
        {ioAddrMem, "CTUD", "Z 3", 48, 16},   {ioAddrMem, "TIME", "MD 4", 32, 32},
        {ioAddrIn, "BYTE", " EB 7 ", 56, 8},  {ioAddrMem, "INT", "DB", 0, 0},
    };
    // Byte addresses are multiplied by 8 and a bit number is added: MW 12 gives 96 and E 1.3 gives
    // 8 + 3 = 11. Timers and counters are numbered in words, so T 5 gives 5 * 16 = 80 and Z 3
    // gives 48. Letter case and spaces do not matter.
    TS7Provider provider(provLocal, nullptr, 5, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Address);
        auto instance = S7Instance({Var(c.Storage, c.Type, "v", 1, "", c.Address)}, etTypeProgram);
        provider.LayoutByAddress(*instance);
        const TOnlineVariable& v = *instance->GetOnlineVariable(0);
        // An address without a number, such as DB, leaves the variable with size 0, and then its
        // start bit is not compared.
        if (c.Size > 0) {
            EXPECT_EQ(v.HWStartBit(), c.Place);
        }
        EXPECT_EQ(v.GetSizeInBit(), c.Size);
        EXPECT_EQ(instance->SizeInBit, 0);  // the instance's size stays
    }
    // Refused are an empty address, a bit number above 7, a comma instead of the point, and a byte
    // number too large for 32 bits. The message repeats the address as it was written.
    const std::pair<const char*, const char*> refused[] = {
        {"", "In Variable: v no Address given"},
        {"E 1.9", "In Variable: v the address \"E 1.9\" is no address of the controller"},
        {"M 1,5", "In Variable: v the address \"M 1,5\" is no address of the controller"},
        {"E 99999999999.0",
         "In Variable: v the address \"E 99999999999.0\" is no address of the controller"},
    };
    for (const auto& [address, text] : refused) {
        auto instance = S7Instance({Var(ioAddrIn, "BOOL", "v", 1, "", address)}, etTypeProgram);
        try {
            provider.LayoutByAddress(*instance);
            ADD_FAILURE() << address;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), text);
        }
    }
}

TEST(S7Instance, PeripheralAddressesAreRefusedInAnyCase) {
    TScriptedUserInteraction ui;
    // The letter case varies, and both the box and the exception must show the address exactly as
    // given rather than in a normalised form.
    for (const char* address : {"PEW 256", "pew 256", "PeB 3"}) {
        try {
            S7Instance({Var(ioIn, "BOOL", "a", 1), Var(ioAddrIn, "INT", "p", 2, "", address)});
            ADD_FAILURE() << address;
        } catch (const EHWLink& e) {
            EXPECT_EQ(e.Message(),
                      Format("The Address \"%s\" not supported in Siemens Prodave", address));
        }
        // The list of boxes grows with each address, so the last entry belongs to the current one.
        // The assertion stops the test before back() is called on an empty list.
        ASSERT_FALSE(ui.Shown().empty());
        const TShownMessage& box = ui.Shown().back();
        EXPECT_EQ(box.Text, Format("Sorry using \"Prodave\" with the MPI-Interface for the "
                                   "\"Vantor\",\n\rtherefore the access on\"%s\" is impossible.",
                                   address));
        EXPECT_EQ(box.Kind, mtError);
        EXPECT_EQ(box.Buttons, (TMsgDlgButtons{mbOK, mbHelp}));
    }
    // Edge detectors are not carried.
    auto instance = S7Instance({Var(ioIn, "BOOL", "a", 1)});
    // The return value is 0 and the count stays at 1: the detector is passed over without an error
    // and takes no place in the data block.
    EXPECT_EQ(instance->AddMsr("e", "", "", "", "", ioLocalStatic, dtR_Trig, "R_TRIG", 9,
                               etNotSpecified),
              0);
    EXPECT_EQ(instance->Count(), 1);
    EXPECT_EQ(instance->DBNumber, 5);
}

// --- The resource --------------------------------------------------------------------

class S7ResourceTest : public ::testing::Test {
protected:
    // Writes the file and opens it over the simulated controller, or with an empty factory to
    // stand for a missing library. The message handler is attached only after creation, so a
    // failure while opening arrives as an exception or a box, never in Messages.
    void Open(const TOnlSpec& spec, bool withLibrary = true) {
        // The new resource is created before the old one is released; a test that opens a second
        // time therefore resets Resource first.
        Resource = CreateResource<TS7Resource>(
            Fx.Write(spec), withLibrary ? SimulatedS7(Plc) : TS7BackendFactory());
        Resource->OnMessages = [this](TProjectMsgFlags kind, const std::string& text) {
            Messages.emplace_back(kind, text);
        };
    }
    // Finds an instance by its member name, so the tests do not depend on the order in the file.
    // An unknown name throws with that name.
    TInstance& Instance(const char* name) {
        for (std::int32_t i = 0; i < Resource->Instances.Count(); ++i)
            if (Resource->Instances.GetInstances(i)->MemberName == name)
                return *Resource->Instances.GetInstances(i);
        throw Exception(name);
    }
    std::int32_t Level() { return Instance("V1").GetVarByName("level")->GetINT(); }

    TOnlFixture Fx;
    // The state is shared with the simulated library, so a test can change data blocks and results
    // between two cycles and read the recorded calls. In block 5 byte 0 holds the BOOL and bytes 2
    // and 3 the INT, as the layout puts the INT on a word; block 6 is a single INT.
    std::shared_ptr<TSimulatedS7State> Plc = [] {
        auto plc = std::make_shared<TSimulatedS7State>();
        plc->DataBlocks[5] = {0x01, 0x00, 0x01, 0x02};
        plc->DataBlocks[6] = {0x00, 0x2A};
        return plc;
    }();
    std::unique_ptr<TS7Resource> Resource;
    TMessages Messages;
};

TEST_F(S7ResourceTest, EachInstanceReadsItsDataBlockWithBigEndianWords) {
    Open(S7Spec());
    // Each data block number has a provider of its own, which is the one in the local slot of its
    // instance. A number that no instance uses gives null.
    EXPECT_EQ(Resource->GetDBProvider(5), Instance("V1").GetProvider(provLocal));
    EXPECT_EQ(Resource->GetDBProvider(6), Instance("P1").GetProvider(provLocal));
    EXPECT_EQ(Resource->GetDBProvider(99), nullptr);

    // The station of the hardware settings is read before the first open.
    Resource->SetConnectionActive(true);
    EXPECT_TRUE(Resource->GetConnectionActive());
    ASSERT_EQ(Plc->Table.size(), 2u);
    EXPECT_EQ(Plc->Table[0].Adr, 2);
    EXPECT_EQ(Plc->Table[0].SlotNo, 2);

    Resource->SetVisuOnline(true);
    EXPECT_TRUE(Resource->CycleTimer->Running());
    // Fire runs one cycle at once, so the test does not wait for real time to pass.
    Resource->CycleTimer->Fire();
    // One read per data block, each from byte 0 over its full length: 4 bytes for V1 and 2 for P1.
    // Opening the connection took the first entry of the call list, so the reads follow at 1 and
    // 2.
    EXPECT_EQ(Plc->CallCount("d_field_read"), 2u);
    EXPECT_EQ(Plc->Calls[1], "d_field_read(5,0,4)");
    EXPECT_EQ(Plc->Calls[2], "d_field_read(6,0,2)");
    EXPECT_TRUE(Instance("V1").GetVarByName("open")->GetBOOL());
    // Bytes 01 02 with the high byte first are 1 * 256 + 2 = 258; the other byte order would give
    // 513.
    EXPECT_EQ(Level(), 258);
    EXPECT_EQ(Instance("P1").GetVarByName("speed")->GetINT(), 42);
    EXPECT_TRUE(Messages.empty());

    // A timer word of the non-local areas: big-endian S5 time.
    Plc->DataBlocks[5] = {0x00, 0x00, 0x08, 0x4F};
    Resource->CycleTimer->Fire();
    // The argument is a bit place in the buffer; bit 16 is byte 2, where level lay before. Bytes
    // 08 4F are 2127, base digit 2 and value 127, hence 127 * 1000 ms.
    EXPECT_EQ(Resource->TimerProvider->GetTimerValue(16), 127000);
    // The counter reading is cut to 16 bits: 127000 - 65536 = 61464.
    EXPECT_EQ(Resource->TimerProvider->GetCounterValue(16), static_cast<std::uint16_t>(127000));
    // Local data name the timer, which no area holds: a clear error.
    EXPECT_THROW(Instance("V1").GetProvider(provLocal)->GetTimerValue(16), Exception);
    try {
        // Writing timers and counters is not available, and the call must say so by throwing
        // instead of dropping the value silently.
        Resource->TimerProvider->SetTimerValue(16, 1);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "\"TS7Provider.SetTimerValue\" not implemented yet");
    }
    EXPECT_THROW(Resource->CounterProvider->SetCounterValue(16, 1), Exception);
}

TEST_F(S7ResourceTest, ALinkDataErrorInACycleEndsLoggingAndStopsTheTimer) {
    Open(S7Spec());
    Resource->SetConnectionActive(true);
    Resource->SetCycleTime(50);
    Resource->SetLogging(true);
    Resource->SetVisuOnline(true);
    Resource->CycleTimer->Fire();
    EXPECT_EQ(Resource->GetDataCount(), 1);

    // The result stays set for every following read. The first block already fails and ends the
    // cycle, so there is one error line, for DB 5, and none for DB 6.
    Plc->Results["d_field_read"] = 266;
    Resource->CycleTimer->Fire();
    EXPECT_EQ(Messages,
              (TMessages{{flError,
                          "\"ProDaVe.ByteReadDB\" result: \"Negative Quittung empfangen / "
                          "Timeout-Fehler\" , DB 5, Start 0, Amount 4"},
                         {flInfo, "disabel hardwarelink"}}));
    EXPECT_FALSE(Resource->Logging());
    EXPECT_FALSE(Resource->VisuOnline());
    EXPECT_FALSE(Resource->CycleTimer->Running());
    // Live display was still on when logging switched the connection.
    EXPECT_TRUE(Resource->GetConnectionActive());
    EXPECT_EQ(Resource->GetDataCount(), 1);

    // A short answer ends it the same way, and nothing of it is kept.
    Plc->Results.clear();
    // The call itself succeeds but delivers one byte less than asked, 3 of 4, so the amount has to
    // be checked apart from the result code.
    Plc->ShortBy["d_field_read"] = 1;
    Messages.clear();
    // Live display was switched off by the first failure, so this time logging alone sets the
    // timer going.
    Resource->SetLogging(true);
    Resource->CycleTimer->Fire();
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Messages[0].second,
              "\"TProDaVe.ReadDBBytes\": the controller answered 3 of 4 bytes , DB 5, Start 0, "
              "Amount 4");
    EXPECT_FALSE(Resource->Logging());
    EXPECT_FALSE(Resource->CycleTimer->Running());
    EXPECT_EQ(Resource->GetDataCount(), 1);
}

TEST_F(S7ResourceTest, TheTimerRunsWhileLoggingOrLiveDisplayIsOnWithACycleTime) {
    Open(S7Spec());
    Resource->SetConnectionActive(true);
    Resource->SetCycleTime(50);
    EXPECT_EQ(Resource->GetCycleTime(), 50u);
    // An open connection and a cycle time are not enough; the timer waits for logging or live
    // display.
    EXPECT_FALSE(Resource->CycleTimer->Running());
    Resource->SetLogging(true);
    EXPECT_TRUE(Resource->CycleTimer->Running());
    EXPECT_EQ(Resource->CycleTimer->Interval(), 50u);
    Resource->CycleTimer->Fire();
    EXPECT_EQ(Resource->GetDataCount(), 1);

    // A cycle time of 0 stops the timer; a new one starts it again.
    Resource->SetCycleTime(0);
    EXPECT_FALSE(Resource->CycleTimer->Running());
    // Firing a stopped timer must do nothing, so the record count stays at 1 although logging is
    // still on.
    Resource->CycleTimer->Fire();
    EXPECT_EQ(Resource->GetDataCount(), 1);
    Resource->SetCycleTime(50);
    EXPECT_TRUE(Resource->CycleTimer->Running());

    // Leaving the live display keeps logging running.
    Resource->SetVisuOnline(true);
    Resource->SetVisuOnline(false);
    EXPECT_TRUE(Resource->Logging());
    EXPECT_TRUE(Resource->CycleTimer->Running());

    // Neither on: the timer stops and the connection closes.
    Resource->SetLogging(false);
    EXPECT_FALSE(Resource->CycleTimer->Running());
    EXPECT_FALSE(Resource->GetConnectionActive());
    // Closing is checked on the controller's side too: the library was released exactly once, so
    // switching live display off earlier did not do it.
    EXPECT_EQ(Plc->CallCount("unload_tool"), 1u);
    EXPECT_TRUE(Messages.empty());
}

TEST_F(S7ResourceTest, LinkErrorsWhileSwitchingBecomeErrorLines) {
    // Without the library.
    Open(S7Spec(), false);
    Resource->SetConnectionActive(true);
    Resource->SetLogging(true);
    // Switching logging on tries to connect as well, so each of the two calls leaves its own line,
    // and logging stays off afterwards.
    EXPECT_EQ(Messages, (TMessages{{flError, "ProDave DLL \"w95_s7.dll\" not loaded"},
                                   {flError, "ProDave DLL \"w95_s7.dll\" not loaded"}}));
    EXPECT_FALSE(Resource->Logging());
    EXPECT_FALSE(Resource->CycleTimer->Enabled());

    // Hardware settings without the station, or with values no byte holds.
    for (const char* hardware : {"Res\r\n", "[Hardware]\r\nMPI_StationAddress=300\r\n"
                                            "MPI_SegmentID=-4\r\nMPI_SlotNo=2\r\nMPI_RackNo=0\r\n"}) {
        TOnlSpec spec = S7Spec();
        spec.Hardware = hardware;
        // Releases the resource from the round before, so the file is free when it is written and
        // opened again.
        Resource.reset();
        Messages.clear();
        Open(spec);
        Resource->SetConnectionActive(true);
        ASSERT_EQ(Messages.size(), 1u);
        // Both a missing station and the values 300 and -4, which lie outside 0 to 255, end up as
        // 255 in the message. Only its beginning is compared.
        EXPECT_TRUE(StartsWith(Messages[0].second, "Add connection, Addr: 255, Segment: 255,"))
            << Messages[0].second;
        EXPECT_FALSE(Resource->GetConnectionActive());
    }
    // The settings are checked before the library is called, so no round got as far as loading it.
    EXPECT_EQ(Plc->CallCount("load_tool"), 0u);
}

TEST_F(S7ResourceTest, AFunctionBlockInstanceWithoutDataBlockStopsTheResource) {
    TScriptedUserInteraction ui;
    TOnlSpec spec = S7Spec();
    // The section is there but names no data block, so the number is missing for V1.
    spec.Blocks[0].InstanceText = "[Instance]\r\n";
    try {
        Open(spec);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Error by missing DB number.");
    }
    // Exactly one box: creation ends at the first instance without a number. The exception leaves
    // Open before the assignment, so Resource stays null and the second Open below needs no reset.
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].Text,
              "There is a problem with the instance V1\n\rbecause NO DB NUMBER is known. Go back "
              "to the ZeLk Manager\n\rand add a suited one to each PRAP instance.\n\rThank you "
              "for your understanding.");
    EXPECT_EQ(ui.Shown()[0].Kind, mtError);
    EXPECT_EQ(ui.Shown()[0].Buttons, (TMsgDlgButtons{mbHelp}));

    // A peripheral address in a block type stops it as well.
    spec = S7Spec();
    spec.Blocks[1].Variables =
        VarText({Var(ioOut, "INT", "speed", 1), Var(ioAddrIn, "INT", "raw", 2, "", "PEW 256")});
    // The fresh specification gives V1 its number back, so the peripheral address is the only
    // reason left for the refusal, and it is told apart by the exception type.
    EXPECT_THROW(Open(spec), EHWLink);
}

}  // namespace
}  // namespace zelk
