#pragma once
// The end of a command that must run whatever happened (lock mode back,
// the transaction ended).

#include "shared/exception.h"

#include <utility>

namespace zelk {

// Runs the work, then the finish in any case. When the work fails, its
// error is raised after the finish, and a failure of the finish itself is
// dropped: the first failure is the one to report.
template <class Work, class Finish>
void RunThenFinish(Work&& work, Finish&& finish) {
    try {
        std::forward<Work>(work)();
    } catch (...) {
        try {
            finish();
        } catch (const Exception&) {
            // The work's failure is the one to report.
        }
        throw;
    }
    finish();
}

}  // namespace zelk
