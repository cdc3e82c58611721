// Text for the person at a terminal, where platforms differ.
#pragma once

#include <string_view>

namespace fd::platform {

// Writes UTF-8 text to standard output or error. A Windows console is handed
// it as UTF-16, which it shows whatever its code page; redirected to a file or
// a pipe, and everywhere else, it goes out as the UTF-8 bytes it is.
void printOut(std::string_view utf8);
void printErr(std::string_view utf8);

// Qt's messages (qWarning, the program's own and Qt's) to standard error as
// printErr writes them. On Windows Qt would write them in the ANSI code page,
// which a console or a UTF-8 reader shows as other letters, and, with no
// standard error at all, to the debugger, as it still does then; elsewhere
// Qt already writes UTF-8 and this changes nothing.
void routeQtMessages();

} // namespace fd::platform
