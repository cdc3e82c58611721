// Program entry: the lesson window is the main window; closing it ends the program.
//
//   fraction-drill                      the built-in lesson
//   fraction-drill FILE                 a teacher's lesson
//   fraction-drill --check FILE         only check the file
//   fraction-drill --pictures DIR FILE  each task's picture as a PNG
//   fraction-drill --spoken [FILE]      what a screen reader hears of each task
//   fraction-drill --edit [FILE]        the lesson editor
//   --verbose                           syntax errors in FILE with the parser's own words too
#include "command_line.h"
#include "console.h"
#include "editor_window.h"
#include "lesson_window.h"
#include "look.h"
#include "pages.h"
#include "process.h"
#include "screen_fit.h"
#include "spoken_lesson.h"
#include "startup.h"
#include "termination.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QMessageBox>

#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace {

// Every option of the program, in one place.
void addOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Обыкновенные дроби: задания к уроку в одном окне, с кнопками ответа, счётчиками и "
                       "секундомером.\nБез файла открывается встроенный урок о правильных и неправильных дробях; "
                       "с файлом — урок учителя (формат: docs/lessons.md)."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QStringLiteral("check"), QStringLiteral("Только проверить ФАЙЛ: напечатать все ошибки с их "
                                                              "строкой и столбцом; код выхода 0, если ошибок нет, "
                                                              "иначе 1.")});
    parser.addOption({QStringLiteral("pictures"),
                      QStringLiteral("Записать рисунок каждого задания из ФАЙЛА в ПАПКУ (task01.png, task02.png, "
                                     "…, и вдвое крупнее для печати: task01@2x.png, …) и выйти."),
                      QStringLiteral("ПАПКА")});
    parser.addOption({QStringLiteral("spoken"),
                      QStringLiteral("Напечатать, что услышит ученик с программой экранного доступа, когда на "
                                     "экране появится каждое задание ФАЙЛА (без файла — встроенного урока), и "
                                     "выйти; ошибки в файле — как у --check.")});
    parser.addOption({QStringLiteral("edit"), QStringLiteral("Открыть ФАЙЛ в редакторе уроков (без файла или если "
                                                             "его ещё нет — новый урок).")});
    parser.addOption({QStringLiteral("verbose"), QStringLiteral("К каждой ошибке записи в ФАЙЛЕ добавить и слова "
                                                                "разборщика TOML (по-английски).")});
    parser.addPositionalArgument(QStringLiteral("ФАЙЛ"), QStringLiteral("урок учителя, файл .toml"),
                                 QStringLiteral("[ФАЙЛ]"));
    // Qt's own, which the application object takes from argv; hidden from --help.
    for (const char* qt : {"platform", "style", "display", "qwindowgeometry", "qwindowtitle", "stylesheet"}) {
        QCommandLineOption option(QString::fromLatin1(qt), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

void describe(QCoreApplication& app)
{
    app.setApplicationName(QStringLiteral("fraction-drill"));
    app.setApplicationVersion(QStringLiteral(FD_VERSION));
}

// A line for the terminal, in UTF-8 whatever the locale (console.h).
void printErr(const std::string& line) { fd::platform::printErr(line + '\n'); }
void printOut(const QString& line) { fd::platform::printOut((line + QLatin1Char('\n')).toStdString()); }

// The problems on standard error, and, where no terminal shows it (started
// from a desktop), in a message box too.
int refuse(const std::string& file, const std::vector<fd::lesson::Problem>& problems, bool window)
{
    QStringList lines;
    for (const fd::lesson::Problem& p : problems) {
        printErr(p.text());
        // The box names the file once; each line then says where in it, in words.
        lines << QStringLiteral("Строка %1, столбец %2: %3")
                     .arg(p.place.line)
                     .arg(p.place.column)
                     .arg(QString::fromStdString(p.message));
    }
    if (window && !fd::platform::hasTerminal()) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("ОБЫКНОВЕННЫЕ ДРОБИ"),
                        QStringLiteral("Урок из файла «%1» открыть не удалось. Исправьте его и откройте снова.")
                            .arg(QDir::toNativeSeparators(QString::fromStdString(file))));
        box.setInformativeText(lines.join(QLatin1Char('\n')));
        box.exec();
    }
    return 1;
}

int usageError(const QString& message)
{
    printErr("fraction-drill: " + message.toStdString() + "\nПодробнее: fraction-drill --help");
    return 1;
}

// Each task's picture at 1x, as on screen, and at 2x (task01@2x.png), sharp enough to print.
int drawPictures(const fd::lesson::Lesson& lesson, const QString& folder)
{
    const QDir dir(folder);
    if (!QDir().mkpath(dir.path()))
        return usageError(QStringLiteral("не удаётся создать папку %1").arg(dir.path()));
    for (const fd::drill::Task& task : lesson.tasks) {
        for (const int scale : {1, 2}) {
            const QString png = dir.filePath(QStringLiteral("task%1%2.png")
                                                 .arg(task.number, 2, 10, QLatin1Char('0'))
                                                 .arg(scale == 1 ? QString() : QStringLiteral("@2x")));
            if (!fd::lesson::drawPage(task, scale).save(png, "PNG"))
                return usageError(QStringLiteral("не удаётся записать %1").arg(png));
            printOut(QDir::toNativeSeparators(png));
        }
    }
    return 0;
}

int start(int& argc, char** argv, const fd::app::CommandLine& request, bool offscreen)
{
    using Action = fd::app::CommandLine::Action;
    // Fontconfig's configuration and the lesson file are read while the
    // application object connects to the display.
    fd::app::Startup startup(request);
    QApplication& app = startup.makeApplication(argc, argv);
    fd::platform::fixWindowTextEncoding();
    describe(app);
    app.setDesktopFileName(QStringLiteral("io.github.fraction_drill")); // the menu entry it belongs to
    if (request.action == Action::Spoken)
        return fd::app::printSpokenLesson(request.file);

    const bool window = request.showsWindow() && !offscreen;
    if (request.action == Action::Edit) {
        if (offscreen)
            return usageError(QStringLiteral("редактору уроков нужен экран: не заданы DISPLAY и WAYLAND_DISPLAY"));
        // «Попробовать урок» shows the pupil's window: fitted to the screen as it is for a pupil.
        fd::app::fitFormTo(app.primaryScreen(), fd::app::LessonWindow::FormSize);
        fd::app::prepareApplication(app);
        return fd::editor::run(app, request.file);
    }
    if (window) {
        // On a screen smaller than the window the whole form is drawn smaller;
        // its first pictures are then decoded, at that size, while it is built.
        fd::app::fitFormTo(app.primaryScreen(), fd::app::LessonWindow::FormSize);
        startup.readPicturesAhead();
    }
    fd::app::prepareApplication(app);

    std::optional<fd::lesson::Lesson> lesson;
    bool pagesAhead = false;
    if (!request.file.isEmpty()) {
        fd::lesson::Read read = startup.takeLesson();
        if (window && read.lesson && !read.lesson->tasks.empty()) {
            // Setting the pages takes about as long as building the window: the
            // first page and then the check of every page are done meanwhile,
            // and the window shows only if every page fits.
            lesson = *read.lesson;
            startup.setPages(std::move(read), app.devicePixelRatio());
            pagesAhead = true;
        } else {
            fd::lesson::checkPages(read, fd::app::lessonFont(fd::app::Face::Unicode, 24));
            if (!read.lesson)
                return refuse(read.file, read.problems, window);
            lesson = std::move(read.lesson);
        }
        if (request.action == Action::Check) {
            printOut(QStringLiteral("%1: ошибок нет, заданий: %2").arg(request.file).arg(lesson->tasks.size()));
            return 0;
        }
        if (request.action == Action::Pictures)
            return drawPictures(*lesson, request.picturesDir);
    }
    if (offscreen) {
        printErr("fraction-drill: нет экрана, на котором показать окно (не заданы DISPLAY и WAYLAND_DISPLAY); "
                 "проверить урок без окна: fraction-drill --check ФАЙЛ");
        return 1;
    }

    using fd::app::LessonWindow, fd::app::TaskPictures;
    auto form = !lesson      ? std::make_unique<LessonWindow>()
                : pagesAhead ? std::make_unique<LessonWindow>(*lesson, TaskPictures::typeset(startup.firstPage()))
                             : std::make_unique<LessonWindow>(*lesson, TaskPictures::typeset());
    if (pagesAhead) {
        const fd::lesson::Read checked = startup.takeCheckedLesson();
        if (!checked.lesson) {
            form.reset(); // never shown
            return refuse(checked.file, checked.problems, true);
        }
    }
    form->show();
    fd::platform::closeOnTerminationSignals(*form);
    return app.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    fd::platform::attachTerminal();
    fd::platform::shareOneHeap(); // before any helper starts

    QCommandLineParser parser;
    addOptions(parser);
    const fd::app::CommandLine request = fd::app::parseCommandLine(parser, fd::platform::commandLine(argc, argv));
    if (!request.mistake.isEmpty())
        return usageError(request.mistake);
    using Action = fd::app::CommandLine::Action;
    // Printed here, not by the parser, so a Windows console shows the Russian right.
    if (request.action == Action::Help || request.action == Action::Version) {
        QCoreApplication app(argc, argv);
        describe(app);
        printOut(request.action == Action::Help ? parser.helpText().trimmed()
                                                : app.applicationName() + QLatin1Char(' ') + app.applicationVersion());
        return 0;
    }
    fd::lesson::setVerboseMessages(request.verbose); // before any file is read

    // Checking a file or drawing its pictures shows no window; with a lesson file
    // but no display (a terminal on a server, say), the file's problems are still
    // worth telling: read it offscreen, then say why no window comes.
    const bool offscreen = fd::platform::chooseWindowSystem(!request.needsScreen(), !request.file.isEmpty());
    try {
        return start(argc, argv, request, offscreen);
    } catch (const std::exception& e) {
        // Every start-up job has been waited for by now.
        printErr(std::string("fraction-drill: сбой при запуске: ") + e.what());
        return 1;
    }
}
