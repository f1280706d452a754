#pragma once
// The layout of the online presentation stream in one form: what comes
// before the body, the header words, where the data of the resource, the
// programs and the function-block instances begin, how the blocks' data are
// packed and how wide timers and counters are. The generated controller code
// of a target language sends its stream in its form, and the live link reads
// it by the same form: a target's facts hold its forms (see
// language_facts.h), so the writer and the reader take their numbers from one
// table.

#include <cstdint>

namespace zelk {

struct TStreamForm {
    const char* Name;
    // Bytes before the body (the receiver's port and address).
    std::int32_t PrefixBytes;
    // Width and number of the header words; 0 words: no header.
    std::int32_t WordBytes;
    std::int32_t HeaderWords;
    // The first four header words are the lengths of the input, output,
    // memory and local areas; else the data of the resource and programs
    // begin at DataStart and those of the function blocks at the offset
    // that header word InstanceWord gives, plus InstanceBase.
    bool AreaLengths;
    // With area lengths: the area that holds the windows of the resource
    // and the programs whole (input, output and memory part one after the
    // other); -1 when the parts lie in the areas 0, 1 and 2.
    std::int32_t WindowArea;
    std::int32_t DataStart;
    std::int32_t InstanceWord;
    std::int32_t InstanceBase;
    // The data are laid out as the STEP 7 and Structured Text code sends
    // them: a resource's or program's data padded to an even end when they
    // hold a word, a function block's packed (groups in a row, words after
    // bits at even bytes, even length when wide). Else the blocks' data are
    // aligned by their types and nothing is padded.
    bool WriterLayout;
    // A resource's or program's data that hold no value are padded to an
    // even end as well.
    bool PadEmptyMember;
    // Alignment in bits of the 32- and 64-bit values of a block laid out
    // by its types.
    std::int32_t WideAlignment;
    // A block's data run on to its memory addresses (STEP 7).
    bool BlockHoldsAddresses;
    // Bits of a timer and a counter in the data of programs and of blocks.
    std::int32_t ProgramTimerBits;
    std::int32_t ProgramCounterBits;
    std::int32_t BlockTimerBits;
    std::int32_t BlockCounterBits;
    // Where a timer's elapsed milliseconds stand (bits from its start):
    // S5TimeWord for STEP 7's S5TIME word, NoValue when the form sends none.
    std::int32_t TimerValueBit;
    // Where a counter's count stands, and whether it is BCD-coded.
    std::int32_t CounterValueBit;
    bool BcdCounter;
};

inline constexpr std::int32_t S5TimeWord = -1;
inline constexpr std::int32_t NoValue = -2;

// The form of a language that sends no header: every area from byte 0,
// the blocks' data aligned by their types.
inline constexpr TStreamForm StreamWithoutHeader{.Name = "without header",
                                                 .PrefixBytes = 0,
                                                 .WordBytes = 0,
                                                 .HeaderWords = 0,
                                                 .AreaLengths = true,
                                                 .WindowArea = -1,
                                                 .DataStart = 0,
                                                 .InstanceWord = -1,
                                                 .InstanceBase = 0,
                                                 .WriterLayout = false,
                                                 .PadEmptyMember = false,
                                                 .WideAlignment = 0,
                                                 .BlockHoldsAddresses = false,
                                                 .ProgramTimerBits = 16,
                                                 .ProgramCounterBits = 16,
                                                 .BlockTimerBits = 16,
                                                 .BlockCounterBits = 16,
                                                 .TimerValueBit = NoValue,
                                                 .CounterValueBit = 48,
                                                 .BcdCounter = false};

}  // namespace zelk
