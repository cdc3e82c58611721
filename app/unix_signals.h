// Ending the program on SIGTERM and SIGINT as if its window had been closed.
#pragma once

class QWidget;

namespace fd::app {

// From the next SIGTERM or SIGINT on, closes window from the event loop, so it
// shuts down as on its close box and the program exits 0. Returns false, with
// a warning, if the signals could not be hooked; the program then still runs.
bool closeOnTerminationSignals(QWidget& window);

} // namespace fd::app
