// The PRODAVE binding over the simulated controller: the library's error
// texts, the station table, opening and closing, and every data call with
// its texts when the library fails or raises, and with buffers that are
// too small or answers that are too short; without the library nothing of
// it is called.

#include "runtimelink/prodave.h"

#include "runtimelink/simulated_s7.h"
#include "shared/exception.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zelk {
namespace {

using namespace fixtures;

// Drives TProDaVe against a simulated S7 library and compares table contents, states and exact
// error texts. Binding and test meet in a shared TSimulatedS7State: a test plants results,
// exceptions or short answers there under the name of a library entry point, calls the binding,
// and then reads the recorded calls. DataCases lists the data calls with their expected texts and
// serves both the test with a failing library and the one without a library. Raised turns an
// expected exception into a value, so that its message and fields can be compared.
TEST(ProDaVeErrorText, KnownCodesInLatin1AndOthersInDecimal) {
    // A hex escape takes in every hex digit that follows it, so a literal has to be split where
    // the next letter is one: in "\xDF" "e" the e would otherwise become part of the escape.
    const struct {
        std::int32_t Code;
        const char* Text;
    } cases[] = {
        {202, "keine Resourcen verf\xFC" "gbar"},
        {225, "zu viele offene Kan\xE4le "},  // the trailing blank belongs to it
        {266, "Negative Quittung empfangen / Timeout-Fehler"},
        {797, "fehler puffer gr\xF6\xDF" "e"},
        {53776, "Bausteinnummer zu gro\xDF"},
        {65535, "Timeout-Fehler. Schnittstelle \xFC" "berpr\xFC" "fen"},
        {1, "1"},
        {0, "0"},
        {-7, "-7"},
        {70000, "70000"},
    };
    // A code without a text comes back as its plain decimal number, also when it is negative or
    // wider than 16 bits: 70000 must not wrap to 4464.
    for (const auto& c : cases) EXPECT_EQ(TProDaVe::ErrorText(c.Code), c.Text) << c.Code;
}

// A binding over a fresh simulated controller.
class ProDaVeTest : public ::testing::Test {
protected:
    // Has to stand before Link, since members are built in order and Link's backend is made from
    // it. The test keeps its own share of the state and so can change it while Link is in use.
    std::shared_ptr<TSimulatedS7State> Plc = std::make_shared<TSimulatedS7State>();
    TProDaVe Link{std::make_unique<TSimulatedS7>(Plc)};
};

// The table ends at an entry with address 0. With no station known the library gets that entry
// alone, and after one station it gets two. Link is closed in between, because Open on an open
// link would not hand over the new table.
TEST_F(ProDaVeTest, TheStationTableEndsAtItsTerminator) {
    EXPECT_EQ(Link.GetName(), "S7 ProDave MPI");
    // Opened before any station is known, the table the library gets is empty.
    Link.Open();
    ASSERT_EQ(Plc->Table.size(), 1u);
    EXPECT_EQ(Plc->Table[0].Adr, 0);
    Link.Close();

    EXPECT_EQ(Link.InitConnection(2, 0, 2, 0), 0);
    EXPECT_EQ(Link.GetConnectionAdr(0), 2);
    EXPECT_EQ(Link.GetConnectionsSegmentid(0), 0);
    EXPECT_EQ(Link.GetConnectionsSlotNo(0), 2);
    EXPECT_EQ(Link.GetConnectionsRackNo(0), 0);
    EXPECT_EQ(Link.GetConnectionAdr(1), 0);
    // Index 1 is the terminator and can still be read; index 2 lies behind the table and raises.
    EXPECT_THROW(Link.GetConnectionAdr(2), EListError);
    Link.Open();
    ASSERT_EQ(Plc->Table.size(), 2u);
    EXPECT_EQ(Plc->Table[0].Adr, 2);
    EXPECT_EQ(Plc->Table[0].SlotNo, 2);
    EXPECT_EQ(Plc->Calls.back(), "load_tool(1,S7ONLINE)");
}

// The value 255 stands for unset in each of the four places, and one such value is enough for a
// refusal. The arguments are address, segment, slot and rack in that order. The message repeats
// all four, so the rows differ just in where the 255 appears.
TEST_F(ProDaVeTest, AnUnsetStationValueIsRefusedWithAllFour) {
    const struct {
        std::array<std::uint8_t, 4> Station;
        const char* Text;
    } cases[] = {
        {{255, 0, 2, 0}, "Add connection, Addr: 255, Segment: 0, Slot: 2 , rack: 0"},
        {{2, 255, 2, 0}, "Add connection, Addr: 2, Segment: 255, Slot: 2 , rack: 0"},
        {{2, 0, 255, 0}, "Add connection, Addr: 2, Segment: 0, Slot: 255 , rack: 0"},
        {{2, 0, 2, 255}, "Add connection, Addr: 2, Segment: 0, Slot: 2 , rack: 255"},
    };
    for (const auto& c : cases) {
        const auto& s = c.Station;
        try {
            Link.InitConnection(s[0], s[1], s[2], s[3]);
            ADD_FAILURE() << c.Text;
        } catch (const EHWLink& e) {
            EXPECT_EQ(e.Message(), c.Text);
            EXPECT_EQ(e.LinkName, "S7 ProDave MPI");
        }
        EXPECT_THROW(Link.AddConnection(s[0], s[1], s[2], s[3]), EHWLink);
    }
    // Eight calls were refused by now, two for each row. The first address is 0 and not 2 or 255,
    // so none of the refused stations reached the table.
    EXPECT_EQ(Link.Connections().size(), 2u);
    EXPECT_EQ(Link.GetConnectionAdr(0), 0);
}

// Follows one link through failure and success. State is 1 while open and -1 after a failed open
// or close, whereas WasOpened turns true with the first success and stays so after closing.
// Planted results last until they are cleared, which is why they are removed before the second
// attempt.
TEST_F(ProDaVeTest, OpenAndClose) {
    // Close when closed calls nothing.
    Link.Close();
    EXPECT_TRUE(Plc->Calls.empty());

    // A failed open leaves it closed.
    Plc->Results["load_tool"] = 257;
    try {
        Link.SetActive(true);
        ADD_FAILURE();
    } catch (const EHWLink& e) {
        EXPECT_EQ(e.Message(), "Result: \"Verbindung nicht aufgebaut / parametriert \" ");
    }
    EXPECT_FALSE(Link.Active());
    EXPECT_EQ(Link.State(), -1);
    EXPECT_FALSE(Link.WasOpened());

    Plc->Results.clear();
    Link.InitConnection(2, 0, 2, 0);
    Link.SetActive(true);
    EXPECT_TRUE(Link.Active());
    EXPECT_EQ(Link.State(), 1);
    EXPECT_TRUE(Link.WasOpened());
    Link.Open();  // open already: no second call
    // One call from the failed attempt and one from the successful one; the repeated Open added
    // none.
    EXPECT_EQ(Plc->CallCount("load_tool"), 2u);

    // A failed close leaves it closed as well; it was opened all the same.
    Plc->Results["unload_tool"] = 219;
    try {
        Link.SetActive(false);
        ADD_FAILURE();
    } catch (const EHWLink& e) {
        EXPECT_EQ(e.Message(), "Result: \"interner timeout\" , Close Hardware");
    }
    EXPECT_FALSE(Link.Active());
    EXPECT_EQ(Link.State(), -1);
    EXPECT_TRUE(Link.WasOpened());
    Link.Close();
    // The failed close already counts as closed, so the Close after it does not ask the library
    // again.
    EXPECT_EQ(Plc->CallCount("unload_tool"), 1u);

    // A library that raises while opening: the link error names it.
    Plc->Throws.insert("load_tool");
    EXPECT_THROW(Link.Open(), EHWLink);
    EXPECT_FALSE(Link.Active());
}

// The failing result is planted after Open, so that it meets the close made by the destructor at
// the end of the inner block. An exception leaving a destructor would end the whole test program.
// The fixture's own Link is never opened, so the one unload_tool call comes from the local link.
TEST_F(ProDaVeTest, TheDestructorClosesAnOpenConnection) {
    {
        TProDaVe link(std::make_unique<TSimulatedS7>(Plc));
        link.InitConnection(2, 0, 2, 0);
        link.Open();
        Plc->Results["unload_tool"] = 219;  // a failing close does not escape
    }
    EXPECT_EQ(Plc->CallCount("unload_tool"), 1u);
}

// One data operation with its entry point and its texts.
struct TDataCase {
    const char* Name;
    // Key into the simulation's Results, Throws and call counts. Each row needs an entry of its
    // own, or the count of three calls per entry would no longer hold.
    const char* Entry;
    // Makes the call with fixed arguments that match the numbers in both texts; the buffer passed
    // in has to hold the whole amount.
    std::function<void(TProDaVe&, std::span<std::uint8_t>)> Call;
    TProviderType Type;
    // Spacing and letter case differ from call to call and are compared exactly. The counter and
    // timer calls give the code in hex, 10a for 266, where the others give the library's text.
    const char* Failed;    // with result 266 (0x10a)
    // The result reads 0 here because the library raised before it could return one.
    const char* Internal;  // when the library raised
};

std::vector<TDataCase> DataCases() {
    using S = std::span<std::uint8_t>;
    return {
        {"ReadDBWords", "db_read",
         [](TProDaVe& p, S b) {
             std::int32_t amount = 2;
             p.ReadDBWords(5, 1, amount, b);
         },
         provLocal,
         "\"ProDave.ReadDBWords\"  result: \"Negative Quittung empfangen / Timeout-Fehler\" , "
         "DB 5, Startword 1, Amountword 2",
         "Internal error in \"ProDaVe.ReadDBWords\"result: \"0\" , DB 5, Startword 1, "
         "Amountword 2"},
        {"WriteDBWords", "db_write",
         [](TProDaVe& p, S b) {
             std::int32_t amount = 2;
             p.WriteDBWords(5, 1, amount, b);
         },
         provLocal,
         "\"ProDave.WriteDBWords\"  result: \"Negative Quittung empfangen / Timeout-Fehler\" , "
         "DB 5, Startword 1, Amountword 2",
         "Internal error in \"TProDave.WriteDBWords\"  result: \"0\" , DB 5, Startword 1, "
         "Amountword 2"},
        {"IReadBytes", "e_field_read", [](TProDaVe& p, S b) { p.IReadBytes(0, 2, b); }, provIn,
         "\"ProDave.IRead\" result: \"Negative Quittung empfangen / Timeout-Fehler\" , Start 0, "
         "Amount 2",
         "Internal error in \"TProDaVe.IReadBytes\" result: \"0\" , Start 0, Amount 2"},
        {"MReadBytes", "m_field_read", [](TProDaVe& p, S b) { p.MReadBytes(3, 2, b); }, provMem,
         "\"ProDaVe.ByteReadM\" result: \"Negative Quittung empfangen / Timeout-Fehler\" ,  "
         "Start 3, Amount 2",
         "Internal error in \"TProDaVe.MReadBytes\" result: \"0\" ,  Start 3, Amount 2"},
        {"MWriteBytes", "m_field_write", [](TProDaVe& p, S b) { p.MWriteBytes(3, 2, b); }, provMem,
         "\"ProDaVe.ByteWriteM\" result: \"Negative Quittung empfangen / Timeout-Fehler\" ,  "
         "Start 3, Amount 2",
         "Internal error in \"TProDaVe.MWriteBytes\" result: \"0\" ,  Start 3, Amount 2"},
        {"QReadBytes", "a_field_read", [](TProDaVe& p, S b) { p.QReadBytes(4, 1, b); }, provOut,
         "\"ProDaVe.ByteReadQ\" result: \"Negative Quittung empfangen / Timeout-Fehler\", QRead, "
         "Start 4, Amount 1, Provider provOUT",
         "Internal error in \"TProDaVe.QReadBytes\" result: \"0\" , QRead, Start 4, Amount 1"},
        {"QWriteBytes", "a_field_write", [](TProDaVe& p, S b) { p.QWriteBytes(4, 1, b); },
         provOut,
         "\"ProDaVe.ByteWriteQ\" result: \"Negative Quittung empfangen / Timeout-Fehler\", "
         "QWrite, Start 4, Amount 1, Provider provOUT",
         "Internal error in \"TProDaVe.QWriteBytes\" result: \"0\" , QWrite, Start 4, Amount 1"},
        {"ReadDBBytes", "d_field_read", [](TProDaVe& p, S b) { p.ReadDBBytes(7, 6, 3, b); },
         provLocal,
         "\"ProDaVe.ByteReadDB\" result: \"Negative Quittung empfangen / Timeout-Fehler\" , DB 7, "
         "Start 6, Amount 3",
         "Internal error in \"TProDaVe.ReadDBBytes\" result: \"0\" , DB 7, Start 6, Amount 3"},
        {"WriteDBBytes", "d_field_write", [](TProDaVe& p, S b) { p.WriteDBBytes(7, 6, 3, b); },
         provLocal,
         "\"ProDaVe.ByteWriteDB\" result: \"Negative Quittung empfangen / Timeout-Fehler\" , "
         "DB 7, Start 6, Amount 3",
         "Internal error in \"TProDaVe.WriteDBBytes\" result: \"0\" , DB 7, Start 6, Amount 3"},
        {"ReadCounter", "z_field_read", [](TProDaVe& p, S b) { p.ReadCounter(1, 2, b); },
         provCounter, "\"ProDaVe.CounterRead\" result: \"10a\" , Start 1, Amount 2",
         "Internal error in \"TProDaVe.ReadCounter\" result: \"0\" , Start 1, Amount 2"},
        {"ReadTimer", "t_field_read", [](TProDaVe& p, S b) { p.ReadTimer(5, 1, b); }, provTimer,
         "\"ProDaVe.TimerRead\" result: \"10a\" , timer 5, Amount 1",
         "Internal error in \"TProDaVe.ReadTimer\" result: \"0\" , timer 5, Amount 1"},
        {"WriteCounter", "z_field_write", [](TProDaVe& p, S b) { p.WriteCounter(1, 2, b); },
         provCounter, "\"ProDaVe.CounterWrite\" result: \"10a\" , Start 1, Amount 2",
         "Internal error in \"TProDaVe.WriteCounter\" result: \"0\" , Start 1, Amount 2"},
    };
}

// The EHWLinkData a call raises; a failure when it raises none.
EHWLinkData Raised(const std::function<void()>& call) {
    // Just EHWLinkData is caught. Any other exception leaves this function and fails the calling
    // test by itself.
    try {
        call();
    } catch (const EHWLinkData& e) {
        return e;
    }
    // ADD_FAILURE records the failure and goes on. FAIL would return without a value, which a
    // function with a result cannot do, so an empty error follows for the caller to compare.
    ADD_FAILURE() << "no EHWLinkData";
    return EHWLinkData("", "", provIn, 0, 0);
}

// Each row runs three times: with an error result, with a library that raises, and undisturbed.
// Each planted fault is erased before the next step, since a leftover one would spoil the
// following call. Link is not opened here; the data calls reach the library all the same.
TEST_F(ProDaVeTest, EveryDataCallNamesItselfWhenTheLibraryFailsOrRaises) {
    std::vector<std::uint8_t> buffer(8);
    // The last call of each row must be answered in full, so the images need enough bytes: the
    // furthest read in block 7 starts at 6 and takes 3, ending at byte 8 of 16.
    for (auto* image : {&Plc->Inputs, &Plc->Outputs, &Plc->Flags, &Plc->Timers, &Plc->Counters,
                        &Plc->DataBlocks[5], &Plc->DataBlocks[7]})
        image->assign(16, 0);
    for (const TDataCase& c : DataCases()) {
        SCOPED_TRACE(c.Name);
        Plc->Results[c.Entry] = 266;
        EHWLinkData failed = Raised([&] { c.Call(Link, buffer); });
        EXPECT_EQ(failed.Message(), c.Failed);
        EXPECT_EQ(failed.LinkName, "S7 ProDave MPI");
        EXPECT_EQ(failed.ProviderType, c.Type);
        Plc->Results.erase(c.Entry);

        Plc->Throws.insert(c.Entry);
        EXPECT_EQ(Raised([&] { c.Call(Link, buffer); }).Message(), c.Internal);
        Plc->Throws.erase(c.Entry);

        c.Call(Link, buffer);  // answered in full: no error
        // Calls that failed or raised are counted too.
        EXPECT_EQ(Plc->CallCount(c.Entry), 3u);
    }
}

// No backend at all and a backend that reports itself as not loaded must behave alike. The data
// calls then fail with the same text as Open, without the address and amount they otherwise add.
TEST(ProDaVeMissing, WithoutTheLibraryNothingOfItIsCalled) {
    auto plc = std::make_shared<TSimulatedS7State>();
    plc->Loaded = false;
    for (bool withBackend : {false, true}) {
        TProDaVe link(withBackend ? std::make_unique<TSimulatedS7>(plc) : nullptr);
        try {
            link.Open();
            ADD_FAILURE();
        } catch (const EHWLink& e) {
            EXPECT_EQ(e.Message(), "ProDave DLL \"w95_s7.dll\" not loaded");
            EXPECT_EQ(e.LinkName, "S7 ProDave MPI");
        }
        EXPECT_FALSE(link.Active());
        std::vector<std::uint8_t> buffer(8);
        for (const TDataCase& c : DataCases()) {
            try {
                c.Call(link, buffer);
                ADD_FAILURE() << c.Name;
            } catch (const EHWLink& e) {
                EXPECT_EQ(e.Message(), "ProDave DLL \"w95_s7.dll\" not loaded") << c.Name;
            }
        }
    }
    // Both links have been destroyed by now, so this covers their destructors as well.
    EXPECT_TRUE(plc->Calls.empty());
}

TEST_F(ProDaVeTest, AReadNeverPassesItsBufferAndAShortAnswerFails) {
    Plc->Inputs = {1, 2, 3, 4, 5, 6};
    Plc->DataBlocks[5] = {0x01, 0x02, 0x03, 0x04};

    // The buffer holds what was asked and nothing is written behind it.
    std::vector<std::uint8_t> buffer(6, 0xEE);
    // Bytes 1 to 3 of the inputs are 2, 3 and 4. The 0xEE behind them would change if the read
    // went past the three bytes of its span.
    Link.IReadBytes(1, 3, std::span(buffer).first(3));
    EXPECT_EQ(buffer, (std::vector<std::uint8_t>{2, 3, 4, 0xEE, 0xEE, 0xEE}));
    std::int32_t words = 2;
    Link.ReadDBWords(5, 0, words, buffer);
    // Two words are four bytes, so the last byte of the block lands at index 3.
    EXPECT_EQ(buffer[3], 0x04);

    // A buffer too small for the amount: refused before the library is asked.
    const std::size_t calls = Plc->Calls.size();
    EHWLinkData tooSmall = Raised([&] { Link.IReadBytes(0, 4, std::span(buffer).first(3)); });
    EXPECT_EQ(tooSmall.Message(),
              "\"TProDaVe.IReadBytes\": 4 bytes do not fit into a buffer of 3 bytes , Start 0, "
              "Amount 4");
    EXPECT_EQ(tooSmall.Start, 0);
    EXPECT_EQ(tooSmall.Amount, 4);
    words = 4;
    // The amount counts words: 4 words need 8 bytes and the span has 7.
    EXPECT_THROW(Link.WriteDBWords(5, 0, words, std::span(buffer).first(7)), EHWLinkData);
    // A negative amount is refused in the same way and must not be taken for a huge size.
    EXPECT_THROW(Link.ReadTimer(0, -1, buffer), EHWLinkData);
    EXPECT_EQ(Plc->Calls.size(), calls);

    // The controller answers less than was asked: past its image, or short.
    EXPECT_EQ(Raised([&] { Link.IReadBytes(4, 4, buffer); }).Message(),
              "\"TProDaVe.IReadBytes\": the controller answered 2 of 4 bytes , Start 4, Amount 4");
    // Block 5 holds enough bytes, so here the shortage comes from the simulation, which holds back
    // one of the two. The read above fell short because 6 input bytes leave just 2 from start 4.
    Plc->ShortBy["d_field_read"] = 1;
    EXPECT_EQ(Raised([&] { Link.ReadDBBytes(5, 0, 2, buffer); }).Message(),
              "\"TProDaVe.ReadDBBytes\": the controller answered 1 of 2 bytes , DB 5, Start 0, "
              "Amount 2");
}

}  // namespace
}  // namespace zelk
