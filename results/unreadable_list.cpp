/*
 * A read-only table of file names and reasons, which fill() replaces whole; title() counts the
 * table's own rows, so ask for it after fill().
 */
#include "unreadable_list.h"

#include <QHeaderView>

namespace fd::results {

UnreadableList::UnreadableList(QWidget* parent) : QTableWidget(0, 2, parent)
{
    setObjectName(QStringLiteral("unreadable"));
    setAccessibleName(QStringLiteral("файлы, которые не прочитаны"));
    setHorizontalHeaderLabels({QStringLiteral("Файл"), QStringLiteral("Почему не прочитан")});
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
    // The reason takes whatever width the name's column leaves, also after the user drags the
    // border.
    horizontalHeader()->setStretchLastSection(true);
    setColumnWidth(0, 340);
}

void UnreadableList::fill(const std::vector<ResultFile>& files)
{
    // Surplus rows go with their items; in rows that stay, setItem deletes the old item.
    setRowCount(int(files.size()));
    for (std::size_t i = 0; i < files.size(); ++i) {
        setItem(int(i), 0, new QTableWidgetItem(files[i].name));
        setItem(int(i), 1, new QTableWidgetItem(files[i].problem));
    }
}

QString UnreadableList::title() const
{
    // Three rows give «Не прочитаны (3)».
    return rowCount() == 0 ? QStringLiteral("Не прочитаны") : QStringLiteral("Не прочитаны (%1)").arg(rowCount());
}

} // namespace fd::results
