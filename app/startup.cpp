#include "startup.h"

#include "fonts.h"
#include "form_page.h"
#include "lesson_window.h"
#include "look.h"
#include "pages.h"
#include "screen_fit.h"

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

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

Startup::Startup(const QString& file, bool readLesson) : builtinLesson_(file.isEmpty())
{
    fonts_ = begin(platform::readFontConfiguration);
    if (!file.isEmpty() && readLesson)
        lesson_ = begin([path = pathOf(file), name = file.toStdString()] { return lesson::readFile(path, name); });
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
    // One thread sets the first page and then checks them all: Qt's font
    // engines are the thread's own, so a second thread would load the
    // typesetter's five faces again (about a third of the check) and hold
    // more memory for them. Each page is set once: the check finds the first
    // one set.
    auto first = std::make_shared<std::promise<TaskPictures::FirstPage>>();
    firstPage_ = first->get_future().share();
    checked_ = begin([read = std::move(read), ratio, first]() mutable {
        try {
            // A page that does not fit is not drawn: that would warn of a crowded page.
            const drill::Task task = firstShownTask(*read.lesson);
            TaskPictures::FirstPage page;
            page.words = TaskPictures::wordsOf(task);
            page.fits = lesson::pageFits(task, FormPage);
            if (page.fits) {
                page.height = lesson::pageHeight(task, FormPage);
                page.picture = drawFormPage(task, ratio, page.height);
            }
            first->set_value(std::move(page));
        } catch (...) {
            first->set_exception(std::current_exception());
            throw;
        }
        // The topic is measured by takeCheckedLesson, on the window's thread:
        // its font is one the window has loaded already, and loading it here
        // too would hold the font database's lock while the window waits.
        std::vector<lesson::Problem> found = lesson::taskPageProblems(read, FormPage);
        return PagesChecked{std::move(read), std::move(found)};
    });
}

lesson::Read Startup::takeCheckedLesson()
{
    PagesChecked checked = checked_.get();
    std::vector<lesson::Problem> found = lesson::topicProblems(checked.read, lessonFont(Face::Unicode, 24), FormPage);
    found.insert(found.end(), checked.pages.begin(), checked.pages.end());
    lesson::addPageProblems(checked.read, found);
    return std::move(checked.read);
}

} // namespace fd::app
