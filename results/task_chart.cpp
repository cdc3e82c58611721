#include "task_chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

namespace fd::results {

namespace {

// A task fewer than this share of the class got right at once is drawn in another colour.
constexpr double WeakPercent = 60;

} // namespace

TaskChart::TaskChart(QWidget* parent) : QWidget(parent)
{
    const QFont face = font();
    values_ = new QBarSet(QStringLiteral("Верно с первого раза, %"));
    values_->setColor(QColor(0x3a, 0x7c, 0xc4));
    values_->setLabelColor(QColor(0x20, 0x20, 0x20));
    values_->setSelectedColor(QColor(0xd9, 0x6a, 0x1e)); // the tasks to explain again
    auto* series = new QBarSeries;
    series->append(values_);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsFormat(QStringLiteral("@value"));
    series->setLabelsPrecision(3);
    auto* chart = new QChart;
    chart->addSeries(series);
    chart->setTitle(QStringLiteral("Верно с первого раза, % учеников, по заданиям"));
    QFont title = face;
    title.setBold(true);
    chart->setTitleFont(title);
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setMargins(QMargins(4, 4, 4, 4));
    auto* axisX = new QBarCategoryAxis;
    axisX->setTitleText(QStringLiteral("Задание"));
    auto* axisY = new QValueAxis;
    // Room above 100 for the bar's figure; the ticks stay at 0, 20, … 100.
    axisY->setRange(0, 118);
    axisY->setTickType(QValueAxis::TicksDynamic);
    axisY->setTickAnchor(0);
    axisY->setTickInterval(20);
    axisY->setLabelFormat(QStringLiteral("%d"));
    for (QAbstractAxis* axis : {static_cast<QAbstractAxis*>(axisX), static_cast<QAbstractAxis*>(axisY)}) {
        axis->setLabelsFont(face);
        axis->setTitleFont(face);
    }
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisX);
    series->attachAxis(axisY);
    view_ = new QChartView(chart, this);
    view_->setObjectName(QStringLiteral("chart"));
    view_->setAccessibleName(QStringLiteral("верно с первого раза по заданиям"));
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setMinimumSize(300, 200);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
}

void TaskChart::fill(const std::vector<const RoundRow*>& rows)
{
    const auto shares = taskShares(rows);
    QStringList categories;
    QList<qreal> values;
    QStringList spoken;
    for (const TaskShare& share : shares) {
        categories << QString::number(share.number);
        values << std::round(share.percent());
        spoken << QStringLiteral("задание %1: %2 %").arg(share.number).arg(std::round(share.percent()));
    }
    if (values_->count() > 0)
        values_->remove(0, values_->count());
    values_->append(values);
    QList<int> weak;
    for (int i = 0; i < values.size(); ++i)
        if (values[i] < WeakPercent)
            weak << i;
    values_->selectBars(weak);
    if (auto* axis = qobject_cast<QBarCategoryAxis*>(view_->chart()->axes(Qt::Horizontal).value(0))) {
        axis->clear();
        axis->append(categories);
    }
    view_->setAccessibleDescription(spoken.isEmpty() ? QStringLiteral("нет раундов")
                                                     : spoken.join(QStringLiteral("; ")));
}

QImage TaskChart::picture() const { return view_->grab().toImage(); }

} // namespace fd::results
