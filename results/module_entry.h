#pragma once
// The teacher's results window as a module loaded at run time: the drill's
// start-ups never load Qt Charts, Qt Print Support or libxlsxwriter. These are
// the module's entry points, looked up by name; the program and the module are
// built together, so Qt's types cross between them as they are.

#include <QString>

namespace fd::results::module {

// The file beside the program (or, installed, in its own folder under lib/).
#if defined(Q_OS_WIN)
inline constexpr char FileName[] = "fraction-drill-results.dll";
#else
inline constexpr char FileName[] = "fraction-drill-results.so";
#endif

// The program's version the module was built with: a module left from another
// version is refused, not called.
inline constexpr char VersionEntry[] = "fd_results_version";
using VersionFunction = const char* (*)();
// runResults(folder): the window as the program's own, its exit status.
inline constexpr char RunEntry[] = "fd_results_run";
using RunFunction = int (*)(const QString& folder);
// exportResults(folder, file): no window, the exit status.
inline constexpr char ExportEntry[] = "fd_results_export";
using ExportFunction = int (*)(const QString& folder, const QString& file);
// openResultsWindow(folder): a window of its own beside the editor's.
inline constexpr char OpenEntry[] = "fd_results_open";
using OpenFunction = void (*)(const QString& folder);

} // namespace fd::results::module
