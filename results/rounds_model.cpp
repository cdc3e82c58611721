/*
 * Holds the class's rounds in memory and turns each into table cells, with a separate value for
 * sorting. A folder scan's changes come in through apply(), which drops removed files, appends new
 * rounds, works out the marks again over all rows and then tells the views. RoundsFilter sits on
 * top, hiding rows by lesson, class and day and ordering them by the sort values. shownRounds()
 * hands that same selection and order to code outside the view.
 */
#include "rounds_model.h"

#include <QBrush>
#include <QColor>
#include <QSet>

#include <algorithm>

namespace fd::results {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

} // namespace

RoundsModel::RoundsModel(QObject* parent) : QAbstractTableModel(parent) {}

// A valid parent is a cell, and cells of a table have no children, hence the 0.
int RoundsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int RoundsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant RoundsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()) || index.column() >= ColumnCount)
        return {};
    const RoundRow& row = rows_[std::size_t(index.row())];
    const auto& r = row.round;
    // The column number is only a place in WindowFields; everything below goes by the field, so
    // reordering that table moves the cells and headers together.
    const RoundField field = WindowFields[std::size_t(index.column())];
    const bool display = role == Qt::DisplayRole || role == Qt::AccessibleTextRole;
    if (role == Qt::ForegroundRole && !row.marks.isEmpty() && field == RoundField::Marks)
        return QBrush(QColor(0xa0, 0x20, 0x10));
    // The tooltip is the same in all columns of a row, so the marks can be read without scrolling
    // to their column.
    if (role == Qt::ToolTipRole)
        return row.marks.isEmpty() ? QVariant() : QVariant(row.marks.join(QStringLiteral("; ")));
    if (role == Qt::TextAlignmentRole) {
        const CellKind kind = columnOf(field).kind;
        return kind == CellKind::Count || kind == CellKind::Seconds ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                                                    : QVariant();
    }
    // From here on the role is display, accessible text or SortRole. Fields with no SortRole
    // branch of their own sort by the value they show.
    if (!display && role != SortRole)
        return {};
    switch (field) {
    case RoundField::Pupil: return shownText(q(r.pupil));
    case RoundField::Class: return row.schoolClass;
    case RoundField::Lesson: return row.topic;
    case RoundField::Started:
        // A start that could not be read sorts as 0, the epoch, and so before any later time; the
        // cell then shows the text as it stood in the file.
        if (role == SortRole)
            return row.started.isValid() ? row.started.toMSecsSinceEpoch() : QVariant(qint64(0));
        return row.started.isValid() ? row.started.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : q(r.started);
    case RoundField::Finished: return r.finished ? QStringLiteral("да") : QStringLiteral("нет");
    case RoundField::Tasks: return r.lessonTasks;
    case RoundField::FirstTry:
        // Sorted as a number, 9 comes before 10; as text, "10 из 12" would come before "9 из 12".
        if (role == SortRole)
            return row.firstTry;
        return QStringLiteral("%1 из %2").arg(row.firstTry).arg(r.lessonTasks);
    case RoundField::Errors: return r.wrong;
    case RoundField::Time:
        if (role == SortRole)
            return r.seconds;
        return minutesSeconds(r.seconds);
    case RoundField::Attempt:
        if (role == SortRole)
            return row.attempt;
        return row.attempts > 1 ? QStringLiteral("%1 из %2").arg(row.attempt).arg(row.attempts) : QStringLiteral("1");
    case RoundField::Marks: return row.marks.join(QStringLiteral("; "));
    }
    return {};
}

QVariant RoundsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and other roles keep Qt's default, which numbers the rows from 1.
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section < 0 || section >= ColumnCount)
        return {};
    const std::string_view header = columnOf(WindowFields[std::size_t(section)]).window;
    // The length is passed along because a string_view need not end in a zero byte.
    return QString::fromUtf8(header.data(), qsizetype(header.size()));
}

void RoundsModel::apply(FolderChanges& changes, const QDateTime& now)
{
    // Set only when the list really changes, so a scan that touches rounds alone does not make
    // listeners rebuild it.
    bool unreadableChanged = false;
    // Removals come before additions, so a name in both lists loses its old row and gets a new one
    // at the end.
    if (!changes.removed.empty()) {
        QSet<QString> gone(changes.removed.begin(), changes.removed.end());
        // Removed from the bottom up, so the rows above keep their places.
        std::vector<int> rows;
        for (const QString& name : gone)
            if (auto it = rowOfFile_.constFind(name); it != rowOfFile_.constEnd())
                rows.push_back(it.value());
        std::sort(rows.begin(), rows.end(), std::greater<>());
        for (int r : rows) {
            beginRemoveRows({}, r, r);
            rows_.erase(rows_.begin() + r);
            endRemoveRows();
        }
        const auto before = unreadable_.size();
        std::erase_if(unreadable_, [&gone](const ResultFile& f) { return gone.contains(f.name); });
        unreadableChanged = before != unreadable_.size();
        // Each removal shifts the rows below it: with rows 2 and 5 gone, old row 6 is now row 4.
        // The map is therefore rebuilt, before the additions add to it.
        rowOfFile_.clear();
        for (std::size_t i = 0; i < rows_.size(); ++i)
            rowOfFile_.insert(rows_[i].file, int(i));
    }
    // Collected first because beginInsertRows() must be told the final range before any row goes
    // in.
    std::vector<RoundRow> added;
    for (ResultFile& file : changes.added) {
        if (file.row) {
            // The round is moved out, so the caller's `changes` is spent after this call.
            added.push_back(std::move(*file.row));
            // A class's rounds share a few lessons and classes: one copy of each text.
            for (QString* text : {&added.back().topic, &added.back().lessonId, &added.back().schoolClass})
                *text = *texts_.insert(*text);
        } else {
            unreadable_.push_back(file);
            unreadableChanged = true;
        }
    }
    if (!added.empty()) {
        const int first = int(rows_.size());
        // The last row is inclusive: 3 rounds added to 120 take rows 120 to 122.
        beginInsertRows({}, first, first + int(added.size()) - 1);
        for (RoundRow& row : added) {
            // The size before push_back is the index this row is about to get.
            rowOfFile_.insert(row.file, int(rows_.size()));
            rows_.push_back(std::move(row));
        }
        endInsertRows();
    }
    if (!added.empty() || !changes.removed.empty()) {
        // A new round may change others' attempts and which lesson file is the odd one out.
        markRounds(rows_, now);
        // Covers the columns from Attempt to Marks in every row, as a single new file can alter
        // rows far from its own.
        if (!rows_.empty())
            emit dataChanged(index(0, Attempt), index(int(rows_.size()) - 1, Marks));
    }
    if (unreadableChanged) {
        // Kept in name order here, so readers of unreadable() need not sort.
        std::sort(unreadable_.begin(), unreadable_.end(),
                  [](const ResultFile& a, const ResultFile& b) { return a.name < b.name; });
        // `this->` is needed because the local flag of the same name hides the signal.
        emit this->unreadableChanged();
    }
}

void RoundsModel::clear()
{
    beginResetModel();
    rows_.clear();
    rowOfFile_.clear();
    texts_.clear();
    endResetModel();
    // This list is not part of the model's rows, so it stays outside the reset and has its own
    // signal, sent even if it was already empty.
    unreadable_.clear();
    emit unreadableChanged();
}

RoundsFilter::RoundsFilter(QObject* parent) : QSortFilterProxyModel(parent)
{
    // Numbers and times compare by value; the two settings below matter only for columns whose
    // sort value is text.
    setSortRole(RoundsModel::SortRole);
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setSortLocaleAware(true);
}

void RoundsFilter::setLesson(const QString& lesson)
{
    lesson_ = lesson;
    // Runs filterAcceptsRow() again over the rows; the sort order stays as it was.
    invalidateRowsFilter();
}

void RoundsFilter::setSchoolClass(const QString& schoolClass)
{
    class_ = schoolClass;
    invalidateRowsFilter();
}

void RoundsFilter::setDay(const QDate& day)
{
    day_ = day;
    invalidateRowsFilter();
}

std::vector<const RoundRow*> RoundsFilter::shownRounds() const
{
    // The cast is unchecked: the source model must be a RoundsModel, here and in
    // filterAcceptsRow().
    const auto* model = static_cast<const RoundsModel*>(sourceModel());
    // The pointers lead into the model's own rows, so they hold only until its next apply() or
    // clear().
    std::vector<const RoundRow*> rows;
    rows.reserve(std::size_t(rowCount()));
    for (int r = 0; r < rowCount(); ++r)
        rows.push_back(&model->round(mapToSource(index(r, 0)).row()));
    return rows;
}

bool RoundsFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    // The conditions add up, and a row must pass each one that is set. Lesson and class must match
    // exactly.
    const RoundRow& row = static_cast<const RoundsModel*>(sourceModel())->round(sourceRow);
    if (!lesson_.isEmpty() && row.topic != lesson_)
        return false;
    if (!class_.isEmpty() && row.schoolClass != class_)
        return false;
    // A round with no valid start has no valid date either, so it shows only while no day is
    // chosen.
    if (day_.isValid() && row.started.date() != day_)
        return false;
    return true;
}

} // namespace fd::results
