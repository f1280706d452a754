#pragma once
// TStep7Time: times in milliseconds as STEP 7 writes them, the IEC TIME
// literal of initial values and constants and the S5TIME word an S5 timer
// is loaded with. The statement writer (step7_writer.h) is one; the operand
// texts (step7_operands.h) write their TIME literals with it.

#include <cstdint>
#include <string>

namespace zelk {

class TStep7Time {
public:
    // The longest time an S5 timer holds: 999 x 10 s.
    static constexpr std::int64_t MaxTimerMilliseconds = 9990000;

    // The S5TIME word ("W#16#0500") of a time in milliseconds ("5000" or
    // "5000 ms"); "W#16#00" for an empty text. A time beyond
    // MaxTimerMilliseconds or a text that is no time raises Exception.
    static std::string ConvertTIME2S7time(const std::string& milliseconds);
    // The IEC TIME literal of a time in milliseconds ("1500" or "1500 ms");
    // T#000MS for an empty text. A text that is no time raises Exception.
    static std::string ConvertTIME2IECTime(const std::string& milliseconds);
};

}  // namespace zelk
