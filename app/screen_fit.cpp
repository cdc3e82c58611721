#include "screen_fit.h"

#include "form_page.h"
#include "pages.h"
#include "picture_box.h"

#include <QLabel>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace fd::app {
namespace {

qreal theFormScale = 1.0;

} // namespace

qreal fittingScale(QSize area, QSize window, QMargins frame)
{
    // The frame keeps its size; only the window inside it is drawn smaller.
    const QSize room = area.shrunkBy(frame);
    if (room.isEmpty() || window.isEmpty())
        return 1.0;
    return std::min({1.0, qreal(room.width()) / window.width(), qreal(room.height()) / window.height()});
}

qreal formScale() { return theFormScale; }

void setFormScale(qreal scale) { theFormScale = scale > 0 && scale < 1 ? scale : 1.0; }

void fitFormTo(const QScreen* screen, QSize window)
{
    setFormScale(screen ? fittingScale(screen->availableGeometry().size(), window) : 1.0);
}

int scaled(int length) { return static_cast<int>(std::lround(length * theFormScale)); }

QSize scaled(QSize size) { return {scaled(size.width()), scaled(size.height())}; }

QRect scaled(QRect rect)
{
    const int left = scaled(rect.x()), top = scaled(rect.y());
    return {left, top, scaled(rect.x() + rect.width()) - left, scaled(rect.y() + rect.height()) - top};
}

void scaleChildren(QWidget* window)
{
    if (theFormScale == 1.0)
        return;
    // Fonts are read before any is set: a child's font may come from its parent.
    std::vector<std::pair<QWidget*, QFont>> fonts;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        QFont font = w->font();
        if (font.pixelSize() > 0)
            font.setPixelSize(std::max(1, scaled(font.pixelSize())));
        else
            font.setPointSizeF(font.pointSizeF() * theFormScale);
        fonts.emplace_back(w, font);
    }
    for (auto& [w, font] : fonts) {
        w->setFont(font);
        // A picture takes its size from its picture.
        if (auto* box = qobject_cast<PictureBox*>(w)) {
            box->move(scaled(box->x()), scaled(box->y()));
            box->scaleTo(theFormScale);
        } else {
            w->setGeometry(scaled(w->geometry()));
        }
        // A font's pixel size is whole, so a text may come out a little wider than its place.
        if (auto* label = qobject_cast<QLabel*>(w))
            label->resize(label->size().expandedTo(label->sizeHint()));
    }
}

QImage drawFormPage(const drill::Task& task, qreal ratio, int height)
{
    return lesson::drawPage(task, ratio * theFormScale, QSize(FormPage.width, height));
}

} // namespace fd::app
