#pragma once
// The pictures fd-assetgen draws.

#include "encoders.h"

#include <QImage>
#include <QSize>

class QPainter;

namespace fdgen {

inline constexpr int kTaskCount = 10;

QSize taskPageSize(int n);   // n in 1..kTaskCount
QImage drawTaskPage(int n);  // black on white, taskPageSize(n)

Indexed drawMascot();        // 67 x 78, 256 colours, one transparent
// The owl itself on a 67 x 78 page; fd-owlicon scales it up for the desktop icons.
void paintOwl(QPainter &p);
Indexed drawDigit(int d);    // 26 x 40, 64 colours, d in 0..9

} // namespace fdgen
