// The drill's rules against a fake view that remembers what it was told.
#include "drill.h"
#include "drill_view_stub.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace fd::drill {
namespace {

using fd::test::Shown;
using FakeView = fd::test::DrillViewStub;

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
        tasks.push_back({n, n % 2 + 1, "Вопрос?", {"да", "нет"}, "Вопрос?", {"да", "нет"}, {}});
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
    EXPECT_THROW(Drill(view, std::vector<Task>{}), std::invalid_argument);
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
    // The picks the task took (none after the right one) hold as many wrong ones as the drill counted.
    const auto taken = std::find(c.answers.begin(), c.answers.end(), drill.task().answer);
    const int picks = int(taken == c.answers.end() ? c.answers.size() : taken - c.answers.begin() + 1);
    EXPECT_EQ(wrongPicks(picks, drill.solved()), c.wrong);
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

// The one rule for a task's wrong picks, as the round's record, the teacher's
// table and the exports count them.
TEST(WrongPicks, AreAllButTheRightOneThatEndedTheTask)
{
    struct Case {
        int picks;
        bool solved;
        int wrong;
    };
    for (const Case c : {Case{0, false, 0}, Case{1, false, 1}, Case{3, false, 3}, Case{1, true, 0}, Case{4, true, 3},
                         // A round file may say anything: solved without a pick, a count below zero.
                         Case{0, true, 0}, Case{-2, false, 0}, Case{-2, true, 0}})
        EXPECT_EQ(wrongPicks(c.picks, c.solved), c.wrong) << c.picks << (c.solved ? " solved" : " unsolved");
}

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

// A lesson whose every task and option can be told apart: task k asks
// «Вопрос k», its options are «k.1» … and are read «сказано k.1» …, and the
// right one is not always the first. Even tasks are generated ones: each wrong
// option names its mistake «ошибка k.i», the right one none.
std::vector<Task> distinctLesson(std::vector<std::optional<bool>> ownShuffle)
{
    std::vector<Task> tasks;
    for (std::size_t i = 0; i < ownShuffle.size(); ++i) {
        const int n = int(i) + 1;
        Task t;
        t.number = n;
        t.question = "Вопрос " + std::to_string(n);
        t.spokenQuestion = "спрошено " + std::to_string(n);
        for (int k = 1; k <= 2 + n % 3; ++k) {
            t.options.push_back(std::to_string(n) + "." + std::to_string(k));
            t.spokenOptions.push_back("сказано " + t.options.back());
        }
        t.answer = n % t.optionCount() + 1;
        if (n % 2 == 0) {
            t.kind = "reduce";
            for (int k = 1; k <= t.optionCount(); ++k)
                t.mistakes.push_back(k == t.answer ? "" : "ошибка " + t.options[std::size_t(k - 1)]);
        }
        // Hints on the generated tasks and on some written ones.
        if (n % 2 == 0 || n % 3 == 0)
            for (int k = 1; k <= t.optionCount(); ++k) {
                const std::string& option = t.options[std::size_t(k - 1)];
                t.hints.push_back(k == t.answer ? "" : "подсказка " + option);
                t.spokenHints.push_back(k == t.answer ? "" : "слышно " + option);
            }
        t.shuffleOptions = ownShuffle[i];
        tasks.push_back(t);
    }
    return tasks;
}

const std::vector<std::optional<bool>> MixedOwn{std::nullopt, false, true, std::nullopt, false, std::nullopt};

struct ShuffleCase {
    const char* name;
    bool tasks, options;
    std::vector<std::optional<bool>> own; // each task's shuffle_options
};

class Shuffled : public ::testing::TestWithParam<ShuffleCase> {};

// Start after start, with one seed after another: every order shown is the
// lesson itself, moved only where the settings say, and a task's answer,
// options and spoken words move together.
TEST_P(Shuffled, ShowsTheLessonInANewOrderWithTheAnswerFollowingItsOption)
{
    const ShuffleCase& c = GetParam();
    const std::vector<Task> lesson = distinctLesson(c.own);
    std::set<std::vector<std::string>> taskOrders, optionOrders;
    for (const std::uint64_t seed : {0ull, 1ull, 42ull, 0xfeedfacecafebeefull}) {
        FakeView view;
        Drill drill(view, lesson, {c.tasks, c.options, seed});
        for (int start = 0; start < 8; ++start) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", start " + std::to_string(start));
            start == 0 ? drill.start() : drill.repeat();
            const std::vector<Task>& shown = drill.tasks();
            ASSERT_EQ(shown.size(), lesson.size());
            std::vector<std::string> questions;
            for (std::size_t i = 0; i < shown.size(); ++i) {
                const Task& s = shown[i];
                EXPECT_EQ(s.number, int(i) + 1) << "numbered in the shown order";
                const auto from = std::find_if(lesson.begin(), lesson.end(),
                                               [&](const Task& t) { return t.question == s.question; });
                ASSERT_NE(from, lesson.end());
                const Task& l = *from;
                questions.push_back(s.question);
                EXPECT_EQ(s.spokenQuestion, l.spokenQuestion);
                ASSERT_EQ(s.options.size(), l.options.size());
                EXPECT_TRUE(std::is_permutation(s.options.begin(), s.options.end(), l.options.begin()));
                ASSERT_EQ(s.spokenOptions.size(), s.options.size());
                for (std::size_t k = 0; k < s.options.size(); ++k)
                    EXPECT_EQ(s.spokenOptions[k], "сказано " + s.options[k]) << "read aloud as shown";
                ASSERT_EQ(s.mistakes.size(), l.mistakes.size());
                for (std::size_t k = 0; k < s.mistakes.size(); ++k)
                    EXPECT_EQ(s.mistakes[k], int(k) + 1 == s.answer ? "" : "ошибка " + s.options[k])
                        << "each mistake stays with its option";
                ASSERT_EQ(s.hints.size(), l.hints.size());
                for (std::size_t k = 0; k < s.hints.size(); ++k) {
                    const bool right = int(k) + 1 == s.answer;
                    EXPECT_EQ(s.hints[k], right ? "" : "подсказка " + s.options[k])
                        << "each hint stays with its option";
                    EXPECT_EQ(s.spokenHints[k], right ? "" : "слышно " + s.options[k]);
                }
                EXPECT_EQ(s.options[std::size_t(s.answer - 1)], l.options[std::size_t(l.answer - 1)]);
                EXPECT_EQ(s.lessonNumber, l.number) << "where the lesson has it";
                ASSERT_EQ(s.lessonOptions.size(), s.options.size());
                for (std::size_t k = 0; k < s.options.size(); ++k)
                    EXPECT_EQ(s.options[k], l.options[std::size_t(s.lessonOptions[k] - 1)])
                        << "each shown option knows its number in the lesson";
                if (!l.shuffleOptions.value_or(c.options)) {
                    EXPECT_EQ(s.options, l.options) << "options that do not shuffle stay put";
                } else if (s.options.size() > 2) {
                    optionOrders.insert(s.options);
                }
            }
            std::vector<std::string> lessonOrder;
            for (const Task& t : lesson)
                lessonOrder.push_back(t.question);
            if (!c.tasks) {
                EXPECT_EQ(questions, lessonOrder) << "tasks that do not shuffle stay put";
            }
            taskOrders.insert(questions);
        }
    }
    // The drill does mix up what it is told to: 32 starts of six tasks never
    // all fall out the same (a chance of 720^-31).
    if (c.tasks) {
        EXPECT_GT(taskOrders.size(), 1u);
    }
    const bool anyOptions = std::any_of(lesson.begin(), lesson.end(), [&](const Task& t) {
        return t.options.size() > 2 && t.shuffleOptions.value_or(c.options);
    });
    if (anyOptions) {
        EXPECT_GT(optionOrders.size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drill, Shuffled,
    ::testing::Values(ShuffleCase{"nothing", false, false, MixedOwn}, ShuffleCase{"tasks", true, false, MixedOwn},
                      ShuffleCase{"options", false, true, MixedOwn}, ShuffleCase{"both", true, true, MixedOwn},
                      ShuffleCase{"tasksWithoutOwn", true, false, {{}, {}, {}, {}, {}, {}}},
                      ShuffleCase{"optionsAllKeptByTasks", true, true, {false, false, false, false, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// The same seed shows the same orders, start after start; another seed others.
TEST(Shuffle, TheSeedFixesEveryOrder)
{
    const auto orders = [](std::uint64_t seed) {
        FakeView view;
        Drill drill(view, distinctLesson(MixedOwn), {true, true, seed});
        std::vector<std::string> seen;
        for (int start = 0; start < 4; ++start) {
            start == 0 ? drill.start() : drill.repeat();
            for (const Task& t : drill.tasks())
                for (const std::string& o : t.options)
                    seen.push_back(o);
        }
        return seen;
    };
    EXPECT_EQ(orders(7), orders(7));
    EXPECT_NE(orders(7), orders(8));
}

// Played through, a shuffled lesson counts and finishes as any other: task 1
// is the first shown, the answer on the shown option is right, the others wrong.
TEST(Shuffle, CountsFollowTheShownOrder)
{
    FakeView view;
    const std::vector<Task> lesson = distinctLesson(MixedOwn);
    Drill drill(view, lesson, {true, true, 3});
    for (int round = 0; round < 2; ++round) {
        view.tasksShown.clear();
        round == 0 ? drill.start() : drill.repeat();
        for (int n = 1; n <= int(lesson.size()); ++n) {
            const Task& t = drill.task();
            EXPECT_EQ(view.now.task, n);
            EXPECT_EQ(view.now.counts, (Counts{n, n - 1, n - 1}));
            drill.answer(t.answer % t.optionCount() + 1);
            EXPECT_FALSE(view.now.markedRight);
            drill.answer(t.answer);
            EXPECT_TRUE(view.now.markedRight);
            drill.next();
        }
        EXPECT_EQ(view.tasksShown, (std::vector<int>{1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(view.now.counts, (Counts{6, 6, 6}));
        EXPECT_TRUE(view.now.finished);
    }
}

// Without the settings a drill shows the lesson exactly as written, whatever the seed.
TEST(Shuffle, OffShowsTheLessonAsWritten)
{
    const std::vector<Task> lesson = fixtureTasks();
    for (const std::uint64_t seed : {0ull, 99ull}) {
        FakeView view;
        Drill drill(view, lesson, {false, false, seed});
        drill.start();
        ASSERT_EQ(drill.tasks().size(), lesson.size());
        for (std::size_t i = 0; i < lesson.size(); ++i) {
            const Task &s = drill.tasks()[i], &l = lesson[i];
            EXPECT_EQ(std::tie(s.number, s.answer, s.question, s.options, s.spokenQuestion, s.spokenOptions),
                      std::tie(l.number, l.answer, l.question, l.options, l.spokenQuestion, l.spokenOptions));
        }
    }
}

// What a listener hears, one line an event, as a round's record is built from them.
class Journal : public DrillListener {
public:
    std::vector<std::string> heard;
    void roundStarted(const std::vector<Task>& shown) override
    {
        heard.push_back("round of " + std::to_string(shown.size()));
    }
    void taskShown(const Task& t) override { heard.push_back("task " + std::to_string(t.lessonNumber)); }
    void answered(int n, bool right, const Counts& c, bool finished) override
    {
        heard.push_back("answer " + std::to_string(n) + (right ? " right " : " wrong ") + std::to_string(c.right) +
                        "/" + std::to_string(c.wrong) + (finished ? " finished" : ""));
    }
};

TEST(Listener, HearsEveryRoundFromItsStartToTheLastRightAnswer)
{
    FakeView view;
    Journal journal;
    std::vector<Task> lesson = fixtureTasks();
    lesson.resize(2);
    Drill drill(view, lesson);
    drill.start();
    drill.answer(1);             // task 1's answer is 2
    drill.setListener(&journal); // set late: hears the round on show begin now
    drill.answer(1);
    drill.answer(2);
    drill.answer(3); // solved already: nothing
    drill.next();
    drill.next();    // refused: nothing
    drill.answer(9); // no such button: nothing
    drill.answer(1);
    drill.repeat();
    drill.setListener(nullptr);
    drill.answer(2);
    EXPECT_EQ(journal.heard,
              (std::vector<std::string>{"round of 2", "task 1", "answer 1 wrong 0/2", "answer 2 right 1/2", "task 2",
                                        "answer 1 right 2/2 finished", "round of 2", "task 1"}));
}

// A lesson of generated tasks: each start and each repeat takes the tasks of
// that start from the source, the first as soon as the drill is made, and
// still mixes them up where the lesson says so.
TEST(TaskSource, EachStartAndRepeatShowsTheTasksDrawnForIt)
{
    std::vector<int> asked;
    const TaskSource source = [&](int start) {
        asked.push_back(start);
        std::vector<Task> tasks = distinctLesson({std::nullopt, std::nullopt, std::nullopt});
        for (Task& t : tasks)
            t.question += " старт " + std::to_string(start);
        return tasks;
    };
    for (const bool shuffled : {false, true}) {
        SCOPED_TRACE(shuffled ? "shuffled" : "as written");
        asked.clear();
        FakeView view;
        Drill drill(view, source, {shuffled, shuffled, 5});
        EXPECT_EQ(asked, std::vector<int>{0}) << "the first start's tasks, before start()";
        EXPECT_NE(drill.task().question.find("старт 0"), std::string::npos);
        for (int start = 0; start < 3; ++start) {
            start == 0 ? drill.start() : drill.repeat();
            EXPECT_EQ(asked.size(), std::size_t(start + 1));
            EXPECT_EQ(view.now.counts, (Counts{1, 0, 0}));
            EXPECT_FALSE(view.now.finished);
            ASSERT_EQ(drill.taskCount(), 3);
            for (const Task& t : drill.tasks())
                EXPECT_NE(t.question.find("старт " + std::to_string(start)), std::string::npos) << t.question;
        }
    }
    FakeView view;
    int calls = 0;
    Drill drill(view, TaskSource([&](int) { return ++calls == 1 ? fixtureTasks() : std::vector<Task>{}; }));
    drill.start();
    EXPECT_THROW(drill.repeat(), std::invalid_argument) << "a source that runs dry is a programming error";
}

// The hint of a pick: none on the right option, nor on one without a hint,
// nor past the options; else its words for the eye and for the ear.
TEST(HintOf, IsTheWrongOptionsOwn)
{
    Task t = lessonOf(1).front(); // answer 2 of «да», «нет»
    EXPECT_EQ(hintOf(t, 1), std::nullopt) << "no hints at all";
    t.options.push_back("может быть");
    t.hints = {"Подумайте ещё.", "", ""};
    t.spokenHints = {"Подумайте ещё раз.", "", ""};
    EXPECT_EQ(hintOf(t, 1), (Hint{"Подумайте ещё.", "Подумайте ещё раз."}));
    for (const int n : {0, 2, 3, 4, 5})
        EXPECT_EQ(hintOf(t, n), std::nullopt) << n;
    t.hints[1] = "На верном варианте подсказки не бывает.";
    EXPECT_EQ(hintOf(t, 2), std::nullopt);
}

// A lesson where task 1 (answer 2 of 4) has hints on options 1 and 3, task 2 none.
class HintDrill : public ::testing::Test {
protected:
    FakeView view;
    Drill drill{view, [] {
                    std::vector<Task> tasks = fixtureTasks();
                    tasks.resize(2);
                    tasks[0].options.resize(4, "ещё");
                    tasks[0].hints = {"Первая подсказка.", "", "Третья подсказка.", ""};
                    tasks[0].spokenHints = {"первая", "", "третья", ""};
                    return tasks;
                }()};
    void SetUp() override { drill.start(); }
    static std::optional<Hint> first() { return Hint{"Первая подсказка.", "первая"}; }
    static std::optional<Hint> third() { return Hint{"Третья подсказка.", "третья"}; }
};

TEST_F(HintDrill, AWrongPickShowsItsHintUntilTheNextPick)
{
    drill.answer(1);
    EXPECT_EQ(view.now.hint, first());
    EXPECT_EQ(view.now.verdict, Verdict::Wrong);
    drill.answer(1);
    EXPECT_EQ(view.hintsTold, (std::vector<std::optional<Hint>>{first(), first()})) << "told again: heard again";
    drill.answer(3);
    EXPECT_EQ(view.now.hint, third());
    drill.answer(4);
    EXPECT_EQ(view.now.hint, std::nullopt) << "a wrong pick without a hint leaves none";
    drill.answer(4);
    EXPECT_EQ(view.hintsTold.size(), 4u) << "nothing to take away, nothing told";
}

TEST_F(HintDrill, TheRightPickFurtherAndARepeatTakeItAway)
{
    drill.answer(1);
    drill.answer(2);
    EXPECT_EQ(view.now.hint, std::nullopt);
    drill.next();
    drill.answer(1); // task 2 has no hints
    EXPECT_EQ(view.now.hint, std::nullopt);

    drill.repeat();
    drill.answer(3);
    drill.next(); // unsolved: refused, and the hint goes with «не выполнено»
    EXPECT_EQ(view.now.verdict, Verdict::NotDone);
    EXPECT_EQ(view.now.hint, std::nullopt);
    drill.answer(3);
    drill.repeat();
    EXPECT_EQ(view.now.hint, std::nullopt);
    EXPECT_EQ(view.hintsTold,
              (std::vector<std::optional<Hint>>{first(), std::nullopt, third(), std::nullopt, third(), std::nullopt}));
}

TEST(HintDrillWithoutHints, NeverTellsTheView)
{
    FakeView view;
    Drill drill(view, fixtureTasks());
    drill.start();
    for (int n = 1; n <= AnswerCount; ++n)
        drill.answer(n);
    drill.next();
    drill.next();
    drill.repeat();
    EXPECT_TRUE(view.hintsTold.empty()) << "a lesson without hints looks as it always has";
}

} // namespace
} // namespace fd::drill
