#pragma once
// What every decoder result must look like, whatever bytes produced it. A broken
// invariant aborts, so libFuzzer keeps the input as a crash artifact.

#include "decode_limits.h"
#include "picture.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#define FD_FUZZ_CHECK(cond)                                                           \
    do {                                                                              \
        if (!(cond)) {                                                                \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                             \
        }                                                                             \
    } while (0)

namespace fd::fuzz {

// opaqueOnly: JPEG has no transparency, so every pixel must have alpha 255.
inline void checkResult(const fd::assets::DecodeResult& r, std::string_view prefix, bool opaqueOnly)
{
    const fd::assets::Picture& p = r.picture;
    if (r.ok()) {
        FD_FUZZ_CHECK(!p.empty());
        FD_FUZZ_CHECK(static_cast<std::uint64_t>(p.width) <= fd::assets::detail::kMaxPictureSide);
        FD_FUZZ_CHECK(static_cast<std::uint64_t>(p.height) <= fd::assets::detail::kMaxPictureSide);
        const std::uint64_t area = static_cast<std::uint64_t>(p.width) * static_cast<std::uint64_t>(p.height);
        FD_FUZZ_CHECK(area <= fd::assets::detail::kMaxPicturePixels);
        FD_FUZZ_CHECK(p.pixels.size() == area);
        for (const std::uint32_t px : p.pixels) {
            const std::uint32_t alpha = px >> 24;
            FD_FUZZ_CHECK(alpha == 255 || (!opaqueOnly && alpha == 0));
        }
    } else {
        FD_FUZZ_CHECK(r.error.size() > prefix.size());
        FD_FUZZ_CHECK(std::string_view(r.error).substr(0, prefix.size()) == prefix);
        FD_FUZZ_CHECK(p.empty() && p.width == 0 && p.height == 0 && p.pixels.empty());
    }
}

} // namespace fd::fuzz
