// Ending the program when asked from outside (SIGTERM and SIGINT; on Windows
// Ctrl+C and Ctrl+Break in a console) as if its window had been closed.
#pragma once

#include <functional>

class QWidget;

namespace fd::platform {

// From the next such request on, closes window from the event loop, so it
// shuts down as on its close box and the program exits 0. Returns false, with
// a warning, if they could not be hooked; the program then still runs.
// first, where given, runs on the event loop just before the window is
// closed: a window that would ask before closing gets ready not to.
bool closeOnTerminationSignals(QWidget& window, std::function<void()> first = {});

} // namespace fd::platform
