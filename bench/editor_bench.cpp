// The lesson editor on a 20-task lesson: how long a drawn window takes from
// opening the file, and how long each keystroke in a question takes to reach
// the pupil's page beside the form (the edit, the lesson re-read and checked
// for the problem list, the page set and drawn, and painted). Prints the
// median and the worst of 200 keystrokes; never fails on time.
//
//   fd-editor-bench [KEYSTROKES]     on any Qt platform (offscreen too)
#include "editor_session.h"
#include "look.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

double ms(qint64 ns) { return double(ns) / 1e6; }

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    fd::app::prepareApplication(app);
    const int keystrokes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const fd::bench::TwentyTaskFile file;
    if (!file.write("fd-editor-bench"))
        return 1;

    QElapsedTimer clock;
    clock.start();
    fd::editor::EditorWindow window;
    const bool open = fd::bench::openShown(window, file.path, "fd-editor-bench");
    const qint64 opened = clock.nsecsElapsed();
    if (!open)
        return 1;

    window.selectTask(9);
    auto* question = window.findChild<QPlainTextEdit*>(QStringLiteral("question"));
    auto* page = window.findChild<QWidget*>(QStringLiteral("page"));
    question->setFocus();
    question->moveCursor(QTextCursor::End);
    // Typing on at the end of task 10's question: words of five letters.
    std::vector<qint64> times;
    for (int i = 0; i < keystrokes; ++i) {
        const QString letter = i % 6 == 5 ? QStringLiteral(" ") : QString(QChar(u'а' + i % 32));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, letter);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, letter);
        clock.restart();
        QApplication::sendEvent(question, &press);
        page->repaint();
        times.push_back(clock.nsecsElapsed());
        QApplication::sendEvent(question, &release);
        QApplication::processEvents();
    }
    std::sort(times.begin(), times.end());
    std::printf("open a 20-task lesson to a drawn window: %.1f ms\n", ms(opened));
    std::printf("keystroke to the redrawn page (%d keystrokes, 20 tasks): median %.2f ms, worst %.2f ms\n", keystrokes,
                ms(times[times.size() / 2]), ms(times.back()));
    window.model().history().setClean();
    return 0;
}
