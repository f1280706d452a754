/*
 * Hands out the time stamp and its text form. The fixed time lives in one process-wide optional
 * without a lock, so set it before other threads ask.
 */
#include "shared/clock.h"

#include "shared/format.h"

#include <ctime>

namespace zelk {

namespace {

std::optional<TLocalDateTime>& Fixed() {
    static std::optional<TLocalDateTime> fixed;
    return fixed;
}

}  // namespace

TLocalDateTime NowLocal() {
    if (Fixed()) return *Fixed();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

void SetFixedNow(std::optional<TLocalDateTime> time) { Fixed() = time; }

std::string DateTimeToStr(const TLocalDateTime& time) {
    return Format("%.2d.%.2d.%.4d %.2d:%.2d:%.2d", time.Day, time.Month, time.Year, time.Hour,
                  time.Minute, time.Second);
}

}  // namespace zelk
