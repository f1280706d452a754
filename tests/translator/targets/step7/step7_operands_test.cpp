// STEP 7 operand texts: operand names, symbol-table addresses, literals of
// initial values, the name length and the two time conversions.

#include "translator/targets/step7/step7_program_entry.h"

#include "shared/exception.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/string_list.h"
#include "statemachine/msr_list.h"
#include "statemachine/node_fixture.h"
#include "translator/targets/step7/step7_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace zelk;
using zelk::fixtures::Message;

namespace {

// The program entry's own operations need an entry of a concrete target.
class TTestEntry : public TProgramEntry_Step7 {
public:
    using TProgramEntry_Step7::TProgramEntry_Step7;
    // Ties the test entry to the TStep7 writer. Only the symbol-table test creates such an entry;
    // the other tests call static functions.
    TSprache0Class GetPrapTypeSprachClass() const override { return TSprache0Class::Of<TStep7>(); }
};

// Holds one variable list to which the tests add variables with the type, usage, address or
// initial value under test. Nothing is compiled or written as a block: a test hands a variable or
// a text to one conversion and compares the returned text, the exception message or the box
// recorded in UI.
class Step7OperandsTest : public ::testing::Test {
protected:
    void SetUp() override { Globals().Reset(); }
    // The symbol-table test points the globals at lists local to its body and switches the
    // placeholders on, so the reset here keeps that out of the next test.
    void TearDown() override { Globals().Reset(); }

    // The address comes before the initial value, so constants pass an empty address first.
    TMsr& Var(const std::string& name, TDataType type, TStorageType storage,
              const std::string& address = "", const std::string& initial = "") {
        // A fresh key per call lets many variables share the name "v" in one list; the new one is
        // fetched by key, since its name would be ambiguous.
        const std::int32_t key = ++Key;
        List.AddMsr(name, address, initial, "", "", storage, type, strDataType[type], key,
                    etNotSpecified);
        return *List.GetMsrByVarKey(key);
    }

    TMsrList List{"Member", "", etTypePrapFB, "", false, false, false};
    std::int32_t Key = 0;
    TScriptedUserInteraction UI;
};

TEST_F(Step7OperandsTest, OperandNamesByStorage) {
    // Parameters and temporaries of the block get a #, while a variable with an address of its own
    // is written as a quoted symbol.
    EXPECT_EQ(TProgramEntry_Step7::FormatVariablenName(Var("a", dtBOOL, ioIn)), "#a");
    EXPECT_EQ(TProgramEntry_Step7::FormatVariablenName(Var("t", dtINT, ioLocalTemp)), "#t");
    EXPECT_EQ(TProgramEntry_Step7::FormatVariablenName(Var("Sym", dtBOOL, ioAddrIn, "E1.0")),
              "\"Sym\"");
    // The part up to the dot is dropped and the rest stays without # or quotes, although the usage
    // is an addressed one.
    EXPECT_EQ(TProgramEntry_Step7::FormatVariablenName(Var("DB1.x", dtINT, ioAddrMem, "MW2")), "x");
    // A constant has no operand name; its value takes that place as a literal, here decimal 10 as
    // hexadecimal A.
    EXPECT_EQ(TProgramEntry_Step7::FormatVariablenName(Var("k", dtBYTE, ioConstant, "", "10")),
              "B#16#A");
    EXPECT_EQ(
        Message([&] { TProgramEntry_Step7::FormatVariablenName(Var("e", dtINT, ioExternal)); }),
        "Error: Storage Type not specified for Variable e");
    // A pointer is no symbol STEP 7 can take: the member fails, naming it.
    const std::string pointer = Message([&] {
        TProgramEntry_Step7::FormatVariablenName(Var("p", dtANY, ioAddrIn, "P#DB1.DBX0.0"));
    });
    // Searching backwards from position 0 can match only at the start, so this checks how the
    // message begins and leaves its ending open.
    EXPECT_EQ(
        pointer.rfind("The address \"P#DB1.DBX0.0\" must be a direct one, \n\rthe Name \"p\"", 0),
        0U)
        << pointer;
}

// Literals of initial values; a value outside its type fails instead of
// writing a literal STEP 7 reads otherwise (BYTE 300 as B#16#12C).
TEST_F(Step7OperandsTest, InitialValuesAsLiterals) {
    // Byte and word types become hexadecimal, and negative values take the two's complement of
    // their width: -1 in a BYTE is 256 - 1 = FF, -2 in a WORD is 65536 - 2 = FFFE. DINT carries
    // the prefix L#, INT none, and an address given for a DWORD passes unchanged.
    const struct {
        TDataType Type;
        const char* Value;
        const char* Literal;
    } cases[] = {
        {dtBYTE, "10", "B#16#A"},
        {dtBYTE, "-1", "B#16#FF"},
        {dtBYTE, "255", "B#16#FF"},
        {dtSINT, "-128", "B#16#80"},
        {dtWORD, "-2", "W#16#FFFE"},
        {dtWORD, "65535", "W#16#FFFF"},
        {dtWORD, "4096", "W#16#1000"},
        {dtDWORD, "-1", "DW#16#FFFFFFFF"},
        {dtDWORD, "4294967295", "DW#16#FFFFFFFF"},
        {dtDWORD, "DB1.DBD0", "DB1.DBD0"},
        {dtDINT, "-70000", "L#-70000"},
        {dtINT, "-32768", "-32768"},
        {dtREAL, "1.5", "1.5"},
        {dtBOOL, "TRUE", "TRUE"},
        {dtTIME, "1500", "T#01S500MS"},
        {dtANY, "P#M0.0", "P#M0.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TProgramEntry_Step7::GetInitialValue(Var("v", c.Type, ioConstant, "", c.Value)),
                  c.Literal)
            << strDataType[c.Type] << " " << c.Value;

    // BYTE and WORD accept the signed and the unsigned range together, so -128 to 255 fits a BYTE.
    // SINT and INT take the signed range alone, which is why 200 and 40000 fail here although a
    // BYTE or a WORD would hold them. Several values lie one step past a limit, such as -129,
    // 65536 and 2147483648.
    const struct {
        TDataType Type;
        const char* Value;
        const char* Message;
    } refused[] = {
        {dtBYTE, "300", "The value \"300\" of \"v\" is out of the range of BYTE (-128 to 255)."},
        {dtBYTE, "-129", "The value \"-129\" of \"v\" is out of the range of BYTE (-128 to 255)."},
        {dtSINT, "200", "The value \"200\" of \"v\" is out of the range of SINT (-128 to 127)."},
        {dtWORD, "65536",
         "The value \"65536\" of \"v\" is out of the range of WORD (-32768 to 65535)."},
        {dtINT, "40000",
         "The value \"40000\" of \"v\" is out of the range of INT (-32768 to 32767)."},
        {dtDINT, "2147483648",
         "The value \"2147483648\" of \"v\" is out of the range of DINT (-2147483648 to "
         "2147483647)."},
        {dtBYTE, "ten", "The value \"ten\" of \"v\" is no BYTE number."},
        {dtLREAL, "1.0", "Datatype: \"LREAL\" not supported by S7"},
    };
    for (const auto& c : refused)
        EXPECT_EQ(
            Message([&] {
                TProgramEntry_Step7::GetInitialValue(Var("v", c.Type, ioConstant, "", c.Value));
            }),
            c.Message);
}

TEST_F(Step7OperandsTest, SymbolTableAddresses) {
    // The last argument is the callback for messages; this entry has none, unlike the one created
    // further down.
    TTestEntry entry(etTypePrapFB, &List, nullptr, "", nullptr);
    // Without the lists of the addresses given so far there is no address.
    EXPECT_EQ(entry.GetAddressString(Var("in", dtBYTE, ioAddrIn, "5")), "");

    // The globals keep only pointers to these lists, so the lists must outlive the calls below.
    // They carry the addresses given so far from one call to the next.
    TStringList in, out, mem;
    Globals().InValueList = &in;
    Globals().OutValueList = &out;
    Globals().MemValueList = &mem;
    Globals().DisplayInput = Globals().DisplayOutput = Globals().DisplayMem = true;
    // A bare number gets its letters from usage and size: an input byte EB, a four-byte REAL in
    // memory MD. Timers and counters become T and Z whatever their usage. An address that brings
    // its own prefix keeps it and gains a blank, so MW10 becomes MW 10, and an empty address stays
    // empty.
    const struct {
        const char* Address;
        TDataType Type;
        TStorageType Storage;
        const char* Expected;
    } cases[] = {
        {"5", dtBYTE, ioAddrIn, "EB 5"},    {"0.1", dtBOOL, ioAddrOut, "A 0.1"},
        {"20", dtREAL, ioAddrMem, "MD 20"}, {"3", dtTON, ioAddrMem, "T 3"},
        {"4", dtCTUD, ioAddrIn, "Z 4"},     {"MW10", dtINT, ioAddrMem, "MW 10"},
        {"T 7", dtTON, ioAddrIn, "T 7"},    {"", dtINT, ioAddrMem, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(entry.GetAddressString(Var("v", c.Type, c.Storage, c.Address)), c.Expected)
            << c.Address;
    EXPECT_TRUE(UI.Shown().empty());

    // A letter prefix that does not suit the data type: an error box, no address.
    EXPECT_EQ(entry.GetAddressString(Var("w", dtINT, ioAddrMem, "MB12")), "");
    // The assertion stops the test unless exactly one box was shown, so the text compared next
    // belongs to this variable.
    ASSERT_EQ(UI.Shown().size(), 1U);
    EXPECT_EQ(UI.LastText(),
              "Regarding variable \"w\" with Data Type \"INT\":\n\rPrefix MB in "
              "address MB12 must be declared with Data Type \"BYTE\" or \"SINT\".");

    // An address crossing one given before is reported and still written.
    std::vector<std::pair<TCompilerFlags, std::string>> messages;
    // The callback collects into messages by reference, so the vector is declared before the entry
    // that uses it.
    TTestEntry reporting(
        etTypePrapFB, &List, nullptr, "",
        [&](TCompilerFlags kind, const std::string& text) { messages.emplace_back(kind, text); });
    // Input byte 5 was given out by the table above through the other entry. The crossing is still
    // noticed because the record lies in the global lists and not in the entry.
    EXPECT_EQ(reporting.GetAddressString(Var("twice", dtBYTE, ioAddrIn, "5")), "EB 5");
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0].first, flWarning);
    EXPECT_EQ(messages[0].second,
              "ATTENTION: Variable \"twice\" with its Usage \"Address Input\" "
              "and Address \"5\" is crossing another variable address.");

    // With placeholders on, the letter still follows the usage but the address is ignored: 7.7
    // gives E xx, and a missing address gives A yy or M mm. A plain parameter has no address and
    // stays empty.
    Globals().AddressPlaceHolder = true;
    EXPECT_EQ(entry.GetAddressString(Var("pin", dtBOOL, ioAddrIn, "7.7")), "E xx");
    EXPECT_EQ(entry.GetAddressString(Var("pout", dtBOOL, ioAddrOut)), "A yy");
    EXPECT_EQ(entry.GetAddressString(Var("pmem", dtBOOL, ioAddrMem)), "M mm");
    EXPECT_EQ(entry.GetAddressString(Var("plocal", dtBOOL, ioIn)), "");
}

TEST_F(Step7OperandsTest, NamesUpTo24Characters) {
    // Exactly 24 characters is the longest name accepted without a box.
    TProgramEntry_Step7::Name_Length(std::string(24, 'n'), "Member");
    EXPECT_TRUE(UI.Shown().empty());
    const std::string longName(25, 'n');
    TProgramEntry_Step7::Name_Length(longName, "Member");
    ASSERT_EQ(UI.Shown().size(), 1U);
    // One character more brings a warning box, and the call still returns normally instead of
    // raising an exception.
    EXPECT_EQ(UI.Shown()[0].Kind, mtWarning);
    EXPECT_EQ(UI.LastText(), "The NAME \"" + longName +
                                 "\" with 25 characters is to long.\n\rSTEP 7 accepts names until "
                                 "24 characters, totally.\n\rPlease shorten it in the MEMBER "
                                 "\"Member\".");
}

TEST_F(Step7OperandsTest, IecTimeLiterals) {
    // 1500 ms splits into 1 s and 500 ms, with seconds padded to two digits and milliseconds to
    // three. Units above the largest one needed are left out, and an empty text counts as zero.
    EXPECT_EQ(TStep7::ConvertTIME2IECTime("1500"), "T#01S500MS");
    EXPECT_EQ(TStep7::ConvertTIME2IECTime("1500 ms"), "T#01S500MS");
    EXPECT_EQ(TStep7::ConvertTIME2IECTime(""), "T#000MS");
    // Only a count of milliseconds is understood, with or without the unit ms; another unit is
    // refused rather than converted.
    EXPECT_EQ(Message([] { TStep7::ConvertTIME2IECTime("5s"); }),
              "\"5s\" is no time in milliseconds.");
}

// The S5TIME word: time base and three BCD digits. The count is rounded
// before its base is chosen, and a time beyond 999 x 10 s fails.
TEST_F(Step7OperandsTest, S5TimeWords) {
    // The first digit is the base (0 to 3 for 10 ms, 100 ms, 1 s, 10 s), the rest is the count.
    // 9995 ms is 999.5 steps of 10 ms, which rounds to 1000 and no longer fits, so the next base
    // gives 100 steps of 100 ms: 1100. Choosing the base before rounding would end in a four-digit
    // count. Small counts are not padded to three digits, as 050 and 00 show.
    const std::pair<const char*, const char*> cases[] = {
        {"500", "W#16#050"},    {"5000", "W#16#0500"},    {"9995", "W#16#1100"},
        {"50000", "W#16#1500"}, {"9990000", "W#16#3999"}, {"5000ms", "W#16#0500"},
        {"", "W#16#00"},
    };
    for (const auto& [ms, word] : cases) EXPECT_EQ(TStep7::ConvertTIME2S7time(ms), word) << ms;
    // One millisecond too many is refused although 9990001 would round to 999 steps of 10 s, so
    // the limit applies to the time itself and not to the rounded count.
    EXPECT_EQ(Message([] { TStep7::ConvertTIME2S7time("9990001"); }),
              "For S7-Timer until to 2H 46,5Min (9990000ms) is implemented.\n\rThe required "
              "current value is higher and corresponds to 9990001ms.");
    // An IEC literal has to be turned into plain milliseconds before it gets here.
    EXPECT_EQ(Message([] { TStep7::ConvertTIME2S7time("T#5S"); }),
              "\"T#5S\" is no time in milliseconds.");
    EXPECT_TRUE(UI.Shown().empty());
}

}  // namespace
