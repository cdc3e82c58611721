#pragma once
// The built-in pictures, embedded into the program when it is built.

#include <cstdint>
#include <span>

namespace fd::assets {

inline constexpr int kTaskPictureCount = 10;
inline constexpr int kDigitGlyphCount = 10;

// JPEG bytes of the picture of task n, n in 1..10; empty span outside that range.
std::span<const std::uint8_t> taskPictureBytes(int n);
// GIF87a bytes of the seven-segment glyph of digit d, d in 0..9; empty outside.
std::span<const std::uint8_t> digitGlyphBytes(int d);
// GIF89a bytes of the mascot owl.
std::span<const std::uint8_t> mascotBytes();

} // namespace fd::assets
