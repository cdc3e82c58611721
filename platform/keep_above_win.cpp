#include "keep_above.h"

namespace fd::platform {

// Windows always has its window manager, and Qt gives a stay-on-top window
// WS_EX_TOPMOST: nothing is left to do.
void keepAboveWithoutWindowManager(QWidget*) {}

} // namespace fd::platform
