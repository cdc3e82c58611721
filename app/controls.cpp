/*
 * Paints a few small widgets by hand. Each paintEvent redraws its whole widget from stored
 * members, so nothing drawn carries over between paints. PictureBox and Panel setters store the
 * new value and ask for a repaint with update(), which Qt delivers later from the event loop.
 * Shape's look is fixed at construction, and GroupBox takes its title, font and palette from the
 * widget at each paint.
 */
#include "controls.h"

#include <QPainter>

namespace fd::app {

PictureBox::PictureBox(QWidget* parent, bool autoSize) : QWidget(parent), autoSize_(autoSize) {}

void PictureBox::setPicture(const QImage& picture)
{
    // Copies sharing pixels have equal cache keys. A null picture never returns here, so a changed
    // placeholder still gets its size and repaint.
    if (!picture_.isNull() && picture.cacheKey() == picture_.cacheKey())
        return;
    picture_ = picture;
    if (autoSize_)
        resize(picture_.isNull() ? placeholderSize_ : picture_.size());
    update();
}

void PictureBox::setPlaceholder(const QString& text, QSize size)
{
    // Only stored: the size is applied by the next setPicture, so call this first.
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
    // A one-pixel outline reaches one past the rectangle's size, so 100 wide is drawn as 99 to
    // keep the right and bottom edges inside.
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
        // The half-pixel shift centres the antialiased line on whole pixels; without it the
        // outline would blur across two.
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

GroupBox::GroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

void GroupBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    const QFontMetrics m(font());
    // The frame starts halfway down the caption: a 21-pixel font height puts it at y = 10.
    const int line = m.height() / 2;
    // Straight lines with cut corners: the look of a rounded frame at a fraction of a path's cost.
    const QRect r(0, line, width(), height() - line);
    p.setPen(QColor(190, 196, 202));
    p.drawLine(r.left() + 2, r.top(), r.right() - 2, r.top());
    p.drawLine(r.left() + 2, r.bottom(), r.right() - 2, r.bottom());
    p.drawLine(r.left(), r.top() + 2, r.left(), r.bottom() - 2);
    p.drawLine(r.right(), r.top() + 2, r.right(), r.bottom() - 2);
    p.drawPoint(r.left() + 1, r.top() + 1);
    p.drawPoint(r.right() - 1, r.top() + 1);
    p.drawPoint(r.left() + 1, r.bottom() - 1);
    p.drawPoint(r.right() - 1, r.bottom() - 1);
    const QRect caption(8, 0, m.horizontalAdvance(title()) + 4, m.height());
    // Must follow the frame and precede the text, since it erases the line behind the caption.
    p.fillRect(caption, palette().color(QPalette::Window));
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(caption.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title());
}

} // namespace fd::app
