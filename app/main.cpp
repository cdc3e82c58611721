// Program entry: the lesson window is the main window; closing it ends the program.
//
//   fraction-drill                      the built-in lesson
//   fraction-drill FILE                 a teacher's lesson
//   fraction-drill --check FILE         only check the file
//   fraction-drill --pictures DIR FILE  each task's picture as a PNG
//   fraction-drill --spoken [FILE]      what a screen reader hears of each task
//   fraction-drill --edit [FILE]        the lesson editor
//   --verbose                           syntax errors in FILE with the parser's own words too
#include "console.h"
#include "editor_window.h"
#include "fonts.h"
#include "lesson_window.h"
#include "look.h"
#include "pages.h"
#include "picture_box.h"
#include "process.h"
#include "spoken_lesson.h"
#include "termination.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QMessageBox>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

// What the command line asks for, read before Qt starts: checking a file or
// drawing its pictures needs fonts but no screen.
bool wantsNoWindow(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
        for (const char* a : {"--check", "--spoken", "--pictures", "-h", "--help", "-v", "--version", "--help-all"})
            if (std::strcmp(argv[i], a) == 0 || std::strncmp(argv[i], "--pictures=", 11) == 0)
                return true;
    return false;
}

std::filesystem::path pathOf(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// The file named as the only argument, as a desktop opens a lesson, spelt as
// the parsed arguments will spell it (argv may not be UTF-8: then only a plain
// ASCII name is sure to be); else empty. Reading it ahead counts only if the
// parsed command line names the same file.
std::string loneFileArgument(int argc, char* argv[])
{
    if (argc != 2 || argv[1][0] == '-')
        return {};
    const std::string_view arg(argv[1]);
    const bool ascii = std::all_of(arg.begin(), arg.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return fd::platform::argumentsAreUtf8() || ascii ? std::string(arg) : std::string();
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

} // namespace

int main(int argc, char* argv[])
{
    fd::platform::attachTerminal();
    fd::platform::shareOneHeap();
    // Checking a file or drawing its pictures shows no window; with a lesson file
    // but no display (a terminal on a server, say), the file's problems are still
    // worth telling: read it offscreen, then say why no window comes.
    const bool offscreen = fd::platform::chooseWindowSystem(wantsNoWindow(argc, argv), argc > 1);
    fd::platform::FontConfigLoad fontConfig; // while the application object connects to the display
    // A lesson named alone, as a desktop opens one, is read meanwhile too.
    const std::string readAheadName = loneFileArgument(argc, argv);
    std::future<fd::lesson::Read> readAhead;
    if (!readAheadName.empty())
        readAhead =
            std::async(std::launch::async, [name = readAheadName] { return fd::lesson::readFile(pathOf(name), name); });
    QApplication app(argc, argv);
    fontConfig.wait();
    fd::platform::fixWindowTextEncoding();
    app.setApplicationName(QStringLiteral("fraction-drill"));
    app.setApplicationVersion(QStringLiteral(FD_VERSION));
    app.setDesktopFileName(QStringLiteral("io.github.fraction_drill")); // the menu entry it belongs to

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Обыкновенные дроби: задания к уроку в одном окне, с кнопками ответа, счётчиками и "
                       "секундомером.\nБез файла открывается встроенный урок о правильных и неправильных дробях; "
                       "с файлом — урок учителя (формат: docs/lessons.md)."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption check(QStringLiteral("check"),
                                   QStringLiteral("Только проверить ФАЙЛ: напечатать все ошибки с их строкой и "
                                                  "столбцом; код выхода 0, если ошибок нет, иначе 1."));
    const QCommandLineOption pictures(QStringLiteral("pictures"),
                                      QStringLiteral("Записать рисунок каждого задания из ФАЙЛА в ПАПКУ "
                                                     "(task01.png, task02.png, …, и вдвое крупнее для "
                                                     "печати: task01@2x.png, …) и выйти."),
                                      QStringLiteral("ПАПКА"));
    const QCommandLineOption edit(QStringLiteral("edit"),
                                  QStringLiteral("Открыть ФАЙЛ в редакторе уроков (без файла или если его ещё нет — "
                                                 "новый урок)."));
    const QCommandLineOption verbose(QStringLiteral("verbose"),
                                     QStringLiteral("К каждой ошибке записи в ФАЙЛЕ добавить и слова разборщика "
                                                    "TOML (по-английски)."));
    const QCommandLineOption spoken(QStringLiteral("spoken"),
                                    QStringLiteral("Напечатать, что услышит ученик с программой экранного доступа, "
                                                   "когда на экране появится каждое задание ФАЙЛА (без файла — "
                                                   "встроенного урока), и выйти; ошибки в файле — как у --check."));
    parser.addOption(check);
    parser.addOption(pictures);
    parser.addOption(spoken);
    parser.addOption(verbose);
    parser.addOption(edit);
    parser.addPositionalArgument(QStringLiteral("ФАЙЛ"), QStringLiteral("урок учителя, файл .toml"),
                                 QStringLiteral("[ФАЙЛ]"));
    if (!parser.parse(app.arguments()))
        return usageError(parser.errorText());
    // Printed here, not by the parser, so a Windows console shows the Russian right.
    if (parser.isSet(QStringLiteral("help"))) {
        fd::platform::printOut(parser.helpText().toStdString());
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        printOut(app.applicationName() + QLatin1Char(' ') + app.applicationVersion());
        return 0;
    }

    fd::lesson::setVerboseMessages(parser.isSet(verbose));

    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return usageError(QStringLiteral("урок открывается из одного файла, а названо %1").arg(files.size()));
    if (parser.isSet(spoken))
        return fd::app::printSpokenLesson(files.value(0));
    const bool checking = parser.isSet(check), drawing = parser.isSet(pictures);
    if (checking && drawing)
        return usageError(QStringLiteral("--check и --pictures вместе не бывают"));
    if ((checking || drawing) && files.isEmpty())
        return usageError(QStringLiteral("не назван файл урока"));
    if (parser.isSet(edit) && (checking || drawing || offscreen))
        return usageError(checking || drawing ? QStringLiteral("--edit не сочетается с --check и --pictures")
                                              : QStringLiteral("редактору уроков нужен экран: не заданы DISPLAY и WAYLAND_DISPLAY"));
    if (parser.isSet(edit))
        return fd::editor::run(app, files.value(0));

    // Where a window will show, its first pictures are decoded meanwhile.
    std::optional<fd::app::PicturesReadAhead> picturesAhead;
    if (!checking && !drawing && !offscreen && fd::platform::readsPicturesAhead())
        picturesAhead.emplace(files.isEmpty());
    fd::app::prepareApplication(app);

    std::optional<fd::lesson::Lesson> lesson;
    fd::lesson::Read read;
    std::promise<fd::app::TaskPictures::FirstPage> firstPage;
    std::unique_ptr<QThread> pageCheck;
    if (!files.isEmpty()) {
        const std::string name = files.front().toStdString();
        read = readAhead.valid() && name == readAheadName ? readAhead.get() : fd::lesson::readFile(pathOf(name), name);
        const QFont topicFont = fd::app::lessonFont(fd::app::Face::Unicode, 24);
        const bool window = !checking && !drawing && !offscreen;
        if (window && read.lesson && !read.lesson->tasks.empty()) {
            // Setting the pages loads the typesetter's fonts and takes about as
            // long as building the window, so a thread of its own sets the first
            // page for the window and then checks that every page fits, while
            // the window is built; the window shows only if every page fits.
            lesson = *read.lesson;
            pageCheck.reset(QThread::create(
                [&read, &firstPage, topicFont, task = fd::app::firstShownTask(*lesson), ratio = app.devicePixelRatio()] {
                    fd::app::TaskPictures::FirstPage page;
                    page.words = fd::app::TaskPictures::wordsOf(task);
                    // A page that does not fit is not drawn: that would warn of a crowded page.
                    // Each page is set once: the check below finds page 1 already set.
                    page.fits = fd::lesson::pageFits(task);
                    if (page.fits) {
                        page.height = fd::lesson::pageHeight(task);
                        page.picture = fd::lesson::drawPage(task, ratio, page.height);
                    }
                    firstPage.set_value(std::move(page));
                    fd::lesson::checkPages(read, topicFont);
                }));
            pageCheck->start();
        } else {
            fd::lesson::checkPages(read, topicFont);
            if (!read.lesson)
                return refuse(name, read.problems, window);
            lesson = std::move(read.lesson);
        }
        if (checking) {
            printOut(QStringLiteral("%1: ошибок нет, заданий: %2").arg(files.front()).arg(lesson->tasks.size()));
            return 0;
        }
        if (drawing) {
            const QDir dir(parser.value(pictures));
            if (!QDir().mkpath(dir.path()))
                return usageError(QStringLiteral("не удаётся создать папку %1").arg(dir.path()));
            // Each at 1x, as on screen, and at 2x (task01@2x.png), sharp enough to print.
            for (const fd::drill::Task& task : lesson->tasks) {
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
    }

    if (offscreen) {
        printErr("fraction-drill: нет экрана, на котором показать окно (не заданы DISPLAY и "
                 "WAYLAND_DISPLAY); проверить урок без окна: fraction-drill --check ФАЙЛ");
        return 1;
    }
    auto window = lesson ? std::make_unique<fd::app::LessonWindow>(
                               *lesson, pageCheck ? fd::app::TaskPictures::typeset(firstPage.get_future().share())
                                                  : fd::app::TaskPictures::typeset())
                         : std::make_unique<fd::app::LessonWindow>();
    if (pageCheck) {
        pageCheck->wait();
        if (!read.lesson) {
            window.reset(); // never shown
            return refuse(read.file, read.problems, true);
        }
    }
    window->show();
    fd::platform::closeOnTerminationSignals(*window);
    return app.exec();
}
