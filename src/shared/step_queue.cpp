/*
 * Holds posted steps first in, first out, and serves as the queue in force until another is
 * installed. RunPostedSteps addresses this plain queue directly, so steps left in it can still be
 * run after a change of queue.
 */
#include "shared/step_queue.h"

#include "shared/installed_service.h"

#include <deque>
#include <utility>

namespace zelk {

namespace {

class TPlainStepQueue final : public IStepQueue {
public:
    void Post(std::function<void()> step) override { FSteps.push_back(std::move(step)); }

    bool Run() {
        if (FSteps.empty())
            return false;
        while (!FSteps.empty()) {
            // Taken out before it runs: a step that itself calls RunPostedSteps is not started
            // twice, and if it throws, the later steps stay queued for the next run.
            std::function<void()> step = std::move(FSteps.front());
            FSteps.pop_front();
            step();
        }
        return true;
    }

private:
    std::deque<std::function<void()>> FSteps;
};

TPlainStepQueue plainQueue;
TInstalledService<IStepQueue> queue{plainQueue};

}  // namespace

IStepQueue& StepQueue() { return queue.Get(); }

IStepQueue* SetStepQueue(IStepQueue* installed) { return queue.Install(installed); }

bool RunPostedSteps() { return plainQueue.Run(); }

}  // namespace zelk
