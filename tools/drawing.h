#pragma once
// The pictures fd-assetgen draws. Their sizes and names are the program's, in
// assets/pictures.h; the words of the task pages are the built-in lesson's.
// scale draws the same picture that many times larger (2 for the @2x files):
// drawn afresh at that size, with the layout of scale 1, never enlarged pixels.

#include "encoders.h"

#include <QImage>
#include <QSize>

class QPainter;

namespace fd::drill {
struct Task;
}

namespace fdgen {

QImage drawTaskPage(const fd::drill::Task& task, QSize size, int scale = 1); // black on white, size * scale

Indexed drawMascot(QSize page, int scale = 1); // 256 colours, one transparent
// The owl itself on its page (fd::assets::OwlSize); fd-owlicon scales it up for
// the desktop icons.
void paintOwl(QPainter& p);
Indexed drawDigit(int d, int scale = 1); // fd::assets::DigitSize * scale, 64 colours, d in 0..DigitCount-1

} // namespace fdgen
