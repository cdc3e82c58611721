#pragma once
// The drill: shows the tasks one at a time, judges answers, counts right and
// wrong ones, moves on only after a right answer, and starts again after the
// last task. It tells its view what happened in lesson terms; the view decides
// how that looks. Standard library only.

#include "task.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace fd::drill {

// What the verdict line says.
enum class Verdict {
    None,    // nothing: at start, after a right answer, after a repeat
    Wrong,   // the answer given was wrong
    NotDone, // «далее» was asked for before the task was answered right
};

struct Counts {
    int task = 1;  // number of the task on show
    int right = 0; // right answers since the start or the last repeat
    int wrong = 0; // wrong answers since the start or the last repeat
    friend bool operator==(const Counts&, const Counts&) = default;
};

// The wrong picks among a task's picks: all of them, but for the right one
// where the task was solved, which is its last (the drill takes no answer
// after it). The one rule for the round's record, the teacher's table and the
// exports; the drill's «ошибки» is their sum over a round.
constexpr int wrongPicks(int picks, bool solved)
{
    if (picks <= 0)
        return 0;
    return solved ? picks - 1 : picks;
}

// What a pupil is told after a wrong pick: what went wrong and how to do it
// right, for the eye (markup) and for the ear (words).
struct Hint {
    std::string written;
    std::string spoken;
    friend bool operator==(const Hint&, const Hint&) = default;
};

// The hint behind answer n (1..AnswerCount, as shown) of the task: none for
// the right option, nor for an option that has none. The one rule for what
// the view shows and what the round's record says was shown.
std::optional<Hint> hintOf(const Task& task, int n);

class DrillView {
public:
    virtual ~DrillView() = default;
    // A task comes on show: its heading and picture, with no answer marked yet.
    virtual void showTask(const Task& task) = 0;
    // Answer n (1..AnswerCount) was given and is marked right or wrong.
    virtual void markAnswer(int n, bool right) = 0;
    virtual void showVerdict(Verdict verdict) = 0;
    // A hint comes on show after a wrong pick (told after its verdict, before
    // the counts), or the one on show goes: nothing. It stays until the next
    // pick, «далее», a new task or a repeat, and the drill tells each change.
    virtual void showHint(const std::optional<Hint>& hint) = 0;
    virtual void showCounts(const Counts& counts) = 0;
    // Finished: the last task is answered right, so «далее» closes and «повторить» opens;
    // not finished: the other way round.
    virtual void showFinished(bool finished) = 0;
};

// What the pupil did, told to whoever keeps a record of the round, after the
// view has been told. A round runs from a start or a repeat to the last right
// answer.
class DrillListener {
public:
    virtual ~DrillListener() = default;
    // A round begins, with the tasks in the order it shows them.
    virtual void roundStarted(const std::vector<Task>& shown) = 0;
    // The task on show changed to this one of the round's tasks.
    virtual void taskShown(const Task& task) = 0;
    // Answer n (1..AnswerCount, as shown) was given to the task on show and
    // judged; counts are the ones after it, finished whether it ended the round.
    virtual void answered(int n, bool right, const Counts& counts, bool finished) = 0;
};

// Whether the drill mixes the lesson up, and from what seed. The drill reads
// no clock and draws no random number of its own: the same seed gives the
// same orders, start after start.
struct Shuffle {
    bool tasks = false;   // the tasks in a new order at each start and repeat
    bool options = false; // each task's options too, unless the task says otherwise
    std::uint64_t seed = 0;
};

// The order one start shows: the tasks (mixed up where shuffle.tasks says so)
// numbered from 1 as they come, and in each task whose options shuffle (its
// own shuffleOptions, else shuffle.options) the options, the words they are
// read aloud in and the right answer moved together. Draws from random only
// what it mixes up.
std::vector<Task> shownOrder(const std::vector<Task>& lesson, const Shuffle& shuffle, std::mt19937_64& random);

// The tasks of one start, as the lesson has them: start counts the drill's
// starts from 0 (its first start, then each repeat). A lesson of generated
// tasks draws new ones for each; a written lesson gives the same every time.
using TaskSource = std::function<std::vector<Task>(int start)>;

class Drill {
public:
    // tasks: the lesson, at least one task, shown in this order and numbered
    // by the lesson unless shuffle mixes them up (see shownOrder).
    // An empty list is a programming error and throws std::invalid_argument.
    Drill(DrillView& view, std::vector<Task> tasks, Shuffle shuffle = {});
    // The same with the tasks taken from source at each start and repeat; the
    // first start's are taken here, so task() has one before start().
    Drill(DrillView& view, TaskSource source, Shuffle shuffle = {});

    // From now on, listener hears what happens (nullptr: no one does). Set
    // after the start, it hears the round on show begin now: its start, and the
    // task on show. The listener must outlive the drill or be unset.
    void setListener(DrillListener* listener);

    // Task 1 on show with zero counts; the view starts out unfinished. Where
    // the lesson shuffles, each start and repeat draws a new order.
    void start();
    // The pupil gives answer n. Ignored once the task on show is solved, and
    // refused (false, nothing changes) for n outside 1..AnswerCount: there is no such button.
    bool answer(int n);
    // «далее»: the next task if this one is solved, else the verdict says it is not.
    void next();
    // «повторить»: back to task 1 with zero counts.
    void repeat();

    const Task& task() const { return tasks_[static_cast<std::size_t>(counts_.task - 1)]; }
    int taskNumber() const { return counts_.task; }
    int taskCount() const { return static_cast<int>(tasks_.size()); }
    // The tasks in the order this start shows them.
    const std::vector<Task>& tasks() const { return tasks_; }
    const Counts& counts() const { return counts_; }
    bool solved() const { return solved_; }
    bool finished() const { return solved_ && counts_.task == taskCount(); }

private:
    void showTask();
    void showHint(std::optional<Hint> hint);

    DrillView& view_;
    DrillListener* listener_ = nullptr;
    bool started_ = false;
    TaskSource source_;        // null: the lesson's tasks are the same at every start
    int starts_ = 0;           // starts taken from source_ so far
    bool fresh_ = true;        // lesson_ is not yet shown: the next start shows it
    std::vector<Task> lesson_; // as the lesson has them, for this start
    Shuffle shuffle_;
    std::mt19937_64 random_;
    std::vector<Task> tasks_; // as shown
    Counts counts_;
    bool solved_ = false;
    bool hintShown_ = false;
};

} // namespace fd::drill
