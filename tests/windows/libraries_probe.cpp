// The libraries of the teacher's window under Wine, as the Windows program links
// them. With --xlsx FILE [TEMP] it writes a small workbook through libxlsxwriter
// (a text that looks like a formula, a number, a Cyrillic sheet name), its
// temporary files in the folder TEMP where given, as the results' export does; with --pdf
// FILE it draws a bar chart (Qt Charts) into a PDF through Qt Print Support's
// printer. FILE is any Windows path, Cyrillic folders included. With
// --translations it loads Qt's own Russian words from where Qt keeps its
// translations, as the results window does. A failure prints what went wrong
// and exits 1.
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QStringList>
#include <QTranslator>
#include <QValueAxis>

#include <xlsxwriter.h>

#include <cstdio>

namespace {

int writeWorkbook(const QString& path, const QString& temp)
{
    const QByteArray name = path.toUtf8();
    const QByteArray tempName = temp.toUtf8();
    lxw_workbook_options options{};
    options.tmpdir = temp.isEmpty() ? nullptr : const_cast<char*>(tempName.constData());
    lxw_workbook* book = workbook_new_opt(name.constData(), &options);
    if (!book) {
        std::fprintf(stderr, "workbook_new failed for %s\n", name.constData());
        return 1;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, QStringLiteral("Ученики").toUtf8().constData());
    worksheet_write_string(sheet, 0, 0, QStringLiteral("Ученик").toUtf8().constData(), nullptr);
    worksheet_write_string(sheet, 1, 0, "=1+1", nullptr);
    worksheet_write_number(sheet, 1, 1, 8, nullptr);
    const lxw_error err = workbook_close(book);
    if (err != LXW_NO_ERROR) {
        std::fprintf(stderr, "workbook_close: %s\n", lxw_strerror(err));
        return 1;
    }
    return 0;
}

int printChart(const QString& path)
{
    auto* right = new QBarSet(QStringLiteral("Верно с первого раза, %"));
    *right << 90 << 45 << 70;
    auto* series = new QBarSeries;
    series->append(right);
    auto* chart = new QChart;
    chart->addSeries(series);
    auto* tasks = new QBarCategoryAxis;
    tasks->append({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    chart->addAxis(tasks, Qt::AlignBottom);
    series->attachAxis(tasks);
    auto* share = new QValueAxis;
    share->setRange(0, 100);
    chart->addAxis(share, Qt::AlignLeft);
    series->attachAxis(share);
    chart->setTitle(QStringLiteral("Задания"));
    QGraphicsScene scene;
    scene.addItem(chart);
    chart->resize(640, 400);
    QApplication::processEvents(); // the chart lays itself out on the events its resize posts

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QPainter painter;
    if (!painter.begin(&printer)) {
        std::fprintf(stderr, "the printer did not open %s\n", path.toUtf8().constData());
        return 1;
    }
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    scene.render(&painter, QRectF(0, 0, page.width(), page.width() * 400 / 640), chart->geometry());
    return painter.end() ? 0 : 1;
}

int loadRussian()
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    QTranslator russian;
    if (!russian.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        std::fprintf(stderr, "no qtbase_ru.qm in %s\n", folder.toUtf8().constData());
        return 1;
    }
    const QString copy = russian.translate("QLineEdit", "&Copy");
    std::printf("%s: «&Copy» is «%s»\n", folder.toUtf8().constData(), copy.toUtf8().constData());
    return copy.isEmpty() ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    if ((args.size() == 2 || args.size() == 3) && args[0] == QLatin1String("--xlsx"))
        return writeWorkbook(args[1], args.value(2));
    if (args.size() == 2 && args[0] == QLatin1String("--pdf"))
        return printChart(args[1]);
    if (args.size() == 1 && args[0] == QLatin1String("--translations"))
        return loadRussian();
    std::fprintf(stderr, "usage: fd-libraries-probe --xlsx FILE [TEMP] | --pdf FILE | --translations\n");
    return 2;
}
