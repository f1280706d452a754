#pragma once
// One application object for a test program whose component runs its loads
// and creations as queued steps.

#include "projectdb/process_events.h"
#include "shared/application_environment.h"

#include <QCoreApplication>

namespace zelk::test {

[[maybe_unused]] inline const auto* const CoreAppEnv = ::testing::AddGlobalTestEnvironment(
    std::make_unique<TApplicationEnvironment<QCoreApplication>>().release());

}  // namespace zelk::test
