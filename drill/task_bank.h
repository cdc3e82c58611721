#pragma once
// The ten built-in tasks: picture and answer number, in the order they are shown.

#include "task_texts.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace fd::drill {

inline constexpr int TaskCount = 10;

struct Task {
    int number;                            // 1..TaskCount
    std::string_view holder;              // the picture holder's name, Img_z1 … Img_z10
    std::span<const std::uint8_t> picture; // JPEG bytes, decoded only when shown
    int Tag;                               // answer number 1..4
    const TaskText* text;                  // the words the picture shows
};

// Task n, n in 1..TaskCount. Out of range is a programming error: it is clamped
// so a stray caller still gets a real task rather than undefined behaviour.
const Task& taskAt(int n);

// Task n written out for reading aloud: "Задание 3. " and the question, and
// every option with its number, fractions as "12/7". Says nothing of the answer.
std::string spokenQuestion(const Task& task);
std::string spokenOptions(const Task& task);

} // namespace fd::drill
