/*
 * Builds the results pages as one HTML text and draws that text on a paged device. printableHtml
 * needs the table model and puts only a named place for the chart into the text; printInto
 * supplies the picture under that name and lays out the pages. pdfBytes runs printInto over a PDF
 * writer that fills a byte array, so paper and PDF get the same pages.
 */
#include "printout.h"

#include "columns.h"

#include <QAbstractItemModel>
#include <QBuffer>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

namespace fd::results {

namespace {

// Both the picture's address in the HTML and the key it is added under in printInto; were the two
// to differ, the chart's place would stay empty.
const QString ChartName = QStringLiteral("chart:bars");

} // namespace

QString printableHtml(const QString& figures, const QAbstractItemModel& table, const QString& chartLesson)
{
    QString html = QStringLiteral("<h2>Результаты учеников</h2><p>%1</p>").arg(figures.toHtmlEscaped());
    html += QStringLiteral("<table border='1' cellspacing='0' cellpadding='3' width='100%'><tr>");
    for (RoundField field : WindowFields) {
        const std::string_view header = columnOf(field).window;
        html += QStringLiteral("<th>%1</th>")
                    .arg(QString::fromUtf8(header.data(), qsizetype(header.size())).toHtmlEscaped());
    }
    html += QStringLiteral("</tr>");
    for (int r = 0; r < table.rowCount(); ++r) {
        html += QStringLiteral("<tr>");
        // Cells are taken by position, so the model's column c must be the field WindowFields[c]
        // whose header was written above.
        for (int c = 0; c < int(WindowFields.size()); ++c)
            html += QStringLiteral("<td>%1</td>").arg(table.index(r, c).data().toString().toHtmlEscaped());
        html += QStringLiteral("</tr>");
    }
    QString chartTitle = QStringLiteral("Верно с первого раза по заданиям");
    if (!chartLesson.isEmpty())
        chartTitle += QStringLiteral(": урок «%1»").arg(chartLesson);
    html += QStringLiteral("</table><h3>%1</h3><p><img src='%2' width='640'></p>")
                .arg(chartTitle.toHtmlEscaped(), ChartName);
    return html;
}

void printInto(QPagedPaintDevice& printer, const QString& html, const QImage& chart)
{
    printer.setPageOrientation(QPageLayout::Landscape);
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 9));
    document.addResource(QTextDocument::ImageResource, QUrl(ChartName), chart);
    document.setHtml(html);
    document.print(&printer);
}

QByteArray pdfBytes(const QString& html, const QImage& chart)
{
    // Declared outside the block, since the writer must be destroyed before the bytes are complete
    // enough to return.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setResolution(1200); // as a printer's high resolution
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setTitle(QStringLiteral("Результаты учеников"));
        pdf.setCreator(QStringLiteral("fraction-drill"));
        printInto(pdf, html, chart);
    } // the writer ends the file as it goes
    return bytes;
}

} // namespace fd::results
