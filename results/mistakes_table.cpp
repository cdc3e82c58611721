/*
 * Lists how often each mistake was made in the given rounds, as a read-only table that fill()
 * rebuilds from mistakeCounts() on every call, keeping its order.
 */
#include "mistakes_table.h"

#include <QHeaderView>
#include <QStandardItemModel>

namespace fd::results {

MistakesTable::MistakesTable(QWidget* parent) : QTableView(parent), mistakes_(new QStandardItemModel(this))
{
    mistakes_->setHorizontalHeaderLabels(
        {QStringLiteral("Вид задания"), QStringLiteral("Ошибка"), QStringLiteral("Сколько раз")});
    setObjectName(QStringLiteral("mistakes"));
    setAccessibleName(QStringLiteral("ошибки по видам"));
    setModel(mistakes_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
}

void MistakesTable::fill(const std::vector<const RoundRow*>& rows)
{
    // Removes the rows only: clear() on the model would drop the column headings too.
    mistakes_->removeRows(0, mistakes_->rowCount());
    for (const MistakeCount& m : mistakeCounts(rows)) {
        // Stored as a number, not as text, so the cell's value stays numeric.
        auto* count = new QStandardItem;
        count->setData(m.count, Qt::DisplayRole);
        auto* kind = new QStandardItem(m.kind);
        auto* mistake = new QStandardItem(m.mistake);
        // In a narrow pane the names are cut short: whole in the tooltip.
        kind->setToolTip(m.kind);
        mistake->setToolTip(m.mistake);
        mistakes_->appendRow({kind, mistake, count});
    }
    // Refitted after each fill, as the kinds may have changed; the mistake column stretches over
    // the width left.
    resizeColumnToContents(0);
}

} // namespace fd::results
