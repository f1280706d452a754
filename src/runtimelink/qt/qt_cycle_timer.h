#pragma once
// TQtCycleTimer: a cycle timer on the event loop of the thread that makes
// it (the main thread): a QTimer that runs while the cycle timer does.

#include "runtimelink/cycle_timer.h"

#include <memory>

class QTimer;

namespace zelk {

class TQtCycleTimer final : public TCycleTimer {
public:
    TQtCycleTimer();
    ~TQtCycleTimer() override;

    // The timer, for those who wait on it.
    QTimer* Timer() const { return FTimer.get(); }

protected:
    void Changed() override;

private:
    std::unique_ptr<QTimer> FTimer;
};

// The factory of a resource whose timer runs on the event loop.
TCycleTimerFactory QtCycleTimerFactory();

}  // namespace zelk
