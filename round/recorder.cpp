#include "recorder.h"

#include "file_name.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cmath>
#include <cstdlib>
#include <utility>

namespace fd::round {
namespace {

// Tenths of a second, as the stopwatch shows them.
double tenths(double seconds) { return std::round(std::max(0.0, seconds) * 10) / 10; }

} // namespace

Moment now()
{
    static QElapsedTimer steady = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return {QDateTime::currentDateTime(), double(steady.nsecsElapsed()) / 1e9};
}

std::string lessonIdOf(const QByteArray& lessonBytes)
{
    return "sha256:" + QCryptographicHash::hash(lessonBytes, QCryptographicHash::Sha256).toHex().toStdString();
}

std::string isoTime(const QDateTime& time)
{
    const int offset = time.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return (time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
            QStringLiteral("%1%2:%3")
                .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                .arg(minutes % 60, 2, 10, QLatin1Char('0')))
        .toStdString();
}

Recorder::Recorder(Who who, RoundSink& sink, Clock clock, std::function<quint32()> random)
    : who_(std::move(who)), sink_(sink), clock_(std::move(clock)), random_(std::move(random))
{
    if (!random_)
        random_ = [] { return QRandomGenerator::global()->generate(); };
}

void Recorder::begin(const Moment& at)
{
    round_ = Round{};
    round_.program = who_.program;
    round_.topic = who_.topic;
    round_.lessonId = who_.lessonId;
    round_.lessonTasks = who_.lessonTasks;
    round_.pupil = who_.pupil;
    round_.schoolClass = who_.schoolClass;
    round_.computer = who_.computer;
    round_.started = round_.ended = isoTime(at.wall);
    // The name is the round's from its start: a delivery tried again finds
    // its own file by it. Its random part is the round's id, inside the file,
    // which the teacher's window counts the round by whatever the file is called.
    const quint32 random = random_();
    round_.id = randomPart(random).toStdString();
    fileName_ = roundFileName(at.wall, QString::fromStdString(who_.pupil), random);
    startedAt_ = at.steadySeconds;
    underWay_ = true;
    answeredAny_ = false;
}

void Recorder::addTask(const drill::Task& task, const Moment& at)
{
    TaskRecord record;
    record.number = task.lessonNumber ? task.lessonNumber : task.number;
    record.question = task.question;
    record.kind = task.kind;
    round_.tasks.push_back(std::move(record));
    taskShownAt_ = at.steadySeconds;
}

void Recorder::roundStarted(const std::vector<drill::Task>&)
{
    const Moment at = clock_();
    if (underWay_ && answeredAny_)
        close(at, false);
    begin(at);
}

void Recorder::taskShown(const drill::Task& task)
{
    const Moment at = clock_();
    onShow_ = task;
    if (!underWay_)
        begin(at);
    addTask(task, at);
}

void Recorder::answered(int n, bool right, const drill::Counts& counts, bool finished)
{
    const Moment at = clock_();
    if (!underWay_) {
        begin(at);
        if (onShow_)
            addTask(*onShow_, at);
    }
    if (round_.tasks.empty())
        return; // told of an answer before any task: nothing to put it on
    TaskRecord& task = round_.tasks.back();
    Pick pick;
    pick.shown = n;
    pick.option = n;
    if (onShow_ && n >= 1 && std::size_t(n) <= onShow_->lessonOptions.size())
        pick.option = onShow_->lessonOptions[std::size_t(n - 1)];
    // The options' mistakes move with them when they shuffle: the one behind the button pressed.
    if (onShow_ && n >= 1 && std::size_t(n) <= onShow_->mistakes.size())
        pick.mistake = onShow_->mistakes[std::size_t(n - 1)];
    // By the drill's own rule, so the record says what the pupil was shown.
    pick.hint = !right && onShow_ && drill::hintOf(*onShow_, n);
    task.picks.push_back(std::move(pick));
    if (right) {
        task.solved = true;
        task.firstTry = drill::wrongPicks(int(task.picks.size()), task.solved) == 0;
        task.seconds = tenths(at.steadySeconds - taskShownAt_);
    }
    round_.right = counts.right;
    round_.wrong = counts.wrong;
    answeredAny_ = true;
    if (finished) {
        close(at, true);
        return;
    }
    round_.ended = isoTime(at.wall);
    round_.seconds = tenths(at.steadySeconds - startedAt_);
    sink_.keep(fileName_, json());
}

void Recorder::endUnfinished()
{
    if (underWay_ && answeredAny_)
        close(clock_(), false);
}

void Recorder::close(const Moment& at, bool finished)
{
    round_.finished = finished;
    round_.ended = isoTime(at.wall);
    round_.seconds = tenths(at.steadySeconds - startedAt_);
    if (!finished && !round_.tasks.empty() && !round_.tasks.back().solved)
        round_.tasks.back().seconds = tenths(at.steadySeconds - taskShownAt_);
    underWay_ = false;
    sink_.deliver(fileName_, json());
}

} // namespace fd::round
