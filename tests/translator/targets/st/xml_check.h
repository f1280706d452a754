#pragma once
// Checks of written XML files with xmllint: whether a file is well-formed,
// and the value of an XPath expression over it. The tests that use it skip
// (GTEST_SKIP) when xmllint is not installed.
//
// Elements of a default namespace are found by their local name: Tc6("task")
// gives the step "*[local-name()='task']".

#include "shared/run_command.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace zelk::test {

// Runs xmllint with the arguments (already quoted).
inline TRunResult RunXmllint(const std::string& arguments) {
    return RunCommand("xmllint " + arguments);
}

inline bool XmllintInstalled() {
    return std::system("xmllint --version >/dev/null 2>&1") == 0;
}

// The messages of xmllint --noout: empty for a well-formed file.
inline std::string XmlWellFormedErrors(const std::filesystem::path& file) {
    const TRunResult r = RunXmllint("--noout " + ShellQuoted(file.string()));
    if (r.Status == 0 && r.Output.empty()) return std::string();
    return r.Output.empty() ? "xmllint failed" : r.Output;
}

// The value of an XPath expression that gives a number or a text
// (count(...), string(...)); "<error> ..." when xmllint refuses it.
inline std::string XPath(const std::filesystem::path& file, const std::string& expression) {
    const TRunResult r =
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
