#pragma once
// The printed pages of the results: the figures, the table as shown and the
// chart, on landscape pages, for a printer or a PDF file.

#include <QImage>
#include <QString>

class QAbstractItemModel;
class QPrinter;

namespace fd::results {

// The pages as HTML: `figures` (the summary line), the window's columns
// (columns.h) of every row of `table` in its order, and a place for the
// chart's picture, headed by the lesson it is drawn for.
QString printableHtml(const QString& figures, const QAbstractItemModel& table, const QString& chartLesson);
// Prints `html` with `chart` in its place.
void printInto(QPrinter& printer, const QString& html, const QImage& chart);

} // namespace fd::results
