// The clock of generated text: fixed by tests, written in the short date
// and long time form.

#include "shared/clock.h"

#include <gtest/gtest.h>

using namespace zelk;
using namespace std::chrono;

TEST(ClockTest, AFixedMomentIsWrittenDayFirst) {
    const TLocalDateTime moment = local_days{year{2024} / March / 5} + hours{7} + minutes{8} +
                                  seconds{9};
    {
        TFixedClock fixed(moment);
        EXPECT_EQ(ClockNow(), moment);
        EXPECT_EQ(DateTimeToStr(ClockNow()), "05.03.2024 07:08:09");
    }
    // Running again: the local time of the machine, not the moment fixed before.
    EXPECT_NE(ClockNow(), moment);
    EXPECT_EQ(DateTimeToStr(ClockNow()).size(), 19U);
}
