#pragma once

#include <cstdint>

namespace orvex {

/// A colour as one 32-bit word: red in bits 0-7, green 8-15, blue 16-23.
using Color = std::uint32_t;

/// Builds a colour word from its three components (each 0-255).
constexpr Color MakeColor(int red, int green, int blue)
{
    return static_cast<Color>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int ColorRed(Color c) { return static_cast<int>(c & 0xFF); }
constexpr int ColorGreen(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int ColorBlue(Color c) { return static_cast<int>((c >> 16) & 0xFF); }

inline constexpr Color kColorBlack = 0x000000;
inline constexpr Color kColorWhite = 0xFFFFFF;

} // namespace orvex
