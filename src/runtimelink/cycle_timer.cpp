/*
 * Passes each real change of the two settings on to Changed after storing it; setting the same
 * value does nothing.
 */
#include "runtimelink/cycle_timer.h"

namespace zelk {

void TCycleTimer::SetEnabled(bool value) {
    if (value == FEnabled) return;
    FEnabled = value;
    Changed();
}

void TCycleTimer::SetInterval(std::uint32_t milliseconds) {
    if (milliseconds == FInterval) return;
    FInterval = milliseconds;
    Changed();
}

void TCycleTimer::Fire() {
    if (Running() && OnTimer) OnTimer();
}

}  // namespace zelk
