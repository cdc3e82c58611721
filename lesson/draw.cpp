/*
 * Turns a lesson and a seed into the flat, numbered task list of one start, walking the slots of
 * orderOf and stripping hints last.
 */
#include "lesson.h"

#include "random_source.h"

namespace fd::lesson {

int Lesson::taskCount() const { return taskCountOf(tasks.size(), blocks); }

namespace {

// Works on its own copy, so the lesson's written tasks keep their hints.
std::vector<drill::Task> withoutHints(std::vector<drill::Task> tasks)
{
    for (drill::Task& t : tasks) {
        t.hints.clear();
        t.spokenHints.clear();
    }
    return tasks;
}

} // namespace

std::vector<drill::Task> drawTasks(const Lesson& lesson, std::uint64_t seed)
{
    // No draw and no renumbering here: the seed plays no part.
    if (lesson.blocks.empty())
        return lesson.hints ? lesson.tasks : withoutHints(lesson.tasks);
    std::vector<drill::Task> out;
    // Each block its own stream, so that one block's draws do not move the next one's.
    for (const Slot& s : orderOf(lesson.tasks.size(), lesson.blocks)) {
        if (s.block < 0) {
            out.push_back(lesson.tasks[std::size_t(s.task)]);
            continue;
        }
        const std::size_t block = std::size_t(s.block);
        for (drill::Task& t : generate::tasks(lesson.blocks[block].block, random::blockSeed(seed, block)))
            out.push_back(std::move(t));
    }
    // Written tasks arrive with numbers that ignore the blocks: with a block of 5 after the first
    // task, the second written one goes from 2 to 7, matching its Slot::first.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i].number = int(i) + 1;
    return lesson.hints ? out : withoutHints(std::move(out));
}

} // namespace fd::lesson
