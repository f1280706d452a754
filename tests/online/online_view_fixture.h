#pragma once
// What the tests of the live display's main window without widgets share: a
// link without a socket and a window that records what it is told.

#include "online/online_view.h"
#include "runtimelink/datagram_link.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zelk::fixtures {

// A link that listens without a socket; datagrams are handed to it.
class TTestLink : public TDatagramLink {
public:
    bool GetActive() const override { return FActive; }
    void SetActive(bool value) override { FActive = value; }

private:
    bool FActive = false;
};

class TRecordingWindow : public IOnlineWindow {
public:
    void ControlsChanged() override { ++Changes; }
    void TreeChanged() override { ++TreeChanges; }
    void MessageInserted(const std::string&) override {}
    void MessagesChanged() override {}
    void Post(std::function<void()> action) override { Posted.push_back(std::move(action)); }
    // Runs what was posted, as the message loop does after the event.
    void RunPosted() {
        auto posted = std::move(Posted);
        for (auto& action : posted) action();
    }

    int Changes = 0;
    int TreeChanges = 0;
    std::vector<std::function<void()>> Posted;
};

}  // namespace zelk::fixtures
