// The task pages: the words come from the built-in lesson, the sizes from
// assets/pictures.h; the pages carry no hint of which option is right.
#include "drawing.h"
#include "typeset.h"

#include "task.h"

#include <string>

namespace fdgen {
namespace {

QString fromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

} // namespace

QImage drawTaskPage(const fd::drill::Task& task, QSize size, int scale)
{
    QStringList options;
    for (const std::string& o : task.options)
        options << fromUtf8(o);
    return fd::typeset::composePage(fromUtf8(task.question), options, size, scale);
}

} // namespace fdgen
