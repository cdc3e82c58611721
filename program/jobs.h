#pragma once
// The jobs the program's entry dispatches to, each to its end: the value is
// the program's exit status.

#include "arguments.h"

class QApplication;

namespace fd::app {
class Startup;
}

namespace fd::program {

// The pupil's window, or, with --check or --pictures, the lesson file's
// problems or its pictures. `offscreen`: there is no screen to show a window on.
int lessonJob(QApplication& app, app::Startup& startup, const CommandLine& request, bool offscreen);

// A line for the terminal, then where to read more.
int usageError(const QString& message);

} // namespace fd::program
