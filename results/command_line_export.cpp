/*
 * Turns a results folder into one table file without a window. The name is checked before the
 * folder, and both before the scan, so a refused call reads no round. Files that give no row are
 * reported on standard error and skipped, and do not change the exit code; the rest are marked,
 * sorted and handed to exportRounds.
 */
#include "command_line_export.h"

#include "console.h"
#include "export.h"
#include "result_files.h"

#include <QDir>

#include <algorithm>

namespace fd::results {

int exportResults(const QString& folder, const QString& file)
{
    if (!tableKindOf(file)) {
        platform::printErr(("fraction-drill: " + tableNameProblem(file) + QLatin1Char('\n')).toStdString());
        return 2;
    }
    if (!QDir(folder).exists()) {
        platform::printErr(QStringLiteral("fraction-drill: папки результатов «%1» с этого компьютера не видно\n")
                               .arg(QDir::toNativeSeparators(folder))
                               .toStdString());
        return 1;
    }
    FolderScanner scanner(folder);
    FolderChanges changes = scanner.scan();
    std::vector<RoundRow> rows;
    for (ResultFile& f : changes.added) {
        if (f.row)
            rows.push_back(std::move(*f.row));
        else
            platform::printErr(QStringLiteral("%1: %2\n").arg(QDir(folder).filePath(f.name), f.problem).toStdString());
    }
    markRounds(rows, QDateTime::currentDateTime());
    std::sort(rows.begin(), rows.end(), [](const RoundRow& a, const RoundRow& b) {
        if (a.started != b.started)
            return a.started < b.started;
        return a.file < b.file;
    });
    // Pointers into rows, taken once the sort is over: a later push_back or sort could leave them
    // dangling or on another row.
    std::vector<const RoundRow*> shown;
    for (const RoundRow& row : rows)
        shown.push_back(&row);
    QString error;
    if (!exportRounds(file, shown, &error)) {
        platform::printErr("fraction-drill: " + error.toStdString() + '\n');
        return 1;
    }
    return 0;
}

} // namespace fd::results
