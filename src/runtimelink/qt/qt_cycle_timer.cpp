/*
 * Drives a cycle timer from a QTimer, whose timeouts call Fire and which Changed starts or stops
 * to match.
 */
#include "runtimelink/qt/qt_cycle_timer.h"

#include <QTimer>

#include <algorithm>
#include <limits>

namespace zelk {

TQtCycleTimer::TQtCycleTimer() : FTimer(std::make_unique<QTimer>()) {
    QObject::connect(FTimer.get(), &QTimer::timeout, FTimer.get(), [this] { Fire(); });
}

TQtCycleTimer::~TQtCycleTimer() = default;

void TQtCycleTimer::Changed() {
    if (!Running()) {
        FTimer->stop();
        return;
    }
    // Intervals above 2147483647 are cut to that, as the cast to int could turn them negative.
    FTimer->start(static_cast<int>(
        std::min<std::uint32_t>(Interval(), std::numeric_limits<int>::max())));
}

TCycleTimerFactory QtCycleTimerFactory() {
    return [] { return std::make_unique<TQtCycleTimer>(); };
}

}  // namespace zelk
