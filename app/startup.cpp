#include "startup.h"

#include "fonts.h"
#include "form_page.h"
#include "lesson_window.h"
#include "look.h"
#include "pages.h"
#include "screen_fit.h"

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
                     page.fits = lesson::pageFits(task, FormPage);
                     if (page.fits) {
                         page.height = lesson::pageHeight(task, FormPage);
                         page.picture = drawFormPage(task, ratio, page.height);
                     }
                     return page;
                 }).share();
    // Each page is set once: after the first one, the check finds it set.
    checked_ = begin([read = std::move(read), first = firstPage_]() mutable {
        first.wait();
        lesson::checkPages(read, lessonFont(Face::Unicode, 24), FormPage);
        return std::move(read);
    });
}

lesson::Read Startup::takeCheckedLesson() { return checked_.get(); }

} // namespace fd::app
