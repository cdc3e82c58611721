#pragma once
// Everything the program does ahead at start-up, while the application object
// connects to the display and the window is built: reading fontconfig's
// configuration, reading the lesson file, decoding the first pictures, and
// setting the lesson's pages. Each job is a future that returns its value;
// whoever needs the value takes it, and an exception in a job comes out there.
// The destructor waits for every job still running, so leaving main() by any
// path, an exception included, never leaves a helper thread behind, nor one
// drawing with fonts whose application object is gone.

#include "lesson.h"
#include "picture_box.h"

#include <QApplication>
#include <QString>

#include <future>
#include <optional>
#include <string>
#include <vector>

namespace fd::app {

class Startup {
public:
    // Begins reading fontconfig's configuration (a third of the start-up on
    // Linux; it needs no display), and the lesson file if one is named and
    // readLesson asks for it read as the drill reads it.
    Startup(const QString& file, bool readLesson);
    ~Startup();
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    // The application object, made here so that it outlives every job that
    // needs it; returned once fontconfig's configuration is read, ready for
    // Qt's first font. argc and argv as main() has them.
    QApplication& makeApplication(int& argc, char** argv);

    // Once the application object and its screens exist, where a window will
    // show: its first pictures are decoded meanwhile (for the built-in lesson
    // task 1's page too), at the size the window will show them.
    void readPicturesAhead();

    // The lesson file read; only where one is named.
    lesson::Read takeLesson();

    // A read lesson's pages set meanwhile: the first page for the window at
    // the screen's ratio, then every page checked (fonts built on the helper).
    void setPages(lesson::Read read, qreal ratio);
    // The first page, waited for where first wanted; only after setPages.
    std::shared_future<TaskPictures::FirstPage> firstPage() const { return firstPage_; }
    // The read with every page's problems added, the topic's too; waits for
    // the check. On the thread that shows the window.
    lesson::Read takeCheckedLesson();

private:
    std::optional<QApplication> app_; // first made, last gone
    bool builtinLesson_;
    std::future<void> fonts_;
    std::future<lesson::Read> lesson_;
    std::optional<PicturesReadAhead> pictures_;
    std::shared_future<TaskPictures::FirstPage> firstPage_;
    struct PagesChecked {
        lesson::Read read;
        std::vector<lesson::Problem> pages; // not yet added to read
    };
    std::future<PagesChecked> checked_;
};

} // namespace fd::app
