// The lesson editor's memory over a long session: 10,000 edits on a 20-task
// lesson (keystrokes typed into the questions and options, a task chosen
// afresh every hundred, a field emptied when it grows long, an undo now and
// then), each drawn as the teacher would see it. Prints the resident memory
// after the first hundred edits and after the last, and the difference; the
// goal is under +5 MB. Never fails on a figure.
//
//   fd-editor-memory-bench [EDITS]     on any Qt platform (offscreen too)
#include "editor_session.h"
#include "look.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The resident set now, in MB (VmRSS).
double residentMb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return -1;
}

void typeInto(QWidget* field, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(field, &press);
    QApplication::sendEvent(field, &release);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    fd::app::prepareApplication(app);
    const int edits = argc > 1 ? std::max(200, std::atoi(argv[1])) : 10000;
    const fd::bench::TwentyTaskFile file;
    if (!file.write("fd-editor-memory-bench"))
        return 1;
    fd::editor::EditorWindow window;
    if (!fd::bench::openShown(window, file.path, "fd-editor-memory-bench"))
        return 1;
    auto* question = window.findChild<QPlainTextEdit*>(QStringLiteral("question"));
    auto* option = window.findChild<QLineEdit*>(QStringLiteral("option2"));
    auto* page = window.findChild<QWidget*>(QStringLiteral("page"));

    double afterHundred = 0;
    for (int i = 0; i < edits; ++i) {
        if (i % 100 == 0) {
            window.selectTask((i / 100) % 20);
            question->setFocus();
            question->moveCursor(QTextCursor::End);
        }
        QWidget* field = i % 100 < 70 ? static_cast<QWidget*>(question) : option;
        if (i % 100 == 70) {
            option->setFocus();
            option->end(false);
        }
        const auto& task = window.model().draft().tasks[std::size_t(window.currentTask())];
        const std::size_t length = field == question ? task.question.size() : task.options[1].size();
        if (i % 250 == 249) {
            window.model().history().undo();
        } else if (length > 400) {
            // Emptied back to a few words, as a teacher starts a question again.
            window.model().setText({window.currentTask(),
                                    field == question ? fd::editor::Field::Question : fd::editor::Field::Option,
                                    field == question ? -1 : 1},
                                   "Сколько");
        } else {
            typeInto(field, i % 6 == 5 ? QStringLiteral(" ") : QString(QChar(u'а' + i % 32)));
        }
        page->repaint();
        QApplication::processEvents();
        if (i == 99)
            afterHundred = residentMb();
        // The way there, so that a slow climb shows from a step at the start.
        if ((i + 1) % (edits / 4) == 0 && i + 1 < edits)
            std::printf("  after %d edits: %.1f MB\n", i + 1, residentMb());
    }
    const double last = residentMb();
    std::printf("resident memory after 100 edits: %.1f MB, after %d: %.1f MB, growth %+.1f MB (goal < +5 MB)\n",
                afterHundred, edits, last, last - afterHundred);
    window.model().history().setClean();
    return 0;
}
