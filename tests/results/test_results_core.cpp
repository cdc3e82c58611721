// The results folder as the teacher's window reads it: every round once, the
// class's figures, the files that are not rounds with their reasons, what
// does not fit in a round, and the .csv's cells.
#include "class_results.h"
#include "export.h"
#include "result_files.h"
#include "result_fixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <tuple>

namespace fx = fd::results::fixture;
using namespace fd::results;

namespace {

std::vector<RoundRow> rowsOf(const FolderChanges& changes)
{
    std::vector<RoundRow> rows;
    for (const ResultFile& f : changes.added)
        if (f.row)
            rows.push_back(*f.row);
    return rows;
}

std::vector<const RoundRow*> pointers(const std::vector<RoundRow>& rows)
{
    std::vector<const RoundRow*> p;
    for (const RoundRow& r : rows)
        p.push_back(&r);
    return p;
}

const QDateTime Now = QDateTime(QDate(2027, 1, 3), QTime(12, 0), Qt::UTC);

} // namespace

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
    markRounds(rows, Now);

    int wrong = 0, firstTry = 0;
    for (const RoundRow& r : rows) {
        wrong += r.round.wrong;
        firstTry += r.firstTry;
        EXPECT_TRUE(r.marks.isEmpty()) << r.marks.join(';').toStdString();
    }
    int expectedWrong = 0, expectedFirst = 0, expectedMistakes = 0;
    for (int i = 0; i < N; ++i)
        for (int k = 1; k <= fx::Tasks; ++k) {
            expectedWrong += fx::wrongPicks(i, k);
            expectedFirst += fx::wrongPicks(i, k) == 0;
            expectedMistakes += fx::isGenerated(k) ? fx::wrongPicks(i, k) : 0;
        }
    EXPECT_EQ(wrong, expectedWrong);
    EXPECT_EQ(firstTry, expectedFirst);

    const auto shares = taskShares(pointers(rows));
    ASSERT_EQ(shares.size(), std::size_t(fx::Tasks));
    for (int k = 1; k <= fx::Tasks; ++k) {
        int right = 0;
        for (int i = 0; i < N; ++i)
            right += fx::wrongPicks(i, k) == 0;
        EXPECT_EQ(shares[std::size_t(k - 1)].reached, N) << "task " << k;
        EXPECT_EQ(shares[std::size_t(k - 1)].firstTry, right) << "task " << k;
    }
    const auto mistakes = mistakeCounts(pointers(rows));
    ASSERT_EQ(mistakes.size(), 1u);
    EXPECT_EQ(mistakes[0].kind, "to_mixed");
    EXPECT_EQ(mistakes[0].mistake.toStdString(), fx::Mistake);
    EXPECT_EQ(mistakes[0].count, expectedMistakes);

    const Sheet sheet = roundsSheet(pointers(rows));
    ASSERT_EQ(sheet.header.size(), 9 + fx::Tasks);
    EXPECT_EQ(sheet.header[9], "Задание 1");
    const auto it = std::find_if(rows.begin(), rows.end(), [](const RoundRow& r) { return r.file == fx::fileName(7); });
    const auto& cells = sheet.rows[std::size_t(it - rows.begin())];
    for (int k = 1; k <= fx::Tasks; ++k)
        EXPECT_EQ(cells[std::size_t(8 + k)].number, fx::wrongPicks(7, k)) << "task " << k;
}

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
    fd::round::Round changed = fx::round(0);
    changed.pupil = "Ученик 1 (исправлено)";
    ASSERT_TRUE(fx::write(dir.path(), fx::fileName(0), fd::round::toJson(changed)));
    ASSERT_TRUE(QFile::remove(QDir(dir.path()).filePath(fx::fileName(1))));
    // Written but not yet renamed into place: not shown.
    ASSERT_TRUE(fx::write(dir.path(), fx::fileName(9) + ".part", "{"));
    ASSERT_TRUE(fx::write(dir.path(), "." + fx::fileName(8), "{"));
    again = scanner.scan();
    QStringList added;
    for (const ResultFile& f : again.added)
        added << f.name;
    added.sort();
    QStringList removed(again.removed.begin(), again.removed.end());
    removed.sort();
    EXPECT_EQ(added, QStringList({fx::fileName(0), fx::fileName(3)}));
    EXPECT_EQ(removed, QStringList({fx::fileName(0), fx::fileName(1)}));
}

TEST(ResultsFolder, JsonFilesThatAreNotRoundsAreListedWithTheirReasonBesideTheGoodOnes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(fx::writeClass(dir.path(), 2));
    const QString base = QStringLiteral("2026-12-01_09-00-00_Ученик_0000000");
    QByteArray whole = fd::round::toJson(fx::round(5));
    QByteArray newer = whole;
    newer.replace("\"format\": 1", "\"format\": 2");
    QByteArray big = whole;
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
        {QStringLiteral("Иванов.json"), whole},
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
        if (f.row)
            ++good;
        else
            reasons.insert(f.name, f.problem);
    }
    EXPECT_EQ(good, 2);
    ASSERT_EQ(reasons.size(), int(bad.size()));
    for (const Bad& b : bad)
        EXPECT_FALSE(reasons.value(b.name).isEmpty()) << b.name.toStdString();
    EXPECT_TRUE(reasons.value(base + "3.json").contains("2")) << reasons.value(base + "3.json").toStdString();
    EXPECT_EQ(reasons.value(base + "4.json"), "больше 1 МБ: не прочитан");
    EXPECT_EQ(reasons.value("Иванов.json"), "не файл результата");
    EXPECT_EQ(reasons.value("ИТОГИ.JSON"), "не файл результата");
    for (const QString& name : others)
        EXPECT_FALSE(reasons.contains(name)) << name.toStdString();
}

TEST(ResultsFolder, TheFolderIsToldAsThisComputerSeesIt)
{
    QTemporaryDir dir;
    const QString missing = QDir(dir.path()).filePath(QStringLiteral("нет такой"));
    const QString file = QDir(dir.path()).filePath(QStringLiteral("файл"));
    ASSERT_TRUE(fx::write(dir.path(), QStringLiteral("файл"), "не папка"));
    using fd::platform::FolderAccess;
    for (const auto& [folder, access, listed] :
         {std::tuple(dir.path(), FolderAccess::Writable, true), std::tuple(missing, FolderAccess::Missing, false),
          std::tuple(file, FolderAccess::NotAFolder, false)}) {
        FolderScanner scanner(folder);
        const FolderChanges changes = scanner.scan();
        EXPECT_EQ(changes.access, access) << folder.toStdString();
        EXPECT_EQ(changes.folderProblem.isEmpty(), listed) << folder.toStdString();
    }
}

struct MarkCase {
    const char* name;
    void (*change)(fd::round::Round&);
    const char* mark; // empty: the round is plain
};

class RoundMarks : public testing::TestWithParam<MarkCase> {};

TEST_P(RoundMarks, WhatDoesNotFitIsMarked)
{
    std::vector<RoundRow> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(makeRow(fx::fileName(i), fx::round(i)));
    fd::round::Round odd = fx::round(3);
    GetParam().change(odd);
    rows.push_back(makeRow(fx::fileName(3), odd));
    markRounds(rows, Now);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(rows[std::size_t(i)].marks.isEmpty());
    if (*GetParam().mark == 0)
        EXPECT_TRUE(rows[3].marks.isEmpty()) << rows[3].marks.join(';').toStdString();
    else
        EXPECT_EQ(rows[3].marks.join(';').toStdString(), GetParam().mark);
}

INSTANTIATE_TEST_SUITE_P(
    Rounds, RoundMarks,
    testing::Values(MarkCase{"plain", [](fd::round::Round&) {}, ""},
                    MarkCase{"ended_before_started",
                             [](fd::round::Round& r) {
                                 std::swap(r.started, r.ended);
                                 r.seconds = -r.seconds;
                             },
                             "закончен раньше, чем начат;секунды не сходятся с началом и концом"},
                    MarkCase{"in_the_future",
                             [](fd::round::Round& r) {
                                 r.started = "2030-01-01T09:00:00+03:00";
                                 r.ended = "2030-01-01T09:02:05+03:00";
                                 r.seconds = 125;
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
    for (int i : {2, 0, 1}) {
        fd::round::Round r = fx::round(i);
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
    r.tasks.erase(std::remove_if(r.tasks.begin(), r.tasks.end(), [](const auto& t) { return t.number == 10; }),
                  r.tasks.end());
    r.tasks.back().solved = false;
    r.tasks.back().picks = {{2, 3, ""}};
    const int last = r.tasks.back().number;
    RoundRow row = makeRow("x", r);
    for (int k = 1; k <= 9; ++k) {
        if (k != last) {
            EXPECT_EQ(wrongBefore(row, k), fx::wrongPicks(0, k)) << k;
        }
    }
    EXPECT_EQ(wrongBefore(row, last), 1);
    EXPECT_EQ(wrongBefore(row, 10), -1);
    // A file that claims a million tasks gets no million columns.
    row.round.lessonTasks = 1'000'000;
    EXPECT_EQ(taskColumns({&row}), MaxTaskColumns);
}

TEST(ResultsExport, AForgedRoundsFiguresNeitherFailNorSwellTheExport)
{
    fd::round::Round r = fx::round(0);
    r.lessonTasks = 2'000'000'000;
    r.seconds = 1e308;
    r.started = "0001-01-01T00:00:00+03:00";
    r.pupil = std::string(40000, 'x');
    r.tasks[0].number = -5;
    r.tasks[1].number = 1'000'000;
    RoundRow row = makeRow(fx::fileName(0), r);
    QTemporaryDir dir;
    for (const char* name : {"forged.xlsx", "forged.csv"}) {
        QString error;
        EXPECT_TRUE(exportRounds(dir.filePath(name), {&row}, dir.path(), &error)) << name << error.toStdString();
    }
    const Sheet sheet = roundsSheet({&row});
    EXPECT_EQ(sheet.header.size(), 9 + MaxTaskColumns);
    EXPECT_EQ(sheet.rows[0][8].number, 0); // the seconds no round can take
}

TEST(ResultsRounds, ANameCannotTurnTheTableRightToLeftOrBreakItsLine)
{
    EXPECT_EQ(shownText(QStringLiteral("Иванов\u202Eвортеп\tПётр\n")), QStringLiteral("Иванов�вортеп�Пётр�"));
    EXPECT_EQ(shownText(QStringLiteral("Ли Ан 😀")), QStringLiteral("Ли Ан 😀"));
}

TEST(ResultsCsv, CellsThatASpreadsheetWouldRunAreNeutralised)
{
    const std::vector<std::pair<QString, QString>> cases{
        {"=1+1", "'=1+1"},         {"+7 999", "'+7 999"}, {"-1", "'-1"},
        {"@SUM(A1)", "'@SUM(A1)"}, {"\tx", "'\tx"},       {"\rx", "'\rx"},
        {"Иванов", "Иванов"},      {"a=b", "a=b"},        {"", ""}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(neutralised(in), out) << in.toStdString();

    Sheet sheet;
    sheet.header = {"Ученик", "Время, с"};
    sheet.rows.push_back({Cell::of(QStringLiteral("=HYPERLINK(\"x\";\"y\")")), Cell::of(12.5)});
    sheet.rows.push_back({Cell::of(QStringLiteral("Ли; \"Ан\"\nна")), Cell{}});
    EXPECT_EQ(csvBytes(sheet),
              QByteArray("\xEF\xBB\xBF") + QStringLiteral("Ученик;\"Время, с\"\r\n"
                                                          "\"'=HYPERLINK(\"\"x\"\";\"\"y\"\")\";12,5\r\n"
                                                          "\"Ли; \"\"Ан\"\"\nна\";\r\n")
                                               .toUtf8());
}
