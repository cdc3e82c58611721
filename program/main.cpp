// The program's entry: the command line read by the table of options, the
// application set up once, and the one job asked for done.
//
//   fraction-drill                      the pupil's window, the built-in lesson
//   fraction-drill FILE                 the pupil's window, a teacher's lesson
//   fraction-drill --check FILE         only check the file
//   fraction-drill --pictures DIR FILE  each task's picture as a PNG
//   fraction-drill --spoken [FILE]      what a screen reader hears of each task
//   fraction-drill --edit [FILE]        the lesson editor
//   fraction-drill --results [FOLDER]   the teacher's window on the pupils' results
//   fraction-drill --results FOLDER --export FILE.xlsx|FILE.csv   the same as a spreadsheet, no window
//   fraction-drill --expand [--seed N] FILE  the lesson with its generated blocks written out
//   --verbose                           syntax errors in FILE with the parser's own words too
#include "arguments.h"
#include "command_line.h"
#include "console.h"
#include "editor_window.h"
#include "jobs.h"
#include "lesson_window.h"
#include "look.h"
#include "process.h"
#include "results_module.h"
#include "screen_fit.h"
#include "spoken_lesson.h"
#include "startup.h"

#include <QApplication>

#include <exception>
#include <string>

namespace {

using fd::program::CommandLine, fd::program::Job;

void describe(QCoreApplication& app)
{
    app.setApplicationName(QStringLiteral("fraction-drill"));
    app.setApplicationVersion(QStringLiteral(FD_VERSION));
}

int start(int& argc, char** argv, const CommandLine& request, bool offscreen)
{
    // Fontconfig's configuration and the lesson file are read while the
    // application object connects to the display.
    fd::app::Startup startup(request.file, request.readsLesson());
    QApplication& app = startup.makeApplication(argc, argv);
    fd::platform::fixWindowTextEncoding();
    describe(app);
    app.setDesktopFileName(QStringLiteral("io.github.fraction_drill")); // the menu entry it belongs to

    switch (request.job) {
    case Job::Spoken: return fd::app::printSpokenLesson(request.file);
    case Job::Edit:
        if (offscreen)
            return fd::program::usageError(
                QStringLiteral("редактору уроков нужен экран: не заданы DISPLAY и WAYLAND_DISPLAY"));
        // «Попробовать урок» shows the pupil's window: fitted to the screen as it is for a pupil.
        fd::app::fitFormTo(app.primaryScreen(), fd::app::LessonWindow::FormSize);
        fd::app::prepareApplication(app);
        fd::app::translateQtWords();
        return fd::editor::run(app, request.file,
                               [](const QString& folder) { fd::program::openResultsWindow(folder); });
    case Job::Results:
        if (request.has("export"))
            return fd::program::exportResults(request.file, request.value("export"));
        if (offscreen)
            return fd::program::usageError(
                QStringLiteral("окну результатов нужен экран: не заданы DISPLAY и WAYLAND_DISPLAY"));
        fd::app::prepareApplication(app);
        return fd::program::runResults(request.file);
    case Job::Window:
    case Job::Expand:
    case Job::Check:
    case Job::Pictures: return fd::program::lessonJob(app, startup, request, offscreen);
    case Job::Help:
    case Job::Version: break; // answered before any of this
    }
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    fd::platform::attachTerminal();
    fd::platform::routeQtMessages(); // the rounds' lines on standard error in Russian a Windows console shows
    fd::platform::shareOneHeap();    // before any helper starts

    const CommandLine request = fd::program::parseCommandLine(fd::platform::commandLine(argc, argv));
    if (!request.mistake.isEmpty())
        return fd::program::usageError(request.mistake);
    // Printed here, not by the parser, so a Windows console shows the Russian right.
    if (request.job == Job::Help || request.job == Job::Version) {
        QCoreApplication app(argc, argv);
        describe(app);
        const QString text = request.job == Job::Help
                                 ? fd::program::helpText()
                                 : app.applicationName() + QLatin1Char(' ') + app.applicationVersion();
        fd::platform::printOut((text + QLatin1Char('\n')).toStdString());
        return 0;
    }
    fd::lesson::setVerboseMessages(request.has("verbose")); // before any file is read
    if (request.has("seed")) {
        bool number = false;
        const qulonglong seed = request.value("seed").toULongLong(&number);
        if (!number)
            return fd::program::usageError(
                QStringLiteral("--seed %1: здесь ожидается целое число от 0, например --seed 17")
                    .arg(request.value("seed")));
        fd::app::setRunSeed(seed); // before anything is drawn
    }

    // Checking a file or drawing its pictures shows no window; with a lesson file
    // but no display (a terminal on a server, say), the file's problems are still
    // worth telling: read it offscreen, then say why no window comes.
    const bool offscreen = fd::platform::chooseWindowSystem(!request.needsScreen(), !request.file.isEmpty());
    try {
        return start(argc, argv, request, offscreen);
    } catch (const std::exception& e) {
        // Every start-up job has been waited for by now.
        fd::platform::printErr(std::string("fraction-drill: сбой при запуске: ") + e.what() + '\n');
        return 1;
    }
}
