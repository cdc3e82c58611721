#include "lesson.h"

namespace fd::lesson {

int Lesson::taskCount() const
{
    int n = int(tasks.size());
    for (const GeneratedBlock& b : blocks)
        n += b.block.count;
    return n;
}

std::vector<drill::Task> drawTasks(const Lesson& lesson, std::uint64_t seed)
{
    if (lesson.blocks.empty())
        return lesson.tasks;
    std::vector<drill::Task> out;
    std::size_t written = 0, block = 0;
    // Each block its own stream, so that one block's draws do not move the next one's.
    const auto blockSeed = [seed](std::size_t i) {
        std::uint64_t z = seed + 0x9e3779b97f4a7c15ull * (i + 1); // splitmix64
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    };
    while (written < lesson.tasks.size() || block < lesson.blocks.size()) {
        if (block < lesson.blocks.size() && lesson.blocks[block].after <= written) {
            for (drill::Task& t : generate::tasks(lesson.blocks[block].block, blockSeed(block)))
                out.push_back(std::move(t));
            ++block;
        } else {
            out.push_back(lesson.tasks[written++]);
        }
    }
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i].number = int(i) + 1;
    return out;
}

} // namespace fd::lesson
