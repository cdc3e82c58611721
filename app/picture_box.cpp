#include "picture_box.h"

#include <QImageReader>
#include <QPainter>

#include <cstdio>

namespace fd::app {

QImage loadPicture(std::string_view resource)
{
    const QString path = QString::fromUtf8(resource.data(), static_cast<qsizetype>(resource.size()));
    QImageReader reader(path);
    QImage picture = reader.read();
    if (picture.isNull()) {
        const char* hint =
            reader.error() == QImageReader::UnsupportedFormatError ? " (is Qt's image plugin for it installed?)" : "";
        std::fprintf(stderr, "fraction-drill: built-in picture %s cannot be shown: %s%s\n", qPrintable(path),
                     qPrintable(reader.errorString()), hint);
    }
    return picture;
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setPicture(const QImage& picture)
{
    if (!picture_.isNull() && picture.cacheKey() == picture_.cacheKey())
        return;
    picture_ = picture;
    resize(picture_.isNull() ? placeholderSize_ : picture_.size());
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
        p.drawImage(0, 0, picture_);
        return;
    }
    p.fillRect(rect(), QColor(255, 240, 240));
    p.setPen(QColor(200, 0, 0));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, placeholder_);
}

} // namespace fd::app
