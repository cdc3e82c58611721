#pragma once
// A class's result files made up by rule, so a test knows every figure the
// window must show: pupil i's round of task k has wrongPicks(i, k) wrong
// answers before the right one, and every third task is a generated one whose
// wrong answers carry a mistake's key. Each round's file has the name the
// pupil's program gives it, and the round the id that name carries.

#include "file_name.h"
#include "round.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>

#include <string>

namespace fd::results::fixture {

inline constexpr int Tasks = 10;
inline const std::string Topic = "Правильные и неправильные дроби";
inline const std::string LessonId = "sha256:" + std::string(64, 'a');
// generate's mistake::WholeAndRemainderSwapped, as a round file names it.
inline const std::string Mistake = "whole_and_remainder_swapped";
inline const std::string MistakeName = "поменяли местами целую часть и остаток";

inline int wrongPicks(int i, int k) { return (i * 7 + k * 3) % 5 == 0 ? 2 : ((i + k) % 4 == 0 ? 1 : 0); }
inline bool isGenerated(int k) { return k % 3 == 0; }
inline std::string className(int i) { return i % 2 ? "5 Б" : "5 А"; }
inline std::string pupilName(int i) { return "Ученик " + std::to_string(i + 1); }
inline QDateTime startOf(int i)
{
    return QDateTime(QDate(2026, 12, 1 + i % 20), QTime(9, 0).addSecs(i * 61), Qt::OffsetFromUTC, 3 * 3600);
}
inline quint32 randomOf(int i) { return quint32(0x10000000 + i); }

// Pupil i's whole round: every task in the file's order, each right in the end.
inline fd::round::Round round(int i)
{
    fd::round::Round r;
    r.id = fd::round::randomPart(randomOf(i)).toStdString();
    r.program = "0.1.0";
    r.topic = Topic;
    r.lessonId = LessonId;
    r.lessonTasks = Tasks;
    r.pupil = pupilName(i);
    r.schoolClass = className(i);
    r.computer = "PC-" + std::to_string(i % 30 + 1);
    const QDateTime start = startOf(i);
    double total = 0;
    for (int k = 1; k <= Tasks; ++k) {
        fd::round::TaskRecord t;
        t.number = k;
        t.question = "Какой является дробь {" + std::to_string(k + 7) + "/7}?";
        t.kind = isGenerated(k) ? "to_mixed" : "";
        const int wrong = wrongPicks(i, k);
        for (int w = 0; w < wrong; ++w)
            t.picks.push_back({w + 2, w + 2, isGenerated(k) ? Mistake : ""});
        t.picks.push_back({1, 1, ""});
        t.solved = true;
        t.firstTry = wrong == 0;
        t.seconds = 10.25 + wrong * 5; // a decimal part, so a decimal comma cannot hide
        total += t.seconds;
        r.wrong += wrong;
        r.tasks.push_back(std::move(t));
    }
    r.right = Tasks;
    r.finished = true;
    r.seconds = total;
    r.started = start.toString(Qt::ISODate).toStdString();
    r.ended = start.addSecs(qint64(total)).toString(Qt::ISODate).toStdString();
    return r;
}

// The name a round's file has in a results folder.
inline QString fileName(int i)
{
    return fd::round::roundFileName(startOf(i), QString::fromStdString(pupilName(i)), randomOf(i));
}

inline bool write(const QString& folder, const QString& name, const QByteArray& bytes)
{
    QFile file(QDir(folder).filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Rounds 0..n-1 into `folder`; false where a file could not be written.
inline bool writeClass(const QString& folder, int n, int first = 0)
{
    for (int i = first; i < first + n; ++i)
        if (!write(folder, fileName(i), fd::round::toJson(round(i))))
            return false;
    return true;
}

} // namespace fd::results::fixture
