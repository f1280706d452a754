#pragma once
// The clock of the dates and times written into generated files: the local
// date and time of the moment, unless a fixed time was set. Tests fix it, so
// that generated files compare byte for byte.

#include <optional>
#include <string>

namespace zelk {

struct TLocalDateTime {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

// The local date and time now, or the fixed time when one is set.
TLocalDateTime NowLocal();
// Fixes the clock at a time; std::nullopt lets it run again.
void SetFixedNow(std::optional<TLocalDateTime> time);
// "dd.mm.yyyy hh:nn:ss".
std::string DateTimeToStr(const TLocalDateTime& time);

// The clock fixed for a scope.
class TFixedClock {
public:
    explicit TFixedClock(const TLocalDateTime& time) { SetFixedNow(time); }
    ~TFixedClock() { SetFixedNow(std::nullopt); }
    TFixedClock(const TFixedClock&) = delete;
    TFixedClock& operator=(const TFixedClock&) = delete;
};

}  // namespace zelk
