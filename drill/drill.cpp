/*
 * Turns a lesson into the order a pupil sees and runs the round over it. Each start passes lesson_
 * through shownOrder into tasks_, and counts_.task picks the task on show from there. answer()
 * sets solved_, which next() requires and clears. In each step the view is told before the
 * listener, and counts_ and solved_ are updated before either hears of them.
 */
#include "drill.h"

#include "random_source.h"

#include <stdexcept>
#include <utility>

namespace fd::drill {

namespace {

// order[i] is the old index of the option now shown at i. With options A, B, C, answer 2 and order
// {2, 0, 1}, the pupil sees C, A, B and the answer becomes 3.
void shuffleOptions(Task& task, std::mt19937_64& random)
{
    const std::vector<std::size_t> order = random::permutation(task.options.size(), random);
    // Written into a copy, because later steps still read the old positions from task.
    Task mixed = task;
    for (std::size_t i = 0; i < order.size(); ++i) {
        mixed.options[i] = task.options[order[i]];
        // No check on i here: shownOrder has filled lessonOptions with one entry per option. The
        // lists below may be empty, so they check both indices.
        if (order[i] < task.lessonOptions.size())
            mixed.lessonOptions[i] = task.lessonOptions[order[i]];
        if (order[i] < task.spokenOptions.size() && i < mixed.spokenOptions.size())
            mixed.spokenOptions[i] = task.spokenOptions[order[i]];
        if (order[i] < task.mistakes.size() && i < mixed.mistakes.size())
            mixed.mistakes[i] = task.mistakes[order[i]];
        if (order[i] < task.hints.size() && i < mixed.hints.size())
            mixed.hints[i] = task.hints[order[i]];
        if (order[i] < task.spokenHints.size() && i < mixed.spokenHints.size())
            mixed.spokenHints[i] = task.spokenHints[order[i]];
        if (int(order[i]) + 1 == task.answer)
            mixed.answer = int(i) + 1;
    }
    task = std::move(mixed);
}

} // namespace

std::optional<Hint> hintOf(const Task& task, int n)
{
    // The order of the tests matters: n is known to be at least 1 and within hints before n - 1 is
    // used as an index.
    if (n < 1 || n == task.answer || std::size_t(n) > task.hints.size() || task.hints[std::size_t(n - 1)].empty())
        return std::nullopt;
    const std::size_t i = std::size_t(n - 1);
    return Hint{task.hints[i], i < task.spokenHints.size() ? task.spokenHints[i] : std::string()};
}

std::vector<Task> shownOrder(const std::vector<Task>& lesson, const Shuffle& shuffle, std::mt19937_64& random)
{
    std::vector<std::size_t> order(lesson.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    if (shuffle.tasks)
        order = random::permutation(lesson.size(), random);
    std::vector<Task> shown;
    shown.reserve(lesson.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Task& written = lesson[order[i]];
        Task& task = shown.emplace_back(written);
        if (shuffle.tasks)
            task.number = int(i) + 1;
        // Read from written, since task.number may just have been overwritten: a task numbered 7
        // that comes first gets number 1 and lessonNumber 7.
        task.lessonNumber = written.lessonNumber ? written.lessonNumber : written.number;
        task.lessonOptions.clear();
        for (int n = 1; n <= task.optionCount(); ++n)
            task.lessonOptions.push_back(n);
    }
    // A second pass, so the task order is drawn before any option order; merging or reordering the
    // draws would change what a given seed shows.
    for (Task& task : shown)
        if (task.shuffleOptions.value_or(shuffle.options))
            shuffleOptions(task, random);
    return shown;
}

// tasks_ copies lesson_, which works because lesson_ is declared before it.
Drill::Drill(DrillView& view, std::vector<Task> tasks, Shuffle shuffle)
    : view_(view), lesson_(std::move(tasks)), shuffle_(shuffle), random_(shuffle.seed), tasks_(lesson_)
{
    if (lesson_.empty())
        throw std::invalid_argument("a drill needs at least one task");
}

// An empty source yields no tasks, so the delegated constructor throws. starts_ becomes 1 because
// start 0 is already taken.
Drill::Drill(DrillView& view, TaskSource source, Shuffle shuffle)
    : Drill(view, source ? source(0) : std::vector<Task>{}, shuffle)
{
    source_ = std::move(source);
    starts_ = 1;
}

void Drill::showTask()
{
    view_.showTask(task());
    if (listener_)
        listener_->taskShown(task());
}

void Drill::showHint(std::optional<Hint> hint)
{
    // Clearing is passed on only if a hint is showing; a new hint always goes through, even after
    // another.
    if (!hint && !hintShown_)
        return;
    hintShown_ = hint.has_value();
    view_.showHint(hint);
}

void Drill::setListener(DrillListener* listener)
{
    listener_ = listener;
    if (listener_ && started_) {
        listener_->roundStarted(tasks_);
        listener_->taskShown(task());
    }
}

void Drill::start()
{
    // The first start shows the tasks taken when the drill was made; each later one draws anew.
    if (source_ && !fresh_) {
        lesson_ = source_(starts_++);
        if (lesson_.empty())
            throw std::invalid_argument("a drill needs at least one task");
    }
    fresh_ = false;
    // random_ runs on between starts and is not reseeded, so a repeat draws further orders from
    // the same seed.
    tasks_ = shownOrder(lesson_, shuffle_, random_);
    counts_ = {};
    solved_ = false;
    started_ = true;
    if (listener_)
        listener_->roundStarted(tasks_);
    view_.showVerdict(Verdict::None);
    showHint(std::nullopt);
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
        // Every wrong pick counts, the same option picked twice included.
        ++counts_.wrong;
        view_.showVerdict(Verdict::Wrong);
        showHint(hintOf(task(), n));
        view_.showCounts(counts_);
        if (listener_)
            listener_->answered(n, false, counts_, false);
        return true;
    }
    // Set before finished() is asked below, which depends on it.
    solved_ = true;
    ++counts_.right;
    view_.showVerdict(Verdict::None);
    showHint(std::nullopt);
    view_.showCounts(counts_);
    if (finished())
        view_.showFinished(true);
    if (listener_)
        listener_->answered(n, true, counts_, finished());
    return true;
}

void Drill::next()
{
    if (!solved_) {
        view_.showVerdict(Verdict::NotDone);
        showHint(std::nullopt);
        return;
    }
    // «далее» is closed after the last task; refuse all the same rather than
    // show a task that does not exist.
    if (finished())
        return;
    // Verdict and hint need no clearing: the right answer that led here did that.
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
