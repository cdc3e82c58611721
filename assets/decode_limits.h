#pragma once
// Sizes the decoders refuse before allocating anything for the pixels: a damaged
// header must not be able to ask for gigabytes.

#include <cstdint>

namespace fd::assets::detail {

inline constexpr std::uint64_t kMaxPictureSide = 16384;
inline constexpr std::uint64_t kMaxPicturePixels = std::uint64_t{1} << 26; // 256 MiB of ARGB

inline bool sanePictureSize(std::uint64_t width, std::uint64_t height)
{
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide
        && width * height <= kMaxPicturePixels;
}

} // namespace fd::assets::detail
