#include "lesson.h"

#include <algorithm>

namespace fd::lesson {

std::vector<Slot> orderOf(std::size_t writtenTasks, const std::vector<GeneratedBlock>& blocks)
{
    std::vector<Slot> out;
    out.reserve(writtenTasks + blocks.size());
    int next = 1;
    std::size_t block = 0;
    const auto add = [&](Slot s) {
        s.first = next;
        next += s.count;
        out.push_back(s);
    };
    for (std::size_t i = 0; i <= writtenTasks; ++i) {
        // The blocks stand in the order written: one that names a later task
        // holds back those after it too. Past the last task, all that are left come.
        for (; block < blocks.size() && (blocks[block].after <= i || i == writtenTasks); ++block)
            add({-1, int(block), 0, std::max(0, blocks[block].block.count)});
        if (i < writtenTasks)
            add({int(i), -1, 0, 1});
    }
    return out;
}

int taskCountOf(std::size_t writtenTasks, const std::vector<GeneratedBlock>& blocks)
{
    const std::vector<Slot> order = orderOf(writtenTasks, blocks);
    return order.empty() ? 0 : order.back().last();
}

} // namespace fd::lesson
