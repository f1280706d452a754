#pragma once
// The bytes of a small bitmap file as the tests write it: 24 bits a pixel,
// rows from the bottom, every pixel one colour but the bottom-left one.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zelk {

// A width x height bitmap file padded with zeros to at least `bytes` bytes.
inline std::vector<std::uint8_t> BitmapBytes(int width, int height, std::uint32_t rgb,
                                             std::uint32_t bottomLeftRgb,
                                             std::size_t bytes = 0) {
    const int row = (width * 3 + 3) / 4 * 4;
    const std::uint32_t pixels = static_cast<std::uint32_t>(row * height);
    std::vector<std::uint8_t> d(54 + pixels, 0);
    const auto put = [&](std::size_t at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) d[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    d[0] = 'B';
    d[1] = 'M';
    put(2, static_cast<std::uint32_t>(d.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, pixels, 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = x == 0 && y == 0 ? bottomLeftRgb : rgb;
            const std::size_t at = 54 + static_cast<std::size_t>(y * row + x * 3);
            d[at] = static_cast<std::uint8_t>(c);             // blue
            d[at + 1] = static_cast<std::uint8_t>(c >> 8);    // green
            d[at + 2] = static_cast<std::uint8_t>(c >> 16);   // red
        }
    if (d.size() < bytes) d.resize(bytes, 0);
    return d;
}

}  // namespace zelk
