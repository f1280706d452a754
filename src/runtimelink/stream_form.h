#pragma once
// The forms of the online presentation stream, as the generated controller
// code of each target language sends it: what comes before the body, the
// header words, where the data of the resource and the programs and where
// the data of the function-block instances begin, how the function blocks'
// data are packed and how wide timers and counters are. Every layout and
// every read of a datagram takes its numbers from the form of the resource's
// language; the forms are the targets' facts (shared/language_facts.h), the
// same the writers of the stream lay their data out by.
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
#include "shared/stream_layout.h"

#include <cstdint>

namespace zelk {

class TMsr;

// The form of a resource's language and, for S7-300 and S7-400, its
// software configuration code: the language's facts hold it.
const TStreamForm& StreamFormOf(TLanguage language, std::int32_t softwareConfig);

// Bits a variable takes in the data of a program (block false) or of a
// function block as the form sends it; 0 for a type the form does not send.
std::int32_t StreamBits(const TMsr& variable, const TStreamForm& form, bool block);

}  // namespace zelk
