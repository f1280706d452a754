#pragma once
// One application object for a test program whose component runs its loads
// and creations as queued steps, and a way to let the queued steps run.

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

namespace zelk::test {

class CoreApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { App = std::make_unique<QCoreApplication>(Argc, Argv.data()); }
    void TearDown() override { App.reset(); }

private:
    char Name[5] = "test";
    int Argc = 1;
    std::array<char*, 2> Argv{Name, nullptr};
    std::unique_ptr<QCoreApplication> App;
};

[[maybe_unused]] inline const auto* const CoreAppEnv = ::testing::AddGlobalTestEnvironment(
    std::make_unique<CoreApplicationEnvironment>().release());

// Processes the queued events until done gives true; false when it never
// does within a generous number of rounds (no waiting: every step of a run
// is queued at once).
inline bool ProcessEventsUntil(const std::function<bool()>& done) {
    for (int round = 0; round < 10000 && !done(); ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return done();
}

}  // namespace zelk::test
