/*
 * Checks TOnlineFile by writing online data files in a temporary folder and comparing the result
 * with raw bytes, with the output of the independent Python reader and with what a newly opened
 * TOnlineFile returns. The fixture supplies the folder, a file with containers in most areas and
 * records with known fill bytes; tests then change, damage or share that file. A TOnlineFile is
 * put in an inner scope wherever its closing has to happen before the file is looked at again.
 * Later tests add threads, a forked second process and a file size limit to check that concurrent
 * and failed writes leave the records intact.
 */
#include "onlinefile/online_file.h"

#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/string_list.h"
#include "onlinefile/onl_reader.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <cerrno>
#include <stdexcept>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zelk {
namespace {

namespace fs = std::filesystem;

// The buffer is sized from fs::file_size, which throws when the file is missing, so a missing file
// ends the test instead of giving an empty string. Binary mode keeps the \r\n pairs and zero bytes
// as they are.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(fs::file_size(path)), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Replaces the whole file. The stream closes at the end of the function, so the bytes are out
// before the caller opens the file again.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Reads four bytes at offset at, lowest byte first: C2 02 00 00 gives 0x2C2 = 706. Each char goes
// through uint8_t first, since a negative char would otherwise be sign-extended and set all the
// higher bits. The caller must make sure that at + 3 lies inside the string.
std::int32_t I32At(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + i])) << (8 * i);
    return static_cast<std::int32_t>(v);
}

// The inverse of I32At: overwrites four bytes in place and never lengthens the string. Shifting
// the unsigned value gives negative numbers their two's complement bytes, so -281 is stored as E7
// FE FF FF.
void PutI32At(std::string& b, std::size_t at, std::int32_t value) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * i));
}

// Runs the independent reader; returns its output lines and exit status.
std::vector<std::string> RunReader(const std::string& file, int* status = nullptr) {
    return fixtures::RunOnlReader(file, status);
}

// Keeps the lines that begin with prefix, in their order. rfind with position 0 can match only at
// the start, so a prefix that occurs later in a line does not count.
std::vector<std::string> Matching(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> result;
    for (const auto& l : lines)
        if (l.rfind(prefix, 0) == 0) result.push_back(l);
    return result;
}

// Gives a test an empty folder and reset global settings, and removes both traces afterwards.
// Tests count the entries of the folder to prove that no temporary file stays behind, so helpers
// must not leave other files in it.
class OnlineFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Globals().Reset();
        // Process id and test name together keep test processes that run at the same time out of
        // each other's folder.
        dir = fs::temp_directory_path() /
              ("zelk_onl_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an aborted run with the same process id would spoil the counts of
        // directory entries.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "R1.onl").string();
    }
    void TearDown() override {
        fs::remove_all(dir);
        Globals().Reset();
    }

    // A file with one container in most areas, closed.
    void MakeFullFile() {
        // The file gets its own name only when this object is closed, which happens at the end of
        // the function; callers can open it right after the call. If the file already exists, it
        // is replaced, and its data records go with it.
        TOnlineFile onl(file, "R1");
        onl.SetResLanguage(Lng_S7_300);
        onl.AddFBType(10, "FB10", "graph\r\n", "script\r\n", "vars\r\n");
        onl.AddProgType(20, "PROG20", "pvars\r\n");
        onl.AddStructureType(30, "STRUCT30", "svars\r\n");
        // The numbers are the instance's own key, its parent's key and its type's key. They form a
        // chain: 41 lies in 40, 40 in resource 50, and 50 in configuration 60, while types 20, 10
        // and 30 are the ones added above.
        onl.AddInstance(40, 50, 20, cntProgInstance, "PI40", "pi=1\r\n");
        onl.AddInstance(41, 40, 10, cntFBInstance, "FI41", "fi=1\r\n");
        onl.AddInstance(42, 50, 30, cntStructureInstance, "SI42", "si=1\r\n");
        onl.AddResource(50, "R1", "onlvars\r\nvariables count: 0\r\n");
        onl.SetResKey(50);
        onl.SetConfigKey(60);
        // The resource area receives a second container with the same key 50, which is allowed
        // there only; tests rely on it standing at index 1, behind the one from AddResource.
        onl.AddInstance(50, 60, 70, cntResource, "R1", "[S7]\r\nEnableOnline=true\r\n");
    }

    // Builds a record whose n data bytes all equal fill, so that a record can be recognised after
    // it was moved or renumbered. TotalSize and DataLength have to agree with the data, or
    // AddDataContainer refuses the record. With the default n = 4 the total is 277 + 4 = 281
    // bytes.
    static TDataContainer Record(std::uint8_t fill, int n = 4) {
        TDataContainer r;
        r.Header.TotalSize = DataHeaderSize + n;
        r.Header.DataLength = n;
        r.Header.TimeStamp = 45000.5;
        r.Data.assign(n, fill);
        return r;
    }

    // Opens the existing file again and appends count records. On a file without records, record i
    // is filled with byte i, which is how later checks tell which record they have read.
    void AppendRecords(int count) {
        TOnlineFile onl(file, omReadWrite, true);
        for (int i = 0; i < count; ++i) {
            TDataContainer r = Record(static_cast<std::uint8_t>(i));
            onl.AddDataContainer(r);
        }
    }

    // Both are set in SetUp, so they differ from test to test; file is the path R1.onl inside dir.
    fs::path dir;
    std::string file;
};

// Pins the file format byte by byte, so a change of any offset, width or order shows up here. The
// expected numbers are written out instead of being taken from the code's constants, which would
// change along with a mistake.
TEST_F(OnlineFileTest, NewFileHasTheDocumentedLayout) {
    // Has to be set before the file is created, because the new header takes the value over; it is
    // expected at byte 174.
    Globals().AddressPlaceHolder = true;
    {
        TOnlineFile onl(file, "R1");
        // In memory the hardware container already counts.
        EXPECT_EQ(onl.GetCount(cntHardware), 1);
        // The header takes 179 bytes and the hardware container 525 + 2 bytes for the text "R1",
        // so the first free position is 179 + 527 = 706. Empty areas all start there.
        EXPECT_EQ(onl.GetStartPos(cntHardware), 179);
        for (int a = cntFBType; a <= cntData; ++a)
            EXPECT_EQ(onl.GetStartPos(static_cast<TContainerType>(a)), 706);
        EXPECT_EQ(onl.GetVersionString(), "0.0.1");
        // Not under its own name before it is complete.
        EXPECT_FALSE(fs::exists(file));
    }
    // Only possible after the scope above, as closing is what brings the file to its final name.
    const std::string b = ReadBytes(file);
    ASSERT_EQ(b.size(), 179u + 525u + 2u);
    EXPECT_EQ(b.substr(0, 3), "onl");
    // The length is given because the text begins with zero bytes; without it the string would be
    // empty.
    EXPECT_EQ(b.substr(3, 3), std::string("\0\0\1", 3));
    // Names are stored as a length byte followed by a field of fixed width: 2 here, then "R1" and
    // 38 zero bytes filling the 40-byte field.
    EXPECT_EQ(b[6], 2);
    EXPECT_EQ(b.substr(7, 2), "R1");
    EXPECT_EQ(b.substr(9, 38), std::string(38, '\0'));
    EXPECT_EQ(b[47], 0);  // no language yet
    // Two tables of eleven 4-byte entries follow each other: area starts at 78 to 121 and area
    // counts at 122 to 165. Entry a is therefore at 78 + 4 * a or 122 + 4 * a.
    EXPECT_EQ(I32At(b, 78), 179);
    for (int a = 1; a < 11; ++a) EXPECT_EQ(I32At(b, 78 + 4 * a), 706) << a;
    EXPECT_EQ(I32At(b, 122), 1);
    for (int a = 1; a < 11; ++a) EXPECT_EQ(I32At(b, 122 + 4 * a), 0) << a;
    EXPECT_EQ(I32At(b, 166), -1);
    EXPECT_EQ(I32At(b, 170), -1);
    EXPECT_EQ(b[174], 1);
    EXPECT_EQ(I32At(b, 175), 0);
    // The hardware container: key 0, size 527, type 0, name "Hardware", text "R1".
    const std::size_t h = 179;
    EXPECT_EQ(I32At(b, h), 0);
    EXPECT_EQ(b.substr(h + 4, 256), std::string(256, '\0'));
    // The size covers the whole container with its header: 521 bytes up to the text length, 4 for
    // that length and 2 for the text.
    EXPECT_EQ(I32At(b, h + 260), 527);
    EXPECT_EQ(b[h + 264], 0);
    EXPECT_EQ(b[h + 265], 8);
    EXPECT_EQ(b.substr(h + 266, 8), "Hardware");
    EXPECT_EQ(I32At(b, h + 521), 2);
    EXPECT_EQ(b.substr(h + 525), "R1");

    const auto lines = RunReader(file);
    const std::vector<std::string> expected = {
        "magic=onl",
        "version=0.0.1",
        "resource=R1",
        "language=",
        "reskey=-1 configkey=-1 addrplaceholder=1 cycletime=0",
        "area 0 start=179 count=1",
        "area 1 start=706 count=0",
        "area 2 start=706 count=0",
        "area 3 start=706 count=0",
        "area 4 start=706 count=0",
        "area 5 start=706 count=0",
        "area 6 start=706 count=0",
        "area 7 start=706 count=0",
        "area 8 start=706 count=0",
        "area 9 start=706 count=0",
        "area 10 start=706 count=0",
        "container area=0 offset=179 key=0 size=527 name=Hardware values=2 texts=R1",
    };
    EXPECT_EQ(lines, expected);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// Compares two separate readings of one file, so an error made alike in writing and reading back
// through TOnlineFile would still be noticed.
TEST_F(OnlineFileTest, IndependentReaderAgreesOnHeaderAndAreas) {
    MakeFullFile();
    AppendRecords(3);
    const auto lines = RunReader(file);

    TOnlineFile onl(file, omRead, true);
    EXPECT_EQ(onl.GetResLanguage(), Lng_S7_300);
    EXPECT_EQ(lines[3], "language=S7-300");
    EXPECT_EQ(lines[4], "reskey=50 configkey=60 addrplaceholder=0 cycletime=0");
    for (int a = 0; a <= cntData; ++a) {
        const auto area = static_cast<TContainerType>(a);
        EXPECT_EQ(lines[5 + a], Format("area %d start=%d count=%d", a, onl.GetStartPos(area),
                                       onl.GetCount(area)));
        if (area != cntData) {
            EXPECT_EQ(Matching(lines, Format("container area=%d ", a)).size(),
                      static_cast<std::size_t>(onl.GetCount(area)));
        }
    }
    EXPECT_EQ(onl.GetCount(cntResource), 2);
    EXPECT_EQ(onl.GetCount(cntFunction), 0);
    // The three values are the text lengths, with \r\n counted as two bytes: 7 + 8 + 6 = 21. A
    // type container has 533 bytes before its texts, which makes 554 in total.
    EXPECT_EQ(Matching(lines, "container area=1 ")[0],
              Format("container area=1 offset=%d key=10 size=%d name=FB10 values=7,8,6 "
                     "texts=graph\\r\\n|script\\r\\n|vars\\r\\n",
                     onl.GetStartPos(cntFBType), 533 + 21));
    // For an instance the values are parent key, type key and text length. The text has 6 + 19 =
    // 25 bytes, and index 1 picks the container that AddInstance put behind the one from
    // AddResource.
    EXPECT_EQ(Matching(lines, "container area=9 ")[1],
              Format("container area=9 offset=%lld key=50 size=%d name=R1 values=60,70,25 "
                     "texts=[S7]\\r\\nEnableOnline=true\\r\\n",
                     static_cast<long long>(onl.GetContainerPosByIndex(1, cntResource, false)),
                     533 + 25));
    const auto records = Matching(lines, "record ");
    ASSERT_EQ(records.size(), 3u);
    // Records have one common size and lie end to end, so record 2 begins 2 * 281 = 562 bytes
    // after the start of the data area.
    EXPECT_EQ(records[2], Format("record offset=%d seq=2 size=281 length=4 data=02020202",
                                 onl.GetStartPos(cntData) + 2 * 281));
}

// Covers the read methods on a file that was closed and opened again, so that the values come from
// disk.
TEST_F(OnlineFileTest, ReadsBackWhatWasWritten) {
    MakeFullFile();
    TOnlineFile onl(file, omRead, true);

    const TTypeContainer fb = onl.ReadPrapType(10);
    EXPECT_EQ(fb.Header.Name, "FB10");
    EXPECT_EQ(fb.Text1, "graph\r\n");
    EXPECT_EQ(fb.Text2, "script\r\n");
    EXPECT_EQ(fb.Text3, "vars\r\n");
    const TTypeContainer prog = onl.ReadProgType(20);
    // A program type uses the same container form as a function block type but fills only the
    // third text.
    EXPECT_EQ(prog.Text1, "");
    EXPECT_EQ(prog.Text3, "pvars\r\n");
    EXPECT_EQ(onl.ReadStructureType(30).Text3, "svars\r\n");

    std::int32_t parent = 0, type = 0;
    std::string name;
    TStringList lines;
    // The index counts within the area, not over the file. The variables and lines are reused for
    // the next call, which has to replace their contents.
    onl.ReadInstance(0, cntFBInstance, parent, type, name, lines);
    EXPECT_EQ(parent, 40);
    EXPECT_EQ(type, 10);
    EXPECT_EQ(name, "FI41");
    EXPECT_EQ(lines.Text(), "fi=1\r\n");

    onl.ReadInstance(0, cntResource, parent, type, name, lines);
    EXPECT_EQ(parent, 60);
    EXPECT_EQ(type, 70);
    EXPECT_EQ(lines.Values("EnableOnline"), "true");
    // Both resource containers have key 50, yet this text is that of the first one, written by
    // AddResource.
    EXPECT_EQ(onl.ResourceText(), "onlvars\r\nvariables count: 0\r\n");

    const THardwareContainer hw = onl.ReadHardware(0);
    EXPECT_EQ(hw.Header.Name, "Hardware");
    EXPECT_EQ(hw.Text, "R1");
}

// Areas lie one behind the other, so a new container at the end of its area pushes only the areas
// behind it. The program type adds 533 + 4 = 537 bytes before the data area; the second function
// block type then adds 533 + 2 = 535 before the program types.
TEST_F(OnlineFileTest, InsertMovesOnlyLaterAreas) {
    TOnlineFile onl(file, "R1");
    onl.AddFBType(1, "A", "x", "", "");
    const std::int32_t fbStart = onl.GetStartPos(cntFBType);
    const std::int32_t progStart = onl.GetStartPos(cntProgType);
    onl.AddProgType(2, "P", "vars");
    EXPECT_EQ(onl.GetStartPos(cntFBType), fbStart);
    EXPECT_EQ(onl.GetStartPos(cntProgType), progStart);
    EXPECT_EQ(onl.GetStartPos(cntData), progStart + 533 + 4);

    onl.AddFBType(3, "B", "yy", "", "");
    EXPECT_EQ(onl.GetStartPos(cntProgType), progStart + 535);
    // Reading both back shows that the container bytes moved together with the table and not just
    // the start positions.
    EXPECT_EQ(onl.ReadProgType(2).Text3, "vars");
    EXPECT_EQ(onl.ReadPrapType(3).Text1, "yy");
}

// A new file is laid out in one pass (when it is closed, before it is read,
// and whenever its waiting containers outgrow what it holds), an existing
// one takes each container at once: the two give the same bytes, whatever
// the order of the areas, the reads in between and the sizes (here near
// 3 MB, so that the waiting containers outgrow the file several times).
TEST_F(OnlineFileTest, NewFileIsLaidOutAsAnExistingOneGrows) {
    struct TAddition {
        TContainerType Area;
        std::int32_t Key;
        std::string Text1, Text2, Text3;
    };
    // The fixed seed makes each run use the same additions, so a failure can be repeated.
    std::mt19937 rng(35);
    std::string letters;
    while (letters.size() < 200000) letters += "abcdefghijklmnopqrstuvwxyz0123456789";
    const auto text = [&](std::size_t most) {
        // Starts at 0 to 35 and takes fewer than most characters. With most at 80000 the end stays
        // well inside the 200000 letters, so substr never shortens the text.
        return letters.substr(rng() % 36, rng() % most);
    };
    const TContainerType areas[] = {cntFBType,       cntProgType,   cntStructureType,
                                    cntProgInstance, cntFBInstance, cntStructureInstance};
    std::vector<TAddition> additions;
    for (std::int32_t key = 1; key <= 60; ++key) {
        const TContainerType area = areas[rng() % std::size(areas)];
        additions.push_back({area, key, text(60000), text(400), text(80000)});
    }
    // Stands outside the random loop because the later check of the last random addition counts on
    // exactly two entries following it. Both have key 500, which the resource area accepts.
    additions.push_back({cntResource, 500, "", "", text(300)});
    additions.push_back({cntResource, 500, "", "", "[C]\r\nEnableOnline=true\r\n"});
    const auto add = [](TOnlineFile& onl, const TAddition& a) {
        const std::string name = Format("M%d", a.Key);
        switch (a.Area) {
        case cntFBType: onl.AddFBType(a.Key, name, a.Text1, a.Text2, a.Text3); break;
        case cntProgType: onl.AddProgType(a.Key, name, a.Text3); break;
        case cntStructureType: onl.AddStructureType(a.Key, name, a.Text3); break;
        case cntResource: onl.AddResource(a.Key, name, a.Text3); break;
        default: onl.AddInstance(a.Key, a.Key - 1, a.Key + 1, a.Area, name, a.Text3); break;
        }
    };
    // Both files must go through the same final steps, since header fields are part of the byte
    // comparison.
    const auto finish = [](TOnlineFile& onl) {
        onl.ChangeHardware(0, "[Hardware]\r\nMPI=2\r\n");
        onl.SetResKey(500);
        onl.SetConfigKey(7);
        onl.Close();
    };

    const std::string laidOut = (dir / "laid.onl").string();
    {
        TOnlineFile onl(laidOut, "R1");
        onl.SetResLanguage(Lng_C);
        for (std::size_t i = 0; i < additions.size(); ++i) {
            add(onl, additions[i]);
            // Reads back after the 11th and the 51st addition only. This mixes early layouts with
            // containers that are still waiting.
            if (i != 10 && i != 50) continue;
            // A read lays out what waits; later containers wait again.
            const TAddition& a = additions[i];
            EXPECT_EQ(onl.ReadTypeHeader(a.Key, a.Area).Name, Format("M%d", a.Key)) << i;
            EXPECT_EQ(onl.ReadHardware(0).Text, "R1");
        }
        finish(onl);
    }
    {
        // Closing at once leaves a file with nothing but its hardware container, which the next
        // block opens as an existing file and lets grow one container at a time.
        TOnlineFile created(file, "R1");
        created.SetResLanguage(Lng_C);
    }
    {
        TOnlineFile onl(file, omReadWrite, true);
        for (const TAddition& a : additions) add(onl, a);
        finish(onl);
    }
    const std::string bytes = ReadBytes(file);
    // Guards the test itself: with smaller texts the waiting containers might not outgrow the
    // file, and the comparison would prove less.
    ASSERT_GT(bytes.size(), 2500000u);
    // EXPECT_TRUE instead of EXPECT_EQ keeps a failure from printing megabytes of text.
    EXPECT_TRUE(ReadBytes(laidOut) == bytes);
    TOnlineFile onl(laidOut, omRead, true);
    EXPECT_EQ(onl.GetCount(cntResource), 2);
    // Two resource entries follow the 60 random ones, so size - 3 is the entry with key 60.
    // Nothing was added to its area after it, hence it must be the last by index there.
    const TAddition& last = additions[additions.size() - 3];
    EXPECT_EQ(onl.ReadInstanceHeaderByIndex(onl.GetCount(last.Area) - 1, last.Area).Key, last.Key);
}

// Runs all the calls against one open new file, so each refused call must also leave the object
// usable for the next.
TEST_F(OnlineFileTest, WriteAndLookupErrors) {
    TOnlineFile onl(file, "R1");
    onl.AddFBType(1, "A", "", "", "");
    onl.AddProgType(5, "P", "");
    onl.AddResource(9, "R", "");
    onl.AddInstance(9, 0, 0, cntResource, "R", "");  // the resource's key twice is fine
    EXPECT_EQ(onl.GetCount(cntResource), 2);

    struct Case {
        const char* what;
        std::function<void()> call;
        std::string message;
    };
    const Case cases[] = {
        {"duplicate FB key", [&] { onl.AddFBType(1, "B", "", "", ""); }, "Containerkey already exists"},
        {"instance in a type area", [&] { onl.AddInstance(2, 0, 0, cntFBType, "X", ""); },
         "These data are not an Instance"},
        {"read instance of a type area",
         [&] {
             std::int32_t p, t;
             std::string n;
             TStringList l;
             onl.ReadInstance(0, cntProgType, p, t, n, l);
         },
         "These data are not an Instance"},
        {"missing key", [&] { onl.ReadProgType(99); }, "Key: \"99\" not Found"},
        {"missing index", [&] { onl.ReadHardware(1); }, "Index: \"1\" not found"},
        {"negative index", [&] { onl.ReadInstanceHeaderByIndex(-1, cntResource); },
         "Index: \"-1\" not found"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message) << c.what;
        }
    }
    // Looking up a position reports a missing key with -1, where ReadProgType raises for the same
    // key.
    EXPECT_EQ(onl.GetContainerPosByKey(99, cntProgType, true), -1);
    // The refused duplicate must not have been counted.
    EXPECT_EQ(onl.GetCount(cntFBType), 1);
}

TEST_F(OnlineFileTest, ProgTypeWithKeysIsAnInternalError) {
    { TOnlineFile onl(file, "R1"); onl.AddProgType(5, "P", "v"); }
    std::string b = ReadBytes(file);
    // The function block area is empty, so the program type begins at 706, and its first value
    // lies 521 bytes in. Opening must still succeed, as it happens outside the try; only
    // ReadProgType may object.
    PutI32At(b, 706 + 521, 7);  // value 1 of the program type
    WriteBytes(file, b);
    TOnlineFile onl(file, omRead, true);
    try {
        onl.ReadProgType(5);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Internal error in \"TOnlineFile.ReadProgType\"");
    }
}

TEST_F(OnlineFileTest, ChangeHardwareResizesAndWritesHeader) {
    MakeFullFile();
    AppendRecords(2);
    const std::string ini = "[Hardware]\r\nMPI=2\r\nBaud=187500\r\n";
    {
        TOnlineFile onl(file, omReadWrite, true);
        const std::int32_t progStart = onl.GetStartPos(cntProgType);
        onl.ChangeHardware(0, ini);
        // The new text has 12 + 7 + 13 = 32 bytes and replaces the 2 bytes of "R1", so each later
        // area moves by 30.
        EXPECT_EQ(onl.GetStartPos(cntProgType), progStart + static_cast<int>(ini.size()) - 2);
        // The header on disk already shows the new table.
        const auto lines = RunReader(file);
        EXPECT_EQ(lines[7], Format("area 2 start=%d count=1", onl.GetStartPos(cntProgType)));
        EXPECT_EQ(onl.ReadProgType(20).Text3, "pvars\r\n");
        EXPECT_EQ(onl.ReadHardware(0).Text, ini);
        onl.setCycleTime(250);
    }
    TOnlineFile onl(file, omRead, true);
    EXPECT_EQ(onl.ReadHardware(0).Text, ini);
    EXPECT_EQ(onl.GetCycleTime(), 250u);
    EXPECT_EQ(onl.GetCount(cntData), 2);
    // The record is filled with zeros and asks for sequence 1. Getting four ones back shows that
    // the data came from the file and that the records moved along with their area.
    TDataContainer r = Record(0);
    r.Header.Sequence = 1;
    onl.ReadDataContainer(r);
    EXPECT_EQ(r.Data, TData(4, 1));
}

// The range includes both ends, is cut to the records that exist, and deletes nothing when from is
// greater than to. For example 9..12 on ten records removes only record 9.
TEST_F(OnlineFileTest, DeleteDataContainersKeepsTheRest) {
    struct Case {
        std::int32_t from, to;
        std::vector<int> kept;  // fill bytes of the records left, in order
    };
    const Case cases[] = {
        {-5, 100, {}},
        {3, 4, {0, 1, 2, 5, 6, 7, 8, 9}},
        {0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {9, 12, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {5, 4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Format("%d..%d", c.from, c.to));
        // Builds the file anew for each case, so the records left by the case before do not count.
        MakeFullFile();
        AppendRecords(10);
        {
            TOnlineFile onl(file, omReadWrite, true);
            onl.DeleteDataContainers(c.from, c.to);
            EXPECT_EQ(onl.GetCount(cntData), static_cast<int>(c.kept.size()));
        }
        TOnlineFile onl(file, omRead, true);
        ASSERT_EQ(onl.GetCount(cntData), static_cast<int>(c.kept.size()));
        EXPECT_EQ(onl.ReadPrapType(10).Text2, "script\r\n");
        const auto records = Matching(RunReader(file), "record ");
        ASSERT_EQ(records.size(), c.kept.size());
        for (std::size_t i = 0; i < c.kept.size(); ++i) {
            // Sequence numbers are closed up after a deletion: with 3..4 gone, sequence 3 is the
            // record filled with 5. The fill byte tells which record it was, the sequence only
            // where it stands now.
            TDataContainer r = Record(0);
            r.Header.Sequence = static_cast<std::int32_t>(i);
            onl.ReadDataContainer(r);
            EXPECT_EQ(r.Header.Sequence, static_cast<std::int32_t>(i));
            EXPECT_EQ(r.Data, TData(4, static_cast<std::uint8_t>(c.kept[i])));
            EXPECT_NE(records[i].find(Format(" seq=%d ", static_cast<int>(i))), std::string::npos);
        }
    }
}

// With no record in the file the container gets zeroed data and the current time; once there are
// records, it gets the contents of record 0.
TEST_F(OnlineFileTest, InitDataContainerStartsFromRecordZero) {
    MakeFullFile();
    {
        TOnlineFile onl(file, omReadWrite, true);
        TDataContainer r;
        onl.InitDataContainer(r, 12);
        // The record header has 277 bytes, so 12 data bytes give 289.
        EXPECT_EQ(r.Header.TotalSize, 289);
        EXPECT_EQ(r.Header.DataLength, 12);
        EXPECT_EQ(r.Header.ContainerType, cntData);
        EXPECT_GT(r.Header.TimeStamp, 36526.0);  // after 2000-01-01
        EXPECT_EQ(r.Data, TData(12, 0));
        r.Data.assign(12, 0x5A);
        onl.AddDataContainer(r);
        r.Data.assign(12, 0x33);
        onl.AddDataContainer(r);
        // AddDataContainer writes the number it gave back into the caller's record: the first was
        // 0, this one is 1.
        EXPECT_EQ(r.Header.Sequence, 1);
    }
    TOnlineFile onl(file, omReadWrite, true);
    TDataContainer r;
    onl.InitDataContainer(r, 12);
    EXPECT_EQ(r.Data, TData(12, 0x5A));
    EXPECT_EQ(r.Header.Sequence, 0);
    TDataContainer other;
    // Existing records fix the size: 13 data bytes would make 290 instead of 289.
    EXPECT_THROW(onl.InitDataContainer(other, 13), Exception);  // size mismatch
}

// The position of a record is calculated from one common size, so a single record of another
// length would shift all those behind it.
TEST_F(OnlineFileTest, RecordOfAnotherSizeIsRefused) {
    MakeFullFile();
    AppendRecords(2);
    TOnlineFile onl(file, omReadWrite, true);
    TDataContainer r = Record(7, 5);
    EXPECT_THROW(onl.AddDataContainer(r), Exception);
    r.Header.DataLength = 4;  // disagrees with the 5 data bytes
    EXPECT_THROW(onl.AddDataContainer(r), Exception);
    EXPECT_EQ(onl.GetCount(cntData), 2);
    TDataContainer missing = Record(0);
    // Two records have the numbers 0 and 1, so 2 is the first one past the end.
    missing.Header.Sequence = 2;
    EXPECT_THROW(onl.ReadDataContainer(missing), Exception);
}

TEST_F(OnlineFileTest, FailedAppendLeavesEarlierRecords) {
    MakeFullFile();
    AppendRecords(3);
    const auto sizeBefore = fs::file_size(file);
    {
        TOnlineFile onl(file, omReadWrite, true);
        // Let the next write run into the file size limit.
        struct sigaction ignore {}, old {};
        // Exceeding the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
        // the write fail with an error that the code can turn into an exception.
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &old);
        rlimit before{};
        getrlimit(RLIMIT_FSIZE, &before);
        rlimit limit = before;
        // Leaves room for 100 of the 281 bytes, so the record can be written in part before the
        // write fails. Only the soft limit is lowered, which allows it to be raised again
        // afterwards.
        limit.rlim_cur = sizeBefore + 100;
        setrlimit(RLIMIT_FSIZE, &limit);
        TDataContainer r = Record(9);
        EXPECT_THROW(onl.AddDataContainer(r), Exception);
        // Limit and signal handling apply to the whole process, so they are restored right after
        // the one write under test.
        setrlimit(RLIMIT_FSIZE, &before);
        sigaction(SIGXFSZ, &old, nullptr);
        EXPECT_EQ(onl.GetCount(cntData), 3);
    }
    // Looked at after closing: no part of the failed record may remain, or the data area would no
    // longer hold whole records and the file would be refused on opening.
    EXPECT_EQ(fs::file_size(file), sizeBefore);
    TOnlineFile onl(file, omRead, true);
    EXPECT_EQ(onl.GetCount(cntData), 3);
    TDataContainer r = Record(0);
    r.Header.Sequence = 2;
    onl.ReadDataContainer(r);
    EXPECT_EQ(r.Data, TData(4, 2));
}

// One TOnlineFile is used by four reading threads while the main thread appends. The readers ask
// only for contents that do not change: a script text and record 0.
TEST_F(OnlineFileTest, ReadersAndAWriterShareTheFile) {
    MakeFullFile();
    AppendRecords(1);
    TOnlineFile onl(file, omReadWrite, true);
    std::vector<std::thread> readers;
    // Each thread counts in its own element, so no lock is needed; the main thread looks at the
    // counts only after join.
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                if (onl.ReadPrapType(10).Text2 != "script\r\n") ++failures[t];
                TDataContainer r = Record(0);
                onl.ReadDataContainer(r);
                if (r.Data != TData(4, 0)) ++failures[t];
            }
        });
    }
    for (int i = 1; i <= 200; ++i) {
        TDataContainer r = Record(static_cast<std::uint8_t>(i));
        onl.AddDataContainer(r);
    }
    for (auto& t : readers) t.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
    // One record from AppendRecords and the 200 appended here.
    EXPECT_EQ(onl.GetCount(cntData), 201);
}

// A second process working on the file: it waits for the go byte on the
// pipe, runs the body, and leaves with _exit (0 when the body did not
// raise), so it does nothing but file work.
class TSecondProcess {
public:
    // Forks at once but holds the child back at the pipe until Start. The body should open its own
    // TOnlineFile, as one opened before the fork would share its file offset with the parent.
    explicit TSecondProcess(const std::function<void()>& body) {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("pipe");
        FPid = ::fork();
        if (FPid == 0) {
            ::close(fds[1]);
            char go = 0;
            // read gives 1 after Start and 0 when the parent closes the pipe without starting. The
            // exit status is therefore 0 for success, 1 when the body raised and 2 when it never
            // ran.
            int rc = ::read(fds[0], &go, 1) == 1 ? 0 : 2;
            if (rc == 0) {
                try {
                    body();
                } catch (...) {
                    rc = 1;
                }
            }
            ::_exit(rc);
        }
        ::close(fds[0]);
        FGo = fds[1];
        if (FPid < 0) throw std::runtime_error("fork");
    }
    // The pipe must be closed before waiting: a child that was never started then reads end of
    // file and exits, where otherwise both processes would wait for ever.
    ~TSecondProcess() {
        if (FGo >= 0) ::close(FGo);
        if (FPid > 0) Wait();
    }
    // Releases the child; to be called once, and before Wait, since a child still waiting for its
    // byte does not exit.
    void Start() {
        const char go = 1;
        EXPECT_EQ(::write(FGo, &go, 1), 1);
    }
    // The exit status of the process, -1 when it did not exit normally.
    int Wait() {
        int status = 0;
        // A signal can interrupt waitpid without the child having ended, so EINTR means trying
        // again.
        while (::waitpid(FPid, &status, 0) < 0 && errno == EINTR) {
        }
        // Marks the child as collected, which keeps the destructor from waiting for it a second
        // time.
        FPid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t FPid = -1;
    int FGo = -1;
};

// The data of record i of writer w: who wrote it and which it was.
TData WriterData(std::uint8_t w, int i) {
    // The number is split over two bytes because the counts exceed 255: record 299 of writer 1 is
    // {1, 43, 1, 1}. With the writer at both ends, bytes mixed from two writers' records do not
    // match.
    return {w, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8), w};
}

// Checks that the file holds exactly the records 0..count-1 of each writer,
// each writer's in the order written, numbered without gaps.
void ExpectEveryRecord(const std::string& file, const std::vector<std::uint8_t>& writers,
                       int count) {
    // The ASSERT checks below leave only this function, so the calling test goes on after a
    // failure.
    TOnlineFile onl(file, omRead, true);
    ASSERT_EQ(onl.GetCount(cntData), static_cast<int>(writers.size()) * count);
    // Holds the number expected next from each writer, indexed by the writer byte. Writers may
    // alternate in any way, but a lost, repeated or reordered record breaks its writer's count.
    std::vector<int> next(256, 0);
    for (int n = 0; n < onl.GetCount(cntData); ++n) {
        TDataContainer r;
        // The record has to be given its size and data length before reading; Sequence says which
        // one is wanted.
        r.Header.TotalSize = DataHeaderSize + 4;
        r.Header.Sequence = n;
        r.Data.assign(4, 0);
        onl.ReadDataContainer(r);
        ASSERT_EQ(r.Header.Sequence, n);
        const std::uint8_t w = r.Data[0];
        ASSERT_EQ(r.Data, WriterData(w, next[w])) << "record " << n;
        ++next[w];
    }
    for (std::uint8_t w : writers) EXPECT_EQ(next[w], count) << "writer " << int(w);
    EXPECT_EQ(Matching(RunReader(file), "record ").size(), writers.size() * count);
}

// The runtime and the live display are two processes on one file: appending
// at the same time, neither overwrites the other's records.
TEST_F(OnlineFileTest, TwoProcessesAppendingKeepEveryRecord) {
    MakeFullFile();
    constexpr int count = 300;
    const auto append = [this](std::uint8_t writer) {
        TOnlineFile onl(file, omReadWrite, true);
        for (int i = 0; i < count; ++i) {
            TDataContainer r = Record(0);
            r.Data = WriterData(writer, i);
            onl.AddDataContainer(r);
        }
    };
    // The child is forked before the parent opens the file, and append opens it separately in each
    // process, so the two share nothing but the file on disk.
    TSecondProcess other([&] { append(2); });
    other.Start();
    append(1);
    // Checks in the child could not reach this process's test result, so its exit status is what
    // reports a failure there.
    ASSERT_EQ(other.Wait(), 0);
    ExpectEveryRecord(file, {1, 2}, count);
}

// A hardware change in one process moves every later area; the other
// process reads its containers and appends its records where they now are,
// and neither writes an old area table back on closing.
TEST_F(OnlineFileTest, AreaTableFollowsAnotherProcessesHardwareChange) {
    MakeFullFile();
    constexpr int count = 150;
    TSecondProcess display([&] {
        TOnlineFile onl(file, omReadWrite, true);
        for (int i = 0; i < count; ++i) {
            // The text changes between 30 and 700 bytes, moving all later areas back and forth by
            // 670 bytes. A position remembered from before the change would miss its container.
            onl.ChangeHardware(0, std::string(i % 2 ? 700 : 30, 'h'));
            TDataContainer r = Record(0);
            r.Data = WriterData(2, i);
            onl.AddDataContainer(r);
        }
    });
    display.Start();
    {
        TOnlineFile onl(file, omReadWrite, true);
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(onl.ReadPrapType(10).Text2, "script\r\n");
            const std::string hardware = onl.ReadHardware(0).Text;
            // Accepts the text from before the first change or one made up only of h; any mixture
            // would mean that a half-finished change was read.
            ASSERT_TRUE(hardware == "R1" || hardware == std::string(hardware.size(), 'h'))
                << hardware.size();
            TDataContainer r = Record(0);
            r.Data = WriterData(1, i);
            onl.AddDataContainer(r);
        }
    }
    ASSERT_EQ(display.Wait(), 0);
    ExpectEveryRecord(file, {1, 2}, count);
    TOnlineFile onl(file, omRead, true);
    // The last round has i = 149, which is odd, so the longer text must remain.
    EXPECT_EQ(onl.ReadHardware(0).Text, std::string(700, 'h'));
    EXPECT_EQ(onl.ReadInstanceHeaderByIndex(1, cntResource).Name, "R1");
}

// Until Close the old bytes stay readable under the name, even with a container already added to
// the new file. Afterwards the new file has taken its place completely, with none of the old
// containers.
TEST_F(OnlineFileTest, ReplacingKeepsTheOldFileUntilComplete) {
    MakeFullFile();
    const std::string old = ReadBytes(file);
    {
        TOnlineFile onl(file, "R2");
        onl.AddProgType(1, "P", "x");
        EXPECT_EQ(ReadBytes(file), old);
        onl.Close();
    }
    TOnlineFile onl(file, omRead, true);
    EXPECT_EQ(onl.GetResName(), "R2");
    EXPECT_EQ(onl.GetCount(cntFBType), 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// The constructor itself has to raise, with the path in its message, and not just the later close.
TEST_F(OnlineFileTest, CreateInMissingFolderFails) {
    const std::string bad = (dir / "nowhere" / "R1.onl").string();
    try {
        TOnlineFile onl(bad, "R1");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find(bad), std::string::npos) << e.Message();
    }
}

// With false as the last argument the header is not loaded, so closing must not write one back:
// the file has to stay the same byte for byte.
TEST_F(OnlineFileTest, OpenWithoutLoadKeepsTheHeader) {
    MakeFullFile();
    const std::string before = ReadBytes(file);
    { TOnlineFile onl(file, omReadWrite, false); }
    EXPECT_EQ(ReadBytes(file), before);
}

// The resource name is cut to 40 characters and a container name to 255, the most a length byte
// can express. The hardware text has no fixed field, so it keeps all 50 characters of the name.
TEST_F(OnlineFileTest, NamesAreCutToTheirFields) {
    {
        TOnlineFile onl(file, std::string(50, 'N'));
        EXPECT_EQ(onl.GetResName(), std::string(40, 'N'));
        onl.AddProgType(1, std::string(300, 'p'), "");
    }
    TOnlineFile onl(file, omRead, true);
    EXPECT_EQ(onl.ReadTypeHeader(1, cntProgType).Name, std::string(255, 'p'));
    EXPECT_EQ(onl.ReadHardware(0).Text, std::string(50, 'N'));
}

// Every kind of damage is refused on opening with a text naming the file.
TEST_F(OnlineFileTest, CorruptFilesAreRefused) {
    MakeFullFile();
    AppendRecords(2);
    const std::string good = ReadBytes(file);
    // Taken from the file's own table, so the damage lands on the right container even if
    // MakeFullFile changes.
    const std::int32_t fbStart = I32At(good, 78 + 4 * cntFBType);
    const std::int32_t dataStart = I32At(good, 78 + 4 * cntData);

    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        const char* inMessage;
    };
    // Offsets within a container: 260 is its total size, 521 and 529 are its first and third text
    // length. One zero byte added to two records gives 563 bytes, which 281 does not divide;
    // cutting at fbStart + 100 keeps the start of area 1 inside the file but not that of area 2.
    const Case cases[] = {
        {"wrong magic", [](std::string& b) { b[0] = 'x'; }, "does not begin with \"onl\""},
        {"wrong version", [](std::string& b) { b[5] = 2; }, "version 0.0.2"},
        {"record TotalSize 0", [&](std::string& b) { PutI32At(b, dataStart + 260, 0); },
         "Error in onlinefile! In ZeLk Manager build and save to file once more."},
        {"record TotalSize negative", [&](std::string& b) { PutI32At(b, dataStart + 260, -281); },
         "first data record has a size of -281"},
        {"record TotalSize past end", [&](std::string& b) { PutI32At(b, dataStart + 260, 100000); },
         "first data record has a size of 100000"},
        {"data area not whole records", [](std::string& b) { b += '\0'; },
         "Error in onlinefile cannot recover .. exit"},
        {"container TotalSize 0", [&](std::string& b) { PutI32At(b, fbStart + 260, 0); },
         "has a size of 0"},
        {"container TotalSize negative", [&](std::string& b) { PutI32At(b, fbStart + 260, -1); },
         "has a size of -1"},
        {"container TotalSize past end", [&](std::string& b) { PutI32At(b, fbStart + 260, 1 << 30); },
         "has a size of 1073741824"},
        {"text length past end", [&](std::string& b) { PutI32At(b, fbStart + 529, 1 << 20); },
         "text lengths"},
        {"negative text length", [&](std::string& b) { PutI32At(b, fbStart + 521, -7); },
         "text lengths"},
        {"hardware text length past end", [](std::string& b) { PutI32At(b, 179 + 521, 99999); },
         "text lengths"},
        {"area start past end", [](std::string& b) { PutI32At(b, 78 + 4 * 10, 1 << 24); },
         "area 10 starts at"},
        {"area count wrong", [](std::string& b) { PutI32At(b, 122 + 4 * 2, 5); },
         "area 2 holds 1 containers"},
        {"resource name too long", [](std::string& b) { b[6] = 41; }, "resource name"},
        {"truncated inside a container", [&](std::string& b) { b.resize(fbStart + 100); },
         "area 2 starts at"},
        {"truncated header", [](std::string& b) { b.resize(100); }, "fewer than its 179-byte header"},
    };
    for (const auto& c : cases) {
        // Each case damages a new copy of the good bytes, so only one fault is present at a time
        // and its message is certain.
        std::string bytes = good;
        c.damage(bytes);
        WriteBytes(file, bytes);
        try {
            TOnlineFile onl(file, omRead, true);
            ADD_FAILURE() << c.what << ": opened";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find(c.inMessage), std::string::npos) << c.what << ": " << e.Message();
            EXPECT_NE(e.Message().find(file), std::string::npos) << c.what << ": " << e.Message();
        }
    }
}

// The language field is shorter than the longest language text: every
// language still reads back as itself.
TEST_F(OnlineFileTest, EveryLanguageReadsBackAsItself) {
    // Counts through the enumeration as integers, so a language added between the two ends is
    // covered without a change here. The file is created anew for each one, replacing the one
    // before.
    for (int l = spr_none_Language; l <= Lng_C; ++l) {
        const auto language = static_cast<TLanguage>(l);
        {
            TOnlineFile onl(file, "R1");
            onl.SetResLanguage(language);
        }
        TOnlineFile onl(file, omRead, true);
        EXPECT_EQ(onl.GetResLanguage(), language) << strLanguage[language];
    }
}

}  // namespace
}  // namespace zelk
