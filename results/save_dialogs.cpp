/*
 * Asks where a table or PDF should go and returns a path with a fitting ending, or an empty string
 * when there is nothing to write. Both dialogs start from a dated name in the folder kept in the
 * settings, and an accepted path updates that folder. Nothing is written here: the caller does the
 * saving and may then call tellTableWritten().
 */
#include "save_dialogs.h"

#include "export.h"
#include "results_settings.h"

#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

namespace fd::results {

namespace {

constexpr auto LastSaveFolderKey = platform::settings::key::ResultsLastSaveFolder;

QString saveFolder()
{
    // The remembered folder may have been deleted or be on a drive no longer plugged in, so it
    // counts only while it exists.
    const QString last = resultsSettings().value(LastSaveFolderKey).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    // Documents can be missing as well; the home folder is the last resort.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void rememberSaveFolder(const QString& path)
{
    resultsSettings().setValue(LastSaveFolderKey, QFileInfo(path).absolutePath());
}

// «результаты-2026-12-14.xlsx» in the save folder.
QString suggested(const QString& ending)
{
    // The ISO date puts the year first, so the files list in date order by name.
    return QDir(saveFolder())
        .filePath(QStringLiteral("результаты-%1.%2").arg(QDate::currentDate().toString(Qt::ISODate), ending));
}

} // namespace

QString askTableFile(QWidget* parent)
{
    const QString xlsx = QStringLiteral("Книга Excel (*.xlsx)");
    const QString csv = QStringLiteral("Текст с разделителями (*.csv)");
    // Works both ways: it preselects the Excel kind, and the dialog writes back the kind the
    // teacher picked.
    QString chosenFilter = xlsx;
    QString path =
        QFileDialog::getSaveFileName(parent, QStringLiteral("Экспорт результатов"), suggested(QStringLiteral("xlsx")),
                                     xlsx + QStringLiteral(";;") + csv, &chosenFilter);
    if (path.isEmpty())
        return {};
    // A name with no ending takes the kind chosen; one of another kind (.ods) is
    // refused, never written as something else under its name.
    if (QFileInfo(path).suffix().isEmpty())
        path += chosenFilter == csv ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
    // Checked once the ending is in place: «итоги» with the csv kind has become «итоги.csv», while
    // «итоги.ods» arrives unchanged.
    if (!tableKindOf(path)) {
        QMessageBox::warning(parent, QStringLiteral("Экспорт результатов"), tableNameProblem(path));
        return {};
    }
    // Reached only with an accepted name, so cancelling or a refused kind leaves the remembered
    // folder alone.
    rememberSaveFolder(path);
    return path;
}

QString askPdfFile(QWidget* parent)
{
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Сохранить в PDF"),
                                                suggested(QStringLiteral("pdf")), QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return {};
    // Any other ending is kept and added to: «итоги.v2» becomes «итоги.v2.pdf», while «итоги.PDF»
    // stays as it is.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    rememberSaveFolder(path);
    return path;
}

void tellTableWritten(QWidget* parent, const QString& path)
{
    QMessageBox done(QMessageBox::Information, QStringLiteral("Экспорт результатов"),
                     QStringLiteral("Таблица записана: %1").arg(QDir::toNativeSeparators(path)), QMessageBox::NoButton,
                     parent);
    QPushButton* open = done.addButton(QStringLiteral("&Открыть таблицу"), QMessageBox::AcceptRole);
    done.addButton(QStringLiteral("&Готово"), QMessageBox::RejectRole);
    done.setDefaultButton(open);
    // Blocks until the teacher answers. The buttons belong to `done`, which is still alive for the
    // comparison below.
    done.exec();
    if (done.clickedButton() == open)
        QDesktopServices::openUrl(QUrl::fromLocalFile(path)); // in the teacher's own spreadsheet program
}

} // namespace fd::results
