// A pupil's drill played by a script, for the tests on a real share: the
// built-in lesson's ten tasks, one wrong answer on the first, the rounds
// recorded and delivered as the program does it. Many of these at once are a
// computer room finishing together.
//
//   round_writer FOLDER HOME PUPIL [AT]
//
// FOLDER the results folder, HOME this pupil's own folder (the outbox), AT a
// time (milliseconds since the epoch) to give the last answer at, so that
// every writer ends its round at the same moment. Prints the round's file
// name, then «delivered» or «kept here».
#include "delivery.h"
#include "drill.h"
#include "drill_view_stub.h"
#include "lesson.h"
#include "recorder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>

#include <atomic>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: round_writer FOLDER HOME PUPIL [AT]\n");
        return 2;
    }
    const qint64 at = args.size() > 4 ? args[4].toLongLong() : 0;
    std::atomic<int> kept = 0;
    {
        fd::round::Delivery delivery(args[1], args[2]);
        QObject::connect(
            &delivery, &fd::round::Delivery::keptHere, &delivery, [&] { ++kept; }, Qt::DirectConnection);
        const fd::lesson::Lesson& lesson = fd::lesson::builtin();
        fd::round::Recorder recorder({"0.1.0", lesson.topic, fd::round::BuiltinLessonId, int(lesson.tasks.size()),
                                      args[3].toStdString(), "5 Б", "share-test"},
                                     delivery);
        fd::test::DrillViewStub view;
        fd::drill::Drill drill(view, lesson.tasks);
        drill.setListener(&recorder);
        drill.start();
        for (int task = 1; task <= drill.taskCount(); ++task) {
            const fd::drill::Task& t = drill.task();
            if (task == 1)
                drill.answer(t.answer % t.optionCount() + 1);
            if (task == drill.taskCount())
                while (QDateTime::currentMSecsSinceEpoch() < at)
                    QThread::msleep(1);
            drill.answer(t.answer);
            drill.next();
        }
        std::printf("%s\n", recorder.fileName().toUtf8().constData());
        delivery.waitUntilDone();
    }
    std::printf("%s\n", kept ? "kept here" : "delivered");
    return 0;
}
