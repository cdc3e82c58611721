#pragma once
// A decoded raster picture, free of any window toolkit.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace fd::assets {

// Pixels are row-major, top row first, each 0xAARRGGBB (not premultiplied);
// fully transparent pixels have alpha 0, every other pixel alpha 255.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool empty() const { return width <= 0 || height <= 0; }
};

// Either a picture or the reason there is none; never both.
struct DecodeResult {
    Picture picture;
    std::string error;
    bool ok() const { return error.empty(); }
};

// Baseline or progressive JPEG through libjpeg's decompression interface.
// A corrupt, truncated or empty input is an error, never an abort.
DecodeResult decodeJpeg(std::span<const std::uint8_t> bytes);

// First frame of a GIF87a/GIF89a through giflib; the transparent index, if any,
// becomes alpha 0. A corrupt, truncated or empty input is an error.
DecodeResult decodeGif(std::span<const std::uint8_t> bytes);

} // namespace fd::assets
