// Files written whole: a replaced file keeps its permissions and nothing is
// left beside it; a write that fails leaves the file that had the name.

#include "shared/whole_file.h"

#include "shared/exception.h"
#include "shared/string_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>

namespace zelk {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder, so counting its entries shows whether a temporary file was
// left.
class WholeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        Folder = fs::temp_directory_path() / ("zelk_whole_" + std::to_string(::getpid()));
        fs::create_directories(Folder);
    }
    void TearDown() override { fs::remove_all(Folder); }

    static std::string Read(const fs::path& file) {
        // Binary mode keeps the bytes as they are, so line breaks compare exactly.
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::size_t FilesInFolder() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(Folder), fs::directory_iterator()));
    }

    fs::path Folder;
};

TEST_F(WholeFileTest, AReplacedFileKeepsItsPermissionsAndNothingStaysBeside) {
    const std::string file = (Folder / "list.txt").string();
    TStringList{"one"}.SaveToFile(file);
    // A mode that a newly made file would not usually get, so keeping it means it was copied from
    // the old file.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    TStringList{"two", "three"}.SaveToFile(file);
    EXPECT_EQ(Read(file), "two\r\nthree\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask removes the file type bits and leaves the permissions.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(WholeFileTest, AFailedWriteLeavesTheFileThatHadTheName) {
    const std::string file = (Folder / "report.pdf").string();
    // The result is false when there was no fault.
    ASSERT_FALSE(WriteFileWhole(file, "old"));
    // A writer by name that fails.
    const TWholeFileFault fault = WriteFileWholeBy(file, [](const std::string& temporary) {
        // The unnamed stream closes at the end of this statement, so the half text is on disk
        // before failure is reported.
        std::ofstream(temporary) << "half";
        return false;
    });
    EXPECT_EQ(fault.Step, TWholeFileFault::wfWrite);
    EXPECT_EQ(Read(file), "old");
    EXPECT_EQ(FilesInFolder(), 1u);
    // A folder that does not exist.
    EXPECT_THROW(TStringList{"x"}.SaveToFile((Folder / "missing" / "f.txt").string()), Exception);
    // Without the folder no temporary file can be made, so the fault names the earlier step.
    EXPECT_EQ(WriteFileWhole((Folder / "missing" / "f.txt").string(), "x").Step,
              TWholeFileFault::wfCreate);
}

}  // namespace
}  // namespace zelk
