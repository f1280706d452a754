#pragma once
// Checks of written XML files with xmllint: whether a file is well-formed,
// and the value of an XPath expression over it. The tests that use it skip
// (GTEST_SKIP) when xmllint is not installed.
//
// Elements of a default namespace are found by their local name: Tc6("task")
// gives the step "*[local-name()='task']".

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>

namespace zelk::test {

struct TXmllintResult {
    int Status = -1;
    std::string Output;
};

inline std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs xmllint with the arguments (already quoted); its standard output and
// error together, and its exit status.
inline TXmllintResult RunXmllint(const std::string& arguments) {
    TXmllintResult result;
    FILE* pipe = ::popen(("xmllint " + arguments + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.Output.append(buffer, n);
    const int status = ::pclose(pipe);
    result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline bool XmllintInstalled() {
    return std::system("xmllint --version >/dev/null 2>&1") == 0;
}

// The messages of xmllint --noout: empty for a well-formed file.
inline std::string XmlWellFormedErrors(const std::filesystem::path& file) {
    const TXmllintResult r = RunXmllint("--noout " + ShellQuoted(file.string()));
    if (r.Status == 0 && r.Output.empty()) return std::string();
    return r.Output.empty() ? "xmllint failed" : r.Output;
}

// The value of an XPath expression that gives a number or a text
// (count(...), string(...)); "<error> ..." when xmllint refuses it.
inline std::string XPath(const std::filesystem::path& file, const std::string& expression) {
    const TXmllintResult r =
        RunXmllint("--xpath " + ShellQuoted(expression) + " " + ShellQuoted(file.string()));
    if (r.Status != 0) return "<error> " + r.Output;
    std::string value = r.Output;
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
    return value;
}

// An XPath step to an element of any namespace by its local name.
inline std::string Tc6(const std::string& element) {
    return "*[local-name()='" + element + "']";
}

}  // namespace zelk::test
