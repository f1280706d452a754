// Times in milliseconds as STEP 7 writes them: the IEC TIME literal of
// initial values and constants, and the S5TIME word an S5 timer is loaded
// with.

#include "translator/targets/step7/step7_time.h"

#include "shared/exception.h"
#include "shared/format.h"
#include "shared/tools.h"

#include <charconv>
#include <cstdint>

namespace zelk {

namespace {

// The number of milliseconds of "1500", "1500ms" or "1500 ms" (blanks and
// letter case do not matter); a sign only where signed is set.
std::int64_t ReadMilliseconds(const std::string& text, bool signedValue) {
    std::string number = UpperCase(DeleteSpace(text));
    if (const std::size_t ms = number.find("MS"); ms != std::string::npos) number.erase(ms);
    std::int64_t value = 0;
    const char* begin = number.data();
    const char* end = begin + number.size();
    const bool negative = !number.empty() && number[0] == '-';
    const auto [at, error] = std::from_chars(begin, end, value);
    if (number.empty() || error != std::errc() || at != end || (negative && !signedValue))
        throw EConvertError("\"" + text + "\" is no time in milliseconds.");
    return value;
}

// The quotient rounded to the nearest integer, halves to the even one.
std::int64_t RoundedQuotient(std::int64_t value, std::int64_t divisor) {
    std::int64_t q = value / divisor;
    const std::int64_t twice = 2 * (value % divisor);
    if (twice > divisor || (twice == divisor && q % 2 != 0)) ++q;
    return q;
}

}  // namespace

std::string TStep7Time::ConvertTIME2IECTime(const std::string& milliseconds) {
    if (milliseconds.empty()) return TIME2IECstring(0, false);
    return TIME2IECstring(ReadMilliseconds(milliseconds, true), false);
}

// An S5TIME word holds three BCD digits and the time base in front of them:
// 0 for 10 ms, 1 for 100 ms, 2 for 1 s, 3 for 10 s. The finest base whose
// rounded count still has three digits is taken, so 9995 ms becomes 100 x
// 100 ms rather than a count of 1000.
std::string TStep7Time::ConvertTIME2S7time(const std::string& milliseconds) {
    if (milliseconds.empty()) return "W#16#00";
    const std::int64_t ms = ReadMilliseconds(milliseconds, false);
    if (ms > MaxTimerMilliseconds)
        throw Exception(
            "For S7-Timer until to 2H 46,5Min (9990000ms) is implemented.\n\rThe "
            "required current value is higher and corresponds to " +
            IntToStr(ms) + "ms.");
    std::int64_t unit = 10;
    for (int base = 0;; ++base, unit *= 10) {
        const std::int64_t count = RoundedQuotient(ms, unit);
        if (count <= 999) return Format("W#16#%d%lld", base, static_cast<long long>(count));
    }
}

}  // namespace zelk
