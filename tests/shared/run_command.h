#pragma once
// Running an outside program from a test (a compiler, a checker, a reader
// written apart from the code under test): its output and exit status.

#include <array>
#include <cstdio>
#include <string>

#include <sys/wait.h>

namespace zelk::test {

struct TRunResult {
    int Status = -1;     // exit status, -1 when the command did not end normally
    std::string Output;  // standard output and error
};

// Runs a shell command, its standard error joined to its output; the paths
// in it are the tests' own.
inline TRunResult RunCommand(const std::string& command) {
    TRunResult result;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.Output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The text as one word of the shell, in single quotes.
inline std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The environment words that give a program started by a test user folders
// of its own below home: HOME and the XDG configuration, data and cache
// folders ("config", "data", "cache").
inline std::string OwnUserFolders(const std::string& home) {
    return "HOME=" + ShellQuoted(home) + " XDG_CONFIG_HOME=" + ShellQuoted(home + "/config") +
           " XDG_DATA_HOME=" + ShellQuoted(home + "/data") + " XDG_CACHE_HOME=" +
           ShellQuoted(home + "/cache");
}

}  // namespace zelk::test
