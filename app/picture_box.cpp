#include "picture_box.h"

#include "pages.h"
#include "pictures.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QSet>

#include <cstdio>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fd::app {
namespace {

QString fromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The picture in the file, or a null image and why there is none.
QImage readPicture(const QString& path, QString& why)
{
    QImageReader reader(path);
    QImage picture = reader.read();
    // The same pixels, one byte each instead of four: the task pages are grey
    // (black type on white), and a page is the largest thing the window holds.
    if (picture.format() == QImage::Format_RGB32 && picture.allGray())
        picture.convertTo(QImage::Format_Grayscale8);
    if (picture.isNull())
        why = reader.errorString() + QLatin1String(reader.error() == QImageReader::UnsupportedFormatError
                                                       ? " (is Qt's image plugin for it installed?)"
                                                       : "");
    return picture;
}

struct Read {
    QImage picture;
    QString why;
};

// Pictures being read ahead, by path; only the GUI thread looks them up.
std::map<QString, std::future<Read>>& readingAhead()
{
    static std::map<QString, std::future<Read>> reading;
    return reading;
}

// The picture read ahead if it was, else read now.
QImage takePicture(const QString& path, QString& why)
{
    auto& reading = readingAhead();
    const auto it = reading.find(path);
    if (it == reading.end())
        return readPicture(path, why);
    Read read = it->second.get();
    reading.erase(it);
    why = read.why;
    return read.picture;
}

// The @2x fallback is news once per picture, not every time a task comes round again.
// Pictures are loaded on the GUI thread only.
bool firstFallbackOf(const QString& path)
{
    static QSet<QString> told;
    if (told.contains(path))
        return false;
    told.insert(path);
    return true;
}

} // namespace

QImage loadPicture(std::string_view resource)
{
    QString hiDpi, hiDpiFailure;
    // The highest ratio of any screen: the picture is then sharp wherever the window goes.
    if (qGuiApp && qGuiApp->devicePixelRatio() > 1.0) {
        hiDpi = QString::fromStdString(assets::hiDpiPath(resource));
        QImage picture = takePicture(hiDpi, hiDpiFailure);
        if (!picture.isNull()) {
            // Qt's reader sets this from the name already, unless
            // QT_HIGHDPI_DISABLE_2X_IMAGE_LOADING is set; the logical size must not double either way.
            picture.setDevicePixelRatio(assets::HiDpiScale);
            return picture;
        }
    }
    const QString path = fromUtf8(resource);
    QString failure;
    const QImage picture = takePicture(path, failure);
    if (picture.isNull())
        std::fprintf(stderr, "fraction-drill: built-in picture %s cannot be shown: %s\n", qPrintable(path),
                     qPrintable(failure));
    else if (!hiDpi.isEmpty() && firstFallbackOf(hiDpi)) // tried, and it failed
        std::fprintf(stderr, "fraction-drill: built-in picture %s cannot be shown: %s; showing %s instead\n",
                     qPrintable(hiDpi), qPrintable(hiDpiFailure), qPrintable(path));
    return picture;
}

PicturesReadAhead::PicturesReadAhead(bool builtinLesson)
{
    std::vector<std::string_view> first;
    if (builtinLesson)
        first.push_back(assets::TaskPages[0].path);
    first.push_back(assets::OwlPicture);
    first.push_back(assets::DigitPictures[0]);
    // The file loadPicture tries first: at a ratio above 1 the @2x one.
    const bool hiDpi = qGuiApp && qGuiApp->devicePixelRatio() > 1.0;
    std::vector<std::pair<QString, std::promise<Read>>> reads;
    for (const std::string_view resource : first) {
        const QString path = hiDpi ? QString::fromStdString(assets::hiDpiPath(resource)) : fromUtf8(resource);
        std::promise<Read> read;
        readingAhead().emplace(path, read.get_future());
        reads.emplace_back(path, std::move(read));
    }
    // One thread, in turn: together they take well under a millisecond, and
    // each thread more keeps its stack resident.
    reader_ = std::thread([reads = std::move(reads)]() mutable {
        for (auto& [path, promise] : reads) {
            Read read;
            read.picture = readPicture(path, read.why);
            promise.set_value(std::move(read));
        }
    });
}

PicturesReadAhead::~PicturesReadAhead()
{
    readingAhead().clear();
    reader_.join();
}

namespace {

const assets::TaskPage* builtinPage(const drill::Task& task)
{
    const std::size_t i = static_cast<std::size_t>(task.number - 1);
    return task.number >= 1 && i < assets::TaskPages.size() ? &assets::TaskPages[i] : nullptr;
}

} // namespace

TaskPictures TaskPictures::builtin()
{
    return {[](const drill::Task& task) {
                const assets::TaskPage* page = builtinPage(task);
                return page ? loadPicture(page->path) : QImage();
            },
            [](const drill::Task& task) {
                const assets::TaskPage* page = builtinPage(task);
                return QSize(drill::PictureWidth, page ? page->height : drill::MaxPictureHeight);
            }};
}

std::vector<std::string> TaskPictures::wordsOf(const drill::Task& task)
{
    std::vector<std::string> words{task.question};
    words.insert(words.end(), task.options.begin(), task.options.end());
    return words;
}

TaskPictures TaskPictures::typeset() { return typeset({}); }

TaskPictures TaskPictures::typeset(std::shared_future<FirstPage> first)
{
    // Each page's height is set once, for its stand-in and its picture alike.
    // Pages are known by their words, not their number: a lesson that shuffles
    // shows other words under the same number at each repeat.
    auto heights = std::make_shared<std::map<std::vector<std::string>, int>>();
    auto isFirst = [first](const drill::Task& task) { return first.valid() && first.get().words == wordsOf(task); };
    auto height = [heights, first, isFirst](const drill::Task& task) {
        auto [it, added] = heights->try_emplace(wordsOf(task), 0);
        if (added)
            it->second = !isFirst(task)     ? lesson::pageHeight(task)
                         : first.get().fits ? first.get().height
                                            : drill::MaxPictureHeight;
        return it->second;
    };
    return {[height, first, isFirst](const drill::Task& task) {
                if (isFirst(task))
                    return first.get().picture;
                // The highest ratio of any screen, as for the built-in pictures.
                return lesson::drawPage(task, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0, height(task));
            },
            [height](const drill::Task& task) { return QSize(drill::PictureWidth, height(task)); }};
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setPicture(const QImage& picture)
{
    if (!picture_.isNull() && picture.cacheKey() == picture_.cacheKey())
        return;
    picture_ = picture;
    resize(picture_.isNull() ? placeholderSize_ : picture_.deviceIndependentSize().toSize());
    update();
}

void PictureBox::setPlaceholder(const QString& text, QSize size)
{
    placeholder_ = text;
    placeholderSize_ = size;
    if (picture_.isNull())
        resize(size);
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!picture_.isNull()) {
        // Drawn at its logical size. A picture of another ratio than the
        // screen's (the @2x one at 1.5, the 1x one at 2) is resampled, and
        // smoothly: nearest-pixel scaling drops or doubles whole rows of a letter.
        if (!qFuzzyCompare(picture_.devicePixelRatio(), devicePixelRatioF()))
            p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(0, 0, picture_);
        return;
    }
    p.fillRect(rect(), QColor(255, 240, 240));
    p.setPen(QColor(200, 0, 0));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, placeholder_);
}

} // namespace fd::app
