#pragma once
// The row above the table: which rounds it shows (a lesson, a class, a day)
// and in what order, every box reachable by Alt and its underlined letter.

#include <QWidget>

class QCheckBox;
class QComboBox;

namespace fd::results {

class RoundsFilter;
class RoundsModel;

class FilterBar : public QWidget {
    Q_OBJECT
public:
    // Sets `filter` as the boxes are chosen; lists what `model` holds.
    FilterBar(const RoundsModel& model, RoundsFilter& filter, QWidget* parent = nullptr);

    // The lessons, classes and days the rounds have, each box keeping its
    // choice where that is still among them.
    void refill();
    // The order the table has now (a click on its header), shown in the boxes
    // without telling it back.
    void showSort(int column, Qt::SortOrder order);

signals:
    // The teacher chose another order in the boxes.
    void sortChosen(int column, Qt::SortOrder order);

private:
    const RoundsModel& model_;
    RoundsFilter& filter_;
    QComboBox* lessonBox_;
    QComboBox* classBox_;
    QComboBox* dayBox_;
    QComboBox* sortBox_;
    QCheckBox* descending_;
};

} // namespace fd::results
