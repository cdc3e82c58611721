#pragma once
// Phrases for screen readers that listen to the system's own notifications.

class QString;
class QWidget;

namespace fd::platform {

// Hands `phrase` to the system's accessibility notifications as well, raised on
// `window`'s top-level window: on Windows a UI Automation notification, which
// NVDA, JAWS and Narrator speak unprompted. A newer phrase replaces one not yet
// spoken. Does nothing where the system lacks the call (Windows before 10 1709,
// Wine) or nobody listens, and nothing on Linux, where AT-SPI already hears the
// notification widget.
void raiseNotification(QWidget* window, const QString& phrase);

} // namespace fd::platform
