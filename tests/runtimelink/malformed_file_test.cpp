// Online data files are outside input: a damaged or malformed file gives a
// clear error when the resource is opened, never a crash or a huge
// allocation.

#include "runtimelink/resource.h"

#include "runtimelink/online_fixture.h"
#include "shared/exception.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace zelk {
namespace {

using namespace fixtures;

// Binary mode keeps line-end bytes untouched, so the fixed offsets used by the tests stay valid. A
// file that cannot be opened gives an empty string, not an error.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream is closed at the end of the statement, so the bytes are written out before
// the next open. Truncation matters because the loops reuse one path: a shorter write must not
// keep the tail of the previous one.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Copies the bytes because an offset such as 78 need not be aligned for an int32. There is no
// bounds check: the caller keeps at + 4 within the string.
std::int32_t I32At(const std::string& bytes, std::size_t at) {
    std::int32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

void PutI32(std::string& bytes, std::size_t at, std::int32_t v) {
    std::memcpy(bytes.data() + at, &v, 4);
}

// The well-formed starting point of most tests here. The instance name "P1" is part of the error
// texts expected below, so renaming it breaks them.
TOnlSpec SmallSpec() {
    TOnlSpec spec;
    spec.ResourceVariables = VarText({Var(ioAddrIn, "BOOL", "go", 1, "TRUE")});
    spec.Programs.push_back(
        {100, "Prog", VarText({Var(ioAddrOut, "INT", "level", 1, "4")}), {{"P1", 10}}});
    spec.Blocks.push_back({200, "FB", VarText({Var(ioIn, "DINT", "x", 1)}), {{"F1", 100}}});
    return spec;
}

// Opens the file; gives the error text, or "opened".
std::string OpenError(const std::string& path) {
    try {
        // Only Exception is turned into text. Another kind of exception, such as std::bad_alloc
        // from an oversized allocation, passes through and fails the test.
        CreateResource<TTestResource>(path);
        return "opened";
    } catch (const Exception& e) {
        return e.Message();
    }
}

TEST(MalformedFileTest, EveryTruncationIsAClearError) {
    TOnlFixture fx;
    const std::string good = fx.Write(SmallSpec());
    // Without this check a fixture that never opens would satisfy every expectation below.
    ASSERT_EQ(OpenError(good), "opened");
    const std::string bytes = ReadBytes(good);
    const std::string cut = fx.Folder.File("cut.onl");
    // Steps by 7 up to 203, then by 97 (300, 397 and so on), which keeps the start dense and the
    // run short. The full length is never tried, since that file is intact.
    for (std::size_t n = 0; n < bytes.size(); n += n < 200 ? 7 : 97) {
        SCOPED_TRACE(n);
        WriteBytes(cut, bytes.substr(0, n));
        const std::string error = OpenError(cut);
        EXPECT_NE(error, "opened");
        EXPECT_FALSE(error.empty());
    }
}

TEST(MalformedFileTest, LengthsAndCountsBeyondTheFileAreClearErrors) {
    TOnlFixture fx;
    const std::string good = fx.Write(SmallSpec());
    const std::string bytes = ReadBytes(good);
    // Entry k of the table of area starts lies at 78 + 4 * k, with the container type as k. The
    // last patch below overwrites an entry of this same table.
    const auto areaStart = [&](TContainerType area) {
        return static_cast<std::size_t>(I32At(bytes, 78 + 4 * area));
    };
    // Offsets are worked out from the intact bytes. 0x7FFFFFFF is the largest int32, so adding
    // anything to it in 32 bits overflows; 0x7FFFFFF0 overflows once 16 or more is added.
    const struct {
        const char* What;
        std::size_t At;
        std::int32_t Value;
    } patches[] = {
        {"resource text length", areaStart(cntResource) + 529, 0x7FFFFFFF},
        {"program type text length", areaStart(cntProgType) + 529, 0x7FFFFFF0},
        {"program type text length negative", areaStart(cntProgType) + 529, -5},
        {"FB type first text length", areaStart(cntFBType) + 521, 0x40000000},
        {"container size", areaStart(cntProgInstance) + 260, 0x7FFFFFFF},
        {"program instance count", 122 + 4 * cntProgInstance, 0x7FFFFFFF},
        {"area start", 78 + 4 * cntFBInstance, 0x7FFFFFFF},
    };
    const std::string patched = fx.Folder.File("patched.onl");
    for (const auto& p : patches) {
        SCOPED_TRACE(p.What);
        // A fresh copy each time, so each error comes from one patch alone.
        std::string b = bytes;
        PutI32(b, p.At, p.Value);
        WriteBytes(patched, b);
        EXPECT_NE(OpenError(patched), "opened");
    }
}

// A variable list that cannot be read is damage of the file, named with the
// file, the instance and the line; a type the live display cannot place is
// no damage.
TEST(MalformedFileTest, MalformedVariableListsNameTheFileAndTheInstance) {
    // Error is the start of the expected text, and Damaged tells whether the file and instance
    // prefix comes before it. Lines count from 1 after the count line, but fields count from 0: in
    // the second case "k1" follows seven commas and is field 7.
    const struct {
        const char* What;
        std::string Variables;
        const char* Error;
        bool Damaged;
    } cases[] = {
        {"short line", "variables count: 1\r\nInput,INT,x\r\n",
         "The variables of \"P1\" cannot be read: Variable list line 1 has 3 fields", true},
        {"key no number", "variables count: 1\r\n\"Address Output\",INT,x,,,,,k1,Variable,-1\r\n",
         "The variables of \"P1\" cannot be read: Variable list line 1: field 7", true},
        {"unknown storage", "variables count: 1\r\nNowhere,INT,x,,,,,1,Variable,-1\r\n",
         "The variables of \"P1\" cannot be read: Storagetype \"NotSpecified\"", true},
        {"same key twice", VarText({Var(ioAddrOut, "INT", "x", 1), Var(ioAddrOut, "INT", "y", 1)}),
         "The variables of \"P1\" cannot be read", true},
        {"unknown data type", VarText({Var(ioAddrOut, "FOO", "x", 1)}),
         "The variables of \"P1\" cannot be read: the data type \"FOO\" of \"x\" is unknown",
         true},
        {"type without size", VarText({Var(ioAddrOut, "STRING", "x", 1)}),
         "Cannot get size of datatype \"STRING\"", false},
    };
    TOnlFixture fx;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TOnlSpec spec = SmallSpec();
        // Only the list of P1 is replaced; the block's list stays valid and cannot cause the
        // error.
        spec.Programs[0].Variables = c.Variables;
        const std::string file = fx.Write(spec, "v" + IntToStr(n++) + ".onl");
        const std::string error = OpenError(file);
        const std::string damaged =
            "Online data file \"" + file + "\" is damaged: the program instance \"P1\": ";
        // rfind with position 0 can match only at the start, so this is a prefix test and the rest
        // of the message is free.
        EXPECT_EQ(error.rfind(c.Damaged ? damaged + c.Error : c.Error, 0), 0u) << error;
    }
}

TEST(MalformedFileTest, TheCountLineAllocatesNothing) {
    TOnlFixture fx;
    TOnlSpec spec = SmallSpec();
    // The count is 2^32 - 1 while one variable line follows. Opening must succeed, with the
    // content taken from the lines.
    spec.Programs[0].Variables =
        "variables count: 4294967295\r\n" + Var(ioAddrOut, "INT", "level", 1, "4") + "\r\n";
    auto r = CreateResource<TTestResource>(fx.Write(spec));
    EXPECT_EQ(r->Instances.GetInstances(1)->Count(), 1);
}

TEST(MalformedFileTest, AnInstanceOfAMissingTypeIsAClearError) {
    TOnlFixture fx;
    const std::string path = fx.Folder.File("missing.onl");
    {
        // P1 refers to type 101 while only type 100 is added, hence the key in the expected
        // message. The inner scope ends the writer before the file is opened for reading.
        TOnlineFile file(path, "Res");
        file.SetResLanguage(Lng_Cpp);
        file.AddProgType(100, "Prog", VarText({}));
        file.AddInstance(1000, 10, 101, cntProgInstance, "P1", "");
        file.AddResource(10, "Res", VarText({}));
        file.AddInstance(10, 1, 10, cntResource, "Res", "");
        file.Close();
    }
    Globals().ProjectLanguage = Lng_Cpp;
    EXPECT_EQ(OpenError(path), "Online data file \"" + path +
                                   "\" is damaged: the type of the program instance \"P1\" is "
                                   "missing (Key: \"101\" not Found).");
}

// Bytes of a real file overwritten at random: whatever the damage, opening
// names the file and says that it is damaged, and nothing crashes.
TEST(MalformedFileTest, GarbledFilesAreNamedAsDamaged) {
    TOnlFixture fx;
    const std::string good = fx.Write(SmallSpec());
    const std::string bytes = ReadBytes(good);
    const std::size_t containers = static_cast<std::size_t>(I32At(bytes, 78 + 4 * cntFBType));
    const std::string garbled = fx.Folder.File("garbled.onl");
    // A small generator of the test's own, so every run garbles alike.
    std::uint32_t state = 12345;
    // The unsigned product wraps modulo 2^32, which is well defined. The shift drops the low bits,
    // which repeat after short periods in such a generator. Each call advances the shared state,
    // so adding or reordering calls changes every later round.
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    int damaged = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        std::string b = bytes;
        // From one byte to a whole run of bytes after the hardware container.
        const std::size_t count = 1 + next() % (round % 3 == 0 ? 400 : 8);
        // Every third round, starting with round 0, makes 1 to 400 writes, the others 1 to 8.
        // Positions may repeat, so fewer bytes may change. The modulo keeps each write between the
        // start of the FB type area and the end of the file.
        for (std::size_t i = 0; i < count; ++i)
            b[containers + next() % (b.size() - containers)] = static_cast<char>(next());
        WriteBytes(garbled, b);
        const std::string error = OpenError(garbled);
        if (error == "opened") continue;  // a name or a value garbled: still a file
        ++damaged;
        EXPECT_EQ(error.rfind("Online data file \"" + garbled + "\"", 0), 0u) << error;
        EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    }
    // Rounds that still open are skipped above, so this makes sure that at least 11 of the 60
    // really checked a message.
    EXPECT_GT(damaged, 10);
}

TEST(MalformedFileTest, RecordsOfAnotherLengthAreAClearError) {
    TOnlFixture fx;
    const std::string path = fx.Write(SmallSpec());
    {
        // Reopens the finished file for writing and appends one more record; Close comes before
        // the file is opened again below.
        TOnlineFile file(path, omReadWrite, true);
        TDataContainer record;
        file.InitDataContainer(record, 3);
        file.AddDataContainer(record);
        file.Close();
    }
    // Compared as a whole, since this message carries neither the file name nor the word
    // "damaged".
    EXPECT_EQ(OpenError(path), "Internal Error in \"TOnlineFile.ReadDataContainer\" size mismatch");
}

}  // namespace
}  // namespace zelk
