/*
 * Fills a read-only table from one row of the rounds model. The constructor sets up the columns
 * once, then showRound() replaces the rows and the title together, and clear() empties both for
 * when no round is chosen. The title is plain state that sends no signal, so the owner reads
 * title() again after either call.
 */
#include "round_detail.h"

#include "class_results.h"

#include <QHeaderView>
#include <QStandardItemModel>

namespace fd::results {

namespace {

// A pupil's name on a tab: an «&» in it is a letter, not the tab's Alt key.
QString tabText(const std::string& name)
{
    // The doubling comes last, on the text as it will be shown: "A&B" becomes "A&&B", which a tab
    // draws as "A&B".
    return shownText(QString::fromStdString(name)).replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString picksText(const std::vector<fd::round::Pick>& picks)
{
    // The numbers keep the order of the presses: 7 and then 12 gives "7 → 12", and a task with no
    // press gives a dash.
    QStringList shown;
    for (const auto& pick : picks)
        shown << QString::number(pick.shown);
    return shown.isEmpty() ? QStringLiteral("—") : shown.join(QStringLiteral(" → "));
}

} // namespace

RoundDetail::RoundDetail(QWidget* parent) : QTableView(parent), tasks_(new QStandardItemModel(this))
{
    tasks_->setHorizontalHeaderLabels({QStringLiteral("№ в уроке"), QStringLiteral("Задание"),
                                       QStringLiteral("Нажаты кнопки"), QStringLiteral("С первого раза"),
                                       QStringLiteral("Время")});
    setObjectName(QStringLiteral("roundTasks"));
    setAccessibleName(QStringLiteral("задания выбранного раунда"));
    setModel(tasks_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    setWordWrap(false);
    // The question's column takes whatever width the other four, sized to their contents, leave
    // over.
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    for (int c : {0, 2, 3, 4})
        horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    clear();
}

void RoundDetail::clear()
{
    // Only the rows go. The model's own clear() would drop the header labels too, and they are set
    // just once, in the constructor.
    tasks_->removeRows(0, tasks_->rowCount());
    title_ = QStringLiteral("Задания раунда");
}

void RoundDetail::showRound(const RoundRow& row)
{
    tasks_->removeRows(0, tasks_->rowCount());
    title_ = QStringLiteral("Задания: %1").arg(tabText(row.round.pupil));
    // Taken to run parallel to row.tasks: picks[i] holds the presses for tasks[i], so it needs at
    // least as many entries.
    const std::vector<std::vector<fd::round::Pick>> picks = picksByTask(row);
    for (std::size_t i = 0; i < row.tasks.size(); ++i) {
        const TaskBrief& task = row.tasks[i];
        // The items follow the header's order, and the code below reaches the picks as items[2]
        // and the first-try answer as items[3]. An unsolved task reads «не решено» whatever
        // firstTry says.
        QList<QStandardItem*> items{new QStandardItem(QString::number(task.number)),
                                    new QStandardItem(plainQuestion(task.question.toStdString())),
                                    new QStandardItem(picksText(picks[i])),
                                    new QStandardItem(!task.solved    ? QStringLiteral("не решено")
                                                      : task.firstTry ? QStringLiteral("да")
                                                                      : QStringLiteral("нет")),
                                    new QStandardItem(minutesSeconds(task.seconds))};
        if (!task.solved || !task.firstTry)
            items[3]->setForeground(QColor(0xa0, 0x20, 0x10));
        QStringList mistakes;
        QStringList options;
        // Each press adds its option, but only one with a mistake adds a name, so the two lists
        // can differ in length.
        for (const auto& pick : picks[i]) {
            if (!pick.mistake.empty())
                mistakes << mistakeName(pick.mistake);
            options << QString::number(pick.option);
        }
        // Both texts go into one arg() call, so a "%1" inside a mistake's name is not taken for a
        // place to fill.
        items[2]->setToolTip(QStringLiteral("Варианты по файлу урока: %1%2")
                                 .arg(options.join(QStringLiteral(", ")),
                                      mistakes.isEmpty()
                                          ? QString()
                                          : QStringLiteral("\nОшибки: ") + mistakes.join(QStringLiteral(", "))));
        // The model owns the items from here on.
        tasks_->appendRow(items);
    }
}

} // namespace fd::results
