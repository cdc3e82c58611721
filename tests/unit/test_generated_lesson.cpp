// A lesson's blocks of generated tasks: every mistake in a [[generate]] table
// refused with its message at its place, the tasks of a start drawn in the
// order written, and the pages of generated tasks fitting the window's frame.
#include "form_page.h"
#include "lesson.h"
#include "lesson_read.h"
#include "pages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fd::lesson {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using test::placesAndMessages;
using test::readText;

const std::string Topic = "topic = \"Дроби\"\n";
const std::string Written = "[[task]]\nquestion = \"Да?\"\noptions = [\"да\", \"нет\"]\nanswer = 1\n";
// Nothing is put between tables, so the keys must end in a newline, or the header of the next
// table would run on in the same line.
std::string block(const std::string& keys) { return "[[generate]]\n" + keys; }

struct BadBlock {
    const char* name;
    std::string text;
    // Each entry is "LINE:COLUMN: message", and the list is complete: a problem more or fewer than
    // listed fails the case.
    std::vector<std::string> problems;
};

// Found through the namespace of BadBlock, so a failing case is printed by its name instead of as
// the raw contents of the struct.
void PrintTo(const BadBlock& b, std::ostream* os) { *os << b.name; }

class BadBlocks : public ::testing::TestWithParam<BadBlock> {};

TEST_P(BadBlocks, AreRefusedWithTheirPlace)
{
    const Read read = readText(GetParam().text);
    EXPECT_FALSE(read.lesson);
    // Compares the whole list at once, which checks the order and the number of problems along
    // with their words and places.
    EXPECT_EQ(placesAndMessages(read), GetParam().problems);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadBlocks,
    ::testing::Values(
        BadBlock{"UnknownKind",
                 Topic + block("kind = \"mixed\"\ncount = 3\n"),
                 {"3:8: неизвестный вид заданий «mixed»; бывают: proper_improper, compare, to_mixed, to_improper, "
                  "reduce, add_like, subtract_like, part_of_number"}},
        BadBlock{"NoKind",
                 Topic + block("count = 3\n"),
                 {"2:1: в блоке заданий 1 не указан вид заданий: допишите, например, kind = \"to_mixed\"; виды: "
                  "proper_improper, compare, to_mixed, to_improper, reduce, add_like, subtract_like, part_of_number"}},
        BadBlock{"CountZero",
                 Topic + block("kind = \"reduce\"\ncount = 0\n"),
                 {"4:9: число заданий (count) — целое число от 1 до 20, без кавычек: count = 5"}},
        BadBlock{"NoCount",
                 Topic + block("kind = \"reduce\"\n"),
                 {"2:1: в блоке заданий 1 не указано, сколько заданий: допишите, например, count = 5"}},
        BadBlock{"OverTwentyInAll",
                 Topic + Written + block("kind = \"reduce\"\ncount = 15\n") + block("kind = \"compare\"\ncount = 5\n"),
                 {"9:1: заданий в уроке больше 20: вместе с этим блоком их 21; уменьшите count"}},
        BadBlock{"RangeUpsideDown",
                 Topic + block("kind = \"to_mixed\"\ncount = 3\nwholes = [5, 1]\n"),
                 {"5:10: пределы wholes = [5, 1] перевёрнуты: сначала меньшее число, потом большее"}},
        BadBlock{"RangeOutOfBounds",
                 Topic + block("kind = \"compare\"\ncount = 3\ndenominators = [1, 12]\n"),
                 {"5:16: знаменатели (denominators) бывают от 2 до 100, а здесь [1, 12]"}},
        BadBlock{"RangeNotTwoNumbers",
                 Topic + block("kind = \"compare\"\ncount = 3\ndenominators = 12\n"),
                 {"5:16: знаменатели (denominators) пишутся двумя целыми числами в квадратных скобках, от меньшего к "
                  "большему: denominators = [2, 12]"}},
        BadBlock{"RangeTooNarrow",
                 Topic + block("kind = \"to_mixed\"\ncount = 5\ndenominators = [5, 5]\nwholes = [3, 3]\n"),
                 {"2:1: в блоке заданий 1 нужно 5 разных заданий, а в этих пределах получается только 4: расширьте "
                  "пределы (denominators, wholes) или уменьшите count"}},
        BadBlock{"NoTaskAtAll",
                 Topic + block("kind = \"reduce\"\ncount = 1\ndenominators = [2, 3]\n"),
                 {"2:1: в блоке заданий 1 нужно 1 задание, а в этих пределах не получается ни одного: "
                  "расширьте пределы (denominators) или уменьшите count"}},
        BadBlock{"RangeTheKindHasNot",
                 Topic + block("kind = \"compare\"\ncount = 3\nwholes = [1, 5]\n"),
                 {"5:10: у заданий этого вида нет поля wholes: уберите его"}},
        BadBlock{
            "PlaceholdersDoNotFit",
            Topic + block("kind = \"part_of_number\"\ncount = 3\nquestion = \"Найдите {} от двадцати\"\n"),
            {"5:12: в вопросе {} пишется там, где встанут числа задания (дробь и число): нужно 2 раза, а здесь 1 раз"}},
        BadBlock{"QuestionMarkupBroken",
                 Topic + block("kind = \"reduce\"\ncount = 3\nquestion = \"Сократите {} до {1/\"\n"),
                 {"5:12: в вопросе: скобка «{» не закрыта скобкой «}»"}},
        BadBlock{"PairsOfAnotherKind",
                 Topic + block("kind = \"reduce\"\ncount = 3\npairs = \"different\"\n"),
                 {"5:9: поле pairs бывает только у заданий вида compare: уберите его"}},
        BadBlock{"SeedNegative",
                 Topic + block("kind = \"reduce\"\ncount = 3\nseed = -1\n"),
                 {"5:8: seed — целое число без кавычек, 0 или больше: seed = 17; с ним каждый ученик получит одни и "
                  "те же задания"}},
        BadBlock{"UnknownKey",
                 Topic + block("kind = \"reduce\"\ncount = 3\ncont = 4\n"),
                 {"5:1: неизвестное поле «cont»: может быть, «count»?"}}),
    [](const ::testing::TestParamInfo<BadBlock>& info) { return std::string(info.param.name); });

// Tasks and blocks in the order written, numbered from 1; a lesson of blocks
// alone is a lesson; a block's own seed gives the same tasks at every start.
TEST(DrawTasks, KeepsTheOrderWrittenAndDrawsEachStartAnew)
{
    const Read read = readText(Topic + block("kind = \"reduce\"\ncount = 2\n") + Written +
                               block("kind = \"to_mixed\"\ncount = 3\nseed = 17\n") + Written);
    ASSERT_TRUE(read.lesson) << testing::PrintToString(placesAndMessages(read));
    const Lesson& l = *read.lesson;
    // Counts what the blocks will give together with the written tasks, 2 + 1 + 3 + 1, before a
    // single task is drawn.
    EXPECT_EQ(l.taskCount(), 7);
    // Names each task by its kind, or by its question where the kind is empty, as it is for a
    // written task.
    const auto kinds = [](const std::vector<drill::Task>& tasks) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            // Numbers run on through the whole lesson and do not begin again with each block.
            EXPECT_EQ(tasks[i].number, int(i) + 1);
            out.push_back(tasks[i].kind.empty() ? tasks[i].question : tasks[i].kind);
        }
        return out;
    };
    // The second argument stands for the start. Both values are fixed, so the comparisons below
    // come out the same at every run.
    const std::vector<drill::Task> first = drawTasks(l, 1), second = drawTasks(l, 2);
    EXPECT_THAT(kinds(first), ElementsAre("reduce", "reduce", "Да?", "to_mixed", "to_mixed", "to_mixed", "Да?"));
    // The block without a seed must follow the start. Both questions are joined, so one of them
    // may happen to repeat in the two draws.
    EXPECT_NE(first[0].question + first[1].question, second[0].question + second[1].question);
    // Places 3 to 5 are the block with its own seed: two reduced fractions and one written task
    // come before it.
    for (std::size_t i = 3; i < 6; ++i)
        EXPECT_EQ(first[i].question, second[i].question) << "seed = 17: the same tasks for every pupil";

    const Read written = readText(Topic + Written + Written);
    ASSERT_TRUE(written.lesson);
    EXPECT_EQ(drawTasks(*written.lesson, 5).size(), 2u);
    EXPECT_TRUE(drawTasks(*written.lesson, 5)[1].mistakes.empty()) << "a written task names no mistakes";

    // Its written tasks deleted since (in the editor), a block placed after them comes last.
    Lesson shorter = l;
    // Works on a copy. One written task remains, the one between the blocks, so six tasks are left
    // and the second block closes the lesson.
    shorter.tasks.resize(1);
    EXPECT_THAT(kinds(drawTasks(shorter, 1)),
                ElementsAre("reduce", "reduce", "Да?", "to_mixed", "to_mixed", "to_mixed"));

    const Read alone = readText(Topic + block("kind = \"compare\"\ncount = 20\n"));
    ASSERT_TRUE(alone.lesson);
    // Only written tasks are kept in the list; those of a block exist once drawTasks has been
    // called.
    EXPECT_THAT(alone.lesson->tasks, IsEmpty());
    EXPECT_EQ(drawTasks(*alone.lesson, 3).size(), 20u);
}

// Every generated page fits the window's frame, over the usual ranges and the
// widest a lesson may set: a sample of each kind (setting a page takes about
// a millisecond; the hundred thousand are checked for their numbers in
// test_generate.cpp).
TEST(GeneratedPages, FitTheFrame)
{
    for (const generate::Kind kind : generate::allKinds()) {
        generate::Block wide = generate::defaultBlock(kind);
        // These blocks are built directly and do not pass through the reader, so all three ranges
        // can be widened for each kind, even where a file would be refused for naming one.
        wide.denominators = generate::DenominatorLimits;
        wide.wholes = generate::WholeLimits;
        wide.numbers = generate::NumberLimits;
        // Taken by value, because the count is changed below and the elements of the braced list
        // are constant.
        for (generate::Block b : {generate::defaultBlock(kind), wide}) {
            b.count = drill::MaxTaskCount;
            // Five fixed seeds for each of the two ranges of a kind, with the largest count each
            // time.
            for (std::uint64_t seed = 0; seed < 5; ++seed)
                for (const drill::Task& t : generate::tasks(b, seed)) {
                    // With true the page is judged in its worst order of options, so a task that
                    // fits here also fits when its options are shuffled.
                    const PageRoom room = roomOf(t, true, app::FormPage);
                    EXPECT_TRUE(room.fits()) << t.question << ": " << room.text;
                }
        }
    }
}

// A teacher's wording too long for the page is told at the block's place.
TEST(GeneratedPages, ABlockThatCannotFitIsRefusedAtItsPlace)
{
    // Compare wants {} twice, and both are here, so the number of placeholders is right and only
    // the length is left to refuse.
    const std::string longQuestion = "question = \"" + std::string(40, 'x') + " {} " + [] {
        std::string words;
        for (int i = 0; i < 40; ++i)
            words += "слово ";
        return words;
    }() + "{}\"\n";
    const Read read = readText(Topic + Written + block("kind = \"compare\"\ncount = 2\n" + longQuestion));
    EXPECT_FALSE(read.lesson);
    // One problem for the block, although its count is 2: the tasks share the wording and are not
    // reported one by one.
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_EQ(read.problems[0].place, (Place{6, 1}));
    EXPECT_THAT(read.problems[0].message, ::testing::StartsWith("в блоке заданий 1 задание не помещается в окне"));
}

} // namespace
} // namespace fd::lesson
