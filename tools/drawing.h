#pragma once
// The pictures fd-assetgen draws. Their sizes and names are the program's:
// drill/task_bank.h for the task pages, assets/pictures.h for the rest.

#include "encoders.h"

#include <QImage>
#include <QSize>

class QPainter;

namespace fd::drill {
struct Task;
}

namespace fdgen {

QSize taskPageSize(const fd::drill::Task& task);
QImage drawTaskPage(const fd::drill::Task& task); // black on white, taskPageSize(task)

Indexed drawMascot(QSize page); // 256 colours, one transparent
// The owl itself on its page (fd::assets::OwlSize); fd-owlicon scales it up for
// the desktop icons.
void paintOwl(QPainter& p);
Indexed drawDigit(int d); // fd::assets::DigitSize, 64 colours, d in 0..DigitCount-1

} // namespace fdgen
