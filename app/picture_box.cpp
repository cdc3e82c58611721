#include "picture_box.h"

#include "console.h"
#include "form_page.h"
#include "pages.h"
#include "pictures.h"
#include "screen_fit.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <future>
#include <map>
#include <memory>
#include <string>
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
                                                       ? " (установлен ли модуль Qt для этого формата рисунков?)"
                                                       : "");
    return picture;
}

PicturesReadAhead* readingAhead = nullptr; // the GUI thread's only

// The picture read ahead if it was, else read now.
QImage takePicture(const QString& path, QString& why)
{
    if (readingAhead)
        if (std::optional<PictureRead> read = readingAhead->take(path)) {
            why = read->why;
            return read->picture;
        }
    return readPicture(path, why);
}

// The drawing nearest to the pixels the picture covers: the @2x one where a
// logical pixel of the form is more than one pixel of some screen.
bool wantsHiDpi() { return qGuiApp && qGuiApp->devicePixelRatio() * formScale() > 1.0; }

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
    if (wantsHiDpi()) {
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
        platform::printErr(
            QStringLiteral("fraction-drill: встроенный рисунок %1 не показать: %2\n").arg(path, failure).toStdString());
    else if (!hiDpi.isEmpty() && firstFallbackOf(hiDpi)) // tried, and it failed
        platform::printErr(QStringLiteral("fraction-drill: встроенный рисунок %1 не показать: %2; вместо него "
                                          "показан %3\n")
                               .arg(hiDpi, hiDpiFailure, path)
                               .toStdString());
    return picture;
}

PicturesReadAhead::PicturesReadAhead(bool builtinLesson)
{
    std::vector<std::string_view> first;
    if (builtinLesson)
        first.push_back(assets::TaskPages[0].path);
    first.push_back(assets::OwlPicture);
    first.push_back(assets::DigitPictures[0]);
    // The file loadPicture tries first.
    const bool hiDpi = wantsHiDpi();
    for (const std::string_view resource : first)
        paths_.push_back(hiDpi ? QString::fromStdString(assets::hiDpiPath(resource)) : fromUtf8(resource));
    // Qt loads an image plugin where it is first asked for one; loaded from
    // the job and the GUI thread at once, it crashed the program on Windows.
    // So each format's plugin is loaded here first, on the GUI thread.
    QSet<QByteArray> formats;
    for (const QString& path : paths_)
        formats.insert(QFileInfo(path).suffix().toLatin1());
    for (const QByteArray& format : formats) {
        QBuffer nothing;
        QImageReader(&nothing, format).canRead();
    }
    // One job, in turn: together they take well under a millisecond, and
    // each thread more keeps its stack resident.
    job_ = std::async(std::launch::async, [paths = paths_] {
        std::map<QString, PictureRead> read;
        for (const QString& path : paths) {
            PictureRead& one = read[path];
            one.picture = readPicture(path, one.why);
        }
        return read;
    });
    readingAhead = this;
}

PicturesReadAhead::~PicturesReadAhead()
{
    readingAhead = nullptr;
    if (job_.valid())
        job_.wait();
}

std::optional<PictureRead> PicturesReadAhead::take(const QString& path)
{
    if (job_.valid()) {
        if (std::find(paths_.begin(), paths_.end(), path) == paths_.end())
            return std::nullopt;
        done_ = job_.get();
    }
    const auto it = done_.find(path);
    if (it == done_.end())
        return std::nullopt;
    PictureRead read = std::move(it->second);
    done_.erase(it);
    return read;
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
                return QSize(FormPage.width, page ? page->height : FormPage.maxHeight);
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
            it->second = !isFirst(task)     ? lesson::pageHeight(task, FormPage)
                         : first.get().fits ? first.get().height
                                            : FormPage.maxHeight;
        return it->second;
    };
    return {[height, first, isFirst](const drill::Task& task) {
                if (isFirst(task))
                    return first.get().picture;
                // The highest ratio of any screen, as for the built-in pictures.
                return drawFormPage(task, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0, height(task));
            },
            [height](const drill::Task& task) { return QSize(FormPage.width, height(task)); }};
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setPicture(const QImage& picture)
{
    if (!picture_.isNull() && picture.cacheKey() == picture_.cacheKey())
        return;
    picture_ = picture;
    resize(shownSize());
    update();
}

void PictureBox::setPlaceholder(const QString& text, QSize size)
{
    placeholder_ = text;
    placeholderSize_ = size;
    if (picture_.isNull())
        resize(shownSize());
}

void PictureBox::scaleTo(qreal scale)
{
    scale_ = scale;
    resize(shownSize());
}

QSize PictureBox::shownSize() const
{
    const QSizeF logical = picture_.isNull() ? QSizeF(placeholderSize_) : picture_.deviceIndependentSize();
    return (logical * scale_).toSize();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!picture_.isNull()) {
        // Drawn at its logical size. A picture of another ratio than the
        // screen's (the @2x one at 1.5, the 1x one at 2) is resampled, and
        // smoothly: nearest-pixel scaling drops or doubles whole rows of a letter.
        if (!qFuzzyCompare(picture_.devicePixelRatio() / scale_, devicePixelRatioF()))
            p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Drawn smaller, it covers the whole box, whose size is rounded: no row of it is left unpainted.
        if (scale_ == 1.0)
            p.drawImage(0, 0, picture_);
        else
            p.drawImage(QRectF(rect()), picture_);
        return;
    }
    p.fillRect(rect(), QColor(255, 240, 240));
    p.setPen(QColor(200, 0, 0));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, placeholder_);
}

} // namespace fd::app
