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

TLocalDateTime ClockNow() {
    if (Fixed()) return *Fixed();
    using namespace std::chrono;
    const std::time_t now = system_clock::to_time_t(system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    const local_days day{year{local.tm_year + 1900} / month(static_cast<unsigned>(local.tm_mon + 1)) /
                         static_cast<unsigned>(local.tm_mday)};
    return day + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}

void SetClockFixed(std::optional<TLocalDateTime> moment) { Fixed() = moment; }

std::string DateTimeToStr(TLocalDateTime moment) {
    using namespace std::chrono;
    const local_days day = floor<days>(moment);
    const year_month_day ymd{day};
    const hh_mm_ss time{moment - day};
    return Format("%02u.%02u.%04d %02d:%02d:%02d", static_cast<unsigned>(ymd.day()),
                  static_cast<unsigned>(ymd.month()), static_cast<int>(ymd.year()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
}

}  // namespace zelk
