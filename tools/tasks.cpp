// The task pages: the words and sizes come from the drill's task bank; the
// pages carry no hint of which option is right.
#include "drawing.h"
#include "typeset.h"

#include "task_bank.h"

#include <string_view>

namespace fdgen {
namespace {

QString fromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

} // namespace

QSize taskPageSize(const fd::drill::Task& task) { return QSize(fd::drill::PictureWidth, task.pictureHeight); }

QImage drawTaskPage(const fd::drill::Task& task, int scale)
{
    QStringList options;
    for (int i = 0; i < task.optionCount; ++i)
        options << fromUtf8(task.options[static_cast<std::size_t>(i)]);
    return composePage(fromUtf8(task.question), options, taskPageSize(task), scale);
}

} // namespace fdgen
