// The drill's rules against a fake view that remembers what it was told.
#include "drill.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fd::drill {
namespace {

// What a pupil could read off the view at any moment.
struct Shown {
    int task = 0;             // the task whose picture is on show
    Counts counts{0, -1, -1}; // as last shown; nothing shown yet
    Verdict verdict = Verdict::NotDone;
    std::optional<int> marked; // the answer marked, if any
    bool markedRight = false;
    bool finished = false;
    friend bool operator==(const Shown&, const Shown&) = default;
};

void PrintTo(const Shown& s, std::ostream* os)
{
    *os << "task " << s.task << ", counts " << s.counts.task << "/" << s.counts.right << "/" << s.counts.wrong
        << ", verdict " << static_cast<int>(s.verdict) << ", marked " << (s.marked ? *s.marked : 0)
        << (s.markedRight ? " right" : " wrong") << (s.finished ? ", finished" : "");
}

class FakeView : public DrillView {
public:
    Shown now;
    std::vector<int> tasksShown; // every showTask, in order
    int finishedCalls = 0;

    void showTask(const Task& t) override
    {
        now.task = t.number;
        now.marked.reset(); // a new task comes with no answer marked
        now.markedRight = false;
        tasksShown.push_back(t.number);
    }
    void markAnswer(int n, bool right) override
    {
        now.marked = n;
        now.markedRight = right;
    }
    void showVerdict(Verdict v) override { now.verdict = v; }
    void showCounts(const Counts& c) override { now.counts = c; }
    void showFinished(bool f) override
    {
        now.finished = f;
        ++finishedCalls;
    }
};

// The drill's own lesson of ten tasks, each its right option and its number of options:
// the drill's cases below are written against it, so a change to the built-in lesson
// leaves them as they are.
constexpr int TaskCount = 10;
constexpr std::pair<int, int> FixtureKey[TaskCount] = {{2, 2}, {1, 2}, {3, 4}, {4, 4}, {2, 4},
                                                       {2, 3}, {1, 2}, {3, 4}, {4, 4}, {2, 4}};

std::vector<Task> fixtureTasks()
{
    std::vector<Task> tasks;
    for (int n = 1; n <= TaskCount; ++n) {
        const auto [answer, optionCount] = FixtureKey[n - 1];
        std::vector<std::string> options;
        for (int k = 1; k <= optionCount; ++k)
            options.push_back("вариант " + std::to_string(k));
        tasks.push_back({n, answer, "Задание " + std::to_string(n) + "?", options, "Задание?", options, {}});
    }
    return tasks;
}

class DrillTest : public ::testing::Test {
protected:
    FakeView view;
    Drill drill{view, fixtureTasks()};

    void SetUp() override { drill.start(); }
    int right() const { return drill.task().answer; }
    int wrong() const { return drill.task().answer % AnswerCount + 1; }
    void solveAndGoOn()
    {
        drill.answer(right());
        drill.next();
    }
};

// A short lesson of a teacher's: the counters and the end follow its own count.
std::vector<Task> lessonOf(int count)
{
    std::vector<Task> tasks;
    for (int n = 1; n <= count; ++n)
        tasks.push_back({n, n % 2 + 1, "Вопрос?", {"да", "нет"}, "Вопрос?", {"да", "нет"}});
    return tasks;
}

TEST(ShortLesson, FiveTasksFinishAtFive)
{
    FakeView view;
    Drill drill(view, lessonOf(5));
    drill.start();
    EXPECT_EQ(drill.taskCount(), 5);
    for (int n = 1; n <= 5; ++n) {
        EXPECT_FALSE(view.now.finished) << "task " << n;
        drill.answer(drill.task().answer);
        drill.next();
    }
    EXPECT_EQ(view.now, (Shown{5, {5, 5, 0}, Verdict::None, 2, true, true}));
    EXPECT_EQ(view.tasksShown, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(ShortLesson, OneTaskIsALessonToo)
{
    FakeView view;
    Drill drill(view, lessonOf(1));
    drill.start();
    drill.answer(2);
    EXPECT_TRUE(drill.finished());
    EXPECT_EQ(view.now.counts, (Counts{1, 1, 0}));
}

TEST(ShortLesson, NoTasksIsRefused)
{
    FakeView view;
    EXPECT_THROW(Drill(view, {}), std::invalid_argument);
}

// There is no button 0 or 5: such an answer would mark a place past the buttons.
TEST_F(DrillTest, AnswerOutsideTheButtonsIsRefusedAndChangesNothing)
{
    const Shown before = view.now;
    for (int n : {0, -1, AnswerCount + 1, 1000}) {
        EXPECT_FALSE(drill.answer(n)) << n;
        EXPECT_EQ(view.now, before) << n;
    }
    EXPECT_TRUE(drill.answer(wrong()));
    EXPECT_EQ(view.now.counts, (Counts{1, 0, 1}));
}

TEST_F(DrillTest, StartsAtTaskOneWithZeroCountsAndNothingMarked)
{
    EXPECT_EQ(view.now, (Shown{1, {1, 0, 0}, Verdict::None, {}, false, false}));
    EXPECT_EQ(drill.taskNumber(), 1);
    EXPECT_FALSE(drill.solved());
    EXPECT_FALSE(drill.finished());
}

struct AnswerCase {
    const char* name;
    int task;                 // the tasks before it are solved first
    std::vector<int> answers; // given in this order
    int right, wrong;         // counted on this task
    int marked;
    bool markedRight;
    Verdict verdict;
};

class Answers : public DrillTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(Answers, CountAndMarkEveryAnswer)
{
    const AnswerCase& c = GetParam();
    while (drill.taskNumber() < c.task)
        solveAndGoOn();
    const Counts before = drill.counts();
    for (int n : c.answers)
        drill.answer(n);
    EXPECT_EQ(view.now.counts, (Counts{c.task, before.right + c.right, before.wrong + c.wrong}));
    EXPECT_EQ(drill.counts(), view.now.counts);
    EXPECT_EQ(view.now.marked, c.marked);
    EXPECT_EQ(view.now.markedRight, c.markedRight);
    EXPECT_EQ(view.now.verdict, c.verdict);
    EXPECT_EQ(drill.solved(), c.markedRight);
    EXPECT_EQ(drill.taskNumber(), c.task);
}

INSTANTIATE_TEST_SUITE_P(
    Drill, Answers,
    ::testing::Values(AnswerCase{"wrong", 1, {1}, 0, 1, 1, false, Verdict::Wrong},
                      AnswerCase{"sameWrongThrice", 1, {4, 4, 4}, 0, 3, 4, false, Verdict::Wrong},
                      AnswerCase{"threeOnTwoOptionTask", 2, {3}, 0, 1, 3, false, Verdict::Wrong},
                      AnswerCase{"fourOnTwoOptionTask", 7, {4}, 0, 1, 4, false, Verdict::Wrong},
                      AnswerCase{"right", 3, {3}, 1, 0, 3, true, Verdict::None},
                      AnswerCase{"rightAfterWrongEmptiesVerdict", 4, {1, 2, 4}, 1, 2, 4, true, Verdict::None},
                      AnswerCase{"answersAfterRightChangeNothing", 1, {2, 1, 3, 2, 4}, 1, 0, 2, true, Verdict::None}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrillTest, NextBeforeRightAnswerIsRefusedAndChangesNothingElse)
{
    for (bool afterWrong : {false, true}) {
        SCOPED_TRACE(afterWrong ? "after a wrong answer" : "nothing answered");
        if (afterWrong)
            drill.answer(wrong());
        Shown expected = view.now;
        const auto tasksShown = view.tasksShown.size();
        drill.next();
        expected.verdict = Verdict::NotDone;
        EXPECT_EQ(view.now, expected);
        EXPECT_EQ(view.tasksShown.size(), tasksShown);
        EXPECT_EQ(drill.taskNumber(), 1);
    }
    drill.answer(right());
    EXPECT_EQ(view.now.verdict, Verdict::None);
}

TEST_F(DrillTest, NextAfterRightAnswerShowsTheNextTask)
{
    drill.answer(2);
    drill.next();
    EXPECT_EQ(view.now, (Shown{2, {2, 1, 0}, Verdict::None, {}, false, false}));
    EXPECT_FALSE(drill.solved());
    EXPECT_EQ(drill.task().answer, 1);
}

TEST_F(DrillTest, TenRightAtFirstTryFinishesTheDrill)
{
    for (int n = 1; n < TaskCount; ++n) {
        solveAndGoOn();
        EXPECT_FALSE(view.now.finished) << "task " << n;
    }
    drill.answer(right());
    EXPECT_EQ(view.now, (Shown{10, {10, 10, 0}, Verdict::None, 2, true, true}));
    EXPECT_TRUE(drill.finished());
    EXPECT_EQ(view.tasksShown, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    drill.next(); // closed on screen; must not pass task 10 even so
    EXPECT_EQ(drill.taskNumber(), 10);
    EXPECT_EQ(view.tasksShown.size(), 10u);
    EXPECT_EQ(view.now.verdict, Verdict::None);
}

TEST_F(DrillTest, RepeatStartsAgainWithZeroCounts)
{
    for (int n = 1; n < TaskCount; ++n) {
        drill.answer(wrong());
        solveAndGoOn();
    }
    drill.answer(right());
    drill.repeat();
    EXPECT_EQ(view.now, (Shown{1, {1, 0, 0}, Verdict::None, {}, false, false}));
    EXPECT_FALSE(drill.solved());
    EXPECT_FALSE(drill.finished());
    EXPECT_EQ(view.tasksShown.back(), 1);
    drill.answer(1);
    EXPECT_EQ(view.now.counts, (Counts{1, 0, 1}));
    EXPECT_EQ(view.now.verdict, Verdict::Wrong);
}

} // namespace
} // namespace fd::drill
