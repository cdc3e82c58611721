// The results folder as the teacher's window reads it: every round once, the
// class's figures, the files that are not rounds with their reasons, what
// does not fit in a round, the .csv's cells, and an export onto a full disk.
#include "c_numeric.h"
#include "class_results.h"
#include "export.h"
#include "file_contents.h"
#include "result_files.h"
#include "result_fixture.h"
#include "rounds_model.h"
#include "small_disk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <tuple>

namespace fx = fd::results::fixture;
using namespace fd::results;

namespace {

// Copies the rows out of a scan, in the scan's order, and passes over files that have a problem
// instead of a row. The copies are the test's own, so markRounds can change them.
std::vector<RoundRow> rowsOf(const FolderChanges& changes)
{
    std::vector<RoundRow> rows;
    for (const ResultFile& f : changes.added)
        if (f.row)
            rows.push_back(*f.row);
    return rows;
}

// The figures and sheets take pointers to rows, not rows. These point into the caller's vector, so
// it must outlive them and must not grow while they are in use.
std::vector<const RoundRow*> pointers(const std::vector<RoundRow>& rows)
{
    std::vector<const RoundRow*> p;
    for (const RoundRow& r : rows)
        p.push_back(&r);
    return p;
}

// A fixed present keeps the marks independent of the machine's clock. The fixture's rounds start
// from 1 to 20 December 2026, so all of them are already past by this moment.
const QDateTime Now = QDateTime(QDate(2027, 1, 3), QTime(12, 0), Qt::UTC);

} // namespace

// Checks the figures of a whole class against the fixture's rule, summed again here without going
// through the files. Pupil 0, for example, has two wrong answers in tasks 5 and 10 and one in
// tasks 4 and 8: 6 wrong, 6 tasks right at the first try.
TEST(ResultsFolder, TwoHundredRoundsGiveTheClassFigures)
{
    QTemporaryDir dir;
    constexpr int N = 200;
    ASSERT_TRUE(fx::writeClass(dir.path(), N));
    FolderScanner scanner(dir.path());
    const FolderChanges changes = scanner.scan();
    ASSERT_EQ(changes.added.size(), std::size_t(N));
    auto rows = rowsOf(changes);
    ASSERT_EQ(rows.size(), std::size_t(N));
    // Takes all the rows at once, because some marks and the attempt numbers come from comparing a
    // round with the others.
    markRounds(rows, Now);

    int wrong = 0, firstTry = 0;
    for (const RoundRow& r : rows) {
        wrong += r.round.wrong;
        firstTry += r.firstTry;
        // The fixture's end time drops the fraction of its seconds: a round of 102.5 s ends 102 s
        // after its start. The check of seconds against start and end has to tolerate that half
        // second, or plain rounds would be marked here.
        EXPECT_TRUE(r.marks.isEmpty()) << r.marks.join(';').toStdString();
    }
    int expectedWrong = 0, expectedFirst = 0, expectedMistakes = 0;
    for (int i = 0; i < N; ++i)
        for (int k = 1; k <= fx::Tasks; ++k) {
            expectedWrong += fx::wrongPicks(i, k);
            expectedFirst += fx::wrongPicks(i, k) == 0;
            // Only the generated tasks 3, 6 and 9 carry a mistake's key, so wrong answers in the
            // other tasks count as wrong but not as mistakes.
            expectedMistakes += fx::isGenerated(k) ? fx::wrongPicks(i, k) : 0;
        }
    EXPECT_EQ(wrong, expectedWrong);
    EXPECT_EQ(firstTry, expectedFirst);

    const auto shares = taskShares(pointers(rows));
    ASSERT_EQ(shares.size(), std::size_t(fx::Tasks));
    // Tasks are numbered from 1 and the shares are indexed from 0. Every fixture round holds all
    // ten tasks, so each one is reached by all N pupils.
    for (int k = 1; k <= fx::Tasks; ++k) {
        int right = 0;
        for (int i = 0; i < N; ++i)
            right += fx::wrongPicks(i, k) == 0;
        EXPECT_EQ(shares[std::size_t(k - 1)].reached, N) << "task " << k;
        EXPECT_EQ(shares[std::size_t(k - 1)].firstTry, right) << "task " << k;
    }
    const auto mistakes = mistakeCounts(pointers(rows));
    // The fixture's generated tasks have one kind and one mistake between them, so everything has
    // to fall into a single group. The group carries both the keys and the Russian names shown for
    // them.
    ASSERT_EQ(mistakes.size(), 1u);
    EXPECT_EQ(mistakes[0].kind.toStdString(), "выделить целую часть");
    EXPECT_EQ(mistakes[0].kindKey.toStdString(), "to_mixed");
    EXPECT_EQ(mistakes[0].mistake.toStdString(), fx::MistakeName);
    EXPECT_EQ(mistakes[0].mistakeKey.toStdString(), fx::Mistake);
    EXPECT_EQ(mistakes[0].count, expectedMistakes);

    const Sheet sheet = roundsSheet(pointers(rows));
    // The per-task columns follow the fixed ones, so task k stands at SheetFields.size() + k - 1.
    ASSERT_EQ(sheet.header.size(), SheetFields.size() + fx::Tasks);
    EXPECT_EQ(sheet.header[SheetFields.size()], "Задание 1");
    // The scan promises no order, so pupil 7's row is looked up by its file name. The sheet keeps
    // the order of the rows it was given, so the same index finds its cells. By the rule, its ten
    // task cells read 1, 2, 0, 0, 1, 0, 2, 0, 1, 0.
    const auto it = std::find_if(rows.begin(), rows.end(), [](const RoundRow& r) { return r.file == fx::fileName(7); });
    const auto& cells = sheet.rows[std::size_t(it - rows.begin())];
    for (int k = 1; k <= fx::Tasks; ++k)
        EXPECT_EQ(cells[SheetFields.size() + std::size_t(k - 1)].number, fx::wrongPicks(7, k)) << "task " << k;
}

// One scanner is used throughout: it remembers what it has seen, and a later scan returns only the
// differences. A new scanner would report the whole folder again.
TEST(ResultsFolder, AFileIsReadOnceUntilItChanges)
{
    QTemporaryDir dir;
    ASSERT_TRUE(fx::writeClass(dir.path(), 3));
    FolderScanner scanner(dir.path());
    EXPECT_EQ(scanner.scan().added.size(), 3u);
    FolderChanges again = scanner.scan();
    EXPECT_TRUE(again.added.empty());
    EXPECT_TRUE(again.removed.empty());

    ASSERT_TRUE(fx::writeClass(dir.path(), 1, 3)); // a new one arrives
    // Same file name, different content: the pupil's name is longer, so the file's size changes
    // too and the change does not show in its time alone.
    fd::round::Round changed = fx::round(0);
    changed.pupil = "Ученик 1 (исправлено)";
    ASSERT_TRUE(fx::write(dir.path(), fx::fileName(0), fd::round::toJson(changed)));
    ASSERT_TRUE(QFile::remove(QDir(dir.path()).filePath(fx::fileName(1))));
    // Written but not yet renamed into place: not shown.
    ASSERT_TRUE(fx::write(dir.path(), fx::fileName(9) + ".part", "{"));
    // This name still ends in .json, so only its leading dot can keep it out. Had either
    // unfinished file been read, its lone brace would have put it in the list as a problem.
    ASSERT_TRUE(fx::write(dir.path(), "." + fx::fileName(8), "{"));
    again = scanner.scan();
    QStringList added;
    for (const ResultFile& f : again.added)
        added << f.name;
    added.sort();
    QStringList removed(again.removed.begin(), again.removed.end());
    removed.sort();
    // A changed file is in both lists: file 0 is removed as it was and added as it is now. Whoever
    // applies the changes must therefore take the removals first. The lists are sorted because
    // their order is not under test.
    EXPECT_EQ(added, QStringList({fx::fileName(0), fx::fileName(3)}));
    EXPECT_EQ(removed, QStringList({fx::fileName(0), fx::fileName(1)}));
}

// Five bad files, two good rounds and five files of other types share one folder. The good rounds
// must still count, the bad ones must each have a reason, and the others must not appear at all.
TEST(ResultsFolder, JsonFilesThatAreNotRoundsAreListedWithTheirReasonBesideTheGoodOnes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(fx::writeClass(dir.path(), 2));
    // With the digit added below, the name looks like one the program gives, so only the content
    // can make these files bad.
    const QString base = QStringLiteral("2026-12-01_09-00-00_Ученик_0000000");
    QByteArray whole = fd::round::toJson(fx::round(5));
    QByteArray newer = whole;
    // The replacement relies on toJson writing exactly this text. If it no longer matched, the
    // file would stay a good round and the count of good ones below would be 3, not 2.
    newer.replace("\"format\": 2", "\"format\": 3");
    QByteArray big = whole;
    // The padding goes in as an extra member right after the opening brace, so the file is still
    // valid JSON and its size is the only thing wrong with it.
    big.insert(whole.indexOf('{') + 1, "\"pad\": \"" + QByteArray(fd::round::MaxFileBytes, 'x') + "\",");
    struct Bad {
        QString name;
        QByteArray bytes;
    };
    const std::vector<Bad> bad{
        {base + "1.json", "это не JSON"},
        {base + "2.json", whole.left(whole.size() / 2)},
        {base + "3.json", newer},
        {base + "4.json", big},
        {QStringLiteral("ИТОГИ.JSON"), "{}"},
    };
    for (const Bad& b : bad)
        ASSERT_TRUE(fx::write(dir.path(), b.name, b.bytes));
    // The teacher's own files beside the rounds are simply not rounds: never listed as unreadable.
    const QStringList others{QStringLiteral("заметки.txt"), QStringLiteral("результаты-2026-12-14.xlsx"),
                             QStringLiteral("класс.csv"), QStringLiteral("результаты.pdf"),
                             QStringLiteral("2026-12-01_09-00-00_Ученик_00000001.json.bak")};
    for (const QString& name : others)
        ASSERT_TRUE(fx::write(dir.path(), name, "не раунд"));
    FolderScanner scanner(dir.path());
    const FolderChanges changes = scanner.scan();
    int good = 0;
    QMap<QString, QString> reasons;
    for (const ResultFile& f : changes.added) {
        // A file has either a row or a problem, and the missing row is what sends it to the
        // reasons.
        if (f.row)
            ++good;
        else
            reasons.insert(f.name, f.problem);
    }
    EXPECT_EQ(good, 2);
    // Equal sizes mean that nothing beyond the bad files was listed. The capitals in one name show
    // that the .json ending is matched whatever its case.
    ASSERT_EQ(reasons.size(), int(bad.size()));
    // The reason for a newer format has to name the format number found in the file.
    EXPECT_TRUE(reasons.value(base + "3.json").contains("3")) << reasons.value(base + "3.json").toStdString();
    for (const Bad& b : bad)
        EXPECT_FALSE(reasons.value(b.name).isEmpty()) << b.name.toStdString();
    EXPECT_EQ(reasons.value(base + "4.json"), "больше 1 МБ: не прочитан");
    for (const QString& name : others)
        EXPECT_FALSE(reasons.contains(name)) << name.toStdString();
}

// What a scan shows of each file: a round counted (its pupil), or not shown at all.
std::map<QString, QString> shown(FolderScanner& scanner, std::map<QString, QString>& state)
{
    // Removals are applied before additions, because a changed file is in both lists and the other
    // order would erase its new entry. The state belongs to the caller and builds up over several
    // scans, since a scan tells only what changed.
    const FolderChanges changes = scanner.scan();
    for (const QString& name : changes.removed)
        state.erase(name);
    for (const ResultFile& f : changes.added)
        state[f.name] = f.row ? QString::fromStdString(f.row->round.pupil) : f.problem;
    return state;
}

// A round is known by its id, whatever its file is called: copied from a stick,
// saved by a mail program with «(1)» or other line ends, renamed, it counts
// once; two files of one id that hold different rounds are both left out as
// «не сходится»; and as files go, what is left counts again.
TEST(ResultsFolder, ARoundCountsOnceByItsIdWhateverItsFileIsCalled)
{
    QTemporaryDir dir;
    ASSERT_TRUE(fx::writeClass(dir.path(), 2));
    const QString own0 = fx::fileName(0), own1 = fx::fileName(1);
    const QByteArray round0 = fd::round::toJson(fx::round(0));
    QByteArray crlf = round0;
    // Other line ends change the bytes but not the round, so comparing files byte by byte would
    // wrongly see a conflict here.
    crlf.replace("\n", "\r\n");
    fd::round::Round changed = fx::round(1);
    changed.pupil = "Ученик 2 (исправлено)";
    // chopped(5) takes off ".json", so the copy's name ends in " (1).json".
    const QString copy = own0.chopped(5) + " (1).json", renamed = QStringLiteral("Иванов.JSON"),
                  other = QStringLiteral("Копия ") + own1;
    ASSERT_TRUE(fx::write(dir.path(), copy, round0));
    ASSERT_TRUE(fx::write(dir.path(), renamed, crlf));
    ASSERT_TRUE(fx::write(dir.path(), other, fd::round::toJson(changed)));

    FolderScanner scanner(dir.path());
    std::map<QString, QString> state;
    const QString conflict = QStringLiteral("не сходится: тот же раунд записан иначе в файле «%1»");
    // The two copies of round 0 are absent, not listed as problems: a duplicate that agrees is
    // dropped silently, and the file with the program's own name stands for the round. Of two that
    // disagree neither wins, and each one's message names the other file.
    EXPECT_EQ(
        shown(scanner, state),
        (std::map<QString, QString>{{own0, "Ученик 1"}, {own1, conflict.arg(other)}, {other, conflict.arg(own1)}}));
    // The program's own file goes: a copy stands for the round. The changed one goes: the other counts.
    ASSERT_TRUE(QFile::remove(QDir(dir.path()).filePath(own0)));
    ASSERT_TRUE(QFile::remove(QDir(dir.path()).filePath(other)));
    // Of the copies left, neither the program's own name: the first by name.
    EXPECT_EQ(shown(scanner, state), (std::map<QString, QString>{{copy, "Ученик 1"}, {own1, "Ученик 2"}}));
    // Nothing changed: nothing to tell.
    const FolderChanges again = scanner.scan();
    EXPECT_TRUE(again.added.empty() && again.removed.empty());
}

// A round file of format 1, as the program before the keys wrote it (its
// mistakes in Russian, no id): counted as it was, its sentences grouped with
// the keys that format 2 writes; a sentence no key has, shown as written; its
// copy under any name once.
TEST(ResultsFolder, AFormat1RoundCountsItsMistakesByKey)
{
    // The data folder's path is a macro set by the build and joined to the file name as a literal.
    QFile fixture(QStringLiteral(FD_RESULTS_DATA "/format1_round.json"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    QByteArray old = fixture.readAll();
    ASSERT_TRUE(old.contains("\"format\": 1,"));
    // One sentence of a version that worded it otherwise.
    const QByteArray unknown = "сложили знаменатели, а числители перемножили";
    // Swaps one known sentence for one that no key stands for, so the file tests both paths:
    // sentences that turn into keys and one that stays as it is.
    old.replace("\"mistake\": \"перемножили числители\"", "\"mistake\": \"" + unknown + "\"");

    // As counted before: by the kind and the sentence, straight from the file.
    std::map<std::pair<QString, QString>, int> before;
    // Counts from the raw JSON, bypassing the reader under test, by the pair of kind and sentence.
    // Right answers have no sentence and are left out.
    for (const QJsonValue task : QJsonDocument::fromJson(old).object().value("tasks").toArray())
        for (const QJsonValue pick : task.toObject().value("picks").toArray())
            if (const QString m = pick.toObject().value("mistake").toString(); !m.isEmpty())
                ++before[{task.toObject().value("kind").toString(), m}];
    ASSERT_EQ(before.size(), 12u);

    QTemporaryDir dir;
    ASSERT_TRUE(fx::write(dir.path(), QStringLiteral("2026-12-14_10-15-02_Сидорова_Анна_5eed0001.json"), old));
    // The same bytes under a second name. With no id in a format 1 file, the two must still be
    // recognised as one round, or each mistake would count twice.
    ASSERT_TRUE(fx::write(dir.path(), QStringLiteral("Сидорова (копия).json"), old));
    FolderScanner scanner(dir.path());
    const auto rows = rowsOf(scanner.scan());
    ASSERT_EQ(rows.size(), 1u) << "the copy counts once";
    std::map<std::pair<QString, QString>, int> now;
    for (const MistakeCount& m : mistakeCounts(pointers(rows))) {
        // Keyed by the kind's key and the mistake's shown name, to match the map counted from the
        // file. The maps agree only if each key's name is word for word the sentence that the old
        // file holds.
        now[{m.kindKey, m.mistake}] += m.count;
        if (m.mistake.toUtf8() == unknown)
            EXPECT_EQ(m.mistakeKey.toUtf8(), unknown);
        else
            EXPECT_NE(m.mistakeKey, m.mistake) << "grouped by the key of " << m.mistake.toStdString();
    }
    EXPECT_EQ(now, before);

    // A format 2 round of the same mistakes: one count with the old one's, by key.
    fd::round::Round fresh = fx::round(0);
    fresh.tasks[2].kind = "add_like";
    fresh.tasks[2].picks = {{2, 2, "added_denominators"}, {1, 1, ""}};
    ASSERT_TRUE(fx::write(dir.path(), fx::fileName(0), fd::round::toJson(fresh)));
    std::vector<RoundRow> both = rows;
    // The second scan returns only the new file, so the old round's row has to be carried over
    // from the first.
    for (const RoundRow& r : rowsOf(scanner.scan()))
        both.push_back(r);
    ASSERT_EQ(both.size(), 2u);
    int added = 0;
    for (const MistakeCount& m : mistakeCounts(pointers(both)))
        if (m.mistakeKey == "added_denominators") {
            EXPECT_EQ(m.mistake.toStdString(), "сложили знаменатели");
            EXPECT_EQ(m.kind.toStdString(), "сложить дроби с одинаковыми знаменателями");
            added += m.count;
        }
    // The extra 1 is the new round's pick. The old ones are included only if their sentence was
    // turned into the same key; left as a sentence, they would not pass the key test in the loop.
    EXPECT_EQ(added, (before[{"add_like", "сложили знаменатели"}] + 1));
}

TEST(ResultsFolder, TheFolderIsToldAsThisComputerSeesIt)
{
    QTemporaryDir dir;
    const QString missing = QDir(dir.path()).filePath(QStringLiteral("нет такой"));
    const QString file = QDir(dir.path()).filePath(QStringLiteral("файл"));
    ASSERT_TRUE(fx::write(dir.path(), QStringLiteral("файл"), "не папка"));
    using fd::platform::FolderAccess;
    // Each entry is a path, the access expected for it and whether it can be listed. A problem
    // text must be there exactly when the folder cannot be listed.
    for (const auto& [folder, access, listed] :
         {std::tuple(dir.path(), FolderAccess::Writable, true), std::tuple(missing, FolderAccess::Missing, false),
          std::tuple(file, FolderAccess::NotAFolder, false)}) {
        FolderScanner scanner(folder);
        const FolderChanges changes = scanner.scan();
        EXPECT_EQ(changes.access, access) << folder.toStdString();
        EXPECT_EQ(changes.folderProblem.isEmpty(), listed) << folder.toStdString();
    }
}

// One way to spoil a round and the marks it must then get. The change is a plain function pointer,
// so the lambdas in the cases below cannot capture anything.
struct MarkCase {
    const char* name;
    void (*change)(fd::round::Round&);
    const char* mark; // empty: the round is plain
};

class RoundMarks : public testing::TestWithParam<MarkCase> {};

TEST_P(RoundMarks, WhatDoesNotFitIsMarked)
{
    std::vector<RoundRow> rows;
    // Three untouched rounds of the same topic form the majority that the fourth is compared with.
    // Without them, a different lesson file could not stand out.
    for (int i = 0; i < 3; ++i)
        rows.push_back(makeRow(fx::fileName(i), fx::round(i)));
    fd::round::Round odd = fx::round(3);
    GetParam().change(odd);
    rows.push_back(makeRow(fx::fileName(3), odd));
    markRounds(rows, Now);
    // A mark belongs to the odd round alone and must not spread to its neighbours, even when it
    // comes from comparing them.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(rows[std::size_t(i)].marks.isEmpty());
    // Marks are joined with a semicolon, so a case that expects two gives them in one string and
    // fixes their order as well.
    if (*GetParam().mark == 0)
        EXPECT_TRUE(rows[3].marks.isEmpty()) << rows[3].marks.join(';').toStdString();
    else
        EXPECT_EQ(rows[3].marks.join(';').toStdString(), GetParam().mark);
}

// The cases change round 3, which starts at 09:03:03, lasts 137.5 s and ends at 09:05:20. Adding
// 600 gives 737.5 s against 137 s between the times; a task of 5000 s is longer than its whole
// round. Both get the mark for seconds. A case's name becomes part of the test's name.
INSTANTIATE_TEST_SUITE_P(
    Rounds, RoundMarks,
    testing::Values(MarkCase{"plain", [](fd::round::Round&) {}, ""},
                    MarkCase{"ended_before_started",
                             [](fd::round::Round& r) {
                                 // After the swap, the end is 137 s before the start and the
                                 // seconds are -137.5, so the two nearly agree. The mark for
                                 // seconds is expected all the same, beside the one for the order.
                                 std::swap(r.started, r.ended);
                                 r.seconds = -r.seconds;
                             },
                             "закончен раньше, чем начат;секунды не сходятся с началом и концом"},
                    MarkCase{"in_the_future",
                             [](fd::round::Round& r) {
                                 r.started = "2030-01-01T09:00:00+03:00";
                                 r.ended = "2030-01-01T09:02:05+03:00";
                                 // Exactly the 2 min 5 s between the two times above, so that
                                 // being in the future is the only thing wrong.
                                 r.seconds = 125;
                                 // The tasks' own 137.5 s would exceed the new 125 s and bring the
                                 // mark for seconds as well; at 1 s each they add up to 10.
                                 for (auto& t : r.tasks)
                                     t.seconds = 1;
                             },
                             "время в будущем"},
                    MarkCase{"seconds_do_not_add_up", [](fd::round::Round& r) { r.seconds += 600; },
                             "секунды не сходятся с началом и концом"},
                    MarkCase{"tasks_longer_than_the_round", [](fd::round::Round& r) { r.tasks[0].seconds = 5000; },
                             "секунды не сходятся с началом и концом"},
                    MarkCase{"unreadable_time", [](fd::round::Round& r) { r.started = "вчера"; },
                             "время начала или конца не прочитано"},
                    MarkCase{"another_lesson_file",
                             [](fd::round::Round& r) { r.lessonId = "sha256:" + std::string(64, 'b'); },
                             "файл урока не тот, что у остальных с этой темой"}),
    [](const testing::TestParamInfo<MarkCase>& info) { return std::string(info.param.name); });

TEST(ResultsRounds, APupilsSeveralRoundsAreCountedInTheOrderStarted)
{
    std::vector<RoundRow> rows;
    // Rows are added out of order: rows 0, 1 and 2 hold rounds 2, 0 and 1, started on 3, 1 and 2
    // December. Attempts must follow the start times, not the places in the list.
    for (int i : {2, 0, 1}) {
        fd::round::Round r = fx::round(i);
        // The spelling differs in case and spaces only, and must still count as the same pupil.
        // The class is set below because the fixture would put round 1 in another one.
        r.pupil = i == 1 ? "  петров   ПЁТР " : "Петров Пётр";
        r.schoolClass = "5 А";
        rows.push_back(makeRow(fx::fileName(i), r));
    }
    rows.push_back(makeRow(fx::fileName(5), fx::round(5)));
    markRounds(rows, Now);
    EXPECT_EQ(rows[1].attempt, 1); // round 0 started first
    EXPECT_EQ(rows[2].attempt, 2);
    EXPECT_EQ(rows[0].attempt, 3);
    EXPECT_EQ(rows[0].attempts, 3);
    EXPECT_EQ(rows[3].attempts, 1);
}

TEST(ResultsRounds, WrongAnswersPerTaskFollowTheFilesNumbers)
{
    fd::round::Round r = fx::round(0);
    // Shuffled: task 4 of the file came first; the pupil closed before task 10.
    std::rotate(r.tasks.begin(), r.tasks.begin() + 3, r.tasks.end());
    // Leaves tasks 4 to 9 and then 1 to 3, so the last one reached is task 3, not the one with the
    // highest number.
    r.tasks.erase(std::remove_if(r.tasks.begin(), r.tasks.end(), [](const auto& t) { return t.number == 10; }),
                  r.tasks.end());
    r.tasks.back().solved = false;
    // One wrong answer and no right one after it: the pick counts as wrong even though the task
    // was never solved.
    r.tasks.back().picks = {{2, 3, ""}};
    const int last = r.tasks.back().number;
    RoundRow row = makeRow("x", r);
    for (int k = 1; k <= 9; ++k) {
        if (k != last) {
            EXPECT_EQ(wrongBefore(row, k), fx::wrongPicks(0, k)) << k;
        }
    }
    EXPECT_EQ(wrongBefore(row, last), 1);
    // -1 means the task was not reached, which keeps it apart from 0, a task solved without a
    // wrong answer.
    EXPECT_EQ(wrongBefore(row, 10), -1);
    // A file that claims a million tasks gets no million columns.
    row.round.lessonTasks = 1'000'000;
    EXPECT_EQ(taskColumns({&row}), MaxTaskColumns);
}

// The values are of the right type but absurd, and go straight into makeRow. The export must still
// succeed, and its size must follow its own limits rather than the numbers in the round.
TEST(ResultsExport, AForgedRoundsFiguresNeitherFailNorSwellTheExport)
{
    fd::round::Round r = fx::round(0);
    r.lessonTasks = 2'000'000'000;
    r.seconds = 1e308;
    r.started = "0001-01-01T00:00:00+03:00";
    // Longer than the 32,767 characters an Excel cell can hold.
    r.pupil = std::string(40000, 'x');
    // One number below and one far above the task columns: neither may be used as a column's
    // place.
    r.tasks[0].number = -5;
    r.tasks[1].number = 1'000'000;
    RoundRow row = makeRow(fx::fileName(0), r);
    QTemporaryDir dir;
    for (const char* name : {"forged.xlsx", "forged.csv"}) {
        QString error;
        EXPECT_TRUE(exportRounds(dir.filePath(name), {&row}, &error)) << name << error.toStdString();
    }
    const Sheet sheet = roundsSheet({&row});
    EXPECT_EQ(sheet.header.size(), SheetFields.size() + MaxTaskColumns);
    // The column is found through placeIn, not by a fixed number, so the check survives a change
    // in the columns' order.
    EXPECT_EQ(sheet.rows[0][std::size_t(placeIn(Where::Sheet, RoundField::Time))].number,
              0); // the seconds no round can take
}

// What a row keeps is all the chosen round and the tasks sheet show: each
// task's text, picks, options and mistakes as the file has them, for a round
// as written, shuffled and left unsolved, and one of a format 1 program.
struct KeptCase {
    const char* name;
    void (*change)(fd::round::Round&);
};

class KeptRounds : public testing::TestWithParam<KeptCase> {};

TEST_P(KeptRounds, ARowKeepsEveryTaskAsTheFileHasIt)
{
    fd::round::Round r = fx::round(4);
    GetParam().change(r);
    SharedTexts texts;
    const RoundRow row = makeRow(fx::fileName(4), r, &texts);
    // Gathers the picks back into one list per task, in the order of the row's tasks, to compare
    // with the file's own records.
    const auto picks = picksByTask(row);
    ASSERT_EQ(row.tasks.size(), r.tasks.size());
    ASSERT_EQ(picks.size(), r.tasks.size());
    const Sheet sheet = tasksSheet({&row});
    ASSERT_EQ(sheet.rows.size(), r.tasks.size());
    for (std::size_t i = 0; i < r.tasks.size(); ++i) {
        const fd::round::TaskRecord& task = r.tasks[i];
        EXPECT_EQ(row.tasks[i].question.toStdString(), task.question) << i;
        EXPECT_EQ(picks[i], task.picks) << i;
        EXPECT_EQ(row.tasks[i].seconds, task.seconds) << i;
        // The sheet's cells, from the row alone, as the file gives them.
        QStringList shown, options, mistakes;
        // Builds the expected cells from the record. Picks without a mistake add nothing to the
        // mistakes, so that list can be shorter than the other two.
        for (const auto& pick : task.picks) {
            shown << QString::number(pick.shown);
            options << QString::number(pick.option);
            if (!pick.mistake.empty())
                mistakes << mistakeName(pick.mistake);
        }
        const std::vector<Cell>& cells = sheet.rows[i];
        // The numbers are fixed places in the tasks sheet, counted after the columns about the
        // round. A column added, removed or moved there means changing them here.
        EXPECT_EQ(cells[5].number, task.number) << i;
        EXPECT_EQ(cells[6].text, plainQuestion(task.question)) << i;
        EXPECT_EQ(cells[7].text, shown.join(", ")) << i;
        EXPECT_EQ(cells[8].text, options.join(", ")) << i;
        EXPECT_EQ(cells[9].text, task.firstTry ? "да" : "нет") << i;
        EXPECT_EQ(cells[10].text, task.solved ? "да" : "нет") << i;
        EXPECT_EQ(cells[13].text, mistakes.join(", ")) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rounds, KeptRounds,
    testing::Values(KeptCase{"as_written", [](fd::round::Round&) {}},
                    KeptCase{"shuffled_and_left_unsolved",
                             [](fd::round::Round& r) {
                                 // The order becomes tasks 5 to 10, then 1 to 4, and dropping the
                                 // last leaves task 3 at the end, unsolved.
                                 std::rotate(r.tasks.begin(), r.tasks.begin() + 4, r.tasks.end());
                                 r.tasks.pop_back();
                                 r.tasks.back().solved = false;
                                 // The place shown and the option differ here, while the fixture
                                 // always writes them equal. Only picks like these would reveal
                                 // the two columns being swapped.
                                 r.tasks.back().picks = {{4, 2, "added_denominators"}, {3, 1, ""}};
                                 // A task with no picks at the very front: its cells must be
                                 // empty, and the picks of the tasks after it must not move up
                                 // into its place.
                                 r.tasks.front().picks.clear();
                             }},
                    KeptCase{"a_format_1_sentence_kept_as_written",
                             [](fd::round::Round& r) {
                                 // Task 3 has only its right answer in this round, so it now holds
                                 // two picks, the first with a sentence where a key would stand.
                                 r.tasks[2].picks.insert(r.tasks[2].picks.begin(), {2, 4, "перепутали числитель"});
                             }}),
    [](const testing::TestParamInfo<KeptCase>& info) { return std::string(info.param.name); });

// A class's rounds share their lesson's texts: one copy of each, and one a
// row no longer holds is let go.
TEST(ResultsRounds, TextsManyRoundsShareAreKeptOnce)
{
    SharedTexts texts;
    std::vector<RoundRow> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(makeRow(fx::fileName(i), fx::round(i), &texts));
    // Compares addresses, not contents: equal texts would pass even if each row had its own copy.
    for (std::size_t k = 0; k < rows[0].tasks.size(); ++k)
        EXPECT_EQ(rows[1].tasks[k].question.constData(), rows[0].tasks[k].question.constData()) << k;
    EXPECT_EQ(rows[2].topic.constData(), rows[0].topic.constData());
    std::vector<const QChar*> keys; // the mistakes' keys, all one mistake in this class
    // By the rule, round 0 has no such mistakes, round 1 has three and round 2 has one, so the
    // keys compared come from two different rows.
    for (const RoundRow& row : rows)
        for (const auto& mistake : row.mistakes)
            keys.push_back(mistake.second.constData());
    ASSERT_GE(keys.size(), 2u);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), keys.front()), std::ptrdiff_t(keys.size()));
    const qsizetype shared = texts.size();
    fd::round::Round other = fx::round(3);
    // The only text in this round that the others do not have, so the pool must grow by exactly
    // one. What belongs to one pupil, such as the name, must therefore stay out of the pool.
    other.tasks[0].question = "Сравните {1/2} и {1/3}";
    rows.push_back(makeRow(fx::fileName(3), other, &texts));
    EXPECT_EQ(texts.size(), shared + 1);
    texts.prune();
    EXPECT_EQ(texts.size(), shared + 1); // every text still held
    // Dropping the row is not enough: its text leaves the pool only at the next prune.
    rows.pop_back();
    texts.prune();
    EXPECT_EQ(texts.size(), shared);
    rows.clear();
    texts.prune();
    EXPECT_EQ(texts.size(), 0);
}

// A write asked to stop puts nothing in place, of either kind.
TEST(ResultsExport, AStoppedWritePutsNothingInPlace)
{
    QTemporaryDir dir;
    const RoundRow row = makeRow(fx::fileName(0), fx::round(0));
    // Set before the writing starts, so the outcome does not depend on timing.
    const std::atomic<bool> stop = true;
    for (const char* name : {"класс.xlsx", "класс.csv"}) {
        QString error;
        EXPECT_FALSE(exportRounds(dir.filePath(name), {&row}, &error, &stop)) << name;
        // A stop has its own message, by which a caller can tell it from a write that failed.
        EXPECT_EQ(error, cancelledWrite()) << name;
    }
    QString error;
    EXPECT_FALSE(saveBytes(dir.filePath("класс.pdf"), "%PDF-", &error, &stop));
    // Hidden files are listed too, so a temporary file whose name starts with a dot would not go
    // unnoticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(", ").toStdString(), "");
}

TEST(ResultsRounds, ANameCannotTurnTheTableRightToLeftOrBreakItsLine)
{
    // The right-to-left override, the tab and the line feed are each replaced by one visible
    // character, so the reader can see that something stood there.
    EXPECT_EQ(shownText(QStringLiteral("Иванов\u202Eвортеп\tПётр\n")), QStringLiteral("Иванов�вортеп�Пётр�"));
    // The emoji takes two UTF-16 units in a QString. A filter that judged them one by one could
    // break it, so it has to come through whole.
    EXPECT_EQ(shownText(QStringLiteral("Ли Ан 😀")), QStringLiteral("Ли Ан 😀"));
}

namespace {

QString q(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Whether a sheet's cell holds what its column's kind says.
bool holds(CellKind kind, const Cell& cell)
{
    // There is no default case, so compilers that warn about unhandled enum values will point here
    // when a kind is added. Counts and seconds both end up as numbers.
    switch (kind) {
    case CellKind::Text: return cell.kind == Cell::Kind::Text;
    case CellKind::Count:
    case CellKind::Seconds: return cell.kind == Cell::Kind::Number;
    case CellKind::DateTime: return cell.kind == Cell::Kind::DateTime;
    }
    return false;
}

} // namespace

// The window's table, its rounds sheet (the .xlsx's and the .csv's) and the
// tasks sheet have the one table's headers, in its order, and each cell the
// kind its column says.
TEST(ResultsColumns, TheWindowAndBothExportsHaveTheTablesColumns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(fx::writeClass(dir.path(), 3));
    FolderScanner scanner(dir.path());
    FolderChanges changes = scanner.scan();
    RoundsModel model;
    model.apply(changes, Now);
    ASSERT_EQ(model.rowCount(), 3);

    ASSERT_EQ(model.columnCount(), int(WindowFields.size()));
    for (int c = 0; c < model.columnCount(); ++c)
        EXPECT_EQ(model.headerData(c, Qt::Horizontal), q(columnOf(WindowFields[std::size_t(c)]).window)) << c;
    // One past the last column gives no header rather than reading beyond the table.
    EXPECT_FALSE(model.headerData(model.columnCount(), Qt::Horizontal).isValid());

    std::vector<const RoundRow*> rows;
    // The pointers lead into the model, so it must not be changed until both sheets are built.
    for (int r = 0; r < model.rowCount(); ++r)
        rows.push_back(&model.round(r));
    const Sheet sheet = roundsSheet(rows);
    QStringList header;
    for (RoundField field : SheetFields)
        header << q(columnOf(field).sheet);
    for (int k = 1; k <= fx::Tasks; ++k)
        header << q(PerTaskHeader) + QString::number(k);
    EXPECT_EQ(sheet.header, header);
    for (const auto& cells : sheet.rows) {
        ASSERT_EQ(cells.size(), std::size_t(header.size()));
        for (std::size_t c = 0; c < cells.size(); ++c)
            EXPECT_TRUE(holds(c < SheetFields.size() ? columnOf(SheetFields[c]).kind : PerTaskKind, cells[c]))
                << header[int(c)].toStdString();
    }
    const QByteArray csv = csvBytes(sheet);
    QStringList csvHeader;
    // A header with a comma is quoted although the separator is a semicolon. This covers commas
    // only: a header containing a semicolon or a quote would need more here.
    for (const QString& h : header)
        csvHeader << (h.contains(QLatin1Char(',')) ? QLatin1Char('"') + h + QLatin1Char('"') : h);
    // The file starts with the UTF-8 byte order mark, and its lines end in CRLF.
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF" + csvHeader.join(QLatin1Char(';')).toUtf8() + "\r\n"))
        << csv.left(300).toStdString();

    const Sheet tasks = tasksSheet(rows);
    QStringList taskHeader;
    for (RoundField field : TaskOwnerFields)
        taskHeader << q(columnOf(field).sheet);
    for (const TaskColumn& column : TaskColumns)
        taskHeader << q(column.sheet);
    EXPECT_EQ(tasks.header, taskHeader);
    ASSERT_EQ(tasks.rows.size(), std::size_t(3 * fx::Tasks));
    for (const auto& cells : tasks.rows) {
        ASSERT_EQ(cells.size(), std::size_t(taskHeader.size()));
        for (std::size_t c = 0; c < cells.size(); ++c) {
            // Past the round's own columns the index starts again from 0 in TaskColumns, hence the
            // subtraction.
            const CellKind kind = c < TaskOwnerFields.size() ? columnOf(TaskOwnerFields[c]).kind
                                                             : TaskColumns[c - TaskOwnerFields.size()].kind;
            EXPECT_TRUE(holds(kind, cells[c])) << taskHeader[int(c)].toStdString();
        }
    }
}

TEST(ResultsCsv, CellsThatASpreadsheetWouldRunAreNeutralised)
{
    // Only the first character matters: a leading =, +, -, @, tab or carriage return gets an
    // apostrophe before it, while "a=b" and the empty text stay as they are.
    const std::vector<std::pair<QString, QString>> cases{
        {"=1+1", "'=1+1"},         {"+7 999", "'+7 999"}, {"-1", "'-1"},
        {"@SUM(A1)", "'@SUM(A1)"}, {"\tx", "'\tx"},       {"\rx", "'\rx"},
        {"Иванов", "Иванов"},      {"a=b", "a=b"},        {"", ""}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(neutralised(in), out) << in.toStdString();

    Sheet sheet;
    sheet.header = {"Ученик", "Время, с"};
    // Two steps in a fixed order: the apostrophe goes in front of the text, then the cell is
    // quoted and its inner quotes doubled. The number is written with a decimal comma and without
    // quotes.
    sheet.rows.push_back({Cell::of(QStringLiteral("=HYPERLINK(\"x\";\"y\")")), Cell::of(12.5)});
    // A line feed inside a quoted cell is kept as it is, and an empty cell leaves nothing after
    // its separator.
    sheet.rows.push_back({Cell::of(QStringLiteral("Ли; \"Ан\"\nна")), Cell{}});
    EXPECT_EQ(csvBytes(sheet),
              QByteArray("\xEF\xBB\xBF") + QStringLiteral("Ученик;\"Время, с\"\r\n"
                                                          "\"'=HYPERLINK(\"\"x\"\";\"\"y\"\")\";12,5\r\n"
                                                          "\"Ли; \"\"Ан\"\"\nна\";\r\n")
                                               .toUtf8());
}

// libxlsxwriter prints its numbers with printf: under the guard this thread
// prints a decimal point whatever the desktop's locale, and only this thread.
TEST(ResultsXlsx, NumbersArePrintedWithADecimalPointUnderARussianLocale)
{
    // Copied into a string because a later setlocale call may overwrite the text that the returned
    // pointer leads to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "ru_RU.UTF-8"))
        GTEST_SKIP() << "the ru_RU.UTF-8 locale is not generated on this machine";
    auto printed = [] {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", 28.25);
        return std::string(buf);
    };
    // Shows that the locale really prints a comma; without this the check under the guard would
    // prove nothing.
    EXPECT_EQ(printed(), "28,25");
    {
        const fd::platform::CNumericLocale decimalPoint;
        EXPECT_EQ(printed(), "28.25");
        std::string elsewhere;
        // Joined while the guard is still alive, so the comma shows that the other thread kept the
        // process's locale.
        std::thread([&] { elsewhere = printed(); }).join();
        EXPECT_EQ(elsewhere, "28,25");
    }
    EXPECT_EQ(printed(), "28,25");
    // The locale belongs to the whole process, so the tests that run after this one would
    // otherwise print commas too.
    std::setlocale(LC_ALL, before.c_str());
}

// A table saved onto a full disk (a small tmpfs the test mounts) fails with the
// teacher's message and its reason, leaves the old table as it was, and where
// there was none, no empty or temporary file in its place.
TEST(ResultsExport, AFullDiskKeepsTheOldTableAndLeavesNoFileBehind)
{
    QTemporaryDir top;
    // Declared after the temporary folder and so destroyed before it: the disk is mounted on that
    // folder.
    fd::test::SmallDisk disk(top.path());
    if (!disk.mounted)
        GTEST_SKIP() << "this machine does not let the test mount a tmpfs (it needs root); not tested";
    const QDir folder(top.filePath(QStringLiteral("таблицы")));
    // Made after the mount, so the folder lies on the small disk and not on the one beneath it.
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    const QByteArray old = "старая таблица\n";
    for (const char* name : {"старая.csv", "старая.xlsx"}) {
        QFile f(folder.filePath(QString::fromUtf8(name)));
        // Plain text will do even for the .xlsx, since only its bytes are compared afterwards.
        // Both files must be written before the disk is filled.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
    }
    const RoundRow row = makeRow(fx::fileName(0), fx::round(0));
    ASSERT_TRUE(disk.fill());
    // Taken once the disk is full and before the first export, so any file that a failed export
    // leaves behind shows as a difference.
    const QStringList before = fd::test::entries(folder.path());
    for (const char* name : {"старая.csv", "старая.xlsx", "новая.csv", "новая.xlsx"}) {
        const QString path = folder.filePath(QString::fromUtf8(name));
        QString error;
        EXPECT_FALSE(exportRounds(path, {&row}, &error)) << name;
        EXPECT_EQ(error,
                  QStringLiteral("не записать %1: на диске не хватило места").arg(QDir::toNativeSeparators(path)));
        EXPECT_EQ(fd::test::entries(folder.path()), before) << name;
    }
    for (const char* name : {"старая.csv", "старая.xlsx"})
        EXPECT_EQ(fd::test::bytesOf(folder.filePath(QString::fromUtf8(name))), old) << name;
}
