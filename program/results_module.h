#pragma once
// The teacher's results window and the export, from their module
// (fraction-drill-results), loaded the first time one of them is asked for.
// Where it is missing or does not load, a plain message says which file and
// why: on standard error, and in a message box where there is a window.

#include <QString>
#include <QStringList>

namespace fd::program {

// fraction-drill --results [FOLDER]: the window as the program's; its exit status.
int runResults(const QString& folder);
// fraction-drill --results FOLDER --export FILE: no window; the exit status.
int exportResults(const QString& folder, const QString& file);
// The editor's «Результаты учеников»: a window of its own beside the editor.
void openResultsWindow(const QString& folder);

// Where the module is looked for, first found first taken: beside the program,
// then (installed on Linux) in its folder under lib/.
QStringList resultsModulePlaces();

} // namespace fd::program
