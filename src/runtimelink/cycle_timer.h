#pragma once
// TCycleTimer: the timer of a link that reads on its own clock. It runs
// while it is enabled and its interval is above 0: an interval of 0 stops
// it, so that a cycle time of 0 never turns into a timer firing without
// pause. Each firing calls OnTimer.
//
// On its own it is a timer without a clock, fired by calling Fire; the
// window programs use the timer of their event loop (qt/qt_cycle_timer.h).

#include <cstdint>
#include <functional>
#include <memory>

namespace zelk {

class TCycleTimer {
public:
    virtual ~TCycleTimer() = default;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    std::uint32_t Interval() const { return FInterval; }
    void SetInterval(std::uint32_t milliseconds);
    // Enabled with an interval above 0.
    bool Running() const { return FEnabled && FInterval > 0; }

    // One firing: OnTimer, while the timer runs.
    void Fire();

    std::function<void()> OnTimer;

protected:
    // The clock follows Running() and Interval().
    virtual void Changed() {}

private:
    bool FEnabled = false;
    std::uint32_t FInterval = 1000;
};

// Makes the timer of a resource.
using TCycleTimerFactory = std::function<std::unique_ptr<TCycleTimer>()>;

}  // namespace zelk
