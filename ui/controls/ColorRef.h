// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace hushline::ui {

// A colour as the drawing code stores it: 0x00BBGGRR, red in the low byte. Kept as a plain
// value so the picture code needs no toolkit.
using ColorRef = std::uint32_t;

constexpr ColorRef Rgb(int red, int green, int blue) {
    return static_cast<ColorRef>(red & 0xFF) | (static_cast<ColorRef>(green & 0xFF) << 8) |
           (static_cast<ColorRef>(blue & 0xFF) << 16);
}
constexpr int RedOf(ColorRef colour) { return static_cast<int>(colour & 0xFF); }
constexpr int GreenOf(ColorRef colour) { return static_cast<int>((colour >> 8) & 0xFF); }
constexpr int BlueOf(ColorRef colour) { return static_cast<int>((colour >> 16) & 0xFF); }

}  // namespace hushline::ui
