#include "manager/workbook_reader.h"

#include "shared/format.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace zelk {

std::string NumberCellText(double value) {
    if (value == 0)
        return "0";  // also for -0
    std::array<char, 32> buffer{};
    // Shortest round-trip form; a whole number below 2^53 comes without
    // exponent and without fraction.
    const bool whole = std::fabs(value) < 9007199254740992.0 && std::trunc(value) == value;
    const auto result = whole ? std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                              static_cast<long long>(value))
                              : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

TDateCellKind DateKindOfFormat(int numberFormat, const std::string& code) {
    if (numberFormat >= 14 && numberFormat <= 17)
        return TDateCellKind::Date;
    if ((numberFormat >= 18 && numberFormat <= 21) || (numberFormat >= 45 && numberFormat <= 47))
        return TDateCellKind::Time;
    if (numberFormat == 22)
        return TDateCellKind::DateTime;
    bool y = false, m = false, d = false, h = false, s = false;
    for (const char c : code) {
        switch (std::tolower(static_cast<unsigned char>(c))) {
        case 'y': y = true; break;
        case 'm': m = true; break;
        case 'd': d = true; break;
        case 'h': h = true; break;
        case 's': s = true; break;
        default: break;
        }
    }
    if (y && m && d && h)
        return TDateCellKind::DateTime;
    if ((y && m) || (m && d))
        return TDateCellKind::Date;
    if ((h && m) || (m && s))
        return TDateCellKind::Time;
    return TDateCellKind::None;
}

namespace {

// The civil date of a day counted from 1970-01-01 (proleptic Gregorian).
void CivilFromDays(long long days, long long& year, unsigned& month, unsigned& day) {
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shifted = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    month = shifted < 10 ? shifted + 3 : shifted - 9;
    year = static_cast<long long>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

}  // namespace

std::optional<std::string> DateCellText(double serial, TDateCellKind kind, bool date1904) {
    if (!std::isfinite(serial) || serial >= 2958466.0 || serial <= -2958466.0)
        return std::nullopt;
    const double whole = std::floor(serial);
    // The time of day to the nearest second; a fraction just below the
    // next day shows as 24:00:00, as the .xls reader shows it.
    return DateCellText(static_cast<long long>(whole), std::lround((serial - whole) * 86400.0),
                        kind, date1904);
}

std::optional<std::string> DateCellText(long long days, long seconds, TDateCellKind kind,
                                        bool date1904) {
    if (kind == TDateCellKind::None || days >= 2958466 || days <= -2958466 || seconds < 0 ||
        seconds > 86400)
        return std::nullopt;
    const std::string time =
        Format("%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    if (kind == TDateCellKind::Time)
        return time;
    // The civil date, from the days since 1970-01-01 of the system's first
    // day, which the serial numbers up to 1 give.
    long long year = 0;
    unsigned month = 0, day = 0;
    if (date1904) {
        CivilFromDays(-24106 + (days > 1 ? days - 1 : 0), year, month, day);  // 1904-01-02
    } else if (days == 60) {
        year = 1900, month = 2, day = 29;
    } else {
        // 1900-01-01 is serial 1; from serial 61 on, the counted 29 February
        // 1900 lies between.
        const long long offset = days <= 1 ? 0 : days < 60 ? days - 1 : days - 2;
        CivilFromDays(-25567 + offset, year, month, day);
    }
    if (year > 9999)
        return std::nullopt;
    const std::string date = Format("%04lld-%02u-%02u", year, month, day);
    return kind == TDateCellKind::Date ? date : date + " " + time;
}

}  // namespace zelk
