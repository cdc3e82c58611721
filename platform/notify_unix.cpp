#include "notify.h"

namespace fd::platform {

// AT-SPI hears the notification widget itself: Orca speaks it when it is shown.
void raiseNotification(QWidget*, const QString&) {}

} // namespace fd::platform
