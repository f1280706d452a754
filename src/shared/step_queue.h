#pragma once
// Work handed to the main thread to run later, each step in a turn of its
// own, so that the windows stay responsive between the steps of a long run
// (loading or creating a project). The windowed programs install the queue of
// their event loop; without one, a plain queue keeps the steps until
// RunPostedSteps runs them.

#include <functional>

namespace zelk {

class IStepQueue {
public:
    virtual ~IStepQueue() = default;
    // Queues the step after those queued so far; it runs in a later turn,
    // never inside this call.
    virtual void Post(std::function<void()> step) = 0;
};

// The queue in force for this process.
IStepQueue& StepQueue();
// Installs a queue (not owned); nullptr restores the plain one. Gives the one
// installed before.
IStepQueue* SetStepQueue(IStepQueue* queue);

// Runs the steps the plain queue holds, in the order they were posted, with
// those they post in their turn; false when there was none. Steps posted to
// an installed queue are that queue's to run.
bool RunPostedSteps();

}  // namespace zelk
