// What recording a pupil's round adds to the drill: the last answer of a
// ten-task round with the round recorded and delivered to a results folder on
// the local disk, against the same answer with no results folder; and how
// long the file then takes to be in place (it is written in the background).
// Prints the median and the worst of 200 rounds; never fails on time.
//
//   fd-round-bench [ROUNDS] [FOLDER]     FOLDER: where the rounds go (a temporary one)
#include "delivery.h"
#include "drill.h"
#include "lesson.h"
#include "recorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

class NoView : public fd::drill::DrillView {
    void showTask(const fd::drill::Task&) override {}
    void markAnswer(int, bool) override {}
    void showVerdict(fd::drill::Verdict) override {}
    void showHint(const std::optional<fd::drill::Hint>&) override {}
    void showCounts(const fd::drill::Counts&) override {}
    void showFinished(bool) override {}
};

struct Figures {
    std::vector<double> ms;
    void add(qint64 ns) { ms.push_back(double(ns) / 1e6); }
    double median()
    {
        std::sort(ms.begin(), ms.end());
        return ms[ms.size() / 2];
    }
    double worst() { return *std::max_element(ms.begin(), ms.end()); }
};

// One round played to its last answer, which is timed; a wrong answer on the first task.
qint64 lastAnswer(fd::drill::Drill& drill)
{
    drill.start();
    QElapsedTimer t;
    for (int task = 1;; ++task) {
        const fd::drill::Task& shown = drill.task();
        if (task == 1)
            drill.answer(shown.answer % shown.optionCount() + 1);
        if (task == drill.taskCount()) {
            t.start();
            drill.answer(shown.answer);
            return t.nsecsElapsed();
        }
        drill.answer(shown.answer);
        drill.next();
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    QTemporaryDir temporary, home;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();
    const fd::lesson::Lesson& lesson = fd::lesson::builtin();

    Figures plain, recorded, inPlace;
    {
        NoView view;
        fd::drill::Drill drill(view, lesson.tasks);
        for (int i = 0; i < rounds; ++i)
            plain.add(lastAnswer(drill));
    }
    {
        fd::round::Delivery delivery(folder, home.path());
        fd::round::Recorder recorder({"0.1.0", lesson.topic, fd::round::BuiltinLessonId, lesson.taskCount(),
                                      "Иванов Пётр", "5 Б", "bench"},
                                     delivery);
        NoView view;
        fd::drill::Drill drill(view, lesson.tasks);
        drill.setListener(&recorder);
        for (int i = 0; i < rounds; ++i) {
            QElapsedTimer t;
            t.start();
            const qint64 answer = lastAnswer(drill);
            const qint64 before = t.nsecsElapsed() - answer;
            delivery.waitUntilDone();
            recorded.add(answer);
            inPlace.add(t.nsecsElapsed() - before);
        }
    }
    const int files = int(QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files).size());
    std::printf("last answer, no results folder:      median %.3f ms, worst %.3f ms\n", plain.median(), plain.worst());
    std::printf("last answer, the round recorded:     median %.3f ms, worst %.3f ms\n", recorded.median(),
                recorded.worst());
    std::printf("the round's file in place after:     median %.3f ms, worst %.3f ms\n", inPlace.median(),
                inPlace.worst());
    std::printf("rounds: %d, files in the folder: %d\n", rounds, files);
    return files >= rounds ? 0 : 1;
}
