#pragma once
// The whole window on a screen smaller than it: an 800 × 600 projector, a
// netbook under a tall panel. There the form is drawn smaller, at one scale
// for every position, size, font and picture, so every control, the counters
// and the stopwatch included, stays on screen. Qt's own scale factor cannot
// do it: Qt paints nothing below a device pixel ratio of 1. At 1024 × 768
// and larger the scale is 1 and nothing changes.

#include "task.h"

#include <QImage>
#include <QMargins>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace fd::app {

// The room kept for a window manager's frame before its real one is known:
// a caption bar and thin borders, in the screen's logical pixels.
inline constexpr QMargins FrameAllowance{8, 32, 8, 8};

// The scale at which `window` with `frame` around it fits `area`: 1 where it
// fits as it is, never more.
qreal fittingScale(QSize area, QSize window, QMargins frame = FrameAllowance);

// The form's scale, 1 unless set; set once, before the window is built, from
// the primary screen's work area (the desktop's own scaling and any
// QT_SCALE_FACTOR already in its logical size).
qreal formScale();
void setFormScale(qreal scale);
void fitFormTo(const QScreen* screen, QSize window);

// A length, a size or a rectangle of the form at its scale. A rectangle's
// edges are scaled, so neighbours that touch still touch.
int scaled(int length);
QSize scaled(QSize size);
QRect scaled(QRect rect);

// Every child of the window at the form's scale, its geometry and its font;
// pictures are shown at that scale. Nothing to do at scale 1.
void scaleChildren(QWidget* window);

// A task's page set by the typesetter for a screen of `ratio` and the form's
// scale: shown at that scale, it is drawn for exactly the pixels it covers.
QImage drawFormPage(const drill::Task& task, qreal ratio, int height);

} // namespace fd::app
