#include "task_bank.h"

#include "embedded.h"

#include <algorithm>
#include <array>

namespace fd::drill {
namespace {

using assets::taskPictureBytes;

// The answer key lives here and only here.
const std::array<Task, TaskCount>& bank()
{
    static const std::array<Task, TaskCount> tasks{{
        {"Img_z1", taskPictureBytes(1), 2},
        {"Img_z2", taskPictureBytes(2), 1},
        {"Img_z3", taskPictureBytes(3), 3},
        {"Img_z4", taskPictureBytes(4), 4},
        {"Img_z5", taskPictureBytes(5), 2},
        {"Img_z6", taskPictureBytes(6), 2},
        {"Img_z7", taskPictureBytes(7), 1},
        {"Img_z8", taskPictureBytes(8), 3},
        {"Img_z9", taskPictureBytes(9), 4},
        {"Img_z10", taskPictureBytes(10), 2},
    }};
    return tasks;
}

} // namespace

const Task& taskAt(int n)
{
    return bank()[static_cast<std::size_t>(std::clamp(n, 1, TaskCount) - 1)];
}

} // namespace fd::drill
