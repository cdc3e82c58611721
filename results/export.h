#pragma once
// The class's rounds as a spreadsheet: a sheet of rounds (one row a round,
// then the wrong answers on each task of the file) and a sheet of tasks (one
// row a task shown), written as .xlsx or as .csv. Text from the files is data:
// a .csv cell that a spreadsheet would take for a formula is neutralised, and
// the .xlsx writes every text as a string cell.

#include "class_results.h"
#include "result_files.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>
#include <vector>

namespace fd::results {

struct Cell {
    enum class Kind { Empty, Text, Number, DateTime };
    Kind kind = Kind::Empty;
    QString text;
    double number = 0;
    QDateTime when; // shown in its own UTC offset, as the pupil's computer wrote it

    static Cell of(QString t) { return {Kind::Text, std::move(t), 0, {}}; }
    static Cell of(double n) { return {Kind::Number, {}, n, {}}; }
    static Cell at(QDateTime w) { return w.isValid() ? Cell{Kind::DateTime, {}, 0, w} : Cell{}; }
};

struct Sheet {
    QString name;
    QStringList header;
    std::vector<std::vector<Cell>> rows;
};

// The rounds sheet's columns of the one table of them (columns.h: «Ученик»
// … «Время, с»), then «Задание 1» … «Задание N»; rows in the given order.
Sheet roundsSheet(const std::vector<const RoundRow*>& rows);
// One row a task shown, in the order shown: whose (TaskOwnerFields), then
// TaskColumns: the task's number in the file, its text, the options picked,
// right at the first try, the time, the mistakes; from the rows alone, no
// file read.
Sheet tasksSheet(const std::vector<const RoundRow*>& rows);

// A .csv cell's text: a text cell beginning with = + - @, a tab or a carriage
// return gets a leading apostrophe, so no spreadsheet runs it.
QString neutralised(const QString& text);
// The sheet as .csv: UTF-8 with a BOM, `;` between cells, RFC 4180 quoting,
// CRLF line ends, decimal commas, dates as ГГГГ-ММ-ДД ЧЧ:ММ:СС.
QByteArray csvBytes(const Sheet& sheet);

// The kinds of table written, chosen by the file's ending, in any case.
enum class TableKind { Xlsx, Csv };
// The kind `path` names; nothing where it ends in neither .xlsx nor .csv.
std::optional<TableKind> tableKindOf(const QString& path);
// What the teacher is told of a name that is neither, in Russian: both kinds
// named, and the name with each of their endings.
QString tableNameProblem(const QString& path);

// What a write asked to stop is told: «запись отменена».
QString cancelledWrite();

// Writes the rounds (and, for .xlsx, the tasks) to `path`, the kind chosen by
// its ending; a name of neither kind writes nothing. False with the reason, in
// Russian, in `error`. Reads no results folder: any thread may write, with
// rows no other thread changes meanwhile. `stop`, where given, is looked at
// between the steps and last before the file is put in place: once it is set,
// nothing is put there, and the reason is cancelledWrite().
bool exportRounds(const QString& path, const std::vector<const RoundRow*>& rows, QString* error,
                  const std::atomic<bool>* stop = nullptr);

// Puts `bytes` in place at `path` (a QSaveFile), unless `stop` is set by then;
// false with the reason in `error`.
bool saveBytes(const QString& path, const QByteArray& bytes, QString* error, const std::atomic<bool>* stop = nullptr);

} // namespace fd::results
