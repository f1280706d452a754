#pragma once
// The folders and files of this build that tests read or start: the sources'
// test data, the sources, the build folder, the runtime and the programs
// built. They are set in one small file generated for each build, so that no
// compiled test holds a folder of the build and a build in another folder
// reuses the compiled tests.

namespace zelk::test {

const char* TestDataDir();
const char* SourceDir();
const char* BuildDir();
const char* RuntimeDir();
// The design manager's program and the live display's.
const char* ZelkProgram();
const char* OnlineProgram();
// The stand-ins for the PRODAVE library: whole, and lacking functions.
const char* FakeProdave();
const char* FakeProdavePartial();

}  // namespace zelk::test

#define ZELK_TEST_DATA_DIR (::zelk::test::TestDataDir())
#define ZELK_SOURCE_DIR (::zelk::test::SourceDir())
#define ZELK_BUILD_DIR (::zelk::test::BuildDir())
#define ZELK_RUNTIME_DIR (::zelk::test::RuntimeDir())
#define ZELK_PROGRAM (::zelk::test::ZelkProgram())
#define ONLINE_PROGRAM (::zelk::test::OnlineProgram())
#define FAKE_PRODAVE (::zelk::test::FakeProdave())
#define FAKE_PRODAVE_PARTIAL (::zelk::test::FakeProdavePartial())
