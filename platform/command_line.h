// The command line, read before the application object exists.
#pragma once

#include <QStringList>

namespace fd::platform {

// Its words as Qt will read them, the program's name first: on Windows from
// the wide command line (argv is in the ANSI code page there), elsewhere from
// argv.
QStringList commandLine(int argc, char* argv[]);

} // namespace fd::platform
