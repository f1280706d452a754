#pragma once
// Lets the queued steps of the component's loads and creations run.

#include <QCoreApplication>
#include <QEventLoop>

#include <functional>

namespace zelk::test {

// Processes the queued events until done gives true; false when it never
// does within a generous number of rounds (no waiting: every step of a run
// is queued at once).
inline bool ProcessEventsUntil(const std::function<bool()>& done) {
    for (int round = 0; round < 10000 && !done(); ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return done();
}

}  // namespace zelk::test
