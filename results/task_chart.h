#pragma once
// «По заданиям»: one bar a task of one lesson, the share of its rounds shown
// that got it right at the first try, its figure above it; the tasks under
// 60 % in another colour, to be explained again, and a task at 0 % a thin bar
// of that colour, never taken for one with no rounds. Of rounds of several
// lessons, the chart is the latest lesson's, and says so. Its description
// tells a screen reader the lesson and every share.

#include "class_results.h"

#include <QWidget>

#include <vector>

class QBarSeries;
class QBarSet;
class QChartView;
class QGraphicsSimpleTextItem;
class QLabel;

namespace fd::results {

class TaskChart : public QWidget {
    Q_OBJECT
public:
    explicit TaskChart(QWidget* parent = nullptr);

    void fill(const std::vector<const RoundRow*>& rows);

    // The lesson drawn; empty where there are no rounds.
    const QString& lesson() const { return lesson_; }
    // Where the rounds shown are of several lessons, the words above the chart
    // that say which one it is; empty otherwise.
    QString note() const;
    // The bars' values, as drawn (a task at 0 % has its thin bar's).
    QBarSet* values() const { return values_; }
    // The figure above each bar: «58», «0»; «—» for a task no round reached.
    QStringList figures() const;
    // The chart as it is on the screen, for the printed page.
    QImage picture() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void keepNoteWhole();
    // The thin bar of a task at 0 %, in the axis's units: a few pixels whatever the chart's height.
    double stub() const;
    void drawValues();
    void placeFigures();

    QLabel* note_;
    QChartView* view_;
    QBarSeries* series_;
    QBarSet* values_;
    std::vector<QGraphicsSimpleTextItem*> figures_;
    std::vector<TaskShare> shares_;
    QString lesson_;
};

} // namespace fd::results
