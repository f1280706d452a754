#pragma once
// What a component says through its OnMessages, kept for a test to compare:
// the lines with their kinds, and who sent them where that matters.

#include "shared/domain_enums.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace zelk::test {

struct TMessageLine {
    TProjectMsgFlags Kind;
    std::string Text;
    bool operator==(const TMessageLine&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TMessageLine& line) {
    return out << static_cast<int>(line.Kind) << ":" << line.Text;
}

// An OnMessages handler that keeps each line with its kind in `lines`, and
// who sent it in `senders` where given.
inline TOnProjectMessages RecordMessages(std::vector<TMessageLine>& lines,
                                         std::vector<void*>* senders = nullptr) {
    return [&lines, senders](TProjectMsgFlags kind, const std::string& text, void* sender) {
        lines.push_back({kind, text});
        if (senders != nullptr) senders->push_back(sender);
    };
}

// The same for lines that must all come from `sender`: one from anyone else
// fails the test.
inline TOnProjectMessages RecordMessagesFrom(const void* sender, std::vector<TMessageLine>& lines) {
    return [&lines, sender](TProjectMsgFlags kind, const std::string& text, void* from) {
        lines.push_back({kind, text});
        EXPECT_EQ(from, sender);
    };
}

// An OnMessages handler that keeps the texts alone, and their kinds in
// `kinds` where given.
inline TOnProjectMessages RecordTexts(std::vector<std::string>& texts,
                                      std::vector<TProjectMsgFlags>* kinds = nullptr) {
    return [&texts, kinds](TProjectMsgFlags kind, const std::string& text, void*) {
        texts.push_back(text);
        if (kinds != nullptr) kinds->push_back(kind);
    };
}

}  // namespace zelk::test
