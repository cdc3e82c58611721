/*
 * Turns the model's rounds into choices of lesson, class and day, passes each pick on to the
 * filter, and keeps the sort boxes in step with the table. Control runs two ways: a box changed by
 * the user sets the filter or emits sortChosen(), while refill() and showSort() change the boxes
 * with their signals blocked, so nothing echoes back. The constructor fills only the sort box; the
 * other three stay empty until refill() is called, and go stale if it is not called again after
 * the model's rounds change. Model and filter are held by reference, so both must outlive the
 * bar's use of them.
 */
#include "filter_bar.h"

#include "rounds_model.h"

#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QSet>

#include <algorithm>

namespace fd::results {

namespace {

// The buddy is what makes the letter after & work: Alt with that letter moves the focus to
// `buddy`. The label has no parent here and gets one when it is added to the bar's layout.
QLabel* labelFor(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

QComboBox* box(const QString& objectName, const QString& spoken, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(objectName);
    box->setAccessibleName(spoken);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

// Every distinct value of a column among the rounds, sorted as a person reads them.
QStringList distinct(const RoundsModel& model, int column)
{
    // The set drops repeats but has no order of its own, hence the sort below.
    QSet<QString> seen;
    for (int r = 0; r < model.rowCount(); ++r)
        seen.insert(model.index(r, column).data().toString());
    QStringList list(seen.begin(), seen.end());
    QCollator collator(QLocale(QLocale::Russian));
    // Digits compare as numbers, so a name ending in 2 comes before the same name ending in 10.
    collator.setNumericMode(true);
    std::sort(list.begin(), list.end(), collator);
    return list;
}

// Puts `items` under the first «все» item, keeping the chosen one where it is
// still there; true where it is not, and the box has gone back to «все».
bool refillBox(QComboBox* box, const QString& all, const QList<QPair<QString, QVariant>>& items)
{
    // Read before clear(), which loses it. An invalid value means the «все» item, or a box not
    // filled yet.
    const QVariant chosen = box->currentData();
    // Without the block, clear() and the first addItem() would fire currentIndexChanged and reset
    // the filter halfway through. The filter therefore hears nothing from here, and the caller
    // clears it when this returns true.
    const QSignalBlocker block(box);
    box->clear();
    box->addItem(all, QVariant());
    for (const auto& [text, value] : items)
        box->addItem(text, value);
    // findData() gives -1 for a choice that is gone: the box then goes to item 0 and the result is
    // true. With «все» chosen, `at` is 0 and the result is false.
    const int at = chosen.isValid() ? box->findData(chosen) : 0;
    box->setCurrentIndex(std::max(at, 0));
    return at < 0;
}

} // namespace

FilterBar::FilterBar(const RoundsModel& model, RoundsFilter& filter, QWidget* parent)
    : QWidget(parent), model_(model), filter_(filter)
{
    lessonBox_ = box(QStringLiteral("lessonFilter"), QStringLiteral("урок"), this);
    lessonBox_->setMinimumContentsLength(14);
    classBox_ = box(QStringLiteral("classFilter"), QStringLiteral("класс"), this);
    dayBox_ = box(QStringLiteral("dayFilter"), QStringLiteral("день"), this);
    sortBox_ = new QComboBox(this);
    sortBox_->setObjectName(QStringLiteral("sortColumn"));
    sortBox_->setAccessibleName(QStringLiteral("сортировать по"));
    // Items are added in column order, so an item's index is its model column; showSort() and
    // sortChosen() rely on that.
    for (int c = 0; c < RoundsModel::ColumnCount; ++c)
        sortBox_->addItem(model_.headerData(c, Qt::Horizontal).toString(), c);
    descending_ = new QCheckBox(QStringLiteral("по &убыванию"), this);
    descending_->setObjectName(QStringLiteral("sortDescending"));
    descending_->setAccessibleName(QStringLiteral("по убыванию"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(labelFor(QStringLiteral("&Урок:"), lessonBox_));
    row->addWidget(lessonBox_, 3);
    row->addSpacing(8);
    row->addWidget(labelFor(QStringLiteral("&Класс:"), classBox_));
    row->addWidget(classBox_, 1);
    row->addSpacing(8);
    row->addWidget(labelFor(QStringLiteral("&День:"), dayBox_));
    row->addWidget(dayBox_, 1);
    row->addSpacing(16);
    row->addWidget(labelFor(QStringLiteral("&Сортировать по:"), sortBox_));
    row->addWidget(sortBox_, 1);
    row->addWidget(descending_);

    // The «все» item carries an invalid QVariant, which converts to an empty string or a null
    // date: the same values refill() passes to lift a filter.
    connect(lessonBox_, &QComboBox::currentIndexChanged, this,
            [this] { filter_.setLesson(lessonBox_->currentData().toString()); });
    connect(classBox_, &QComboBox::currentIndexChanged, this,
            [this] { filter_.setSchoolClass(classBox_->currentData().toString()); });
    connect(dayBox_, &QComboBox::currentIndexChanged, this,
            [this] { filter_.setDay(dayBox_->currentData().toDate()); });
    auto sortFromBoxes = [this] {
        emit sortChosen(sortBox_->currentIndex(), descending_->isChecked() ? Qt::DescendingOrder : Qt::AscendingOrder);
    };
    connect(sortBox_, &QComboBox::currentIndexChanged, this, sortFromBoxes);
    connect(descending_, &QCheckBox::toggled, this, sortFromBoxes);
}

void FilterBar::refill()
{
    QList<QPair<QString, QVariant>> lessons, classes, days;
    for (const QString& s : distinct(model_, RoundsModel::Lesson))
        lessons.append({s, s});
    // Rounds without a class add no blank item to the box.
    for (const QString& s : distinct(model_, RoundsModel::Class))
        if (!s.isEmpty())
            classes.append({s, s});
    // Days are gathered as dates, not through distinct(), so that they sort by calendar and not by
    // their written form. A round without a valid start date adds none.
    QSet<QDate> seen;
    for (int r = 0; r < model_.rowCount(); ++r)
        if (const QDate d = model_.round(r).started.date(); d.isValid())
            seen.insert(d);
    QList<QDate> sorted(seen.begin(), seen.end());
    // Newest day first.
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    const QLocale russian(QLocale::Russian);
    for (const QDate& d : sorted)
        days.append({russian.toString(d, QStringLiteral("d MMMM yyyy, ddd")), d});
    // A choice gone (another folder opened, its rounds removed) no longer hides the rounds there are.
    if (refillBox(lessonBox_, QStringLiteral("все уроки"), lessons))
        filter_.setLesson({});
    if (refillBox(classBox_, QStringLiteral("все классы"), classes))
        filter_.setSchoolClass({});
    if (refillBox(dayBox_, QStringLiteral("все дни"), days))
        filter_.setDay({});
}

void FilterBar::showSort(int column, Qt::SortOrder order)
{
    // Both are blocked, since setting the column alone would send out sortChosen() with the new
    // column and the old direction.
    const QSignalBlocker a(sortBox_), b(descending_);
    sortBox_->setCurrentIndex(column);
    descending_->setChecked(order == Qt::DescendingOrder);
}

} // namespace fd::results
