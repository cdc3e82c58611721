// The editor's files: a lesson written as a person writes it reads back as the
// same lesson and passes the reader and the page check; the comments a save
// keeps and those it would drop; saving that leaves the old file whole on a
// read-only disk, a vanished folder and a full disk, and succeeds once mended;
// the pupils' desktop shortcut as a desktop starts it; a results folder the
// teacher picks, written relative to the lesson where it lies under it.
#include "draft.h"
#include "file_contents.h"
#include "lesson.h"
#include "lesson_read.h"
#include "pupil_shortcut.h"
#include "results_folder.h"
#include "save_file.h"
#include "small_disk.h"
#include "writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fd::editor {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The writer is the lesson's own (lesson/writer.h).
using lesson::Comments;
using lesson::commentsOf;
using lesson::writeLesson;

// As --check reads a file: the words, then the pages.
using fd::test::readText;

std::vector<std::string> messages(const lesson::Read& read)
{
    std::vector<std::string> out;
    for (const lesson::Problem& p : read.problems)
        out.push_back(p.text());
    return out;
}

std::string flag(const std::optional<bool>& b) { return b ? (*b ? "true" : "false") : "unset"; }

// Every field of a lesson, one per line, so that a difference shows where it is.
std::string fields(const lesson::Lesson& l)
{
    std::string out = "topic=" + l.topic + "\nshuffle_tasks=" + flag(l.shuffleTasks) +
                      "\nshuffle_options=" + flag(l.shuffleOptions) + "\nresults_folder=" + l.resultsFolder + '\n';
    for (const drill::Task& t : l.tasks) {
        out += "task " + std::to_string(t.number) + " answer=" + std::to_string(t.answer) +
               " shuffle_options=" + flag(t.shuffleOptions) + "\n question=" + t.question +
               "\n spoken=" + t.spokenQuestion + '\n';
        for (std::size_t k = 0; k < t.options.size(); ++k)
            out += " option=" + t.options[k] + " | " + (k < t.spokenOptions.size() ? t.spokenOptions[k] : "?") + '\n';
    }
    for (const lesson::GeneratedBlock& g : l.blocks) {
        const generate::Block& b = g.block;
        const auto range = [](generate::Range r, bool written) {
            return std::to_string(r.low) + ".." + std::to_string(r.high) + (written ? " written" : "");
        };
        out += "block after " + std::to_string(g.after) + " kind=" + std::string(generate::keyOf(b.kind)) +
               " count=" + std::to_string(b.count) + " denominators=" + range(b.denominators, b.denominatorsWritten) +
               " wholes=" + range(b.wholes, b.wholesWritten) + " numbers=" + range(b.numbers, b.numbersWritten) +
               " pairs=" + std::string(generate::keyOf(b.pairs)) + " question=" + b.question +
               " seed=" + (b.seed ? std::to_string(*b.seed) : "none") + '\n';
    }
    return out;
}

std::string readAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Read, written with the file's comment block, read back: the same lesson,
// clean for the reader and the page check; written again: the same bytes.
void expectRoundTrip(const std::string& original)
{
    const lesson::Read first = readText(original);
    ASSERT_TRUE(first.lesson) << ::testing::PrintToString(messages(first));
    const Comments comments = commentsOf(original);
    const std::string written = writeLesson(*first.lesson, comments.header);
    const lesson::Read again = readText(written);
    ASSERT_THAT(messages(again), IsEmpty()) << written;
    ASSERT_TRUE(again.lesson);
    EXPECT_EQ(fields(*again.lesson), fields(*first.lesson)) << written;
    EXPECT_EQ(writeLesson(*again.lesson, commentsOf(written).header), written);
    EXPECT_EQ(commentsOf(written).header, comments.header);
    EXPECT_FALSE(commentsOf(written).others);
    EXPECT_EQ(written.find('\r'), std::string::npos);
    EXPECT_NE(written.substr(0, 3), "\xef\xbb\xbf");
}

struct GoodFile {
    std::string name;
    std::string text;
};

const std::string Task2 = "[[task]]\nquestion = \"Верно?\"\noptions = [\"да\", \"нет\"]\nanswer = 2\n";

const GoodFile kGoodFiles[] = {
    {"HeaderAndOtherComments",
     "\n\n# Урок для 5 «Б».\n#\n\n# Вторая часть шапки.\n\ntopic = \"Дроби\" # тема\n"
     "# о задании\n[[task]]\nquestion = \"Сколько? # не комментарий\"\noptions = ['#1', \"#2\"]\nanswer = 1\n"},
    {"OddSpacingAndOrder",
     "topic=\"Дроби\"\r\n\r\n\r\n  [[ task ]]\r\n\tanswer   =2\r\noptions=[ \"{1/2}\" ,\"{1/3}\",\r\n  \"{1/4}\", ]\r\n"
     "question =   \"Какая дробь меньше {1/2}?\"\r\n" +
         Task2},
    {"EveryOptionalField",
     "topic = \"Дроби\"\n[[task]]\nquestion = \"Какой является дробь {12/7}?\"\noptions = [\"правильной\", "
     "\"неправильной\"]\nanswer = 2\nspoken_question = \"Какой является дробь двенадцать седьмых?\"\n"
     "spoken_options = [\"правильной\", \"неправильной дробью\"]\n" +
         Task2},
    {"SpokenLikeTheProgram",
     "topic = \"Дроби\"\n[[task]]\nquestion = \"Дробь {1/2}\"\noptions = [\"да\", \"нет\"]\nanswer = 1\n"
     "spoken_question = \"Дробь одна вторая\"\nspoken_options = [\"да\", \"нет\"]\n"},
    {"EscapesAndInvisibleSpaces",
     "\xef\xbb\xbftopic = \"«Дроби» \\\\ \\\"кавычки\\\"\"\n[[task]]\nquestion = \"Найдите _x_:\\u00A0{3/4}"
     "\u00a0и\\u2009{1/4}\"\noptions = ['C:\\путь', \"\"\"в три кавычки\"\"\", \"\\u00ADмягкий\"]\n"
     "answer = 3\n"},
    {"TwentyTasks",
     [] {
         std::string s = "topic = \"Двадцать\"\n";
         for (int i = 0; i < drill::MaxTaskCount; ++i)
             s += "[[task]]\nquestion = \"Задание " + std::to_string(i + 1) +
                  "?\"\noptions = [\"а\", \"б\", \"в\", \"г\"]\nanswer = " + std::to_string(i % 4 + 1) + "\n";
         return s;
     }()},
    {"ShuffleSettings",
     "topic = \"Дроби\"\nshuffle_tasks = true\nshuffle_options = true\n" + Task2 +
         "[[task]]\nquestion = \"По порядку?\"\noptions = [\"1)\", \"2)\", \"3)\"]\nanswer = 1\nshuffle_options = "
         "false\n"},
    {"TaskShufflesAlone", "topic = \"Дроби\"\n" + Task2 + "shuffle_options = true\n"},
    {"ResultsFolder", "topic = \"Дроби\"\nresults_folder = '\\\\server\\уроки\\результаты 5 Б'\n" + Task2},
    // Blocks of generated tasks where they stood, before, between and after the written ones.
    {"GeneratedBlocks",
     "topic = \"Дроби\"\n\n[[generate]]\nkind = \"compare\"\ncount = 2\npairs = \"same_numerator\"\n" + Task2 +
         "\n[[generate]]\nkind = \"part_of_number\"\ncount = 3\ndenominators = [2, 5]\nnumbers = [10, 60]\n"
         "question = \"Сколько будет {} от {}?\"\nseed = 17\n" +
         Task2 + "\n[[generate]]\nkind = \"to_mixed\"\ncount = 1\nwholes = [2, 3]\n"},
    {"OnlyGenerated", "topic = \"Дроби\"\n\n[[generate]]\nkind = \"reduce\"\ncount = 20\n"},
};

// The files above and every example lesson in lessons/, in one table.
std::vector<GoodFile> goodFiles()
{
    std::vector<GoodFile> out(std::begin(kGoodFiles), std::end(kGoodFiles));
    for (const auto& entry : std::filesystem::directory_iterator(FD_LESSONS_DIR))
        if (entry.path().extension() == ".toml") {
            std::string name = "lessons_" + entry.path().stem().string();
            out.push_back({std::move(name), readAll(entry.path())});
        }
    return out;
}

class GoodFileRoundTrip : public ::testing::TestWithParam<GoodFile> {};

TEST_P(GoodFileRoundTrip, ReadsBackAsTheSameLesson) { expectRoundTrip(GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Files, GoodFileRoundTrip, ::testing::ValuesIn(goodFiles()),
                         [](const auto& info) { return info.param.name; });

// The lesson's order, written by the editor and read back: every written task
// and every block in the same place among the tasks, by the same numbers, and
// a start drawing each there.
struct Order {
    std::string name;
    int tasks;                                       // written tasks
    std::vector<std::pair<std::size_t, int>> blocks; // each block's `after` and count
    std::string order;                               // as lesson::orderOf numbers them
};

std::string orderText(const std::vector<lesson::Slot>& order)
{
    std::string out;
    for (const lesson::Slot& s : order)
        out += (out.empty() ? "" : " ") + std::to_string(s.first) +
               (s.count > 1 ? "-" + std::to_string(s.last()) : std::string()) + ':' +
               (s.block >= 0 ? 'b' + std::to_string(s.block) : 't' + std::to_string(s.task));
    return out;
}

const Order kOrders[] = {
    {"TasksOnly", 3, {}, "1:t0 2:t1 3:t2"},
    {"BlockFirst", 2, {{0, 3}}, "1-3:b0 4:t0 5:t1"},
    {"BlockLast", 2, {{2, 4}}, "1:t0 2:t1 3-6:b0"},
    {"TwoBlocksBetweenTheSameTasks", 2, {{1, 2}, {1, 1}}, "1:t0 2-3:b0 4:b1 5:t1"},
    // Its tasks deleted in the editor since: the block comes after them all.
    {"BlockPastTheLastTask", 2, {{5, 3}}, "1:t0 2:t1 3-5:b0"},
    // The blocks keep the order written: the first holds the second back.
    {"BlocksNamingTasksOutOfOrder", 3, {{2, 1}, {1, 2}}, "1:t0 2:t1 3:b0 4-5:b1 6:t2"},
    {"BlocksAlone", 0, {{0, 2}, {0, 3}}, "1-2:b0 3-5:b1"},
    {"TwentyTasks", 5, {{0, 5}, {2, 5}, {5, 5}}, "1-5:b0 6:t0 7:t1 8-12:b1 13:t2 14:t3 15:t4 16-20:b2"},
};

class LessonOrder : public ::testing::TestWithParam<Order> {};

TEST_P(LessonOrder, IsWrittenAndReadBackInTheSamePlaces)
{
    const Order& c = GetParam();
    constexpr generate::Kind Kinds[] = {generate::Kind::Reduce, generate::Kind::Compare, generate::Kind::ToMixed};
    LessonDraft d;
    d.topic = "Порядок";
    for (int i = 0; i < c.tasks; ++i)
        d.tasks.push_back({"Задание " + std::to_string(i + 1) + "?", {"да", "нет"}, 1, {}, {"", ""}, {}});
    for (std::size_t b = 0; b < c.blocks.size(); ++b) {
        lesson::GeneratedBlock g{generate::defaultBlock(Kinds[b % 3]), c.blocks[b].first};
        g.block.count = c.blocks[b].second;
        d.blocks.push_back(g);
    }
    const std::vector<lesson::Slot> order = lesson::orderOf(d.tasks.size(), d.blocks);
    EXPECT_EQ(orderText(order), c.order);

    const std::string written = writeLesson(d);
    const lesson::Read r = readText(written);
    ASSERT_TRUE(r.lesson) << ::testing::PrintToString(messages(r)) << written;
    EXPECT_EQ(orderText(lesson::orderOf(r.lesson->tasks.size(), r.lesson->blocks)), c.order) << written;
    EXPECT_EQ(r.lesson->taskCount(), taskCountOf(d));
    EXPECT_EQ(r.lesson->taskCount(), order.empty() ? 0 : order.back().last());
    EXPECT_TRUE(entriesOf(draftOf(r)) == entriesOf(d));
    // A start draws each written task at its number and each block's tasks over its numbers.
    const std::vector<drill::Task> drawn = lesson::drawTasks(*r.lesson, 3);
    ASSERT_EQ(int(drawn.size()), taskCountOf(d));
    for (const lesson::Slot& s : order)
        for (int n = s.first; n <= s.last(); ++n) {
            const drill::Task& t = drawn[std::size_t(n - 1)];
            EXPECT_EQ(t.number, n);
            if (s.block >= 0)
                EXPECT_EQ(t.kind, generate::keyOf(Kinds[std::size_t(s.block) % 3])) << "task " << n;
            else
                EXPECT_EQ(t.question, d.tasks[std::size_t(s.task)].question) << "task " << n;
        }
    EXPECT_EQ(writeLesson(draftOf(r)), written);
}

INSTANTIATE_TEST_SUITE_P(Orders, LessonOrder, ::testing::ValuesIn(kOrders),
                         [](const auto& info) { return info.param.name; });

// What the teacher wrote in a task's spoken fields: kept alike by the editor
// (the file opened and saved as it is) and by --expand (its blocks written out
// as tasks), by the one rule of taskDraftOf, where the task stands after a
// block and so at another place among the tasks.
struct OwnSpoken {
    std::string name;
    std::string written; // the task's spoken keys in the file
    std::string kept;    // as both write them
};

const OwnSpoken kOwnSpoken[] = {
    {"NoneWritten", "", ""},
    {"QuestionAsTheProgramReadsIt", "spoken_question = \"Какая дробь больше: одна вторая или одна третья?\"\n",
     "spoken_question = \"Какая дробь больше: одна вторая или одна третья?\"\n"},
    {"QuestionOfItsOwn", "spoken_question = \"Что больше: половина или треть?\"\n",
     "spoken_question = \"Что больше: половина или треть?\"\n"},
    {"QuestionBlank", "spoken_question = \"  \"\n", ""},
    {"OptionsAsTheProgramReadsThem", "spoken_options = [\"одна вторая\", \"одна третья\"]\n",
     "spoken_options = [\"одна вторая\", \"одна третья\"]\n"},
    // Left blank, it follows its option's markup: written so, not as the program reads the option now.
    {"OptionsOneLeftBlank", "spoken_options = [\"половина\", \"  \"]\n", "spoken_options = [\"половина\", \"\"]\n"},
    {"OptionsAllBlank", "spoken_options = [\"\", \" \"]\n", ""},
    {"BothOfTheirOwn", "spoken_question = \"Что больше?\"\nspoken_options = [\"половина\", \"треть\"]\n",
     "spoken_question = \"Что больше?\"\nspoken_options = [\"половина\", \"треть\"]\n"},
};

class OwnSpokenFields : public ::testing::TestWithParam<OwnSpoken> {};

TEST_P(OwnSpokenFields, AreKeptAlikeByTheEditorAndByExpand)
{
    const std::string task = "[[task]]\nquestion = \"Какая дробь больше: {1/2} или {1/3}?\"\n"
                             "options = [\"{1/2}\", \"{1/3}\"]\nanswer = 1\n";
    const std::string file = "topic = \"Т\"\n\n[[generate]]\nkind = \"to_mixed\"\ncount = 2\n\n" + task +
                             GetParam().written + "\n" + Task2;
    const lesson::Read r = readText(file);
    ASSERT_TRUE(r.lesson) << ::testing::PrintToString(messages(r));
    // The task's table in what each writes: from its [[task]] to the blank line after it.
    const auto tableOf = [&](const std::string& out) {
        const std::size_t at = out.find(task);
        return at == std::string::npos ? "(no such task in)\n" + out : out.substr(at, out.find("\n\n", at) - at + 1);
    };
    const std::string saved = writeLesson(draftOf(r));
    const std::string expanded =
        writeLesson(expandedDraftOf(*r.lesson, r.ownReadings, lesson::drawTasks(*r.lesson, 11)));
    EXPECT_EQ(tableOf(saved), task + GetParam().kept);
    EXPECT_EQ(tableOf(expanded), task + GetParam().kept) << expanded;
    // Saved and opened again, the editor holds the same fields: a blank one still follows the markup.
    EXPECT_TRUE(draftOf(readText(saved)) == draftOf(r)) << saved;
    // --expand wrote the block out, and the task after the written one stays as it was.
    const lesson::Read back = readText(expanded);
    ASSERT_TRUE(back.lesson) << ::testing::PrintToString(messages(back));
    EXPECT_TRUE(back.lesson->blocks.empty());
    ASSERT_EQ(back.lesson->tasks.size(), std::size_t(4));
    EXPECT_EQ(back.lesson->tasks[2].question, r.lesson->tasks[0].question);
    EXPECT_EQ(back.lesson->tasks[2].spokenOptions, r.lesson->tasks[0].spokenOptions);
    EXPECT_THAT(expanded, ::testing::EndsWith(Task2));
}

INSTANTIATE_TEST_SUITE_P(Tasks, OwnSpokenFields, ::testing::ValuesIn(kOwnSpoken),
                         [](const auto& info) { return info.param.name; });

// The layout itself, as lessons/comparing.toml has it: the comment block, a
// blank line, the topic, then one block per task with its keys in order; the
// no-break space as an escape; spoken fields only where they differ from what
// the program says, an empty one of a list written empty, as the program reads it.
// --expand writes every generated task's hints into its hints list, and the
// lesson written out shows and reads them as the drill did; hints = false stays.
TEST(Expand, WritesTheGeneratedTasksHintsAsTheDrillHasThem)
{
    std::string blocks;
    for (const generate::Kind kind : generate::allKinds())
        blocks += "\n[[generate]]\nkind = \"" + std::string(generate::keyOf(kind)) + "\"\ncount = 2\n";
    for (const bool off : {false, true}) {
        const lesson::Read r = readText(std::string("topic = \"Т\"\n") + (off ? "hints = false\n" : "") + blocks);
        ASSERT_TRUE(r.lesson) << ::testing::PrintToString(messages(r));
        const std::vector<drill::Task> drawn = lesson::drawTasks(*r.lesson, 5);
        const std::string expanded = writeLesson(expandedDraftOf(*r.lesson, r.ownReadings, drawn));
        const lesson::Read back = readText(expanded);
        ASSERT_TRUE(back.lesson) << ::testing::PrintToString(messages(back)) << expanded;
        EXPECT_EQ(back.lesson->hints, !off);
        ASSERT_EQ(back.lesson->tasks.size(), drawn.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const drill::Task& t = back.lesson->tasks[i];
            EXPECT_EQ(t.hints, drawn[i].hints) << expanded;
            EXPECT_EQ(t.spokenHints, drawn[i].spokenHints) << expanded;
            EXPECT_EQ(t.hints.empty(), off) << expanded;
        }
    }
}

TEST(WriteLesson, WritesThePlainLayout)
{
    lesson::Lesson l;
    l.topic = "Сравнение дробей";
    drill::Task a;
    a.question = "Сравните {2/3} и\u00a0{2/5}.";
    a.options = {"да", "нет"};
    a.answer = 1;
    a.spokenQuestion = "";
    a.spokenOptions = {"", "нет, не так"};
    drill::Task b;
    b.number = 2;
    b.question = "Знак?";
    b.options = {"<", ">", "="};
    b.answer = 3;
    b.spokenQuestion = "Какой знак?";
    b.shuffleOptions = false;
    l.tasks = {a, b};
    l.shuffleTasks = true;
    EXPECT_EQ(writeLesson(l, "# Образец.\n#\n# Вторая строка.\n\n"), "# Образец.\n#\n# Вторая строка.\n"
                                                                     "\n"
                                                                     "topic = \"Сравнение дробей\"\n"
                                                                     "shuffle_tasks = true\n"
                                                                     "\n"
                                                                     "[[task]]\n"
                                                                     "question = \"Сравните {2/3} и\\u00A0{2/5}.\"\n"
                                                                     "options = [\"да\", \"нет\"]\n"
                                                                     "answer = 1\n"
                                                                     "spoken_options = [\"\", \"нет, не так\"]\n"
                                                                     "\n"
                                                                     "[[task]]\n"
                                                                     "question = \"Знак?\"\n"
                                                                     "options = [\"<\", \">\", \"=\"]\n"
                                                                     "answer = 3\n"
                                                                     "spoken_question = \"Какой знак?\"\n"
                                                                     "shuffle_options = false\n");
}

// Work in progress is saved as it stands: whatever the lesson and the comment
// block hold, the file is TOML, and the reader names the lesson's own problems.
TEST(WriteLesson, ALessonWithProblemsStillWritesAFileTheReaderJudges)
{
    lesson::Lesson l;
    l.topic = "";
    drill::Task t;
    t.question = "";
    t.options = {"один"};
    t.answer = 5;
    l.tasks.assign(drill::MaxTaskCount + 1, t);
    const std::string written = writeLesson(l, "не комментарий\n# \x01 управляющий \xff знак\n[[task]]\n");
    const lesson::Read read = lesson::parse(written, "урок.toml");
    ASSERT_FALSE(read.problems.empty());
    for (const std::string& m : messages(read))
        EXPECT_THAT(m, ::testing::Not(HasSubstr("TOML:"))) << written;
    EXPECT_EQ(commentsOf(written).header, "# не комментарий\n#   управляющий \uFFFD знак\n# [[task]]\n");
}

struct CommentCase {
    const char* name;
    std::string bytes;
    std::string header;
    bool others;
};

const CommentCase kComments[] = {
    {"None", "topic = \"Т\"\n", "", false},
    {"HeaderOnly", "\n# Один.\n\n#Два.\r\ntopic = \"Т\"\n", "# Один.\n\n#Два.\n", false},
    {"AfterAValue", "topic = \"Т\" # тема\n", "", true},
    {"BelowTheHeader", "# Шапка.\ntopic = \"Т\"\n\n# ещё\n", "# Шапка.\n", true},
    {"HashesInStrings",
     "topic = \"# не то\"\nq = '# и не то'\nm = \"\"\"\n# в строке\n\\\"\"\"# всё ещё\"\"\"\nl = '''\n# тоже'''\n", "",
     false},
    {"HashAfterAnEscapedQuote", "topic = \"a\\\"# b\"\n", "", false},
    {"ByteOrderMark", "\xef\xbb\xbf# Шапка.\ntopic = \"Т\"\n", "# Шапка.\n", false},
    {"IndentedHeader", "   # Шапка.\n\t# вторая\ntopic = \"Т\"\n", "   # Шапка.\n\t# вторая\n", false},
};

class CommentsOf : public ::testing::TestWithParam<CommentCase> {};

TEST_P(CommentsOf, FindsTheHeaderAndTheOthers)
{
    const Comments c = commentsOf(GetParam().bytes);
    EXPECT_EQ(c.header, GetParam().header);
    EXPECT_EQ(c.others, GetParam().others);
}

INSTANTIATE_TEST_SUITE_P(Files, CommentsOf, ::testing::ValuesIn(kComments),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Saving ---

using fd::test::bytesOf;
using fd::test::entries;

TEST(SaveFile, WritesANewFileAndReplacesAnOldOneLeavingNothingElse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("урок.toml"));
    for (const QByteArray& bytes : {QByteArray("первый\n"), QByteArray(), QByteArray(300000, 'x')}) {
        const SaveResult r = saveFile(path, bytes);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(bytesOf(path), bytes);
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("урок.toml")});
    }
    // A lesson kept private stays so.
    std::filesystem::permissions(path.toStdString(), std::filesystem::perms(0600));
    ASSERT_TRUE(saveFile(path, "второй\n").ok);
    EXPECT_EQ(std::filesystem::status(path.toStdString()).permissions(), std::filesystem::perms(0600));
    // Saved through a link, the lesson it points to changes and the link stays.
    const QString link = dir.filePath(QStringLiteral("ссылка.toml"));
    ASSERT_TRUE(QFile::link(path, link));
    ASSERT_TRUE(saveFile(link, "третий\n").ok);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(bytesOf(path), QByteArray("третий\n"));
}

TEST(SaveFile, RefusesAFolderByThatName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("урок.toml")));
    const SaveResult r = saveFile(dir.filePath(QStringLiteral("урок.toml")), "x");
    EXPECT_FALSE(r.ok);
    EXPECT_THAT(r.error.toStdString(), HasSubstr("это папка"));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("урок.toml")});
}

using fd::test::SmallDisk;

struct BrokenSave {
    const char* name;
    const char* message; // a part of what the teacher is told
    // Breaks the disk under the lesson's folder, then mends it; false where it cannot.
    std::function<bool(SmallDisk&, const QString& folder)> breakIt;
    std::function<bool(SmallDisk&, const QString& folder)> mend;
};

const BrokenSave kBrokenSaves[] = {
    {"ReadOnlyDisk", "только для чтения", [](SmallDisk& d, const QString&) { return d.remount("ro"); },
     [](SmallDisk& d, const QString&) { return d.remount("rw"); }},
    {"FolderVanished", "больше нет", [](SmallDisk&, const QString& folder) { return QDir(folder).removeRecursively(); },
     [](SmallDisk&, const QString& folder) { return QDir().mkpath(folder); }},
    {"FullDisk", "не хватило места", [](SmallDisk& d, const QString&) { return d.fill(); },
     [](SmallDisk& d, const QString&) { return d.unfill(); }},
};

class BrokenDisk : public ::testing::TestWithParam<BrokenSave> {};

TEST_P(BrokenDisk, KeepsTheOldFileSaysWhyAndSavesOnceMended)
{
    QTemporaryDir top;
    SmallDisk disk(top.path());
    if (!disk.mounted)
        GTEST_SKIP() << "this machine does not let the test mount a tmpfs (it needs root); not tested";
    const QString folder = top.filePath(QStringLiteral("уроки"));
    const QString path = folder + QStringLiteral("/урок.toml");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray old = "topic = \"Старый урок\"\n";
    // Smaller than QFileDevice's buffer, so that a buffered write would fail only when flushed.
    const QByteArray fresh(2000, 'n');
    ASSERT_TRUE(saveFile(path, old).ok);
    ASSERT_TRUE(GetParam().breakIt(disk, folder));
    const QStringList before = entries(folder);
    const QStringList beforeTop = entries(top.path());

    const SaveResult r = saveFile(path, fresh);
    EXPECT_FALSE(r.ok);
    EXPECT_THAT(r.error.toStdString(), HasSubstr(GetParam().message));
    EXPECT_EQ(entries(folder), before) << "a temporary file was left behind";
    EXPECT_EQ(entries(top.path()), beforeTop);
    if (QFileInfo::exists(folder)) {
        EXPECT_EQ(bytesOf(path), old);
    }

    ASSERT_TRUE(GetParam().mend(disk, folder));
    const SaveResult again = saveFile(path, fresh);
    EXPECT_TRUE(again.ok) << again.error.toStdString();
    EXPECT_EQ(bytesOf(path), fresh);
    EXPECT_EQ(entries(folder), QStringList{QStringLiteral("урок.toml")});
}

INSTANTIATE_TEST_SUITE_P(Disks, BrokenDisk, ::testing::ValuesIn(kBrokenSaves),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The pupils' shortcut ---

// The lesson file names a desktop must pass on whole: spaces, quotes, the
// characters the Exec key escapes, a field code's percent sign.
const char* const kLessonNames[] = {
    "урок.toml", "урок 5 «Б».toml", "a \"b\" `c` $HOME \\d.toml", "100% дроби %f.toml", "'одинарные'.toml",
};

class PupilShortcut : public ::testing::TestWithParam<const char*> {};

// Started as a desktop starts it (gio, GLib's launcher), the shortcut runs
// fraction-drill with the lesson's absolute path as its one argument.
TEST_P(PupilShortcut, StartsTheDrillOnTheLesson)
{
    QTemporaryDir dir;
    const QString lessonPath = dir.filePath(QString::fromUtf8(GetParam()));
    {
        QFile f(lessonPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("topic = \"Сравнение \\\\ дробей\"\n[[task]]\nquestion = \"Да?\"\noptions = [\"да\", \"нет\"]\nanswer "
                "= 1\n");
    }
    const QString shortcut = dir.filePath(QStringLiteral("ярлык") + pupilShortcutSuffix());
    // Named relative to the current folder, as a command line may name it.
    const QString wasCurrent = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const SaveResult r = writePupilShortcut(shortcut, QString::fromUtf8(GetParam()));
    QDir::setCurrent(wasCurrent);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(std::filesystem::status(shortcut.toStdString()).permissions(), std::filesystem::perms(0755));
    const QString entry = QString::fromUtf8(bytesOf(shortcut));
    EXPECT_THAT(entry.toStdString(), HasSubstr("\nName=Сравнение \\\\ дробей\n"));
    EXPECT_THAT(entry.toStdString(), HasSubstr("\nIcon=fraction-drill\n"));

    const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (validate.isEmpty() || gio.isEmpty())
        GTEST_SKIP() << "desktop-file-validate or gio is not installed: the entry was not tried";
    QProcess v;
    v.start(validate, {shortcut});
    ASSERT_TRUE(v.waitForFinished());
    EXPECT_EQ(v.exitCode(), 0) << v.readAll().toStdString();
    EXPECT_EQ(v.readAll(), QByteArray());

    // A fraction-drill of the test's own on PATH writes down what it was given.
    const QString bin = dir.filePath(QStringLiteral("bin"));
    const QString got = dir.filePath(QStringLiteral("args"));
    ASSERT_TRUE(QDir().mkpath(bin));
    {
        QFile fake(bin + QStringLiteral("/fraction-drill"));
        ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
        fake.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '%1.part' && mv '%1.part' '%1'\n")
                       .arg(got)
                       .toUtf8());
        fake.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QProcess launch;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    launch.setProcessEnvironment(env);
    launch.start(gio, {QStringLiteral("launch"), shortcut});
    ASSERT_TRUE(launch.waitForFinished());
    ASSERT_EQ(launch.exitCode(), 0) << launch.readAllStandardError().toStdString();
    for (int i = 0; i < 100 && !QFileInfo::exists(got); ++i)
        QThread::msleep(50);
    EXPECT_EQ(QString::fromUtf8(bytesOf(got)), QStringLiteral("1\n") + QFileInfo(lessonPath).absoluteFilePath() + '\n');
}

INSTANTIATE_TEST_SUITE_P(Names, PupilShortcut, ::testing::ValuesIn(kLessonNames));

// A desktop entry cannot pass on a line break in an argument: refused, with nothing written.
TEST(PupilShortcut, RefusesALessonNameWithALineBreak)
{
    QTemporaryDir dir;
    const QString shortcut = dir.filePath(QStringLiteral("ярлык.desktop"));
    const SaveResult r = writePupilShortcut(shortcut, dir.filePath(QStringLiteral("урок\nвторой.toml")));
    EXPECT_FALSE(r.ok);
    EXPECT_THAT(r.error.toStdString(), HasSubstr("перевод строки"));
    EXPECT_THAT(entries(dir.path()), IsEmpty());
}

TEST(PupilShortcutName, IsTheTopicOrElseTheFileName)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("хороший.toml"));
    const QString bad = dir.filePath(QStringLiteral("плохой урок.toml"));
    ASSERT_TRUE(saveFile(good, "topic = \"  Сравнение   дробей \"\n" + QByteArray::fromStdString(Task2)).ok);
    ASSERT_TRUE(saveFile(bad, "topic = \n").ok);
    EXPECT_EQ(pupilShortcutName(good), QStringLiteral("Сравнение дробей"));
    EXPECT_EQ(pupilShortcutName(bad), QStringLiteral("плохой урок"));
    EXPECT_EQ(pupilShortcutName(dir.filePath(QStringLiteral(".toml"))), QStringLiteral("Урок"));
}

// --- The results folder a teacher picks ---

struct PickedFolder {
    const char* name;
    const char* chosen; // under the test's folder, which holds «уроки/дроби.toml»
    const char* value;  // as written into the lesson; empty: the chosen folder's absolute path
};

void PrintTo(const PickedFolder& c, std::ostream* os) { *os << c.name; }

const PickedFolder kPickedFolders[] = {
    {"UnderTheLesson", "уроки/результаты", "результаты"},
    {"Deeper", "уроки/5 Б/результаты", "5 Б/результаты"},
    {"TheLessonsOwnFolder", "уроки", "."},
    {"Beside", "результаты", ""},
    {"ANameThatOnlyBeginsLikeTheLessons", "уроки-2/результаты", ""},
    {"ThroughALinkToTheLessonsFolder", "ссылка/результаты", "результаты"},
};

class PickedResultsFolder : public ::testing::TestWithParam<PickedFolder> {};

TEST_P(PickedResultsFolder, IsRelativeUnderTheLessonElseAbsolute)
{
    QTemporaryDir dir;
    for (const char* folder : {"уроки/результаты", "уроки/5 Б/результаты", "результаты", "уроки-2/результаты"})
        ASSERT_TRUE(QDir(dir.path()).mkpath(QString::fromUtf8(folder)));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("уроки")), dir.filePath(QStringLiteral("ссылка"))));
    const QString lesson = dir.filePath(QStringLiteral("уроки/дроби.toml"));
    ASSERT_TRUE(saveFile(lesson, "topic = \"Дроби\"\n" + QByteArray::fromStdString(Task2)).ok);
    const QString chosen = dir.filePath(QString::fromUtf8(GetParam().chosen));
    const QString value = resultsFolderValue(chosen, lesson);
    const QString expected = *GetParam().value ? QString::fromUtf8(GetParam().value)
                                               : QDir::toNativeSeparators(QFileInfo(chosen).canonicalFilePath());
    EXPECT_EQ(value.toStdString(), expected.toStdString());
    // The drill finds the same folder from the lesson's key.
    EXPECT_EQ(QFileInfo(QFileInfo(lesson).dir().filePath(value)).canonicalFilePath(),
              QFileInfo(chosen).canonicalFilePath());
    // A lesson never saved has no folder to be relative to.
    EXPECT_TRUE(QDir::isAbsolutePath(resultsFolderValue(chosen, {})));
}

INSTANTIATE_TEST_SUITE_P(Folders, PickedResultsFolder, ::testing::ValuesIn(kPickedFolders),
                         [](const ::testing::TestParamInfo<PickedFolder>& info) { return info.param.name; });

} // namespace
} // namespace fd::editor
