// The module's entry points over the results window (module_entry.h).
#include "module_entry.h"

#include "command_line_export.h"
#include "results_window.h"

#include <QtGlobal>

#include <type_traits>

extern "C" {

Q_DECL_EXPORT const char* fd_results_version() { return FD_VERSION; }

Q_DECL_EXPORT int fd_results_run(const QString& folder) { return fd::results::runResults(folder); }

Q_DECL_EXPORT int fd_results_export(const QString& folder, const QString& file)
{
    return fd::results::exportResults(folder, file);
}

Q_DECL_EXPORT void fd_results_open(const QString& folder) { fd::results::openResultsWindow(folder); }

} // extern "C"

// The program calls them through these types: a signature changed here must change there.
static_assert(std::is_same_v<decltype(&fd_results_version), fd::results::module::VersionFunction>);
static_assert(std::is_same_v<decltype(&fd_results_run), fd::results::module::RunFunction>);
static_assert(std::is_same_v<decltype(&fd_results_export), fd::results::module::ExportFunction>);
static_assert(std::is_same_v<decltype(&fd_results_open), fd::results::module::OpenFunction>);
