#include "process.h"

namespace fd::platform {

// Windows has one window system, and Qt talks to it in UTF-16 whatever the
// code page: nothing to choose or fix.
void chooseWindowSystem() {}
void fixWindowTextEncoding() {}

} // namespace fd::platform
