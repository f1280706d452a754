// What the main window's code views decide without the window: gutter
// widths, the editor and tree searches, and the status bar panels.

#include "manager/code_views.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zelk {
namespace {

TEST(CodeViewsTest, TheGutterGrowsWithTheLines) {
    const std::pair<int, int> cases[] = {{0, 24}, {99, 24}, {100, 28}, {1000, 28}, {1001, 32}};
    for (const auto& [lines, width] : cases)
        EXPECT_EQ(CodeEditorGutterWidth(lines), width) << lines;
}

// A search goes on after the match it selected; a text only before the
// selection is not found; the case counts only when asked to.
TEST(CodeViewsTest, SearchingAgainMovesOnAndStopsAtTheLastMatch) {
    const std::string text = "ab ab";
    std::size_t start = 0, length = 0;
    std::vector<std::size_t> hits;
    for (int round = 0; round < 3; ++round) {
        const auto found =
            FindInText(text, "ab", EditorSearchStart(text, "ab", start, length, false), false);
        if (found) {
            start = *found;
            length = 2;
        }
        hits.push_back(start);
    }
    EXPECT_EQ(hits, (std::vector<std::size_t>{0, 3, 3}));

    EXPECT_EQ(FindInText("find me later", "find", 1, false), std::nullopt);
    EXPECT_EQ(FindInText("Motor motor", "motor", 0, true), std::optional<std::size_t>{6});
    EXPECT_EQ(FindInText("Motor motor", "MOTOR", 0, false), std::optional<std::size_t>{0});
    EXPECT_EQ(FindInText("text", "", 0, false), std::nullopt);
    // A selection that is no match: the search starts at it.
    EXPECT_EQ(EditorSearchStart("ab ab", "ab", 1, 2, false), 1u);
}

TEST(CodeViewsTest, TheTreeSearchGoesFromTheSelectedNodeInItsDirection) {
    const std::vector<std::string> nodes = {"project", "Conf (d)", "Res (d)", "Motor (d)",
                                            "motor2 (d)"};
    EXPECT_EQ(FindNodeText(nodes, 0, "project", false, false), -1);  // up from the first
    EXPECT_EQ(FindNodeText(nodes, 0, "motor", true, false), 3);
    EXPECT_EQ(FindNodeText(nodes, 0, "motor", true, true), 4);
    EXPECT_EQ(FindNodeText(nodes, 4, "(D)", false, false), 3);
    EXPECT_EQ(FindNodeText(nodes, 4, "Motor", true, false), -1);
}

TEST(CodeViewsTest, TheStatusPanelsSayWhatIsMissing) {
    EXPECT_EQ(StatusPanelText(0, ""), "NO CONNECTION");
    EXPECT_EQ(StatusPanelText(2, ""), "NO DATABASE");
    EXPECT_EQ(StatusPanelText(3, ""), "");
    EXPECT_EQ(StatusPanelText(2, "plant.fdb"), "plant.fdb");
    EXPECT_EQ(StatusPanelImage(0, true, lmUnlocked), 65);
    EXPECT_EQ(StatusPanelImage(0, false, lmUnlocked), 67);
    EXPECT_EQ(StatusPanelImage(4, false, lmUser), 70);
    EXPECT_EQ(StatusPanelImage(4, false, lmCompiler), 71);
    EXPECT_EQ(StatusPanelImage(4, false, lmUnlocked), 69);
    EXPECT_EQ(StatusPanelImage(2, true, lmUser), -1);
}

}  // namespace
}  // namespace zelk
