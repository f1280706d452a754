#pragma once
// The one clock that dates and times written into generated text come from.
// It runs on the local time of the machine; tests fix it so that generated
// text stays the same from run to run.

#include <chrono>
#include <optional>
#include <string>

namespace zelk {

using TLocalDateTime = std::chrono::local_seconds;

// The current local date and time, or the fixed one while it is set.
TLocalDateTime ClockNow();
// Fixes the clock at a moment; nullopt lets it run again.
void SetClockFixed(std::optional<TLocalDateTime> moment);

// A date and time in the short date and long time form of the design
// environment: "dd.mm.yyyy hh:mm:ss".
std::string DateTimeToStr(TLocalDateTime moment);

// Fixes the clock for a scope and lets it run again at its end.
class TFixedClock {
public:
    explicit TFixedClock(TLocalDateTime moment) { SetClockFixed(moment); }
    ~TFixedClock() { SetClockFixed(std::nullopt); }
    TFixedClock(const TFixedClock&) = delete;
    TFixedClock& operator=(const TFixedClock&) = delete;
};

}  // namespace zelk
