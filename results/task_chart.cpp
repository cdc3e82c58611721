#include "task_chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

namespace fd::results {

namespace {

// A task fewer than this share of the class got right at once is drawn in another colour.
constexpr double WeakPercent = 60;
// The value axis: room above 100 for the bar's figure; the ticks stay at 0, 20, … 100.
constexpr double AxisTop = 118;
constexpr double StubPixels = 4;

QString percentText(const TaskShare& share) { return QString::number(std::round(share.percent())); }

} // namespace

TaskChart::TaskChart(QWidget* parent) : QWidget(parent)
{
    const QFont face = font();
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("chartNote"));
    note_->setWordWrap(true);
    note_->setTextFormat(Qt::PlainText);
    note_->hide();

    values_ = new QBarSet(QStringLiteral("Верно с первого раза, %"));
    values_->setColor(QColor(0x3a, 0x7c, 0xc4));
    values_->setSelectedColor(QColor(0xd9, 0x6a, 0x1e)); // the tasks to explain again
    values_->setPen(Qt::NoPen);                          // a thin bar all of its colour, no paler edge
    // The figures are the chart's own (figures_): a bar's label would give a thin bar's height, not its 0.
    series_ = new QBarSeries;
    series_->append(values_);
    auto* chart = new QChart;
    chart->addSeries(series_);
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
    axisY->setRange(0, AxisTop);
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
    series_->attachAxis(axisX);
    series_->attachAxis(axisY);
    view_ = new QChartView(chart, this);
    view_->setObjectName(QStringLiteral("chart"));
    view_->setAccessibleName(QStringLiteral("верно с первого раза по заданиям"));
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setMinimumSize(300, 200);
    // A new height changes how tall the thin bars must be, and where the figures go.
    connect(chart, &QChart::plotAreaChanged, this, [this] {
        drawValues();
        placeFigures();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(note_);
    layout->addWidget(view_, 1);
}

void TaskChart::fill(const std::vector<const RoundRow*>& all)
{
    // Task 3 of one lesson is not task 3 of another: one lesson at a time.
    lesson_ = latestLesson(all);
    std::vector<const RoundRow*> rows;
    bool others = false;
    for (const RoundRow* row : all) {
        if (row->topic == lesson_)
            rows.push_back(row);
        else
            others = true;
    }
    shares_ = taskShares(rows);

    QStringList categories;
    QStringList spoken;
    for (const TaskShare& share : shares_) {
        categories << QString::number(share.number);
        spoken << (share.reached ? QStringLiteral("задание %1: %2 %").arg(share.number).arg(percentText(share))
                                 : QStringLiteral("задание %1: до него не дошёл никто").arg(share.number));
    }
    if (values_->count() > 0)
        values_->remove(0, values_->count());
    values_->append(QList<qreal>(qsizetype(shares_.size()), 0));
    drawValues();
    QList<int> weak;
    for (std::size_t i = 0; i < shares_.size(); ++i)
        if (shares_[i].reached && std::round(shares_[i].percent()) < WeakPercent)
            weak << int(i);
    values_->deselectAllBars();
    values_->selectBars(weak);
    if (auto* axis = qobject_cast<QBarCategoryAxis*>(view_->chart()->axes(Qt::Horizontal).value(0))) {
        axis->clear();
        axis->append(categories);
    }

    while (figures_.size() > shares_.size()) {
        delete figures_.back();
        figures_.pop_back();
    }
    while (figures_.size() < shares_.size()) {
        auto* figure = new QGraphicsSimpleTextItem(view_->chart());
        figure->setFont(font());
        figure->setBrush(QColor(0x20, 0x20, 0x20));
        figure->setZValue(10); // above the bars
        figures_.push_back(figure);
    }
    for (std::size_t i = 0; i < shares_.size(); ++i)
        figures_[i]->setText(shares_[i].reached ? percentText(shares_[i]) : QStringLiteral("—"));
    placeFigures();

    const QString note = others ? QStringLiteral("Диаграмма: урок «%1», последний по времени. Чтобы увидеть "
                                                 "другой, выберите его в списке «Урок».")
                                      .arg(lesson_)
                                : QString();
    note_->setText(note);
    note_->setAccessibleName(note);
    note_->setVisible(!note.isEmpty());
    keepNoteWhole();
    view_->setAccessibleDescription(shares_.empty() ? QStringLiteral("нет раундов")
                                                    : QStringLiteral("урок «%1»; ").arg(lesson_) +
                                                          spoken.join(QStringLiteral("; ")));
}

QString TaskChart::note() const { return note_->text(); }

void TaskChart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    keepNoteWhole();
}

void TaskChart::keepNoteWhole()
{
    // A splitter asks only for a wrapped label's one line: the lines it takes at this width are its least height,
    // so the chart under it is never squeezed below its own least.
    const int height = note_->isVisibleTo(this) ? note_->heightForWidth(std::max(width(), 1)) : 0;
    if (note_->minimumHeight() != height)
        note_->setMinimumHeight(height);
}

QStringList TaskChart::figures() const
{
    QStringList list;
    for (const QGraphicsSimpleTextItem* figure : figures_)
        list << figure->text();
    return list;
}

double TaskChart::stub() const
{
    const double height = view_->chart()->plotArea().height();
    return height > StubPixels ? StubPixels * AxisTop / height : 1.0;
}

void TaskChart::drawValues()
{
    for (std::size_t i = 0; i < shares_.size() && int(i) < values_->count(); ++i) {
        const TaskShare& share = shares_[i];
        const double value = std::round(share.percent());
        // Nobody reached it: no bar. Reached, and nobody right at once: a thin one.
        const double drawn = !share.reached ? 0.0 : value > 0 ? value : stub();
        if (values_->at(int(i)) != drawn)
            values_->replace(int(i), drawn);
    }
}

void TaskChart::placeFigures()
{
    QChart* chart = view_->chart();
    for (std::size_t i = 0; i < figures_.size() && int(i) < values_->count(); ++i) {
        const QPointF top = chart->mapToPosition(QPointF(double(i), values_->at(int(i))), series_);
        const QRectF box = figures_[i]->boundingRect();
        figures_[i]->setPos(top.x() - box.width() / 2, top.y() - box.height() - 1);
    }
}

QImage TaskChart::picture() const { return view_->grab().toImage(); }

} // namespace fd::results
