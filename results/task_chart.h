#pragma once
// «По заданиям»: one bar a task of the lesson, the share of the rounds shown
// that got it right at the first try; the tasks under 60 % in another colour,
// to be explained again. Its description tells a screen reader every share.

#include "class_results.h"

#include <QWidget>

class QBarSet;
class QChartView;

namespace fd::results {

class TaskChart : public QWidget {
    Q_OBJECT
public:
    explicit TaskChart(QWidget* parent = nullptr);

    void fill(const std::vector<const RoundRow*>& rows);

    // The bars' values, as drawn.
    QBarSet* values() const { return values_; }
    // The chart as it is on the screen, for the printed page.
    QImage picture() const;

private:
    QChartView* view_;
    QBarSet* values_;
};

} // namespace fd::results
