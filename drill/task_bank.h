#pragma once
// The ten built-in tasks: picture and answer number, in the order they are shown.

#include <cstdint>
#include <span>
#include <string_view>

namespace fd::drill {

inline constexpr int TaskCount = 10;

struct Task {
    std::string_view holder;              // the picture holder's name, Img_z1 … Img_z10
    std::span<const std::uint8_t> picture; // JPEG bytes, decoded only when shown
    int Tag;                               // answer number 1..4
};

// Task n, n in 1..TaskCount. Out of range is a programming error: it is clamped
// so a stray caller still gets a real task rather than undefined behaviour.
const Task& taskAt(int n);

} // namespace fd::drill
