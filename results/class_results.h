#pragma once
// The class's rounds as the teacher reads them: each round's figures and what
// does not fit in it, a pupil's several rounds counted, the share of the class
// right at the first try per task, and the mistakes behind wrong answers.
// Qt Core only; the window and the exports are built on it.

#include "drill.h"
#include "round.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace fd::results {

// A pick as the chosen round's tasks and the tasks sheet show it.
struct PickBrief {
    quint8 shown = 0;   // the button pressed, 1..4 (fromJson takes no other)
    quint8 option = 0;  // the same option as the lesson file numbers it
    bool named = false; // a mistake is named behind it: the row's next one in `mistakes`
};

// A task shown, as the table, the chart, the chosen round and both sheets show
// it: all a round's file says of it but the generated task's kind.
struct TaskBrief {
    int number = 0; // as in the lesson file
    int picks = 0;  // options picked, the right one included: so many of the row's `picks` (drill::wrongPicks: the wrong ones)
    bool solved = false;
    bool firstTry = false;
    double seconds = 0;
    QString question; // its text (markup), one copy for all the rounds that share it (SharedTexts)
};

// A round with what the teacher's window shows of it; a school year of them
// stays in memory, so it keeps no more than that, and each text many rounds
// share once. Nothing of it is read from the file again.
struct RoundRow {
    QString file;
    fd::round::Round round;                            // without its tasks, and without the texts kept below
    std::vector<TaskBrief> tasks;                      // in the order shown
    std::vector<PickBrief> picks;                      // every task's picks, task after task, in the order picked
    std::vector<std::pair<QString, QString>> mistakes; // the kind and the mistake's key of each named wrong pick
    QDateTime started;                                 // as written, in its own UTC offset; invalid where unreadable
    QDateTime ended;
    int firstTry = 0;  // tasks right at the first pick
    int attempt = 1;   // this pupil's n-th round of the lesson, by start
    int attempts = 1;  // of so many
    QStringList marks; // what does not fit, in Russian; empty for a plain round
    // Worked out once, when the file is read: a new round re-marks them all.
    QString topic, lessonId, schoolClass; // topic: the lesson's name as shown
    QString pupilKey;                     // the pupil, class and topic, as one pupil's rounds are grouped
    QStringList ownTimeMarks;             // the time problems that do not depend on today's date
    qint64 latestMs = 0;                  // the later of start and end, for "in the future"
};

// One copy of each text that many rounds share (a lesson's questions, the
// mistakes' keys, a topic, a class). One thread at a time: the scanner's.
class SharedTexts {
public:
    // The text kept already, where it is; else `text`, kept from now on.
    QString take(const QString& text);
    // Lets go of the texts that no row holds any more.
    void prune();
    qsizetype size() const { return texts_.size(); }

private:
    QSet<QString> texts_;
};

// More tasks than this are never shown or exported, whatever a file claims.
inline constexpr int MaxTaskColumns = 200;

// A row made from a round, its shared texts taken from `texts` where given;
// its marks and attempts come from markRounds.
RoundRow makeRow(QString file, fd::round::Round round, SharedTexts* texts = nullptr);

// Each task's picks as the file had them, the mistake's key behind each named one.
std::vector<std::vector<fd::round::Pick>> picksByTask(const RoundRow& row);

// What is wrong with a round's times: ended before started, started in the
// future (past `now`), seconds that do not add up.
QStringList timeProblems(const RoundRow& row, const QDateTime& now);

// Sets every row's marks and attempts: its time problems, and a lesson id
// that differs from the one most rounds of the same topic have.
void markRounds(std::vector<RoundRow>& rows, const QDateTime& now);

// The lesson's name as the table shows it.
QString lessonName(const RoundRow& row);

// The wrong picks before the right one on the task of that number in the
// file; -1 where the round never reached it.
int wrongBefore(const RoundRow& row, int number);

// Tasks to show as columns: the most any of the rounds has, at most MaxTaskColumns.
int taskColumns(const std::vector<const RoundRow*>& rows);

struct TaskShare {
    int number = 0;   // as in the file
    int reached = 0;  // rounds that showed it
    int firstTry = 0; // of those, right at the first pick
    double percent() const { return reached ? 100.0 * firstTry / reached : 0.0; }
};
// Per task number 1..taskColumns(rows).
std::vector<TaskShare> taskShares(const std::vector<const RoundRow*>& rows);

struct MistakeCount {
    QString kind;       // the generated task's kind as the teacher reads it (kindTitle)
    QString mistake;    // the mistake's name (mistakeName)
    QString kindKey;    // both as the files have them, which they are counted by: "to_mixed",
    QString mistakeKey; // "added_denominators"
    int count = 0;
};
// Every named mistake behind a wrong pick, counted by kind and key (a class's
// old rounds and new ones together, however a later version words the name;
// the keys this program does not know together, as they are named alike);
// the kinds in the program's order, in each the most common first.
std::vector<MistakeCount> mistakeCounts(const std::vector<const RoundRow*>& rows);

// A mistake's key as the teacher reads it: «сложили знаменатели». The teacher
// never reads a key: one this program has no row for (a newer program's) is
// «ошибка, незнакомая этой версии программы»; a format 1 file's sentence of
// its own is shown as written.
QString mistakeName(const std::string& key);
// A generated task's kind as the teacher reads it: «выделить целую часть»; one
// this program does not know is «вид заданий, незнакомый этой версии
// программы», and none (a task written in the lesson file) «задание из файла урока».
QString kindTitle(const std::string& key);

// The lesson a chart of `rows` is drawn for, one at a time: the topic of the
// round started last (a round whose start cannot be read, as started first);
// empty where there are no rows.
QString latestLesson(const std::vector<const RoundRow*>& rows);

// A pupil's text as the window shows it: control characters and the marks that
// turn text right to left (a name typed to show as another) each become «�».
QString shownText(const QString& text);

// Seconds as the table shows them: «6:38», «1:02:05».
QString minutesSeconds(double seconds);
// A task's text as one plain line (text::plainText): «{12/7}» reads «12/7», «3{2/5}» «3 2/5».
QString plainQuestion(const std::string& markup);

} // namespace fd::results
