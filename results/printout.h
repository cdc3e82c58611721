#pragma once
// The printed pages of the results: the figures, the table as shown and the
// chart, on landscape pages, for a printer or a PDF file.

#include <QByteArray>
#include <QImage>
#include <QString>

class QAbstractItemModel;
class QPagedPaintDevice;

namespace fd::results {

// The pages as HTML: `figures` (the summary line), the window's columns
// (columns.h) of every row of `table` in its order, and a place for the
// chart's picture, headed by the lesson it is drawn for.
QString printableHtml(const QString& figures, const QAbstractItemModel& table, const QString& chartLesson);
// Prints `html` with `chart` in its place, on a printer or a PDF writer; any thread.
void printInto(QPagedPaintDevice& printer, const QString& html, const QImage& chart);
// The same pages as a PDF file's bytes, A4, at a printer's resolution; any thread.
QByteArray pdfBytes(const QString& html, const QImage& chart);

} // namespace fd::results
