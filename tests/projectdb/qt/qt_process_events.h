#pragma once
// Lets the queued steps of the component's loads and creations run from the
// Qt event loop, as in the program: the event loop's step queue is installed
// for the whole test program, and waiting processes the application's events.

#include "shared/qt/qt_step_queue.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zelk::test {

class TQtStepQueueEnvironment : public ::testing::Environment {
public:
    void SetUp() override { FQueue = std::make_unique<TQtStepQueue>(); }
    void TearDown() override { FQueue.reset(); }

private:
    std::unique_ptr<TQtStepQueue> FQueue;
};

[[maybe_unused]] inline const auto* const QtStepQueueEnv =
    ::testing::AddGlobalTestEnvironment(std::make_unique<TQtStepQueueEnvironment>().release());

// Processes the queued events until done gives true; false when it never
// does within a generous number of rounds (no waiting: every step of a run
// is queued at once).
inline bool ProcessEventsUntil(const std::function<bool()>& done) {
    for (int round = 0; round < 10000 && !done(); ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return done();
}

}  // namespace zelk::test
