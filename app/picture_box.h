#pragma once
// The built-in pictures on screen: loading them from the resource, and the
// widget that shows one.

#include "task.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>
#include <future>
#include <string_view>
#include <map>
#include <optional>
#include <vector>

namespace fd::app {

// The picture at a resource path, or a null image after one line on standard
// error naming it (a missing image plugin, say): the lesson goes on without it.
// When some screen has a device pixel ratio above 1 it is the picture's @2x
// drawing (fd::assets::hiDpiPath) instead, with device pixel ratio 2, so the
// same logical size; if only that one cannot be read, the 1x picture, and a
// line on standard error the first time. At ratio 1 no @2x file is touched.
// A picture whose every pixel is grey (the task pages) comes as
// Format_Grayscale8: the same pixels in a quarter of the memory.
QImage loadPicture(std::string_view resource);

// A picture read from a file, or why there is none.
struct PictureRead {
    QImage picture;
    QString why;
};

// The pictures a start shows first (for the built-in lesson task 1's page,
// then the owl and the stopwatch's 0), decoded by one job while the window
// is built; loadPicture takes them from here while it lives. Made on the GUI
// thread once the application object exists; at most one at a time.
class PicturesReadAhead {
public:
    explicit PicturesReadAhead(bool builtinLesson);
    ~PicturesReadAhead();
    PicturesReadAhead(const PicturesReadAhead&) = delete;
    PicturesReadAhead& operator=(const PicturesReadAhead&) = delete;

    // The one at `path`, if it was read ahead and is not taken yet.
    std::optional<PictureRead> take(const QString& path);

private:
    std::vector<QString> paths_;
    std::future<std::map<QString, PictureRead>> job_;
    std::map<QString, PictureRead> done_;
};

// Where a lesson's task pictures come from.
struct TaskPictures {
    std::function<QImage(const drill::Task&)> picture; // null where it cannot be had
    std::function<QSize(const drill::Task&)> size;     // its logical size, also of its stand-in

    // The built-in lesson's pre-drawn pages (fd::assets::TaskPages), task n on page n.
    static TaskPictures builtin();
    // Set from the task's words when it comes on show, at the screen's device
    // pixel ratio, FormPage.width wide: a teacher's lesson.
    static TaskPictures typeset();
    // The same, with the first page set elsewhere (a thread of its own) and
    // waited for when first wanted; a page that does not fit comes without
    // its picture, never drawn.
    struct FirstPage {
        std::vector<std::string> words; // wordsOf its task
        bool fits = false;
        int height = 0;
        QImage picture;
    };
    static TaskPictures typeset(std::shared_future<FirstPage> first);
    // What a page is drawn from: the question, then the options in their order.
    static std::vector<std::string> wordsOf(const drill::Task& task);
};

// Shows a picture and, with auto-size, takes its logical size (the pixel size
// over its device pixel ratio). Pixels with alpha 0 let the parent show
// through. Without a picture it shows its placeholder text in a red-lined box
// of the placeholder size, never nothing.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent);

    // Shows its own copy of the picture (copies of one QImage share pixels);
    // the same picture again repaints nothing.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    void setPlaceholder(const QString& text, QSize size);
    const QString& placeholder() const { return placeholder_; }
    // Shown at `scale` of its logical size, its picture smoothly scaled.
    void scaleTo(qreal scale);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QSize shownSize() const;

    QImage picture_;
    QString placeholder_;
    QSize placeholderSize_;
    qreal scale_ = 1.0;
};

} // namespace fd::app
