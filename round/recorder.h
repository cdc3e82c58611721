#pragma once
// Keeps the record of each round as the drill tells it what the pupil does,
// and hands the record on: after every answer as the round so far (kept on
// this computer, so a crash loses at most the task on show), and at the
// round's end to be delivered. The drill reads no clock; the recorder reads
// the one it is given.

#include "drill.h"
#include "round.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace fd::round {

// Where a round's record goes; see Delivery.
class RoundSink {
public:
    virtual ~RoundSink() = default;
    // The round so far, replacing what was kept of it under that name.
    virtual void keep(const QString& fileName, const QByteArray& json) = 0;
    // The round is over: to the class's folder, or to wait for it.
    virtual void deliver(const QString& fileName, const QByteArray& json) = 0;
};

// What every round of this start has in common.
struct Who {
    std::string program;     // the program's version
    std::string topic;       // the lesson's topic
    std::string lessonId;    // see lessonIdOf
    int lessonTasks = 0;     // tasks in the lesson
    std::string pupil;       // as typed, trimmed
    std::string schoolClass; // as typed, trimmed
    std::string computer;    // this computer's name
};

// A moment, as the wall clock tells it (for the record's times) and as a
// steady clock does (for how long things took: the wall clock may be put right
// in the middle of a lesson).
struct Moment {
    QDateTime wall;
    double steadySeconds = 0;
};
using Clock = std::function<Moment()>;
Moment now();

// "sha256:" and the lesson file's bytes' SHA-256 in lowercase hex; the
// built-in lesson is "builtin:fractions".
std::string lessonIdOf(const QByteArray& lessonBytes);
inline constexpr char BuiltinLessonId[] = "builtin:fractions";

// ISO 8601 with the UTC offset written out: "2027-01-03T10:15:02+03:00".
std::string isoTime(const QDateTime& time);

class Recorder : public drill::DrillListener {
public:
    // random gives each round's file name its random part, and the round its id.
    Recorder(Who who, RoundSink& sink, Clock clock = now, std::function<quint32()> random = {});

    // The round under way, if anything was answered in it, delivered as
    // unfinished: the window closes, the session ends, the program is told to
    // stop. Should the pupil go on all the same, what follows is a round of its
    // own, from the task on show.
    void endUnfinished();

    // The round under way, or the last one, as recorded so far.
    const Round& round() const { return round_; }
    const QString& fileName() const { return fileName_; }
    bool underWay() const { return underWay_; }

    void roundStarted(const std::vector<drill::Task>& shown) override;
    void taskShown(const drill::Task& task) override;
    void answered(int n, bool right, const drill::Counts& counts, bool finished) override;

private:
    void begin(const Moment& at);
    void addTask(const drill::Task& task, const Moment& at);
    void close(const Moment& at, bool finished);
    QByteArray json() const { return toJson(round_); }

    Who who_;
    RoundSink& sink_;
    Clock clock_;
    std::function<quint32()> random_;
    Round round_;
    QString fileName_;
    bool underWay_ = false;
    bool answeredAny_ = false;
    double startedAt_ = 0;
    double taskShownAt_ = 0;
    std::optional<drill::Task> onShow_;
};

} // namespace fd::round
