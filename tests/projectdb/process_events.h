#pragma once
// Lets the queued steps of the component's loads and creations run: the
// steps wait in the plain step queue until the test runs them.

#include "shared/step_queue.h"

#include <functional>

namespace zelk::test {

// Runs the posted steps until done gives true; false when it never does
// within a generous number of rounds (no waiting: every step of a run is
// queued at once).
inline bool ProcessEventsUntil(const std::function<bool()>& done) {
    for (int round = 0; round < 10000 && !done(); ++round)
        RunPostedSteps();
    return done();
}

}  // namespace zelk::test
