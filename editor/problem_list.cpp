/*
 * Lists the problems under headings by sorting indices into the caller's vector, not the problems
 * themselves. Each problem row carries its index under ProblemRole; headings and the line for a
 * lesson without errors carry none, and both the click handler and focusFirst tell the rows apart
 * by that. The chosen signal therefore speaks of the vector last given to showProblems, which the
 * receiver must still have in the same order.
 */
#include "problem_list.h"

#include "problems.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace fd::editor {
namespace {

constexpr int ProblemRole = Qt::UserRole + 1;

QString qs(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

} // namespace

ProblemList::ProblemList(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 6, 6);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("problems"));
    list_->setAccessibleName(QStringLiteral("ошибки"));
    list_->setWordWrap(true);
    auto* title = new QLabel(QStringLiteral("&Ошибки:"), this);
    title->setBuddy(list_);
    layout->addWidget(title);
    layout->addWidget(list_, 1);
    const auto choose = [this](QListWidgetItem* item) {
        // Rows without an index give an invalid QVariant, so choosing a heading emits nothing.
        if (const QVariant p = item->data(ProblemRole); p.isValid())
            emit chosen(p.toInt());
    };
    connect(list_, &QListWidget::itemActivated, this, choose);
    connect(list_, &QListWidget::itemClicked, this, choose);
}

void ProblemList::showProblems(const std::vector<FieldProblem>& problems, const LessonDraft& draft)
{
    list_->clear();
    if (problems.empty()) {
        list_->addItem(QStringLiteral("Ошибок нет: урок откроется у учеников."));
        return;
    }
    // The lesson's own first, then task by task and block by block, each in the order of the file.
    const auto group = [&](int i) {
        const Spot& s = problems[std::size_t(i)].spot;
        // Pairs compare by kind, then by index: the lesson is (0, 0), task 2 is (1, 2), block 0 is
        // (2, 0), so all tasks come before any block. The block is tested first.
        return s.block >= 0 ? std::pair(2, s.block) : s.task >= 0 ? std::pair(1, s.task) : std::pair(0, 0);
    };
    std::vector<int> order(problems.size());
    for (int i = 0; i < int(order.size()); ++i)
        order[std::size_t(i)] = i;
    // Stability keeps the incoming order within a group. Problems at task 1, the lesson, task 0
    // and task 1 again give the order 1, 2, 0, 3.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return group(a) < group(b); });
    // No group equals this pair, so the first problem always opens a heading.
    std::pair<int, int> heading{-1, -1};
    QFont bold = list_->font();
    bold.setBold(true);
    for (const int i : order) {
        const FieldProblem& p = problems[std::size_t(i)];
        if (group(i) != heading) {
            heading = group(i);
            const QString title = heading.first == 0 ? QStringLiteral("Урок")
                                  : heading.first == 1
                                      ? QStringLiteral("Задание %1").arg(qs(numbersOf(draft, {heading.second, -1})))
                                      : QStringLiteral("Блок заданий %1 (%2 %3)")
                                            .arg(heading.second + 1)
                                            .arg(slotOf(draft, {-1, heading.second}).count > 1
                                                     ? QStringLiteral("задания")
                                                     : QStringLiteral("задание"))
                                            .arg(qs(numbersOf(draft, {-1, heading.second})));
            auto* h = new QListWidgetItem(title, list_);
            h->setFont(bold);
            // Leaving out the selectable flag keeps a heading from being selected like a problem.
            h->setFlags(Qt::ItemIsEnabled);
        }
        // Under its heading a problem does not name its task again; a screen
        // reader, which says the item alone, hears the task once before it.
        const bool underTask = heading.first == 1;
        const QString said = qs(underTask ? p.problem.atTask() : p.problem.message);
        auto* item = new QListWidgetItem(QStringLiteral("  ") + said, list_);
        // The index is the place in the caller's vector, not the row, which differs through
        // sorting and headings.
        item->setData(ProblemRole, i);
        item->setData(Qt::AccessibleTextRole,
                      underTask
                          ? QStringLiteral("задание %1: %2").arg(qs(numbersOf(draft, {heading.second, -1}))).arg(said)
                          : said);
        item->setToolTip(qs(p.problem.text()));
    }
}

void ProblemList::focusFirst()
{
    for (int r = 0; r < list_->count(); ++r)
        if (list_->item(r)->data(ProblemRole).isValid()) {
            // Row 0 is a heading when there are problems, hence the search. If no row carries an
            // index, the current row stays as it is and the list still gets the focus.
            list_->setCurrentRow(r);
            break;
        }
    list_->setFocus(Qt::OtherFocusReason);
}

} // namespace fd::editor
