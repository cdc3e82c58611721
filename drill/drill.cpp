#include "drill.h"

namespace fd::drill {

void Drill::showTask() { view_.showTask(task()); }

void Drill::start()
{
    counts_ = {};
    solved_ = false;
    view_.showVerdict(Verdict::None);
    view_.showCounts(counts_);
    showTask();
}

void Drill::answer(int n)
{
    if (solved_)
        return;
    const bool right = n == task().answer;
    view_.markAnswer(n, right);
    if (!right) {
        ++counts_.wrong;
        view_.showVerdict(Verdict::Wrong);
        view_.showCounts(counts_);
        return;
    }
    solved_ = true;
    ++counts_.right;
    view_.showVerdict(Verdict::None);
    view_.showCounts(counts_);
    if (finished())
        view_.showFinished(true);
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
