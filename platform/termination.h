// Ending the program when asked from outside (SIGTERM and SIGINT; on Windows
// Ctrl+C and Ctrl+Break in a console) as if its window had been closed.
#pragma once

class QWidget;

namespace fd::platform {

// From the next such request on, closes window from the event loop, so it
// shuts down as on its close box and the program exits 0. Returns false, with
// a warning, if they could not be hooked; the program then still runs.
bool closeOnTerminationSignals(QWidget& window);

} // namespace fd::platform
