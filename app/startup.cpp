/*
 * Turns the command line into a request and runs the slow start-up work on helper threads. The
 * constructor starts the font configuration and, where wanted, the lesson file; makeApplication
 * then waits for the fonts. A lesson taken with takeLesson is handed back through setPages, which
 * starts two chained jobs, the first page and then the check of the whole lesson. Results travel
 * through futures, so the single-use ones may be taken once.
 */
#include "startup.h"

#include "fonts.h"
#include "lesson_window.h"
#include "look.h"
#include "pages.h"
#include "screen_fit.h"

#include <QCommandLineParser>

#include <filesystem>
#include <utility>

namespace fd::app {
namespace {

std::filesystem::path pathOf(const QString& file)
{
    const QByteArray utf8 = file.toUtf8();
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// Each job on a thread of its own, begun now.
template <class Job>
auto begin(Job job)
{
    // The async policy starts the job at once; the default one could put it off until somebody
    // asks for the result.
    return std::async(std::launch::async, std::move(job));
}

} // namespace

CommandLine parseCommandLine(QCommandLineParser& parser, const QStringList& arguments)
{
    CommandLine request;
    // Qt's own options (-platform, -style, …) are single-dash words; the
    // application object takes them from argv later.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Unlike process, parse neither prints nor quits: a failure comes back to the caller as text.
    if (!parser.parse(arguments)) {
        request.mistake = parser.errorText();
        return request;
    }
    // Help and version are settled before the checks below, so --help together with --check and no
    // file is not a mistake.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        request.action = CommandLine::Action::Help;
        return request;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        request.action = CommandLine::Action::Version;
        return request;
    }
    const QStringList files = parser.positionalArguments();
    const bool checking = parser.isSet(QStringLiteral("check"));
    const bool drawing = parser.isSet(QStringLiteral("pictures"));
    const bool speaking = parser.isSet(QStringLiteral("spoken"));
    const bool editing = parser.isSet(QStringLiteral("edit"));
    request.verbose = parser.isSet(QStringLiteral("verbose"));
    // The first mistake found is the one reported. With --check and --edit the sum is 2, so the
    // clash is named even when the file is missing too. --spoken and --edit may go without a file.
    if (files.size() > 1)
        request.mistake = QStringLiteral("урок открывается из одного файла, а названо %1").arg(files.size());
    else if (int(checking) + int(drawing) + int(speaking) + int(editing) > 1)
        request.mistake = QStringLiteral("--check, --pictures, --spoken и --edit вместе не бывают");
    else if ((checking || drawing) && files.isEmpty())
        request.mistake = QStringLiteral("не назван файл урока");
    // The action is still Window here, so a caller must look at mistake before action.
    if (!request.mistake.isEmpty())
        return request;
    using Action = CommandLine::Action;
    // At most one of the four is set by now, so the order of the tests does not matter.
    request.action = checking   ? Action::Check
                     : drawing  ? Action::Pictures
                     : speaking ? Action::Spoken
                     : editing  ? Action::Edit
                                : Action::Window;
    request.file = files.value(0);
    if (drawing)
        request.picturesDir = parser.value(QStringLiteral("pictures"));
    return request;
}

Startup::Startup(const CommandLine& request) : builtinLesson_(request.file.isEmpty())
{
    fonts_ = begin(platform::readFontConfiguration);
    // For Spoken and Edit no job is begun even when a file is named, so takeLesson must not be
    // called for them. The job holds its own copies of path and name and does not depend on
    // request staying alive.
    if (!request.file.isEmpty() && request.readsLesson())
        lesson_ = begin([path = pathOf(request.file), name = request.file.toStdString()] {
            return lesson::readFile(path, name);
        });
}

Startup::~Startup()
{
    // A future that was not begun, or whose value was taken, is not valid and must not be waited
    // on. Waiting, unlike get, does not rethrow a job's exception, so none escapes the destructor
    // here.
    if (fonts_.valid())
        fonts_.wait();
    if (lesson_.valid())
        lesson_.wait();
    if (checked_.valid())
        checked_.wait();
    if (firstPage_.valid())
        firstPage_.wait();
    pictures_.reset(); // waits for its own job
}

QApplication& Startup::makeApplication(int& argc, char** argv)
{
    app_.emplace(argc, argv);
    // An exception from reading the configuration comes out here. The value can be taken once, so
    // this method is for a single call.
    fonts_.get();
    return *app_;
}

void Startup::readPicturesAhead() { pictures_.emplace(builtinLesson_); }

lesson::Read Startup::takeLesson() { return lesson_.get(); }

void Startup::setPages(lesson::Read read, qreal ratio)
{
    // A page that does not fit is not drawn: that would warn of a crowded page.
    firstPage_ = begin([task = firstShownTask(*read.lesson), ratio] {
                     TaskPictures::FirstPage page;
                     page.words = TaskPictures::wordsOf(task);
                     page.fits = lesson::pageFits(task);
                     if (page.fits) {
                         page.height = lesson::pageHeight(task);
                         page.picture = drawFormPage(task, ratio, page.height);
                     }
                     return page;
                 }).share();
    // Each page is set once: after the first one, the check finds it set.
    checked_ = begin([read = std::move(read), first = firstPage_]() mutable {
        // Waiting does not rethrow, so a failure in the first page reaches whoever takes that page
        // and does not stop the check.
        first.wait();
        lesson::checkPages(read, lessonFont(Face::Unicode, 24));
        // A captured variable is not moved on return by itself; without the move the whole read
        // would be copied.
        return std::move(read);
    });
}

lesson::Read Startup::takeCheckedLesson() { return checked_.get(); }

} // namespace fd::app
