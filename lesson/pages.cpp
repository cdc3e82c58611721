#include "pages.h"

#include "keys.h"
#include "typeset.h"

#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>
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
// so is each check of a page in every order of its options. The pages last
// used are kept, up to PagesRemembered.
class Remembered {
public:
    typeset::PageFit fit(const drill::Task& task, bool everyOrder, int width)
    {
        std::string key = std::to_string(width) + (everyOrder ? "*" : "=") + task.question;
        for (const std::string& o : task.options)
            key += '\x1f' + o; // a unit separator: the markup refuses control characters
        {
            const std::lock_guard lock(mutex_);
            if (const auto it = index_.find(key); it != index_.end()) {
                order_.splice(order_.begin(), order_, it->second);
                return it->second->second;
            }
        }
        // Set outside the lock: two threads setting the same page get the same fit.
        const auto set = everyOrder ? typeset::fitEveryOrder : typeset::fitPage;
        const typeset::PageFit f = set(fromUtf8(task.question), optionsOf(task), width, {});
        const std::lock_guard lock(mutex_);
        if (index_.find(key) == index_.end()) {
            order_.emplace_front(key, f);
            index_.emplace(std::move(key), order_.begin());
            if (order_.size() > PagesRemembered) {
                index_.erase(order_.back().first);
                order_.pop_back();
            }
        }
        return f;
    }

    std::size_t size()
    {
        const std::lock_guard lock(mutex_);
        return order_.size();
    }

    void clear()
    {
        const std::lock_guard lock(mutex_);
        index_.clear();
        order_.clear();
    }

private:
    using Entry = std::pair<std::string, typeset::PageFit>;
    std::mutex mutex_;
    std::list<Entry> order_; // the last used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

Remembered& remembered()
{
    static Remembered pages;
    return pages;
}

typeset::PageFit fit(const drill::Task& task, const PageSize& size)
{
    return remembered().fit(task, false, size.width);
}

// The tallest and the widest a task's page gets in any order of its options,
// as a lesson that shuffles them may show it.
typeset::PageFit worstOrder(const drill::Task& task, const PageSize& size)
{
    return remembered().fit(task, true, size.width);
}

bool fits(const typeset::PageFit& f, const PageSize& size) { return f.height <= size.maxHeight && f.overflow <= 0; }

std::string px(int n) { return std::to_string(n) + " пикс."; }

// The one wording of the room left or missing, for the page check and whoever shows the room.
std::string tooTall(int by) { return "выше места для рисунка на " + px(by); }
std::string tooWide(int by) { return "слово или вариант шире страницы на " + px(by); }

PageRoom roomIn(const typeset::PageFit& f, const PageSize& size)
{
    PageRoom room{size.maxHeight - f.height, std::max(0, f.overflow), {}};
    if (room.fits())
        room.text = "осталось " + px(room.height);
    if (room.height < 0)
        room.text = tooTall(-room.height);
    if (room.overflow > 0)
        room.text += (room.text.empty() ? "" : "; ") + tooWide(room.overflow);
    return room;
}

} // namespace

bool shufflesOptions(const Lesson& lesson, const drill::Task& task)
{
    return task.shuffleOptions.value_or(lesson.shuffleOptions);
}

PageRoom roomOf(const drill::Task& task, bool shuffled, const PageSize& size)
{
    return roomIn(shuffled ? worstOrder(task, size) : fit(task, size), size);
}

std::vector<Problem> topicProblems(const Read& read, const QFont& topicFont, const PageSize& size)
{
    if (!read.lesson)
        return {};
    const int topicWidth = int(std::ceil(QFontMetricsF(topicFont).horizontalAdvance(fromUtf8(read.lesson->topic))));
    if (topicWidth <= size.topicRoom)
        return {};
    return {{read.file,
             read.topic,
             "тема урока не помещается в строку над заданием: она длиннее на " + px(topicWidth - size.topicRoom) +
                 ", сократите её",
             {-1, std::string(keys::Topic)}}};
}

std::vector<Problem> taskPageProblems(const Read& read, const PageSize& size)
{
    if (!read.lesson)
        return {};
    const Lesson& lesson = *read.lesson;
    std::vector<Problem> found;
    for (std::size_t i = 0; i < lesson.tasks.size(); ++i) {
        const drill::Task& task = lesson.tasks[i];
        const bool shuffled = shufflesOptions(lesson, task);
        const PageRoom room = roomOf(task, shuffled, size);
        if (room.fits())
            continue;
        const Place at = i < read.questions.size() ? read.questions[i] : Place{};
        // Options in another order sit otherwise in their rows: say so where only that order fails.
        const bool onlyShuffled = shuffled && roomOf(task, false, size).fits();
        const std::string n =
            "задание " + std::to_string(task.number) + (onlyShuffled ? " с вариантами в другом порядке" : "");
        // Under the task's heading the task is not named again.
        const std::string order = onlyShuffled ? "с вариантами в другом порядке " : "";
        if (room.height < 0) {
            const std::string what = "не помещается в окне: вместе с вариантами оно " + tooTall(-room.height) +
                                     ", сократите вопрос или варианты";
            found.push_back({read.file,
                             at,
                             n + ' ' + what,
                             {int(i), std::string(keys::Question)},
                             order.empty() ? what : "задание " + order + what});
        }
        if (room.overflow > 0) {
            const std::string what = tooWide(room.overflow) + ", разбейте его пробелом или сократите";
            found.push_back({read.file,
                             at,
                             n + ": " + what,
                             {int(i), ""},
                             order.empty() ? what : "при другом порядке вариантов " + what});
        }
    }
    // A block's tasks differ at every start: those of one fixed draw stand for them all, so that
    // the check says the same each time and costs a start no more than as many written tasks.
    // The tests set every kind's pages over its whole ranges.
    for (std::size_t b = 0; b < lesson.blocks.size(); ++b) {
        const Place at = b < read.blocks.size() ? read.blocks[b] : Place{};
        PageRoom worst;
        for (const drill::Task& task : generate::tasks(lesson.blocks[b].block, 0)) {
            const PageRoom room = roomOf(task, shufflesOptions(lesson, task), size);
            worst.height = std::min(worst.height, room.height);
            worst.overflow = std::max(worst.overflow, room.overflow);
        }
        if (worst.fits())
            continue;
        const std::string n = "в блоке заданий " + std::to_string(b + 1) + " задание";
        if (worst.height < 0)
            found.push_back({read.file,
                             at,
                             n + " не помещается в окне: вместе с вариантами оно " + tooTall(-worst.height) +
                                 ", сократите вопрос (question) или сузьте пределы",
                             {-1, std::string(keys::Generate), -1, -1, int(b)}});
        if (worst.overflow > 0)
            found.push_back({read.file,
                             at,
                             n + ": " + tooWide(worst.overflow) + ", сузьте пределы",
                             {-1, std::string(keys::Generate), -1, -1, int(b)}});
    }
    return found;
}

void addPageProblems(Read& read, const std::vector<Problem>& found)
{
    if (found.empty())
        return;
    read.lesson.reset();
    read.problems.insert(read.problems.end(), found.begin(), found.end());
    std::stable_sort(read.problems.begin(), read.problems.end(), [](const Problem& a, const Problem& b) {
        return std::pair(a.place.line, a.place.column) < std::pair(b.place.line, b.place.column);
    });
}

void checkPages(Read& read, const QFont& topicFont, const PageSize& size)
{
    std::vector<Problem> found = topicProblems(read, topicFont, size);
    const std::vector<Problem> pages = taskPageProblems(read, size);
    found.insert(found.end(), pages.begin(), pages.end());
    addPageProblems(read, found);
}

bool pageFits(const drill::Task& task, const PageSize& size) { return fits(fit(task, size), size); }

std::size_t pagesRemembered() { return remembered().size(); }

void forgetPages() { remembered().clear(); }

int pageHeight(const drill::Task& task, const PageSize& size)
{
    // A little air beyond the least height, shared out between the question and the options.
    constexpr int Air = 24;
    return std::clamp(fit(task, size).height + Air, size.minHeight, size.maxHeight);
}

QImage drawPage(const drill::Task& task, qreal ratio, const PageSize& size)
{
    return drawPage(task, ratio, QSize(size.width, pageHeight(task, size)));
}

QImage drawPage(const drill::Task& task, qreal ratio, QSize logical)
{
    QImage page = typeset::composePage(fromUtf8(task.question), optionsOf(task), logical, ratio);
    page.setDevicePixelRatio(ratio);
    return page;
}

Read load(const std::filesystem::path& path, std::string_view file, const QFont& topicFont, const PageSize& size)
{
    Read read = readFile(path, file);
    checkPages(read, topicFont, size);
    return read;
}

} // namespace fd::lesson
