/*
 * Turns rounds read from files into compact rows and works out what is told about them: time
 * marks, attempts, shares by task, mistake counts and texts fit to show. makeRow comes first and
 * flattens the picks of all tasks into one list and their mistakes into another; picksByTask
 * rebuilds the nesting from the counts kept with each task. markRounds then needs the whole set at
 * once, because a lesson id is judged against the other rounds of its topic and attempts are
 * numbered within a pupil's group. The remaining functions only read the rows.
 */
#include "class_results.h"

#include "generate.h"
#include "markup_tokens.h"

#include <QHash>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

namespace fd::results {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Rounding in the files and the clock's own steps: a second either way is fair.
constexpr double SlackSeconds = 2.0;

const QString Ended = QStringLiteral("закончен раньше, чем начат");
const QString Future = QStringLiteral("время в будущем");

} // namespace

QString SharedTexts::take(const QString& text)
{
    if (text.isEmpty())
        return {};
    // Inserting a text already in the set leaves the old one there, and the copy returned shares
    // its characters, so equal texts from many rounds take memory once.
    return *texts_.insert(text);
}

// Drops the texts no row holds any longer. A text still used elsewhere has a reference count above
// one and stays, so this frees something only after rows have gone.
void SharedTexts::prune()
{
    // Only this set holds such a text: no other thread can take it up again.
    for (auto it = texts_.begin(); it != texts_.end();)
        it = it->isDetached() ? texts_.erase(it) : std::next(it);
}

// Takes the round by value and empties it as its parts move into the row. `texts` may be null; the
// strings are then converted without being shared.
RoundRow makeRow(QString file, fd::round::Round round, SharedTexts* texts)
{
    const auto shared = [texts](const std::string& s) { return texts ? texts->take(q(s)) : q(s); };
    RoundRow row;
    row.file = std::move(file);
    row.started = QDateTime::fromString(q(round.started), Qt::ISODate);
    row.ended = QDateTime::fromString(q(round.ended), Qt::ISODate);
    row.tasks.reserve(round.tasks.size());
    // A first pass only counts, so both flat lists are reserved at their exact size: two tasks
    // with 3 and 1 picks, 2 of them with a mistake, give 4 and 2.
    std::size_t picks = 0, named = 0;
    for (const auto& task : round.tasks) {
        picks += task.picks.size();
        for (const auto& pick : task.picks)
            named += pick.mistake.empty() ? 0 : 1;
    }
    row.picks.reserve(picks);
    row.mistakes.reserve(named);
    for (const auto& task : round.tasks) {
        row.firstTry += task.firstTry ? 1 : 0;
        row.tasks.push_back(
            {task.number, int(task.picks.size()), task.solved, task.firstTry, task.seconds, shared(task.question)});
        for (const auto& pick : task.picks) {
            // The flag says whether this pick owns the next entry of row.mistakes. Both lists must
            // be filled in the same order, or picksByTask would hand mistakes to the wrong picks.
            row.picks.push_back({quint8(pick.shown), quint8(pick.option), !pick.mistake.empty()});
            if (!pick.mistake.empty())
                row.mistakes.emplace_back(shared(task.kind), shared(pick.mistake));
        }
    }
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity
    // for as long as the row lives.
    std::vector<fd::round::TaskRecord>().swap(round.tasks);
    row.round = std::move(round);
    row.topic = row.round.topic.empty() ? QStringLiteral("(без темы)") : shownText(q(row.round.topic));
    row.lessonId = shared(row.round.lessonId);
    row.schoolClass = shownText(q(row.round.schoolClass));
    if (texts) {
        row.topic = texts->take(row.topic);
        row.schoolClass = texts->take(row.schoolClass);
    }
    // Case and extra spaces do not part a pupil's rounds: "Иванов  Пётр" and "иванов пётр" give
    // one key. The separator U+001F keeps the fields apart, so a name's end cannot pass for the
    // start of a class. The topic is included, so attempts are counted for each topic.
    row.pupilKey = q(row.round.pupil).simplified().toCaseFolded() + QChar(0x1F) +
                   q(row.round.schoolClass).simplified().toCaseFolded() + QChar(0x1F) + row.topic;
    if (row.started.isValid() && row.ended.isValid())
        row.latestMs = std::max(row.started.toMSecsSinceEpoch(), row.ended.toMSecsSinceEpoch());
    // The clock is set an hour past the row's later time, so the "in the future" mark cannot arise
    // here. These marks depend on the file alone and are worked out once; markRounds adds the one
    // that depends on the real time.
    row.ownTimeMarks = timeProblems(row, QDateTime::fromMSecsSinceEpoch(row.latestMs + 3600'000, Qt::UTC));
    // Kept once, as the texts above; a time that could not be read stays as written, to be shown.
    auto& r = row.round;
    for (std::string* text : {&r.topic, &r.lessonId, &r.schoolClass, &r.program, &r.computer})
        std::string().swap(*text);
    if (row.started.isValid())
        std::string().swap(r.started);
    if (row.ended.isValid())
        std::string().swap(r.ended);
    return row;
}

// Undoes makeRow's flattening with two cursors. With tasks of 2 and 1 picks flagged no, yes, yes,
// the first mistake goes to the first task's second pick and the second mistake to the other task.
// The bounds checks end the walk early if the counts promise more than the lists hold.
std::vector<std::vector<fd::round::Pick>> picksByTask(const RoundRow& row)
{
    std::vector<std::vector<fd::round::Pick>> tasks;
    tasks.reserve(row.tasks.size());
    std::size_t next = 0, mistake = 0;
    for (const TaskBrief& task : row.tasks) {
        std::vector<fd::round::Pick>& picks = tasks.emplace_back();
        for (int i = 0; i < task.picks && next < row.picks.size(); ++i, ++next) {
            const PickBrief& pick = row.picks[next];
            std::string key;
            if (pick.named && mistake < row.mistakes.size())
                key = row.mistakes[mistake++].second.toStdString();
            picks.push_back({pick.shown, pick.option, std::move(key)});
        }
    }
    return tasks;
}

QStringList timeProblems(const RoundRow& row, const QDateTime& now)
{
    QStringList problems;
    // With either time unread nothing below can be computed, so this is then the only problem
    // told.
    if (!row.started.isValid() || !row.ended.isValid()) {
        problems << QStringLiteral("время начала или конца не прочитано");
        return problems;
    }
    if (row.ended < row.started)
        problems << Ended;
    if (row.started > now.addSecs(60) || row.ended > now.addSecs(60))
        problems << Future;
    const double span = row.started.msecsTo(row.ended) / 1000.0;
    double tasks = 0;
    for (const TaskBrief& task : row.tasks)
        tasks += task.seconds;
    // For a span of 300 s, a stated 302 passes and 303 does not. Each task's seconds are rounded
    // too, so ten tasks may add up to 300 + 2 × 11 = 322. The finiteness checks are needed because
    // a comparison with NaN is false and would let it through.
    if (!std::isfinite(row.round.seconds) || std::abs(row.round.seconds - span) > SlackSeconds ||
        !std::isfinite(tasks) || tasks > span + SlackSeconds * double(1 + row.tasks.size()))
        problems << QStringLiteral("секунды не сходятся с началом и концом");
    return problems;
}

void markRounds(std::vector<RoundRow>& rows, const QDateTime& now)
{
    // The lesson id most rounds of a topic have.
    QHash<QString, QHash<QString, int>> idsByTopic;
    for (const RoundRow& row : rows)
        ++idsByTopic[row.topic][row.lessonId];
    QHash<QString, int> mostByTopic;
    for (auto it = idsByTopic.cbegin(); it != idsByTopic.cend(); ++it) {
        int most = 0;
        for (int n : it.value())
            most = std::max(most, n);
        mostByTopic.insert(it.key(), most);
    }
    // A pupil's rounds of one lesson, in the order they were started.
    QHash<QString, std::vector<RoundRow*>> byPupil;
    const qint64 nowMs = now.toMSecsSinceEpoch() + 60'000;
    for (RoundRow& row : rows) {
        // Starting again from the row's own marks lets this run repeatedly, with more rows or a
        // later clock, without piling up marks.
        row.marks = row.ownTimeMarks;
        // The same minute of allowance as in timeProblems, and the same order: after "ended before
        // it began" where that mark is present, otherwise first.
        if (row.latestMs > nowMs)
            row.marks.insert(row.marks.contains(Ended) ? 1 : 0, Future);
        // Strictly fewer: with ids split 7 and 2 the two are marked, while with 5 and 5 neither
        // side is.
        if (idsByTopic[row.topic][row.lessonId] < mostByTopic[row.topic])
            row.marks << QStringLiteral("файл урока не тот, что у остальных с этой темой");
        // The pointers reach into `rows`, which must not grow or be reordered before the numbering
        // below is done.
        byPupil[row.pupilKey].push_back(&row);
    }
    for (auto& group : byPupil) {
        // Rounds started at the same moment are ordered by file name, so the attempt numbers do
        // not depend on the order the files were read in.
        std::stable_sort(group.begin(), group.end(), [](const RoundRow* a, const RoundRow* b) {
            if (a->started != b->started)
                return a->started < b->started;
            return a->file < b->file;
        });
        for (std::size_t i = 0; i < group.size(); ++i) {
            group[i]->attempt = int(i) + 1;
            group[i]->attempts = int(group.size());
        }
    }
}

QString lessonName(const RoundRow& row) { return row.topic; }

QString latestLesson(const std::vector<const RoundRow*>& rows)
{
    const RoundRow* latest = nullptr;
    for (const RoundRow* row : rows) {
        // An unread start counts as the earliest possible, so such a round is chosen only when no
        // other has a readable one. Among equals the first in the list wins, and no rows give an
        // empty name.
        const qint64 started = row->started.isValid() ? row->started.toMSecsSinceEpoch() : LLONG_MIN;
        if (!latest || started > (latest->started.isValid() ? latest->started.toMSecsSinceEpoch() : LLONG_MIN))
            latest = row;
    }
    return latest ? latest->topic : QString();
}

// -1 means the task was not reached or not tried, which is kept apart from a count of wrong picks.
// Where a number is listed twice, the first entry decides.
int wrongBefore(const RoundRow& row, int number)
{
    for (const TaskBrief& task : row.tasks) {
        if (task.number != number)
            continue;
        // Shown but left unsolved without a pick: it was not tried.
        return task.solved || task.picks > 0 ? drill::wrongPicks(task.picks, task.solved) : -1;
    }
    return -1;
}

int taskColumns(const std::vector<const RoundRow*>& rows)
{
    int n = 0;
    for (const RoundRow* row : rows) {
        // Both numbers come from files, so each is held to MaxTaskColumns: a lesson's count is cut
        // down to it, and a task numbered beyond it adds no column.
        n = std::max(n, std::min(row->round.lessonTasks, MaxTaskColumns));
        for (const TaskBrief& task : row->tasks)
            if (task.number <= MaxTaskColumns)
                n = std::max(n, task.number);
    }
    return n;
}

std::vector<TaskShare> taskShares(const std::vector<const RoundRow*>& rows)
{
    const int n = taskColumns(rows);
    std::vector<TaskShare> shares(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        shares[std::size_t(i)].number = i + 1;
    for (const RoundRow* row : rows) {
        std::vector<bool> counted(std::size_t(n), false); // a task listed twice counts once
        for (const TaskBrief& task : row->tasks) {
            // Numbers outside 1..n have no column, and the check must come before the index: task
            // 1 is at place 0. Of a repeated task the first entry counts.
            if (task.number < 1 || task.number > n || counted[std::size_t(task.number - 1)])
                continue;
            counted[std::size_t(task.number - 1)] = true;
            TaskShare& share = shares[std::size_t(task.number - 1)];
            ++share.reached;
            share.firstTry += task.firstTry ? 1 : 0;
        }
    }
    return shares;
}

std::vector<MistakeCount> mistakeCounts(const std::vector<const RoundRow*>& rows)
{
    std::map<std::pair<QString, QString>, int> counts;
    for (const RoundRow* row : rows)
        for (const auto& kindAndKey : row->mistakes)
            ++counts[kindAndKey];
    // Counted by key; keys this program does not know, which it names alike,
    // are one row under the name they share.
    std::vector<MistakeCount> list;
    std::map<std::pair<QString, QString>, std::size_t> rowOfName;
    for (const auto& [key, count] : counts) {
        MistakeCount m{kindTitle(key.first.toStdString()), mistakeName(key.second.toStdString()), key.first, key.second,
                       count};
        // list.size() is the place the new row will take, so it is right only because push_back
        // follows at once. Two unknown keys of one kind with counts 3 and 2 share a name and
        // become one row of 5, which keeps the first one's keys.
        const auto [at, added] = rowOfName.try_emplace({m.kind, m.mistake}, list.size());
        if (added)
            list.push_back(std::move(m));
        else
            list[at->second].count += count;
    }
    // A kind's place in the program's list; one it does not know, after them all.
    const auto place = [](const QString& kind) {
        const std::vector<generate::Kind> kinds = generate::allKinds();
        const std::optional<generate::Kind> k = generate::kindOf(kind.toStdString());
        return k ? std::find(kinds.begin(), kinds.end(), *k) - kinds.begin() : std::ptrdiff_t(kinds.size());
    };
    // Kinds go in the program's order. Unknown kinds tie on place and fall back to their titles,
    // which keeps each title's rows together. Within a kind the commonest mistake comes first, and
    // equal counts keep the order they had.
    std::stable_sort(list.begin(), list.end(), [&place](const MistakeCount& a, const MistakeCount& b) {
        if (a.kind != b.kind) {
            const auto pa = place(a.kindKey), pb = place(b.kindKey);
            return pa != pb ? pa < pb : a.kind < b.kind;
        }
        return a.count > b.count;
    });
    return list;
}

namespace {

// Written as the program writes its keys ("added_denominators"): a name for
// the program, never one for the teacher. A format 1 file's own sentence is not one.
bool looksLikeKey(const std::string& text)
{
    // Plain ASCII ranges, independent of the locale. One space, capital or Cyrillic byte is enough
    // to make the text a sentence, to be shown as it stands.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

} // namespace

// A known key gives its name from the table, an unknown one a general phrase, and other text is
// shown as written, with control characters replaced.
QString mistakeName(const std::string& key)
{
    if (const generate::mistake::Row* row = generate::mistake::byKey(key))
        return q(std::string(row->name));
    if (looksLikeKey(key))
        return QStringLiteral("ошибка, незнакомая этой версии программы");
    return shownText(q(key));
}

QString kindTitle(const std::string& key)
{
    if (const std::optional<generate::Kind> kind = generate::kindOf(key))
        return q(std::string(generate::titleOf(*kind)));
    if (key.empty())
        return QStringLiteral("задание из файла урока");
    if (looksLikeKey(key))
        return QStringLiteral("вид заданий, незнакомый этой версии программы");
    return shownText(q(key));
}

QString minutesSeconds(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        return QStringLiteral("—");
    // The cap keeps a huge value from a file within what llround can return. Rounding comes before
    // the split, so 3599.6 gives 1:00:00 and not 59:60; 3725 gives 1:02:05, and 65 gives 1:05.
    const qint64 s = qint64(std::llround(std::min(seconds, 1e9)));
    const qint64 h = s / 3600, m = s / 60 % 60, sec = s % 60;
    if (h > 0)
        return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(sec, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(m).arg(sec, 2, 10, QLatin1Char('0'));
}

QString shownText(const QString& text)
{
    QString shown = text;
    for (QChar& c : shown) {
        const char16_t u = c.unicode();
        // Control characters, line breaks and tabs among them, would break a one-line cell, and
        // the bidirectional marks could reorder the text around them. Each is replaced one for
        // one, so the length stays the same and the reader sees that something stood there.
        if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u == 0x61c || u == 0x200e || u == 0x200f ||
            (u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069))
            c = QChar(0xfffd);
    }
    return shown;
}

QString plainQuestion(const std::string& markup) { return q(text::plainText(markup)); }

} // namespace fd::results
