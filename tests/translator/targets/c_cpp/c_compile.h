#pragma once
// Proving generated C and C++ from the tests: a folder for the files, the
// files as the compiler saves them, gcc and g++ with the flags the generated
// code must pass (against the runtime in runtime/), and the run of a linked
// program.

#include "projectdb/temp_folder.h"
#include "shared/run_command.h"
#include "shared/string_list.h"
#include "translator/program_entry.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk::fixtures {

using TTempFolder = zelk::test::TTempFolder;

using test::RunCommand;
using test::TRunResult;

inline std::string Quoted(const std::string& text) { return test::ShellQuoted(text); }

// The flags every generated file must compile with.
inline std::string GccCommand() {
    return Quoted(ZELK_GCC) +
           " -std=c11 -Wall -Wextra -Werror=implicit-function-declaration "
           "-Werror=incompatible-pointer-types -I " +
           Quoted(std::string(ZELK_RUNTIME_DIR) + "/include");
}

// The runtime's sources of a C program: its blocks, its script, the sender
// of the online presentation stream and the C process image.
inline std::vector<std::string> RuntimeSources() {
    const std::string src = std::string(ZELK_RUNTIME_DIR) + "/src/";
    return {src + "iec1131_std_fb.c", src + "ioplc_script.c", src + "ioplc_stream.c",
            src + "ioplc.c"};
}

// The two files of a translated member, named as the compiler names them.
// Gives the source file's path (empty for a member without one).
inline std::string SaveMember(const TProgramEntry& entry, const TTempFolder& folder) {
    const std::string path = folder.File(entry.GetName());
    entry.Declaration->SaveToFile(entry.FormatDeclarationFileName(path));
    if (entry.Implementation->Empty()) return std::string();
    const std::string source = entry.FormatImplementationFileName(path);
    entry.Implementation->SaveToFile(source);
    return source;
}

// Compiles one source file (its header included) without linking.
inline TRunResult CompileC(const std::string& source) {
    return RunCommand(GccCommand() + " -c " + Quoted(source) + " -o " + Quoted(source + ".o"));
}

// Compiles a header alone, as a source that includes it and nothing else.
inline TRunResult CompileHeader(const TTempFolder& folder, const std::string& header) {
    const std::string source = folder.File("include_" + header + ".c");
    TStringList lines{"#include \"" + header + "\""};
    lines.SaveToFile(source);
    return CompileC(source);
}

// Links the sources with the runtime into the program.
inline TRunResult LinkC(const std::vector<std::string>& sources, const std::string& program) {
    std::string command = GccCommand();
    for (const std::string& s : sources)
        command += " " + Quoted(s);
    for (const std::string& s : RuntimeSources())
        command += " " + Quoted(s);
    return RunCommand(command + " -lm -o " + Quoted(program));
}

// ---------------------------------------------------------------- C++

// The flags every generated C++ file must compile with: no warning at all.
inline std::string GxxCommand() {
    return Quoted(ZELK_GXX) + " -std=c++17 -Wall -Wextra -Werror -I " +
           Quoted(std::string(ZELK_RUNTIME_DIR) + "/include");
}

// Compiles one C++ source file (its headers included) without linking.
inline TRunResult CompileCpp(const std::string& source) {
    return RunCommand(GxxCommand() + " -c " + Quoted(source) + " -o " + Quoted(source + ".o"));
}

// Links the C++ sources with the runtime, its C parts compiled by gcc, into
// the program.
inline TRunResult LinkCpp(const std::vector<std::string>& sources, const std::string& program) {
    const std::string src = std::string(ZELK_RUNTIME_DIR) + "/src/";
    std::string command = GxxCommand();
    for (const std::string& s : sources)
        command += " " + Quoted(s);
    command += " " + Quoted(src + "ioplc_class.cpp");
    for (const char* c : {"iec1131_std_fb", "ioplc_script", "ioplc_stream"}) {
        const std::string object = program + "_" + c + ".o";
        const TRunResult compiled =
            RunCommand(GccCommand() + " -c " + Quoted(src + c + ".c") + " -o " + Quoted(object));
        if (compiled.Status != 0) return compiled;
        command += " " + Quoted(object);
    }
    return RunCommand(command + " -lm -o " + Quoted(program));
}

// ---------------------------------------------------------------- programs

// Saves the members' files and the harness (the program's main file, named
// harnessName), links them with the runtime and runs the program; gives what
// it printed. With compileAlone (the C++ target's members, which must pass
// without a warning), each member's source is first compiled on its own.
// A member without a source file is linked without one.
template <class TMember>
std::string SaveLinkAndRun(const std::vector<TMember*>& members, const TStringList& harness,
                           const TTempFolder& folder, const std::string& harnessName,
                           TRunResult (*link)(const std::vector<std::string>&, const std::string&),
                           TRunResult (*compileAlone)(const std::string&) = nullptr) {
    std::vector<std::string> sources;
    for (TMember* member : members) {
        const std::string source = SaveMember(*member->Entry, folder);
        if (compileAlone) {
            const TRunResult compiled = compileAlone(source);
            EXPECT_EQ(compiled.Status, 0) << source << "\n" << compiled.Output;
        }
        if (!source.empty()) sources.push_back(source);
    }
    const std::string main = folder.File(harnessName);
    harness.SaveToFile(main);
    sources.push_back(main);
    const TRunResult linked = link(sources, folder.File("program"));
    EXPECT_EQ(linked.Status, 0) << linked.Output;
    if (linked.Status != 0) return std::string();
    const TRunResult run = RunCommand(Quoted(folder.File("program")));
    EXPECT_EQ(run.Status, 0) << run.Output;
    return run.Output;
}

} // namespace zelk::fixtures
