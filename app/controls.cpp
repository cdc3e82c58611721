#include "controls.h"

#include <QPainter>

namespace fd::app {

PictureBox::PictureBox(QWidget* parent, bool autoSize) : QWidget(parent), autoSize_(autoSize) {}

void PictureBox::setPicture(const QImage& picture)
{
    if (!picture_.isNull() && picture.cacheKey() == picture_.cacheKey())
        return;
    picture_ = picture;
    if (autoSize_)
        resize(picture_.isNull() ? placeholderSize_ : picture_.size());
    update();
}

void PictureBox::setPlaceholder(const QString& text, QSize size)
{
    placeholder_ = text;
    placeholderSize_ = size;
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!picture_.isNull()) {
        p.drawImage(0, 0, picture_);
        return;
    }
    if (placeholder_.isEmpty())
        return;
    p.fillRect(rect(), QColor(255, 240, 240));
    p.setPen(QColor(200, 0, 0));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, placeholder_);
}

Shape::Shape(QWidget* parent, Kind kind, QColor outline, QColor fill)
    : QWidget(parent), kind_(kind), outline_(outline), fill_(fill)
{
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(outline_);
    p.setBrush(fill_);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    if (kind_ == Kind::Rectangle) {
        p.drawRect(r);
    } else {
        p.setRenderHint(QPainter::Antialiasing);
        // The rounding a classic rounded-rectangle shape uses: a quarter of the shorter side.
        const qreal radius = std::min(width(), height()) / 4.0;
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, 0.5, 0.5), radius, radius);
    }
}

Panel::Panel(QWidget* parent) : QWidget(parent) {}

void Panel::setColor(QColor colour)
{
    if (colour == colour_)
        return;
    colour_ = colour;
    update();
}

void Panel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), colour_);
    p.setPen(QColor(0, 0, 0));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace fd::app
