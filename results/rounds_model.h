#pragma once
// The class's rounds as a table model, one row a round, and the filter over
// it (lesson, class, day) that the window's table, chart and exports share.

#include "class_results.h"
#include "columns.h"
#include "result_files.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QHash>
#include <QSet>
#include <QSortFilterProxyModel>

#include <vector>

namespace fd::results {

class RoundsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The window's columns of the one table of them (columns.h), by name.
    enum Column {
        Pupil = placeIn(Where::Window, RoundField::Pupil),
        Class = placeIn(Where::Window, RoundField::Class),
        Lesson = placeIn(Where::Window, RoundField::Lesson),
        Started = placeIn(Where::Window, RoundField::Started),
        Finished = placeIn(Where::Window, RoundField::Finished),
        FirstTry = placeIn(Where::Window, RoundField::FirstTry),
        Errors = placeIn(Where::Window, RoundField::Errors),
        Time = placeIn(Where::Window, RoundField::Time),
        Attempt = placeIn(Where::Window, RoundField::Attempt),
        Marks = placeIn(Where::Window, RoundField::Marks),
        ColumnCount = int(WindowFields.size())
    };
    // The value a column sorts by: numbers as numbers, times as times.
    static constexpr int SortRole = Qt::UserRole + 1;

    explicit RoundsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Takes in a scan's changes, moving its rounds out; `now` is what "in the
    // future" is judged against.
    void apply(FolderChanges& changes, const QDateTime& now);
    void clear();

    const RoundRow& round(int row) const { return rows_[std::size_t(row)]; }
    // The files that are not rounds, by name, with the reason.
    const std::vector<ResultFile>& unreadable() const { return unreadable_; }

signals:
    void unreadableChanged();

private:
    std::vector<RoundRow> rows_;
    QHash<QString, int> rowOfFile_;
    std::vector<ResultFile> unreadable_;
    QSet<QString> texts_;
};

class RoundsFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit RoundsFilter(QObject* parent = nullptr);

    // Empty: every lesson, class; an invalid date: every day.
    void setLesson(const QString& lesson);
    void setSchoolClass(const QString& schoolClass);
    void setDay(const QDate& day);

    // The rows shown, in the order shown.
    std::vector<const RoundRow*> shownRounds() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString lesson_, class_;
    QDate day_;
};

} // namespace fd::results
