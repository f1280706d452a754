#pragma once
// A main window that records, in order, what the design manager asks it to
// show, and keeps the message list as the window does.

#include "manager/design_manager.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace zelk::test {

class TRecordingView : public IMainFormView {
public:
    void ShowPage(TMainPage page) override { Pages.push_back(page); }
    void AppendCompilerNotes(const std::string& text) override { Notes.push_back(text); }
    void AddMsgListEntry(const std::string& text, TMsgInfo info) override {
        Entries.emplace_back(text, info);
        Calls.push_back("entry " + text);
    }
    void SelectLastMsgListEntry() override {
        Selected = static_cast<int>(Entries.size()) - 1;
        Calls.push_back("select");
    }
    void SetStatusText(int panel, const std::string& text) override {
        Status.at(static_cast<std::size_t>(panel)) = text;
        Calls.push_back("panel " + std::to_string(panel) + " " + text);
    }
    void RepaintStatusBar() override { Calls.push_back("repaint"); }
    void ClearCodeViews() override { Calls.push_back("clear code views"); }
    void SetCode(const TStringList& lines) override {
        Code.clear();
        for (int index = 0; index < lines.Count(); ++index)
            Code.push_back(lines[index]);
    }
    void SetCodeHighlighting(bool cpp) override { CppHighlighting = cpp; }
    void CloseForm() override { ++Closed; }

    std::vector<TMainPage> Pages;
    std::vector<std::string> Notes;
    std::vector<std::pair<std::string, TMsgInfo>> Entries;
    // Every call but those for pages and notes.
    std::vector<std::string> Calls;
    std::array<std::string, 5> Status;
    // The lines of the code editor.
    std::vector<std::string> Code;
    bool CppHighlighting = false;
    int Selected = -1;
    int Closed = 0;
};

}  // namespace zelk::test
