#pragma once
// The step queue of the windowed programs: each step is a queued call on the
// application object, delivered by the event loop (or processEvents). Installs
// itself for its lifetime and restores the queue installed before. Needs a
// Qt application object.

#include "shared/step_queue.h"

namespace zelk {

class TQtStepQueue final : public IStepQueue {
public:
    TQtStepQueue();
    ~TQtStepQueue() override;
    TQtStepQueue(const TQtStepQueue&) = delete;
    TQtStepQueue& operator=(const TQtStepQueue&) = delete;

    void Post(std::function<void()> step) override;

private:
    IStepQueue* FPrevious;
};

}  // namespace zelk
