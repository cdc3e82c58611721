#include "pages.h"

#include "typeset.h"

#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace fd::lesson {
namespace {

QString fromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QStringList optionsOf(const drill::Task& task)
{
    QStringList out;
    for (const std::string& o : task.options)
        out << fromUtf8(o);
    return out;
}

// Setting a page's words is most of what a check costs, and the first page
// is asked for three times (does it fit, how tall, the whole check), the
// others by the check and again by the window: each page is set once, and
// so is each check of a page in every order of its options.
std::mutex setMutex;
std::map<std::pair<bool, std::vector<std::string>>, typeset::PageFit> setPages;

typeset::PageFit remembered(const drill::Task& task, bool everyOrder)
{
    std::pair<bool, std::vector<std::string>> key{everyOrder, {task.question}};
    key.second.insert(key.second.end(), task.options.begin(), task.options.end());
    {
        const std::lock_guard lock(setMutex);
        if (const auto it = setPages.find(key); it != setPages.end())
            return it->second;
    }
    // Set outside the lock: two threads setting the same page get the same fit.
    const auto set = everyOrder ? typeset::fitEveryOrder : typeset::fitPage;
    const typeset::PageFit f = set(fromUtf8(task.question), optionsOf(task), drill::PictureWidth, {});
    const std::lock_guard lock(setMutex);
    return setPages.try_emplace(std::move(key), f).first->second;
}

typeset::PageFit fit(const drill::Task& task) { return remembered(task, false); }

// The tallest and the widest a task's page gets in any order of its options,
// as a lesson that shuffles them may show it.
typeset::PageFit worstOrder(const drill::Task& task) { return remembered(task, true); }

bool fits(const typeset::PageFit& f) { return f.height <= drill::MaxPictureHeight && f.overflow <= 0; }

std::string px(int n) { return std::to_string(n) + " пикс."; }

} // namespace

void checkPages(Read& read, const QFont& topicFont)
{
    if (!read.lesson)
        return;
    const Lesson& lesson = *read.lesson;
    std::vector<Problem> found;

    const int topicWidth = int(std::ceil(QFontMetricsF(topicFont).horizontalAdvance(fromUtf8(lesson.topic))));
    if (topicWidth > TopicRoom)
        found.push_back({read.file, read.topic,
                         "тема урока не помещается в строку над заданием: она длиннее на " +
                             px(topicWidth - TopicRoom) + ", сократите её"});
    for (std::size_t i = 0; i < lesson.tasks.size(); ++i) {
        const drill::Task& task = lesson.tasks[i];
        const typeset::PageFit written = fit(task);
        const typeset::PageFit f = task.shuffleOptions.value_or(lesson.shuffleOptions) ? worstOrder(task) : written;
        const Place at = i < read.questions.size() ? read.questions[i] : Place{};
        // Options in another order sit otherwise in their rows: say so where only that order fails.
        const std::string n = "задание " + std::to_string(task.number) +
                              (fits(written) && !fits(f) ? " с вариантами в другом порядке" : "");
        if (f.height > drill::MaxPictureHeight)
            found.push_back({read.file, at,
                             n + " не помещается в окне: вместе с вариантами оно выше места для рисунка на " +
                                 px(f.height - drill::MaxPictureHeight) + ", сократите вопрос или варианты"});
        if (f.overflow > 0)
            found.push_back({read.file, at,
                             n + ": слово или вариант шире страницы на " + px(f.overflow) +
                                 ", разбейте его пробелом или сократите"});
    }
    if (found.empty())
        return;
    read.lesson.reset();
    read.problems.insert(read.problems.end(), found.begin(), found.end());
    std::stable_sort(read.problems.begin(), read.problems.end(), [](const Problem& a, const Problem& b) {
        return std::pair(a.place.line, a.place.column) < std::pair(b.place.line, b.place.column);
    });
}

bool pageFits(const drill::Task& task) { return fits(fit(task)); }

void forgetPages()
{
    const std::lock_guard lock(setMutex);
    setPages.clear();
}

int pageHeight(const drill::Task& task)
{
    // A little air beyond the least height, shared out between the question and the options.
    constexpr int Air = 24;
    return std::clamp(fit(task).height + Air, MinPageHeight, drill::MaxPictureHeight);
}

QImage drawPage(const drill::Task& task, qreal ratio) { return drawPage(task, ratio, pageHeight(task)); }

QImage drawPage(const drill::Task& task, qreal ratio, int height)
{
    QImage page =
        typeset::composePage(fromUtf8(task.question), optionsOf(task), QSize(drill::PictureWidth, height), ratio);
    page.setDevicePixelRatio(ratio);
    return page;
}

Read load(const std::filesystem::path& path, std::string_view file, const QFont& topicFont)
{
    Read read = readFile(path, file);
    checkPages(read, topicFont);
    return read;
}

} // namespace fd::lesson
