// The ten task pages: the words come from the drill's task texts; the pages
// carry no hint of which option is right.
#include "pictures.h"
#include "typeset.h"

#include "task_texts.h"

#include <string_view>

namespace fdgen {
namespace {

// The page heights are fixed by the window layout that shows them.
constexpr int kHeights[kTaskCount] = {181, 220, 290, 227, 219, 197, 179, 233, 234, 219};

QString fromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

} // namespace

QSize taskPageSize(int n)
{
    return QSize(730, kHeights[n - 1]);
}

QImage drawTaskPage(int n)
{
    const fd::drill::TaskText &t = fd::drill::TaskTexts[static_cast<std::size_t>(n - 1)];
    QStringList options;
    for (int i = 0; i < t.optionCount; ++i)
        options << fromUtf8(t.options[static_cast<std::size_t>(i)]);
    return composePage(fromUtf8(t.question), options, taskPageSize(n));
}

} // namespace fdgen
