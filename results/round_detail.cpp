#include "round_detail.h"

#include "class_results.h"

#include <QHeaderView>
#include <QStandardItemModel>

namespace fd::results {

namespace {

// A pupil's name on a tab: an «&» in it is a letter, not the tab's Alt key.
QString tabText(const std::string& name)
{
    return shownText(QString::fromStdString(name)).replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString picksText(const fd::round::TaskRecord& task)
{
    QStringList picks;
    for (const auto& pick : task.picks)
        picks << QString::number(pick.shown);
    return picks.isEmpty() ? QStringLiteral("—") : picks.join(QStringLiteral(" → "));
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
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    for (int c : {0, 2, 3, 4})
        horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    clear();
}

void RoundDetail::clear()
{
    tasks_->removeRows(0, tasks_->rowCount());
    title_ = QStringLiteral("Задания раунда");
}

void RoundDetail::showRound(const std::string& pupil, const std::optional<fd::round::Round>& whole)
{
    tasks_->removeRows(0, tasks_->rowCount());
    if (!whole) {
        title_ = QStringLiteral("Задания: %1 (файла уже нет)").arg(tabText(pupil));
        return;
    }
    title_ = QStringLiteral("Задания: %1").arg(tabText(pupil));
    for (const auto& task : whole->tasks) {
        QList<QStandardItem*> items{new QStandardItem(QString::number(task.number)),
                                    new QStandardItem(plainQuestion(task.question)), new QStandardItem(picksText(task)),
                                    new QStandardItem(!task.solved    ? QStringLiteral("не решено")
                                                      : task.firstTry ? QStringLiteral("да")
                                                                      : QStringLiteral("нет")),
                                    new QStandardItem(minutesSeconds(task.seconds))};
        if (!task.solved || !task.firstTry)
            items[3]->setForeground(QColor(0xa0, 0x20, 0x10));
        QStringList mistakes;
        for (const auto& pick : task.picks)
            if (!pick.mistake.empty())
                mistakes << mistakeName(pick.mistake);
        QStringList options;
        for (const auto& pick : task.picks)
            options << QString::number(pick.option);
        items[2]->setToolTip(QStringLiteral("Варианты по файлу урока: %1%2")
                                 .arg(options.join(QStringLiteral(", ")),
                                      mistakes.isEmpty()
                                          ? QString()
                                          : QStringLiteral("\nОшибки: ") + mistakes.join(QStringLiteral(", "))));
        tasks_->appendRow(items);
    }
}

} // namespace fd::results
