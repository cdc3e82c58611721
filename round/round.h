#pragma once
// A pupil's round as it is kept in the results folder: one JSON file a round.

#include <QByteArray>
#include <QtGlobal>

#include <string>
#include <variant>
#include <vector>

namespace fd::round {

inline constexpr int FormatVersion = 1;
inline constexpr qint64 MaxFileBytes = 1024 * 1024; // a bigger file is refused unread

struct Pick {
    int shown = 0;       // the button pressed, 1..4, as the options were shown
    int option = 0;      // the same option as the lesson file numbers it, 1..4
    std::string mistake; // the mistake behind a wrong generated option, by name; empty otherwise
};

struct TaskRecord {
    int number = 0;          // the task's place in the lesson file, from 1
    std::string question;    // the task's text (markup) as shown
    std::string kind;        // a generated task's kind ("to_mixed"); empty for a written task
    std::vector<Pick> picks; // every option picked, in order
    bool solved = false;     // answered right; the last pick is then the right one
    bool firstTry = false;   // right at the first pick
    double seconds = 0;      // from coming on show to the right answer (or to the round's end)
};

struct Round {
    int format = FormatVersion;
    std::string program;
    std::string topic;
    std::string lessonId; // "sha256:" + 64 lowercase hex, or "builtin:fractions"
    int lessonTasks = 0;
    std::string pupil;
    std::string schoolClass;
    std::string computer;
    std::string started, ended; // ISO 8601 with the UTC offset
    bool finished = false;
    std::vector<TaskRecord> tasks; // in the order shown, as far as reached
    int right = 0, wrong = 0;
    double seconds = 0;
};

QByteArray toJson(const Round&);
// A round, or why the bytes are not one, in Russian. Never throws; any bytes are safe.
std::variant<Round, std::string> fromJson(const QByteArray& bytes);

} // namespace fd::round
