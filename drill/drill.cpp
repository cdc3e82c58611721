#include "drill.h"

#include <stdexcept>
#include <utility>

namespace fd::drill {

Drill::Drill(DrillView& view, std::vector<Task> tasks) : view_(view), tasks_(std::move(tasks))
{
    if (tasks_.empty())
        throw std::invalid_argument("a drill needs at least one task");
}

void Drill::showTask() { view_.showTask(task()); }

void Drill::start()
{
    counts_ = {};
    solved_ = false;
    view_.showVerdict(Verdict::None);
    view_.showCounts(counts_);
    showTask();
}

bool Drill::answer(int n)
{
    if (n < 1 || n > AnswerCount)
        return false;
    if (solved_)
        return true;
    const bool right = n == task().answer;
    view_.markAnswer(n, right);
    if (!right) {
        ++counts_.wrong;
        view_.showVerdict(Verdict::Wrong);
        view_.showCounts(counts_);
        return true;
    }
    solved_ = true;
    ++counts_.right;
    view_.showVerdict(Verdict::None);
    view_.showCounts(counts_);
    if (finished())
        view_.showFinished(true);
    return true;
}

void Drill::next()
{
    if (!solved_) {
        view_.showVerdict(Verdict::NotDone);
        return;
    }
    // «далее» is closed after the last task; refuse all the same rather than
    // show a task that does not exist.
    if (finished())
        return;
    solved_ = false;
    ++counts_.task;
    view_.showCounts(counts_);
    showTask();
}

void Drill::repeat()
{
    start();
    view_.showFinished(false);
}

} // namespace fd::drill
