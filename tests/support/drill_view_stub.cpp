/*
 * Each call overwrites its part of `now`; tasks and hints are also appended to a history, so a
 * test can check the latest state and the order that led to it.
 */
#include "drill_view_stub.h"

namespace fd::test {

// Found by GoogleTest for failure messages; "marked 0 wrong" also stands for no answer marked.
void PrintTo(const Shown& s, std::ostream* os)
{
    *os << "task " << s.task << ", counts " << s.counts.task << "/" << s.counts.right << "/" << s.counts.wrong
        << ", verdict " << static_cast<int>(s.verdict) << ", marked " << (s.marked ? *s.marked : 0)
        << (s.markedRight ? " right" : " wrong") << (s.finished ? ", finished" : "")
        << (s.hint ? ", hint «" + s.hint->written + "»" : std::string());
}

void DrillViewStub::showHint(const std::optional<drill::Hint>& h)
{
    now.hint = h;
    hintsTold.push_back(h);
}

void DrillViewStub::showTask(const drill::Task& t)
{
    now.task = t.number;
    now.marked.reset(); // a new task comes with no answer marked
    now.markedRight = false;
    tasksShown.push_back(t.number);
}

void DrillViewStub::markAnswer(int n, bool right)
{
    now.marked = n;
    now.markedRight = right;
}

void DrillViewStub::showFinished(bool f)
{
    now.finished = f;
    // Counts calls with false too.
    ++finishedCalls;
}

} // namespace fd::test
