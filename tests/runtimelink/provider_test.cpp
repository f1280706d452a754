// Providers and the bit buffer: data blocks, the local data of function
// blocks, typed access and its bounds.

#include "runtimelink/provider.h"

#include "runtimelink/online_fixture.h"
#include "shared/exception.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

namespace zelk {
namespace {

using namespace fixtures;

using TRange = std::pair<std::int32_t, std::int32_t>;

// Checks how bit ranges of the controller become data blocks, how instances and variables are
// given their places in them, and how typed access reads and writes the buffer. Ranges added to a
// TDataBlockList are joined into blocks, SetProvider fills such a list from an instance, and the
// blocks then get consecutive places in the online buffer. The layout tests use a bare provider
// without a resource and set sizes and positions by hand; the typed access tests load a resource
// from a file, because they need its display record. The helper here reduces a list to pairs of
// first and last bit, so whole lists can be compared.
std::vector<TRange> Blocks(const TDataBlockList& list) {
    std::vector<TRange> result;
    for (std::int32_t i = 0; i < list.Count(); ++i)
        result.emplace_back(list.GetDataBlock(i)->HWStartBit(), list.GetDataBlock(i)->HWLastBit());
    return result;
}

TEST(DataBlockListTest, RangesJoinWhenTheirBytesOverlapOrTouch) {
    // Joining goes by bytes, but the block keeps exact bits: 3 and 5 to 6 share byte 0 and become
    // 3 to 6. The range 12 to 60 covers bytes 1 to 7, touches the blocks at byte 0 and byte 8 and
    // swallows the one at byte 4, leaving 0 to 71. Blocks come out sorted whatever the order of
    // adding.
    const struct {
        std::vector<TRange> Added;
        std::vector<TRange> Blocks;
    } cases[] = {
        {{{0, 7}, {16, 23}, {8, 15}}, {{0, 23}}},
        {{{0, 7}, {24, 31}}, {{0, 7}, {24, 31}}},
        {{{8, 15}, {0, 7}}, {{0, 15}}},
        {{{24, 31}, {0, 7}}, {{0, 7}, {24, 31}}},
        // Bits of one byte, a range across several blocks, and a range
        // inside a block.
        {{{3, 3}, {5, 6}}, {{3, 6}}},
        {{{0, 7}, {32, 39}, {64, 71}, {12, 60}}, {{0, 71}}},
        {{{0, 63}, {16, 23}}, {{0, 63}}},
        {{{40, 47}, {8, 15}, {24, 31}}, {{8, 15}, {24, 31}, {40, 47}}},
    };
    for (const auto& c : cases) {
        TDataBlockList list;
        for (const auto& [start, last] : c.Added) list.AddVariable(start, last);
        EXPECT_EQ(Blocks(list), c.Blocks);
    }
    // Sizes count whole bytes: bits 3 to 17 are 15 bits but touch bytes 0 to 2, so the block takes
    // 24.
    const TDataBlock block(3, 17);
    EXPECT_EQ(block.HWStartByte(), 0);
    EXPECT_EQ(block.HWLastByte(), 2);
    EXPECT_EQ(block.SizeInByte(), 3);
    EXPECT_EQ(block.SizeInBit(), 24);
}

// Last is inclusive, so 16 to 15 would be a range of no bits. The list must be unchanged after the
// refusal.
TEST(DataBlockListTest, ARangeEndingBeforeItsStartIsRefused) {
    TDataBlockList list;
    try {
        list.AddVariable(16, 15);
        FAIL() << "added";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "HWStartBit(16) > HWLastBit(15)");
    }
    EXPECT_TRUE(list.Empty());
}

TEST(DataBlockListTest, BuffersPlacesFollowOneAnother) {
    TDataBlockList list;
    list.AddVariable(8, 15);
    list.AddVariable(40, 50);
    std::int32_t offset = 16;
    // The offset goes in as the first free bit and comes back behind the last block. Bits 8 to 15
    // take one byte, 16 to 24; bits 40 to 50 touch two bytes, 24 to 40. The gap between the ranges
    // takes no room in the buffer.
    list.SetBufferStartBit(offset);
    EXPECT_EQ(list.GetDataBlock(0)->BufferStartBit(), 16);
    EXPECT_EQ(list.GetDataBlock(1)->BufferStartBit(), 24);
    EXPECT_EQ(list.GetDataBlock(1)->BufferStartByte(), 3);
    EXPECT_EQ(offset, 40);
}

TEST(ProviderTest, ByteOrderSwaps) {
    EXPECT_EQ(TProvider::SwapDWORD(0x44332211u), 0x11223344u);
    EXPECT_EQ(TProvider::SwapWORD(0x2211u), 0x1122u);
}

// A function-block instance of a variable list text.
std::unique_ptr<TInstance> Block(const std::string& name, std::string text) {
    // The instance is not laid out: its variables have no sizes or positions until the test sets
    // them.
    TStringList lines;
    lines.SetText(text);
    return std::make_unique<TInstance>(name, cntFBInstance, 1, 2, TStringList(), lines,
                                       etTypePrapFB);
}

// Instances are appended in the order of the SetProvider calls. A ends at bit 8, and B's alignment
// of 32 moves its start to 32; its 96 bits end the block at 127. B's variables, set relative to B,
// are shifted by 32, so z goes from 65 to 97, which is bit 1 of byte 12 and gives the mask 2. The
// empty instance is listed but takes no room.
TEST(ProviderTest, LocalDataOfFunctionBlocksGrowsOneBlockPaddedToAlignment) {
    TTestProvider local(provLocal, nullptr);
    auto a = Block("A", VarText({Var(ioIn, "BOOL", "go", 1)}));
    a->GetOnlineVariable(0)->SetSizeInBit();
    a->Alignment = 8;
    a->SetSizeInBit(8);
    auto b = Block("B", VarText({Var(ioIn, "DINT", "x", 1), Var(ioOut, "DINT", "y", 2),
                                 Var(ioLocalStatic, "BOOL", "z", 3)}));
    b->GetOnlineVariable(1)->SetHWStartBit(32);
    b->GetOnlineVariable(2)->SetHWStartBit(65);
    b->Alignment = 32;
    b->SetSizeInBit(96);
    auto empty = Block("E", VarText({}));

    a->SetProvider(provLocal, &local);
    b->SetProvider(provLocal, &local);
    empty->SetProvider(provLocal, &local);
    EXPECT_EQ(a->LocalStartBit, 0);
    EXPECT_EQ(b->LocalStartBit, 32);
    EXPECT_EQ(empty->LocalStartBit, 0);
    EXPECT_EQ(Blocks(local.DataBlocks), (std::vector<TRange>{{0, 127}}));
    EXPECT_EQ(b->GetOnlineVariable(0)->HWStartBit(), 32);
    EXPECT_EQ(b->GetOnlineVariable(1)->HWStartBit(), 64);
    EXPECT_EQ(b->GetOnlineVariable(2)->HWStartBit(), 97);
    EXPECT_EQ(b->GetOnlineVariable(2)->BitMask(), 2);
    EXPECT_EQ(b->GetOnlineVariable(2)->Provider(), &local);
    EXPECT_EQ(local.Instances.size(), 3u);

    // A program is only appended.
    TStringList lines;
    lines.SetText(VarText({Var(ioIn, "INT", "p", 1)}));
    TInstance program("P", cntProgInstance, 1, 3, TStringList(), lines, etTypeProgram);
    program.SetSizeInBit(16);
    program.SetProvider(provLocal, &local);
    EXPECT_EQ(program.GetOnlineVariable(0)->Provider(), nullptr);
    EXPECT_EQ(local.Instances.size(), 4u);
    // The program's 16 bits did not enlarge the local data: it ends at 128 as before.
    EXPECT_EQ(local.GetSizeInBit(), 128);
}

TEST(ProviderTest, WhichVariablesBelongToAProvider) {
    // Memory takes statics and address memory only when the last instance is a program or the
    // resource. A TON in the statics is left out under Structured Text but taken under S7-300.
    // Local data takes temporaries and address inputs of a function block under the S7 languages,
    // not under Lng_Cpp.
    const struct {
        TProviderType Provider;
        TMemberType Last;  // member type of the instance inserted last
        TStorageType Storage;
        TDataType Type;
        TLanguage Language;
        bool Belongs;
    } cases[] = {
        {provIn, etTypeProgram, ioAddrIn, dtINT, Lng_Cpp, true},
        {provIn, etTypeProgram, ioAddrOut, dtINT, Lng_Cpp, false},
        {provOut, etResource, ioAddrOut, dtBOOL, Lng_Cpp, true},
        {provOut, etResource, ioAddrMem, dtBOOL, Lng_Cpp, false},
        {provMem, etTypeProgram, ioLocalStatic, dtINT, Lng_Cpp, true},
        {provMem, etResource, ioAddrMem, dtDINT, Lng_C, true},
        {provMem, etTypeProgram, ioLocalStatic, dtTON, Lng_Structured_Text, false},
        {provMem, etTypeProgram, ioAddrMem, dtCTUD, Lng_Cpp, false},
        {provMem, etTypeProgram, ioLocalStatic, dtTON, Lng_S7_300, true},
        {provMem, etTypePrapFB, ioLocalStatic, dtINT, Lng_Cpp, false},
        {provMem, etNotSpecified, ioLocalStatic, dtINT, Lng_Cpp, false},  // no instance yet
        {provLocal, etTypePrapFB, ioIn, dtINT, Lng_Cpp, true},
        {provLocal, etTypeForeignFB, ioInAndOut, dtBOOL, Lng_Cpp, true},
        {provLocal, etTypePrapFB, ioLocalTemp, dtINT, Lng_Cpp, false},
        {provLocal, etTypePrapFB, ioLocalTemp, dtINT, Lng_S7_400, true},
        {provLocal, etTypePrapFB, ioAddrIn, dtINT, Lng_S7_300, true},
        {provLocal, etTypePrapFB, ioAddrIn, dtINT, Lng_Cpp, false},
        {provLocal, etTypeProgram, ioIn, dtINT, Lng_Cpp, false},
        {provTimer, etTypeProgram, ioIn, dtTON, Lng_Cpp, true},
        {provTimer, etTypeProgram, ioAddrIn, dtTON, Lng_Cpp, true},
        {provTimer, etTypeProgram, ioLocalStatic, dtTON, Lng_Cpp, false},
        {provTimer, etTypeProgram, ioIn, dtCTUD, Lng_Cpp, false},
        {provCounter, etTypeProgram, ioAddrIn, dtCTUD, Lng_Cpp, true},
    };
    // The language is global to the test program, so it is put back at the end for the tests that
    // follow.
    const TLanguage saved = Globals().ProjectLanguage;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Provider << " " << strStorageType[c.Storage] << " "
                                          << strDataType[c.Type] << " " << strLanguage[c.Language]);
        Globals().ProjectLanguage = c.Language;
        TTestProvider provider(c.Provider, nullptr);
        TInstance last("I", cntProgInstance, 1, 2, TStringList(), TStringList(), c.Last);
        // Left out for etNotSpecified, so that this row meets a provider with an empty instance
        // list.
        if (c.Last != etNotSpecified) provider.Instances.push_back(&last);
        const TOnlineVariable v("v", "", "", "", "", c.Type, strDataType[c.Type], c.Storage, 1,
                                etNotSpecified, -1, ltVar);
        EXPECT_EQ(provider.VariableBelongsToUs(v), c.Belongs);
    }
    Globals().ProjectLanguage = saved;
}

TEST(ProviderTest, AVariableOutsideItsProvidersBlocksIsAMismatch) {
    TTestProvider in(provIn, nullptr);
    TStringList lines;
    lines.SetText(VarText({Var(ioAddrIn, "INT", "level", 1)}));
    TInstance program("P", cntProgInstance, 1, 3, TStringList(), lines, etTypeProgram);
    TOnlineVariable& level = *program.GetOnlineVariable(0);
    level.SetSizeInBit();
    level.SetHWStartBit(8);
    program.SetSizeInBit(24);
    program.InSizeInBit = 24;
    program.SetProvider(provIn, &in);
    in.SetVariableBufferPos(0, level);
    EXPECT_EQ(level.BufferStartBit(), 8);
    // The input part has 24 bits. From bit 8 the 16-bit INT ends at 23, its very last bit; from 16
    // it would reach 31, beyond the provider's data.
    level.SetHWStartBit(16);
    try {
        in.SetVariableBufferPos(0, level);
        FAIL() << "placed";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "data mismatch in variable \"level\"");
    }
}

// SetSizeInBit is left out on purpose: attaching the provider has to stop at the unsized variable
// instead of reckoning with a size of zero.
TEST(ProviderTest, AVariableWithoutASizeStopsTheLayout) {
    TTestProvider in(provIn, nullptr);
    TStringList lines;
    lines.SetText(VarText({Var(ioAddrIn, "INT", "level", 1)}));
    TInstance program("P", cntProgInstance, 1, 3, TStringList(), lines, etTypeProgram);
    EXPECT_THROW(
        {
            try {
                program.SetProvider(provIn, &in);
            } catch (const Exception& e) {
                EXPECT_STREQ(e.what(), "internal error: Size of \"level\" not initialized");
                // Passed on after the text is checked, because EXPECT_THROW has to see the
                // exception as well.
                throw;
            }
        },
        Exception);
}

// Adding such a range is allowed; the refusal comes when buffer places or sizes are worked out.
// The first value gives 268435456 bytes, or 2147483648 bits, one more than a 32-bit integer holds,
// hence the 64-bit comparison. The second gives 200000008 bits, which would fit, so the limit lies
// below the range of the type.
TEST(ProviderTest, ABufferBeyondItsLimitIsRefused) {
    for (const std::int32_t last : {std::numeric_limits<std::int32_t>::max(), 200'000'000}) {
        TTestProvider local(provLocal, nullptr);
        local.DataBlocks.AddVariable(0, last);
        EXPECT_EQ(local.DataBlocks.GetDataBlock(0)->SizeInBit(), (std::int64_t{last} / 8 + 1) * 8);
        std::int32_t offset = 0;
        EXPECT_THROW(local.CalculateBufferBitPos(offset), Exception);
        EXPECT_THROW(local.GetSizeInBit(), Exception);
    }
}

// The fixed layout puts b at bit 0, i at 8 and d at 24, 56 bits or 7 bytes in all. Both typed
// access tests use these positions as plain numbers, so a change here has to be carried over to
// them.
TOnlSpec TypedSpec() {
    TOnlSpec spec;
    spec.ResourceVariables =
        VarText({Var(ioLocalStatic, "BYTE", "b", 1), Var(ioLocalStatic, "INT", "i", 2),
                 Var(ioLocalStatic, "DINT", "d", 3)});
    return spec;
}

TEST(ProviderTest, TypedAccessInTheHostsByteOrder) {
    TOnlFixture fx;
    auto r = CreateResource<TTestResource>(fx.Write(TypedSpec()));
    TProvider& mem = *r->MemProvider;
    ASSERT_EQ(r->DataSizeInBit, 56);
    mem.SetAsBYTE(0, 0xFF);
    EXPECT_EQ(mem.GetSINT(0), -1);
    EXPECT_EQ(mem.GetAsBYTE(0), 0xFF);
    mem.SetSINT(0, -128);
    EXPECT_EQ(r->DisplayRecord.Data[0], 0x80);
    mem.SetAsBOOL(0, 4, false);
    EXPECT_EQ(r->DisplayRecord.Data[0], 0x80);
    // The second argument is a bit mask. Setting 0x0C in 0x80 gives 0x8C and leaves the other bits
    // alone. Reading is true only if all bits of the mask are set, so 0x0E fails on bit 1.
    mem.SetAsBOOL(0, 0x0C, true);
    EXPECT_EQ(r->DisplayRecord.Data[0], 0x8C);
    EXPECT_TRUE(mem.GetAsBOOL(0, 0x0C));
    EXPECT_FALSE(mem.GetAsBOOL(0, 0x0E));
    mem.SetINT(8, -2);
    EXPECT_EQ(mem.GetAsWORD(8), 0xFFFE);
    mem.SetAsDWORD(24, 0x11223344u);
    // Bit 24 is byte 3, and on a little-endian host the lowest byte, 0x44, lies there first.
    EXPECT_EQ(r->DisplayRecord.Data[3], 0x44);
    EXPECT_EQ(mem.GetDINT(24), 0x11223344);
    mem.SetREAL(24, 2.5f);
    EXPECT_EQ(mem.GetREAL(24), 2.5f);
    // The INT at bit 8 is still -2, that is 0xFFFE, with its low byte first.
    EXPECT_EQ(*mem.GetVisuBuffer(8), 0xFE);
    EXPECT_EQ(mem.GetLoggingBuffer(), r->LoggingRecord.Data.data());
}

TEST(ProviderTest, TypedAccessOutsideTheBufferRaises) {
    TOnlFixture fx;
    auto r = CreateResource<TTestResource>(fx.Write(TypedSpec()));
    TProvider& mem = *r->MemProvider;
    // The last places that fit: each access ends exactly at bit 56, as 48 + 8, 40 + 16 and 24 + 32
    // do.
    EXPECT_NO_THROW(mem.GetAsBYTE(48));
    EXPECT_NO_THROW(mem.GetAsWORD(40));
    EXPECT_NO_THROW(mem.GetAsDWORD(24));
    EXPECT_THROW(mem.GetAsBYTE(56), Exception);
    EXPECT_THROW(mem.GetAsWORD(48), Exception);
    // The check counts the width of the access and not just its start: 32 lies inside the data,
    // but 32 + 32 is 64.
    EXPECT_THROW(mem.SetAsDWORD(32, 1), Exception);
    EXPECT_THROW(mem.GetREAL(40), Exception);
    EXPECT_THROW(mem.SetAsBYTE(-8, 1), Exception);
    EXPECT_THROW(mem.GetVisuBuffer(1 << 30), Exception);
    // The refused writes must not have enlarged the record to make room.
    EXPECT_EQ(r->DisplayRecord.Data.size(), 7u);
    try {
        mem.GetAsWORD(48);
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(),
                     "Buffer position 48 with 16 bits lies outside the online data of 56 bits.");
    }
}

}  // namespace
}  // namespace zelk
