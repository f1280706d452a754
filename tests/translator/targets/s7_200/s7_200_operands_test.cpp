// How S7-200 writes variables: operand texts by processor, addresses with
// their area checks, literals, comments and the name length.

#include "translator/targets/s7_200/s7_200_program_entry.h"

#include "shared/exception.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "statemachine/expression.h"
#include "statemachine/node_fixture.h"
#include "statemachine/operand.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace zelk;
using zelk::fixtures::Message;

namespace {

// Operand texts depend on the global settings, which the tests change freely and do not put back,
// so these are reset on both sides of each test.
class S7_200OperandsTest : public ::testing::Test {
protected:
    void SetUp() override { Globals().Reset(); }
    void TearDown() override { Globals().Reset(); }

    // Builds a variable with just the parts that matter here; the type name is looked up from the
    // type, so the two cannot disagree. Comment and measurement stay empty.
    static std::unique_ptr<TMsr> Var(const std::string& name, TStorageType storage, TDataType type,
                                     const std::string& address = "",
                                     const std::string& value = "") {
        return std::make_unique<TMsr>(name, address, value, "", "", type, strDataType[type],
                                      storage, 1, etNotSpecified, -1, ltNotSpecified);
    }

    // Collects the messages shown and gives the answers prepared by a test. gtest builds the
    // fixture anew for each test, so nothing is left over from another one.
    TScriptedUserInteraction UI;
};

// Bit types are written in hexadecimal, and a negative number as its two's complement in the width
// of the type: -1 gives FF as SINT and FFFF as WORD, the same literal as 65535. Texts that are
// already a time, a truth value or an address pass through unchanged.
TEST_F(S7_200OperandsTest, Literals) {
    struct Case {
        TDataType type;
        const char* value;
        const char* literal;
    } cases[] = {
        {dtSINT, "-1", "B#16#FF"},
        {dtBYTE, "16#A0", "B#16#A0"},
        {dtWORD, "-1", "W#16#FFFF"},
        {dtWORD, "255", "W#16#FF"},
        {dtWORD, "65535", "W#16#FFFF"},
        {dtDWORD, "-2", "DW#16#FFFFFFFE"},
        {dtDINT, "5", "L#5"},
        {dtINT, "-7", "-7"},
        {dtTIME, "T#5s", "T#5s"},
        {dtBOOL, "TRUE", "TRUE"},
        {dtWORD, "DB1.DBW2", "DB1.DBW2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TProgramEntry_S7_200::GetInitialValue(*Var("v", ioConstant, c.type, "", c.value)),
                  c.literal);
    }
    // x1 is neither a number nor an address, so the conversion fails instead of writing the text
    // into the source.
    EXPECT_THROW(TProgramEntry_S7_200::GetInitialValue(*Var("v", ioConstant, dtWORD, "", "x1")),
                 EConvertError);
    EXPECT_EQ(Message([&] {
                  TProgramEntry_S7_200::GetInitialValue(*Var("v", ioConstant, dtCHAR, "", "a"));
              }),
              "Datatype: \"CHAR\" not supported by S7");
    // The path for leaves of an expression has its own check, and its text ends in S7-200 where
    // the one above ends in S7.
    TAriVariable leaf(*Var("v", ioConstant, dtLREAL, "", "1.5"));
    EXPECT_EQ(Message([&] { TProgramEntry_S7_200::GetInitVal(leaf); }),
              "Datatype: \"LREAL\" not supported by S7-200");
}

// The 22x processors name variables by their symbols ("#x" for a formal
// parameter); the 21x processors by their addresses.
TEST_F(S7_200OperandsTest, OperandTextsByProcessor) {
    struct Case {
        const char* processor;
        TStorageType storage;
        TDataType type;
        const char* name;
        const char* address;
        const char* text;
    } cases[] = {
        {"CPU 224", ioIn, dtBOOL, "x", "", "#x"},
        {"CPU 214", ioIn, dtBOOL, "x", "", "x"},
        {"CPU 224", ioOut, dtTIME, "T1.ET", "T37", "T37"},
        {"CPU 214", ioAddrMem, dtINT, "m", "VW10", "VW10"},
        {"CPU 224", ioAddrMem, dtINT, "m", "VW10", " m"},
        {"CPU 224", ioAddrIn, dtBOOL, "Plant.Start", "E0.0", " Start"},
        {"CPU 214", ioConstant, dtWORD, "k", "", "W#16#10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.processor) + " " + c.name);
        Globals().ProcessorType = c.processor;
        // All cases get the value 16, but it shows in the constant alone, where decimal 16 becomes
        // W#16#10. The symbol of an addressed variable has a leading blank and keeps just the part
        // after the dot: Plant.Start gives " Start".
        const auto v = Var(c.name, c.storage, c.type, c.address, "16");
        EXPECT_EQ(TProgramEntry_S7_200::FormatVariablenName(*v), c.text);
    }
    // The processor is still the CPU 214 of the last case. That one works with addresses, and this
    // static has none.
    EXPECT_EQ(Message([&] {
                  TProgramEntry_S7_200::FormatVariablenName(*Var("s", ioLocalStatic, dtBOOL));
              }),
              "Error: Storage Type not specified for Variable s");
}

// A bare number is completed from the storage and the type: memory 10 as INT becomes VW10, and 20
// as REAL becomes VD20. Timers and counters take T and Z whatever the storage, and an address that
// brings its own area is kept.
TEST_F(S7_200OperandsTest, AddressesGetTheirAreaAndAreCheckedAgainstTheType) {
    // Passed by reference: while it is true, an automatically added V is reported to the user, and
    // the call may set it to false.
    bool warn = false;
    struct Case {
        TStorageType storage;
        TDataType type;
        const char* address;
        const char* text;
    } cases[] = {
        {ioAddrIn, dtBYTE, "0", "EB0"},    {ioAddrOut, dtBOOL, "1.2", "A1.2"},
        {ioAddrMem, dtINT, "10", "VW10"},  {ioAddrMem, dtREAL, "20", "VD20"},
        {ioAddrIn, dtTON, "37", "T37"},    {ioAddrIn, dtCTUD, "5", "Z5"},
        {ioAddrMem, dtWORD, "MW4", "MW4"}, {ioAddrMem, dtBOOL, "SM0.0", "SM0.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(
            TProgramEntry_S7_200::GetAddressString(*Var("v", c.storage, c.type, c.address), warn),
            c.text);
    }
    EXPECT_TRUE(UI.Shown().empty());

    // An area that does not suit the data type: shown with the types it
    // needs, and no address.
    EXPECT_EQ(TProgramEntry_S7_200::GetAddressString(*Var("v", ioAddrMem, dtBOOL, "VW10"), warn),
              "");
    // A refused address gives both an empty result and this message, so the caller has no text to
    // write by mistake.
    EXPECT_EQ(UI.LastText(), "Regarding variable \"v\" with Data Type \"BOOL\" :\n\rPrefix V in "
                             "address VW10 must be declared with Data Type \"WORD\" or \"INT\".");
    // The automatic "V" is told about until the user answers Yes.
    warn = true;
    UI.ClearShown();
    // Answers are laid down before the call that asks. No leaves warn set, so the next call asks
    // again; Yes clears it. That makes two messages, one for each call.
    UI.Answer(mrNo);
    TProgramEntry_S7_200::GetAddressString(*Var("v", ioAddrMem, dtINT, "10"), warn);
    EXPECT_TRUE(warn);
    UI.Answer(mrYes);
    TProgramEntry_S7_200::GetAddressString(*Var("v", ioAddrMem, dtINT, "10"), warn);
    EXPECT_FALSE(warn);
    EXPECT_EQ(UI.Shown().size(), 2U);

    // With placeholders on, the number 0.0 is dropped and just the area letter of the input
    // remains.
    Globals().AddressPlaceHolder = true;
    EXPECT_EQ(TProgramEntry_S7_200::GetAddressString(*Var("v", ioAddrIn, dtBOOL, "0.0"), warn),
              "E xx");
}

TEST_F(S7_200OperandsTest, AddressesOfExpressionLeaves) {
    bool warn = false;
    // Goes through the overload for expression leaves. Each variable has the value 7, which is
    // what a constant returns in place of an address.
    const auto address = [&](TStorageType storage, TDataType type, const std::string& name,
                             const std::string& addressText = "") {
        const auto v = Var(name, storage, type, addressText, "7");
        TAriVariable leaf(*v);
        return TProgramEntry_S7_200::GetAddressString(leaf, warn);
    };
    Globals().ProcessorType = "CPU 224";
    EXPECT_EQ(address(ioConstant, dtINT, "k"), "7");
    EXPECT_EQ(address(ioIn, dtINT, "a"), "#a");
    EXPECT_EQ(address(ioLocalStatic, dtINT, "s"), "#s");
    // The elapsed time of a timer is read from the timer.
    EXPECT_EQ(address(ioOut, dtTIME, "T1.ET", "T37"), "T37");
    EXPECT_TRUE(UI.Shown().empty());
    Globals().ProcessorType = "CPU 214";
    // A parameter without an address on a 21x processor yields the marker text NO ADDRESS and a
    // message, and the call goes on. The memory variable below, also without an address, throws
    // instead.
    EXPECT_EQ(address(ioIn, dtINT, "a"), "NO ADDRESS");
    EXPECT_EQ(UI.LastText(), "In connection with the processor CPU 214\n\ryou must type in an "
                             "address for a");
    EXPECT_EQ(Message([&] { address(ioAddrMem, dtINT, "m"); }),
              "Error: Storage Type or address not specified for Variable m");
}

// The colon appears when there is a prefix, and the slash when comment and measurement are both
// present. The source text \\n is a backslash and an n, two characters that are removed, not a
// line break.
TEST_F(S7_200OperandsTest, CommentsAndNameLength) {
    struct Case {
        const char* prefix;
        const char* comment;
        const char* measurement;
        const char* text;
    } cases[] = {
        {"P", "C", "M", "P:C/M"}, {"P", "C", "", "P:C"}, {"P", "", "M", "P:M"},
        {"", "C", "M", "C/M"},    {"", "", "M", "M"},    {"P", "line\\nbreak", "", "P:linebreak"},
    };
    for (const auto& c : cases) {
        TMsr v("v", "", "", c.comment, c.measurement, dtBOOL, "BOOL", ioIn, 1, etNotSpecified, -1,
               ltNotSpecified);
        EXPECT_EQ(TProgramEntry_S7_200::Msr_Var_Comment(c.prefix, v), c.text);
    }
    // Tests both sides of the limit: 23 characters pass in silence, 24 bring the message with the
    // length and the member.
    TProgramEntry_S7_200::Name_Length(std::string(23, 'n'), "Member");
    EXPECT_TRUE(UI.Shown().empty());
    TProgramEntry_S7_200::Name_Length(std::string(24, 'n'), "Member");
    EXPECT_EQ(UI.LastText(),
              "The NAME \"" + std::string(24, 'n') +
                  "\" with 24 characters is to long.\n\rSTEP 7 - 200 accepts names until 23 "
                  "characters, totally.\n\rPlease shorten it in the MEMBER \"Member\".");
}

}  // namespace
