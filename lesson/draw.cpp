#include "lesson.h"

#include "random_source.h"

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
    while (written < lesson.tasks.size() || block < lesson.blocks.size()) {
        // A block placed past the last task (its tasks deleted in the editor since) comes at the end.
        if (block < lesson.blocks.size() && (lesson.blocks[block].after <= written || written == lesson.tasks.size())) {
            for (drill::Task& t : generate::tasks(lesson.blocks[block].block, random::blockSeed(seed, block)))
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
