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
        if (const QVariant p = item->data(ProblemRole); p.isValid())
            emit chosen(p.toInt());
    };
    connect(list_, &QListWidget::itemActivated, this, choose);
    connect(list_, &QListWidget::itemClicked, this, choose);
}

void ProblemList::showProblems(const std::vector<FieldProblem>& problems)
{
    list_->clear();
    if (problems.empty()) {
        list_->addItem(QStringLiteral("Ошибок нет: урок откроется у учеников."));
        return;
    }
    // The lesson's own first, then task by task, each in the order of the file.
    std::vector<int> order;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < int(problems.size()); ++i)
            if ((problems[std::size_t(i)].spot.task < 0) == (pass == 0))
                order.push_back(i);
    std::stable_sort(
        order.begin() + std::ptrdiff_t(std::count_if(problems.begin(), problems.end(),
                                                     [](const FieldProblem& p) { return p.spot.task < 0; })),
        order.end(),
        [&](int a, int b) { return problems[std::size_t(a)].spot.task < problems[std::size_t(b)].spot.task; });
    int heading = -2;
    QFont bold = list_->font();
    bold.setBold(true);
    for (const int i : order) {
        const FieldProblem& p = problems[std::size_t(i)];
        const int task = p.spot.task < 0 ? -1 : p.spot.task;
        if (task != heading) {
            heading = task;
            auto* h = new QListWidgetItem(
                task < 0 ? QStringLiteral("Урок") : QStringLiteral("Задание %1").arg(task + 1), list_);
            h->setFont(bold);
            h->setFlags(Qt::ItemIsEnabled);
        }
        // Under its heading a problem does not name its task again; a screen
        // reader, which says the item alone, hears the task once before it.
        const QString said = qs(task < 0 ? p.problem.message : p.problem.atTask());
        auto* item = new QListWidgetItem(QStringLiteral("  ") + said, list_);
        item->setData(ProblemRole, i);
        item->setData(Qt::AccessibleTextRole,
                      task < 0 ? said : QStringLiteral("задание %1: %2").arg(task + 1).arg(said));
        item->setToolTip(qs(p.problem.text()));
    }
}

void ProblemList::focusFirst()
{
    for (int r = 0; r < list_->count(); ++r)
        if (list_->item(r)->data(ProblemRole).isValid()) {
            list_->setCurrentRow(r);
            break;
        }
    list_->setFocus(Qt::OtherFocusReason);
}

} // namespace fd::editor
