#include "jobs.h"

#include "console.h"
#include "folder_access.h"
#include "form_page.h"
#include "lesson_window.h"
#include "lesson_writer.h"
#include "look.h"
#include "pages.h"
#include "process.h"
#include "pupil_dialog.h"
#include "pupil_rounds.h"
#include "screen_fit.h"
#include "startup.h"
#include "termination.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QSysInfo>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fd::program {
namespace {

void printErr(const std::string& line) { platform::printErr(line + '\n'); }
void printOut(const QString& line) { platform::printOut((line + QLatin1Char('\n')).toStdString()); }

// The problems on standard error, and, where no terminal shows it (started
// from a desktop), in a message box too.
int refuse(const std::string& file, const std::vector<lesson::Problem>& problems, bool window)
{
    QStringList lines;
    for (const lesson::Problem& p : problems) {
        printErr(p.text());
        // The box names the file once; each line then says where in it, in words.
        lines << QString::fromStdString(p.placedMessage());
    }
    if (window && !platform::hasTerminal()) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("ОБЫКНОВЕННЫЕ ДРОБИ"),
                        QStringLiteral("Урок из файла «%1» открыть не удалось. Исправьте его и откройте снова.")
                            .arg(QDir::toNativeSeparators(QString::fromStdString(file))));
        box.setInformativeText(lines.join(QLatin1Char('\n')));
        box.exec();
    }
    return 1;
}

// Each task's picture at 1x, as on screen, and at 2x (task01@2x.png), sharp enough to print.
int drawPictures(const lesson::Lesson& lesson, const QString& folder)
{
    const QDir dir(folder);
    if (!QDir().mkpath(dir.path()))
        return usageError(QStringLiteral("не удаётся создать папку %1").arg(dir.path()));
    for (const drill::Task& task : app::tasksOfStart(lesson, 0)) {
        for (const int scale : {1, 2}) {
            const QString png = dir.filePath(QStringLiteral("task%1%2.png")
                                                 .arg(task.number, 2, 10, QLatin1Char('0'))
                                                 .arg(scale == 1 ? QString() : QStringLiteral("@2x")));
            if (!lesson::drawPage(task, scale, app::FormPage).save(png, "PNG"))
                return usageError(QStringLiteral("не удаётся записать %1").arg(png));
            printOut(QDir::toNativeSeparators(png));
        }
    }
    return 0;
}

// The lesson with each generated block written out as the tasks it draws, in
// the editor's layout: a variant to print, or to change by hand. The written
// tasks keep what the teacher wrote in them as the editor keeps it.
int printExpanded(const lesson::Lesson& lesson, const std::vector<lesson::Read::OwnReading>& ownReadings)
{
    const editor::LessonDraft plain = editor::expandedDraftOf(lesson, ownReadings, app::tasksOfStart(lesson, 0));
    const std::string header = lesson.blocks.empty()
                                   ? std::string()
                                   : "# Задания блоков [[generate]] выписаны с --seed " +
                                         std::to_string(app::runSeed()) + ": с тем же числом --expand выпишет те же.\n";
    platform::printOut(editor::writeLesson(plain, header));
    return 0;
}

// The results folder as this computer sees it, told as a warning, never an
// error: it may be a share that only the pupils' computers reach. Where the
// lesson names it, the warning points at its key.
void warnOfResultsFolder(const CommandLine& request, const lesson::Read& read, const lesson::Lesson& lesson)
{
    const QString folder = app::resultsFolderOf(request.value("results-folder"), request.file, lesson.resultsFolder);
    if (folder.isEmpty())
        return;
    const QString shown = QDir::toNativeSeparators(folder);
    QString warning;
    switch (platform::folderAccess(folder)) {
    case platform::FolderAccess::Writable: return;
    case platform::FolderAccess::Missing:
        warning = QStringLiteral("папки результатов «%1» с этого компьютера не видно; создайте её до урока, "
                                 "иначе раунды учеников останутся на их компьютерах")
                      .arg(shown);
        break;
    case platform::FolderAccess::NotAFolder:
        warning = QStringLiteral("на месте папки результатов «%1» — файл, а не папка; назовите папку, "
                                 "иначе раунды учеников останутся на их компьютерах")
                      .arg(shown);
        break;
    case platform::FolderAccess::ReadOnly:
        warning = QStringLiteral("в папку результатов «%1» с этого компьютера записать нельзя; разрешите "
                                 "ученикам запись в неё до урока, иначе раунды останутся на их компьютерах")
                      .arg(shown);
        break;
    }
    const std::string where = !request.value("results-folder").isEmpty()
                                  ? std::string("fraction-drill")
                                  : read.file + ':' + std::to_string(read.resultsFolder.line) + ':' +
                                        std::to_string(read.resultsFolder.column);
    printErr(where + ": предупреждение: " + warning.toStdString());
}

} // namespace

int usageError(const QString& message)
{
    printErr("fraction-drill: " + message.toStdString() + "\nПодробнее: fraction-drill --help");
    return 1;
}

int lessonJob(QApplication& app, app::Startup& startup, const CommandLine& request, bool offscreen)
{
    const bool window = request.job == Job::Window && !offscreen;
    if (window) {
        // On a screen smaller than the window the whole form is drawn smaller;
        // its first pictures are then decoded, at that size, while it is built.
        app::fitFormTo(app.primaryScreen(), app::LessonWindow::FormSize);
        startup.readPicturesAhead();
    }

    std::optional<lesson::Read> read;
    std::optional<lesson::Lesson> lesson;
    bool pagesAhead = false;
    if (!request.file.isEmpty()) {
        read = startup.takeLesson();
        if (window && read->lesson && read->lesson->taskCount() > 0) {
            // Setting the pages takes about as long as building the window: the
            // first page and then the check of every page are done meanwhile,
            // begun before the application's look is set up (the pages have
            // fonts of their own), and the window shows only if every page fits.
            lesson = *read->lesson;
            startup.setPages(std::move(*read), app.devicePixelRatio());
            pagesAhead = true;
        }
    }
    app::prepareApplication(app);

    if (read && !pagesAhead) {
        lesson::checkPages(*read, app::lessonFont(app::Face::Unicode, 24), app::FormPage);
        if (!read->lesson)
            return refuse(read->file, read->problems, window);
        lesson = std::move(read->lesson);
    }
    if (read) {
        if (request.job == Job::Check) {
            warnOfResultsFolder(request, *read, *lesson);
            printOut(QStringLiteral("%1: ошибок нет, заданий: %2").arg(request.file).arg(lesson->taskCount()));
            return 0;
        }
        if (request.job == Job::Pictures)
            return drawPictures(*lesson, request.value("pictures"));
        if (request.job == Job::Expand)
            return printExpanded(*lesson, read->ownReadings);
    }
    if (offscreen) {
        printErr("fraction-drill: нет экрана, на котором показать окно (не заданы DISPLAY и WAYLAND_DISPLAY); "
                 "проверить урок без окна: fraction-drill --check ФАЙЛ");
        return 1;
    }

    using app::LessonWindow, app::TaskPictures;
    auto form = !lesson      ? std::make_unique<LessonWindow>()
                : pagesAhead ? std::make_unique<LessonWindow>(*lesson, TaskPictures::typeset(startup.firstPage()))
                             : std::make_unique<LessonWindow>(*lesson, TaskPictures::typeset());
    if (pagesAhead) {
        const lesson::Read checked = startup.takeCheckedLesson();
        if (!checked.lesson) {
            form.reset(); // never shown
            return refuse(checked.file, checked.problems, true);
        }
    }
    // Where the rounds are written for the teacher, the pupil says who is working first.
    std::unique_ptr<app::PupilRounds> rounds;
    if (request.has("results-folder") && request.value("results-folder").trimmed().isEmpty())
        return usageError(QStringLiteral("после --results-folder не названа папка для результатов"));
    const QString folder = app::resultsFolderOf(request.value("results-folder"), request.file,
                                                lesson ? lesson->resultsFolder : std::string());
    if (!folder.isEmpty()) {
        rounds = std::make_unique<app::PupilRounds>(folder);
        QString pupil, schoolClass;
        app::translateQtWords(); // the name fields' menus
        if (!app::PupilDialog::ask(pupil, schoolClass))
            return 0;
        const lesson::Lesson& shown = lesson ? *lesson : lesson::builtin();
        form->setPupil(pupil, schoolClass);
        rounds->attach(*form, round::Who{app.applicationVersion().toStdString(), shown.topic,
                                         app::lessonIdOfFile(request.file), shown.taskCount(), pupil.toStdString(),
                                         schoolClass.toStdString(), QSysInfo::machineHostName().toStdString()});
    }
    form->show();
    platform::closeOnTerminationSignals(*form);
    return app.exec();
}

} // namespace fd::program
