#pragma once
// One pupil's round, as it is written to the class's results folder and read
// back by the teacher's window: who did which lesson, when, on which computer,
// and every option picked on every task reached. One file a round, JSON in
// UTF-8; FormatVersion changes whenever a reader of the old format would
// misread a new file.
//
// Format 2 (this program's) names each mistake by its key (generate.h,
// mistake::All) and carries the round's own id; format 1 named mistakes by
// their Russian sentence and had no id. Both are read. A field added to format
// 2 later is optional, and a reader skips what it does not know: a pick's
// "hint": true, where a hint was shown for it.

#include <QByteArray>
#include <QtGlobal>

#include <string>
#include <variant>
#include <vector>

namespace fd::round {

inline constexpr int FormatVersion = 2;
inline constexpr qint64 MaxFileBytes = 1024 * 1024; // a bigger file is refused unread

struct Pick {
    int shown = 0;       // the button pressed, 1..4, as the options were shown
    int option = 0;      // the same option as the lesson file numbers it, 1..4
    // The mistake behind a wrong generated option, by its key ("added_denominators");
    // empty otherwise. A format 1 file's sentence is read back as its key; one
    // that no key has stays as written.
    std::string mistake;
    // The pick was wrong and a hint was shown for it (drill::hintOf). Written
    // only where true, so a reader of format 2 without it reads the file alike.
    bool hint = false;
    bool operator==(const Pick&) const = default;
};

struct TaskRecord {
    int number = 0;          // the task's place in the lesson file, from 1
    std::string question;    // the task's text (markup) as shown
    std::string kind;        // a generated task's kind ("to_mixed"); empty for a written task
    std::vector<Pick> picks; // every option picked, in order
    bool solved = false;     // answered right; the last pick is then the right one
    bool firstTry = false;   // right at the first pick
    double seconds = 0;      // from coming on show to the right answer (or to the round's end)
    bool operator==(const TaskRecord&) const = default;
};

struct Round {
    int format = FormatVersion;
    // The round's own id, the random part of its file's first name
    // (randomPart, file_name.h): a copy or a renamed file is the same round.
    // Empty for a format 1 file, which has none (a reader then goes by what
    // the round holds).
    std::string id;
    std::string program;           // the program's version, "0.1.0"
    std::string topic;             // the lesson's topic
    std::string lessonId;          // "sha256:" + 64 lowercase hex of the lesson file's bytes, or "builtin:fractions"
    int lessonTasks = 0;           // tasks in the lesson
    std::string pupil;             // «Фамилия и имя», as typed (trimmed)
    std::string schoolClass;       // «Класс»
    std::string computer;          // QSysInfo::machineHostName()
    std::string started, ended;    // ISO 8601 with the UTC offset, "2027-01-03T10:15:02+03:00"
    bool finished = false;         // the last task answered right
    std::vector<TaskRecord> tasks; // in the order shown, as far as reached
    int right = 0, wrong = 0;      // the counters «выполнено» and «ошибки» at the end
    double seconds = 0;            // started .. ended
    bool operator==(const Round&) const = default;
};

// UTF-8, indented, in this program's format (FormatVersion) whatever round.format says.
QByteArray toJson(const Round& round);
// What a round holds, as a hash of every field (SHA-256): two rounds alike in
// every field give the same, however their files set out the JSON. For
// comparing within one run only; never written anywhere. A field added to
// Round is added here too.
QByteArray digest(const Round& round);
// A round, or why the bytes are not one, in Russian («не JSON», «файл оборван»,
// «формат 2 новее этой программы», «нет поля pupil», ...). Never throws; any
// bytes are safe.
std::variant<Round, std::string> fromJson(const QByteArray& bytes);

} // namespace fd::round
