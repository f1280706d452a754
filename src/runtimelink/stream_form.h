#pragma once
// The forms of the online presentation stream, as the generated controller
// code of each target language sends it: what comes before the body, the
// header words, where the data of the resource and the programs and where
// the data of the function-block instances begin, how the function blocks'
// data are packed and how wide timers and counters are. One table for the
// whole reader; every layout and every read of a datagram takes its numbers
// from here.
//
//   form               prefix  header       program data  FB data         layout
//   STEP 7, CP (21/23)   6     4 x 2 bytes  body 8        word 2 + 8      as sent
//   STEP 7, other        0     4 x 2 bytes  body 8        word 2 + 10     as sent
//   Structured Text      0     5 x 2 bytes  body 10       word 3 + 10     as sent
//   C++, C               0     4 x 4 bytes  area 2        area 3          aligned
//   other languages      0     none         every area from byte 0        aligned
//
// The C and C++ code sends the four lengths 0, 0, the windows' bytes and
// the blocks' bytes: every window lies whole in area 2.
//
// STEP 7 sends a timer as its S5TIME word and a counter BCD-coded, two bytes
// each; Structured Text sends a timer as 16 bytes with the elapsed time in
// the last four, a counter as 16 bytes with the count in the last two.

#include "shared/domain_enums.h"

#include <cstdint>

namespace zelk {

class TMsr;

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

// The form of a resource's language and, for S7-300 and S7-400, its
// software configuration code.
const TStreamForm& StreamFormOf(TLanguage language, std::int32_t softwareConfig);

// Bits a variable takes in the data of a program (block false) or of a
// function block as the form sends it; 0 for a type the form does not send.
std::int32_t StreamBits(const TMsr& variable, const TStreamForm& form, bool block);

}  // namespace zelk
