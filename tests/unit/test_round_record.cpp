// A pupil's round from the drill's events to a file in the class's folder:
// the record of what was done, the file's name on every file system, and
// delivery that loses nothing when the folder cannot be written.
#include "delivery.h"
#include "drill.h"
#include "drill_view_stub.h"
#include "file_contents.h"
#include "file_name.h"
#include "recorder.h"
#include "round.h"
#include "small_disk.h"
#include "whole_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace {

using fd::round::Round;

// --- The file's name ---

struct Name {
    // Ends the test's name, so it must be unique and hold letters and digits only.
    const char* name;
    QString pupil;
    QString safe; // what the name part is, where it matters; empty: only that it is safe
};

class FileName : public testing::TestWithParam<Name> {};

// Windows takes a device's name for the device whatever the case and whatever follows the first
// dot. For "aux.txt" the part compared is "AUX", which is reserved; for "aux_.txt" it is "AUX_",
// which is not. That is why the underscore has to come before the dot and not at the end.
bool reservedBase(const QString& fileName)
{
    static const std::set<QString> devices{"CON", "PRN", "AUX", "NUL", "COM1", "COM9", "LPT1", "LPT9"};
    return devices.count(fileName.section(QLatin1Char('.'), 0, 0).toUpper()) > 0;
}

// Safe on Windows, on a USB stick's FAT and on Linux, and the file holds the name whole.
TEST_P(FileName, IsSafeEverywhereWhileTheFileKeepsTheNameWhole)
{
    // safeName is tried on its own first, then as the middle of the full file name, so a failure
    // shows which of the two went wrong.
    const QString safe = fd::round::safeName(GetParam().pupil);
    if (!GetParam().safe.isEmpty()) {
        EXPECT_EQ(safe, GetParam().safe);
    }
    EXPECT_FALSE(reservedBase(safe)) << safe.toStdString();
    EXPECT_FALSE(safe.isEmpty());
    // Goes by UTF-16 units. A character outside the basic plane, such as an emoji, is two
    // surrogates, so refusing surrogates refuses it. The format category takes in what cannot be
    // seen: the joiners inside a family emoji and the marks that turn the direction of text.
    for (const QChar c : safe) {
        EXPECT_FALSE(QStringView(u"<>:\"/\\|?*").contains(c)) << safe.toStdString();
        EXPECT_GE(c.unicode(), 0x20) << safe.toStdString();
        EXPECT_FALSE(c.isSurrogate()) << safe.toStdString();
        EXPECT_NE(c.category(), QChar::Other_Format) << safe.toStdString();
    }
    // Windows drops dots and spaces from the end of a name, so the file would not be found under
    // the name it was given. A dot in front would hide it on Linux.
    for (const QChar end : {safe.front(), safe.back()})
        EXPECT_TRUE(end != QLatin1Char('.') && !end.isSpace()) << safe.toStdString();

    const QDateTime start(QDate(2027, 1, 3), QTime(10, 15, 2));
    // The number becomes eight lower-case hex digits at the end, and the start time stands first,
    // so names sorted as text are in order of time.
    const QString file = fd::round::roundFileName(start, GetParam().pupil, 0x1a2b3c4d);
    EXPECT_TRUE(file.startsWith(QStringLiteral("2027-01-03_10-15-02_"))) << file.toStdString();
    EXPECT_TRUE(file.endsWith(QStringLiteral("_1a2b3c4d.json"))) << file.toStdString();
    // Counted in bytes of UTF-8, not in characters, since Linux file systems limit bytes and a
    // Cyrillic letter takes two.
    EXPECT_LE(file.toUtf8().size(), fd::round::MaxFileNameBytes) << file.toStdString();
    EXPECT_TRUE(fd::round::isRoundFileName(file))
        << "the reader takes every name the writer makes: " << file.toStdString();
    // The temporary name it is written under fits eCryptfs's 143 bytes too, and the teacher's window passes it by.
    const QString part = fd::platform::temporaryFileName(file, 0xbeef);
    // The leading dot and the ending .part both set the temporary name apart from a finished
    // round's, which must end in .json.
    EXPECT_TRUE(part.startsWith(QLatin1Char('.')) && part.endsWith(QStringLiteral(".part"))) << part.toStdString();
    EXPECT_LE(part.toUtf8().size(), 143) << part.toStdString();

    // Written for real, the round comes back with the name as typed.
    QTemporaryDir dir;
    // Everything but the pupil keeps its default, and the file must still be readable. The name
    // goes in as typed, not as made safe: a name of blanks alone also comes back, as the reader
    // refuses an empty name and not a blank one.
    Round r;
    r.pupil = GetParam().pupil.toStdString();
    ASSERT_TRUE(fd::round::putRound(dir.path(), file, fd::round::toJson(r)).ok);
    QFile f(QDir(dir.path()).filePath(file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    const auto back = fd::round::fromJson(f.readAll());
    ASSERT_TRUE(std::holds_alternative<Round>(back));
    EXPECT_EQ(std::get<Round>(back).pupil, r.pupil);
    // Hidden files are listed too, because the temporary name begins with a dot and one left
    // behind would otherwise go unseen.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{file});
}

// A run of bad characters becomes one underscore, and at either end it is dropped: "<a>:"b"|c?*\d"
// gives a_b_c_d. When nothing is left, the name is «ученик». Long is cut from 200 letters to 43,
// which is 86 bytes; with 20 for the time before it and 14 for the number and ending after it, the
// file's name has 120.
INSTANTIATE_TEST_SUITE_P(
    Pupils, FileName,
    testing::Values(Name{"Cyrillic", QStringLiteral("Иванов Пётр"), QStringLiteral("Иванов_Пётр")},
                    Name{"Con", QStringLiteral("CON"), QStringLiteral("CON_")},
                    Name{"AuxTxt", QStringLiteral("aux.txt"), QStringLiteral("aux_.txt")},
                    Name{"ComPort", QStringLiteral("com1"), QStringLiteral("com1_")},
                    Name{"Slash", QStringLiteral("a/b"), QStringLiteral("a_b")},
                    Name{"Reserved", QStringLiteral("<a>:\"b\"|c?*\\d"), QStringLiteral("a_b_c_d")},
                    Name{"DotDot", QStringLiteral(".."), QStringLiteral("ученик")},
                    Name{"Dot", QStringLiteral("."), QStringLiteral("ученик")},
                    Name{"LeadingDot", QStringLiteral(".скрытый"), QStringLiteral("скрытый")},
                    Name{"TrailingDotsAndSpaces", QStringLiteral("Петров. . "), QStringLiteral("Петров")},
                    Name{"Long", QString(200, QChar(u'я')), QString(43, QChar(u'я'))},
                    Name{"Emoji", QStringLiteral("Маша 😀👍🏽 Ли"), QStringLiteral("Маша_Ли")},
                    Name{"FamilyEmoji", QStringLiteral("👨‍👩‍👧"), QStringLiteral("ученик")},
                    Name{"Tab", QStringLiteral("Иванов\tПётр"), QStringLiteral("Иванов_Пётр")},
                    Name{"Controls",
                         QStringLiteral("a\nb\rc\x7f"
                                        "d"),
                         QStringLiteral("a_b_c_d")},
                    // A direction override would show «exe.txt» as «txt.exe» in a file manager.
                    Name{"Bidi", QStringLiteral("Петя\u202Etxt.exe"), QStringLiteral("Петя_txt.exe")},
                    Name{"Decomposed", QStringLiteral("Пе\u0308тр"), QStringLiteral("Пётр")},
                    Name{"Blank", QStringLiteral(" \u00a0 "), QStringLiteral("ученик")}),
    [](const testing::TestParamInfo<Name>& info) { return std::string(info.param.name); });

// A copy's name, or one a person gave, is no name the program makes; its
// round still counts (the teacher's window reads it by its content).
TEST(FileName, ACopysNameIsNotTheProgramsOwn)
{
    // Each name breaks the pattern in one place: text after the number, text before the date, no
    // date at all, capital hex digits, an empty name part, a further ending, no time of day. The
    // underscore inside Иванов_Пётр is not one of the faults, as the name part may hold some.
    for (const char* name :
         {"2026-12-14_10-15-02_Иванов_Пётр_1a2b3c4d (1).json", "Копия 2026-12-14_10-15-02_Иванов_Пётр_1a2b3c4d.json",
          "Иванов.json", "2026-12-14_10-15-02_Иванов_Пётр_1A2B3C4D.json", "2026-12-14_10-15-02__1a2b3c4d.json",
          "2026-12-14_10-15-02_Иванов_Пётр_1a2b3c4d.json.part", "2026-12-14_Иванов_1a2b3c4d.json"})
        EXPECT_FALSE(fd::round::isRoundFileName(QString::fromUtf8(name))) << name;
}

TEST(FileName, TwoPupilsOfOneNameInOneSecondGetTwoFiles)
{
    const QDateTime start(QDate(2027, 1, 3), QTime(10, 15, 2));
    // Names that come out the same («a_b») part by the random part.
    std::set<QString> names;
    // Goes up by one at each call, so the six numbers are sure to differ and the test does not
    // hang on chance.
    quint32 random = 0x9e3779b9u;
    for (const QString& pupil : {QStringLiteral("a/b"), QStringLiteral("a\tb"), QStringLiteral("a:b")})
        for (int twice = 0; twice < 2; ++twice)
            names.insert(fd::round::roundFileName(start, pupil, random++));
    // Three pupils twice each at the same second. A set keeps equal names once, so any clash would
    // make it smaller than six.
    EXPECT_EQ(names.size(), 6u);
}

// --- The record ---

// What the recorder hands on, as files by name.
struct Sink : fd::round::RoundSink {
    // A later call under the same name replaces the earlier bytes, so kept holds the latest state
    // of each round and its size tells how many names were used, not how many calls came.
    std::map<QString, QByteArray> kept, delivered;
    std::vector<QString> order; // names delivered, in order
    void keep(const QString& name, const QByteArray& json) override { kept[name] = json; }
    void deliver(const QString& name, const QByteArray& json) override
    {
        delivered[name] = json;
        order.push_back(name);
    }
    // at throws for a name never delivered. Bytes that cannot be read give an empty round, so the
    // test fails on the fields it compares and not on an exception.
    Round round(const QString& name) const
    {
        const auto r = fd::round::fromJson(delivered.at(name));
        return std::holds_alternative<Round>(r) ? std::get<Round>(r) : Round{};
    }
};

// Tasks that can be told apart by their texts, so a record can be traced to the task and option it
// came from.
std::vector<fd::drill::Task> lesson(int count)
{
    std::vector<fd::drill::Task> tasks;
    for (int n = 1; n <= count; ++n) {
        fd::drill::Task t;
        t.number = n;
        // The right option moves from task to task: 2, 3, 1, 2, 3, 1 for tasks 1 to 6. A recorder
        // that mixed up positions could not pass by luck, as it might with one fixed answer.
        t.answer = n % 3 + 1;
        t.question = "Задание " + std::to_string(n) + ": {" + std::to_string(n) + "/7}?";
        t.options = {"один", "два", "три"};
        t.kind = "to_mixed";
        for (int o = 1; o <= 3; ++o)
            t.mistakes.push_back(o == t.answer ? "" : "ошибка " + std::to_string(n) + "." + std::to_string(o));
        // A hint on the first option of an even task, where it is wrong.
        if (n % 2 == 0 && t.answer != 1) {
            // One entry for each option, empty where there is no hint. Of six tasks, 2 and 4 get
            // one; 6 is even too, but its right answer is option 1. The other tasks leave the list
            // empty, which readers of it must allow for.
            t.hints = {"подсказка " + std::to_string(n), "", ""};
            t.spokenHints = t.hints;
        }
        tasks.push_back(t);
    }
    return tasks;
}

// A drill with a recorder on a clock that moves a second at every look,
// started at 10:15:02 in UTC+3.
struct Recorded {
    // The order of the members counts. The recorder holds on to the sink and its two functions use
    // ticks and nextRandom, so these are set up before it. At the end the drill goes first, and
    // the recorder it reports to is still there.
    fd::test::DrillViewStub view;
    Sink sink;
    int ticks = 0;
    quint32 nextRandom = 0xabc0;
    fd::round::Recorder recorder;
    fd::drill::Drill drill;

    // The recorder is built before the drill because it is declared before it, so tasks.size() is
    // read while the list is still full; the drill then moves it away. Both lambdas hold this, so
    // a Recorded must stay where it was made.
    explicit Recorded(std::vector<fd::drill::Task> tasks, fd::drill::Shuffle shuffle = {})
        : recorder(
              who(int(tasks.size())), sink,
              [this] {
                  const QDateTime at =
                      QDateTime(QDate(2027, 1, 3), QTime(10, 15, 2), QTimeZone(3 * 3600)).addSecs(ticks);
                  // The first look gives 10:15:02 and 100.0, the next 10:15:03 and 101.0. The
                  // count of seconds starts at 100 and not at 0, so a length of time comes out
                  // right only as a difference of two looks.
                  return fd::round::Moment{at, 100.0 + ticks++};
              },
              [this] { return nextRandom++; }),
          drill(view, std::move(tasks), shuffle)
    {
        // The listener is set before the start, or the recorder would miss the first task coming
        // on show and the round's beginning.
        drill.setListener(&recorder);
        drill.start();
    }
    // Static because it is called while the members are still being set up, when there is no
    // finished object to ask.
    static fd::round::Who who(int tasks)
    {
        return {"0.1.0", "Дроби", "sha256:" + std::string(64, '0'), tasks, "Иванов Пётр", "5 Б", "PC-12"};
    }
    // Each task: the wrong options named, then the right one; then «далее».
    void play(const std::vector<int>& wrongBefore)
    {
        for (std::size_t i = 0; i < wrongBefore.size(); ++i) {
            const fd::drill::Task& t = drill.task();
            // Takes the option after the right one, going round at the end: with three options 1
            // gives 2, 2 gives 3 and 3 gives 1. With two options or more it is never the right
            // one.
            for (int w = 0; w < wrongBefore[i]; ++w)
                drill.answer(t.answer % t.optionCount() + 1);
            drill.answer(t.answer);
            // The last right answer finishes the drill, and there is no next task to go to. With
            // fewer counts than tasks, play leaves the drill on the first task it was given no
            // count for, ready for a test to go on by hand.
            if (!drill.finished())
                drill.next();
        }
    }
};

TEST(Record, ARoundWithWrongAndRightAnswersHoldsEveryPickAndTime)
{
    Recorded r(lesson(3));
    r.play({0, 2, 1});
    ASSERT_EQ(r.sink.order.size(), 1u);
    const QString name = r.sink.order[0];
    // The name carries the round's start, not its end, and 0xabc0 is filled up with zeros to eight
    // digits. The name is fixed early, because the copies kept on the way already bear it.
    EXPECT_EQ(name, QStringLiteral("2027-01-03_10-15-02_Иванов_Пётр_0000abc0.json"));
    const Round got = r.sink.round(name);
    EXPECT_EQ(got.id, "0000abc0") << "the file's random part is the round's id";
    EXPECT_EQ(got.pupil, "Иванов Пётр");
    EXPECT_EQ(got.schoolClass, "5 Б");
    EXPECT_EQ(got.computer, "PC-12");
    EXPECT_EQ(got.program, "0.1.0");
    EXPECT_EQ(got.topic, "Дроби");
    EXPECT_EQ(got.lessonTasks, 3);
    EXPECT_EQ(got.started, "2027-01-03T10:15:02+03:00");
    EXPECT_TRUE(got.finished);
    EXPECT_EQ(got.right, 3);
    // The sum of the wrong picks played, 0 + 2 + 1. The same wrong option picked twice counts
    // twice.
    EXPECT_EQ(got.wrong, 3);
    ASSERT_EQ(got.tasks.size(), 3u);
    // Task 2 (right answer 3): two wrong picks of option 1, then 3.
    const fd::round::TaskRecord& two = got.tasks[1];
    EXPECT_EQ(two.number, 2);
    EXPECT_EQ(two.question, "Задание 2: {2/7}?");
    EXPECT_EQ(two.picks,
              (std::vector<fd::round::Pick>{{1, 1, "ошибка 2.1", true}, {1, 1, "ошибка 2.1", true}, {3, 3, ""}}))
        << "a hint was shown after each wrong pick";
    // Task 3 has its right answer at 1, so the wrong pick is option 2, and odd tasks have no
    // hints.
    EXPECT_EQ(got.tasks[2].picks.front(), (fd::round::Pick{2, 2, "ошибка 3.2"})) << "none there: no hint";
    EXPECT_TRUE(two.solved);
    EXPECT_FALSE(two.firstTry);
    EXPECT_EQ(two.seconds, 3.0); // three looks at the clock after it came on show
    EXPECT_TRUE(got.tasks[0].firstTry);
    EXPECT_GT(got.seconds, 0);
    // The time of day and the count of seconds move together on this clock, so the end less the
    // start must equal the seconds recorded. The call runs from end to start, hence the minus.
    EXPECT_EQ(QDateTime::fromString(QString::fromStdString(got.ended), Qt::ISODate)
                  .secsTo(QDateTime::fromString(QString::fromStdString(got.started), Qt::ISODate)),
              -qint64(got.seconds));
    // Kept after every answer but the last, under the same name.
    EXPECT_EQ(r.sink.kept.size(), 1u);
    EXPECT_EQ(r.sink.kept.begin()->first, name);
}

TEST(Record, AnUnfinishedRoundStopsWhereThePupilStopped)
{
    Recorded r(lesson(5));
    // Task 1 gets one wrong answer and the right one, then task 2 comes on show. Its right option
    // is 3, so the 1 given next is wrong.
    r.play({1});
    r.drill.answer(1); // task 2: wrong
    EXPECT_TRUE(r.sink.order.empty());
    r.recorder.endUnfinished();
    ASSERT_EQ(r.sink.order.size(), 1u);
    const Round got = r.sink.round(r.sink.order[0]);
    EXPECT_FALSE(got.finished);
    // Of five tasks two are recorded: those after the pupil's last pick leave no trace, so the
    // record does not claim that they were tried.
    ASSERT_EQ(got.tasks.size(), 2u);
    EXPECT_FALSE(got.tasks[1].solved);
    EXPECT_EQ(got.tasks[1].picks.size(), 1u);
    EXPECT_GT(got.tasks[1].seconds, 0) << "the time on the task unsolved, to the round's end";
    EXPECT_EQ(got.right, 1);
    // One wrong pick in task 1 and one in task 2, although task 2 was never solved.
    EXPECT_EQ(got.wrong, 2);
    r.recorder.endUnfinished(); // nothing more to end
    EXPECT_EQ(r.sink.order.size(), 1u);
    // Going on after all (a log-off called off), the rest is a round of its own.
    r.drill.answer(r.drill.task().answer);
    r.recorder.endUnfinished();
    ASSERT_EQ(r.sink.order.size(), 2u);
    const Round rest = r.sink.round(r.sink.order[1]);
    // Task 1 belongs to the round already delivered and must not appear again, or its answers
    // would be counted twice.
    ASSERT_EQ(rest.tasks.size(), 1u);
    EXPECT_EQ(rest.tasks[0].number, 2);
}

TEST(Record, RepeatBeginsANewRoundAndANewFile)
{
    Recorded r(lesson(2));
    r.play({0, 0});
    r.drill.repeat();
    // Without this rule, closing the program after «повторить» would hand the teacher an empty
    // round.
    r.recorder.endUnfinished(); // nothing answered since «повторить»: no round to tell
    EXPECT_EQ(r.sink.order.size(), 1u);
    r.play({1, 0});
    ASSERT_EQ(r.sink.order.size(), 2u);
    EXPECT_NE(r.sink.order[0], r.sink.order[1]);
    const Round second = r.sink.round(r.sink.order[1]);
    // Each round draws its own random number, so two rounds of one pupil cannot fall on one file
    // name even within the same second.
    EXPECT_NE(second.id, r.sink.round(r.sink.order[0]).id);
    EXPECT_TRUE(r.sink.order[1].endsWith(QString::fromStdString("_" + second.id + ".json")));
    EXPECT_TRUE(second.finished);
    EXPECT_EQ(second.wrong, 1) << "counted from «повторить»";
    EXPECT_EQ(second.tasks.size(), 2u);
    // Compared as texts, which is the order of time here because both are in one form and one time
    // zone.
    EXPECT_GT(second.started, r.sink.round(r.sink.order[0]).ended);
}

TEST(Record, AShuffledLessonRecordsTasksAndOptionsAsTheFileNumbersThem)
{
    Recorded r(lesson(6), {true, true, 11});
    // The tasks as the drill shows them, already mixed. Below, shown[i] is the task on screen,
    // while written, made anew and unmixed, is the lesson's own order.
    std::vector<fd::drill::Task> shown = r.drill.tasks();
    r.play({1, 1, 1, 1, 1, 1});
    const Round got = r.sink.round(r.sink.order.at(0));
    ASSERT_EQ(got.tasks.size(), 6u);
    std::set<int> numbers;
    const std::vector<fd::drill::Task> written = lesson(6);
    for (std::size_t i = 0; i < got.tasks.size(); ++i) {
        const fd::round::TaskRecord& t = got.tasks[i];
        numbers.insert(t.number);
        // Tasks are numbered from 1 in the order of the unmixed list, so a number less one is the
        // index.
        const fd::drill::Task& w = written[std::size_t(t.number - 1)];
        EXPECT_EQ(t.question, w.question) << "the number is the file's";
        ASSERT_EQ(t.picks.size(), 2u);
        // A pick names its option twice: shown is the button's place on screen, option the place
        // in the lesson. Looked up each in its own list, the two must give the same text.
        for (const fd::round::Pick& p : t.picks)
            EXPECT_EQ(shown[i].options[std::size_t(p.shown - 1)], w.options[std::size_t(p.option - 1)]);
        EXPECT_EQ(t.picks.back().option, w.answer) << "the right pick is the file's right option";
    }
    EXPECT_EQ(numbers.size(), 6u);
    EXPECT_EQ(got.tasks[0].kind, "to_mixed");
    for (const fd::round::TaskRecord& t : got.tasks)
        for (const fd::round::Pick& p : t.picks)
            EXPECT_EQ(p.mistake, written[std::size_t(t.number - 1)].mistakes[std::size_t(p.option - 1)])
                << "the mistake behind the option picked";
    for (const fd::round::TaskRecord& t : got.tasks) {
        const fd::drill::Task& w = written[std::size_t(t.number - 1)];
        // The list of hints is looked at for being empty before it is indexed, since most tasks
        // here have none.
        for (const fd::round::Pick& p : t.picks)
            EXPECT_EQ(p.hint, p.option != w.answer && !w.hints.empty() && !w.hints[std::size_t(p.option - 1)].empty())
                << "a hint shown for the option picked, wherever it was shown";
    }
    // Tasks 1 and 2 in the lesson's order would make 1 * 10 + 2 = 12. If the seed left them so,
    // the checks above would prove nothing about mixing.
    EXPECT_NE(got.tasks[0].number * 10 + got.tasks[1].number, 12) << "seed 11 does mix the tasks";
}

// --- Delivery ---

using fd::test::bytesOf;
using fd::test::entries;

QByteArray roundBytes(const char* pupil)
{
    Round r;
    r.pupil = pupil;
    // Twenty questions of 300 letters make more than 6000 bytes. A round of a few hundred might
    // still fit on a disk filled up to be full, and the full-disk test would then see no failure.
    r.tasks.resize(20);
    for (fd::round::TaskRecord& t : r.tasks)
        t.question = std::string(300, 'q'); // a few KB: more than a 64 KB disk's last free block
    return fd::round::toJson(r);
}

TEST(Deliver, PutsTheRoundInPlaceAndNeverOverAnotherFile)
{
    QTemporaryDir folder;
    const QByteArray bytes = roundBytes("Иванов");
    ASSERT_TRUE(fd::round::putRound(folder.path(), QStringLiteral("a.json"), bytes).ok);
    EXPECT_EQ(entries(folder.path()), QStringList{QStringLiteral("a.json")}) << "no temporary file left";
    EXPECT_EQ(bytesOf(folder.filePath(QStringLiteral("a.json"))), bytes);
    // Its name already there is this round delivered before: left as it is.
    EXPECT_TRUE(fd::round::putRound(folder.path(), QStringLiteral("a.json"), "other").ok);
    EXPECT_EQ(bytesOf(folder.filePath(QStringLiteral("a.json"))), bytes);
}

TEST(Deliver, ARoundRepeatedAfterACrashIsTakenForDeliveredAndLeavesTheOutbox)
{
    QTemporaryDir folder, home;
    const QByteArray bytes = roundBytes("Иванов");
    // Delivered, but the program died before it removed the outbox's copy.
    ASSERT_TRUE(fd::round::putRound(folder.path(), QStringLiteral("r.json"), bytes).ok);
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("outbox"))));
    QFile copy(home.filePath(QStringLiteral("outbox/r.json")));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly) && copy.write(bytes) == bytes.size());
    copy.close();
    // Beside each waiting round lies a file of the same name with .to added, holding the folder it
    // is meant for. The test writes both halves by hand, as a program that died would have left
    // them.
    QFile to(home.filePath(QStringLiteral("outbox/r.json.to")));
    ASSERT_TRUE(to.open(QIODevice::WriteOnly) && to.write(folder.path().toUtf8()) > 0);
    to.close();
    {
        // The inner block ends the delivery before the folders are looked at, and waitUntilDone
        // lets the sending finish first.
        fd::round::Delivery delivery(folder.path(), home.path());
        delivery.sendOutbox();
        delivery.waitUntilDone();
    }
    EXPECT_EQ(entries(folder.path()), QStringList{QStringLiteral("r.json")});
    // Both files have to go, the round and its .to, or the next start would take it up again.
    EXPECT_TRUE(entries(home.filePath(QStringLiteral("outbox"))).isEmpty());
}

TEST(Deliver, RoundsOfAProgramThatDiedAreSentAtTheNextStart)
{
    QTemporaryDir folder, home;
    // What a program that died leaves: its session's rounds so far, its lock gone with it.
    const QString session = home.filePath(QStringLiteral("rounds/0123456789abcdef"));
    ASSERT_TRUE(QDir().mkpath(session));
    const QByteArray bytes = roundBytes("Петров");
    // The round and its .to, this time in a session's directory under rounds and not in the
    // outbox. sendOutbox has to look in both places.
    for (const auto& [name, content] : {std::pair{QStringLiteral("/p.json"), bytes},
                                        std::pair{QStringLiteral("/p.json.to"), folder.path().toUtf8()}}) {
        QFile f(session + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(content) == content.size());
    }
    {
        fd::round::Delivery delivery(folder.path(), home.path());
        delivery.sendOutbox();
        delivery.waitUntilDone();
    }
    EXPECT_EQ(entries(folder.path()), QStringList{QStringLiteral("p.json")});
    EXPECT_EQ(bytesOf(folder.filePath(QStringLiteral("p.json"))), bytes);
    // The directory goes too, not just its files, so sessions that died do not pile up.
    EXPECT_FALSE(QFileInfo::exists(session));
    EXPECT_EQ(entries(home.filePath(QStringLiteral("rounds"))), QStringList()) << "nothing left of either session";
}

using fd::test::SmallDisk;

struct Broken {
    const char* name;
    const char* why; // a part of the reason the warning gives
    // Both return whether they worked, so a test is not run against a folder that was never broken
    // or never mended.
    std::function<bool(SmallDisk&, const QString&folder)> breakIt, mend;
};

// The three fail at different steps: the folder refuses a new file, is not there at all, or takes
// a file but not its whole content. The last is where a half-written file could be left behind.
const Broken kBroken[] = {
    {"ReadOnly", "открыта только для чтения", [](SmallDisk& d, const QString&) { return d.remount("ro"); },
     [](SmallDisk& d, const QString&) { return d.remount("rw"); }},
    {"Vanished", "нет или она недоступна",
     [](SmallDisk&, const QString& folder) { return QDir(folder).removeRecursively(); },
     [](SmallDisk&, const QString& folder) { return QDir().mkpath(folder); }},
    {"FullDisk", "нет места", [](SmallDisk& d, const QString&) { return d.fill(); },
     [](SmallDisk& d, const QString&) { return d.unfill(); }},
};

class BrokenFolder : public testing::TestWithParam<Broken> {};

// The round waits in the outbox, the folder is left as it was, and once the
// folder is mended the next start sends it: exactly once, byte for byte.
TEST_P(BrokenFolder, KeepsTheRoundHereAndSendsItOnceMended)
{
    QTemporaryDir top, home;
    // Made after top, so it goes before top removes its directory. home lies outside this disk:
    // the outbox must stay writable while the folder is not.
    SmallDisk disk(top.path());
    if (!disk.mounted)
        GTEST_SKIP() << "this machine does not let the test mount a tmpfs (it needs root); not tested";
    const QString folder = top.filePath(QStringLiteral("результаты"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(GetParam().breakIt(disk, folder));
    // Taken after the breaking, since filling the disk or removing the folder can itself change
    // what is listed.
    const QStringList before = entries(folder);
    const QByteArray bytes = roundBytes("Сидорова Анна");
    const QString name = QStringLiteral("2027-01-03_10-15-02_Сидорова_Анна_00000001.json");
    // First the bare write, to see the reason it gives and that it cleans up; then the same
    // failure through Delivery, which has to turn it into a round kept here.
    const fd::round::Put put = fd::round::putRound(folder, name, bytes);
    EXPECT_FALSE(put.ok);
    EXPECT_THAT(put.why.toStdString(), testing::HasSubstr(GetParam().why));
    EXPECT_EQ(entries(folder), before);
    int keptHere = 0;
    {
        fd::round::Delivery delivery(folder, home.path());
        // A direct connection runs the lambda at once in the thread that emits. The test has no
        // event loop, so a queued one would never be run. The count is read after the delivery is
        // gone.
        QObject::connect(
            &delivery, &fd::round::Delivery::keptHere, &delivery, [&] { ++keptHere; }, Qt::DirectConnection);
        // Stands for a state kept during the round. The outbox must end up with the bytes given to
        // deliver and not with this "{}".
        delivery.keep(name, "{}");
        delivery.deliver(name, bytes);
        delivery.waitUntilDone();
    }
    EXPECT_EQ(keptHere, 1);
    EXPECT_EQ(entries(folder), before) << "nothing half-written left in the folder";
    const QString outbox = home.filePath(QStringLiteral("outbox"));
    EXPECT_EQ(entries(outbox), (QStringList{name, name + QStringLiteral(".to")}));
    EXPECT_EQ(bytesOf(QDir(outbox).filePath(name)), bytes);

    ASSERT_TRUE(GetParam().mend(disk, folder));
    // Two starts: the first sends the round, the second must find nothing to send and leave the
    // folder as it is.
    for (int start = 0; start < 2; ++start) {
        fd::round::Delivery next(folder, home.path());
        next.sendOutbox();
        next.waitUntilDone();
    }
    EXPECT_EQ(entries(folder), QStringList{name});
    EXPECT_EQ(bytesOf(QDir(folder).filePath(name)), bytes);
    EXPECT_TRUE(entries(outbox).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Folders, BrokenFolder, testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

// The outbox goes first, oldest first, before the next round is delivered.
TEST(Deliver, TheOutboxGoesOldestFirstBeforeTheNextRound)
{
    QTemporaryDir top, home;
    const QString folder = top.filePath(QStringLiteral("результаты"));
    {
        fd::round::Delivery delivery(folder, home.path()); // the folder is not there yet
        // Handed over with the later date first, so the order they were given in and the order of
        // their names are opposite.
        delivery.deliver(QStringLiteral("2027-01-03_10-00-00_b_2.json"), roundBytes("b"));
        delivery.deliver(QStringLiteral("2027-01-02_09-00-00_a_1.json"), roundBytes("a"));
        delivery.waitUntilDone();
    }
    // Two rounds with a .to each. Both deliveries failed because the folder does not exist, and
    // neither round pushed the other out.
    ASSERT_EQ(entries(home.filePath(QStringLiteral("outbox"))).size(), 4);
    ASSERT_TRUE(QDir().mkpath(folder));
    fd::round::Delivery delivery(folder, home.path());
    std::vector<QString> arrived;
    QObject::connect(
        &delivery, &fd::round::Delivery::delivered, &delivery, [&](const QString& name) { arrived.push_back(name); },
        Qt::DirectConnection);
    delivery.deliver(QStringLiteral("2027-01-03_11-00-00_c_3.json"), roundBytes("c"));
    delivery.waitUntilDone();
    EXPECT_EQ(entries(folder), (QStringList{QStringLiteral("2027-01-02_09-00-00_a_1.json"),
                                            QStringLiteral("2027-01-03_10-00-00_b_2.json"),
                                            QStringLiteral("2027-01-03_11-00-00_c_3.json")}));
    // The two from the outbox reach the folder without this signal. It tells of the round just
    // handed over, so a pupil is not told about older ones.
    EXPECT_EQ(arrived, std::vector<QString>{QStringLiteral("2027-01-03_11-00-00_c_3.json")});
    EXPECT_TRUE(entries(home.filePath(QStringLiteral("outbox"))).isEmpty());
}

} // namespace
