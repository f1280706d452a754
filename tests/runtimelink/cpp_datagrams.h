#pragma once
// Datagrams of the online presentation stream for the tests of the PC
// resource: header words of any width, and a small resource of the C++
// form with a datagram of one cycle.

#include "runtimelink/online_fixture.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace zelk::fixtures {

// A datagram: prefix bytes (0xAA), the header words of the width (little
// endian), then data bytes (0x55).
inline std::vector<std::uint8_t> Words(int width, std::initializer_list<std::int32_t> words,
                                       std::size_t dataBytes, std::size_t prefix = 0) {
    std::vector<std::uint8_t> bytes(prefix, 0xAA);
    for (std::int32_t w : words)
        for (int i = 0; i < width; ++i) bytes.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
    bytes.resize(bytes.size() + dataBytes, 0x55);
    return bytes;
}

// A resource of the C++ form: the resource's window of 1 + 2 + 1 bytes, the
// program's of 1 + 1 + 4 bytes, and a function block of 1 + 22 + 10 bytes,
// aligned to 16 bits.
inline TOnlSpec CppSpec() {
    TOnlSpec spec;
    spec.ResourceVariables =
        VarText({Var(ioLocalStatic, "BYTE", "rm", 1), Var(ioAddrIn, "BOOL", "go", 2, "", "I0.0"),
                 Var(ioAddrOut, "INT", "level", 3, "", "QW0")});
    spec.Programs.push_back({100,
                             "P",
                             VarText({Var(ioLocalStatic, "DINT", "count", 1),
                                      Var(ioAddrIn, "BOOL", "pi", 2, "", "I1.0"),
                                      Var(ioAddrOut, "BOOL", "po", 3, "", "Q1.0")}),
                             {{"PI", 10}}});
    spec.Blocks.push_back({200,
                           "F",
                           VarText({Var(ioIn, "BOOL", "x", 1), Var(ioLocalStatic, "TON", "t", 2),
                                    Var(ioLocalStatic, "CTUD", "c", 3)}),
                           {{"FI", 100}}});
    return spec;
}

// A datagram of that resource as the C++ code sends it: the lengths 0, 0,
// the ten bytes of the windows and the 34 of the block; each window its
// input, output and memory part one after the other; then the block.
inline std::vector<std::uint8_t> CppDatagram(bool go, std::int16_t level = 0x1234) {
    std::vector<std::uint8_t> d = Words(4, {0, 0, 10, 34}, 44);
    d[16 + 0] = go ? 1 : 0;                                    // go: the resource's input part
    d[16 + 1] = static_cast<std::uint8_t>(level & 0xFF);       // level: its output part
    d[16 + 2] = static_cast<std::uint8_t>(level >> 8 & 0xFF);
    d[16 + 3] = 0x77;  // rm: its memory part
    d[16 + 4] = 1;     // pi: the program's window from byte 4
    d[16 + 5] = 1;     // po
    for (int i = 0; i < 4; ++i) d[16 + 6 + i] = static_cast<std::uint8_t>(0x78 - 0x22 * i);
    d[26 + 0] = 1;       // x
    d[26 + 24 + 6] = 9;  // the counter's value, 48 bits into it
    d[26 + 24 + 7] = 0;
    return d;
}

}  // namespace zelk::fixtures
