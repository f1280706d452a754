// The S7 resource's read cycle on the event loop's timer: with logging on
// and a cycle time of 50 ms cycles run and are recorded; with 0 none runs.

#include "runtimelink/qt/qt_cycle_timer.h"

#include "runtimelink/s7_resource.h"
#include "runtimelink/simulated_s7.h"
#include "shared/qt/qt_test_environment.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace zelk {
namespace {

using namespace fixtures;

TEST(S7CycleTimer, LoggingReadsOnTheTimerAndACycleTimeOf0ReadsNothing) {
    TOnlFixture fx;
    auto plc = std::make_shared<TSimulatedS7State>();
    plc->DataBlocks[5] = {0x01, 0x00, 0x01, 0x02};
    plc->DataBlocks[6] = {0x00, 0x2A};
    auto resource =
        CreateResource<TS7Resource>(fx.Write(S7Spec()), SimulatedS7(plc), QtCycleTimerFactory());
    const QTimer& timer = *static_cast<TQtCycleTimer&>(*resource->CycleTimer).Timer();
    resource->SetConnectionActive(true);

    resource->SetCycleTime(0);
    resource->SetLogging(true);
    EXPECT_TRUE(resource->Logging());
    EXPECT_FALSE(timer.isActive());
    QTest::qWait(120);
    EXPECT_EQ(plc->CallCount("d_field_read"), 0u);

    resource->SetCycleTime(50);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 50);
    EXPECT_TRUE(QTest::qWaitFor([&] { return resource->GetDataCount() >= 2; }, 5000));

    resource->SetLogging(false);
    EXPECT_FALSE(timer.isActive());
    const std::int32_t recorded = resource->GetDataCount();
    QTest::qWait(120);
    EXPECT_EQ(resource->GetDataCount(), recorded);
}

}  // namespace
}  // namespace zelk
