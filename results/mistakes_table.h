#pragma once
// «Ошибки по видам»: for the tasks the program makes, the mistakes behind the
// wrong picks of the rounds shown, by the task's kind, the most common first.

#include "class_results.h"

#include <QTableView>

class QStandardItemModel;

namespace fd::results {

class MistakesTable : public QTableView {
    Q_OBJECT
public:
    explicit MistakesTable(QWidget* parent = nullptr);
    void fill(const std::vector<const RoundRow*>& rows);

private:
    QStandardItemModel* mistakes_;
};

} // namespace fd::results
